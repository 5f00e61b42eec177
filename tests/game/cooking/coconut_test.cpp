// The decorated coconut dish played through the headless runtime the way a child follows the hints.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/director.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton_node.h"
#include "game/games/cooking/dish_coconut.h"
#include "game/shell/globals.h"
#include "game/shell/scene_kit.h"
#include "tests/game/cooking/cooking_fixture.h"
#include "tests/game/cooking/dish_tips.h"

using namespace cookingtest;
using namespace coconut;
using eng::Vec2;

namespace {

// Per coconut: the tap that opens it, the knife, five cuts, three decorations, the tap that
// closes the board and the drink.
constexpr int kTurnsPerCoconut = 1 + 1 + 5 + 3 + 1 + 1;
const Vec2 kTableCoconuts[5] = {{128, 274}, {239, 270}, {169, 246}, {121, 217}, {237, 218}};

class CoconutTest : public CookingFixture {
 protected:
  void SetUp() override {
    CookingFixture::SetUp();
    iPhone5 = OnPhone();
    tips = kCoconutTips;
    Open(6);
  }
  virtual bool OnPhone() const { return false; }
  void FollowTurns(int n) {
    for (int i = 0; i < n; ++i) {
      ASSERT_TRUE(AwaitTurn()) << "stuck at turn " << i << ", step " << scene->NextStep();
      ASSERT_TRUE(hint.has_value()) << "no hint at turn " << i << ", step " << scene->NextStep();
      Follow(*hint);
    }
  }
  int CoconutsLeft() {
    int n = 0;
    for (int i = 1; i <= 5; ++i) n += El(TableCoconut(i))->isVisible() ? 1 : 0;
    return n;
  }
};

TEST_F(CoconutTest, AllFiveCoconutsByTheHintsThenNothingMore) {
  EXPECT_EQ(static_cast<eng::Sprite*>(scene->table())->imageFile(), "TQD_200621_V26Table.png");
  EXPECT_EQ(scene->girl()->position(), Vec2(512, -350));
  for (int c = 1; c <= 5; ++c) {
    FollowTurns(kTurnsPerCoconut);
    ASSERT_TRUE(AwaitTurn());
    EXPECT_EQ(CoconutsLeft(), 5 - c);
    EXPECT_EQ(timesPlayed("Level Complete particle.mp3"), size_t(c)) << "a cheer after each drink";
  }
  EXPECT_EQ(timesPlayed("common_KnifeCutSnd.mp3"), 25u);
  EXPECT_EQ(timesPlayed("common_DrinkSnd.mp3"), 5u);
  // No sixth coconut: no hint, and a tap anywhere on the table opens nothing.
  EXPECT_EQ(HintSprite(), nullptr);
  for (Vec2 at : kTableCoconuts) {
    rt.tap(at);
    EXPECT_EQ(scene->done(0), 0);
    EXPECT_EQ(scene->touchLock, 0);
  }
  EXPECT_EQ(El(kBoard)->scale(), 0);
  EXPECT_TRUE(missing.empty()) << "missing asset: " << missing.front();

  // The last dish's next button ends the tour: through the loading screen to the activity selection.
  eng::Node* next = scene->nextButton();
  ASSERT_EQ(next->position(), scenekit::NextButtonPlace(true));
  rt.tap(next->position());
  EXPECT_EQ(RSCENENO, 1);
  EXPECT_EQ(LEVEL_NO, 7);
  EXPECT_EQ(eng::Director::get().runningScene()->layerClassName(), "LoadingScreen");
  EXPECT_TRUE(rt.runUntil([&] { return eng::Director::get().runningScene()->layerClassName() == "LevelScreen"; }, 10));
}

// The knife needs exactly five taps: before the fifth it steps left by (-80, -10) after each cut,
// and to (270, 345) before the last; each tap takes one layer off; a tap during a cut is ignored.
TEST_F(CoconutTest, TheCoconutOpensOnlyByFiveKnifeTaps) {
  PlayUntil(2);
  EXPECT_EQ(El(kKnife)->position(), Vec2(380, 300));
  const Vec2 after[4] = {{300, 290}, {220, 280}, {140, 270}, {270, 345}};
  for (int tap = 1; tap <= 5; ++tap) {
    TurnOf(2);
    rt.tap(El(kKnife)->position());
    rt.advance(0.5);
    rt.tap(El(kKnife)->position());  // while it cuts: nothing
    rt.advance(0.6);
    EXPECT_EQ(timesPlayed("common_KnifeCutSnd.mp3"), size_t(tap));
    ASSERT_TRUE(AwaitTurn());
    for (int layer = 1; layer <= 5; ++layer)
      EXPECT_EQ(El(kLayer1 + layer - 1)->position().y < 0, layer <= tap) << "layer " << layer << " after tap " << tap;
    if (tap < 5) {
      EXPECT_EQ(scene->NextStep(), 2) << "after tap " << tap;
      EXPECT_EQ(El(kKnife)->position(), after[tap - 1]) << "after tap " << tap;
      EXPECT_FLOAT_EQ(El(kKnife)->rotation(), 0);
    }
  }
  EXPECT_EQ(scene->NextStep(), 3);
  EXPECT_EQ(El(kTray)->position(), Vec2(724, 68));
  EXPECT_LT(El(kKnife)->position().y, 0) << "the knife has left";
}

// Decorations go on in any order; the board closes only by a tap on the coconut once all three
// are on; the next coconut starts bare.
TEST_F(CoconutTest, DecorationsInAnyOrderThenTheBoardClosesAndTheNextCoconutIsBare) {
  PlayUntil(3);
  const Vec2 target{390, 410};
  // Items 2 and 3 lie almost on one another on the tray: 2 comes first there.
  for (int item : {2, 1}) {
    TurnOf(3);
    eng::Node* onTray = El(kTrayItem1 + item - 1);
    const Vec2 at = scene->convertToNodeSpace(onTray->parent()->convertToWorldSpace(onTray->position()));
    rt.drag(at, target - Vec2{25, 75}, 0.5);
    ASSERT_EQ(scene->tally, item);
    rt.advance(0.6);
    EXPECT_TRUE(El(kCloseUpDecoration1 + item - 1)->isVisible()) << "decoration " << item;
    EXPECT_FALSE(onTray->isVisible());
  }
  TurnOf(3);
  rt.tap(El(kCloseUp)->position());  // not yet: one decoration left
  EXPECT_EQ(scene->done(4), 0);
  EXPECT_EQ(El(kBoard)->scale(), 1);
  Follow(*hint);  // the last one, from the tray
  EXPECT_EQ(scene->tally, 3);
  TurnOf(4);
  EXPECT_LT(El(kTray)->position().y, 0) << "the empty tray has left";
  Follow(*hint);
  EXPECT_EQ(scene->done(4), 1);
  rt.advance(1);
  EXPECT_EQ(El(kBoard)->scale(), 0);
  EXPECT_TRUE(El(kDrink)->isVisible());
  EXPECT_EQ(El(kDrink)->position(), Vec2(538, 245));
  PlayUntil(0);
  for (int d = 0; d < 3; ++d) {
    EXPECT_FALSE(El(kCloseUpDecoration1 + d)->isVisible()) << "decoration " << d + 1;
    EXPECT_TRUE(El(kTrayItem1 + d)->isVisible()) << "tray item " << d + 1;
  }
  EXPECT_FALSE(El(kDrink)->isVisible());
  EXPECT_EQ(CoconutsLeft(), 4);
}

// On the phone layout (the layer narrowed) a coconut still plays through by its hints to the cheer.
class CoconutPhoneTest : public CoconutTest {
 protected:
  bool OnPhone() const override { return true; }
};

TEST_F(CoconutPhoneTest, ACoconutPlaysThroughFollowingTheHints) {
  EXPECT_FLOAT_EQ(scene->scaleX(), 0.8f);
  FollowTurns(kTurnsPerCoconut);
  EXPECT_TRUE(rt.runUntil([&] { return CountChildrenShowing("PC_Particle") == 3; }, 10));
  EXPECT_EQ(CoconutsLeft(), 4);
}

}  // namespace
