/*
 * Schedules timers, actions and updates on the fixture's node and checks when they run against the
 * director's clock. That clock moves by frames of 1/60 s when a test calls advance or step, so the
 * expected times are exact to within rounding. Callbacks write to locals captured by reference,
 * which must outlive any frame that can still call them. The last test differs: it sleeps for real
 * and reads the timing counters of the director and the scheduler.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/core/headless.h"
#include "engine/node_fixture.h"

using namespace eng;

namespace {

using SchedulerTest = OneNodeScene;

}  // namespace

// Firings are checked against multiples of 0.6 from the start, not against the previous firing, so
// an error that builds up shows in the later entries.
TEST_F(SchedulerTest, IntervalFiresOnTheVirtualClockWithoutDrift) {
  std::vector<double> times;
  node->schedule([&](float) { times.push_back(Director::get().time()); }, "tick", 0.6);
  rt.advance(6.0);
  ASSERT_EQ(times.size(), 10u);
  for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], 0.6 * (i + 1), 1e-6) << i;
}

TEST_F(SchedulerTest, IntervalThatIsNotAFrameMultipleCarriesItsLeftover) {
  // 0.25 s = 15 frames, 0.05 s = 3 frames: after 100 firings of 0.35 s no frame has been lost.
  int fired = 0;
  node->schedule([&](float) { ++fired; }, "tick", 0.35);
  // A hundred intervals of 0.35 s fill the 35 s exactly, so the last firing is due at the very end
  // and any lost time would leave 99.
  rt.advance(35.0);
  EXPECT_EQ(fired, 100);
}

TEST_F(SchedulerTest, RepeatCountAndDelay) {
  std::vector<double> times;
  // The arguments after the key are interval, repeats and delay. The delay stands in for the first
  // interval, so the runs come at 0.5, 1.5 and 2.5. The key is freed after the last.
  node->schedule([&](float) { times.push_back(Director::get().time()); }, "t", 1.0, 2, 0.5);
  rt.advance(10);
  ASSERT_EQ(times.size(), 3u);  // the first run and two repeats
  EXPECT_NEAR(times[0], 0.5, 1e-6);
  EXPECT_NEAR(times[1], 1.5, 1e-6);
  EXPECT_NEAR(times[2], 2.5, 1e-6);
  EXPECT_FALSE(node->isScheduled("t"));
}

TEST_F(SchedulerTest, OnceAfterADelayAndUnschedule) {
  int a = 0, b = 0;
  node->scheduleOnce([&](float) { ++a; }, "a", 0.75);
  node->scheduleOnce([&](float) { ++b; }, "b", 0.75);
  EXPECT_TRUE(node->isScheduled("b"));
  node->unschedule("b");
  EXPECT_FALSE(node->isScheduled("b"));
  // The two advances stop at 0.74 and 0.76, either side of the due time of 0.75.
  rt.advance(0.74);
  EXPECT_EQ(a, 0);
  rt.advance(0.02);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  rt.advance(2);
  EXPECT_EQ(a, 1);
}

// An interval of 0 means once per frame, with the frame's own length passed in.
TEST_F(SchedulerTest, EveryFrameCallback) {
  int n = 0;
  node->schedule([&](float dt) {
    EXPECT_NEAR(dt, 1.0 / 60, 1e-6);
    ++n;
  }, "frame", 0);
  rt.advance(1);
  EXPECT_EQ(n, 60);
}

// The callback schedules its own key again while it is running, so finishing the old timer must
// not remove the new one. fn refers to itself by reference and has to live until the third run,
// which schedules nothing.
TEST_F(SchedulerTest, CallbackRescheduledFromInsideItself) {
  std::vector<double> times;
  std::function<void(float)> fn = [&](float) {
    times.push_back(Director::get().time());
    if (times.size() < 3) node->scheduleOnce(fn, "again", 0.5);
  };
  node->scheduleOnce(fn, "again", 0.5);
  rt.advance(5);
  ASSERT_EQ(times.size(), 3u);
  EXPECT_NEAR(times[0], 0.5, 1e-6);
  EXPECT_NEAR(times[1], 1.0, 1e-6);
  EXPECT_NEAR(times[2], 1.5, 1e-6);
}

// The result tells the cases apart: 10 means replaced, 11 would mean both ran, and 1 that the
// second call was ignored.
TEST_F(SchedulerTest, SchedulingAnExistingKeyReplacesIt) {
  int n = 0;
  node->scheduleOnce([&](float) { n += 1; }, "k", 0.5);
  node->scheduleOnce([&](float) { n += 10; }, "k", 1.0);
  rt.advance(2);
  EXPECT_EQ(n, 10);
}

// The director's time goes on under the pushed scene while the covered scene's timers and actions
// wait. The timer therefore fires at 0.5 + 3 + 0.5 = 4.0, and the move stands at half of 100 until
// the pop.
TEST_F(SchedulerTest, PushedOverSceneResumesExactlyWhereItWas) {
  std::vector<double> fired;
  node->scheduleOnce([&](float) { fired.push_back(Director::get().time()); }, "later", 1.0);
  node->runAction(act::moveTo(1.0, {100, 0}));
  rt.advance(0.5);
  Director::get().pushScene(Scene::create());
  rt.advance(3);
  EXPECT_TRUE(fired.empty());
  EXPECT_NEAR(node->positionX(), 50, 1e-3);
  Director::get().popScene();
  rt.advance(0.5);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_NEAR(fired[0], 4.0, 1e-6);  // 0.5 s before the push + 0.5 s after the pop
  EXPECT_NEAR(node->positionX(), 100, 1e-3);
}

TEST_F(SchedulerTest, ReplacedSceneRunsNothingAfterwards) {
  int n = 0;
  node->schedule([&](float) { ++n; }, "tick", 0.1);
  // Due at 0.5 s, after the replacement at 0.25 s, so a surviving action would add 100.
  node->runAction(act::seq(act::delay(0.5), act::call([&] { n += 100; })));
  rt.advance(0.25);
  const int before = n;
  Director::get().replaceScene(Scene::create());
  rt.advance(2);
  EXPECT_EQ(n, before);
}

TEST_F(SchedulerTest, RemovalStopsTimersAndActions) {
  int n = 0;
  Node* child = node->addChild(Node::create());
  child->schedule([&](float) { ++n; }, "tick", 0);
  child->runAction(act::repeatForever(act::seq(act::delay(0.1), act::call([&] { ++n; }))));
  node->removeChild(child);
  rt.advance(1);
  EXPECT_EQ(n, 0);
}

TEST_F(SchedulerTest, MainThreadQueueRunsAtTheStartOfTheNextFrame) {
  int n = 0;
  Director::get().runOnMainThread([&] { ++n; });
  // Queued work does not run inside the call, even when the caller is already on the main thread.
  EXPECT_EQ(n, 0);
  rt.step();
  EXPECT_EQ(n, 1);
}

TEST_F(SchedulerTest, StoppedFrameLoopRunsNothing) {
  int n = 0;
  node->schedule([&](float) { ++n; }, "tick", 0);
  Director::get().stopAnimation();
  rt.advance(1);
  EXPECT_EQ(n, 0);
  Director::get().startAnimation();
  rt.advance(1);
  // 60 and not 120: the stopped second is not made up after the restart.
  EXPECT_EQ(n, 60);
}

namespace {

// A node whose update and destruction take a known time.
struct SlowNode : Node {
  std::chrono::milliseconds updating{0}, destroying{0};
  // Sleeping in the destructor charges the time to whichever part of the frame destroys the node.
  ~SlowNode() override { std::this_thread::sleep_for(destroying); }
  void update(float) override { std::this_thread::sleep_for(updating); }
};

// Keeps fractions of a millisecond, which a cast to std::chrono::milliseconds would cut off.
double msOf(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

TEST_F(SchedulerTest, EachPartOfAFrameIsTimedOnItsOwnCounter) {
  using namespace std::chrono_literals;
  auto slow = std::make_unique<SlowNode>();
  slow->updating = 2ms;
  slow->destroying = 3ms;
  // Borrowed pointer: the timer below removes the node, so s must not be used after the step.
  SlowNode* s = node->addChild(std::move(slow));
  s->scheduleUpdate();
  node->runAction(act::call([] { std::this_thread::sleep_for(4ms); }));
  node->scheduleOnce([s](float) {
    std::this_thread::sleep_for(5ms);
    // The timer only detaches the node; its 3 ms destruction is expected under teardown. Half a
    // frame of delay makes the timer due within the single step.
    s->removeFromParent();
  }, "slow", 0.5 / 60);

  // The counters keep adding up, so these must be copies: references would show the new totals and
  // every difference would be zero.
  const Director::StepTimes step0 = Director::get().stepTimes();
  const Scheduler::TickTimes tick0 = Director::get().scheduler().tickTimes();
  const auto started = std::chrono::steady_clock::now();
  rt.step();
  const double wallMs = msOf(std::chrono::steady_clock::now() - started);
  const Director::StepTimes& step = Director::get().stepTimes();
  const Scheduler::TickTimes& tick = Director::get().scheduler().tickTimes();

  // sleep_for blocks for at least the time asked, so lower bounds are dependable where upper ones
  // would vary with the machine's load.
  EXPECT_GE(tick.actionsMs - tick0.actionsMs, 4.0);
  EXPECT_GE(tick.updatesMs - tick0.updatesMs, 2.0);
  EXPECT_GE(tick.timersMs - tick0.timersMs, 5.0);
  EXPECT_GE(step.teardownMs - step0.teardownMs, 3.0);
  // The parts do not overlap: together they fit in the frame.
  const double parts = (step.queueMs - step0.queueMs) + (step.sceneMs - step0.sceneMs) +
                       (tick.actionsMs - tick0.actionsMs) + (tick.updatesMs - tick0.updatesMs) +
                       (tick.timersMs - tick0.timersMs) + (step.hooksMs - step0.hooksMs) +
                       (step.teardownMs - step0.teardownMs);
  // Time counted in two parts could push the sum past the wall clock. The lower bound is the four
  // sleeps: 4 + 2 + 5 + 3 = 14.
  EXPECT_LE(parts, wallMs);
  EXPECT_GE(parts, 14.0);
}
