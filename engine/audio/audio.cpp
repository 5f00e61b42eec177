#include "engine/audio/audio.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/platform/headless_audio.h"

namespace eng {

namespace {

std::unique_ptr<AudioBackend>& slot() {
  static std::unique_ptr<AudioBackend> backend;
  return backend;
}

// The backend's clock follows the director's frames; the hook is registered once per process.
void hookClock() {
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  Director::get().addFrameHook([](double dt) {
    if (slot()) slot()->advance(dt);
  });
}

float clampVolume(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
  hookClock();
  slot() = std::move(backend);
}

AudioBackend* AudioEngine::backend() {
  // Without a device (tests, tools) sounds play on the silent backend.
  if (!slot()) setBackend(std::make_unique<HeadlessAudioBackend>());
  return slot().get();
}

int AudioEngine::play(const std::string& file, bool loop, float volume) {
  return backend()->play(file, loop, clampVolume(volume));
}
void AudioEngine::setVolume(int id, float volume) { backend()->setVolume(id, clampVolume(volume)); }
void AudioEngine::stop(int id) { backend()->stop(id); }
void AudioEngine::stopAll() { backend()->stopAll(); }
void AudioEngine::pauseAll() { backend()->pauseAll(); }
void AudioEngine::resumeAll() { backend()->resumeAll(); }
bool AudioEngine::isPlaying(int id) { return backend()->isPlaying(id); }

void AudioEngine::end() {
  if (!slot()) return;
  slot()->stopAll();
  slot().reset();
}

}  // namespace eng
