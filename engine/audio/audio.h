#pragma once
// The game's audio player: sounds by file name, looped or not, at a volume, each play returning an
// id. Ids stay valid to stop after the sound ended. Volume 0 still plays (silently). A missing or
// undecodable file is logged by name and gives an id that plays nothing.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual int play(const std::string& file, bool loop, float volume) = 0;
  virtual void setVolume(int id, float volume) = 0;
  virtual void stop(int id) = 0;
  virtual void stopAll() = 0;
  virtual void pauseAll() = 0;
  virtual void resumeAll() = 0;
  // Advances the backend's clock (headless: non-looped sounds end on the virtual clock).
  virtual void advance(double /*dt*/) {}
  virtual bool isPlaying(int id) const = 0;
  // Decodes the files ahead (where the backend decodes), so that their first play does not.
  virtual void prepare(const std::vector<std::string>& /*files*/) {}
  // Bytes of decoded sound the backend holds.
  virtual size_t decodedBytes() const { return 0; }
};

class AudioEngine {
 public:
  static int play(const std::string& file, bool loop = false, float volume = 1.0f);
  static void setVolume(int id, float volume);
  static void stop(int id);
  static void stopAll();
  static void pauseAll();
  static void resumeAll();
  static bool isPlaying(int id);
  static void prepare(const std::vector<std::string>& files);
  // Usage: the sounds played while the texture cache's usage tag is set (the scene's) are
  // remembered under it, so that a later visit decodes them ahead.
  static const std::vector<std::string>& usedUnder(const std::string& tag);
  // The tags something was played under, sorted.
  static std::vector<std::string> usageTags();
  // Sounds known ahead to be played under a tag (the usage list beside the asset pack), so that a
  // scene's first visit in a process finds them decoded too.
  static void expectUsage(const std::string& tag, const std::vector<std::string>& files);
  // Decodes ahead what was played and what is expected under the tag.
  static void prepareUsedUnder(const std::string& tag);
  // Forgets what was played and expected (tests).
  static void forgetUsage();
  // Shuts the backend down (the application's destructor does this).
  static void end();
  static void setBackend(std::unique_ptr<AudioBackend> backend);
  static AudioBackend* backend();
};

}  // namespace eng
