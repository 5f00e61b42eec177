// Record and replay: a session on the simulated ad SDK, driven through the input router the way
// the window drives it and recorded as a script, replays headless to the same trace.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/core/headless.h"
#include "engine/platform/headless_audio.h"
#include "engine/platform/input.h"
#include "host/headless_driver.h"
#include "host/host_session.h"
#include "host/session_recorder.h"
#include "host/trace_hooks.h"
#include "host/trace_writer.h"
#include "tests/host/driver_fixture.h"

namespace {

using drivertest::DriverTest;
using eng::platform::TouchPhase;

// A player at the window: pointer events in window pixels (the frame is the design size), keys
// and focus changes, with frames stepped between them.
struct WindowPlayer {
  eng::platform::InputRouter& input;
  eng::HeadlessRuntime& rt;

  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.step();
  }
  bool until(const std::string& scene, double timeout) {
    return rt.runUntil([&] { return host::ScriptDriver::runningScene() == scene; }, timeout);
  }
  // Window pixels (y down) of a design point.
  static eng::Vec2 pixels(eng::Vec2 design) { return eng::Director::get().view().designToWindow(design); }
  void stroke(eng::Vec2 from, eng::Vec2 to, int moves) {
    input.pointer(TouchPhase::Began, 1, pixels(from));
    for (int i = 1; i <= moves; ++i) {
      frames(1);
      const eng::Vec2 p = from + (to - from) * (float(i) / float(moves));
      input.pointer(TouchPhase::Moved, 1, pixels(p));
      // Now and then two moves within one frame.
      if (i % 3 == 0) input.pointer(TouchPhase::Moved, 1, pixels(p + eng::Vec2{1, 0}));
    }
    frames(1);
    input.pointer(TouchPhase::Ended, 1, pixels(to));
  }
  void tap(eng::Vec2 p) { stroke(p, p, 2); }
  void back() {
    input.keyDown(eng::platform::PlatformKey::Back);
    input.keyUp(eng::platform::PlatformKey::Back);
  }
};

TEST_F(DriverTest, RecordedSessionReplaysToTheSameTrace) {
  host::HostOptions o;
  o.dataDir = (dir / "original").string();
  o.seed = 77;
  o.modulePath = std::string(PLAYDAY_BIN_DIR) + "/libplayday_game.so";
  o.record = (dir / "session.script").string();
  const auto originalTrace = dir / "original.jsonl";
  {
    eng::HeadlessRuntime rt(host::headlessFrame(o));
    auto backend = std::make_unique<eng::HeadlessAudioBackend>();
    eng::HeadlessAudioBackend* audio = backend.get();
    eng::AudioEngine::setBackend(std::move(backend));
    std::string error;
    auto session = host::HostSession::open(o, &error);
    ASSERT_TRUE(session) << error;
    auto recorder = host::SessionRecorder::open(o.record, *o.seed, &error);
    ASSERT_TRUE(recorder) << error;
    host::TraceWriter trace;
    ASSERT_TRUE(trace.open(originalTrace.string(), &error)) << error;
    eng::platform::InputRouter input;
    host::ObservedHost& recorded = recorder->attach(*session, input);
    auto hooks = std::make_unique<host::TraceHooks>(trace, session->module().entries(), audio);
    hooks->watch(recorded);
    std::vector<std::vector<eng::Vec2>> hints;
    std::vector<std::string> seen;
    trace.addListener([&](const host::TraceEvent& e) {
      if (e["ev"] != "sound") seen.push_back(e.dump());
      if (e["ev"] != "hint" || e["op"] != "show") return;
      hints.emplace_back();
      for (const auto& p : e["points"]) hints.back().push_back({p[0].get<float>(), p[1].get<float>()});
    });
    hooks->entry("PlayDay_ModuleEntry");
    ASSERT_TRUE(session->launch());

    WindowPlayer player{input, rt};
    // The simulated interstitial loads after 3 s: the start screen's answers change on the way.
    ASSERT_TRUE(player.until("MainScreen", 30));
    player.frames(180);
    player.tap({250, 157});
    ASSERT_TRUE(player.until("LevelScreen", 5)) << [&] {
      std::string all;
      for (size_t i = seen.size() > 15 ? seen.size() - 15 : 0; i < seen.size(); ++i) all += seen[i] + "\n";
      return all;
    }();
    player.frames(120);
    player.tap({762, 150});
    ASSERT_TRUE(player.until("SubLevelScreen", 5));
    player.frames(120);
    player.tap({262, 485});
    ASSERT_TRUE(player.until("FoodDish", 10));
    player.frames(90);
    ASSERT_FALSE(hints.empty());
    ASSERT_GE(hints.back().size(), 2u);
    player.stroke(hints.back()[0], hints.back()[1], 30);
    player.frames(60);
    // The back key opens the pop-up; away and back while it shows; the back key closes it.
    player.back();
    player.frames(30);
    input.setForeground(false);
    player.frames(20);
    input.setForeground(true);
    player.frames(30);
    player.back();
    player.frames(120);

    hooks->detachAudio();
    recorder.reset();
    session.reset();
    hooks.reset();
  }
  const std::string script = drivertest::readFile(o.record);
  for (const char* expected : {"seed 77\n", "host interstitial off\n", "host interstitial on\n", "host reward-loaded\n",
                               "key back\n", "app background\n", "app foreground\n", "down 250.000 157.000\n"})
    EXPECT_NE(script.find(expected), std::string::npos) << expected << " in\n" << script;

  const drivertest::PlayRun replay = playFile(o.record, "", "replay");
  ASSERT_EQ(replay.status, 0) << replay.err;
  const auto original = drivertest::readTrace(originalTrace);
  ASSERT_GT(original.size(), 20u);
  EXPECT_EQ(replay.trace.size(), original.size());
  for (size_t i = 0; i < std::min(original.size(), replay.trace.size()); ++i)
    ASSERT_EQ(replay.trace[i], original[i]) << "event " << i;
}

}  // namespace
