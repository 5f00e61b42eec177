/*
 * Lets the player dress a skeleton by tapping items in a panel. onTouchBegan sends a tap to the
 * reward lock, the buttons, the page and tab controls or the picker; a chosen item that may be
 * worn comes back through wearFree, flies over as a copy and ends in Wear, which switches the
 * skeleton's slots. touchLock ties this together: pages, tabs and items respond only while it is
 * clear, and wearFree sets it until Wear clears it. All items exist from the start, and their
 * scale alone decides which are showing.
 */
#include "game/games/dressup/dress_up.h"

#include <vector>

#include "engine/core/action.h"
#include "engine/core/random.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton_node.h"
#include "game/shell/format_name.h"
#include "game/shell/globals.h"
#include "game/shell/scene_kit.h"
#include "game/toolkit/generator.h"

using namespace eng;
using namespace dressup;

namespace dressup {

std::string ItemImage(int category, int item) {
  return FormatName("TQD_200621_V1PBtn%i%i.png", category, item);
}

}  // namespace dressup

namespace {

constexpr int kFlyZ = 5;
constexpr double kTurnSeconds = 0.25;  // items vanish, then the new ones appear
// Covers a whole change: 0.25 s for the old items to vanish plus 0.25 s for the new ones to
// appear.
constexpr double kLockAfterChange = 0.5;
constexpr double kNextButtonDelay = 2.0;
// Added to the panel's starting y of -430, this brings it to rest at 320.
constexpr float kPanelRise = 750;
constexpr double kFlySeconds = 0.5;

Vec2 BackgroundPlace() { return scenekit::IsLandscape() ? Vec2{512, 384} : Vec2{384, 512}; }

void Appear(Node* n) { n->runAction(act::seq(act::delay(kTurnSeconds), act::backOut(act::scaleTo(kTurnSeconds, 1.0f)))); }
void Vanish(Node* n) { n->runAction(act::backIn(act::scaleTo(kTurnSeconds, 0.0f))); }

// A scale-0 item has an empty box but still "contains" the very point it sits on.
bool HitsShown(const Node* n, Vec2 world) { return n->scale() > 0 && scenekit::Hits(n, world); }

}  // namespace

std::unique_ptr<Scene> DressUp::createScene() { return scenekit::CreateScene<DressUp>(); }

bool DressUp::init() {
  if (!Layer::init()) return false;
  // Dress-up keeps the reward listener: a reward may still be on its way for this scene's item.
  scenekit::BeginMiniGame(this, scenekit::HandlersOf(this), scenekit::RewardListener::Keep);

  background = Gen.GetSprite(this, 1.0f, "TQD_200621_V1BG.png", BackgroundPlace());
  shadow = Gen.GetSprite(this, 1.5f, "TQD_200621_V1GirlShd.png", {815, 65});
  buildGirl();
  buildButtons();
  buildPanel();
  buildItems();

  scenekit::LockTouchesFor(this, kLockAfterChange);

  // The lock is set up last because it takes its popup position from the background and its badges
  // belong to items that buildItems has to register with the picker first.
  rewardlock::Config config;
  config.offset = 50;
  config.keyFormat = "DressUp_key_%d_%d";
  config.popupPosition = background->position();
  config.dimmerZ = 100;
  config.popupZ = 100;
  lock.build(this, this, config);
  picker.attachLock(lock);
  lock.refreshBadges();
  picker.onChoose([this] { return !touchLock; }, [this](int c, int k) { wearFree(c, k); });
  return true;
}

void DressUp::buildGirl() {
  girl = Gen.GetSpineAnimation(this, 1.0f, "Girl_dressup", {815, 30}, "Idle_eb_happy");
  scheduleOnce([this](float) { CharAnimation(); }, "CharAnimation", 1.0);
  // Every outfit slot starts hidden except the base top ("Top_0").
  for (int c = 1; c <= kCategories; ++c) hideSlots(c, 1);
}

void DressUp::buildButtons() {
  const scenekit::MiniGameButtons buttons = scenekit::AddMiniGameButtons(this);
  levelButton = buttons.level;
  moreGamesButton = buttons.moreGames;
  nextButton = buttons.next;
  // Shown whatever the player does meanwhile.
  scenekit::ShowNextButton(nextButton, kNextButtonDelay);
}

void DressUp::buildPanel() {
  panel = Gen.GetSprite(this, 1.0f, "TQD_200621_V1Popup.png", {iPhone5 ? 75.0f : 195.0f, -430});
  panel->runAction(act::seq(act::delay(0.5), act::call([] {
                              if (MUSIC == 1) PlayEffect("entry_sfx.mp3");
                            }),
                            act::backOut(act::moveBy(0.5, {0, kPanelRise}))));
  for (int s = 1; s <= kItemsPerPage; ++s)
    slotBackground[s] = Gen.GetSprite(panel, 1.0f, "TQD_200621_V1PnlBtnB.png", kSlotPlaces[s - 1]);
  for (int b = 0; b < 2; ++b) pageButton[b] = Gen.GetSprite(panel, 1.0f, kPageButtons[b].image, kPageButtons[b].place);
  // Needs both page buttons in place. It dims the button of the page on show to kSelected, and
  // since onTouchBegan accepts only a button at kReady, the current page can't be chosen again.
  markPage(1);
  std::vector<Node*> tabs;
  for (int c = 1; c <= kCategories; ++c) {
    tab[c] = Gen.GetSprite(panel, 1.0f, "TQD_200621_V1PnlBtn" + std::to_string(kCategoryTable[c - 1].tabImage) + ".png",
                           kTabPlaces[c - 1]);
    tabs.push_back(tab[c]);
  }
  picker.setTabs(std::move(tabs), {kSelected, picker::TabPress::Squeeze});
}

void DressUp::buildItems() {
  for (int c = 1; c <= kCategories; ++c)
    for (int k = 1; k <= kItems; ++k) {
      // Only items 1 to 4 of category 1 start at full size; the rest wait at scale 0 on the same
      // four places. Item 6, for example, is on page 2 and in slot (6 - 1) % 4 + 1 = 2, so it
      // shares {455, 225} with item 2 of its own category and with items 2 and 6 of the others.
      const bool shown = c == 1 && PageOf(k) == 1;
      item[c][k] = Gen.GetSprite(panel, shown ? 1.0f : 0.0f, ItemImage(c, k), kSlotPlaces[SlotOf(k) - 1]);
      picker.addItem(c, k, item[c][k]);
    }
}

void DressUp::hideSlots(int category, int fromNumber) {
  for (const char* family : kCategoryTable[category - 1].families) {
    if (!family) continue;
    for (int i = fromNumber; i <= kItems; ++i)
      if (SkeletonSlot* s = girl->findSlot(FormatName(family, i))) s->setAlpha(0);
  }
}

// Hiding has to come before showing, or the new slot would be hidden with the rest. For item 3 of
// category 1, Top_0 to Top_8 go to alpha 0 and then Top_3 to 1; for item 2 of category 4, both
// L_s_2 and R_s_2 are shown. Slots the skeleton lacks are skipped.
void DressUp::Wear(int category, int k) {
  const Category& cat = kCategoryTable[category - 1];
  hideSlots(category, cat.lowestSlotNumber);
  for (const char* family : cat.families)
    if (family)
      if (SkeletonSlot* s = girl->findSlot(FormatName(family, k))) s->setAlpha(1);
  touchLock = false;
  Gen.PlayCompPar(this, cat.flyTarget, true);
}

void DressUp::AllTouchSet() { touchLock = false; }

void DressUp::CharAnimation() {
  float total = 0;
  if (TrackEntry* e = girl->setAnimation(1, kReactions[randomInt(0, 4)], false)) total += e->animationEnd();
  for (const char* name : kIdleRounds[randomInt(1, 2) - 1])
    if (TrackEntry* e = girl->addAnimation(1, name, false, 0)) total += e->animationEnd();
  // A skeleton without these animations must not make the round reschedule itself every frame.
  scheduleOnce([this](float) { CharAnimation(); }, "CharAnimation", total > 0 ? total : 1.0);
}

void DressUp::onKeyReleased(int key) { scenekit::MiniGameBackKey(key); }

// The reward lock sees the touch first, so whatever it handles reaches nothing beneath it. The
// more games, level and next buttons are tried without looking at touchLock here, unlike the
// controls further down.
bool DressUp::onTouchBegan(Touch* t) {
  const Vec2 p = t->getLocation();
  if (lock.handleTouch(p)) return true;
  if (scenekit::Hits(moreGamesButton, p)) {
    scenekit::TapMoreGames(moreGamesButton);
    return true;
  }
  if (scenekit::Hits(levelButton, p) && scenekit::TapLevelButton(levelButton)) return true;
  if (scenekit::Hits(nextButton, p) && scenekit::TapNextButton(this, nextButton)) return true;

  for (int b = 0; b < 2; ++b)
    if (scenekit::Hits(pageButton[b], p) && !touchLock && pageButton[b]->opacity() == kReady) {
      PlayEffect("Tap Button.mp3");
      picker::Squeeze(pageButton[b]);
      turnPage(kPageButtons[b].page);
      return true;
    }

  if (int c = picker.readyTabAt(p); c && !touchLock) switchCategory(c);  // the items below find the lock set

  for (int k = 1; k <= kItems; ++k)
    if (!touchLock && HitsShown(item[picker.current()][k], p)) {
      picker.choose(picker.current(), k);
      break;
    }
  return true;
}

void DressUp::markPage(int page) {
  for (int b = 0; b < 2; ++b) pageButton[b]->setOpacity(kPageButtons[b].page == page ? kSelected : kReady);
}

void DressUp::turnPage(int page) {
  markPage(page);
  for (int k = 1; k <= kItems; ++k)
    if (PageOf(k) == page)
      Appear(item[picker.current()][k]);
    else
      Vanish(item[picker.current()][k]);
  scenekit::LockTouchesFor(this, kLockAfterChange);
}

// pressTab returns the category that was showing until now. All eight of its items are told to
// vanish because either page may be open, which also leaves its second page at scale 0 for the
// next visit. The new category therefore opens cleanly on page 1 with items 1 to 4.
void DressUp::switchCategory(int category) {
  const int before = picker.pressTab(category);
  for (int k = 1; k <= kItems; ++k) Vanish(item[before][k]);
  markPage(1);
  for (int k = 1; k <= kItemsPerPage; ++k) Appear(item[category][k]);
  scenekit::LockTouchesFor(this, kLockAfterChange);
}

void DressUp::wearFree(int category, int k) {
  PlayEffect("Tap Button.mp3");
  picker::Squeeze(item[category][k]);
  // Set before the flight starts so that no second item can be chosen during its 0.5 s; Wear
  // releases it on landing.
  touchLock = true;
  flyOnto(category, k);
}

void DressUp::flyOnto(int category, int k) {
  const Category& cat = kCategoryTable[category - 1];
  // The item's position is in panel space while the copy is a child of the layer, so it is
  // converted by way of world space. The original stays in the panel.
  const Vec2 from = convertToNodeSpace(panel->convertToWorldSpace(item[category][k]->position()));
  Sprite* copy = Gen.GetSprite(this, 1.0f, ItemImage(category, k), from, kFlyZ);
  // Wear runs only after both the move and the scaling have ended, so the outfit changes as the
  // copy arrives; the copy is then hidden and removed. A category 4 item, for instance, shrinks
  // from 1.0 to 0.5 on its way to {820, 73}.
  copy->runAction(act::seq(act::together(act::moveTo(kFlySeconds, cat.flyTarget), act::scaleTo(kFlySeconds, cat.arrivalScale)),
                           act::call([this, category, k] { Wear(category, k); }),
                           act::hide(), act::removeSelf()));
}
