#pragma once
// Dish 5 of the cooking scene, feeding by wish: a thought bubble above the girl shows the food she
// wants, a tray slides in with it, and the child carries the food to her mouth. The first four
// wishes come in a fixed order; after the fourth meal the cheer, then wishes without end, chosen
// at random.
#include "game/games/cooking/cooking_steps.h"

namespace wish {

// Element references of the dish's tables (tests resolve them through the dish too).
enum Ref : cooking::Ref {
  kBubble,
  kTray,
  kTrayContent,
  kFood1,
  kFood2,
  kFood3,
  kFood4,
  kElementCount,
  kFoodNow = kElementCount,  // food `itemIndex`, the one wished for
};

constexpr int kFoods = 4;
constexpr int kSteps = 1;

}  // namespace wish
