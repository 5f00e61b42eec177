// The activity selection: its touch lock, the first of two quick taps, and where each choice leads.
#include "game/menus/level_screen.h"

#include "engine/render/texture.h"
#include "engine/skeleton/skeleton_node.h"
#include "menu_fixture.h"

namespace menutest {
namespace {

// Runs the activity selection against recorded sounds, host calls and opened addresses, and checks
// when a tap counts and which scene it leads to. Set-up lowers the music before building the
// screen, so that its return to full volume can be seen. Tests that choose an activity first
// advance past the opening lock of three quarters of a second. The direct-entry test places the
// volume change and the host calls in one sequence, to show what was done before the next scene
// was built.
std::string ActivityImage(int levelNo) { return "TQD_200621_LSLevel" + std::to_string(levelNo) + ".png"; }

class LevelScreenTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    eng::AudioEngine::setVolume(musicID, 0.2f);  // as a mini-game leaves it
    run(LevelScreen::createScene());
  }
  eng::Vec2 activity(int levelNo) { return PointOnly(find(ActivityImage(levelNo))); }
};

TEST_F(LevelScreenTest, ChannelIconOpensTheStoredAddressOrTheStudiosByDefault) {
  rt.advance(0.8);
  rt.tap(PointOnly(find("Icon_YT.png")));
  ASSERT_EQ(openedUrls.size(), 1u);
  EXPECT_EQ(openedUrls[0], ChannelPageUrl());
  EXPECT_EQ(openedUrls[0].rfind("https://", 0), 0u);
  // The address is changed while the screen is already up, so the second tap proves that it is
  // read at the tap and not at the build.
  eng::Settings::get().setString("ChannelPageUrl", "https://example.org/our-channel");
  rt.advance(2.5);
  rt.tap(PointOnly(find("Icon_YT.png")));
  ASSERT_EQ(openedUrls.size(), 2u);
  EXPECT_EQ(openedUrls[1], "https://example.org/our-channel");
}

TEST_F(LevelScreenTest, RestoresFullMusicVolume) { EXPECT_FLOAT_EQ(audio->volume(musicID), 1.0f); }

TEST_F(LevelScreenTest, IgnoresTapsInItsFirstThreeQuartersOfASecondExceptTheChannelIcon) {
  rt.advance(0.6);  // the channel icon has grown to full size
  rt.tap(activity(1));
  rt.tap(PointOnly(find("UI_Home.png")));
  rt.tap(PointOnly(find("UI_MoreGames.png")));
  // The three taps must leave no trace at all: no level chosen, no sound played, no host call
  // made.
  EXPECT_EQ(LEVEL_NO, 0);
  EXPECT_EQ(audioCount("play", "Tap Button.mp3"), 0);
  EXPECT_EQ(audioCount("play", "Other button.mp3"), 0);
  EXPECT_EQ(hostCount("moreApps"), 0);

  rt.tap(PointOnly(find("Icon_YT.png")));
  EXPECT_EQ(openedUrls.size(), 1u);
  EXPECT_EQ(audioCount("play", "tapbutton.mp3"), 1);

  // A choice leads on after half a second, so still being here a second later shows that no early
  // tap was kept and carried out afterwards.
  rt.advance(1.0);
  EXPECT_EQ(current(), "LevelScreen");

  // Once the lock is gone the same tap chooses the activity.
  rt.tap(activity(1));
  EXPECT_EQ(LEVEL_NO, 1);
}

TEST_F(LevelScreenTest, TwoQuickTapsChooseOnlyTheFirst) {
  rt.advance(0.8);
  rt.tap(activity(5));
  // Falls into the half second between the choice and the scene change. It must neither replace
  // activity 5 nor play a second sound.
  rt.tap(activity(3));
  EXPECT_EQ(LEVEL_NO, 5);
  EXPECT_EQ(audioCount("play", "Tap Button.mp3"), 1);
  ASSERT_TRUE(rt.runUntil([] { return current() != "LevelScreen"; }, 1.0));
  EXPECT_EQ(current(), "SubLevelScreen");
}

TEST_F(LevelScreenTest, BackKeyLeadsToTheMainScreen) {
  // Sent without any advance: the opening lock holds back taps, not the back key.
  rt.keyRelease(eng::kKeyBack);
  rt.step();
  EXPECT_EQ(current(), "MainScreen");
}

// The dance follows a tap here with no loading screen between: the selection's build parses the
// dancers' skeletons (after a purge too), without loading their images, so the dance's build
// parses none.
TEST_F(LevelScreenTest, ItsBuildParsesTheDancersSkeletonsAheadWithoutTheirImages) {
  // Set-up has already built this screen once, and with it parsed the skeletons. Only after a
  // purge can the check below start from nothing.
  eng::Director::get().purgeCachedData();
  for (const char* dancer : {"Boy_1", "Boy_2", "Dance"})
    EXPECT_FALSE(eng::SkeletonNode::parsed(std::string(dancer) + ".json", std::string(dancer) + ".atlas")) << dancer;
  run(LevelScreen::createScene());
  for (const char* dancer : {"Boy_1", "Boy_2", "Dance"}) {
    SCOPED_TRACE(dancer);
    EXPECT_TRUE(eng::SkeletonNode::parsed(std::string(dancer) + ".json", std::string(dancer) + ".atlas"));
    EXPECT_FALSE(eng::TextureCache::get().isCached(std::string(dancer) + ".png")) << "left to the dance's build";
  }
}

struct ChoiceCase {
  int levelNo;
  const char* next;
  bool direct;  // entered from here: interstitial, top banner, music at 0.2
};
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << "activity " << c.levelNo; }
const ChoiceCase kChoices[] = {
    {1, "DressUp", true},         {2, "SubLevelScreen", false}, {3, "SubLevelScreen", false},
    {4, "SubLevelScreen", false}, {5, "SubLevelScreen", false}, {6, "DanceView", true},
};

class LevelScreenChoice : public LevelScreenTest, public ::testing::WithParamInterface<ChoiceCase> {};

// Brackets the delay: the screen is still there 0.4 s after the tap and must be gone within
// another 0.2 s.
TEST_P(LevelScreenChoice, LeadsOnHalfASecondAfterTheTap) {
  const ChoiceCase& c = GetParam();
  rt.advance(0.8);
  const size_t before = hostCallCount();
  rt.tap(activity(c.levelNo));
  EXPECT_EQ(LEVEL_NO, c.levelNo);
  rt.advance(0.4);
  EXPECT_EQ(current(), "LevelScreen");
  ASSERT_TRUE(rt.runUntil([] { return current() != "LevelScreen"; }, 0.2));
  EXPECT_EQ(current(), c.next);

  // Only these two calls are kept, so others made by the next scene cannot disturb the comparison
  // of their order.
  std::vector<std::string> leaving;
  for (const std::string& call : hostCalls(before))
    if (call == "interstitialAd" || call == "bannerAdTop") leaving.push_back(call);
  if (c.direct) {
    EXPECT_EQ(leaving, (std::vector<std::string>{"interstitialAd", "bannerAdTop"}));
    EXPECT_FLOAT_EQ(audio->volume(musicID), 0.2f);
  } else {
    // The sub-level selection shows the banner and lowers the music itself; no interstitial.
    EXPECT_EQ(hostCount("interstitialAd"), 0);
  }
}

// Dress-up and the dance are entered from here.
class LevelScreenDirectEntry : public LevelScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelScreenDirectEntry, SetsTheTopBannerAndMusicBeforeTheMiniGameIsBuilt) {
  rt.advance(0.8);
  // Must be on before the tap, or the volume change made on the way out would go unnoticed.
  watchMusicVolume();
  const size_t before = hostCallCount();
  rt.tap(activity(GetParam()));
  ASSERT_TRUE(rt.runUntil([] { return current() != "LevelScreen"; }, 0.6));
  // The icon-ad call marks the point where the mini-game is built. The search starts at the tap,
  // so that an earlier call of the same kind is not taken for it. A call that is not found has to
  // fail at the next line, as the comparisons after it would mean nothing.
  const size_t built = indexOfCall(IconAdCall(0, 0, 0), before);
  ASSERT_LT(built, hostCallCount());
  EXPECT_LT(indexOfCall("interstitialAd", before), indexOfCall("bannerAdTop", before));
  EXPECT_LT(indexOfCall("bannerAdTop", before), built);
  // The volume change is placed by the number of host calls made up to then. With 10 calls before
  // the tap, the interstitial at index 10, the banner at 11 and the build at 12, values 11 and 12
  // pass: after the first leaving call and before the build's.
  EXPECT_GT(musicSetAfter, before);
  EXPECT_LE(musicSetAfter, built);
}

INSTANTIATE_TEST_SUITE_P(Activities, LevelScreenDirectEntry, ::testing::Values(1, 6),
                         [](const auto& info) { return "Activity" + std::to_string(info.param); });
INSTANTIATE_TEST_SUITE_P(Activities, LevelScreenChoice, ::testing::ValuesIn(kChoices),
                         [](const auto& info) { return "Activity" + std::to_string(info.param.levelNo); });

}  // namespace
}  // namespace menutest

namespace menutest {
namespace {

// Derives from MenuTest directly, because LevelScreenTest builds the screen in its set-up, and the
// layout and the icon must be set before that.
class LevelScreenPhone : public MenuTest {};

TEST_F(LevelScreenPhone, IconAdSitsAtTheRightOnThePhoneLayout) {
  iPhone5 = true;
  host.setIconLoaded(true);
  run(LevelScreen::createScene());
  EXPECT_FLOAT_EQ(layer<LevelScreen>()->scaleX(), 0.8f);
  EXPECT_EQ(find("AdIConPop.png")->position(), eng::Vec2(1029, 164 + 120));
  // The ad lies 100 to the left of its frame's position and 10 above it: 1029 gives 929, and 164
  // gives 174. The phone layout raises both by 120, and the host must be told the same spot.
  EXPECT_FLOAT_EQ(StoreiconadX, 929);
  EXPECT_FLOAT_EQ(StoreiconadY, 174 + 120);
  EXPECT_EQ(hostCalls().back(), IconAdCall(929, 174 + 120, 100));
  EXPECT_EQ(find("UI_Home.png")->position(), eng::Vec2(60 - 120, 700));
}

}  // namespace
}  // namespace menutest
