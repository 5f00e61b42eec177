/*
 * Sets up a common scene and hands it to the treatment registered for RSCENENO, if there is one.
 * init builds backdrop, girl, buttons and progress bar first, because the treatment's build
 * receives the view and may use those nodes. After that, touches are converted to layer space and
 * go to the step machine, apart from taps the level or next button takes. touchLock starts set,
 * and AllTouchSet clears it. Clouds and idle animations run beside this on their own schedules.
 */
#include "game/games/doctor/medical_view.h"

#include "engine/audio/audio.h"
#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/core/random.h"
#include "game/shell/format_name.h"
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
// A cloud that reaches x 1300 restarts at -300, a path of 1600. With a step of 3 every 0.2 s (15 a
// second) that takes about 107 s, with a step of 5 it takes 64 s.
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
  buildProgressBar();

  // Without a factory for RSCENENO, subLevel_ stays null and the frame asks for the touch release
  // itself, after 1 s. With one, init makes no such request, so the release is left to the
  // treatment's side.
  if (doctor::SubLevelFactory make = doctor::SubLevels::find(RSCENENO)) {
    subLevel_ = make();
    machine_.setScript(subLevel_->script());
    subLevel_->build(*this);
  } else {
    scheduleAllTouchSet(1.0);
  }
  schedule([this](float dt) { CloudAnimation(dt); }, "CloudAnimation", 0);
  scheduleOnce([this](float) { CharAnimation(); }, "CharAnimation", 1.0);
  return true;
}

void MedicalView::buildBackdrop() {
  const tooldrag::Probes probes = tooldrag::AddProbes(this);
  probe = probes.small;
  probeLarge = probes.large;
  seaside::AddBackgroundAndWater(this, 1, true, backdrop);
  // kClouds counts from 0 but cloud from 1, so cloud[0] stays null and a loop over cloud has to
  // start at 1, as in CloudAnimation.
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
  const scenekit::MiniGameButtons buttons = scenekit::AddMiniGameButtons(this);
  levelButton = buttons.level;
  moreGamesButton = buttons.moreGames;
  nextButton = buttons.next;
}

// The rubbing treatments' bar, parked until one brings it in. It stands over the close-ups'
// dimmer and under the dragged tools.
void MedicalView::buildProgressBar() {
  progressBar = Gen.GetHorizontalProgress(this, 1.0f, "TQD_200621_V33ProgressB.png", "TQD_200621_V33ProgressF.png",
                                          kParkPosition);
  progressBar->setLocalZOrder(3);
}

void MedicalView::CloudAnimation(float) {
  for (int i = 1; i <= 5; ++i)
    if (cloud[i]->positionX() >= kCloudWrapX) cloud[i]->setPositionX(kCloudRestartX);
}

// Plays one round on track 1: a random look, then three idles queued behind it. Their lengths add
// up to the delay before the next round, so clips of 2, 1, 3 and 1 s would bring the next call
// after 7 s. A null entry adds nothing; if all four are null, the 1.0 s fallback keeps the method
// from rescheduling itself without a pause.
void MedicalView::CharAnimation() {
  const int pick = randomInt(0, 3);
  float total = 0;
  if (TrackEntry* e = girl->setAnimation(1, kIdleLooks[pick], false)) total += e->animationEnd();
  for (const char* next : {"Idle_eb_happy", "Idle_happy", "Idle_eb_happy"})
    if (TrackEntry* e = girl->addAnimation(1, next, false, 0)) total += e->animationEnd();
  scheduleOnce([this](float) { CharAnimation(); }, "CharAnimation", total > 0 ? total : 1.0);
}

void MedicalView::scheduleAllTouchSet(double delay) { scenekit::ScheduleAllTouchSet(this, delay); }

namespace doctor {
std::optional<Vec2> SlotAt(const MedicalView& v, int k) { return v.slotPosition(k); }
std::optional<Vec2> PointAt(const MedicalView& v, int k) { return v.P[k]; }
std::optional<Vec2> ToolAt(const MedicalView& v, int k) { return v.tool[k]->position(); }
}  // namespace doctor

void MedicalView::AllTouchSet() {
  if (subLevel_) machine_.showHint(this);
  touchLock = false;
  returning = 0;
}

void MedicalView::setGirlSlotAlpha(const std::string& name, float alpha) {
  if (SkeletonSlot* s = girl->findSlot(name)) s->setAlpha(alpha);
}

// A result of 0 can mean a hidden slot or a missing one; the caller can't tell them apart.
float MedicalView::girlSlotAlpha(const std::string& name) const {
  SkeletonSlot* s = girl->findSlot(name);
  return s ? s->color().a : 0;
}

void MedicalView::hideGirlSlots(std::span<const char* const> slots) {
  for (const char* s : slots) setGirlSlotAlpha(s, 0);
}

void MedicalView::bringInPanel() { Gen.ObjEntryEffect(panel, {100.0f - ToolPosI5, 384}, 1, 0.5f, 0.5f, true); }

void MedicalView::fadeGirlSlots(const char* format, int count) {
  MedicalView* view = this;
  // The format is copied because the steps run for about a second after this method returns, when
  // the caller's buffer may be gone.
  const std::string pattern = format;
  auto lower = act::call([view, pattern, count] {
    for (int i = 1; i <= count; ++i) {
      if (SkeletonSlot* s = view->girl->findSlot(FormatName(pattern.c_str(), i))) {
        Color4F c = s->color();
        // Twenty steps of 0.05 add up to 1, so a fully opaque slot fades out in about 1 s. One
        // that starts at 0.5 gets there halfway, and the clamp then holds it at 0.
        c.a = c.a > 0.05f ? c.a - 0.05f : 0.0f;
        s->setColor(c);
      }
    }
  });
  girl->runAction(act::repeat(act::seq(act::delay(0.05), std::move(lower)), 20));
}

void MedicalView::addDimmer(int z) {
  const Size vis = Director::get().visibleSize();
  const Vec2 origin = Director::get().visibleOrigin();
  dimmer = Gen.GetSprite(this, 1.0f, "BlackBg.png", {origin.x + vis.width / 2, origin.y + vis.height / 2}, z);
  dimmer->setOpacity(0);
}

ActionPtr MedicalView::popupOpening() {
  return act::seq(act::delay(0.5), act::call([] { PlayEffect("ZoomIn2.mp3"); }),
                  act::backOut(act::scaleTo(0.5, 1.0f)));
}

ActionPtr MedicalView::popupClosing() {
  return act::seq(act::call([] { PlayEffect("ZoomOut1.mp3"); }), act::backIn(act::scaleTo(0.5, 0.0f)));
}

// The buttons are tested before the machine, so a tap they take starts no step. When a tap helper
// returns false, the touch falls through to the tests below it and can still reach the machine.
bool MedicalView::onTouchBegan(Touch* t) {
  const Vec2 p = convertToNodeSpace(t->getLocation());
  if (levelButton->boundingBox().containsPoint(p) && scenekit::TapLevelButton(levelButton)) return true;
  if (nextButton->boundingBox().containsPoint(p) &&
      scenekit::TapNextButton(this, nextButton, [this] { loopSound.stop(); }))
    return true;
  machine_.touchBegan(p);
  return true;
}

void MedicalView::onTouchMoved(Touch* t) { machine_.touchMoved(convertToNodeSpace(t->getLocation())); }

void MedicalView::onTouchEnded(Touch*) { machine_.touchEnded(); }

void MedicalView::moveBack() { machine_.putBack(); }

void MedicalView::returnTool(int k, bool used, std::function<void()> then) {
  machine_.sendHome(k, {nullptr, used ? 128 : 255}, std::move(then));
}

void MedicalView::runCompletionSequence() {
  scenekit::Completion c;
  c.next = nextButton;
  scenekit::PlayCompletion(this, c);
}

void MedicalView::onKeyReleased(int key) { scenekit::MiniGameBackKey(key); }
