/*
 * Tests the layer between the window and the game. Pointer, key and focus events go into an
 * InputRouter, which passes them on to the running scene's listeners, to an overlay or to the
 * application's hooks, and which remembers the held touch from one call to the next. The fixture
 * shows a 1024 x 768 design in a 512 x 384 window, so each window pixel counts for two design
 * units and y runs the other way. Two tests need no fixture: one turns elapsed time into fixed
 * steps, the other a command line into window options.
 */
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/headless.h"
#include "engine/platform/input.h"
#include "engine/platform/window.h"

using namespace eng;
using namespace eng::platform;

namespace {

struct CountingApp : Application {
  bool onLaunch() override { return true; }
  void onEnterBackground() override { ++background; }
  void onEnterForeground() override { ++foreground; }
  int background = 0, foreground = 0;
};

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::get().view().setDesignResolutionSize(1024, 768);
    auto scene = Scene::create();
    auto listener = std::make_unique<TouchListener>();
    // Returning true claims the touch, so its moves and its end are delivered here as well.
    listener->onTouchBegan = [this](Touch* t) {
      events.push_back({'b', t->location});
      return true;
    };
    listener->onTouchMoved = [this](Touch* t) { events.push_back({'m', t->location}); };
    listener->onTouchEnded = [this](Touch* t) { events.push_back({'e', t->location}); };
    // The listener is tied to the scene, so this must come before the scene is moved into the
    // Director, which leaves the local pointer null.
    Director::get().eventDispatcher().addTouchListener(std::move(listener), scene.get());
    auto keys = std::make_unique<KeyListener>();
    keys->onKeyReleased = [this](int code) { released.push_back(code); };
    Director::get().eventDispatcher().addKeyListener(std::move(keys), scene.get());
    Director::get().runWithScene(std::move(scene));
    rt.step();
  }
  HeadlessRuntime rt{Size(512, 384)};
  InputRouter input;
  std::vector<std::pair<char, Vec2>> events;
  std::vector<int> released;
};

}  // namespace

TEST_F(InputTest, PointerInWindowPixelsArrivesInDesignCoordinates) {
  input.pointer(TouchPhase::Began, 1, {256, 192});
  input.pointer(TouchPhase::Moved, 1, {0, 0});
  input.pointer(TouchPhase::Ended, 1, {512, 384});
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].first, 'b');
  // x = 256 * 2 = 512 and y = 768 - 192 * 2 = 384: the middle of the window is the middle of the
  // design.
  EXPECT_EQ(events[0].second, Vec2(512, 384));
  EXPECT_EQ(events[1].second, Vec2(0, 768)) << "window top-left is design top-left";
  EXPECT_EQ(events[2].first, 'e');
  EXPECT_EQ(events[2].second, Vec2(1024, 0));
}

TEST_F(InputTest, OnlyTheFirstPointerIsFollowed) {
  input.pointer(TouchPhase::Began, 1, {10, 10});
  input.pointer(TouchPhase::Began, 2, {100, 100});
  input.pointer(TouchPhase::Moved, 2, {110, 110});
  input.pointer(TouchPhase::Ended, 2, {110, 110});
  input.pointer(TouchPhase::Ended, 1, {20, 20});
  // Just the first pointer's start and end. Nothing from pointer 2 gets through, and its lift does
  // not end the touch of pointer 1.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].second, Vec2(40, 768 - 40));
  input.pointer(TouchPhase::Began, 2, {100, 100});
  EXPECT_EQ(events.size(), 3u) << "a new touch starts once the first ended";
}

TEST_F(InputTest, AnOverlayThatTakesATouchKeepsAllOfIt) {
  std::vector<TouchPhase> overlay;
  input.setOverlayTouch([&](TouchPhase phase, Vec2 p) {
    overlay.push_back(phase);
    return p.y < 100;  // a bottom banner
  });
  input.pointer(TouchPhase::Began, 1, {100, 380});  // design y = 8: on the banner
  // Here design y = 768 - 200 = 568, off the banner, and the callback returns false. The touch
  // stays with the overlay all the same, since only the answer at Began decides.
  input.pointer(TouchPhase::Moved, 1, {100, 100});
  input.pointer(TouchPhase::Ended, 1, {100, 100});
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(overlay, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
  input.pointer(TouchPhase::Began, 1, {100, 10});  // top of the window: the game's
  input.pointer(TouchPhase::Ended, 1, {100, 10});
  EXPECT_EQ(events.size(), 2u);
  // Three calls from the first touch and one from the second: after refusing a Began the overlay
  // does not hear of that touch's end.
  EXPECT_EQ(overlay.size(), 4u) << "the overlay is asked, then the game gets the touch";
}

TEST_F(InputTest, BackKeyAndApplicationHooks) {
  // The app is not handed to the router; constructing it is enough for its hooks to be called.
  CountingApp app;
  input.keyDown(PlatformKey::Back);
  input.keyUp(PlatformKey::Back);
  input.keyUp(PlatformKey::Other);
  // One entry: the press of Back reports no release, and the Other key gives the listener nothing.
  EXPECT_EQ(released, std::vector<int>{kKeyBack});
  int toggles = 0;
  input.setFullscreenToggle([&] { ++toggles; });
  input.keyDown(PlatformKey::ToggleFullscreen);
  EXPECT_EQ(toggles, 1);
  input.setForeground(false);
  input.setForeground(false);  // minimised and focus lost: one background
  input.setForeground(true);
  EXPECT_EQ(app.background, 1);
  EXPECT_EQ(app.foreground, 1);
}

TEST(FrameLoop, FixedStepsPerDisplayedFrameAreCapped) {
  struct Case {
    double elapsed;
    int steps;
    double left;
  };
  const double s = 1.0 / 60;
  // The rows run in order and share one accumulator, so each starts from the remainder before it.
  // In steps: 0.5 gives none, 0.5 + 0.6 = 1.1 gives one and keeps 0.1, 0.1 + 2.5 = 2.6 gives two
  // and keeps 0.6. After the stall one step's worth is kept, which the row with no elapsed time
  // then spends. Negative time counts as none.
  const Case frames[] = {
      {s, 1, 0},          {0.5 * s, 0, 0.5 * s}, {0.6 * s, 1, 0.1 * s}, {2.5 * s, 2, 0.6 * s},
      {1.0, 4, s},  // a one-second stall: four steps, the backlog dropped
      {0, 1, 0},    {-1, 0, 0},
  };
  LoopOptions o;
  double acc = 0;
  for (const Case& f : frames) {
    EXPECT_EQ(stepsForFrame(acc, f.elapsed, o), f.steps) << f.elapsed;
    EXPECT_NEAR(acc, f.left, 1e-9) << f.elapsed;
  }
}

TEST(WindowOptions, CommandLine) {
  WindowOptions o;
  EXPECT_TRUE(parseWindowOptions({"playday", "--window", "800x600", "--fullscreen", "--other"}, o));
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
  EXPECT_TRUE(o.fullscreen);
  EXPECT_FALSE(o.portrait);
  // The window's size does not alter the design size; only portrait swaps its sides.
  EXPECT_EQ(o.designSize(), Size(1024, 768));
  WindowOptions p;
  EXPECT_TRUE(parseWindowOptions({"--portrait"}, p));
  EXPECT_EQ(p.designSize(), Size(768, 1024));
  EXPECT_EQ(p.width, 0) << "default size";
  // A size needs two positive numbers and nothing after them: these lack a part, have a negative
  // one or carry a third.
  for (const char* bad : {"800", "x600", "800x", "-5x10", "800x600x2"}) {
    WindowOptions w;
    std::string err;
    EXPECT_FALSE(parseWindowOptions({"--window", bad}, w, &err)) << bad;
    EXPECT_FALSE(err.empty());
  }
  WindowOptions w;
  // The option with its value missing fails too; the error text is optional and left out here.
  EXPECT_FALSE(parseWindowOptions({"--window"}, w));
}

TEST_F(InputTest, LosingFocusCancelsTheHeldTouchWhereItWasLastSeen) {
  std::vector<std::pair<char, Vec2>> cancelled;
  auto scene = Scene::create();
  auto listener = std::make_unique<TouchListener>();
  listener->onTouchBegan = [](Touch*) { return true; };
  listener->onTouchCancelled = [&](Touch* t) { cancelled.push_back({'c', t->location}); };
  Director::get().eventDispatcher().addTouchListener(std::move(listener), scene.get());
  // The fixture's listener belongs to the scene being replaced, so from the next step on only the
  // cancelling listener hears touches.
  Director::get().replaceScene(std::move(scene));
  rt.step();

  input.pointer(TouchPhase::Began, 1, {10, 10});
  input.pointer(TouchPhase::Moved, 1, {20, 30});
  input.setForeground(false);
  ASSERT_EQ(cancelled.size(), 1u);
  // The last move counts, not the start: (20, 30) in the window is (40, 768 - 60) in the design.
  EXPECT_EQ(cancelled[0].second, Vec2(40, 768 - 60));
  // The lift that comes after focus returns belongs to no touch; a new touch is followed at once.
  input.setForeground(true);
  input.pointer(TouchPhase::Ended, 1, {20, 30});
  EXPECT_EQ(cancelled.size(), 1u);
  input.pointer(TouchPhase::Began, 2, {100, 100});
  input.setForeground(false);
  EXPECT_EQ(cancelled.size(), 2u);
}

TEST_F(InputTest, LosingFocusCancelsATouchAnOverlayHolds) {
  // A grown-up gate's hold button is an overlay: a hold must not outlast the window's focus.
  std::vector<TouchPhase> overlay;
  input.setOverlayTouch([&](TouchPhase phase, Vec2) {
    overlay.push_back(phase);
    return true;
  });
  input.pointer(TouchPhase::Began, 1, {100, 100});
  input.setForeground(false);
  // The repeated loss of focus finds no held touch, so the overlay gets a single Cancelled.
  input.setForeground(false);
  EXPECT_EQ(overlay, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Cancelled}));
  EXPECT_TRUE(events.empty());
}
