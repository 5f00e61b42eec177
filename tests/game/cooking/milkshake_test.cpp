// The fruit milkshake dish played through the headless runtime the way a child follows the hints.
#include <gtest/gtest.h>

#include <array>

#include "engine/core/director.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton_node.h"
#include "game/games/cooking/dish_milkshake.h"
#include "game/shell/scene_kit.h"
#include "tests/game/cooking/cooking_fixture.h"

using namespace cookingtest;
using namespace milkshake;
using eng::Vec2;

namespace {

constexpr float kNear = 1.5f;
constexpr int kCopyA = 0, kCopyB = 1;

cooking::Ref FruitCopy(int fruit, int copy) { return kFruitCopy + 2 * fruit + copy; }

// What the hint of each step points at: an element (resolved when the hint is up) or a point.
struct ExpectedHint {
  const char* kind;
  cooking::Ref from;
  Vec2 fromPt;
  cooking::Ref to;
  Vec2 toPt;
};
constexpr cooking::Ref kPoint = cooking::kNoRef;
const ExpectedHint kExpectedHints[kSteps] = {
    {"move", kPoint, {}, kPoint, {521, 214}},  // from: the fruit, checked apart
    {"move", kKnife, {}, kWholePiece, {}},
    {"scale", kKnife, {}, kPoint, {}},
    {"move", kWholePiece, {}, kBowl, {}},
    {"move", kBowl, {}, kPoint, {570, 240}},
    {"move", kMilk, {}, kPoint, {570, 240}},
    {"move", kSugar, {}, kPoint, {570, 240}},
    {"move", kPoint, {570, 240}, kPoint, {820, 285}},
    {"scale", kPoint, {820, 135}, kPoint, {}},
    {"move", kPoint, {820, 350}, kGlass, {}},
    {"move", kStraw, {}, kGlass, {}},
    {"move", kLemon, {}, kGlass, {}},
    {"move", kGlass, {}, kPoint, {535, 510}},
};

class MilkshakeTest : public CookingFixture {
 protected:
  void SetUp() override {
    CookingFixture::SetUp();
    Open(1);
  }

  Vec2 Where(cooking::Ref ref, Vec2 pt) { return ref == kPoint ? pt : At(ref); }

  void ExpectNear(Vec2 got, Vec2 want, const char* what, int step) {
    EXPECT_NEAR(got.x, want.x, kNear) << what << " of the hint of step " << step;
    EXPECT_NEAR(got.y, want.y, kNear) << what << " of the hint of step " << step;
  }

  // The hint now up is the one of the hint table for the step.
  void ExpectHintOf(int step, std::optional<Vec2> fruitFrom = std::nullopt) {
    ASSERT_TRUE(hint.has_value()) << "no hint at step " << step;
    ASSERT_NE(HintSprite(), nullptr);
    const ExpectedHint& e = kExpectedHints[step];
    EXPECT_EQ(hint->kind, e.kind) << "step " << step;
    ExpectNear(hint->from, fruitFrom ? *fruitFrom : Where(e.from, e.fromPt), "start", step);
    if (std::string(e.kind) == "move") ExpectNear(hint->to, Where(e.to, e.toPt), "end", step);
  }


  // Steps 0 to 3 for one copy of the fruit: onto the board, the knife, two cuts, into the bowl.
  void CutOnePiece(int fruit, int pass) {
    TurnOf(0);
    const int hintFruit = pass == 0 ? FirstFruitOnTray() : fruit;
    ExpectHintOf(0, At(FruitCopy(hintFruit, kCopyA)));
    const int copy = pass == 0 ? kCopyB : kCopyA;
    rt.drag(At(FruitCopy(fruit, copy)), hint->to, 0.5);
    ASSERT_EQ(scene->done(0), 1) << "fruit " << fruit << " did not reach the board";
    EXPECT_EQ(scene->itemIndex, fruit);
    TurnOf(1);
    ExpectDimmedExcept(fruit);
    ExpectHintOf(1);
    Follow(*hint);
    for (int cut = 0; cut < 2; ++cut) {
      TurnOf(2);
      ExpectHintOf(2);
      Follow(*hint);
      EXPECT_EQ(scene->done(2), 1);
    }
    TurnOf(3);
    ExpectHintOf(3);
    Follow(*hint);
  }

  int FirstFruitOnTray() {
    for (int i = 0; i < 4; ++i)
      if (El(FruitCopy(i, kCopyA))->isVisible()) return i;
    return -1;
  }

  void ExpectDimmedExcept(int fruit) {
    for (int i = 0; i < 4; ++i) {
      for (int c : {kCopyA, kCopyB}) {
        eng::Node* copy = El(FruitCopy(i, c));
        if (i == fruit || !copy->isVisible()) continue;
        EXPECT_EQ(copy->opacity(), 150) << "fruit " << i << " copy " << c;
      }
    }
  }

  // A touch on a dimmed fruit grabs nothing and leaves touches free.
  void ExpectDimmedFruitRefused(int fruit) {
    const auto flags = scene->stepFlags;
    rt.touchDown(At(FruitCopy(fruit, kCopyA)));
    rt.step();
    EXPECT_EQ(scene->stepFlags, flags);
    EXPECT_EQ(scene->touchLock, 0);
    rt.touchUp(At(FruitCopy(fruit, kCopyA)));
  }

  void ServeTheGlass(int serving) {
    for (int step = 4; step < kSteps; ++step) {
      TurnOf(step);
      ExpectHintOf(step);
      Follow(*hint);
      ASSERT_EQ(scene->done(step), 1) << "step " << step << " of serving " << serving;
    }
  }
};

TEST_F(MilkshakeTest, FourServingsOfFourFruitsFollowingTheHints) {
  const std::array<int, kServings> fruits = {2, 0, 3, 1};  // any kind can be chosen first
  for (int serving = 1; serving <= kServings; ++serving) {
    const int fruit = fruits[serving - 1];
    EXPECT_EQ(scene->tally, serving);
    CutOnePiece(fruit, 0);
    TurnOf(0);
    const int other = fruits[serving % kServings];
    ExpectDimmedFruitRefused(other);
    CutOnePiece(fruit, 1);
    ServeTheGlass(serving);

    ASSERT_TRUE(rt.runUntil([&] { return CountChildrenShowing("PC_Particle") == 3 * serving; }, 10))
        << "no completion show after serving " << serving;
    ASSERT_NE(scene->girl()->current(1), nullptr);
    EXPECT_EQ(scene->girl()->current(1)->animationName(), "Laugh");
    // The used fruit is gone from the tray; the fruits still there are offered again.
    ASSERT_TRUE(serving == kServings || AwaitTurn());
    for (int i = 0; i < 4; ++i) {
      eng::Node* copy = El(FruitCopy(i, kCopyA));
      if (i == fruit) {
        EXPECT_FALSE(copy->isVisible());
      } else if (copy->isVisible() && serving < kServings) {
        EXPECT_EQ(copy->opacity(), 255) << "fruit " << i;
      }
    }
  }

  rt.advance(5);
  EXPECT_EQ(HintSprite(), nullptr) << "a hint after the fourth glass";
  EXPECT_EQ(scene->NextStep(), -1);
  const auto flags = scene->stepFlags;
  for (cooking::Ref tool : {kKnife, kBowl, kJug, kGlass, kStraw, kLemon}) rt.drag(At(tool), {535, 510}, 0.3);
  rt.tap({820, 135});
  rt.advance(1);
  EXPECT_EQ(scene->stepFlags, flags);
  EXPECT_EQ(HintSprite(), nullptr);
  EXPECT_TRUE(missing.empty()) << "missing asset: " << missing.front();
  EXPECT_EQ(timesPlayed("common_KnifeCutSnd.mp3"), 2u * 2 * kServings);
  EXPECT_EQ(timesPlayed("common_DrinkSnd.mp3"), size_t(kServings));
  EXPECT_EQ(timesPlayed("Level Complete particle.mp3"), size_t(kServings));
}

TEST_F(MilkshakeTest, NextButtonAppearsTwoSecondsAfterTheFirstServing) {
  for (int pass = 0; pass < 2; ++pass) CutOnePiece(0, pass);
  ServeTheGlass(1);
  ASSERT_TRUE(rt.runUntil([&] { return CountChildrenShowing("PC_Particle") == 3; }, 10));
  eng::Node* next = scene->nextButton();
  rt.advance(1.9);
  EXPECT_EQ(next->position(), kParkPosition);
  rt.advance(0.2);
  EXPECT_EQ(next->position(), scenekit::NextButtonPlace(true));
  EXPECT_EQ(next->opacity(), 255);
}

// The knife leaves the second piece of a serving still tilted from its drag; when the next
// serving's fruit is on the board it comes in again upright.
TEST_F(MilkshakeTest, KnifeComesBackUprightForTheNextServing) {
  for (int pass = 0; pass < 2; ++pass) CutOnePiece(0, pass);
  ServeTheGlass(1);
  TurnOf(0);
  ASSERT_EQ(scene->tally, 2);
  rt.drag(At(FruitCopy(1, kCopyB)), {521, 214}, 0.5);
  ASSERT_EQ(scene->done(0), 1);
  TurnOf(1);
  eng::Node* knife = El(kKnife);
  EXPECT_EQ(knife->position(), Vec2(925, 100));
  EXPECT_FLOAT_EQ(knife->rotation(), 0);
}

// On the phone layout the layer is narrowed and the tools move by ToolPosI5; a serving still
// plays through by following the hints on screen.
class PhoneLayoutTest : public CookingFixture {
 protected:
  void SetUp() override {
    CookingFixture::SetUp();
    iPhone5 = true;
    Open(1);
  }
};

TEST_F(PhoneLayoutTest, AServingPlaysThroughFollowingTheHints) {
  EXPECT_EQ(ToolPosI5, 120);
  EXPECT_FLOAT_EQ(scene->scaleX(), 0.8f);
  for (int turn = 0; turn < 19; ++turn) {
    ASSERT_TRUE(AwaitTurn()) << "stuck at step " << scene->NextStep();
    ASSERT_TRUE(hint.has_value()) << "no hint at step " << scene->NextStep();
    Follow(*hint);
  }
  EXPECT_TRUE(rt.runUntil([&] { return CountChildrenShowing("PC_Particle") == 3; }, 10));
  EXPECT_TRUE(AwaitTurn());
  EXPECT_EQ(scene->tally, 2);
  EXPECT_EQ(scene->NextStep(), 0);
}

// A tool released short of its target flies home in 0.5 s, and the same hint is back 0.5 s after
// the release.
struct ReleaseCase {
  const char* name;
  int step;
  cooking::Ref tool;
  bool fixedHome;
  Vec2 home;
};
const ReleaseCase kReleases[] = {
    {"fruit", 0, FruitCopy(0, kCopyB), false, {}},
    {"knife", 1, kKnife, false, {}},
    {"bowl", 4, kBowl, false, {}},
    {"jug back onto the mixer", 9, kJug, true, {838, 260}},
    {"glass", 12, kGlass, true, {380, 225}},
};

class ReleaseShortTest : public MilkshakeTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ReleaseShortTest, ToolFliesHomeAndTheHintComesBack) {
  const ReleaseCase& c = GetParam();
  PlayUntil(c.step);
  eng::Node* tool = El(c.tool);
  ReleaseShortAndExpectHome(c.step, tool, c.fixedHome ? c.home : tool->position(), c.name);
}

INSTANTIATE_TEST_SUITE_P(Steps, ReleaseShortTest, ::testing::ValuesIn(kReleases),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (ch == ' ') ch = '_';
                           return n;
                         });

}  // namespace
