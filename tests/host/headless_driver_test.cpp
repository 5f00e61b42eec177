/*
 * Runs the headless host inside the test process, once with the game module and once with a module
 * path that does not exist, and judges each run by its return value. The good run is also judged
 * by its printed scene trace and its screenshot. Settings go to temporary folders.
 */
#include "host/headless_driver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "common/temp_folder.h"
#include "engine/core/director.h"

namespace {

TEST(HeadlessDriver, RunsTheModuleFromStartScreenToMainScreen) {
  const test_support::TempFolder tmp("headless-driver");
  const std::filesystem::path data = tmp / "data";
  host::HostOptions o;
  o.headless = true;
  o.headlessSeconds = 14;
  o.dataDir = data.string();
  o.seed = 3;
  o.screenshot = (data / "last.png").string();
  // Capturing has to begin before the run, because the scene trace is read from standard output.
  testing::internal::CaptureStdout();
  EXPECT_EQ(host::runHeadless(o), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("scene MainScreen"), std::string::npos) << out;
  EXPECT_TRUE(std::filesystem::exists(o.screenshot));
}

TEST(HeadlessDriver, FailsCleanlyWithoutTheModule) {
  host::HostOptions o;
  o.headless = true;
  o.headlessSeconds = 0.1;
  o.modulePath = "/no/such/libplayday_game.so";
  const test_support::TempFolder tmp("headless-missing");
  o.dataDir = (tmp / "data").string();
  EXPECT_EQ(host::runHeadless(o), 1);
}

}  // namespace
