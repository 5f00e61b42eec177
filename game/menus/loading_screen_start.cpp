/*
 * Counts a percentage from 0 to 100 on a timer and then opens the main screen. The bar's back
 * slides in first; its arrival starts the ticks and a separate ad check, which replaces the slow
 * ticks with fast ones when no more waiting for an ad is needed. The number therefore measures
 * ticks, not loaded data. Both timers are found by their string keys, so scheduling and
 * unscheduling must use the same names.
 */
#include "game/menus/loading_screen_start.h"

#include <string>

#include "engine/core/director.h"
#include "engine/core/settings.h"
#include "engine/render/label.h"
#include "engine/render/progress.h"
#include "engine/render/sprite.h"
#include "game/menus/main_screen.h"
#include "game/shell/globals.h"
#include "game/shell/host_bridge.h"
#include "game/shell/scene_kit.h"
#include "game/toolkit/generator.h"

using namespace eng;

namespace {

// At this rate the full bar takes 60 s, the longest wait for an ad; at the fast rate it takes 5 s.
constexpr double kSlowTick = 0.6;
constexpr double kFastTick = 0.05;
constexpr double kAdCheck = 1.0;
constexpr const char* kFirstRunKey = "FirstTimeRateUs";

}  // namespace

std::unique_ptr<Scene> LoadingScreenStart::createScene() { return scenekit::CreateScene<LoadingScreenStart>(); }

bool LoadingScreenStart::init() {
  if (!Layer::init()) return false;
  scenekit::BeginScene(this, {[](int) {}, nullptr, nullptr, nullptr});

  visibleSize = Director::get().visibleSize();
  background = Gen.GetSprite(this, 1.0f, "TQD_200621_LoadingBG.png",
                             scenekit::IsLandscape() ? Vec2{512, 384} : Vec2{384, 512});

  title = Gen.GetSprite(this, 1.0f, "TQD_200621_MSTitle.png", {500, 745});
  title->setAnchorPoint({0.5f, 0.8f});
  title->runAction(act::repeatForever(act::seq(act::rotateYTo(0.5, 5), act::rotateYTo(0.5, 0),
                                               act::rotateYTo(0.5, -5), act::rotateYTo(0.5, 0))));

  progressBack = Gen.GetSprite(this, 1.0f, "TQD_200621_LoadingPrgrsB.png", {-512, 155});
  // Counting starts from the callback at the end of the slide, so no tick or ad check happens
  // during the first half second.
  progressBack->runAction(
      act::seq(act::backInOut(act::moveTo(0.5, {512, 155})), act::call([this] { progressbar_fill_start(); })));
  progressBar = Gen.GetHorizontalProgress(this, 1.0f, "TQD_200621_LoadingPrgrsIn.png", {512, 155});

  percentLabel = Gen.createLabel(this, "0", "fonts/arial.ttf", {512, 245}, 40, Color3B{255, 255, 255}, 0);
  // Scale 0 keeps the label out of sight until the first tick sets it back to 1.
  percentLabel->setScale(0);

  loadingAnimation = Gen.GetSprite(this, 1.0f, "load_loading_ani_1.png", {528, 77});
  FrameAnimation frames;
  frames.frames = {"load_loading_ani_1.png", "load_loading_ani_2.png", "load_loading_ani_3.png"};
  frames.delayPerFrame = 0.2;
  loadingAnimation->runAction(act::repeatForever(act::animate(std::move(frames))));
  return true;
}

void LoadingScreenStart::scheduleTicks(double interval) {
  schedule([this](float dt) { progress_done(dt); }, "progress_done", interval);
}

void LoadingScreenStart::progressbar_fill_start() {
  scheduleTicks(kSlowTick);
  schedule([this](float dt) { AdLoad(dt); }, "AdLoad", kAdCheck);
}

// Example: with an ad ready at the first check, 1.0 s after the fill starts, one slow tick has
// passed, and the remaining 99 percent take about 4.95 s.
void LoadingScreenStart::AdLoad(float) {
  // A host without ads will never load an interstitial: it is as ready as one that has.
  if (!Lumadex::isInterstitalADLoaded() && !Lumadex::isAdFree()) return;
  unschedule("AdLoad");
  // The slow timer goes before the fast one is added, since both use the key "progress_done". The
  // percentage is kept, so the bar speeds up without a jump.
  unschedule("progress_done");
  scheduleTicks(kFastTick);
}

void LoadingScreenStart::progress_done(float) {
  progressBar->setVisible(true);
  ++percent;
  progressBar->setPercentage(static_cast<float>(percent));
  percentLabel->setScale(1.0f);
  percentLabel->setString(std::to_string(percent));
  if (percent < 100) return;
  finish();
}

// Stops both timers first: the ad check is still active if no ad came during the slow count, and
// another tick would run this ending again.
void LoadingScreenStart::finish() {
  unschedule("AdLoad");
  unschedule("progress_done");
  percentLabel->runAction(act::scaleTo(0.5, 0));
  percentLabel->setVisible(false);
  AdSponsor::AppOpenMethod();
  Settings& settings = Settings::get();
  // The first completed start finds no flag and stores it; later starts find it and set
  // RateUsManage instead.
  if (settings.getBool(kFirstRunKey)) {
    RateUsManage = true;
  } else {
    settings.setBool(kFirstRunKey, true);
  }
  Director::get().replaceScene(MainScreen::createScene());
}
