#pragma once
// The dress-up activity (activity 1): the girl on the right, a wardrobe panel on the left with four
// categories of eight items, four to a page. A tapped item flies onto the girl and switches the
// skeleton slots of its category; items 2, 4, 6 and 8 of each category can be locked behind a
// rewarded video. The next button, shown 2 s after the build, starts the tour with the salon.
#include <memory>
#include <string>

#include "engine/core/events.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "game/shell/host_bridge.h"
#include "game/shell/reward_lock.h"
#include "game/toolkit/category_picker.h"

namespace eng {
class Sprite;
class SkeletonNode;
}  // namespace eng

namespace dressup {

constexpr int kCategories = 4;
constexpr int kItems = 8;
constexpr int kItemsPerPage = 4;

struct Category {
  int tabImage;                  // "TQD_200621_V1PnlBtn%i.png"
  const char* families[2];       // slot name formats switched together (the second may be null)
  int lowestSlotNumber;          // 0 for tops: the base top goes once any top is worn
  eng::Vec2 flyTarget;           // where the flying copy lands (layer space)
  float arrivalScale;
};

constexpr Category kCategoryTable[kCategories] = {
    {1, {"Top_%i", nullptr}, 0, {827, 285}, 2.0f},
    {2, {"G_%i", nullptr}, 1, {835, 609}, 1.0f},
    {3, {"CAP _ %i", nullptr}, 1, {834, 656}, 1.0f},
    {4, {"L_s_%i", "R_s_%i"}, 1, {820, 73}, 0.5f},
};

// The four item slots, in the panel's space; item k sits on slot (k - 1) % 4 + 1 of page
// (k - 1) / 4 + 1.
constexpr eng::Vec2 kSlotPlaces[kItemsPerPage] = {{455, 475}, {455, 225}, {255, 475}, {255, 225}};
constexpr int SlotOf(int item) { return (item - 1) % kItemsPerPage + 1; }
constexpr int PageOf(int item) { return (item - 1) / kItemsPerPage + 1; }

// The page buttons, in the panel's space: the left one shows page 1, the right one page 2.
struct PageButton {
  const char* image;
  eng::Vec2 place;
  int page;
};
constexpr PageButton kPageButtons[2] = {
    {"TQD_200621_V1LBtn.png", {250, 65}, 1},
    {"TQD_200621_V1RBtn.png", {460, 65}, 2},
};

constexpr eng::Vec2 kTabPlaces[kCategories] = {{620, 520}, {620, 385}, {620, 250}, {620, 115}};

// Opacity markers of the page buttons and tabs.
constexpr int kReady = 255;
constexpr int kSelected = 150;

// The girl's idle reactions, one picked per round.
constexpr const char* kReactions[5] = {"Look_left", "Look_right", "Look_down", "Random_1", "Random_2"};
// The two idle rounds queued after a reaction.
constexpr const char* kIdleRounds[2][3] = {{"Idle_eb", "Idle", "Idle_eb"},
                                           {"Idle_eb_happy", "Idle_happy", "Idle_eb_happy"}};

// "TQD_200621_V1PBtn%i%i.png" with category and item.
std::string ItemImage(int category, int item);

}  // namespace dressup

class DressUp : public eng::Layer, public LumaDexRewardListener {
 public:
  static std::unique_ptr<eng::Scene> createScene();
  std::string className() const override { return "DressUp"; }
  bool init() override;

  void AllTouchSet();
  void CharAnimation();

  bool onTouchBegan(eng::Touch* t);
  void onTouchMoved(eng::Touch*) {}
  void onTouchEnded(eng::Touch*) {}
  void onKeyReleased(int key);

  void onRewardAdLoaded() override {}
  void onRewardAdFailedToLoad() override {}
  void onUserEarnedReward() override { lock.onUserEarnedReward(); }

  // Puts item k of category c on the girl (the category's slots are hidden and slot k shown),
  // frees the touches and plays the success burst at the category's fly target.
  void Wear(int category, int item);

  // ---- nodes (1-based by category and item, as the game counts them) ----
  eng::Sprite* background = nullptr;
  eng::Sprite* shadow = nullptr;
  eng::SkeletonNode* girl = nullptr;
  eng::Sprite* levelButton = nullptr;
  eng::Sprite* moreGamesButton = nullptr;
  eng::Sprite* nextButton = nullptr;
  eng::Sprite* panel = nullptr;
  eng::Sprite* slotBackground[dressup::kItemsPerPage + 1] = {};
  eng::Sprite* pageButton[2] = {};  // left, right
  eng::Sprite* tab[dressup::kCategories + 1] = {};
  eng::Sprite* item[dressup::kCategories + 1][dressup::kItems + 1] = {};

  bool touchLock = true;
  // The tabs, the items and their lock badges; the current category is the picker's.
  picker::CategoryPicker picker;
  rewardlock::RewardLock lock;

 private:
  void buildGirl();
  void buildButtons();
  void buildPanel();
  void buildItems();
  void hideSlots(int category, int fromNumber);
  // Marks the page's button as showing and lets the items of that page appear, the others vanish.
  void turnPage(int page);
  void switchCategory(int category);
  void markPage(int page);
  void wearFree(int category, int k);
  void flyOnto(int category, int k);
};
