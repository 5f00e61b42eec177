#include "engine/core/random.h"

#include <chrono>

namespace eng {

std::mt19937& randomEngine() {
  static std::mt19937 engine(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return engine;
}

void seedRandom(uint32_t seed) { randomEngine().seed(seed); }

int randomInt(int lo, int hi) {
  if (hi < lo) return lo;
  return std::uniform_int_distribution<int>(lo, hi)(randomEngine());
}

float randomReal(float lo, float hi) {
  if (!(hi > lo)) return lo;
  return std::uniform_real_distribution<float>(lo, hi)(randomEngine());
}

}  // namespace eng
