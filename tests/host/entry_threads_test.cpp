// The bridge lets the host call the rewarded-video entry points on a thread of its own. These
// calls pass through the host's entry tap into the trace while the main thread runs the game and
// drivers (with their traces and observers) are made and destroyed. The sanitizer build with the
// thread checker runs these tests.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "common/temp_folder.h"
#include "engine/core/headless.h"
#include "host/entry_tap.h"
#include "host/game_module.h"
#include "host/headless_driver.h"
#include "host/scripted_host.h"
#include "host/session_recorder.h"
#include "host/trace_writer.h"

namespace {

namespace fs = std::filesystem;

class EntryThreads : public ::testing::Test {
 protected:
  host::HostOptions options(int n) const {
    host::HostOptions o;
    o.headless = true;
    o.assetDir = PLAYDAY_ASSET_DIR;
    o.dataDir = (dir / "data").string();
    o.trace = (dir / ("trace" + std::to_string(n) + ".jsonl")).string();
    o.seed = 7;
    return o;
  }
  test_support::TempFolder dir{"entry-threads"};
};

// The host's thread: every reward entry point, over and over, until told to stop.
class HostThread {
 public:
  explicit HostThread(const host::EntryPoints& entries)
      : thread_([this, entries] {
          while (!stop_) {
            for (auto fn : {entries.rewardLoaded, entries.userEarnedReward, entries.rewardCompleted,
                            entries.rewardClosed, entries.rewardFailedToLoad})
              fn(nullptr, nullptr);
            ++rounds_;
            std::this_thread::yield();
          }
        }) {}
  ~HostThread() { stop(); }
  int stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return rounds_;
  }
  int rounds() const { return rounds_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<int> rounds_{0};
  std::thread thread_;
};

// Runs `step` on the main thread until the host thread has made `rounds` rounds (at least
// `minSteps` steps, at most half a minute however busy the machine is).
template <class Step>
void stepUntilRounds(const HostThread& host, int rounds, int minSteps, Step step) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (int i = 0; i < minSteps || (host.rounds() < rounds && std::chrono::steady_clock::now() < deadline); ++i)
    if (!step()) return;
}

constexpr const char* kRewardEntries[] = {host::kRewardLoadedName, host::kEarnedRewardName, host::kRewardCompletedName,
                                          host::kRewardClosedName, host::kRewardFailedName};

// The reward entry calls in a trace, counted by name (the module's own entry is left out); a
// line that is not whole JSON counts under "torn".
std::map<std::string, int> rewardEntries(const fs::path& trace) {
  std::ifstream in(trace);
  std::map<std::string, int> n;
  for (std::string line; std::getline(in, line);) {
    const auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      ++n["torn"];
    } else if (j.value("ev", "") == "entry" && j.value("name", "") != "PlayDay_ModuleEntry") {
      ++n[j.value("name", "")];
    }
  }
  return n;
}

}  // namespace

TEST_F(EntryThreads, RewardCallsFromAnotherThreadReachTheTraceWholeWhileTheGameRuns) {
  int rounds = 0;
  {
    host::ScriptDriver driver(options(0));
    ASSERT_EQ(driver.openError(), "");
    ASSERT_TRUE(driver.launch());
    HostThread hostThread(driver.host().entries());
    std::string why;
    stepUntilRounds(hostThread, 50, 20, [&] {
      const bool ok = driver.runLine("wait 0.05", &why);
      EXPECT_TRUE(ok) << why;
      return ok;
    });
    rounds = hostThread.stop();
  }
  ASSERT_GE(rounds, 50);
  // Every call is one whole line of the trace: each entry point once a round, nothing torn or lost.
  std::map<std::string, int> expected;
  for (const char* name : kRewardEntries) expected[name] = rounds;
  EXPECT_EQ(rewardEntries(dir / "trace0.jsonl"), expected);
}

TEST_F(EntryThreads, RewardCallsFromAnotherThreadWhileDriversComeAndGo) {
  host::EntryPoints entries;
  {
    host::ScriptDriver first(options(0));
    ASSERT_EQ(first.openError(), "");
    entries = first.host().entries();
  }
  HostThread hostThread(entries);
  int drivers = 0;
  stepUntilRounds(hostThread, 20, 6, [&] {
    host::ScriptDriver driver(options(++drivers));
    EXPECT_EQ(driver.openError(), "");
    EXPECT_TRUE(driver.launch());
    // Two more rounds after the launch: at least one whole round falls in this driver's life.
    const int launched = hostThread.rounds();
    std::string why;
    stepUntilRounds(hostThread, launched + 2, 5, [&] {
      const bool ok = driver.runLine("wait 0.05", &why);
      EXPECT_TRUE(ok) << why;
      return ok;
    });
    return !::testing::Test::HasFailure();
  });
  EXPECT_GE(hostThread.stop(), 20);
  for (int n = 1; n <= drivers; ++n) {
    const auto seen = rewardEntries(dir / ("trace" + std::to_string(n) + ".jsonl"));
    EXPECT_EQ(seen.count("torn"), 0u) << "driver " << n;
    for (const char* name : kRewardEntries) EXPECT_TRUE(seen.count(name)) << "driver " << n << " missed " << name;
  }
}

TEST_F(EntryThreads, ASessionRecordingTakesRewardCallsFromAnotherThreadWholeLineByLine) {
  const fs::path path = dir / "session.script";
  int rounds = 0;
  {
    eng::HeadlessRuntime rt;
    std::string error;
    auto recorder = host::SessionRecorder::open(path.string(), 9, &error);
    ASSERT_TRUE(recorder) << error;
    HostThread hostThread(host::tapEntries(host::EntryPoints{}));
    stepUntilRounds(hostThread, 50, 60, [&] {
      recorder->input({eng::platform::InputEvent::Kind::Touch, eng::platform::TouchPhase::Moved, {1, 2}});
      rt.step();
      return true;
    });
    rounds = hostThread.stop();
  }
  // Every line is one whole command: the moves, the waits between frames and the reward calls.
  std::ifstream in(path);
  int rewards = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#' || line.rfind("seed ", 0) == 0 || line.rfind("wait ", 0) == 0 ||
        line == "move 1.000 2.000")
      continue;
    ASSERT_TRUE(line == "host reward-loaded" || line == "host reward-failed" || line == "host reward-earned") << line;
    ++rewards;
  }
  EXPECT_GE(rounds, 50);
  EXPECT_GE(rewards, rounds * 3);
}
