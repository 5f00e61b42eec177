#pragma once
// The audio backend of the page: Web Audio, the browser decoding each file once (MP3, OGG, WAV
// by content), a voice per play, the looping music included; pause and resume suspend the
// whole context.
#include <memory>

#include "engine/audio/audio.h"

namespace eng {

std::unique_ptr<AudioBackend> createWebAudioBackend();

}  // namespace eng
