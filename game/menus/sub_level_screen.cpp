/*
 * Offers the sub-levels of the activity in LEVEL_NO and starts the chosen one. LEVEL_NO picks the
 * title, the pictures and the layout during the build and the destination on leaving, so it has to
 * be set beforehand and stay unchanged. A choice goes into RSCENENO, and the activity scene
 * follows half a second later. touchLock guards both ends: taps wait after the build and are
 * refused again once a choice is made.
 */
#include "game/menus/sub_level_screen.h"

#include "engine/core/director.h"
#include "engine/render/sprite.h"
#include "game/games/cooking/food_dish.h"
#include "game/games/doctor/medical_view.h"
#include "game/games/outdoor/activity_view.h"
#include "game/games/salon/saloon_view.h"
#include "game/menus/level_screen.h"
#include "game/menus/menu_kit.h"
#include "game/shell/format_name.h"
#include "game/shell/globals.h"
#include "game/shell/host_bridge.h"
#include "game/shell/scene_kit.h"
#include "game/toolkit/generator.h"

using namespace eng;

namespace {

constexpr double kUnlockDelay = 0.75;
constexpr double kLeaveDelay = 0.5;

// RouteOf returns null for an activity without a row here, and the delayed callback then changes
// no scene.
constexpr menus::SceneRoute kActivityScenes[] = {
    {tour::Activity::Cooking, &FoodDish::createScene},
    {tour::Activity::Outdoor, &ActivityView::createScene},
    {tour::Activity::Doctor, &MedicalView::createScene},
    {tour::Activity::Salon, &SaloonView::createScene},
};

}  // namespace

std::unique_ptr<Scene> SubLevelScreen::createScene() { return scenekit::CreateScene<SubLevelScreen>(); }

bool SubLevelScreen::init() {
  if (!Layer::init()) return false;
  menus::BeginMenuScreen(this, {[this](int key) { onKeyReleased(key); },
                                [this](Touch* t) { return onTouchBegan(t); }, nullptr, nullptr});

  background = menus::AddSelectionBackground(this);
  const scenekit::CornerButtons corner =
      scenekit::AddCornerButtons(this, "UI_Level.png", scenekit::MoreGames::Parked);
  backButton = corner.first;
  moreGamesButton = corner.moreGames;

  titlePlate = Gen.GetSprite(this, 1.0f, FormatName("TQD_200621_LSLevel%iName.png", LEVEL_NO), {512, 700});

  const menus::SubLevelLayout* layout = menus::subLevelLayout(LEVEL_NO);
  // Without a layout there are no places to read, so the fallback count is used and the sprites
  // are created without a position.
  buttonCount = layout ? layout->count : menus::kFallbackSubLevelCount;
  // Sub-levels count from 1, as in the picture names and RSCENENO; the arrays count from 0, hence
  // the i - 1.
  for (int i = 1; i <= buttonCount; ++i) {
    // The two numbers stand side by side: activity 2 with sub-level 5 gives
    // "TQD_200621_LSLevel25.png".
    const std::string image = FormatName("TQD_200621_LSLevel%i%i.png", LEVEL_NO, i);
    Sprite* b = layout ? Gen.GetSprite(this, 1.0f, image, layout->places[static_cast<size_t>(i - 1)])
                       : Gen.GetSprite(this, 1.0f, image);
    b->runAction(menus::RockAbout(Axis::Y));
    buttons[static_cast<size_t>(i - 1)] = b;
  }
  channelIcon = menus::AddChannelIcon(this, menus::kChannelIconSubLevels);
  iconAdFrame = menus::AddIconAdFrame(this, menus::kIconAdRight);
  scenekit::LockTouchesFor(this, kUnlockDelay);
  return true;
}

void SubLevelScreen::onKeyReleased(int key) {
  if (key == kKeyBack) Director::get().replaceScene(LevelScreen::createScene(), 0);
}

// The channel icon answers even while touches are locked; the other targets need touchLock to be
// off. More games and back are tried before the sub-levels.
bool SubLevelScreen::onTouchBegan(Touch* touch) {
  const Vec2 p = touch->getLocation();
  menus::TapChannelIcon(channelIcon, p);
  if (scenekit::Hits(moreGamesButton, p) && !touchLock) {
    scenekit::TapMoreGames(moreGamesButton);
    return true;
  }
  // An already pressed back button returns false, and the tap goes on to the sub-level buttons.
  if (scenekit::Hits(backButton, p) && !touchLock && menus::TapBackButton(backButton, &LevelScreen::createScene))
    return true;
  for (int i = 1; i <= buttonCount; ++i) {
    if (scenekit::Hits(subLevelButton(i), p) && !touchLock) {
      chooseSubLevel(i);
      // Stops at the first hit, so one tap can't choose two sub-levels.
      break;
    }
  }
  return true;
}

void SubLevelScreen::chooseSubLevel(int subLevel) {
  Sprite* button = subLevelButton(subLevel);
  scenekit::RunPressBounce(button);
  // Locked before the delayed leave, so that another tap in that half second can't change RSCENENO
  // or start a second switch.
  touchLock = true;
  Gen.PlayCompPar(this, button->position(), false);
  RSCENENO = subLevel;
  scenekit::PrepareStop();
  PlayEffect("Tap Button.mp3");
  // The route is looked up when the delay ends, not at the tap. The wait leaves time for the
  // button's bounce to show before the new scene is built.
  background->runAction(act::seq(act::delay(kLeaveDelay), act::call([] {
    if (menus::SceneFactory create = menus::RouteOf(kActivityScenes, LEVEL_NO))
      menus::EnterMiniGame(create);
  })));
}
