/*
 * Runs the hot dog dish from two constant tables and a set of reactions. A row of the step table
 * says what is held, where it goes and which reaction number its legs fire; kReactions maps that
 * number to a method, which changes the pictures and sets up what comes next. The scene's tally
 * (the vegetable) and itemIndex (the slice) are the shared state: references such as kSliceToLay
 * are worked out from them on use, so one row serves several slices. A method repeats a step by
 * clearing its done mark and moving itemIndex, and lets the dish go on by leaving the mark alone.
 */
#include "game/games/cooking/dish_hot_dog.h"

#include <iterator>
#include <string>

#include "engine/core/action.h"
#include "engine/render/progress.h"
#include "engine/render/sprite.h"
#include "game/games/cooking/cooking_dish.h"
#include "game/games/cooking/food_dish.h"
#include "game/shell/format_name.h"
#include "game/shell/globals.h"
#include "game/toolkit/generator.h"

using namespace cooking;
using eng::Vec2;
namespace act = eng::act;

namespace hotdog {
namespace {

// ---- elements ----

constexpr Element kElements[] = {
    {.id = kTray, .file = "TQD_200621_V23Tray.png"},
    {.id = kVegPlate, .file = "TQD_200621_V23VegPlate.png"},
    {.id = kWholeVeg0, .file = "TQD_200621_V23Veg11.png"},
    {.id = kWholeVeg1, .file = "TQD_200621_V23Veg21.png"},
    {.id = kKnife, .file = "TQD_200621_V21KnifeShd.png", .z = 6, .anchored = true, .anchor = {0.5f, 0.2f},
     .mirrored = true},
    {.id = kSausagePlate, .file = "TQD_200621_V23PlateInSsg.png", .z = 2},
    {.id = kDogPlate, .file = "TQD_200621_V23DogPlate.png"},
    {.id = kBun, .file = "TQD_200621_V23DogBread.png"},
    {.id = kBunShadow, .parent = kBun, .file = "TQD_200621_V23DogShd.png", .place = Place::Centre, .z = -1,
     .shadow = true},
    {.id = kBunVeg1Layer1, .parent = kBun, .file = "TQD_200621_V23DogVeg21.png", .place = Place::Centre, .hidden = true},
    {.id = kBunVeg1Layer2, .parent = kBun, .file = "TQD_200621_V23DogVeg22.png", .place = Place::Centre, .hidden = true},
    {.id = kBunVeg1Layer3, .parent = kBun, .file = "TQD_200621_V23DogVeg23.png", .place = Place::Centre, .hidden = true},
    {.id = kBunSausage, .parent = kBun, .file = "TQD_200621_V23DogSausage.png", .place = Place::Centre, .hidden = true},
    {.id = kBunVeg0Layer1, .parent = kBun, .file = "TQD_200621_V23DogVeg11.png", .place = Place::Centre, .hidden = true},
    {.id = kBunVeg0Layer2, .parent = kBun, .file = "TQD_200621_V23DogVeg12.png", .place = Place::Centre, .hidden = true},
    {.id = kBunVeg0Layer3, .parent = kBun, .file = "TQD_200621_V23DogVeg13.png", .place = Place::Centre, .hidden = true},
    {.id = kBunCoriander, .parent = kBun, .file = "TQD_200621_V23DogDhania.png", .place = Place::Centre, .opacity = 0},
    {.id = kBunSauce, .parent = kBun, .file = "TQD_200621_V23DogSauceOn.png", .kind = Kind::HorizontalBar,
     .place = Place::Centre},
    {.id = kBowl, .file = "TQD_200621_V23BowlB.png", .z = 3},
    {.id = kBowlContent, .parent = kBowl, .file = "TQD_200621_V23BowlIn.png", .place = Place::Centre},
    {.id = kBowlFront, .parent = kBowl, .file = "TQD_200621_V23BowlF.png", .place = Place::Centre, .z = 1},
    {.id = kBowlShadow, .parent = kBowl, .file = "TQD_200621_V23BowlShd.png", .place = Place::Centre, .z = -1,
     .shadow = true},
    {.id = kBottle, .file = "TQD_200621_V23SauceBtl.png", .z = 5},
    {.id = kBottleShadow, .parent = kBottle, .file = "TQD_200621_V23SauceBtlShd.png", .place = Place::Centre, .z = -1,
     .shadow = true},
};
// Stops the build if an entry is missing, out of order or placed before its parent. The slices are
// not in this list, since their ids start at 100; Build adds them.
static_assert(std::size(kElements) == kElementCount && NumberedInOrder(kElements) && ParentsFirst(kElements));

constexpr int kVegetables = 2;
// Where the slices of each vegetable show on the cutting place, slices 1..3.
constexpr Vec2 kSliceAt[kSlices] = {{587, 146}, {557, 144}, {519, 140}};
// Where they lie on the vegetable plate, slices 1..3 (the spot table).
constexpr Vec2 kPlateSpots[kVegetables][kSlices] = {{{863, 286}, {821, 285}, {774, 279}},
                                                    {{874, 182}, {841, 179}, {803, 180}}};
// Where they go into the bun, slices 1..3.
constexpr Vec2 kIntoBun[kVegetables][kSlices] = {{{460, 210}, {520, 210}, {590, 210}},
                                                 {{455, 185}, {525, 185}, {610, 185}}};
// First bun layer of each vegetable. SliceInBun adds slice - 1 to it, so the three layers of a
// vegetable must stay consecutive in Ref.
constexpr cooking::Ref kBunLayers[kVegetables] = {kBunVeg0Layer1, kBunVeg1Layer1};
// Both vegetables come in here, one after the other.
constexpr Vec2 kCuttingPlace{450, 150};
// Used first by the vegetable plate and, once that leaves, by the coriander bowl.
constexpr Vec2 kSidePlace{835, 230};
// Centred on the bun's place: 510 + 25 and 175 + 25 give (535, 200), so it must move with the bun.
constexpr eng::Rect kBunRect{510, 175, 50, 50};

// ---- reactions ----

enum Reaction : int {
  // Zero means no reaction; its row in kReactions holds a null method.
  kNone,
  kCut,            // 1: after a knife tap
  kSliceLaid,      // 2
  kVeg1InBun,      // 3
  kVeg0InBun,      // 4
  kCoriander,      // 5
  kBowlAway,       // 6
  kSqueeze,        // 7
  kEat,            // 8
  kEaten,          // 9
  kKnifeDown,      // the knife tap of step 1
  kSausageInBun,
  kSauceFills,
  kSauceSound,
  kBottleAway,
  kCloseBun,
  kReactionCount,
};

// ---- steps ----

constexpr Look kShadowHidden{.shadow = Shadow::Hide};
// Home look for the bowl, bottle and bun, which are held with kShadowHidden; without it a tool put
// back would stay without its shadow.
constexpr Look kShadowShown{.shadow = Shadow::Show};

// A slice carried from the vegetable plate into the bun.
constexpr Step SliceIntoBun(cooking::Ref slice, cooking::Ref drop, int reaction) {
  // The slice itself is hidden at the drop point, and the reaction then shows the matching layer
  // of the bun. Both references follow itemIndex, so the same row carries slices 1, 2 and 3.
  return {.tool = slice, .held = {.z = 3}, .targetRect = kBunRect, .legs = {HideLeg(El(drop), reaction)},
          .home = StartHome({.z = 0})};
}

// The methods below name these rows by index: done(1), ClearSteps(0, 2), ClearSteps(2, 2), and
// steps 3 and 5 passed to SliceInBun. Inserting or moving a row means changing those numbers and
// the hint table too.
constexpr Step kStepTable[kSteps] = {
    // 0: the knife to the vegetable.
    {.tool = kKnife, .held = {.texture = "TQD_200621_V21Knife.png", .z = 5, .tilts = true, .tilt = 20},
     .probeOffset = {25, 75}, .target = kWholeVegNow, .legs = {MoveLeg(Pt(440, 95))}, .burstAt = El(kWholeVegNow),
     .allTouchSetAfter = 0.5, .home = StartHome({.texture = "TQD_200621_V21KnifeShd.png", .z = 1}, kNone, true, true)},
    // 1: three taps on the knife cut three slices.
    {.grab = Grab::TapTool, .tool = kKnife, .tapReaction = kKnifeDown},
    // 2: the slices onto the vegetable plate, the last cut first.
    {.tool = kSliceToLay, .held = {.z = 1}, .targetAround = {50, 50}, .targetAt = El(kLaySpot),
     .legs = {MoveLeg(El(kLaySpot), kSliceLaid)}, .home = StartHome({.z = 0})},
    // 3: the second vegetable's slices into the bun.
    SliceIntoBun(kVeg1SliceNow, kVeg1SliceDrop, kVeg1InBun),
    // 4: the sausage into the bun.
    {.tool = kSausagePlate, .held = {.z = 3}, .targetRect = kBunRect, .legs = {HideLeg(Pt(545, 195), kSausageInBun)},
     .burstAt = El(kBun), .allTouchSetAfter = 0.5, .home = StartHome({.z = 0})},
    // 5: the first vegetable's slices on top.
    SliceIntoBun(kVeg0SliceNow, kVeg0SliceDrop, kVeg0InBun),
    // 6: coriander tipped along the bun.
    {.tool = kBowl, .held = kShadowHidden, .target = kBun,
     .legs = {TurnLeg(Pt(550, 345), -60, kCoriander), MoveLegFor(3, Pt(750, 345)), TurnLeg(El(kStartPos), 0, kBowlAway)},
     .home = StartHome(kShadowShown)},
    // 7: sauce squeezed along the bun.
    {.tool = kBottle, .held = kShadowHidden, .target = kBun, .contactReaction = kSauceFills,
     .legs = {TurnLeg(Pt(490, 355), -135, kSqueeze), MoveLegFor(1.5, Pt(611, 290), kSauceSound),
              MoveLegFor(1.5, Pt(748, 330), 0, 0.5), TurnLeg(El(kStartPos), 0, kBottleAway)},
     .home = StartHome(kShadowShown)},
    // 8: a tap closes the bun.
    {.grab = Grab::TapTool, .tool = kBun, .tapReaction = kCloseBun},
    // 9: the hot dog to the girl.
    {.tool = kBun, .held = kShadowHidden, .targetRect = {510, 480, 50, 50},
     .legs = {ScaleLeg(Pt(535, 510), 0.7f, kEat, 7), WaitLeg(kEaten)}, .home = StartHome(kShadowShown)},
};

// Row i is the hint for step i, so the order must match kStepTable; steps 1 and 8 are taps in
// both.
constexpr Hint kHintTable[kSteps] = {
    MoveHint(El(kKnife), El(kWholeVegNow)),
    TapHint(El(kKnife)),
    MoveHint(El(kSliceToLay), El(kLaySpot)),
    MoveHint(El(kVeg1SliceNow), El(kBun)),
    MoveHint(El(kSausagePlate), El(kBun)),
    MoveHint(El(kVeg0SliceNow), El(kBun)),
    MoveHint(El(kBowl), El(kBun)),
    MoveHint(El(kBottle), El(kBun)),
    TapHint(El(kBun)),
    MoveHint(El(kBun), Pt(535, 505)),
};

class HotDogDish : public DishOf<HotDogDish> {
 public:
  using DishOf::DishOf;

  void Build() override;
  double StartDelay() const override { return 1.75; }
  std::span<const Step> Steps() const override { return kStepTable; }
  std::span<const Hint> Hints() const override { return kHintTable; }
  eng::Node* Resolve(cooking::Ref ref) override;
  std::optional<Vec2> Locate(cooking::Ref ref) override;

 private:
  // Lets the base template reach private members such as kReactions.
  friend DishOf<HotDogDish>;

  int Veg() const { return scene_.tally; }
  // The meaning shifts with the phase: 1 to 3 while cutting, 2 down to 0 while laying (the slice
  // is then Item() + 1), and 1 to 3 again while filling the bun.
  int Item() const { return scene_.itemIndex; }
  cooking::Ref WholeVeg() const { return Veg() == 0 ? kWholeVeg0 : kWholeVeg1; }
  // A slice of vegetable `veg` in the bun: its layer shows, a burst, and step `step` is offered
  // again for the next slice; true after the third, when the dish goes on.
  bool SliceInBun(int veg, int step);

  void KnifeDown();
  void Cut();
  void SliceLaid();
  void Veg1InBun();
  void Veg0InBun();
  // Has no burst or Ats call of its own, because row 4 of the step table carries burstAt and
  // allTouchSetAfter.
  void SausageInBun() { N(kBunSausage)->setVisible(true); }
  void Coriander();
  void BowlAway();
  void SauceFills();
  void Squeeze();
  // Squeeze plays the same sound as the pour begins; this repeats it for the second half of the
  // sweep.
  void SauceSound() { PlayEffect("common_SauceSnd.mp3"); }
  void BottleAway();
  void CloseBun();
  void Eat();
  void Eaten();

  using Row = ReactionRow<HotDogDish>;
  static constexpr Row kReactions[] = {
      {kNone, nullptr},
      {kCut, &HotDogDish::Cut},
      {kSliceLaid, &HotDogDish::SliceLaid},
      {kVeg1InBun, &HotDogDish::Veg1InBun},
      {kVeg0InBun, &HotDogDish::Veg0InBun},
      {kCoriander, &HotDogDish::Coriander},
      {kBowlAway, &HotDogDish::BowlAway},
      {kSqueeze, &HotDogDish::Squeeze},
      {kEat, &HotDogDish::Eat},
      {kEaten, &HotDogDish::Eaten},
      {kKnifeDown, &HotDogDish::KnifeDown},
      {kSausageInBun, &HotDogDish::SausageInBun},
      {kSauceFills, &HotDogDish::SauceFills},
      {kSauceSound, &HotDogDish::SauceSound},
      {kBottleAway, &HotDogDish::BottleAway},
      {kCloseBun, &HotDogDish::CloseBun},
  };
  // A reaction added to the enum without a row here fails to compile.
  static_assert(std::size(kReactions) == kReactionCount);
};

// ---- building ----

void HotDogDish::Build() {
  BuildElements(kElements);
  for (int v = 0; v < kVegetables; ++v) {
    for (int s = 1; s <= kSlices; ++s) {
      // The slices start hidden at their cut positions, and Cut shows them one by one. Ids run
      // from Slice(0, 1) = 100 to Slice(1, 3) = 105.
      BuildElement({.id = Slice(v, s), .file = v == 0 ? "TQD_200621_V23Veg15.png" : "TQD_200621_V23Veg25.png",
                    .place = Place::At, .at = kSliceAt[s - 1], .hidden = true});
      scene_.spotTable[v][s - 1] = kPlateSpots[v][s - 1];
    }
  }
  // Cutting starts with vegetable 0, slice 1; the references of steps 0 and 1 depend on these
  // values.
  scene_.tally = 0;
  scene_.itemIndex = 1;
  scene_.subStep = 1;
  Enter(kTray, {450, 130}, 1, 0.5f, 1);
  Enter(kWholeVeg0, kCuttingPlace, 2, 0.5f, 1);
  Enter(kKnife, {100 - ToolPos(), 100}, 2, 0.5f, 1);
}

// ---- references ----

eng::Node* HotDogDish::Resolve(cooking::Ref ref) {
  // Worked out anew on each call, so a counter must be changed only after the last use of the
  // slice it names. After the third cut itemIndex is 2, and kSliceToLay gives slice 3.
  switch (ref) {
    case kWholeVegNow: return N(WholeVeg());
    case kSliceToLay: return N(Slice(Veg(), Item() + 1));
    case kVeg1SliceNow: return N(Slice(1, Item()));
    case kVeg0SliceNow: return N(Slice(0, Item()));
    default: return Dish::Resolve(ref);
  }
}

std::optional<Vec2> HotDogDish::Locate(cooking::Ref ref) {
  // The spot index is zero-based while slices count from 1: itemIndex 2 gives spot 2, which
  // belongs to slice 3.
  if (ref == kLaySpot) return scene_.spotTable[Veg()][Item()];
  if (ref == kVeg1SliceDrop) return kIntoBun[1][Item() - 1];
  if (ref == kVeg0SliceDrop) return kIntoBun[0][Item() - 1];
  return Dish::Locate(ref);
}

// ---- cutting ----

void HotDogDish::KnifeDown() {
  PlayEffect("common_KnifeCutSnd.mp3");
  // The cut fires when the one-second downward stroke ends, so the slice appears with the knife at
  // the bottom.
  N(kKnife)->runAction(act::seq(act::moveBy(1, {-15, -125}), act::call([this] { React(kCut); })));
}

// Each tap cuts one slice off; the vegetable's picture shows what is left.
void HotDogDish::Cut() {
  // With vegetable 0, the three cuts show Veg12, Veg13 and Veg14 in turn, in place of the whole
  // Veg11.
  S(WholeVeg())->setTexture(FormatName("TQD_200621_V23Veg%i%i.png", Veg() + 1, Item() + 1));
  N(Slice(Veg(), Item()))->setVisible(true);
  if (Item() != kSlices) {
    scene_.itemIndex += 1;
    // Undoes the 125 of the stroke but moves further left: with the stroke's -15, each cut shifts
    // the knife by -25, following the slices from x 587 towards 519.
    N(kKnife)->runAction(act::moveBy(0.5, {-10, 125}));
    // Offers the knife tap again. After the third slice this is skipped, so step 1 stays done and
    // laying begins.
    scene_.done(1) = 0;
    Ats(0.5);
    return;
  }
  // Laying counts down from the last slice cut, so it starts at 2, meaning slice 3.
  scene_.itemIndex = kSlices - 1;
  Ats(1.5);
  BurstAt(WholeVeg());
  Leave(WholeVeg(), 4, 0.5f, 0.5f);
  // The knife goes back to where it was picked up, loses its tilt, and only then gets its resting
  // picture with the shadow.
  N(kKnife)->runAction(act::seq(act::together(act::moveTo(0.5, scene_.startPos), act::rotateTo(0.5, 0)),
                                act::call([this] { S(kKnife)->setTexture("TQD_200621_V21KnifeShd.png"); })));
  // The plate comes in once and stays for the second vegetable's slices.
  if (Veg() == 0) Enter(kVegPlate, kSidePlace, 2, 0.5f, 0.5f);
}

// Slices go onto the plate right to left; after the second vegetable's the bun comes in.
void HotDogDish::SliceLaid() {
  // Drops the slice from its held z of 1, so that the next one carried can pass above it. This
  // must come before itemIndex changes, as Item() still names this slice.
  N(Slice(Veg(), Item() + 1))->setLocalZOrder(0);
  BurstAt(kVegPlate);
  if (Item() != 0) {
    scene_.ClearSteps(2, 2);
    scene_.itemIndex -= 1;
    Ats(0.5);
    return;
  }
  // Read before tally is overwritten below; afterwards both cases would look like the second
  // vegetable.
  const bool second = Veg() == 1;
  scene_.itemIndex = 1;
  scene_.tally = 1;
  if (!second) {
    // Steps 0 to 2 run again in full for vegetable 1, with itemIndex back at 1 for cutting.
    scene_.ClearSteps(0, 2);
    Enter(kWholeVeg1, kCuttingPlace, 2, 0.5f, 1);
    Ats(1.5);
    return;
  }
  Leave(kTray, 1, 0.5f, 0.5f);
  Leave(kKnife, 1, 0.5f, 0.5f);
  // Comes in at the vegetable plate's position while that plate stays, because its slices are
  // needed until step 5.
  Enter(kSausagePlate, Pos(kVegPlate), 4, 0.5f, 1);
  Ats(1.5);
  Enter(kDogPlate, {535, 160}, 4, 0.5f, 1);
  Enter(kBun, {535, 200}, 4, 0.5f, 1);
}

// ---- filling the bun ----

bool HotDogDish::SliceInBun(int veg, int step) {
  // For vegetable 0 and itemIndex 2 this is kBunVeg0Layer1 + 1, the second layer.
  N(kBunLayers[veg] + Item() - 1)->setVisible(true);
  BurstAt(kBun);
  // Returns with itemIndex still at 3 and the step still done; the caller must set the counter for
  // what follows.
  if (Item() == kSlices) return true;
  scene_.ClearSteps(step, step);
  scene_.itemIndex += 1;
  Ats(0.5);
  return false;
}

void HotDogDish::Veg1InBun() {
  if (!SliceInBun(1, 3)) return;
  // Step 5 starts from slice 1 of the other vegetable; the sausage step between them leaves the
  // counter alone.
  scene_.itemIndex = 1;
  Ats(0.5);
}

void HotDogDish::Veg0InBun() {
  if (!SliceInBun(0, 5)) return;
  Leave(kVegPlate, 2, 0.5f, 0.5f);
  Enter(kBowl, kSidePlace, 2, 0.5f, 1);
  scene_.itemIndex = 0;
  Ats(1.5);
}

// The bowl empties and the coriander fades in over 3 seconds, the same time as the bowl's sweep in
// row 6; change them together.
void HotDogDish::Coriander() {
  Gen.PlayParAny(N(kBowl), "TQD_200621_V2BowlPourPar.plist", {70, 110}, true, 1, 2.5f, 60);
  PlayEffect("TQD_200621_BowlFallingSnd.mp3");
  N(kBowlContent)->runAction(act::scaleTo(3, 0));
  N(kBunCoriander)->runAction(act::fadeIn(3));
}

void HotDogDish::BowlAway() {
  // The shadow was hidden when the bowl was picked up, so it is shown again before the bowl
  // leaves.
  N(kBowlShadow)->setVisible(true);
  BurstAt(kBowl);
  Leave(kBowl, 3, 0.5f, 0.5f);
  Enter(kBottle, {905, 195}, 4, 0.5f, 1);
  Ats(1.5);
}

// The sauce fills along the bun whether or not the bottle's squeeze has finished.
void HotDogDish::SauceFills() {
  // The 3-second fill matches the two 1.5-second moves of the bottle in row 7.
  N(kBunSauce)->runAction(act::seq(act::delay(0.5), act::progressTo(3, 100), act::call([this] { BurstAt(kBun); })));
}

void HotDogDish::Squeeze() {
  PlayEffect("common_SauceSnd.mp3");
  Gen.PlayParAny(N(kBottle), "TQD_200621_BtlSaucePar.plist", {45, 240}, true, 1, 2.5f, 135);
}

void HotDogDish::BottleAway() {
  N(kBottleShadow)->setVisible(true);
  Leave(kBottle, 4, 0.5f, 0.5f);
  Ats(1);
}

void HotDogDish::CloseBun() {
  // Runs over consecutive ids, so whatever is added to Ref between these two is hidden as well.
  // The bun's shadow comes before the range and stays, while one closed picture replaces all the
  // layers.
  for (cooking::Ref layer = kBunVeg1Layer1; layer <= kBunSauce; ++layer) N(layer)->setVisible(false);
  S(kBun)->setTexture("TQD_200621_V23DogFull.png");
  BurstAt(kBun);
  Ats(1);
}

// ---- feeding ----

void HotDogDish::Eat() {
  // The leg to the girl shrank the bun to 0.7; the bite frames are shown at full scale.
  N(kBun)->setScale(1);
  eng::FrameAnimation bites;
  bites.frames = FrameNames("TQD_200621_V23DogAn%i.png", 9);
  // Nine frames of 0.77 seconds last 6.93, just under the 7 given to the leg in row 9; a longer
  // animation needs a larger number there.
  bites.delayPerFrame = 0.77;
  N(kBun)->runAction(act::seq(act::animate(std::move(bites)), act::hide()));
  GirlEats();
  PlayEffect("common_EatSnd3.mp3");
}

// The bun has hidden itself after its last bite, so only its plate is left to send away before the
// completion is shown.
void HotDogDish::Eaten() {
  Leave(kDogPlate, 2, 0.5f, 0.5f);
  scene_.CompletionShow();
}

// The variable exists for its initialiser, which registers the dish under number 3 during static
// initialisation.
[[maybe_unused]] const bool kRegistered = RegisterDish<HotDogDish>(3);

}  // namespace
}  // namespace hotdog
