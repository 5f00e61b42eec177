// The working tool's looped sound: started once however often the tool works, stopped explicitly.
#include "game/shell/looped_sound.h"

#include "game/shell/shell_fixture.h"

namespace {

class LoopedSoundTest : public testing_shell::ShellTest {};

TEST_F(LoopedSoundTest, StartsOnceLoopsAndStopsUntilStartedAgain) {
  LoopedSound sound;
  EXPECT_FALSE(sound.playing());
  EXPECT_TRUE(sound.start("TQD_200621_BrushSnd.mp3"));
  EXPECT_FALSE(sound.start("TQD_200621_BrushSnd.mp3"));  // the tool works on: no second loop
  EXPECT_FALSE(sound.start("TQD_200621_ShowerSnd.mp3"));
  EXPECT_EQ(timesPlayed("TQD_200621_BrushSnd.mp3"), 1u);
  EXPECT_EQ(timesPlayed("TQD_200621_ShowerSnd.mp3"), 0u);
  const int first = sound.id();
  EXPECT_TRUE(audio_->isPlaying(first));
  runtime_.advance(5.0);  // longer than the file: it loops
  EXPECT_TRUE(audio_->isPlaying(first));

  sound.stop();
  EXPECT_FALSE(sound.playing());
  EXPECT_FALSE(audio_->isPlaying(first));
  sound.stop();  // stopping twice is harmless

  EXPECT_TRUE(sound.start("TQD_200621_ShowerSnd.mp3"));
  EXPECT_NE(sound.id(), first);
  EXPECT_TRUE(audio_->isPlaying(sound.id()));
}

TEST_F(LoopedSoundTest, NoFileStartsNothingAndSoundOffLoopsSilently) {
  LoopedSound sound;
  EXPECT_FALSE(sound.start(nullptr));
  EXPECT_FALSE(sound.playing());
  MUSIC = 0;
  ASSERT_TRUE(sound.start("TQD_200621_BrushSnd.mp3"));
  EXPECT_FLOAT_EQ(audio_->volume(sound.id()), 0.0f);
  sound.stop();
  EXPECT_FALSE(audio_->isPlaying(sound.id()));
}

// A sound played once is kept so that leaving can cut it short; it does not block a loop.
TEST_F(LoopedSoundTest, SoundPlayedOnceIsKeptToBeStoppedAndGivesWayToALoop) {
  LoopedSound sound;
  sound.playOnce("common_EatSnd4.mp3");
  const int meal = sound.id();
  EXPECT_EQ(timesPlayed("common_EatSnd4.mp3"), 1u);
  EXPECT_TRUE(audio_->isPlaying(meal));
  sound.stop();
  EXPECT_FALSE(audio_->isPlaying(meal));

  sound.playOnce("common_EatSnd4.mp3");
  runtime_.advance(10.0);  // longer than the file: it has ended by itself
  EXPECT_FALSE(audio_->isPlaying(sound.id()));
  EXPECT_TRUE(sound.start("TQD_200621_BrushSnd.mp3"));
  EXPECT_TRUE(audio_->isPlaying(sound.id()));

  const int loop = sound.id();
  sound.playOnce("common_EatSnd5.mp3");  // in place of the loop
  EXPECT_FALSE(audio_->isPlaying(loop));
  EXPECT_TRUE(audio_->isPlaying(sound.id()));
  sound.playOnce(nullptr);  // nothing to play: the sound goes on
  EXPECT_TRUE(audio_->isPlaying(sound.id()));
}

}  // namespace
