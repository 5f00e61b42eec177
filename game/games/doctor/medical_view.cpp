#include "game/games/doctor/medical_view.h"

#include "engine/audio/audio.h"
#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/core/random.h"
#include "game/shell/globals.h"
#include "game/toolkit/generator.h"
#include "game/shell/scene_kit.h"
#include "game/toolkit/tool_drag.h"

using namespace eng;

namespace {


struct CloudSpec {
  Vec2 pos;
  float scale;
  int opacity;
  float step;  // x moved every 0.2 s
};
constexpr CloudSpec kClouds[5] = {
    {{100, 620}, 0.7f, 150, 3}, {{995, 620}, 0.7f, 150, 3}, {{750, 720}, 1.0f, 255, 5},
    {{500, 620}, 0.7f, 150, 3}, {{200, 720}, 1.0f, 255, 5},
};
constexpr float kCloudWrapX = 1300;
constexpr float kCloudRestartX = -300;

constexpr const char* kIdleLooks[4] = {"Look_down", "Look_left", "Look_right", "Random"};

}  // namespace

MedicalView::MedicalView() = default;
MedicalView::~MedicalView() = default;

std::unique_ptr<Scene> MedicalView::createScene() { return scenekit::CreateScene<MedicalView>(); }

bool MedicalView::init() {
  if (!Layer::init()) return false;
  // The common head hides the icon ad and clears the reward listener first.
  scenekit::BeginMiniGame(this, scenekit::HandlersOf(this), scenekit::RewardListener::Clear);
  touchLock = true;

  buildBackdrop();
  buildGirl();
  buildButtons();

  if (doctor::SubLevelFactory make = doctor::SubLevels::find(RSCENENO)) {
    subLevel_ = make();
    subLevel_->build(*this);
  } else {
    scheduleAllTouchSet(1.0);
  }
  schedule([this](float dt) { CloudAnimation(dt); }, "CloudAnimation", 0);
  scheduleOnce([this](float) { CharAnimation(); }, "CharAnimation", 1.0);
  return true;
}

void MedicalView::buildBackdrop() {
  probe = Gen.GetSprite(this, 1.0f, "CloseNormal.png", kParkPosition, -200);
  probeLarge = Gen.GetSprite(this, 3.0f, "CloseNormal.png", kParkPosition, -200);
  seaside::AddBackgroundAndWater(this, 1, true, backdrop);
  for (int i = 0; i < 5; ++i) {
    const CloudSpec& c = kClouds[i];
    cloud[i + 1] = Gen.GetSprite(this, c.scale, "TQD_200621_V31Cloud.png", c.pos);
    cloud[i + 1]->setOpacity(c.opacity);
    cloud[i + 1]->runAction(act::repeatForever(act::moveBy(0.2, {c.step, 0})));
  }
  seaside::AddBird(this, 520, backdrop);
  seaside::AddTree(this, true, backdrop);
}

void MedicalView::buildGirl() { girl = Gen.GetSpineAnimation(this, 1.0f, "Girl", {512, 0}, "Idle_happy"); }

void MedicalView::buildButtons() {
  scenekit::CornerButtons corners = scenekit::AddCornerButtons(this, "UI_Level.png", scenekit::MoreGames::Parked);
  levelButton = corners.first;
  moreGamesButton = corners.moreGames;
  nextButton = scenekit::AddNextButton(this);
}

void MedicalView::CloudAnimation(float) {
  for (int i = 1; i <= 5; ++i)
    if (cloud[i]->positionX() >= kCloudWrapX) cloud[i]->setPositionX(kCloudRestartX);
}

void MedicalView::CharAnimation() {
  const int pick = randomInt(0, 3);
  float total = 0;
  if (TrackEntry* e = girl->setAnimation(1, kIdleLooks[pick], false)) total += e->animationEnd();
  for (const char* next : {"Idle_eb_happy", "Idle_happy", "Idle_eb_happy"})
    if (TrackEntry* e = girl->addAnimation(1, next, false, 0)) total += e->animationEnd();
  scheduleOnce([this](float) { CharAnimation(); }, "CharAnimation", total > 0 ? total : 1.0);
}

void MedicalView::scheduleAllTouchSet(double delay) { scenekit::ScheduleAllTouchSet(this, delay); }

Vec2 MedicalView::slotPosition(int k) const {
  return convertToNodeSpace(panel->convertToWorldSpace(slot[k]->position()));
}

Vec2 MedicalView::resolve(const doctor::HintPoint& hp) const {
  switch (hp.kind) {
    case doctor::HintPoint::Fixed: return hp.at;
    case doctor::HintPoint::Slot: return slotPosition(hp.index);
    case doctor::HintPoint::P: return P[hp.index];
    case doctor::HintPoint::Tool: return tool[hp.index]->position();
    case doctor::HintPoint::None: break;
  }
  return {};
}

void MedicalView::AllTouchSet() {
  if (subLevel_) {
    size_t count = 0;
    const doctor::HintRow* rows = subLevel_->hints(count);
    for (size_t i = 0; i < count; ++i) {
      const doctor::HintRow& r = rows[i];
      if (done[r.done]) continue;
      switch (r.kind) {
        case doctor::HintKind::Move: Gen.SetMoveInstruction(this, resolve(r.a), resolve(r.b), 0); break;
        case doctor::HintKind::DoubleMove:
          Gen.SetDoubleMoveInstruction(this, resolve(r.a), resolve(r.b), resolve(r.c), 0);
          break;
        case doctor::HintKind::Scale: Gen.SetScaleInstruction(this, resolve(r.a), 0); break;
      }
      break;
    }
  }
  touchLock = false;
  returning = 0;
}


void MedicalView::setGirlSlotAlpha(const std::string& name, float alpha) {
  if (SkeletonSlot* s = girl->findSlot(name)) s->setAlpha(alpha);
}

bool MedicalView::earlierStepsDone(int doneIndex) const {
  for (int k = 1; k < doneIndex; ++k)
    if (!done[k]) return false;
  return true;
}

Rect MedicalView::targetOf(const doctor::DragStep& s) const {
  if (s.targetP > 0) return {P[s.targetP].x - 40, P[s.targetP].y - 40, 80, 80};
  return s.target;
}

bool MedicalView::tryPick(Vec2 p) {
  if (!subLevel_ || touchLock) return false;
  size_t count = 0;
  const doctor::DragStep* steps = subLevel_->dragSteps(count);
  const Vec2 inPanel = panel->convertToNodeSpace(convertToWorldSpace(p));
  for (size_t i = 0; i < count; ++i) {
    const doctor::DragStep& s = steps[i];
    if (done[s.done] || held[s.held] || !earlierStepsDone(s.done)) continue;
    if (!slot[s.slot]->boundingBox().containsPoint(inPanel)) continue;
    PlayEffect("Tap Button.mp3");
    Gen.ClearInstruction(this);
    held[s.held] = 1;
    touchLock = true;
    slot[s.slot]->setVisible(false);
    tool[s.slot]->setPosition(p);
    return true;
  }
  return false;
}

const doctor::DragStep* MedicalView::heldStep() const {
  if (!subLevel_) return nullptr;
  size_t count = 0;
  const doctor::DragStep* steps = subLevel_->dragSteps(count);
  for (size_t i = 0; i < count; ++i)
    if (held[steps[i].held] && !done[steps[i].done]) return &steps[i];
  return nullptr;
}

bool MedicalView::onTouchBegan(Touch* t) {
  const Vec2 p = convertToNodeSpace(t->getLocation());
  if (levelButton->boundingBox().containsPoint(p) && scenekit::TapLevelButton(levelButton)) return true;
  if (nextButton->boundingBox().containsPoint(p) &&
      scenekit::TapNextButton(this, nextButton, [this] { loopSound.stop(); }))
    return true;
  if (!tryPick(p) && subLevel_) subLevel_->touchBegan(*this, p);
  return true;
}

void MedicalView::onTouchMoved(Touch* t) {
  const doctor::DragStep* s = heldStep();
  if (!s) return;
  const Vec2 p = convertToNodeSpace(t->getLocation());
  tooldrag::FollowFinger(tool[s->slot], p, s->toolOffset, probe, s->probeOffset);
  if (tooldrag::BoxMeetsRect(probe, targetOf(*s))) {
    done[s->done] = 1;
    tooldrag::Park(probe);
    s->onHit(*this);
  }
}

void MedicalView::onTouchEnded(Touch*) {
  if (touchLock && !returning) {
    returning = 1;
    moveBack();
  }
}

void MedicalView::moveBack() {
  const doctor::DragStep* s = heldStep();
  if (!s) return;
  if (s->scrubbing) loopSound.stop();
  tooldrag::Park(probe);
  returnTool(s->slot, false);
  held[s->held] = 0;
  scheduleAllTouchSet(0.5);
}

void MedicalView::returnTool(int k, bool used, std::function<void()> then) {
  Sprite* t = tool[k];
  Sprite* sl = slot[k];
  tooldrag::HomeFlight flight;
  flight.home = slotPosition(k);
  flight.rested = [t, sl, used, then] {
    tooldrag::Park(t);
    sl->setVisible(true);
    sl->setOpacity(used ? 128 : 255);
    if (then) then();
  };
  tooldrag::SendHome(t, std::move(flight));
}

void MedicalView::runCompletionSequence() {
  scenekit::Completion c;
  c.next = nextButton;
  scenekit::PlayCompletion(this, c);
}

void MedicalView::onKeyReleased(int key) { scenekit::MiniGameBackKey(key); }
