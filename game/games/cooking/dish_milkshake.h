#pragma once
// Dish 1 of the cooking scene, the fruit milkshake: pick a fruit, cut two pieces on the board,
// tip them into a bowl and the bowl into a jug, add milk and sugar, blend, pour into a glass, add
// a straw and a lemon slice and hand the glass to the girl. Four servings, one per fruit kind.
#include "game/games/cooking/cooking_steps.h"

namespace milkshake {

// Element references of the dish's tables (tests resolve them through the dish too).
enum Ref : cooking::Ref {
  kTray,
  kKnife,
  kBowl,
  kBowlIn1,
  kBowlIn2,
  kBowlFront,
  kBowlShadow,
  kGlass,
  kGlassContent,
  kGlassFront,
  kGlassShadow,
  kGlassStraw,
  kGlassLemon,
  kMixer,
  kJug,
  kJugBlend,
  kJugFruit,
  kJugMilk,
  kJugSugar,
  kJugFront,
  kJugShadow,
  kJugLid,
  kJugPour,
  kMilk,
  kSugar,
  kStraw,
  kLemon,
  kJugOverlay,
  kGlassOverlay,
  kElementCount,
  // Chosen by the counters when they are used:
  kPickedFruit = kElementCount,  // copy `subStep` (1 = B, 0 = A) of fruit `itemIndex`
  kBoardPiece,                   // fruit 1's stage-1 cut piece: the board that fruit is dropped on
  kWholePiece,                   // the stage-4 cut piece of fruit `itemIndex`
  kHintFruit,                    // the fruit the step-0 hint starts from
  kFirstCutSpot,                 // the knife's cut positions for fruit `itemIndex`
  kSecondCutSpot,
  // Fruit i (0..3), copy c (0 = A, 1 = B): kFruitCopy + 2 i + c.
  kFruitCopy = 100,
  // Fruit i (0..3), cut stage s (1..4): kCutPiece + 4 i + s - 1.
  kCutPiece = 200,
};

constexpr int kSteps = 13;
constexpr int kServings = 4;

}  // namespace milkshake
