#pragma once
// Items locked behind a rewarded video, written once for the scenes that offer them (dress-up,
// salon face make-up, outdoor boat). Each scene gives its data: the flag offset into VID_CHECK,
// the stored-key format, where the pop-up sits, and what to do while the pop-up is open.
//
// Per item: locked (badge shown) -> freed for the run (yes; VID_CHECK flag 1) -> freed for good
// (reward earned; key stored). The pop-up's opacity is its state: 255 closed, 254 moving, 253 open.
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "game/shell/host_bridge.h"

namespace eng {
class Sprite;
}

namespace rewardlock {

constexpr int kClosed = 255;
constexpr int kMoving = 254;
constexpr int kOpen = 253;

// Items 2, 4, 6 and 8 of every group are the lockable ones.
constexpr bool IsLockable(int item) { return item == 2 || item == 4 || item == 6 || item == 8; }

struct Config {
  int offset = 0;                 // 50 dress-up, 100 outdoor, 150 salon
  const char* keyFormat = "";     // "DressUp_key_%d_%d" (group, item)
  eng::Vec2 popupPosition;        // the scene background's position
  int dimmerZ = 100;
  int popupZ = 100;
  // A dimmer the scene already has (the salon's); without one the lock makes its own.
  eng::Sprite* dimmer = nullptr;
  // While the pop-up is open the scene may disable what would scroll under it; `onClosed` runs
  // once the dimmer has faded out again.
  std::function<void()> onOpening;
  std::function<void()> onClosed;
};

class RewardLock {
 public:
  RewardLock() = default;
  RewardLock(const RewardLock&) = delete;
  RewardLock& operator=(const RewardLock&) = delete;
  // A scene that goes away while it is the reward listener stops being it, so a late reward
  // reaches no one.
  ~RewardLock();
  // The dimmer and the pop-up with its yes and no buttons, on the scene's layer.
  void build(eng::Node* layer, LumaDexRewardListener* listener, Config config);
  // A hidden badge "videoadbtn.png" at the centre of an item's button.
  // Replaces the config's open and close hooks (a category picker disables its list meanwhile).
  void setHooks(std::function<void()> onOpening, std::function<void()> onClosed);
  eng::Sprite* addBadge(eng::Node* itemButton, int group, int item);
  // Badges at build time: shown on the lockable items while their VID_CHECK flag is 0, hidden when the key is
  // stored, and all hidden when the host never reported a rewarded video in this run.
  void refreshBadges();

  int flagIndex(int group, int item) const { return config_.offset + group * 10 + item; }
  std::string keyOf(int group, int item) const;
  bool isLocked(int group, int item) const;
  bool isClosed() const;
  eng::Sprite* popup() const { return popup_; }
  eng::Sprite* dimmer() const { return dimmer_; }
  eng::Sprite* yesButton() const { return yes_; }
  eng::Sprite* noButton() const { return no_; }
  std::pair<int, int> pending() const { return pending_; }

  // A tap on a locked item: remembers it and opens the pop-up.
  void open(int group, int item);
  // While the pop-up is not closed every tap goes here (world coordinates): ignored while it
  // moves, tested against yes then no while it is open. Returns true when the pop-up took it,
  // i.e. whenever it is not closed.
  bool handleTouch(eng::Vec2 world);
  // The reward listener's callback: stores the pending item's key, hides its badge, clears the
  // listener and hides the icon ad.
  void onUserEarnedReward();

 private:
  void close(eng::Sprite* pressed);
  eng::Node* layer_ = nullptr;
  LumaDexRewardListener* listener_ = nullptr;
  Config config_;
  eng::Sprite* dimmer_ = nullptr;
  eng::Sprite* popup_ = nullptr;
  eng::Sprite* yes_ = nullptr;
  eng::Sprite* no_ = nullptr;
  std::map<std::pair<int, int>, eng::Sprite*> badges_;
  std::pair<int, int> pending_{0, 0};
};

}  // namespace rewardlock
