#pragma once
// The one random engine of the whole game: a 32-bit Mersenne twister, seeded from the clock unless
// a seed is given.
#include <cstdint>
#include <random>

namespace eng {

std::mt19937& randomEngine();
void seedRandom(uint32_t seed);
// Uniform integer in the closed range [lo, hi].
int randomInt(int lo, int hi);
// Uniform real in [lo, hi).
float randomReal(float lo, float hi);

}  // namespace eng
