/*
 * Drives the pani puri dish: the filling is mixed in a big bowl, four puris are filled in rounds,
 * and the player feeds them to the girl. A step table names reactions, and a second table maps
 * them to member functions that animate the result and bring in the next tool. The scene's subStep
 * is the index of the puri being filled; it runs from 0 to 3 in each filling round, goes back to
 * 0, and at the end counts the puris eaten. A spoon step is reopened after each puri, while the
 * glass and coriander bowl are dragged once and then move on by themselves after each tap.
 */
#include "game/games/cooking/dish_pani_puri.h"

#include <iterator>
#include <string>

#include "engine/core/action.h"
#include "engine/particles/particle_system.h"
#include "engine/render/sprite.h"
#include "game/games/cooking/cooking_dish.h"
#include "game/games/cooking/food_dish.h"
#include "game/shell/format_name.h"
#include "game/shell/globals.h"
#include "game/toolkit/generator.h"
#include "game/toolkit/tool_drag.h"

using namespace cooking;
using eng::Vec2;
namespace act = eng::act;

namespace panipuri {
namespace {

// ---- elements ----

constexpr Element kElements[] = {
    {.id = kBigBowl, .file = "TQD_200621_V22BowlB.png"},
    {.id = kMash, .parent = kBigBowl, .file = "TQD_200621_V22BowlAlooAn1.png", .place = Place::Centre},
    {.id = kChana, .parent = kBigBowl, .file = "TQD_200621_V22BowlChana.png", .place = Place::Centre, .scale = 0},
    {.id = kOnion, .parent = kBigBowl, .file = "TQD_200621_V22BowlOnion.png", .place = Place::Centre, .scale = 0},
    {.id = kMirch, .parent = kBigBowl, .file = "TQD_200621_V22BowlMirch.png", .place = Place::Centre, .scale = 0},
    {.id = kSalt, .parent = kBigBowl, .file = "TQD_200621_V22BowlSalt.png", .place = Place::Centre, .scale = 0},
    {.id = kJeera, .parent = kBigBowl, .file = "TQD_200621_V22BowlJeera.png", .place = Place::Centre, .scale = 0},
    {.id = kBigBowlFront, .parent = kBigBowl, .file = "TQD_200621_V22BowlF.png", .place = Place::Centre, .z = 1},
    {.id = kBlender, .file = "TQD_200621_V22Blender1.png", .z = 5, .anchored = true, .anchor = {0.5f, 0.8f}},
    {.id = kBlenderHead, .parent = kBlender, .file = "TQD_200621_V22BlenderOn.png", .place = Place::Centre},
    {.id = kBlenderShadow, .parent = kBlender, .file = "TQD_200621_V22BlenderShd.png", .place = Place::Centre,
     .z = -1, .shadow = true},
    {.id = kPlate, .file = "TQD_200621_V22PuriPlate.png"},
    {.id = kSpoon, .file = "TQD_200621_V22Spoon.png", .z = 5, .scale = 0.6f, .anchored = true, .anchor = {0.85f, 0.85f}},
    {.id = kSpoonFill, .parent = kSpoon, .file = "TQD_200621_V22SpoonIn.png", .place = Place::Centre, .hidden = true},
    {.id = kSevSpoon, .file = "TQD_200621_V22SevSpn.png", .z = 5, .scale = 0.6f, .anchored = true,
     .anchor = {0.85f, 0.85f}},
    {.id = kSevSpoonFill, .parent = kSevSpoon, .file = "TQD_200621_V22SevSpnIn.png", .place = Place::Centre},
    {.id = kGlass, .file = "TQD_200621_V22GlassB.png", .z = 5},
    {.id = kGlassWater, .parent = kGlass, .file = "TQD_200621_V22GlassWater1.png", .place = Place::Centre},
    {.id = kGlassFront, .parent = kGlass, .file = "TQD_200621_V22GlassF.png", .place = Place::Centre},
    {.id = kGlassShadow, .parent = kGlass, .file = "TQD_200621_V22GlassShd.png", .place = Place::Centre, .z = -1,
     .shadow = true},
    {.id = kGlassStream, .parent = kGlass, .file = "TQD_200621_V22GlassPour1.png", .place = Place::At,
     .at = {10, 180}, .scale = 0, .anchored = true, .anchor = {1, 1}, .rotation = 60},
};
// Keeps rows and enum in step. The ids kChana to kJeera also have to stay consecutive in pouring
// order, because Pour and SecondBlend reach those layers as kChana plus an index.
static_assert(std::size(kElements) == kElementCount && NumberedInOrder(kElements) && ParentsFirst(kElements));

// What each small bowl holds, and for the five ingredients what the pour shows and sounds like.
struct SmallBowlKind {
  const char* content;
  // Null for the last two bowls, coriander and sev, which are not tipped into the big bowl; Pour
  // passes both fields on without a check.
  const char* particle = nullptr;  // replaces the pour's particle picture
  const char* sound = nullptr;
};
// Bowls are numbered from 1 and this table from 0, so bowl n is row n - 1.
constexpr SmallBowlKind kSmallBowlKinds[kSmallBowls] = {
    {"TQD_200621_V22BowlSmallChana.png", "TQD_200621_V22ChanaParticle.png", "TQD_200621_BowlFallingSnd.mp3"},
    {"TQD_200621_V22BowlSmallOnion.png", "TQD_200621_V22OnionParticle.png", "TQD_200621_BowlFallingSnd.mp3"},
    {"TQD_200621_V22BowlSmallMirch.png", "TQD_200621_V22MirchParticle.png", "TQD_200621_BowlFallingSnd.mp3"},
    {"TQD_200621_V22BowlSmallSalt.png", "TQD_200621_V22BowlSmallSalt.png", "common_PourSugarSnd.mp3"},
    {"TQD_200621_V22BowlSmallJeeru.png", "TQD_200621_V22BowlSmallJeeru.png", "common_PourSugarSnd.mp3"},
    {"TQD_200621_V22BowlSmallDhania.png"},
    {"TQD_200621_V22BowlSmallSev.png"},
};

// Indexed by the puri part constants, with the body first and the shadow last. BuildPuris relies
// on that order when it walks the parts.
constexpr const char* kPuriFillings[kPuriParts] = {
    "TQD_200621_V22PuriB.png",    "TQD_200621_V22PuriMasalo.png", "TQD_200621_V22PuriWater.png",
    "TQD_200621_V22PuriDhania.png", "TQD_200621_V22PuriSev.png",  "TQD_200621_V22PuriShd.png"};

// Copied into the scene's spot table and read from there, both for placing the puris and for
// finding where a vessel has to stop.
constexpr Vec2 kPuriSpots[kPuris] = {{425, 160}, {475, 225}, {515, 145}, {565, 205}};
constexpr Vec2 kBigBowlAt{495, 185};
constexpr Vec2 kBlenderAt{960, 350};
constexpr Vec2 kSmallBowlAt{905, 195};
constexpr Vec2 kSideAt{835, 210};  // where the big bowl waits and the glass and bowls come in
constexpr const char* kPourParticles = "TQD_200621_V2BowlPourPar.plist";
constexpr const char* kGrinding = "common_BowlGrindingSnd.mp3";
constexpr const char* kSpoonful = "TQD_200621_BowlFalling1Snd.mp3";
// Dip subtracts it when a spoon is picked up and adds it back when the spoon is let go. Four
// spoonfuls shrink the bowl's contents by 0.2 in scale.
constexpr float kScoop = 0.05f;  // how much a spoonful takes from its bowl

// ---- reactions ----

enum Reaction : int {
  kNone,
  kFirstBlend,    // 1
  kBlendDone,     // 2
  kBlenderAway,   // 3
  kSecondBlend,   // 4
  kSpoonIn,       // 5
  kMasala,        // 6
  kSpoonBack,     // 7
  kPourWater,     // 8
  kSprinkle,      // 9
  kSev,           // 10
  kSevSpoonBack,  // 11
  kEat,           // 12
  kEaten,         // 13
  // The values up to kPour5 have to be consecutive, as the step table computes them: bowl 3 gives
  // kPour1 + 3 - 1, which is kPour3.
  kPour1,         // small bowl n tips over the big bowl: kPour1 + n - 1
  kPour2,
  kPour3,
  kPour4,
  kPour5,
  kPoured1,  // and goes away: kPoured1 + n - 1
  kPoured2,
  kPoured3,
  kPoured4,
  kPoured5,
  kSpoonDip,
  kSpoonUndip,
  kSevDip,
  kSevUndip,
  kBurstAtPlate,
  kReactionCount,
};

// ---- steps ----

constexpr Look kShadowHidden{.shadow = Shadow::Hide};
constexpr Look kShadowShown{.shadow = Shadow::Show};

// The bowl tips by -60 over the big bowl, pours, then turns upright on its way back to its start.
// The 3 s cover Pour's 0.5 s delay and 2.5 s fade.
constexpr Step BowlIntoBigBowl(int n) {
  return {.tool = SmallBowl(n), .held = kShadowHidden, .target = kZone,
          .legs = {TurnLeg(Pt(665, 350), -60, kPour1 + n - 1, 3), TurnLeg(El(kStartPos), 0, kPoured1 + n - 1)},
          .home = StartHome(kShadowShown)};
}
// The blender works for the given seconds, then kBlendDone stops the sound, and the return leg
// ends with the after reaction. The seconds must equal the shakes given to RunBlender times
// kShake, or sound and movement end apart.
constexpr Step Blend(int reaction, double seconds, int after) {
  return {.tool = kBlender, .held = kShadowHidden, .probeOffset = {0, -175}, .target = kZone,
          .legs = {MoveLeg(Pt(495, 410), reaction, seconds), WaitLeg(kBlendDone), MoveLeg(El(kStartPos), after)},
          .home = StartHome(kShadowShown)};
}
constexpr Step Tap(cooking::Ref tool, int reaction) {
  Step s{.grab = Grab::TapTool, .tool = tool, .tapReaction = reaction};
  // A tap treats one puri, so it must not complete the step by itself. OnToNextPuri sets the done
  // flag after the fourth.
  s.tapSetsDone = false;
  return s;
}
// One grab serves one puri: dip shows the load, fill drops it, and back decides whether the step
// is repeated. Letting go early leads home with undip instead, which returns the scoop to the
// bowl.
constexpr Step Spoonful(cooking::Ref spoon, int dip, Vec2 probe, Vec2 over, int fill, int back, int undip) {
  return {.tool = spoon, .grabReaction = dip, .probeOffset = probe, .target = kPuriNow,
          .legs = {MoveLeg(El(kPuriNow, over.x, over.y), fill, 1), WaitLeg(kBurstAtPlate), MoveLeg(El(kStartPos), back)},
          .home = StartHome({}, undip)};
}
// Carries the vessel to the current puri and leaves it standing there, ready for the tap step that
// follows. For the first puri the glass stops at {425 + 130, 160 + 155}, which is {555, 315}.
constexpr Step ToNextPuri(cooking::Ref tool, Vec2 probe, Vec2 beside) {
  return {.tool = tool, .held = kShadowHidden, .probeOffset = probe, .target = kPuriNow,
          .legs = {MoveLeg(El(kPuriSpotNow, beside.x, beside.y))}, .burstAt = El(kPlate), .allTouchSetAfter = 0.5,
          .home = StartHome(kShadowShown)};
}

// Ten shakes of 0.8 s for the potatoes, six for the mixed filling.
constexpr int kFirstShakes = 10, kSecondShakes = 6;
// Length of one shake in RunBlender: 0.2 + 0.4 + 0.2 s. Change it together with those moves.
constexpr double kShake = 0.8;
// Used both by the first drag and by OnToNextPuri, so a vessel stands the same way beside each
// puri.
constexpr Vec2 kGlassBeside{130, 155}, kCorianderBeside{100, 120};

// Steps are known by their index, and these numbers are written out in the code below: 7 and 12
// are the spoons, 8 and 9 the glass, 10 and 11 the coriander bowl, 13 the feeding. Inserting a
// step shifts them.
constexpr Step kStepTable[kSteps] = {
    Blend(kFirstBlend, kFirstShakes * kShake, kBlenderAway),
    BowlIntoBigBowl(1),
    BowlIntoBigBowl(2),
    BowlIntoBigBowl(3),
    BowlIntoBigBowl(4),
    BowlIntoBigBowl(5),
    Blend(kSecondBlend, kSecondShakes * kShake, kSpoonIn),
    Spoonful(kSpoon, kSpoonDip, {-115, -110}, {150, 190}, kMasala, kSpoonBack, kSpoonUndip),
    // The glass's own box must meet the puri, so the probe stays at the finger, on the glass.
    ToNextPuri(kGlass, {}, kGlassBeside),
    Tap(kGlass, kPourWater),
    ToNextPuri(SmallBowl(kCorianderBowl), {}, kCorianderBeside),
    Tap(SmallBowl(kCorianderBowl), kSprinkle),
    Spoonful(kSevSpoon, kSevDip, {-70, -35}, {65, 95}, kSev, kSevSpoonBack, kSevUndip),
    {.tool = kFirstPuri, .savesStart = false, .held = {.z = 2, .shadow = Shadow::Hide},
     .targetRect = {510, 480, 50, 50}, .legs = {MoveLeg(Pt(535, 500), kEat, 5), WaitLeg(kEaten)},
     .home = FixedHome(El(kFedPuriSpot), {.z = 1, .shadow = Shadow::Show})},
};

constexpr Hint kBlenderHint = MoveHint(El(kBlender), El(kBigBowl));
constexpr Hint BowlHint(int n) { return MoveHint(El(SmallBowl(n)), El(kBigBowl)); }

// One row per step, in step order. The spoon hints start at the bowls, since Pick hands out the
// spoon for a touch there.
constexpr Hint kHintTable[kSteps] = {
    kBlenderHint,
    BowlHint(1),
    BowlHint(2),
    BowlHint(3),
    BowlHint(4),
    BowlHint(5),
    kBlenderHint,
    MoveHint(El(kBigBowl), El(kPuriNow)),
    MoveHint(El(kGlass), El(Puri(0))),
    TapHint(El(kGlass)),
    // To the puri the bowl must reach (the middle of the plate lies beside the first puri).
    MoveHint(El(SmallBowl(kCorianderBowl)), El(kPuriNow)),
    TapHint(El(SmallBowl(kCorianderBowl))),
    MoveHint(El(SmallBowl(kSevBowl)), El(kPuriNow)),
    MoveHint(El(kFirstPuri), Pt(535, 505)),
};

// Has no data members: the current puri, the fed puri and the done flags live in the scene, and
// the look of each filling lives in its node.
class PaniPuriDish : public DishOf<PaniPuriDish> {
 public:
  using DishOf::DishOf;

  void Build() override;
  double StartDelay() const override { return 1.75; }
  std::span<const Step> Steps() const override { return kStepTable; }
  std::span<const Hint> Hints() const override { return kHintTable; }
  eng::Node* Resolve(cooking::Ref ref) override;
  std::optional<Vec2> Locate(cooking::Ref ref) override;
  eng::Node* Pick(int k, Vec2 touch) override;
  bool Reached(int k, const eng::Node* probe, const eng::Node* tool) override;

 private:
  friend DishOf<PaniPuriDish>;

  // While filling, this is the puri's index on the plate. While feeding, it is the number already
  // eaten, and itemIndex says which puri was taken.
  int Now() const { return scene_.subStep; }
  Vec2 PuriSpot(int k) const { return scene_.spotTable[k][0]; }
  bool Touches(cooking::Ref r, Vec2 touch) const { return N(r)->boundingBox().containsPoint(touch); }

  void BuildSmallBowls();
  void BuildPuris();

  // The blender runs: head on, the mash turns through its frames and bobs, the blender shakes and
  // flickers and the grinding loops.
  void RunBlender(const char* mashFrames, int mashFrameCount, int shakes);
  // After a tap on the glass or the coriander bowl: on to the next puri, or home and away after
  // the fourth (then it returns false and the dish goes on).
  bool OnToNextPuri(cooking::Ref vessel, Vec2 beside, int tapStep);
  void HomeAndAway(cooking::Ref vessel);
  // A spoon back at its bowl: the next puri, or (after the fourth) the dish goes on.
  bool NextPuriForSpoon(int step, cooking::Ref fill, cooking::Ref spoon);
  void Spoonful(cooking::Ref fill, Vec2 drop, int puriPart);

  void FirstBlend() { RunBlender("TQD_200621_V22BowlAlooAn%i.png", 5, kFirstShakes); }
  void BlendDone();
  void BlenderAway();
  void SecondBlend();
  void SpoonIn();
  void Masala() { Spoonful(kSpoonFill, {-15, -90}, kPuriMasala); }
  void SpoonBack();
  void PourWater();
  void Sprinkle();
  void Sev() { Spoonful(kSevSpoonFill, {-10, -50}, kPuriSev); }
  void SevSpoonBack();
  void Eat();
  void Eaten();
  // The bowl number is a template argument because the reaction table holds member functions
  // without parameters; each bowl thus gets its own entry.
  template <int n>
  void Pour();
  template <int n>
  void Poured();
  void Dip(cooking::Ref fill, cooking::Ref from, float by);
  void SpoonDip() { Dip(kSpoonFill, kMash, -kScoop); }
  void SpoonUndip() { Dip(kNoRef, kMash, kScoop); }
  void SevDip() { Dip(kSevSpoonFill, SmallBowl(kSevBowl, kBowlContent), -kScoop); }
  void SevUndip() { Dip(kNoRef, SmallBowl(kSevBowl, kBowlContent), kScoop); }
  void BurstAtPlate() { BurstAt(kPlate); }

  using Row = ReactionRow<PaniPuriDish>;
  // A handler for another ingredient needs its enum value, its row here and a row in
  // kSmallBowlKinds.
  static constexpr Row kReactions[] = {
      {kNone, nullptr},
      {kFirstBlend, &PaniPuriDish::FirstBlend},
      {kBlendDone, &PaniPuriDish::BlendDone},
      {kBlenderAway, &PaniPuriDish::BlenderAway},
      {kSecondBlend, &PaniPuriDish::SecondBlend},
      {kSpoonIn, &PaniPuriDish::SpoonIn},
      {kMasala, &PaniPuriDish::Masala},
      {kSpoonBack, &PaniPuriDish::SpoonBack},
      {kPourWater, &PaniPuriDish::PourWater},
      {kSprinkle, &PaniPuriDish::Sprinkle},
      {kSev, &PaniPuriDish::Sev},
      {kSevSpoonBack, &PaniPuriDish::SevSpoonBack},
      {kEat, &PaniPuriDish::Eat},
      {kEaten, &PaniPuriDish::Eaten},
      {kPour1, &PaniPuriDish::Pour<1>},
      {kPour2, &PaniPuriDish::Pour<2>},
      {kPour3, &PaniPuriDish::Pour<3>},
      {kPour4, &PaniPuriDish::Pour<4>},
      {kPour5, &PaniPuriDish::Pour<5>},
      {kPoured1, &PaniPuriDish::Poured<1>},
      {kPoured2, &PaniPuriDish::Poured<2>},
      {kPoured3, &PaniPuriDish::Poured<3>},
      {kPoured4, &PaniPuriDish::Poured<4>},
      {kPoured5, &PaniPuriDish::Poured<5>},
      {kSpoonDip, &PaniPuriDish::SpoonDip},
      {kSpoonUndip, &PaniPuriDish::SpoonUndip},
      {kSevDip, &PaniPuriDish::SevDip},
      {kSevUndip, &PaniPuriDish::SevUndip},
      {kBurstAtPlate, &PaniPuriDish::BurstAtPlate},
  };
  // Compares the number of rows with the number of reactions, so a forgotten row stops the build.
  static_assert(std::size(kReactions) == kReactionCount);
};

// ---- building ----

void PaniPuriDish::BuildSmallBowls() {
  for (int n = 1; n <= kSmallBowls; ++n) {
    // The bowl is built before its contents, front and shadow, since those three name it as their
    // parent.
    BuildElement({.id = SmallBowl(n), .file = "TQD_200621_V22BowlSmallB.png", .z = 3});
    BuildElement({.id = SmallBowl(n, kBowlContent), .parent = SmallBowl(n), .file = kSmallBowlKinds[n - 1].content,
                  .place = Place::Centre});
    BuildElement({.id = SmallBowl(n, kBowlFront), .parent = SmallBowl(n), .file = "TQD_200621_V22BowlSmallF.png",
                  .place = Place::Centre, .z = 1});
    BuildElement({.id = SmallBowl(n, kBowlShadow), .parent = SmallBowl(n), .file = "TQD_200621_V22BowlSmallShd.png",
                  .place = Place::Centre, .z = -1, .shadow = true});
  }
}

void PaniPuriDish::BuildPuris() {
  for (int k = 0; k < kPuris; ++k) {
    BuildElement({.id = Puri(k), .file = kPuriFillings[kPuriBody], .z = 1, .scale = 0.4f});
    // Starts after the body, which is the parent of the other parts. Masala and sev start hidden
    // because Spoonful reveals them with show, while water and coriander start at opacity 0
    // because their reactions fade them in.
    for (int p = kPuriMasala; p < kPuriParts; ++p) {
      BuildElement({.id = Puri(k, p), .parent = Puri(k), .file = kPuriFillings[p], .place = Place::Centre,
                    .z = p == kPuriShadow ? -1 : 0, .hidden = p == kPuriMasala || p == kPuriSev,
                    .opacity = p == kPuriWater || p == kPuriDhania ? 0 : 255, .shadow = p == kPuriShadow});
    }
    scene_.spotTable[k][0] = kPuriSpots[k];
  }
}

void PaniPuriDish::Build() {
  BuildElements(kElements);
  BuildSmallBowls();
  BuildPuris();
  scene_.subStep = 0;
  // The large probe serves as the kZone target. It is placed where the big bowl will stand, so the
  // blender and the five ingredient bowls are tested against that area.
  scene_.dragProbeLarge()->setPosition(kBigBowlAt);
  Enter(kBigBowl, kBigBowlAt, 1, 0.5f, 1);
  Enter(kBlender, kBlenderAt, 2, 0.5f, 1);
}

// ---- references ----

eng::Node* PaniPuriDish::Resolve(cooking::Ref ref) {
  switch (ref) {
    case kZone: return scene_.dragProbeLarge();
    case kPuriNow: return N(Puri(Now()));
    // The lowest puri still visible stands for the feeding tool in the hint. The one really
    // dragged is chosen in Pick.
    case kFirstPuri:
      for (int k = 0; k < kPuris; ++k)
        if (N(Puri(k))->isVisible()) return N(Puri(k));
      return nullptr;
    default: return Dish::Resolve(ref);
  }
}

std::optional<Vec2> PaniPuriDish::Locate(cooking::Ref ref) {
  if (ref == kPuriSpotNow) return PuriSpot(Now());
  // Goes by itemIndex and not by Now(), because the player may take the puris in another order. A
  // puri let go too early thus returns to its own place.
  if (ref == kFedPuriSpot) return PuriSpot(scene_.itemIndex);
  return Dish::Locate(ref);
}

// The spoons rest in their bowls: a touch on the bowl takes its spoon. When feeding, any puri
// still on the plate can be taken.
eng::Node* PaniPuriDish::Pick(int k, Vec2 touch) {
  // A touch outside the bowl falls through to the usual pick below, so the spoon itself can still
  // be grabbed. The same holds for the sev spoon.
  if (k == 7 && Touches(kBigBowl, touch)) return N(kSpoon);
  if (k == 12 && Touches(SmallBowl(kSevBowl), touch)) return N(kSevSpoon);
  if (k != 13) return Dish::Pick(k, touch);
  for (int i = 0; i < kPuris; ++i) {
    if (N(Puri(i))->isVisible() && Touches(Puri(i), touch)) {
      // Remembered for Locate and Eat, which need to know the puri that was taken.
      scene_.itemIndex = i;
      return N(Puri(i));
    }
  }
  return nullptr;
}

bool PaniPuriDish::Reached(int k, const eng::Node* probe, const eng::Node* tool) {
  // Tests the glass itself instead of the probe, which stays at the finger for this step.
  if (k == 8) return tooldrag::BoxesMeet(tool, N(Puri(Now())));
  return Dish::Reached(k, probe, tool);
}

// ---- blending ----

void PaniPuriDish::RunBlender(const char* mashFrames, int mashFrameCount, int shakes) {
  S(kBlenderHead)->setTexture("TQD_200621_V22BlenderOn.png");
  eng::FrameAnimation mash;
  mash.frames = FrameNames(mashFrames, mashFrameCount);
  // In the first blend the fifth picture appears after 4 * 2 = 8 s, just as the ten shakes end. In
  // the second the third picture appears after 4 s of 4.8.
  mash.delayPerFrame = 2;
  N(kMash)->runAction(act::animate(std::move(mash)));
  // The moves add up to zero (4 - 8 + 4), as do the blender's below, so both nodes end where they
  // began however many shakes are asked for.
  N(kMash)->runAction(act::repeat(act::seq(act::moveBy(0.2, {0, 4}), act::moveBy(0.4, {0, -8}), act::moveBy(0.2, {0, 4})),
                                  unsigned(shakes)));
  N(kBlender)->runAction(act::repeat(
      act::seq(act::moveBy(0.2, {30, 0}), act::moveBy(0.4, {-60, 0}), act::moveBy(0.2, {30, 0})), unsigned(shakes)));
  eng::FrameAnimation whirr;
  whirr.frames = {"TQD_200621_V22Blender2.png", "TQD_200621_V22Blender1.png"};
  whirr.delayPerFrame = 0.2;
  // One loop takes 2 * 0.2 = 0.4 s, half a shake, so twice as many loops fill the time: 20 loops
  // make 8 s for ten shakes.
  whirr.loops = unsigned(2 * shakes);
  N(kBlender)->runAction(act::animate(std::move(whirr)));
  // Runs until BlendDone stops it, so a RunBlender has to be followed by that reaction, as in the
  // step table's blender legs.
  scene_.loopSound.start(kGrinding);
}

void PaniPuriDish::BlendDone() {
  BurstAt(kBigBowl);
  S(kBlenderHead)->setTexture("TQD_200621_V22BlenderOff.png");
  scene_.loopSound.stop();
}

void PaniPuriDish::BlenderAway() {
  // The shadow was hidden while the blender was carried; it is shown again before the blender
  // leaves, so it is there for the second blend.
  N(kBlenderShadow)->setVisible(true);
  Leave(kBlender, 3, 0.5f, 0.5f);
  Enter(SmallBowl(1), kSmallBowlAt, 4, 0.5f, 1);
  Ats(1.5);
}

void PaniPuriDish::SecondBlend() {
  // Hides the separate ingredient layers, because the pictures of the second blend show them mixed
  // into the mash.
  for (int i = 0; i < kIngredients; ++i) N(kChana + i)->setVisible(false);
  RunBlender("TQD_200621_V22BowlAn%i.png", 3, kSecondShakes);
}

void PaniPuriDish::SpoonIn() {
  Enter(kSpoon, {980, 355}, 2, 0.5f, 1);
  N(kBlenderShadow)->setVisible(true);
  Leave(kBlender, 3, 0.5f, 0.5f);
  Ats(1.5);
  // Moves the big bowl aside to make room for the plate and puris coming in below. It stays in
  // reach, as the spoon is filled from it.
  N(kBigBowl)->runAction(act::seq(act::delay(0.5), act::call([] {
                                    if (MUSIC == 1) PlayEffect("entry_sfx.mp3");
                                  }),
                                  act::moveTo(0.5, kSideAt)));
  for (int k = 0; k < kPuris; ++k) Enter(Puri(k), PuriSpot(k), 1, 0.5f, 1);
  Enter(kPlate, {495, 165}, 1, 0.5f, 1);
}

// ---- the five small bowls ----

template <int n>
void PaniPuriDish::Pour() {
  const SmallBowlKind& kind = kSmallBowlKinds[n - 1];
  eng::ParticleSystem* fall = Gen.PlayParAny(N(SmallBowl(n)), kPourParticles, {70, 110}, true, 1, 2.5f, 60);
  // The particle file is shared by the bowls, so the falling pieces get their look from this
  // picture.
  fall->setTexture(kind.particle);
  N(SmallBowl(n, kBowlContent))->runAction(act::fadeOut(2.5));
  PlayEffect(kind.sound);
  // Bowl 1 belongs to kChana, bowl 3 to kMirch, and so on through the consecutive ids.
  eng::Node* layer = N(kChana + n - 1);
  // The layer was built at scale 0. It is set to full size but transparent, and then fades in
  // while the small bowl's contents fade out.
  layer->setScale(1);
  layer->setOpacity(0);
  layer->runAction(act::seq(act::delay(0.5), act::fadeIn(2.5)));
}

template <int n>
void PaniPuriDish::Poured() {
  BurstAt(kBigBowl);
  N(SmallBowl(n, kBowlShadow))->setVisible(true);
  Leave(SmallBowl(n), 3, 0.5f, 0.5f);
  // Bowls come in one after another, and the last one calls the blender back for step 6.
  if (n < kIngredients)
    Enter(SmallBowl(n + 1), kSmallBowlAt, 4, 0.5f, 1);
  else
    Enter(kBlender, kBlenderAt, 2, 0.5f, 1);
  Ats(1.5);
}

// ---- filling the puris ----

void PaniPuriDish::Dip(cooking::Ref fill, cooking::Ref from, float by) {
  // Undip passes kNoRef, as it has to correct the bowl and has no filling to show.
  if (fill != kNoRef) N(fill)->setVisible(true);
  N(from)->setScale(N(from)->scale() + by);
}

void PaniPuriDish::Spoonful(cooking::Ref fill, Vec2 drop, int puriPart) {
  PlayEffect(kSpoonful);
  // The load falls for 0.5 s and vanishes at the moment the filling appears in the puri. The puri
  // is looked up now, while subStep still points at it.
  N(fill)->runAction(act::seq(act::moveBy(0.5, drop), act::hide()));
  N(Puri(Now(), puriPart))->runAction(act::seq(act::delay(0.5), act::show()));
}

bool PaniPuriDish::NextPuriForSpoon(int step, cooking::Ref fill, cooking::Ref spoon) {
  // After the fourth puri subStep goes back to 0 for the next round, and false tells the caller to
  // change tools. The step is not cleared, so it stays done.
  if (Now() == kPuris - 1) {
    scene_.subStep = 0;
    return false;
  }
  // Reopens this one step, so the same spoon can be taken again for the next puri.
  scene_.ClearSteps(step, step);
  scene_.subStep += 1;
  Ats(0.5);
  // Spoonful let the load drop out of the spoon; it returns to the middle, still hidden, until Dip
  // shows it at the next grab.
  N(fill)->setPosition(Centre(spoon));
  return true;
}

void PaniPuriDish::SpoonBack() {
  if (NextPuriForSpoon(7, kSpoonFill, kSpoon)) return;
  Leave(kBigBowl, 2, 0.5f, 0.5f);
  Leave(kSpoon, 2, 0.5f, 0.5f);
  Enter(kGlass, kSideAt, 2, 0.5f, 1);
  Ats(1.5);
}

void PaniPuriDish::SevSpoonBack() {
  if (NextPuriForSpoon(12, kSevSpoonFill, kSevSpoon)) return;
  Leave(SmallBowl(kSevBowl), 2, 0.5f, 0.5f);
  Leave(kSevSpoon, 2, 0.5f, 0.5f);
  Ats(1);
}

void PaniPuriDish::HomeAndAway(cooking::Ref vessel) {
  eng::Node* v = N(vessel);
  // The vessel was left standing beside the last puri, so it first travels back and straightens
  // up; shadow and exit follow when that is finished.
  v->runAction(act::seq(act::together(act::moveTo(0.5, scene_.startPos), act::rotateTo(0.5, 0)), act::call([this, v] {
                          // Carrying the vessel hid its shadow, and a vessel without one gives
                          // null here.
                          if (eng::Node* shadow = ShadowOf(v)) shadow->setVisible(true);
                          Gen.ObjExitEffect(v, 2, 0.5f, 0.5f, true);
                        })));
}

bool PaniPuriDish::OnToNextPuri(cooking::Ref vessel, Vec2 beside, int tapStep) {
  BurstAt(kPlate);
  if (Now() == kPuris - 1) {
    scene_.subStep = 0;
    // The tap step does not complete by itself, so it is marked done here, once the last puri has
    // been served.
    scene_.done(tapStep) = 1;
    HomeAndAway(vessel);
    return false;
  }
  scene_.subStep += 1;
  Ats(0.5);
  // subStep has already been raised, so this is the next puri's spot. For the glass going to the
  // second puri that is {475 + 130, 225 + 155}, or {605, 380}. The vessel straightens from its
  // pouring tilt on the way.
  N(vessel)->runAction(act::together(act::moveTo(0.5, PuriSpot(Now()) + beside), act::rotateTo(0.5, 0)));
  return true;
}

void PaniPuriDish::PourWater() {
  S(kGlassWater)->setTexture("TQD_200621_V22GlassWater2.png");
  PlayEffect("common_PourMilkSnd.mp3");
  eng::FrameAnimation stream;
  stream.frames = {"TQD_200621_V22GlassPour2.png", "TQD_200621_V22GlassPour1.png"};
  stream.delayPerFrame = 0.2;
  stream.loops = 5;
  N(kGlassStream)->runAction(act::seq(act::scaleTo(0.5, 1), act::animate(std::move(stream))));
  // Bound to the current puri now, before OnToNextPuri raises subStep. The fade ends after 1.5 s,
  // before the glass moves on at 2 s.
  N(Puri(Now(), kPuriWater))->runAction(act::seq(act::delay(1), act::fadeIn(0.5)));
  // Tipping and waiting take 0.5 + 1.5 = 2 s. The stream would run for 0.5 + 5 * 0.4 = 2.5 s, so
  // it is stopped and shrunk back to 0 here, ready for the next tap.
  N(kGlass)->runAction(act::seq(act::rotateBy(0.5, -60), act::delay(1.5), act::call([this] {
                                  N(kGlassStream)->stopAllActions();
                                  N(kGlassStream)->setScale(0);
                                  S(kGlassWater)->setTexture("TQD_200621_V22GlassWater1.png");
                                  // True means that the glass is on its way to another puri. After
                                  // the fourth it leaves, and the coriander bowl takes over.
                                  if (OnToNextPuri(kGlass, kGlassBeside, 9)) return;
                                  Enter(SmallBowl(kCorianderBowl), kSideAt, 2, 0.5f, 1);
                                  Ats(1.5);
                                })));
}

void PaniPuriDish::Sprinkle() {
  eng::Node* bowl = N(SmallBowl(kCorianderBowl));
  Gen.PlayParAny(bowl, kPourParticles, {70, 110}, true, 1, 1, 60);
  // A second emitter at the same spot with another picture mixes two kinds of pieces in one
  // sprinkle.
  Gen.PlayParAny(bowl, kPourParticles, {70, 110}, true, 1, 1, 60)->setTexture("TQD_200621_V22OnionParticle.png");
  N(Puri(Now(), kPuriDhania))->runAction(act::seq(act::delay(1), act::fadeIn(0.5)));
  eng::Node* content = N(SmallBowl(kCorianderBowl, kBowlContent));
  // Each puri takes 0.15 off the contents' scale, so four sprinkles bring it from 1 to 0.4.
  content->runAction(act::seq(act::delay(0.5), act::scaleTo(1, content->scale() - 0.15f)));
  // The tilt of 0.5 s and the wait of 1 s end together with the fade in the puri and the shrinking
  // of the contents, at 1.5 s.
  bowl->runAction(act::seq(act::rotateBy(0.5, -60), act::call([] { PlayEffect(kSpoonful); }), act::delay(1),
                           act::call([this] {
                             if (OnToNextPuri(SmallBowl(kCorianderBowl), kCorianderBeside, 11)) return;
                             Ats(1.5);
                             Enter(SmallBowl(kSevBowl), kSideAt, 2, 0.5f, 1);
                             Enter(kSevSpoon, {905, 290}, 2, 0.5f, 1);
                           })));
}

// ---- feeding ----

void PaniPuriDish::Eat() {
  eng::Node* puri = N(Puri(scene_.itemIndex));
  // The puri shrinks from its plate scale of 0.4 to 0.2, then is hidden, which takes it out of
  // Pick and kFirstPuri, and is parked away from the plate.
  puri->runAction(act::seq(act::scaleTo(1, 0.2f), act::hide(), act::call([puri] { tooldrag::Park(puri); })));
  GirlEats();
  PlayEffect("common_EatSnd2.mp3");
}

// The next button comes with the second puri eaten; the cheer and particles with the fourth.
void PaniPuriDish::Eaten() {
  scene_.LaughThenIdle();
  // subStep is raised at the end of this function, so 1 here means the second puri, not the first.
  if (Now() == 1) scene_.ShowNextButtonLater();
  if (Now() == kPuris - 1) {
    Leave(kPlate, 2, 0.5f, 0.5f);
    scene_.subStep = 0;
    scene_.CheerAndParticles();
    return;
  }
  // Reopens the feeding step for another puri. It is skipped after the fourth by the return above,
  // so the step then stays done.
  scene_.ClearSteps(13, 13);
  scene_.subStep += 1;
  Ats(0.5);
}

// Initialising this constant registers the dish under number 2; the value itself is not used.
[[maybe_unused]] const bool kRegistered = RegisterDish<PaniPuriDish>(2);

}  // namespace
}  // namespace panipuri
