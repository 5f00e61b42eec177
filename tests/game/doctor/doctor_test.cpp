#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "game/doctor/doctor_fixture.h"

using namespace eng;

namespace {

class DoctorTest : public doctortest::DoctorFixture {
 protected:
  void SetUp() override {
    DoctorFixture::SetUp();
    open(1);
  }
};

}  // namespace

TEST_F(DoctorTest, LobsterCreamAndDrinkPlaythrough) {
  // Step 1: the viewing tool onto the first lobster opens the close-up.
  HintReport h = nextHint();
  expectMoveHint(h, view->slotPosition(1), view->P[1]);
  dropProbeOn(h.worldPoints[0], view->P[1], {-100, 100});
  EXPECT_EQ(view->done[1], 1);

  // Step 2: two taps per lobster; the first only changes the close-up.
  for (int lobster = 1; lobster <= 3; ++lobster) {
    h = nextHint();
    ASSERT_EQ(h.kind, "scale");
    EXPECT_NEAR(h.worldPoints[0].x, 570, 0.5);
    const size_t mark = hints.size();
    rt.tap(h.worldPoints[0]);
    rt.advance(0.6);
    EXPECT_EQ(view->popup->file(), "TQD_200621_V41PopLob2.png");
    ASSERT_EQ(hints.size(), mark + 1) << "the second tap is hinted at once";
    h = hints.back();
    char slot[16];
    std::snprintf(slot, sizeof slot, "Lobster_%d", lobster);
    EXPECT_EQ(slotAlpha(slot), 1.0f) << "the first tap must not pull lobster " << lobster;
    rt.tap(h.worldPoints[0]);
    EXPECT_TRUE(rt.runUntil([&] { return slotAlpha(slot) == 0.0f; }, 3)) << lobster;
  }
  h = nextHint();
  EXPECT_EQ(view->done[2], 1);
  EXPECT_EQ(view->slot[1]->opacity(), 128);
  EXPECT_EQ(view->popup->scale(), 0.0f);

  // Step 3: cream on the first sore spot.
  expectMoveHint(h, view->slotPosition(2), view->P[1]);
  dropProbeOn(h.worldPoints[0], view->P[1], {-25, 95});
  EXPECT_EQ(view->done[3], 1);
  h = nextHint();
  EXPECT_EQ(slotAlpha("Cream_1"), 1.0f);
  EXPECT_EQ(slotAlpha("Res_1"), 0.0f);

  // Step 4: two taps on the tube.
  ASSERT_EQ(h.kind, "scale");
  rt.tap(view->tool[2]->position());
  h = nextHint();
  ASSERT_EQ(h.kind, "scale");
  EXPECT_EQ(view->n, 3);
  rt.tap(view->tool[2]->position());
  h = nextHint();
  ASSERT_EQ(view->done[4], 1);
  EXPECT_EQ(slotAlpha("Cream_3"), 1.0f);

  // Step 5: the drink; then the completion sequence and the next button after 2 s.
  expectMoveHint(h, view->slotPosition(3), {530, 540});
  double hit = -1;
  rt.touchDown(h.worldPoints[0]);
  for (int f = 1; f <= 30 && hit < 0; ++f) {
    rt.step();
    rt.touchMove(h.worldPoints[0] + (Vec2{525, 465} - h.worldPoints[0]) * (f / 30.0f));
    if (view->done[5]) hit = rt.time();
  }
  rt.touchUp({525, 465});
  ASSERT_GT(hit, 0);
  rt.advance(1.0);
  EXPECT_FALSE(view->isScheduled("CharAnimation"));
  // The tool's 0.5 s trip, the 3.5 s drink, the 0.5 s return, then 2 s to the next button.
  ASSERT_TRUE(rt.runUntil([&] { return view->nextButton->position() == Vec2(960, 700); }, 8));
  EXPECT_NEAR(rt.time() - hit, 6.5, 1.0 / 60 + 1e-6);
  EXPECT_EQ(view->slot[3]->opacity(), 128);
  EXPECT_EQ(view->nextButton->opacity(), 255);
  rt.advance(10);
  EXPECT_EQ(view->girl->current(1)->animationName(), "Idle_eb_happy");

  // The next button leads to treatment 2 through the loading screen.
  rt.tap(view->nextButton->position());
  rt.step();
  EXPECT_EQ(RSCENENO, 2);
  EXPECT_EQ(LEVEL_NO, 4);
  EXPECT_EQ(Director::get().runningScene()->layerClassName(), "LoadingScreen");
}

TEST_F(DoctorTest, TapInTheLobsterAreaBeforeStepOneDoesNothing) {
  nextHint();
  rt.tap({570, 190});
  rt.advance(1);
  EXPECT_EQ(view->popup->tag(), kNoTag);
  EXPECT_EQ(view->popup->file(), "TQD_200621_V41PopLob1.png");
  EXPECT_FALSE(view->touchLock);
}

TEST_F(DoctorTest, ToolDroppedOutsideItsTargetGoesHomeAndTheSameHintReturns) {
  HintReport h = nextHint();
  const Vec2 home = view->slotPosition(1);
  rt.drag(h.worldPoints[0], {800, 600}, 0.3);
  EXPECT_FALSE(view->slot[1]->isVisible());
  const size_t shown = hints.size();
  rt.advance(0.5);
  EXPECT_EQ(view->tool[1]->position(), Vec2(100000, 100000));
  EXPECT_TRUE(view->slot[1]->isVisible());
  EXPECT_EQ(view->slot[1]->opacity(), 255);
  EXPECT_EQ(view->held[1], 0);
  ASSERT_EQ(hints.size(), shown + 1);  // the same hint, 0.5 s after the release
  expectMoveHint(hints.back(), home, view->P[1]);
}

TEST_F(DoctorTest, SecondTouchEndWhileTheToolFliesBackStartsNoSecondReturn) {
  HintReport h = nextHint();
  rt.drag(h.worldPoints[0], {800, 600}, 0.3);
  const int actions = view->tool[1]->numberOfRunningActions();
  rt.touchDown({900, 100});
  rt.touchUp({900, 100});
  EXPECT_EQ(view->tool[1]->numberOfRunningActions(), actions);
  EXPECT_EQ(view->returning, 1);
}

TEST_F(DoctorTest, CloudsWrapInTheSameFrame) {
  view->cloud[3]->setPositionX(1299.9f);
  rt.advance(0.2);  // a 5-unit step puts it past 1300; the same frame sends it to -300
  EXPECT_LT(view->cloud[3]->positionX(), 0);
}

TEST_F(DoctorTest, BirdFlightCycleAndItsThreeLandings) {
  Sprite* bird = view->backdrop.bird;
  Sprite* lander = view->backdrop.birdLanding;
  std::vector<float> landings;
  bool wasVisible = false;
  // One full cycle: 7 + 2 + 5 + 2 + 5 + 2 + 7 = 30 s.
  for (int f = 0; f < 30 * 60; ++f) {
    rt.step();
    const bool visible = lander->isVisible() && lander->positionX() < 10000;
    if (visible && !wasVisible) landings.push_back(lander->positionX());
    wasVisible = visible;
    if (f == 6 * 60 - 1) {
      EXPECT_NEAR(bird->positionX(), 1430 - 500.0f * 6 / 7, 0.5f);
    }
  }
  ASSERT_EQ(landings.size(), 3u);
  EXPECT_FLOAT_EQ(landings[0], 875);
  EXPECT_FLOAT_EQ(landings[1], 457);
  EXPECT_FLOAT_EQ(landings[2], 140);
  rt.step();
  EXPECT_NEAR(bird->positionX(), 1430, 30);  // back at the start
  EXPECT_FLOAT_EQ(bird->positionY(), 520);
}
