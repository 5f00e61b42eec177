/*
 * Decides whether a touch hits a node, first by its content rectangle and then, when no margin is
 * given, by what the node draws. The pixel test moves the node so that the touched spot falls on a
 * shared 1 x 1 target, then draws a helper whose queued callback copies that pixel's bytes. Target
 * and helper are built by the first pixel test and reused, so each later test resets the helper
 * and clears the target.
 */
#include "game/toolkit/perfect_touch_test.h"

#include "engine/core/director.h"
#include "engine/render/render_queue.h"
#include "engine/render/render_texture.h"

eng::RenderTexture* PerfectTouchTest::_sharedRenderTexture = nullptr;
TouchDetectHelperNode* PerfectTouchTest::_helperNode = nullptr;

namespace {
// Kept for the whole run once made; released with the module.
std::unique_ptr<eng::RenderTexture> gTarget;
std::unique_ptr<TouchDetectHelperNode> gHelper;

// What the pixel test changes on the node while it draws it, and puts back afterwards.
struct Pose {
  eng::Vec2 position, anchor;
  float rotation, skewX, skewY, scaleX, scaleY;

  static Pose of(const eng::Node* n) {
    return {n->position(), n->anchorPoint(), n->rotation(), n->skewX(), n->skewY(), n->scaleX(), n->scaleY()};
  }
  void applyTo(eng::Node* n) const {
    n->setPosition(position);
    n->setAnchorPoint(anchor);
    n->setRotation(rotation);
    n->setSkewX(skewX);
    n->setSkewY(skewY);
    n->setScale(scaleX, scaleY);
  }
};

void makeSharedTarget() {
  eng::Director& d = eng::Director::get();
  const eng::Size window = d.visibleSize();
  const eng::Size pixels = d.view().frameSize();
  gTarget = eng::RenderTexture::create(1, 1);
  gTarget->setVirtualViewport(d.visibleOrigin(), {0, 0, window.width, window.height},
                              {0, 0, pixels.width, pixels.height});
  gHelper = TouchDetectHelperNode::create({0, 0});
  gHelper->setTarget(gTarget.get());
  PerfectTouchTest::_sharedRenderTexture = gTarget.get();
  PerfectTouchTest::_helperNode = gHelper.get();
}
}  // namespace

// ---- helper node ----
std::unique_ptr<TouchDetectHelperNode> TouchDetectHelperNode::create(eng::Vec2 point) {
  auto n = std::make_unique<TouchDetectHelperNode>();
  n->setPixelPoint(point);
  return n;
}

void TouchDetectHelperNode::reset() {
  pixel_ = {};
  pixelRead_ = false;
}

// Without a target the bytes stay as they were, yet the flag is still set.
void TouchDetectHelperNode::readPixel() {
  if (target_) {
    const eng::Color4B c = target_->readPixel(static_cast<int>(point_.x), static_cast<int>(point_.y));
    pixel_ = {c.r, c.g, c.b, c.a};
  }
  pixelRead_ = true;
}

void TouchDetectHelperNode::draw(eng::RenderQueue& queue, const eng::Mat4&) {
  // The read is queued, not done here: the callback holds this node, which must outlive the
  // queue's run.
  queue.addCustom([this] { readPixel(); });
}

// ---- tests ----
bool PerfectTouchTest::TouchTestJustBounds(eng::Node* node, eng::Touch* touch, float extraWidth, float extraHeight) {
  const eng::Vec2 p = node->convertToNodeSpace(touch->getLocation());
  const eng::Size s = node->contentSize();
  // With a content width of 100 and extraWidth 20, x from 0 to 120 passes.
  return eng::Rect(0, 0, s.width + extraWidth, s.height + extraHeight).containsPoint(p);
}

bool PerfectTouchTest::TouchTestJustPixels(eng::Node* node, eng::Touch* touch) {
  const eng::Vec2 p = node->convertToNodeSpace(touch->getLocation());
  if (!gTarget) makeSharedTarget();
  else gHelper->reset();

  // Cleared to all zeros, so a non-zero byte afterwards can only come from the node's drawing.
  gTarget->begin({0, 0, 0, 0});
  // For p = (30, 12) and a visible origin of (0, 0) the node goes to (-30, -12). p is in the
  // node's own unscaled space, hence the neutral rotation, skew and scale.
  const Pose saved = Pose::of(node);
  // The node's pixel at p now falls on the target's only pixel.
  Pose{eng::Director::get().visibleOrigin() - p, {0, 0}, 0, 0, 0, 1, 1}.applyTo(node);
  gTarget->drawNode(node);
  // Must follow the node: drawn first, the helper would read the cleared pixel.
  gTarget->drawNode(gHelper.get());
  saved.applyTo(node);
  gTarget->end();

  for (int i = 0; i < 4; ++i)
    if (gHelper->getPixelValue(i) != 0) return true;
  return false;
}

bool PerfectTouchTest::TouchTest(eng::Node* node, eng::Touch* touch, float extraWidth, float extraHeight) {
  if (!TouchTestJustBounds(node, touch, extraWidth, extraHeight)) return false;
  // A touch in the margin lies outside the node's image, so the pixel test would reject it.
  if (extraWidth > 0 || extraHeight > 0) return true;
  return TouchTestJustPixels(node, touch);
}
