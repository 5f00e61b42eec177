// Doctor treatment 3: the germs rubbed off while the bar fills, the tub of water poured over the
// girl, the two small animals plucked off with the tweezers and dropped into the bin, then the
// ear's close-up, where the ball is guided through a maze whose walls it must not touch.
#include <string>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/director.h"
#include "game/games/doctor/medical_view.h"
#include "game/shell/format_name.h"
#include "game/shell/globals.h"
#include "game/toolkit/generator.h"
#include "game/toolkit/tool_drag.h"

using namespace eng;
using namespace doctor;

namespace {

// Slots that play no part in this treatment, hidden once by build(). G1 to G4, B1 to B3 and the
// two ANIMAL slots are missing from the list because steps 1 to 3 fade them or read their alpha.
constexpr const char* kHiddenSlots[] = {"Cream_1", "Cream_2", "Cream_3", "Lobster_1", "Lobster_2", "Lobster_3",
                                        "Res_1",   "Res_2",   "Res_3",   "CHEKO",     "GERMS",     "MUD_1",
                                        "MUD_3",   "WATER",   "RED-SKIN"};

constexpr int kGerms = 4;
constexpr int kAnimals = 2;
constexpr Vec2 kGermPoints[kGerms] = {{442, 344}, {587, 406}, {510, 193}, {533, 100}};
constexpr Vec2 kAnimalPoints[kAnimals] = {{476, 389}, {553, 231}};
constexpr float kRubPerHit = 1.25f;   // 80 rubs fill the bar
// A germ that starts at alpha 1 is used up by 20 rubs, so four germs give 4 x 20 = 80 rubs, just
// the number that fills the bar. Keep this value, kRubPerHit and kGerms in balance: step 1 ends on
// the full bar, and germs that ran out earlier would leave nothing to rub.
constexpr float kGermFading = 0.05f;  // alpha a germ loses per rub

struct SlotSpec {
  const char* image;
  Vec2 pos;
};
constexpr SlotSpec kSlots[3] = {
    {"TQD_200621_V43PnlOb1.png", {95, 400}},
    {"TQD_200621_V43PnlOb2.png", {95, 250}},
    {"TQD_200621_V43PnlOb3.png", {95, 90}},
};

constexpr Vec2 kBarPlace{512, 725};
constexpr Vec2 kBurstPlace{525, 350};
constexpr Vec2 kBinPlace{905, 150};
// Covers x 880 to 930 and y 200 to 250. The hints of step 3 point at its centre, (905, 225), so
// move both together.
constexpr Rect kBinMouth{880, 200, 50, 50};
constexpr int kTweezersEmpty = 255;
// The tweezers' opacity doubles as the flag for their load: 254 can hardly be told from 255 by
// eye, yet carrying() tells them apart. Fading this sprite in any other way would change what the
// step believes.
constexpr int kTweezersCarrying = 254;

// The maze in the ear: invisible wall markers (probe placeholders) the ball must not touch.
constexpr Vec2 kBallStart{210, 384};
// Covers x 653 to 703 and y 193 to 243. Some wall points lie at its edge, which is why ballMoved()
// tests the walls first.
constexpr Rect kMazeGoal{653, 193, 50, 50};
constexpr float kWallScale = 0.5f;
struct LongWall {
  Vec2 pos;
  float scaleX, scaleY;
};
constexpr LongWall kLongWalls[] = {{{164, 413}, 0.5f, 5}, {{374, 352}, 6, 0.5f}, {{351, 443}, 6, 0.5f}};
constexpr Vec2 kWallPoints[] = {
    // the left walls
    {194, 319}, {214, 326}, {228, 333}, {246, 341}, {192, 501}, {206, 484}, {216, 468}, {222, 454},
    // the upper curve
    {476, 449}, {496, 457}, {515, 461}, {535, 460}, {549, 458}, {565, 450}, {580, 440}, {583, 428}, {591, 413},
    {602, 399}, {610, 382}, {620, 365}, {632, 349}, {642, 328}, {648, 314}, {662, 296}, {674, 282}, {685, 263},
    {692, 245},
    // the lower curve
    {500, 344}, {513, 337}, {524, 327}, {538, 322}, {548, 313}, {561, 305}, {571, 298}, {581, 288}, {589, 282},
    {598, 272}, {604, 262}, {615, 252}, {621, 244}, {630, 232}, {639, 222}, {643, 209}, {652, 196}, {660, 184},
    {666, 167}, {679, 160},
    // the end cap
    {692, 165}, {708, 173}, {718, 185}, {721, 203}, {711, 223}, {703, 230},
};
// Three long walls and 53 points. A point lost or added while editing the table stops the build
// here instead of leaving a gap in the maze.
static_assert(std::size(kLongWalls) + std::size(kWallPoints) == 56);

constexpr int kBall = 5;  // the ball is tool 5, without a slot

class BathAndEar : public SubLevel {
 public:
  void build(MedicalView& v) override;
  Script script() const override;

  Sprite* bin = nullptr;
  Sprite* tubWater = nullptr;
  Sprite* plucked = nullptr;  // the animal in the tweezers
  Sprite* earWater = nullptr;
  // Filled by build() and scanned on the ball's moves by touchesWall(); the sprites are children
  // of the view.
  std::vector<Sprite*> walls;
};

// The cast is unchecked, so call this only while treatment 3 is the view's current one, as it is
// for the reactions in this file's tables.
BathAndEar& of(MedicalView& v) { return static_cast<BathAndEar&>(*v.treatment()); }

std::string germSlot(int i) { return FormatName("G%i", i); }
std::string animalSlot(int i) { return FormatName("ANIMAL_%i", i); }

// A germ counts while its alpha is 0 or more (it falls just below 0 with its 20th rub).
bool germLeft(const MedicalView& v, int i) { return v.girlSlotAlpha(germSlot(i)) >= 0; }
// The exact comparison with 0 works because pluck() sets the alpha to 0 in one go, unlike the
// germs, which fade in steps.
bool animalLeft(const MedicalView& v, int i) { return v.girlSlotAlpha(animalSlot(i)) != 0; }

Rect around(Vec2 p) { return {p.x - 25, p.y - 25, 50, 50}; }

// Gives the hint its place: the lowest-numbered germ still left, or nothing once all have gone.
std::optional<Vec2> firstGerm(const MedicalView& v, int) {
  for (int i = 1; i <= kGerms; ++i)
    if (germLeft(v, i)) return v.P[i];
  return std::nullopt;
}
std::optional<Vec2> firstAnimal(const MedicalView& v, int) {
  for (int i = 1; i <= kAnimals; ++i)
    if (animalLeft(v, i)) return v.P[i];
  return std::nullopt;
}
bool carrying(const MedicalView& v) { return v.tool[3]->opacity() != kTweezersEmpty; }
bool empty(const MedicalView& v) { return !carrying(v); }

// ---- step 1: the germs ----
void germsGone(MedicalView& v) {
  // No target ends this step, so it is marked done here, before the towel starts for home; later
  // moves must not rub again.
  v.done[1] = 1;
  v.rubMeter.stopSound();
  tooldrag::Park(v.probe);
  Gen.PlayCompPar(&v, kBurstPlace, true);
  MedicalView* view = &v;
  // P[1] and P[2] pass from the germs to the animals only after the tool is back, because
  // rubGerms() and the germ hint read the same entries. P[3] and P[4] keep their germ points.
  v.returnTool(1, true, [view] {
    view->rubMeter.leave();
    for (int i = 1; i <= kAnimals; ++i) view->P[i] = kAnimalPoints[i - 1];
    view->scheduleAllTouchSet(0.5);
  });
}

void rubGerms(MedicalView& v, const DragStep&) {
  // One move can rub several germs if the probe's box overlaps them. A faded germ is skipped, so
  // rubbing one spot for ever adds no more than 20 x 1.25 = 25 to the bar.
  for (int i = 1; i <= kGerms; ++i) {
    if (!germLeft(v, i) || !tooldrag::BoxMeetsRect(v.probe, around(v.P[i]))) continue;
    const RubMeter::Stroke stroke = v.rubMeter.rub("TQD_200621_TowelSnd.mp3", kRubPerHit);
    v.setGirlSlotAlpha(germSlot(i), v.girlSlotAlpha(germSlot(i)) - kGermFading);
    if (stroke.full) {
      // The loop must stop here: germsGone() has parked the probe and stopped the sound, and a
      // further rub would start on a finished step.
      germsGone(v);
      return;
    }
  }
}

steps::Release stopRubbing(MedicalView& v, const DragStep&) {
  // Letting go early costs nothing: the germs' alpha is kept in the slots, so rubbing goes on from
  // there.
  v.rubMeter.stopSound();
  return steps::Release::GoHome;
}

// ---- step 2: the tub ----
void pour(MedicalView& v) {
  v.fadeGirlSlots("B%i", 3);
  MedicalView* view = &v;
  // The water waits 0.25 s, the time the tub takes to tilt, then fades for 1 s. The burst
  // therefore comes 1.25 s into the pour, within the 2 s that tubOverHer() allows before the tub
  // is taken back.
  of(v).tubWater->runAction(act::seq(act::delay(0.25), act::fadeOut(1.0),
                                     act::call([view] { Gen.PlayCompPar(view, kBurstPlace, true); })));
  Sprite* tub = v.tool[2];
  tub->runAction(act::together(act::moveTo(0.25, {290, 290}), act::rotateBy(0.25, 45)));
  Gen.PlayParAny(tub, "TQD_200621_TubWater.plist", {115, 225}, false, 1, 1.0f, -45);
  PlayEffect("TQD_200621_ShowerSnd.mp3");
}

void tubEmptied(MedicalView& v) {
  MedicalView* view = &v;
  // An absolute turn, so the 45 degrees added in pour() are undone whatever the tub's exact angle
  // is.
  v.tool[2]->runAction(act::rotateTo(0.5, 0));
  v.returnTool(2, true, [view] {
    view->scheduleAllTouchSet(1.0);
    // The bin enters only when the tub is home, and touches open 1 s later, so the tweezers can't
    // be used before it is on its way.
    Gen.ObjEntryEffect(of(*view).bin, kBinPlace, 2, 0.5f, 0.5f, true);
  });
}

void tubOverHer(MedicalView& v, const DragStep&) {
  MedicalView* view = &v;
  v.tool[2]->runAction(act::seq(act::moveTo(0.5, {180, 205}), act::call([view] { pour(*view); }), act::delay(2.0),
                                act::call([view] { tubEmptied(*view); })));
}

// ---- step 3: the tweezers ----
void pluck(MedicalView& v) {
  for (int i = 1; i <= kAnimals; ++i) {
    if (!animalLeft(v, i) || !tooldrag::BoxMeetsRect(v.probe, around(v.P[i]))) continue;
    PlayEffect("TQD_200621_PlukerSnd.mp3");
    // From here tweezersMoved() sends the moves to dropInBin() instead of back to this method.
    v.tool[3]->setOpacity(kTweezersCarrying);
    v.setGirlSlotAlpha(animalSlot(i), 0);
    v.tool[3]->setTexture("TQD_200621_V43UseOb3F.png");
    of(v).plucked->setVisible(true);
    // One animal at a time: without the return, a probe touching both would empty both slots while
    // the tweezers show a single catch.
    return;
  }
}

void animalsBinned(MedicalView& v) {
  v.done[3] = 1;
  // Puts the shared counter back to its starting value after dropInBin() has used it for counting.
  v.n = 1;
  tooldrag::Park(v.probe);
  Gen.PlayCompPar(&v, kBurstPlace, true);
  MedicalView* view = &v;
  v.returnTool(3, true, [view] {
    view->scheduleAllTouchSet(1.0);
    Gen.ObjExitEffect(view->panel, 1, 0.5f, 0.5f, false);
    Gen.ObjExitEffect(of(*view).bin, 2, 0.5f, 0.5f, true);
  });
}

void dropInBin(MedicalView& v) {
  if (!tooldrag::BoxMeetsRect(v.probe, kBinMouth)) return;
  PlayEffect("TQD_200621_PlukerSnd.mp3");
  Sprite* tweezers = v.tool[3];
  tweezers->setOpacity(kTweezersEmpty);
  // n starts at 1, so the first drop makes it 2 and the second 3, which is kAnimals + 1 and ends
  // the step.
  v.n += 1;
  tweezers->setTexture("TQD_200621_V43UseOb3.png");
  BathAndEar& e = of(v);
  e.plucked->setVisible(false);
  // A child of the bin at order 1, while the bin's front picture has order 2, so the animal sinks
  // behind the front. It removes itself after half a second.
  Sprite* falling = Gen.GetSprite(e.bin, 1.0f, "TQD_200621_V43UseOb3In.png", {85, 200}, 1);
  falling->runAction(act::seq(act::moveBy(0.5, {0, -50}), act::removeSelf()));
  if (v.n == kAnimals + 1) animalsBinned(v);
}

void tweezersMoved(MedicalView& v, const DragStep&) {
  if (empty(v)) {
    pluck(v);
  } else {
    dropInBin(v);
  }
}

// Released with an animal, the tweezers stay where they are, to be picked up again there.
steps::Release tweezersReleased(MedicalView& v, const DragStep&) {
  return empty(v) ? steps::Release::GoHome : steps::Release::Stay;
}

// ---- step 4: the ear's close-up ----
void openEar(MedicalView& v, Vec2) {
  PlayEffect("Tap Button.mp3");
  Gen.ClearInstruction(&v);
  v.done[4] = 1;
  // Locked until the call scheduled below, so that no drag starts while the close-up is still
  // opening.
  v.touchLock = true;
  v.dimmer->runAction(act::fadeIn(1.0));
  Sprite* ball = v.tool[kBall];
  // The ball belongs to the view and not to the pop-up, so it doesn't grow with it and has to be
  // shown separately, after 1 s.
  ball->runAction(act::seq(act::delay(1.0), act::call([ball] { ball->setScale(1.0f); })));
  v.scheduleAllTouchSet(1.0);
  // The probe's box is what hits the walls; at full size it would not fit through the maze's
  // narrow passage.
  v.probe->setScale(0.2f);
  v.popup->runAction(MedicalView::popupOpening());
}

// ---- step 5: the maze ----
bool touchesWall(MedicalView& v) {
  // Compares boxes, not pictures, against all 56 markers and stops at the first hit.
  for (const Sprite* w : of(v).walls)
    if (tooldrag::BoxesMeet(v.probe, w)) return true;
  return false;
}

// A wall touched: the ball starts over from the maze's entrance.
void startOver(MedicalView& v) {
  v.done[5] = 1;  // no further moves while the ball comes back
  // Taken off the wall at once, or the next test would find the same contact again.
  tooldrag::Park(v.probe);
  Sprite* ball = v.tool[kBall];
  ball->setScale(0.0f);
  ball->setPosition(kBallStart);
  MedicalView* view = &v;
  ball->runAction(act::seq(act::scaleTo(0.5, 1.0f), act::call([view] {
                             // The step is reopened only when the ball has its full size. Both
                             // flags must be cleared before touches open: done would block the
                             // moves, and held would still claim that the ball is being dragged.
                             view->done[5] = 0;
                             view->held[5] = 0;
                             view->AllTouchSet();
                           })));
}

void earTreated(MedicalView& v) {
  BathAndEar& e = of(v);
  Gen.PlayCompPar(v.popup, e.earWater->position(), true);
  v.dimmer->runAction(act::fadeOut(1.0));
  v.popup->runAction(MedicalView::popupClosing());
  MedicalView* view = &v;
  // Runs on the view, half a second after the pop-up starts to close.
  v.runAction(act::seq(act::delay(0.5), act::call([view] { view->runCompletionSequence(); })));
}

void mazeGoal(MedicalView& v) {
  // Unlike in startOver(), this stays set: the maze is finished.
  v.done[5] = 1;
  tooldrag::Park(v.probe);
  PlayEffect("TQD_200621_TowelSnd.mp3");
  MedicalView* view = &v;
  // The ball rolls out in 0.75 s while the ear's water fades in the same time, then shrinks for
  // 0.25 s; earTreated() needs both to be over.
  v.tool[kBall]->runAction(act::seq(act::moveTo(0.75, {750, 100}), act::backOut(act::scaleTo(0.25, 0.0f)),
                                    act::call([view] { earTreated(*view); })));
  of(v).earWater->runAction(act::fadeOut(0.75));
}

void ballMoved(MedicalView& v, const DragStep&) {
  // The wall comes first, so a move that meets a wall and the goal together counts as a failure.
  if (touchesWall(v)) {
    startOver(v);
  } else if (tooldrag::BoxMeetsRect(v.probe, kMazeGoal)) {
    mazeGoal(v);
  }
}

// The ball keeps its place in the maze, and the player can lift a finger without losing the way
// covered.
steps::Release ballReleased(MedicalView&, const DragStep&) { return steps::Release::Stay; }

// ---- the tables ----
constexpr DragStep kDragSteps[] = {
    {.done = 1, .held = 1, .tool = 1, .onMove = rubGerms, .onRelease = stopRubbing},
    {.done = 2, .held = 2, .tool = 2, .probeOffset = {0, 75}, .target = rect(485, 310, 80, 80), .onHit = tubOverHer},
    {.done = 3, .held = 3, .tool = 3, .toolOffset = {-75, -75}, .probeOffset = {-125, -100}, .onMove = tweezersMoved,
     .onRelease = tweezersReleased},
    {.done = 5, .held = 5, .tool = kBall, .toolOffset = {0, 15}, .probeOffset = {0, 15}, .onMove = ballMoved,
     .onRelease = ballReleased, .readyAfterRelease = 0},
};

constexpr TapStep kTapSteps[] = {
    {.done = 4, .area = rect(525, 515, 100, 100), .onTap = openEar},
};

// Step 3 has two rows, and exactly one applies: with a catch the hint goes from the tweezers to
// the bin, without one from the slot by way of the first animal left to the bin.
constexpr HintRow kHints[] = {
    {1, nullptr, hint::Kind::Move, slot(1), {firstGerm, 0, {}}},
    {2, nullptr, hint::Kind::Move, slot(2), fixed(525, 350)},
    {3, carrying, hint::Kind::Move, tool(3), fixed(905, 225)},
    {3, empty, hint::Kind::DoubleMove, slot(3), {firstAnimal, 0, {}}, fixed(905, 225)},
    {4, nullptr, hint::Kind::Scale, fixed(575, 565)},
    {5, nullptr, hint::Kind::DoubleMove, tool(kBall), fixed(530, 410), fixed(725, 140)},
};

Script BathAndEar::script() const { return {kDragSteps, kTapSteps, kHints}; }

void BathAndEar::build(MedicalView& v) {
  v.n = 1;
  v.hideGirlSlots(kHiddenSlots);
  for (int i = 1; i <= kGerms; ++i) v.P[i] = kGermPoints[i - 1];

  v.panel = Gen.GetSprite(&v, 1.0f, "TQD_200621_V41Pnl.png", kParkPosition, 2);
  for (int k = 1; k <= 3; ++k) v.slot[k] = Gen.GetSprite(v.panel, 1.0f, kSlots[k - 1].image, kSlots[k - 1].pos);

  bin = Gen.GetSprite(&v, 1.0f, "TQD_200621_V43DustB.png", kParkPosition);
  Gen.GetSprite(bin, 1.0f, "TQD_200621_V43DustF.png", Gen.GetCenter(bin), 2);

  v.tool[1] = Gen.GetSprite(&v, 1.0f, "TQD_200621_V43UseOb1.png", kParkPosition, 5);
  v.tool[2] = Gen.GetSprite(&v, 1.0f, "TQD_200621_V43UseOb2.png", kParkPosition, 5);
  // A child of the tub, so it moves and tilts along with it.
  tubWater = Gen.GetSprite(v.tool[2], 1.0f, "TQD_200621_V43UseOb2F.png", Gen.GetCenter(v.tool[2]));
  v.tool[3] = Gen.GetSprite(&v, 1.0f, "TQD_200621_V43UseOb3.png", kParkPosition, 5);
  v.tool[3]->setRotation(-30);
  plucked = Gen.GetSprite(v.tool[3], 1.0f, "TQD_200621_V43UseOb3In.png", {10, 35});
  plucked->setVisible(false);

  v.addDimmer(7);
  v.popup = Gen.GetSprite(&v, 0.0f, "TQD_200621_V43PopB.png", {512, 325}, 7);
  earWater = Gen.GetSprite(v.popup, 1.0f, "TQD_200621_V43PopWater.png", {603, 141});
  v.tool[kBall] = Gen.GetSprite(&v, 0.0f, "TQD_200621_V43PopBall1.png", kBallStart, 7);

  // Behind the backdrop, so never seen.
  for (const LongWall& w : kLongWalls) {
    // The scale passed here is only a start; the next two lines replace it by the wall's own width
    // and height.
    Sprite* s = Gen.GetSprite(&v, kWallScale, "CloseNormal.png", w.pos, -7);
    s->setScaleX(w.scaleX);
    s->setScaleY(w.scaleY);
    walls.push_back(s);
  }
  for (Vec2 p : kWallPoints) walls.push_back(Gen.GetSprite(&v, kWallScale, "CloseNormal.png", p, -7));

  v.rubMeter.enter(kBarPlace, 0.5f, false);
  v.bringInPanel();
  v.scheduleAllTouchSet(1.0);
}

// The initialiser registers the treatment under number 3 when the program starts. The factory
// makes a new object per call, so pointers and walls of an earlier round are not carried over.
const bool kRegistered = SubLevels::add(3, [] { return std::unique_ptr<SubLevel>(new BathAndEar()); });

}  // namespace
