// The fruit plate dish played through the headless runtime the way a child follows the hints.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/director.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton_node.h"
#include "game/games/cooking/dish_fruit_plate.h"
#include "game/shell/globals.h"
#include "game/shell/scene_kit.h"
#include "tests/game/cooking/cooking_fixture.h"
#include "tests/game/cooking/dish_tips.h"

using namespace cookingtest;
using namespace fruitplate;
using eng::Vec2;

namespace {

constexpr Vec2 kMouth{535, 505};

class FruitPlateTest : public CookingFixture {
 protected:
  void SetUp() override {
    CookingFixture::SetUp();
    tips = kFruitPlateTips;
    Open(4);
  }
  // Where a plate piece is on the screen.
  Vec2 OnScreen(int piece) {
    eng::Node* n = El(PlatePiece(piece));
    return scene->convertToNodeSpace(n->parent()->convertToWorldSpace(n->position()));
  }
  int PiecesOnPlate() {
    int n = 0;
    for (int i = 1; i <= kPlatePieces; ++i)
      if (El(PlatePiece(i))->isVisible() && El(PlatePiece(i))->scale() > 0) ++n;
    return n;
  }
};

TEST_F(FruitPlateTest, PlayedByItsHintsToTheLastPiece) {
  // Three cuts and four pieces per fruit, two bowls, fifteen pieces fed one at a time.
  EXPECT_EQ(PlayToTheEnd(60), 2 * (3 + 4) + 2 + 15);
  EXPECT_EQ(timesPlayed("common_KnifeCutSnd.mp3"), 6u);
  EXPECT_EQ(timesPlayed("common_FallingSnd.mp3"), 2u);
  EXPECT_EQ(timesPlayed("common_EatSnd4.mp3"), 15u);
  // After each piece the girl laughed; the cheer came once, after the fifth.
  EXPECT_EQ(timesPlayed("Level Complete particle.mp3"), 1u);
  EXPECT_EQ(PiecesOnPlate(), 0);
  EXPECT_LT(El(kPlate)->position().y, 0.0f) << "the empty plate should leave downwards";
  EXPECT_EQ(HintSprite(), nullptr);
  EXPECT_EQ(scene->NextStep(), -1);
  EXPECT_TRUE(missing.empty()) << "missing asset: " << missing.front();
  TapNextIntoDish(5);
}

// Each fruit is halved, then each half cut in two: after the first cut four half pieces lie on
// the board, after the third four final pieces.
TEST_F(FruitPlateTest, EachFruitIsCutInHalvesThenQuarters) {
  for (int f = 0; f < 2; ++f) {
    PlayUntil(f == 0 ? 1 : 5);
    EXPECT_FALSE(El(Half(f, 0))->isVisible());
    EXPECT_FALSE(El(Half(f, 1))->isVisible());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(El(HalfPiece(f, i))->scale(), 1) << "fruit " << f << " half piece " << i;
    PlayUntil(f == 0 ? 3 : 7);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(El(HalfPiece(f, i))->scale(), 0) << "fruit " << f << " half piece " << i;
      EXPECT_EQ(El(Final(f, i))->scale(), 1) << "fruit " << f << " final piece " << i;
    }
    EXPECT_EQ(El(kKnife)->rotation(), 0);
    EXPECT_EQ(static_cast<eng::Sprite*>(El(kKnife))->imageFile(), "TQD_200621_V21KnifeShd.png");
  }
}

// The pieces go onto the plate in the order 3, 2, 1, 0, and each lands on its own spot (the
// plate piece it becomes) wherever in the plate's area the probe met it.
TEST_F(FruitPlateTest, PiecesAreLaidInOrderEachOnItsOwnSpot) {
  const Vec2 landing[2][4] = {{{881, 273}, {776, 273}, {785, 185}, {879, 177}},
                              {{827, 290}, {755, 217}, {832, 167}, {925, 227}}};
  // Corners of the 200 x 200 area around the plate at (835, 230), a little inside.
  const Vec2 aims[4] = {{745, 140}, {925, 140}, {745, 320}, {925, 320}};
  for (int f = 0; f < 2; ++f) {
    PlayUntil(f == 0 ? 3 : 7);
    for (int piece = 3; piece >= 0; --piece) {
      TurnOf(f == 0 ? 3 : 7);
      eng::Node* final = El(Final(f, piece));
      EXPECT_EQ(hint->from, final->position()) << "fruit " << f << " piece " << piece;
      rt.touchDown(final->position());
      rt.step();
      rt.touchMove(aims[piece]);
      rt.step();
      rt.touchUp(aims[piece]);
      ASSERT_EQ(scene->done(f == 0 ? 3 : 7), 1) << "fruit " << f << " piece " << piece;
      // Where it stood in the last frame before it was parked.
      Vec2 last = final->position();
      for (int frame = 0; frame < 40 && final->position() != kParkPosition; ++frame) {
        last = final->position();
        rt.step();
      }
      EXPECT_EQ(final->position(), kParkPosition);
      EXPECT_NEAR(last.x, landing[f][piece].x, 6) << "fruit " << f << " piece " << piece;
      EXPECT_NEAR(last.y, landing[f][piece].y, 6) << "fruit " << f << " piece " << piece;
      // Plate piece tally + 1 (fruit 1) or tally + 5 (fruit 2) shows where it landed.
      const int first = f == 0 ? 1 : 5;
      for (int n = 1; n <= 8; ++n) {
        const bool laid = (n >= first + piece && n < first + 4) || (f == 1 && n <= 4);
        EXPECT_EQ(El(PlatePiece(n))->scale(), laid ? 1 : 0) << "plate piece " << n;
      }
    }
  }
  TurnOf(8);
}

// Any piece left on the plate can be fed, in any order; each only once. A piece released short
// of the mouth goes back onto the plate.
TEST_F(FruitPlateTest, AnyPieceIsFedOnceAndAReleasedOneGoesBack) {
  PlayUntil(kFeedStep);
  EXPECT_EQ(PiecesOnPlate(), 15);
  EXPECT_EQ(El(kPlate)->position(), Vec2(532, 184));

  // Piece 15 lies on top of the others: lifted and dropped halfway, it is back on the plate
  // after 0.5 s.
  const Vec2 top = OnScreen(15);
  rt.drag(top, {top.x, top.y + 120}, 0.3);
  EXPECT_FALSE(El(PlatePiece(15))->isVisible());
  rt.advance(0.55);
  EXPECT_TRUE(El(PlatePiece(15))->isVisible());
  EXPECT_EQ(El(kCarried)->position(), kParkPosition);

  // Then fed.
  TurnOf(kFeedStep);
  rt.drag(top, kMouth, 0.5);
  ASSERT_EQ(scene->done(kFeedStep), 1);
  EXPECT_EQ(static_cast<eng::Sprite*>(El(kCarried))->imageFile(), "TQD_200621_V24PlateIn15.png");
  rt.advance(0.6);
  EXPECT_EQ(scene->girl()->current(1)->animationName(), "Eating_2");
  TurnOf(kFeedStep);
  EXPECT_FALSE(El(PlatePiece(15))->isVisible());
  EXPECT_EQ(PiecesOnPlate(), 14);

  // Its place again: a piece lying under it may be lifted, never piece 15 itself.
  rt.touchDown(top);
  rt.step();
  if (scene->taken(kFeedStep)) {
    EXPECT_NE(scene->itemIndex, 15);
  }
  rt.touchUp(top);
  rt.advance(0.6);
  EXPECT_FALSE(El(PlatePiece(15))->isVisible());
  EXPECT_EQ(PiecesOnPlate(), 14);
  EXPECT_EQ(timesPlayed("common_EatSnd4.mp3"), 1u);
}

// The cheer and the next button come after the fifth piece eaten, while ten are left to eat.
TEST_F(FruitPlateTest, CheerAfterTheFifthPieceWhileTenAreLeft) {
  PlayUntil(kFeedStep);
  for (int eaten = 1; eaten <= 5; ++eaten) {
    TurnOf(kFeedStep);
    EXPECT_EQ(CountChildrenShowing("PC_Particle"), 0) << "after " << eaten - 1 << " pieces";
    Follow(*hint);
    ASSERT_EQ(scene->done(kFeedStep), 1);
  }
  rt.advance(4.6);
  EXPECT_EQ(CountChildrenShowing("PC_Particle"), 3);
  rt.advance(2.1);
  EXPECT_EQ(scene->nextButton()->position(), scenekit::NextButtonPlace(true));
  TurnOf(kFeedStep);
  EXPECT_EQ(PiecesOnPlate(), 10);
  EXPECT_EQ(hint->to, Vec2(535, 510));
}

}  // namespace
