// A portrait window whose host keeps the picture's proportions: every menu screen and every
// activity shows its buttons and the girl whole inside the window, fitted on the landscape design
// with bands; the pop-up takes the design of the scene it covers, and popping it gives that
// scene its design back.
#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

#include "engine/render/render_queue.h"
#include "game/games/cooking/food_dish.h"
#include "game/games/dance/dance_view.h"
#include "game/games/doctor/medical_view.h"
#include "game/games/dressup/dress_up.h"
#include "game/games/outdoor/activity_view.h"
#include "game/games/salon/saloon_view.h"
#include "game/menus/ad_popup.h"
#include "game/menus/level_screen.h"
#include "game/menus/loading_screen.h"
#include "game/menus/loading_screen_start.h"
#include "game/menus/main_screen.h"
#include "game/menus/sub_level_screen.h"
#include "game/shell/scene_kit.h"
#include "menu_fixture.h"
#include "seen_pixels.h"

namespace menutest {
namespace {

constexpr eng::Size kPortraitWindow{768, 1024};

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// What a player must be able to reach or see: buttons (corner, next, activity, sub-level, panel
// and pose buttons, the pop-up's three) and the girl.
bool MustShowWhole(const eng::Node& n) {
  const std::string f = n.imageFile();
  if (n.className() == "SkeletonNode") return f.find("Girl") != std::string::npos;
  if (!EndsWith(f, ".png") || f.find("Shd") != std::string::npos || f.find("Name") != std::string::npos) return false;
  return f.rfind("UI_", 0) == 0 || f.find("Btn") != std::string::npos || f.find("_LSLevel") != std::string::npos ||
         f == "AdPopupYes.png" || f == "AdPopupNo.png" || f == "AdPopupMoreGames.png";
}

bool ShownOnScreen(const eng::Node& n) {
  for (const eng::Node* p = &n; p; p = p->parent())
    if (!p->isVisible() || p->opacity() == 0) return false;
  // Waiting at the parking point (far outside every screen) is not being shown.
  const eng::Rect box = n.worldBoundingBox();
  return std::abs(box.midX()) < 10000 && std::abs(box.midY()) < 10000;
}

// The box of what the node itself draws, in design coordinates: a sprite's seen pixels (its
// image may have transparent margins, as the pop-up's edge tabs do), else its vertices.
eng::Rect DrawnBox(eng::Node& n) {
  if (const auto* s = dynamic_cast<const eng::Sprite*>(&n); s && ShowsWholeImage(*s)) return SeenBox(*s);
  eng::RenderQueue q;
  q.setDesignSize(eng::Director::get().visibleSize());
  n.visit(q, n.parent() ? n.parent()->nodeToWorldTransform() : eng::Mat4::identity());
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  for (const eng::Vertex& v : q.vertices()) {
    if (v.color.a == 0) continue;
    x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
  }
  return x1 < x0 ? eng::Rect{} : eng::Rect{x0, y0, x1 - x0, y1 - y0};
}

void Collect(eng::Node& n, std::vector<eng::Node*>& out) {
  if (MustShowWhole(n) && ShownOnScreen(n)) out.push_back(&n);
  for (const auto& c : n.children()) Collect(*c, out);
}

struct SceneCase {
  const char* name;
  std::function<std::unique_ptr<eng::Scene>()> make;
  int levelNo, rsceneno;
  bool buttons = true;  // the start and loading screens have none
};

class PortraitWindow : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    WinSize = kPortraitWindow;  // what start-up reads from a portrait screen
    portrait();
  }
  void TearDown() override {
    eng::Director::get().view().setKeepAspect(false);
    MenuTest::TearDown();
  }
  static void portrait() {
    eng::View& v = eng::Director::get().view();
    v.setFrameSize(kPortraitWindow);
    v.setDesignResolutionSize(kPortraitWindow.width, kPortraitWindow.height);
    v.setKeepAspect(true);
  }
  // Every node that shows less of itself in the window than it must, by image: at least what a
  // landscape screen shows of it (the cooking scene frames the girl's face close, cut by the
  // screen's top edge on purpose; the pop-up's tabs stand in from the right edge), and a button
  // at least 80 % of its seen shape.
  static std::vector<std::string> CutNodes(bool expectSome = true) {
    std::vector<eng::Node*> nodes;
    Collect(*scene(), nodes);
    EXPECT_EQ(nodes.empty(), !expectSome);
    const eng::View& v = eng::Director::get().view();
    const eng::Vec2 a = v.windowToDesign({0, 0}), b = v.windowToDesign({kPortraitWindow.width, kPortraitWindow.height});
    const eng::Rect window{a.x, b.y, b.x - a.x, a.y - b.y};
    const eng::Rect landscapeScreen{0, 0, 1024, 768};
    std::vector<std::string> cut;
    for (eng::Node* n : nodes) {
      const eng::Rect box = DrawnBox(*n);
      if (box.size.width <= 0 || box.size.height <= 0) continue;  // shrunk to nothing: not shown
      if (ShownPart(box, landscapeScreen) <= 0) continue;  // waiting beside the screen to slide in
      const bool button = n->className() != "SkeletonNode";
      const float needed = std::max(button ? 0.8f : 0.0f, ShownPart(box, landscapeScreen) - 0.01f);
      if (ShownPart(box, window) < needed) cut.push_back(n->imageFile());
    }
    return cut;
  }
  // The share of the box's area that lies inside the screen rectangle.
  static float ShownPart(const eng::Rect& box, const eng::Rect& screen) {
    const float w = std::min(box.maxX(), screen.maxX()) - std::max(box.minX(), screen.minX());
    const float h = std::min(box.maxY(), screen.maxY()) - std::max(box.minY(), screen.minY());
    const float area = box.size.width * box.size.height;
    return w <= 0 || h <= 0 || area <= 0 ? 0.0f : w * h / area;
  }
};

const SceneCase kScenes[] = {
    {"start screen", &LoadingScreenStart::createScene, 0, 1, false},
    {"main screen", &MainScreen::createScene, 0, 1},
    {"activity selection", &LevelScreen::createScene, 0, 1},
    {"cooking dishes", &SubLevelScreen::createScene, 2, 1},
    {"outdoor stages", &SubLevelScreen::createScene, 3, 1},
    {"doctor treatments", &SubLevelScreen::createScene, 4, 1},
    {"salon treatments", &SubLevelScreen::createScene, 5, 1},
    {"loading screen", &LoadingScreen::createScene, 2, 1, false},
    {"dress-up", &DressUp::createScene, 1, 1},
    {"dance", &DanceView::createScene, 6, 1},
    {"cooking 1", &FoodDish::createScene, 2, 1},
    {"cooking 2", &FoodDish::createScene, 2, 2},
    {"cooking 3", &FoodDish::createScene, 2, 3},
    {"cooking 4", &FoodDish::createScene, 2, 4},
    {"cooking 5", &FoodDish::createScene, 2, 5},
    {"cooking 6", &FoodDish::createScene, 2, 6},
    {"outdoor 1", &ActivityView::createScene, 3, 1},
    {"outdoor 2", &ActivityView::createScene, 3, 2},
    {"outdoor 3", &ActivityView::createScene, 3, 3},
    {"outdoor 4", &ActivityView::createScene, 3, 4},
    {"doctor 1", &MedicalView::createScene, 4, 1},
    {"doctor 2", &MedicalView::createScene, 4, 2},
    {"doctor 3", &MedicalView::createScene, 4, 3},
    {"salon 1", &SaloonView::createScene, 5, 1},
    {"salon 2", &SaloonView::createScene, 5, 2},
    {"salon 3", &SaloonView::createScene, 5, 3},
    {"salon 4", &SaloonView::createScene, 5, 4},
};

TEST_F(PortraitWindow, EveryMenuAndActivityShowsItsButtonsAndTheGirlWhole) {
  for (const SceneCase& c : kScenes) {
    SCOPED_TRACE(c.name);
    eng::Director::get().reset();
    LEVEL_NO = c.levelNo;
    RSCENENO = c.rsceneno;
    run(c.make());
    // Panels have slid in, the next buttons of the scenes that show one early stand in place.
    rt.advance(3.0);
    EXPECT_EQ(CutNodes(c.buttons), std::vector<std::string>{});
    // Shown on the landscape design, fitted whole with bands above and below.
    EXPECT_EQ(eng::Director::get().visibleSize(), eng::Size(1024, 768));
    EXPECT_TRUE(scenekit::IsLandscape());
    EXPECT_FLOAT_EQ(eng::Director::get().view().scaleX(), 0.75f);
    EXPECT_FLOAT_EQ(eng::Director::get().view().frameOffset().y, (1024 - 768 * 0.75f) / 2);
  }
}

TEST_F(PortraitWindow, ThePopupShowsOnTheDesignOfTheSceneItCoversAndPopsBackToIt) {
  LEVEL_NO = 1;
  run(DressUp::createScene());
  rt.advance(1.0);
  scenekit::PushMoreGamesPopup();
  rt.advance(0.5);
  ASSERT_EQ(current(), "Ad_Popup");
  // Over the fitted dress-up, on its landscape design: the landscape places, the whole background.
  EXPECT_EQ(eng::Director::get().visibleSize(), eng::Size(1024, 768));
  EXPECT_EQ(WinSize, eng::Size(1024, 768));
  EXPECT_TRUE(scenekit::IsLandscape());
  EXPECT_EQ(find("AdPopupYes.png")->position(), eng::Vec2(1024, 584));
  EXPECT_EQ(find("AdPopupBg.png")->position(), eng::Vec2(512, 384));
  EXPECT_EQ(CutNodes(), std::vector<std::string>{});

  rt.keyRelease(eng::kKeyBack);
  rt.step();
  ASSERT_EQ(current(), "DressUp");
  EXPECT_EQ(eng::Director::get().visibleSize(), eng::Size(1024, 768));
  EXPECT_TRUE(scenekit::IsLandscape());
  // The next button, shown after the pop-up was gone, takes its landscape place.
  rt.advance(2.0);
  EXPECT_EQ(find("UI_Next.png")->position(), scenekit::NextButtonPlace(true));
  EXPECT_EQ(CutNodes(), std::vector<std::string>{});
}

TEST_F(PortraitWindow, OverAPortraitSceneThePopupStandsUpright) {
  auto covered = eng::Scene::create();
  covered->addChild(eng::Layer::create());
  run(std::move(covered));
  scenekit::PushMoreGamesPopup();
  rt.step();
  ASSERT_EQ(current(), "Ad_Popup");
  EXPECT_EQ(eng::Director::get().visibleSize(), kPortraitWindow);
  EXPECT_FALSE(scenekit::IsLandscape());
  EXPECT_EQ(find("AdPopupYes.png")->position(), eng::Vec2(100, 130));
  EXPECT_EQ(CutNodes(), std::vector<std::string>{});
}

TEST_F(PortraitWindow, WithoutAHostThatKeepsProportionsScenesUseTheScreensDesign) {
  eng::Director::get().view().setKeepAspect(false);
  run(MainScreen::createScene());
  EXPECT_EQ(eng::Director::get().visibleSize(), kPortraitWindow);
  EXPECT_FALSE(scenekit::IsLandscape());
}

}  // namespace
}  // namespace menutest
