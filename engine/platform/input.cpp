#include "engine/platform/input.h"

#include "engine/core/application.h"
#include "engine/core/director.h"

namespace eng::platform {

void InputRouter::pointer(TouchPhase phase, int id, Vec2 px) {
  if (phase == TouchPhase::Began) {
    if (active_ >= 0) return;  // one touch at a time
    active_ = id;
  } else if (id != active_) {
    return;
  }
  activeAt_ = px;
  Director& d = Director::get();
  const Vec2 p = d.view().windowToDesign(px);
  if (phase == TouchPhase::Began) toOverlay_ = overlay_ && overlay_(TouchPhase::Began, p);
  const bool last = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
  if (last) active_ = -1;
  if (toOverlay_) {
    if (phase != TouchPhase::Began) overlay_(phase, p);
    return;
  }
  notify({InputEvent::Kind::Touch, phase, p});
  EventDispatcher& e = d.eventDispatcher();
  switch (phase) {
    case TouchPhase::Began: e.touchBegan(p); break;
    case TouchPhase::Moved: e.touchMoved(p); break;
    case TouchPhase::Ended: e.touchEnded(p); break;
    case TouchPhase::Cancelled: e.touchCancelled(p); break;
  }
}

void InputRouter::keyDown(PlatformKey key) {
  if (key == PlatformKey::Back) Director::get().eventDispatcher().keyPressed(kKeyBack);
  if (key == PlatformKey::ToggleFullscreen && toggleFullscreen_) toggleFullscreen_();
}

void InputRouter::keyUp(PlatformKey key) {
  if (key != PlatformKey::Back) return;
  notify({InputEvent::Kind::BackKey, TouchPhase::Ended, {}});
  Director::get().eventDispatcher().keyReleased(kKeyBack);
}

void InputRouter::setForeground(bool foreground) {
  if (foreground == foreground_) return;
  // A finger (or button) held while the window goes away is not seen to lift: the touch ends here,
  // cancelled, so that nothing (a held gate button, a dragged tool) stays held meanwhile.
  if (!foreground && active_ >= 0) pointer(TouchPhase::Cancelled, active_, activeAt_);
  foreground_ = foreground;
  notify({foreground ? InputEvent::Kind::Foreground : InputEvent::Kind::Background, TouchPhase::Ended, {}});
  Application* app = Application::instance();
  if (!app) return;
  if (foreground) {
    app->onEnterForeground();
  } else {
    app->onEnterBackground();
  }
}

}  // namespace eng::platform
