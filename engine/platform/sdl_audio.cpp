#include "engine/platform/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/audio/sound_file.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/wake_signal.h"

namespace eng {

namespace {

constexpr int kFirstChannels = 32;
constexpr int kMoreChannels = 16;

int mixVolume(float v) { return static_cast<int>(v * MIX_MAX_VOLUME + 0.5f); }

thread_local SoundDecodeTally tDecodes;

// Set by the mixer's thread when a channel finishes: its sound may now count in the budget.
std::atomic<bool> gChannelFinished{false};
void channelFinished(int) { gChannelFinished = true; }

Mix_Chunk* decodeChunk(const std::vector<uint8_t>& bytes) {
  const auto start = std::chrono::steady_clock::now();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  ++tDecodes.count;
  tDecodes.ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return chunk;
}

class SdlAudioBackend : public AudioBackend {
 public:
  explicit SdlAudioBackend(const SdlAudioOptions& options) : options_(options) {
    channels_ = Mix_AllocateChannels(kFirstChannels);
    owner_.assign(channels_, 0);
    playing_.reserve(channels_);
    Mix_ChannelFinished(channelFinished);
  }

  ~SdlAudioBackend() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
      jobs_.clear();
    }
    wake_.raise();
    if (worker_.joinable()) worker_.join();
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [key, sound] : sounds_)
      if (sound.chunk) Mix_FreeChunk(sound.chunk);
    for (auto& [key, chunk] : finished_)
      if (chunk) Mix_FreeChunk(chunk);
    if (stream_.music) Mix_FreeMusic(stream_.music);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  int play(const std::string& file, bool loop, float volume) override {
    const int id = nextId_++;
    const std::string key = Files::fullPath(file);
    if (loop && playStreamed(file, key, id, volume)) return id;
    Mix_Chunk* chunk = load(file, key);
    if (!chunk) return id;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
      // Every channel is busy: open more rather than drop the sound.
      channels_ = Mix_AllocateChannels(channels_ + kMoreChannels);
      owner_.resize(channels_, 0);
      playing_.reserve(channels_);
      channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0) {
      logWarning("audio: no channel for \"%s\": %s", file.c_str(), Mix_GetError());
      return id;
    }
    Mix_Volume(channel, mixVolume(volume));
    owner_[channel] = id;
    trimUnused();
    return id;
  }

  void setVolume(int id, float volume) override {
    if (streamPlays(id)) Mix_VolumeMusic(mixVolume(volume));
    if (int ch = channelOf(id); ch >= 0) Mix_Volume(ch, mixVolume(volume));
  }
  void stop(int id) override {
    if (streamPlays(id)) {
      Mix_HaltMusic();
      stream_.id = 0;
    }
    if (int ch = channelOf(id); ch >= 0) {
      Mix_HaltChannel(ch);
      owner_[ch] = 0;
      trimDue_ = true;
    }
  }
  void stopAll() override {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    stream_.id = 0;
    std::fill(owner_.begin(), owner_.end(), 0);
    trimDue_ = true;
  }
  void pauseAll() override {
    Mix_Pause(-1);
    Mix_PauseMusic();
  }
  void resumeAll() override {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }
  bool isPlaying(int id) const override { return streamPlays(id) || channelOf(id) >= 0; }

  void prepare(const std::vector<std::string>& files) override {
    std::vector<std::pair<std::string, std::string>> wanted;
    for (const std::string& f : files) {
      std::string key = Files::fullPath(f);
      if (sounds_.count(key) || isLong(key)) continue;
      wanted.emplace_back(std::move(key), std::filesystem::absolute(Files::fullPath(f)).string());
    }
    if (wanted.empty()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (auto& job : wanted) {
        if (finished_.count(job.first) || job.first == working_ ||
            std::any_of(jobs_.begin(), jobs_.end(), [&](const auto& j) { return j.first == job.first; }))
          continue;
        jobs_.push_back(std::move(job));
      }
      if (!worker_.joinable()) worker_ = std::thread([this] { workerLoop(); });
    }
    wake_.raise();
  }

  // Decoded sounds held, those decoded ahead and not yet played included.
  size_t decodedBytes() const override {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t bytes = decodedBytes_;
    for (const auto& [key, chunk] : finished_)
      if (chunk) bytes += chunk->alen;
    return bytes;
  }

  // Every frame: sounds decoded ahead join, and those that stopped playing meanwhile count in
  // the budget.
  void advance(double) override {
    if (collectPrepared()) trimDue_ = true;
    if (gChannelFinished.exchange(false)) trimDue_ = true;
    if (trimDue_) trimUnused();
  }

 private:
  struct Sound {
    Mix_Chunk* chunk = nullptr;  // null: the file is missing or cannot be decoded
    uint64_t lastUse = 0;
    bool reported = false;  // its first play told the asset report
  };
  // The long looping sound that plays from its file's bytes, decoded as it plays.
  struct Stream {
    std::string key;
    std::vector<uint8_t> bytes;  // the file, read once while it is the stream's
    Mix_Music* music = nullptr;
    int id = 0;
  };

  // The channel still playing the id; a finished channel may already serve a newer id.
  int channelOf(int id) const {
    if (id <= 0) return -1;
    for (int ch = 0; ch < static_cast<int>(owner_.size()); ++ch)
      if (owner_[ch] == id) return Mix_Playing(ch) ? ch : -1;
    return -1;
  }
  bool streamPlays(int id) const { return id > 0 && stream_.id == id && Mix_PlayingMusic(); }

  bool isLongSound(const std::vector<uint8_t>& bytes) const {
    const auto seconds = audio::soundDuration(bytes);
    return options_.streamSeconds > 0 && seconds && *seconds >= options_.streamSeconds;
  }
  bool isLong(const std::string& key) const {
    auto it = long_.find(key);
    return it != long_.end() && it->second;
  }

  // A long looping sound (the music) is streamed from its file rather than decoded whole, when
  // no other stream plays: SDL_mixer decodes it as it mixes, with the same decoder and format
  // conversion as a decoded chunk, so it sounds the same. Another one at the same time is decoded.
  bool playStreamed(const std::string& file, const std::string& key, int id, float volume) {
    if (options_.streamSeconds <= 0) return false;
    auto known = long_.find(key);
    if (known != long_.end() && !known->second) return false;
    if (stream_.id != 0 && Mix_PlayingMusic()) return false;
    if (stream_.key != key) {
      if (stream_.music) Mix_FreeMusic(stream_.music);
      stream_ = Stream{};
      auto bytes = audio::readSound(file);
      if (!bytes) {
        long_[key] = false;  // reported; the chunk path remembers the failure
        return false;
      }
      const bool streamed = isLongSound(*bytes);
      long_[key] = streamed;
      if (!streamed) return false;
      stream_.key = key;
      stream_.bytes = std::move(*bytes);
    }
    if (stream_.music) Mix_FreeMusic(stream_.music);
    SDL_RWops* rw = SDL_RWFromConstMem(stream_.bytes.data(), static_cast<int>(stream_.bytes.size()));
    stream_.music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!stream_.music) {
      logDebug("audio: cannot stream \"%s\" (%s); decoding it whole", file.c_str(), Mix_GetError());
      long_[key] = false;
      stream_ = Stream{};
      return false;
    }
    Mix_VolumeMusic(mixVolume(volume));
    if (Mix_PlayMusic(stream_.music, -1) != 0) {
      logDebug("audio: cannot stream \"%s\" (%s); decoding it whole", file.c_str(), Mix_GetError());
      return false;
    }
    audio::reportSound(file, true);
    stream_.id = id;
    return true;
  }

  // Decoded once per file and kept while the budget allows; a failure is remembered so that it
  // is not retried every play.
  Mix_Chunk* load(const std::string& file, const std::string& key) {
    waitForPrepared(key);
    collectPrepared();
    auto known = sounds_.find(key);
    if (known != sounds_.end()) {
      if (known->second.reported) Files::reportAsset(file, known->second.chunk != nullptr);
      else audio::reportSound(file, known->second.chunk != nullptr);  // decoded ahead: its first play
      known->second.reported = true;
      known->second.lastUse = ++uses_;
      return known->second.chunk;
    }
    Mix_Chunk* chunk = nullptr;
    if (auto bytes = audio::readSound(file)) {
      chunk = decodeChunk(*bytes);
      audio::reportSound(file, chunk != nullptr);
      if (!chunk) logDebug("audio: decoder said: %s", Mix_GetError());
    }
    sounds_[key] = Sound{chunk, ++uses_, true};
    if (chunk) decodedBytes_ += chunk->alen;
    return chunk;
  }

  // A sound the worker decodes now is waited for; one still queued is taken back (decoding it
  // here is as quick as waiting for it).
  void waitForPrepared(const std::string& key) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto queued = std::find_if(jobs_.begin(), jobs_.end(), [&](const auto& j) { return j.first == key; });
    if (queued != jobs_.end()) jobs_.erase(queued);
    done_.wait(lock, [&] { return working_ != key; });
  }

  // Sounds the worker finished join the decoded ones, as just used (the budget may drop them
  // later like any other). A file that could not be read or decoded is left to its first play,
  // which reports it. Returns whether any joined.
  bool collectPrepared() {
    std::unordered_map<std::string, Mix_Chunk*> done;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (finished_.empty()) return false;
      done.swap(finished_);
    }
    for (auto& [key, chunk] : done) {
      if (!chunk) continue;
      auto [it, added] = sounds_.try_emplace(key, Sound{chunk, ++uses_, false});
      if (added) decodedBytes_ += chunk->alen;
      else Mix_FreeChunk(chunk);
    }
    return true;
  }

  void workerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      auto [key, path] = std::move(jobs_.front());
      jobs_.pop_front();
      working_ = key;
      lock.unlock();
      Mix_Chunk* chunk = nullptr;
      // A long sound is left to its play, which streams it when it loops.
      if (auto bytes = Files::read(path); bytes && !isLongSound(*bytes)) chunk = decodeChunk(*bytes);
      lock.lock();
      finished_[key] = chunk;
      working_.clear();
      done_.notify_all();
    }
  }

  // Drops decoded sounds that no channel plays, least recently played first, while they hold
  // more than the budget. A sound a channel plays (paused ones too) is never dropped; a dropped
  // sound is decoded again when it is next played. Runs when something may have changed (a
  // play, a stop, a sound decoded ahead, a channel that finished) and allocates nothing: it runs
  // in frames.
  void trimUnused() {
    trimDue_ = false;
    if (decodedBytes_ <= options_.unusedBudget) return;
    playing_.clear();  // capacity kept: one entry per channel
    for (int ch = 0; ch < channels_; ++ch)
      if (Mix_Playing(ch)) playing_.push_back(Mix_GetChunk(ch));
    auto plays = [this](const Mix_Chunk* c) { return std::find(playing_.begin(), playing_.end(), c) != playing_.end(); };
    size_t unused = 0;
    for (const auto& [key, sound] : sounds_)
      if (sound.chunk && !plays(sound.chunk)) unused += sound.chunk->alen;
    while (unused > options_.unusedBudget) {
      auto oldest = sounds_.end();
      for (auto it = sounds_.begin(); it != sounds_.end(); ++it)
        if (it->second.chunk && (oldest == sounds_.end() || it->second.lastUse < oldest->second.lastUse) &&
            !plays(it->second.chunk))
          oldest = it;
      if (oldest == sounds_.end()) break;
      unused -= oldest->second.chunk->alen;
      decodedBytes_ -= oldest->second.chunk->alen;
      Mix_FreeChunk(oldest->second.chunk);
      sounds_.erase(oldest);
    }
  }

  SdlAudioOptions options_;
  std::unordered_map<std::string, Sound> sounds_;  // by full path
  std::vector<const Mix_Chunk*> playing_;          // the trim's list of the chunks channels play
  bool trimDue_ = false;
  std::unordered_map<std::string, bool> long_;     // by full path: streamed when looped
  size_t decodedBytes_ = 0;
  uint64_t uses_ = 0;
  Stream stream_;
  std::vector<int> owner_;  // id per channel, 0 = none
  int channels_ = 0;
  int nextId_ = 1;
  // The decoding worker (started by the first prepare): jobs (key, absolute path) in, chunks out.
  mutable std::mutex mutex_;
  WakeSignal wake_;  // raised by the frames: see WakeSignal
  std::condition_variable done_;
  std::deque<std::pair<std::string, std::string>> jobs_;
  std::unordered_map<std::string, Mix_Chunk*> finished_;
  std::string working_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace

SoundDecodeTally soundsDecodedOnThisThread() { return tDecodes; }

std::unique_ptr<AudioBackend> createSdlAudioBackend(const SdlAudioOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    logWarning("audio: no audio device (%s); sounds stay silent", SDL_GetError());
    return nullptr;
  }
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    logWarning("audio: cannot open the audio device (%s); sounds stay silent", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::make_unique<SdlAudioBackend>(options);
}

}  // namespace eng
