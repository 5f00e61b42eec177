/*
 * Checks the AudioEngine calls a game makes against a backend that keeps time on a virtual clock.
 * The fixture hands a HeadlessAudioBackend to AudioEngine and keeps a raw pointer to it, so a test
 * acts through the static calls and then reads volumes, pauses and the call record from the
 * backend. Sounds age when the test advances the runtime, which makes their ends exact. Warnings
 * and asset reports are caught in two vectors. Later tests mirror the calls to a recording device,
 * and the duration test works without the fixture, straight on hand-built sound bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/fresh_name.h"
#include "engine/audio/audio.h"
#include "engine/audio/sound_file.h"
#include "engine/core/files.h"
#include "engine/core/headless.h"
#include "engine/core/log.h"
#include "engine/platform/headless_audio.h"
#include "engine/render/texture.h"
#include "media_test_files.h"

using namespace eng;
using media_test::ScratchAssets;
using media_test::wavFile;

namespace {

class HeadlessAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    auto b = std::make_unique<HeadlessAudioBackend>();
    // The raw pointer is taken before the move, because ownership passes to AudioEngine; it may be
    // used until TearDown ends the engine.
    audio = b.get();
    AudioEngine::setBackend(std::move(b));
    assets.write("half.mp3", wavFile(0.5));  // WAV content under a game name
    assets.write("two.wav", wavFile(2.0));
    // Both this observer and the log sink below capture the fixture, so TearDown has to take them
    // out before the fixture's vectors are destroyed.
    Files::setAssetObserver([this](const std::string& n, bool ok) { reports.push_back({n, ok}); });
    previousSink = setLogSink([this](LogLevel l, const std::string& t) {
      if (l >= LogLevel::Warning) warnings.push_back(t);
    });
  }
  void TearDown() override {
    AudioEngine::end();
    // Remembered usage and the texture cache's tag are shared by the whole process; left set, they
    // would leak into the next test.
    AudioEngine::forgetUsage();
    TextureCache::get().setUsageTag("");
    Files::setAssetObserver(nullptr);
    setLogSink(previousSink);
  }

  // Declared first, so the runtime is constructed before the other members and destroyed after
  // them.
  HeadlessRuntime rt;
  ScratchAssets assets{"audio"};
  HeadlessAudioBackend* audio = nullptr;
  std::vector<std::pair<std::string, bool>> reports;
  std::vector<std::string> warnings;
  LogSink previousSink;
};

}  // namespace

TEST_F(HeadlessAudio, NonLoopedSoundEndsAfterItsFileOnTheVirtualClock) {
  const int id = AudioEngine::play("half.mp3");
  EXPECT_TRUE(AudioEngine::isPlaying(id));
  EXPECT_NEAR(audio->remaining(id), 0.5, 1e-6);
  // Stops one step short of the 0.5 s end, so the single step after it must be the one that
  // finishes the sound.
  rt.advance(0.5 - HeadlessRuntime::kStep);
  EXPECT_TRUE(AudioEngine::isPlaying(id));
  rt.step();
  EXPECT_FALSE(AudioEngine::isPlaying(id));
  // The id stays valid: stopping and setting the volume after the end are harmless.
  AudioEngine::setVolume(id, 0.3f);
  AudioEngine::stop(id);
  EXPECT_FALSE(AudioEngine::isPlaying(id));
  // The late stop is still recorded with its id, although the sound had already ended by itself.
  EXPECT_EQ(audio->calls().back().op, "stop");
  EXPECT_EQ(audio->calls().back().id, id);
}

TEST_F(HeadlessAudio, IdsAreFreshAndIndependent) {
  const int a = AudioEngine::play("two.wav");
  const int b = AudioEngine::play("two.wav");
  const int c = AudioEngine::play("half.mp3");
  EXPECT_GT(a, 0);
  EXPECT_NE(a, b);
  EXPECT_NE(b, c);
  AudioEngine::stop(b);
  EXPECT_TRUE(AudioEngine::isPlaying(a));
  EXPECT_FALSE(AudioEngine::isPlaying(b));
  EXPECT_TRUE(AudioEngine::isPlaying(c));
  // After one second the 0.5 s sound c has run out and b was stopped by hand, which leaves a with
  // one of its two seconds to go.
  rt.advance(1.0);
  EXPECT_EQ(audio->playingIds(), std::vector<int>{a});
}

TEST_F(HeadlessAudio, LoopedSoundPlaysUntilStopped) {
  const int music = AudioEngine::play("half.mp3", true, 0.8f);
  // Ten seconds is twenty times the file's length, so a sound that did not loop would be long
  // finished.
  rt.advance(10);
  EXPECT_TRUE(AudioEngine::isPlaying(music));
  AudioEngine::stopAll();
  EXPECT_FALSE(AudioEngine::isPlaying(music));
}

TEST_F(HeadlessAudio, VolumeZeroStillPlaysAndVolumeIsKeptPerId) {
  const int id = AudioEngine::play("two.wav", false, 0.0f);
  EXPECT_TRUE(AudioEngine::isPlaying(id));
  // Silence and being stopped are different states: at volume 0 the id keeps its place and can be
  // made audible later.
  EXPECT_EQ(audio->volume(id), 0.0f);
  AudioEngine::setVolume(id, 1.0f);
  EXPECT_EQ(audio->volume(id), 1.0f);
  AudioEngine::setVolume(id, 7.0f);  // out of range: clamped
  EXPECT_EQ(audio->volume(id), 1.0f);
}

TEST_F(HeadlessAudio, PauseAllFreezesTheClockAndResumeAllGoesOn) {
  const int id = AudioEngine::play("half.mp3");
  rt.advance(0.25);
  AudioEngine::pauseAll();
  EXPECT_TRUE(audio->isPaused(id));
  // These 5 s must not count for the paused sound: it had used 0.25 s of 0.5 s, so it needs
  // exactly the 0.25 s advanced after resumeAll to end.
  rt.advance(5);
  EXPECT_TRUE(AudioEngine::isPlaying(id));
  // A sound started while paused plays.
  const int later = AudioEngine::play("two.wav");
  // pauseAll acts on the sounds present when it is called; it does not set a mode that later plays
  // inherit.
  EXPECT_FALSE(audio->isPaused(later));
  AudioEngine::resumeAll();
  EXPECT_FALSE(audio->isPaused(id));
  rt.advance(0.25);
  EXPECT_FALSE(AudioEngine::isPlaying(id));
  EXPECT_TRUE(AudioEngine::isPlaying(later));
}

TEST_F(HeadlessAudio, MissingOrUndecodableFileWarnsByNameAndGivesASilentId) {
  const std::string nowhere = test_support::freshName("nowhere", ".mp3"), noise = test_support::freshName("noise", ".mp3");
  assets.write(noise, std::string("this is not a sound at all"));
  struct Case {
    std::string file;
    const char* says;
  };
  for (const Case& c : {Case{nowhere, "cannot open"}, Case{noise, "cannot decode"}}) {
    SCOPED_TRACE(c.file);
    warnings.clear();
    reports.clear();
    // Asked for as a loop, so a failed file that was wrongly kept would go on playing and be
    // noticed below.
    const int id = AudioEngine::play(c.file, true);
    EXPECT_GT(id, 0);
    EXPECT_FALSE(AudioEngine::isPlaying(id));
    // Stopping the silent id must add no second warning; the count is checked after it.
    AudioEngine::stop(id);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(c.file), std::string::npos);
    EXPECT_NE(warnings[0].find(c.says), std::string::npos);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (std::pair<std::string, bool>{c.file, false}));
  }
  // Found files are reported as loaded, every time they are asked for.
  reports.clear();
  AudioEngine::play("two.wav");
  AudioEngine::play("two.wav");
  EXPECT_EQ(reports, (std::vector<std::pair<std::string, bool>>{{"two.wav", true}, {"two.wav", true}}));
}

TEST_F(HeadlessAudio, EveryCallIsRecordedAndObserved) {
  std::vector<std::string> seen;
  // The observer holds `seen` by reference and gets each call as it happens, while calls() keeps
  // the record for reading afterwards.
  audio->setObserver([&](const AudioCall& c) { seen.push_back(c.op + ":" + c.file); });
  const int id = AudioEngine::play("two.wav", true, 0.5f);
  AudioEngine::setVolume(id, 0.25f);
  AudioEngine::pauseAll();
  AudioEngine::resumeAll();
  AudioEngine::stop(id);
  AudioEngine::stopAll();
  // Only play and stop carry a file name here; the stop finds it from the id, and the other calls
  // leave the field empty.
  EXPECT_EQ(seen, (std::vector<std::string>{"play:two.wav", "setVolume:", "pauseAll:", "resumeAll:",
                                            "stop:two.wav", "stopAll:"}));
  const AudioCall& play = audio->calls().front();
  EXPECT_TRUE(play.loop);
  EXPECT_EQ(play.volume, 0.5f);
  EXPECT_EQ(play.id, id);
  EXPECT_EQ(audio->calls()[1].volume, 0.25f);
  audio->setObserver(nullptr);  // `seen` goes before the backend does
}

TEST(SoundFile, DurationFromTheHeadersOfEachFormat) {
  using media_test::put32;
  // MPEG-1 layer III, 128 kbps, 44.1 kHz frame header after an ID3 tag of 10 + 6 bytes.
  std::vector<uint8_t> mp3 = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0};
  mp3.insert(mp3.end(), {0xff, 0xfb, 0x90, 0x64});
  // 128000 bits a second is 16000 bytes a second. The 4 header bytes already added belong to that
  // total, and the tag before them must not be counted as sound.
  mp3.resize(mp3.size() + 16000 - 4, 0);  // 16000 bytes of frames = 1 s at 128 kbps
  // OGG: identification page (rate 48000), then a last page at granule 96000.
  std::vector<uint8_t> ogg = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0};
  // The fixed part of an Ogg page header is 27 bytes; padding to 26 puts the segment count at its
  // last byte, followed by the table of segment lengths.
  ogg.resize(26, 0);
  ogg.push_back(1);   // one segment
  ogg.push_back(30);  // of 30 bytes
  // Packet type, "vorbis", version and channel count take 12 bytes; with the 4 of the rate and 14
  // of padding they fill the 30-byte segment.
  ogg.insert(ogg.end(), {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 2});
  put32(ogg, 48000);
  ogg.resize(ogg.size() + 14, 0);
  const size_t last = ogg.size();
  ogg.insert(ogg.end(), {'O', 'g', 'g', 'S', 0, 4});
  // The granule position is 64 bits with the low half first, so the zero that follows is its high
  // half. 96000 samples at 48000 a second give 2 s.
  put32(ogg, 96000);
  put32(ogg, 0);
  ogg.resize(last + 40, 0);

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    audio::SoundFormat format;
    double seconds;  // < 0: unknown
  };
  std::vector<uint8_t> cutWav = wavFile(0.5);
  // The 12-byte RIFF header and 8-byte chunk header leave 10 of the format chunk's 16 bytes:
  // enough to recognise a WAV, too little for a duration.
  cutWav.resize(30);  // ends inside the format chunk
  const std::vector<Case> cases = {
      {"wav", wavFile(0.75), audio::SoundFormat::Wav, 0.75},
      {"mp3", mp3, audio::SoundFormat::Mp3, 1.0},
      {"ogg", ogg, audio::SoundFormat::Ogg, 2.0},
      {"text", {'h', 'e', 'l', 'l', 'o'}, audio::SoundFormat::Unknown, -1},
      {"empty", {}, audio::SoundFormat::Unknown, -1},
      {"cut wav", cutWav, audio::SoundFormat::Wav, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(audio::sniffFormat(c.bytes), c.format);
    const auto d = audio::soundDuration(c.bytes);
    if (c.seconds < 0) {
      EXPECT_FALSE(d.has_value());
    } else {
      ASSERT_TRUE(d.has_value());
      EXPECT_NEAR(*d, c.seconds, 1e-3);
    }
  }
}

namespace {

// A device that only writes down what it is asked, with ids of its own (counting from 100) and
// every sound it was asked to play still playing.
class RecordingDevice : public AudioBackend {
 public:
  // The log is borrowed and must outlive the device, which is why tests declare it locally and
  // remove the mirror before it goes.
  explicit RecordingDevice(std::vector<std::string>* log) : log_(log) {}
  int play(const std::string& file, bool loop, float) override {
    log_->push_back("play " + file + (loop ? " looped" : "") + " -> " + std::to_string(next_));
    return next_++;
  }
  void setVolume(int id, float v) override { log_->push_back("volume " + std::to_string(id) + " " + std::to_string(v)); }
  void stop(int id) override { log_->push_back("stop " + std::to_string(id)); }
  void stopAll() override { log_->push_back("stopAll"); }
  void pauseAll() override { log_->push_back("pauseAll"); }
  void resumeAll() override { log_->push_back("resumeAll"); }
  // Counted instead of logged, so the expected call lists do not depend on how many steps a test
  // runs.
  void advance(double) override { ++advances; }
  bool isPlaying(int) const override { return true; }
  void prepare(const std::vector<std::string>& files) override { log_->push_back("prepare " + std::to_string(files.size())); }
  size_t decodedBytes() const override { return 1234; }
  int advances = 0;

 private:
  std::vector<std::string>* log_;
  int next_ = 100;
};

}  // namespace

TEST_F(HeadlessAudio, MirroredCallsReachTheDeviceWhileTheVirtualClockAnswers) {
  std::vector<std::string> device;
  auto owned = std::make_unique<RecordingDevice>(&device);
  // Kept to read the step count later; it is used only while the device is still mirrored.
  RecordingDevice* mirror = owned.get();
  audio->mirrorTo(std::move(owned));
  EXPECT_EQ(audio->decodedBytes(), 1234u);

  const int half = AudioEngine::play("half.mp3", false, 0.5f);
  const int loop = AudioEngine::play("two.wav", true, 1.0f);
  const int missing = AudioEngine::play("missing.mp3");  // reported once, by us: not mirrored
  AudioEngine::setVolume(loop, 0.25f);
  AudioEngine::stop(loop);
  AudioEngine::stop(missing);
  AudioEngine::prepare({"half.mp3", "two.wav"});
  AudioEngine::pauseAll();
  AudioEngine::resumeAll();
  AudioEngine::stopAll();
  // The volume and stop lines show 101, the device's own id, so the backend translates ids. The
  // missing sound has no counterpart there, and neither its play nor its stop appears.
  const std::vector<std::string> expected = {"play half.mp3 -> 100", "play two.wav looped -> 101", "volume 101 0.250000",
                                             "stop 101",  "prepare 2", "pauseAll", "resumeAll", "stopAll"};
  EXPECT_EQ(device, expected);
  EXPECT_EQ(std::count(reports.begin(), reports.end(), std::make_pair(std::string("missing.mp3"), false)), 1);

  // The device says everything plays; the game hears the virtual clock.
  const int again = AudioEngine::play("half.mp3");
  rt.advance(0.5);
  EXPECT_FALSE(AudioEngine::isPlaying(again));
  EXPECT_FALSE(AudioEngine::isPlaying(half));
  // Half a second at 60 steps a second is 30 advances, so the device is driven along although its
  // answers are not used.
  EXPECT_GE(mirror->advances, 30);
  // The trace's record is the same as without a device.
  EXPECT_EQ(audio->calls().front().op, "play");
  EXPECT_EQ(audio->calls().front().id, half);

  audio->mirrorTo(nullptr);
  AudioEngine::play("half.mp3");
  // The one extra line is the play of `again`; the play after mirrorTo(nullptr) must not reach the
  // log.
  EXPECT_EQ(device.size(), expected.size() + 1);  // the play before the device went
  EXPECT_EQ(audio->decodedBytes(), 0u);
}

TEST_F(HeadlessAudio, SoundsPlayedUnderAUsageTagArePreparedForTheNextVisit) {
  std::vector<std::string> device;
  audio->mirrorTo(std::make_unique<RecordingDevice>(&device));
  AudioEngine::forgetUsage();
  // The tag lives in the texture cache, yet sounds played while it is set are remembered under it
  // too.
  TextureCache::get().setUsageTag("scene A");
  AudioEngine::play("half.mp3");
  AudioEngine::play("two.wav", true);
  AudioEngine::play("half.mp3");
  TextureCache::get().setUsageTag("");
  AudioEngine::play("missing.mp3");  // no tag: not remembered
  // half.mp3 was played twice but is listed once, and the order is that of first use.
  EXPECT_EQ(AudioEngine::usedUnder("scene A"), (std::vector<std::string>{"half.mp3", "two.wav"}));
  // Drops the play lines, so that what remains shows the prepare calls alone.
  device.clear();
  AudioEngine::prepareUsedUnder("scene A");
  AudioEngine::prepareUsedUnder("scene B");  // nothing known: nothing asked
  EXPECT_EQ(device, (std::vector<std::string>{"prepare 2"}));
  AudioEngine::forgetUsage();
  EXPECT_TRUE(AudioEngine::usedUnder("scene A").empty());
  audio->mirrorTo(nullptr);  // before the log it writes to goes
}
