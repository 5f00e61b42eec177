#pragma once
// Dish 6 of the cooking scene, the decorated coconut drink: five coconuts on the table; a tap
// opens one on a close-up board, five knife taps take its layers off, three decorations go on it
// from a tray, a tap closes the board and the drink is handed to the girl. Then the next coconut,
// up to the five on the table.
#include "game/games/cooking/cooking_steps.h"

namespace coconut {

// Element references of the dish's tables (tests resolve them through the dish too).
enum Ref : cooking::Ref {
  kDimmer,
  kBoard,
  kCloseUp,
  kCloseUpShadow,
  kCloseUpDecoration1,
  kCloseUpDecoration2,
  kCloseUpDecoration3,
  kLayer1,  // the close-up's layers, taken off by the cuts in this order
  kLayer2,
  kLayer3,
  kLayer4,
  kLayer5,
  kTray,
  kTrayItem1,
  kTrayItem2,
  kTrayItem3,
  kDecoration1,  // carried decorations
  kDecoration2,
  kDecoration3,
  kDrink,
  kKnife,
  kElementCount,
  // Chosen by the counters when they are used:
  kTableCoconutNow = kElementCount,  // the table coconut tapped open (`itemIndex`)
  kHintCoconut,                      // the first one left on the table, from coconut 5 down
  kHintTrayItem,                     // the first decoration left on the tray
  kDecorationNow,                    // carried decoration `tally`
  kTrayItemNow,                      // its place on the tray
  kDecorationSpot,                   // where it goes on the coconut
  // Table coconut i (1..5): kTableCoconut + i - 1.
  kTableCoconut = 100,
};

constexpr cooking::Ref TableCoconut(int i) { return kTableCoconut + i - 1; }

constexpr int kCoconuts = 5;
constexpr int kCuts = 5;
constexpr int kDecorations = 3;
constexpr int kSteps = 6;

}  // namespace coconut
