#pragma once
// The audio backend without a device: the same ids and states as a real one, a virtual clock that
// ends non-looped sounds after their file's playing time, and a record of every call (tests and
// the driver's trace read it). It can mirror every call onto a device (a window replay is heard,
// and its decoded sounds count in its memory) while what the game is told stays the virtual
// clock's, so the run is the same frame by frame.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"

namespace eng {

struct AudioCall {
  std::string op;  // "play", "setVolume", "stop", "stopAll", "pauseAll", "resumeAll"
  std::string file;
  bool loop = false;
  float volume = 0;
  int id = 0;
};

class HeadlessAudioBackend : public AudioBackend {
 public:
  // Playing time of a file whose headers tell none (seconds).
  static constexpr double kDefaultDuration = 1.0;

  int play(const std::string& file, bool loop, float volume) override;
  void setVolume(int id, float volume) override;
  void stop(int id) override;
  void stopAll() override;
  void pauseAll() override;
  void resumeAll() override;
  void advance(double dt) override;
  bool isPlaying(int id) const override;
  void prepare(const std::vector<std::string>& files) override;
  size_t decodedBytes() const override;

  // Plays what this backend is asked on `device` too (nullptr: no longer). The device's ids
  // and states are its own; isPlaying() and the rest keep answering from the virtual clock.
  void mirrorTo(std::unique_ptr<AudioBackend> device);
  AudioBackend* mirror() const { return mirror_.get(); }

  bool isPaused(int id) const;
  // Volume last set for the id; -1 for an unknown id.
  float volume(int id) const;
  // Seconds of playing time left (looped sounds: their file's length); 0 once ended.
  double remaining(int id) const;
  // Ids that are playing (paused ones included), oldest first.
  std::vector<int> playingIds() const;

  const std::vector<AudioCall>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }
  using Observer = std::function<void(const AudioCall&)>;
  void setObserver(Observer obs) { observer_ = std::move(obs); }

 private:
  struct Voice {
    std::string file;
    bool loop = false, paused = false;
    float volume = 1;
    double left = 0;
  };
  void record(const char* op, const std::string& file, bool loop, float volume, int id);
  double durationOf(const std::string& file, bool* decodable);
  int mirrored(int id) const;  // the device's id for ours, 0 = none

  std::map<int, Voice> voices_;  // only the ones still playing
  std::map<int, float> volumes_;  // every id handed out
  std::map<std::string, double> durations_;  // by full path; negative: missing or undecodable
  std::vector<AudioCall> calls_;
  Observer observer_;
  int nextId_ = 1;
  std::unique_ptr<AudioBackend> mirror_;
  std::map<int, int> mirrorIds_;  // our id -> the device's
};

}  // namespace eng
