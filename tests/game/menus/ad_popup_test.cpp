// The more-games pop-up over a scene that keeps time: the covered scene must stand still while it is
// covered and go on exactly where it was after no or the back key; yes leaves for the activity
// selection and the covered scene goes with it.
#include "game/menus/ad_popup.h"

#include "game/shell/scene_kit.h"
#include "menu_fixture.h"

namespace menutest {
namespace {

constexpr double kFrame = eng::HeadlessRuntime::kStep;
constexpr double kCallbackDelay = 1.0;
const char* kLoop = "Tap Button.mp3";

// What the covered scene did, kept outside it because it may be gone.
struct CoveredLog {
  int fired = 0;
  double firedAt = -1;
};
CoveredLog coveredLog;

// A stand-in for a mini-game: a callback 1 s after the build, a slow move and a looped sound; its
// back key pushes the pop-up as the mini-games' does.
class CoveredScene : public eng::Layer {
 public:
  std::string className() const override { return "CoveredScene"; }
  bool init() override {
    if (!Layer::init()) return false;
    scenekit::InstallListeners(this, {scenekit::MiniGameBackKey, nullptr, nullptr, nullptr});
    scheduleOnce(
        [](float) {
          ++coveredLog.fired;
          coveredLog.firedAt = eng::Director::get().time();
        },
        "later", kCallbackDelay);
    mover = addChild(eng::Node::create());
    mover->runAction(eng::act::moveBy(4.0, {400, 0}));
    loopId = eng::AudioEngine::play(kLoop, true, 1.0f);
    return true;
  }
  eng::Node* mover = nullptr;
  int loopId = 0;
};

class AdPopupTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    coveredLog = {};
    run(scenekit::CreateScene<CoveredScene>());
    covered = layer<CoveredScene>();
    rt.advance(0.5);
    callsBeforePopup = hostCallCount();
    rt.keyRelease(eng::kKeyBack);
  }
  // Covered for a while: nothing of the covered scene moves.
  void stayCovered() {
    ASSERT_EQ(current(), "Ad_Popup");
    const float x = covered->mover->positionX();
    rt.advance(2.0);
    EXPECT_EQ(coveredLog.fired, 0);
    EXPECT_FLOAT_EQ(covered->mover->positionX(), x);
    EXPECT_TRUE(audio->isPaused(covered->loopId));
  }
  // Back on the covered scene at `since`: the callback has its remaining 0.5 s to go.
  void expectResumedAt(double since) {
    ASSERT_EQ(current(), "CoveredScene");
    EXPECT_EQ(eng::Director::get().sceneStackDepth(), 1u);
    EXPECT_FALSE(audio->isPaused(covered->loopId));
    EXPECT_TRUE(audio->isPlaying(covered->loopId));
    ASSERT_TRUE(rt.runUntil([] { return coveredLog.fired > 0; }, 1.0));
    EXPECT_NEAR(coveredLog.firedAt - since, kCallbackDelay - 0.5, 2 * kFrame);
    EXPECT_NEAR(covered->mover->positionX(), 100 * (0.5 + (rt.time() - since)), 2.0);
  }
  eng::Node* no() { return find("AdPopupNo.png"); }
  eng::Node* yes() { return find("AdPopupYes.png"); }
  eng::Node* more() { return find("AdPopupMoreGames.png"); }
  std::vector<std::string> leavingCalls(size_t from) {
    auto calls = hostCalls(from);
    calls.resize(std::min<size_t>(calls.size(), 2));
    return calls;
  }

  CoveredScene* covered = nullptr;
  size_t callsBeforePopup = 0;
  const std::vector<std::string> kRestoreBanners{"rectangleBannerHide", "bannerAdTop"};
};

TEST_F(AdPopupTest, PushedOverTheSceneWithAudioPausedAndTheRectangleBanner) {
  EXPECT_EQ(current(), "Ad_Popup");
  EXPECT_EQ(eng::Director::get().sceneStackDepth(), 2u);
  EXPECT_EQ(hostCalls(callsBeforePopup), (std::vector<std::string>{"hideBanner", "showRectangleBanner(1)"}));
  EXPECT_EQ(audioCount("pauseAll"), 1);
  stayCovered();
}

TEST_F(AdPopupTest, NoReturnsToTheCoveredSceneWhereItWas) {
  stayCovered();
  const size_t before = hostCallCount();
  const eng::Vec2 onNo = PointOnly(no(), {more(), yes()});
  rt.tap(onNo);
  EXPECT_EQ(leavingCalls(before), kRestoreBanners);
  rt.tap(onNo);  // a second tap finds the choice made
  EXPECT_EQ(audioCount("play", "Other button.mp3"), 1);
  EXPECT_EQ(current(), "Ad_Popup");

  ASSERT_TRUE(rt.runUntil([] { return current() == "CoveredScene"; }, 0.5));
  EXPECT_EQ(audioCount("resumeAll"), 1);
  EXPECT_EQ(hostCount("rectangleBannerHide"), 1);
  expectResumedAt(rt.time());
}

TEST_F(AdPopupTest, BackKeyReturnsAtOnce) {
  stayCovered();
  const size_t before = hostCallCount();
  rt.keyRelease(eng::kKeyBack);
  EXPECT_EQ(leavingCalls(before), kRestoreBanners);
  EXPECT_EQ(audioCount("resumeAll"), 1);
  expectResumedAt(rt.time());
}

TEST_F(AdPopupTest, YesRestartsTheMusicAndLeavesForTheActivitySelection) {
  stayCovered();
  const size_t before = hostCallCount();
  const int oldMusic = musicID;
  const int coveredLoop = covered->loopId;
  const eng::Vec2 onYes = PointOnly(yes(), {more()});
  rt.touchDown(onYes);  // the choice is made as the finger comes down
  EXPECT_EQ(leavingCalls(before), kRestoreBanners);
  EXPECT_EQ(audioCount("stopAll"), 1);
  EXPECT_NE(musicID, oldMusic);
  EXPECT_EQ(musicID, lastPlayId("TQD_200621_BGMusic.mp3"));
  EXPECT_TRUE(audio->isPlaying(musicID));
  EXPECT_FALSE(audio->isPlaying(coveredLoop));

  rt.step();  // the covered scene goes with the pop-up
  rt.touchUp(onYes);
  EXPECT_EQ(current(), "LevelScreen");
  EXPECT_EQ(eng::Director::get().sceneStackDepth(), 1u);
  EXPECT_FLOAT_EQ(audio->volume(musicID), 1.0f);
  rt.advance(2.0);
  EXPECT_EQ(coveredLog.fired, 0);
}

TEST_F(AdPopupTest, YesWithSoundOffKeepsTheMusicSilentOnTheActivitySelection) {
  MUSIC = 0;
  stayCovered();
  rt.tap(PointOnly(yes(), {more()}));
  rt.step();
  ASSERT_EQ(current(), "LevelScreen");
  EXPECT_TRUE(audio->isPlaying(musicID));
  EXPECT_FLOAT_EQ(audio->volume(musicID), 0.0f);
}

TEST_F(AdPopupTest, MoreGamesIgnoresTapsUntilItsPressIsOver) {
  const eng::Vec2 onMore = PointOnly(more());
  rt.tap(onMore);
  rt.advance(0.5);
  rt.tap(onMore);
  EXPECT_EQ(hostCount("moreApps"), 1);
  rt.advance(1.0);
  rt.tap(onMore);
  EXPECT_EQ(hostCount("moreApps"), 2);
  EXPECT_EQ(current(), "Ad_Popup");
}

}  // namespace
}  // namespace menutest
