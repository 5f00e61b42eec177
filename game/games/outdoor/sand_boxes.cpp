/*
 * Runs the digging and box-filling stage as tables of drag, tap and hint rows whose callbacks move
 * the steps on. Step 1 drags the shovel to the first trench, step 2 is tapped once per trench, and
 * steps 3 to 6 each fill one box from the bucket. The view's n ties them together: it is the
 * trench number while digging and the number of pours left while filling. Callbacks receive just
 * the view and reach the sprites through stageOf. Each finished trench or box must set n before
 * the next step reads it.
 */
#include "game/games/outdoor/sand_boxes.h"

#include "game/games/outdoor/bucket.h"

#include <string>

#include "engine/core/action.h"
#include "game/shell/format_name.h"
#include "game/shell/globals.h"
#include "game/shell/scene_kit.h"
#include "game/toolkit/generator.h"
#include "game/toolkit/tool_drag.h"

using namespace eng;

namespace outdoor {

namespace {

constexpr const char* kShovelRest = "TQD_200621_V31ShowelShd.png";

// Coordinates for one trench; entry k - 1 belongs to trench k. Both of its piles start at the same
// point, a little behind the shovel's start.
struct TrenchSpec {
  Vec2 start, end;
  Vec2 bar;
  Vec2 piles;
};
constexpr TrenchSpec kTrenches[3] = {
    {{348, 331}, {742, 333}, {415, 325}, {295, 330}},
    {{332, 243}, {758, 242}, {415, 235}, {280, 245}},
    {{312, 150}, {779, 153}, {415, 145}, {265, 155}},
};

// One box per pour step; boxes 1 and 2 take two pours (n counts 2, then 1).
struct PourSpec {
  int trench;
  // The pile taken while n is 1 or 2. A one-pour step is entered with n at 1, so its two entries
  // name the same pile.
  char pileAtN1, pileAtN2;  // 'A' or 'B'
  Rect drop;
  Vec2 pourPoint;
  int pours;
  const char* secondPourSand;  // the box's inner sand after the second pour
  int nAfter;                  // n once the box is full
};
// Rows for steps 3 to 6. Together they use each of the six piles once: step 3 takes B then A of
// trench 3, step 4 B then A of trench 2, step 5 B of trench 1 and step 6 A of trench 1.
constexpr PourSpec kPours[4] = {
    {3, 'A', 'B', {390, 100, 100, 100}, {530, 250}, 2, "TQD_200621_V31B1BoxIn2.png", 2},
    {2, 'A', 'B', {390, 80, 100, 100}, {530, 250}, 2, "TQD_200621_V31B2BoxIn2.png", 1},
    {1, 'B', 'B', {390, 100, 100, 100}, {530, 270}, 1, nullptr, 1},
    {1, 'A', 'A', {390, 130, 100, 100}, {530, 300}, 1, nullptr, 1},
};
// The step must lie in 3 to 6: step 3 gives row 0, step 6 gives row 3.
const PourSpec& pourOf(int step) { return kPours[step - SandBoxes::kFirstPourStep]; }

// The cast is unchecked, so call this only while SandBoxes is the view's current stage.
SandBoxes& stageOf(const ActivityView& v) { return static_cast<SandBoxes&>(*v.stage()); }

// ---- the shovel ----

void shovelArrived(ActivityView& v, const DragStep&) {
  v.scheduleAllTouchSet(1.0);
  Sprite* shovel = v.tool[SandBoxes::kShovel];
  ActivityView* view = &v;
  shovel->runAction(act::seq(act::moveTo(0.5, v.S[1]),
                             act::call([view, shovel] { Gen.PlayCompPar(view, shovel->position(), true); })));
}

// Closes step 2 and turns n from a trench number into a pour count: box 1 takes two pours, so it
// starts at 2. The bucket and box 1 come in from the callback passed to sendToolHome.
void lastTrenchDug(ActivityView& v) {
  v.done[2] = 1;
  v.n = 2;
  ActivityView* view = &v;
  v.sendToolHome(SandBoxes::kShovel, kShovelRest, [view] {
    SandBoxes& st = stageOf(*view);
    Gen.ObjExitEffect(view->tool[SandBoxes::kShovel], 2, 0.5f, 0.5f, true);
    view->scheduleAllTouchSet(2.0);
    Gen.ObjEntryEffect(view->tool[SandBoxes::kBucket], SandBoxes::kToolPlace, 2, 0.5f, 1.0f, true);
    Gen.ObjEntryEffect(st.box[1], SandBoxes::kBoxPlace, 4, 0.5f, 1.5f, true);
  });
}

// Step 2 is marked done only after trench 3, so the same tap row serves all three. The bar is
// looked up first, because n moves on to the next trench below.
void trenchDug(ActivityView& v) {
  Gen.PlayCompPar(&v, stageOf(v).bar[v.n]->position(), true);
  if (v.n == 3) {
    lastTrenchDug(v);
    return;
  }
  v.n += 1;
  v.scheduleAllTouchSet(0.5);
  v.tool[SandBoxes::kShovel]->runAction(act::moveTo(0.5, v.S[v.n]));
}

void dig(ActivityView& v, Vec2) {
  SandBoxes& st = stageOf(v);
  Sprite* shovel = v.tool[SandBoxes::kShovel];
  PlayEffect("Tap Button.mp3");
  Gen.ClearInstruction(&v);
  v.touchLock = true;
  PlayEffect("TQD_200621_ShovelingSnd.mp3");
  const int k = v.n;
  st.bar[k]->runAction(act::progressTo(2.0, 100));
  Gen.PlayParAny(shovel, "TQD_200621_V3ShowelPar.plist", {10, 55}, true, -1, 1.5f, 0);
  // The piles ride along with the shovel, farther in the longer trenches: for k = 1 they move 405,
  // from x 295 to 700, while the shovel goes from 348 to 742.
  for (Sprite* pile : {st.pileA[k], st.pileB[k]})
    pile->runAction(act::together(act::scaleTo(2.0, 1.0f), act::moveBy(2.0, {30.0f * k + 375, 5})));
  ActivityView* view = &v;
  // Bar, piles and shovel all take 2 s, so the end of the shovel's move stands for the end of the
  // dig.
  shovel->runAction(act::seq(act::moveTo(2.0, v.E[k]), act::call([view] { trenchDug(*view); })));
}

// ---- the bucket ----

void pourStepEnd(ActivityView& v, int step) {
  SandBoxes& st = stageOf(v);
  const PourSpec& ps = pourOf(step);
  if (ps.pours == 2 && v.n == 2) {  // the first of two pours: the step repeats
    // Clearing both marks reopens the drag step. With n at 1, pileFor then picks the other pile
    // and fillBox takes its second-pour branch.
    v.done[step] = 0;
    v.held[step] = 0;
    v.n = 1;
    v.AllTouchSet();
    return;
  }
  Gen.ObjExitEffect(st.boxFor(step), 4, 0.5f, 0.5f, true);
  if (step == SandBoxes::kLastPourStep) {
    RSCENENO = kCastleStage;
    scenekit::PrepareStop();
    Gen.ObjExitEffect(v.tool[SandBoxes::kBucket], 2, 0.5f, 1.0f, true);
    ActivityView* view = &v;
    // The delay lets the box and bucket leave before the view is rebuilt; RSCENENO already names
    // the castle stage by then.
    v.runAction(act::seq(act::delay(1.5), act::call([view] { view->rebuild(); })));
    return;
  }
  Gen.ObjEntryEffect(st.boxFor(step + 1), SandBoxes::kBoxPlace, 4, 0.5f, 1.0f, true);
  v.scheduleAllTouchSet(1.5);
  // Prepares the pour count for the next step: 2 after box 1, then 1 after boxes 2 and 3.
  v.n = ps.nAfter;
}

// The box's inner sand: boxes 1 and 2 fade in with their first pour and change to their full
// image 1 s into the second; boxes 3 and 4 fade in with their one pour.
void fillBox(ActivityView& v, int step, int nAtPour) {
  const PourSpec& ps = pourOf(step);
  Sprite* sand = stageOf(v).boxSand[step - 2];
  if (ps.pours == 2 && nAtPour == 1) {
    const char* image = ps.secondPourSand;
    sand->runAction(act::seq(act::delay(1.0), act::call([sand, image] { sand->setTexture(image); })));
  } else {
    sand->runAction(act::fadeIn(2.0));
  }
}

void bucketMoved(ActivityView& v, const DragStep& s) {
  SandBoxes& st = stageOf(v);
  const PourSpec& ps = pourOf(s.done);
  ActivityView* view = &v;
  const int step = s.done;
  // Copied because the callbacks below outlive this call, and pourStepEnd changes n between pours.
  const int nAtPour = v.n;
  bucket::Moved(v, {.tool = SandBoxes::kBucket,
                    .step = step,
                    .load = st.bucketSand,
                    .pile = st.pileFor(step, v.n),
                    .drop = ps.drop,
                    .pourPoint = ps.pourPoint,
                    .receiver = st.boxFor(step),
                    .pouring = [view, step, nAtPour] { fillBox(*view, step, nAtPour); },
                    .home = [view, step] { pourStepEnd(*view, step); }});
}

// ---- tables ----

std::optional<Vec2> trenchStartAt(const ActivityView& v, int k) { return v.S[k]; }
// Reads n afresh, so the hint moves to the second pile after the first pour.
std::optional<Vec2> pileAt(const ActivityView& v, int step) { return stageOf(v).pileFor(step, v.n)->position(); }
// Every box stands at the same place while it is filled (the hint may come before it is there).
std::optional<Vec2> boxAt(const ActivityView&, int) { return SandBoxes::kBoxPlace; }
bool bucketFull(const ActivityView& v) { return bucket::IsFull(v.tool[SandBoxes::kBucket]); }
bool bucketEmpty(const ActivityView& v) { return !bucketFull(v); }

constexpr DragStep bucketStep(int step) { return bucket::Row(step, SandBoxes::kBucket, bucketMoved); }

constexpr DragStep kDragSteps[] = {
    {.done = 1,
     .held = 1,
     .tool = SandBoxes::kShovel,
     .heldImage = "TQD_200621_V31Showel.png",
     .restImage = kShovelRest,
     .toolOffset = {-100, 0},
     .probeOffset = {-200, 0},
     .target = steps::Around(trenchStartAt, 1, 100, 100),
     .onHit = shovelArrived},
    bucketStep(3),
    bucketStep(4),
    bucketStep(5),
    bucketStep(6),
};

constexpr TapStep kTapSteps[] = {
    {.done = 2, .tool = SandBoxes::kShovel, .onTap = dig},
};

constexpr HintPoint kShovelPoint{ToolAt, SandBoxes::kShovel};
constexpr HintPoint kBucketPoint{ToolAt, SandBoxes::kBucket};

// A full bucket is hinted straight to the box, an empty one via the step's pile.
constexpr HintRow fullBucketHint(int step) {
  return {step, bucketFull, hint::Kind::Move, kBucketPoint, {boxAt, step}};
}
constexpr HintRow emptyBucketHint(int step) {
  return {step, bucketEmpty, hint::Kind::DoubleMove, kBucketPoint, {pileAt, step}, {boxAt, step}};
}

// The two rows of a pour step have opposite conditions, so exactly one of them applies at a time.
constexpr HintRow kHints[] = {
    {1, nullptr, hint::Kind::Move, kShovelPoint, {trenchStartAt, 1}},
    {2, nullptr, hint::Kind::Scale, kShovelPoint},
    fullBucketHint(3), emptyBucketHint(3), fullBucketHint(4), emptyBucketHint(4),
    fullBucketHint(5), emptyBucketHint(5), fullBucketHint(6), emptyBucketHint(6),
};

}  // namespace

// Expects a pour step. For step 3, n = 2 gives pileB[3] and n = 1 gives pileA[3].
Sprite* SandBoxes::pileFor(int step, int n) const {
  const PourSpec& ps = pourOf(step);
  const char which = n == 2 ? ps.pileAtN2 : ps.pileAtN1;
  return which == 'B' ? pileB[ps.trench] : pileA[ps.trench];
}

void SandBoxes::build(ActivityView& v) {
  v.n = 1;
  for (int k = 1; k <= 3; ++k) {
    const TrenchSpec& t = kTrenches[k - 1];
    v.S[k] = t.start;
    v.E[k] = t.end;
    bar[k] = Gen.GetHorizontalProgress(&v, 1.0f, FormatName("TQD_200621_V31SandLine%d.png", k), t.bar);
    // The piles are created at scale 0 and grow to full size while their trench is dug.
    pileA[k] = Gen.GetSprite(&v, 0.0f, "TQD_200621_V31Sand1.png", t.piles);
    pileB[k] = Gen.GetSprite(&v, 0.0f, "TQD_200621_V31Sand2.png", t.piles);
  }
  for (int i = 1; i <= 4; ++i) {
    box[i] = Gen.GetSprite(&v, 1.0f, FormatName("TQD_200621_V31B%iBox1.png", i));
    boxSand[i] = Gen.GetSprite(box[i], 1.0f, FormatName("TQD_200621_V31B%iBoxIn1.png", i), Gen.GetCenter(box[i]), 0, 0);
  }
  Sprite* shovel = v.tool[kShovel] = Gen.GetSprite(&v, 1.0f, kShovelRest, kParkPosition, 5);
  bucketSand = bucket::Add(v, kBucket);

  Gen.ObjEntryEffect(shovel, kToolPlace, 2, 0.5f, 0.5f, true);
  v.scheduleAllTouchSet(1.0);
}

Script SandBoxes::script() const { return {kDragSteps, kTapSteps, kHints}; }

namespace {
// The initialiser registers the stage as a side effect; the flag itself is not read here.
const bool kRegistered = Stages::add(kSandBoxesStage, [] { return std::unique_ptr<Stage>(new SandBoxes()); });
}

}  // namespace outdoor
