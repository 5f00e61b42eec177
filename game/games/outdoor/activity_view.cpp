/*
 * Sets up and runs the frame around one outdoor stage. init builds the backdrop and buttons, looks
 * up the stage for RSCENENO, gives its script to the step machine and lets it build its sprites
 * into the view. A touch passes the leaving flag, the reward pop-up, the buttons and touchLock
 * before the machine sees it. touchLock starts set, and AllTouchSet clears it and shows the next
 * hint, so a stage that locks input must schedule that call again.
 */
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

// Each cloud sways: by +dx in 1 s, back by 2 dx in 2 s, by +dx in 1 s, forever.
struct CloudSpec {
  Vec2 pos;
  float dx;
};
constexpr CloudSpec kClouds[5] = {
    {{58, 629}, 10}, {{133, 720}, -10}, {{824, 723}, 10}, {{455, 666}, -10}, {{949, 604}, 10},
};

}  // namespace

std::optional<Vec2> outdoor::ToolAt(const ActivityView& v, int k) { return v.tool[k]->position(); }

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
  // stage_ is filled before build because stage routines find their own object through stage().
  // The stages schedule their own first AllTouchSet; with none registered the else branch does it,
  // so the lock still opens after 1 s.
  if (outdoor::StageFactory make = outdoor::Stages::find(RSCENENO)) {
    stage_ = make();
    machine_.setScript(stage_->script());
    stage_->build(*this);
  } else {
    scheduleAllTouchSet(1.0);
  }
  // Comes after the stage's build: attachLock hands the lock to lists that the stage has only just
  // created.
  buildRewardPopup();
  return true;
}

void ActivityView::buildBackdrop() {
  const tooldrag::Probes probes = tooldrag::AddProbes(this);
  probe = probes.small;
  probeLarge = probes.large;
  const bool boat = RSCENENO == outdoor::kBoatStage;
  seaside::AddBackgroundAndWater(this, boat ? 3 : 1, false, backdrop);
  for (int i = 0; i < 5; ++i) {
    const CloudSpec& c = kClouds[i];
    // cloud is 1-based, so cloud[0] stays null. The three moves add up to zero: with dx 10 the
    // first cloud goes from x 58 to 68, to 48 and back to 58, and does not drift.
    cloud[i + 1] = Gen.GetSprite(this, 1.0f, "TQD_200621_V31Cloud.png", c.pos);
    cloud[i + 1]->runAction(act::repeatForever(
        act::seq(act::moveBy(1.0, {c.dx, 0}), act::moveBy(2.0, {-2 * c.dx, 0}), act::moveBy(1.0, {c.dx, 0}))));
  }
  seaside::AddBird(this, boat ? 300 : 520, backdrop);
  seaside::AddTree(this, false, backdrop);
  if (boat) backdrop.tree->setPosition(kParkPosition);
}

void ActivityView::buildButtons() {
  const scenekit::MiniGameButtons buttons = scenekit::AddMiniGameButtons(this);
  levelButton = buttons.level;
  moreGamesButton = buttons.moreGames;
  nextButton = buttons.next;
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
  if (stage_) stage_->attachLock(*this, rewardLock);
  rewardLock.refreshBadges();
}

void ActivityView::scheduleAllTouchSet(double delay) { scenekit::ScheduleAllTouchSet(this, delay); }

void ActivityView::AllTouchSet() {
  // A call scheduled earlier can still arrive once the view is being left; it must not unlock
  // input then.
  if (leaving) return;
  if (stage_ && !machine_.showHint(this)) stage_->noHint(*this);
  touchLock = false;
  returning = 0;
}

bool ActivityView::tapButtons(Vec2 p) {
  if (levelButton->boundingBox().containsPoint(p) && scenekit::TapLevelButton(levelButton)) return true;
  return nextButton->boundingBox().containsPoint(p) && scenekit::TapNextButton(this, nextButton, [this] {
           leaving = true;
           loopSound.stop();
         });
}

bool ActivityView::onTouchBegan(Touch* t) {
  if (leaving) return true;
  // While the reward pop-up is not closed it takes every touch.
  if (rewardLock.handleTouch(t->getLocation())) return true;
  const Vec2 p = convertToNodeSpace(t->getLocation());
  // Buttons are tried before touchLock is looked at, so they answer even while a stage animation
  // holds the lock.
  if (tapButtons(p) || touchLock) return true;
  machine_.touchBegan(p);
  return true;
}

void ActivityView::onTouchMoved(Touch* t) { machine_.touchMoved(convertToNodeSpace(t->getLocation())); }

void ActivityView::onTouchEnded(Touch*) { machine_.touchEnded(); }

void ActivityView::moveBack() { machine_.putBack(); }

void ActivityView::sendToolHome(int k, const char* restImage, std::function<void()> then) {
  machine_.sendHome(k, {restImage}, std::move(then));
}

// Leaves touchLock set, so `then` has to lead to an unlock, as the clay stage's mouldBack does by
// scheduling AllTouchSet.
void ActivityView::liftForm(Sprite* form, Node* shape, std::string image, ActionPtr then) {
  PlayEffect("Tap Button.mp3");
  Gen.ClearInstruction(this);
  touchLock = true;
  PlayEffect("TQD_200621_SandPour1Snd.mp3");
  form->runAction(act::seq(act::moveBy(1.0, {0, form->contentSize().height}), act::call([this, form, shape, image] {
                             Gen.PlayCompPar(this, shape->position(), true);
                             form->setTexture(image);
                           }),
                           std::move(then)));
}

// RSCENENO must already hold the stage to show, since the new view's init reads it.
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
