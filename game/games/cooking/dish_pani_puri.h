#pragma once
// Dish 2 of the cooking scene, pani puri: mash potatoes in the big bowl with a hand blender, tip
// five small bowls of ingredients into it, blend again, fill four puris with a spoon of mash,
// spiced water, coriander and sev, and feed the four puris to the girl.
#include "game/games/cooking/cooking_steps.h"

namespace panipuri {

// Element references of the dish's tables (tests resolve them through the dish too).
enum Ref : cooking::Ref {
  kBigBowl,
  kMash,
  kChana,  // the five ingredient layers of the big bowl, in bowl order
  kOnion,
  kMirch,
  kSalt,
  kJeera,
  kBigBowlFront,
  kBlender,
  kBlenderHead,
  kBlenderShadow,
  kPlate,
  kSpoon,
  kSpoonFill,
  kSevSpoon,
  kSevSpoonFill,
  kGlass,
  kGlassWater,
  kGlassFront,
  kGlassShadow,
  kGlassStream,
  kElementCount,
  // Chosen by the counters when they are used:
  kZone = kElementCount,  // the big bowl's drop zone (the large probe, parked on the bowl)
  kPuriNow,               // puri `subStep`
  kPuriSpotNow,           // where puri `subStep` lies on the plate
  kFedPuriSpot,           // where the puri being fed (`itemIndex`) lies on the plate
  kFirstPuri,             // the first puri still on the plate
  // Small bowl n (1..7), part p: kSmallBowl + 4 (n - 1) + p.
  kSmallBowl = 100,
  // Puri k (0..3), part p: kPuri + 6 k + p.
  kPuri = 200,
};

enum SmallBowlPart { kBowlBody, kBowlContent, kBowlFront, kBowlShadow, kSmallBowlParts };
enum PuriPart { kPuriBody, kPuriMasala, kPuriWater, kPuriDhania, kPuriSev, kPuriShadow, kPuriParts };

constexpr cooking::Ref SmallBowl(int n, int part = kBowlBody) { return kSmallBowl + kSmallBowlParts * (n - 1) + part; }
constexpr cooking::Ref Puri(int k, int part = kPuriBody) { return kPuri + kPuriParts * k + part; }

constexpr int kSmallBowls = 7;
constexpr int kIngredients = 5;
constexpr int kCorianderBowl = 6;
constexpr int kSevBowl = 7;
constexpr int kPuris = 4;
constexpr int kSteps = 14;

}  // namespace panipuri
