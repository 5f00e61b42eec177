// Doctor treatment 1: look at each of the three lobsters through the viewing tool and pull it off
// with two taps in the close-up, cream on the three sore spots, then the drink.
#include <string>

#include "engine/core/action.h"
#include "engine/core/director.h"
#include "game/games/doctor/medical_view.h"
#include "game/shell/format_name.h"
#include "game/shell/globals.h"
#include "game/toolkit/generator.h"

using namespace eng;
using namespace doctor;

namespace {

// The viewer rests this far from the lobster it looks at; added to P[n] for each of the three.
constexpr Vec2 kViewOffset{5, -40};
constexpr Vec2 kCreamOffset{40, -80};

// Lobster_1 to Lobster_3 and Res_1 to Res_3 are not listed, since they must show at the start. The
// Cream slots are, and applyCream() brings them back one by one.
constexpr const char* kHiddenSlots[] = {"Cream_1", "Cream_2", "Cream_3", "CHEKO", "GERMS", "MUD_1", "MUD_3",
                                        "WATER",   "RED-SKIN", "G1",    "G2",    "G3",    "G4",    "B1",
                                        "B2",      "B3",      "ANIMAL_1", "ANIMAL_2"};

struct SlotSpec {
  const char* image;
  Vec2 pos;
};
constexpr SlotSpec kSlots[3] = {
    {"TQD_200621_V41PnlOb1.png", {95, 400}},
    {"TQD_200621_V41PnlOb2.png", {95, 250}},
    {"TQD_200621_V41PnlOb3.png", {95, 90}},
};
constexpr const char* kTools[3] = {"TQD_200621_V41UseOb1.png", "TQD_200621_V41UseOb2.png", "TQD_200621_V41UseOb3.png"};

ActionPtr blinking() {
  // A cycle of one second in which the sprite shows for the last quarter. The first wait leaves
  // the sprite as the caller set it, so hide it beforehand if it must not show at once.
  return act::repeatForever(act::seq(act::delay(0.75), act::show(), act::delay(0.25), act::hide()));
}

ActionPtr rocking(float first) {
  // Each swing is taken back by an equal one, so the angle doesn't drift however long it runs.
  // Opposite signs make the two sides mirror each other.
  return act::repeatForever(act::seq(act::rotateBy(0.5, first), act::rotateBy(0.5, -first)));
}

void openPopup(MedicalView& v) {
  v.dimmer->runAction(act::fadeIn(1.0));
  v.scheduleAllTouchSet(1.0);
  // The tag is the number of the picture that the next tap will show. It starts at 2 because
  // picture 1 is already up.
  v.popup->setTag(2);
  v.popup->runAction(MedicalView::popupOpening());
}

void squeeze(Sprite* tube) { tube->runAction(act::seq(act::scaleTo(0.1, 0.95f), act::scaleTo(0.1, 1.0f))); }

void applyCream(MedicalView& v) {
  // Acts on spot n, so n must be set before the call: the sore spot goes and the cream appears in
  // its place.
  v.setGirlSlotAlpha(FormatName("Res_%i", v.n), 0);
  v.setGirlSlotAlpha(FormatName("Cream_%i", v.n), 1);
}

// ---- step reactions ----

void onViewerHit(MedicalView& v, const DragStep&) {
  MedicalView* view = &v;
  // The close-up waits until the viewer has arrived at P[1]; openPopup() then opens the touches
  // for the taps.
  v.tool[1]->runAction(act::seq(act::moveTo(0.5, v.P[1] + kViewOffset), act::call([view] { openPopup(*view); })));
}

void afterLobsterLeft(MedicalView& v) {
  MedicalView* view = &v;
  // After the third lobster the viewer goes home, and n returns to 1 for the three sore spots that
  // the cream counts next.
  if (v.n == 3) {
    v.returnTool(1, true, [view] {
      view->done[2] = 1;
      view->AllTouchSet();
      view->n = 1;
    });
    return;
  }
  v.n += 1;
  v.tool[1]->runAction(act::seq(act::moveTo(0.5, v.P[v.n] + kViewOffset), act::call([view] {
                                  // The pop-up still has picture 3 from the last lobster, so it is
                                  // reset before openPopup() shows it again and sets its tag back
                                  // to 2.
                                  view->popup->setTexture("TQD_200621_V41PopLob1.png");
                                  openPopup(*view);
                                })));
}

void pullLobster(MedicalView& v) {
  MedicalView* view = &v;
  Gen.PlayCompPar(&v, {470, 300}, true);
  v.dimmer->runAction(act::fadeOut(1.0));
  v.popup->runAction(act::seq(
      act::delay(0.5), MedicalView::popupClosing(),
      act::call([view] {
        // Hidden in the same callback that places the walker on the spot, so the lobster on her
        // seems to walk off by itself.
        view->setGirlSlotAlpha(FormatName("Lobster_%i", view->n), 0);
        // One walker serves all three lobsters. It is found by the name given in build(), so the
        // two strings must agree.
        Node* walker = view->getChildByName("walking lobster");
        const Vec2 from = view->P[view->n];
        // Goes straight down to y = -100, below the screen's lower edge, in 2 s; the next round
        // starts only after that.
        walker->runAction(act::seq(act::place(from), act::moveTo(2.0, {from.x, -100}),
                                   act::call([view] { afterLobsterLeft(*view); })));
      })));
}

void tapLobster(MedicalView& v, Vec2) {
  // Stays locked while the picture shows for half a second, so a quick double tap can't count as
  // both taps.
  v.touchLock = true;
  Gen.ClearInstruction(&v);
  PlayEffect("Tap Button.mp3");
  PlayEffect("TQD_200621_CrabSound.mp3");
  v.popup->setTexture(FormatName("TQD_200621_V41PopLob%i.png", v.popup->tag()));
  MedicalView* view = &v;
  v.runAction(act::seq(act::delay(0.5), act::call([view] {
                         // The first tap shows picture 2 and finds tag 2, so the tag becomes 3 and
                         // touches open. The second shows picture 3, finds tag 3 and pulls the
                         // lobster off.
                         if (view->popup->tag() != 3) {
                           view->popup->setTag(3);
                           view->AllTouchSet();
                         } else {
                           pullLobster(*view);
                         }
                       })));
}

void onCreamHit(MedicalView& v, const DragStep&) {
  MedicalView* view = &v;
  Sprite* tube = v.tool[2];
  // The drag itself treats spot 1, while n is still 1. Then n becomes 2 and the tube moves to
  // P[2], where touches open for tapCream(); spots 2 and 3 take a tap each.
  tube->runAction(act::seq(act::moveTo(0.5, v.P[1] + kCreamOffset), act::call([view, tube] {
                             applyCream(*view);
                             squeeze(tube);
                             PlayEffect("TQD_200621_BandageSnd.mp3");
                             view->n = 2;
                           }),
                           act::delay(0.75), act::call([view] { Gen.PlayCompPar(view, view->P[2], true); }),
                           act::moveTo(0.5, v.P[2] + kCreamOffset), act::call([view] { view->AllTouchSet(); })));
}

void tapCream(MedicalView& v, Vec2) {
  v.touchLock = true;
  PlayEffect("TQD_200621_BandageSnd.mp3");
  Gen.ClearInstruction(&v);
  applyCream(v);
  MedicalView* view = &v;
  Sprite* tube = v.tool[2];
  tube->runAction(act::seq(act::scaleTo(0.1, 0.95f), act::scaleTo(0.1, 1.0f), act::call([view, tube] {
                             Gen.PlayCompPar(view, view->P[view->n], true);
                             // Only 2 and 3 occur here, since onCreamHit() has dealt with 1. That
                             // is why the other branch can set n to 3 outright.
                             if (view->n == 3) {
                               tube->runAction(act::seq(act::delay(0.5), act::call([view] {
                                                          view->returnTool(2, true, [view] {
                                                            // Marked done only when the tube is home, so the
                                                            // drink can't be picked up while the tube is still
                                                            // moving.
                                                            view->done[4] = 1;
                                                            view->AllTouchSet();
                                                            view->fadeGirlSlots("Cream_%i", 3);
                                                          });
                                                        })));
                             } else {
                               view->n = 3;
                               // One second covers the wait of 0.5 s and the move of 0.5 s, so the
                               // tube is in place when touches open.
                               view->scheduleAllTouchSet(1.0);
                               tube->runAction(act::seq(act::delay(0.5), act::moveTo(0.5, view->P[3] + kCreamOffset)));
                             }
                           })));
}

void onDrinkHit(MedicalView& v, const DragStep&) {
  MedicalView* view = &v;
  v.tool[3]->runAction(act::seq(act::moveTo(0.5, {480, 495}), act::call([view] {
                                  // Stops the scheduled call first, so that it can't put another
                                  // animation in place of the drinking.
                                  view->unschedule("CharAnimation");
                                  PlayEffect("common_DrinkSnd.mp3");
                                  view->girl->setAnimation(1, "Drink", false);
                                  // Queued behind the drink, which plays once, so she goes over to
                                  // the happy loop without a gap.
                                  view->girl->addAnimation(1, "Idle_eb_happy", true, 0);
                                }),
                                act::delay(3.5), act::call([view] {
                                  view->returnTool(3, true, [view] {
                                    view->runCompletionSequence();
                                    Gen.ObjExitEffect(view->panel, 1, 0.5f, 0.5f, true);
                                  });
                                })));
}

// Viewer and cream share the target around P[1]: both begin at the first spot, and the code moves
// them on from there. Drags are steps 1, 3 and 5, with the taps of steps 2 and 4 between them.
constexpr DragStep kDragSteps[] = {
    {.done = 1, .held = 1, .tool = 1, .toolOffset = {-75, 75}, .probeOffset = {-100, 100},
     .target = aroundPoint(1, 80, 80), .onHit = onViewerHit},
    {.done = 3, .held = 3, .tool = 2, .toolOffset = {0, 25}, .probeOffset = {-25, 95},
     .target = aroundPoint(1, 80, 80), .onHit = onCreamHit},
    {.done = 5, .held = 5, .tool = 3, .toolOffset = {0, 25}, .probeOffset = {0, 75},
     .target = rect(485, 500, 80, 80), .onHit = onDrinkHit},
};

constexpr TapStep kTapSteps[] = {
    {.done = 2, .area = rect(420, 150, 300, 100), .onTap = tapLobster},
    {.done = 4, .tool = 2, .onTap = tapCream},
};

constexpr HintRow kHints[] = {
    {1, nullptr, hint::Kind::Move, slot(1), point(1)},
    {2, nullptr, hint::Kind::Scale, fixed(570, 190)},
    {3, nullptr, hint::Kind::Move, slot(2), point(1)},
    {4, nullptr, hint::Kind::Scale, tool(2)},
    {5, nullptr, hint::Kind::Move, slot(3), fixed(530, 540)},
};

// Holds no state of its own: progress lives in the view's n, its done flags and the pop-up's tag.
class LobsterTreatment : public SubLevel {
 public:
  void build(MedicalView& v) override {
    v.hideGirlSlots(kHiddenSlots);
    v.n = 1;
    v.P[1] = {468, 387};
    v.P[2] = {510, 194};
    v.P[3] = {545, 162};
    v.panel = Gen.GetSprite(&v, 1.0f, "TQD_200621_V41Pnl.png", kParkPosition);
    for (int k = 1; k <= 3; ++k) v.slot[k] = Gen.GetSprite(v.panel, 1.0f, kSlots[k - 1].image, kSlots[k - 1].pos);

    Sprite* walker = Gen.GetSprite(&v, 0.5f, "TQD_200621_V41Lobster.png", kParkPosition);
    walker->setName("walking lobster");
    Sprite* eye = Gen.GetSprite(walker, 1.0f, "TQD_200621_V41LobsterEye.png", Gen.GetCenter(walker));
    eye->runAction(blinking());
    Sprite* left = Gen.GetSprite(walker, 1.0f, "TQD_200621_V41LobsterSpikeL.png", {25, 42}, -1);
    // The pivot lies near the top of the picture, and order -1 puts it behind the body, so the
    // joint stays covered while it rocks.
    left->setAnchorPoint({0.6f, 0.9f});
    left->runAction(rocking(10));
    Sprite* right = Gen.GetSprite(walker, 1.0f, "TQD_200621_V41LobsterSpikeR.png", {50, 42}, -1);
    right->setAnchorPoint({0.4f, 0.9f});
    right->runAction(rocking(-10));

    v.addDimmer(7);
    v.popup = Gen.GetSprite(&v, 0.0f, "TQD_200621_V41PopLob1.png", {512, 325}, 7);
    Sprite* popEye = Gen.GetSprite(v.popup, 1.0f, "TQD_200621_V41PopLobEye.png", {684, 347});
    // Hidden before blinking() starts, because its first 0.75 s leave the sprite as it is.
    popEye->setVisible(false);
    popEye->runAction(blinking());

    for (int k = 1; k <= 3; ++k) v.tool[k] = Gen.GetSprite(&v, 1.0f, kTools[k - 1], kParkPosition, 5);

    v.scheduleAllTouchSet(1.0);
    v.bringInPanel();
  }

  Script script() const override { return {kDragSteps, kTapSteps, kHints}; }
};

// Registers the treatment as number 1 during start-up.
const bool kRegistered = SubLevels::add(1, [] { return std::unique_ptr<SubLevel>(new LobsterTreatment()); });

}  // namespace
