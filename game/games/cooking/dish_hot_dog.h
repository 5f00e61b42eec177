#pragma once
// Dish 3 of the cooking scene, the hot dog: cut two vegetables into three slices each, lay the
// slices on the vegetable plate, fill the bun with the second vegetable's slices, the sausage and
// the first vegetable's slices, tip coriander over it, squeeze sauce on, close the bun and feed it
// to the girl.
#include "game/games/cooking/cooking_steps.h"

namespace hotdog {

// Element references of the dish's tables (tests resolve them through the dish too).
enum Ref : cooking::Ref {
  kTray,
  kVegPlate,
  kWholeVeg0,
  kWholeVeg1,
  kKnife,
  kSausagePlate,
  kDogPlate,
  kBun,
  kBunShadow,
  kBunVeg1Layer1,  // the second vegetable's slices in the bun, 1..3
  kBunVeg1Layer2,
  kBunVeg1Layer3,
  kBunSausage,
  kBunVeg0Layer1,  // the first vegetable's slices in the bun, 1..3
  kBunVeg0Layer2,
  kBunVeg0Layer3,
  kBunCoriander,
  kBunSauce,
  kBowl,
  kBowlContent,
  kBowlFront,
  kBowlShadow,
  kBottle,
  kBottleShadow,
  kElementCount,
  // Chosen by the counters when they are used:
  kWholeVegNow = kElementCount,  // the vegetable being cut (`tally`)
  kSliceToLay,                   // slice `itemIndex` + 1 of vegetable `tally`
  kLaySpot,                      // its spot on the vegetable plate
  kVeg1SliceNow,                 // slice `itemIndex` of vegetable 1
  kVeg0SliceNow,                 // slice `itemIndex` of vegetable 0
  kVeg1SliceDrop,                // where that slice goes into the bun
  kVeg0SliceDrop,
  // Vegetable v (0, 1), slice s (1..3): kSlice + 3 v + s - 1.
  kSlice = 100,
};

constexpr int kSlices = 3;
constexpr cooking::Ref Slice(int veg, int slice) { return kSlice + kSlices * veg + slice - 1; }

constexpr int kSteps = 10;

}  // namespace hotdog
