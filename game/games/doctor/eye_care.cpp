// Doctor treatment 2, the eye: a tap on the hurt eye opens its close-up; the brush scrubs the
// water away while the bar fills, the bandage covers the scar while a clock runs ten seconds, the
// towel wipes three spots of mud; a tap zooms in further, the dropper treats the red eye and the
// spray takes four germs away.
#include <string>

#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/core/random.h"
#include "game/games/doctor/medical_view.h"
#include "game/shell/format_name.h"
#include "game/shell/globals.h"
#include "game/toolkit/generator.h"
#include "game/toolkit/tool_drag.h"

using namespace eng;
using namespace doctor;

namespace {

// Slots hidden when the treatment opens. Those it leaves alone are the six in kTreatedSlots, which
// go at the very end.
constexpr const char* kHiddenSlots[] = {"Cream_1", "Cream_2", "Cream_3", "Lobster_1", "Lobster_2", "Lobster_3",
                                        "Res_1",   "Res_2",   "Res_3",   "G1",        "G2",        "G3",
                                        "G4",      "B1",      "B2",      "B3",        "ANIMAL_1",  "ANIMAL_2"};
// Her face once treated.
constexpr const char* kTreatedSlots[] = {"CHEKO", "GERMS", "MUD_1", "MUD_3", "WATER", "RED-SKIN"};

constexpr int kMuds = 3;
constexpr int kGerms = 4;

// The close-up's parts, in the pop-up's own space.
struct PopupPart {
  const char* image;
  Vec2 pos;
  // The germs begin at 0.7 and reach full size in zoomed().
  float scale;
};
constexpr PopupPart kWater{"TQD_200621_V42EyePopWater.png", {365, 255}, 1};
constexpr PopupPart kScar{"TQD_200621_V42EyePopScar.png", {440, 515}, 1};
constexpr PopupPart kMud[kMuds] = {
    {"TQD_200621_V42EyePopMud1.png", {213, 398}, 1},
    {"TQD_200621_V42EyePopMud2.png", {220, 331}, 1},
    {"TQD_200621_V42EyePopMud3.png", {493, 302}, 1},
};
constexpr PopupPart kGerm[kGerms] = {
    {"TQD_200621_V42EyePopGarm1An1.png", {368, 289}, 0.7f},
    {"TQD_200621_V42EyePopGarm2An1.png", {297, 322}, 0.7f},
    {"TQD_200621_V42EyePopGarm3An1.png", {362, 412}, 0.7f},
    {"TQD_200621_V42EyePopGarm4An1.png", {412, 354}, 0.7f},
};
// Where the germs go when the close-up zooms in further.
constexpr Vec2 kGermZoomed[kGerms] = {{365, 257}, {237, 347}, {353, 475}, {445, 372}};

struct SlotSpec {
  const char* image;
  Vec2 pos;
  float scale;
};
// Slots 4 and 5 start at scale 0 because they take up the same column as the first three;
// swapSlots() brings them out when their tools are needed.
constexpr SlotSpec kSlots[kTools] = {
    {"TQD_200621_V42PnlOb1.png", {95, 400}, 1}, {"TQD_200621_V42PnlOb2.png", {95, 250}, 1},
    {"TQD_200621_V42PnlOb3.png", {95, 90}, 1},  {"TQD_200621_V42PnlOb4.png", {95, 375}, 0},
    {"TQD_200621_V42PnlOb5.png", {95, 200}, 0},
};

struct ToolSpec {
  const char* image;
  float scale;
  float rotation;
};
constexpr ToolSpec kToolSpecs[kTools] = {
    {"TQD_200621_V42UseOb1.png", 1, 0},     // brush
    {"TQD_200621_V42UseOb2.png", 1, 0},     // bandage
    {"TQD_200621_V42UseOb3An2.png", 1, -30},  // towel
    {"TQD_200621_V42UseOb4.png", 0.8f, 0},  // dropper
    {"TQD_200621_V42UseOb5An2.png", 0.8f, -20},  // spray
};

// P[0] is where the brush works, P[1] to P[3] are the spots of mud and P[4] is the scar. These are
// scene positions, while the PopupPart tables use the pop-up's own space, so a part that is moved
// needs a change in both.
constexpr Vec2 kPoints[5] = {{610, 203}, {489, 358}, {493, 294}, {771, 262}, {741, 513}};
// P1..P4 once zoomed in: the four germs.
constexpr Vec2 kZoomedPoints[kGerms] = {{642, 226}, {518, 305}, {627, 438}, {724, 335}};

constexpr Vec2 kBarPlace{512, 725};
constexpr Vec2 kClockPlace{620, 360};
constexpr Vec2 kHandPlace{271, 251};
constexpr Vec2 kTowelOffset{-190, -100};  // the towel rests this far from the mud it wipes
// Also added to the zoomed points, so it holds only after zoomed() has replaced P[1] to P[4].
constexpr Vec2 kSprayOffset{192, -59};    // the spray rests this far from the germ it sprays
constexpr Vec2 kEyeCentre{640, 315};

class EyeCare : public SubLevel {
 public:
  void build(MedicalView& v) override;
  Script script() const override;

  Sprite* redEye = nullptr;
  Sprite* water = nullptr;
  Sprite* scar = nullptr;
  // Counted from 1 like P and n, so entry 0 stays null; the same goes for germ and hand.
  Sprite* mud[kMuds + 1] = {};
  Sprite* germ[kGerms + 1] = {};
  Sprite* clock = nullptr;
  Sprite* hand[4] = {};
};

// Valid only while treatment 2 is the view's current one, since the cast checks nothing.
EyeCare& of(MedicalView& v) { return static_cast<EyeCare&>(*v.treatment()); }

// ---- step 0: the eye's close-up opens ----
void openEye(MedicalView& v, Vec2) {
  // The bar and the panel wait for this tap; build() leaves them out so that the first view shows
  // just the face and the hurt eye.
  v.rubMeter.enter(kBarPlace, 0.5f, false);
  v.done[0] = 1;
  v.touchLock = true;
  Gen.ClearInstruction(&v);
  PlayEffect("Tap Button.mp3");
  v.dimmer->runAction(act::fadeIn(1.0));
  // Matches the dimmer's fade of 1 s, so the tools can't be taken before the scene has darkened.
  v.scheduleAllTouchSet(1.0);
  v.bringInPanel();
  v.popup->runAction(MedicalView::popupOpening());
}

// ---- step 1: the brush ----
void thinWater(MedicalView& v, const DragStep&) {
  Sprite* water = of(v).water;
  // Held at 0 because the steps of 2 don't divide 255: after 127 rubs the opacity is 1, and the
  // next would give -1.
  water->setOpacity(std::max(0, water->opacity() - 2));
}

void waterBrushedAway(MedicalView& v, const DragStep&) {
  v.rubMeter.leave();
  // Takes away whatever opacity thinWater() has left, since the end of the rubbing need not fall
  // together with clear water.
  of(v).water->runAction(act::fadeOut(0.5));
  Gen.PlayCompPar(&v, v.P[0], true);
  MedicalView* view = &v;
  v.returnTool(1, true, [view] { view->scheduleAllTouchSet(0.5); });
}

// Must be a constant with static storage, because the constexpr table of drag steps keeps its
// address.
constexpr steps::Rubbing<MedicalView> kBrush{"TQD_200621_BrushSnd.mp3", 1, nullptr, thinWater};

// ---- step 2: the bandage and the clock ----
void runClock(MedicalView& v) {
  MedicalView* view = &v;
  EyeCare& e = of(v);
  Sprite* bandage = v.tool[2];
  Sprite* scar = e.scar;
  // A pointer to the array inside the treatment, so the callbacks read the sprites through it; the
  // treatment has to outlive the clock.
  Sprite* const* hand = e.hand;
  // Everything started here lasts 10 s and so ends together. Hand 1 turns 30 degrees, hand 2 a
  // full circle and hand 3 ten circles, as on a dial where an hour goes by in ten seconds.
  auto tick = act::call([view, bandage, scar, hand] {
    view->loopSound.start("TQD_200621_ClockSnd.mp3");
    bandage->runAction(act::fadeOut(10.0));
    scar->runAction(act::fadeOut(10.0));
    hand[2]->runAction(act::rotateBy(10.0, 360));
    hand[3]->runAction(act::rotateBy(10.0, 3600));
    // The ticking sound loops, so it has to be stopped explicitly; tying that to the hand's own
    // sequence keeps sound and movement in step.
    hand[1]->runAction(act::seq(act::rotateBy(10.0, 30), act::call([view] { view->loopSound.stop(); })));
  });
  // Takes 1 + 0.25 + 10 + 0.25 = 11.5 s in all, the delay bandageOn() uses for opening touches.
  // Change one and the other must follow, or the next tool can be taken while the clock is still
  // up.
  e.clock->runAction(act::seq(act::delay(1.0), act::call([] { PlayEffect("ZoomIn2.mp3"); }),
                              act::backOut(act::scaleTo(0.25, 1.0f)), std::move(tick), act::delay(10.0),
                              act::call([] { PlayEffect("ZoomOut1.mp3"); }), act::backIn(act::scaleTo(0.25, 0.0f))));
}

void bandageOn(MedicalView& v, const DragStep&) {
  PlayEffect("TQD_200621_BandageSnd.mp3");
  MedicalView* view = &v;
  Sprite* bandage = v.tool[2];
  // The bandage is not sent home afterwards: it stays on the scar and fades out with it in
  // runClock().
  bandage->runAction(act::seq(act::together(act::moveTo(0.5, {713, 501}), act::rotateTo(0.5, 30)),
                              act::call([view, bandage] {
                                Gen.PlayCompPar(view, view->P[4], true);
                                // Down from order 5 to 0, so that the clock, which has order 1, is
                                // drawn over the bandage.
                                bandage->setLocalZOrder(0);
                                view->scheduleAllTouchSet(11.5);
                                runClock(*view);
                              })));
}

// A tool that stays on the scene moves in 0.5 s to rest at `offset` from P[k]; input opens 0.5 s
// after it is there.
void bringToolTo(MedicalView& v, int tool, int k, Vec2 offset) {
  MedicalView* view = &v;
  // The destination is worked out at the call, so set P[k] first. With the half second of travel,
  // touches open 1 s after the call.
  v.tool[tool]->runAction(
      act::seq(act::moveTo(0.5, v.P[k] + offset), act::call([view] { view->scheduleAllTouchSet(0.5); })));
}

// ---- steps 3 and 4: the towel on the mud ----
void towelToMud(MedicalView& v, int k) { bringToolTo(v, 3, k, kTowelOffset); }

// n is still 1 from build(), so the first tap wipes mud 1, the one the towel is brought to here.
void towelBrought(MedicalView& v, const DragStep&) { towelToMud(v, 1); }

void wipeMud(MedicalView& v, Vec2) {
  PlayEffect("Tap Button.mp3");
  Gen.ClearInstruction(&v);
  // The lock also protects n: the callback one second later reads it again and must find the same
  // spot.
  v.touchLock = true;
  PlayEffect("TQD_200621_TowelSnd.mp3");
  Sprite* towel = v.tool[3];
  towel->setTexture("TQD_200621_V42UseOb3An3.png");
  of(v).mud[v.n]->runAction(act::scaleTo(1.0, 0.0f));
  MedicalView* view = &v;
  towel->runAction(act::seq(act::delay(1.0), act::call([view, towel] {
                              Gen.PlayCompPar(view, view->P[view->n], true);
                              towel->setTexture("TQD_200621_V42UseOb3An2.png");
                              if (view->n == kMuds) {
                                // Back to 1 for the spray, which counts its germs with the same
                                // field.
                                view->n = 1;
                                view->done[4] = 1;
                                view->returnTool(3, true, [view] { view->AllTouchSet(); });
                              } else {
                                // Raised before the towel moves, so the next tap finds mud[n] and
                                // the towel's new place in agreement. From n = 1 this runs twice,
                                // for spots 2 and 3.
                                view->n += 1;
                                towelToMud(*view, view->n);
                              }
                            })));
}

// ---- step 5: the further zoom ----
void zoomed(MedicalView& v) {
  EyeCare& e = of(v);
  // Done while the pop-up is at 0.75 of its size, between shrinking and growing, which hides the
  // change of picture.
  v.popup->setTexture("TQD_200621_V42EyePop2.png");
  e.redEye->setVisible(true);
  for (int k = 1; k <= kGerms; ++k) {
    // Mud and scar are finished by now, so their entries can be reused. The germ's sprite moves in
    // pop-up space and its P entry in scene space; for germ 1 these are (365, 257) and (642, 226).
    v.P[k] = kZoomedPoints[k - 1];
    e.germ[k]->runAction(act::together(act::moveTo(0.25, kGermZoomed[k - 1]), act::scaleTo(0.25, 1.0f)));
  }
}

void swapSlots(MedicalView& v) {
  for (int k : {1, 3}) v.slot[k]->runAction(act::backOut(act::scaleTo(0.25, 0.0f)));
  // The new slots wait 0.25 s for the old ones to shrink, as they overlap in the panel. Both
  // halves add up to the 0.5 s after which touches open.
  for (int k : {4, 5}) v.slot[k]->runAction(act::seq(act::delay(0.25), act::backIn(act::scaleTo(0.25, 1.0f))));
  v.scheduleAllTouchSet(0.5);
}

void zoomIn(MedicalView& v, Vec2) {
  v.done[5] = 1;
  v.touchLock = true;
  Gen.ClearInstruction(&v);
  PlayEffect("Tap Button.mp3");
  MedicalView* view = &v;
  // The order matters: zoomed() needs the small moment in the middle, and swapSlots() comes last
  // because it opens the touches.
  v.popup->runAction(act::seq(act::backOut(act::scaleTo(0.25, 0.75f)), act::call([view] { zoomed(*view); }),
                              act::backOut(act::scaleTo(0.25, 1.0f)), act::call([view] { swapSlots(*view); })));
}

// ---- step 6: the eye drop ----
void dropFalls(MedicalView& v) {
  Sprite* drop = Gen.GetSprite(&v, 1.0f, "TQD_200621_V42UseOb4Drop.png", {790, 340});
  // The drop removes itself once it has fallen and faded, so nothing is left to clean up.
  drop->runAction(act::seq(act::together(act::moveBy(1.0, {0, -75}), act::fadeOut(1.0)), act::removeSelf()));
  PlayEffect("TQD_200621_DropSnd.mp3");
  MedicalView* view = &v;
  // Waits 1 s for the drop to land and fades for another, which is the 2 s that dropperOn() waits
  // before it takes the dropper away.
  of(v).redEye->runAction(act::seq(act::delay(1.0), act::fadeOut(1.0),
                                   act::call([view] { Gen.PlayCompPar(view, kEyeCentre, true); })));
}

void dropperOn(MedicalView& v, const DragStep&) {
  MedicalView* view = &v;
  Sprite* dropper = v.tool[4];
  // After the move the scale dips from 0.8 to 0.7 and back, a short squeeze that ends at the
  // dropper's resting scale from kToolSpecs.
  dropper->runAction(act::seq(act::together(act::moveTo(0.5, {880, 435}), act::rotateTo(0.5, -135)),
                              act::scaleTo(0.1, 0.7f), act::scaleTo(0.15, 0.8f), act::call([view] { dropFalls(*view); }),
                              act::delay(2.0), act::call([view, dropper] {
                                dropper->runAction(act::rotateTo(0.5, 0));
                                view->returnTool(4, true, [view] { view->scheduleAllTouchSet(0.5); });
                              })));
}

// ---- steps 7 and 8: the spray on the germs ----
void sprayToGerm(MedicalView& v, int k) { bringToolTo(v, 5, k, kSprayOffset); }

// Relies on wipeMud() having put n back to 1, so that spray() starts with the germ the can rests
// beside.
void sprayBrought(MedicalView& v, const DragStep&) { sprayToGerm(v, 1); }

// Called when the spray can is home again. The slots of the hurt face are hidden while the
// close-up still covers it.
void endOfTreatment(MedicalView& v) {
  v.runCompletionSequence();
  v.hideGirlSlots(kTreatedSlots);
  v.dimmer->runAction(act::fadeOut(1.0));
  Gen.ObjExitEffect(v.panel, 1, 0.5f, 0.5f, true);
  v.popup->runAction(MedicalView::popupClosing());
}

void germSprayed(MedicalView& v) {
  Gen.PlayCompPar(&v, v.P[v.n], true);
  MedicalView* view = &v;
  // With the fourth germ gone the step ends; otherwise the can moves on, and bringToolTo() opens
  // touches again when it has arrived.
  if (v.n == kGerms) {
    v.n = 1;
    v.done[8] = 1;
    v.returnTool(5, true, [view] { endOfTreatment(*view); });
    return;
  }
  v.n += 1;
  sprayToGerm(v, v.n);
}

void spray(MedicalView& v, Vec2) {
  PlayEffect("Tap Button.mp3");
  Gen.ClearInstruction(&v);
  // Held until the can is at the next germ; a second tap in between would act on the same n.
  v.touchLock = true;
  of(v).germ[v.n]->runAction(
      act::seq(act::delay(0.5), act::together(act::scaleTo(0.2, 1.3f), act::fadeOut(0.2))));
  Sprite* can = v.tool[5];
  MedicalView* view = &v;
  // The follow-up hangs on the can and not on the germ, so n changes only after the puff is over.
  can->runAction(act::seq(act::animate({{"TQD_200621_V42UseOb5An1.png", "TQD_200621_V42UseOb5An2.png"}, 0.5}),
                          act::delay(0.5), act::call([view] { germSprayed(*view); })));
  Gen.PlayParAny(can, "TQD_200621_SprayPar.plist", {15, 305}, false, -1, 1.0f, 20);
  PlayEffect("TQD_200621_SpraySnd.mp3");
}

// ---- the tables ----
constexpr DragStep kDragSteps[] = {
    {.done = 1, .held = 1, .tool = 1, .target = aroundPoint(0, 160, 80), .onHit = waterBrushedAway, .rub = &kBrush},
    {.done = 2, .held = 2, .tool = 2, .target = aroundPoint(4, 50, 50), .onHit = bandageOn},
    {.done = 3, .held = 3, .tool = 3, .probeOffset = {190, 100}, .target = aroundPoint(1, 50, 50),
     .onHit = towelBrought},
    {.done = 6, .held = 6, .tool = 4, .probeOffset = {0, 100}, .target = rect(590, 265, 100, 100), .onHit = dropperOn},
    {.done = 7, .held = 7, .tool = 5, .probeOffset = {-110, 75}, .target = aroundPoint(1, 50, 50),
     .onHit = sprayBrought},
};

// Steps 4 and 8 are tapped on the tool itself, which moves from spot to spot, so they name a tool
// and not a fixed area. The area of step 5 covers (590, 265) to (690, 365), with kEyeCentre in the
// middle.
constexpr TapStep kTapSteps[] = {
    {.done = 0, .area = rect(455, 530, 100, 100), .onTap = openEye},
    {.done = 4, .tool = 3, .onTap = wipeMud},
    {.done = 5, .area = rect(590, 265, 100, 100), .onTap = zoomIn},
    {.done = 8, .tool = 5, .onTap = spray},
};

constexpr HintRow kHints[] = {
    {0, nullptr, hint::Kind::Scale, fixed(505, 580)},
    {1, nullptr, hint::Kind::Move, slot(1), point(0)},
    {2, nullptr, hint::Kind::Move, slot(2), point(4)},
    {3, nullptr, hint::Kind::Move, slot(3), point(1)},
    {4, nullptr, hint::Kind::Scale, tool(3)},
    {5, nullptr, hint::Kind::Scale, fixed(640, 315)},
    {6, nullptr, hint::Kind::Move, slot(4), fixed(640, 315)},
    {7, nullptr, hint::Kind::Move, slot(5), point(1)},
    {8, nullptr, hint::Kind::Scale, tool(5)},
};

Script EyeCare::script() const { return {kDragSteps, kTapSteps, kHints, 0}; }

Sprite* addPart(Node* popup, const PopupPart& p) { return Gen.GetSprite(popup, p.scale, p.image, p.pos); }

// Each germ wriggles: two frames, then a pause of its own.
void wriggle(Sprite* germ, int k) {
  // Drawn once per germ, between 0.5 and 0.8 s, so the four soon fall out of step with one
  // another.
  const float pause = 0.5f + 0.3f * randomReal(0.0f, 1.0f);
  FrameAnimation frames{{FormatName("TQD_200621_V42EyePopGarm%iAn2.png", k), FormatName("TQD_200621_V42EyePopGarm%iAn1.png", k)},
                        0.2};
  germ->runAction(act::repeatForever(act::seq(act::animate(std::move(frames)), act::delay(pause))));
}

void EyeCare::build(MedicalView& v) {
  v.n = 1;
  v.hideGirlSlots(kHiddenSlots);

  v.addDimmer(0);
  v.popup = Gen.GetSprite(&v, 0.0f, "TQD_200621_V42EyePop1.png", {750, 325});
  redEye = Gen.GetSprite(v.popup, 1.0f, "TQD_200621_V42EyePop2Red.png", Gen.GetCenter(v.popup));
  // Shown by zoomed(), when the pop-up's picture changes to the one it belongs to.
  redEye->setVisible(false);
  water = addPart(v.popup, kWater);
  water->setOpacity(255);
  scar = addPart(v.popup, kScar);
  for (int k = 1; k <= kMuds; ++k) mud[k] = addPart(v.popup, kMud[k - 1]);
  for (int k = 1; k <= kGerms; ++k) {
    germ[k] = addPart(v.popup, kGerm[k - 1]);
    wriggle(germ[k], k);
  }

  v.panel = Gen.GetSprite(&v, 1.0f, "TQD_200621_V41Pnl.png", kParkPosition, 2);
  for (int k = 1; k <= kTools; ++k)
    v.slot[k] = Gen.GetSprite(v.panel, kSlots[k - 1].scale, kSlots[k - 1].image, kSlots[k - 1].pos);

  // At scale 0 until runClock() opens it; the hands are its children and grow with it.
  clock = Gen.GetSprite(&v, 0.0f, "TQD_200621_V42ClockB.png", kClockPlace, 1);
  for (int k = 1; k <= 3; ++k) {
    hand[k] = Gen.GetSprite(clock, 1.0f, FormatName("TQD_200621_V42Clock%i.png", k), kHandPlace);
    // Puts the pivot close to the lower end, so the hand turns about its foot and not about its
    // middle.
    hand[k]->setAnchorPoint({0.5f, 0.05f});
  }
  Gen.GetSprite(clock, 1.0f, "TQD_200621_V42ClockF.png", kHandPlace);

  for (int k = 0; k < 5; ++k) v.P[k] = kPoints[k];
  for (int k = 1; k <= kTools; ++k) {
    const ToolSpec& t = kToolSpecs[k - 1];
    v.tool[k] = Gen.GetSprite(&v, t.scale, t.image, kParkPosition, 5);
    // returnTool() and the steps may turn a tool later; this is just the angle it starts with.
    v.tool[k]->setRotation(t.rotation);
  }
  v.scheduleAllTouchSet(1.0);
}

// Registers the treatment as number 2 during start-up, with a factory that makes a new object per
// call.
const bool kRegistered = SubLevels::add(2, [] { return std::unique_ptr<SubLevel>(new EyeCare()); });

}  // namespace
