#include "game/games/cooking/dish_fruit_plate.h"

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

using namespace cooking;
using eng::Vec2;
namespace act = eng::act;

namespace fruitplate {
namespace {

// ---- elements ----

constexpr Element kElements[] = {
    {.id = kTray, .file = "TQD_200621_V23Tray.png"},
    {.id = kPlate, .file = "TQD_200621_V24Plate.png"},
    {.id = kBowlA, .file = "TQD_200621_V22BowlSmallB.png", .z = 3},
    {.id = kBowlAShadow, .parent = kBowlA, .file = "TQD_200621_V22BowlSmallShd.png", .place = Place::Centre, .z = -3,
     .shadow = true},
    {.id = kBowlAFront, .parent = kBowlA, .file = "TQD_200621_V22BowlSmallF.png", .place = Place::Centre, .z = 1},
    {.id = kBowlB, .file = "TQD_200621_V22BowlSmallB.png", .z = 3},
    {.id = kBowlBShadow, .parent = kBowlB, .file = "TQD_200621_V22BowlSmallShd.png", .place = Place::Centre, .z = -3,
     .shadow = true},
    {.id = kBowlBFront, .parent = kBowlB, .file = "TQD_200621_V22BowlSmallF.png", .place = Place::Centre, .z = 1},
    {.id = kCarried, .file = "TQD_200621_V24Plate.png", .z = 5},
    {.id = kKnife, .file = "TQD_200621_V21KnifeShd.png", .z = 3, .anchored = true, .anchor = {0.5f, 0.2f},
     .mirrored = true},
};
static_assert(std::size(kElements) == kElementCount && NumberedInOrder(kElements) && ParentsFirst(kElements));

constexpr int kFruits = 2;
constexpr int kPieces = 4;  // half pieces, and final pieces, per fruit
constexpr int kBerries = 4;

// The plate's pieces in the plate's space, 1..15.
constexpr Vec2 kPlatePieceAt[kPlatePieces] = {{201, 169}, {85, 169}, {93, 78},   {198, 74},  {144, 180},
                                              {65, 107},  {147, 68}, {230, 117}, {145, 153}, {122, 121},
                                              {166, 122}, {219, 145}, {219, 92}, {120, 71},  {76, 141}};
// The two halves of a fruit, and the two pieces of each half, across the board.
constexpr Vec2 kHalfAt[2] = {{449, 193}, {448, 193}};
constexpr Vec2 kHalfPieceAt[kPieces] = {{399, 193}, {398, 193}, {499, 193}, {498, 193}};
constexpr Vec2 kFinalAt[kPieces] = {{371, 193}, {421, 193}, {471, 193}, {521, 193}};
// Bowl A's and bowl B's berries in the bowl's space.
constexpr Vec2 kBerryAt[kBerries] = {{45, 79}, {91, 95}, {124, 79}, {85, 65}};
constexpr const char* kBerryFile[2] = {"TQD_200621_V24Fruit4.png", "TQD_200621_V24Fruit3.png"};
// Where each fruit's final piece `tally` (0..3) lands on the plate, and the plate piece it becomes
// (tally + 1 for fruit 1, tally + 5 for fruit 2).
constexpr Vec2 kLaySpots[kFruits][kPieces] = {{{881, 273}, {776, 273}, {785, 185}, {879, 177}},
                                              {{827, 290}, {755, 217}, {832, 167}, {925, 227}}};
constexpr int kFirstPlatePiece[kFruits] = {1, 5};
// The plate pieces each bowl tips out.
struct BowlFill {
  int first, last;
};
constexpr BowlFill kBowlFills[2] = {{12, 15}, {9, 11}};

constexpr Vec2 kBowlEntry{445, 215};
constexpr Vec2 kPlateSide{835, 230};
constexpr Vec2 kPlateServed{532, 184};

// ---- reactions ----

enum Reaction : int {
  kNone,
  kTipBowlA,      // 1
  kBowlAEmpty,    // 2
  kTipBowlB,      // 3
  kBowlBEmpty,    // 4
  kEat,           // 5
  kEaten,         // 6
  kKnifeDown,     // the knife at the first point: the part to cut is drawn over it
  kCutDone,       // the knife at the second point
  kKnifeRests,    // the knife back at its place
  kKnifeRestsPlateIn,
  kTiltPiece1,
  kTiltPiece2,
  kPieceLaid1,
  kPieceLaid2,
  kPieceTaken,    // a plate piece lifted for feeding
  kPieceBack,     // and put back when released
  kReactionCount,
};

// ---- the six cuts (steps 0, 1, 2 for fruit 1; 4, 5, 6 for fruit 2) ----

struct Cut {
  cooking::Ref target;     // the part the knife must reach, drawn over the knife while it cuts
  Vec2 down, through;      // where the knife goes down, and where the cut ends
  cooking::Ref burstAt;
  bool hidesGone;          // the parts cut are hidden (halves), else shrunk to nothing (pieces)
  cooking::Ref gone[2];
  cooking::Ref shown[4];   // what the cut leaves (kNoRef: nothing more)
};
constexpr Cut HalvesCut(int f, Vec2 through) {
  return {Half(f, 0), {410, 125}, through, Half(f, 1), true,
          {Half(f, 0), Half(f, 1)}, {HalfPiece(f, 0), HalfPiece(f, 1), HalfPiece(f, 2), HalfPiece(f, 3)}};
}
// Half `h` (0: the left one at 399, 1: the right one at 499) cut in two.
constexpr Cut HalfCut(int f, int h, Vec2 down, float throughY) {
  return {HalfPiece(f, 2 * h), down, {down.x, throughY}, HalfPiece(f, 2 * h), false,
          {HalfPiece(f, 2 * h), HalfPiece(f, 2 * h + 1)}, {Final(f, 2 * h), Final(f, 2 * h + 1), kNoRef, kNoRef}};
}
constexpr int kCuts = 6;
constexpr Cut kCutTable[kCuts] = {
    HalvesCut(0, {415, 80}), HalfCut(0, 0, {350, 145}, 60), HalfCut(0, 1, {460, 165}, 80),
    HalvesCut(1, {410, 50}), HalfCut(1, 0, {350, 145}, 20), HalfCut(1, 1, {460, 165}, 50),
};

// ---- steps ----

constexpr Look kShadowHidden{.shadow = Shadow::Hide};
constexpr Look kShadowShown{.shadow = Shadow::Show};
constexpr eng::Size kPlateArea{200, 200};  // the drop area, centred on the plate

constexpr Step KnifeStep(const Cut& c, int rests = kKnifeRests, double allTouchSetAfter = 0.5) {
  return {.tool = kKnife, .held = {.texture = "TQD_200621_V21Knife.png", .tilts = true, .tilt = 25},
          .probeOffset = {25, 75}, .target = c.target,
          .legs = {MoveLeg(Pt(c.down.x, c.down.y), kKnifeDown), MoveLegFor(1, Pt(c.through.x, c.through.y), kCutDone, 0.25),
                   TurnLeg(El(kStartPos), 0, rests)},
          .allTouchSetAfter = allTouchSetAfter,
          .home = StartHome({.texture = "TQD_200621_V21KnifeShd.png", .z = 1}, kNone, true, true)};
}
// A final piece carried onto the plate.
constexpr Step PieceStep(cooking::Ref piece, int tilt, cooking::Ref spot, int laid) {
  return {.tool = piece, .held = {.z = 2}, .targetAround = kPlateArea, .targetAt = El(kPlate),
          .contactReaction = tilt, .legs = {ParkLeg(El(spot), AfterMove::Park, laid)},
          .home = StartHome({.z = 1}, kNone, false, true)};
}
// A bowl of berries tipped onto the plate.
constexpr Step BowlStep(cooking::Ref bowl, int tip, int empty) {
  return {.tool = bowl, .held = kShadowHidden, .targetAround = kPlateArea, .targetAt = El(kPlate),
          .legs = {TurnLeg(Pt(705, 405), 60, tip, 2), TurnLeg(El(kStartPos), 0, empty)},
          .home = StartHome(kShadowShown, kNone, false, true)};
}

constexpr Step kStepTable[kSteps] = {
    KnifeStep(kCutTable[0]),
    KnifeStep(kCutTable[1]),
    KnifeStep(kCutTable[2], kKnifeRestsPlateIn, -1),
    PieceStep(kFinalNow1, kTiltPiece1, kLaySpot1, kPieceLaid1),
    KnifeStep(kCutTable[3]),
    KnifeStep(kCutTable[4]),
    KnifeStep(kCutTable[5]),
    PieceStep(kFinalNow2, kTiltPiece2, kLaySpot2, kPieceLaid2),
    BowlStep(kBowlA, kTipBowlA, kBowlAEmpty),
    BowlStep(kBowlB, kTipBowlB, kBowlBEmpty),
    // 10: a plate piece to the girl's mouth; released, it goes back onto the plate.
    {.tool = kCarried, .savesStart = false, .grabReaction = kPieceTaken, .targetRect = {510, 480, 50, 50},
     .legs = {MoveLeg(Pt(535, 500), kEat, 4), WaitLeg(kEaten)},
     .home = {.toStart = false, .spot = El(kPickedPiece), .reaction = kPieceBack}},
};

constexpr Hint kHintTable[kSteps] = {
    MoveHint(El(kKnife), El(kCutTable[0].target)),
    MoveHint(El(kKnife), El(kCutTable[1].target)),
    MoveHint(El(kKnife), El(kCutTable[2].target)),
    MoveHint(El(kFinalNow1), El(kPlate)),
    MoveHint(El(kKnife), El(kCutTable[3].target)),
    MoveHint(El(kKnife), El(kCutTable[4].target)),
    MoveHint(El(kKnife), El(kCutTable[5].target)),
    MoveHint(El(kFinalNow2), El(kPlate)),
    MoveHint(El(kBowlA), El(kPlate)),
    MoveHint(El(kBowlB), El(kPlate)),
    // From a piece that a touch there picks up, so the hand always starts on something to feed.
    MoveHint(El(kHintPiece), Pt(535, 510)),
};

class FruitPlateDish : public DishOf<FruitPlateDish> {
 public:
  using DishOf::DishOf;

  void Build() override;
  double StartDelay() const override { return 2.5; }
  std::span<const Step> Steps() const override { return kStepTable; }
  std::span<const Hint> Hints() const override { return kHintTable; }
  eng::Node* Resolve(cooking::Ref ref) override;
  std::optional<Vec2> Locate(cooking::Ref ref) override;
  eng::Node* Pick(int k, Vec2 touch) override;

 private:
  friend DishOf<FruitPlateDish>;

  int Tally() const { return scene_.tally; }
  const Cut& CurrentCut() const { return kCutTable[cutsDone_]; }
  // The topmost piece left on the plate under a point of the plate's space (any piece: null).
  eng::Node* PlatePieceAt(const Vec2* at) const;

  void BuildFruit(int f);
  void BuildBowlBerries(int bowl);

  void KnifeDown();
  void CutDone();
  void KnifeRests();
  void KnifeRestsPlateIn();
  void TiltPiece(int fruit, float degrees) { N(Final(fruit, Tally()))->runAction(act::rotateTo(0.5, degrees)); }
  void TiltPiece1() { TiltPiece(0, Tally() % 2 ? -20.0f : 20.0f); }
  void TiltPiece2() {
    if (Tally() % 2) TiltPiece(1, 90);
  }
  // The final piece laid on the plate shows as plate piece `tally` + first; true when it was
  // that fruit's last.
  bool PieceLaid(int fruit, int step);
  void PieceLaid1();
  void PieceLaid2();
  void TipBowl(int bowl, const char* particleTexture);
  void TipBowlA() { TipBowl(0, "TQD_200621_V24Fruit4.png"); }
  void TipBowlB() { TipBowl(1, nullptr); }
  void BowlAEmpty();
  void BowlBEmpty();
  void PieceTaken();
  void PieceBack();
  void Eat();
  void Eaten();

  int cutsDone_ = 0;

  using Row = ReactionRow<FruitPlateDish>;
  static constexpr Row kReactions[] = {
      {kNone, nullptr},
      {kTipBowlA, &FruitPlateDish::TipBowlA},
      {kBowlAEmpty, &FruitPlateDish::BowlAEmpty},
      {kTipBowlB, &FruitPlateDish::TipBowlB},
      {kBowlBEmpty, &FruitPlateDish::BowlBEmpty},
      {kEat, &FruitPlateDish::Eat},
      {kEaten, &FruitPlateDish::Eaten},
      {kKnifeDown, &FruitPlateDish::KnifeDown},
      {kCutDone, &FruitPlateDish::CutDone},
      {kKnifeRests, &FruitPlateDish::KnifeRests},
      {kKnifeRestsPlateIn, &FruitPlateDish::KnifeRestsPlateIn},
      {kTiltPiece1, &FruitPlateDish::TiltPiece1},
      {kTiltPiece2, &FruitPlateDish::TiltPiece2},
      {kPieceLaid1, &FruitPlateDish::PieceLaid1},
      {kPieceLaid2, &FruitPlateDish::PieceLaid2},
      {kPieceTaken, &FruitPlateDish::PieceTaken},
      {kPieceBack, &FruitPlateDish::PieceBack},
  };
  static_assert(std::size(kReactions) == kReactionCount);
};

// ---- building ----

void FruitPlateDish::BuildFruit(int f) {
  for (int h = 0; h < 2; ++h)
    BuildElement({.id = Half(f, h), .file = FormatName("TQD_200621_V24Fruit%i%i.png", f + 1, h + 1).c_str(), .z = 1});
  for (int i = 0; i < kPieces; ++i) {
    const std::string half = FormatName("TQD_200621_V24Fruit%i1%i.png", f + 1, i % 2 + 1);
    BuildElement({.id = HalfPiece(f, i), .file = half.c_str(), .place = Place::At, .at = kHalfPieceAt[i], .z = 1,
                  .scale = 0});
  }
  const std::string final = FormatName("TQD_200621_V24Fruit%iF.png", f + 1);
  for (int i = 0; i < kPieces; ++i)
    BuildElement({.id = Final(f, i), .file = final.c_str(), .place = Place::At, .at = kFinalAt[i], .z = 1, .scale = 0});
}

void FruitPlateDish::BuildBowlBerries(int bowl) {
  for (int i = 0; i < kBerries; ++i)
    BuildElement({.id = Berry(bowl, i), .parent = bowl == 0 ? kBowlA : kBowlB, .file = kBerryFile[bowl],
                  .place = Place::At, .at = kBerryAt[i]});
}

void FruitPlateDish::Build() {
  BuildElements(kElements);
  for (int n = 1; n <= kPlatePieces; ++n) {
    const std::string file = FormatName("TQD_200621_V24PlateIn%i.png", n);
    BuildElement({.id = PlatePiece(n), .parent = kPlate, .file = file.c_str(), .place = Place::At,
                  .at = kPlatePieceAt[n - 1], .scale = 0});
  }
  for (int f = 0; f < kFruits; ++f) BuildFruit(f);
  for (int b = 0; b < 2; ++b) BuildBowlBerries(b);
  scene_.tally = 3;
  Enter(kTray, {450, 175}, 1, 0.5f, 1);
  Enter(Half(0, 0), kHalfAt[0], 2, 0.5f, 1.5f, false);
  Enter(Half(0, 1), kHalfAt[1], 2, 0.5f, 1.5f);
  Enter(kKnife, {85, 120}, 1, 0.5f, 2);
}

// ---- references ----

eng::Node* FruitPlateDish::PlatePieceAt(const Vec2* at) const {
  for (int n = kPlatePieces; n >= 1; --n) {
    eng::Node* piece = N(PlatePiece(n));
    if (piece->isVisible() && piece->scale() > 0 && (!at || piece->boundingBox().containsPoint(*at))) return piece;
  }
  return nullptr;
}

eng::Node* FruitPlateDish::Resolve(cooking::Ref ref) {
  switch (ref) {
    case kFinalNow1: return N(Final(0, Tally()));
    case kFinalNow2: return N(Final(1, Tally()));
    case kPickedPiece: return N(PlatePiece(scene_.itemIndex));
    case kHintPiece: return PlatePieceAt(nullptr);
    default: return Dish::Resolve(ref);
  }
}

std::optional<Vec2> FruitPlateDish::Locate(cooking::Ref ref) {
  if (ref == kLaySpot1) return kLaySpots[0][Tally()];
  if (ref == kLaySpot2) return kLaySpots[1][Tally()];
  return Dish::Locate(ref);
}

// Feeding: the topmost piece left on the plate under the touch is lifted as the carried piece.
eng::Node* FruitPlateDish::Pick(int k, Vec2 touch) {
  if (k != kFeedStep) return Dish::Pick(k, touch);
  const Vec2 onPlate = N(kPlate)->convertToNodeSpace(scene_.convertToWorldSpace(touch));
  eng::Node* piece = PlatePieceAt(&onPlate);
  if (!piece) return nullptr;
  for (int n = 1; n <= kPlatePieces; ++n)
    if (N(PlatePiece(n)) == piece) scene_.itemIndex = n;
  return N(kCarried);
}

// ---- cutting ----

void FruitPlateDish::KnifeDown() {
  N(CurrentCut().target)->setLocalZOrder(6);
  PlayEffect("common_KnifeCutSnd.mp3");
}

void FruitPlateDish::CutDone() {
  const Cut& c = CurrentCut();
  BurstAt(c.burstAt);
  for (cooking::Ref r : c.gone) {
    if (c.hidesGone) N(r)->setVisible(false);
    else N(r)->setScale(0);
  }
  for (cooking::Ref r : c.shown)
    if (r != kNoRef) N(r)->setScale(1);
}

void FruitPlateDish::KnifeRests() {
  S(kKnife)->setTexture("TQD_200621_V21KnifeShd.png");
  if (cutsDone_ < kCuts - 1) ++cutsDone_;
}

void FruitPlateDish::KnifeRestsPlateIn() {
  KnifeRests();
  Enter(kPlate, kPlateSide, 2, 0.5f, 0.5f);
  Ats(1);
}

// ---- laying the pieces ----

bool FruitPlateDish::PieceLaid(int fruit, int step) {
  N(PlatePiece(Tally() + kFirstPlatePiece[fruit]))->setScale(1);
  BurstAt(kPlate);
  if (Tally() == 0) return true;
  scene_.ClearSteps(step, step);
  scene_.tally -= 1;
  Ats(0.5);
  return false;
}

void FruitPlateDish::PieceLaid1() {
  if (!PieceLaid(0, 3)) return;
  Enter(Half(1, 0), kHalfAt[0], 4, 0.5f, 0.5f, false);
  Enter(Half(1, 1), kHalfAt[1], 4, 0.5f, 0.5f);
  scene_.tally = 3;
  Ats(1);
}

void FruitPlateDish::PieceLaid2() {
  if (!PieceLaid(1, 7)) return;
  Enter(kBowlA, kBowlEntry, 1, 0.5f, 1);
  Leave(kTray, 4, 0.5f, 0.5f, false);
  Leave(kKnife, 4, 0.5f, 0.5f);
  Ats(1.5);
}

// ---- the berries ----

void FruitPlateDish::TipBowl(int bowl, const char* particleTexture) {
  eng::Node* body = N(bowl == 0 ? kBowlA : kBowlB);
  eng::ParticleSystem* fall = body->addChild(eng::ParticleSystem::create("TQD_200621_V2BowlFruitPar.plist"));
  fall->setPosition(165, 100);
  fall->setRotation(-60);
  if (particleTexture) fall->setTexture(particleTexture);
  PlayEffect("common_FallingSnd.mp3");
  for (int i = 0; i < kBerries; ++i) N(Berry(bowl, i))->runAction(act::seq(act::moveTo(0.5, {170, 100}), act::hide()));
  for (int n = kBowlFills[bowl].first; n <= kBowlFills[bowl].last; ++n)
    N(PlatePiece(n))->runAction(act::seq(act::delay(1), act::call([piece = N(PlatePiece(n))] { piece->setScale(1); })));
}

void FruitPlateDish::BowlAEmpty() {
  BurstAt(kPlate);
  N(kBowlAShadow)->setVisible(true);
  Leave(kBowlA, 4, 0.5f, 0.5f, false);
  Enter(kBowlB, kBowlEntry, 1, 0.5f, 1);
  Ats(1.5);
}

void FruitPlateDish::BowlBEmpty() {
  BurstAt(kPlate);
  Leave(kBowlB, 4, 0.5f, 0.5f, false);
  N(kPlate)->runAction(act::seq(act::delay(1), act::backOut(act::moveTo(0.5, kPlateServed))));
  N(kBowlBShadow)->setVisible(true);
  scene_.tally = 0;
  Ats(1.5);
}

// ---- feeding ----

void FruitPlateDish::PieceTaken() {
  S(kCarried)->setTexture(FormatName("TQD_200621_V24PlateIn%i.png", scene_.itemIndex));
  N(PlatePiece(scene_.itemIndex))->setVisible(false);
}

void FruitPlateDish::PieceBack() {
  N(kCarried)->setPosition(kParkPosition);
  N(PlatePiece(scene_.itemIndex))->setVisible(true);
}

void FruitPlateDish::Eat() {
  N(kCarried)->runAction(act::seq(act::scaleTo(0.5, 0.2f), act::hide(), act::place(kParkPosition)));
  GirlEats();
  scene_.loopSound.playOnce("common_EatSnd4.mp3");
}

// The fifth piece brings the cheer and the next button; the fifteenth empties the plate.
void FruitPlateDish::Eaten() {
  N(kCarried)->setScale(1);
  N(kCarried)->setVisible(true);
  scene_.LaughThenIdle();
  if (Tally() == 4) {
    scene_.CheerAndParticles();
    scene_.ShowNextButtonLater();
  }
  if (Tally() == kPlatePieces - 1) {
    Leave(kPlate, 4, 0.5f, 0);
    return;
  }
  scene_.ClearSteps(kFeedStep, kFeedStep);
  scene_.tally += 1;
  Ats(1);
}

[[maybe_unused]] const bool kRegistered = RegisterDish<FruitPlateDish>(4);

}  // namespace
}  // namespace fruitplate
