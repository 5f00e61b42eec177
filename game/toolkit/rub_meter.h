#pragma once
// The rub meter of the rubbing tools (a soap, a brush, a sponge): while a tool works on its target
// the tool's looped sound plays (started once, by the first working move) and a progress bar rises
// by a fixed amount per working move; a step that ends at a full bar ends at 100 %. The scene keeps
// the bar and the looped sound; the meter works on both.
#include "engine/core/math.h"
#include "game/shell/looped_sound.h"

namespace eng {
class ProgressTimer;
}

class RubMeter {
 public:
  // `bar` may still be null when the meter is made (a sub-level builds it later).
  RubMeter(eng::ProgressTimer*& bar, LoopedSound& sound) : bar_(bar), sound_(sound) {}
  RubMeter(const RubMeter&) = delete;
  RubMeter& operator=(const RubMeter&) = delete;

  struct Stroke {
    bool soundStarted = false;  // this move started the looped sound (start the tool's effects)
    bool full = false;          // the bar stands at 100 % now
  };
  // One move in which the tool works: `sound` starts looped unless a sound loops already, and the
  // bar rises by `amount` (it never passes 100 %).
  Stroke rub(const char* sound, float amount = 1);

  float percent() const;
  static constexpr float kFull = 100;
  bool full() const { return percent() >= kFull; }

  // The tool stops working (released, or its step is done): the sound stops; the bar keeps its value.
  void stopSound() { sound_.stop(); }

  // The bar comes down from the top onto `at` (0.5 s after `delay` s) and starts again at 0 %.
  void enter(eng::Vec2 at, float delay, bool flag = true);
  // The bar goes back up off the screen (0.5 s after a 0.5 s wait).
  void leave();

 private:
  eng::ProgressTimer*& bar_;
  LoopedSound& sound_;
};
