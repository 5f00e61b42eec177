/*
 * Drives the milkshake from tables: one lists the sprites, one the steps a player can do, one the
 * member function behind each reaction a step names. A reaction shows the outcome of a step,
 * brings in the next tool and sends the used one away. Progress is kept in the shared scene and
 * the bowl's tag: itemIndex is the chosen fruit, subStep selects the fruit copy and then counts
 * cuts, tally counts servings, and the tag tells the first piece from the second. Steps 0 to 3 run
 * twice per serving, steps 4 to 12 once, and NextServing puts back what they changed.
 */
#include "game/games/cooking/dish_milkshake.h"

#include <array>
#include <string>
#include <vector>

#include "engine/core/action.h"
#include "engine/render/progress.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton_node.h"
#include "game/games/cooking/cooking_dish.h"
#include "game/games/cooking/food_dish.h"
#include "game/shell/globals.h"
#include "game/toolkit/generator.h"
#include "game/toolkit/tool_drag.h"

using namespace cooking;
using eng::Vec2;
namespace act = eng::act;

namespace milkshake {
namespace {

// ---- elements ----

// Parents come before their children.
constexpr Element kElements[] = {
    {.id = kTray, .file = "TQD_200621_V21FruitTray.png", .place = Place::At, .at = {140, 180}, .minusToolPos = true},
    {.id = kKnife, .file = "TQD_200621_V21KnifeShd.png", .z = 6, .anchored = true, .anchor = {0.5f, 0.2f}},
    {.id = kBowl, .file = "TQD_200621_V21BowlB.png", .z = 3},
    {.id = kBowlIn1, .parent = kBowl, .file = "TQD_200621_V21BowlIn11.png", .place = Place::Centre, .scale = 0},
    {.id = kBowlIn2, .parent = kBowl, .file = "TQD_200621_V21BowlIn12.png", .place = Place::Centre, .scale = 0},
    {.id = kBowlFront, .parent = kBowl, .file = "TQD_200621_V21BowlF.png", .place = Place::Centre, .z = 1},
    {.id = kBowlShadow, .parent = kBowl, .file = "TQD_200621_V21BowlShd.png", .place = Place::Centre,
     .z = -1, .shadow = true},
    {.id = kGlass, .file = "TQD_200621_V21GlassB.png"},
    {.id = kGlassContent, .parent = kGlass, .file = "TQD_200621_V21GlassIn11.png", .kind = Kind::VerticalBar, .place = Place::Centre},
    {.id = kGlassFront, .parent = kGlass, .file = "TQD_200621_V21GlassF.png", .place = Place::Centre, .z = 1},
    {.id = kGlassShadow, .parent = kGlass, .file = "TQD_200621_V21GlassShd.png", .place = Place::Centre,
     .z = -1, .shadow = true},
    {.id = kGlassStraw, .parent = kGlass, .file = "TQD_200621_V21StrawAn9.png", .kind = Kind::VerticalBar, .place = Place::Centre,
     .hidden = true, .percent = 40, .midpoint = {0.5f, 1}},
    {.id = kGlassLemon, .parent = kGlass, .file = "TQD_200621_V21Lemon.png", .place = Place::Centre, .z = 1, .hidden = true},
    {.id = kMixer, .file = "TQD_200621_V21Mixer1.png"},
    {.id = kJug, .file = "TQD_200621_V21JugB.png", .z = 1, .anchored = true, .anchor = {0.5f, 0}},
    {.id = kJugBlend, .parent = kJug, .file = "TQD_200621_V21JugIn1An1.png", .place = Place::Centre, .opacity = 0},
    {.id = kJugFruit, .parent = kJug, .file = "TQD_200621_V21JugIn1.png", .place = Place::At, .at = {98, 300}, .hidden = true},
    {.id = kJugMilk, .parent = kJug, .file = "TQD_200621_V21JugInMilk.png", .kind = Kind::VerticalBar, .place = Place::Centre},
    {.id = kJugSugar, .parent = kJug, .file = "TQD_200621_V21JugInsugar.png", .place = Place::Centre, .scale = 0},
    {.id = kJugFront, .parent = kJug, .file = "TQD_200621_V21JugF.png", .place = Place::Centre, .z = 1},
    {.id = kJugShadow, .parent = kJug, .file = "TQD_200621_V21JugShd.png", .place = Place::Centre,
     .z = -1, .shadow = true},
    {.id = kJugLid, .parent = kJug, .file = "TQD_200621_V21JugCap.png", .z = 1},
    {.id = kJugPour, .parent = kJug, .file = "TQD_200621_V21Pour1An1.png", .place = Place::At, .at = {10, 195}, .z = 1,
     .scale = 0, .anchored = true, .anchor = {1, 1}, .rotation = 65},
    {.id = kMilk, .file = "TQD_200621_V21MilkShd.png", .z = 5},
    {.id = kSugar, .file = "TQD_200621_V21SugerShd.png", .z = 5},
    {.id = kStraw, .file = "TQD_200621_V21StrawPShd.png", .z = 5},
    {.id = kLemon, .file = "TQD_200621_V21LemonPShd.png", .z = 5},
    {.id = kJugOverlay, .file = "TQD_200621_V21JugF.png", .z = 7, .anchored = true, .anchor = {0.5f, 0}},
    {.id = kGlassOverlay, .file = "TQD_200621_V21GlassF.png", .z = 7},
};
// Ties the table to the element enum in the header: a new element needs an enum value and a row at
// the same position, and a child's row has to come after its parent's, or the build stops.
static_assert(std::size(kElements) == kElementCount && NumberedInOrder(kElements) && ParentsFirst(kElements));

constexpr int kFruits = 4;
constexpr int kCopyA = 0, kCopyB = 1;
// Stages 1 to 3 are shown together on the board while the fruit is cut; stage 4 is the single
// sprite carried to the bowl.
constexpr int kStages = 4;

// Copies A and B of each fruit on the tray, before the tray offset (120 - ToolPosI5) is added.
constexpr Vec2 kFruitAt[kFruits][2] = {
    {{89, 261}, {78, 234}}, {{-57, 245}, {-37, 230}}, {{82, 155}, {75, 135}}, {{-63, 151}, {-43, 130}}};
// Added to x alone. If ToolPos() were 20, the shift would be 120 - 20 = 100 and copy A of the
// first fruit would move from x 89 to x 189.
constexpr float kTrayOffset = 120;

// The cut pieces of each fruit, stages 1..4, on the board.
constexpr Vec2 kCutPieceAt[kFruits][kStages] = {
    {{515, 212}, {515, 212}, {515, 212}, {515, 212}},
    {{496, 217}, {496, 218}, {497, 219}, {496, 218}},
    {{494, 231}, {493, 231}, {493, 231}, {499, 233}},
    {{482, 228}, {482, 228}, {483, 229}, {484, 226}}};

// Where the knife stands for the first and the second cut of each fruit.
constexpr Vec2 kKnifeSpots[kFruits][2] = {
    {{534, 151}, {591, 169}}, {{503, 212}, {555, 209}}, {{501, 196}, {549, 209}}, {{523, 223}, {557, 212}}};

// The same point as stage 1 of the first fruit in kCutPieceAt, which serves as the drop target of
// step 0.
constexpr Vec2 kBoard{515, 212};

// ---- reactions ----

enum Reaction : int {
  kNone,
  kFruitOnBoard,   // 1
  kAfterCut,       // 2
  kPieceInBowl,    // 3
  kPourBowl,       // 4
  kBowlAway,       // 5
  kPourMilk,       // 6
  kMilkAway,       // 7
  kPourSugar,      // 8
  kSugarAway,      // 9
  kMix,            // 10
  kPourShake,      // 11
  kJugAway,        // 12
  kDrink,          // 13
  kServed,         // 14
  kNextServing,    // 15
  kCut,            // the knife tap of step 2
  kPieceHeld,      // the whole piece replaces the cut stages while carried
  kPieceHome,      // and gives way to them again when released
  kMilkStream,
  kSugarStream,
  kLidOn,
  kStrawIn,
  kLemonIn,
  kReactionCount,
};

// ---- steps ----

constexpr Look kShadowHidden{.shadow = Shadow::Hide};
constexpr Look kShadowShown{.shadow = Shadow::Show};
constexpr Spot kJugTop = Pt(570, 240);

// A step's number is its index here, and the code below relies on it: Pick tests for 0, AfterCut
// reopens 2 and PieceInBowl reopens 0 to 3. The seconds given to a leg leave room for its
// reaction's animation, so change both together: milk rises for 2 s within 2.5, sugar grows for
// 1.5 s within 2, and the shake needs 0.5 + 2.5 = 3 s within 3.5.
constexpr Step kStepTable[kSteps] = {
    // 0: a fruit onto the board.
    {.tool = kPickedFruit, .held = {.z = 6, .shadow = Shadow::Hide}, .target = kBoardPiece,
     .legs = {ParkLeg(Pt(515, 212), AfterMove::ParkHidden, kFruitOnBoard)},
     .home = StartHome({.z = 1, .shadow = Shadow::Show})},
    // 1: the knife to the fruit.
    {.tool = kKnife, .held = {.texture = "TQD_200621_V21Knife.png", .z = 5, .tilts = true, .tilt = -20},
     .probeOffset = {-25, 75}, .target = kWholePiece, .legs = {MoveLeg(El(kFirstCutSpot))}, .burstAt = Pt(515, 212),
     .allTouchSetAfter = 0.5,
     .home = StartHome({.texture = "TQD_200621_V21KnifeShd.png", .z = 1}, kNone, true, true)},
    // 2: two taps on the knife cut the piece.
    {.grab = Grab::TapTool, .tool = kKnife, .tapReaction = kCut},
    // 3: the piece into the bowl.
    {.tool = kWholePiece, .grabReaction = kPieceHeld, .target = kBowl, .legs = {MoveLeg(PtT(925, 311), kPieceInBowl)},
     .home = StartHome({}, kPieceHome)},
    // 4: the bowl into the jug.
    {.tool = kBowl, .held = {.z = 5, .shadow = Shadow::Hide}, .target = kJug,
     .legs = {TurnLeg(Pt(650, 470), -80, kPourBowl, 0.5), TurnLeg(PtT(895, 280), 0, kBowlAway)},
     .home = StartHome(kShadowShown)},
    // 5: milk into the jug.
    {.tool = kMilk, .held = {.texture = "TQD_200621_V21Milk.png"}, .target = kJug, .contactReaction = kMilkStream,
     .legs = {TurnLeg(Pt(650, 415), -60, kPourMilk, 2.5), TurnLeg(PtT(925, 250), 0, kMilkAway)},
     .home = StartHome({.texture = "TQD_200621_V21MilkShd.png"})},
    // 6: sugar into the jug.
    {.tool = kSugar, .held = {.texture = "TQD_200621_V21Suger.png"}, .target = kJug, .contactReaction = kSugarStream,
     .legs = {TurnLeg(Pt(650, 415), -60, kPourSugar, 2), TurnLeg(PtT(925, 250), 0, kSugarAway)},
     .home = StartHome({.texture = "TQD_200621_V21SugerShd.png"})},
    // 7: the jug onto the mixer.
    {.tool = kJug, .savesStart = false, .held = kShadowHidden, .toolOffset = {0, -110}, .probeOffset = {0, -110},
     .target = kMixer, .legs = {MoveLeg(Pt(838, 260), kLidOn)}, .burstAt = El(kJug), .allTouchSetAfter = 1.5,
     .home = FixedHome(Pt(570, 129), kShadowShown)},
    // 8: the mixer's button.
    {.grab = Grab::TapRect, .tapRect = {770, 85, 100, 100}, .tapReaction = kMix},
    // 9: the shake into the glass.
    {.tool = kJug, .savesStart = false, .toolOffset = {0, -110}, .target = kGlass,
     .legs = {TurnLeg(Pt(630, 330), -60, kPourShake, 3.5), TurnLeg(Pt(838, 260), 0, kJugAway)},
     .home = FixedHome(Pt(838, 260))},
    // 10: the straw into the glass.
    {.tool = kStraw, .held = {.texture = "TQD_200621_V21StrawP.png"}, .target = kGlass,
     .legs = {ParkLeg(El(kGlass), AfterMove::Park, kStrawIn)}, .burstAt = El(kGlass), .allTouchSetAfter = 1,
     .home = StartHome({.texture = "TQD_200621_V21StrawPShd.png"})},
    // 11: the lemon onto the glass.
    {.tool = kLemon, .held = {.texture = "TQD_200621_V21LemonP.png"}, .target = kGlass,
     .legs = {ParkLeg(Pt(427, 262), AfterMove::Park, kLemonIn)}, .burstAt = El(kGlass), .allTouchSetAfter = 1,
     .home = StartHome({.texture = "TQD_200621_V21LemonPShd.png"})},
    // 12: the glass to the girl.
    {.tool = kGlass, .savesStart = false, .held = kShadowHidden, .probeOffset = {0, 110},
     .targetRect = {460, 435, 150, 150},
     .legs = {MoveLeg(Pt(525, 395), kDrink, 3.5), MoveLeg(Pt(380, 225), kServed, 1), WaitLeg(kNextServing)},
     .home = FixedHome(Pt(380, 225), kShadowShown)},
};

// Row k is the hint for step k, so inserting or moving a step means doing the same here.
constexpr Hint kHintTable[kSteps] = {
    MoveHint(El(kHintFruit), Pt(521, 214)),
    MoveHint(El(kKnife), El(kWholePiece)),
    TapHint(El(kKnife)),
    MoveHint(El(kWholePiece), El(kBowl)),
    MoveHint(El(kBowl), kJugTop),
    MoveHint(El(kMilk), kJugTop),
    MoveHint(El(kSugar), kJugTop),
    MoveHint(kJugTop, Pt(820, 285)),
    TapHint(Pt(820, 135)),
    MoveHint(Pt(820, 350), El(kGlass)),
    MoveHint(El(kStraw), El(kGlass)),
    MoveHint(El(kLemon), El(kGlass)),
    MoveHint(El(kGlass), Pt(535, 510)),
};

// Holds no data members of its own. What a reaction must remember goes into scene_ or onto the
// nodes, so starting another serving means resetting those by hand in NextServing.
class MilkshakeDish : public DishOf<MilkshakeDish> {
 public:
  using DishOf::DishOf;

  void Build() override;
  double StartDelay() const override { return 0.75; }
  std::span<const Step> Steps() const override { return kStepTable; }
  std::span<const Hint> Hints() const override { return kHintTable; }
  eng::Node* Resolve(cooking::Ref ref) override;
  std::optional<Vec2> Locate(cooking::Ref ref) override;
  eng::Node* Pick(int k, Vec2 touch) override;

 private:
  // The reaction table and its handlers are private, and the base template needs to reach them.
  friend DishOf<MilkshakeDish>;

  // Two consecutive refs per fruit, copy A first: fruit 3, copy 1 is 100 + 2 * 3 + 1 = 107.
  // BuildFruits stores with the same formula.
  eng::Sprite* Fruit(int i, int copy) const { return S(kFruitCopy + 2 * i + copy); }
  // Stages count from 1, hence the - 1: fruit 1, stage 4 is 200 + 4 * 1 + 4 - 1 = 207.
  eng::Sprite* Piece(int i, int stage) const { return S(kCutPiece + kStages * i + stage - 1); }
  // Counts from 0, while the picture files count from 1, so file names are formatted with J() + 1.
  int J() const { return scene_.itemIndex; }
  // Holds 0 during the first pass and 1 from the first piece's landing until NextServing. It is
  // not raised to 2 for the second piece, so a value of 1 also means that the second pass is under
  // way.
  int PiecesInBowl() const { return N(kBowl)->tag(); }
  // The jug's or glass's front drawn over the pouring tool for a while.
  void FrontOverlay(Ref overlay, Ref vessel, Ref ownFront, double seconds);
  // A carton or pot done pouring: resting picture, a burst at the jug, the next tool comes in
  // and this one leaves.
  void PouredIntoJug(Ref tool, const char* restingTexture, Ref next, Vec2 nextAt);

  void BuildFruits();
  void BuildCutPieces();

  void FruitOnBoard();
  void Cut();
  void AfterCut();
  void PieceHeld();
  void PieceHome();
  void PieceInBowl();
  void PourBowl();
  void BowlAway();
  void MilkStream();
  void PourMilk();
  void MilkAway();
  void SugarStream();
  void PourSugar();
  void SugarAway();
  void LidOn();
  void Mix();
  void MixDone();
  void PourShake();
  void JugAway();
  void StrawIn();
  void LemonIn();
  void Drink();
  void Served();
  void NextServing();

  using Row = ReactionRow<MilkshakeDish>;
  // Pairs each reaction id with its handler. Handlers take no arguments and find their subject
  // through J(), subStep and the bowl's tag.
  static constexpr Row kReactions[] = {
      {kNone, nullptr},
      {kFruitOnBoard, &MilkshakeDish::FruitOnBoard},
      {kAfterCut, &MilkshakeDish::AfterCut},
      {kPieceInBowl, &MilkshakeDish::PieceInBowl},
      {kPourBowl, &MilkshakeDish::PourBowl},
      {kBowlAway, &MilkshakeDish::BowlAway},
      {kPourMilk, &MilkshakeDish::PourMilk},
      {kMilkAway, &MilkshakeDish::MilkAway},
      {kPourSugar, &MilkshakeDish::PourSugar},
      {kSugarAway, &MilkshakeDish::SugarAway},
      {kMix, &MilkshakeDish::Mix},
      {kPourShake, &MilkshakeDish::PourShake},
      {kJugAway, &MilkshakeDish::JugAway},
      {kDrink, &MilkshakeDish::Drink},
      {kServed, &MilkshakeDish::Served},
      {kNextServing, &MilkshakeDish::NextServing},
      {kCut, &MilkshakeDish::Cut},
      {kPieceHeld, &MilkshakeDish::PieceHeld},
      {kPieceHome, &MilkshakeDish::PieceHome},
      {kMilkStream, &MilkshakeDish::MilkStream},
      {kSugarStream, &MilkshakeDish::SugarStream},
      {kLidOn, &MilkshakeDish::LidOn},
      {kStrawIn, &MilkshakeDish::StrawIn},
      {kLemonIn, &MilkshakeDish::LemonIn},
  };
  // Catches a reaction added to the enum without a row, or the reverse. It compares counts and
  // does not look at which id a row holds.
  static_assert(std::size(kReactions) == kReactionCount);
};

// ---- building ----

void MilkshakeDish::BuildFruits() {
  const float shift = kTrayOffset - ToolPos();
  for (int i = 0; i < kFruits; ++i) {
    for (int c : {kCopyA, kCopyB}) {
      const Vec2 at = kFruitAt[i][c];
      eng::Sprite* fruit = Gen.GetSprite(&scene_, 1, FormatName("TQD_200621_V21Fruit%i.png", i + 1), at, 1);
      // The sprite is created at the table position first and then shifted sideways, so y stays as
      // listed.
      fruit->setPositionX(at.x + shift);
      Keep(kFruitCopy + 2 * i + c, fruit);
      const std::string shadow = FormatName("TQD_200621_V21FruitShd%i.png", i + 1);
      KeepShadow(fruit, Gen.GetSprite(fruit, 1, shadow, Gen.GetCenter(fruit), -1));
    }
  }
}

void MilkshakeDish::BuildCutPieces() {
  for (int i = 0; i < kFruits; ++i) {
    for (int s = 1; s <= kStages; ++s) {
      // Stage 4 gets z 6 because it is dragged over the scene; the slices stay at z 1 on the
      // board.
      eng::Sprite* piece = Gen.GetSprite(&scene_, 1, FormatName("TQD_200621_V21Fruit%iCut%i.png", i + 1, s),
                                         kCutPieceAt[i][s - 1], s == kStages ? 6 : 1);
      piece->setVisible(false);
      Keep(kCutPiece + kStages * i + s - 1, piece);
    }
  }
}

void MilkshakeDish::Build() {
  BuildFruits();
  BuildCutPieces();
  BuildElements(kElements);
  // The tag is the count of pieces in the bowl, and FruitOnBoard, AfterCut and PieceInBowl branch
  // on it.
  N(kBowl)->setTag(0);
  // The spots are copied into the scene's table, from which Locate and AfterCut read them.
  for (int i = 0; i < kFruits; ++i) {
    scene_.spotTable[i][0] = kKnifeSpots[i][0];
    scene_.spotTable[i][1] = kKnifeSpots[i][1];
  }
  // A value of 1 makes Resolve and Pick use copy B for the first pass. Later servings start with 1
  // as well, because the cuts of the second pass leave it there.
  scene_.subStep = 1;
  // Counts the serving in progress, starting from 1, so NextServing sees 4 during the last one.
  scene_.tally = 1;
}

// ---- references ----

eng::Node* MilkshakeDish::Resolve(cooking::Ref ref) {
  switch (ref) {
    case kPickedFruit: return Fruit(J(), scene_.subStep == 1 ? kCopyB : kCopyA);
    // The board has no element here, so one fixed cut piece marks its place whichever fruit is
    // being dragged.
    case kBoardPiece: return Piece(0, 1);
    case kWholePiece: return Piece(J(), 4);
    case kHintFruit:
      // In the second pass the fruit kind is already settled, so the hint has to point at the
      // remaining copy of that same fruit.
      if (PiecesInBowl() == 1) return Fruit(J(), kCopyA);
      for (int i = 0; i < kFruits; ++i)
        if (Fruit(i, kCopyA)->isVisible()) return Fruit(i, kCopyA);
      // Reached when no copy A is visible any more, so this ref can resolve to null.
      return nullptr;
    default: return Dish::Resolve(ref);
  }
}

std::optional<Vec2> MilkshakeDish::Locate(cooking::Ref ref) {
  if (ref == kFirstCutSpot) return scene_.spotTable[J()][0];
  if (ref == kSecondCutSpot) return scene_.spotTable[J()][1];
  return Dish::Locate(ref);
}

// In step 0 any fruit kind still at full opacity can be picked: its copy B in the first pass of a
// serving, its copy A in the second.
eng::Node* MilkshakeDish::Pick(int k, Vec2 touch) {
  if (k != 0) return Dish::Pick(k, touch);
  const int copy = scene_.subStep == 1 ? kCopyB : kCopyA;
  for (int i = 0; i < kFruits; ++i) {
    eng::Sprite* fruit = Fruit(i, copy);
    // Full opacity is the test for being selectable. FruitOnBoard dims the other kinds to 150,
    // which leaves the second pass just the kind that was cut first.
    if (fruit->opacity() == 255 && fruit->boundingBox().containsPoint(touch)) {
      // The choice is recorded at the touch, before the drag, because Resolve, Locate and the
      // later reactions look the fruit up through itemIndex.
      scene_.itemIndex = i;
      return fruit;
    }
  }
  return nullptr;
}

// ---- reactions ----

void MilkshakeDish::FruitOnBoard() {
  // From here subStep counts cuts instead of selecting a copy: 0 means that the next tap makes the
  // first cut.
  scene_.subStep = 0;
  S(kKnife)->setTexture("TQD_200621_V21KnifeShd.png");
  for (int s = 1; s <= 3; ++s) Piece(J(), s)->setVisible(true);
  Burst(kBoard);
  Ats(1.5);
  // In the second pass the knife is already in the scene and the pictures for this fruit are set,
  // so the rest is needed for the first piece alone.
  if (PiecesInBowl() != 0) return;
  // The knife left the last serving still tilted from its drag.
  N(kKnife)->setRotation(0);
  Enter(kKnife, {925, 100}, 4, 0.5f, 1);
  // Dimming both copies of the other kinds also locks them out in Pick until NextServing restores
  // the opacity.
  for (int i = 0; i < kFruits; ++i)
    if (i != J())
      for (int c : {kCopyA, kCopyB}) Fruit(i, c)->setOpacity(150);
  // The bowl, jug and glass sprites are shared by the servings, so they take on the chosen fruit's
  // pictures here, before any of them is filled. For itemIndex 2 the jug fruit becomes
  // TQD_200621_V21JugIn3.png.
  const int n = J() + 1;
  S(kBowlIn1)->setTexture(FormatName("TQD_200621_V21BowlIn%i1.png", n));
  S(kBowlIn2)->setTexture(FormatName("TQD_200621_V21BowlIn%i2.png", n));
  S(kJugBlend)->setTexture(FormatName("TQD_200621_V21JugIn%iAn1.png", n));
  S(kJugFruit)->setTexture(FormatName("TQD_200621_V21JugIn%i.png", n));
  Bar(kGlassContent)->sprite()->setTexture(FormatName("TQD_200621_V21GlassIn%i1.png", n));
}

void MilkshakeDish::Cut() {
  // Lifts the slice being cut, stage 1 and then stage 2, above the z 5 the knife gets while held;
  // AfterCut lowers it again.
  Piece(J(), scene_.subStep + 1)->setLocalZOrder(6);
  PlayEffect("common_KnifeCutSnd.mp3");
  // AfterCut is chained to the end of the 1 s stroke, so the slice does not slide away before the
  // knife has passed through.
  N(kKnife)->runAction(act::seq(act::moveBy(1, {-15, -125}), act::call([this] { AfterCut(); })));
}

void MilkshakeDish::AfterCut() {
  const bool firstCut = scene_.subStep == 0;
  eng::Sprite* piece = Piece(J(), scene_.subStep + 1);
  piece->setLocalZOrder(firstCut ? 2 : 1);
  // Slice 1 slides 30 to the left and slice 2 slides 15, while slice 3 stays, which opens even
  // gaps of 15 between them. PieceInBowl adds the same distances back.
  piece->runAction(act::moveBy(0.5, {firstCut ? -30.0f : -15.0f, 0}));
  if (firstCut) {
    scene_.subStep = 1;
    N(kKnife)->runAction(act::moveTo(0.5, scene_.spotTable[J()][1]));
    // One step covers two taps: clearing its done flag after the first cut lets the knife be
    // tapped again, now with subStep at 1.
    scene_.done(2) = 0;
    Ats(0.5);
    return;
  }
  Burst(Piece(J(), 4)->position());
  // After the first piece the bowl has yet to come in and the knife waits at the side for the
  // second. After the second piece the bowl is already there and the knife can leave.
  if (PiecesInBowl() == 0) {
    // PourBowl leaves these layers shifted, turned and hidden, so they are put back before a new
    // serving. Scale 0 keeps them out of sight until PieceInBowl grows the right one.
    for (Ref layer : {kBowlIn1, kBowlIn2}) {
      N(layer)->setRotation(0);
      N(layer)->setPosition(Centre(kBowl));
      N(layer)->setVisible(true);
      N(layer)->setScale(0);
    }
    // Straightens the tilt of the drag while the knife returns to its waiting place.
    N(kKnife)->runAction(act::together(act::moveTo(0.5, {925 + ToolPos(), 100}), act::rotateTo(0.5, 0)));
    S(kKnife)->setTexture("TQD_200621_V21KnifeShd.png");
    Enter(kBowl, {925 + ToolPos(), 280}, 4, 0.5f, 0.5f);
    N(kBowlShadow)->setVisible(true);
    Ats(1.5);
  } else {
    Leave(kKnife, 4, 0.5f, 0.5f);
    Ats(1);
  }
}

void MilkshakeDish::PieceHeld() {
  // Swaps the three slices for the single carried sprite. PieceHome makes the opposite swap, so
  // that one of the two forms is visible at a time.
  Piece(J(), 4)->setVisible(true);
  for (int s = 3; s >= 1; --s) Piece(J(), s)->setVisible(false);
}

void MilkshakeDish::PieceHome() {
  Piece(J(), 4)->setVisible(false);
  for (int s = 3; s >= 1; --s) Piece(J(), s)->setVisible(true);
}

void MilkshakeDish::PieceInBowl() {
  PlayEffect("ZoomOut3.mp3");
  // Undoes the slides of 30 and 15 from AfterCut, so the slices lie closed when the same fruit is
  // cut again. Slice 1 of the first fruit is also the drop target of step 0 and must be back in
  // place for later fruits.
  Piece(J(), 1)->setPosition(Piece(J(), 1)->position() + Vec2{30, 0});
  Piece(J(), 2)->setPosition(Piece(J(), 2)->position() + Vec2{15, 0});
  Piece(J(), 4)->setVisible(false);
  // The carried sprite is used again for the second piece, so it goes back to where its drag
  // began.
  Piece(J(), 4)->setPosition(scene_.startPos);
  eng::Node* layer = N(PiecesInBowl() == 0 ? kBowlIn1 : kBowlIn2);
  layer->runAction(act::scaleTo(0.25, 1));
  layer->setVisible(true);
  Burst(N(kBowl)->position());
  // With the second piece in, the bowl is full: the jug comes in and step 4 follows. Otherwise the
  // code below sends the player back to step 0.
  if (PiecesInBowl() == 1) {
    N(kJugShadow)->setVisible(true);
    Enter(kJug, {570, 129}, 4, 0.5f, 1);
    Ats(1.5);
    return;
  }
  // Set after the layer was chosen above, since that choice still needs the old value: the first
  // piece fills kBowlIn1, the second kBowlIn2.
  N(kBowl)->setTag(1);
  scene_.ClearSteps(0, 3);
  // Selects copy A for the second pass, as the first pass has used up copy B.
  scene_.subStep = 0;
  Ats(1);
}

void MilkshakeDish::PourBowl() {
  // Puts the bowl behind the jug, which has z 1, so the fruit seems to fall into the jug.
  // NextServing restores z 3.
  N(kBowl)->setLocalZOrder(0);
  PlayEffect("common_FallingSnd.mp3");
  for (Ref layer : {kBowlIn1, kBowlIn2}) {
    N(layer)->setLocalZOrder(2);
    // The layers are children of the bowl, which is turned by -80, so turning them by 80 cancels
    // that and they drop upright.
    N(layer)->runAction(
        act::seq(act::together(act::moveBy(0.5, {-100, 55}), act::rotateBy(0.5, 80)), act::hide()));
  }
  // The 0.5 s delay is the length of the fall above: the jug's fruit appears as the bowl's layers
  // vanish, then sinks from {98, 300} to the middle.
  N(kJugFruit)->runAction(act::seq(act::delay(0.5), act::show(), act::moveTo(0.5, Centre(kJug))));
}

void MilkshakeDish::BowlAway() {
  for (Ref layer : {kBowlIn1, kBowlIn2}) N(layer)->setLocalZOrder(0);
  N(kBowlShadow)->setVisible(true);
  Burst(N(kJug)->position());
  Enter(kMilk, {925 + ToolPos(), 250}, 4, 0.5f, 1);
  Leave(kBowl, 4, 0.5f, 0.5f);
  Ats(1.5);
}

void MilkshakeDish::FrontOverlay(Ref overlay, Ref vessel, Ref ownFront, double seconds) {
  // A vessel's front is its child and cannot be drawn above a tool that lies over the vessel, so a
  // separate sprite at z 7 stands in for it. Just the position is copied, which is why kJugOverlay
  // has the same {0.5, 0} anchor as the jug.
  N(overlay)->runAction(act::seq(act::place(N(vessel)->position()), act::delay(seconds), act::place(kParkPosition)));
  N(ownFront)->runAction(act::seq(act::hide(), act::delay(seconds), act::show()));
}

void MilkshakeDish::MilkStream() {
  Gen.PlayParAny(N(kMilk), "TQD_200621_V2MilkPourPar.plist", {19, 154}, true, 1, 2, 60);
}

void MilkshakeDish::PourMilk() {
  // The milk stops at 80 percent of the bar, and the 2 s rise ends before the carton's 2.5 s at
  // the jug are over.
  N(kJugMilk)->runAction(act::progressTo(2, 80));
  PlayEffect("common_PourMilkSnd.mp3");
  FrontOverlay(kJugOverlay, kJug, kJugFront, 2.5);
}

void MilkshakeDish::PouredIntoJug(Ref tool, const char* restingTexture, Ref next, Vec2 nextAt) {
  S(tool)->setTexture(restingTexture);
  Burst(N(kJug)->position());
  Enter(next, nextAt, 4, 0.5f, 1);
  Leave(tool, 4, 0.5f, 0.5f);
  Ats(1.5);
}

void MilkshakeDish::MilkAway() {
  PouredIntoJug(kMilk, "TQD_200621_V21MilkShd.png", kSugar, {925 + ToolPos(), 250});
}

void MilkshakeDish::SugarStream() {
  Gen.PlayParAny(N(kSugar), "TQD_200621_V2SugarPar.plist", {19, 154}, true, 1, 1.5f, 60);
}

void MilkshakeDish::PourSugar() {
  N(kJugSugar)->runAction(act::scaleTo(1.5, 1));
  PlayEffect("common_PourSugarSnd.mp3");
  FrontOverlay(kJugOverlay, kJug, kJugFront, 2);
}

void MilkshakeDish::SugarAway() { PouredIntoJug(kSugar, "TQD_200621_V21SugerShd.png", kMixer, {820, 185}); }

void MilkshakeDish::LidOn() { Enter(kJugLid, Centre(kJug), 3, 0.5f, 1); }

void MilkshakeDish::Mix() {
  S(kMixer)->setTexture("TQD_200621_V21Mixer2.png");
  N(kJugBlend)->setVisible(true);
  N(kJugBlend)->setOpacity(255);
  PlayEffect("common_MixerSnd.mp3");
  // The turns add up to zero (1.5 - 3 + 1.5), so the jug shakes without drifting. This and the
  // loops below run until MixDone stops them.
  N(kJug)->runAction(act::repeatForever(
      act::seq(act::rotateBy(0.1, 1.5f), act::rotateBy(0.2, -3), act::rotateBy(0.1, 1.5f))));
  N(kJugMilk)->runAction(act::repeatForever(act::seq(act::moveBy(0.2, {0, 4}), act::moveBy(0.2, {0, -4}))));
  N(kJugFruit)->runAction(act::repeatForever(act::seq(act::moveBy(0.3, {0, 3}), act::moveBy(0.2, {0, -3}))));
  N(kJugSugar)->runAction(act::repeatForever(act::seq(act::moveBy(0.3, {4, 0}), act::moveBy(0.2, {-4, 0}))));
  // The loose ingredients fade during the same seconds 2 to 6 in which the blended picture fades
  // in, so one turns into the other.
  for (Ref layer : {kJugMilk, kJugFruit, kJugSugar}) N(layer)->runAction(act::seq(act::delay(2), act::fadeOut(4)));
  eng::FrameAnimation blend;
  blend.frames = FrameNames("TQD_200621_V21JugIn%iAn%i.png", 10, J() + 1);
  blend.delayPerFrame = 0.2;
  // The blending lasts 2 s of delay, 4 s of fading and 10 frames of 0.2 s, 8 s together, and the
  // end of this sequence is what calls MixDone.
  N(kJugBlend)->runAction(act::seq(act::delay(2), act::fadeIn(4), act::animate(std::move(blend)),
                                   act::call([this] { MixDone(); })));
}

void MilkshakeDish::MixDone() {
  Leave(kJugLid, 3, 0.5f, 0.5f);
  // The shaking repeats forever and may be cut off in the middle of a swing, so the angle and the
  // positions are set outright after each stop.
  N(kJug)->stopAllActions();
  Burst(N(kJug)->position());
  N(kJug)->setRotation(0);
  N(kJugBlend)->stopAllActions();
  N(kJugBlend)->setPosition(Centre(kJug));
  S(kMixer)->setTexture("TQD_200621_V21Mixer1.png");
  N(kJugMilk)->stopAllActions();
  N(kJugMilk)->setPosition(Centre(kJug));
  // Empties the milk now that the blended picture hides it, and restores the opacity lost in the
  // fade. Without both, the next serving's milk would start at 80 percent and be invisible.
  Bar(kJugMilk)->setPercentage(0);
  N(kJugMilk)->setOpacity(255);
  N(kJugFruit)->stopAllActions();
  // Back to the starting place above the jug from which PourBowl lets the fruit sink.
  N(kJugFruit)->setPosition(98, 300);
  N(kJugFruit)->setVisible(false);
  N(kJugFruit)->setOpacity(255);
  N(kJugSugar)->stopAllActions();
  N(kJugSugar)->setPosition(Centre(kJug));
  N(kJugSugar)->setScale(0);
  N(kJugSugar)->setOpacity(255);
  Enter(kGlass, {380, 225}, 4, 0.5f, 1);
  Ats(1.5);
}

void MilkshakeDish::PourShake() {
  const int n = J() + 1;
  // The blend sprite doubles as the jug's contents during the pour; FruitOnBoard gives it a
  // blending picture again for the next serving.
  S(kJugBlend)->setTexture(FormatName("TQD_200621_V21Pour%i.png", n));
  eng::FrameAnimation stream;
  stream.frames = {FormatName("TQD_200621_V21Pour%iAn2.png", n), FormatName("TQD_200621_V21Pour%iAn1.png", n)};
  stream.delayPerFrame = 0.2;
  // The two actions run side by side: the flicker loops without end while the stream grows once to
  // full size.
  N(kJugPour)->runAction(act::repeatForever(act::animate(std::move(stream))));
  N(kJugPour)->runAction(
      act::seq(act::show(), act::scaleTo(0.5, 1), act::call([] { PlayEffect("common_PourMilkSnd.mp3"); })));
  FrontOverlay(kGlassOverlay, kGlass, kGlassFront, 3.5);
  // The glass starts to fill after 0.5 s, when the stream has reached full size, and is at 80
  // percent after 3 s. The closing call ends the endless flicker and hides the stream and the
  // emptied jug's contents.
  N(kGlassContent)->runAction(act::seq(act::delay(0.5), act::progressTo(2.5, 80), act::call([this] {
                                         N(kJugPour)->stopAllActions();
                                         N(kJugPour)->setScale(0);
                                         N(kJugPour)->setVisible(false);
                                         N(kJugBlend)->setVisible(false);
                                       })));
}

void MilkshakeDish::JugAway() {
  Enter(kStraw, {925 + ToolPos(), 170}, 3, 0.5f, 1);
  Burst(N(kGlass)->position());
  Leave(kMixer, 4, 0.5f, 0.5f);
  Leave(kJug, 4, 0.5f, 0.5f);
  Ats(1.5);
}

void MilkshakeDish::StrawIn() {
  // The carried straw is parked by its leg, and the straw built into the glass appears in its
  // place; from then on it moves with the glass. The lemon works the same way.
  N(kGlassStraw)->setVisible(true);
  Enter(kLemon, {925 + ToolPos(), 170}, 3, 0.5f, 0.5f);
}

void MilkshakeDish::LemonIn() { N(kGlassLemon)->setVisible(true); }

void MilkshakeDish::Drink() {
  // The idle loop is stopped before the drinking animation starts, so the two do not compete.
  scene_.StopIdleLoop();
  if (eng::SkeletonNode* girl = scene_.girl()) girl->setAnimation(1, "Drink", true);
  // The straw runs from 40 to 100 percent in the same 3 s in which the glass empties. Both fit
  // into the 3.5 s the step table holds the glass at the girl.
  N(kGlassStraw)->runAction(act::progressTo(3, 100));
  PlayEffect("common_DrinkSnd.mp3");
  N(kGlassContent)->runAction(act::seq(act::progressTo(3, 0), act::call([this] { Burst({525, 395}); })));
}

void MilkshakeDish::Served() {
  scene_.CompletionShow();
  Leave(kGlass, 3, 0.5f, 0.5f);
  // The shadow was hidden when the glass was picked up and has to be back for the next serving.
  N(kGlassShadow)->setVisible(true);
}

void MilkshakeDish::NextServing() {
  // With tally at 4 the steps stay done and the dish ends here. Earlier values go on to the reset
  // below.
  if (scene_.tally == kServings) return;
  // Returns the straw from 100 percent, where Drink left it, to its starting length.
  Bar(kGlassStraw)->setPercentage(40);
  N(kGlassStraw)->setVisible(false);
  N(kGlassLemon)->setVisible(false);
  scene_.tally += 1;
  // Undoes the z 0 from PourBowl, which would put the bowl behind the jug before it is tipped.
  N(kBowl)->setLocalZOrder(3);
  // Both were dropped in the glass instead of being let go at home, so they still have the
  // pictures they were carried with.
  S(kStraw)->setTexture("TQD_200621_V21StrawPShd.png");
  S(kLemon)->setTexture("TQD_200621_V21LemonPShd.png");
  // Makes the remaining fruits selectable again. Hidden copies are passed over, so a used fruit
  // that was dimmed stays out of Pick's reach.
  for (int i = 0; i < kFruits; ++i)
    for (int c : {kCopyA, kCopyB})
      if (Fruit(i, c)->isVisible()) Fruit(i, c)->setOpacity(255);
  scene_.ClearSteps(0, kSteps - 1);
  // Back to the first pass. subStep needs no reset, since the last cut has left it at 1.
  N(kBowl)->setTag(0);
  Ats(1);
}

// Initialising this constant is what registers the dish, under number 1; nothing reads the value.
[[maybe_unused]] const bool kRegistered = RegisterDish<MilkshakeDish>(1);

}  // namespace
}  // namespace milkshake
