/*
 * Drives the simulated ad host through the game-side static calls and checks its cards, banners,
 * parental gate and callbacks. Those calls reach whichever object was last given to
 * `hostcall::install`. Its clock moves only through `advance`, and touches go straight to `touch`,
 * whose result tells whether the host kept them. Links wait at the gate until its button has been
 * held, and only then reach the launcher. The final test covers `ScriptedHost`, which records
 * calls and gives prepared answers.
 */
#include "host/simulated_ads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "common/temp_folder.h"
#include "engine/core/director.h"
#include "engine/core/headless.h"
#include "engine/render/render_queue.h"
#include "game/shell/host_bridge.h"
#include "host/scripted_host.h"

namespace {

using eng::platform::TouchPhase;
using host::SimulatedAds;

// The callbacks are plain functions without captured state, so they count in globals, which
// `SetUp` sets back to zero for each test.
int gLoaded = 0, gEarned = 0;
void onLoaded(void*, void*) { ++gLoaded; }
void onEarned(void*, void*) { ++gEarned; }

host::EntryPoints countingEntries() {
  host::EntryPoints e;
  e.rewardLoaded = onLoaded;
  e.userEarnedReward = onEarned;
  return e;
}

// Holds one ad host on a 1024 x 768 design area. `runtime_` is declared before `ads_`, so the
// engine is up before the host is made and goes down after it.
class SimAds : public ::testing::Test {
 protected:
  explicit SimAds(bool noAds = false) : ads_(countingEntries(), noAds) {}
  void SetUp() override {
    gLoaded = gEarned = 0;
    eng::Director::get().view().setDesignResolutionSize(1024, 768);
    hostcall::install(&ads_);
    // Records the address instead of starting a browser; returning true reports that it was
    // opened.
    ads_.setUrlLauncher([this](const std::string& url) {
      opened_.push_back(url);
      return true;
    });
  }
  // `ads_` is destroyed after this, so the bridge must let go of the pointer first.
  void TearDown() override { hostcall::install(nullptr); }

  void run(double seconds) {
    // Adding 0.5 rounds to the nearest whole frame, so 3.1 s becomes 186 steps even if the product
    // falls just below 186.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) ads_.advance(1.0 / 60);
  }
  // No time passes between the two phases, so a tap can never count as a hold on the gate's
  // button.
  void tap(eng::Vec2 p) {
    ads_.touch(TouchPhase::Began, p);
    ads_.touch(TouchPhase::Ended, p);
  }
  void hold(eng::Vec2 p, double seconds) {
    ads_.touch(TouchPhase::Began, p);
    run(seconds);
    ads_.touch(TouchPhase::Ended, p);
  }
  eng::Vec2 gateButton() const {
    const eng::Rect b = host::ParentalGate::buttonRect({1024, 768});
    return {b.midX(), b.midY()};
  }

  eng::HeadlessRuntime runtime_;
  SimulatedAds ads_;
  std::vector<std::string> opened_;
};

TEST_F(SimAds, AdsLoadAFewSecondsAfterStart) {
  EXPECT_FALSE(Lumadex::isInterstitalADLoaded());
  EXPECT_FALSE(Lumadex::isIconADLoaded());
  EXPECT_EQ(Lumadex::getBannerHeight(), 0);
  // The ads become ready at different times: the interstitial within 3.1 s, the banner and the
  // rewarded video only in the two seconds after that.
  run(3.1);
  EXPECT_TRUE(Lumadex::isInterstitalADLoaded());
  EXPECT_EQ(Lumadex::getBannerHeight(), 0);
  EXPECT_EQ(gLoaded, 0);
  run(2.0);
  EXPECT_EQ(Lumadex::getBannerHeight(), 90);
  EXPECT_EQ(AdmobManager::GetBannerHeight(), 90);
  EXPECT_EQ(gLoaded, 1);  // the reward-loaded entry point, once
  run(10);
  EXPECT_EQ(gLoaded, 1);
}

TEST_F(SimAds, InterstitialCardClosesItselfOrOnATapAndThenReloads) {
  Lumadex::showInterstitialAds();
  EXPECT_EQ(ads_.card(), SimulatedAds::Card::None);  // nothing loaded yet
  run(3.1);
  Lumadex::showInterstitialAds();
  EXPECT_EQ(ads_.card(), SimulatedAds::Card::Interstitial);
  EXPECT_FALSE(Lumadex::isInterstitalADLoaded());
  EXPECT_TRUE(ads_.touch(TouchPhase::Began, {10, 10}));  // the card takes every touch
  // Cancelled rather than Ended, so this touch does not close the card and the timing below can be
  // checked.
  ads_.touch(TouchPhase::Cancelled, {10, 10});
  // Still up after 1.9 s and gone after 2.1 s, which puts the card's own closing at about two
  // seconds.
  run(1.9);
  EXPECT_EQ(ads_.card(), SimulatedAds::Card::Interstitial);
  run(0.2);
  EXPECT_EQ(ads_.card(), SimulatedAds::Card::None);
  run(3.1);
  AdSponsor::AppOpenMethod();
  EXPECT_EQ(ads_.card(), SimulatedAds::Card::AppOpen);
  tap({500, 500});
  EXPECT_EQ(ads_.card(), SimulatedAds::Card::None);
  EXPECT_FALSE(ads_.touch(TouchPhase::Began, {500, 500}));  // back to the game
}

TEST_F(SimAds, RewardedVideoCountsDownToTheRewardOrIsSkipped) {
  run(5.1);
  Lumadex::showRewardAds();
  ASSERT_EQ(ads_.card(), SimulatedAds::Card::Video);
  tap({500, 500});  // not the skip button
  // Together with the next step this brackets the reward: none after 4.9 s, one after 5.1 s.
  run(4.9);
  EXPECT_EQ(gEarned, 0);
  run(0.2);
  EXPECT_EQ(gEarned, 1);
  EXPECT_EQ(ads_.card(), SimulatedAds::Card::None);

  Lumadex::showRewardAds();
  EXPECT_EQ(ads_.card(), SimulatedAds::Card::None);  // the next one is still loading
  run(3.1);
  // Loading the next video calls the reward-loaded entry point again.
  EXPECT_EQ(gLoaded, 2);
  Lumadex::showRewardAds();
  run(1);
  const eng::Rect skip = ads_.skipButton();
  tap({skip.midX(), skip.midY()});
  EXPECT_EQ(ads_.card(), SimulatedAds::Card::None);
  // Longer than the whole video, so a countdown still running after the skip would show up as a
  // second reward.
  run(6);
  EXPECT_EQ(gEarned, 1);
}

TEST_F(SimAds, BannersAreHostStripsThatKeepTheirTouches) {
  Lumadex::showBannerAdsTop();
  // A banner asked for too early is remembered: it appears once loaded, without a second call.
  EXPECT_FALSE(ads_.topBannerShown());
  run(4.1);
  EXPECT_TRUE(ads_.topBannerShown());
  const eng::Rect top = ads_.topBannerRect();
  // The design area's y runs upwards, so the strip covers 678 to 768 and the touch at y 740 lands
  // in it.
  EXPECT_FLOAT_EQ(top.maxY(), 768);
  EXPECT_FLOAT_EQ(top.size.height, 90);  // 1:1 pixels here
  EXPECT_TRUE(ads_.touch(TouchPhase::Began, {500, 740}));
  EXPECT_TRUE(ads_.gate().isOpen());  // the advertiser's page waits behind the gate
  ads_.touch(TouchPhase::Began, {2, 2});  // outside the gate's panel: closed
  EXPECT_FALSE(ads_.gate().isOpen());
  EXPECT_FALSE(ads_.touch(TouchPhase::Began, {500, 300}));
  Lumadex::hideBannerAds();
  // A hidden banner gives its area back to the game.
  EXPECT_FALSE(ads_.touch(TouchPhase::Began, {500, 740}));

  Lumadex::showRectangleBanner(1);
  EXPECT_TRUE(ads_.rectangleBannerShown());
  Lumadex::hideRectangleBanner();
  EXPECT_FALSE(ads_.rectangleBannerShown());

  Lumadex::showIconAd(100, 700, 80, 80);
  // The call gives the centre with y upwards, while `iconRect` gives the top left corner with y
  // downwards: 100 - 40 = 60 and 768 - 700 - 40 = 28.
  EXPECT_EQ(ads_.iconRect(), eng::Rect(60, 28, 80, 80));
  EXPECT_NEAR(ads_.iconDesignRect().midY(), 700, 1e-3);
  Lumadex::hideIconAd();
  EXPECT_EQ(ads_.iconRect().size, eng::Size(0, 0));

  eng::RenderQueue q;
  Lumadex::showBannerAdsBottom();
  ads_.draw(q);
  EXPECT_FALSE(q.commands().empty());
}

TEST_F(SimAds, WhatLeavesTheGameWaitsForAGrownUpHoldingThreeSeconds) {
  Lumadex::showMoreApps();
  ASSERT_TRUE(ads_.gate().isOpen());
  EXPECT_EQ(ads_.card(), SimulatedAds::Card::None);
  // Letting go after two seconds neither passes the gate nor closes it.
  hold(gateButton(), 2.0);
  EXPECT_TRUE(ads_.gate().isOpen());
  // 3.05 s is 183 frames, a little past the three seconds the gate asks for.
  hold(gateButton(), 3.05);
  EXPECT_FALSE(ads_.gate().isOpen());
  EXPECT_EQ(ads_.card(), SimulatedAds::Card::MoreApps);
  tap({10, 10});
  EXPECT_EQ(ads_.card(), SimulatedAds::Card::None);

  // These schemes are refused at once, before the gate would open.
  EXPECT_FALSE(ads_.openUrl("ftp://example.org/x"));
  EXPECT_FALSE(ads_.openUrl("javascript:alert(1)"));
  EXPECT_FALSE(ads_.gate().isOpen());
  // True means only that the address was accepted; it reaches the launcher after the hold.
  EXPECT_TRUE(ads_.openUrl("https://example.org/channel"));
  EXPECT_TRUE(opened_.empty());
  hold(gateButton(), 3.05);
  EXPECT_EQ(opened_, std::vector<std::string>{"https://example.org/channel"});

  AdSponsor::RateGame();
  EXPECT_TRUE(ads_.gate().isOpen());
  // This point is outside the gate's panel, so the tap cancels the request.
  tap({2, 2});
  EXPECT_FALSE(ads_.gate().isOpen());
  EXPECT_EQ(std::count(ads_.events().begin(), ads_.events().end(), "rating page opened"), 0);
}

TEST_F(SimAds, TheGateCancelsOnItsCancelButtonAndNothingLeaves) {
  // Both orientations are tried because the gate's rectangles are worked out from the screen size.
  const eng::Size screens[] = {{1024, 768}, {768, 1024}};
  for (const eng::Size screen : screens) {
    eng::Director::get().view().setDesignResolutionSize(screen.width, screen.height);
    const eng::Rect panel = host::ParentalGate::panelRect(screen);
    const eng::Rect cancel = host::ParentalGate::cancelRect(screen);
    // This local hides the fixture's `hold` method for the rest of the loop body.
    const eng::Rect hold = host::ParentalGate::buttonRect(screen);
    // A real button: inside the panel, clear of the hold button.
    EXPECT_TRUE(panel.containsPoint(cancel.origin) && panel.containsPoint({cancel.maxX(), cancel.maxY()}));
    EXPECT_FALSE(cancel.intersectsRect(hold));
    EXPECT_GE(cancel.size.width, 100);

    EXPECT_TRUE(ads_.openUrl("https://example.org/channel"));
    ASSERT_TRUE(ads_.gate().isOpen());
    tap({cancel.midX(), cancel.midY()});
    EXPECT_FALSE(ads_.gate().isOpen());
    // Longer than the hold the gate asks for, so a request that outlived the cancel would have had
    // time to open.
    run(4);
    EXPECT_TRUE(opened_.empty());
  }
}

TEST_F(SimAds, AnAddressNothingCanOpenIsShownOnScreenUntilTapped) {
  // Replaces the launcher from `SetUp` with one that reports failure.
  ads_.setUrlLauncher([](const std::string&) { return false; });
  EXPECT_TRUE(ads_.openUrl("https://example.org/channel"));
  hold(gateButton(), 3.05);
  EXPECT_EQ(ads_.card(), SimulatedAds::Card::Address);
  EXPECT_EQ(ads_.shownAddress(), "https://example.org/channel");
  run(10);
  EXPECT_EQ(ads_.card(), SimulatedAds::Card::Address);  // stays until a grown-up has read it
  eng::RenderQueue q;
  ads_.draw(q);
  EXPECT_FALSE(q.commands().empty());
  tap({10, 10});
  EXPECT_EQ(ads_.card(), SimulatedAds::Card::None);
}

// The desktop's own opener: missing, or there but giving up (no browser), the address is shown.
TEST(SimAdsOpener, AnOpenerThatIsMissingOrGivesUpLeavesTheAddressOnScreen) {
  eng::HeadlessRuntime runtime;
  eng::Director::get().view().setDesignResolutionSize(1024, 768);
  // The search path belongs to the whole process, so it is kept here and put back at the end for
  // later tests.
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  const test_support::TempFolder dir("opener");
  std::filesystem::create_directories(dir / "none");
  std::filesystem::create_directories(dir / "failing");
  {
    // The inner block closes the file before anything tries to run it.
    std::ofstream script(dir / "failing" / "xdg-open");
    script << "#!/bin/sh\nexit 3\n";
  }
  // A newly written file is not executable, and without that permission this case would not get as
  // far as the script's exit code.
  std::filesystem::permissions(dir / "failing" / "xdg-open", std::filesystem::perms::owner_all);
  for (const char* folder : {"none", "failing"}) {
    SCOPED_TRACE(folder);
    ::setenv("PATH", (dir / folder).c_str(), 1);
    // No launcher is set here, so the host falls back on the desktop's opener, looked up through
    // the changed search path.
    SimulatedAds ads(host::EntryPoints{}, false);
    ASSERT_TRUE(ads.openUrl("https://example.org/channel"));
    const eng::Rect b = host::ParentalGate::buttonRect({1024, 768});
    // The touch is never ended, so the hold goes on while the loop advances time.
    ads.touch(TouchPhase::Began, {b.midX(), b.midY()});
    // The opener is another process: how soon it gives up depends on the machine's load.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // While the gate is open the loop runs through the simulated hold without sleeping; after that
    // it needs real time, because the opener's failure arrives from another process.
    while (ads.card() != SimulatedAds::Card::Address && std::chrono::steady_clock::now() < deadline) {
      ads.advance(1.0 / 60);
      if (ads.gate().isOpen()) continue;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the opener runs aside
    }
    EXPECT_EQ(ads.card(), SimulatedAds::Card::Address);
    EXPECT_EQ(ads.shownAddress(), "https://example.org/channel");
  }
  ::setenv("PATH", oldPath.c_str(), 1);
}

TEST_F(SimAds, LogsAnalyticsSharingAndSpeechAndRefusesUnknownMethods) {
  AdmobManager::FirebaseEvent("kva_start");
  AdmobManager::ShareImage("/tmp/pic.png");
  AdmobManager::TextToSpeech("Well done");
  const auto& e = ads_.events();
  EXPECT_NE(std::find(e.begin(), e.end(), "analytics event kva_start"), e.end());
  EXPECT_NE(std::find(e.begin(), e.end(), "share image /tmp/pic.png"), e.end());
  EXPECT_NE(std::find(e.begin(), e.end(), "speak \"Well done\""), e.end());
  // A method is found only by the right class, name and signature together; 0 stands for not
  // found.
  EXPECT_EQ(ads_.findStaticMethod(hostpaths::kLumadex, "moreApps", "(I)V"), 0u);
  EXPECT_EQ(ads_.findStaticMethod("com/other/Class", "moreApps", "()V"), 0u);
}

class NoAds : public SimAds {
 protected:
  NoAds() : SimAds(true) {}
};

TEST_F(NoAds, NothingEverLoads) {
  // Far beyond the 5.1 s in which the other tests see their ads load.
  run(30);
  EXPECT_FALSE(Lumadex::isInterstitalADLoaded());
  EXPECT_FALSE(Lumadex::isIconADLoaded());
  EXPECT_FALSE(Lumadex::isOverlayADLoaded());
  EXPECT_EQ(Lumadex::getBannerHeight(), 0);
  EXPECT_EQ(gLoaded, 0);
  Lumadex::showInterstitialAds();
  Lumadex::showRewardAds();
  Lumadex::showBannerAdsTop();
  EXPECT_EQ(ads_.card(), SimulatedAds::Card::None);
  // Without a load, the remembered banner request never turns into a strip.
  EXPECT_FALSE(ads_.topBannerShown());
}

TEST(ScriptedHostTest, RecordsCallsAndAnswersByTheMethodsReturnType) {
  host::ScriptedHost h;
  // The part after the brackets in the signature is the return type, which decides the default
  // answer: a text for `q` and an integer for `n`.
  const auto text = h.findStaticMethod("a/B", "q", "()Ljava/lang/String;");
  const auto num = h.findStaticMethod("a/B", "n", "()I");
  EXPECT_EQ(h.callStatic(text, {}), hostcall::Value::ofText(""));
  EXPECT_EQ(h.callStatic(num, {hostcall::Value::ofInt(3)}), hostcall::Value::ofInt(0));
  // The answer is set by method name, so it also applies to the id looked up earlier.
  h.answerText("q", "YES");
  EXPECT_EQ(h.callStatic(text, {}), hostcall::Value::ofText("YES"));
  // The calls are kept in order, so index 1 is the integer call with its argument.
  ASSERT_EQ(h.calls().size(), 3u);
  EXPECT_EQ(h.calls()[1].args, hostcall::Args{hostcall::Value::ofInt(3)});
  h.removeMethod("q");
  EXPECT_EQ(h.findStaticMethod("a/B", "q", "()Ljava/lang/String;"), 0u);
}

}  // namespace
