/*
 * Shows a pop-up over a paused scene and routes its taps to three outcomes. Setup pauses the
 * audio, swaps the current banner for a rectangle one and places the sprites from a table. No and
 * the back key resume the audio and pop back to the covered scene, yes replaces that scene with
 * LevelScreen, and more games leaves the pop-up open. The background's opacity doubles as the flag
 * that yes or no was chosen.
 */
#include "game/menus/ad_popup.h"

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/render/sprite.h"
#include "game/menus/level_screen.h"
#include "game/shell/globals.h"
#include "game/shell/host_bridge.h"
#include "game/shell/scene_kit.h"
#include "game/toolkit/generator.h"

using namespace eng;

namespace {

// The background's opacity: waiting for a choice, or yes or no already chosen.
constexpr int kWaiting = 255;
constexpr int kChosen = 254;
constexpr int kRectangleBannerPosition = 1;

struct PopupElement {
  const char* image;
  Vec2 landscape;
  Vec2 portrait;
};
enum Element { kBackground, kYes, kNo, kMoreGames, kText, kElementCount };
// Indexed by Element, so the rows must keep the enum's order: init stores row i in made[i] and
// then reads made[kYes] and the others by name.
constexpr PopupElement kElements[kElementCount] = {
    {"AdPopupBg.png", {512, 384}, {384, 512}},
    {"AdPopupYes.png", {1024, 584}, {100, 130}},
    {"AdPopupNo.png", {1024, 184}, {668, 130}},
    {"AdPopupMoreGames.png", {1024, 384}, {384, 130}},
    {"AdPopupText.png", {512, 120}, {384, 300}},
};

// The rectangle banner goes and the top banner comes back, on every way out.
void RestoreBanners() {
  Lumadex::hideRectangleBanner();
  Lumadex::showBannerAdsTop();
}

void ReturnToCoveredScene() {
  AudioEngine::resumeAll();
  Director::get().popScene();
}

}  // namespace

std::unique_ptr<Scene> Ad_Popup::createScene() { return scenekit::CreateScene<Ad_Popup>(); }

bool Ad_Popup::init() {
  if (!Layer::init()) return false;
  scenekit::InstallListeners(this, {[this](int key) { onKeyReleased(key); },
                                    [this](Touch* t) { return onTouchBegan(t); }, nullptr, nullptr});
  WinSize = Director::get().visibleSize();
  AudioEngine::pauseAll();
  scenekit::ApplyPhoneLayout(this);
  Lumadex::hideBannerAds();
  Lumadex::showRectangleBanner(kRectangleBannerPosition);
  Lumadex::removeLumaDexRewardListener();
  // The yes button leads to the activity selection at once.
  scenekit::Prepare(scenekit::ScreenTag("LevelScreen"));

  const bool landscape = scenekit::IsLandscape();
  Sprite* made[kElementCount] = {};
  for (int i = 0; i < kElementCount; ++i) {
    const PopupElement& e = kElements[i];
    made[i] = Gen.GetSprite(this, 1.0f, e.image, landscape ? e.landscape : e.portrait);
  }
  background = made[kBackground];
  yesButton = made[kYes];
  noButton = made[kNo];
  moreGamesButton = made[kMoreGames];
  textPlate = made[kText];
  moreGamesButton->runAction(act::repeatForever(act::speed(scenekit::PressBounce(), 0.4)));
  return true;
}

void Ad_Popup::onKeyReleased(int key) {
  if (key != kKeyBack) return;
  RestoreBanners();
  ReturnToCoveredScene();
}

bool Ad_Popup::onTouchBegan(Touch* touch) {
  const Vec2 p = touch->getLocation();
  // At rest the button runs just the endless bounce started in init, so the count is 1; while a
  // press is still animating the count differs and further taps are ignored.
  if (scenekit::Hits(moreGamesButton, p) && moreGamesButton->numberOfRunningActions() == 1) {
    pressMoreGames();
  } else if (scenekit::Hits(yesButton, p) && background->opacity() == kWaiting) {
    pressYes();
  } else if (scenekit::Hits(noButton, p) && background->opacity() == kWaiting) {
    pressNo();
  }
  return true;
}

void Ad_Popup::pressMoreGames() {
  PlayEffect("Other button.mp3");
  scenekit::RunPressBounce(moreGamesButton);
  // The step from 254 to 255 is too small to see; the fade works as a one-second timer that holds
  // off the next tap in onTouchBegan.
  moreGamesButton->setOpacity(254);
  moreGamesButton->runAction(act::fadeTo(1.0, 255));
  Lumadex::showMoreApps();
}

void Ad_Popup::pressYes() {
  RestoreBanners();
  background->setOpacity(kChosen);
  scenekit::RunPressBounce(yesButton);
  // Ends the covered scene's paused sounds instead of resuming them. It has to come before the tap
  // effect and the music, which it would otherwise cut off.
  AudioEngine::stopAll();
  PlayEffect("Other button.mp3");
  StartMusic();
  // The covered scene goes too, so that leaving through the pop-up does not keep it on the stack.
  Director& director = Director::get();
  director.popScene();
  director.replaceScene(LevelScreen::createScene(), 0);
}

void Ad_Popup::pressNo() {
  RestoreBanners();
  // Blocks a second yes or no during the 0.2 s bounce below; another no would queue a second pop
  // and take the covered scene off the stack too.
  background->setOpacity(kChosen);
  PlayEffect("Other button.mp3");
  noButton->runAction(act::seq(act::scaleTo(0.1, 0.7f), act::elasticOut(act::scaleTo(0.1, 1.0f), 0.3f),
                               act::call([] { ReturnToCoveredScene(); })));
}
