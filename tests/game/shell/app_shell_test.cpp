/*
 * Launches the application shell headless and checks what the rest of the game relies on after
 * start-up: the global screen sizes, the design resolution, the looping music, the first scene and
 * the phone layout flag. Each launch sets the frame size and platform first, because the shell
 * reads them while starting. Observers on audio and on the director then record the order of the
 * steps. Further tests cover the pause and resume pair, when settings reach the disk, and the
 * one-time shrinking of a layer to make room for a banner.
 */
#include "game/shell/app_shell.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/action.h"
#include "engine/core/settings.h"
#include "shell_fixture.h"

namespace {

using testing_shell::ShellTest;

// Owns the shell under test. A test that launches several times resets app_ between rounds, since
// assigning a new shell would construct it while the old one is still alive.
class AppShellStart : public ShellTest {
 protected:
  // Launches a fresh application on a screen of the given size; records the order of the
  // start-up's observable steps.
  void launch(eng::Size screen, eng::Platform platform = eng::Platform::Linux) {
    eng::Director::get().view().setFrameSize(screen);
    eng::Application::setTargetPlatform(platform);
    order_.clear();
    installAudio();
    // Only "play" calls count as steps. The design resolution is sampled inside the callback
    // because checking it after launch could not show that it was already set when the music
    // began.
    audio_->setObserver([this](const eng::AudioCall& c) {
      if (c.op != "play") return;
      designAtMusic_ = eng::Director::get().view().hasDesignResolution();
      order_.push_back("music " + c.file);
    });
    eng::Director::get().setSceneObserver([this](const char* op, eng::Scene*) { order_.push_back(op); });
    app_ = std::make_unique<AppShell>();
    ASSERT_TRUE(app_->onLaunch());
  }
  void TearDown() override {
    if (app_) {
      // The audio callback writes to this fixture's members, so it is detached before the shell is
      // destroyed.
      audio_->setObserver({});
      app_.reset();
    }
    ShellTest::TearDown();
  }

  std::unique_ptr<AppShell> app_;
  std::vector<std::string> order_;
  bool designAtMusic_ = false;
};

TEST_F(AppShellStart, DesignResolutionFollowsTheScreenShape) {
  struct Case {
    eng::Size screen;
    bool designSet;
    eng::Size design;
  };
  // Landscape 2048x1536 gets the 1024x768 design and portrait gets the same sides swapped. A
  // square screen gets none, so its visible size stays the frame's own 800x800.
  const Case cases[] = {
      {{2048, 1536}, true, {1024, 768}},
      {{1536, 2048}, true, {768, 1024}},
      {{800, 800}, false, {800, 800}},
  };
  for (const Case& c : cases) {
    // The director and its view outlive a round. Without clearing the design resolution, the
    // square case could still see the 768x1024 left by the portrait case.
    eng::Director::get().reset();
    eng::Director::get().view().clearDesignResolution();
    launch(c.screen);
    SCOPED_TRACE(testing::Message() << c.screen.width << "x" << c.screen.height);
    EXPECT_EQ(WinSize, c.screen);
    EXPECT_EQ(ResolutionSize, c.screen);
    EXPECT_FLOAT_EQ(Device_Resosultion_Height, c.screen.height);
    EXPECT_EQ(eng::Director::get().view().hasDesignResolution(), c.designSet);
    EXPECT_EQ(eng::Director::get().visibleSize(), c.design);
    app_.reset();
  }
}

TEST_F(AppShellStart, SetsTheDisplayThenStartsTheMusicThenRunsTheStartScreen) {
  // With the sound off the track must still be started, at volume 0, so that musicID names a
  // running sound.
  MUSIC = 0;
  launch({1024, 768});
  ASSERT_EQ(order_.size(), 2u);
  EXPECT_EQ(order_[0], "music TQD_200621_BGMusic.mp3");
  EXPECT_EQ(order_[1], "run");
  EXPECT_TRUE(designAtMusic_);
  // Looped, at volume MUSIC, its id kept.
  const eng::AudioCall& music = audio_->calls().front();
  EXPECT_TRUE(music.loop);
  EXPECT_FLOAT_EQ(music.volume, 0.0f);
  EXPECT_EQ(musicID, music.id);
  EXPECT_TRUE(audio_->isPlaying(musicID));
  EXPECT_DOUBLE_EQ(eng::Director::get().animationInterval(), 1.0 / 60);
  ASSERT_NE(eng::Director::get().runningScene(), nullptr);
}

TEST_F(AppShellStart, PhoneLayoutOnlyOnAndroidAndIPhone) {
  const std::pair<eng::Platform, bool> cases[] = {{eng::Platform::Android, true},  {eng::Platform::IPhone, true},
                                                  {eng::Platform::IPad, false},    {eng::Platform::Linux, false},
                                                  {eng::Platform::Windows, false}, {eng::Platform::Mac, false}};
  for (auto [platform, phone] : cases) {
    eng::Director::get().reset();
    // A global that keeps its value between launches, so a true left by a phone round could spoil
    // the rounds after it.
    iPhone5 = false;
    launch({1024, 768}, platform);
    EXPECT_EQ(iPhone5, phone) << static_cast<int>(platform);
    app_.reset();
  }
}

TEST_F(AppShellStart, BackgroundStopsFramesAndPausesAudioForegroundResumesBoth) {
  launch({1024, 768});
  eng::Layer* layer = eng::Director::get().runningScene()->addChild(eng::Layer::create());
  // The move covers 100 units in one second. Half a second runs before the pause and half after
  // it, so ending at 100 shows that the time spent in the background was not made up.
  layer->runAction(eng::act::moveBy(1.0, {100, 0}));
  runtime_.advance(0.5);
  const float x = layer->positionX();

  app_->onEnterBackground();
  EXPECT_FALSE(eng::Director::get().isAnimating());
  EXPECT_TRUE(audio_->isPaused(musicID));
  runtime_.advance(0.5);
  EXPECT_FLOAT_EQ(layer->positionX(), x);

  app_->onEnterForeground();
  EXPECT_TRUE(eng::Director::get().isAnimating());
  EXPECT_FALSE(audio_->isPaused(musicID));
  runtime_.advance(0.5);
  EXPECT_NEAR(layer->positionX(), 100.0f, 0.01f);
}

TEST_F(AppShellStart, FramesLeaveTheDiskToTheSettingsWriterAndWhatIsStoredIsOnDiskInTheBackgroundAndAtExit) {
  launch({1024, 768});
  eng::Settings& settings = eng::Settings::get();
  EXPECT_TRUE(settings.writesInBackground());
  // Reads the file itself rather than asking Settings, which could answer from memory. A missing
  // or half-written file parses to a non-object without throwing and counts as 0.
  auto stored = [&settings](const std::string& key) {
    std::ifstream in(settings.filePath());
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    return doc.is_object() && doc.contains(key) ? doc[key].get<int>() : 0;
  };
  ASSERT_TRUE(settings.setInt("DressUp_key_1_2", 1));
  app_->onEnterBackground();
  EXPECT_EQ(stored("DressUp_key_1_2"), 1);
  app_->onEnterForeground();
  ASSERT_TRUE(settings.setInt("DressUp_key_1_3", 1));
  // Leaving the game must flush the second key and end background writing, even though no
  // background event came in between.
  PlayDay_ModuleExit();
  EXPECT_FALSE(settings.writesInBackground());
  EXPECT_EQ(stored("DressUp_key_1_3"), 1);
}

TEST(AppShellSurface, AsksFor8BitColourDepth24Stencil8NoMultisampling) {
  AppShell app;
  const eng::SurfaceAttributes a = app.surfaceAttributes();
  EXPECT_EQ(std::vector<int>({a.red, a.green, a.blue, a.alpha, a.depth, a.stencil, a.multisampling}),
            std::vector<int>({8, 8, 8, 8, 24, 8, 0}));
}

class BannerHeight : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Set by hand because no shell is launched here; the banner height is divided by this value.
    Device_Resosultion_Height = 768;
  }
};

// A 90 pixel banner on a 768 high screen gives 1 - 90/768, about 0.883. The later 200 changes
// nothing, because a layer whose vertical scale is no longer 1 is left as it is.
TEST_F(BannerHeight, ShrinksOnceAboutTheBottomEdge) {
  eng::Layer* layer = runLayer();
  host_.setBannerHeight("90");
  AppShell::GetBannerHeight(layer);
  EXPECT_EQ(layer->anchorPoint(), eng::Vec2(0.5f, 0));
  EXPECT_FLOAT_EQ(layer->scaleY(), 1.0f - 90.0f / 768.0f);
  EXPECT_FLOAT_EQ(layer->scaleX(), 1.0f);
  // The bottom edge stays where it was.
  EXPECT_NEAR(layer->convertToWorldSpace({0, 0}).y, 0.0f, 1e-3f);

  host_.setBannerHeight("200");
  AppShell::GetBannerHeight(layer);
  EXPECT_FLOAT_EQ(layer->scaleY(), 1.0f - 90.0f / 768.0f);
}

// The anchor must stay at the centre too: moving it on a layer scaled to 0.8 would shift the
// layer.
TEST_F(BannerHeight, LeavesAVerticallyScaledLayerAlone) {
  eng::Layer* layer = runLayer();
  layer->setScaleY(0.8f);
  host_.setBannerHeight("90");
  AppShell::GetBannerHeight(layer);
  EXPECT_FLOAT_EQ(layer->scaleY(), 0.8f);
  EXPECT_EQ(layer->anchorPoint(), eng::Vec2(0.5f, 0.5f));
}

TEST_F(BannerHeight, NoBannerNoHostOrNoNumberLeavesTheScale) {
  eng::Layer* layer = runLayer();
  for (const char* text : {"", "0", "abc"}) {
    host_.setBannerHeight(text);
    AppShell::GetBannerHeight(layer);
    EXPECT_FLOAT_EQ(layer->scaleY(), 1.0f) << text;
  }
  hostcall::install(nullptr);
  AppShell::GetBannerHeight(layer);
  EXPECT_FLOAT_EQ(layer->scaleY(), 1.0f);
}

}  // namespace
