#include "engine/audio/audio.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/director.h"
#include "engine/platform/headless_audio.h"
#include "engine/render/texture.h"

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

struct Usage {
  std::vector<std::string> names;  // in the order first played
  std::unordered_set<std::string> seen;
};
std::unordered_map<std::string, Usage>& usage() {
  static std::unordered_map<std::string, Usage> byTag;
  return byTag;
}

// Allocates only the first time a sound plays under a tag.
void recordUsage(const std::string& file) {
  const std::string& tag = TextureCache::get().usageTag();
  if (tag.empty()) return;
  auto it = usage().find(tag);
  if (it == usage().end()) it = usage().emplace(tag, Usage{}).first;
  if (!it->second.seen.count(file)) {
    it->second.seen.insert(file);
    it->second.names.push_back(file);
  }
}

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
  recordUsage(file);
  return backend()->play(file, loop, clampVolume(volume));
}
void AudioEngine::setVolume(int id, float volume) { backend()->setVolume(id, clampVolume(volume)); }
void AudioEngine::stop(int id) { backend()->stop(id); }
void AudioEngine::stopAll() { backend()->stopAll(); }
void AudioEngine::pauseAll() { backend()->pauseAll(); }
void AudioEngine::resumeAll() { backend()->resumeAll(); }
bool AudioEngine::isPlaying(int id) { return backend()->isPlaying(id); }
void AudioEngine::prepare(const std::vector<std::string>& files) { backend()->prepare(files); }

const std::vector<std::string>& AudioEngine::usedUnder(const std::string& tag) {
  static const std::vector<std::string> kNone;
  auto it = usage().find(tag);
  return it == usage().end() ? kNone : it->second.names;
}
void AudioEngine::prepareUsedUnder(const std::string& tag) {
  if (const auto& files = usedUnder(tag); !files.empty()) prepare(files);
}
void AudioEngine::forgetUsage() { usage().clear(); }

void AudioEngine::end() {
  if (!slot()) return;
  slot()->stopAll();
  slot().reset();
}

}  // namespace eng
