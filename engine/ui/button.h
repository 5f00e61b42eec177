#pragma once
#include <functional>
#include <string>

#include "engine/core/events.h"
#include "engine/render/sprite.h"

namespace eng::ui {

enum class TouchEventType { Began, Moved, Ended, Canceled };

// An image button: it claims and swallows the touches that start on it and reports them to its
// callback; "Ended" means the finger was lifted on the button.
class Button : public Sprite {
 public:
  Button();
  static std::unique_ptr<Button> create(const std::string& normal, const std::string& pressed = "",
                                        const std::string& disabled = "");
  std::string className() const override { return "Button"; }
  using Callback = std::function<void(Button*, TouchEventType)>;
  void addTouchEventListener(Callback cb) { callback_ = std::move(cb); }
  void setEnabled(bool e);
  bool isEnabled() const { return enabled_; }
  bool isHighlighted() const { return highlighted_; }
  // True when the world point lies on the button (and inside every clipping ancestor).
  bool hitTest(Vec2 world) const;
  void onEnter() override;

  // Used by a scroll view that takes over a drag that started on the button.
  void cancelPress();

 private:
  bool onBegan(Touch* t);
  void onMoved(Touch* t);
  void onEnded(Touch* t);
  void onCancelled(Touch* t);
  void setHighlighted(bool h);
  void showImage(const std::string& file);
  void report(TouchEventType type);
  std::string normal_, pressed_, disabled_;
  Callback callback_;
  TouchListener* listener_ = nullptr;
  bool enabled_ = true;
  bool highlighted_ = false;
  bool tracking_ = false;  // a touch that began on the button is still its own
};

}  // namespace eng::ui
