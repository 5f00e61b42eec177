// The loading screen: its host calls, its 4 s and the dispatch on LEVEL_NO.
#include "game/menus/loading_screen.h"

#include <algorithm>

#include "engine/render/progress.h"
#include "menu_fixture.h"

namespace menutest {
namespace {

// Builds the loading screen for a given LEVEL_NO and moves the clock in fixed frames to pin down
// when it is replaced and by what. The dispatch cases share one sequence of checks, including
// those where the screen stays; the remaining tests look at its text, dots, icon ad and input.
// LEVEL_NO, the layout and the icon state are set before each build, since the screen takes its
// looks from them.
constexpr double kFrame = eng::HeadlessRuntime::kStep;

struct DispatchCase {
  int levelNo;
  const char* next;
};
void PrintTo(const DispatchCase& c, std::ostream* os) { *os << "LEVEL_NO " << c.levelNo; }
// 1 (dress-up is never entered from here) and unknown values leave the screen in place.
const DispatchCase kDispatch[] = {
    {0, "MainScreen"},  {2, "FoodDish"},  {3, "ActivityView"},  {4, "MedicalView"},     {5, "SaloonView"},
    {6, "DanceView"},   {7, "LevelScreen"}, {1, "LoadingScreen"}, {42, "LoadingScreen"},
};

class LoadingDispatch : public MenuTest, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(LoadingDispatch, ReplacesItselfFourSecondsAfterTheBuild) {
  const DispatchCase& c = GetParam();
  LEVEL_NO = c.levelNo;
  eng::AudioEngine::setVolume(musicID, 0.2f);
  run(LoadingScreen::createScene());
  EXPECT_EQ(hostCalls().front(), "hideBanner");
  EXPECT_EQ(hostCalls().at(1), "interstitialAd");
  auto* bar = dynamic_cast<eng::ProgressTimer*>(find("TQD_200621_LoadingPrgrsIn.png"));
  // The lookup yields a plain node; the cast gives null if it is missing or not a progress timer,
  // and the test stops before using it.
  ASSERT_NE(bar, nullptr);

  rt.advance(2.0);
  // Half of the 4 s have passed, so the bar should be half full.
  EXPECT_NEAR(bar->percentage(), 50, 1);
  // Stops one frame short of 4 s, where nothing may have happened yet. The three frames further
  // down then cross the mark with a little room for rounding.
  rt.advance(2.0 - kFrame);
  EXPECT_EQ(current(), "LoadingScreen");
  EXPECT_EQ(hostCount("rectangleBannerHide"), 0);
  // Counted just before the dispatch, so the calls read from here on begin with the dispatch's
  // own.
  const size_t before = hostCallCount();
  rt.advance(3 * kFrame);
  EXPECT_EQ(current(), c.next);
  // The dispatch asks the host for the same things whatever comes next (the next scene's own
  // calls follow).
  const std::vector<std::string> dispatch = hostCalls(before);
  // Guards the two index accesses below. Numbers 1 and 42 must get here as well: the screen stays,
  // yet the same two calls are made.
  ASSERT_GE(dispatch.size(), 2u);
  EXPECT_EQ(dispatch[0], "rectangleBannerHide");
  EXPECT_EQ(dispatch[1], "bannerAdTop");
  EXPECT_EQ(hostCount("interstitialAd"), 1);
  if (c.levelNo != 7) {
    // Only the activity selection touches the music's volume.
    EXPECT_FLOAT_EQ(audio->volume(musicID), 0.2f);
  }
}

INSTANTIATE_TEST_SUITE_P(LevelNo, LoadingDispatch, ::testing::ValuesIn(kDispatch),
                         [](const auto& info) { return "Level" + std::to_string(info.param.levelNo); });

class LoadingScreenTest : public MenuTest {};

TEST_F(LoadingScreenTest, TextAndDotsTellTheWayBackToTheMainScreen) {
  struct Case {
    int levelNo;
    const char* text;
    float firstDotX;
  };
  // Number 0, the way back to the main screen, has its own text, and the dots begin at 625 instead
  // of 685.
  for (const Case c : {Case{0, "TQD_200621_LoadingLoadingText2.png", 625},
                       Case{3, "TQD_200621_LoadingLoadingText1.png", 685}}) {
    SCOPED_TRACE(c.levelNo);
    LEVEL_NO = c.levelNo;
    run(LoadingScreen::createScene());
    rt.step();
    ASSERT_NE(find(c.text), nullptr);
    EXPECT_EQ(find("TQD_200621_LoadingDot.png")->position(), eng::Vec2(c.firstDotX, 190));
  }
}

TEST_F(LoadingScreenTest, DotsBlinkInAOneAndAHalfSecondCycle) {
  LEVEL_NO = 2;
  run(LoadingScreen::createScene());
  // The three dots share one image, so they are collected from the layer's children instead of
  // being looked up by name.
  std::vector<eng::Node*> dots;
  for (const auto& child : layer<LoadingScreen>()->children())
    if (child->imageFile() == "TQD_200621_LoadingDot.png") dots.push_back(child.get());
  ASSERT_EQ(dots.size(), 3u);
  auto shown = [&] {
    int n = 0;
    for (eng::Node* d : dots) n += d->isVisible() ? 1 : 0;
    return n;
  };
  EXPECT_EQ(shown(), 3);
  // The two extra frames carry over into the later checks, which therefore read just past 1.9 s
  // and 2.2 s and not exactly on a switch.
  rt.advance(1.4 + 2 * kFrame);  // all hidden at 1.4 s
  EXPECT_EQ(shown(), 0);
  rt.advance(0.5);  // dot 1 again at 1.9 s
  EXPECT_EQ(shown(), 1);
  rt.advance(0.3);
  EXPECT_EQ(shown(), 2);
}

TEST_F(LoadingScreenTest, IconAdShownAtItsSpotWhenTheHostHasOne) {
  // Has to come before the build, which places the frame and reports the spot to the host.
  host.setIconLoaded(true);
  LEVEL_NO = 2;
  run(LoadingScreen::createScene());
  EXPECT_EQ(find("AdIConPop.png")->position(), eng::Vec2(-44, 400));
  EXPECT_FLOAT_EQ(StoreiconadX, 68);
  EXPECT_FLOAT_EQ(StoreiconadY, 410);
  const auto calls = hostCalls();
  // The host must be told exactly once; a repeated call with the same values would fail.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), IconAdCall(68, 410, 100)), 1);
}

TEST_F(LoadingScreenTest, IgnoresTheBackKeyAndTapsOffTheChannelIcon) {
  LEVEL_NO = 7;
  run(LoadingScreen::createScene());
  rt.keyRelease(eng::kKeyBack);
  rt.tap({512, 384});
  rt.step();
  EXPECT_EQ(current(), "LoadingScreen");
  EXPECT_TRUE(openedUrls.empty());
  // Still well inside the 4 s, so the tap reaches this screen and not the activity selection that
  // follows it.
  rt.advance(0.6);
  rt.tap(PointOnly(find("Icon_YT.png")));
  EXPECT_EQ(openedUrls.size(), 1u);
}

}  // namespace
}  // namespace menutest

namespace menutest {
namespace {

class LoadingScreenPhone : public MenuTest {};

TEST_F(LoadingScreenPhone, NarrowsHorizontallyEvenInPortrait) {
  eng::Director::get().view().setFrameSize({768, 1024});
  // The frame size and this global are separate values, so both are set to the same portrait size
  // before the build.
  WinSize = {768, 1024};
  iPhone5 = true;
  host.setIconLoaded(true);
  LEVEL_NO = 2;
  run(LoadingScreen::createScene());
  auto* screen = layer<LoadingScreen>();
  EXPECT_FLOAT_EQ(screen->scaleX(), 0.8f);
  EXPECT_FLOAT_EQ(screen->scaleY(), 1.0f);
  // Only the height changes against the ordinary layout: 400 and 410 each gain 120, while x stays
  // at -44.
  EXPECT_EQ(find("AdIConPop.png")->position(), eng::Vec2(-44, 400 + 120));
  EXPECT_FLOAT_EQ(StoreiconadY, 410 + 120);
}

}  // namespace
}  // namespace menutest
