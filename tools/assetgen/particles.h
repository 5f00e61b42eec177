#pragma once
// Particle property lists (XML plist) for the named effects.
#include <string>

#include "manifest.h"

namespace assetgen {

bool knownEffect(const std::string& effect);
// The painter that draws an effect's own texture (used when the texture is embedded).
std::string effectTexturePainter(const std::string& effect);
// The plist text. `embeddedPng` is the texture's PNG file when the entry embeds it (label
// "embedded"); otherwise the entry's label names the texture file.
std::string particlePlist(const Entry& e, const std::vector<uint8_t>& embeddedPng);

}  // namespace assetgen
