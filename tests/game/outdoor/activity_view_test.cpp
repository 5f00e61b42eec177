/*
 * Checks what the outdoor view does around its stages: leading on to the next one, dropping
 * touches, running the reward pop-up and dressing the backdrop. Each test enters a stage through
 * the fixture, which sets RSCENENO and renews the view pointer, then sends touches and lets time
 * pass. Results are read from the view's sprites and from the shared globals RSCENENO, LEVEL_NO
 * and VID_CHECK. Opacity often serves as state here: it tells whether a button was pressed and
 * whether the pop-up is closed, moving or open.
 */
#include <gtest/gtest.h>

#include "engine/core/settings.h"
#include "game/shell/reward_lock.h"
#include "outdoor_fixture.h"

using namespace eng;
using outdoortest::OutdoorFixture;

namespace {

class ActivityViewTest : public OutdoorFixture {
 protected:
  // The stage's completion sequence has run and its next button is up.
  void FinishStage() {
    // Called directly, so a test about leaving need not play the stage first. The button is in
    // place within 2.1 s.
    view->runCompletionSequence();
    rt.advance(2.1);
    ASSERT_EQ(view->nextButton->position(), Vec2(960, 700));
  }
  // The pop-up's buttons are placed in its own space, so the point depends on its current scale
  // and must be computed at the time of the tap.
  Vec2 PopupButton(Sprite* b) { return view->rewardLock.popup()->convertToWorldSpace(b->position()); }
};

struct NextCase {
  int from;
  int rsceneno;
  int level;
};
// Stage 4 leads to 2 and 2 to 3 within activity 3; stage 3 leads to sub-level 1 of activity 4.
constexpr NextCase kNextCases[] = {{4, 2, 3}, {2, 3, 3}, {3, 1, 4}};

}  // namespace

TEST_F(ActivityViewTest, NextButtonLeadsFromCastleToClayToBoatToTheDoctor) {
  for (const NextCase& c : kNextCases) {
    // Set again for each row, because leaving stage 3 turns it to 4.
    LEVEL_NO = 3;
    Enter(c.from);
    FinishStage();
    rt.tap(view->nextButton->position());
    EXPECT_EQ(RSCENENO, c.rsceneno) << c.from;
    EXPECT_EQ(LEVEL_NO, c.level) << c.from;
    rt.step();
    EXPECT_EQ(Director::get().runningScene()->layerClassName(), "LoadingScreen") << c.from;
  }
}

TEST_F(ActivityViewTest, NoTouchIsHandledOnceTheNextButtonIsPressed) {
  Enter(4);
  FinishStage();
  rt.touchDown(view->nextButton->position());
  rt.touchUp(view->nextButton->position());
  ASSERT_TRUE(view->leaving);
  ASSERT_EQ(runningView(), view);  // the loading screen comes with the next frame
  rt.touchDown(view->levelButton->position());
  rt.touchUp(view->levelButton->position());
  // A pressed level button would show 254, so 255 means the touch was dropped.
  EXPECT_EQ(view->levelButton->opacity(), 255);
  // The lock is set by hand to give AllTouchSet something to release; once the view is leaving it
  // must stay set.
  view->touchLock = true;
  view->AllTouchSet();
  EXPECT_TRUE(view->touchLock);
  EXPECT_EQ(RSCENENO, 2);
}

TEST_F(ActivityViewTest, RewardPopupIgnoresTouchesWhileItMovesAndFreesTheItemOnYes) {
  Enter(4);
  ASSERT_TRUE(rt.runUntil([&] { return !view->touchLock; }, 2));
  rewardlock::RewardLock& lock = view->rewardLock;
  ASSERT_NE(lock.popup(), nullptr);
  EXPECT_EQ(lock.popup()->opacity(), rewardlock::kClosed);
  EXPECT_EQ(lock.popup()->scale(), 0.0f);
  EXPECT_EQ(lock.popup()->position(), view->backdrop.background->position());
  EXPECT_EQ(lock.popup()->localZOrder(), 100);

  // Category 2, item 4 is flagged at VID_CHECK[100 + 2 * 10 + 4], which is 124, and stored under
  // the key ending in 2_4.
  lock.open(2, 4);
  rt.step();
  ASSERT_EQ(lock.popup()->opacity(), rewardlock::kMoving);
  rt.tap(view->levelButton->position());
  EXPECT_EQ(view->levelButton->opacity(), 255) << "the level button must not react while the pop-up moves";
  rt.tap(PopupButton(lock.yesButton()));
  EXPECT_EQ(VID_CHECK[124], 0);

  rt.advance(0.6);
  ASSERT_EQ(lock.popup()->opacity(), rewardlock::kOpen);
  rt.tap(view->levelButton->position());  // outside yes and no: nothing, the pop-up stays open
  EXPECT_EQ(view->levelButton->opacity(), 255);
  EXPECT_EQ(lock.popup()->opacity(), rewardlock::kOpen);

  rt.tap(PopupButton(lock.yesButton()));
  EXPECT_EQ(VID_CHECK[124], 1);
  EXPECT_EQ(lumaDexRewardListener, static_cast<LumaDexRewardListener*>(view));
  EXPECT_EQ(lock.popup()->opacity(), rewardlock::kMoving);
  rt.tap(view->levelButton->position());
  EXPECT_EQ(view->levelButton->opacity(), 255);
  // The reward callback is called by hand. Yes has already set the run's flag; what is checked
  // after the callback is the stored key.
  view->onUserEarnedReward();
  EXPECT_EQ(Settings::get().getInt("ActivityView_key_2_4"), 1);

  rt.advance(0.6);
  EXPECT_EQ(lock.popup()->opacity(), rewardlock::kClosed);
  rt.tap(view->levelButton->position());
  EXPECT_EQ(view->levelButton->opacity(), 254) << "closed again, the buttons react";
}

struct BackdropCase {
  int stage;
  const char* background;
  float birdY;
  bool treeShown;
};
constexpr BackdropCase kBackdrops[] = {
    {1, "TQD_200621_V31BGB.png", 520, true},
    {2, "TQD_200621_V31BGB.png", 520, true},
    {3, "TQD_200621_V33BGB.png", 300, false},
    {4, "TQD_200621_V31BGB.png", 520, true},
};

TEST_F(ActivityViewTest, BackdropOfEachStageAndTheSwayingClouds) {
  for (const BackdropCase& c : kBackdrops) {
    Enter(c.stage);
    EXPECT_EQ(view->backdrop.background->file(), c.background) << c.stage;
    EXPECT_FALSE(view->backdrop.background->isFlippedX()) << c.stage;
    EXPECT_FLOAT_EQ(view->backdrop.bird->positionY(), c.birdY) << c.stage;
    // A shown tree stands exactly on the background's position, so comparing positions tells
    // whether it is in use.
    EXPECT_EQ(view->backdrop.tree->position() == view->backdrop.background->position(), c.treeShown) << c.stage;
  }
  // Cloud 1 sways right by 10, left by 20, right by 10 over 4 s; cloud 2 the other way.
  const struct {
    // Expected x at absolute times. Cloud 1 rests at 58: 68 after 1 s, 48 after 3 s, 58 again
    // after 4 s.
    double at;
    float cloud1, cloud2;
  } sway[] = {{1, 68, 123}, {3, 48, 143}, {4, 58, 133}};
  double t = 0;
  for (const auto& s : sway) {
    // Only the difference is advanced, so the steps are 1, 2 and 1 s.
    rt.advance(s.at - t);
    t = s.at;
    EXPECT_NEAR(view->cloud[1]->positionX(), s.cloud1, 0.5) << s.at;
    EXPECT_NEAR(view->cloud[2]->positionX(), s.cloud2, 0.5) << s.at;
  }
  // The list has gathered failed loads from all four stages. The message is evaluated only on
  // failure, when there is a first entry to print.
  EXPECT_TRUE(missingAssets.empty()) << missingAssets.front();
}
