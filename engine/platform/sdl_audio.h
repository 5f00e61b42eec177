#pragma once
// The audio backend on SDL2_mixer: sounds decoded by content (MP3, OGG, WAV whatever the name
// says), each play on a channel of its own (32 to start with, more when all are busy). A long
// looping sound (the music) streams from its file as it plays; other sounds are decoded whole on
// their first play (or ahead, on a worker, when prepared) and kept while the decoded sounds that
// no channel plays stay within a budget.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/audio/audio.h"

namespace eng {

struct SdlAudioOptions {
  // Decoded sounds that no channel plays are kept up to this many bytes (least recently played
  // go first). The pack's sound effects decode to about 0.5 MB each (3 s, 16-bit stereo).
  size_t unusedBudget = 8u << 20;
  // A looped sound at least this long streams from its file (0: every sound is decoded whole).
  double streamSeconds = 8.0;
};

// Sounds decoded on the calling thread so far and the time it took (the main thread's decodes
// are the ones a frame waits for).
struct SoundDecodeTally {
  uint64_t count = 0;
  double ms = 0;
};
SoundDecodeTally soundsDecodedOnThisThread();

// Opens the audio device; nullptr (logged) when there is none.
std::unique_ptr<AudioBackend> createSdlAudioBackend(const SdlAudioOptions& options = {});

}  // namespace eng
