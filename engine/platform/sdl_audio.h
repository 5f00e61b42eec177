#pragma once
// The audio backend on SDL2_mixer: sounds decoded by content (MP3, OGG, WAV whatever the name
// says), each play on a channel of its own (32 to start with, more when all are busy), the looping
// music included.
#include <memory>

#include "engine/audio/audio.h"

namespace eng {

// Opens the audio device; nullptr (logged) when there is none.
std::unique_ptr<AudioBackend> createSdlAudioBackend();

}  // namespace eng
