/*
 * Builds small node trees under a HeadlessRuntime and compares geometry, child order and touch
 * delivery with values worked out by hand. The geometry tests set position, anchor, scale and
 * rotation, then convert points or read the bounding box. The touch tests share a fixture with one
 * running scene and a recorder whose listeners write to a single log, so the order of its strings
 * is the order of delivery. Taps and key releases go in through the runtime and reach the
 * listeners through the director's event dispatcher.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/events.h"
#include "engine/core/headless.h"

using namespace eng;

namespace {

// The tolerance absorbs float error from rotation. A failure is reported at these lines, not at
// the caller's.
void expectNear(Vec2 a, Vec2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3);
  EXPECT_NEAR(a.y, b.y, 1e-3);
}

std::unique_ptr<Node> boxNode(Vec2 pos, Size size, Vec2 anchor = {0.5f, 0.5f}) {
  auto n = Node::create();
  n->setPosition(pos);
  n->setContentSize(size);
  n->setAnchorPoint(anchor);
  return n;
}

}  // namespace

// The centre anchor makes the position the middle of the box: 100 - 40/2 = 80 and 100 - 20/2 = 90.
// At scale 2 the box is 80 x 40 around the same point, so its corner moves to (60, 80).
TEST(Geometry, BoundingBoxFollowsAnchorScaleAndRotation) {
  HeadlessRuntime rt;
  auto n = boxNode({100, 100}, {40, 20});
  EXPECT_EQ(n->boundingBox(), Rect(80, 90, 40, 20));
  n->setScale(2);
  EXPECT_EQ(n->boundingBox(), Rect(60, 80, 80, 40));
  n->setScale(1);
  n->setRotation(90);  // clockwise: the box stands up
  const Rect r = n->boundingBox();
  EXPECT_NEAR(r.size.width, 20, 1e-3);
  EXPECT_NEAR(r.size.height, 40, 1e-3);
  EXPECT_NEAR(r.midX(), 100, 1e-3);
}

// Zero size and a zero anchor leave no offset, so the result shows the rotation alone.
TEST(Geometry, PositiveRotationTurnsClockwise) {
  HeadlessRuntime rt;
  auto n = boxNode({0, 0}, {0, 0}, {0, 0});
  n->setRotation(90);
  // The local +x axis points down on screen after a clockwise quarter turn (y up).
  expectNear(n->convertToWorldSpace({10, 0}), {0, -10});
}

// The parent's uneven scale together with its rotation makes the order of the steps matter: an
// inverse that undid them in the wrong order would miss (321, 234).
TEST(Geometry, WorldAndNodeSpaceConversionsAreInverse) {
  HeadlessRuntime rt;
  auto parent = boxNode({300, 200}, {100, 100});
  parent->setScale(0.8f, 1.0f);
  parent->setRotation(30);
  Node* child = parent->addChild(boxNode({10, 20}, {50, 50}));
  child->setScale(1.5f);
  const Vec2 world{321, 234};
  expectNear(child->convertToWorldSpace(child->convertToNodeSpace(world)), world);
}

// Scaling works about the anchor at x = 512, so the corner lands at 512 - 512 * 0.8 = 102.4 and
// the centre stays put. An anchor at y = 0 keeps the bottom edge instead, and the top goes to 768
// * 0.9 = 691.2. The design size comes first because these numbers depend on it.
TEST(Geometry, LayerScalesAboutItsAnchorButSitsAtItsCorner) {
  HeadlessRuntime rt;
  Director::get().view().setDesignResolutionSize(1024, 768);
  auto layer = Layer::create();
  layer->setScaleX(0.8f);  // phone layout: shrinks towards the centre
  expectNear(layer->convertToWorldSpace({0, 0}), {102.4f, 0});
  expectNear(layer->convertToWorldSpace({512, 384}), {512, 384});
  layer->setScaleX(1);
  layer->setAnchorPoint({0.5f, 0});
  layer->setScaleY(0.9f);  // banner shrink about the bottom edge
  expectNear(layer->convertToWorldSpace({0, 0}), {0, 0});
  expectNear(layer->convertToWorldSpace({0, 768}), {0, 691.2f});
}

TEST(SceneGraph, EqualZKeepsInsertionOrderAndNegativeZDrawsBehind) {
  HeadlessRuntime rt;
  auto root = Node::create();
  Node* a = root->addChild(Node::create(), 1);
  Node* b = root->addChild(Node::create(), 1);
  Node* c = root->addChild(Node::create(), -1);
  Node* d = root->addChild(Node::create(), 0);
  // Added as a, b, c, d with z of 1, 1, -1, 0. Sorting by z gives c, d, then the tie a, b, which
  // an unstable sort could swap.
  const auto& s = root->sortedChildren();
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[0], c);
  EXPECT_EQ(s[1], d);
  EXPECT_EQ(s[2], a);
  EXPECT_EQ(s[3], b);
}

TEST(SceneGraph, ChildrenByTagAndRemoval) {
  HeadlessRuntime rt;
  auto root = Node::create();
  root->addChild(Node::create(), 0, 101);
  EXPECT_NE(root->getChildByTag(101), nullptr);
  root->removeChildByTag(101);
  EXPECT_EQ(root->getChildByTag(101), nullptr);
  root->removeChildByTag(101);  // nothing to remove: no effect
  EXPECT_EQ(root->childCount(), 0u);
}

TEST(SceneGraph, OpacityIsNotPassedToChildren) {
  HeadlessRuntime rt;
  auto root = Node::create();
  Node* child = root->addChild(Node::create());
  root->setOpacity(100);
  EXPECT_EQ(child->opacity(), 255);
  // Out-of-range opacity is clamped; cut down to eight bits, 300 would become 44.
  root->setOpacity(300);
  EXPECT_EQ(root->opacity(), 255);
}

// ---- touch dispatch ----

namespace {

// Each listener keeps a pointer to its recorder, so the recorder must stay at one address and be
// alive whenever a touch is delivered. The name is captured by value.
struct Recorder {
  std::vector<std::string> log;
  TouchListener* listen(Node* n, const std::string& name, bool claim, bool swallow) {
    auto l = std::make_unique<TouchListener>();
    l->swallow = swallow;
    l->onTouchBegan = [this, name, claim](Touch*) {
      log.push_back(name + ":began");
      // The return value says whether this listener takes the touch; one that returns false gets
      // no moved or ended calls for it.
      return claim;
    };
    l->onTouchMoved = [this, name](Touch*) { log.push_back(name + ":moved"); };
    l->onTouchEnded = [this, name](Touch*) { log.push_back(name + ":ended"); };
    return Director::get().eventDispatcher().addTouchListener(std::move(l), n);
  }
};

class TouchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto s = Scene::create();
    // Taken before the move, which leaves s empty; the pointer is borrowed, not owned.
    scene = s.get();
    Director::get().runWithScene(std::move(s));
  }
  HeadlessRuntime rt;
  Scene* scene = nullptr;
  Recorder rec;
};

}  // namespace

// The lower node registers first, yet the higher z is asked first, so drawing order decides and
// not registration. The claimed, swallowed touch leaves no "below" entry in the log.
TEST_F(TouchTest, TopDrawnListenerIsAskedFirstAndSwallowingStopsTheTouch) {
  Node* below = scene->addChild(Node::create(), 1);
  Node* above = scene->addChild(Node::create(), 2);
  rec.listen(below, "below", true, true);
  rec.listen(above, "above", true, true);
  rt.tap({10, 10});
  EXPECT_EQ(rec.log, (std::vector<std::string>{"above:began", "above:ended"}));
}

// Swallowing takes effect only with a claim: "above" has swallow set but returns false, so "below"
// is still asked and gets the rest of the touch.
TEST_F(TouchTest, ANonClaimingListenerLetsTheTouchThrough) {
  Node* below = scene->addChild(Node::create(), 1);
  Node* above = scene->addChild(Node::create(), 2);
  rec.listen(below, "below", true, true);
  rec.listen(above, "above", false, true);
  rt.touchDown({1, 1});
  rt.touchMove({2, 2});
  rt.touchUp({2, 2});
  EXPECT_EQ(rec.log, (std::vector<std::string>{"above:began", "below:began", "below:moved", "below:ended"}));
}

// Nobody claims, so all three are asked. The parent comes between its children, as it is drawn
// over the one with negative z and under the other.
TEST_F(TouchTest, ChildDrawnAboveItsParentAndNegativeZBelow) {
  Node* parent = scene->addChild(Node::create(), 0);
  Node* front = parent->addChild(Node::create(), 1);
  Node* back = parent->addChild(Node::create(), -1);
  rec.listen(back, "back", false, false);
  rec.listen(parent, "parent", false, false);
  rec.listen(front, "front", false, false);
  rt.touchDown({1, 1});
  EXPECT_EQ(rec.log, (std::vector<std::string>{"front:began", "parent:began", "back:began"}));
}

// The second touchDown adds nothing to the log, and the later touchUp still ends the first touch.
TEST_F(TouchTest, SecondFingerIsIgnoredWhileOneIsDown) {
  Node* n = scene->addChild(Node::create());
  rec.listen(n, "n", true, true);
  rt.touchDown({1, 1});
  rt.touchDown({5, 5});
  rt.touchUp({1, 1});
  EXPECT_EQ(rec.log, (std::vector<std::string>{"n:began", "n:ended"}));
}

TEST_F(TouchTest, OnlyTheRunningSceneGetsTouchesAndKeys) {
  Node* n = scene->addChild(Node::create());
  rec.listen(n, "covered", true, true);
  int keys = 0;
  auto k = std::make_unique<KeyListener>();
  // Adding up the codes checks which key arrived as well as whether one did.
  k->onKeyReleased = [&](int code) { keys += code; };
  Director::get().eventDispatcher().addKeyListener(std::move(k), n);
  Director::get().pushScene(Scene::create());
  rt.tap({1, 1});
  rt.keyRelease(kKeyBack);
  EXPECT_TRUE(rec.log.empty());
  EXPECT_EQ(keys, 0);
  Director::get().popScene();
  rt.keyRelease(kKeyBack);
  EXPECT_EQ(keys, kKeyBack);
}

// The handler removes its own node while the touch is still being delivered. The step then
// completes the frame before the listeners are counted. A listener left behind would use the dead
// node through n on the second tap.
TEST_F(TouchTest, ListenerOfARemovedNodeIsGoneAndTheHandlerMayRemoveItsNode) {
  Node* n = scene->addChild(Node::create());
  auto l = std::make_unique<TouchListener>();
  l->onTouchBegan = [&](Touch*) {
    n->removeFromParent();
    return true;
  };
  Director::get().eventDispatcher().addTouchListener(std::move(l), n);
  rt.tap({1, 1});
  rt.step();
  EXPECT_EQ(Director::get().eventDispatcher().listenerCount(), 0u);
  rt.tap({1, 1});  // no handler of the destroyed node runs
}

// The frame is twice the design size, so a touch that skipped the conversion would be off by a
// factor of two. Window y runs down and design y runs up, hence window (0, 0) becomes (0, 768).
TEST_F(TouchTest, TouchesArriveInDesignCoordinatesThroughTheWindow) {
  Director::get().view().setFrameSize({2048, 1536});
  Director::get().view().setDesignResolutionSize(1024, 768);
  Vec2 got;
  Node* n = scene->addChild(Node::create());
  auto l = std::make_unique<TouchListener>();
  l->onTouchBegan = [&](Touch* t) {
    got = t->getLocation();
    return true;
  };
  Director::get().eventDispatcher().addTouchListener(std::move(l), n);
  rt.touchDown({300, 200});
  expectNear(got, {300, 200});
  EXPECT_EQ(Director::get().view().windowToDesign({0, 0}), Vec2(0, 768));
}
