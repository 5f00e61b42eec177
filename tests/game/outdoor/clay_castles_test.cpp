/*
 * Plays the clay castle stage: clay is scooped with a bucket, poured into a mould, pressed onto a
 * place and lifted off, four times over, and then each castle is finished with a tap. makeCastle
 * goes through one full round by the hints and leaves both tools at home, so rounds can follow
 * each other and later phases can be reached. Progress is read from the view's done flags and n.
 * Other tests break a round off, or tap twice, to show that nothing is lost or counted again.
 */
#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "game/games/outdoor/clay_castles.h"
#include "outdoor_fixture.h"

using namespace eng;
using outdoor::ClayCastles;
using outdoortest::OutdoorFixture;

namespace {

// The bucket works 150 to the left of the finger, so to pour at (590, 220) the finger goes to
// (740, 220).
constexpr Vec2 kBucketProbe{-150, 0};
constexpr Vec2 kBucketHome{860, 100};
constexpr Vec2 kMouldHome{590, 165};
constexpr Vec2 kInTheMould{590, 220};  // the middle of the rectangle a full bucket is poured over
// Lumps and castle places are indexed from 0 here, while the stage counts them from 1.
constexpr Vec2 kLumps[4] = {{234, 86}, {298, 95}, {259, 120}, {323, 126}};
constexpr Vec2 kCastles[4] = {{195, 350}, {410, 350}, {625, 350}, {835, 350}};

class ClayCastlesTest : public OutdoorFixture {
 protected:
  void SetUp() override {
    OutdoorFixture::SetUp();
    // Every test starts on a freshly built stage 2, and stage is valid from here on.
    EnterStage(2, stage);
  }
  Sprite* bucket() { return view->tool[ClayCastles::kBucket]; }
  Sprite* mould() { return view->tool[ClayCastles::kMould]; }

  // One castle as the hints show it: scoop, pour, press, lift.
  void makeCastle(int n) {
    SCOPED_TRACE(n);
    HintReport h = nextHint();
    ASSERT_EQ(h.kind, "double-move");
    expectPoint(h.worldPoints[0], kBucketHome, "bucket");
    expectPoint(h.worldPoints[1], kLumps[n - 1], "clay lump");
    expectPoint(h.worldPoints[2], kMouldHome, "mould");
    // One touch does both: passing the lump fills the bucket, and letting go over the mould starts
    // the pour.
    dragProbeThrough(h.worldPoints[0], {h.worldPoints[1], kInTheMould}, kBucketProbe);
    EXPECT_FALSE(stage->lump[n]->isVisible());
    ASSERT_EQ(view->done[1], 1);
    // The bucket's opacity tells its state: 254 while it holds clay, 255 when empty.
    EXPECT_EQ(bucket()->opacity(), 255);
    // The pour: the mould fills over 2 s; the bucket is home 3.5 s after the drop.
    rt.advance(2.6);
    EXPECT_EQ(stage->mouldClay->opacity(), 255);
    EXPECT_FLOAT_EQ(stage->bucketClay->scale(), 0.0f);

    // 2.6 s of the pour are over, so the bucket needs about another 0.9 s before the next hint can
    // come.
    h = nextHint(2);
    ASSERT_EQ(h.kind, "move");
    EXPECT_EQ(bucket()->position(), kBucketHome);
    EXPECT_EQ(bucket()->file(), "TQD_200621_V31SupadiShd.png");
    expectPoint(h.worldPoints[0], kMouldHome, "mould");
    expectPoint(h.worldPoints[1], kCastles[n - 1], "castle place");
    // A press without a move checks the shadow. The release sends the mould home, and the real
    // drag has to wait for the hint that follows.
    rt.touchDown(h.worldPoints[0]);
    rt.step();
    EXPECT_FALSE(stage->mouldShadow->isVisible()) << "the shadow stays behind while the mould is carried";
    rt.touchUp(h.worldPoints[0]);
    nextHint(1);
    dragProbeThrough(h.worldPoints[0], {h.worldPoints[1]}, {0, 0});
    ASSERT_EQ(view->done[2], 1);

    h = nextHint();
    ASSERT_EQ(h.kind, "scale");
    expectPoint(h.worldPoints[0], kCastles[n - 1], "mould on the place");
    EXPECT_EQ(mould()->file(), "TQD_200621_V32BucketB.png");
    EXPECT_TRUE(stage->castle[n]->isVisible());
    EXPECT_EQ(stage->mouldClay->opacity(), 0);
    // The tap lifts the mould off; its picture changes after about a second, and a second later it
    // is home.
    rt.tap(h.worldPoints[0]);
    rt.advance(1.05);
    EXPECT_EQ(mould()->file(), "TQD_200621_V32BucketF.png");
    rt.advance(1.0);
    EXPECT_EQ(mould()->position(), kMouldHome);
    EXPECT_TRUE(stage->mouldShadow->isVisible());
  }

  ClayCastles* stage = nullptr;
};

}  // namespace

TEST_F(ClayCastlesTest, PlayedByItsHintsToTheBoat) {
  for (int n = 1; n <= 4; ++n) makeCastle(n);
  EXPECT_EQ(view->done[3], 1);
  // Counting starts again at 1 for the finishing phase.
  EXPECT_EQ(view->n, 1);
  // The mould and the bucket leave; input reopens 1 s after the mould is back.
  EXPECT_TRUE(view->touchLock);
  const HintReport first = nextHint(1.1);
  EXPECT_LT(mould()->positionY(), 0);
  EXPECT_GT(bucket()->positionX(), 1024);
  // The castles are finished in any order: one tapped first, then the hints' choice.
  ASSERT_EQ(first.kind, "scale");
  expectPoint(first.worldPoints[0], kCastles[0], "first castle");
  // The hint points at castle 1, but castle 3 is tapped, so the stage must follow the tap and not
  // its own suggestion.
  rt.tap(kCastles[2]);
  EXPECT_TRUE(view->touchLock);
  rt.advance(0.55);
  EXPECT_EQ(stage->castle[3]->opacity(), 0);
  ASSERT_NE(stage->finished[3], nullptr);
  // The finished picture sits 50 lower than the castle it replaces: castle 3 at (625, 350) gives
  // (625, 300).
  expectPoint(stage->finished[3]->position(), kCastles[2] + Vec2{0, -50}, "finished castle");
  // One castle is done already, so three more hints complete the four.
  for (int k = 0; k < 3; ++k) {
    const HintReport h = nextHint();
    ASSERT_EQ(h.kind, "scale");
    rt.tap(h.worldPoints[0]);
  }
  rt.advance(0.6);
  EXPECT_EQ(view->done[4], 1);
  for (int i = 1; i <= 4; ++i) EXPECT_NE(stage->finished[i], nullptr) << i;
  rt.advance(2.0);
  ASSERT_EQ(view->nextButton->position(), Vec2(960, 700));
  EXPECT_TRUE(missingAssets.empty()) << missingAssets.front();
  rt.tap(view->nextButton->position());
  EXPECT_EQ(RSCENENO, 3);
  EXPECT_EQ(LEVEL_NO, 3);
  rt.step();
  EXPECT_EQ(Director::get().runningScene()->layerClassName(), "LoadingScreen");
}

TEST_F(ClayCastlesTest, FullBucketDroppedOffTheMouldStaysFullAndGoesHome) {
  HintReport h = nextHint();
  // The bucket is filled at the first lump and then let go at (400, 500), well away from the
  // mould.
  dragProbeThrough(h.worldPoints[0], {kLumps[0], {400, 500}}, kBucketProbe);
  EXPECT_EQ(bucket()->opacity(), 254);
  EXPECT_EQ(view->done[1], 0);
  h = nextHint(1);
  EXPECT_EQ(bucket()->position(), kBucketHome);
  EXPECT_EQ(bucket()->opacity(), 254);
  ASSERT_EQ(h.kind, "move") << "a full bucket is hinted straight to the mould";
  expectPoint(h.worldPoints[1], kMouldHome, "mould");
  dragProbeThrough(h.worldPoints[0], {kInTheMould}, kBucketProbe);
  // Poured without another scoop, so the clay from the first attempt was kept.
  EXPECT_EQ(view->done[1], 1);
  // The second lump is untouched: a failed drop costs no extra clay.
  EXPECT_TRUE(stage->lump[2]->isVisible());
}

TEST_F(ClayCastlesTest, MouldReleasedShortGoesHomeAndShowsItsShadowAgain) {
  // One finished round first, so the rest checks lump, castle and place number 2.
  makeCastle(1);
  HintReport h = nextHint();
  dragProbeThrough(h.worldPoints[0], {kLumps[1], kInTheMould}, kBucketProbe);
  // The bucket gets home only 3.5 s after the drop, so the usual second would be too short.
  h = nextHint(4);
  ASSERT_EQ(h.kind, "move");
  dragProbeThrough(kMouldHome, {{900, 600}}, {0, 0});
  EXPECT_EQ(view->done[2], 0);
  // Still hidden just after the release; the shadow returns when the mould has reached home.
  EXPECT_FALSE(stage->mouldShadow->isVisible());
  h = nextHint(1);
  EXPECT_EQ(mould()->position(), kMouldHome);
  EXPECT_TRUE(stage->mouldShadow->isVisible());
  EXPECT_FALSE(stage->castle[2]->isVisible());
  expectPoint(h.worldPoints[1], kCastles[1], "castle 2");
}

TEST_F(ClayCastlesTest, FinishedCastleDoesNotReactAgain) {
  for (int n = 1; n <= 4; ++n) makeCastle(n);
  nextHint(1.1);
  rt.tap(kCastles[1]);
  rt.advance(0.6);
  // One castle finished moves n from 1 to 2, the value the second tap must leave alone.
  ASSERT_EQ(view->n, 2);
  nextHint(1);
  rt.tap(kCastles[1]);
  // An accepted tap locks input at once, so an open lock right after the tap shows it was refused.
  EXPECT_FALSE(view->touchLock) << "a finished castle takes no tap";
  rt.advance(0.6);
  EXPECT_EQ(view->n, 2);
  EXPECT_EQ(view->done[4], 0);
}
