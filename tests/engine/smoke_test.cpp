/*
 * Plays a timed move on the headless runtime and checks it half way, where 0.25 of 0.5 s gives x =
 * 50, and at its end.
 */
#include <gtest/gtest.h>

#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/core/headless.h"

using namespace eng;

TEST(Smoke, MoveToEndsOnItsFrame) {
  HeadlessRuntime rt;
  auto scene = Scene::create();
  Node* n = scene->addChild(Node::create());
  Director::get().runWithScene(std::move(scene));
  n->runAction(act::moveTo(0.5, {100, 0}));
  rt.advance(0.25);
  EXPECT_NEAR(n->positionX(), 50, 1e-3);
  rt.advance(0.25);
  EXPECT_FLOAT_EQ(n->positionX(), 100);
  EXPECT_EQ(n->numberOfRunningActions(), 0);
}
