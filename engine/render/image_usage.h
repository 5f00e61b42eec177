#pragma once
// The image usage list: for each usage tag (a scene, a stop of the tour), the image files loaded
// under it and the sound files played under it (told apart by their extension: .mp3, .ogg,
// .wav), one "tag<TAB>file" a line after a header line. The build writes it beside the asset
// pack from a headless run over the game's scenes; the game reads it at start, so that even a
// scene's first visit in a process finds its images decoded ahead (TextureCache::expectUsage).
#include <string>

namespace eng {

inline constexpr const char* kImageUsageFile = "image-usage.txt";

// Reads the list from the asset file `file` into the texture cache's expected usage (the sounds
// into the audio engine's). A missing or
// broken list (a line that is not "tag<TAB>file", or no header) is logged once per name and
// changes nothing: the scenes then build with their images decoded when loaded. Returns whether
// the list was read.
bool readImageUsage(const std::string& file = kImageUsageFile);

// Writes what the texture cache (and the audio engine) recorded under each tag in this process to
// `path` (a plain file path); false, with a log line naming the file, when it cannot be written.
bool writeImageUsage(const std::string& path);

}  // namespace eng
