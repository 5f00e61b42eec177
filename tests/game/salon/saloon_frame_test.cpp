// The salon frame without a sub-level's play: what every sub-level has, and where the next button
// leads from each of them.
#include <gtest/gtest.h>

#include "tests/game/salon/salon_fixture.h"

namespace salontest {
namespace {

class SaloonFrameTest : public SalonFixture {};

TEST_F(SaloonFrameTest, NextButtonLeadsThroughTheSubLevelsAndThenOutdoors) {
  struct Case {
    int from;
    float firstUnlock;
    int rsceneno;
    int levelNo;
  };
  const Case cases[] = {{1, 0.75f, 2, 5}, {2, 2.75f, 3, 5}, {3, 0.75f, 4, 5}, {4, 1.75f, 1, 3}};
  for (const Case& c : cases) {
    LEVEL_NO = 5;
    Enter(c.from);
    // Built closed: the unlock pop-up exists at scale 0, every touch waits for the first unlock.
    ASSERT_NE(view->lock.popup(), nullptr);
    EXPECT_EQ(view->lock.popup()->opacity(), 255);
    EXPECT_EQ(view->lock.popup()->scale(), 0.0f);
    EXPECT_GE(view->moreGamesButton->positionX(), kParkPosition.x);  // parked (it still hops)
    EXPECT_TRUE(view->touchLock);
    EXPECT_TRUE(missingAssets.empty()) << c.from << ": " << ::testing::PrintToString(missingAssets);
    rt.advance(c.firstUnlock - 0.1);
    EXPECT_TRUE(view->touchLock) << c.from;
    rt.advance(0.15);
    EXPECT_FALSE(view->touchLock) << c.from;

    view->ShowNextButton();
    rt.advance(0.5);
    rt.touchDown({960, 700});  // the scene is replaced on the next frame: look before it
    EXPECT_TRUE(view->leaving) << c.from;
    EXPECT_EQ(RSCENENO, c.rsceneno) << c.from;
    EXPECT_EQ(LEVEL_NO, c.levelNo) << c.from;
    // Once leaving, touches are claimed and ignored; AllTouchSet changes nothing.
    view->AllTouchSet();
    EXPECT_TRUE(view->touchLock);
    rt.touchUp({960, 700});
    rt.step();
  }
}

// A sub-level that takes a tool on every touch and counts the returns the frame asks for.
class HoldingLevel : public SalonLevel {
 public:
  using SalonLevel::SalonLevel;
  void Build() override {}
  float StartDelay() const override { return 0; }
  void TouchBegan(Vec2) override { view_.touchLock = true; }
  void MoveBack() override {
    ++returns;
    view_.ScheduleAllTouchSet(0.5f);
  }
  int returns = 0;
};

TEST_F(SaloonFrameTest, TouchEndReturnsAToolOncePerHold) {
  Enter(2);
  auto level = std::make_unique<HoldingLevel>(*view);
  HoldingLevel* spy = level.get();
  view->AdoptLevel(std::move(level));
  ASSERT_TRUE(WaitUnlocked());

  rt.tap({512, 400});
  EXPECT_EQ(spy->returns, 1);
  EXPECT_TRUE(view->returning);
  // Another touch while the tool is on its way back: the lock holds, no second return.
  rt.advance(0.2);
  rt.tap({512, 400});
  EXPECT_EQ(spy->returns, 1);
  // AllTouchSet clears the lock and the returning flag; a touch end without the lock returns nothing.
  ASSERT_TRUE(WaitUnlocked());
  EXPECT_FALSE(view->returning);
  view->touchLock = false;
  rt.touchDown({100, 100});
  view->touchLock = false;
  rt.touchUp({100, 100});
  EXPECT_EQ(spy->returns, 1);
  // The next hold gets its own return.
  rt.tap({512, 400});
  EXPECT_EQ(spy->returns, 2);
}

TEST_F(SaloonFrameTest, LevelButtonPushesTheMoreGamesPopupAndTheSceneStays) {
  Enter(1);
  ASSERT_TRUE(WaitUnlocked());
  rt.tap(WorldOf(view->levelButton));
  rt.advance(0.3);
  EXPECT_EQ(eng::Director::get().sceneStackDepth(), 2u);
  EXPECT_EQ(view->levelButton->opacity(), 255);
}

}  // namespace
}  // namespace salontest
