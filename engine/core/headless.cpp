/*
 * Drives the shared Director one frame at a time, so its clock moves only when step() runs.
 * advance, runUntil, tap and drag all go through step(), and so use the frame function when one is
 * installed. Touches pass through the view's window mapping before they reach the event
 * dispatcher.
 */
#include "engine/core/headless.h"

#include <cmath>

#include "engine/core/director.h"

namespace eng {

HeadlessRuntime::HeadlessRuntime(Size framePixels) {
  Director& d = Director::get();
  d.reset();
  d.view().setFrameSize(framePixels);
  d.view().clearDesignResolution();
  d.view().setKeepAspect(false);
}

HeadlessRuntime::~HeadlessRuntime() { Director::get().reset(); }

void HeadlessRuntime::step() {
  if (frame_)
    frame_();
  else
    Director::get().step(kStep);
}

void HeadlessRuntime::advance(double seconds) {
  // Half a second is 30 frames; less than half a frame rounds to none.
  const long frames = std::lround(seconds / kStep);
  for (long i = 0; i < frames; ++i) step();
}

bool HeadlessRuntime::runUntil(const std::function<bool()>& pred, double timeoutSeconds) {
  const long frames = std::lround(timeoutSeconds / kStep);
  for (long i = 0; i < frames; ++i) {
    if (pred()) return true;
    step();
  }
  // Tests the state left by the last frame; with a zero timeout this is the only test.
  return pred();
}

double HeadlessRuntime::time() const { return Director::get().time(); }

Vec2 HeadlessRuntime::throughWindow(Vec2 design) const {
  View& v = Director::get().view();
  return v.windowToDesign(v.designToWindow(design));
}

void HeadlessRuntime::touchDown(Vec2 p) { Director::get().eventDispatcher().touchBegan(throughWindow(p)); }
void HeadlessRuntime::touchMove(Vec2 p) { Director::get().eventDispatcher().touchMoved(throughWindow(p)); }
void HeadlessRuntime::touchUp(Vec2 p) { Director::get().eventDispatcher().touchEnded(throughWindow(p)); }

void HeadlessRuntime::tap(Vec2 p) {
  touchDown(p);
  step();
  touchUp(p);
}

void HeadlessRuntime::drag(Vec2 from, Vec2 to, double seconds) {
  touchDown(from);
  // At least one frame, so a zero duration still moves the touch to its end and never divides by
  // zero.
  const long frames = std::max(1L, std::lround(seconds / kStep));
  for (long i = 1; i <= frames; ++i) {
    step();
    touchMove(from + (to - from) * (static_cast<float>(i) / frames));
  }
  touchUp(to);
}

void HeadlessRuntime::keyRelease(int code) { Director::get().eventDispatcher().keyReleased(code); }

}  // namespace eng
