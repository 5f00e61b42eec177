// The start screen: its bar's pace with and without an interstitial, and the first-run flag.
#include "game/menus/loading_screen_start.h"

#include "engine/render/label.h"
#include "engine/render/progress.h"
#include "menu_fixture.h"

namespace menutest {
namespace {

constexpr double kFrame = eng::HeadlessRuntime::kStep;
const char* kAdQuery = "isLoadinterstitialAd";

struct PaceCase {
  const char* name;
  int adCheck;        // the first check that finds an ad; 0: none ever does
  int percentAtFast;  // slow ticks before the switch
  double done;        // when the last tick runs
};

// The bar slides in for 0.5 s; slow ticks every 0.6 s and checks every 1.0 s start then; a positive
// check at 0.5 + n leaves the remaining percents at 0.05 s each.
void PrintTo(const PaceCase& c, std::ostream* os) { *os << c.name; }

const PaceCase kPaces[] = {
    {"AdAtFirstCheck", 1, 1, 1.5 + 99 * 0.05},   // 6.45 s
    {"AdAtSecondCheck", 2, 3, 2.5 + 97 * 0.05},  // 7.35 s
    {"AdNever", 0, 0, 0.5 + 100 * 0.6},          // 60.5 s
};

eng::Node* FindLabel(eng::Node* layer) {
  for (const auto& c : layer->children())
    if (c->className() == "Label") return c.get();
  return nullptr;
}

class StartScreenPace : public MenuTest, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(StartScreenPace, ReachesFullBarThenMainScreen) {
  const PaceCase& c = GetParam();
  // The ad arrives just before the check that is to find it (checks run at 1.5 s, 2.5 s, ...).
  host.setInterstitialLoaded(c.adCheck == 1);
  run(LoadingScreenStart::createScene());
  auto* start = layer<LoadingScreenStart>();
  ASSERT_NE(start, nullptr);
  auto* bar = dynamic_cast<eng::ProgressTimer*>(find("TQD_200621_LoadingPrgrsIn.png"));
  ASSERT_NE(bar, nullptr);

  // Nothing moves while the back slides in.
  rt.advance(0.5 - 2 * kFrame);
  EXPECT_EQ(start->percentage(), 0);

  // The first tick shows 1 on the label and a bar at 1 %.
  ASSERT_TRUE(rt.runUntil([&] { return start->percentage() == 1; }, 1.0));
  EXPECT_NEAR(rt.time(), 1.1, 2 * kFrame);
  EXPECT_FLOAT_EQ(bar->percentage(), 1);
  auto* label = dynamic_cast<eng::Label*>(FindLabel(start));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->string(), "1");
  EXPECT_FLOAT_EQ(label->scale(), 1.0f);

  // The switch to the fast rate happens once, right after the positive check.
  if (c.adCheck > 1) {
    ASSERT_TRUE(rt.runUntil([&] { return rt.time() >= c.adCheck; }, 10));
    EXPECT_EQ(hostCount(kAdQuery), c.adCheck - 1);
    host.setInterstitialLoaded(true);
  }
  if (c.adCheck > 0) {
    ASSERT_TRUE(rt.runUntil([&] { return hostCount(kAdQuery) == c.adCheck; }, 10));
    EXPECT_NEAR(rt.time(), 0.5 + c.adCheck, 2 * kFrame);
    EXPECT_EQ(start->percentage(), c.percentAtFast);
    rt.advance(0.05);
    EXPECT_EQ(start->percentage(), c.percentAtFast + 1);
  }

  ASSERT_TRUE(rt.runUntil([&] { return start->percentage() == 99; }, 70));
  EXPECT_NEAR(rt.time(), c.done - (c.adCheck > 0 ? 0.05 : 0.6), 2 * kFrame);
  EXPECT_EQ(hostCount("AppOpenMethod"), 0);
  ASSERT_TRUE(rt.runUntil([&] { return start->percentage() == 100; }, 1));
  EXPECT_NEAR(rt.time(), c.done, 2 * kFrame);
  EXPECT_FLOAT_EQ(bar->percentage(), 100);
  EXPECT_EQ(hostCount("AppOpenMethod"), 1);
  EXPECT_EQ(label->string(), "100");
  EXPECT_FALSE(label->isVisible());
  const int checks = hostCount(kAdQuery);

  // The scene changes at the start of the next frame, without a transition.
  rt.step();
  EXPECT_EQ(current(), "MainScreen");
  EXPECT_EQ(eng::Director::get().fadeAmount(), 0);
  if (c.adCheck > 0) {
    EXPECT_EQ(checks, c.adCheck);  // a positive check is the last one
  }
}

INSTANTIATE_TEST_SUITE_P(Interstitial, StartScreenPace, ::testing::ValuesIn(kPaces),
                         [](const auto& info) { return std::string(info.param.name); });

// A host that says it has no ads at all is as ready as one with an interstitial at the first
// check; one that answers anything else, or lacks the method, keeps the slow pace.
struct AdFreeCase {
  const char* answer;  // null: the host has no such method
  double mainScreenAt;
};

class StartScreenAdFree : public MenuTest {};

TEST_F(StartScreenAdFree, OnlyAnAdFreeHostTakesTheReadyPath) {
  const AdFreeCase cases[] = {{"YES", 6.45}, {"NO", 60.5}, {"yes", 60.5}, {nullptr, 60.5}};
  for (const AdFreeCase& c : cases) {
    SCOPED_TRACE(c.answer ? c.answer : "no method");
    eng::Director::get().reset();
    host.clear();
    if (c.answer) host.answerText("isAdFree", c.answer);
    else host.removeMethod("isAdFree");
    host.setInterstitialLoaded(false);
    const double start = rt.time();
    run(LoadingScreenStart::createScene());
    ASSERT_TRUE(rt.runUntil([] { return current() == "MainScreen"; }, 70));
    EXPECT_NEAR(rt.time() - start, c.mainScreenAt + kFrame, 3 * kFrame);
    EXPECT_EQ(hostCount("AppOpenMethod"), 1);
  }
}

class StartScreenFirstRun : public MenuTest {
 protected:
  void TearDown() override {
    eng::Settings::get().setWriteHook(nullptr);
    MenuTest::TearDown();
  }
  // One start of the game up to the main screen, with an interstitial ready at once.
  void startUp() {
    run(LoadingScreenStart::createScene());
    ASSERT_TRUE(rt.runUntil([] { return current() == "MainScreen"; }, 10));
  }
};

TEST_F(StartScreenFirstRun, StoredOnTheFirstRunAndOnlyReadLater) {
  host.setInterstitialLoaded(true);
  std::vector<std::string> writes;
  eng::Settings::get().setWriteHook([&](const std::string& key, const std::string&) { writes.push_back(key); });

  startUp();
  EXPECT_TRUE(eng::Settings::get().getBool("FirstTimeRateUs"));
  EXPECT_FALSE(RateUsManage);
  EXPECT_EQ(writes, std::vector<std::string>{"FirstTimeRateUs"});

  // A restart: the store is read again from the same data folder.
  eng::Director::get().reset();
  eng::Settings::get().open(dataDir.string());
  RateUsManage = false;
  ASSERT_TRUE(eng::Settings::get().getBool("FirstTimeRateUs"));
  startUp();
  EXPECT_TRUE(RateUsManage);
  EXPECT_EQ(writes.size(), 1u);
}

}  // namespace
}  // namespace menutest
