/*
 * Exercises the tool-dragging helpers: placing a tool and probe by the finger, testing box
 * contact, and sending a tool home. The fixture runs a scene on a headless runtime, and every test
 * hangs its boxes on that scene's layer. Contact tests only set positions, while the homeward
 * tests advance the runtime's clock so that actions play out.
 */
#include "game/toolkit/tool_drag.h"

#include <gtest/gtest.h>

#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/core/headless.h"

using namespace eng;

namespace {

// The parent takes ownership and the returned pointer only borrows the node. The centred anchor
// makes pos the middle of the box, so its edges lie half a size away.
Node* AddBox(Node* parent, Vec2 pos, Size size) {
  auto n = Node::create();
  n->setContentSize(size);
  n->setAnchorPoint({0.5f, 0.5f});
  n->setPosition(pos);
  return parent->addChild(std::move(n));
}

class ToolDragTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto scene = Scene::create();
    layer = scene->addChild(Layer::create());
    Director::get().runWithScene(std::move(scene));
    rt.step();
  }
  HeadlessRuntime rt;
  Node* layer = nullptr;
};

TEST_F(ToolDragTest, ToolAndProbeKeepTheirOwnOffsets) {
  Node* tool = AddBox(layer, {0, 0}, {10, 10});
  Node* probe = AddBox(layer, {0, 0}, {10, 10});
  tooldrag::FollowFinger(tool, {300, 200}, {0, -110}, probe, {-25, 75});
  EXPECT_EQ(tool->position(), Vec2(300, 90));
  EXPECT_EQ(probe->position(), Vec2(275, 275));
}

TEST_F(ToolDragTest, ProbeMeetsTargetOnlyWhenBoxesTouch) {
  Node* probe = AddBox(layer, {0, 0}, {20, 20});
  Node* target = AddBox(layer, {100, 100}, {40, 40});
  struct Case {
    Vec2 probeAt;
    bool meets;
  };
  // Half widths are 10 and 20, so centres 30 apart share an edge, which counts as meeting: at x 70
  // the probe ends at 80, where the target begins. At 69 it ends at 79 and misses.
  const Case cases[] = {{{100, 100}, true}, {{70, 100}, true}, {{69, 100}, false}, {{100, 131}, false}};
  for (const Case& c : cases) {
    probe->setPosition(c.probeAt);
    EXPECT_EQ(tooldrag::BoxesMeet(probe, target), c.meets) << c.probeAt.x << "," << c.probeAt.y;
  }
  probe->setPosition(55, 55);
  EXPECT_TRUE(tooldrag::BoxMeetsRect(probe, Rect(60, 60, 10, 10)));
  EXPECT_FALSE(tooldrag::BoxMeetsRect(probe, Rect(70, 70, 10, 10)));
}

TEST_F(ToolDragTest, TargetUnderAnotherParentIsComparedOnScreen) {
  Node* holder = AddBox(layer, {500, 300}, {0, 0});
  holder->setScale(2);
  Node* target = AddBox(holder, {0, 0}, {20, 20});  // covers 480..520 on screen
  Node* probe = AddBox(layer, {0, 0}, {2, 2});
  // The probe covers 517..519 here and 522..524 below, either side of the target's right edge at
  // 520.
  probe->setPosition(518, 300);
  EXPECT_TRUE(tooldrag::BoxesMeet(probe, target));
  probe->setPosition(523, 300);
  EXPECT_FALSE(tooldrag::BoxesMeet(probe, target));
}

TEST_F(ToolDragTest, SendHomeTakesHalfASecondAndRestsOnce) {
  Node* tool = AddBox(layer, {400, 400}, {10, 10});
  tool->setRotation(-20);
  int rested = 0;
  tooldrag::SendHome(tool, {.home = {100, 100}, .rotateBack = true, .rested = [&] { ++rested; }});
  // Half the time covers half the way from 400 to 100, hence 250.
  rt.advance(0.25);
  EXPECT_NEAR(tool->positionX(), 250, 1e-3);
  EXPECT_EQ(rested, 0);
  rt.advance(0.25);
  EXPECT_EQ(tool->position(), Vec2(100, 100));
  EXPECT_FLOAT_EQ(tool->rotation(), 0);
  EXPECT_EQ(rested, 1);
  // Running on past the arrival shows that the callback is not repeated.
  rt.advance(1);
  EXPECT_EQ(rested, 1);
}

TEST_F(ToolDragTest, SendHomeCanStopAHeldAnimationFirst) {
  Node* tool = AddBox(layer, {0, 0}, {10, 10});
  tool->runAction(act::rotateTo(0.25, -20));
  rt.advance(0.1);
  // The earlier turn still has 0.15 s to run, and left alone it would set the same angle as the
  // turn back.
  tooldrag::SendHome(tool, {.home = {50, 0}, .stopActionsFirst = true, .rotateBack = true, .rested = {}});
  rt.advance(0.5);
  EXPECT_FLOAT_EQ(tool->rotation(), 0);
  EXPECT_EQ(tool->position(), Vec2(50, 0));
  EXPECT_EQ(tool->numberOfRunningActions(), 0);
}

}  // namespace
