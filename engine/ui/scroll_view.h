#pragma once
#include "engine/core/events.h"
#include "engine/core/node.h"

namespace eng::ui {

class Button;

// A vertical list: a view rectangle that clips an inner container taller than it. Dragging scrolls
// (with a bounce at the ends); a touch that starts on a button inside and then drags scrolls the
// list and does not press the button; a tap presses it. A disabled view ignores touches, and so do
// its buttons.
class ScrollView : public Node {
 public:
  ScrollView();
  static std::unique_ptr<ScrollView> create() { return std::make_unique<ScrollView>(); }
  std::string className() const override { return "ScrollView"; }

  void setViewSize(Size s);
  Size viewSize() const { return contentSize(); }
  void setInnerContainerSize(Size s);
  Size innerContainerSize() const;
  // Children of the list go here.
  Node* innerContainer() const { return inner_; }
  void setScrollBarEnabled(bool e) { scrollBar_ = e; }
  bool isScrollBarEnabled() const { return scrollBar_; }
  void setEnabled(bool e) { enabled_ = e; }
  bool isEnabled() const { return enabled_; }
  void setBounceEnabled(bool b) { bounce_ = b; }

  void jumpToTop();
  void jumpToBottom();
  // Scrolls in `seconds`; attenuated = ease-out.
  void scrollToTop(float seconds, bool attenuated);
  void scrollToBottom(float seconds, bool attenuated);
  bool isScrolling() const;
  // Inner container's y offset: 0 at the bottom end, (view height - inner height) at the top.
  float innerY() const;

  void onEnter() override;
  void update(float dt) override;
  void visit(RenderQueue& queue, const Mat4& parentWorld) override;

  // The view rectangle in world coordinates: children are clipped to it and untouchable outside.
  Rect viewRectInWorld() const;
  // A button inside hands over the touch it claimed: the view follows it and, once the finger
  // has moved beyond a small distance, scrolls and cancels the button's press.
  void childTouchBegan(Button* button, Touch* t);
  void childTouchMoved(Touch* t);
  void childTouchEnded(Touch* t);
  // Distance a finger moves before a touch becomes a drag (design points).
  static constexpr float kDragThreshold = 10;

 private:
  bool onBegan(Touch* t);
  void onMoved(Touch* t);
  void onEnded(Touch* t);
  bool accepts(Vec2 world) const;
  void beginTracking(Vec2 p);
  void scrollTo(float y, float seconds, bool attenuated);
  void setInnerY(float y);
  float minY() const;
  float clampY(float y) const;
  void settle();
  void drawScrollBar(RenderQueue& queue, const Mat4& world) const;
  Node* inner_ = nullptr;
  TouchListener* listener_ = nullptr;
  bool enabled_ = true, scrollBar_ = true, bounce_ = true;
  bool dragging_ = false, tracking_ = false, inertia_ = false;
  Button* pressed_ = nullptr;  // the button that handed over the current touch
  Vec2 start_, last_;
  double lastMoveTime_ = 0;
  float velocity_ = 0;
  // timed scroll
  float from_ = 0, to_ = 0, time_ = 0, total_ = 0;
  bool autoScroll_ = false, attenuated_ = false;
};

}  // namespace eng::ui
