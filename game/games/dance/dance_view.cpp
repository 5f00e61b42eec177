/*
 * Runs the dance floor: it builds the stage in layers with the buttons and dancers between them,
 * then lets the dancers idle until a pose button is pressed. CharAnimation plays a random reaction
 * and reschedules itself. pressPose ends that loop, switches the music and hands over to
 * startPose, which sets the looping dances. The idle loop and the dances share animation track 1,
 * so only one of them may be driving it at a time.
 */
#include "game/games/dance/dance_view.h"

#include "engine/audio/audio.h"
#include "engine/core/action.h"
#include "engine/core/random.h"
#include "game/games/dance/dance_stage.h"
#include "game/shell/format_name.h"
#include "game/shell/globals.h"
#include "game/shell/scene_kit.h"
#include "game/toolkit/generator.h"
#include "game/toolkit/tool_drag.h"

using namespace eng;

namespace {

constexpr const char* kBoyLooks[2] = {"Look_left", "Look_right"};
constexpr const char* kGirlReactions[4] = {"Laugh", "Random", "Look_left", "Look_right"};
constexpr double kHalfDance = 1.6667;

struct Dancer {
  const char* skeleton;
  float scale;
  Vec2 place;
  const char* idle;
};
constexpr Dancer kBoy1{"Boy_1", 0.7f, {374, 370}, "Idle_eb"};
constexpr Dancer kBoy2{"Boy_2", 0.7f, {643, 370}, "Idle_eb"};
constexpr Dancer kGirl{"Dance", 0.65f, {501, 275}, "Idle_eb_happy"};
// Read by ParseAhead only; a new dancer has to be added here and in buildDancers.
constexpr const Dancer* kDancers[] = {&kBoy1, &kBoy2, &kGirl};

SkeletonNode* addDancer(Node* parent, const Dancer& d) {
  return Gen.GetSpineAnimation(parent, d.scale, d.skeleton, d.place, d.idle);
}

// A reaction, then two idles and a looped idle; returns the sum of the four animation ends.
float idleCycle(SkeletonNode* dancer, const char* reaction, const char* idleEb, const char* idle) {
  float total = 0;
  if (TrackEntry* e = dancer->setAnimation(1, reaction, false)) total += e->animationEnd();
  if (TrackEntry* e = dancer->addAnimation(1, idleEb, false, 0)) total += e->animationEnd();
  if (TrackEntry* e = dancer->addAnimation(1, idle, false, 0)) total += e->animationEnd();
  if (TrackEntry* e = dancer->addAnimation(1, idleEb, true, 0)) total += e->animationEnd();
  return total;
}

}  // namespace

std::unique_ptr<Scene> DanceView::createScene() { return scenekit::CreateScene<DanceView>(); }

void DanceView::ParseAhead() {
  for (const Dancer* d : kDancers) GeneratorClass2::ParseSpineAhead(d->skeleton);
}

bool DanceView::init() {
  if (!Layer::init()) return false;
  scenekit::BeginMiniGame(this, scenekit::HandlersOf(this), scenekit::RewardListener::Clear);
  dance::Build(this, dance::StageBack());
  tooldrag::AddProbes(this);
  const scenekit::MiniGameButtons buttons = scenekit::AddMiniGameButtons(this);
  levelButton = buttons.level;
  moreGamesButton = buttons.moreGames;
  nextButton = buttons.next;
  // The table order of the stage is split around the buttons and dancers, so these calls have to
  // keep their sequence.
  dance::Build(this, dance::StageMiddle());
  buildDancers();
  const std::vector<Node*> front = dance::Build(this, dance::StageFront());
  // Must be set before buildPoseButtons, which adds the buttons as its children. The index fits
  // because Build returns nodes in table order.
  frontSpeaker = front[static_cast<size_t>(dance::FrontSpeakerIndex())];
  buildPoseButtons();
  scenekit::LockTouchesFor(this, 0.75);
  return true;
}

void DanceView::buildDancers() {
  boy1 = addDancer(this, kBoy1);
  boy2 = addDancer(this, kBoy2);
  girl = addDancer(this, kGirl);
  // Comes last because it animates all three dancers.
  CharAnimation();
}

void DanceView::buildPoseButtons() {
  // Poses count from 1, and so do the poseButton slots and the image names. Button 3 starts at x =
  // 70 + 145 * 2 = 360, y = -120, and rises by 200 to y = 80.
  for (int i = 1; i <= kPoses; ++i) {
    Sprite* b = poseButton[i] =
        Gen.GetSprite(frontSpeaker, 1.0f, FormatName("TQD_200621_V6PoseBtn%i.png", i), {70.0f + 145 * (i - 1), -120});
    b->runAction(act::seq(act::delay(0.5), act::call([] {
                            if (MUSIC == 1) PlayEffect("entry_sfx.mp3");
                          }),
                          act::backOut(act::moveBy(0.5, {0, 200}))));
  }
}

void DanceView::CharAnimation() {
  idleCycle(boy1, kBoyLooks[randomInt(0, 1)], "Idle_eb", "Idle");
  idleCycle(boy2, kBoyLooks[randomInt(0, 1)], "Idle_eb", "Idle");
  const float total = idleCycle(girl, kGirlReactions[randomInt(0, 3)], "Idle_eb_happy", "Idle_happy");
  // The girl's sequence sets the pace for all three; the boys are restarted with her even if
  // theirs differs in length. The 1 s fallback keeps a zero total from rescheduling the call
  // without a pause.
  scheduleOnce([this](float) { CharAnimation(); }, "CharAnimation", total > 0 ? total : 1.0);
}

bool DanceView::onTouchBegan(Touch* t) {
  const Vec2 p = convertToNodeSpace(t->getLocation());
  if (moreGamesButton->boundingBox().containsPoint(p)) {
    scenekit::TapMoreGames(moreGamesButton);
    return true;
  }
  if (levelButton->boundingBox().containsPoint(p) && scenekit::TapLevelButton(levelButton)) return true;
  // The callback stops the dance track by its id and starts the music again, since pressPose has
  // silenced everything.
  if (nextButton->boundingBox().containsPoint(p) && scenekit::TapNextButton(this, nextButton, [this] {
        AudioEngine::stop(danceMusicId);
        StartMusic(kMiniGameMusicLevel);
      }))
    return true;
  // The pose buttons are children of the front speaker, so their boxes must be tested in its
  // space, not the layer's.
  const Vec2 inSpeaker = frontSpeaker->convertToNodeSpace(t->getLocation());
  for (int i = 1; i <= kPoses; ++i) {
    // The current pose's button is dimmed to 150, so the opacity test keeps a running dance from
    // being restarted.
    if (poseButton[i]->boundingBox().containsPoint(inSpeaker) && !touchLock && poseButton[i]->opacity() == 255) {
      pressPose(i);
      break;
    }
  }
  return true;
}

void DanceView::pressPose(int pose) {
  // Has to come before the new track and the tap sound, or it would cut them off as well.
  AudioEngine::stopAll();
  // The next button comes 2 s after the first pose; later poses neither delay nor repeat it.
  if (nextButton->position() == kParkPosition && !isScheduled("ShowNextButton"))
    scheduleOnce([this](float) { scenekit::ShowNextButton(nextButton); }, "ShowNextButton", 2.0);
  danceMusicId = AudioEngine::play(FormatName("TQD_200621_DanceSnd%i.mp3", pose), true, MusicVolume());
  poseButton[pose]->runAction(act::seq(act::scaleTo(0.1, 0.9f), act::scaleTo(0.15, 1.0f)));
  // Ends the endless action that pose 3 leaves on the girl; otherwise it would keep switching her
  // back to that dance.
  girl->stopAllActions();
  // A pending idle call would replace the dance on track 1.
  unschedule("CharAnimation");
  PlayEffect("Tap Button.mp3");
  touchLock = true;
  for (int i = 1; i <= kPoses; ++i) poseButton[i]->setOpacity(i == pose ? 150 : 255);
  scenekit::ScheduleAllTouchSet(this, 0.5);
  Gen.PlayCompPar(this, {510, 520}, false);
  startPose(pose);
}

void DanceView::startPose(int pose) {
  // Poses 5 and 6 give both boys one random dance of the first four.
  const int boys = pose >= 5 ? randomInt(1, 4) : pose;
  boy1->setAnimation(1, FormatName("Dance_%i", boys), true);
  boy2->setAnimation(1, FormatName("Dance_%i", boys), true);
  // The girl's third dance comes as two separate animations, so it cannot simply be looped like
  // the others; the action below plays them in turn.
  if (pose != 3) {
    girl->setAnimation(1, FormatName("Dance_%i", pose), true);
    return;
  }
  SkeletonNode* g = girl;
  girl->runAction(act::repeatForever(act::seq(act::call([g] { g->setAnimation(1, "Dance_3_1", false); }),
                                              act::delay(kHalfDance),
                                              act::call([g] { g->setAnimation(1, "Dance_3_2", false); }),
                                              act::delay(kHalfDance))));
}

void DanceView::onKeyReleased(int key) { scenekit::MiniGameBackKey(key); }
