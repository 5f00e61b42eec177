/*
 * Exercises the lock that makes a player watch a video before using certain items. A small scene
 * registers items with the lock, builds it and opens its pop-up, while a recording host stands in
 * for Java. Freeing an item works at two levels: answering yes sets a flag in VID_CHECK for the
 * current run, and an earned reward writes a settings key that outlasts it. Both VID_CHECK and
 * LockManage are globals, so the fixture resets them before each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/core/files.h"
#include "engine/core/headless.h"
#include "engine/core/settings.h"
#include "engine/platform/headless_audio.h"
#include "engine/render/sprite.h"
#include "game/shell/globals.h"
#include "game/shell/host_bridge.h"
#include "game/shell/host_call.h"
#include "game/shell/reward_lock.h"
#include "game/toolkit/generator.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Records every host method called by name.
class RecordingHost : public hostcall::HostCalls {
 public:
  // Ids are positions in the list plus one, so callStatic can turn an id back into a name and 0 is
  // never given out.
  hostcall::MethodId findStaticMethod(std::string_view, std::string_view method, std::string_view) override {
    names.emplace_back(method);
    return names.size();
  }
  hostcall::Value callStatic(hostcall::MethodId id, const hostcall::Args&) override {
    called.push_back(names[id - 1]);
    return {};
  }
  std::vector<std::string> names, called;
};

// A scene layer with four lockable items in one group, like the scenes that use the lock.
class LockScene : public Layer, public LumaDexRewardListener {
 public:
  bool init() override {
    Layer::init();
    // Indices start at 1 to match the item numbers in keys and flags, leaving items[0] null. All
    // eight are registered, but the lock itself treats only the even ones as lockable.
    for (int i = 1; i <= 8; ++i) {
      items[i] = Gen.GetSprite(this, 1.0f, "CloseNormal.png", {100.0f * i, 100});
      lock.addBadge(items[i], 2, i);
    }
    rewardlock::Config c;
    c.offset = 50;
    c.keyFormat = "DressUp_key_%d_%d";
    c.popupPosition = {512, 384};
    c.onOpening = [this] { ++openings; };
    c.onClosed = [this] { ++closings; };
    lock.build(this, this, c);
    lock.refreshBadges();
    return true;
  }
  void onRewardAdLoaded() override {}
  void onRewardAdFailedToLoad() override {}
  // The lock does not receive rewards directly; the scene is the registered listener and must pass
  // them on.
  void onUserEarnedReward() override { lock.onUserEarnedReward(); }
  rewardlock::RewardLock lock;
  Sprite* items[9] = {};
  int openings = 0, closings = 0;
};

class RewardLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Files::setAssetRoot(PLAYDAY_ASSET_DIR);
    AudioEngine::setBackend(std::make_unique<HeadlessAudioBackend>());
    Settings::get().open(dir.string());
    std::fill(std::begin(VID_CHECK), std::end(VID_CHECK), 0);
    LockManage = false;
    hostcall::install(&host);
  }
  // The host is a member of this fixture and the listener may be a scene, so both global pointers
  // are cleared before they can dangle.
  void TearDown() override {
    hostcall::install(nullptr);
    lumaDexRewardListener = nullptr;
  }
  // The layer is moved into the scene only after init, and the raw pointer stays valid because
  // moving a unique_ptr does not move its object. It lasts until the next visit replaces the
  // scene.
  LockScene* visit() {
    auto scene = Scene::create();
    auto layer = std::make_unique<LockScene>();
    LockScene* raw = layer.get();
    raw->init();
    scene->addChild(std::move(layer));
    Director::get().replaceScene(std::move(scene));
    rt.step();
    return raw;
  }
  // Waits out the opening animation, since touches are ignored while the pop-up moves. The
  // button's position is relative to the pop-up and is converted to world space, which handleTouch
  // expects.
  void openAndAnswer(LockScene* s, int item, bool yes) {
    s->lock.open(2, item);
    rt.advance(0.6);
    ASSERT_EQ(s->lock.popup()->opacity(), rewardlock::kOpen);
    Sprite* b = yes ? s->lock.yesButton() : s->lock.noButton();
    s->lock.handleTouch(s->lock.popup()->convertToWorldSpace(b->position()));
    rt.advance(0.6);
  }
  HeadlessRuntime rt;
  RecordingHost host;
  // Declared before dir, which is built from it; members are initialised in order of declaration.
  test_support::TempFolder tmp{"lock"};
  fs::path dir = tmp / "data";
};

}  // namespace

// LockManage is false here, so even the even-numbered items stay usable: nobody is asked to watch
// a video that has not been reported.
TEST_F(RewardLockTest, WithoutALoadedVideoEveryItemIsFree) {
  LockScene* s = visit();
  for (int i = 1; i <= 8; ++i) EXPECT_FALSE(s->lock.isLocked(2, i)) << i;
}

TEST_F(RewardLockTest, BadgesShowForTheLockableItemsOnceAVideoWasReported) {
  LockManage = true;
  LockScene* s = visit();
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(s->lock.isLocked(2, i), i % 2 == 0) << i;
  // The configured offset of 50 plus 24 for group 2, item 4.
  EXPECT_EQ(s->lock.flagIndex(2, 4), 74);
}

TEST_F(RewardLockTest, YesFreesForTheRunWhateverTheVideoDoesAndStaysFreeOnTheNextVisit) {
  LockManage = true;
  LockScene* s = visit();
  openAndAnswer(s, 4, true);
  EXPECT_FALSE(s->lock.isLocked(2, 4));
  EXPECT_EQ(VID_CHECK[74], 1);
  EXPECT_TRUE(s->lock.isClosed());
  EXPECT_EQ(s->openings, 1);
  EXPECT_EQ(s->closings, 1);
  EXPECT_EQ(host.called, (std::vector<std::string>{"RewardVideoAD"}));
  EXPECT_EQ(lumaDexRewardListener, static_cast<LumaDexRewardListener*>(s));
  EXPECT_FALSE(Settings::get().has("DressUp_key_2_4"));  // no reward yet: not for good
  // The new scene builds a fresh lock, so item 4 can only be free through the flag kept in
  // VID_CHECK. Item 2 shows that the rest of the group stays locked.
  LockScene* again = visit();
  EXPECT_FALSE(again->lock.isLocked(2, 4));
  EXPECT_TRUE(again->lock.isLocked(2, 2));
}

TEST_F(RewardLockTest, NoKeepsTheItemLocked) {
  LockManage = true;
  LockScene* s = visit();
  openAndAnswer(s, 6, false);
  EXPECT_TRUE(s->lock.isLocked(2, 6));
  EXPECT_EQ(VID_CHECK[76], 0);
  EXPECT_TRUE(host.called.empty());
}

TEST_F(RewardLockTest, EarnedRewardIsStoredAndHidesTheBadgeOnANewRunBeforeLockManage) {
  LockManage = true;
  LockScene* s = visit();
  openAndAnswer(s, 8, true);
  // The entry point only queues the reward; the step after it stores the key and unregisters the
  // listener.
  Java_com_sdk_lumadex_LumaDexRewardedAdmob_LumaDexOnUserEarnedReward(nullptr, nullptr);
  rt.step();
  EXPECT_EQ(Settings::get().getInt("DressUp_key_2_8"), 1);
  EXPECT_EQ(lumaDexRewardListener, nullptr);
  // A new run: the flags are back to 0 but the key stays.
  std::fill(std::begin(VID_CHECK), std::end(VID_CHECK), 0);
  // Reopening the same folder stands for a restart. With the flags at 0, only the stored key can
  // free item 8.
  Settings::get().open(dir.string());
  LockScene* next = visit();
  EXPECT_FALSE(next->lock.isLocked(2, 8));
  EXPECT_TRUE(next->lock.isLocked(2, 2));
}

TEST_F(RewardLockTest, TapsOutsideYesAndNoOrWhileMovingDoNothing) {
  LockManage = true;
  LockScene* s = visit();
  s->lock.open(2, 2);
  rt.advance(0.1);
  // At 0.1 seconds the pop-up is still opening. The touch is claimed, returning true so nothing
  // beneath it reacts, but it does not count as a yes.
  EXPECT_TRUE(s->lock.handleTouch(s->lock.popup()->convertToWorldSpace(s->lock.yesButton()->position())));
  rt.advance(0.5);
  EXPECT_EQ(s->lock.popup()->opacity(), rewardlock::kOpen);  // the early tap was ignored
  EXPECT_TRUE(s->lock.handleTouch({5, 5}));
  rt.advance(1);
  EXPECT_EQ(s->lock.popup()->opacity(), rewardlock::kOpen);
  EXPECT_TRUE(s->lock.isLocked(2, 2));
}

TEST_F(RewardLockTest, RewardArrivingAfterTheSceneWasLeftStoresNothing) {
  LockManage = true;
  LockScene* s = visit();
  openAndAnswer(s, 2, true);
  // Destroying the scene must also end its registration as listener, otherwise the late reward
  // would reach a deleted object.
  Director::get().replaceScene(Scene::create());
  rt.step();
  rt.step();  // the lock scene is destroyed
  Java_com_sdk_lumadex_LumaDexRewardedAdmob_LumaDexOnUserEarnedReward(nullptr, nullptr);
  rt.step();
  EXPECT_FALSE(Settings::get().has("DressUp_key_2_2"));
}
