/*
 * Presents the activity selection and leads from it into a mini-game, the sub-level selection or
 * back to MainScreen. Setup places one rocking button per entry of a shared activity table and
 * holds touches off briefly. A tap on an activity records its number in LEVEL_NO, locks further
 * touches and, after a short delay, changes the scene; a small route table decides whether the
 * activity is entered directly.
 */
#include "game/menus/level_screen.h"

#include "engine/core/director.h"
#include "engine/render/sprite.h"
#include "game/games/dance/dance_view.h"
#include "game/games/dressup/dress_up.h"
#include "game/menus/main_screen.h"
#include "game/menus/menu_kit.h"
#include "game/menus/sub_level_screen.h"
#include "game/shell/format_name.h"
#include "game/shell/globals.h"
#include "game/shell/host_bridge.h"
#include "game/shell/scene_kit.h"
#include "game/toolkit/generator.h"

using namespace eng;

namespace {

constexpr double kUnlockDelay = 0.75;
constexpr double kLeaveDelay = 0.5;

// The activities entered from here; the others pass through the sub-level selection.
constexpr menus::SceneRoute kDirectScenes[] = {
    {tour::Activity::DressUp, &DressUp::createScene},
    {tour::Activity::Dance, &DanceView::createScene},
};

}  // namespace

std::unique_ptr<Scene> LevelScreen::createScene() { return scenekit::CreateScene<LevelScreen>(); }

bool LevelScreen::init() {
  if (!Layer::init()) return false;
  menus::BeginMenuScreen(this, {[this](int key) { onKeyReleased(key); },
                                [this](Touch* t) { return onTouchBegan(t); }, nullptr, nullptr});
  SetMusicLevel(kMenuMusicLevel);
  // The dance is entered from here at once, with no loading screen: its build would parse its
  // dancers again after a purge (1-2 ms each), this one parses nearly nothing.
  DanceView::ParseAhead();

  background = menus::AddSelectionBackground(this);
  const scenekit::CornerButtons corner =
      scenekit::AddCornerButtons(this, "UI_Home.png", scenekit::MoreGames::Shown);
  homeButton = corner.first;
  moreGamesButton = corner.moreGames;
  titlePlate = Gen.GetSprite(this, 1.0f, "TQD_200621_LSLevelName.png", {512, 700});
  // Button i and table entry i stand for the same activity, which lets chooseActivity look up both
  // with one index. The level number also picks the image, so level 2 loads the file ending in
  // LSLevel2.
  for (size_t i = 0; i < menus::kActivityButtons.size(); ++i) {
    const menus::ActivityButton& a = menus::kActivityButtons[i];
    activityButtons[i] = Gen.GetSprite(this, 1.0f, FormatName("TQD_200621_LSLevel%i.png", tour::LevelNo(a.activity)), a.place);
    activityButtons[i]->runAction(menus::RockAbout(Axis::X));
  }
  channelIcon = menus::AddChannelIcon(this, menus::kChannelIconActivities);
  iconAdFrame = menus::AddIconAdFrame(this, menus::kIconAdRight);
  scenekit::LockTouchesFor(this, kUnlockDelay);
  return true;
}

void LevelScreen::onKeyReleased(int key) {
  if (key == kKeyBack) Director::get().replaceScene(MainScreen::createScene(), 0);
}

bool LevelScreen::onTouchBegan(Touch* touch) {
  const Vec2 p = touch->getLocation();
  // Gets the tap before touchLock is checked and does not end the handling, so the same tap still
  // goes on to the buttons below.
  menus::TapChannelIcon(channelIcon, p);
  if (scenekit::Hits(moreGamesButton, p) && !touchLock) {
    scenekit::TapMoreGames(moreGamesButton);
    return true;
  }
  // When TapBackButton returns false the tap is not used up and the activity buttons are still
  // tried.
  if (scenekit::Hits(homeButton, p) && !touchLock && menus::TapBackButton(homeButton, &MainScreen::createScene))
    return true;
  for (size_t i = 0; i < activityButtons.size(); ++i) {
    if (scenekit::Hits(activityButtons[i], p) && !touchLock) {
      chooseActivity(static_cast<int>(i));
      break;
    }
  }
  return true;
}

void LevelScreen::chooseActivity(int index) {
  const menus::ActivityButton& a = menus::kActivityButtons[static_cast<size_t>(index)];
  Sprite* button = activityButtons[static_cast<size_t>(index)];
  LEVEL_NO = tour::LevelNo(a.activity);
  // Stays set through the leave delay, so a second tap cannot change LEVEL_NO or schedule another
  // scene change.
  touchLock = true;
  PlayEffect("Tap Button.mp3");
  scenekit::RunPressBounce(button);
  Gen.PlayCompPar(this, button->position(), false);
  // LEVEL_NO is the lookup key and must be set by now. DressUp and Dance yield their scene
  // factory; an activity without a route yields null and goes to SubLevelScreen.
  const menus::SceneFactory direct = menus::RouteOf(kDirectScenes, LEVEL_NO);
  scenekit::Prepare(direct ? scenekit::StopTag() : scenekit::ScreenTag("SubLevelScreen"));
  // The 0.5 s wait lets the press bounce and particles show before the screen is replaced. The
  // factory is captured by value because this method has returned by the time the call runs.
  background->runAction(act::seq(act::delay(kLeaveDelay), act::call([direct] {
    if (!direct) {
      Director::get().replaceScene(SubLevelScreen::createScene(), 0);
      return;
    }
    Lumadex::showInterstitialAds();
    menus::EnterMiniGame(direct);
  })));
}
