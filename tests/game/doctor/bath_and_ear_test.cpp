// The germs, bath, tweezers and ear maze treatment played by its hints into the dance; the germs'
// rub count; the tweezers left with an animal; a table of paths through the maze.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/render/progress.h"
#include "game/doctor/doctor_fixture.h"

using namespace eng;

namespace {

using doctortest::kBallStart;
using doctortest::kCorridor;

class BathAndEarTest : public doctortest::DoctorFixture {
 protected:
  void SetUp() override {
    DoctorFixture::SetUp();
    open(3);
  }
  void playUntil(int step) {
    for (int k = 1; k < step; ++k) playBathStep(k);
  }
  float bar() { return view->progressBar->percentage(); }
  Sprite* ball() { return view->tool[5]; }
};

TEST_F(BathAndEarTest, PlayedByItsHintsIntoTheDance) {
  // The germs: 20 rubs each, 1.25 points a rub; the 80th fills the bar.
  HintReport h = nextHint();
  expectMoveHint(h, view->slotPosition(1), {442, 344});
  EXPECT_NEAR(view->progressBar->positionY(), 725, 0.5);
  rubGerms(h.worldPoints[0], 20, false);
  EXPECT_EQ(view->done[1], 1);
  EXPECT_FLOAT_EQ(bar(), 100);
  for (const char* germ : {"G1", "G2", "G3", "G4"}) EXPECT_LT(slotAlpha(germ), 0.0f) << germ;
  EXPECT_FALSE(view->loopSound.playing());
  rt.touchUp({533, 100});

  // The tub: the bubbles fade and the water leaves the tub.
  h = nextHint();
  EXPECT_EQ(view->slot[1]->opacity(), 128);
  expectMoveHint(h, view->slotPosition(2), {525, 350});
  performBathStep(2, h);
  rt.advance(1.5);
  for (const char* b : {"B1", "B2", "B3"}) EXPECT_NEAR(slotAlpha(b), 0.0f, 1e-5) << b;

  // The tweezers: a double move from the slot via the first animal to the bin, twice.
  h = nextHint(5);
  ASSERT_EQ(h.kind, "double-move");
  EXPECT_NEAR(h.worldPoints[1].x, 476, 0.5);
  EXPECT_NEAR(h.worldPoints[2].x, 905, 0.5);
  EXPECT_NEAR(h.worldPoints[2].y, 225, 0.5);
  performBathStep(3, h);
  EXPECT_EQ(slotAlpha("ANIMAL_1"), 0.0f);
  EXPECT_EQ(slotAlpha("ANIMAL_2"), 0.0f);
  EXPECT_EQ(view->n, 1);

  // The ear: the close-up opens and the ball shows 1 s later.
  h = nextHint();
  ASSERT_EQ(h.kind, "scale");
  EXPECT_NEAR(h.worldPoints[0].x, 575, 0.5);
  EXPECT_NEAR(h.worldPoints[0].y, 565, 0.5);
  performBathStep(4, h);
  h = nextHint();
  EXPECT_EQ(ball()->scale(), 1.0f);
  EXPECT_EQ(view->popup->scale(), 1.0f);
  ASSERT_EQ(h.kind, "double-move");
  EXPECT_NEAR(h.worldPoints[0].x, kBallStart.x, 0.5);
  EXPECT_NEAR(h.worldPoints[0].y, kBallStart.y, 0.5);
  performBathStep(5, h);

  // The end: the close-up shuts, the next button comes and leads through the loading screen to
  // the dance.
  ASSERT_TRUE(rt.runUntil([&] { return view->nextButton->position() == Vec2(960, 700); }, 6));
  EXPECT_EQ(view->popup->scale(), 0.0f);
  EXPECT_EQ(ball()->scale(), 0.0f);
  rt.tap(view->nextButton->position());
  rt.step();
  EXPECT_EQ(RSCENENO, 1);
  EXPECT_EQ(LEVEL_NO, 6);
  EXPECT_EQ(Director::get().runningScene()->layerClassName(), "LoadingScreen");
  rt.advance(5);
  EXPECT_EQ(Director::get().runningScene()->layerClassName(), "DanceView");
}

TEST_F(BathAndEarTest, AGermStopsCountingAfterItsTwentiethRub) {
  HintReport h = nextHint();
  rt.touchDown(h.worldPoints[0]);
  for (int i = 0; i < 25; ++i) {
    rt.step();
    rt.touchMove(Vec2{442, 344} + Vec2{float(i % 2), 0});
  }
  EXPECT_FLOAT_EQ(bar(), 25);  // 20 counted rubs of 1.25
  EXPECT_LT(slotAlpha("G1"), 0.0f);
  EXPECT_TRUE(view->loopSound.playing());
  rt.touchUp({442, 344});
  EXPECT_FALSE(view->loopSound.playing());
  // The hint then points at the next germ still there, and the bar keeps its 25.
  h = nextHint();
  expectMoveHint(h, view->slotPosition(1), {587, 406});
  EXPECT_FLOAT_EQ(bar(), 25);
}

TEST_F(BathAndEarTest, TweezersReleasedWithAnAnimalStayAndArePickedUpAgain) {
  playUntil(3);
  HintReport h = nextHint(5);
  const Vec2 offset{-125, -100};
  // Over the empty bin first, clear of both animals: nothing happens.
  rt.touchDown(h.worldPoints[0]);
  walk({h.worldPoints[0], Vec2{200, 50} - offset, Vec2{880, 225} - offset});
  EXPECT_EQ(view->tool[3]->opacity(), 255);
  EXPECT_EQ(view->n, 1);
  // Onto the first animal, then released on the way.
  walk({Vec2{880, 225} - offset, Vec2{476, 389} - offset, Vec2{700, 450}});
  rt.touchUp({700, 450});
  ASSERT_EQ(view->tool[3]->opacity(), 254);
  const Vec2 left = view->tool[3]->position();
  h = nextHint(1);
  EXPECT_EQ(view->tool[3]->position(), left) << "it stays where it was let go";
  EXPECT_FALSE(view->slot[3]->isVisible());
  ASSERT_EQ(h.kind, "move");
  EXPECT_NEAR(h.worldPoints[0].x, left.x, 0.5);
  EXPECT_NEAR(h.worldPoints[1].x, 905, 0.5);
  // Picked up on itself, with the animal, into the bin.
  rt.touchDown(left);
  EXPECT_EQ(view->held[3], 1);
  walk({left, Vec2{880, 225} - offset});
  rt.touchUp(Vec2{880, 225} - offset);
  EXPECT_EQ(view->n, 2);
  EXPECT_EQ(view->tool[3]->opacity(), 255);
  EXPECT_EQ(view->done[3], 0);
}

// Paths of the finger through the maze (the ball rides 15 above it).
struct MazePath {
  const char* name;
  std::vector<Vec2> path;  // walked in small steps
  bool reachesGoal;
  std::optional<Vec2> jump = std::nullopt;  // then one move straight there
};
const MazePath kMazePaths[] = {
    {"along the corridor", {kCorridor[0], kCorridor[1], kCorridor[2], kCorridor[3], kCorridor[4]}, true},
    {"up into the entrance's upper wall", {{210, 384}, {210, 440}}, false},
    {"down into the corridor's floor", {{210, 384}, {350, 384}, {350, 330}}, false},
    {"across the inner curve", {{210, 384}, {400, 384}, {530, 395}, {600, 230}}, false},
    // The ball meets the end cap's wall and the goal in the same move: the wall wins.
    {"onto the goal and a wall at once", {{210, 384}, {400, 384}, {530, 395}, {600, 305}}, false, Vec2{698, 210}},
};

class MazeTest : public BathAndEarTest, public testing::WithParamInterface<MazePath> {};

TEST_P(MazeTest, PathReachesTheGoalOnlyAlongTheCorridor) {
  const MazePath& m = GetParam();
  playUntil(5);
  HintReport h = nextHint();
  ASSERT_EQ(h.kind, "double-move");
  rt.touchDown(m.path.front());
  ASSERT_EQ(view->held[5], 1);
  walk(m.path, [&] { return view->done[5] != 0; });
  if (m.jump) {
    ASSERT_EQ(view->done[5], 0) << "the walk itself must not end the maze";
    rt.step();
    rt.touchMove(*m.jump);
  }
  if (m.reachesGoal) {
    EXPECT_EQ(view->done[5], 1);
    rt.touchUp(m.path.back());
    ASSERT_TRUE(rt.runUntil([&] { return view->nextButton->position() == Vec2(960, 700); }, 6));
    return;
  }
  // A wall: the ball is back at the start at once, growing again; then the maze starts over.
  EXPECT_EQ(ball()->position(), kBallStart);
  EXPECT_LT(ball()->scale(), 0.1f);
  const Vec2 last = m.jump ? *m.jump : m.path.back();
  rt.step();
  rt.touchMove(last + Vec2{0, -2});
  EXPECT_EQ(ball()->position(), kBallStart) << "moves are not followed while it comes back";
  rt.touchUp(last);
  h = nextHint(1);
  EXPECT_EQ(ball()->scale(), 1.0f);
  EXPECT_EQ(view->done[5], 0);
  EXPECT_EQ(view->held[5], 0);
  EXPECT_NEAR(h.worldPoints[0].x, kBallStart.x, 0.5);
  EXPECT_NEAR(h.worldPoints[0].y, kBallStart.y, 0.5);
}

INSTANTIATE_TEST_SUITE_P(Paths, MazeTest, testing::ValuesIn(kMazePaths), [](const auto& info) {
  std::string n = info.param.name;
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
});

TEST_F(BathAndEarTest, BallReleasedMidMazeStaysAndIsPickedUpWhereItLies) {
  playUntil(5);
  HintReport h = nextHint();
  rt.touchDown(kCorridor[0]);
  walk({kCorridor[0], kCorridor[1]});
  const size_t shown = hints.size();
  rt.touchUp(kCorridor[1]);
  const Vec2 lies = ball()->position();
  EXPECT_EQ(lies, (kCorridor[1] + Vec2{0, 15}));
  ASSERT_EQ(hints.size(), shown + 1) << "the hint comes back at once";
  EXPECT_NEAR(hints.back().worldPoints[0].x, lies.x, 0.5);
  rt.advance(1);
  EXPECT_EQ(ball()->position(), lies);
  rt.touchDown(lies);
  ASSERT_EQ(view->held[5], 1);
  walk({lies - Vec2{0, 15}, kCorridor[2], kCorridor[3], kCorridor[4]});
  rt.touchUp(kCorridor[4]);
  EXPECT_EQ(view->done[5], 1);
}

}  // namespace
