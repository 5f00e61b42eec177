#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/sdl_audio.h"
#include "media_test_files.h"

using namespace eng;

// The mixer backend on SDL's dummy driver: decoding by content and channel bookkeeping, no sound card.
TEST(SdlAudio, DecodesByContentAndKeepsIdsApart) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  media_test::ScratchAssets assets("sdl-audio");
  assets.write("voice.mp3", media_test::wavFile(5.0));  // WAV bytes behind an .mp3 name
  assets.write("broken.mp3", std::string("no sound in here"));
  auto audio = createSdlAudioBackend();
  if (!audio) GTEST_SKIP() << "no SDL audio driver here";

  const int voice = audio->play("voice.mp3", false, 0.0f);  // silent, but playing
  const int music = audio->play("voice.mp3", true, 1.0f);
  const int broken = audio->play("broken.mp3", false, 1.0f);
  const int missing = audio->play("missing.mp3", false, 1.0f);
  EXPECT_TRUE(audio->isPlaying(voice));
  EXPECT_TRUE(audio->isPlaying(music));
  EXPECT_FALSE(audio->isPlaying(broken));
  EXPECT_FALSE(audio->isPlaying(missing));
  EXPECT_NE(voice, music);
  EXPECT_GT(missing, broken);

  audio->stop(voice);
  EXPECT_FALSE(audio->isPlaying(voice));
  EXPECT_TRUE(audio->isPlaying(music));

  // More sounds at once than the first 32 channels: none is dropped.
  std::vector<int> many;
  for (int i = 0; i < 40; ++i) many.push_back(audio->play("voice.mp3", true, 0.5f));
  for (int id : many) EXPECT_TRUE(audio->isPlaying(id)) << id;
  audio->stopAll();
  for (int id : many) EXPECT_FALSE(audio->isPlaying(id));
  EXPECT_FALSE(audio->isPlaying(music));
}

namespace {

// Decoded sounds kept within a budget, long loops streamed and sounds decoded ahead, on SDL's
// dummy driver. A second of the test files' sound decodes to the mixer's format (44.1 kHz
// 16-bit stereo): 176,400 bytes.
class SdlAudioCache : public ::testing::Test {
 protected:
  static constexpr size_t kSecondBytes = 44100 * 2 * 2;

  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (int i = 0; i < kShort; ++i) assets.write(shortName(i), media_test::wavFile(1.0));
    assets.write("music.wav", plainWav(10.0));
    assets.write("dance.wav", plainWav(9.0));
  }
  // A WAV with only its "fmt " and "data" chunks (the mixer's streaming reader wants no others).
  static std::vector<uint8_t> plainWav(double seconds) {
    std::vector<uint8_t> b = media_test::wavFile(seconds, 8000);
    constexpr size_t kListAt = 36, kListSize = 12;
    b.erase(b.begin() + kListAt, b.begin() + kListAt + kListSize);
    const uint32_t riff = uint32_t(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + i] = uint8_t(riff >> (8 * i));
    return b;
  }
  static std::string shortName(int i) { return "effect" + std::to_string(i) + ".wav"; }
  std::unique_ptr<AudioBackend> open(size_t budget, double streamSeconds = 8.0) {
    SdlAudioOptions options;
    options.unusedBudget = budget;
    options.streamSeconds = streamSeconds;
    return createSdlAudioBackend(options);
  }
  static uint64_t decodesHere() { return soundsDecodedOnThisThread().count; }

  static constexpr int kShort = 8;
  media_test::ScratchAssets assets{"sdl-audio-cache"};
};

}  // namespace

TEST_F(SdlAudioCache, BudgetHoldsAndNeverDropsAPlayingSound) {
  auto audio = open(2 * kSecondBytes + kSecondBytes / 2);
  if (!audio) GTEST_SKIP() << "no SDL audio driver here";
  const int loop = audio->play(shortName(0), true, 0.2f);
  ASSERT_TRUE(audio->isPlaying(loop));
  ASSERT_EQ(audio->decodedBytes(), kSecondBytes);
  for (int i = 1; i < kShort; ++i) {
    const int id = audio->play(shortName(i), false, 1.0f);
    EXPECT_TRUE(audio->isPlaying(id)) << i;
    audio->stop(id);
    audio->advance(1.0 / 60);
    // The loop plays on; what no channel plays stays within the budget.
    EXPECT_TRUE(audio->isPlaying(loop)) << i;
    EXPECT_LE(audio->decodedBytes(), kSecondBytes + 2 * kSecondBytes + kSecondBytes / 2) << i;
  }
  EXPECT_EQ(audio->decodedBytes(), 3 * kSecondBytes);  // the loop and the two played last

  // With no budget at all, the sounds that play are still kept.
  auto none = (audio.reset(), open(0));
  ASSERT_TRUE(none);
  const int a = none->play(shortName(0), true, 1.0f), b = none->play(shortName(1), false, 1.0f);
  const int c = none->play(shortName(2), false, 0.0f);  // silent, but playing
  for (int id : {a, b, c}) EXPECT_TRUE(none->isPlaying(id)) << id;
  EXPECT_EQ(none->decodedBytes(), 3 * kSecondBytes);
  none->pauseAll();
  none->play(shortName(3), false, 1.0f);  // paused sounds are playing ones too
  for (int id : {a, b, c}) EXPECT_TRUE(none->isPlaying(id)) << id;
  none->resumeAll();
}

TEST_F(SdlAudioCache, ADroppedSoundIsDecodedAgainWhenPlayed) {
  auto audio = open(0);
  if (!audio) GTEST_SKIP() << "no SDL audio driver here";
  audio->stop(audio->play(shortName(0), false, 1.0f));
  audio->advance(1.0 / 60);
  EXPECT_EQ(audio->decodedBytes(), 0u);
  const int other = audio->play(shortName(1), false, 1.0f);
  EXPECT_EQ(audio->decodedBytes(), kSecondBytes);
  const uint64_t before = decodesHere();
  const int again = audio->play(shortName(0), false, 1.0f);
  EXPECT_EQ(decodesHere(), before + 1);
  EXPECT_TRUE(audio->isPlaying(again));
  EXPECT_TRUE(audio->isPlaying(other));
  EXPECT_EQ(audio->decodedBytes(), 2 * kSecondBytes);
  // A sound still kept is not decoded again.
  audio->play(shortName(1), false, 1.0f);
  EXPECT_EQ(decodesHere(), before + 1);
}

TEST_F(SdlAudioCache, ALongLoopStreamsWhileNoOtherStreamPlays) {
  auto audio = open(SIZE_MAX);
  if (!audio) GTEST_SKIP() << "no SDL audio driver here";
  const uint64_t before = decodesHere();
  const int music = audio->play("music.wav", true, 0.5f);
  EXPECT_TRUE(audio->isPlaying(music));
  EXPECT_EQ(audio->decodedBytes(), 0u);
  EXPECT_EQ(decodesHere(), before);
  audio->setVolume(music, 0.1f);
  audio->pauseAll();
  EXPECT_TRUE(audio->isPlaying(music));
  audio->resumeAll();

  // A second long loop at the same time is decoded whole; both play, each stops on its own.
  const int dance = audio->play("dance.wav", true, 1.0f);
  EXPECT_TRUE(audio->isPlaying(dance));
  EXPECT_EQ(decodesHere(), before + 1);
  EXPECT_GE(audio->decodedBytes(), 9 * kSecondBytes);
  audio->stop(music);
  EXPECT_FALSE(audio->isPlaying(music));
  EXPECT_TRUE(audio->isPlaying(dance));

  // Played once (not looped), a long sound is decoded; looped again once the stream is free,
  // it streams again and the old id stays stopped.
  const int once = audio->play("music.wav", false, 1.0f);
  EXPECT_TRUE(audio->isPlaying(once));
  EXPECT_EQ(decodesHere(), before + 2);
  const int again = audio->play("music.wav", true, 1.0f);
  EXPECT_TRUE(audio->isPlaying(again));
  EXPECT_FALSE(audio->isPlaying(music));
  EXPECT_EQ(decodesHere(), before + 2);
  audio->stopAll();
  for (int id : {dance, once, again}) EXPECT_FALSE(audio->isPlaying(id)) << id;

  // With streaming off, the music is decoded like any sound.
  auto whole = (audio.reset(), open(SIZE_MAX, 0));
  ASSERT_TRUE(whole);
  EXPECT_TRUE(whole->isPlaying(whole->play("music.wav", true, 1.0f)));
  EXPECT_GE(whole->decodedBytes(), 10 * kSecondBytes);
}

TEST_F(SdlAudioCache, SoundsDecodedAheadPlayTheSameWithoutADecode) {
  size_t direct = 0;
  {
    auto audio = open(SIZE_MAX);
    if (!audio) GTEST_SKIP() << "no SDL audio driver here";
    audio->play(shortName(0), false, 1.0f);
    audio->play(shortName(1), false, 1.0f);
    direct = audio->decodedBytes();
  }
  auto audio = open(SIZE_MAX);
  ASSERT_TRUE(audio);
  audio->prepare({shortName(0), shortName(1), "missing.wav", "music.wav"});
  for (int i = 0; i < 500 && audio->decodedBytes() < direct; ++i) {
    audio->advance(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(audio->decodedBytes(), direct);  // the long music is left to its play (it streams)
  const uint64_t before = decodesHere();
  const int a = audio->play(shortName(0), false, 1.0f), b = audio->play(shortName(1), false, 1.0f);
  EXPECT_EQ(decodesHere(), before);
  EXPECT_TRUE(audio->isPlaying(a));
  EXPECT_TRUE(audio->isPlaying(b));
  EXPECT_EQ(audio->decodedBytes(), direct);
  // A missing file prepared is still reported missing when played, and plays nothing.
  EXPECT_FALSE(audio->isPlaying(audio->play("missing.wav", false, 1.0f)));
  EXPECT_TRUE(audio->isPlaying(audio->play("music.wav", true, 1.0f)));
  EXPECT_EQ(audio->decodedBytes(), direct);
}

TEST_F(SdlAudioCache, SoundsDecodedAheadStayWithinTheBudget) {
  auto audio = open(2 * kSecondBytes);
  if (!audio) GTEST_SKIP() << "no SDL audio driver here";
  std::vector<std::string> all;
  for (int i = 0; i < kShort; ++i) all.push_back(shortName(i));
  audio->prepare(all);
  // Played at once, a prepared sound that is still decoding is waited for, not decoded twice.
  const uint64_t before = decodesHere();
  const int last = audio->play(all.back(), true, 1.0f);
  EXPECT_LE(decodesHere(), before + 1);
  EXPECT_TRUE(audio->isPlaying(last));
  for (int i = 0; i < 100; ++i) {
    audio->advance(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_LE(audio->decodedBytes(), kSecondBytes + 2 * kSecondBytes);
  EXPECT_TRUE(audio->isPlaying(last));
}

TEST_F(SdlAudioCache, ASoundThatEndsByItselfIsDroppedBeyondTheBudget) {
  assets.write("blip.wav", media_test::wavFile(0.05));
  auto audio = open(0);
  if (!audio) GTEST_SKIP() << "no SDL audio driver here";
  const int blip = audio->play("blip.wav", false, 1.0f);
  EXPECT_GT(audio->decodedBytes(), 0u);
  // The dummy driver mixes at the device's pace: the 50 ms sound ends on its own.
  for (int i = 0; i < 200 && audio->isPlaying(blip); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_FALSE(audio->isPlaying(blip));
  audio->advance(1.0 / 60);
  EXPECT_EQ(audio->decodedBytes(), 0u);
  EXPECT_TRUE(audio->isPlaying(audio->play("blip.wav", false, 1.0f)));
}
