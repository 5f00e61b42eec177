/*
 * Plays the boat stage: four rubbing steps, then decorating without end. One number, 1 to 4, is
 * the step, the tool and its held flag, and entry step - 1 of kRubs says which layer a hit changes
 * and how. A full bar runs rubbedClean, which completes the layer's fade and sends the tool home;
 * handOver then brings in the next tool or, after the brush, opens the panel. From there on a
 * category tap selects a list, and a chosen item ends up in decorate.
 */
#include "game/games/outdoor/boat.h"

#include <algorithm>

#include "engine/core/action.h"
#include "engine/render/progress.h"
#include "engine/ui/scroll_view.h"
#include "game/shell/format_name.h"
#include "game/shell/globals.h"
#include "game/shell/reward_lock.h"
#include "game/toolkit/generator.h"

using namespace eng;

namespace outdoor {

namespace {

constexpr int kSelectedCategory = 130;
constexpr float kRockDegrees = 2;
constexpr float kRockShift = 5;
constexpr double kFramePause = 0.2;  // the scrubber's and brush's frames while they work
constexpr float kCategoryY[Boat::kCategories] = {430, 310, 190, 70};
constexpr float kSlide = 500;  // the category buttons and the panel slide in by this much
constexpr Vec2 kFlagA{72, 581};
constexpr Vec2 kFlagB{610, 639};
constexpr int kFlagFrames = 5;

// How the boat ends when a tool is done: the dust goes, and the worked layer fades in or out.
enum class Finish : uint8_t { FadeIn, FadeOut };

struct ToolSpec {
  const char* image;
  Vec2 anchor;
  const char* particles;
  Vec2 particlesAt;  // in the tool; {-1, -1}: the tool's centre
  int particlesZ;
  bool grouped;  // living particles move with the tool
};
constexpr ToolSpec kTools[4] = {
    {"TQD_200621_V33SpongU.png", {0.5f, 0.5f}, "TQD_200621_V3SpongPar.plist", {-1, -1}, -1, false},
    {"TQD_200621_V33WaterPipe.png", {0.6f, 0.9f}, "TQD_200621_V3WaterPar.plist", {160, 1440}, 0, false},
    {"TQD_200621_V33KatAn1.png", {0.75f, 0.25f}, "TQD_200621_V3KatPar.plist", {45, 115}, -1, true},
    {"TQD_200621_V33BrushAn1.png", {0.75f, 0.25f}, "TQD_200621_V3BrushPar.plist", {60, 150}, -1, true},
};

// The four rubbing steps: each hit moves the worked layer by `perHit` opacity.
struct RubSpec {
  Vec2 probe;
  const char* sound;
  const char* frames[3];  // the working animation (none for the sponge and the pipe)
  int layer;
  // A step of 2 needs 128 hits to cross the whole range from 0 to 255. The meter, not the opacity,
  // ends the step, so the layer may be anywhere in between when `finish` completes it.
  int perHit;
  bool hidesDust;
  Finish finish;
};
constexpr RubSpec kRubs[4] = {
    {{0, 0}, "TQD_200621_BoatSpongSnd.mp3", {}, Boat::kBubbleLayer, 2, true, Finish::FadeIn},
    {{-80, 175}, "TQD_200621_ShowerSnd.mp3", {}, Boat::kBubbleLayer, -2, true, Finish::FadeOut},
    {{-80, 70},
     "TQD_200621_BoatScrubSnd.mp3",
     {"TQD_200621_V33KatAn2.png", "TQD_200621_V33KatAn1.png"},
     Boat::kScrubLayer,
     -2,
     false,
     Finish::FadeOut},
    {{-80, 90},
     "TQD_200621_BoatPaintSnd.mp3",
     {"TQD_200621_V33BrushAn2.png", "TQD_200621_V33BrushAn3.png", "TQD_200621_V33BrushAn1.png"},
     Boat::kPaintLayer,
     2,
     false,
     Finish::FadeIn},
};
const RubSpec& rubOf(int step) { return kRubs[step - 1]; }

// The cast holds because these routines are reached only through the boat's own script and picker,
// while the view's stage is a Boat.
Boat& stageOf(const ActivityView& v) { return static_cast<Boat&>(*v.stage()); }

FrameAnimation framesOf(const RubSpec& r) {
  FrameAnimation a;
  // Unused slots are null and are skipped, so the sponge and the pipe get an empty animation and
  // `started` runs none. The scrubber's two frames loop in 0.4 s, the brush's three in 0.6 s.
  for (const char* f : r.frames)
    if (f) a.frames.push_back(f);
  a.delayPerFrame = kFramePause;
  return a;
}

// ---- rubbing ----

void started(ActivityView& v, const DragStep& row) {
  stageOf(v).particles[row.tool]->resetSystem();
  FrameAnimation a = framesOf(rubOf(row.done));
  if (!a.frames.empty()) v.tool[row.tool]->runAction(act::repeatForever(act::animate(std::move(a))));
}

void hit(ActivityView& v, const DragStep& row) {
  const RubSpec& r = rubOf(row.done);
  Sprite* l = stageOf(v).layer[r.layer];
  // Clamped because steps of 2 miss one end of the range: 254 + 2 would pass 255, and 1 - 2 would
  // fall below 0.
  l->setOpacity(std::clamp(l->opacity() + r.perHit, 0, 255));
}

// The tool stops working: its particles stop, its animation ends on the frame it shows.
void stopWorking(ActivityView& v, const DragStep& row) {
  stageOf(v).particles[row.tool]->stopSystem();
  if (rubOf(row.done).frames[0]) v.tool[row.tool]->stopAllActions();
}

steps::Release released(ActivityView& v, const DragStep& row) {
  stopWorking(v, row);
  return steps::Release::GoHome;
}

// The buttons arrive at 1.0 s, the panel at 1.5 s, and the first list's scroll of 0.5 s ends at
// 2.0 s, which is when handOver has input unlocked.
void openPanel(ActivityView& v) {
  Boat& st = stageOf(v);
  for (int i = 1; i <= Boat::kCategories; ++i)
    st.categoryButton[i]->runAction(act::seq(act::delay(0.5), act::backOut(act::moveBy(0.5, {kSlide, 0}))));
  ui::ScrollView* first = st.decorations.list(1);
  st.panel->runAction(act::seq(act::delay(1.0), act::backOut(act::moveBy(0.5, {-kSlide, 0})),
                               act::call([first] { first->scrollToTop(0.5f, true); })));
}

void handOver(ActivityView& v, int step) {
  Gen.ObjExitEffect(v.tool[step], 2, 0.5f, 0.0f, true);
  // The brush is the last tool: tool[5] is null, so this branch must return before the next tool
  // is fetched.
  if (step == Boat::kBrush) {
    v.scheduleAllTouchSet(2.0);
    openPanel(v);
    return;
  }
  Gen.ObjEntryEffect(v.tool[step + 1], Boat::kToolPlace, 2, 0.5f, 0.5f, false);
  v.rubMeter.enter(Boat::kBarPlace, 0.5f);
  v.scheduleAllTouchSet(1.0);
}

void rubbedClean(ActivityView& v, const DragStep& row) {
  Boat& st = stageOf(v);
  const RubSpec& r = rubOf(row.done);
  stopWorking(v, row);
  v.rubMeter.leave();
  // After the sponge the dust vanishes at once while the bubbles above it fade to full, so the
  // rinse uncovers a boat without it.
  if (r.hidesDust) st.layer[Boat::kDustLayer]->setVisible(false);
  st.layer[r.layer]->runAction(r.finish == Finish::FadeIn ? act::fadeIn(0.5) : act::fadeOut(0.5));
  Gen.PlayCompPar(&v, st.target->position(), true);
  ActivityView* view = &v;
  const int step = row.done;
  v.sendToolHome(row.tool, nullptr, [view, step] {
    view->runAction(act::seq(act::delay(0.5), act::call([view, step] { handOver(*view, step); })));
  });
}

constexpr steps::Rubbing<ActivityView> rubbing(int step) { return {kRubs[step - 1].sound, 1, started, hit}; }
constexpr steps::Rubbing<ActivityView> kRubbing[4] = {rubbing(1), rubbing(2), rubbing(3), rubbing(4)};

// Looked up when needed, because the constant tables exist before build has made the target
// sprite.
Node* targetArea(const ActivityView& v) { return stageOf(v).target; }

constexpr DragStep rubStep(int step) {
  return {.done = step,
          .held = step,
          .tool = step,
          .probeOffset = kRubs[step - 1].probe,
          .target = {.node = targetArea},
          .onHit = rubbedClean,
          .rub = &kRubbing[step - 1],
          .onRelease = released};
}

// ---- decorating ----

void categoryTapped(ActivityView& v, Vec2 touch) {
  Boat& st = stageOf(v);
  // The touch comes in the view's own coordinates, and the picker is asked in world ones. A result
  // of 0 means no tab can be pressed there.
  const int c = st.decorations.readyTabAt(v.convertToWorldSpace(touch));
  if (!c) return;
  st.decorations.pressTab(c);
  v.n = c;
  // Half a second of lock; the lists' choose condition reads touchLock as well, so no item is
  // taken while the tab changes.
  v.touchLock = true;
  v.scheduleAllTouchSet(0.5);
}

void waveFlag(Sprite* flag, int item) {
  FrameAnimation a;
  a.frames = FrameNames("TQD_200621_V33UBtn1%iAn%i.png", kFlagFrames, item);
  a.delayPerFrame = 0.1;
  // Ends the wave of an earlier item; two endless animations on one flag would fight over its
  // picture.
  flag->stopAllActions();
  flag->setVisible(true);
  flag->runAction(act::repeatForever(act::animate(std::move(a))));
}

// Each category shows one item at a time, and a new choice replaces the old. Category 1 drives
// both flags and decoration[1] stays null; category 3 with item 6 sets TQD_200621_V33UBtn36.png.
void decorate(ActivityView& v, int category, int item) {
  Boat& st = stageOf(v);
  if (category == 1) {
    waveFlag(st.flagA, item);
    waveFlag(st.flagB, item);
  } else {
    st.decoration[category]->setVisible(true);
    st.decoration[category]->setTexture(FormatName("TQD_200621_V33UBtn%i%i.png", category, item));
  }
  // At most one burst a second, however fast the taps come; the probe keeps the time.
  if (v.probe->numberOfRunningActions() == 0) {
    v.probe->runAction(act::delay(1.0));
    Gen.PlayCompPar(&v, st.boat->position(), true);
  }
  if (st.boat->tag() != Boat::kFirstDecorated) {
    st.boat->setTag(Boat::kFirstDecorated);
    v.runCompletionSequence();
  }
}

// ---- tables ----

constexpr DragStep kDragSteps[] = {rubStep(1), rubStep(2), rubStep(3), rubStep(4)};

constexpr TapStep kTapSteps[] = {
    {.done = Boat::kDecorating, .onTap = categoryTapped},
};

// Each tool waits where it came in until it is done.
constexpr HintPoint kToolPoint = hint::Fixed<ActivityView>(Boat::kToolPlace.x, Boat::kToolPlace.y);
constexpr HintPoint kTargetPoint = hint::Fixed<ActivityView>(Boat::kTargetAt.x, Boat::kTargetAt.y);
// Decorating has no row here, so AllTouchSet falls back to noHint, which does nothing for the
// boat.
constexpr HintRow kHints[] = {
    {1, nullptr, hint::Kind::Move, kToolPoint, kTargetPoint},
    {2, nullptr, hint::Kind::Move, kToolPoint, kTargetPoint},
    {3, nullptr, hint::Kind::Move, kToolPoint, kTargetPoint},
    {4, nullptr, hint::Kind::Move, kToolPoint, kTargetPoint},
};

// Eight buttons 100 apart fill the inner height of 800, from 750 down to 50; the view shows 390 of
// it and the rest scrolls. A change of kItems needs new sizes here.
picker::ListSpec DecorationLists() {
  picker::ListSpec s;
  s.buttonImage = "TQD_200621_V33PBtn%i%i.png";
  s.viewSize = {100, 390};
  s.innerSize = {100, 800};
  s.at = {12, 12};
  s.firstButton = {50, 750};
  s.rowStep = 100;
  s.hiding = picker::ListHiding::Parked;
  s.revealSeconds = 0.5f;
  return s;
}

constexpr const char* kLayerImages[5] = {nullptr, "TQD_200621_V33BoatKat.png", "TQD_200621_V33BoatDust.png",
                                         "TQD_200621_V33BoatBubble.png", "TQD_200621_V33BoatF.png"};
// Scrub and dust start opaque and are removed; bubbles and paint start clear and are built up.
// Entry 0 is unused, as in kLayerImages.
constexpr int kLayerStart[5] = {0, 255, 255, 0, 0};

}  // namespace

void Boat::build(ActivityView& v) {
  v.n = 1;
  boat = Gen.GetSprite(&v, 1.0f, "TQD_200621_V33Boat.png", {512, 325});
  boat->runAction(act::repeatForever(
      act::seq(act::together(act::rotateBy(2.0, kRockDegrees), act::moveBy(2.0, {-kRockShift, 0})),
               act::together(act::rotateBy(2.0, -kRockDegrees), act::moveBy(2.0, {kRockShift, 0})))));
  // Layers, flags and decorations are children of the boat, so they rock with it.
  for (int l = kScrubLayer; l <= kPaintLayer; ++l) {
    layer[l] = Gen.GetSprite(boat, 1.0f, kLayerImages[l], Gen.GetCenter(boat));
    layer[l]->setOpacity(kLayerStart[l]);
  }
  target = Gen.GetSprite(&v, 1.0f, "TQD_200621_V33BoatB.png", kTargetAt);
  target->setVisible(false);

  for (int k = kSponge; k <= kBrush; ++k) {
    const ToolSpec& t = kTools[k - 1];
    Sprite* tool = v.tool[k] = Gen.GetSprite(&v, 1.0f, t.image, kParkPosition, 1);
    tool->setAnchorPoint(t.anchor);
    std::unique_ptr<ParticleSystem> p = ParticleSystem::create(t.particles);
    // Keeps the emitter quiet until `started` resets it.
    p->stopSystem();
    p->setPosition(t.particlesAt.x < 0 ? Gen.GetCenter(tool) : t.particlesAt);
    if (t.grouped) p->setPositionType(ParticleSystem::PositionType::Grouped);
    particles[k] = tool->addChild(std::move(p), t.particlesZ);
  }
  v.progressBar = Gen.GetHorizontalProgress(&v, 1.0f, "TQD_200621_V33ProgressB.png", "TQD_200621_V33ProgressF.png",
                                            kParkPosition);

  flagA = Gen.GetSprite(boat, 1.0f, "TQD_200621_V33UBtn11An1.png", kFlagA);
  flagB = Gen.GetSprite(boat, 1.0f, "TQD_200621_V33UBtn11An1.png", kFlagB);
  flagA->setVisible(false);
  flagB->setVisible(false);
  for (int c = 2; c <= kCategories; ++c) {
    decoration[c] = Gen.GetSprite(boat, 1.0f, FormatName("TQD_200621_V33UBtn%i1.png", c), Gen.GetCenter(boat));
    decoration[c]->setVisible(false);
  }

  std::vector<Node*> tabs;
  for (int c = 1; c <= kCategories; ++c) {
    // Each button starts kSlide to the left of its place: -420 + 500 puts it at x 80 - ToolPosI5,
    // while the panel goes from 1455 to 955 + ToolPosI5.
    categoryButton[c] = Gen.GetSprite(&v, 1.0f, FormatName("TQD_200621_V33PBtn%i.png", c),
                                      {-420.0f - ToolPosI5, kCategoryY[c - 1]});
    tabs.push_back(categoryButton[c]);
  }
  decorations.setTabs(std::move(tabs), {kSelectedCategory, picker::TabPress::Squeeze});
  panel = Gen.GetSprite(&v, 1.0f, "TQD_200621_V33Panel.png", {ToolPosI5 + 1455.0f, 250});
  ActivityView* view = &v;
  // A press goes to the view first, which drops it when leaving, then through panelButtonTouched
  // to the picker, which calls decorate if the item may be chosen.
  decorations.buildLists(panel, DecorationLists(), kCategories, kItems,
                         [view](ui::Button* b, ui::TouchEventType t) { view->PnlObTouched(b, t); });
  decorations.onChoose([view] { return !view->touchLock; }, [view](int c, int k) { decorate(*view, c, k); });

  Gen.ObjEntryEffect(v.tool[kSponge], kToolPlace, 2, 0.5f, 0.5f, false);
  v.rubMeter.enter(kBarPlace, 0.5f);
  v.scheduleAllTouchSet(1.0);
}

Script Boat::script() const { return {kDragSteps, kTapSteps, kHints}; }

void Boat::panelButtonTouched(ActivityView&, ui::Button* sender, ui::TouchEventType type) {
  decorations.buttonTouched(sender, type);
}

void Boat::attachLock(ActivityView&, rewardlock::RewardLock& lock) { decorations.attachLock(lock); }

namespace {
// Runs during static initialization, so the stage is registered before a view looks it up; the
// constant only gives the call a place.
const bool kRegistered = Stages::add(kBoatStage, [] { return std::unique_ptr<Stage>(new Boat()); });
}

}  // namespace outdoor
