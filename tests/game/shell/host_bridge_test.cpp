/*
 * Checks the bridge between the game and its Java host in both directions, with a fake host that
 * records calls and supplies answers. Outgoing operations are compared by class path, method name,
 * JNI signature and arguments, and queries by how they turn the host's answer into a bool, number
 * or text. Incoming reward events may come from a foreign thread, so they are queued and run on
 * the next frame, where they set LockManage or reach the registered listener. Tests therefore step
 * the runtime before looking at their effect.
 */
#include "game/shell/host_bridge.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "engine/core/action.h"
#include "shell_fixture.h"

namespace {

using hostcall::Value;
using testing_shell::ShellTest;

// JNI class paths, written with slashes instead of dots. They must match the Java classes exactly,
// since the lookup is by text.
constexpr const char* kSdk = "com/sdk/lumadex/LumaDexBridge";
constexpr const char* kLib = "com/kelvarra/adlibrary/KVAADS";
constexpr const char* kAct = "com/playday/app/PlayDayActivity";

// One outgoing operation and the single host call expected from it. The operation name only labels
// failures; the number of methods listed is also the number of calls allowed, so an extra call
// fails the row.
struct Row {
  const char* operation;
  std::function<void()> call;
  std::vector<std::pair<const char*, const char*>> methods;  // (class path, method)
  // A JNI descriptor: "(I)V" takes an int and returns nothing, while "()Ljava/lang/String;" takes
  // nothing and returns a string. A wrong one makes the lookup fail even when the name is right.
  const char* signature;
  hostcall::Args args;
};

class HostBridge : public ShellTest {};

TEST_F(HostBridge, EveryOperationCallsItsHostMethod) {
  // Many host names differ from the C++ names, and some differ from each other only in case:
  // setFirebaseEvent calls "firebaseEvent" while FirebaseEvent calls "FirebaseEvent" on the same
  // class. JNI names are case-sensitive, so neither can stand in for the other.
  const Row rows[] = {
      {"isIconADLoaded", [] { Lumadex::isIconADLoaded(); }, {{kSdk, "isIconLoaded"}}, "()Ljava/lang/String;", {}},
      {"isInterstitalADLoaded", [] { Lumadex::isInterstitalADLoaded(); }, {{kSdk, "isLoadinterstitialAd"}},
       "()Ljava/lang/String;", {}},
      {"isOverlayADLoaded", [] { Lumadex::isOverlayADLoaded(); }, {{kSdk, "isAlertLoaded"}}, "()Ljava/lang/String;", {}},
      {"ShowOverlayAD", [] { Lumadex::ShowOverlayAD(); }, {{kSdk, "ShowAlertAD"}}, "()V", {}},
      {"showMoreApps", [] { Lumadex::showMoreApps(); }, {{kSdk, "moreApps"}}, "()V", {}},
      {"showRewardAds", [] { Lumadex::showRewardAds(); }, {{kSdk, "RewardVideoAD"}}, "()V", {}},
      {"showAppOpenAD", [] { Lumadex::showAppOpenAD(); }, {{kSdk, "AppOpenAD"}}, "()V", {}},
      {"showBannerAdsTop", [] { Lumadex::showBannerAdsTop(); }, {{kSdk, "bannerAdTop"}}, "()V", {}},
      {"showBannerAdsBottom", [] { Lumadex::showBannerAdsBottom(); }, {{kSdk, "bannerAdBottom"}}, "()V", {}},
      {"hideBannerAds", [] { Lumadex::hideBannerAds(); }, {{kSdk, "hideBanner"}}, "()V", {}},
      {"getBannerHeight", [] { Lumadex::getBannerHeight(); }, {{kSdk, "bannerHeight"}}, "()Ljava/lang/String;", {}},
      {"showInterstitialAds", [] { Lumadex::showInterstitialAds(); }, {{kSdk, "interstitialAd"}}, "()V", {}},
      {"showRectangleBanner", [] { Lumadex::showRectangleBanner(1); }, {{kSdk, "showRectangleBanner"}}, "(I)V",
       {Value::ofInt(1)}},
      {"hideRectangleBanner", [] { Lumadex::hideRectangleBanner(); }, {{kSdk, "rectangleBannerHide"}}, "()V", {}},
      {"AppOpenMethod", [] { AdSponsor::AppOpenMethod(); }, {{kAct, "AppOpenMethod"}}, "()V", {}},
      {"RateGame", [] { AdSponsor::RateGame(); }, {{kAct, "Review_Popup"}}, "()V", {}},
      {"setFirebaseEvent", [] { AdSponsor::setFirebaseEvent("start"); }, {{kAct, "firebaseEvent"}},
       "(Ljava/lang/String;)V", {Value::ofText("start")}},
      {"showSponsorAds", [] { AdSponsor::showSponsorAds(); }, {{kAct, "showSponsorAdsMethod"}}, "()V", {}},
      {"showVideoSponsorAds", [] { AdSponsor::showVideoSponsorAds(); }, {{kAct, "showVideoSponsorAdsMethod"}}, "()V",
       {}},
      {"Show_Level_No", [] { AdSponsor::Show_Level_No(3); }, {{kAct, "Show_Level_call"}}, "(I)Ljava/lang/String;",
       {Value::ofInt(3)}},
      {"ShowBannerAd", [] { AdmobManager::ShowBannerAd(); }, {{kLib, "showBannerAd"}}, "()V", {}},
      {"HideBannerAd", [] { AdmobManager::HideBannerAd(); }, {{kLib, "hideBannerAd"}}, "()V", {}},
      {"ShowRectBannerAd", [] { AdmobManager::ShowRectBannerAd(); }, {{kLib, "showRectBannerAd"}}, "()V", {}},
      {"HideRectBannerAd", [] { AdmobManager::HideRectBannerAd(); }, {{kLib, "hideRectBannerAd"}}, "()V", {}},
      {"ShowInterstitialAd", [] { AdmobManager::ShowInterstitialAd(); }, {{kLib, "showInterstitialAd"}}, "()V", {}},
      {"ShowRewardedVideo", [] { AdmobManager::ShowRewardedVideo(); }, {{kLib, "showRewardedVideo"}}, "()V", {}},
      {"ShowRewardedInterstitial", [] { AdmobManager::ShowRewardedInterstitial(); },
       {{kLib, "showRewardedInterstitial"}}, "()V", {}},
      {"ShowAppOpenAd", [] { AdmobManager::ShowAppOpenAd(); }, {{kLib, "showAppOpenAd"}}, "()V", {}},
      {"GetBannerHeight", [] { AdmobManager::GetBannerHeight(); }, {{kLib, "getBannerHeight"}}, "()I", {}},
      {"TextToSpeech", [] { AdmobManager::TextToSpeech("hello"); }, {{kLib, "textToSpeech"}}, "(Ljava/lang/String;)V",
       {Value::ofText("hello")}},
      {"ShareImage", [] { AdmobManager::ShareImage("/tmp/a.png"); }, {{kAct, "shareImage"}}, "(Ljava/lang/String;)V",
       {Value::ofText("/tmp/a.png")}},
      {"KVA_ShowBoard", [] { AdmobManager::KVA_ShowBoard(); }, {{kAct, "ShowLeaderboard"}}, "()V", {}},
      {"PrintValue", [] { AdmobManager::PrintValue("v"); }, {{kAct, "PrintValue"}}, "(Ljava/lang/String;)V",
       {Value::ofText("v")}},
      {"FirebaseEvent", [] { AdmobManager::FirebaseEvent("e"); }, {{kAct, "FirebaseEvent"}}, "(Ljava/lang/String;)V",
       {Value::ofText("e")}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.operation);
    // Drops the previous row's calls, so index 0 below belongs to this row.
    host_.clear();
    r.call();
    const auto calls = host_.calls();
    // An assertion rather than an expectation: with no call recorded, calls[0] would read past the
    // end of the vector.
    ASSERT_EQ(calls.size(), r.methods.size());
    EXPECT_EQ(calls[0].classPath, r.methods[0].first);
    EXPECT_EQ(calls[0].method, r.methods[0].second);
    EXPECT_EQ(calls[0].signature, r.signature);
    EXPECT_EQ(calls[0].args, r.args);
  }
}

// The only operation here that makes two host calls, which is why it is not in the table. The
// order counts: the library call comes first, then the event.
TEST_F(HostBridge, ShowMoreGamesCallsTheAdLibraryThenLogsTheEvent) {
  AdmobManager::ShowMoreGames();
  const auto calls = host_.calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].classPath, kLib);
  EXPECT_EQ(calls[0].method, "showMoreGames");
  EXPECT_EQ(calls[0].signature, "()V");
  EXPECT_EQ(calls[1].classPath, kAct);
  EXPECT_EQ(calls[1].method, "FirebaseEvent");
  EXPECT_EQ(calls[1].args, hostcall::Args{Value::ofText("kva_more_game")});
}

TEST_F(HostBridge, OnlyExactlyYesCountsAsLoaded) {
  // The answer is compared whole and case-sensitively, so a stray space or "Yes" means not loaded.
  const std::pair<const char*, bool> answers[] = {{"YES", true}, {"yes", false}, {"YES ", false}, {" YES", false},
                                                  {"NO", false}, {"", false},    {"Yes", false}};
  for (auto [text, loaded] : answers) {
    host_.answerText("isIconLoaded", text);
    host_.answerText("isLoadinterstitialAd", text);
    host_.answerText("isAlertLoaded", text);
    EXPECT_EQ(Lumadex::isIconADLoaded(), loaded) << '"' << text << '"';
    EXPECT_EQ(Lumadex::isInterstitalADLoaded(), loaded) << '"' << text << '"';
    EXPECT_EQ(Lumadex::isOverlayADLoaded(), loaded) << '"' << text << '"';
  }
}

TEST_F(HostBridge, BannerHeightTextReadAsADecimal) {
  // Leading digits are read and the rest is dropped, so "120px" gives 120. Text without leading
  // digits gives 0, the same as no banner.
  const std::pair<const char*, int> answers[] = {{"90", 90}, {"", 0}, {"abc", 0}, {"0", 0}, {"120px", 120}};
  for (auto [text, height] : answers) {
    host_.setBannerHeight(text);
    EXPECT_EQ(Lumadex::getBannerHeight(), height) << '"' << text << '"';
  }
  // This library answers with an int, unlike the text from "bannerHeight" above, so nothing is
  // parsed.
  host_.answer("getBannerHeight", Value::ofInt(50));
  EXPECT_EQ(AdmobManager::GetBannerHeight(), 50);
  host_.answer("Show_Level_call", Value::ofText("Level 3"));
  EXPECT_EQ(AdSponsor::Show_Level_No(3), "Level 3");
}

TEST_F(HostBridge, AMissingMethodOrHostDoesNothingAndQueriesAnswerFalseOrZero) {
  // Positive answers are set up before the methods are removed. The false and 0 below then come
  // from the failed lookup and not from an unset answer.
  host_.setIconLoaded(true);
  host_.setBannerHeight("90");
  host_.removeMethod("isIconLoaded");
  host_.removeMethod("bannerHeight");
  host_.removeMethod("moreApps");
  EXPECT_FALSE(Lumadex::isIconADLoaded());
  EXPECT_EQ(Lumadex::getBannerHeight(), 0);
  Lumadex::showMoreApps();
  EXPECT_TRUE(host_.calls().empty());

  // With no host installed at all, queries fall back to false or empty text and commands return
  // without effect.
  hostcall::install(nullptr);
  EXPECT_FALSE(Lumadex::isInterstitalADLoaded());
  EXPECT_EQ(AdSponsor::Show_Level_No(1), "");
  Lumadex::showInterstitialAds();
}

TEST_F(HostBridge, IconAdGetsTheCentredSquareInScreenPixelsFromTheTopLeft) {
  // A 2048 x 1536 screen showing the 1024 x 768 design: two pixels per unit.
  eng::Director::get().view().setFrameSize({2048, 1536});
  eng::Director::get().view().setDesignResolutionSize(1024, 768);
  // The centre (100.7, 700) and size 80 put the left edge at 60.7 and the top edge at 740, which
  // is 28 below the design's top of 768. At two pixels per unit that gives x 121.4, passed as 121,
  // y 56 and sides of 160.
  Lumadex::showIconAd(100.7f, 700, 80, 80);
  // Hiding goes through the same host method as showing, with a zero-sized rectangle. Design y 0
  // is 768 units below the top, hence 1536 pixels.
  Lumadex::hideIconAd();
  const auto calls = host_.callsTo("showIconAd");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].signature, "(IIII)V");
  EXPECT_EQ(calls[0].args, (hostcall::Args{Value::ofInt(121), Value::ofInt(56), Value::ofInt(160), Value::ofInt(160)}));
  // The empty rectangle at the design origin, the bottom-left corner.
  EXPECT_EQ(calls[1].args, (hostcall::Args{Value::ofInt(0), Value::ofInt(1536), Value::ofInt(0), Value::ofInt(0)}));
}

// A listener that records its calls on a node of the running scene, as the scenes do.
struct NodeListener : LumaDexRewardListener {
  // Must be set before a reward arrives, since the callback dereferences it.
  eng::Node* node = nullptr;
  int loaded = 0, failed = 0, earned = 0;
  void onRewardAdLoaded() override { ++loaded; }
  void onRewardAdFailedToLoad() override { ++failed; }
  void onUserEarnedReward() override {
    ++earned;
    // Each reward takes one step off the opacity, so a reward lost or delivered twice shows on the
    // node as well as in the counter.
    node->setOpacity(node->opacity() - 1);
  }
};

TEST_F(HostBridge, EntryPointsActOnTheNextFrameThroughTheCurrentListener) {
  NodeListener l;
  l.node = runLayer();
  // Without a listener the event still has a lasting effect: it sets LockManage, the flag that a
  // video has been reported.
  host_.rewardLoaded();
  EXPECT_FALSE(LockManage);  // handed over, not yet run
  runtime_.step();
  EXPECT_TRUE(LockManage);
  EXPECT_EQ(l.loaded, 0);  // no listener yet

  Lumadex::setLumaDexRewardListener(&l);
  // Five events are queued within one frame and a single step runs them all. Completed and closed
  // change none of the counters.
  host_.rewardLoaded();
  host_.rewardFailedToLoad();
  host_.userEarnedReward();
  host_.rewardCompleted();
  host_.rewardClosed();
  runtime_.step();
  EXPECT_EQ(l.loaded, 1);
  EXPECT_EQ(l.failed, 1);
  EXPECT_EQ(l.earned, 1);

  // After removal a reward is dropped quietly: earned stays 1 and the opacity stays at 254, one
  // below the full 255.
  Lumadex::removeLumaDexRewardListener();
  host_.userEarnedReward();
  runtime_.step();
  EXPECT_EQ(l.earned, 1);
  EXPECT_EQ(l.node->opacity(), 254);
}

TEST_F(HostBridge, EntryPointsCalledFromAnotherThreadWhileScenesRun) {
  NodeListener l;
  l.node = runLayer();
  l.node->runAction(eng::act::repeatForever(eng::act::moveBy(0.1, {1, 0})));
  Lumadex::setLumaDexRewardListener(&l);
  // Kept below 255 so that the opacity, lowered once per reward, does not reach 0 and hide a
  // miscount; it ends at 55.
  constexpr int kCalls = 200;
  std::atomic<bool> done{false};
  // This thread only calls the entry points. The listener runs inside step() on the test's thread,
  // so its plain int counters need no lock; only the done flag is shared, and it is atomic.
  std::thread hostThread([&] {
    for (int i = 0; i < kCalls; ++i) {
      host_.rewardLoaded();
      host_.userEarnedReward();
      if (i % 16 == 0) std::this_thread::yield();
    }
    done = true;
  });
  while (!done) runtime_.step();
  hostThread.join();
  // The loop may see done before it has run the last queued events, so one more step after the
  // join drains them.
  runtime_.step();
  EXPECT_TRUE(LockManage);
  EXPECT_EQ(l.loaded, kCalls);
  EXPECT_EQ(l.earned, kCalls);
  EXPECT_EQ(l.node->opacity(), 255 - kCalls);
}

}  // namespace
