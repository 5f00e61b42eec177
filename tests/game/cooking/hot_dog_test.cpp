// The hot dog dish played through the headless runtime the way a child follows the hints.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/director.h"
#include "engine/render/progress.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton_node.h"
#include "game/games/cooking/dish_hot_dog.h"
#include "game/shell/scene_kit.h"
#include "tests/game/cooking/cooking_fixture.h"
#include "tests/game/cooking/dish_tips.h"

using namespace cookingtest;
using namespace hotdog;
using eng::Vec2;

namespace {

class HotDogTest : public CookingFixture {
 protected:
  void SetUp() override {
    CookingFixture::SetUp();
    tips = kHotDogTips;
    Open(3);
  }
};

TEST_F(HotDogTest, PlayedByItsHintsToTheCheerAndTheNextButton) {
  PlayUntil(9);
  Follow(*hint);
  ASSERT_EQ(scene->done(9), 1);
  EXPECT_EQ(scene->NextStep(), -1);
  // Per vegetable: the knife, three taps, three slices; then three slices, the sausage, three
  // slices, coriander, sauce, the tap that closes the bun and the feeding.
  EXPECT_EQ(followed, 2 * (1 + 3 + 3) + 3 + 1 + 3 + 4);
  ASSERT_TRUE(rt.runUntil([&] { return CountChildrenShowing("PC_Particle") == 3; }, 10));
  EXPECT_EQ(scene->girl()->current(1)->animationName(), "Laugh");
  EXPECT_FALSE(El(kBun)->isVisible());
  EXPECT_EQ(timesPlayed("common_KnifeCutSnd.mp3"), 6u);
  EXPECT_EQ(timesPlayed("common_EatSnd3.mp3"), 1u);
  rt.advance(2.1);
  EXPECT_EQ(HintSprite(), nullptr);
  EXPECT_TRUE(missing.empty()) << "missing asset: " << missing.front();
  TapNextIntoDish(4);
}

// Each vegetable takes exactly three knife taps; after each the vegetable shows what is left and
// one more slice lies on the cutting place. A tap while the knife is still cutting is ignored.
TEST_F(HotDogTest, EachVegetableTakesThreeKnifeTaps) {
  for (int veg = 0; veg < 2; ++veg) {
    PlayUntil(1);
    eng::Sprite* whole = static_cast<eng::Sprite*>(El(veg == 0 ? kWholeVeg0 : kWholeVeg1));
    for (int cut = 1; cut <= 3; ++cut) {
      TurnOf(1);
      Follow(*hint);
      rt.advance(0.5);  // the knife is still on its way down
      rt.tap(El(kKnife)->position());
      rt.advance(0.6);
      EXPECT_EQ(whole->imageFile(),
                "TQD_200621_V23Veg" + std::to_string(veg + 1) + std::to_string(cut + 1) + ".png");
      for (int slice = 1; slice <= 3; ++slice)
        EXPECT_EQ(El(Slice(veg, slice))->isVisible(), slice <= cut) << "vegetable " << veg << " cut " << cut;
      ASSERT_TRUE(AwaitTurn());
      EXPECT_EQ(scene->NextStep(), cut < 3 ? 1 : 2);
    }
    EXPECT_EQ(timesPlayed("common_KnifeCutSnd.mp3"), 3u * (veg + 1));
    PlayUntil(veg == 0 ? 0 : 3);
  }
}

// The slices go onto the plate right to left: slice 3 to the third spot first, slice 1 to the
// first spot last.
TEST_F(HotDogTest, SlicesAreLaidOutRightToLeft) {
  const Vec2 spots[2][3] = {{{863, 286}, {821, 285}, {774, 279}}, {{874, 182}, {841, 179}, {803, 180}}};
  for (int veg = 0; veg < 2; ++veg) {
    PlayUntil(2);
    for (int slice = 3; slice >= 1; --slice) {
      TurnOf(2);
      EXPECT_EQ(hint->from, El(Slice(veg, slice))->position()) << "vegetable " << veg << " slice " << slice;
      EXPECT_EQ(hint->to, spots[veg][slice - 1]);
      Follow(*hint);
      ASSERT_EQ(scene->done(2), 1);
      rt.advance(0.6);
      EXPECT_EQ(El(Slice(veg, slice))->position(), spots[veg][slice - 1]);
      EXPECT_EQ(El(Slice(veg, slice))->localZOrder(), 0);
    }
  }
  TurnOf(3);
}

// The bun fills layer by layer; the tap that closes it leaves one picture; the sauce fills in
// 3 s from 0.5 s after the bottle reaches the bun, whatever the bottle is doing.
TEST_F(HotDogTest, TheBunFillsAndCloses) {
  PlayUntil(6);
  for (cooking::Ref layer = kBunVeg1Layer1; layer <= kBunVeg0Layer3; ++layer)
    EXPECT_TRUE(El(layer)->isVisible()) << "layer " << layer - kBunVeg1Layer1;
  PlayUntil(7);
  EXPECT_EQ(El(kBunCoriander)->opacity(), 255);
  TurnOf(7);
  Follow(*hint);
  ASSERT_EQ(scene->done(7), 1);
  auto* sauce = static_cast<eng::ProgressTimer*>(El(kBunSauce));
  rt.advance(3.6);
  EXPECT_FLOAT_EQ(sauce->percentage(), 100);
  EXPECT_NE(El(kBottle)->rotation(), 0) << "the bottle should still be squeezing";
  TurnOf(8);
  Follow(*hint);
  for (cooking::Ref layer = kBunVeg1Layer1; layer <= kBunSauce; ++layer) EXPECT_FALSE(El(layer)->isVisible());
  EXPECT_EQ(El(kBun)->imageFile(), "TQD_200621_V23DogFull.png");
  TurnOf(9);
}

// The hot dog goes to the girl only once the bun is closed.
TEST_F(HotDogTest, NoFeedingBeforeTheBunIsClosed) {
  PlayUntil(7);
  const Vec2 at = El(kBun)->position();
  rt.drag(at, {535, 505}, 0.5);
  EXPECT_EQ(scene->done(9), 0);
  EXPECT_EQ(El(kBun)->position(), at);
  EXPECT_EQ(timesPlayed("common_EatSnd3.mp3"), 0u);
  TurnOf(7);
}

}  // namespace
