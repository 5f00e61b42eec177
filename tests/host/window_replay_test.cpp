// A script replayed in a window (SDL's dummy video driver: no display needed) runs the game as the
// headless driver does: the same trace, the same exit status and messages, and its frame figures.
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "engine/render/renderer.h"
#include "tests/host/driver_fixture.h"

namespace {

using drivertest::DriverTest;
using drivertest::Shown;

// From the start screen into the activity selection, with a touch and a screen dump on the way.
std::string toLevelScreen(const std::filesystem::path& screenshot) {
  return "seed 3\n"
         "host interstitial on\n"
         "until scene MainScreen timeout 20\n"
         "wait 3\n"
         "tap 250 157\n"
         "until scene LevelScreen timeout 5\n"
         "wait 0.5\n"
         "screenshot " + screenshot.string() + "\n"
         "dump\n"
         "sync\n";
}

// Distinct colours of a PNG of the given size (0 when it is not one).
size_t coloursOf(const std::filesystem::path& png, int width, int height) {
  const std::string bytes = drivertest::readFile(png);
  eng::Image image;
  if (!eng::decodeImage({bytes.begin(), bytes.end()}, image) || image.width != width || image.height != height) return 0;
  std::set<uint32_t> colours;
  for (size_t i = 0; i + 3 < image.rgba.size(); i += 4)
    colours.insert(uint32_t(image.rgba[i]) << 16 | uint32_t(image.rgba[i + 1]) << 8 | image.rgba[i + 2]);
  return colours.size();
}

// A small window keeps the dummy driver's software fill cheap; the headless run gets the same frame.
constexpr const char* kSmallFrame = "--window 320x240";
// The window replay as fast as it draws (the same game frames, not kept to real time).
constexpr const char* kSmallFastWindow = "--window 320x240 --fast";

TEST_F(DriverTest, WindowReplayGivesTheHeadlessTrace) {
  const auto headlessShot = dir / "headless.png", windowShot = dir / "window.png";
  const drivertest::PlayRun headless = play(toLevelScreen(headlessShot), kSmallFrame, "headless", Shown::Headless);
  ASSERT_EQ(headless.status, 0) << headless.err;
  const auto stats = dir / "stats.txt";
  const drivertest::PlayRun window = play(toLevelScreen(windowShot), std::string(kSmallFastWindow) + " --stats '" +
                                              stats.string() + "'", "window", Shown::DummyWindow);
  ASSERT_EQ(window.status, 0) << window.err;
  // The window's screenshot is its own frame, drawn like the headless one.
  EXPECT_GT(coloursOf(windowShot, 320, 240), 100u);
  EXPECT_GT(coloursOf(headlessShot, 320, 240), 100u);
  EXPECT_EQ(window.scenes(), (std::vector<std::string>{"run LoadingScreenStart", "replace MainScreen", "replace LevelScreen"}));
  ASSERT_EQ(window.trace.size(), headless.trace.size());
  for (size_t i = 0; i < window.trace.size(); ++i) EXPECT_EQ(window.trace[i], headless.trace[i]) << "trace line " << i + 1;

  // The figures name the window's renderer, every scene shown, and the two scene builds.
  const std::string figures = drivertest::readFile(stats);
  EXPECT_NE(figures.find("renderer software, 320 x 240 pixels, vsync off, unpaced"), std::string::npos) << figures;
  EXPECT_NE(figures.find("2 of them building a scene"), std::string::npos) << figures;
  for (const char* scene : {"LoadingScreenStart", "MainScreen", "LevelScreen"})
    EXPECT_NE(figures.find(std::string("\n  ") + scene + " "), std::string::npos) << scene << "\n" << figures;
  EXPECT_NE(figures.find("peak resident memory (VmHWM) "), std::string::npos) << figures;
  // What the memory was made of, with the sounds played on the (dummy) audio device.
  for (const char* part : {"memory at the highest resident sample", "texture pixels in the backend", "decoded sounds ",
                           "sounds decoded on the main thread: ", "largest resident mappings at the end"})
    EXPECT_NE(figures.find(part), std::string::npos) << part << "\n" << figures;
}

TEST_F(DriverTest, WindowReplayRepeatsInOneWindow) {
  const auto stats = dir / "stats.txt";
  const drivertest::PlayRun r = play("host interstitial on\nuntil scene MainScreen timeout 20\nsync\n",
                                     std::string(kSmallFastWindow) + " --repeat 2 --stats '" + stats.string() + "'", "data",
                                     Shown::DummyWindow);
  ASSERT_EQ(r.status, 0) << r.err;
  // The trace is the last run's, whole.
  EXPECT_EQ(r.scenes(), (std::vector<std::string>{"run LoadingScreenStart", "replace MainScreen"}));
  ASSERT_FALSE(r.trace.empty());
  EXPECT_EQ(r.trace.back()["ev"], "sync");
  const std::string figures = drivertest::readFile(stats);
  const size_t first = figures.find("== pass 1 of 2\nreplay of "), second = figures.find("== pass 2 of 2\nreplay of ");
  ASSERT_NE(first, std::string::npos) << figures;
  ASSERT_NE(second, std::string::npos) << figures;
  EXPECT_LT(first, second);
  EXPECT_NE(figures.find("MainScreen", second), std::string::npos) << figures;
}

TEST_F(DriverTest, WindowReplayKeepsToRealTime) {
  const auto stats = dir / "stats.txt";
  const auto started = std::chrono::steady_clock::now();
  const drivertest::PlayRun r =
      play("wait 1\n", std::string(kSmallFrame) + " --stats '" + stats.string() + "'", "data", Shown::DummyWindow);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_GE(seconds, 1.0) << "a second of game time shown at 60 frames a second";
  const std::string figures = drivertest::readFile(stats);
  EXPECT_NE(figures.find("vsync off, 60 frames a second\nframes 60 (1.0 s of game time)"), std::string::npos) << figures;
}

TEST_F(DriverTest, WindowReplayFailsAsHeadlessDoes) {
  struct Case {
    const char* script;
    const char* message;  // on standard error, and as the trace's last event
  };
  const Case kCases[] = {
      {"host interstitial on\ntap 1\n", "playday: script line 2: "},
      {"host interstitial on\nwait 0.5\nexpect scene MainScreen\n", "playday: script line 3: expected scene MainScreen"},
      {"wait 0.1\nuntil scene Nowhere timeout 0.5\n", "playday: script line 2: scene Nowhere not reached in 0.5"},
  };
  for (const Case& c : kCases) {
    for (const Shown shown : {Shown::Headless, Shown::DummyWindow}) {
      SCOPED_TRACE(std::string(c.script) + (shown == Shown::Headless ? " headless" : " in a window"));
      const drivertest::PlayRun r = play(c.script, shown == Shown::Headless ? kSmallFrame : kSmallFastWindow, "data", shown);
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
      ASSERT_FALSE(r.trace.empty());
      EXPECT_EQ(r.trace.back()["ev"], "error");
      EXPECT_NE(r.err.find(r.trace.back()["msg"].get<std::string>()), std::string::npos) << r.err;
    }
  }
  // A script that cannot be read is named before any window opens.
  for (const Shown shown : {Shown::Headless, Shown::DummyWindow}) {
    const auto missing = dir / "no-such.script";
    const drivertest::PlayRun r = playFile(missing, shown == Shown::Headless ? kSmallFrame : kSmallFastWindow, "data", shown);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot read the script " + missing.string()), std::string::npos) << r.err;
    EXPECT_TRUE(r.trace.empty());
  }
}

}  // namespace
