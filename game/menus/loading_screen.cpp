/*
 * Fills the wait between two scenes with a timed bar and blinking dots, then hands over to the
 * scene that LEVEL_NO selects. The bar shows elapsed time, not real loading work: the purge comes
 * after one second and the next scene is built only when the four seconds are over. LEVEL_NO is
 * read during the build, for the text and dots, and again at the switch, so callers set it before
 * creating this scene and it has to keep its value until the switch.
 */
#include "game/menus/loading_screen.h"

#include "engine/core/director.h"
#include "engine/render/progress.h"
#include "engine/render/sprite.h"
#include "game/games/cooking/food_dish.h"
#include "game/games/dance/dance_view.h"
#include "game/games/doctor/medical_view.h"
#include "game/games/outdoor/activity_view.h"
#include "game/games/salon/saloon_view.h"
#include "game/menus/level_screen.h"
#include "game/menus/main_screen.h"
#include "game/menus/menu_kit.h"
#include "game/shell/globals.h"
#include "game/shell/host_bridge.h"
#include "game/shell/scene_kit.h"
#include "game/toolkit/generator.h"

using namespace eng;

namespace {

// Shared by the bar's fill and the scheduled switch, so that the bar is full just when the scene
// changes.
constexpr double kLoadingSeconds = 4.0;
constexpr double kPurgeDelay = 1.0;

// Dress-up has no row: it is never entered from here.
using tour::Activity;
// Holds factories rather than scenes, so nothing is built until ReplaceScreen calls the matching
// one.
constexpr menus::SceneRoute kDestinations[] = {
    {Activity::MainScreen, &MainScreen::createScene}, {Activity::Cooking, &FoodDish::createScene},
    {Activity::Outdoor, &ActivityView::createScene},  {Activity::Doctor, &MedicalView::createScene},
    {Activity::Salon, &SaloonView::createScene},      {Activity::Dance, &DanceView::createScene},
    {Activity::ActivitySelection, &LevelScreen::createScene},
};

// The text and dots differ on the way back to the main screen.
bool ToMainScreen() { return LEVEL_NO == tour::LevelNo(Activity::MainScreen); }

}  // namespace

std::unique_ptr<Scene> LoadingScreen::createScene() { return scenekit::CreateScene<LoadingScreen>(); }

bool LoadingScreen::init() {
  if (!Layer::init()) return false;
  Lumadex::removeLumaDexRewardListener();
  Lumadex::hideBannerAds();
  Lumadex::showInterstitialAds();
  // The key handler is empty, so the back key does nothing while the switch is pending.
  scenekit::BeginScene(this, {[](int) {}, [this](Touch* t) { return onTouchBegan(t); }, nullptr, nullptr});
  // On the phone layout this screen always narrows horizontally, whatever the orientation.
  if (iPhone5) setScale(0.8f, 1.0f);

  visibleSize = Director::get().visibleSize();
  background = Gen.GetSprite(this, 1.0f, "TQD_200621_LoadingBG.png", {512, 384});
  Sprite* title = Gen.GetSprite(this, 1.0f, "TQD_200621_MSTitle.png", {500, 745});
  title->setAnchorPoint({0.5f, 0.8f});
  progressBar = Gen.GetHorizontalProgress(this, 1.0f, "TQD_200621_LoadingPrgrsB.png",
                                          "TQD_200621_LoadingPrgrsIn.png", {512, 105});
  loadingText = Gen.GetSprite(
      this, 1.0f, ToMainScreen() ? "TQD_200621_LoadingLoadingText2.png" : "TQD_200621_LoadingLoadingText1.png",
      {512, 205});
  addDots();
  // The purge at 1 s has to stay ahead of the factory call at 4 s, so that it runs before the next
  // scene is built.
  background->runAction(act::seq(act::delay(kPurgeDelay), act::call([this] { scenekit::PurgeThenPrepareStop(this); })));
  channelIcon = menus::AddChannelIcon(this, menus::kChannelIconLoading);
  iconAdFrame = menus::AddIconAdFrame(this, menus::kIconAdLeft);

  progressBar->runAction(act::progressTo(kLoadingSeconds, 100));
  scheduleOnce([this](float dt) { ReplaceScreen(dt); }, "ReplaceScreen", kLoadingSeconds);
  return true;
}

// Dots stand 25 apart: at x 685, 710 and 735 normally, or 625, 650 and 675 towards the main
// screen, which has its own text picture.
void LoadingScreen::addDots() {
  const float firstX = ToMainScreen() ? 625 : 685;
  for (size_t i = 0; i < dots.size(); ++i) {
    const float x = firstX + 25.0f * static_cast<float>(i);
    dots[i] = Gen.GetSprite(this, 1.0f, "TQD_200621_LoadingDot.png", {x, 190});
  }
  auto show = [](Sprite* d) { return act::call([d] { d->setVisible(true); }); };
  Sprite* d1 = dots[0];
  Sprite* d2 = dots[1];
  Sprite* d3 = dots[2];
  // One round lasts 1.4 s: the dots appear at 0.5, 0.8 and 1.1 s, and all three vanish together at
  // 1.4 s.
  background->runAction(act::repeatForever(act::seq(
      act::delay(0.5), show(d1), act::delay(0.3), show(d2), act::delay(0.3), show(d3), act::delay(0.3),
      act::call([d1, d2, d3] {
        for (Sprite* d : {d1, d2, d3}) d->setVisible(false);
      }))));
}

// The ad changes come before create(), because the factory builds the next scene on the spot and
// it should start with the top banner already requested.
void LoadingScreen::ReplaceScreen(float) {
  Lumadex::hideRectangleBanner();
  Lumadex::showBannerAdsTop();
  Lumadex::removeLumaDexRewardListener();
  if (menus::SceneFactory create = menus::RouteOf(kDestinations, LEVEL_NO))
    Director::get().replaceScene(create(), 0);
}

bool LoadingScreen::onTouchBegan(Touch* touch) {
  menus::TapChannelIcon(channelIcon, touch->getLocation());
  return true;
}
