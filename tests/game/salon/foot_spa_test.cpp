// The foot spa played on the headless runtime: the whole sub-level following the hints, every tool
// released short of the legs, and the points where it differs from the hand spa (the opening
// rectangle, the slots reused by the second shower and towel, the water shown again, the toes).
#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/particles/particle_system.h"
#include "game/games/salon/foot_spa_table.h"
#include "tests/game/salon/salon_fixture.h"

namespace salontest {
namespace {

using salon::kNails;

class FootSpaTest : public SalonFixture {
 protected:
  void SetUp() override {
    SalonFixture::SetUp();
    PlayFeet();
    Enter(3);
    ASSERT_NE(spa, nullptr);
  }
  eng::Node* GirlOverlay(const std::string& prefix) const {
    for (const auto& c : view->girl->children())
      if (c->imageFile().rfind(prefix, 0) == 0) return c.get();
    return nullptr;
  }

  // Steps 1..6 on the legs, the nail brush on the toes, the clipper placed.
  void PlayLegsAndToes() {
    OpenPopup();
    for (int k = 1; k <= 6; ++k) PlayRubStep(k, 55, 4);
    PlayRubStep(7, 11, 12);
    PlayRubStep(8, 3, 2);
  }
};

TEST_F(FootSpaTest, FullPlaythroughFollowingTheHints) {
  EXPECT_FALSE(view->chair->isVisible());
  EXPECT_FALSE(view->table->isVisible());
  EXPECT_NEAR(view->girl->scale(), 0.45f, 0.0025f);  // she breathes
  OpenPopup();
  for (int k = 1; k <= 3; ++k) PlayRubStep(k, 55, 4);
  // The column now shows slot 4 at the top and slots 2 and 3 (used) below it.
  ASSERT_TRUE(rt.runUntil([&] { return N().slots[4]->scale() == 1.0f && N().slots[1]->scale() == 0.0f; }, 3));
  EXPECT_EQ(N().slots[2]->scale(), 1.0f);
  EXPECT_EQ(N().slots[3]->scale(), 1.0f);
  EXPECT_EQ(N().slots[4]->opacity(), salon::kSlotReady);
  EXPECT_EQ(N().slots[2]->opacity(), salon::kSlotUsed);
  EXPECT_EQ(N().slots[3]->opacity(), salon::kSlotUsed);
  for (int leg = 0; leg < 2; ++leg) {
    EXPECT_FALSE(Limb(leg, salon::kSoapDirt)->isVisible()) << leg;
    EXPECT_FALSE(Limb(leg, salon::kBubbles)->isVisible()) << leg;
    // Dry again, the water is shown at opacity 0 so that the second shower can raise it.
    EXPECT_TRUE(Limb(leg, salon::kWater)->isVisible()) << leg;
    EXPECT_EQ(Limb(leg, salon::kWater)->opacity(), 0) << leg;
  }

  PlayRubStep(4, 55, 4);
  for (int leg = 0; leg < 2; ++leg) EXPECT_FALSE(Limb(leg, salon::kDust)->isVisible()) << leg;
  // The second shower is slot 2 again; slot 3 waits, used, until its step is next.
  ASSERT_TRUE(rt.runUntil([&] { return N().slots[2]->opacity() == salon::kSlotReady; }, 2));
  EXPECT_EQ(N().slots[3]->opacity(), salon::kSlotUsed);
  PlayRubStep(5, 55, 4);
  ASSERT_TRUE(rt.runUntil([&] { return N().slots[3]->opacity() == salon::kSlotReady; }, 2));
  PlayRubStep(6, 55, 4);
  for (int leg = 0; leg < 2; ++leg) {
    EXPECT_FALSE(Limb(leg, salon::kMask)->isVisible()) << leg;
    EXPECT_FALSE(Limb(leg, salon::kWater)->isVisible()) << leg;
    EXPECT_FALSE(N().water[leg]->isVisible()) << leg;
  }
  // Slots 5 and 6 replace the column.
  ASSERT_TRUE(rt.runUntil([&] { return N().slots[5]->scale() == 1.0f && N().slots[4]->scale() == 0.0f; }, 3));
  EXPECT_EQ(N().slots[6]->scale(), 1.0f);
  EXPECT_EQ(N().slots[2]->scale(), 0.0f);

  PlayRubStep(7, 11, 12);
  for (int toe = 0; toe < kNails; ++toe) EXPECT_FALSE(Nail(toe, salon::kNailDirt)->isVisible()) << toe;
  PlayRubStep(8, 3, 2);
  ClipAll();
  for (int toe = 0; toe < kNails; ++toe) EXPECT_FALSE(Nail(toe, salon::kLongNail)->isVisible()) << toe;

  TapColour(5);
  PaintAll();
  TapColour(2);
  PaintAll();
  for (int toe = 0; toe < kNails; ++toe) {
    EXPECT_EQ(Nail(toe, salon::kFinalColour)->opacity(), 255) << toe;
    EXPECT_EQ(Nail(toe, salon::kFinalColour)->file(), "TQD_200621_V53NailClr2" + std::to_string(toe % 5 + 1) + ".png");
  }

  ASSERT_TRUE(rt.runUntil([&] { return view->doneButton->scale() > 0.9f; }, 3));
  rt.tap(WorldOf(view->doneButton));
  rt.step();
  EXPECT_TRUE(view->done[10]);
  rt.advance(1.0);
  EXPECT_EQ(N().popup->scale(), 0.0f);
  // The small girl shows the painted toes and no dust.
  ASSERT_NE(GirlOverlay("TQD_200621_V53LegPnlDust"), nullptr);
  EXPECT_FALSE(GirlOverlay("TQD_200621_V53LegPnlDust")->isVisible());
  eng::Node* colour = GirlOverlay("TQD_200621_V53LegPnlClr");
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(colour->imageFile(), "TQD_200621_V53LegPnlClr2.png");
  EXPECT_EQ(colour->scale(), 1.0f);
  EXPECT_TRUE(missingAssets.empty()) << ::testing::PrintToString(missingAssets);

  rt.advance(1.1);
  const Vec2 next = WorldOf(view->nextButton);
  ASSERT_EQ(view->nextButton->position(), Vec2(960, 700));
  rt.touchDown(next);
  EXPECT_TRUE(view->leaving);
  EXPECT_EQ(RSCENENO, 4);
  EXPECT_EQ(LEVEL_NO, 5);
  rt.touchUp(next);
  rt.step();
  EXPECT_EQ(eng::Director::get().runningScene()->layerClassName(), "LoadingScreen");
}

TEST_F(FootSpaTest, EveryToolReleasedShortGoesHomeAndTheSameHintReturns) {
  using namespace salon::foot;
  struct Case {
    int step;
    int tool;
    int slot;  // 0: the brush rests at (450, 450)
  };
  const Case cases[] = {{1, kSponge, 1}, {2, kShower, 2}, {3, kTowel, 3},     {4, kCream, 4},
                        {5, kShower, 2}, {6, kTowel, 3},  {7, kNailBrush, 5}, {8, kClipper, 6},
                        {10, kPolishBrush, 0}};
  OpenPopup();
  for (const Case& c : cases) {
    if (c.step == 10) {
      ClipAll();
      TapColour(3);
    }
    ASSERT_TRUE(WaitUnlocked()) << c.step;
    const HintReport before = hint;
    ASSERT_EQ(before.kind, "move") << c.step;
    rt.touchDown(before.worldPoints.at(0));
    rt.step();
    ASSERT_TRUE(view->held[c.step]) << c.step;
    Rub({150, 650}, 4);  // far from the legs and the toes
    rt.touchUp({150, 650});
    rt.step();
    EXPECT_FALSE(view->held[c.step]) << c.step;
    EXPECT_FALSE(view->done[c.step]) << c.step;
    EXPECT_FALSE(view->loopSound.playing()) << c.step;
    if (c.slot) {
      EXPECT_TRUE(rt.runUntil([&] { return Tool(c.tool)->position() == kParkPosition; }, 1)) << c.step;
      EXPECT_TRUE(rt.runUntil([&] { return N().slots[c.slot]->opacity() == salon::kSlotReady; }, 1)) << c.step;
    } else {
      EXPECT_TRUE(rt.runUntil([&] { return Tool(c.tool)->position() == Vec2(450, 450); }, 1)) << c.step;
      EXPECT_EQ(Tool(c.tool)->rotation(), 0.0f) << c.step;
    }
    ASSERT_TRUE(WaitUnlocked()) << c.step;
    EXPECT_EQ(hint.kind, before.kind) << c.step;
    EXPECT_EQ(hint.worldPoints, before.worldPoints) << c.step;
    if (c.step <= 6) PlayRubStep(c.step, 55, 4);
    if (c.step == 7) PlayRubStep(7, 11, 12);
    if (c.step == 8) PlayRubStep(8, 3, 2);
  }
}

TEST_F(FootSpaTest, OnlyTheFeetRectangleOpensTheCloseUp) {
  ASSERT_TRUE(WaitUnlocked());
  EXPECT_EQ(hint.kind, "scale");
  EXPECT_EQ(hint.worldPoints.at(0), Vec2(505, 60));
  for (Vec2 outside : {Vec2(425, 60), Vec2(585, 60), Vec2(505, 140), Vec2(512, 300)}) {
    rt.tap(outside);
    rt.step();
    EXPECT_FALSE(view->done[0]) << outside.x << "," << outside.y;
  }
  // The rectangle reaches below the screen's bottom edge: a tap on the very edge still opens it.
  rt.tap({432, 0});
  rt.step();
  EXPECT_TRUE(view->done[0]);
}

TEST_F(FootSpaTest, ClipperWalksThreeUnitsLowerForEachFurtherToe) {
  PlayLegsAndToes();
  eng::Sprite* clipper = Tool(salon::foot::kClipper);
  ASSERT_TRUE(WaitUnlocked());
  EXPECT_EQ(clipper->position(), Vec2(524, 34));
  EXPECT_EQ(view->stepCounter, 1);
  for (int toe = 2; toe <= 6; ++toe) {
    rt.tap(WorldOf(clipper));
    EXPECT_FALSE(Nail(toe - 2, salon::kLongNail)->isVisible()) << toe;
    ASSERT_TRUE(WaitUnlocked());
    // Toe m of its leg: 118 below the toe point, less 3 for each toe number.
    const int m = (toe - 1) % 5 + 1;
    const Vec2 pt = N().nailPoints[toe - 1]->position();
    EXPECT_EQ(clipper->position(), Vec2(pt.x + 15, pt.y - 118 + 3 * m)) << toe;
  }
  EXPECT_EQ(view->stepCounter, 6);
}

}  // namespace
}  // namespace salontest
