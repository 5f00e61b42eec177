// Tracks on the 1/60 s virtual clock: queued entries, replacement, unknown names, slot colours and
// pausing with the scene.
#include <string>

#include "engine/core/headless.h"
#include "skeleton_fixture.h"

using namespace eng;
using eng::testing::kChainSkeleton;

namespace {

class SkeletonTracksTest : public eng::testing::SkeletonFixture {
 protected:
  void SetUp() override {
    SkeletonFixture::SetUp();
    writeFigure("chain", kChainSkeleton);
    node = runFigure("chain");
    ASSERT_TRUE(node->hasAnimation("Turn"));
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) runtime_.step();
  }
  std::string playing(int track = 1) const {
    TrackEntry* e = node->current(track);
    return e ? e->animationName() : "";
  }
  SkeletonNode* node = nullptr;
};

}  // namespace

// "Turn" lasts 0.55 s, 33 frames: the queued entry takes over on frame 33 at its own time 0.
TEST_F(SkeletonTracksTest, QueuedEntryStartsOnTheFrameTheNonLoopedOneEnds) {
  TrackEntry* turn = node->setAnimation(1, "Turn", false);
  ASSERT_TRUE(turn);
  EXPECT_FLOAT_EQ(turn->animationEnd(), 0.55f);
  TrackEntry* next = node->addAnimation(1, "Pose45", false, 0);
  ASSERT_TRUE(next);
  frames(32);
  EXPECT_EQ(playing(), "Turn");
  frames(1);
  EXPECT_EQ(playing(), "Pose45");
  EXPECT_NEAR(node->current(1)->trackTime(), 0, 1e-6);
}

// "Loop" lasts 0.4 s, 24 frames. Queued during the first loop, the entry starts at its end; queued
// during the second loop, at the end of that one.
TEST_F(SkeletonTracksTest, QueuedEntryStartsAtTheEndOfTheCurrentLoop) {
  struct Case {
    int framesBeforeQueueing, startFrame;
  };
  for (const Case c : {Case{0, 24}, Case{10, 24}, Case{30, 48}, Case{24, 48}}) {
    node->setAnimation(1, "Loop", true);
    frames(c.framesBeforeQueueing);
    node->addAnimation(1, "Pose45", false, 0);
    frames(c.startFrame - c.framesBeforeQueueing - 1);
    EXPECT_EQ(playing(), "Loop") << c.framesBeforeQueueing;
    frames(1);
    EXPECT_EQ(playing(), "Pose45") << c.framesBeforeQueueing;
  }
}

// The game times its idle loop from the entries' ends: a timer due after the sum of four ends
// fires on the frame the fourth entry reaches its end, and each entry starts on its own frame.
TEST_F(SkeletonTracksTest, EntryEndsAgreeWithTimersOnTheVirtualClock) {
  const char* chain[] = {"Turn", "Loop", "Turn", "Tint"};
  float total = node->setAnimation(1, chain[0], false)->animationEnd();
  for (int i = 1; i < 4; ++i) total += node->addAnimation(1, chain[i], false, 0)->animationEnd();
  std::string atTimer;
  float timeAtTimer = -1;
  node->scheduleOnce(
      [&](float) {
        atTimer = playing();
        timeAtTimer = node->current(1)->trackTime();
      },
      "idle", total);
  struct Start {
    int frame;
    const char* name;
  };
  // 0.55 s, 0.4 s, 0.55 s, 0.5 s: starts on frames 33, 57 and 90, the end on frame 120.
  for (const Start s : {Start{32, "Turn"}, Start{33, "Loop"}, Start{56, "Loop"}, Start{57, "Turn"}, Start{89, "Turn"},
                        Start{90, "Tint"}}) {
    frames(s.frame - int(Director::get().frameCount()));
    EXPECT_EQ(playing(), s.name) << "frame " << s.frame;
  }
  frames(29);
  EXPECT_EQ(atTimer, "");
  frames(1);
  EXPECT_EQ(atTimer, "Tint");
  EXPECT_NEAR(timeAtTimer, 0.5f, 1e-5);
}

TEST_F(SkeletonTracksTest, SetAnimationDropsTheQueueAndALastNonLoopedEntryHoldsItsLastFrame) {
  node->setAnimation(1, "Turn", false);
  node->addAnimation(1, "Pose45", false, 0);
  node->addAnimation(1, "Pose90", false, 0);
  frames(5);
  TrackEntry* loop = node->setAnimation(1, "Loop", false);
  frames(120);
  EXPECT_EQ(node->current(1), loop);
  EXPECT_NEAR(loop->trackTime(), 125 / 60.0 - 5 / 60.0, 1e-4);
}

TEST_F(SkeletonTracksTest, PositiveDelayCountsFromThePreviousEntrysStart) {
  node->setAnimation(1, "Loop", true);
  TrackEntry* next = node->addAnimation(1, "Pose45", false, 0.25f);
  EXPECT_FLOAT_EQ(next->delay(), 0.25f);
  frames(14);
  EXPECT_EQ(playing(), "Loop");
  frames(1);
  EXPECT_EQ(playing(), "Pose45");
}

TEST_F(SkeletonTracksTest, UnknownAnimationIsLoggedAndLeavesTheTrackAsItWas) {
  TrackEntry* turn = node->setAnimation(1, "Turn", false);
  node->addAnimation(1, "Pose45", false, 0);
  frames(3);
  logs_.clear();
  EXPECT_EQ(node->setAnimation(1, "Nope", true), nullptr);
  EXPECT_EQ(node->addAnimation(1, "Nope2", false, 0), nullptr);
  EXPECT_EQ(logLinesMentioning("\"Nope\""), 1);
  EXPECT_EQ(logLinesMentioning("\"Nope2\""), 1);
  EXPECT_EQ(logLinesMentioning("chain.json"), 2);
  EXPECT_EQ(node->current(1), turn);
  EXPECT_NEAR(turn->trackTime(), 3 / 60.0, 1e-6);
  frames(30);
  EXPECT_EQ(playing(), "Pose45");
}

// Pose45 turns b3 by 15 degrees on top of its setup 30, Pose90 by 60: the drawn box of s3 follows
// the entry that is current.
TEST_F(SkeletonTracksTest, ThePoseFollowsTheCurrentEntryWhenDrawn) {
  auto boxAngle = [&] {
    RenderQueue q;
    node->draw(q, Mat4::identity());
    const auto& v = q.vertices();  // s3 is drawn last: bl, br of its quad
    const Vertex& bl = v[v.size() - 4];
    const Vertex& br = v[v.size() - 3];
    return std::atan2(br.y - bl.y, br.x - bl.x) * 180 / kPi;
  };
  const float setup = boxAngle();
  node->setAnimation(1, "Pose45", false);
  EXPECT_NEAR(boxAngle() - setup, 15, 1e-3);  // shown at once, before any update
  node->addAnimation(1, "Pose90", false, 0);
  frames(60);
  EXPECT_NEAR(boxAngle() - setup, 60, 1e-3);
  node->clearTracks();
  EXPECT_NEAR(boxAngle(), setup, 1e-3);
}

// The game hides a slot with alpha 0; only an animation that keys the slot's colour overrides it.
TEST_F(SkeletonTracksTest, GameSlotAlphaSurvivesAnimationsWithoutColourKeys) {
  SkeletonSlot* s1 = node->findSlot("s1");
  ASSERT_TRUE(s1);
  EXPECT_EQ(drawnAlphas(*node), (std::vector<int>{255, 255, 255}));
  s1->setAlpha(0);
  node->setAnimation(1, "Turn", true);
  frames(40);
  EXPECT_EQ(drawnAlphas(*node), (std::vector<int>{255, 255}));
  node->setAnimation(1, "Tint", false);
  frames(2);
  EXPECT_EQ(drawnAlphas(*node), (std::vector<int>{128, 255, 255}));
  node->setAnimation(1, "Loop", true);
  frames(2);
  EXPECT_EQ(drawnAlphas(*node), (std::vector<int>{255, 255}));
  EXPECT_FLOAT_EQ(s1->color().a, 0);
  s1->setAlpha(1);
  EXPECT_EQ(drawnAlphas(*node), (std::vector<int>{255, 255, 255}));
  node->setOpacity(51);
  EXPECT_EQ(drawnAlphas(*node), (std::vector<int>{51, 51, 51}));
  logs_.clear();
  EXPECT_EQ(node->findSlot("nope"), nullptr);
  EXPECT_EQ(logLinesMentioning("\"nope\""), 1);
}

TEST_F(SkeletonTracksTest, TracksPauseWithTheirSceneAndFollowTheTimeScale) {
  node->setAnimation(1, "Loop", true);
  frames(6);
  Director::get().pushScene(Scene::create());
  frames(30);
  EXPECT_NEAR(node->current(1)->trackTime(), 6 / 60.0, 1e-6);
  Director::get().popScene();
  frames(7);  // the pop happens at the start of the first frame, which then steps the skeleton
  EXPECT_NEAR(node->current(1)->trackTime(), 13 / 60.0, 1e-6);
  node->setTimeScale(0.5f);
  frames(10);
  EXPECT_NEAR(node->current(1)->trackTime(), 18 / 60.0, 1e-6);
}
