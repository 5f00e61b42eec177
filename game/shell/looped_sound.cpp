#include "game/shell/looped_sound.h"

#include "engine/audio/audio.h"
#include "game/shell/globals.h"

bool LoopedSound::start(const char* file) {
  if (playing_ || !file) return false;
  id_ = PlayEffectLooped(file);
  playing_ = true;
  return true;
}

void LoopedSound::stop() {
  if (!playing_) return;
  eng::AudioEngine::stop(id_);
  playing_ = false;
}
