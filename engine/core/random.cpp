#include "engine/core/random.h"

#include <chrono>
#include <cmath>

namespace eng {

std::mt19937& randomEngine() {
  static std::mt19937 engine(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return engine;
}

void seedRandom(uint32_t seed) { randomEngine().seed(seed); }

// The ranges are drawn from the engine's raw 32-bit output by hand: the standard distributions
// differ between standard libraries, and a seed must give the same game on the desktop and in
// the browser build.
int randomInt(int lo, int hi) {
  if (hi < lo) return lo;
  const uint64_t range = uint64_t(int64_t(hi) - int64_t(lo)) + 1;
  std::mt19937& e = randomEngine();
  if (range > 0xffffffffull) return int(int64_t(lo) + int64_t(e()));
  // Rejection keeps every value equally likely.
  const uint64_t limit = (uint64_t(1) << 32) / range * range;
  uint64_t x = e();
  while (x >= limit) x = e();
  return int(int64_t(lo) + int64_t(x % range));
}

float randomReal(float lo, float hi) {
  if (!(hi > lo)) return lo;
  const float unit = float(randomEngine()() >> 8) * (1.0f / 16777216.0f);  // [0, 1) in 24-bit steps
  const float r = lo + (hi - lo) * unit;
  return r < hi ? r : std::nextafter(hi, lo);
}

}  // namespace eng
