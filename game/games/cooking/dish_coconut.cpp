/*
 * Runs a dish of six steps that repeats for each of five table coconuts, from constant tables of
 * elements, steps and hints plus reaction routines. Pick turns a touch into a number kept in the
 * scene (`itemIndex` for a table coconut, `tally` for a decoration), and Resolve, Locate and the
 * reactions later read that number to find the node or point they need. Progress within cutting
 * and decorating is a separate count stored as a tag on the close-up coconut. Visibility tells
 * which coconuts and tray items are still available. NextCoconut resets all of this except the
 * used coconut, which stays hidden.
 */
#include "game/games/cooking/dish_coconut.h"

#include <iterator>
#include <string>

#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton_node.h"
#include "game/games/cooking/cooking_dish.h"
#include "game/games/cooking/food_dish.h"
#include "game/shell/globals.h"
#include "game/toolkit/generator.h"

using namespace cooking;
using eng::Vec2;
namespace act = eng::act;

namespace coconut {
namespace {

// ---- elements ----

constexpr Element kElements[] = {
    {.id = kDimmer, .file = "BlackBg.png", .z = 2, .opacity = 0},
    {.id = kBoard, .file = "TQD_200621_V26PopB.png", .place = Place::At, .at = {512, 325}, .z = 2, .scale = 0},
    {.id = kCloseUp, .file = "TQD_200621_V26PopCoc.png", .z = 2, .scale = 0.4f},
    {.id = kCloseUpShadow, .parent = kCloseUp, .file = "TQD_200621_V26PopCocShd.png", .place = Place::Centre, .z = -1,
     .shadow = true},
    {.id = kCloseUpDecoration1, .parent = kCloseUp, .file = "TQD_200621_V26PopCocDec1.png", .place = Place::Centre,
     .hidden = true},
    {.id = kCloseUpDecoration2, .parent = kCloseUp, .file = "TQD_200621_V26PopCocDec2.png", .place = Place::Centre,
     .hidden = true},
    {.id = kCloseUpDecoration3, .parent = kCloseUp, .file = "TQD_200621_V26PopCocDec3.png", .place = Place::Centre,
     .hidden = true},
    {.id = kLayer1, .file = "TQD_200621_V26PopCocCut1.png", .z = 2, .scale = 0.4f},
    {.id = kLayer2, .file = "TQD_200621_V26PopCocCut2.png", .z = 2, .scale = 0.4f},
    {.id = kLayer3, .file = "TQD_200621_V26PopCocCut3.png", .z = 2, .scale = 0.4f},
    {.id = kLayer4, .file = "TQD_200621_V26PopCocCut4.png", .z = 2, .scale = 0.4f},
    {.id = kLayer5, .file = "TQD_200621_V26PopCocF.png", .z = 2, .scale = 0.4f},
    {.id = kTray, .file = "TQD_200621_V26Tray.png", .z = 3},
    {.id = kTrayItem1, .parent = kTray, .file = "TQD_200621_V26TrayIn1.png", .place = Place::At, .at = {92, 73}},
    {.id = kTrayItem2, .parent = kTray, .file = "TQD_200621_V26TrayIn2.png", .place = Place::At, .at = {251, 60}},
    {.id = kTrayItem3, .parent = kTray, .file = "TQD_200621_V26TrayIn3.png", .place = Place::At, .at = {255, 72}},
    {.id = kDecoration1, .file = "TQD_200621_V26DecUse1.png", .z = 5},
    {.id = kDecoration2, .file = "TQD_200621_V26DecUse2.png", .z = 5},
    {.id = kDecoration3, .file = "TQD_200621_V26DecUse3.png", .z = 5},
    {.id = kDrink, .file = "TQD_200621_V26CoconutU1.png", .place = Place::At, .at = {538, 245}, .z = 5, .hidden = true},
    {.id = kKnife, .file = "TQD_200621_V26Knife.png", .z = 3, .anchored = true, .anchor = {0.2f, 0.4f}},
};
// Nodes are found by their row's number, so the enum in the header and this table must change
// together. The table coconuts are not listed here: their references start at 100 and Build makes
// them.
static_assert(std::size(kElements) == kElementCount && NumberedInOrder(kElements) && ParentsFirst(kElements));

// Entry i - 1 belongs to coconut i, since coconuts are numbered from 1.
constexpr Vec2 kTableCoconutAt[kCoconuts] = {{128, 274}, {239, 270}, {169, 246}, {121, 217}, {237, 218}};
constexpr Vec2 kCloseUpAt{400, 305};
// Must equal the drink's position in the element table: Close shrinks the close-up onto this
// point, and the hidden drink is shown there in its place.
constexpr Vec2 kDrinkAt{538, 245};
// Where each decoration lands on the close-up coconut.
constexpr Vec2 kDecorationSpots[kDecorations] = {{302, 445}, {322, 406}, {474, 334}};
// The close-up pieces that jump from the table: the layers from the outermost in, then the coconut.
constexpr cooking::Ref kJumpers[] = {kLayer5, kLayer4, kLayer3, kLayer2, kLayer1, kCloseUp};

// ---- reactions ----

enum Reaction : int {
  // Reaction 0 means "none" in the step table, so its row holds a null routine. Each other value
  // is the index of its row in kReactions.
  kNone,
  kDrinkUp,     // 1
  kDrunk,       // 2
  kNextCoconut, // 3
  kOpen,        // the tap on a table coconut
  kCut,         // a tap on the knife
  kDecorationTaken,
  kDecorationBack,
  kDecorated,
  kClose,       // the tap on the close-up coconut
  kReactionCount,
};

// ---- steps ----

constexpr Step kStepTable[kSteps] = {
    // 0: a tap on a table coconut opens the board.
    {.grab = Grab::TapTool, .tool = kTableCoconutNow, .tapReaction = kOpen},
    // 1: the knife to the coconut.
    {.tool = kKnife, .probeOffset = {25, 75}, .target = kCloseUp, .legs = {MoveLeg(Pt(380, 300))}, .burstAt = El(kKnife),
     .allTouchSetAfter = 0.5, .home = StartHome({}, kNone, true, true)},
    // 2: five taps on the knife take the five layers off.
    {.grab = Grab::TapTool, .tool = kKnife, .tapReaction = kCut, .tapSetsDone = false},
    // 3: the three decorations, in any order.
    {.tool = kDecorationNow, .savesStart = false, .grabReaction = kDecorationTaken, .probeOffset = {25, 75},
     .targetRect = {290, 360, 200, 100}, .legs = {ParkLeg(El(kDecorationSpot), AfterMove::Park, kDecorated)},
     .home = {.toStart = false, .spot = El(kTrayItemNow), .reaction = kDecorationBack}},
    // 4: a tap on the coconut closes the board.
    {.grab = Grab::TapTool, .tool = kCloseUp, .tapReaction = kClose},
    // 5: the drink to the girl.
    {.tool = kDrink, .held = {.texture = "TQD_200621_V26CoconutU2.png"}, .probeOffset = {25, 75},
     .targetRect = {460, 435, 150, 150},
     .legs = {MoveLeg(Pt(478, 399), kDrinkUp, 3.5), MoveLeg(El(kStartPos), kDrunk, 1), WaitLeg(kNextCoconut)},
     .home = StartHome({.texture = "TQD_200621_V26CoconutU1.png"})},
};

constexpr Hint kHintTable[kSteps] = {
    TapHint(El(kHintCoconut)),
    MoveHint(El(kKnife), El(kCloseUp)),
    TapHint(El(kKnife)),
    // From a decoration still on the tray, where a touch picks it up.
    MoveHint(El(kHintTrayItem), Pt(390, 410)),
    TapHint(El(kCloseUp)),
    MoveHint(El(kDrink), Pt(535, 510)),
};

class CoconutDish : public DishOf<CoconutDish> {
 public:
  using DishOf::DishOf;

  void Build() override;
  double StartDelay() const override { return 1; }
  std::span<const Step> Steps() const override { return kStepTable; }
  std::span<const Hint> Hints() const override { return kHintTable; }
  eng::Node* Resolve(cooking::Ref ref) override;
  std::optional<Vec2> Locate(cooking::Ref ref) override;
  eng::Node* Pick(int k, Vec2 touch) override;

 private:
  // Lets the base read the private reaction table and call the private routines in it.
  friend DishOf<CoconutDish>;

  // The close-up coconut's tag counts the cuts (1..5), then the decorations placed (1..3).
  int Count() const { return N(kCloseUp)->tag(); }
  // The tag lives on the close-up node, so the elements must be built before the first call.
  void SetCount(int n) { N(kCloseUp)->setTag(n); }
  // The qualified name is needed because this member hides the free function of the same name,
  // which turns 1..5 into references 100..104.
  eng::Node* TableCoconut(int i) const { return N(coconut::TableCoconut(i)); }
  eng::Node* TrayItem(int i) const { return N(kTrayItem1 + i - 1); }
  // The first table coconut left (5 down to 1) under a point, or anywhere when `at` is null.
  int CoconutAt(const Vec2* at) const;
  // The first decoration left on the tray (1 to 3) under a point of the tray's space, or anywhere.
  int TrayItemAt(const Vec2* at) const;

  void Open();
  void Cut();
  void AfterCut();
  // Hiding the tray item makes it look lifted and also takes it out of TrayItemAt, so a decoration
  // already used can't be picked again.
  void DecorationTaken() { TrayItem(scene_.tally)->setVisible(false); }
  void DecorationBack();
  void Decorated();
  void Close();
  void DrinkUp();
  void Drunk();
  void NextCoconut();

  using Row = ReactionRow<CoconutDish>;
  static constexpr Row kReactions[] = {
      {kNone, nullptr},
      {kDrinkUp, &CoconutDish::DrinkUp},
      {kDrunk, &CoconutDish::Drunk},
      {kNextCoconut, &CoconutDish::NextCoconut},
      {kOpen, &CoconutDish::Open},
      {kCut, &CoconutDish::Cut},
      {kDecorationTaken, &CoconutDish::DecorationTaken},
      {kDecorationBack, &CoconutDish::DecorationBack},
      {kDecorated, &CoconutDish::Decorated},
      {kClose, &CoconutDish::Close},
  };
  // The order check in the base compares only the rows present; this one catches a reaction added
  // to the enum without a row at the end.
  static_assert(std::size(kReactions) == kReactionCount);
};

// ---- building ----

void CoconutDish::Build() {
  if (eng::Sprite* table = scene_.table()) table->setTexture("TQD_200621_V26Table.png");
  if (eng::Node* girl = scene_.girl()) girl->setPositionY(girl->position().y - 50);
  // Built one by one because their references are computed and fall outside the numbered table.
  for (int i = 1; i <= kCoconuts; ++i)
    BuildElement({.id = coconut::TableCoconut(i), .file = "TQD_200621_V26Coconut2.png", .place = Place::At,
                  .at = kTableCoconutAt[i - 1]});
  BuildElements(kElements);
  const eng::Director& director = eng::Director::get();
  const Vec2 origin = director.visibleOrigin();
  const eng::Size visible = director.visibleSize();
  // The dimmer is built parked. It is centred on the visible area, whose origin and size are known
  // only at run time.
  N(kDimmer)->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
  // Counting starts at 1, so that kLayer1 + Count() - 1 names the first layer on the first cut.
  SetCount(1);
}

// ---- references ----

int CoconutDish::CoconutAt(const Vec2* at) const {
  // Where two boxes overlap, the higher number wins. Coconuts already opened are hidden and
  // therefore skipped.
  for (int i = kCoconuts; i >= 1; --i)
    if (TableCoconut(i)->isVisible() && (!at || TableCoconut(i)->boundingBox().containsPoint(*at))) return i;
  // Zero is free to mean "none left" or "nothing hit", since the numbering starts at 1.
  return 0;
}

// The items are children of the tray and their boxes are in its space, so a layer point must be
// converted before it is passed here.
int CoconutDish::TrayItemAt(const Vec2* at) const {
  for (int i = 1; i <= kDecorations; ++i)
    if (TrayItem(i)->isVisible() && (!at || TrayItem(i)->boundingBox().containsPoint(*at))) return i;
  return 0;
}

eng::Node* CoconutDish::Resolve(cooking::Ref ref) {
  switch (ref) {
    case kTableCoconutNow: return scene_.itemIndex > 0 ? TableCoconut(scene_.itemIndex) : nullptr;
    case kHintCoconut: {
      const int i = CoconutAt(nullptr);
      return i ? TableCoconut(i) : nullptr;
    }
    case kHintTrayItem: {
      const int i = TrayItemAt(nullptr);
      return i ? TrayItem(i) : nullptr;
    }
    // Needs `tally` in 1..3, as Pick leaves it: 2 gives kDecoration2, and kTrayItemNow then gives
    // kTrayItem2.
    case kDecorationNow: return N(kDecoration1 + scene_.tally - 1);
    case kTrayItemNow: return TrayItem(scene_.tally);
    default: return Dish::Resolve(ref);
  }
}

std::optional<Vec2> CoconutDish::Locate(cooking::Ref ref) {
  // This reference names a bare point with no node behind it, so it is answered here and never
  // reaches Resolve.
  if (ref == kDecorationSpot) return kDecorationSpots[scene_.tally - 1];
  return Dish::Locate(ref);
}

// Step 0 opens any coconut left on the table; step 3 takes any decoration left on the tray.
eng::Node* CoconutDish::Pick(int k, Vec2 touch) {
  if (k == 0) {
    const int i = CoconutAt(&touch);
    if (!i) return nullptr;
    // Remembered for Open, which runs as the tap's reaction. A miss returns earlier and leaves the
    // old number alone.
    scene_.itemIndex = i;
    return TableCoconut(i);
  }
  if (k == 3) {
    // Goes from layer space through world space to the tray's space, where the items' boxes are.
    const Vec2 onTray = N(kTray)->convertToNodeSpace(scene_.convertToWorldSpace(touch));
    const int i = TrayItemAt(&onTray);
    if (!i) return nullptr;
    scene_.tally = i;
    // The touch hits the item on the tray, but what gets dragged is its separate carried copy,
    // waiting at the parking position.
    return N(kDecoration1 + i - 1);
  }
  return Dish::Pick(k, touch);
}

// ---- opening ----

void CoconutDish::Open() {
  eng::Node* tapped = TableCoconut(scene_.itemIndex);
  const Vec2 from = tapped->position();
  // The same 0.25 s starts the jump below, so the table coconut vanishes just as the close-up
  // pieces appear in its place.
  tapped->runAction(act::seq(act::delay(0.25), act::hide()));
  N(kDimmer)->runAction(act::fadeTo(0.75, 255));
  N(kBoard)->runAction(act::seq(act::delay(0.25), act::call([] { PlayEffect("ZoomIn2.mp3"); }),
                                act::backOut(act::scaleTo(0.5, 1))));
  for (cooking::Ref piece : kJumpers) {
    std::vector<eng::ActionPtr> jump;
    jump.push_back(act::delay(0.25));
    jump.push_back(act::place(from));
    // The close-up was hidden at the end of Close, so from the second coconut on it has to be
    // shown again.
    jump.push_back(act::show());
    jump.push_back(act::together(act::jumpTo(0.5, kCloseUpAt, 150, 1), act::scaleTo(0.5, 1)));
    // All six pieces land together, but only one carries the call; otherwise the knife's entry and
    // Ats would run six times. The landing comes 0.25 + 0.5 = 0.75 s after the tap.
    if (piece == kCloseUp)
      jump.push_back(act::call([this] {
        Enter(kKnife, {605, 90}, 4, 0.5f, 0);
        Ats(0.5);
      }));
    N(piece)->runAction(act::sequence(std::move(jump)));
  }
}

// ---- cutting ----

void CoconutDish::Cut() {
  // Lifts the layer being cut above the knife (z 3) and the other layers (z 2). NextCoconut puts
  // it back to 2.
  N(kLayer1 + Count() - 1)->setLocalZOrder(5);
  PlayEffect("common_KnifeCutSnd.mp3");
  // AfterCut waits for the one-second swing and uses the same count as here, so the count must not
  // change in between.
  N(kKnife)->runAction(act::seq(act::rotateTo(1, -80), act::call([this] { AfterCut(); })));
}

// A layer comes off; after the fifth the knife goes and the decorations come in. Before the
// fifth the knife steps left, and before the last cut it moves to the coconut's other side.
void CoconutDish::AfterCut() {
  Leave(kLayer1 + Count() - 1, 4, 0.75f, 0);
  BurstAt(kKnife);
  // Raised only after Leave has used the old value to name the layer just cut.
  SetCount(Count() + 1);
  if (Count() == kCuts + 1) {
    // From here the same tag counts decorations, starting again at 1.
    SetCount(1);
    // Step 2 has `tapSetsDone` off, so its taps don't finish it; the dish must mark it done after
    // the fifth cut.
    scene_.done(2) = 1;
    N(kKnife)->runAction(act::together(act::rotateTo(0.5, 0), act::moveTo(0.5, scene_.startPos)));
    // The movements are chained by their delays: the knife is gone at 0.75 + 0.5 = 1.25 s, when
    // the tray starts in, and the tray arrives at 1.75 s, the time given to Ats.
    Leave(kKnife, 4, 0.5f, 0.75f);
    Enter(kTray, {724, 68}, 4, 0.5f, 1.25f);
    Ats(1.75);
    return;
  }
  // The count is already raised here: 2, 3 and 4 shift the knife by (-80, -10), so from (380, 300)
  // it goes to (300, 290), (220, 280) and (140, 270). At 5 it moves to a fixed point, whatever the
  // earlier shifts added up to.
  eng::ActionPtr step = Count() == kCuts ? act::moveTo(0.5, {270, 345}) : act::moveBy(0.5, {-80, -10});
  N(kKnife)->runAction(act::together(act::rotateTo(0.5, 0), std::move(step)));
  Ats(0.75);
}

// ---- decorating ----

void CoconutDish::DecorationBack() {
  // Undoes the grab after a release short of the target: the carried copy is parked again and its
  // tray item, visible once more, can be picked.
  N(kDecoration1 + scene_.tally - 1)->setPosition(kParkPosition);
  TrayItem(scene_.tally)->setVisible(true);
}

void CoconutDish::Decorated() {
  N(kCloseUpDecoration1 + scene_.tally - 1)->setVisible(true);
  BurstAt(kCloseUp);
  // The count says how many decorations are placed, while `tally` says which one, so they may come
  // in any order. The third placement finds 3 here; the first two raise the count and clear step 3
  // so that it can be played again.
  if (Count() == kDecorations) {
    Leave(kTray, 4, 0.5f, 0.5f);
    Ats(1);
    return;
  }
  SetCount(Count() + 1);
  scene_.ClearSteps(3, 3);
  Ats(0.5);
}

// ---- closing and drinking ----

void CoconutDish::Close() {
  Ats(1.5);
  N(kDimmer)->runAction(act::fadeTo(0.75, 0));
  N(kBoard)->runAction(act::seq(act::delay(0.25), act::call([] { PlayEffect("ZoomOut1.mp3"); }),
                                act::backIn(act::scaleTo(0.5, 0))));
  N(kCloseUp)->runAction(act::seq(act::delay(0.25),
                                  act::together(act::jumpTo(0.5, kDrinkAt, 150, 1), act::scaleTo(0.5, 0.4f)),
                                  act::hide()));
  // The 0.75 s matches the close-up's 0.25 s wait and 0.5 s jump, so the drink replaces it as it
  // lands. It is placed anew because the previous drink left through the top.
  N(kDrink)->runAction(act::seq(act::delay(0.75), act::place(kDrinkAt), act::show(),
                                act::call([this] { BurstAt(kDrink); })));
}

void CoconutDish::DrinkUp() {
  scene_.StopIdleLoop();
  if (eng::SkeletonNode* girl = scene_.girl()) girl->setAnimation(1, "Drink", true);
  scene_.loopSound.playOnce("common_DrinkSnd.mp3");
}

void CoconutDish::Drunk() {
  // Puts back the resting picture that the held look of step 5 replaced.
  S(kDrink)->setTexture("TQD_200621_V26CoconutU1.png");
  scene_.LaughThenIdle();
  // Gone after 0.5 + 0.5 = 1 s, which is the hold of this leg in the step table; NextCoconut, run
  // by the next leg, can then hide the drink unseen.
  Leave(kDrink, 3, 0.5f, 0.5f);
  scene_.ShowNextButtonLater();
  scene_.CheerAndParticles();
}

// Ready for the next coconut; the one used stays off the table.
void CoconutDish::NextCoconut() {
  N(kCloseUp)->setScale(0.4f);
  // Relies on the five layer references being consecutive in the enum.
  for (cooking::Ref layer = kLayer1; layer <= kLayer5; ++layer) {
    N(layer)->setScale(0.4f);
    N(layer)->setLocalZOrder(2);
  }
  for (int i = 1; i <= kDecorations; ++i) {
    TrayItem(i)->setVisible(true);
    N(kCloseUpDecoration1 + i - 1)->setVisible(false);
  }
  // Clears all six steps, 0 to 5, so the round starts over at the table. When no coconut is left
  // visible, Pick finds nothing for step 0.
  scene_.ClearSteps(0, kSteps - 1);
  SetCount(1);
  N(kDrink)->setVisible(false);
  Ats(0.5);
}

// Initialising this constant is what registers the dish, before any scene asks for sub-level 6;
// its value is not read.
[[maybe_unused]] const bool kRegistered = RegisterDish<CoconutDish>(6);

}  // namespace
}  // namespace coconut
