// The drag-step machine on a small fixture stage of the outdoor frame: two tools, each dragged
// onto a target of its own in turn. Each case of the table plays one situation on a fresh scene.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/action.h"
#include "game/games/outdoor/activity_view.h"
#include "game/outdoor/outdoor_fixture.h"
#include "game/toolkit/hint_expect.h"

using namespace eng;

namespace {

constexpr int kFixtureStage = 9;  // no real stage has this number
constexpr Vec2 kTool1At{300, 300};
constexpr Vec2 kTool2At{600, 300};
constexpr Vec2 kTarget1{750, 550};  // centre of a 100 x 100 target
constexpr Vec2 kTarget2{150, 550};
constexpr const char* kRestImage = "TQD_200621_V31SupadiShd.png";
constexpr const char* kHeldImage = "TQD_200621_V31Supadi.png";

// The hit moves the tool onto its target; the next step opens 0.5 s after it arrives.
void arrive(ActivityView& v, const outdoor::DragStep& s) {
  ActivityView* view = &v;
  const Vec2 at = s.done == 1 ? kTarget1 : kTarget2;
  v.tool[s.tool]->runAction(act::seq(act::moveTo(0.5, at), act::call([view] { view->scheduleAllTouchSet(0.5); })));
}

// Tool 2 dims when it is picked (a row's own pick work).
constexpr int kDimmed = 200;
void dimOnPick(ActivityView& v, const outdoor::DragStep& s) { v.tool[s.tool]->setOpacity(kDimmed); }

constexpr outdoor::DragStep kDrags[] = {
    {.done = 1, .held = 1, .tool = 1, .heldImage = kHeldImage, .restImage = kRestImage,
     .toolOffset = {-40, 0}, .probeOffset = {-80, 0}, .target = steps::Rect<ActivityView>(700, 500, 100, 100),
     .onHit = arrive},
    {.done = 2, .held = 2, .tool = 2, .heldImage = kHeldImage, .restImage = kRestImage, .onPick = dimOnPick,
     .toolOffset = {-40, 0}, .probeOffset = {-80, 0}, .target = steps::Rect<ActivityView>(100, 500, 100, 100),
     .onHit = arrive},
};

constexpr outdoor::HintRow kHints[] = {
    {1, nullptr, hint::Kind::Move, {outdoor::ToolAt, 1}, hint::Fixed<ActivityView>(750, 550)},
    {2, nullptr, hint::Kind::Move, {outdoor::ToolAt, 2}, hint::Fixed<ActivityView>(150, 550)},
};

class FixtureStage : public outdoor::Stage {
 public:
  void build(ActivityView& v) override {
    v.tool[1] = Gen.GetSprite(&v, 1.0f, kRestImage, kTool1At, 5);
    v.tool[2] = Gen.GetSprite(&v, 1.0f, kRestImage, kTool2At, 5);
    v.scheduleAllTouchSet(1.0);
  }
  outdoor::Script script() const override { return {kDrags, {}, kHints}; }
};

const bool kRegistered =
    outdoor::Stages::add(kFixtureStage, [] { return std::unique_ptr<outdoor::Stage>(new FixtureStage()); });

struct Case;

class DragStepsTest : public outdoortest::OutdoorFixture, public testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    OutdoorFixture::SetUp();
    ASSERT_TRUE(kRegistered);
    Enter(kFixtureStage);
    first = nextHint();
  }

 public:
  // What the cases of the table play with.
  using OutdoorFixture::hints;
  using OutdoorFixture::nextHint;
  using OutdoorFixture::rt;
  using OutdoorFixture::view;

  // Down on `from`, then the finger moves in 20 frames to `to` (and is lifted unless `lift` is false).
  void drag(Vec2 from, Vec2 to, bool lift = true) {
    rt.touchDown(from);
    for (int f = 1; f <= 20; ++f) {
      rt.step();
      rt.touchMove(from + (to - from) * (f / 20.0f));
    }
    rt.step();
    if (lift) rt.touchUp(to);
  }
  Sprite* tool(int k) { return view->tool[k]; }

  HintReport first;
};

struct Case {
  const char* name;
  std::function<void(DragStepsTest&)> play;
};

// The probe sits 80 left of the finger: a finger at target + (80, 0) puts it on the target.
const Case kCases[] = {
    {"OutOfOrderPickIsRefused",
     [](DragStepsTest& t) {
       t.rt.touchDown(kTool2At);
       t.rt.step();
       EXPECT_EQ(t.view->held[2], 0);
       EXPECT_FALSE(t.view->touchLock);
       t.rt.touchMove(kTarget2 + Vec2{80, 0});
       t.rt.step();
       t.rt.touchUp(kTarget2 + Vec2{80, 0});
       EXPECT_EQ(t.tool(2)->position(), kTool2At);
       EXPECT_EQ(t.view->done[2], 0);
       EXPECT_EQ(t.view->returning, 0);
       EXPECT_EQ(t.tool(2)->opacity(), 255) << "a refused pick runs no pick work";
     }},
    {"PickRunsTheRowsOwnWorkOnceTheToolIsHeld",
     [](DragStepsTest& t) {
       t.drag(kTool1At, kTarget1 + Vec2{80, 0});
       ASSERT_EQ(t.view->done[1], 1);
       t.nextHint(2);
       t.rt.touchDown(kTool2At + Vec2{10, 10});
       t.rt.step();
       ASSERT_EQ(t.view->held[2], 1);
       EXPECT_EQ(t.tool(2)->opacity(), kDimmed);
       EXPECT_EQ(t.tool(1)->opacity(), 255);
       t.rt.touchUp(kTool2At + Vec2{10, 10});
     }},
    {"ReleaseShortOfTheTargetSendsTheToolHomeAndTheSameHintReturns",
     [](DragStepsTest& t) {
       t.drag(kTool1At, {500, 650}, false);
       EXPECT_EQ(t.tool(1)->file(), kHeldImage);
       EXPECT_EQ(t.tool(1)->position(), Vec2(460, 650));
       const size_t shown = t.hints.size();
       t.rt.touchUp({500, 650});
       const double released = t.rt.time();
       EXPECT_EQ(t.view->held[1], 0);
       EXPECT_EQ(t.view->done[1], 0);
       ASSERT_TRUE(t.rt.runUntil([&] { return t.hints.size() > shown; }, 1));
       EXPECT_NEAR(t.rt.time() - released, 0.5, 1.5 / 60);
       EXPECT_EQ(t.tool(1)->position(), kTool1At);
       EXPECT_EQ(t.tool(1)->file(), kRestImage);
       hinttest::ExpectMoveHint(t.hints.back(), kTool1At, kTarget1);
       EXPECT_FALSE(t.view->touchLock);
     }},
    {"SecondTouchEndStartsNoSecondReturn",
     [](DragStepsTest& t) {
       t.drag(kTool1At, {500, 650});
       EXPECT_EQ(t.view->returning, 1);
       const int flying = t.tool(1)->numberOfRunningActions();
       t.rt.touchDown({900, 100});
       t.rt.step();
       t.rt.touchUp({900, 100});
       EXPECT_EQ(t.tool(1)->numberOfRunningActions(), flying);
       t.rt.advance(0.6);
       EXPECT_EQ(t.tool(1)->position(), kTool1At);
       EXPECT_EQ(t.tool(1)->numberOfRunningActions(), 0);
     }},
    {"TiltedToolTurnsBack",
     [](DragStepsTest& t) {
       t.drag(kTool1At, {500, 650}, false);
       t.tool(1)->setRotation(-50);
       t.rt.touchUp({500, 650});
       t.rt.advance(0.6);
       EXPECT_EQ(t.tool(1)->position(), kTool1At);
       EXPECT_FLOAT_EQ(t.tool(1)->rotation(), 0);
     }},
    {"LaterStepCannotBePickedEarly",
     [](DragStepsTest& t) {
       t.drag(kTool1At, kTarget1 + Vec2{80, 0});
       ASSERT_EQ(t.view->done[1], 1);
       // While the hit's move runs, step 2's tool does not come off.
       t.rt.advance(0.2);
       t.drag(kTool2At, {400, 650});
       EXPECT_EQ(t.view->held[2], 0);
       EXPECT_EQ(t.tool(2)->position(), kTool2At);
       // Once step 2 is hinted it does.
       const HintReport h = t.nextHint(2);
       hinttest::ExpectMoveHint(h, kTool2At, kTarget2);
       t.drag(kTool2At, kTarget2 + Vec2{80, 0});
       EXPECT_EQ(t.view->done[2], 1);
     }},
};

}  // namespace

TEST_P(DragStepsTest, Plays) {
  hinttest::ExpectMoveHint(first, kTool1At, kTarget1);
  GetParam().play(*this);
}

INSTANTIATE_TEST_SUITE_P(FixtureStage, DragStepsTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
