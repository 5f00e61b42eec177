/*
 * Holds one sound at a time: a new one first stops the old, but start() leaves a running loop
 * alone.
 */
#include "game/shell/looped_sound.h"

#include "engine/audio/audio.h"
#include "game/shell/globals.h"

bool LoopedSound::start(const char* file) {
  // looped_ keeps its value after stop(), so it counts only together with playing_.
  if ((playing_ && looped_) || !file) return false;
  stop();
  id_ = PlayEffectLooped(file);
  playing_ = looped_ = true;
  return true;
}

void LoopedSound::playOnce(const char* file) {
  if (!file) return;
  stop();
  id_ = PlayEffect(file);
  playing_ = true;
  looped_ = false;
}

void LoopedSound::stop() {
  if (!playing_) return;
  eng::AudioEngine::stop(id_);
  playing_ = false;
}
