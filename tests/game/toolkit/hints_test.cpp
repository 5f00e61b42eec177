/*
 * Starts hints of several kinds on a layer, steps the headless runtime to chosen times and checks
 * the sprite's pose against moments worked out by hand from its motion. Gen builds and clears the
 * hints and passes a HintReport to the observer that the fixture installs, so a test can compare
 * what was reported with what stands on the layer. The overloads without a tag argument give their
 * hint tag 101. A hint whose delay is still running sits at kParkPosition, which is how the tests
 * tell waiting from started.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/sprite.h"
#include "game/shell/shell_fixture.h"
#include "game/toolkit/generator.h"

namespace {

using eng::Vec2;
using testing_shell::ShellTest;

class Hints : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    layer_ = runLayer();
    Gen.setHintObserver([this](const HintReport& r) { reports_.push_back(r); });
  }
  void TearDown() override {
    // Gen is shared between tests and the observer captures this fixture, so it is removed here; a
    // later hint would otherwise push into a destroyed vector.
    Gen.setHintObserver({});
    ShellTest::TearDown();
  }
  eng::Layer* layer_ = nullptr;
  std::vector<HintReport> reports_;
};

TEST_F(Hints, EachHintHasItsImageAnchorTagAndOrder) {
  struct Case {
    const char* name;
    std::function<eng::Sprite*(eng::Node*)> show;
    const char* image;
    Vec2 anchor;
    int tag;
    const char* kind;
  };
  const Vec2 a{100, 100}, b{400, 100};
  // The zero delays let one short advance show every hint in motion. The two move overloads differ
  // in anchor as well as tag: 0.2 across without a tag argument, 0.1 with one.
  const Case cases[] = {
      {"move", [&](eng::Node* p) { return Gen.SetMoveInstruction(p, a, b, 0.0f); }, "Indication.png", {0.2f, 0.9f},
       101, "move"},
      {"move tagged", [&](eng::Node* p) { return Gen.SetMoveInstruction(p, a, b, 55, 0.0f); }, "Indication.png",
       {0.1f, 0.9f}, 55, "move"},
      {"double", [&](eng::Node* p) { return Gen.SetDoubleMoveInstruction(p, a, b, a, 0.0f); }, "Indication.png",
       {0.2f, 0.9f}, 101, "double-move"},
      {"scale", [&](eng::Node* p) { return Gen.SetScaleInstruction(p, a, 0.0f); }, "Indication.png", {0.1f, 0.9f},
       101, "scale"},
      {"scale tagged", [&](eng::Node* p) { return Gen.SetScaleInstruction(p, a, 56, 0.0f); }, "Indication.png",
       {0.1f, 0.9f}, 56, "scale"},
      {"arrow", [&](eng::Node* p) { return Gen.SetArrowInstruction(p, a, 57, 0.0f); }, "arrowHint.png",
       {0.5f, -0.2f}, 57, "arrow"},
      {"round", [&](eng::Node* p) { return Gen.SetRoundInstruction(p, a, 58, 0.0f); },
       "QV_1902020_CMN_UT_RedRoundHint.png", {0.5f, 0.5f}, 58, "round"},
      {"jump", [&](eng::Node* p) { return Gen.SetJumpInstruction(p, a, 0.0f); }, "IndicationA.png", {0.5f, 1.0f},
       101, "jump"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Node* parent = layer_->addChild(eng::Node::create());
    parent->setPosition(10, 20);
    // Emptied for each case, because exactly one report per started hint is expected below.
    reports_.clear();
    eng::Sprite* hint = c.show(parent);
    EXPECT_EQ(hint->parent(), parent);
    EXPECT_EQ(hint->imageFile(), c.image);
    EXPECT_EQ(hint->anchorPoint(), c.anchor);
    EXPECT_EQ(hint->tag(), c.tag);
    EXPECT_EQ(hint->localZOrder(), 100);
    EXPECT_FLOAT_EQ(hint->scale(), 1.0f);
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].kind, c.kind);
    EXPECT_EQ(reports_[0].tag, c.tag);
    // Reports carry world points: the parent's offset (10, 20) plus the local point (100, 100)
    // gives (110, 120).
    EXPECT_EQ(reports_[0].worldPoints.front(), Vec2(110, 120));
    runtime_.advance(0.25);  // the arrow fades in first
    EXPECT_NE(hint->position(), kParkPosition);
  }
}

TEST_F(Hints, ADelayedHintWaitsParkedThenStartsAtItsFirstPoint) {
  eng::Sprite* hint = Gen.SetMoveInstruction(layer_, {100, 100}, {500, 100}, 2.0f);
  EXPECT_FLOAT_EQ(reports_.at(0).delay, 2.0f);
  runtime_.advance(1.98);
  EXPECT_EQ(hint->position(), kParkPosition);
  runtime_.advance(0.04);
  // At 2.02 s the drag has run for about 0.02 s. It covers 400 units in 0.8 s, or 500 a second, so
  // x is near 110; the bound of 120 leaves room for a frame of difference.
  EXPECT_LT(hint->positionX(), 120.0f);
  EXPECT_FLOAT_EQ(hint->positionY(), 100.0f);
  // The drag takes 0.8 s, then 0.3 s rest, then it starts over.
  runtime_.advance(0.8);
  EXPECT_NEAR(hint->positionX(), 500.0f, 1.0f);
  runtime_.advance(0.3);
  EXPECT_LT(hint->positionX(), 120.0f);
}

TEST_F(Hints, TaggedHintsIgnoreTheirDelay) {
  eng::Sprite* move = Gen.SetMoveInstruction(layer_, {0, 0}, {600, 0}, 60, 5.0f);
  eng::Sprite* scale = Gen.SetScaleInstruction(layer_, {50, 50}, 61, 5.0f);
  runtime_.step();
  // With the delay of 5 s honoured, both hints would still be parked after this single frame.
  EXPECT_NE(move->position(), kParkPosition);
  EXPECT_EQ(scale->position(), Vec2(50, 50));
  // 600 units at 600 per second.
  runtime_.advance(0.99);
  EXPECT_NEAR(move->positionX(), 600.0f, 12.0f);
}

TEST_F(Hints, DoubleMoveLegsRunAtSixHundredUnitsASecond) {
  const Vec2 p1{0, 0}, p2{300, 0}, p3{300, 600};
  eng::Sprite* hint = Gen.SetDoubleMoveInstruction(layer_, p1, p2, p3, 0.0f);
  // The first frame places it and starts the 0.1 s pause at p1.
  runtime_.step();
  EXPECT_EQ(hint->position(), p1);
  // The step above counts towards the total, so 0.35 s have passed here: the 0.1 s pause plus 0.25
  // s of travel, which is 150 of the 300 units.
  runtime_.advance(0.35 - eng::HeadlessRuntime::kStep);  // half of the 0.5 s first leg
  EXPECT_NEAR(hint->positionX(), 150.0f, 0.5f);
  runtime_.advance(0.25);
  EXPECT_NEAR(hint->positionX(), 300.0f, 0.5f);
  EXPECT_NEAR(hint->positionY(), 0.0f, 0.5f);
  runtime_.advance(0.5);  // half of the 1.0 s second leg
  EXPECT_NEAR(hint->positionY(), 300.0f, 0.5f);
  runtime_.advance(0.5);
  EXPECT_NEAR(hint->positionY(), 600.0f, 0.5f);
  // One frame beyond the 0.2 s rest begins the next round. The pause at p1 comes first in it, so
  // the position can be compared exactly.
  runtime_.advance(0.2 + eng::HeadlessRuntime::kStep);  // the rest, then over again
  EXPECT_EQ(hint->position(), p1);
}

TEST_F(Hints, ScaleHintPulsesAndTheArrowFadesIn) {
  eng::Sprite* scale = Gen.SetScaleInstruction(layer_, {50, 50}, 0.0f);
  eng::Sprite* arrow = Gen.SetArrowInstruction(layer_, {200, 200}, 70, 1.0f);
  EXPECT_EQ(arrow->opacity(), 0);
  runtime_.advance(0.3 + eng::HeadlessRuntime::kStep);
  EXPECT_NEAR(scale->scale(), 1.1f, 0.01f);
  runtime_.advance(0.3);
  EXPECT_NEAR(scale->scale(), 1.0f, 0.01f);
  EXPECT_EQ(arrow->position(), kParkPosition);
  // This brings the total just past 1.2 s: the arrow's 1.0 s delay and its 0.2 s fade are over,
  // and it has left the parking place. Its x is checked but not its y, since the arrow bobs
  // vertically from then on.
  runtime_.advance(0.6);
  EXPECT_EQ(arrow->opacity(), 255);
  EXPECT_NEAR(arrow->positionX(), 200.0f, 0.01f);
}

TEST_F(Hints, ClearRemovesOnlyTheHintWithTheTagAndShowHideToggle) {
  const size_t before = layer_->childCount();
  // Clearing with no hint present is harmless and sends no report.
  Gen.ClearInstruction(layer_);
  EXPECT_EQ(layer_->childCount(), before);
  EXPECT_TRUE(reports_.empty());

  eng::Sprite* plain = Gen.SetScaleInstruction(layer_, {50, 50}, 0.0f);
  Gen.SetRoundInstruction(layer_, {80, 80}, 77, 0.0f);
  Gen.hide_indication(layer_);
  EXPECT_FALSE(plain->isVisible());
  runtime_.advance(0.2);
  EXPECT_GT(plain->scale(), 1.0f);  // keeps running while hidden
  Gen.show_indication(layer_);
  EXPECT_TRUE(plain->isVisible());

  Gen.ClearInstruction(layer_);
  EXPECT_EQ(layer_->getChildByTag(101), nullptr);
  EXPECT_NE(layer_->getChildByTag(77), nullptr);
  Gen.ClearInstruction(layer_, 77);
  EXPECT_EQ(layer_->getChildByTag(77), nullptr);
  // Two starts and two clears make four reports; hiding and showing add none.
  ASSERT_EQ(reports_.size(), 4u);
  EXPECT_EQ(reports_[2].kind, "clear");
  EXPECT_EQ(reports_[3].tag, 77);
  runtime_.advance(0.1);
  // A cleared hint can no longer be found by tag at once, but the child count is compared after
  // some frames have run.
  EXPECT_EQ(layer_->childCount(), before);
}

TEST_F(Hints, ASecondHintDoesNotRemoveTheFirst) {
  Gen.SetMoveInstruction(layer_, {0, 0}, {10, 10}, 0.0f);
  Gen.SetScaleInstruction(layer_, {0, 0}, 0.0f);
  int hints = 0;
  // Both hints share tag 101, so a lookup by tag could not tell one from two; the children are
  // counted instead.
  for (const auto& c : layer_->children()) hints += c->tag() == 101;
  EXPECT_EQ(hints, 2);
}

}  // namespace
