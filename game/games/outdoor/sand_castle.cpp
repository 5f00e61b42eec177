/*
 * Runs the castle stage: boxes are dragged onto their places and tapped off, then decorations are
 * chosen from a scrolling panel. Drag step 1 and tap step 2 repeat for five shapes, with
 * boxPlaced, lift and nextBox handing over to one another. The visibility of place 4 and place 5
 * doubles as the record of progress, because box 4 is used twice. During the boxes n is the box
 * number; nextBox then resets it to 1 and decorate uses it to count decorations.
 */
#include "game/games/outdoor/sand_castle.h"

#include "engine/core/action.h"
#include "engine/ui/scroll_view.h"
#include "game/shell/format_name.h"
#include "game/shell/globals.h"
#include "game/toolkit/generator.h"

using namespace eng;

namespace outdoor {

namespace {

// Opacity of a panel button whose decoration is already on the castle.
constexpr int kUsedButton = 150;
constexpr int kCompletionAfter = 4;  // decorations placed before the completion sequence

struct PlaceSpec {
  const char* image;
  Vec2 at;
};
constexpr PlaceSpec kPlaceTable[SandCastle::kPlaces] = {
    {"TQD_200621_V31B1BoxSand.png", {515, 307}}, {"TQD_200621_V31B2BoxSand.png", {515, 397}},
    {"TQD_200621_V31B3BoxSand.png", {515, 497}}, {"TQD_200621_V31B4BoxSand.png", {400, 440}},
    {"TQD_200621_V31B4BoxSand.png", {625, 440}},
};

// The boxes come full: the inner sand image of box i is "TQD_200621_V31B%iBoxIn%i.png" with (i, this).
constexpr int kBoxSandImage[4] = {2, 2, 1, 1};

// Decorations 1 to 3 are waving flags at their own places; 4 to 15 sit on a castle place.
constexpr Vec2 kFlagPlaces[3] = {{429, 575}, {543, 613}, {654, 575}};
constexpr int kFlagFrames = 5;
struct DecorationSpec {
  int decoration;
  int place;
};
// Pairs of decoration and place; build puts each picture at the same point as the sand shape it
// belongs to.
constexpr DecorationSpec kOnPlaces[] = {
    {4, 4}, {5, 3}, {6, 5}, {7, 3}, {8, 4}, {9, 2}, {10, 2}, {11, 2}, {12, 5}, {13, 1}, {14, 1}, {15, 1},
};

// The numbers depend on each other: 15 buttons at 110 a row need an inner height of 1650, and the
// first one sits half a row below the top, at 1650 - 55 = 1595. Change them together if the number
// of decorations changes.
picker::ListSpec DecorationList() {
  picker::ListSpec s;
  s.buttonImage = "TQD_200621_V31Panel%i.png";
  s.itemOnly = true;
  s.viewSize = {100, 430};
  s.innerSize = {100, 1650};
  s.at = {20, 20};
  s.firstButton = {50, 1595};
  s.rowStep = 110;
  return s;
}

// Unchecked cast: valid only while SandCastle is the view's current stage.
SandCastle& stageOf(const ActivityView& v) { return static_cast<SandCastle&>(*v.stage()); }
Sprite* currentBox(const ActivityView& v) { return v.tool[SandCastle::kBox]; }

// ---- the boxes ----

void boxPlaced(ActivityView& v, const DragStep&) {
  SandCastle& st = stageOf(v);
  Sprite* box = currentBox(v);
  // Looked up before the move, because targetPlace changes its answer to 5 as soon as the callback
  // shows place 4.
  Sprite* place = st.place[st.targetPlace(v)];
  Sprite* sand = st.boxSand[v.n];
  ActivityView* view = &v;
  const std::string emptySide = FormatName("TQD_200621_V31B%iBox2.png", v.n);
  box->runAction(act::seq(act::moveTo(0.5, place->position()), act::call([view, box, place, sand, emptySide] {
                            box->setTexture(emptySide);
                            place->setVisible(true);
                            sand->setVisible(false);
                            view->scheduleAllTouchSet(0.5);
                          })));
}

// Runs after each lift. Clearing held[1] and done[1] reopens the drag step for the next box, while
// done[2] is set only when place 5 shows.
void nextBox(ActivityView& v) {
  SandCastle& st = stageOf(v);
  if (st.place[5]->isVisible()) {  // all five shapes made
    v.n = 1;
    Gen.ObjEntryEffect(st.panel, {ToolPosI5 + 955.0f, 350}, 2, 0.5f, 0.5f, true);
    v.done[2] = 1;
    v.scheduleAllTouchSet(1.0);
    return;
  }
  v.held[1] = 0;
  v.done[1] = 0;
  v.n += 1;
  // After box 4's first use n has just become 5, and there is no fifth box, so it goes back to 4.
  // Its sand was hidden when it was placed and has to be shown again.
  if (st.place[4]->isVisible()) {  // box 4 again, full, for the second tower
    v.n -= 1;
    st.boxSand[v.n]->setVisible(true);
  }
  v.tool[SandCastle::kBox] = st.box[v.n];
  Gen.ObjEntryEffect(st.box[v.n], SandCastle::kBoxPlace, 2, 0.5f, 1.0f, true);
  v.scheduleAllTouchSet(1.5);
}

void lift(ActivityView& v, Vec2) {
  SandCastle& st = stageOf(v);
  Sprite* box = currentBox(v);
  ActivityView* view = &v;
  // targetPlace would be wrong here: place 4 is already visible when box 4 is lifted the first
  // time, so it would answer 5. Testing place 5 gives 4 on the first lift and 5 on the second.
  Sprite* filled = st.place[st.place[5]->isVisible() ? 5 : v.n];
  v.liftForm(box, filled, FormatName("TQD_200621_V31B%iBox1.png", v.n), act::call([view, box] {
               Gen.ObjExitEffect(box, 3, 0.5f, 0.5f, true);
               // The wait keeps the box's exit apart from the next entry, which matters for box 4,
               // where the same sprite leaves and comes back.
               view->runAction(act::seq(act::delay(1.0), act::call([view] { nextBox(*view); })));
             }));
}

// ---- decorating ----

void decorate(ActivityView& v, int k) {
  SandCastle& st = stageOf(v);
  Gen.PlayCompPar(&v, st.decoration[k]->position(), true);
  st.decoration[k]->setScale(1.0f);
  ui::Button* b = st.decorations.button(1, k);
  // A used button is disabled, so a decoration is counted once.
  b->setEnabled(false);
  b->setOpacity(kUsedButton);
  // n starts at 1 here, so n - 1 decorations are already on. The fourth choice finds n = 4, giving
  // 3 + 1 = 4, and starts the completion sequence; the fifteenth sends the panel away.
  const int placedBefore = v.n - 1;
  v.n += 1;
  if (placedBefore + 1 == kCompletionAfter) v.runCompletionSequence();
  if (placedBefore + 1 == SandCastle::kDecorations) Gen.ObjExitEffect(st.panel, 2, 0.5f, 1.0f, true);
}

// ---- tables ----

std::optional<Vec2> targetPlaceAt(const ActivityView& v, int) {
  const SandCastle& st = stageOf(v);
  return st.place[st.targetPlace(v)]->position();
}
Node* targetPlaceNode(const ActivityView& v) {
  const SandCastle& st = stageOf(v);
  return st.place[st.targetPlace(v)];
}

constexpr DragStep kDragSteps[] = {
    {.done = 1, .held = 1, .tool = SandCastle::kBox, .target = {.node = targetPlaceNode}, .onHit = boxPlaced},
};

constexpr TapStep kTapSteps[] = {
    {.done = 2, .tool = SandCastle::kBox, .onTap = lift},
};

// Each box waits where it came in until it is placed.
constexpr HintRow kHints[] = {
    {1, nullptr, hint::Kind::Move, hint::Fixed<ActivityView>(SandCastle::kBoxPlace.x, SandCastle::kBoxPlace.y),
     {targetPlaceAt, 0}},
    {2, nullptr, hint::Kind::Scale, {ToolAt, SandCastle::kBox}},
};

}  // namespace

// Valid for the box about to be placed, not for one being lifted; see lift.
int SandCastle::targetPlace(const ActivityView& v) const { return place[4]->isVisible() ? 5 : v.n; }

void SandCastle::build(ActivityView& v) {
  v.n = 1;
  for (int p = 1; p <= kPlaces; ++p) {
    place[p] = Gen.GetSprite(&v, 1.0f, kPlaceTable[p - 1].image, kPlaceTable[p - 1].at);
    // Hidden places still give the drag its target, and boxPlaced reveals them one by one.
    place[p]->setVisible(false);
  }
  Gen.GetSprite(place[1], 1.0f, "TQD_200621_V31B1BoxShd.png", Gen.GetCenter(place[1]), -1);
  for (int i = 1; i <= 4; ++i) {
    box[i] = Gen.GetSprite(&v, 1.0f, FormatName("TQD_200621_V31B%iBox1.png", i), kParkPosition);
    boxSand[i] = Gen.GetSprite(box[i], 1.0f, FormatName("TQD_200621_V31B%iBoxIn%i.png", i, kBoxSandImage[i - 1]),
                               Gen.GetCenter(box[i]));
  }
  for (int j = 1; j <= 3; ++j) {
    // Flags and other decorations are created at scale 0 and shown by decorate setting the scale
    // to 1. The flags wave from the start, unseen.
    decoration[j] = Gen.GetSprite(&v, 0.0f, FormatName("TQD_200621_V31Flag%i1.png", j), kFlagPlaces[j - 1]);
    FrameAnimation wave;
    wave.frames = FrameNames("TQD_200621_V31Flag%i%i.png", kFlagFrames, j);
    wave.delayPerFrame = 0.1;
    decoration[j]->runAction(act::repeatForever(act::animate(std::move(wave))));
  }
  for (const DecorationSpec& d : kOnPlaces)
    decoration[d.decoration] =
        Gen.GetSprite(&v, 0.0f, FormatName("TQD_200621_V31Use%i.png", d.decoration), kPlaceTable[d.place - 1].at);

  panel = Gen.GetSprite(&v, 1.0f, "TQD_200621_V31Panel.png", kParkPosition);
  ActivityView* view = &v;
  // Button touches go to the view first; panelButtonTouched passes them on to the picker, which
  // calls decorate unless touch is locked.
  decorations.buildLists(panel, DecorationList(), 1, kDecorations,
                         [view](ui::Button* b, ui::TouchEventType t) { view->PnlObTouched(b, t); });
  decorations.onChoose([view] { return !view->touchLock; }, [view](int, int k) { decorate(*view, k); });

  v.tool[kBox] = box[1];
  Gen.ObjEntryEffect(box[1], kBoxPlace, 2, 0.5f, 0.5f, true);
  v.scheduleAllTouchSet(1.0);
}

Script SandCastle::script() const { return {kDragSteps, kTapSteps, kHints}; }

// Scrolls the decoration list back to its top; the list pointer may be null and is checked.
void SandCastle::noHint(ActivityView&) {
  if (ui::ScrollView* list = decorations.list(1)) list->scrollToTop(1.0f, false);
}

void SandCastle::panelButtonTouched(ActivityView&, ui::Button* sender, ui::TouchEventType type) {
  decorations.buttonTouched(sender, type);
}

namespace {
// Registration happens while this constant is initialised, before the stage can be created by its
// number.
const bool kRegistered = Stages::add(kCastleStage, [] { return std::unique_ptr<Stage>(new SandCastle()); });
}

}  // namespace outdoor
