#pragma once
// Sound effects synthesised from noise, filters and tones: clicks, chimes, sweeps, water, sand,
// chops, squelches and the tool loops.
#include <cstdint>
#include <string>

#include "pcm.h"

namespace assetgen::sound {

bool knownEffect(const std::string& character);
bool isLoopEffect(const std::string& character);

// `character` names the effect ("chime", "loop-water"...), `argument` picks one of its kinds and
// `seed` (from the file name) varies it, so that files of one character differ.
Pcm synthEffect(const std::string& character, int argument, uint32_t seed);

}  // namespace assetgen::sound
