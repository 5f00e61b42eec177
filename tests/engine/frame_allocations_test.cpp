// Steady frames allocate nothing: the buffers and names they reuse stay reused. Allocations are
// counted by this program's own operator new (common/count_allocations.h).
#define PLAYDAY_DEFINE_COUNTING_NEW
#include "common/count_allocations.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/core/events.h"
#include "engine/core/headless.h"
#include "engine/particles/particle_system.h"
#include "engine/render/motion_streak.h"
#include "engine/render/render_queue.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "skeleton_fixture.h"

using test_support::CountAllocations;

using namespace eng;

namespace {

class SteadyFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PLAYDAY_COUNTS_ALLOCATIONS) GTEST_SKIP() << "the sanitizer's allocator is not counted";
    TextureCache::get().clear();
    auto s = Scene::create();
    scene = s.get();
    Director::get().runWithScene(std::move(s));
  }
  void TearDown() override {
    Director::get().reset();
    TextureCache::get().clear();
  }
  // One frame as a window runs it: the step and the draw list.
  void frame() {
    rt.step();
    Director::get().render(queue);
  }
  // Allocations of `times` runs of `f`.
  template <class F>
  static size_t allocationsOf(int times, F&& f) {
    CountAllocations count;
    for (int i = 0; i < times; ++i) f(i);
    return count.count();
  }
  size_t allocationsOver(int frames) {
    return allocationsOf(frames, [this](int) { frame(); });
  }
  Texture* image(const std::string& name) { return TextureCache::get().add(name, 4, 4, {255, 255, 255, 255}); }

  HeadlessRuntime rt;
  RenderQueue queue;
  Scene* scene = nullptr;
};

TEST_F(SteadyFrames, LoopingFrameAnimationSwitchesImagesWithoutAllocating) {
  // Names longer than a short string's inline buffer, of different lengths.
  FrameAnimation anim;
  anim.frames = {"steady_animation_frame_1.png", "steady_animation_frame_10.png", "steady_animation_frame_100.png"};
  anim.delayPerFrame = 0.05;
  anim.restoreOriginalFrame = true;
  for (const std::string& f : anim.frames) image(f);
  image("steady_unused_image.png");  // cached, held by nothing: a frame that loads one trims the cache
  Sprite* s = scene->addChild(Sprite::create(anim.frames[0]));
  s->runAction(act::repeatForever(act::animate(anim)));
  allocationsOver(30);  // a first pass of every frame
  EXPECT_EQ(allocationsOver(60), 0u) << "6 passes of the loop, 18 image switches";
  EXPECT_EQ(s->currentFrame(), anim.frames[0]) << "the animation still runs: 1.5 s is 10 whole passes";
}

TEST_F(SteadyFrames, TouchMovesReachTheirListenerWithoutAllocating) {
  Node* n = scene->addChild(Node::create());
  int moves = 0;
  Director::get().eventDispatcher().addSwallowingTouchListener(
      n, [](Touch*) { return true; }, [&](Touch*) { ++moves; }, nullptr);
  frame();
  EventDispatcher& events = Director::get().eventDispatcher();
  events.touchBegan({100, 100});
  events.touchMoved({101, 100});
  const size_t allocations = allocationsOf(30, [&](int i) {
    events.touchMoved({102.0f + float(i), 100});
    frame();
  });
  events.touchEnded({140, 100});
  EXPECT_EQ(moves, 31);
  EXPECT_EQ(allocations, 0u);
}

TEST_F(SteadyFrames, ATapOnAFullSceneFindsItsListenerWithoutAllocating) {
  // Twenty nodes at different depths, each listening; the top-drawn one takes the touch.
  int began = 0, ended = 0;
  for (int i = 0; i < 20; ++i) {
    Node* n = scene->addChild(Node::create(), (i * 7) % 5 - 2);
    Director::get().eventDispatcher().addSwallowingTouchListener(
        n, [&](Touch*) { return ++began, true; }, nullptr, [&](Touch*) { ++ended; });
  }
  frame();
  EventDispatcher& events = Director::get().eventDispatcher();
  events.touchBegan({10, 10});
  events.touchEnded({10, 10});
  const size_t allocations = allocationsOf(5, [&](int) {
    events.touchBegan({10, 10});
    events.touchEnded({10, 10});
  });
  EXPECT_EQ(began, 6) << "one listener a tap: it swallows the touch";
  EXPECT_EQ(ended, 6);
  EXPECT_EQ(allocations, 0u);
}

TEST_F(SteadyFrames, ANewParticleSystemDrawsIntoTheBuffersOthersGrew) {
  ParticleConfig c;
  c.maxParticles = 200;
  c.duration = -1;
  c.life = 10;
  c.emissionRate = 600;
  c.startSize = c.endSize = 4;
  Texture* dot = image("steady-particle");
  auto* first = scene->addChild(ParticleSystem::create(c));
  first->setTexture(dot);
  for (int i = 0; i < 30; ++i) frame();  // the pool is full after 20 frames
  ASSERT_EQ(first->particleCount(), 200);
  EXPECT_EQ(allocationsOver(30), 0u) << "a full system draws from reused buffers";

  auto* second = scene->addChild(ParticleSystem::create(c));
  second->setTexture(dot);
  for (int i = 0; i < 30; ++i) frame();
  ASSERT_EQ(second->particleCount(), 200);
  queue.clear();
  EXPECT_EQ(allocationsOf(1, [&](int) { second->visit(queue, Mat4::identity()); }), 0u)
      << "its draw grows no buffers of its own";
}

// A call-back that schedules itself again each time it runs, as a character's idle cycle does.
struct Cycle {
  Node* node;
  int* runs;
  void operator()(float) const {
    ++*runs;
    node->scheduleOnce(*this, "cycle", 0.1);
  }
};

TEST_F(SteadyFrames, AChildAddedWhereTheListHasRoomIsDrawnWithoutAllocating) {
  // Five children leave room for more in the list of children; the drawing order's list keeps
  // as much room, so one more child (a hint, a burst) is drawn without growing it.
  for (int i = 0; i < 5; ++i) scene->addChild(Node::create(), i % 3);
  frame();
  std::unique_ptr<Node> extra = Node::create();
  Node* added = extra.get();
  const size_t allocations = allocationsOf(1, [&](int) {
    scene->addChild(std::move(extra), 1);
    frame();
  });
  EXPECT_EQ(allocations, 0u);
  ASSERT_EQ(scene->sortedChildren().size(), 6u);
  EXPECT_EQ(scene->sortedChildren()[4], added) << "drawn after the other child at z 1, before z 2";
}

TEST_F(SteadyFrames, ANodeSchedulingItselfAgainReusesItsTimers) {
  Node* n = scene->addChild(Node::create());
  int runs = 0;
  n->scheduleOnce(Cycle{n, &runs}, "cycle", 0.1);
  allocationsOver(12);  // the first two runs
  EXPECT_EQ(allocationsOver(60), 0u);
  EXPECT_GE(runs, 11) << "it still runs every 0.1 s";
}

TEST_F(SteadyFrames, MotionStreakRedrawsWithoutAllocating) {
  MotionStreak* streak = scene->addChild(MotionStreak::create(10.0f, 1, 8, {255, 0, 0}, ""));
  for (int i = 0; i < 20; ++i) {
    streak->setPosition(10.0f + float(i) * 4, 20);
    frame();
  }
  ASSERT_GE(streak->pointCount(), 10u);
  EXPECT_EQ(allocationsOver(30), 0u) << "a still head: the trail is redrawn every frame";
  EXPECT_GT(queue.vertices().size(), 20u);
}

class SteadySkeleton : public eng::testing::SkeletonFixture {
 protected:
  void SetUp() override {
    SkeletonFixture::SetUp();
    if (!PLAYDAY_COUNTS_ALLOCATIONS) GTEST_SKIP() << "the sanitizer's allocator is not counted";
  }
};

TEST_F(SteadySkeleton, AnIdleCycleQueuesItsAnimationsAgainWithoutAllocating) {
  const auto data = parse(eng::testing::kChainSkeleton);
  skel::SkeletonInstance figure(data);
  const int turn = data->findAnimation("Turn"), loop = data->findAnimation("Loop");
  // One cycle: the turn, then the loop twice (0.55 + 0.8 s), queued anew each time.
  auto cycle = [&] {
    figure.setAnimation(1, turn, false);
    figure.addAnimation(1, loop, false, 0);
    figure.addAnimation(1, loop, false, 0);
    for (int i = 0; i < 81; ++i) {
      figure.advance(1.0 / 60);
      figure.pose();
    }
  };
  cycle();
  CountAllocations count;
  for (int i = 0; i < 5; ++i) cycle();
  EXPECT_EQ(count.count(), 0u);
  ASSERT_NE(figure.current(1), nullptr);
  EXPECT_EQ(figure.current(1)->animationName(), "Loop") << "the cycle still plays through its queue";
}

}  // namespace
