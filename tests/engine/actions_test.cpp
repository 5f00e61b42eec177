/*
 * Checks the timing and side effects of node actions by stepping a running scene in fixed 1/60 s
 * frames and reading node state back. A test queues actions with runAction, which does nothing by
 * itself, then moves game time with rt.step (one frame) or rt.advance (a span of seconds).
 * Expected values are worked out from elapsed time, so they depend on leftover time passing from
 * one action to the next. Later tests change the tree, the action set or the scene from inside a
 * callback, while the actions are being stepped. The ease table is checked directly, without a
 * scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/core/headless.h"
#include "engine/node_fixture.h"

using namespace eng;

namespace {

// A running scene with one node to act on.
using ActionsTest = OneNodeScene;

// Rounds instead of truncating, so a product that lands just under a whole number does not lose a
// frame: 1.4 s gives 84.
int framesFor(double seconds) { return static_cast<int>(std::lround(seconds * 60)); }

}  // namespace

TEST_F(ActionsTest, SequenceHandsLeftoverTimeToTheNextAction) {
  // 0.25 s is 15 frames exactly; 0.1 s is 6. Moves by x then by y.
  node->runAction(act::seq(act::moveBy(0.25, {100, 0}), act::moveBy(0.1, {0, 60})));
  rt.advance(0.25);
  EXPECT_NEAR(node->positionX(), 100, 1e-3);
  EXPECT_NEAR(node->positionY(), 0, 1e-3);
  rt.step();  // 1/60 into the second move: 10 units
  EXPECT_NEAR(node->positionY(), 10, 1e-3);
  // Together with the single step this is 7 frames for a 6-frame move, so it also checks that the
  // move stops at 60.
  rt.advance(0.1);
  EXPECT_NEAR(node->positionY(), 60, 1e-3);
  EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(ActionsTest, LeftoverInsideAFrameIsCarriedNotDropped) {
  // 0.01 s ends 0.00667 s into the first frame; the following 1 s move gets that remainder.
  node->runAction(act::seq(act::delay(0.01), act::moveTo(1.0, {600, 0})));
  // The move gets 0.00667 s of its 1 s, which puts x at 4; with the remainder dropped x would
  // still be 0.
  rt.step();
  EXPECT_NEAR(node->positionX(), 600 * (1.0 / 60 - 0.01), 1e-3);
}

TEST_F(ActionsTest, RepeatForeverStaysInPhaseAfterAnHour) {
  // A 1.4 s cycle: 0.7 s right, 0.7 s back. After exactly 3600 s (2571 cycles + 0.6 s) the node
  // is 0.6 s into the first leg.
  node->runAction(act::repeatForever(act::seq(act::moveBy(0.7, {70, 0}), act::moveBy(0.7, {-70, 0}))));
  // At 100 units a second, the 0.05 tolerance allows a drift of just half a millisecond over
  // 216000 steps.
  for (int i = 0; i < 3600 * 60; ++i) rt.step();
  EXPECT_NEAR(node->positionX(), 60, 0.05);
}

TEST_F(ActionsTest, RepeatCountOfFourBillionIsForever) {
  node->runAction(act::repeat(act::seq(act::delay(0.1), act::moveBy(0, {1, 0})), kRepeatForever));
  // 100 passes of 0.1 s add 1 unit each; the tolerance allows for one pass falling on either side
  // of the last frame.
  rt.advance(10);
  EXPECT_NEAR(node->positionX(), 100, 1.01);
  EXPECT_EQ(node->numberOfRunningActions(), 1);
}

TEST_F(ActionsTest, ZeroLengthAndInstantActionsRunInOrderInOneFrame) {
  std::vector<std::string> log;
  // The zero-length fade has to apply its end value at once, because the next call logs the
  // opacity and expects 100.
  node->runAction(act::seq(act::call([&] { log.push_back("a"); }), act::fadeTo(0, 100),
                           act::call([&] { log.push_back(std::to_string(node->opacity())); }),
                           act::place({5, 6}), act::hide(), act::call([&] { log.push_back("b"); })));
  EXPECT_TRUE(log.empty());  // nothing runs before the next frame
  rt.step();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "100", "b"}));
  EXPECT_EQ(node->position(), Vec2(5, 6));
  EXPECT_FALSE(node->isVisible());
  EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(ActionsTest, ToActionsReadTheirStartWhenTheyStart) {
  node->setPosition(0, 0);
  node->runAction(act::seq(act::moveTo(0.5, {100, 0}), act::moveTo(0.5, {100, 100})));
  // This is all of the first move and half of the second. Had the second started from (0, 0), x
  // would be 50 here.
  rt.advance(0.75);
  // The second move started at (100, 0), not at the node's position when it was created.
  EXPECT_NEAR(node->positionX(), 100, 1e-3);
  EXPECT_NEAR(node->positionY(), 50, 1e-3);
}

TEST_F(ActionsTest, ByActionsComposeOnOneNode) {
  node->runAction(act::moveBy(1.0, {100, 0}));
  node->runAction(act::moveBy(1.0, {0, 50}));
  node->runAction(act::rotateBy(1.0, 90));
  node->runAction(act::rotateBy(1.0, 30));
  // Two moves share one position, so each has to add its own change; writing start plus offset
  // would let one overwrite the other. The rotations add up likewise, 90 + 30 = 120.
  rt.advance(1.0);
  EXPECT_NEAR(node->positionX(), 100, 1e-3);
  EXPECT_NEAR(node->positionY(), 50, 1e-3);
  EXPECT_NEAR(node->rotation(), 120, 1e-3);
}

TEST_F(ActionsTest, SpawnEndsWithItsLongestAction) {
  bool after = false;
  node->runAction(act::seq(act::together(act::scaleTo(0.2, 2.0f), act::fadeTo(0.5, 0)), act::call([&] { after = true; })));
  // The scale finished at 0.2 s but the fade is only halfway, so the sequence must not have moved
  // on to the call.
  rt.advance(0.25);
  EXPECT_FLOAT_EQ(node->scale(), 2.0f);
  EXPECT_FALSE(after);
  rt.advance(0.25);
  EXPECT_TRUE(after);
  EXPECT_EQ(node->opacity(), 0);
}

TEST_F(ActionsTest, JumpReturnsToTheLineBetweenJumps) {
  // Two jumps in 1 s take 0.5 s each, so the peaks of 20 come at 0.25 s and 0.75 s while x
  // advances evenly.
  node->runAction(act::jumpBy(1.0, {100, 0}, 20, 2));
  rt.advance(0.25);  // top of the first jump
  EXPECT_NEAR(node->positionY(), 20, 1e-3);
  rt.advance(0.25);  // between the jumps
  EXPECT_NEAR(node->positionY(), 0, 1e-3);
  EXPECT_NEAR(node->positionX(), 50, 1e-3);
}

TEST_F(ActionsTest, StoppingByTagAndCountingRunningActions) {
  auto a = act::moveBy(1, {10, 0});
  // The tag is set before the move into runAction, since the local pointer is empty afterwards.
  a->setTag(7);
  node->runAction(std::move(a));
  node->runAction(act::fadeOut(1));
  EXPECT_EQ(node->numberOfRunningActions(), 2);
  node->stopActionByTag(7);
  EXPECT_EQ(node->numberOfRunningActions(), 1);
  node->stopAllActions();
  EXPECT_EQ(node->numberOfRunningActions(), 0);
  rt.advance(1);
  EXPECT_EQ(node->positionX(), 0);
}

TEST_F(ActionsTest, TargetedActionMovesTheOtherNodeInItsPlaceInTheChain) {
  Node* other = node->parent()->addChild(Node::create());
  bool after = false;
  // 0.25 s still, 0.5 s moving the other node, then the call: each pass of the loop.
  node->runAction(act::repeatForever(act::seq(act::delay(0.25), act::targeted(other, act::moveBy(0.5, {60, 0})),
                                              act::call([&] { after = true; }))));
  rt.advance(0.5);
  EXPECT_NEAR(other->positionX(), 30, 1e-3) << "halfway through its move";
  EXPECT_EQ(node->positionX(), 0) << "the runner itself stays";
  EXPECT_FALSE(after);
  rt.advance(0.25);
  EXPECT_TRUE(after) << "the chain goes on once the other node's move ends";
  // This ends the second pass at 1.5 s: 60 units from each pass.
  rt.advance(0.75);
  EXPECT_NEAR(other->positionX(), 120, 1e-3) << "the second pass moves it again";
  node->stopAllActions();
  // Longer than the 0.25 s delay, so a chain still running would be halfway through a third move,
  // at 150.
  rt.advance(0.5);
  EXPECT_NEAR(other->positionX(), 120, 1e-3) << "stopping the runner stops the other node's move";
}

TEST_F(ActionsTest, SpeedScalesTime) {
  node->runAction(act::speed(act::moveTo(1.0, {100, 0}), 2.0));
  rt.advance(0.5);
  EXPECT_NEAR(node->positionX(), 100, 1e-3);
}

TEST_F(ActionsTest, RotateToTakesTheShortWayRound) {
  node->setRotation(350);
  node->runAction(act::rotateTo(1.0, 10));
  rt.advance(0.5);
  // The short way is +20 degrees, so halfway is 360, which folds to 0. The long way, -340, would
  // be at 180 here.
  EXPECT_NEAR(std::fmod(node->rotation() + 360, 360), 0, 1e-3);
}

TEST_F(ActionsTest, ThreeDRotationsDriveTheirOwnAxes) {
  node->runAction(act::rotateYTo(0.5, 5));
  node->runAction(act::rotateXTo(0.5, -5));
  rt.advance(0.5);
  EXPECT_FLOAT_EQ(node->rotation3DY(), 5);
  EXPECT_FLOAT_EQ(node->rotation3DX(), -5);
  EXPECT_FLOAT_EQ(node->rotation(), 0);
}

// One sample of a curve: progress t from 0 to 1 and the eased value, which may leave that range
// for the back and elastic kinds.
struct EaseCase {
  EaseKind kind;
  float t;
  float expected;
};

TEST(Eases, StandardEquationsAtSamplePoints) {
  const EaseCase cases[] = {
      {EaseKind::SineOut, 0.5f, 0.70710678f},
      {EaseKind::SineOut, 1.0f, 1.0f},
      {EaseKind::BackIn, 0.5f, -0.0876975f},
      {EaseKind::BackOut, 0.5f, 1.0876975f},
      {EaseKind::BackInOut, 0.25f, -0.0996818f},
      {EaseKind::BackInOut, 0.75f, 1.0996818f},
      {EaseKind::BounceOut, 0.5f, 0.765625f},
      {EaseKind::BounceOut, 1.0f, 1.0f},
      {EaseKind::ElasticOut, 0.0f, 0.0f},
      {EaseKind::ElasticOut, 1.0f, 1.0f},
      // 2^-5 * sin((0.5 - 0.075) * 2 pi / 0.3) + 1
      {EaseKind::ElasticOut, 0.5f, 1.0f + 0.03125f * std::sin((0.5f - 0.075f) * 2 * kPi / 0.3f)},
  };
  for (const auto& c : cases) {
    // The 0.3 is the period in the elastic formula above; it is passed for the other kinds too.
    EXPECT_NEAR(easeValue(c.kind, c.t, 0.3f), c.expected, 1e-4) << "kind " << int(c.kind) << " t " << c.t;
  }
}

TEST_F(ActionsTest, EasedMoveFollowsTheCurveAndEndsExactly) {
  node->runAction(act::backOut(act::moveTo(1.0, {100, 0})));
  rt.advance(0.5);
  // The back ease overshoots: 1.0876975 at half time, times 100 units.
  EXPECT_NEAR(node->positionX(), 108.76975f, 1e-2);
  rt.advance(0.5);
  EXPECT_FLOAT_EQ(node->positionX(), 100);
}

TEST_F(ActionsTest, CallbackMayRemoveItsOwnNode) {
  // The call destroys the node whose sequence is being stepped, so the move after it must not run.
  // The node pointer dangles from then on, which is why the check counts the scene's children.
  node->runAction(act::seq(act::call([&] { node->removeFromParent(); }), act::moveBy(1, {1, 0})));
  rt.step();
  EXPECT_EQ(Director::get().runningScene()->childCount(), 0u);
  rt.advance(1);  // nothing touches the destroyed node
}

TEST_F(ActionsTest, CallbackMayRemoveTheParentOfItsNode) {
  Node* child = node->addChild(Node::create());
  int calls = 0;
  child->runAction(act::seq(act::call([&] {
                              ++calls;
                              node->removeFromParent();
                            }),
                            act::call([&] { ++calls; })));
  // With interval 0 this would tick every frame. The expected count of 1 therefore also needs the
  // callback to come before the first tick.
  child->schedule([&](float) { ++calls; }, "tick", 0);
  rt.advance(0.5);
  EXPECT_EQ(calls, 1);  // the rest of the sequence and the timer died with the subtree
}

TEST_F(ActionsTest, CallbackMayStopAllAndStartNewActionsOnItsNode) {
  // Stops the very sequence that is executing this callback, then adds an action to the same node
  // in the middle of the update.
  node->runAction(act::seq(act::call([&] {
                             node->stopAllActions();
                             node->runAction(act::moveTo(0.5, {50, 0}));
                           }),
                           act::place({999, 999})));
  // The new move is created during the first frame, so one frame is allowed on top of its 0.5 s.
  rt.advance(0.5 + 1.0 / 60);
  EXPECT_NEAR(node->positionX(), 50, 1e-3);
  EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(ActionsTest, CallbackMayReplaceTheScene) {
  auto next = Scene::create();
  Scene* nextRaw = next.get();
  std::unique_ptr<Scene> pending = std::move(next);
  bool after = false;
  // The lambda moves the scene out of a captured reference, so it can run just once; nextRaw keeps
  // the address for the comparison after ownership has gone.
  node->runAction(act::seq(act::call([&] { Director::get().replaceScene(std::move(pending)); }),
                           act::call([&] { after = true; })));
  rt.step();
  rt.step();
  EXPECT_EQ(Director::get().runningScene(), nextRaw);
  // The rest of the sequence ran in the frame of the call (the scene goes only at the next frame).
  EXPECT_TRUE(after);
}

TEST_F(ActionsTest, ActionsOfANodeNotYetOnStageWaitForIt) {
  auto loose = Node::create();
  Node* raw = loose.get();
  raw->runAction(act::moveTo(0.5, {10, 0}));
  // Twice the move's length passes off stage without using up any of it; the full 0.5 s is still
  // needed after addChild.
  rt.advance(1);
  EXPECT_EQ(raw->positionX(), 0);
  node->addChild(std::move(loose));
  rt.advance(0.5);
  EXPECT_NEAR(raw->positionX(), 10, 1e-3);
}

TEST_F(ActionsTest, FrameCountsOfTimedActions) {
  // An action of d seconds ends on frame round(d * 60) after it was started.
  for (double d : {0.2, 0.5, 0.75, 1.4, 4.0}) {
    bool done = false;
    // The call holds a reference to this pass's flag, so the sequence has to finish before the
    // loop body ends.
    node->runAction(act::seq(act::delay(d), act::call([&] { done = true; })));
    const int frames = framesFor(d);
    // Stops one frame short to catch an early finish, then the single step catches a late one: 0.2
    // s is not done at frame 11 and done at 12.
    for (int i = 0; i < frames - 1; ++i) rt.step();
    EXPECT_FALSE(done) << d;
    rt.step();
    EXPECT_TRUE(done) << d;
  }
}
