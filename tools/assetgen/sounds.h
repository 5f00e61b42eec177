#pragma once
// Short synthesized sounds written as RIFF WAV (22050 Hz, mono, 16-bit) under the game's names.
#include <cstdint>
#include <string>
#include <vector>

#include "manifest.h"

namespace assetgen {

constexpr int kSampleRate = 22050;

bool knownSound(const std::string& character);
// The WAV file for the entry; its character is `shape` ("chime", "dance:3"...), varied by name.
std::vector<uint8_t> synthSound(const Entry& e);

}  // namespace assetgen
