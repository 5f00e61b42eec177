/*
 * Builds the title screen and sends each tap to the first ready target under it. Opacity doubles
 * as the state of the buttons and the title: they react only at kReady, which their entrance
 * animation sets at its end, and a press moves them to kBusy. The character runs apart from this,
 * in rounds that each schedule the next. Play leads to the activity selection, while the other
 * targets stay on this screen.
 */
#include "game/menus/main_screen.h"

#include <algorithm>
#include <array>

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/core/random.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton_node.h"
#include "game/menus/level_screen.h"
#include "game/menus/menu_kit.h"
#include "game/shell/format_name.h"
#include "game/shell/globals.h"
#include "game/shell/host_bridge.h"
#include "game/shell/scene_kit.h"
#include "game/toolkit/generator.h"

using namespace eng;

namespace {

// Practically indistinguishable from full opacity to the eye, yet distinct from 255, so the value
// can carry the state without changing the look.
constexpr int kReady = 254;  // buttons and title accept taps at this opacity
constexpr int kBusy = 253;
constexpr int kOutfits = 8;
constexpr int kCharacterTrack = 1;

// Patterns for the slots of one outfit, filled with its number. The spelling, including the spaces
// in "CAP _ %i", is part of the lookup name.
constexpr std::array<const char*, 5> kOutfitSlots{"CAP _ %i", "G_%i", "L_s_%i", "R_s_%i", "Top_%i"};
constexpr std::array<const char*, 8> kReactions{"Laugh",     "Lipsing",  "Look_left", "Look_right",
                                                "Look_down", "Random_1", "Random_2",  "No"};
// The two idle tails queued after a reaction.
constexpr std::array<std::array<const char*, 3>, 2> kIdleTails{{
    {"Idle_eb", "Idle", "Idle_eb"},
    {"Idle_eb_happy", "Idle_happy", "Idle_eb_happy"},
}};
// A round never comes back sooner than this, even from a skeleton without its animations.
constexpr float kMinIdleRound = 1.0f;

enum class IdleLoop { Pulse, Hop, Rock };

// Describes a button's entrance and idle loop. Both delays count from the build, not from each
// other.
struct RisingButton {
  const char* image;
  Vec2 end;  // it starts 500 below
  double riseDelay;
  bool spins;  // one full turn while rising
  IdleLoop idle;
  const char* shadow;
  Vec2 shadowPlace;  // in the button
  double shadowDelay;
};

constexpr float kRise = 500;
// Play starts at y 157 - 500 = -343, rises from 1.5 s to 2.2 s, and its shadow begins to fade in
// as it lands.
constexpr RisingButton kPlay{"TQD_200621_MSPlayBtn.png", {250, 157}, 1.5, false, IdleLoop::Pulse,
                             "TQD_200621_MSPlayBtnShd.png", {100, 5}, 2.2};
constexpr RisingButton kSound{"TQD_200621_MSSoundOn.png", {743, 266}, 0.5, true, IdleLoop::Hop,
                              "TQD_200621_MSBtnShd.png", {68, 5}, 1.7};
constexpr RisingButton kMore{"TQD_200621_MSMoreBtn.png", {601, 132}, 1.0, true, IdleLoop::Rock,
                             "TQD_200621_MSBtnShd.png", {68, 5}, 1.2};

// Builds one round of the idle loop. Each kind ends at the scale, position or angle it started
// from, so repeating it forever causes no drift; Rock, for instance, turns 10 degrees and then
// back by 10.
ActionPtr IdleAction(IdleLoop kind) {
  switch (kind) {
    case IdleLoop::Pulse:
      return act::seq(act::elasticOut(act::scaleTo(0.5, 0.9f), 0.3f), act::scaleTo(0.5, 1.0f));
    case IdleLoop::Hop:
      return act::seq(act::jumpBy(1.0, {0, 0}, 35, 2), act::delay(1.0));
    case IdleLoop::Rock:
      return act::seq(act::rotateBy(0.5, 10), act::rotateBy(0.5, -10));
  }
  return act::delay(0);
}

// The button 500 below its place rises after its delay, becomes ready and idles; its shadow fades in.
Sprite* AddRisingButton(Node* parent, const RisingButton& b) {
  Sprite* button = Gen.GetSprite(parent, 1.0f, b.image, {b.end.x, b.end.y - kRise});
  // As a child of the button, the shadow travels with it, and its place is given in the button's
  // own coordinates.
  Sprite* shadow = Gen.GetSprite(button, 1.0f, b.shadow, b.shadowPlace, -1, 0);
  shadow->runAction(act::seq(act::delay(b.shadowDelay), act::fadeIn(0.25)));
  ActionPtr rise = act::backOut(act::moveBy(0.7, {0, kRise}));
  if (b.spins) rise = act::together(std::move(rise), act::rotateBy(0.7, 360));
  // Ready is set only after the rise, so a moving button ignores taps. The endless idle loop has
  // to come last, because nothing after it in the sequence would run.
  button->runAction(act::seq(act::delay(b.riseDelay), std::move(rise),
                             act::call([button] { button->setOpacity(kReady); }),
                             act::repeatForever(IdleAction(b.idle))));
  return button;
}

// MUSIC is 1 when sound is on. Callers that change it must do so before asking for the picture.
const char* SoundImage() { return MUSIC == 1 ? "TQD_200621_MSSoundOn.png" : "TQD_200621_MSSoundOff.png"; }

}  // namespace

std::unique_ptr<Scene> MainScreen::createScene() { return scenekit::CreateScene<MainScreen>(); }

bool MainScreen::init() {
  if (!Layer::init()) return false;
  menus::BeginMenuScreen(this, {[this](int key) { onKeyReleased(key); },
                                [this](Touch* t) { return onTouchBegan(t); }, nullptr, nullptr});

  const Size visible = Director::get().visibleSize();
  background = Gen.GetSprite(this, 1.0f, "TQD_200621_MTQD.png", {visible.width / 2, visible.height / 2});
  characterShadow = Gen.GetSprite(this, 1.0f, "TQD_200621_MSCharShd.png", {322, 224});
  buildCharacter();
  buildTitle();
  buildButtons();
  channelIcon = menus::AddChannelIcon(this, menus::kChannelIconMain);
  iconAdFrame = menus::AddIconAdFrame(this, menus::kIconAdLeft);
  return true;
}

// Dresses the girl by subtraction: Top_0 and the slots of every outfit but the drawn one are made
// transparent. With outfit 3 drawn, the five slots of each of the other seven are hidden.
void MainScreen::buildCharacter() {
  character = Gen.GetSpineAnimation(this, 0.9f, "Girl_dressup", {410, 130}, "Idle_eb_happy");
  auto hide = [this](const std::string& slot) {
    // A slot name the skeleton doesn't have is skipped, so outfits need not fill all five
    // patterns.
    if (SkeletonSlot* s = character->findSlot(slot)) s->setAlpha(0);
  };
  hide(FormatName("Top_%i", 0));
  const int worn = randomInt(1, kOutfits);
  for (int i = 1; i <= kOutfits; ++i) {
    if (i == worn) continue;
    for (const char* slot : kOutfitSlots) hide(FormatName(slot, i));
  }
  scheduleOnce([this](float) { CharacterIdle(); }, "CharacterIdle", 1.0);
}

void MainScreen::buildTitle() {
  title = Gen.GetSprite(this, 1.0f, "TQD_200621_MSTitle.png", {795, 1345});
  title->setAnchorPoint({0.5f, 0.8f});
  Sprite* t = title;
  // The title drops from y 1345 to 745 and is ready at 1.5 s. Each sway round turns +5, -10 and +5
  // degrees, so it ends upright. Entrance and sway form a single action, which the tap test counts
  // on.
  title->runAction(act::seq(
      act::delay(0.5), act::bounceOut(act::moveBy(1.0, {0, -600})), act::call([t] { t->setOpacity(kReady); }),
      act::call([] { PlayEffect("TitleVoice1.mp3"); }),
      act::repeatForever(act::seq(act::rotateBy(1, 5), act::rotateBy(2, -10), act::rotateBy(1, 5)))));
}

void MainScreen::buildButtons() {
  playButton = AddRisingButton(this, kPlay);
  soundButton = AddRisingButton(this, kSound);
  moreButton = AddRisingButton(this, kMore);
  // The table names the sound-on picture, so a screen opened with the sound off needs this
  // correction.
  soundButton->setTexture(SoundImage());
}

// Adds up the lengths of the reaction and the three queued idles and starts again after that time.
// Lengths of 2.0, 0.5, 1.5 and 0.5 s give a round of 4.5 s. An animation that yields no entry adds
// nothing.
void MainScreen::CharacterIdle() {
  float round = 0;
  if (TrackEntry* e = character->setAnimation(kCharacterTrack, kReactions[randomInt(0, 7)], false))
    round += e->animationEnd();
  // The draw of 1 or 2 becomes index 0 or 1: the plain or the happy tail.
  for (const char* name : kIdleTails[randomInt(1, 2) - 1])
    if (TrackEntry* e = character->addAnimation(kCharacterTrack, name, false, 0)) round += e->animationEnd();
  scheduleOnce([this](float) { CharacterIdle(); }, "CharacterIdle", std::max(round, kMinIdleRound));
}

void MainScreen::onKeyReleased(int key) {
  if (key == kKeyBack) Director::get().end();
}

// The channel icon is tested apart from the rest. Then play, sound, more games and title are tried
// in that order, and a target that isn't ready lets the tap pass on to the next.
bool MainScreen::onTouchBegan(Touch* touch) {
  const Vec2 p = touch->getLocation();
  menus::TapChannelIcon(channelIcon, p);
  if (scenekit::Hits(playButton, p) && playButton->opacity() == kReady) {
    pressPlay();
  } else if (scenekit::Hits(soundButton, p) && soundButton->opacity() == kReady) {
    pressSound();
  } else if (scenekit::Hits(moreButton, p) && moreButton->opacity() == kReady) {
    // A count of one means only the sway is running; an unfinished press animation would make it
    // two and block the tap.
    pressMore();
  } else if (scenekit::Hits(title, p) && title->opacity() == kReady && title->numberOfRunningActions() == 1) {
    pressTitle();
  }
  return true;
}

// Play is left at kBusy for good, so a second tap during the bounce can't start a second scene
// change. The selection is built only when the bounce has ended.
void MainScreen::pressPlay() {
  Gen.PlayCompPar(playButton, Gen.GetCenter(playButton), false);
  playButton->setLocalZOrder(10);
  playButton->setOpacity(kBusy);
  playButton->runAction(act::seq(scenekit::PressBounce(), act::call([] {
    Director::get().replaceScene(LevelScreen::createScene(), 0);
  })));
}

void MainScreen::pressSound() {
  PlayEffect("Other button.mp3");
  soundButton->setOpacity(kBusy);
  soundButton->runAction(scenekit::PressBounce(kReady));
  // MUSIC changes before SoundImage is called, since the picture is chosen from it.
  if (MUSIC == 1) {
    MUSIC = 0;
    soundButton->setTexture(SoundImage());
    AudioEngine::stopAll();
  } else {
    MUSIC = 1;
    soundButton->setTexture(SoundImage());
    StartMusic();
  }
}

void MainScreen::pressMore() {
  moreButton->setOpacity(kBusy);
  moreButton->runAction(scenekit::PressBounce(kReady));
  PlayEffect("Tap Button.mp3");
  Lumadex::showMoreApps();
}

void MainScreen::pressTitle() {
  PlayEffect("Other button.mp3");
  title->setOpacity(kBusy);
  // One hop takes 0.4 s and returns to its starting height and to scale 1. It is a function
  // because each of the two hops needs its own action.
  auto hop = [] {
    return act::seq(act::together(act::scaleTo(0.2, 1.1f), act::jumpBy(0.2, {0, 20}, 10, 1)),
                    act::sineOut(act::together(act::scaleTo(0.2, 1.0f), act::jumpBy(0.2, {0, -20}, 10, 1))));
  };
  // The title can be tapped again after about 1.9 s: two hops, a one-second rest and the short
  // fade to kReady.
  title->runAction(act::seq(hop(), hop(), act::delay(1.0), act::fadeTo(0.1, kReady)));
  PlayEffect("TitleVoice2.mp3");
}
