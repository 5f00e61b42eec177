#pragma once
// Whatever leaves the game (the more-apps page, the channel page, rating, an ad's link) waits
// behind this gate: a grown-up holds the button for 3 s. The cancel button, or a touch outside
// the panel, closes the gate and nothing happens.
#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/platform/input.h"

namespace eng {
class RenderQueue;
}

namespace host {

class OverlayPainter;

class ParentalGate {
 public:
  static constexpr double kHoldSeconds = 3.0;

  // Opens the gate for `what` (shown to the grown-up); `pass` runs once it is passed. A gate
  // already open is replaced.
  void ask(const std::string& what, std::function<void()> pass);
  bool isOpen() const { return open_; }
  // Seconds the button has been held so far.
  double held() const { return held_; }

  void advance(double dt);
  // Takes every touch while open.
  bool touch(eng::platform::TouchPhase phase, eng::Vec2 design);
  void draw(eng::RenderQueue& queue, OverlayPainter& paint, eng::Size design) const;

  // Panel and button in design coordinates of a screen of the given size.
  static eng::Rect panelRect(eng::Size design);
  static eng::Rect buttonRect(eng::Size design);
  static eng::Rect cancelRect(eng::Size design);
  void setScreen(eng::Size design) { screen_ = design; }

 private:
  void close();
  bool open_ = false;
  bool holding_ = false;
  double held_ = 0;
  std::string what_;
  std::function<void()> pass_;
  eng::Size screen_{1024, 768};
};

}  // namespace host
