/*
 * Runs the scene that the dishes share: it builds the backdrop, girl, table and buttons, creates
 * the dish found under RSCENENO and works through that dish's step table. A touch goes through
 * Grab and Drag, then ends in Drop when the dish reports contact or in moveBack when the finger
 * lifts first. The first step whose done flag is 0 is the current one. touchLock blocks new grabs
 * from the moment of a grab until AllTouchSet clears it, so whatever follows a grab has to lead
 * there. held_ is the tool under the finger, and clearing it ends the drag.
 */
#include "game/games/cooking/food_dish.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/core/random.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton_node.h"
#include "game/shell/format_name.h"
#include "game/shell/globals.h"
#include "game/shell/scene_kit.h"
#include "game/toolkit/generator.h"
#include "game/toolkit/tool_drag.h"

using cooking::Grab;
using cooking::Look;
using cooking::Shadow;
using cooking::Spot;
using eng::Vec2;
namespace act = eng::act;

namespace {

// sign is the direction of the first drift, 1 for right and -1 for left.
struct Cloud {
  Vec2 at;
  float sign;
};
constexpr Cloud kClouds[] = {{{58, 629}, 1}, {{133, 720}, -1}, {{824, 723}, 1}, {{455, 666}, -1}, {{949, 604}, 1}};

// Slots of the shared girl skeleton that belong to other activities.
struct SlotGroup {
  const char* prefix;
  int count;  // 0: the prefix is the whole name
};
constexpr SlotGroup kHiddenSlots[] = {{"Cream_", 3}, {"Lobster_", 3}, {"Res_", 3}, {"G", 4},     {"B", 3},
                                      {"ANIMAL_", 2}, {"CHEKO", 0},   {"GERMS", 0}, {"MUD_1", 0}, {"MUD_3", 0},
                                      {"WATER", 0},   {"RED-SKIN", 0}};

// CharAnimation picks an index with the fixed bounds 0 and 3, so a change in the number of names
// needs new bounds there.
constexpr const char* kIdleGlances[] = {"Look_down", "Look_left", "Look_right", "Random"};
constexpr const char* kIdleTail[] = {"Idle_eb_happy", "Idle_happy", "Idle_eb_happy"};
// A girl without animations would otherwise reschedule her idle loop every frame.
constexpr float kShortestIdleLoop = 1.0f;

constexpr int kWaterFrames = 16;

// A spot without a reference and with offset (0, 0) counts as unset, so a burst exactly at the
// origin can't be asked for that way.
bool IsSet(const Spot& s) { return s.ref != cooking::kNoRef || s.at != Vec2{}; }

}  // namespace

std::unique_ptr<eng::Scene> FoodDish::createScene() { return scenekit::CreateScene<FoodDish>(); }

Vec2 FoodDish::ScreenCentre() {
  const eng::Size visible = eng::Director::get().visibleSize();
  return {visible.width * 0.5f, visible.height * 0.5f};
}

bool FoodDish::init() {
  if (!eng::Layer::init()) return false;
  scenekit::BeginMiniGame(this, scenekit::HandlersOf(this), scenekit::RewardListener::Clear);
  // Grabs stay locked until the dish's start delay has passed; with no dish for RSCENENO nothing
  // here unlocks them.
  touchLock = 1;
  BuildBackdrop();
  BuildGirl();
  table_ = Gen.GetSprite(this, 1, "TQD_200621_V21Table.png", ScreenCentre());
  const tooldrag::Probes probes = tooldrag::AddProbes(this);
  dragProbe_ = probes.small;
  dragProbeLarge_ = probes.large;
  BuildButtons();
  if (cooking::DishFactory make = cooking::Dishes::find(RSCENENO)) {
    dish_ = make(*this);
    dish_->Build();
    ScheduleAllTouchSet(dish_->StartDelay());
  }
  scheduleOnce([this](float) { CharAnimation(); }, "CharAnimation", 1.0);
  return true;
}

// ---- shared elements ----

void FoodDish::BuildBackdrop() {
  const Vec2 centre = ScreenCentre();
  Gen.GetSprite(this, 1, "TQD_200621_V21Sky.png", centre);
  eng::Sprite* water = Gen.GetSprite(this, 1, "TQD_200621_V21WaterAn1.png", centre);
  eng::FrameAnimation waves;
  waves.frames = FrameNames("TQD_200621_V21WaterAn%i.png", kWaterFrames);
  waves.delayPerFrame = 0.1;
  water->runAction(act::repeatForever(act::animate(std::move(waves))));
  for (const Cloud& c : kClouds) {
    eng::Sprite* cloud = Gen.GetSprite(this, 1, "TQD_200621_V21Cloud.png", c.at);
    const float s = c.sign;
    // The moves of 10, -20 and 10 add up to 0, so the cloud ends each round where it began and
    // doesn't wander off.
    cloud->runAction(act::repeatForever(
        act::seq(act::moveBy(1, {10 * s, 0}), act::moveBy(2, {-20 * s, 0}), act::moveBy(1, {10 * s, 0}))));
  }
  Gen.GetSprite(this, 1, "TQD_200621_V21BG.png", centre);
}

void FoodDish::BuildGirl() {
  girl_ = Gen.GetSpineAnimation(this, 1.5f, "Girl", {512, -300}, "Idle_happy");
  if (!girl_) return;
  for (const SlotGroup& g : kHiddenSlots) {
    // A numbered group runs from 1 to count, such as Cream_1 to Cream_3; a count of 0 gives a
    // single pass that uses the prefix alone.
    for (int i = g.count == 0 ? 0 : 1; i <= g.count; ++i) {
      const std::string name = g.count == 0 ? g.prefix : g.prefix + std::to_string(i);
      if (eng::SkeletonSlot* slot = girl_->findSlot(name)) slot->setAlpha(0);
    }
  }
}

void FoodDish::BuildButtons() {
  const scenekit::MiniGameButtons buttons = scenekit::AddMiniGameButtons(this);
  levelButton_ = buttons.level;
  moreGamesButton_ = buttons.moreGames;
  nextButton_ = buttons.next;
}

// ---- the girl ----

void FoodDish::CharAnimation() {
  if (!girl_) return;
  float total = 0;
  if (eng::TrackEntry* e = girl_->setAnimation(1, kIdleGlances[eng::randomInt(0, 3)], false)) total += e->animationEnd();
  for (const char* name : kIdleTail)
    if (eng::TrackEntry* e = girl_->addAnimation(1, name, false, 0)) total += e->animationEnd();
  // The glance and the three queued animations play one after another, so the sum of their lengths
  // is the time until the next round.
  scheduleOnce([this](float) { CharAnimation(); }, "CharAnimation", std::max(total, kShortestIdleLoop));
}

// The idle loop, its first start and the return from a laugh share this key, so one call cancels
// whichever is waiting. Animations already queued on the girl are left alone.
void FoodDish::StopIdleLoop() { unschedule("CharAnimation"); }

void FoodDish::LaughThenIdle() {
  float laugh = kShortestIdleLoop;
  if (girl_)
    if (eng::TrackEntry* e = girl_->setAnimation(1, "Laugh", false)) laugh = std::max(e->animationEnd(), laugh);
  scheduleOnce([this](float) { CharAnimation(); }, "CharAnimation", laugh);
}

// ---- completion ----

void FoodDish::Burst(Vec2 at) { Gen.PlayCompPar(this, at, true); }

// A later serving finds the button already pulsing and leaves it so.
void FoodDish::ShowNextButtonLater() {
  if (nextButton_ && nextButton_->position() == kParkPosition) scenekit::ShowNextButton(nextButton_, 2.0);
}

void FoodDish::CheerAndParticles() { scenekit::PlayCompletion(this, scenekit::Completion{}); }

void FoodDish::CompletionShow() {
  LaughThenIdle();
  ShowNextButtonLater();
  CheerAndParticles();
}

// ---- buttons and keys ----

bool FoodDish::PressLevel(Vec2 p) {
  // A button that isn't fully opaque takes no press, and the touch goes on to the next button and
  // then to Grab.
  if (!levelButton_ || levelButton_->opacity() != 255 || !levelButton_->boundingBox().containsPoint(p)) return false;
  return scenekit::TapLevelButton(levelButton_);
}

bool FoodDish::PressNext(Vec2 p) {
  if (!nextButton_ || nextButton_->opacity() != 255 || !nextButton_->boundingBox().containsPoint(p)) return false;
  // With leaving set, the touch handlers do nothing and a pending AllTouchSet neither unlocks
  // grabs nor shows a hint.
  touchLock = leaving = 1;
  return scenekit::TapNextButton(this, nextButton_, [this] {
    loopSound.stop();
  });
}

void FoodDish::onKeyReleased(int code) {
  scenekit::MiniGameBackKey(code);
}

// ---- touches ----

bool FoodDish::onTouchBegan(eng::Touch* touch) {
  if (leaving) return true;
  const Vec2 p = convertToNodeSpace(touch->getLocation());
  if (PressLevel(p) || PressNext(p)) return true;
  Grab(p);
  return true;
}

void FoodDish::onTouchMoved(eng::Touch* touch) {
  if (leaving) return;
  Drag(convertToNodeSpace(touch->getLocation()));
}

void FoodDish::onTouchEnded(eng::Touch* /*touch*/) {
  if (leaving) return;
  // A lock of 0 means nothing was grabbed. The flag lets one lift through per unlock, and
  // AllTouchSet clears lock and flag together. After a Drop no tool is held, so moveBack returns
  // at once.
  if (touchLock == 1 && stepFlags[kReturningFlag] == 0) {
    stepFlags[kReturningFlag] = 1;
    moveBack();
  }
}

// ---- the step machine ----

void FoodDish::ClearSteps(int first, int last) {
  // Both ends are included, so (0, 0) clears one step. A last beyond the table is cut off at
  // kMaxSteps, but first must not be negative.
  for (int k = first; k <= last && k < kMaxSteps; ++k) taken(k) = done(k) = 0;
}

int FoodDish::NextStep() const {
  if (!dish_) return -1;
  // The taken flags fill the first kMaxSteps entries of stepFlags and the done flags follow them.
  // With steps 0 and 1 done and step 2 not, the result is 2; with every step done it is -1.
  const int n = std::min<int>(int(dish_->Steps().size()), kMaxSteps);
  for (int k = 0; k < n; ++k)
    if (stepFlags[k + kMaxSteps] == 0) return k;
  return -1;
}

int FoodDish::HeldStep() const {
  const int k = NextStep();
  return k >= 0 && stepFlags[k] == 1 && held_ ? k : -1;
}

// The result is a base plus an offset. kStartPos takes the position saved by Grab, kNoRef leaves
// spot.at as the position itself, and other references are asked of the dish. It is empty when the
// dish can't place the reference, so callers need a fallback.
std::optional<Vec2> FoodDish::Locate(const Spot& spot) {
  Vec2 base;
  if (spot.ref == cooking::kStartPos) {
    base = startPos;
  } else if (spot.ref != cooking::kNoRef) {
    std::optional<Vec2> at = dish_ ? dish_->Locate(spot.ref) : std::nullopt;
    if (!at) return std::nullopt;
    base = *at;
  }
  Vec2 p = base + spot.at;
  if (spot.plusToolPos) p.x += float(ToolPosI5);
  return p;
}

// A null texture, kKeepZ, Shadow::Keep or tilts being false each leaves that property as it is.
void FoodDish::ApplyLook(eng::Node* tool, const Look& look) {
  if (look.texture)
    if (auto* sprite = dynamic_cast<eng::Sprite*>(tool)) sprite->setTexture(look.texture);
  if (look.z != cooking::kKeepZ) tool->setLocalZOrder(look.z);
  if (look.shadow != Shadow::Keep)
    if (eng::Node* shadow = dish_->ShadowOf(tool)) shadow->setVisible(look.shadow == Shadow::Show);
  if (look.tilts) tool->runAction(act::rotateTo(0.25, look.tilt));
}

void FoodDish::Grab(Vec2 p) {
  if (touchLock) return;
  const int k = NextStep();
  if (k < 0 || taken(k)) return;
  const cooking::Step& s = dish_->Steps()[k];
  eng::Node* tool = nullptr;
  if (s.grab == Grab::TapRect) {
    if (!s.tapRect.containsPoint(p)) return;
  } else {
    tool = dish_->Pick(k, p);
    if (!tool) return;
  }
  // Locked at once, so a second touch can't grab another tool.
  touchLock = 1;
  Gen.ClearInstruction(this);
  PlayEffect("Tap Button.mp3");
  // Nothing here unlocks after a tap, so the dish has to see to it from its reaction. Without
  // tapSetsDone the step stays current until something else marks it done.
  if (s.grab != Grab::Drag) {
    if (s.tapSetsDone) done(k) = 1;
    dish_->React(s.tapReaction);
    return;
  }
  taken(k) = 1;
  held_ = tool;
  // Saved before FollowFinger moves the tool. If savesStart is false, startPos keeps its earlier
  // value, so such a step needs a home spot of its own, as the wish dish has with its tray.
  if (s.savesStart) startPos = tool->position();
  ApplyLook(tool, s.held);
  tooldrag::FollowFinger(tool, p, s.toolOffset, nullptr, {});
  dish_->React(s.grabReaction);
}

void FoodDish::Drag(Vec2 p) {
  const int k = HeldStep();
  if (k < 0) return;
  const cooking::Step& s = dish_->Steps()[k];
  eng::Node* probe = s.largeProbe ? dragProbeLarge_ : dragProbe_;
  // The probe moves before Reached is asked, so contact is tested at the finger's new place.
  tooldrag::FollowFinger(held_, p, s.toolOffset, probe, s.probeOffset);
  if (dish_->Reached(k, probe, held_)) Drop(k, held_);
}

void FoodDish::Drop(int k, eng::Node* tool) {
  const cooking::Step& s = dish_->Steps()[k];
  // Done and held_ are set before the reaction runs. Later moves then find no held step, and a
  // reaction that calls ClearSteps isn't overwritten.
  done(k) = 1;
  held_ = nullptr;
  dish_->React(s.contactReaction);
  std::vector<eng::ActionPtr> script;
  for (const cooking::Leg& leg : s.legs) {
    if (leg.moves) {
      // Targets are located now, after the contact reaction but before those of the legs, so an
      // itemIndex changed by a leg doesn't shift later targets. A target that can't be located
      // becomes the point where the tool was dropped.
      const Vec2 to = Locate(leg.to).value_or(tool->position());
      eng::ActionPtr move = act::moveTo(leg.seconds, to);
      if (leg.turns) move = act::together(std::move(move), act::rotateTo(leg.seconds, leg.turnTo));
      if (leg.scales) move = act::together(std::move(move), act::scaleTo(leg.seconds, leg.scaleTo));
      script.push_back(std::move(move));
    }
    if (leg.after != cooking::AfterMove::Stay) {
      const bool park = leg.after == cooking::AfterMove::Park || leg.after == cooking::AfterMove::ParkHidden;
      const bool hide = leg.after == cooking::AfterMove::Hide || leg.after == cooking::AfterMove::ParkHidden;
      // The tool is captured by itself because held_ is already null when this runs.
      script.push_back(act::call([tool, park, hide] {
        if (park) tooldrag::Park(tool);
        if (hide) tool->setVisible(false);
      }));
    }
    // Runs after the leg's move and any parking or hiding, and before its hold. Reaction 0 means
    // none.
    if (leg.reaction) script.push_back(act::call([this, r = leg.reaction] { dish_->React(r); }));
    if (leg.hold > 0) script.push_back(act::delay(leg.hold));
  }
  if (IsSet(s.burstAt))
    script.push_back(act::call([this, at = s.burstAt] {
      // Unlike the legs' targets, the burst is located only when the script gets here, so it sees
      // what the reactions changed.
      if (std::optional<Vec2> p = Locate(at)) Burst(*p);
    }));
  // A negative value schedules nothing and leaves it to the reactions to reopen touches.
  if (s.allTouchSetAfter >= 0) script.push_back(act::call([this, d = s.allTouchSetAfter] { ScheduleAllTouchSet(d); }));
  if (!script.empty()) tool->runAction(act::sequence(std::move(script)));
}

void FoodDish::moveBack() {
  const int k = HeldStep();
  if (k < 0) return;
  const cooking::Step& s = dish_->Steps()[k];
  // The rested callback keeps this reference, so the table behind Steps() must outlive the trip
  // home; the wish dish's constexpr table does.
  const cooking::Home& home = s.home;
  // The step was not done, so clearing taken lets the same step be grabbed again.
  taken(k) = 0;
  eng::Node* tool = held_;
  held_ = nullptr;
  ScheduleAllTouchSet(tooldrag::kReturnSeconds);
  const Vec2 to = home.toStart ? startPos : Locate(home.spot).value_or(startPos);
  tooldrag::SendHome(tool, {.home = to,
                            .stopActionsFirst = home.stopActions,
                            .rotateBack = home.turnsBack,
                            .rested = [this, tool, &home] {
                              ApplyLook(tool, home.rest);
                              dish_->React(home.reaction);
                            }});
}

void FoodDish::ScheduleAllTouchSet(double delay) {
  scheduleOnce([this](float) { AllTouchSet(); }, "AllTouchSet", delay);
}

void FoodDish::AllTouchSet() {
  if (leaving) return;
  const int k = NextStep();
  // With all steps done there is no hint; touches still open, but Grab finds no step and returns.
  if (k >= 0) ShowHint(k);
  touchLock = 0;
  stepFlags[kReturningFlag] = 0;
}

void FoodDish::ShowHint(int k) {
  const auto hints = dish_->Hints();
  // Hints are matched to steps by index, so a step beyond the end of the table simply gets none.
  if (k >= int(hints.size())) return;
  hint::ShowFirst(this, *this, hints.subspan(k, 1), [](int) { return false; }, {.clearFirst = true});
}

// Locating a spot resolves the dish's references; it changes nothing in the scene.
std::optional<Vec2> cooking::HintSpotAt(const FoodDish& scene, Ref ref) {
  return const_cast<FoodDish&>(scene).Locate({ref, {}, false});
}

std::optional<Vec2> cooking::HintSpotAtPlusToolPos(const FoodDish& scene, Ref ref) {
  // The same place as HintSpotAt, with x shifted by ToolPosI5.
  return const_cast<FoodDish&>(scene).Locate({ref, {}, true});
}
