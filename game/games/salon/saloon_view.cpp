/*
 * Builds the scene elements common to the salon sub-levels and routes touches between the shared
 * buttons, the unlock pop-up and the sub-level chosen by RSCENENO. A touch is offered to the
 * pop-up first, then the buttons, then the sub-level. Three flags steer this: touchLock marks a
 * tool in hand or an animation in progress, returning marks a release already handled, and leaving
 * shuts the scene down once the next button is tapped. AllTouchSet clears the first two, so
 * whatever sets touchLock needs a later AllTouchSet to give control back.
 */
#include "game/games/salon/saloon_view.h"

#include "engine/audio/audio.h"
#include "engine/core/action.h"
#include "engine/render/progress.h"
#include "engine/render/sprite.h"
#include "game/shell/globals.h"
#include "game/shell/scene_kit.h"
#include "game/toolkit/generator.h"
#include "game/toolkit/tool_drag.h"

namespace {

// The first AllTouchSet of a scene built for a number without a sub-level.
constexpr float kFrameOnlyDelay = 0.75f;

enum class FacePart { Other, Lashes, Closed };
struct FacePartSpec {
  const char* file;
  eng::Vec2 at;
  int z;
  bool mirrored;
  FacePart role;
  int eye;  // 0 right, 1 left
};
// The left eye mirrors the right about x = 248: 309 pairs with 187, and 300 with 196. Each eye
// needs one Lashes and one Closed entry, because BuildGirl starts the blink on both without a null
// check.
constexpr FacePartSpec kFaceParts[] = {
    {"TQD_200621_V5CharEBack.png", {309, 1273}, -1, false, FacePart::Other, 0},
    {"TQD_200621_V5CharEBall0.png", {300, 1273}, -1, false, FacePart::Other, 0},
    {"TQD_200621_V5CharELiner0.png", {309, 1273}, 0, false, FacePart::Other, 0},
    {"TQD_200621_V5CharELesh0.png", {309, 1273}, 0, false, FacePart::Lashes, 0},
    {"TQD_200621_V5CharEBlink0.png", {309, 1273}, 0, false, FacePart::Closed, 0},
    {"TQD_200621_V5CharEBack.png", {187, 1273}, -1, true, FacePart::Other, 1},
    {"TQD_200621_V5CharEBall0.png", {196, 1273}, -1, true, FacePart::Other, 1},
    {"TQD_200621_V5CharELiner0.png", {187, 1273}, 0, true, FacePart::Other, 1},
    {"TQD_200621_V5CharELesh0.png", {187, 1273}, 0, true, FacePart::Lashes, 1},
    {"TQD_200621_V5CharEBlink0.png", {187, 1273}, 0, true, FacePart::Closed, 1},
    {"TQD_200621_V5CharLips.png", {250, 1175}, 0, false, FacePart::Other, 0},
    {"TQD_200621_V5CharEBrow.png", {250, 1316}, 0, false, FacePart::Other, 0},
};

}  // namespace

// One cycle lasts 0.8 + 0.2 = 1 s. The first change comes only after 0.8 s, so the node must
// already be in its open-eye state when the action starts.
eng::ActionPtr SaloonView::Blink(bool showsWhenClosed) {
  return eng::act::repeatForever(
      eng::act::seq(eng::act::delay(0.8), showsWhenClosed ? eng::act::show() : eng::act::hide(), eng::act::delay(0.2),
                    showsWhenClosed ? eng::act::hide() : eng::act::show()));
}

SaloonView::SaloonView() = default;
SaloonView::~SaloonView() = default;

std::unique_ptr<eng::Scene> SaloonView::createScene() { return scenekit::CreateScene<SaloonView>(); }

bool SaloonView::init() {
  if (!eng::Layer::init()) return false;
  scenekit::BeginMiniGame(
      this,
      {[this](int k) { BackKey(k); }, [this](eng::Touch* t) { return TouchBegan(t); },
       [this](eng::Touch* t) { TouchMoved(t); }, [this](eng::Touch* t) { TouchEnded(t); }},
      scenekit::RewardListener::Keep);
  // The order matters: the sub-level builds onto the frame's nodes, and the unlock pop-up reads
  // the background's position and the dimmer the sub-level may have made.
  BuildFrame();
  if (salon::LevelFactory make = salon::Levels::find(RSCENENO)) AdoptLevel(make(*this));
  if (level_) level_->Build();  // a number without a sub-level builds only the frame
  BuildUnlockPopup();
  scenekit::LockTouchesFor(this, level_ ? level_->StartDelay() : kFrameOnlyDelay);
  return true;
}

void SaloonView::BuildFrame() {
  eng::Vec2 centre = Landscape() ? eng::Vec2{512, 384} : eng::Vec2{384, 512};
  background = Gen.GetSprite(this, 1.0f, "TQD_200621_V5BG.png", centre);
  background->setTag(0);
  chair = Gen.GetSprite(this, 1.0f, "TQD_200621_V5Chair.png", {512, 145});
  table = Gen.GetSprite(this, 1.0f, "TQD_200621_V5Table.png", centre, 1);
  const tooldrag::Probes probes = tooldrag::AddProbes(this);
  probe = probes.small;
  bigProbe = probes.large;
  const scenekit::MiniGameButtons buttons = scenekit::AddMiniGameButtons(this);
  levelButton = buttons.level;
  moreGamesButton = buttons.moreGames;
  nextButton = buttons.next;
  doneButton = Gen.GetSprite(this, 0.0f, "UI_Done.png", {850.0f + BtnPosI5, 700}, 8);
}

// The anchor at the bottom centre makes the position the foot point, so breathing moves the head
// while the feet stay put. Each breath takes 1 s down to scale - 0.002 and 1 s back.
void SaloonView::BuildGirlSprite(float scale, eng::Vec2 position, int z, bool breathing) {
  girl = Gen.GetSprite(this, scale, "TQD_200621_V5Char.png", position, z);
  girl->setAnchorPoint({0.5f, 0});
  if (breathing)
    girl->runAction(eng::act::repeatForever(
        eng::act::seq(eng::act::scaleTo(1.0, scale - 0.002f), eng::act::scaleTo(1.0, scale))));
}

void SaloonView::BuildGirl(float scale, eng::Vec2 position, int z, bool breathing, bool withHair) {
  BuildGirlSprite(scale, position, z, breathing);
  for (const FacePartSpec& part : kFaceParts) {
    eng::Sprite* s = Gen.GetSprite(girl, 1.0f, part.file, part.at, part.z);
    s->setFlippedX(part.mirrored);
    if (part.role == FacePart::Lashes) lashes[part.eye] = s;
    if (part.role == FacePart::Closed) {
      closedEyes[part.eye] = s;
      // Hidden from the start, since Blink first touches the node after 0.8 s.
      s->setVisible(false);
    }
  }
  // Lashes and closed lids start in the same pass with opposite settings, which keeps them in
  // step: one shows exactly while the other is hidden.
  for (int eye = 0; eye < 2; ++eye) {
    lashes[eye]->runAction(Blink(false));
    closedEyes[eye]->runAction(Blink(true));
  }
  if (withHair) Gen.GetSprite(girl, 1.0f, "TQD_200621_V5CharHair.png", {223, 1179});
}

void SaloonView::BuildProgressBar() {
  // The bar is created off in the park position; the rub meter brings it into play when a step
  // needs it.
  progressBar = Gen.GetHorizontalProgress(this, 1.0f, "TQD_200621_V33ProgressB.png", "TQD_200621_V33ProgressF.png",
                                          kParkPosition);
  progressBar->setLocalZOrder(3);
}

void SaloonView::BuildDimmer(int z) {
  eng::Size visible = eng::Director::get().visibleSize();
  // Starts at opacity 0, so a sub-level can create it during Build and fade it in later.
  dimmer = Gen.GetSprite(this, 1.0f, "BlackBg.png", {visible.width / 2, visible.height / 2}, z, 0);
}

// The unlock pop-up exists closed in every sub-level; only the face sub-level opens it.
void SaloonView::BuildUnlockPopup() {
  rewardlock::Config config;
  config.offset = 150;
  config.keyFormat = "SaloonView_key_%d_%d";
  config.popupPosition = background->position();
  config.dimmer = dimmer;  // the sub-level's (none in the hair sub-level: the lock makes its own)
  config.dimmerZ = 5;
  config.popupZ = 100;
  lock.build(this, this, config);
  // Runs after lock.build because the sub-level attaches its badges to the finished lock.
  if (level_) level_->RestoreLocks();
}

bool SaloonView::Landscape() const { return scenekit::IsLandscape(); }

// ---- touches ----

bool SaloonView::TouchBegan(eng::Touch* touch) {
  // Every path returns true, so a touch is claimed even when nothing reacts to it.
  if (leaving) return true;
  eng::Vec2 world = touch->getLocation();
  eng::Vec2 p = convertToNodeSpace(world);
  if (lock.handleTouch(world)) return true;  // the open pop-up takes every touch
  if (scenekit::Hits(moreGamesButton, world)) {
    scenekit::TapMoreGames(moreGamesButton);
    return true;
  }
  // When TapLevelButton returns false the touch is not used up and goes on to the later tests.
  if (scenekit::Hits(levelButton, world) && scenekit::TapLevelButton(levelButton)) return true;
  if (NextButtonTouched(world)) return true;
  if (DoneButtonTouched(world)) return true;
  if (level_) level_->TouchBegan(p);
  return true;
}

bool SaloonView::NextButtonTouched(eng::Vec2 world) {
  // The button counts only at full opacity and with touches unlocked, so a tap during its fade-in
  // or during an animation does nothing.
  if (touchLock || nextButton->opacity() != 255 || !scenekit::Hits(nextButton, world)) return false;
  touchLock = true;
  // From here on began, moved and ended touches are ignored, and a pending AllTouchSet no longer
  // unlocks the scene.
  leaving = true;
  scenekit::TapNextButton(this, nextButton, [this] { loopSound.stop(); });
  return true;
}

bool SaloonView::DoneButtonTouched(eng::Vec2 world) {
  // At scale 0 the button is not on screen and its box is a point.
  if (doneButton->opacity() != 255 || doneButton->scale() == 0 || !scenekit::Hits(doneButton, world)) return false;
  PlayEffect("Tap Button.mp3");
  // 254 looks the same as 255 but fails the test above, so a second tap while the button shrinks
  // cannot run DoneAction again. touchLock is deliberately not part of that test's conditions:
  // painting ends with it still set.
  doneButton->setOpacity(254);
  doneButton->stopAllActions();
  doneButton->runAction(eng::act::backIn(eng::act::scaleTo(0.25, 0)));
  if (level_) level_->DoneAction();
  return true;
}

void SaloonView::TouchMoved(eng::Touch* touch) {
  if (leaving || !level_) return;
  level_->TouchMoved(convertToNodeSpace(touch->getLocation()));
}

void SaloonView::TouchEnded(eng::Touch* /*touch*/) {
  // A release matters only while touchLock is set. The release of a plain tap, such as the one
  // opening the pop-up, also gets here; the sub-level then finds no tool in hand and does nothing.
  // returning stays set until AllTouchSet, so a second finger cannot send the tool back twice.
  if (leaving || !touchLock || returning) return;
  returning = true;
  moveBack();
}

void SaloonView::BackKey(int code) { scenekit::MiniGameBackKey(code); }

// ---- the frame's operations ----

void SaloonView::AllTouchSet() {
  // The hint is chosen from the current done flags before touches are reopened.
  if (leaving) return;
  if (level_) level_->ShowHint();
  touchLock = false;
  returning = false;
}

void SaloonView::moveBack() {
  if (level_) level_->MoveBack();
}

void SaloonView::PnlBtnTouched(eng::ui::Button* sender, eng::ui::TouchEventType type) {
  if (!leaving && level_) level_->PnlBtnTouched(sender, type);
}

void SaloonView::ScheduleAllTouchSet(float delay) { scenekit::ScheduleAllTouchSet(this, delay); }

// The item stored is the one the pop-up was opened for, even if the tab changed since.
void SaloonView::onUserEarnedReward() { lock.onUserEarnedReward(); }

// ---- services for the sub-levels ----

void SaloonView::ReturnToSlot(eng::Node* tool, eng::Node* slot, bool slotReadyAgain, std::function<void()> then) {
  // The tool is parked before then runs, so a follow-up may move it again without being
  // overridden.
  tooldrag::SendHome(tool, {SlotHome(tool, slot), true, false, [tool, then = std::move(then)] {
                              tooldrag::Park(tool);
                              if (then) then();
                            }});
  if (slotReadyAgain)
    slot->runAction(eng::act::seq(eng::act::delay(kReturnSeconds), eng::act::call([slot] { slot->setOpacity(255); })));
}

eng::Vec2 SaloonView::SlotHome(const eng::Node* tool, const eng::Node* slot) {
  // The slot's place on screen, in the tool's own parent (the layer may be shrunk for a banner).
  return tool->parent()->convertToNodeSpace(slot->parent()->convertToWorldSpace(slot->position()));
}

void SaloonView::RunCompletionSequence() {
  scenekit::Completion c;
  // The next button is brought in separately through ShowNextButtonAfter.
  c.next = nullptr;
  scenekit::PlayCompletion(this, c);
}

void SaloonView::ShowNextButtonAfter(float delay) { scenekit::ShowNextButton(nextButton, delay, Landscape()); }
void SaloonView::ShowNextButton() { ShowNextButtonAfter(0); }

void salon::AddOpacity(eng::Node* node, int delta) {
  // The sum is held in an int so it can leave the range before being clamped: 3 - 5 gives -2 and
  // becomes 0, and 250 + 25 becomes 255.
  const int o = node->opacity() + delta;
  node->setOpacity(o < 0 ? 0 : (o > 255 ? 255 : o));
}
