// The main screen: buttons that wake up only after their rise, the sound switch, the play button,
// the title's reaction and the girl's outfit and idle rounds.
#include "game/menus/main_screen.h"

#include "engine/skeleton/skeleton_node.h"
#include "menu_fixture.h"

namespace menutest {
namespace {

// Builds the main screen in set-up, so the times in each test count from there, and taps its
// buttons before, during and after their animations. A button's opacity doubles as its state: 254
// means it takes taps and 253 that it has been pressed. Sounds, host calls and the current scene
// then show whether a tap was accepted.
constexpr double kFrame = eng::HeadlessRuntime::kStep;

class MainScreenTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    run(MainScreen::createScene());
  }
  eng::Node* play() { return find("TQD_200621_MSPlayBtn.png"); }
  eng::Node* more() { return find("TQD_200621_MSMoreBtn.png"); }
  eng::Node* title() { return find("TQD_200621_MSTitle.png"); }
  // The sound button shows one of its two images.
  eng::Node* sound() {
    // Looked up anew on each call, as the picture changes with the switch: a failed search for the
    // on image means the off image is showing.
    eng::Node* on = find("TQD_200621_MSSoundOn.png");
    return on ? on : find("TQD_200621_MSSoundOff.png");
  }
};

TEST_F(MainScreenTest, HidesTheBannerAndTellsTheHostThereIsNoIconAd) {
  EXPECT_EQ(hostCalls().front(), "hideBanner");
  EXPECT_EQ(hostCalls().back(), IconAdCall(0, 0, 0));
  // With no icon ad the frame is parked far outside the view, and the host gets zeros for its
  // spot.
  EXPECT_EQ(find("AdIConPop.png")->position(), eng::Vec2(68500, 90));
}

TEST_F(MainScreenTest, PlayWorksOnlyAfterItsRiseAndOpensTheActivitySelection) {
  rt.advance(1.9);  // rising from 1.5 s to 2.2 s
  rt.tap(PointOnly(play()));
  // Longer than the play button's delay before the scene change, so an early tap that had been
  // accepted would show here.
  rt.advance(1.0);
  EXPECT_EQ(current(), "MainScreen");

  rt.advance(0.4);
  ASSERT_EQ(play()->opacity(), 254);
  EXPECT_EQ(play()->position(), eng::Vec2(250, 157));
  rt.tap(PointOnly(play()));
  EXPECT_EQ(play()->opacity(), 253);
  // Nothing may change by 0.6 s after the tap; the scene has to switch within the next 0.2 s.
  rt.advance(0.6);
  EXPECT_EQ(current(), "MainScreen");
  ASSERT_TRUE(rt.runUntil([] { return current() == "LevelScreen"; }, 0.2));
}

TEST_F(MainScreenTest, SoundSwitchStopsAllAudioAndRestartsTheMusicFromTheStart) {
  rt.advance(1.3);  // the sound button is up at 1.2 s
  ASSERT_EQ(sound()->opacity(), 254);
  // Worked out once while the button is at rest, so the tap during the press bounce is aimed at
  // the same spot.
  const eng::Vec2 onSound = PointOnly(sound());
  rt.tap(onSound);
  EXPECT_EQ(MUSIC, 0);
  EXPECT_EQ(sound()->imageFile(), "TQD_200621_MSSoundOff.png");
  EXPECT_EQ(audioCount("stopAll"), 1);
  EXPECT_FALSE(audio->isPlaying(musicID));

  rt.tap(onSound);  // during the press bounce
  EXPECT_EQ(MUSIC, 0);

  rt.advance(0.8);
  const int oldMusic = musicID;
  // Lowered on the old playback so that the full volume checked below can only come from the new
  // one.
  eng::AudioEngine::setVolume(oldMusic, 0.2f);
  rt.tap(onSound);
  EXPECT_EQ(MUSIC, 1);
  EXPECT_EQ(sound()->imageFile(), "TQD_200621_MSSoundOn.png");
  // A new id shows that the music was started afresh and not resumed.
  EXPECT_NE(musicID, oldMusic);
  EXPECT_EQ(musicID, lastPlayId("TQD_200621_BGMusic.mp3"));
  EXPECT_FLOAT_EQ(audio->volume(musicID), 1.0f);
}

TEST_F(MainScreenTest, MoreButtonOpensTheMoreAppsPageOncePerPress) {
  rt.advance(1.8);  // up at 1.7 s
  const eng::Vec2 onMore = PointOnly(more(), {play(), sound()});
  rt.tap(onMore);
  // Arrives while the first press is still running and must not open the page again; 0.8 s later
  // the button answers once more.
  rt.tap(onMore);
  EXPECT_EQ(hostCount("moreApps"), 1);
  rt.advance(0.8);
  rt.tap(onMore);
  EXPECT_EQ(hostCount("moreApps"), 2);
}

TEST_F(MainScreenTest, TitleReactsAfterLandingAndNotAgainUntilItsReactionIsOver) {
  rt.advance(1.0);  // still falling
  rt.tap(PointOnly(title()));
  EXPECT_EQ(audioCount("play", "TitleVoice2.mp3"), 0);

  rt.advance(0.6);  // landed at 1.5 s
  EXPECT_EQ(audioCount("play", "TitleVoice1.mp3"), 1);
  rt.tap(PointOnly(title()));
  EXPECT_EQ(audioCount("play", "TitleVoice2.mp3"), 1);
  // The accepted tap came at about 1.6 s, so the reaction runs to about 3.5 s. The next tap at 3.4
  // s is ignored and the one at 3.6 s counts.
  rt.advance(1.8);  // the reaction lasts 1.9 s
  rt.tap(PointOnly(title()));
  EXPECT_EQ(audioCount("play", "TitleVoice2.mp3"), 1);
  rt.advance(0.2);
  rt.tap(PointOnly(title()));
  EXPECT_EQ(audioCount("play", "TitleVoice2.mp3"), 2);
}

TEST_F(MainScreenTest, GirlWearsOneOutfitAndStartsHerIdleRoundsAfterOneSecond) {
  auto* girl = dynamic_cast<eng::SkeletonNode*>(find("Girl_dressup.json"));
  // If the girl is not found by name, the layer's children are searched by class name, and that
  // match is what makes the static cast valid.
  if (!girl) {
    for (const auto& c : layer<MainScreen>()->children())
      if (c->className() == "SkeletonNode") girl = static_cast<eng::SkeletonNode*>(c.get());
  }
  ASSERT_NE(girl, nullptr);
  int worn = 0;
  // Which of the eight tops she wears is left open; exactly one of them must be visible.
  for (int i = 1; i <= 8; ++i) {
    eng::SkeletonSlot* top = girl->findSlot("Top_" + std::to_string(i));
    ASSERT_NE(top, nullptr) << i;
    if (top->color().a > 0) ++worn;
  }
  EXPECT_EQ(worn, 1);
  ASSERT_NE(girl->current(1), nullptr);
  EXPECT_EQ(girl->current(1)->animationName(), "Idle_eb_happy");
  // One frame past the second, so the first idle round has replaced the happy idle with an
  // animation that does not loop.
  rt.advance(1.0 + kFrame);
  EXPECT_NE(girl->current(1)->animationName(), "Idle_eb_happy");
  EXPECT_FALSE(girl->current(1)->loop());
}

TEST_F(MainScreenTest, BackKeyEndsTheApplication) {
  rt.keyRelease(eng::kKeyBack);
  EXPECT_TRUE(eng::Director::get().hasEnded());
}

}  // namespace
}  // namespace menutest
