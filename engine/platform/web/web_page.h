#pragma once
// The page the game runs in: the canvas at the page's size in device pixels, pointer events
// (touch, pen and mouse) into the input router, the back key, the page being hidden or shown as
// background and foreground, the settings mirrored into the browser's local storage, and the
// frame loop on the browser's animation frames.
#include <string>

#include "engine/platform/input.h"
#include "engine/platform/screenshot.h"
#include "engine/platform/window.h"

namespace eng::platform {

class WebPage {
 public:
  // Installs the WebGL backend and the page's event handlers; false (logged) without WebGL2.
  bool open();
  InputRouter& input() { return input_; }
  void setOverlayDraw(OverlayDraw draw) { overlayDraw_ = std::move(draw); }
  void setOverlayTouch(OverlayTouch touch) { input_.setOverlayTouch(std::move(touch)); }

  // Runs frames from the browser's animation frames; returns at once (the page keeps running).
  void run(const LoopOptions& options = {});
  // Milliseconds the last frames took to step and draw (mean of the last 60).
  double frameMilliseconds() const { return frameMs_; }

  // Handlers the page's events reach.
  void pointer(int phase, int id, float x, float y);
  void visibility(bool visible);
  void key(bool down, int code);
  void resized();

 private:
  void frame();
  InputRouter input_;
  OverlayDraw overlayDraw_;
  LoopOptions loop_;
  double last_ = 0, accumulated_ = 0, frameMs_ = 0;
};

// The page (one per program).
WebPage& webPage();

// The settings file of the store in `folder` starts as the copy kept in local storage; every
// change of the file afterwards is copied back (checked each frame and when the page is hidden).
void restoreSettingsFromStorage(const std::string& folder);
void saveSettingsToStorageIfChanged();

}  // namespace eng::platform
