// The whole menu path as a player walks it: start screen, main screen, the activity selection, each
// activity (through its first sub-level where it has some), the pop-up's no and yes.
#include "game/menus/loading_screen_start.h"

#include "engine/render/sprite.h"
#include "game/menus/sub_level_screen.h"
#include "menu_fixture.h"

namespace menutest {
namespace {

struct WalkCase {
  int levelNo;
  bool subLevels;
  const char* scene;
};
const WalkCase kWalks[] = {
    {1, false, "DressUp"}, {2, true, "FoodDish"},   {3, true, "ActivityView"},
    {4, true, "MedicalView"}, {5, true, "SaloonView"}, {6, false, "DanceView"},
};

class MenuWalk : public MenuTest {
 protected:
  bool reach(const std::string& name, double seconds) {
    return rt.runUntil([&] { return current() == name; }, seconds);
  }
  // Taps the point once the scene has let go of its touch lock.
  void tapWhenOpen(eng::Node* node, std::initializer_list<const eng::Node*> others = {}) {
    ASSERT_NE(node, nullptr);
    rt.advance(0.8);
    rt.tap(PointOnly(node, others));
  }
};

TEST_F(MenuWalk, EveryActivityAndBackThroughThePopup) {
  host.setInterstitialLoaded(true);
  run(LoadingScreenStart::createScene());
  ASSERT_TRUE(reach("MainScreen", 8));
  rt.advance(2.5);
  rt.tap(PointOnly(find("TQD_200621_MSPlayBtn.png")));
  ASSERT_TRUE(reach("LevelScreen", 1.5));

  for (const WalkCase& w : kWalks) {
    SCOPED_TRACE(w.scene);
    tapWhenOpen(find("TQD_200621_LSLevel" + std::to_string(w.levelNo) + ".png"));
    if (w.subLevels) {
      ASSERT_TRUE(reach("SubLevelScreen", 1));
      tapWhenOpen(layer<SubLevelScreen>()->subLevelButton(1));
      EXPECT_EQ(RSCENENO, 1);
    }
    ASSERT_TRUE(reach(w.scene, 1));
    EXPECT_EQ(LEVEL_NO, w.levelNo);

    rt.advance(0.5);
    rt.keyRelease(eng::kKeyBack);
    ASSERT_EQ(current(), "Ad_Popup");
    rt.tap(PointOnly(find("AdPopupNo.png"), {find("AdPopupMoreGames.png"), find("AdPopupYes.png")}));
    ASSERT_TRUE(reach(w.scene, 1));

    rt.keyRelease(eng::kKeyBack);
    ASSERT_EQ(current(), "Ad_Popup");
    rt.tap(PointOnly(find("AdPopupYes.png"), {find("AdPopupMoreGames.png")}));
    ASSERT_TRUE(reach("LevelScreen", 1));
    EXPECT_EQ(eng::Director::get().sceneStackDepth(), 1u);
  }
}

}  // namespace
}  // namespace menutest
