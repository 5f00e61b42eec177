/*
 * Routes sound calls to one process-wide backend and remembers which sounds were played under each
 * usage tag. Two tables hold names by tag: play fills one while the texture cache has a tag set,
 * expectUsage fills the other. prepareUsedUnder merges both lists and hands them to the backend to
 * decode ahead. The backend is created on first need, and a director frame hook moves its clock.
 */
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
  // The hook looks the slot up on each frame instead of keeping a backend pointer, so replacing or
  // ending the backend leaves nothing dangling. Without the flag, a second setBackend would
  // advance the clock twice per frame.
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  Director::get().addFrameHook([](double dt) {
    if (slot()) slot()->advance(dt);
  });
}

float clampVolume(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The set answers the duplicate check and the vector keeps the order; addUsage must change both
// together.
struct Usage {
  std::vector<std::string> names;  // in the order first played
  std::unordered_set<std::string> seen;
};
using UsageByTag = std::unordered_map<std::string, Usage>;
UsageByTag& usage() {
  static UsageByTag played;
  return played;
}
UsageByTag& expected() {
  static UsageByTag listed;
  return listed;
}

// Allocates only the first time a sound is added under a tag.
void addUsage(UsageByTag& byTag, const std::string& tag, const std::string& file) {
  auto it = byTag.find(tag);
  if (it == byTag.end()) it = byTag.emplace(tag, Usage{}).first;
  if (!it->second.seen.count(file)) {
    it->second.seen.insert(file);
    it->second.names.push_back(file);
  }
}

// An empty tag records nothing. play calls this before the backend tries the file, so a sound that
// fails to play is listed too.
void recordUsage(const std::string& file) {
  if (const std::string& tag = TextureCache::get().usageTag(); !tag.empty()) addUsage(usage(), tag, file);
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

// The reference points into the table: later plays under the tag extend it, and forgetUsage
// invalidates it.
const std::vector<std::string>& AudioEngine::usedUnder(const std::string& tag) {
  static const std::vector<std::string> kNone;
  auto it = usage().find(tag);
  return it == usage().end() ? kNone : it->second.names;
}
std::vector<std::string> AudioEngine::usageTags() {
  std::vector<std::string> tags;
  for (const auto& [tag, u] : usage()) tags.push_back(tag);
  std::sort(tags.begin(), tags.end());
  return tags;
}

void AudioEngine::expectUsage(const std::string& tag, const std::vector<std::string>& files) {
  for (const std::string& f : files) addUsage(expected(), tag, f);
}

void AudioEngine::prepareUsedUnder(const std::string& tag) {
  // A copy, because expected names are appended and must not enter the played record. Played {a,
  // b} with expected {b, c} prepares a, b, c.
  std::vector<std::string> files = usedUnder(tag);
  if (auto it = expected().find(tag); it != expected().end()) {
    const std::unordered_set<std::string> played(files.begin(), files.end());
    for (const std::string& f : it->second.names)
      if (!played.count(f)) files.push_back(f);
  }
  if (!files.empty()) prepare(files);
}

void AudioEngine::forgetUsage() {
  usage().clear();
  expected().clear();
}

// Tests the slot directly, since backend() would create a silent backend just to stop it.
void AudioEngine::end() {
  if (!slot()) return;
  slot()->stopAll();
  slot().reset();
}

}  // namespace eng
