#include <gtest/gtest.h>

#include "engine/render/progress.h"
#include "engine/core/director.h"
#include "game/games/outdoor/sand_boxes.h"
#include "game/games/outdoor/sand_castle.h"
#include "outdoor_fixture.h"

using namespace eng;
using outdoor::SandBoxes;
using outdoortest::OutdoorFixture;

namespace {

constexpr Vec2 kShovelProbe{-200, 0};
constexpr Vec2 kBucketProbe{-150, 0};
constexpr Vec2 kS1{348, 331};

class SandBoxesTest : public OutdoorFixture {
 protected:
  void SetUp() override {
    OutdoorFixture::SetUp();
    EnterStage(1, stage);
  }
  Sprite* shovel() { return view->tool[SandBoxes::kShovel]; }
  Sprite* bucket() { return view->tool[SandBoxes::kBucket]; }

  void expectPoint(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.5) << what;
    EXPECT_NEAR(got.y, want.y, 0.5) << what;
  }

  // Plays the shovel part as the hints show it; afterwards the bucket's first hint is due.
  void digTheTrenches() {
    HintReport h = nextHint();
    ASSERT_EQ(h.kind, "move");
    expectPoint(h.worldPoints[0], SandBoxes::kToolPlace, "shovel");
    expectPoint(h.worldPoints[1], kS1, "trench 1");
    dragProbeThrough(h.worldPoints[0], {h.worldPoints[1]}, kShovelProbe);
    ASSERT_EQ(view->done[1], 1);
    EXPECT_EQ(shovel()->file(), "TQD_200621_V31Showel.png");
    // Three digs; the piles of each trench slide along it while growing.
    for (int k = 1; k <= 3; ++k) {
      h = nextHint();
      ASSERT_EQ(h.kind, "scale") << k;
      EXPECT_EQ(view->n, k);
      rt.tap(h.worldPoints[0]);
      EXPECT_TRUE(view->touchLock);
      rt.advance(2.1);
      EXPECT_FLOAT_EQ(stage->bar[k]->percentage(), 100) << k;
      EXPECT_FLOAT_EQ(stage->pileA[k]->scale(), 1.0f) << k;
      EXPECT_FLOAT_EQ(stage->pileB[k]->scale(), 1.0f) << k;
    }
    EXPECT_EQ(view->done[2], 1);
    EXPECT_EQ(view->n, 2);
  }

  // The step whose box is being filled.
  int pourStep() const {
    for (int k = SandBoxes::kFirstPourStep; k <= SandBoxes::kLastPourStep; ++k)
      if (!view->done[k]) return k;
    return 0;
  }

  SandBoxes* stage = nullptr;
};

}  // namespace

TEST_F(SandBoxesTest, PlaythroughFollowingTheHintsRebuildsAsTheCastleStage) {
  digTheTrenches();
  // The shovel goes home and leaves; the bucket and box 1 come in; input stays closed meanwhile.
  rt.advance(1.0);
  EXPECT_EQ(shovel()->file(), "TQD_200621_V31ShowelShd.png");
  EXPECT_TRUE(view->touchLock);

  // Six pours into four boxes, each from the pile the hint passes.
  int piles = 0;
  for (int pour = 1; pour <= 6; ++pour) {
    const HintReport h = nextHint();
    ASSERT_EQ(h.kind, "double-move") << pour;
    ASSERT_EQ(h.worldPoints.size(), 3u);
    expectPoint(h.worldPoints[0], SandBoxes::kToolPlace, "bucket");
    expectPoint(h.worldPoints[2], SandBoxes::kBoxPlace, "box");
    const int step = pourStep();
    Sprite* pile = stage->pileFor(step, view->n);
    expectPoint(h.worldPoints[1], pile->position(), "pile");
    EXPECT_EQ(stage->boxFor(step)->position(), SandBoxes::kBoxPlace) << pour;
    // The probe over the pile, then onto the upper half of the box.
    dragProbeThrough(h.worldPoints[0], {h.worldPoints[1], h.worldPoints[2] + Vec2{0, 40}}, kBucketProbe);
    EXPECT_FALSE(pile->isVisible()) << pour;
    ++piles;
    ASSERT_EQ(view->done[step], 1) << pour;
    EXPECT_EQ(bucket()->opacity(), 255);
  }
  EXPECT_EQ(piles, 6);
  for (int k = 1; k <= 3; ++k) EXPECT_FALSE(stage->pileA[k]->isVisible() || stage->pileB[k]->isVisible()) << k;
  EXPECT_EQ(stage->boxSand[1]->file(), "TQD_200621_V31B1BoxIn2.png");
  EXPECT_EQ(stage->boxSand[2]->file(), "TQD_200621_V31B2BoxIn2.png");

  // The last pour: the bucket back after 3.5 s, the scene rebuilt 1.5 s later, no hint on the way.
  EXPECT_EQ(RSCENENO, 1);
  ActivityView* old = view;
  const size_t hintCount = hints.size();
  ASSERT_TRUE(rt.runUntil([&] { return bucket()->file() == "TQD_200621_V31SupadiShd.png"; }, 4));
  EXPECT_EQ(bucket()->position(), SandBoxes::kToolPlace);
  EXPECT_EQ(RSCENENO, 4);
  const double back = rt.time();
  ASSERT_TRUE(rt.runUntil([&] { return runningView() != old; }, 2));
  EXPECT_NEAR(rt.time() - back, 1.5, 2.5 / 60);
  EXPECT_EQ(hints.size(), hintCount);
  ActivityView* fresh = runningView();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(RSCENENO, 4);
  EXPECT_NE(dynamic_cast<outdoor::SandCastle*>(fresh->stage()), nullptr) << "the castle stage, no menu between";
  EXPECT_EQ(Director::get().runningScene()->layerClassName(), "ActivityView");
  EXPECT_EQ(fresh->n, 1);
  EXPECT_TRUE(fresh->touchLock);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(fresh->done[k], 0) << k;
  EXPECT_EQ(fresh->backdrop.background->file(), "TQD_200621_V31BGB.png");
  EXPECT_TRUE(missingAssets.empty()) << missingAssets.front();
}

TEST_F(SandBoxesTest, FullBucketDroppedShortStaysFullAndIsHintedStraightToTheBox) {
  digTheTrenches();
  HintReport h = nextHint();
  ASSERT_EQ(h.kind, "double-move");
  Sprite* pile = stage->pileFor(pourStep(), view->n);
  dragProbeThrough(h.worldPoints[0], {h.worldPoints[1], {800, 600}}, kBucketProbe);
  EXPECT_FALSE(pile->isVisible());
  EXPECT_EQ(bucket()->opacity(), 254);
  EXPECT_EQ(view->done[3], 0);
  h = nextHint(1);
  EXPECT_EQ(bucket()->position(), SandBoxes::kToolPlace);
  EXPECT_EQ(bucket()->file(), "TQD_200621_V31SupadiShd.png");
  EXPECT_EQ(bucket()->opacity(), 254);
  ASSERT_EQ(h.kind, "move");
  expectPoint(h.worldPoints[0], SandBoxes::kToolPlace, "bucket");
  expectPoint(h.worldPoints[1], SandBoxes::kBoxPlace, "box");
  // Carried on from there, the full bucket fills box 1 without another pile.
  dragProbeThrough(h.worldPoints[0], {h.worldPoints[1] + Vec2{0, 40}}, kBucketProbe);
  EXPECT_EQ(view->done[3], 1);
  EXPECT_EQ(bucket()->opacity(), 255);
  EXPECT_TRUE(stage->pileA[3]->isVisible());
}

TEST_F(SandBoxesTest, ShovelReleasedShortGoesBackToWhereItWasPicked) {
  HintReport h = nextHint();
  dragProbeThrough(h.worldPoints[0], {{900, 500}}, kShovelProbe);
  EXPECT_EQ(view->held[1], 0);
  EXPECT_EQ(view->returning, 1);
  rt.touchDown({600, 600});  // a second release while it flies starts no second return
  rt.touchUp({600, 600});
  EXPECT_EQ(shovel()->numberOfRunningActions(), 1);
  const HintReport again = nextHint(1);
  EXPECT_EQ(shovel()->position(), SandBoxes::kToolPlace);
  EXPECT_EQ(shovel()->file(), "TQD_200621_V31ShowelShd.png");
  ASSERT_EQ(again.kind, "move");
  expectPoint(again.worldPoints[1], kS1, "trench 1");
  EXPECT_EQ(view->done[1], 0);
}
