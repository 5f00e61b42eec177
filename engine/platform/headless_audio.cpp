/*
 * Simulates sound playback with maps and a virtual clock. play hands out an id and, for a playable
 * file, stores a voice with its seconds left; advance counts these down and erases the voices that
 * end, so being in voices_ is what playing means. Calls that start, change, stop or pause sounds
 * are also recorded, after they have been passed to the mirror device if there is one. Device ids
 * are translated through mirrorIds_, and the device's playing state is never read back.
 */
#include "engine/platform/headless_audio.h"

#include "engine/audio/sound_file.h"
#include "engine/core/files.h"

namespace eng {

// The entry is stored before the observer runs, so calls() already holds it. The observer gets a
// reference into calls_, which lasts only until that vector grows or is cleared.
void HeadlessAudioBackend::record(const char* op, const std::string& file, bool loop, float volume, int id) {
  calls_.push_back({op, file, loop, volume, id});
  if (observer_) observer_(calls_.back());
}

// Reads a file on its first play only and keeps its length by full path, with -1 as the remembered
// failure. A playable file that tells no length counts as kDefaultDuration.
double HeadlessAudioBackend::durationOf(const std::string& file, bool* decodable) {
  const std::string key = Files::fullPath(file);
  auto known = durations_.find(key);
  if (known == durations_.end()) {
    double seconds = -1;
    if (auto bytes = audio::readSound(file)) {
      const audio::SoundFormat format = audio::sniffFormat(*bytes);
      const auto duration = audio::soundDuration(*bytes);
      // A WAV always tells its length; one that does not has no sound data a decoder could play.
      const bool ok = format != audio::SoundFormat::Unknown && (duration || format != audio::SoundFormat::Wav);
      audio::reportSound(file, ok);
      if (ok) seconds = duration.value_or(kDefaultDuration);
    }
    known = durations_.emplace(key, seconds).first;
  } else {
    // The file is not read again, but each later play still reports whether it was usable.
    Files::reportAsset(file, known->second >= 0);
  }
  *decodable = known->second >= 0;
  return known->second;
}

// Returns a fresh id even when the file is missing or broken; such an id has a volume but no
// voice, so isPlaying is false for it.
int HeadlessAudioBackend::play(const std::string& file, bool loop, float volume) {
  const int id = nextId_++;
  bool decodable = false;
  const double seconds = durationOf(file, &decodable);
  volumes_[id] = volume;
  // A one-shot sound of zero length never becomes a voice, while a looped one does whatever its
  // length.
  if (decodable && (loop || seconds > 0)) voices_[id] = Voice{file, loop, false, volume, seconds};
  // A file found missing or broken here is not played on the device (it would be reported twice).
  if (mirror_ && decodable) mirrorIds_[id] = mirror_->play(file, loop, volume);
  record("play", file, loop, volume, id);
  return id;
}

// An id whose sound has ended still takes the new volume; an unknown id changes nothing here, yet
// the call is recorded.
void HeadlessAudioBackend::setVolume(int id, float volume) {
  auto v = volumes_.find(id);
  if (v != volumes_.end()) v->second = volume;
  if (auto it = voices_.find(id); it != voices_.end()) it->second.volume = volume;
  if (int m = mirrored(id)) mirror_->setVolume(m, volume);
  record("setVolume", "", false, volume, id);
}

void HeadlessAudioBackend::stop(int id) {
  std::string file;
  if (auto it = voices_.find(id); it != voices_.end()) {
    // Copied before the erase destroys it. A sound that already ended is recorded with an empty
    // file name.
    file = it->second.file;
    voices_.erase(it);
  }
  if (int m = mirrored(id)) mirror_->stop(m);
  record("stop", file, false, 0, id);
}

// Volumes and device ids are kept. The recorded id 0 belongs to no sound, since ids start at 1.
void HeadlessAudioBackend::stopAll() {
  voices_.clear();
  if (mirror_) mirror_->stopAll();
  record("stopAll", "", false, 0, 0);
}

void HeadlessAudioBackend::pauseAll() {
  for (auto& [id, v] : voices_) v.paused = true;
  if (mirror_) mirror_->pauseAll();
  record("pauseAll", "", false, 0, 0);
}

void HeadlessAudioBackend::resumeAll() {
  for (auto& [id, v] : voices_) v.paused = false;
  if (mirror_) mirror_->resumeAll();
  record("resumeAll", "", false, 0, 0);
}

void HeadlessAudioBackend::advance(double dt) {
  // A little slack so that a 1 s sound ends after exactly 60 frames of 1/60 s.
  constexpr double kSlack = 1e-9;
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    // Looped and paused voices do not count down. A 0.05 s sound advanced by 0.02 goes to 0.03,
    // 0.01, then below zero, and is erased in the third call.
    if (!v.loop && !v.paused) v.left -= dt;
    it = (!v.loop && v.left <= kSlack) ? voices_.erase(it) : std::next(it);
  }
  if (mirror_) mirror_->advance(dt);
}

void HeadlessAudioBackend::prepare(const std::vector<std::string>& files) {
  if (mirror_) mirror_->prepare(files);
}

size_t HeadlessAudioBackend::decodedBytes() const { return mirror_ ? mirror_->decodedBytes() : 0; }

// The new device knows none of the earlier ids, so the translations are dropped: sounds already
// playing here are not started on it, and later calls for them do not reach it.
void HeadlessAudioBackend::mirrorTo(std::unique_ptr<AudioBackend> device) {
  mirror_ = std::move(device);
  mirrorIds_.clear();
}

int HeadlessAudioBackend::mirrored(int id) const {
  if (!mirror_) return 0;
  auto it = mirrorIds_.find(id);
  return it == mirrorIds_.end() ? 0 : it->second;
}

bool HeadlessAudioBackend::isPlaying(int id) const { return voices_.count(id) > 0; }

bool HeadlessAudioBackend::isPaused(int id) const {
  auto it = voices_.find(id);
  return it != voices_.end() && it->second.paused;
}

// Still answers after the sound has ended, because entries in volumes_ are not erased.
float HeadlessAudioBackend::volume(int id) const {
  auto it = volumes_.find(id);
  return it == volumes_.end() ? -1.0f : it->second;
}

double HeadlessAudioBackend::remaining(int id) const {
  auto it = voices_.find(id);
  return it == voices_.end() ? 0.0 : it->second.left;
}

// The map is sorted by id and ids only grow, which gives the oldest-first order.
std::vector<int> HeadlessAudioBackend::playingIds() const {
  std::vector<int> out;
  for (const auto& [id, v] : voices_) out.push_back(id);
  return out;
}

}  // namespace eng
