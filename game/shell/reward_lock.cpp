/*
 * Runs the pop-up that offers a video for a locked item, and the badges that mark such items.
 * open() remembers the item in pending_, handleTouch() takes the answer, and onUserEarnedReward()
 * stores the unlock for that same item. The pop-up's opacity doubles as its state, kMoving during
 * an animation and kOpen or kClosed after it, so other code must not fade it. build() has to come
 * before open(), which uses its sprites unchecked.
 */
#include "game/shell/reward_lock.h"

#include "engine/core/action.h"
#include "engine/core/settings.h"
#include "engine/render/sprite.h"
#include "game/shell/format_name.h"
#include "game/shell/globals.h"
#include "game/shell/scene_kit.h"
#include "game/toolkit/generator.h"

using namespace eng;

namespace rewardlock {

RewardLock::~RewardLock() {
  // Someone else may have registered since, so only this lock's own listener is removed.
  if (listener_ && lumaDexRewardListener == listener_) Lumadex::removeLumaDexRewardListener();
}

void RewardLock::build(Node* layer, LumaDexRewardListener* listener, Config config) {
  layer_ = layer;
  listener_ = listener;
  config_ = std::move(config);
  dimmer_ = config_.dimmer ? config_.dimmer
                           : Gen.GetSprite(layer, 1.0f, "BlackBg.png", config_.popupPosition, config_.dimmerZ, 0);
  popup_ = Gen.GetSprite(layer, 0.0f, "WVidAdPopup.png", config_.popupPosition, config_.popupZ);
  yes_ = Gen.GetSprite(popup_, 1.0f, "WVidAdPopBtnY.png", {338, 100});
  no_ = Gen.GetSprite(popup_, 1.0f, "WVidAdPopBtnN.png", {138, 100});
}

void RewardLock::setHooks(std::function<void()> onOpening, std::function<void()> onClosed) {
  config_.onOpening = std::move(onOpening);
  config_.onClosed = std::move(onClosed);
}

Sprite* RewardLock::addBadge(Node* itemButton, int group, int item) {
  Sprite* badge = Gen.GetSprite(itemButton, 1.0f, "videoadbtn.png", Gen.GetCenter(itemButton));
  badge->setVisible(false);
  badges_[{group, item}] = badge;
  return badge;
}

std::string RewardLock::keyOf(int group, int item) const {
  return FormatName(config_.keyFormat, group, item);
}

void RewardLock::refreshBadges() {
  for (auto& [gi, badge] : badges_)
    if (IsLockable(gi.second) && VID_CHECK[flagIndex(gi.first, gi.second)] == 0) badge->setVisible(true);
  // A stored unlock overrides the pass above: a lockable item with flag 0 and stored value 1 is
  // shown there and hidden again here.
  for (auto& [gi, badge] : badges_)
    if (Settings::get().getInt(keyOf(gi.first, gi.second), 0) == 1) badge->setVisible(false);
  // Until the host has reported a loaded video no badge stays visible, and isLocked() then answers
  // false for every item.
  if (!LockManage)
    for (auto& [gi, badge] : badges_) badge->setVisible(false);
}

bool RewardLock::isLocked(int group, int item) const {
  auto it = badges_.find({group, item});
  return it != badges_.end() && it->second->isVisible();
}

bool RewardLock::isClosed() const { return !popup_ || popup_->opacity() == kClosed; }

void RewardLock::open(int group, int item) {
  pending_ = {group, item};
  PlayEffect("Other button.mp3");
  dimmer_->runAction(act::fadeIn(0.5));
  popup_->setOpacity(kMoving);
  if (config_.onOpening) config_.onOpening();
  Sprite* popup = popup_;
  popup_->runAction(act::seq(act::call([] { PlayEffect("ZoomIn2.mp3"); }), act::backOut(act::scaleTo(0.5, 1.0f)),
                             act::call([popup] { popup->setOpacity(kOpen); })));
}

bool RewardLock::handleTouch(Vec2 world) {
  if (isClosed()) return false;
  // While the pop-up is moving, touches count as handled but press nothing, so one answer can't be
  // given twice.
  if (popup_->opacity() != kOpen) return true;
  const Vec2 p = popup_->convertToNodeSpace(world);
  if (yes_->boundingBox().containsPoint(p)) {
    // Registered before the video is requested, so that its events find a listener. The flag set
    // below lasts for this run only; the lasting unlock is written in onUserEarnedReward().
    Lumadex::setLumaDexRewardListener(listener_);
    Lumadex::showRewardAds();
    VID_CHECK[flagIndex(pending_.first, pending_.second)] = 1;
    if (auto it = badges_.find(pending_); it != badges_.end()) it->second->setVisible(false);
    close(yes_);
  } else if (no_->boundingBox().containsPoint(p)) {
    close(no_);
  }
  return true;
}

void RewardLock::close(Sprite* pressed) {
  PlayEffect("Other button.mp3");
  scenekit::RunPressBounce(pressed);
  popup_->setOpacity(kMoving);
  // The queued action gets its own copy, so it depends neither on this object nor on a later
  // setHooks().
  std::function<void()> closed = config_.onClosed;
  dimmer_->runAction(act::seq(act::fadeOut(0.5), act::call([closed] {
                                if (closed) closed();
                              })));
  Sprite* popup = popup_;
  popup_->runAction(act::seq(act::call([] { PlayEffect("ZoomOut1.mp3"); }), act::backIn(act::scaleTo(0.5, 0.0f)),
                             act::call([popup] { popup->setOpacity(kClosed); })));
}

void RewardLock::onUserEarnedReward() {
  // pending_ still names the item of the last open(), because close() leaves it in place.
  Settings::get().setInt(keyOf(pending_.first, pending_.second), 1);
  if (auto it = badges_.find(pending_); it != badges_.end()) it->second->setVisible(false);
  Lumadex::removeLumaDexRewardListener();
  Lumadex::hideIconAd();
}

}  // namespace rewardlock
