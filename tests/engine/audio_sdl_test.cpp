#include <gtest/gtest.h>

#include <cstdlib>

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
