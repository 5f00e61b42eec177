#include "engine/platform/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <string>
#include <vector>

#include "engine/audio/sound_file.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

namespace eng {

namespace {

constexpr int kFirstChannels = 32;
constexpr int kMoreChannels = 16;

int mixVolume(float v) { return static_cast<int>(v * MIX_MAX_VOLUME + 0.5f); }

class SdlAudioBackend : public AudioBackend {
 public:
  SdlAudioBackend() { channels_ = Mix_AllocateChannels(kFirstChannels); owner_.assign(channels_, 0); }

  ~SdlAudioBackend() override {
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : chunks_)
      if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  int play(const std::string& file, bool loop, float volume) override {
    const int id = nextId_++;
    Mix_Chunk* chunk = load(file);
    if (!chunk) return id;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
      // Every channel is busy: open more rather than drop the sound.
      channels_ = Mix_AllocateChannels(channels_ + kMoreChannels);
      owner_.resize(channels_, 0);
      channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0) {
      logWarning("audio: no channel for \"%s\": %s", file.c_str(), Mix_GetError());
      return id;
    }
    Mix_Volume(channel, mixVolume(volume));
    owner_[channel] = id;
    return id;
  }

  void setVolume(int id, float volume) override {
    if (int ch = channelOf(id); ch >= 0) Mix_Volume(ch, mixVolume(volume));
  }
  void stop(int id) override {
    if (int ch = channelOf(id); ch >= 0) {
      Mix_HaltChannel(ch);
      owner_[ch] = 0;
    }
  }
  void stopAll() override {
    Mix_HaltChannel(-1);
    std::fill(owner_.begin(), owner_.end(), 0);
  }
  void pauseAll() override { Mix_Pause(-1); }
  void resumeAll() override { Mix_Resume(-1); }
  bool isPlaying(int id) const override { return channelOf(id) >= 0; }

 private:
  // The channel still playing the id; a finished channel may already serve a newer id.
  int channelOf(int id) const {
    if (id <= 0) return -1;
    for (int ch = 0; ch < static_cast<int>(owner_.size()); ++ch)
      if (owner_[ch] == id) return Mix_Playing(ch) ? ch : -1;
    return -1;
  }

  // Decoded once per file; a failure is remembered so that it is not retried every play.
  Mix_Chunk* load(const std::string& file) {
    const std::string key = Files::fullPath(file);
    auto known = chunks_.find(key);
    if (known != chunks_.end()) {
      Files::reportAsset(file, known->second != nullptr);
      return known->second;
    }
    Mix_Chunk* chunk = nullptr;
    if (auto bytes = audio::readSound(file)) {
      SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
      chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
      audio::reportSound(file, chunk != nullptr);
      if (!chunk) logDebug("audio: decoder said: %s", Mix_GetError());
    }
    chunks_[key] = chunk;
    return chunk;
  }

  std::map<std::string, Mix_Chunk*> chunks_;
  std::vector<int> owner_;  // id per channel, 0 = none
  int channels_ = 0;
  int nextId_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> createSdlAudioBackend() {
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
  return std::make_unique<SdlAudioBackend>();
}

}  // namespace eng
