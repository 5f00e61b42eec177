// The category picker on a small panel: tabs that only switch to another category, one list per
// category on show, buttons numbered and placed from the list spec, and choices that go through the
// scene's gate and the reward lock.
#include "game/toolkit/category_picker.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/files.h"
#include "engine/core/headless.h"
#include "engine/render/sprite.h"
#include "engine/ui/scroll_view.h"
#include "game/shell/reward_lock.h"
#include "game/toolkit/generator.h"
#include "tests/game/shell/shell_fixture.h"

namespace {

using eng::Vec2;

struct NoListener : LumaDexRewardListener {
  void onRewardAdLoaded() override {}
  void onRewardAdFailedToLoad() override {}
  void onUserEarnedReward() override {}
};

Vec2 WorldOf(const eng::Node* n) { return n->parent()->convertToWorldSpace(n->position()); }

// Three categories of four colour buttons in a panel, with three tabs on the layer.
class CategoryPickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_shell::resetGlobals();
    eng::Files::setAssetRoot(PLAYDAY_ASSET_DIR);
    auto scene = eng::Scene::create();
    layer = scene->addChild(eng::Layer::create());
    eng::Director::get().runWithScene(std::move(scene));
    rt.step();
    panel = Gen.GetSprite(layer, 1.0f, "TQD_200621_V52Panel.png", {800, 400});
    std::vector<eng::Node*> tabs;
    for (int i = 0; i < 3; ++i)
      tabs.push_back(Gen.GetSprite(layer, 1.0f, "TQD_200621_V52PnlTool1.png", {100.0f + 160 * i, 150}));
    picker.setTabs(tabs, {150, picker::TabPress::Bounce});
    picker.onChoose([this] { return gateOpen; }, [this](int c, int i) { applied.push_back({c, i}); });
  }
  void TearDown() override {
    eng::Director::get().reset();
    testing_shell::resetGlobals();
  }

  picker::ListSpec Spec(picker::ListHiding hiding) const {
    picker::ListSpec s;
    s.buttonImage = "TQD_200621_V52PnlUse%i%i.png";
    s.buttonBackground = "TQD_200621_V52PanelBtn.png";
    s.viewSize = {110, 415};
    s.innerSize = {110, 420};
    s.at = {11, 14};
    s.firstButton = {55, 367.5f};
    s.rowStep = 105;
    s.hiding = hiding;
    return s;
  }
  void BuildLocked() {
    rewardlock::Config config;
    config.offset = 150;
    config.keyFormat = "SaloonView_key_%d_%d";
    config.popupPosition = {512, 384};
    lock.build(layer, &listener, config);
    picker.attachLock(lock);
    lock.refreshBadges();
  }

  eng::HeadlessRuntime rt;
  eng::Node* layer = nullptr;
  eng::Sprite* panel = nullptr;
  picker::CategoryPicker picker;
  rewardlock::RewardLock lock;
  NoListener listener;
  bool gateOpen = true;
  std::vector<std::pair<int, int>> applied;
};

TEST_F(CategoryPickerTest, ButtonsAreNumberedAndPlacedFromTheSpec) {
  picker.buildLists(panel, Spec(picker::ListHiding::Hidden), 3, 4);
  ASSERT_EQ(picker.categories(), 3);
  ASSERT_EQ(picker.itemsIn(2), 4);
  EXPECT_EQ(picker.button(2, 3)->imageFile(), "TQD_200621_V52PnlUse23.png");
  EXPECT_EQ(picker.button(1, 1)->position(), Vec2(55, 367.5f));
  EXPECT_EQ(picker.button(1, 4)->position(), Vec2(55, 52.5f));
  EXPECT_EQ(picker.list(3)->position(), Vec2(11, 14));
  // Each button carries its background behind it.
  ASSERT_FALSE(picker.button(3, 2)->children().empty());
  EXPECT_EQ(picker.button(3, 2)->children().front()->imageFile(), "TQD_200621_V52PanelBtn.png");
  EXPECT_EQ(picker.button(3, 2)->children().front()->localZOrder(), -1);
  // Lists start at their bottom end.
  EXPECT_EQ(picker.list(1)->innerY(), 0.0f);
  EXPECT_EQ(picker.item(4, 1), nullptr);
  EXPECT_EQ(picker.item(1, 5), nullptr);

  picker::CategoryPicker single;
  picker::ListSpec one = Spec(picker::ListHiding::Hidden);
  one.buttonImage = "TQD_200621_V31Panel%i.png";
  one.itemOnly = true;
  single.buildLists(panel, one, 1, 15);
  EXPECT_EQ(single.button(1, 15)->imageFile(), "TQD_200621_V31Panel15.png");
}

TEST_F(CategoryPickerTest, OnlyAnotherTabSwitchesAndOnlyItsListShows) {
  struct Case {
    picker::ListHiding hiding;
    const char* name;
  };
  for (Case c : {Case{picker::ListHiding::Hidden, "hidden"}, Case{picker::ListHiding::Parked, "parked"}}) {
    picker::CategoryPicker p;
    std::vector<eng::Node*> tabs{picker.tab(1), picker.tab(2), picker.tab(3)};
    p.setTabs(tabs, {130, picker::TabPress::Squeeze});
    p.buildLists(panel, Spec(c.hiding), 3, 4);
    auto onShow = [&](int category) {
      eng::ui::ScrollView* l = p.list(category);
      return l->isVisible() && l->position() == Vec2(11, 14);
    };
    EXPECT_EQ(p.current(), 1) << c.name;
    EXPECT_TRUE(onShow(1) && !onShow(2) && !onShow(3)) << c.name;
    EXPECT_EQ(p.tab(1)->opacity(), 130) << c.name;
    // The selected tab is not ready; the others are.
    EXPECT_EQ(p.readyTabAt(WorldOf(p.tab(1))), 0) << c.name;
    EXPECT_EQ(p.readyTabAt(WorldOf(p.tab(3))), 3) << c.name;
    EXPECT_EQ(p.readyTabAt({900, 700}), 0) << c.name;

    EXPECT_EQ(p.pressTab(3), 1) << c.name;
    EXPECT_EQ(p.current(), 3) << c.name;
    EXPECT_TRUE(!onShow(1) && !onShow(2) && onShow(3)) << c.name;
    for (int t = 1; t <= 3; ++t) EXPECT_EQ(p.tab(t)->opacity(), t == 3 ? 130 : 255) << c.name << t;
    // The new list comes in from its bottom end and scrolls to its top.
    EXPECT_EQ(p.list(3)->innerY(), 0.0f) << c.name;
    rt.advance(0.6);
    EXPECT_FLOAT_EQ(p.list(3)->innerY(), 415.0f - 420.0f) << c.name;
  }
}

TEST_F(CategoryPickerTest, ChoicesGoThroughTheGateAndTheLock) {
  LockManage = true;
  picker.buildLists(panel, Spec(picker::ListHiding::Hidden), 3, 4);
  BuildLocked();
  EXPECT_FALSE(picker.isLocked(1, 1));
  EXPECT_TRUE(picker.isLocked(1, 2));
  EXPECT_TRUE(picker.isLocked(3, 4));

  struct Case {
    bool gate;
    int category, item;
    bool applied;
    bool popupOpens;
  };
  const Case cases[] = {
      {false, 1, 1, false, false},  // the scene's gate is shut
      {true, 1, 3, true, false},    // a free colour
      {true, 1, 2, false, true},    // a locked colour offers the video instead
  };
  for (const Case& c : cases) {
    applied.clear();
    gateOpen = c.gate;
    EXPECT_EQ(picker.choose(c.category, c.item), c.applied) << c.item;
    EXPECT_EQ(applied.size(), c.applied ? 1u : 0u) << c.item;
    if (c.applied) {
      EXPECT_EQ(applied.front(), std::make_pair(c.category, c.item));
    }
    EXPECT_EQ(!lock.isClosed(), c.popupOpens) << c.item;
  }
  // While the pop-up is open the selected list is disabled; it comes back once the pop-up closes.
  EXPECT_FALSE(picker.list(1)->isEnabled());
  ASSERT_TRUE(rt.runUntil([&] { return lock.popup()->opacity() == rewardlock::kOpen; }, 1));
  EXPECT_TRUE(lock.handleTouch(WorldOf(lock.yesButton())));  // the scene hands the lock every touch then
  EXPECT_FALSE(picker.isLocked(1, 2));
  EXPECT_EQ(VID_CHECK[150 + 10 * 1 + 2], 1);
  ASSERT_TRUE(rt.runUntil([&] { return lock.isClosed(); }, 1));
  EXPECT_TRUE(picker.list(1)->isEnabled());
  applied.clear();
  EXPECT_TRUE(picker.choose(1, 2));
  EXPECT_EQ(applied.size(), 1u);
}

TEST_F(CategoryPickerTest, WithoutALoadedVideoNothingIsLocked) {
  LockManage = false;
  picker.buildLists(panel, Spec(picker::ListHiding::Hidden), 3, 4);
  BuildLocked();
  for (int c = 1; c <= 3; ++c)
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(picker.isLocked(c, i)) << c << i;
}

TEST_F(CategoryPickerTest, ButtonsReportOnlyAFinishedTapOnTheSelectedList) {
  picker.buildLists(panel, Spec(picker::ListHiding::Hidden), 3, 4);
  picker.buttonTouched(picker.button(1, 3), eng::ui::TouchEventType::Began);
  picker.buttonTouched(picker.button(1, 3), eng::ui::TouchEventType::Canceled);
  picker.buttonTouched(picker.button(2, 3), eng::ui::TouchEventType::Ended);  // list 2 is not on show
  EXPECT_TRUE(applied.empty());
  picker.buttonTouched(picker.button(1, 3), eng::ui::TouchEventType::Ended);
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied.front(), std::make_pair(1, 3));
  // A real tap on a visible button reaches the picker through the button's listener.
  applied.clear();
  rt.tap(WorldOf(picker.button(1, 1)));
  rt.step();
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied.front(), std::make_pair(1, 1));
}

}  // namespace
