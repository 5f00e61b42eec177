// Tools of the fruit plate, feeding-by-wish and coconut dishes released short of their targets:
// each goes back in 0.5 s (to where it was grabbed, upright, with its resting look, or onto the
// place it was lifted from, which shows it again), and the same hint is back 0.5 s after the
// release.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/games/cooking/dish_coconut.h"
#include "game/games/cooking/dish_fruit_plate.h"
#include "game/games/cooking/dish_wish.h"
#include "game/shell/globals.h"
#include "tests/game/cooking/cooking_fixture.h"
#include "tests/game/cooking/dish_tips.h"

using namespace cookingtest;
using eng::Vec2;

namespace {

constexpr int kSameZ = -1000;  // as before the grab

struct ReleaseCase {
  const char* name;
  int dish;
  int step;
  cooking::Ref tool;
  // Lifted from a place (a plate, a tray): the carried copy is parked once back and this shows
  // again. kNoRef: the tool itself flies back to where it was grabbed.
  cooking::Ref liftedFrom = cooking::kNoRef;
  int restZ = kSameZ;  // the drawing order once home
};
const ReleaseCase kReleases[] = {
    {"fruit plate knife, first fruit", 4, 0, fruitplate::kKnife, cooking::kNoRef, 1},
    {"fruit plate knife, first half", 4, 1, fruitplate::kKnife, cooking::kNoRef, 1},
    {"fruit plate knife, second half", 4, 2, fruitplate::kKnife, cooking::kNoRef, 1},
    {"fruit plate first fruit piece", 4, 3, fruitplate::Final(0, 3), cooking::kNoRef, 1},
    {"fruit plate knife, second fruit", 4, 4, fruitplate::kKnife, cooking::kNoRef, 1},
    {"fruit plate knife, its first half", 4, 5, fruitplate::kKnife, cooking::kNoRef, 1},
    {"fruit plate knife, its second half", 4, 6, fruitplate::kKnife, cooking::kNoRef, 1},
    {"fruit plate second fruit piece", 4, 7, fruitplate::Final(1, 3), cooking::kNoRef, 1},
    {"fruit plate berry bowl A", 4, 8, fruitplate::kBowlA},
    {"fruit plate berry bowl B", 4, 9, fruitplate::kBowlB},
    {"fruit plate piece to feed", 4, 10, fruitplate::kCarried, fruitplate::PlatePiece(15)},
    {"wished food", 5, 0, wish::kFoodNow, wish::kTrayContent},
    {"coconut knife", 6, 1, coconut::kKnife},
    {"coconut decoration", 6, 3, coconut::kDecoration1, coconut::kTrayItem1},
    {"coconut drink", 6, 5, coconut::kDrink},
};

const std::vector<Vec2>& TipsOf(int dish) {
  static const std::vector<Vec2> none;
  if (dish == 4) return kFruitPlateTips;
  if (dish == 5) return kWishTips;
  if (dish == 6) return kCoconutTips;
  return none;
}

class LateDishReleaseTest : public CookingFixture, public ::testing::WithParamInterface<ReleaseCase> {
 protected:
  // The hint of the step is up: grabs at its start, lets go a quarter of the way to its end.
  SeenHint GrabAndLetGoShort(const ReleaseCase& c) {
    const SeenHint before = *hint;
    const Vec2 shortOf = before.from + (before.to - before.from) * 0.25f;
    rt.touchDown(before.from);
    rt.step();
    EXPECT_EQ(scene->taken(c.step), 1) << c.name << " was not grabbed";
    rt.touchMove(shortOf);
    rt.step();
    rt.touchUp(shortOf);
    EXPECT_EQ(scene->done(c.step), 0) << c.name << " reached its target";
    EXPECT_EQ(scene->taken(c.step), 0);
    EXPECT_FALSE(hint.has_value());
    return before;
  }
};

TEST_P(LateDishReleaseTest, ToolGoesBackAndTheHintComesBack) {
  const ReleaseCase& c = GetParam();
  tips = TipsOf(c.dish);
  Open(c.dish);
  PlayUntil(c.step);
  ASSERT_TRUE(hint.has_value());
  eng::Node* tool = El(c.tool);
  const int z = tool->localZOrder();
  const Vec2 home = tool->position();
  const SeenHint before = GrabAndLetGoShort(c);
  eng::Node* place = c.liftedFrom == cooking::kNoRef ? nullptr : El(c.liftedFrom);
  if (place) {
    EXPECT_FALSE(place->isVisible()) << "the lifted piece should have left its place";
  }

  rt.advance(0.45);
  EXPECT_NE(tool->position(), place ? kParkPosition : home) << "back too early";
  EXPECT_FALSE(hint.has_value()) << "hint back too early";
  rt.advance(0.1);
  if (place) {
    EXPECT_EQ(tool->position(), kParkPosition);
    EXPECT_TRUE(place->isVisible()) << "the lifted piece is not back in its place";
  } else {
    EXPECT_EQ(tool->position(), home);
    EXPECT_FLOAT_EQ(tool->rotation(), 0);
    if (eng::Node* shadow = scene->dish()->ShadowOf(tool)) {
      EXPECT_TRUE(shadow->isVisible()) << "shadow not back";
    }
    EXPECT_EQ(tool->localZOrder(), c.restZ == kSameZ ? z : c.restZ);
  }
  ASSERT_TRUE(hint.has_value()) << "hint not back after 0.5 s";
  EXPECT_EQ(hint->kind, before.kind);
  EXPECT_EQ(hint->from, before.from);
  EXPECT_EQ(hint->to, before.to);
  EXPECT_EQ(scene->touchLock, 0);
  EXPECT_EQ(scene->NextStep(), c.step);
}

INSTANTIATE_TEST_SUITE_P(Steps, LateDishReleaseTest, ::testing::ValuesIn(kReleases), [](const auto& info) {
  std::string n = info.param.name;
  for (char& ch : n)
    if (ch == ' ' || ch == ',') ch = '_';
  return n;
});

}  // namespace
