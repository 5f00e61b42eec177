// The pani puri, the hot dog and the fruit plate on the phone layout (the layer narrowed, tools moved by
// ToolPosI5): each plays through by its hints to its cheer.
#include <gtest/gtest.h>

#include "tests/game/cooking/cooking_fixture.h"
#include "tests/game/cooking/dish_tips.h"

using namespace cookingtest;

namespace {

class DishPhoneLayoutTest : public CookingFixture, public ::testing::WithParamInterface<int> {};

TEST_P(DishPhoneLayoutTest, PlaysThroughFollowingTheHints) {
  const int dish = GetParam();
  iPhone5 = true;
  tips = dish == 2 ? kPaniPuriTips : dish == 3 ? kHotDogTips : kFruitPlateTips;
  Open(dish);
  EXPECT_EQ(ToolPosI5, 120);
  EXPECT_FLOAT_EQ(scene->scaleX(), 0.8f);
  PlayToTheEnd();
  EXPECT_EQ(scene->NextStep(), -1);
  EXPECT_TRUE(rt.runUntil([&] { return CountChildrenShowing("PC_Particle") == 3; }, 15));
}

INSTANTIATE_TEST_SUITE_P(Dishes, DishPhoneLayoutTest, ::testing::Values(2, 3, 4),
                         [](const auto& info) { return "Dish" + std::to_string(info.param); });

}  // namespace
