// The cooking step machine driven by a small dish made for the test: the parts of the tables
// that the milkshake does not use (taps that leave the step open, a dish's own reach test,
// legs that come back to the start) and the timing of a drop's legs.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/director.h"
#include "engine/render/sprite.h"
#include "game/games/cooking/cooking_dish.h"
#include "tests/game/cooking/cooking_fixture.h"

using namespace cooking;
using namespace cookingtest;
using eng::Vec2;

namespace {

constexpr int kTestDishNo = 99;  // no real dish uses it

enum : Ref { kCup, kSpoon, kPlate, kElements };
enum Reaction { kNone, kStir, kLegA, kLegB, kLegC, kCupHeld, kCupHome, kReactions };

constexpr Step kTestSteps[] = {
    // 0: three taps on the spoon; the dish marks the step done on the third.
    {.grab = Grab::TapTool, .tool = kSpoon, .tapReaction = kStir, .tapSetsDone = false},
    // 1: the cup onto the plate (its own box must meet the plate), then back to where it stood.
    {.tool = kCup, .held = {.z = 4}, .grabReaction = kCupHeld, .toolOffset = {0, 50}, .probeOffset = {5000, 0},
     .target = kPlate,
     .legs = {MoveLeg(Pt(600, 450), kLegA, 1.0), TurnLeg(El(kStartPos), 30, kLegB), WaitLeg(kLegC)},
     .allTouchSetAfter = 0.5, .home = StartHome({.z = 1}, kCupHome)},
};
constexpr Hint kTestHints[] = {TapHint(El(kSpoon)), MoveHint(El(kCup), El(kPlate))};

struct Log {
  std::vector<std::pair<int, double>> reactions;  // reaction, time
  double TimeOf(int r) const {
    for (const auto& [n, t] : reactions)
      if (n == r) return t;
    return -1;
  }
};
Log* gLog = nullptr;

class TestDish : public Dish {
 public:
  using Dish::Dish;
  void Build() override {
    nodes_[kCup] = Gen.GetSprite(&scene_, 1, "TQD_200621_V21GlassB.png", {200, 200}, 1);
    nodes_[kSpoon] = Gen.GetSprite(&scene_, 1, "TQD_200621_V21KnifeShd.png", {600, 150}, 1);
    nodes_[kPlate] = Gen.GetSprite(&scene_, 1, "TQD_200621_V21BowlB.png", {600, 450}, 1);
  }
  double StartDelay() const override { return 0.5; }
  std::span<const Step> Steps() const override { return kTestSteps; }
  std::span<const Hint> Hints() const override { return kTestHints; }
  eng::Node* Resolve(Ref ref) override { return ref >= 0 && ref < kElements ? nodes_[ref] : nullptr; }
  bool Reached(int /*k*/, const eng::Node* /*probe*/, const eng::Node* tool) override {
    return tool->boundingBox().intersectsRect(nodes_[kPlate]->boundingBox());
  }
  void React(int r) override {
    if (r == kNone) return;
    gLog->reactions.push_back({r, eng::Director::get().time()});
    if (r == kStir) {
      if (++stirs_ == 3) scene_.done(0) = 1;
      scene_.ScheduleAllTouchSet(0.5);
    }
  }

 private:
  eng::Node* nodes_[kElements] = {};
  int stirs_ = 0;
};

[[maybe_unused]] const bool kRegistered =
    Dishes::add(kTestDishNo, [](FoodDish& s) -> std::unique_ptr<Dish> { return std::make_unique<TestDish>(s); });

class StepMachineTest : public CookingFixture {
 protected:
  void SetUp() override {
    CookingFixture::SetUp();
    gLog = &log;
    Open(kTestDishNo);
  }
  void TearDown() override {
    gLog = nullptr;
    CookingFixture::TearDown();
  }
  eng::Node* Node(Ref r) { return scene->dish()->Resolve(r); }
  Log log;
};

TEST_F(StepMachineTest, TapThatLeavesTheStepOpenIsOfferedAgainUntilTheDishClosesIt) {
  for (int tap = 1; tap <= 3; ++tap) {
    ASSERT_TRUE(AwaitTurn());
    ASSERT_EQ(scene->NextStep(), 0) << "tap " << tap;
    ASSERT_TRUE(hint.has_value());
    EXPECT_EQ(hint->kind, "scale");
    EXPECT_EQ(hint->from, Node(kSpoon)->position());
    rt.tap(hint->from);
    EXPECT_EQ(scene->touchLock, 1);
    EXPECT_FALSE(hint.has_value());
    EXPECT_EQ(scene->done(0), tap == 3 ? 1 : 0);
    EXPECT_EQ(scene->taken(0), 0);
  }
  ASSERT_TRUE(AwaitTurn());
  EXPECT_EQ(scene->NextStep(), 1);
}

TEST_F(StepMachineTest, DropLegsRunInOrderWithTheirPauses) {
  PlayUntil(1);
  eng::Node* cup = Node(kCup);
  const Vec2 start = cup->position();
  rt.touchDown(start);
  rt.step();
  EXPECT_EQ(cup->localZOrder(), 4);
  EXPECT_EQ(cup->position(), start + Vec2(0, 50));
  EXPECT_GT(log.TimeOf(kCupHeld), 0);
  rt.touchMove({600, 400});  // the cup's own box meets the plate; the far probe does not
  const double contact = rt.time();
  rt.step();
  rt.touchUp({600, 400});
  ASSERT_EQ(scene->done(1), 1);
  ASSERT_TRUE(rt.runUntil([&] { return log.TimeOf(kLegC) > 0; }, 5));
  const double frame = eng::HeadlessRuntime::kStep;
  EXPECT_NEAR(log.TimeOf(kLegA) - contact, 0.5, 2 * frame);
  EXPECT_NEAR(log.TimeOf(kLegB) - contact, 0.5 + 1.0 + 0.5, 2 * frame);
  EXPECT_NEAR(log.TimeOf(kLegC), log.TimeOf(kLegB), frame / 2);
  EXPECT_EQ(cup->position(), start);
  EXPECT_FLOAT_EQ(cup->rotation(), 30);
  EXPECT_EQ(log.TimeOf(kCupHome), -1) << "a dropped tool is not sent home";
  ASSERT_TRUE(AwaitTurn(2));
  EXPECT_EQ(scene->NextStep(), -1);
  EXPECT_FALSE(hint.has_value());
}

TEST_F(StepMachineTest, ReleasedToolRestsAndRunsItsHomeReaction) {
  PlayUntil(1);
  eng::Node* cup = Node(kCup);
  const Vec2 start = cup->position();
  rt.touchDown(start);
  rt.step();
  rt.touchMove({300, 250});
  rt.step();
  rt.touchUp({300, 250});
  const double release = rt.time();
  ASSERT_TRUE(rt.runUntil([&] { return log.TimeOf(kCupHome) > 0; }, 2));
  EXPECT_NEAR(log.TimeOf(kCupHome) - release, 0.5, 2 * eng::HeadlessRuntime::kStep);
  EXPECT_EQ(cup->position(), start);
  EXPECT_EQ(cup->localZOrder(), 1);
  EXPECT_EQ(log.TimeOf(kLegA), -1);
}

}  // namespace
