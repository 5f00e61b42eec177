/*
 * Records node drawing in a private queue, plays it into an off-screen backend target and hands
 * the result back as pixels or as a texture. begin() clears the target and opens recording,
 * drawNode() and addCustom() only append to the queue, and end() submits it. The target is made on
 * first need and made anew, without its old content, once the backend has been replaced. The
 * texture copy is read back only when asked for after a change, which textureStale_ tracks.
 */
#include "engine/render/render_texture.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/quad.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace eng {

RenderTexture::RenderTexture(int width, int height)
    : w_(std::max(1, width)), h_(std::max(1, height)), viewPoints_(0, 0, float(w_), float(h_)),
      viewPixels_(0, 0, float(w_), float(h_)) {
  setContentSize({float(w_), float(h_)});
  setAnchorPoint({0.5f, 0.5f});
}

// Uses installed() so that clean-up does not create a backend. A target of an earlier generation
// went away with its backend and must not be passed to the present one.
RenderTexture::~RenderTexture() {
  Renderer* r = Renderer::installed();
  if (target_ && r && r->generation() == targetGeneration_) r->destroyTarget(target_);
}

void* RenderTexture::target() const {
  Renderer* r = Renderer::backend();
  if (!r) return nullptr;
  if (!target_ || r->generation() != targetGeneration_) {
    target_ = r->createTarget(w_, h_);
    targetGeneration_ = r->generation();
  }
  return target_;
}

void RenderTexture::setVirtualViewport(Vec2 origin, Rect pointsRect, Rect pixelsRect) {
  viewOrigin_ = origin;
  viewPoints_ = pointsRect;
  viewPixels_ = pixelsRect;
}

void RenderTexture::begin(Color4B clear) {
  queue_.clear();
  queue_.setDesignSize(viewPoints_.size);
  recording_ = true;
  Renderer* r = Renderer::backend();
  void* t = target();
  if (!r || !t) return;
  // Put back afterwards, so recording can start while another target is in use.
  void* previous = r->currentTarget();
  r->setTarget(t);
  r->clear(clear);
  r->setTarget(previous);
  textureStale_ = true;
}

void RenderTexture::drawNode(Node* node) {
  if (!node) return;
  if (!recording_) {
    logWarning("RenderTexture::drawNode outside begin/end");
    return;
  }
  node->visit(queue_, Mat4::identity());
}

void RenderTexture::addCustom(std::function<void()> fn) {
  if (recording_) queue_.addCustom(std::move(fn));
}

void RenderTexture::end() {
  if (!recording_) return;
  recording_ = false;
  Renderer* r = Renderer::backend();
  void* t = target();
  if (r && t) {
    void* previous = r->currentTarget();
    r->setTarget(t);
    const float sx = viewPoints_.size.width > 0 ? viewPixels_.size.width / viewPoints_.size.width : 1;
    const float sy = viewPoints_.size.height > 0 ? viewPixels_.size.height / viewPoints_.size.height : 1;
    Viewport view;
    view.scale = {sx, sy};
    // Solves (p - origin) * scale for the origin that puts the corner of the points rectangle on
    // the corner of the pixel rectangle. With points starting at 100, pixels at 20 and scale 0.5,
    // the origin is 100 - 40 = 60, and (100 - 60) * 0.5 = 20.
    view.origin = viewOrigin_ + viewPoints_.origin - Vec2(viewPixels_.origin.x / sx, viewPixels_.origin.y / sy);
    r->submit(queue_, view);
    r->setTarget(previous);
  }
  queue_.clear();
  // Set after submitting, since a custom command that calls texture() clears the flag midway.
  textureStale_ = true;
}

Color4B RenderTexture::readPixel(int x, int y) const {
  Renderer* r = Renderer::backend();
  void* t = target();
  uint8_t px[4] = {0, 0, 0, 0};
  // Flips y, as the backend counts rows from the top: in a target 64 high, y = 0 reads row 63.
  // Outside the target the result stays transparent black.
  if (r && t && x >= 0 && y >= 0 && x < w_ && y < h_) r->readPixels(t, x, h_ - 1 - y, 1, 1, px);
  return {px[0], px[1], px[2], px[3]};
}

Texture* RenderTexture::texture() const {
  if (!texture_) texture_ = std::make_unique<Texture>("RenderTexture", 0, 0, std::vector<uint8_t>{});
  if (textureStale_) {
    std::vector<uint8_t> rgba(size_t(w_) * h_ * 4, 0);
    Renderer* r = Renderer::backend();
    void* t = target();
    if (r && t) r->readPixels(t, 0, 0, w_, h_, rgba.data());
    texture_->replacePixels(w_, h_, std::move(rgba));
    textureStale_ = false;
  }
  return texture_.get();
}

void RenderTexture::draw(RenderQueue& queue, const Mat4& world) {
  if (opacity() == 0) return;
  Texture* tex = texture();
  const Color4B c{color().r, color().g, color().b, opacity()};
  Vertex quad[4];
  buildContentQuad(queue, world, {float(w_), float(h_)}, c, kWholeImageUvs, quad);
  queue.addQuad(tex, BlendFunc::alpha(), quad);
}

}  // namespace eng
