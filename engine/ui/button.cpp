/*
 * Turns touches into press events for a callback and swaps the button's image to match its state.
 * A touch that begins on an enabled, visible button is tracked until it ends, is cancelled, or is
 * taken over by the surrounding scroll view. Every touch is also passed on to the nearest scroll
 * view above, before the button acts on moves and ends, so the list can cancel the press first.
 * The tracking flag makes sure a press is closed by one Ended or Canceled report.
 */
#include "engine/ui/button.h"

#include "engine/core/director.h"
#include "engine/ui/scroll_view.h"

namespace eng::ui {

namespace {

// The scroll view the button sits in, if any (the nearest one).
ScrollView* enclosingScrollView(const Node* n) {
  for (Node* p = n->parent(); p; p = p->parent())
    if (auto* sv = dynamic_cast<ScrollView*>(p)) return sv;
  return nullptr;
}

// A disabled scroll view anywhere above makes its buttons ignore touches.
bool insideDisabledScrollView(const Node* n) {
  for (Node* p = n->parent(); p; p = p->parent())
    if (auto* sv = dynamic_cast<ScrollView*>(p); sv && !sv->isEnabled()) return true;
  return false;
}

}  // namespace

Button::Button() = default;

std::unique_ptr<Button> Button::create(const std::string& normal, const std::string& pressed,
                                       const std::string& disabled) {
  auto b = std::make_unique<Button>();
  b->normal_ = normal;
  b->pressed_ = pressed;
  b->disabled_ = disabled;
  b->setTexture(normal);
  return b;
}

void Button::onEnter() {
  Sprite::onEnter();
  // The node may enter a scene more than once; the listener is registered only the first time.
  if (listener_) return;
  listener_ = Director::get().eventDispatcher().addSwallowingTouchListener(
      this, [this](Touch* t) { return onBegan(t); }, [this](Touch* t) { onMoved(t); },
      [this](Touch* t) { onEnded(t); }, [this](Touch* t) { onCancelled(t); });
}

void Button::setEnabled(bool e) {
  if (enabled_ == e) return;
  // Must come before the image change: cancelling a press puts the normal image back, which would
  // otherwise replace the disabled one.
  if (!e) cancelPress();
  enabled_ = e;
  showImage(!e && !disabled_.empty() ? disabled_ : normal_);
}

void Button::showImage(const std::string& file) {
  // The comparison matters because highlighting is set again on every move; the texture changes
  // only when the file does.
  if (!file.empty() && file != this->file()) setTexture(file);
}

void Button::setHighlighted(bool h) {
  highlighted_ = h;
  showImage(h && !pressed_.empty() ? pressed_ : normal_);
}

bool Button::hitTest(Vec2 world) const {
  const Size s = contentSize();
  if (!Rect(0, 0, s.width, s.height).containsPoint(convertToNodeSpace(world))) return false;
  // Checks all scroll views above, not just the nearest, so a half-scrolled button reacts only on
  // the part still in view.
  for (Node* p = parent(); p; p = p->parent())
    if (auto* sv = dynamic_cast<ScrollView*>(p); sv && !sv->viewRectInWorld().containsPoint(world)) return false;
  return true;
}

void Button::report(TouchEventType type) {
  if (callback_) callback_(this, type);
}

bool Button::onBegan(Touch* t) {
  if (!enabled_ || !isEffectivelyVisible() || insideDisabledScrollView(this) || !hitTest(t->location))
    return false;
  tracking_ = true;
  setHighlighted(true);
  // Handed over before Began is reported, so the list already follows the touch when the callback
  // runs.
  if (ScrollView* sv = enclosingScrollView(this)) sv->childTouchBegan(this, t);
  report(TouchEventType::Began);
  return true;
}

void Button::onMoved(Touch* t) {
  // The scroll view may take the touch over here (cancelPress).
  if (ScrollView* sv = enclosingScrollView(this)) sv->childTouchMoved(t);
  // Comes after the forwarding on purpose: once the list has cancelled the press, moves must still
  // reach it or the drag would stop.
  if (!tracking_) return;
  setHighlighted(hitTest(t->location));
  report(TouchEventType::Moved);
}

void Button::onEnded(Touch* t) {
  if (ScrollView* sv = enclosingScrollView(this)) sv->childTouchEnded(t);
  if (!tracking_) return;
  // Cleared before reporting, so a callback that disables the button finds no press to cancel and
  // no second report follows.
  tracking_ = false;
  const bool onButton = hitTest(t->location);
  setHighlighted(false);
  report(onButton ? TouchEventType::Ended : TouchEventType::Canceled);
}

// The list treats a cancelled touch as an ended one and stops tracking; the button then reports
// Canceled if its press is still open.
void Button::onCancelled(Touch* t) {
  if (ScrollView* sv = enclosingScrollView(this)) sv->childTouchEnded(t);
  cancelPress();
}

void Button::cancelPress() {
  if (!tracking_) return;
  tracking_ = false;
  setHighlighted(false);
  report(TouchEventType::Canceled);
}

}  // namespace eng::ui
