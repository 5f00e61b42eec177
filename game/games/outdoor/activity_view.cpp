#include "game/games/outdoor/activity_view.h"


#include "engine/audio/audio.h"
#include "engine/core/action.h"
#include "engine/core/director.h"
#include "game/shell/globals.h"
#include "game/shell/scene_kit.h"
#include "game/toolkit/generator.h"
#include "game/toolkit/tool_drag.h"

using namespace eng;

namespace {

constexpr int kBoatStage = 3;

// Each cloud sways: by +dx in 1 s, back by 2 dx in 2 s, by +dx in 1 s, forever.
struct CloudSpec {
  Vec2 pos;
  float dx;
};
constexpr CloudSpec kClouds[5] = {
    {{58, 629}, 10}, {{133, 720}, -10}, {{824, 723}, 10}, {{455, 666}, -10}, {{949, 604}, 10},
};

}  // namespace

ActivityView::ActivityView() = default;
ActivityView::~ActivityView() = default;

std::unique_ptr<Scene> ActivityView::createScene() { return scenekit::CreateScene<ActivityView>(); }

bool ActivityView::init() {
  if (!Layer::init()) return false;
  // The common head hides the icon ad and clears the reward listener first.
  scenekit::BeginMiniGame(this, scenekit::HandlersOf(this), scenekit::RewardListener::Clear);
  touchLock = true;

  buildBackdrop();
  buildButtons();
  if (outdoor::StageFactory make = outdoor::Stages::find(RSCENENO)) {
    stage_ = make();
    stage_->build(*this);
  } else {
    scheduleAllTouchSet(1.0);
  }
  buildRewardPopup();
  return true;
}

void ActivityView::buildBackdrop() {
  probe = Gen.GetSprite(this, 1.0f, "CloseNormal.png", kParkPosition, -200);
  probeLarge = Gen.GetSprite(this, 3.0f, "CloseNormal.png", kParkPosition, -200);
  const bool boat = RSCENENO == kBoatStage;
  seaside::AddBackgroundAndWater(this, boat ? 3 : 1, false, backdrop);
  for (int i = 0; i < 5; ++i) {
    const CloudSpec& c = kClouds[i];
    cloud[i + 1] = Gen.GetSprite(this, 1.0f, "TQD_200621_V31Cloud.png", c.pos);
    cloud[i + 1]->runAction(act::repeatForever(
        act::seq(act::moveBy(1.0, {c.dx, 0}), act::moveBy(2.0, {-2 * c.dx, 0}), act::moveBy(1.0, {c.dx, 0}))));
  }
  seaside::AddBird(this, boat ? 300 : 520, backdrop);
  seaside::AddTree(this, false, backdrop);
  if (boat) backdrop.tree->setPosition(kParkPosition);
}

void ActivityView::buildButtons() {
  scenekit::CornerButtons corners = scenekit::AddCornerButtons(this, "UI_Level.png", scenekit::MoreGames::Parked);
  levelButton = corners.first;
  moreGamesButton = corners.moreGames;
  nextButton = scenekit::AddNextButton(this);
}

void ActivityView::buildRewardPopup() {
  rewardlock::Config c;
  c.offset = 100;
  c.keyFormat = "ActivityView_key_%d_%d";
  c.popupPosition = backdrop.background->position();
  c.onOpening = [this] {
    if (stage_) stage_->rewardPopupOpening(*this);
  };
  c.onClosed = [this] {
    if (stage_) stage_->rewardPopupClosed(*this);
  };
  rewardLock.build(this, this, std::move(c));
  rewardLock.refreshBadges();
}

void ActivityView::scheduleAllTouchSet(double delay) { scenekit::ScheduleAllTouchSet(this, delay); }

void ActivityView::AllTouchSet() {
  if (leaving) return;
  bool shown = false;
  if (stage_) {
    for (const outdoor::HintRow& r : stage_->hints()) {
      if (done[r.done] || (r.when && !r.when(*this))) continue;
      showHint(r);
      shown = true;
      break;
    }
    if (!shown) stage_->noHint(*this);
  }
  touchLock = false;
  returning = 0;
}

void ActivityView::showHint(const outdoor::HintRow& r) {
  auto at = [this](const outdoor::HintPoint& hp) { return hp.at ? hp.at(*this, hp.arg) : Vec2{}; };
  switch (r.kind) {
    case outdoor::HintKind::Move: Gen.SetMoveInstruction(this, at(r.a), at(r.b), 0); break;
    case outdoor::HintKind::DoubleMove: Gen.SetDoubleMoveInstruction(this, at(r.a), at(r.b), at(r.c), 0); break;
    case outdoor::HintKind::Scale: Gen.SetScaleInstruction(this, at(r.a), 0); break;
  }
}

bool ActivityView::tapButtons(Vec2 p) {
  if (levelButton->boundingBox().containsPoint(p) && scenekit::TapLevelButton(levelButton)) return true;
  return nextButton->boundingBox().containsPoint(p) && scenekit::TapNextButton(this, nextButton, [this] {
           leaving = true;
           loopSound.stop();
         });
}

bool ActivityView::earlierStepsDone(int doneIndex) const {
  for (int k = 1; k < doneIndex; ++k)
    if (!done[k]) return false;
  return true;
}

bool ActivityView::tryPick(Vec2 p) {
  if (!stage_) return false;
  for (const outdoor::DragStep& s : stage_->dragSteps()) {
    if (done[s.done] || held[s.held] || !earlierStepsDone(s.done)) continue;
    Sprite* t = tool[s.tool];
    if (!t || !t->boundingBox().containsPoint(p)) continue;
    PlayEffect("Tap Button.mp3");
    Gen.ClearInstruction(this);
    held[s.held] = 1;
    touchLock = true;
    savedPosition = t->position();
    if (s.heldImage) t->setTexture(s.heldImage);
    t->setPosition(p);
    return true;
  }
  return false;
}

const outdoor::DragStep* ActivityView::heldStep() const {
  if (!stage_) return nullptr;
  for (const outdoor::DragStep& s : stage_->dragSteps())
    if (held[s.held] && !done[s.done]) return &s;
  return nullptr;
}

bool ActivityView::onTouchBegan(Touch* t) {
  if (leaving) return true;
  // While the reward pop-up is not closed it takes every touch.
  if (rewardLock.handleTouch(t->getLocation())) return true;
  const Vec2 p = convertToNodeSpace(t->getLocation());
  if (tapButtons(p) || touchLock) return true;
  if (!tryPick(p) && stage_) stage_->touchBegan(*this, p);
  return true;
}

void ActivityView::onTouchMoved(Touch* t) {
  const outdoor::DragStep* s = heldStep();
  if (!s) return;
  const Vec2 p = convertToNodeSpace(t->getLocation());
  tooldrag::FollowFinger(tool[s->tool], p, s->toolOffset, probe, s->probeOffset);
  if (s->moved) {
    s->moved(*this, *s);
  } else if (s->target && tooldrag::BoxMeetsRect(probe, s->target(*this))) {
    done[s->done] = 1;
    tooldrag::Park(probe);
    if (s->onHit) s->onHit(*this, *s);
  }
}

void ActivityView::onTouchEnded(Touch*) {
  if (touchLock && !returning) {
    returning = 1;
    moveBack();
  }
}

void ActivityView::moveBack() {
  const outdoor::DragStep* s = heldStep();
  if (!s) return;
  held[s->held] = 0;
  tooldrag::Park(probe);
  if (s->putBack) s->putBack(*this, *s);
  sendToolHome(s->tool, s->restImage);
  scheduleAllTouchSet(0.5);
}

void ActivityView::sendToolHome(int k, const char* restImage, std::function<void()> then) {
  Sprite* t = tool[k];
  tooldrag::HomeFlight flight;
  flight.home = savedPosition;
  flight.rotateBack = true;
  flight.rested = [t, restImage, then = std::move(then)] {
    if (restImage) t->setTexture(restImage);
    if (then) then();
  };
  tooldrag::SendHome(t, std::move(flight));
}

void ActivityView::rebuild() {
  leaving = true;
  Director::get().replaceScene(ActivityView::createScene(), 0);
}

void ActivityView::runCompletionSequence() {
  scenekit::Completion c;
  c.next = nextButton;
  scenekit::PlayCompletion(this, c);
}

void ActivityView::PnlObTouched(ui::Button* sender, ui::TouchEventType type) {
  if (!leaving && stage_) stage_->panelButtonTouched(*this, sender, type);
}

void ActivityView::onUserEarnedReward() { rewardLock.onUserEarnedReward(); }

void ActivityView::onKeyReleased(int key) { scenekit::MiniGameBackKey(key); }
