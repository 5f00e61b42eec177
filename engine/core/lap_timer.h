#pragma once
// Times parts of a stretch of work that run back to back: each lap() is the milliseconds since the
// previous one (or since construction). One clock read a lap, cheap enough to stay on in frames.
#include <chrono>

namespace eng {

class LapTimer {
 public:
  LapTimer() : mark_(Clock::now()) {}
  double lap() {
    const Clock::time_point now = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - mark_).count();
    mark_ = now;
    return ms;
  }

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point mark_;
};

}  // namespace eng
