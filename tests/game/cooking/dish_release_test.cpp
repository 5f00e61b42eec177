// Tools of the pani puri and hot dog dishes released short of their targets: each flies home in
// 0.5 s, upright, with its resting look, and the same hint is back 0.5 s after the release.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/games/cooking/dish_hot_dog.h"
#include "game/games/cooking/dish_pani_puri.h"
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
  bool fixedHome;  // else: where the tool stood when it was grabbed
  Vec2 home;
  int restZ = kSameZ;  // the drawing order once home
};
const ReleaseCase kReleases[] = {
    {"pani puri blender", 2, 0, panipuri::kBlender, false, {}},
    {"pani puri chickpea bowl", 2, 1, panipuri::SmallBowl(1), false, {}},
    {"pani puri cumin bowl", 2, 5, panipuri::SmallBowl(5), false, {}},
    {"pani puri blender again", 2, 6, panipuri::kBlender, false, {}},
    {"pani puri spoon", 2, 7, panipuri::kSpoon, false, {}},
    {"pani puri glass", 2, 8, panipuri::kGlass, false, {}},
    {"pani puri coriander bowl", 2, 10, panipuri::SmallBowl(6), false, {}},
    {"pani puri sev spoon", 2, 12, panipuri::kSevSpoon, false, {}},
    {"pani puri first puri", 2, 13, panipuri::Puri(0), true, {425, 160}, 1},
    {"hot dog knife", 3, 0, hotdog::kKnife, false, {}, 1},
    {"hot dog slice to the plate", 3, 2, hotdog::Slice(0, 3), false, {}, 0},
    {"hot dog second vegetable slice", 3, 3, hotdog::Slice(1, 1), false, {}, 0},
    {"hot dog sausage", 3, 4, hotdog::kSausagePlate, false, {}, 0},
    {"hot dog first vegetable slice", 3, 5, hotdog::Slice(0, 1), false, {}, 0},
    {"hot dog coriander bowl", 3, 6, hotdog::kBowl, false, {}},
    {"hot dog sauce bottle", 3, 7, hotdog::kBottle, false, {}},
    {"hot dog bun", 3, 9, hotdog::kBun, false, {}},
};

class DishReleaseTest : public CookingFixture, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(DishReleaseTest, ToolFliesHomeAndTheHintComesBack) {
  const ReleaseCase& c = GetParam();
  tips = c.dish == 2 ? kPaniPuriTips : kHotDogTips;
  Open(c.dish);
  PlayUntil(c.step);
  eng::Node* tool = El(c.tool);
  const int z = tool->localZOrder();
  ReleaseShortAndExpectHome(c.step, tool, c.fixedHome ? c.home : tool->position(), c.name);
  // The resting look is back.
  if (eng::Node* shadow = scene->dish()->ShadowOf(tool)) {
    EXPECT_TRUE(shadow->isVisible()) << "shadow not back";
  }
  EXPECT_EQ(tool->localZOrder(), c.restZ == kSameZ ? z : c.restZ);
}

INSTANTIATE_TEST_SUITE_P(Steps, DishReleaseTest, ::testing::ValuesIn(kReleases), [](const auto& info) {
  std::string n = info.param.name;
  for (char& ch : n)
    if (ch == ' ') ch = '_';
  return n;
});

}  // namespace
