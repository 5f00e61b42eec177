#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/ui/scroll_view.h"
#include "game/games/outdoor/sand_castle.h"
#include "outdoor_fixture.h"

using namespace eng;
using outdoor::SandCastle;
using outdoortest::OutdoorFixture;

namespace {

constexpr Vec2 kBoxArrives{435, 95};
// Box n goes onto place n; box 4 is used twice, the second time for place 5.
constexpr Vec2 kPlaceOfRound[5] = {{515, 307}, {515, 397}, {515, 497}, {400, 440}, {625, 440}};
constexpr int kBoxOfRound[5] = {1, 2, 3, 4, 4};
constexpr Vec2 kPanelOpen{955, 350};

class SandCastleTest : public OutdoorFixture {
 protected:
  void SetUp() override {
    OutdoorFixture::SetUp();
    EnterStage(4, stage);
  }

  // Drags the current box from where the hint starts onto `to` and lifts the finger there.
  void dragBox(Vec2 from, Vec2 to) { dragProbeThrough(from, {to}, {0, 0}); }

  // Places and lifts the five boxes as the hints show; the panel is then on its way in.
  void buildTheCastle() {
    for (int round = 0; round < 5; ++round) {
      SCOPED_TRACE(round + 1);
      const int boxNo = kBoxOfRound[round];
      HintReport h = nextHint();
      ASSERT_EQ(h.kind, "move");
      expectPoint(h.worldPoints[0], kBoxArrives, "box");
      expectPoint(h.worldPoints[1], kPlaceOfRound[round], "place");
      ASSERT_EQ(view->tool[SandCastle::kBox], stage->box[boxNo]);
      EXPECT_TRUE(stage->boxSand[boxNo]->isVisible()) << "every box comes full";
      dragBox(h.worldPoints[0], h.worldPoints[1]);
      ASSERT_EQ(view->done[1], 1);
      h = nextHint();
      ASSERT_EQ(h.kind, "scale");
      expectPoint(h.worldPoints[0], kPlaceOfRound[round], "box on its place");
      EXPECT_EQ(stage->box[boxNo]->file(), "TQD_200621_V31B" + std::to_string(boxNo) + "Box2.png");
      EXPECT_FALSE(stage->boxSand[boxNo]->isVisible());
      EXPECT_TRUE(stage->place[round + 1]->isVisible());
      rt.tap(h.worldPoints[0]);
      EXPECT_TRUE(view->touchLock);
      rt.advance(1.05);  // lifted by its own height, then off upwards
      EXPECT_EQ(stage->box[boxNo]->file(), "TQD_200621_V31B" + std::to_string(boxNo) + "Box1.png");
      EXPECT_NEAR(stage->box[boxNo]->positionY(), kPlaceOfRound[round].y + stage->box[boxNo]->contentSize().height, 1);
    }
  }

  // The panel is in and its list scrolled up after the last box.
  void openThePanel() {
    buildTheCastle();
    const size_t shown = hints.size();
    ASSERT_TRUE(rt.runUntil([&] { return !view->touchLock; }, 3));
    EXPECT_EQ(hints.size(), shown) << "no hand over the decorations";
    EXPECT_EQ(view->done[2], 1);
    EXPECT_EQ(view->n, 1);
    EXPECT_EQ(stage->panel->position(), kPanelOpen);
    rt.advance(1.1);
    EXPECT_FLOAT_EQ(stage->decorations.list(1)->innerY(), 430 - 1650) << "scrolled to the top";
  }

  void placeDecoration(int k) { tapInList(stage->decorations.list(1), stage->decorations.button(1, k)); }

  SandCastle* stage = nullptr;
};

}  // namespace

TEST_F(SandCastleTest, PlayedByItsHintsThroughAllFifteenDecorationsToTheClayCastles) {
  openThePanel();
  EXPECT_FALSE(stage->decorations.list(1)->isScrolling());
  // Decorations go on in any order; the completion comes with the fourth.
  const int order[15] = {15, 1, 9, 3, 2, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14};
  for (int i = 0; i < 15; ++i) {
    const int k = order[i];
    SCOPED_TRACE(k);
    ASSERT_EQ(stage->decoration[k]->scale(), 0.0f);
    placeDecoration(k);
    EXPECT_EQ(stage->decoration[k]->scale(), 1.0f);
    EXPECT_EQ(stage->decorations.button(1, k)->opacity(), 150);
    EXPECT_FALSE(stage->decorations.button(1, k)->isEnabled());
    EXPECT_EQ(view->n, i + 2);
    if (i == 3) {
      EXPECT_NE(view->nextButton->position(), Vec2(960, 700));
      rt.advance(2.1);
      EXPECT_EQ(view->nextButton->position(), Vec2(960, 700)) << "the next button 2 s after the fourth";
    }
    if (i < 14) {
      rt.advance(1.6);
      EXPECT_EQ(stage->panel->position(), kPanelOpen) << "the panel stays while decorations are left";
    }
  }
  rt.advance(1.6);
  EXPECT_GT(stage->panel->positionX(), 1024) << "the panel leaves after the fifteenth";
  // Decoration k at its place: flags at their own places, the others on castle places.
  expectPoint(stage->decoration[2]->position(), {543, 613}, "flag 2");
  expectPoint(stage->decoration[6]->position(), {625, 440}, "decoration 6 on place 5");
  expectPoint(stage->decoration[13]->position(), {515, 307}, "decoration 13 on place 1");
  EXPECT_TRUE(missingAssets.empty()) << missingAssets.front();

  rt.tap(view->nextButton->position());
  EXPECT_EQ(RSCENENO, 2);
  EXPECT_EQ(LEVEL_NO, 3);
  rt.step();
  EXPECT_EQ(Director::get().runningScene()->layerClassName(), "LoadingScreen");
}

TEST_F(SandCastleTest, BoxDroppedOffItsPlaceGoesBackToWhereItWasPicked) {
  const HintReport h = nextHint();
  dragProbeThrough(h.worldPoints[0], {{800, 95}, {800, 600}}, {0, 0});  // around the castle
  EXPECT_EQ(view->done[1], 0);
  EXPECT_EQ(view->held[1], 0);
  const HintReport again = nextHint(1);
  EXPECT_EQ(stage->box[1]->position(), kBoxArrives);
  ASSERT_EQ(again.kind, "move");
  expectPoint(again.worldPoints[1], kPlaceOfRound[0], "place 1 again");
  // On another place's shape it does not stick either.
  dragProbeThrough(kBoxArrives, {{150, 95}, {150, 557}, kPlaceOfRound[2] + Vec2{0, 60}}, {0, 0});
  EXPECT_EQ(view->done[1], 0);
  nextHint(1);
  EXPECT_EQ(stage->box[1]->position(), kBoxArrives);
  EXPECT_FALSE(stage->place[1]->isVisible());
}

TEST_F(SandCastleTest, EachDecorationButtonWorksOnce) {
  openThePanel();
  placeDecoration(2);
  ASSERT_EQ(view->n, 2);
  placeDecoration(2);
  EXPECT_EQ(view->n, 2) << "a used button reports nothing";
  EXPECT_EQ(stage->decorations.button(1, 2)->opacity(), 150);
  // While input is locked a free button does nothing either.
  view->touchLock = true;
  placeDecoration(3);
  EXPECT_EQ(stage->decoration[3]->scale(), 0.0f);
  EXPECT_EQ(view->n, 2);
}
