#pragma once
// Dish 4 of the cooking scene, the fruit plate: two fruits cut with a knife (each first in
// halves, then each half in two), the eight pieces laid on a plate, two small bowls of berries
// tipped onto it, and the fifteen pieces on the plate fed to the girl one at a time.
#include "game/games/cooking/cooking_steps.h"

namespace fruitplate {

// Element references of the dish's tables (tests resolve them through the dish too).
enum Ref : cooking::Ref {
  kTray,
  kPlate,
  kBowlA,
  kBowlAShadow,
  kBowlAFront,
  kBowlB,
  kBowlBShadow,
  kBowlBFront,
  kCarried,
  kKnife,
  kElementCount,
  // Chosen by the counters when they are used:
  kFinalNow1 = kElementCount,  // final piece `tally` of fruit 1
  kFinalNow2,                  // final piece `tally` of fruit 2
  kLaySpot1,                   // where that piece of fruit 1 lies on the plate
  kLaySpot2,
  kPickedPiece,                // the plate piece `itemIndex` (1..15) being fed
  kHintPiece,                  // the plate piece the feeding hint starts from
  // Fruit f (0, 1), half h (0, 1): kHalf + 2 f + h.
  kHalf = 100,
  // Fruit f, half piece i (0..3, at 399, 398, 499, 498 across the board): kHalfPiece + 4 f + i.
  kHalfPiece = 200,
  // Fruit f, final piece i (0..3, left to right): kFinal + 4 f + i.
  kFinal = 300,
  // Plate piece n (1..15): kPlatePiece + n - 1.
  kPlatePiece = 400,
  // Bowl A's berries (0..3), then bowl B's: kBerry + 4 b + i.
  kBerry = 500,
};

constexpr cooking::Ref Half(int fruit, int half) { return kHalf + 2 * fruit + half; }
constexpr cooking::Ref HalfPiece(int fruit, int i) { return kHalfPiece + 4 * fruit + i; }
constexpr cooking::Ref Final(int fruit, int i) { return kFinal + 4 * fruit + i; }
constexpr cooking::Ref PlatePiece(int n) { return kPlatePiece + n - 1; }
constexpr cooking::Ref Berry(int bowl, int i) { return kBerry + 4 * bowl + i; }

constexpr int kSteps = 11;
constexpr int kPlatePieces = 15;
// The step in which the plate's pieces are fed, one at a time.
constexpr int kFeedStep = 10;

}  // namespace fruitplate
