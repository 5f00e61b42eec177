/*
 * Supplies the steps the menu screens have in common, as free functions without state of their
 * own. A screen first calls BeginMenuScreen, then adds its pictures, keeps the returned pointers
 * and hands them back to the tap functions. What outlasts a call lies in the nodes themselves,
 * such as the back button's opacity, and in the shared icon-ad position.
 */
#include "game/menus/menu_kit.h"

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/core/random.h"
#include "engine/render/sprite.h"
#include "game/shell/globals.h"
#include "game/shell/host_bridge.h"
#include "game/shell/scene_kit.h"
#include "game/toolkit/generator.h"

namespace menus {

using namespace eng;

namespace {
// Grow from `from` to `peak` in 0.5 s, then forever: `low` in 0.3 s, `peak` in 0.3 s, 2 s pause.
ActionPtr GrowThenPulse(float peak, float low, float high) {
  // Callers pass the same value for `peak` and `high`, so the growth runs into the pulse without a
  // jump. `low` may be the larger one: the channel icon swells to 1.1 and returns to 1.0.
  return act::seq(act::scaleTo(0.5, peak),
                  act::repeatForever(act::seq(act::scaleTo(0.3, low), act::scaleTo(0.3, high), act::delay(2.0))));
}
}  // namespace

void BeginMenuScreen(Layer* layer, const scenekit::Handlers& handlers) {
  Lumadex::hideBannerAds();
  Lumadex::removeLumaDexRewardListener();
  scenekit::BeginScene(layer, handlers);
}

Sprite* AddSelectionBackground(Node* parent) {
  return Gen.GetSprite(parent, 1.0f, "TQD_200621_LTQD.png", scenekit::IsLandscape() ? Vec2{512, 384} : Vec2{384, 512});
}

// The opacity works as a one-time latch: nothing here sets it back to 255, so a second tap returns
// false and builds no second scene.
bool TapBackButton(Node* button, SceneFactory back) {
  constexpr int kReady = 255;
  if (button->opacity() != kReady) return false;
  PlayEffect("Other button.mp3");
  button->setOpacity(kReady - 1);
  scenekit::RunPressBounce(button);
  Director::get().replaceScene(back(), 0);
  return true;
}

Sprite* AddChannelIcon(Node* parent, Vec2 place) {
  Sprite* icon = Gen.GetSprite(parent, 0.0f, "Icon_YT.png", place);
  icon->runAction(GrowThenPulse(1.0f, 1.1f, 1.0f));
  return icon;
}

void TapChannelIcon(Node* icon, Vec2 world) {
  if (!icon || !scenekit::Hits(icon, world)) return;
  PlayEffect("tapbutton.mp3");
  icon->runAction(act::seq(act::scaleTo(0.2, 0.9f), act::scaleTo(0.2, 1.0f)));
  OpenChannelPage();
}

Sprite* AddIconAdFrame(Node* parent, const IconAdSpot& spot) {
  Sprite* frame = Gen.GetSprite(parent, spot.frameScale, "AdIConPop.png", kIconAdFrameParked, 10);
  frame->runAction(GrowThenPulse(1.3f, 1.2f, 1.3f));
  if (!Lumadex::isIconADLoaded()) {
    Lumadex::hideIconAd();
    return frame;
  }
  // Frame and ad get the same lift and so keep their distance: at kIconAdLeft, a lift of 20 puts
  // the frame at y 420 and the ad at 430.
  const float lift = static_cast<float>(ToolPosI5);
  frame->setPosition(spot.frame.x, spot.frame.y + lift);
  StoreiconadX = spot.ad.x;
  StoreiconadY = spot.ad.y + lift;
  Lumadex::showIconAd(StoreiconadX, StoreiconadY, kIconAdSize, kIconAdSize);
  return frame;
}

// Durations are drawn once, when the action is built, so a button keeps its rhythm while its
// neighbours swing at different ones.
ActionPtr RockAbout(Axis axis) {
  auto step = [axis](float degrees) {
    const double d = randomReal(0.3f, 0.5f);
    return axis == Axis::X ? act::rotateXTo(d, degrees) : act::rotateYTo(d, degrees);
  };
  // Drawn in the order the steps run.
  ActionPtr a = step(-5), b = step(0), c = step(5), e = step(0);
  // Named steps are needed because C++ doesn't fix the order in which function arguments are
  // evaluated.
  return act::repeatForever(act::seq(std::move(a), std::move(b), std::move(c), std::move(e)));
}

void EnterMiniGame(SceneFactory create) {
  Lumadex::showBannerAdsTop();
  SetMusicLevel(kMiniGameMusicLevel);
  Director::get().replaceScene(create(), 0);
}

}  // namespace menus
