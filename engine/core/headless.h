#pragma once
// Runs the director without a window or audio device on a virtual clock stepped at a fixed 1/60 s.
// Tests drive it: advance time, inject touches at design coordinates (mapped through the window the
// way real input is) and keys, inspect the scene graph.
#include <functional>
#include <utility>

#include "engine/core/math.h"

namespace eng {

class HeadlessRuntime {
 public:
  static constexpr double kStep = 1.0 / 60.0;

  // Resets the director and sets the window size in pixels.
  explicit HeadlessRuntime(Size framePixels = {1024, 768});
  ~HeadlessRuntime();
  HeadlessRuntime(const HeadlessRuntime&) = delete;
  HeadlessRuntime& operator=(const HeadlessRuntime&) = delete;

  // One frame: the director's step of kStep, or what setFrame installed.
  void step();
  // Replaces the bare step of every frame (a window replay steps the director and draws it);
  // empty restores the bare step.
  void setFrame(std::function<void()> frame) { frame_ = std::move(frame); }
  // Runs whole frames covering `seconds` (rounded to the nearest frame).
  void advance(double seconds);
  // Steps until pred() holds or the timeout passes; returns whether it held.
  bool runUntil(const std::function<bool()>& pred, double timeoutSeconds);
  double time() const;

  void touchDown(Vec2 design);
  void touchMove(Vec2 design);
  void touchUp(Vec2 design);
  // Down, one frame, up.
  void tap(Vec2 design);
  // Down, a move every frame along the line for `seconds`, up.
  void drag(Vec2 from, Vec2 to, double seconds);
  void keyRelease(int code);

 private:
  Vec2 throughWindow(Vec2 design) const;
  std::function<void()> frame_;
};

}  // namespace eng
