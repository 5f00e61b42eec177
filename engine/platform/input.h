#pragma once
// Platform input turned into engine input: one pointer (mouse or the first finger) in window
// pixels mapped through the view to design coordinates, host overlays served first, the back
// key, and the application's background and foreground hooks. No windowing library here: the
// window feeds it (and tests drive it directly).
#include <functional>

#include "engine/core/math.h"

namespace eng::platform {

enum class TouchPhase { Began, Moved, Ended, Cancelled };
enum class PlatformKey { Back, ToggleFullscreen, Other };

// A host overlay (ads) that may take touches landing on it before the game sees them; return
// true from Began to take the touch, and the rest of that touch goes to the overlay as well.
using OverlayTouch = std::function<bool(TouchPhase, Vec2 design)>;

// What the router handed to the game (session recorders): a touch phase at a design point, the
// back key's release, or the application going to the background or coming back.
struct InputEvent {
  enum class Kind { Touch, BackKey, Background, Foreground };
  Kind kind = Kind::Touch;
  TouchPhase phase = TouchPhase::Began;
  Vec2 design;
};
using InputObserver = std::function<void(const InputEvent&)>;

class InputRouter {
 public:
  void setObserver(InputObserver obs) { observer_ = std::move(obs); }
  void setOverlayTouch(OverlayTouch hook) { overlay_ = std::move(hook); }
  void setFullscreenToggle(std::function<void()> fn) { toggleFullscreen_ = std::move(fn); }

  // pointer: an id per finger (the mouse is one more); only the first pointer down is followed.
  void pointer(TouchPhase phase, int pointerId, Vec2 windowPixels);
  void keyDown(PlatformKey key);
  void keyUp(PlatformKey key);
  // The window was minimised, hidden or lost focus (false), or came back (true).
  void setForeground(bool foreground);
  bool inForeground() const { return foreground_; }

 private:
  void notify(const InputEvent& e) const {
    if (observer_) observer_(e);
  }
  OverlayTouch overlay_;
  InputObserver observer_;
  std::function<void()> toggleFullscreen_;
  int active_ = -1;  // pointer being followed
  Vec2 activeAt_;    // where it was last seen, in window pixels
  bool toOverlay_ = false;
  bool foreground_ = true;
};

}  // namespace eng::platform
