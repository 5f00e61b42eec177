/*
 * Scrolls an inner container inside a clipped view by changing its y position between minY() at
 * the top and 0 at the bottom. Touches arrive through the view's own listener or are handed over
 * by a button inside, and both go through the same tracking code. A drag moves the container
 * directly; on release it glides on, springs back or stays. The per-frame update runs either the
 * timed scroll or the glide, and a new touch stops both.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/render/render_queue.h"
#include "engine/ui/button.h"

namespace eng::ui {

namespace {

// Beyond an end the list follows the finger at half speed.
constexpr float kOverscrollResistance = 0.5f;
// Springing back from beyond an end.
constexpr float kBounceSeconds = 0.3f;
// After a flick the list glides on; its speed falls by this factor per second.
constexpr float kGlideFriction = 4.0f;
// In points per second. It is both the least speed at which a release starts a glide and the speed
// at which a glide ends.
constexpr float kGlideStopSpeed = 10.0f;
// A release this long after the last move is not a flick.
constexpr double kFlickWindow = 0.1;
constexpr float kBarWidth = 6, kBarInset = 4, kBarMinLength = 20;
constexpr Color4B kBarColour{128, 128, 128, 160};

}  // namespace

ScrollView::ScrollView() {
  // The node tree owns the container; inner_ is only a pointer to it.
  inner_ = addChild(Node::create());
  scheduleUpdate();
}

void ScrollView::setViewSize(Size s) {
  setContentSize(s);
  // Passes the current inner size through again so that it is raised to the new view size where
  // needed. This also moves the list back to its top.
  setInnerContainerSize(inner_->contentSize());
}

void ScrollView::setInnerContainerSize(Size s) {
  // The container is never smaller than the view; a new size shows the list's top.
  const Size view = viewSize();
  inner_->setContentSize({std::max(s.width, view.width), std::max(s.height, view.height)});
  autoScroll_ = inertia_ = false;
  jumpToTop();
}

Size ScrollView::innerContainerSize() const { return inner_->contentSize(); }

float ScrollView::innerY() const { return inner_->positionY(); }
// With a view 400 high and a container 1000 high this is -600. The outer min keeps it from going
// above 0, which clampY needs for a valid range.
float ScrollView::minY() const { return std::min(0.0f, viewSize().height - innerContainerSize().height); }
float ScrollView::clampY(float y) const { return std::clamp(y, minY(), 0.0f); }
void ScrollView::setInnerY(float y) { inner_->setPosition(0, y); }

void ScrollView::jumpToTop() {
  autoScroll_ = inertia_ = false;
  setInnerY(minY());
}

void ScrollView::jumpToBottom() {
  autoScroll_ = inertia_ = false;
  setInnerY(0);
}

void ScrollView::scrollToTop(float seconds, bool attenuated) { scrollTo(minY(), seconds, attenuated); }
void ScrollView::scrollToBottom(float seconds, bool attenuated) { scrollTo(0, seconds, attenuated); }

// Starts a timed move that update() carries out, replacing any glide or earlier timed move. Zero
// or negative seconds jump at once, which also avoids dividing by a zero total.
void ScrollView::scrollTo(float y, float seconds, bool attenuated) {
  inertia_ = false;
  if (seconds <= 0) {
    autoScroll_ = false;
    setInnerY(y);
    return;
  }
  from_ = innerY();
  to_ = y;
  time_ = 0;
  total_ = seconds;
  attenuated_ = attenuated;
  autoScroll_ = true;
}

bool ScrollView::isScrolling() const { return autoScroll_ || inertia_ || dragging_; }

void ScrollView::update(float dt) {
  // The timed scroll takes precedence and returns early, so a glide never moves the list in the
  // same frame.
  if (autoScroll_) {
    time_ += dt;
    // A scroll of n frames ends on its n-th frame whatever the float rounding.
    const float t = total_ - time_ <= 1e-5f ? 1.0f : time_ / total_;
    const float eased = attenuated_ ? easeValue(EaseKind::SineOut, t) : t;
    setInnerY(from_ + (to_ - from_) * eased);
    if (t >= 1) autoScroll_ = false;
    return;
  }
  if (inertia_) {
    setInnerY(innerY() + velocity_ * dt);
    // The exponential makes the slowdown independent of the frame rate: two half steps slow the
    // list as much as one whole step. At 1/60 s the speed keeps about 94 percent per frame.
    velocity_ *= std::exp(-kGlideFriction * dt);
    const bool beyond = innerY() != clampY(innerY());
    // Running past an end stops the glide at once, and settle() brings the list back.
    if (std::fabs(velocity_) < kGlideStopSpeed || beyond) {
      inertia_ = false;
      settle();
    }
  }
}

// Back inside the ends: a short spring when bouncing is on, at once otherwise.
void ScrollView::settle() {
  const float target = clampY(innerY());
  // The clamped value equals the position exactly when the list is within its ends, so no spring
  // is started for nothing.
  if (target == innerY()) return;
  if (bounce_) scrollTo(target, kBounceSeconds, true);
  else setInnerY(target);
}

Rect ScrollView::viewRectInWorld() const { return worldBoundingBox(); }

bool ScrollView::accepts(Vec2 world) const {
  return enabled_ && isEffectivelyVisible() && viewRectInWorld().containsPoint(world);
}

void ScrollView::onEnter() {
  Node::onEnter();
  // Keeps a second entry into a scene from registering another listener.
  if (listener_) return;
  listener_ = Director::get().eventDispatcher().addSwallowingTouchListener(
      this, [this](Touch* t) { return onBegan(t); }, [this](Touch* t) { onMoved(t); },
      [this](Touch* t) { onEnded(t); }, [this](Touch* t) { onEnded(t); });
}

// Shared start of both touch routes. It stops any running motion, so touching a moving list holds
// it where it is. pressed_ is left to the callers.
void ScrollView::beginTracking(Vec2 p) {
  tracking_ = true;
  dragging_ = false;
  autoScroll_ = inertia_ = false;
  start_ = last_ = p;
  velocity_ = 0;
  lastMoveTime_ = Director::get().time();
}

bool ScrollView::onBegan(Touch* t) {
  if (!accepts(t->location)) return false;
  // This touch came straight to the view, so there is no button to cancel.
  pressed_ = nullptr;
  beginTracking(t->location);
  return true;
}

void ScrollView::onMoved(Touch* t) {
  if (!tracking_) return;
  const Vec2 p = t->location;
  if (!dragging_) {
    // Only vertical distance counts, and exactly 10 points is still a tap. last_ stays at the
    // start until then, so the first drag step covers the whole distance: a finger that went from
    // 100 to 112 moves the list by 12.
    if (std::fabs(p.y - start_.y) <= kDragThreshold) return;
    // The finger drags: the list takes the touch, and a button under it lets go.
    dragging_ = true;
    if (pressed_) pressed_->cancelPress();
  }
  float dy = p.y - last_.y;
  const float y = innerY();
  // Halves the step only when the list is already beyond an end; 20 points of finger travel then
  // move it 10.
  if (y != clampY(y)) dy *= kOverscrollResistance;
  float next = y + dy;
  if (!bounce_) next = clampY(next);
  setInnerY(next);
  const double now = Director::get().time();
  // Measures the list's own movement, after resistance and clamping, not the finger's. Two moves
  // at the same time keep the earlier speed instead of dividing by zero.
  if (now > lastMoveTime_) velocity_ = static_cast<float>((next - y) / (now - lastMoveTime_));
  lastMoveTime_ = now;
  last_ = p;
}

void ScrollView::onEnded(Touch* /*t*/) {
  if (!tracking_) return;
  tracking_ = false;
  pressed_ = nullptr;
  // A tap ends here: the list was not moved, so there is nothing to glide or settle.
  if (!dragging_) return;
  dragging_ = false;
  const bool flick = Director::get().time() - lastMoveTime_ <= kFlickWindow;
  // A glide starts only inside the ends. Beyond them, or after the finger rested longer than the
  // flick window, settle() takes over.
  inertia_ = flick && std::fabs(velocity_) >= kGlideStopSpeed && innerY() == clampY(innerY());
  if (!inertia_) settle();
}

void ScrollView::childTouchBegan(Button* button, Touch* t) {
  beginTracking(t->location);
  // Remembered so that onMoved can cancel this button's press once the touch becomes a drag.
  pressed_ = button;
}

void ScrollView::childTouchMoved(Touch* t) { onMoved(t); }
void ScrollView::childTouchEnded(Touch* t) { onEnded(t); }

void ScrollView::visit(RenderQueue& queue, const Mat4& parentWorld) {
  if (!isVisible()) return;
  queue.pushClip(viewRectInWorld());
  Node::visit(queue, parentWorld);
  // Drawn after the children so the bar lies on top of them, but before popClip so it stays
  // clipped to the view.
  if (scrollBar_) drawScrollBar(queue, parentWorld * nodeToParentTransform());
  queue.popClip();
}

void ScrollView::drawScrollBar(RenderQueue& queue, const Mat4& world) const {
  const Size view = viewSize();
  const float inner = innerContainerSize().height;
  // Nothing to scroll means no bar. The test also guarantees that minY() is below zero, so the
  // division further down is valid.
  if (inner <= view.height || view.height <= 0) return;
  // The bar's share of the view equals the view's share of the list: 400 of 1000 gives a bar 160
  // long, which slides from a top edge of 400 down to one of 160.
  const float length = std::max(kBarMinLength, view.height * view.height / inner);
  // 0 with the top of the list in view, 1 at its bottom end.
  const float travelled = std::clamp((innerY() - minY()) / -minY(), 0.0f, 1.0f);
  const float top = view.height - (view.height - length) * travelled;
  const float x1 = view.width - kBarInset, x0 = x1 - kBarWidth;
  const Vec2 corners[4] = {{x0, top - length}, {x1, top - length}, {x1, top}, {x0, top}};
  Vertex quad[4];
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = queue.project(world, corners[i]);
    quad[i] = Vertex{p.x, p.y, 0, 0, kBarColour};
  }
  queue.addQuad(nullptr, BlendFunc::alpha(), quad);
}

}  // namespace eng::ui
