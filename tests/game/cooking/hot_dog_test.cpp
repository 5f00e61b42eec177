// The hot dog dish played through the headless runtime the way a child follows the hints.
#include <gtest/gtest.h>

#include "engine/core/director.h"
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
  const int turns = PlayToTheEnd();
  // Per vegetable: the knife, three taps, three slices; then three slices, the sausage, three
  // slices, coriander, sauce, the tap that closes the bun and the feeding.
  EXPECT_EQ(turns, 2 * (1 + 3 + 3) + 3 + 1 + 3 + 4);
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

}  // namespace
