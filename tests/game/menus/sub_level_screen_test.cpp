// The sub-level selection: how many buttons each activity gets and where, and what a choice does.
#include "game/menus/sub_level_screen.h"

#include "engine/render/sprite.h"
#include "menu_fixture.h"

namespace menutest {
namespace {

// One row per activity. Button i is expected at places[i - 1], and the length of the list is also
// the expected number of buttons.
struct LayoutCase {
  int levelNo;
  const char* scene;  // entered by a choice
  std::vector<eng::Vec2> places;
};

// GoogleTest picks this up by argument-dependent lookup, so a failing case is printed as "activity
// 3" and not as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << "activity " << c.levelNo; }

// Rows are centred on x = 512 with 250 between buttons: three stand at 262, 512 and 762, two at
// 387 and 637, and a single one at 512.
const LayoutCase kLayouts[] = {
    {2, "FoodDish", {{262, 485}, {512, 485}, {762, 485}, {262, 150}, {512, 150}, {762, 150}}},
    {3, "ActivityView", {{387, 485}, {637, 485}, {512, 150}}},
    {4, "MedicalView", {{387, 485}, {637, 485}, {512, 150}}},
    {5, "SaloonView", {{387, 485}, {637, 485}, {387, 150}, {637, 150}}},
};

class SubLevelLayout : public MenuTest, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // The level number has to be set before the scene is created, because the screen takes its
    // buttons, images and plate from it.
    LEVEL_NO = GetParam().levelNo;
    run(SubLevelScreen::createScene());
    screen = layer<SubLevelScreen>();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use screen
    // without checking it again.
    ASSERT_NE(screen, nullptr);
  }
  std::string image(int subLevel) const {
    // The two numbers are joined without a separator: activity 3, button 2 gives
    // TQD_200621_LSLevel32.png.
    return "TQD_200621_LSLevel" + std::to_string(GetParam().levelNo) + std::to_string(subLevel) + ".png";
  }
  SubLevelScreen* screen = nullptr;
};

TEST_P(SubLevelLayout, ShowsOneButtonPerSubLevelAtItsPlace) {
  const LayoutCase& c = GetParam();
  ASSERT_EQ(screen->subLevelCount(), static_cast<int>(c.places.size()));
  for (int i = 1; i <= screen->subLevelCount(); ++i) {
    SCOPED_TRACE(i);
    eng::Sprite* b = screen->subLevelButton(i);
    EXPECT_EQ(b->imageFile(), image(i));
    EXPECT_EQ(b->position(), c.places[static_cast<size_t>(i - 1)]);
  }
  // The image one past the last must be absent. For activity 3, with three buttons, that is the
  // one ending in 34.
  EXPECT_EQ(find(image(static_cast<int>(c.places.size()) + 1)), nullptr);
  const std::string plate = "TQD_200621_LSLevel" + std::to_string(c.levelNo) + "Name.png";
  ASSERT_NE(find(plate), nullptr);
  EXPECT_EQ(find(plate)->position(), eng::Vec2(512, 700));
  // The more-games button exists but waits far away.
  EXPECT_EQ(find("UI_MoreGames.png")->position(), eng::Vec2(100000, 100000));
}

TEST_P(SubLevelLayout, LastButtonSetsItsSubLevelAndEntersTheActivity) {
  const LayoutCase& c = GetParam();
  const int last = static_cast<int>(c.places.size());
  // This tap comes before the opening lock has run out and must be dropped, so RSCENENO keeps its
  // 1.
  rt.tap(PointOnly(screen->subLevelButton(last)));
  EXPECT_EQ(RSCENENO, 1);  // still locked
  rt.advance(0.8);
  rt.tap(PointOnly(screen->subLevelButton(last)));
  rt.tap(PointOnly(screen->subLevelButton(1)));  // locked for good after the first choice
  EXPECT_EQ(RSCENENO, last);
  EXPECT_EQ(audioCount("play", "Tap Button.mp3"), 1);
  ASSERT_TRUE(rt.runUntil([] { return current() != "SubLevelScreen"; }, 0.6));
  // The scene changes half a second after the accepted tap; three frames of slack cover the
  // stepping of the clock.
  EXPECT_NEAR(rt.time(), 0.8 + 0.5, 3 * eng::HeadlessRuntime::kStep);
  EXPECT_EQ(current(), c.scene);
  EXPECT_EQ(hostCount("bannerAdTop"), 1);
  EXPECT_EQ(hostCount("interstitialAd"), 0);
  EXPECT_FLOAT_EQ(audio->volume(musicID), 0.2f);
}

TEST_P(SubLevelLayout, TopBannerAndMusicAreSetBeforeTheMiniGameIsBuilt) {
  rt.advance(0.8);
  watchMusicVolume();
  // Calls made up to here belong to the menu, so the searches below start behind them.
  const size_t before = hostCallCount();
  rt.tap(PointOnly(screen->subLevelButton(1)));
  ASSERT_TRUE(rt.runUntil([] { return current() != "SubLevelScreen"; }, 0.6));
  // A mini-game's build begins by hiding the icon ad.
  const size_t built = indexOfCall(IconAdCall(0, 0, 0), before);
  // The index has to lie inside the log, or the order checks below would have nothing to measure
  // against.
  ASSERT_LT(built, hostCallCount());
  EXPECT_LT(indexOfCall("bannerAdTop", before), built);
  // The volume change is placed on the same scale as the host calls: after the choice, and no
  // later than the first call of the build.
  EXPECT_GT(musicSetAfter, before);
  EXPECT_LE(musicSetAfter, built);
}

TEST_P(SubLevelLayout, WithSoundOffTheMiniGameMusicStaysSilent) {
  // Sound is switched off only once the menu is up, so the choice itself must honour the flag;
  // with sound on the volume would be 0.2.
  MUSIC = 0;
  rt.advance(0.8);
  rt.tap(PointOnly(screen->subLevelButton(1)));
  ASSERT_TRUE(rt.runUntil([] { return current() != "SubLevelScreen"; }, 0.6));
  EXPECT_FLOAT_EQ(audio->volume(musicID), 0.0f);
}

// Every TEST_P above runs once per row, under a name such as Activity2.
INSTANTIATE_TEST_SUITE_P(Activities, SubLevelLayout, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return "Activity" + std::to_string(info.param.levelNo); });

class SubLevelScreenTest : public MenuTest {};

TEST_F(SubLevelScreenTest, AnActivityWithoutSubLevelsGetsFourParkedButtonsAndGoesNowhere) {
  LEVEL_NO = 6;
  run(SubLevelScreen::createScene());
  auto* screen = layer<SubLevelScreen>();
  ASSERT_EQ(screen->subLevelCount(), 4);
  // 100000 is far outside the 1024 by 768 design area, so a parked button exists but cannot be
  // reached by a player.
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(screen->subLevelButton(i)->position(), eng::Vec2(100000, 100000));
  rt.advance(2);
  EXPECT_EQ(current(), "SubLevelScreen");
}

TEST_F(SubLevelScreenTest, BackButtonAndBackKeyReturnToTheActivitySelection) {
  LEVEL_NO = 3;
  run(SubLevelScreen::createScene());
  rt.keyRelease(eng::kKeyBack);
  rt.step();
  EXPECT_EQ(current(), "LevelScreen");

  run(SubLevelScreen::createScene());
  // The new scene takes over on the next frame, and the 0.8 s that open the buttons are counted
  // from there.
  rt.step();
  rt.advance(0.8);
  rt.tap(PointOnly(find("UI_Level.png")));
  rt.step();
  EXPECT_EQ(current(), "LevelScreen");
  // The count covers both ways out, so the key and the button together make this sound once.
  EXPECT_EQ(audioCount("play", "Other button.mp3"), 1);
}

}  // namespace
}  // namespace menutest
