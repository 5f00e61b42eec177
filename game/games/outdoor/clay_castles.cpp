/*
 * Plays the clay stage as four rounds of three steps, followed by a fourth step. In each round the
 * bucket fills the mould from lump v.n, the mould is pressed onto the place of castle v.n, and a
 * tap lifts it off. mouldBack then clears the flags of steps 1 to 3 and raises v.n, or after round
 * 4 opens the finishing step. There v.n starts at 1 again and counts finished castles instead of
 * naming one.
 */
#include "game/games/outdoor/clay_castles.h"

#include "engine/core/action.h"
#include "game/games/outdoor/bucket.h"
#include "game/shell/globals.h"
#include "game/toolkit/generator.h"

using namespace eng;

namespace outdoor {

namespace {

constexpr const char* kMouldUp = "TQD_200621_V32BucketF.png";
constexpr const char* kMouldDown = "TQD_200621_V32BucketB.png";
constexpr Vec2 kLumps[ClayCastles::kCastles] = {{234, 86}, {298, 95}, {259, 120}, {323, 126}};
constexpr Vec2 kCastlePlaces[ClayCastles::kCastles] = {{195, 350}, {410, 350}, {625, 350}, {835, 350}};
constexpr Rect kMouldDrop{540, 170, 100, 100};
constexpr Vec2 kPourPoint{680, 340};

ClayCastles& stageOf(const ActivityView& v) { return static_cast<ClayCastles&>(*v.stage()); }
Sprite* mould(const ActivityView& v) { return v.tool[ClayCastles::kMould]; }

// ---- the bucket ----

void bucketMoved(ActivityView& v, const DragStep& s) {
  ClayCastles& st = stageOf(v);
  ActivityView* view = &v;
  Sprite* clay = st.mouldClay;
  // The clay in the mould fades in over the same 2 s in which the load shrinks. AllTouchSet is
  // called directly at the end, since the bucket is already home by then.
  bucket::Moved(v, {.tool = ClayCastles::kBucket,
                    .step = s.done,
                    .load = st.bucketClay,
                    .pile = st.lump[v.n],
                    .drop = kMouldDrop,
                    .pourPoint = kPourPoint,
                    .receiver = mould(v),
                    .pouring = [clay] { clay->runAction(act::fadeIn(2.0)); },
                    .home = [view] { view->AllTouchSet(); }});
}

// ---- the mould ----

void hideShadow(ActivityView& v, const DragStep&) { stageOf(v).mouldShadow->setVisible(false); }

// The mould is flown home here and not by the machine, because its shadow may come back only once
// it has landed; Stay leaves the flight to this call.
steps::Release mouldReleased(ActivityView& v, const DragStep&) {
  Sprite* shadow = stageOf(v).mouldShadow;
  v.sendToolHome(ClayCastles::kMould, nullptr, [shadow] { shadow->setVisible(true); });
  return steps::Release::Stay;
}

void mouldPressed(ActivityView& v, const DragStep&) {
  ClayCastles& st = stageOf(v);
  Sprite* m = mould(v);
  Sprite* castle = st.castle[v.n];
  Sprite* clay = st.mouldClay;
  ActivityView* view = &v;
  m->runAction(act::seq(act::moveTo(0.5, castle->position()), act::call([view, m, castle, clay] {
                          m->setTexture(kMouldDown);
                          castle->setVisible(true);
                          // Emptied now so that the next round's pour can fade the clay in again
                          // from 0.
                          clay->setOpacity(0);
                          view->scheduleAllTouchSet(0.5);
                        })));
}

// In round 4 done[3] is set, which leaves step 4 as the one to play, and both tools go. In rounds
// 1 to 3 the cleared flags bring step 1 back for the next lump.
void mouldBack(ActivityView& v) {
  ClayCastles& st = stageOf(v);
  st.mouldShadow->setVisible(true);
  if (v.n == ClayCastles::kCastles) {
    v.done[3] = 1;
    v.n = 1;
    v.scheduleAllTouchSet(1.0);
    Gen.ObjExitEffect(mould(v), 4, 0.5f, 0.5f, false);
    Gen.ObjExitEffect(v.tool[ClayCastles::kBucket], 2, 0.5f, 0.5f, true);
    return;
  }
  for (int k = 1; k <= 3; ++k) v.held[k] = v.done[k] = 0;
  v.n += 1;
  v.scheduleAllTouchSet(0.5);
}

void liftMould(ActivityView& v, Vec2) {
  ActivityView* view = &v;
  // The burst and the return belong to castle v.n, which changes only in mouldBack, 2 s after the
  // tap: 1 s rising, 0.5 s waiting, 0.5 s flying.
  v.liftForm(mould(v), stageOf(v).castle[v.n], kMouldUp,
             act::seq(act::delay(0.5), act::moveTo(0.5, v.savedPosition), act::call([view] { mouldBack(*view); })));
}

// ---- finishing the castles ----

bool ready(const Sprite* castle) { return castle->isVisible() && castle->opacity() == 255; }

void castleFinished(ActivityView& v, int i) {
  ClayCastles& st = stageOf(v);
  Sprite* c = st.castle[i];
  // Opacity 0 makes `ready` fail, so a finished castle takes no more taps and gets no hint. The
  // old sprite stays in place, and the finished picture is drawn 50 lower.
  c->setOpacity(0);
  st.finished[i] = Gen.GetSprite(&v, 1.0f, "TQD_200621_V32ClayCastleB.png", c->position() + Vec2{0, -50});
  // The index i is the castle tapped, v.n the number of castles this makes: castle 3 tapped first
  // still moves v.n from 1 to 2.
  if (v.n == ClayCastles::kCastles) {
    v.done[4] = 1;
    v.n = 1;
    v.runCompletionSequence();
    return;
  }
  v.n += 1;
  v.scheduleAllTouchSet(0.5);
}

// Any castle not yet finished, in any order.
void finishCastle(ActivityView& v, Vec2 touch) {
  ClayCastles& st = stageOf(v);
  for (int i = 1; i <= ClayCastles::kCastles; ++i) {
    Sprite* c = st.castle[i];
    if (!ready(c) || !c->boundingBox().containsPoint(touch)) continue;
    PlayEffect("TQD_200621_SandPour2Snd.mp3");
    PlayEffect("Tap Button.mp3");
    Gen.ClearInstruction(&v);
    // A castle keeps opacity 255 until castleFinished runs 0.5 s later; without the lock a second
    // tap would count it twice.
    v.touchLock = true;
    Gen.PlayParAny(&v, "TQD_200621_V3CastlePar.plist", c->position() + Vec2{0, 50}, true, 1, 0.5f, 0);
    ActivityView* view = &v;
    c->runAction(act::seq(act::delay(0.5), act::call([view, i] { castleFinished(*view, i); })));
    return;
  }
}

// ---- tables ----

bool bucketFull(const ActivityView& v) { return bucket::IsFull(v.tool[ClayCastles::kBucket]); }
// The index is ignored; v.n is read when the hint asks for the point, so one table serves all four
// rounds.
std::optional<Vec2> lumpAt(const ActivityView& v, int) { return stageOf(v).lump[v.n]->position(); }
std::optional<Vec2> castleAt(const ActivityView& v, int) { return stageOf(v).castle[v.n]->position(); }
std::optional<Vec2> firstReadyCastle(const ActivityView& v, int) {
  const ClayCastles& st = stageOf(v);
  for (int i = 1; i <= ClayCastles::kCastles; ++i)
    if (ready(st.castle[i])) return st.castle[i]->position();
  return std::nullopt;
}
Node* castleNode(const ActivityView& v) { return stageOf(v).castle[v.n]; }

constexpr DragStep kDragSteps[] = {
    bucket::Row(1, ClayCastles::kBucket, bucketMoved),
    {.done = 2,
     .held = 2,
     .tool = ClayCastles::kMould,
     .onPick = hideShadow,
     .target = {.node = castleNode},
     .onHit = mouldPressed,
     .onRelease = mouldReleased},
};

constexpr TapStep kTapSteps[] = {
    {.done = 3, .tool = ClayCastles::kMould, .onTap = liftMould},
    {.done = 4, .onTap = finishCastle},
};

// The bucket and the mould wait at their places while they are hinted from there.
constexpr HintPoint kBucketPoint = hint::Fixed<ActivityView>(ClayCastles::kBucketPlace.x, ClayCastles::kBucketPlace.y);
constexpr HintPoint kMouldPoint = hint::Fixed<ActivityView>(ClayCastles::kMouldPlace.x, ClayCastles::kMouldPlace.y);

// The row for a full bucket stands before the unconditional row of the same step, so the hint
// leads to the mould and not back to the lump.
constexpr HintRow kHints[] = {
    {1, bucketFull, hint::Kind::Move, kBucketPoint, kMouldPoint},
    {1, nullptr, hint::Kind::DoubleMove, kBucketPoint, {lumpAt, 0}, kMouldPoint},
    {2, nullptr, hint::Kind::Move, kMouldPoint, {castleAt, 0}},
    {3, nullptr, hint::Kind::Scale, {ToolAt, ClayCastles::kMould}},
    {4, nullptr, hint::Kind::Scale, {firstReadyCastle, 0}},
};

}  // namespace

void ClayCastles::build(ActivityView& v) {
  v.n = 1;
  for (int i = 1; i <= kCastles; ++i) lump[i] = Gen.GetSprite(&v, 1.0f, "TQD_200621_V32Clay.png", kLumps[i - 1]);
  for (int i = 1; i <= kCastles; ++i) {
    castle[i] = Gen.GetSprite(&v, 1.0f, "TQD_200621_V32ClayCastleF.png", kCastlePlaces[i - 1]);
    castle[i]->setVisible(false);
    Gen.GetSprite(castle[i], 1.0f, "TQD_200621_V32BucketShd.png", Gen.GetCenter(castle[i]), -1);
  }
  Sprite* m = v.tool[kMould] = Gen.GetSprite(&v, 1.0f, kMouldUp, kParkPosition);
  mouldClay = Gen.GetSprite(m, 1.0f, "TQD_200621_V32BucketIn3.png", Gen.GetCenter(m));
  mouldClay->setOpacity(0);
  mouldShadow = Gen.GetSprite(m, 1.0f, "TQD_200621_V32ClayCastleShd.png", Gen.GetCenter(m), -1);
  bucketClay = bucket::Add(v, kBucket);
  // Read after bucket::Add, which is what fills v.tool[kBucket].
  Sprite* pail = v.tool[kBucket];

  Gen.ObjEntryEffect(m, kMouldPlace, 4, 0.5f, 0.5f, false);
  Gen.ObjEntryEffect(pail, kBucketPlace, 2, 0.5f, 0.5f, true);
  v.scheduleAllTouchSet(1.0);
}

Script ClayCastles::script() const { return {kDragSteps, kTapSteps, kHints}; }

namespace {
const bool kRegistered = Stages::add(kClayStage, [] { return std::unique_ptr<Stage>(new ClayCastles()); });
}

}  // namespace outdoor
