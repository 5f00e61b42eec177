/*
 * Checks the building blocks that the game's scenes share, from phone layout and corner buttons to
 * completion effects and the scene factory. The tests set shared globals such as WinSize and
 * BtnPosI5, build nodes on a layer, then step a headless clock by hand to sample both sides of a
 * deadline. Globals must be set before the call that reads them; ShellTest puts them back around
 * each test. A button's opacity doubles as its state: 255 accepts a tap, 254 marks it busy.
 */
#include "game/shell/scene_kit.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/particles/particle_system.h"
#include "engine/render/sprite.h"
#include "game/shell/app_shell.h"
#include "game/toolkit/generator.h"
#include "shell_fixture.h"

namespace {

using testing_shell::ShellTest;

class SceneKit : public ShellTest {};

// A mini-game with nothing but the common head.
template <scenekit::RewardListener Listener>
struct PlainMiniGame : eng::Layer {
  bool init() override {
    // A false return makes the factory leave the layer out of the scene, so the head is set up
    // only after the base has succeeded.
    if (!eng::Layer::init()) return false;
    scenekit::BeginPlainMiniGame(this, Listener);
    return true;
  }
};

// The callbacks stay empty because the tests compare only which listener pointer is registered.
struct IdleListener : LumaDexRewardListener {
  void onRewardAdLoaded() override {}
  void onRewardAdFailedToLoad() override {}
  void onUserEarnedReward() override {}
};

// On a phone the longer side is squeezed to 0.8 and both offsets become 120. A square counts as
// tall: 800 x 800 gives 1.0 across and 0.8 up.
TEST_F(SceneKit, PhoneLayoutOffsetsAndTheScaleAlongTheLongerAxis) {
  struct Case {
    bool phone;
    eng::Size visible;
    int offset;
    float sx, sy;
  };
  const Case cases[] = {
      {true, {1024, 768}, 120, 0.8f, 1.0f},
      {true, {768, 1024}, 120, 1.0f, 0.8f},
      {true, {800, 800}, 120, 1.0f, 0.8f},
      {false, {1024, 768}, 0, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    iPhone5 = c.phone;
    // Both start at a value no row expects, so the non-phone row proves that 0 is written and not
    // merely left over.
    ToolPosI5 = BtnPosI5 = 7;
    eng::Director::get().view().setDesignResolutionSize(c.visible.width, c.visible.height);
    auto layer = eng::Layer::create();
    scenekit::ApplyPhoneLayout(layer.get());
    SCOPED_TRACE(testing::Message() << c.phone << " " << c.visible.width << "x" << c.visible.height);
    EXPECT_EQ(ToolPosI5, c.offset);
    EXPECT_EQ(BtnPosI5, c.offset);
    EXPECT_FLOAT_EQ(layer->scaleX(), c.sx);
    EXPECT_FLOAT_EQ(layer->scaleY(), c.sy);
  }
}

// The shrink to 0.7 takes 0.2 s and the spring back ends by 0.7 s. The opacity passed in is not
// applied by the end of the shrink, so the button still reads as busy there, and it is in place
// once the bounce is over.
TEST_F(SceneKit, PressBounceShrinksThenSpringsBackAndRestoresTheReadyOpacity) {
  eng::Layer* layer = runLayer();
  eng::Node* button = layer->addChild(eng::Node::create());
  button->setOpacity(254);
  button->runAction(scenekit::PressBounce(255));
  runtime_.advance(0.2);
  EXPECT_NEAR(button->scale(), 0.7f, 1e-4f);
  EXPECT_EQ(button->opacity(), 254);
  runtime_.advance(0.25);
  EXPECT_GT(button->scale(), 1.0f);  // the elastic overshoot
  runtime_.advance(0.25);
  EXPECT_NEAR(button->scale(), 1.0f, 1e-4f);
  EXPECT_EQ(button->opacity(), 255);
}

TEST_F(SceneKit, CornerButtonsSitTopLeftAndTheMoreGamesButtonJumps) {
  struct Case {
    eng::Size win;
    int offset;
    eng::Vec2 first, more;
  };
  // In landscape the offset is taken off x: 60 - 120 = -60 and 170 - 120 = 50. In portrait the
  // same offset leaves x at 60 and 170.
  const Case cases[] = {
      {{1024, 768}, 0, {60, 700}, {170, 700}},
      {{1024, 768}, 120, {-60, 700}, {50, 700}},
      {{768, 1024}, 120, {60, 1080}, {170, 1080}},
  };
  for (const Case& c : cases) {
    WinSize = c.win;
    BtnPosI5 = ToolPosI5 = c.offset;
    eng::Layer* layer = runLayer();
    const scenekit::CornerButtons b = scenekit::AddCornerButtons(layer, "UI_Level.png", scenekit::MoreGames::Shown);
    EXPECT_EQ(b.first->position(), c.first);
    EXPECT_EQ(b.moreGames->position(), c.more);
    EXPECT_EQ(b.first->localZOrder(), 8);
    EXPECT_EQ(b.first->imageFile(), "UI_Level.png");
    EXPECT_EQ(b.moreGames->imageFile(), "UI_MoreGames.png");
    runtime_.advance(0.25);
    EXPECT_GT(b.moreGames->positionY(), c.more.y);  // in the air
    EXPECT_LT(b.moreGames->scaleX(), 1.0f);
    // Brings the clock to 2.499 s, 1 ms short of the next jump, so a pause shorter than 1.5 s
    // would show up as a raised button.
    runtime_.advance(0.75 + 1.5 - 1e-3);  // landed, pausing
    EXPECT_NEAR(b.moreGames->positionY(), c.more.y, 1e-3f);
    eng::Director::get().reset();
  }
  // The globals still hold the last row's values, yet a parked button goes to kParkPosition
  // whatever they say.
  eng::Layer* layer = runLayer();
  EXPECT_EQ(scenekit::AddCornerButtons(layer, "UI_Home.png", scenekit::MoreGames::Parked).moreGames->position(),
            kParkPosition);
}

TEST_F(SceneKit, LevelButtonPushesThePopupAfterAFifthOfASecondOnce) {
  eng::Layer* layer = runLayer();
  eng::Node* level = scenekit::AddCornerButtons(layer, "UI_Level.png", scenekit::MoreGames::Parked).first;
  // The first tap sets 254 and plays the sound. The second finds 254 and is refused before any
  // sound, which keeps the play count at one.
  EXPECT_TRUE(scenekit::TapLevelButton(level));
  EXPECT_EQ(level->opacity(), 254);
  EXPECT_FALSE(scenekit::TapLevelButton(level));  // busy
  EXPECT_EQ(timesPlayed("Other button.mp3"), 1u);
  runtime_.advance(0.1);
  EXPECT_EQ(eng::Director::get().sceneStackDepth(), 1u);
  // Now 0.25 s after the tap, past the 0.2 s delay: the pop-up lies on the stack and the button is
  // back at 255, ready for another tap.
  runtime_.advance(0.15);
  EXPECT_EQ(eng::Director::get().sceneStackDepth(), 2u);
  EXPECT_EQ(level->opacity(), 255);
}

TEST_F(SceneKit, NextButtonWaitsParkedThenTakesItsPlaceAndPulses) {
  WinSize = {1024, 768};
  BtnPosI5 = 120;
  eng::Layer* layer = runLayer();
  eng::Sprite* next = scenekit::AddNextButton(layer);
  EXPECT_EQ(next->position(), kParkPosition);
  // A value that is neither ready nor busy shows that the button is set to 255 when it appears.
  next->setOpacity(100);
  scenekit::ShowNextButton(next, 2.0);
  runtime_.advance(1.9);
  EXPECT_EQ(next->position(), kParkPosition);
  runtime_.advance(0.2);
  EXPECT_EQ(next->position(), eng::Vec2(1080, 700));
  EXPECT_EQ(next->opacity(), 255);
  // The press bounce repeats: 0.7 s a round.
  runtime_.advance(0.7 * 3);
  // The button appeared at 2.0 s and the clock is at 4.2 s: three rounds of 0.7 s plus 0.1 s, so
  // the fourth shrink is under way.
  EXPECT_LT(next->scale(), 1.0f);
  // Shown again (a dish served twice): still one pulse.
  scenekit::ShowNextButton(next, 0);
  EXPECT_EQ(next->numberOfRunningActions(), 1);

  ToolPosI5 = 120;
  // The argument picks the portrait place even though WinSize is still 1024 x 768.
  EXPECT_EQ(scenekit::NextButtonPlace(false), eng::Vec2(700, 1080));
}

TEST_F(SceneKit, NextButtonTapCancelsTimersMovesOnAlongTheTourAndLeavesForTheLoadingScreen) {
  eng::Layer* layer = runLayer();
  eng::Sprite* next = scenekit::AddNextButton(layer);
  bool fired = false;
  // Due at 0.5 s, well inside the 1.0 s advanced below, so it would fire if the tap left it
  // scheduled.
  layer->scheduleOnce([&](float) { fired = true; }, "AllTouchSet", 0.5);
  LEVEL_NO = 4;  // the doctor, treatment 2
  RSCENENO = 2;
  int leavings = 0;
  // A busy button refuses the tap before any side effect: the callback does not run and the tour
  // stays at stop 2.
  next->setOpacity(254);
  EXPECT_FALSE(scenekit::TapNextButton(layer, next, [&] { ++leavings; }));
  EXPECT_EQ(leavings, 0);
  EXPECT_EQ(RSCENENO, 2);
  next->setOpacity(255);
  EXPECT_TRUE(scenekit::TapNextButton(layer, next, [&] { ++leavings; }));
  EXPECT_EQ(leavings, 1);
  EXPECT_EQ(LEVEL_NO, 4);
  EXPECT_EQ(RSCENENO, 3);
  EXPECT_EQ(next->opacity(), 254);
  // Read after the tap, so the comparison below shows that the scene changes later, as time
  // advances, and not inside the call.
  eng::Scene* before = eng::Director::get().runningScene();
  runtime_.advance(1.0);
  EXPECT_FALSE(fired);
  EXPECT_NE(eng::Director::get().runningScene(), before);
}

TEST_F(SceneKit, CompletionCheersBurstsAtTheCentreAndShowsTheNextButtonTwoSecondsLater) {
  WinSize = {1024, 768};
  eng::Layer* layer = runLayer();
  eng::Sprite* next = scenekit::AddNextButton(layer);
  scenekit::PlayCompletion(layer, {.next = next});
  const auto p = played();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_TRUE(p[0] == "vac_snd_8.mp3" || p[0] == "vac_snd_9.mp3") << p[0];
  EXPECT_EQ(p[1], "Level Complete particle.mp3");
  std::vector<std::string> systems;
  // The next button is a child of this layer too, so the cast sorts out the three bursts.
  for (const auto& c : layer->children())
    if (auto* s = dynamic_cast<eng::ParticleSystem*>(c.get())) {
      systems.push_back(s->imageFile());
      EXPECT_EQ(s->position(), eng::Vec2(512, 384));
      EXPECT_EQ(s->localZOrder(), 500);
    }
  EXPECT_EQ(systems, (std::vector<std::string>{"PC_Particle1.plist", "PC_Particle2.plist", "PC_Particle3.plist"}));
  runtime_.advance(1.95);
  EXPECT_EQ(next->position(), kParkPosition);
  // At 2.05 s the delay is over. With BtnPosI5 at 0 the button stands at x 960, against 960 + 120
  // = 1080 on a phone.
  runtime_.advance(0.1);
  EXPECT_EQ(next->position(), eng::Vec2(960, 700));

  // Both cheers come up over a few runs.
  std::set<std::string> cheers;
  for (int i = 0; i < 20; ++i) {
    // Clearing first makes played()[0] the cheer of this run, since the cheer is played ahead of
    // the particle sound.
    audio_->clearCalls();
    scenekit::PlayCompletion(layer);
    cheers.insert(played()[0]);
  }
  EXPECT_EQ(cheers, (std::set<std::string>{"vac_snd_8.mp3", "vac_snd_9.mp3"}));
}

// The host is asked for the banner height once at the start and again at 1, 2 and 3 s, which makes
// the four calls counted at the end. The height of 96 is found at 3 s and scales the layer to 1 -
// 96 / 768 = 0.875.
TEST_F(SceneKit, MiniGameHeadHidesTheIconAdFirstThenRetriesTheBannerEverySecond) {
  Device_Resosultion_Height = 768;
  IdleListener idle;
  // Registered beforehand so that the Clear option has a listener to remove.
  Lumadex::setLumaDexRewardListener(&idle);
  eng::Director::get().runWithScene(scenekit::CreateScene<PlainMiniGame<scenekit::RewardListener::Clear>>());
  eng::Layer* layer = dynamic_cast<eng::Layer*>(eng::Director::get().runningScene()->children().front().get());
  ASSERT_NE(layer, nullptr);
  const auto calls = host_.calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front().method, "showIconAd");
  EXPECT_EQ(calls.front().args[2], hostcall::Value::ofInt(0));  // an empty rectangle
  EXPECT_EQ(lumaDexRewardListener, nullptr);
  EXPECT_EQ(layer->tag(), 1000);
  EXPECT_FLOAT_EQ(layer->scaleY(), 1.0f);

  // A banner arrives late: the next retry applies it, later ones change nothing.
  runtime_.advance(2.5);
  host_.setBannerHeight("96");
  runtime_.advance(1.0);
  EXPECT_FLOAT_EQ(layer->scaleY(), 1.0f - 96.0f / 768.0f);
  // Applying this height would give a scale of about 0.61, so an unchanged 0.875 proves the first
  // banner is final.
  host_.setBannerHeight("300");
  runtime_.advance(2.0);
  EXPECT_FLOAT_EQ(layer->scaleY(), 1.0f - 96.0f / 768.0f);
  // Once applied, the retries do not even ask the host.
  EXPECT_EQ(host_.count("bannerHeight"), 4u);
}

TEST_F(SceneKit, TheBannerRetryLeavesTheMiniGameLayerIdleSoTheCheerVoiceSpeaks) {
  eng::Director::get().runWithScene(scenekit::CreateScene<PlainMiniGame<scenekit::RewardListener::Clear>>());
  eng::Layer* layer = dynamic_cast<eng::Layer*>(eng::Director::get().runningScene()->children().front().get());
  ASSERT_NE(layer, nullptr);
  runtime_.advance(1.5);  // a retry has run
  EXPECT_EQ(layer->numberOfRunningActions(), 0);

  // Counts the voices since the start of the test, not since the last call, hence the expected 1,
  // 1, 2.
  auto voices = [this] {
    int n = 0;
    for (const std::string& f : played()) n += f.rfind("vac_snd_", 0) == 0 ? 1 : 0;
    return n;
  };
  Gen.PlayCompPar(layer, {512, 384}, true);
  EXPECT_EQ(voices(), 1);
  runtime_.advance(2.0);
  Gen.PlayCompPar(layer, {512, 384}, true);  // within 3 s of the last voice: burst only
  EXPECT_EQ(voices(), 1);
  runtime_.advance(1.5);
  // 3.5 s after the first voice but only 1.5 s after the silent burst, so a burst without a voice
  // does not restart the wait.
  Gen.PlayCompPar(layer, {512, 384}, true);
  EXPECT_EQ(voices(), 2);
}

TEST_F(SceneKit, AKeptListenerStaysAndTheBackKeyPushesThePopup) {
  IdleListener idle;
  LumaDexRewardListener* keep = &idle;
  Lumadex::setLumaDexRewardListener(keep);
  eng::Director::get().runWithScene(scenekit::CreateScene<PlainMiniGame<scenekit::RewardListener::Keep>>());
  EXPECT_EQ(lumaDexRewardListener, keep);
  runtime_.step();
  // A key other than Back must leave the stack alone.
  runtime_.keyRelease(5);
  runtime_.step();
  EXPECT_EQ(eng::Director::get().sceneStackDepth(), 1u);
  runtime_.keyRelease(eng::kKeyBack);
  runtime_.step();
  EXPECT_EQ(eng::Director::get().sceneStackDepth(), 2u);
  // The listener is a local of this test, so the global must let go of it before TearDown runs.
  lumaDexRewardListener = nullptr;
}

// A failed init() still yields a scene, just one without children, so a caller gets something it
// can run.
TEST_F(SceneKit, FactoryDropsALayerWhoseBuildFails) {
  struct Failing : eng::Layer {
    bool init() override { return false; }
  };
  struct Fine : eng::Layer {};
  EXPECT_EQ(scenekit::CreateScene<Failing>()->childCount(), 0u);
  auto scene = scenekit::CreateScene<Fine>();
  ASSERT_EQ(scene->childCount(), 1u);
}

}  // namespace
