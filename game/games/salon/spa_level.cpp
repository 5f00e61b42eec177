/*
 * Runs a table-driven spa: it picks up the tool of the current step, rubs image layers in and out
 * under it, and moves on when every target is finished. A touch goes from TouchBegan through Grab
 * to TouchMoved, which works the targets until EndStep or a release through MoveBack ends the
 * drag. The view's done and held flags decide the current step, and stepCounter counts finished
 * targets or, while clipping, the nail in turn. After the last nail, choosing a colour and
 * painting repeat until DoneAction closes the pop-up. The builders must have filled n_ before the
 * first touch.
 */
#include "game/games/salon/spa_level.h"

#include "engine/core/action.h"
#include "engine/particles/particle_system.h"
#include "engine/render/progress.h"
#include "engine/render/sprite.h"
#include "engine/ui/scroll_view.h"
#include "game/shell/format_name.h"
#include "game/shell/globals.h"
#include "game/shell/scene_kit.h"
#include "game/toolkit/generator.h"
#include "game/toolkit/tool_drag.h"

namespace salon {

namespace {

constexpr int kWorked = 250;       // a raised layer is done at 250 and then set to 255
constexpr int kCleaned = 5;        // a lowered layer is done at 5 and then hidden
// Compared with <=, so 249 can still be worked and 250 cannot, which matches the point where
// kWorked calls a layer finished.
constexpr int kWorkableBelow = 249;
constexpr int kPlainColours = 5;
constexpr float kBrushTilt = 30;

// Nail 7 is number 7 % 5 + 1 = 3 on limb 7 / 5 = 1. BuildLimbs fills the nail layers by the
// inverse of this formula.
int NailOnLimb(int nail) { return nail % kNailsPerLimb + 1; }  // nail 0..9 -> 1..5
int LimbOfNail(int nail) { return nail / kNailsPerLimb; }

// Bit s stands for slot s. Counting starts at 1 because slot 0 means that a step has no slot.
void ShrinkSlots(const SpaNodes& n, uint8_t mask) {
  for (int s = 1; s <= kSlots; ++s)
    if (mask & (1 << s)) n.slots[s]->runAction(eng::act::backIn(eng::act::scaleTo(0.5, 0)));
}

// The 0.5 s wait equals the time ShrinkSlots takes, so when both start together the old row is
// gone before the new one grows.
void GrowSlots(const SpaNodes& n, uint8_t mask) {
  for (int s = 1; s <= kSlots; ++s)
    if (mask & (1 << s))
      n.slots[s]->runAction(eng::act::seq(eng::act::delay(0.5), eng::act::backOut(eng::act::scaleTo(0.5, 1))));
}

}  // namespace

// The constants pointer must not be null. BuildHints reads the table and the constants, so the
// class has to declare both members before hints_.
SpaLevel::SpaLevel(SaloonView& view, SpaTable table)
    : SalonLevel(view), table_(table), c_(*table.constants), hints_(BuildHints()) {}

// ---- table look-ups ----

const SpaStep* SpaLevel::ActiveStep() const {
  // The first undone entry in table order is the current step; null means that the whole table is
  // done.
  for (const SpaStep& s : table_.steps)
    if (!view_.done[s.k]) return &s;
  return nullptr;
}

// Searches by k, not by array position. The hint callbacks dereference the result directly, which
// holds because their k values come from this same table.
const SpaStep* SpaLevel::StepOf(int k) const {
  for (const SpaStep& s : table_.steps)
    if (s.k == k) return &s;
  return nullptr;
}

// An artColour of 0 means there is no second brush. With artColour 6, category 6 picks brushes[1],
// and any other value, including the initial 0, picks brushes[0].
const PaintBrush& SpaLevel::Brush() const {
  return (c_.artColour && view_.selectedCategory == c_.artColour) ? c_.brushes[1] : c_.brushes[0];
}

eng::Sprite* SpaLevel::ToolOf(const SpaStep& step) const {
  return n_.tools[step.kind == StepKind::Paint ? Brush().tool : step.tool];
}

LayerRule SpaLevel::RuleOf(const SpaStep& step) const {
  // The table's rule is not used for painting: the chosen brush decides the layer, which is both
  // gate and raised layer. At 25 per move a nail goes from 0 to 250 in 10 moves.
  if (step.kind != StepKind::Paint) return step.rule;
  uint8_t layer = Brush().layer;
  return {layer, layer, 0, 25};
}

int SpaLevel::TargetCount(const SpaStep& step) const {
  switch (step.targets) {
    case Targets::Limbs: return kLimbs;
    case Targets::Nails: return kNails;
    default: return 1;
  }
}

eng::Node* SpaLevel::Target(const SpaStep& step, int i) const {
  switch (step.targets) {
    case Targets::Limbs: return n_.hitAreas[i];
    case Targets::Nails: return n_.nailPoints[i];
    case Targets::Pad: return n_.tools[c_.padTool];
    case Targets::FirstNail: return n_.nailPoints[0];
    case Targets::None: break;
  }
  return nullptr;
}

// Returns a reference so a layer can be replaced as well as read. Anything other than Limbs is
// looked up among the nail layers, so only steps on limbs or nails may use it.
eng::Sprite*& SpaLevel::LayerOf(const SpaStep& step, int target, uint8_t layer) {
  return step.targets == Targets::Limbs ? n_.limbLayers[target][layer] : n_.nailLayers[target][layer];
}

bool SpaLevel::Workable(const SpaStep& step, int target) const {
  // A target can be worked while its gate layer is visible and its raised layer, if there is one,
  // is still at 249 or less. FinishTarget breaks one of these conditions, which is what keeps a
  // finished target from being counted twice. A missing gate layer makes the target unworkable.
  LayerRule r = RuleOf(step);
  // The cast is needed because LayerOf is not const; nothing is changed through it here.
  auto& self = const_cast<SpaLevel&>(*this);
  eng::Sprite* gate = self.LayerOf(step, target, r.gate);
  if (!gate || !gate->isVisible()) return false;
  if (!r.raise) return true;
  eng::Sprite* raise = self.LayerOf(step, target, r.raise);
  return raise && raise->opacity() <= kWorkableBelow;
}

int SpaLevel::FirstWorkable(const SpaStep& step) const {
  for (int i = 0; i < TargetCount(step); ++i)
    if (Workable(step, i)) return i;
  return -1;
}

// ---- touch begin ----

void SpaLevel::TouchBegan(eng::Vec2 p) {
  if (view_.touchLock) return;
  // done[0] stands for opening the pop-up; until then no step can start.
  if (!view_.done[0]) {
    if (HitsOpening(p)) Open();
    return;
  }
  // A step is ready when the one before it in the table is done and it is not. With steps 1 and 2
  // done, before is 2 when the loop reaches step 3, so step 3 is the one tried.
  int before = 0;
  for (const SpaStep& s : table_.steps) {
    bool ready = view_.done[before] && !view_.done[s.k];
    before = s.k;
    if (!ready) continue;
    // Clipping works by tapping, with no dragging, so it is handled before the held flag and
    // leaves that flag alone.
    if (s.kind == StepKind::Clip) {
      if (n_.tools[s.tool]->boundingBox().containsPoint(p)) ClipNail();
      return;
    }
    if (view_.held[s.k]) return;
    if (s.slot > 0 ? PickFromSlot(s, p) : PickFromScene(s, p)) return;
  }
}

void SpaLevel::Open() {
  view_.touchLock = true;
  PlayEffect("Tap Button.mp3");
  Gen.ClearInstruction(&view_);
  view_.done[0] = true;
  view_.dimmer->runAction(eng::act::fadeIn(1.0));
  n_.popup->runAction(eng::act::seq(eng::act::delay(0.5), eng::act::call([] { PlayEffect("ZoomIn2.mp3"); }),
                                    eng::act::backOut(eng::act::scaleTo(0.5, 1))));
  // The pop-up needs 0.5 s of delay and 0.5 s of growth, so touches reopen 0.5 s after it is fully
  // open.
  view_.ScheduleAllTouchSet(1.5f);
  view_.rubMeter.enter(SaloonView::kBarPlace, 1.0f);
}

bool SpaLevel::PickFromSlot(const SpaStep& step, eng::Vec2 p) {
  // The slots are children of the pop-up while p is in the view's space, so the point has to pass
  // through world coordinates before the box test.
  eng::Vec2 inPopup = n_.popup->convertToNodeSpace(view_.convertToWorldSpace(p));
  eng::Sprite* slot = n_.slots[step.slot];
  if (!slot->boundingBox().containsPoint(inPopup)) return false;
  Grab(step, p);
  // The slot stays dimmed if the step gets finished; MoveBack lights it again when the tool is
  // released early.
  slot->setOpacity(kSlotUsed);
  return true;
}

bool SpaLevel::PickFromScene(const SpaStep& step, eng::Vec2 p) {
  // An enabled list means that no colour is being painted, so there is no brush to take.
  // ChooseColour disables it and FinishPainting enables it again.
  if (step.kind == StepKind::Paint && n_.colourList->isEnabled()) return false;
  eng::Sprite* tool = ToolOf(step);
  if (!tool->boundingBox().containsPoint(p)) return false;
  Grab(step, p);
  if (step.kind == StepKind::Paint) tool->runAction(eng::act::rotateTo(0.25, kBrushTilt));
  return true;
}

void SpaLevel::Grab(const SpaStep& step, eng::Vec2 p) {
  // Both flags are needed: TouchMoved follows the finger only for a held step, and the view calls
  // MoveBack on release only while touchLock is set.
  view_.touchLock = true;
  view_.held[step.k] = true;
  PlayEffect("Tap Button.mp3");
  Gen.ClearInstruction(&view_);
  Gen.ClearInstruction(n_.popup);
  ToolOf(step)->setPosition(p);
}

// ---- touch move ----

void SpaLevel::TouchMoved(eng::Vec2 p) {
  const SpaStep* step = ActiveStep();
  // Once a step ends in mid-drag, ActiveStep returns the next one, which is not held, so the rest
  // of the drag has no effect.
  if (!step || !view_.held[step->k]) return;
  bool paint = step->kind == StepKind::Paint;
  eng::Vec2 toolOffset = paint ? Brush().toolOffset : step->toolOffset;
  eng::Vec2 probeOffset = paint ? Brush().probeOffset : step->probeOffset;
  // The tool picture and the probe have separate offsets from the finger; contact is tested with
  // the probe, at the tool's working end, and not with the whole picture.
  tooldrag::FollowFinger(ToolOf(*step), p, toolOffset, view_.probe, probeOffset);
  switch (step->kind) {
    case StepKind::Rub:
    case StepKind::Paint: Rub(*step); break;
    case StepKind::Pour:
      // Pour and PlaceClipper mark the step done at once, so further moves cannot start them
      // again.
      if (tooldrag::BoxesMeet(view_.probe, Target(*step, 0))) Pour(*step);
      break;
    case StepKind::Place:
      if (tooldrag::BoxesMeet(view_.probe, Target(*step, 0))) PlaceClipper(*step);
      break;
    case StepKind::Clip: break;
  }
}

void SpaLevel::Rub(const SpaStep& step) {
  // One move may work several targets that lie under the probe, but the meter advances once per
  // move. The tool effect starts only when the sound does, so it is not restarted on every move.
  bool changed = false;
  for (int i = 0; i < TargetCount(step); ++i) {
    if (!tooldrag::BoxesMeet(view_.probe, Target(step, i)) || !Workable(step, i)) continue;
    if (!changed) {
      changed = true;
      if (view_.rubMeter.rub(step.sound).soundStarted) StartToolFx(step);
    }
    if (WorkTarget(step, i)) FinishTarget(step, i);
  }
  // stepCounter has to be 0 when a rubbing step begins; a leftover value would end the step before
  // all its targets were worked.
  if (view_.stepCounter >= TargetCount(step)) EndStep(step);
}

// The raised layer alone decides completion when there is one. In a rule that raises water from 0
// and lowers a mask from 255 by 5, the 50th move brings them to 250 and 5, and the water ends the
// work.
bool SpaLevel::WorkTarget(const SpaStep& step, int target) {
  LayerRule r = RuleOf(step);
  eng::Sprite* raise = r.raise ? LayerOf(step, target, r.raise) : nullptr;
  eng::Sprite* lower = r.lower ? LayerOf(step, target, r.lower) : nullptr;
  if (raise) AddOpacity(raise, r.amount);
  if (lower) AddOpacity(lower, -r.amount);
  return raise ? raise->opacity() >= kWorked : (lower && lower->opacity() <= kCleaned);
}

void SpaLevel::FinishTarget(const SpaStep& step, int target) {
  LayerRule r = RuleOf(step);
  // Snaps the layer to its final state, because work stops at 250 or 5 and not at the ends of the
  // range.
  if (r.raise) LayerOf(step, target, r.raise)->setOpacity(255);
  else LayerOf(step, target, r.lower)->setVisible(false);
  // Hiding the gate closes the target to further rubbing. When gate and raised layer are the same,
  // as in painting, it has to stay visible, and its opacity of 255 closes the target instead.
  if (r.gate != r.raise) LayerOf(step, target, r.gate)->setVisible(false);
  if (step.targets == Targets::Limbs) {
    if (step.limbFx == LimbFx::ShowWater) n_.water[target]->setVisible(true);
    if (step.limbFx == LimbFx::HideWater) n_.water[target]->setVisible(false);
    Gen.PlayCompPar(n_.popup, n_.limbs[target]->position(), true);
  }
  view_.stepCounter += 1;
}

void SpaLevel::StartToolFx(const SpaStep& step) {
  switch (step.fx) {
    case ToolFx::Shower: n_.shower->resetSystem(); break;
    case ToolFx::Bubbles: n_.bubbles->resetSystem(); break;
    case ToolFx::BrushFrames:
      ToolOf(step)->runAction(eng::act::repeatForever(eng::act::animate(
          {{"TQD_200621_V51UseTool4An2.png", "TQD_200621_V51UseTool4An1.png"}, 0.1, 1, false})));
      break;
    case ToolFx::None: break;
  }
}

void SpaLevel::StopToolFx(const SpaStep& step) {
  // The brush frames are not handled here: they are an action on the tool, and both callers end
  // them with stopAllActions.
  if (step.fx == ToolFx::Shower) n_.shower->stopSystem();
  if (step.fx == ToolFx::Bubbles) n_.bubbles->stopSystem();
}

// ---- step end and follow-ups ----

void SpaLevel::EndStep(const SpaStep& step) {
  view_.stepCounter = step.counterAfter;
  // Set before the tool flies home, so a release during the flight finds nothing to return and the
  // step cannot end twice.
  view_.done[step.k] = true;
  view_.rubMeter.stopSound();
  view_.rubMeter.leave();
  StopToolFx(step);
  if (step.reshowAtEnd)
    for (auto& layers : n_.limbLayers) {
      // FinishTarget hides layers as it goes. A layer that a later step raises must be visible
      // again, but at opacity 0, or rubbing it would show nothing.
      layers[step.reshowAtEnd]->setVisible(true);
      layers[step.reshowAtEnd]->setOpacity(0);
    }
  if (step.targets == Targets::Nails) {
    Gen.PlayCompPar(n_.popup, n_.limbs[0]->position(), true);
    Gen.PlayCompPar(n_.popup, n_.limbs[1]->position(), false);
  }
  bool painting = step.kind == StepKind::Paint;
  // Copied by value because it is used after this method has returned.
  FollowUp follow = step.follow;
  // Runs when the tool has arrived and then waits another 0.5 s. Touches stay locked meanwhile;
  // RunFollowUp schedules the unlocking, while after painting the lock is left to ChooseColour or
  // DoneAction.
  auto afterArrival = [this, painting, follow] {
    view_.scheduleOnce(
        [this, painting, follow](float) {
          if (painting) FinishPainting();
          else RunFollowUp(follow);
        },
        "SpaFollowUp", 0.5);
  };
  eng::Sprite* tool = ToolOf(step);
  tool->stopAllActions();
  // false keeps the slot dimmed, since a finished step's tool is not needed again.
  if (step.returnToSlot) view_.ReturnToSlot(tool, n_.slots[step.slot], false, afterArrival);
  else SendToRest(step, tool, afterArrival);
}

void SpaLevel::SendToRest(const SpaStep& step, eng::Sprite* tool, std::function<void()> then) {
  tooldrag::SendHome(tool, {step.restAt, true, step.rotateBack, std::move(then)});
}

void SpaLevel::RunFollowUp(const FollowUp& f) {
  if (f.readySlot) n_.slots[f.readySlot]->setOpacity(kSlotReady);
  ShrinkSlots(n_, f.shrinkSlots);
  GrowSlots(n_, f.growSlots);
  view_.ScheduleAllTouchSet(f.touchDelay);
  // A negative delay leaves the bar away, for a next step that has no rubbing.
  if (f.barDelay >= 0) view_.rubMeter.enter(SaloonView::kBarPlace, f.barDelay);
  // pad is null for a table without a pad tool, so such a table must not ask for a pad move.
  eng::Sprite* pad = c_.padTool >= 0 ? n_.tools[c_.padTool] : nullptr;
  if (f.pad == PadMove::Enter) Gen.ObjEntryEffect(pad, c_.padAt, 3, 0.5f, 0.5f, true);
  if (f.pad == PadMove::Leave) Gen.ObjExitEffect(pad, 3, 0.5f, 0.5f, true);
}

// ---- pouring, placing the clipper, clipping ----

void SpaLevel::Pour(const SpaStep& step) {
  // Takes the bottle out of the player's control at first contact; a release now finds the step
  // done and leaves the animation alone.
  view_.done[step.k] = true;
  eng::Sprite* bottle = n_.tools[step.tool];
  eng::Sprite* pad = n_.tools[c_.padTool];
  eng::Vec2 home = SaloonView::SlotHome(bottle, n_.slots[step.slot]);
  auto drop = [this, pad] {
    eng::Sprite* d = Gen.GetSprite(&view_, 1.0f, c_.dropFile, c_.dropAt, 5);
    d->runAction(eng::act::together(eng::act::moveBy(1.0, {0, -120}), eng::act::fadeOut(1.5)));
    PlayEffect("TQD_200621_DropSnd.mp3");
    if (n_.padWet) n_.padWet->runAction(eng::act::seq(eng::act::delay(1.0), eng::act::fadeIn(0.5)));
    // Counted from the start of the pour, the drop falls at 0.5 s, the pad is wet at 2.0 s, the
    // bottle is parked at 2.5 s and touches reopen at 0.5 + 2.5 = 3.0 s. Lengthening the bottle's
    // way means raising this delay too.
    view_.ScheduleAllTouchSet(2.5f);
    view_.rubMeter.enter(SaloonView::kBarPlace, 2.0f);
  };
  bottle->stopAllActions();
  bottle->runAction(eng::act::seq(
      eng::act::together(eng::act::rotateTo(0.5, -60), eng::act::moveTo(0.5, c_.bottleTipAt)), eng::act::call(drop),
      eng::act::delay(1.5), eng::act::call([this, pad] { Gen.PlayCompPar(&view_, pad->position(), true); }),
      eng::act::together(eng::act::rotateTo(0.5, 0), eng::act::moveTo(0.5, home)),
      eng::act::place(kParkPosition)));
}

void SpaLevel::PlaceClipper(const SpaStep& step) {
  view_.done[step.k] = true;
  // ClipNail counts nails from 1, so the table has to supply 1 here for clipping to start at the
  // first nail.
  view_.stepCounter = step.counterAfter;
  eng::Sprite* clipper = n_.tools[step.tool];
  eng::Vec2 first = n_.nailPoints[0]->position();
  clipper->runAction(eng::act::seq(
      eng::act::together(eng::act::rotateTo(0.5, 90), eng::act::moveTo(0.5, c_.clipperPlacedAt)),
      eng::act::call([this, first] {
        Gen.PlayCompPar(&view_, first, true);
        view_.ScheduleAllTouchSet(0.7f);
      })));
}

void SpaLevel::ClipNail() {
  const SpaStep* step = ActiveStep();
  int n = view_.stepCounter;
  // A counter outside 1 to kNails would index past the nail arrays, so the tap is dropped before
  // anything is locked.
  if (!step || n < 1 || n > kNails) return;
  int nail = n - 1;
  view_.touchLock = true;
  PlayEffect("Tap Button.mp3");
  Gen.ClearInstruction(&view_);
  n_.nailLayers[nail][kLongNail]->setVisible(false);
  PlayEffect("TQD_200621_PlukerSnd.mp3");

  eng::Vec2 at = n_.nailPoints[nail]->position();
  eng::Sprite* piece = Gen.GetSprite(&view_, 1.0f, FormatName(c_.fallingNail, NailOnLimb(nail)), {at.x, at.y - c_.fallingNailDrop}, 5);
  piece->runAction(eng::act::seq(
      eng::act::together(eng::act::jumpBy(0.8, {0, -100}, 100, 1), eng::act::rotateBy(0.8, 360)), eng::act::hide()));

  eng::Sprite* clipper = n_.tools[step->tool];
  clipper->runAction(eng::act::seq(
      eng::act::animate({{"TQD_200621_V51UseTool6An2.png", "TQD_200621_V51UseTool6An1.png"}, 0.2, 1, false}),
      eng::act::delay(0.5), eng::act::call([this, n, clipper] {
        // The last nail has no successor to move to, and its end leads to the colours.
        if (n == kNails) {
          FinishClipping();
          return;
        }
        view_.stepCounter = n + 1;
        view_.ScheduleAllTouchSet(0.5f);
        // n counts from 1 and the arrays from 0, so n is already the next nail's index. After the
        // fifth nail, next is 5, which lies on limb 1 and takes clipperDx[1].
        int next = n;  // index of nail n + 1
        eng::Vec2 pt = n_.nailPoints[next]->position();
        eng::Vec2 to{pt.x + c_.clipperDx[LimbOfNail(next)],
                     pt.y + c_.clipperDy + c_.clipperPerNail * NailOnLimb(next)};
        clipper->runAction(eng::act::moveTo(0.5, to));
      })));
}

void SpaLevel::FinishClipping() {
  const SpaStep* step = ActiveStep();
  view_.done[step->k] = true;
  view_.stepCounter = 0;
  view_.selectedCategory = 0;
  eng::Sprite* clipper = n_.tools[step->tool];
  // The clip step has no slot of its own, so the clipper goes home to the slot of the step with k
  // one lower; without such a step the last slot is used.
  const SpaStep* placing = StepOf(step->k - 1);
  eng::Vec2 home = SaloonView::SlotHome(clipper, n_.slots[placing ? placing->slot : kSlots]);
  eng::ActionPtr move = eng::act::moveTo(0.5, home);
  if (c_.clipperTurnsHome) move = eng::act::together(std::move(move), eng::act::rotateTo(0.5, 0));
  clipper->runAction(eng::act::seq(std::move(move), eng::act::place(kParkPosition), eng::act::call([this] {
    // The list waits 0.5 s, the time the slots need to shrink away. touchLock stays set from the
    // last clip, but the colour buttons reach PnlBtnTouched without passing that lock, and
    // ChooseColour schedules the unlocking.
    ShrinkSlots(n_, c_.clipEndShrinkSlots);
    eng::ui::ScrollView* list = n_.colourList;
    list->runAction(eng::act::seq(eng::act::delay(0.5), eng::act::show(),
                                  eng::act::call([list] { list->scrollToTop(0.5f, true); })));
  })));
}

// ---- colours and painting ----

void SpaLevel::PnlBtnTouched(eng::ui::Button* sender, eng::ui::TouchEventType type) {
  if (type != eng::ui::TouchEventType::Ended) return;
  // Button index 0 is colour 1, which leaves 0 free to mean that none is chosen. Entries without a
  // button are skipped.
  for (size_t i = 0; i < n_.colourButtons.size(); ++i)
    if (n_.colourButtons[i] && n_.colourButtons[i] == sender) ChooseColour(static_cast<int>(i) + 1);
}

void SpaLevel::ChooseColour(int colour) {
  PlayEffect("Tap Button.mp3");
  // The pulsing has to stop before the scale is set, or it would bring the button back while a
  // nail is half painted.
  view_.doneButton->stopAllActions();
  view_.doneButton->setScale(0);
  // Must come before Brush(), which picks the brush by this value.
  view_.selectedCategory = colour;
  const PaintBrush& brush = Brush();
  eng::Sprite* tool = n_.tools[brush.tool];
  // Colour 1 uses tool picture 7, colour 2 picture 8. The art brush keeps its own picture.
  if (brush.layer == kPaint) tool->setTexture(FormatName("TQD_200621_V51UseTool%i.png", colour + 6));
  Gen.ObjEntryEffect(tool, c_.restAt, 3, 0.5f, 0, true);
  n_.colourList->setEnabled(false);
  view_.ScheduleAllTouchSet(0.5f);
  view_.rubMeter.enter(SaloonView::kBarPlace, 0);
  for (int nail = 0; nail < kNails; ++nail) {
    eng::Sprite* paint = n_.nailLayers[nail][kPaint];
    // Opacity 0 makes each nail workable again. The last plain colour stays on show because it was
    // copied to kFinalColour.
    paint->setOpacity(0);
    if (brush.layer == kPaint) paint->setTexture(FormatName(c_.nailColourFile, colour, NailOnLimb(nail)));
    // Painting the nail art again starts it afresh; otherwise no nail could be worked on.
    else if (eng::Sprite* art = n_.nailLayers[nail][kNailArt]) art->setOpacity(0);
  }
}

void SpaLevel::FinishPainting() {
  // The step is searched by kind because it is already marked done, so ActiveStep would not return
  // it.
  const SpaStep* step = nullptr;
  for (const SpaStep& s : table_.steps)
    if (s.kind == StepKind::Paint) step = &s;
  int colour = view_.selectedCategory;
  bool plain = !(c_.artColour && colour == c_.artColour);
  view_.doneButton->runAction(
      eng::act::repeatForever(eng::act::seq(scenekit::PressBounce(), eng::act::delay(1.0))));
  Gen.ObjExitEffect(ToolOf(*step), 3, 0.5f, 0, true);
  n_.colourList->setEnabled(true);
  // Clearing both flags lets the player choose another colour and paint again; DoneAction is what
  // marks the step done for good.
  view_.done[step->k] = false;
  view_.held[step->k] = false;
  // A plain colour moves to the final layer, which frees the paint layer to start again from 0. It
  // also removes any nail art, whereas painting the art leaves the base colour in place.
  if (plain) {
    for (int nail = 0; nail < kNails; ++nail) {
      n_.nailLayers[nail][kPaint]->setOpacity(0);
      eng::Sprite* final = n_.nailLayers[nail][kFinalColour];
      final->setTexture(FormatName(c_.nailColourFile, colour, NailOnLimb(nail)));
      final->setOpacity(255);
      if (eng::Sprite* art = n_.nailLayers[nail][kNailArt]) art->setOpacity(0);
    }
    n_.tools[c_.brushes[0].tool]->setTag(colour);
  }
  ShowPaintedColour(colour);
}

void SpaLevel::DoneAction() {
  n_.colourList->setEnabled(false);
  view_.dimmer->runAction(eng::act::fadeOut(0.5));
  n_.popup->runAction(eng::act::together(eng::act::call([] { PlayEffect("ZoomOut1.mp3"); }),
                                         eng::act::backIn(eng::act::scaleTo(0.5, 0))));
  ShowResult();
  view_.RunCompletionSequence();
  view_.ShowNextButtonAfter(2.0f);
  // Painting leaves touchLock set, and the next button ignores taps while it is; this unlocks
  // touches 1 s before that button appears.
  view_.ScheduleAllTouchSet(1.0f);
  // Leaves no step open, so the delayed AllTouchSet finds every step done and no tool can be
  // picked up again.
  view_.done[table_.steps.back().k] = true;
}

// ---- release ----

void SpaLevel::MoveBack() {
  // A finished step keeps its held flag, so both flags are checked to find the tool really in
  // hand. Layer opacities and stepCounter are untouched, and the player carries on from the same
  // progress after picking the tool up again.
  const SpaStep* step = nullptr;
  for (const SpaStep& s : table_.steps)
    if (view_.held[s.k] && !view_.done[s.k]) {
      step = &s;
      break;
    }
  if (!step) return;
  view_.held[step->k] = false;
  view_.ScheduleAllTouchSet(0.5f);
  if (step->sound) view_.rubMeter.stopSound();
  StopToolFx(*step);
  eng::Sprite* tool = ToolOf(*step);
  tool->stopAllActions();
  if (step->returnToSlot) view_.ReturnToSlot(tool, n_.slots[step->slot], true);
  else SendToRest(*step, tool, {});
}

// ---- hints ----

void SpaLevel::ShowHint() {
  hint::ShowFirst(&view_, *this, std::span<const hint::Row<SpaLevel>>(hints_),
                  [this](int k) { return view_.done[k]; });
}

std::vector<hint::Row<SpaLevel>> SpaLevel::BuildHints() const {
  using hint::Kind;
  std::vector<hint::Row<SpaLevel>> rows;
  rows.push_back({0, nullptr, Kind::Scale, hint::Fixed<SpaLevel>(c_.openHint.x, c_.openHint.y)});
  for (const SpaStep& s : table_.steps) {
    switch (s.hint) {
      case HintFrom::Clipper: rows.push_back({s.k, nullptr, Kind::Scale, {ToolAt, s.tool}}); break;
      case HintFrom::Slot:
        // Slots and limbs are both children of the pop-up, so this hint is given the pop-up as its
        // parent; the other rows use positions in the view.
        rows.push_back({s.k, nullptr, Kind::Move, {SlotAt, s.slot}, {LimbToWork, s.k}, {}, Popup});
        break;
      case HintFrom::Pad: rows.push_back({s.k, nullptr, Kind::Move, {ToolAt, c_.padTool}, {TargetToWork, s.k}}); break;
      case HintFrom::Point:
        rows.push_back({s.k, nullptr, Kind::Move, hint::Fixed<SpaLevel>(s.hintFrom.x, s.hintFrom.y), {TargetToWork, s.k}});
        break;
    }
  }
  return rows;
}

std::optional<eng::Vec2> SpaLevel::ToolAt(const SpaLevel& level, int tool) {
  return level.n_.tools[tool]->position();
}

std::optional<eng::Vec2> SpaLevel::SlotAt(const SpaLevel& level, int slot) {
  return level.n_.slots[slot]->position();
}

std::optional<eng::Vec2> SpaLevel::LimbToWork(const SpaLevel& level, int k) {
  const int limb = level.FirstWorkable(*level.StepOf(k));
  // With no limb left to work, -1 falls back to the last limb, so there is still a valid position.
  return level.n_.limbs[limb < 0 ? kLimbs - 1 : limb]->position();
}

std::optional<eng::Vec2> SpaLevel::TargetToWork(const SpaLevel& level, int k) {
  const SpaStep& step = *level.StepOf(k);
  if (step.targets != Targets::Nails) return level.Target(step, 0)->position();
  const int nail = level.FirstWorkable(step);
  // No workable nail means there is no place to point at, as when painting is open but no colour
  // has been started on.
  if (nail < 0) return std::nullopt;
  return level.n_.nailPoints[nail]->position();
}

eng::Node* SpaLevel::Popup(const SpaLevel& level) { return level.n_.popup; }

// ---- builders ----

eng::Sprite* SpaLevel::AddLayer(eng::Node* parent, const std::string& file, int z, int opacity) {
  return Gen.GetSprite(parent, 1.0f, file, Gen.GetCenter(parent), z, opacity);
}

void SpaLevel::BuildNailPoints(const std::array<eng::Vec2, kNails>& points) {
  // These markers belong to the view, not to the pop-up's limbs, so their points must match where
  // the nails appear once the pop-up is open.
  for (int i = 0; i < kNails; ++i) n_.nailPoints[i] = Gen.GetSprite(&view_, 0.7f, "CloseNormal.png", points[i], -5);
}

void SpaLevel::BuildHitAreas(const char* file, eng::Vec2 first, eng::Vec2 second) {
  n_.hitAreas[0] = Gen.GetSprite(&view_, 1.0f, file, first, -5);
  n_.hitAreas[1] = Gen.GetSprite(&view_, 1.0f, file, second, -5);
  n_.hitAreas[1]->setFlippedX(true);
}

void SpaLevel::BuildColourList(const char* buttonFile, int firstButton, int count, float innerHeight,
                               float firstY) {
  auto list = eng::ui::ScrollView::create();
  list->setScrollBarEnabled(false);
  list->setViewSize({115, 470});
  list->setInnerContainerSize({115, innerHeight});
  list->setPosition(728, 34);
  n_.colourList = n_.popup->addChild(std::move(list));
  for (int i = 0; i < count; ++i) {
    auto button = eng::ui::Button::create(FormatName(buttonFile, firstButton + i));
    // 57.5 is half the width of 115, and each button sits 150 below the one before, so the third
    // is 300 under firstY.
    button->setPosition(57.5f, firstY - 150.0f * i);
    button->addTouchEventListener(
        [this](eng::ui::Button* b, eng::ui::TouchEventType t) { view_.PnlBtnTouched(b, t); });
    n_.colourButtons[i] = n_.colourList->innerContainer()->addChild(std::move(button));
  }
  n_.colourList->setVisible(false);
  // Starting at the bottom lets FinishClipping reveal the list by scrolling through it to the top.
  n_.colourList->jumpToBottom();
}

void SpaLevel::BuildLimbs(const char* file, const std::array<eng::Vec2, kLimbs>& at,
                          std::span<const LimbLayerSpec> layers, std::span<const NailLayerSpec> nailLayers) {
  for (int h = 0; h < kLimbs; ++h) {
    eng::Sprite* limb = Gen.GetSprite(n_.popup, 1.0f, file, at[h]);
    n_.limbs[h] = limb;
    for (const LimbLayerSpec& l : layers) n_.limbLayers[h][l.layer] = AddLayer(limb, l.file, 0, l.opacity);
    for (const NailLayerSpec& l : nailLayers)
      for (int m = 1; m <= kNailsPerLimb; ++m)
        n_.nailLayers[h * kNailsPerLimb + m - 1][l.layer] = AddLayer(limb, FormatName(l.file, m), l.z, l.opacity);
  }
  // Mirrors the second limb together with its layers, which are its children, so both limbs share
  // one set of pictures.
  n_.limbs[1]->setScaleX(-1);
}

void SpaLevel::BuildSlots(const char* fileFormat, std::span<const SlotSpec, kSlots> specs) {
  for (int s = 1; s <= kSlots; ++s) {
    // Specs count from 0 and slots from 1; the same 1-based number goes into the file name.
    const SlotSpec& spec = specs[s - 1];
    n_.slots[s] = Gen.GetSprite(n_.popup, spec.scale, FormatName(fileFormat, s), spec.at);
    n_.slots[s]->setOpacity(spec.opacity);
  }
}

void SpaLevel::BuildTools(std::span<const char* const> files, int shower) {
  // A file's place in the list is the index by which steps find the tool, so the list must follow
  // the table's tool order.
  for (size_t t = 0; t < files.size(); ++t)
    n_.tools[t] = Gen.GetSprite(&view_, 1.0f, files[t], kParkPosition, 5);
  auto particles = eng::ParticleSystem::create("TQD_200621_ShowerPar.plist");
  particles->setPosition(30, 110);
  // As a child of the tool the spray moves along with it; it is stopped at once and waits for
  // StartToolFx.
  n_.shower = n_.tools[shower]->addChild(std::move(particles));
  n_.shower->stopSystem();
}

void SpaLevel::BuildWater(eng::Vec2 first, eng::Vec2 second) {
  eng::Vec2 at[kLimbs] = {first, second};
  for (int i = 0; i < kLimbs; ++i) {
    auto water = eng::ParticleSystem::create("TQD_200621_HandWater.plist");
    water->setPosition(at[i]);
    // Hidden until a limb is finished by a step that shows water, and hidden again by the step
    // that dries it.
    water->setVisible(false);
    n_.water[i] = view_.addChild(std::move(water), 3);
  }
}

}  // namespace salon
