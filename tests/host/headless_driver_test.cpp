#include "host/headless_driver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "engine/core/director.h"

namespace {

TEST(HeadlessDriver, RunsTheModuleFromStartScreenToMainScreen) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "playday-headless-driver-test";
  std::filesystem::remove_all(data);
  host::HostOptions o;
  o.headless = true;
  o.headlessSeconds = 14;
  o.dataDir = data.string();
  o.seed = 3;
  o.screenshot = (data / "last.png").string();
  testing::internal::CaptureStdout();
  EXPECT_EQ(host::runHeadless(o), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("scene MainScreen"), std::string::npos) << out;
  EXPECT_TRUE(std::filesystem::exists(o.screenshot));
  std::filesystem::remove_all(data);
}

TEST(HeadlessDriver, FailsCleanlyWithoutTheModule) {
  host::HostOptions o;
  o.headless = true;
  o.headlessSeconds = 0.1;
  o.modulePath = "/no/such/libplayday_game.so";
  o.dataDir = (std::filesystem::temp_directory_path() / "playday-headless-missing").string();
  EXPECT_EQ(host::runHeadless(o), 1);
  std::filesystem::remove_all(o.dataDir);
}

}  // namespace
