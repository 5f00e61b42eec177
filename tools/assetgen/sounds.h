#pragma once
// The sound pack: every sound row of the manifest made into an MP3 file. Speech comes from the
// espeak-ng synthesiser, music from MIDI tunes rendered by fluidsynth with a General MIDI sound
// font, effects from the generator's own synthesis; lame encodes them all.
#include <cstdint>
#include <string>
#include <vector>

#include "manifest.h"

namespace assetgen {

struct SoundTools {
  std::string espeak, fluidsynth, lame, soundfont;
};

// Sound characters (the manifest's shape column):
//   "speech"     says the row's label;
//   "tune"       the background music, a seamless loop;
//   "dance:N"    the dance track of pose N, a seamless loop;
//   anything else one of the synthesised effects ("chime", "loop-water"...).
bool knownSound(const Entry& e, std::string& why);
bool isLoopedSound(const Entry& e);

// Makes the entry's file in `work` (a scratch folder of its own) and returns its bytes.
bool makeSound(const Entry& e, const SoundTools& tools, const std::string& work, std::vector<uint8_t>& mp3,
               std::string& error);

}  // namespace assetgen
