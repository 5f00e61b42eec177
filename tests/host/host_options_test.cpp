/*
 * Checks how command-line arguments become `HostOptions`, where the default assets and module lie,
 * and how the module is loaded. Parsing writes into the caller's options and reports failure by
 * returning false with a message. The path checks expect the test program to run from the build
 * tree's bin folder.
 */
#include "host/host_options.h"

#include <gtest/gtest.h>

#include "host/game_module.h"

namespace {

using host::HostOptions;

TEST(HostOptions, ParsesEveryOption) {
  HostOptions o;
  std::string error;
  ASSERT_TRUE(host::parseHostOptions({"--no-ads", "--assets", "/a", "--data-dir", "/d", "--seed", "42", "--portrait",
                                      "--window", "600x800", "--fullscreen", "--headless", "2.5", "--screenshot",
                                      "/s.png", "--module", "/m.so"},
                                     o, &error))
      << error;
  EXPECT_TRUE(o.noAds);
  EXPECT_EQ(o.assetDir, "/a");
  EXPECT_EQ(o.dataDir, "/d");
  // Stops here when no seed was parsed, since the next line dereferences it.
  ASSERT_TRUE(o.seed.has_value());
  EXPECT_EQ(*o.seed, 42u);
  EXPECT_TRUE(o.window.portrait);
  EXPECT_TRUE(o.window.fullscreen);
  EXPECT_EQ(o.window.width, 600);
  EXPECT_EQ(o.window.height, 800);
  EXPECT_TRUE(o.headless);
  EXPECT_DOUBLE_EQ(o.headlessSeconds, 2.5);
  EXPECT_EQ(o.screenshot, "/s.png");
  EXPECT_EQ(o.modulePath, "/m.so");
}

TEST(HostOptions, DefaultsAndErrors) {
  HostOptions o;
  // A null error pointer is accepted when parsing succeeds.
  ASSERT_TRUE(host::parseHostOptions({}, o, nullptr));
  EXPECT_FALSE(o.noAds);
  EXPECT_FALSE(o.seed.has_value());
  EXPECT_FALSE(o.headless);
  EXPECT_TRUE(o.assetDir.empty());

  // In turn: an unknown option, a missing value, a seed that is no number, a negative seed, a
  // window size without two numbers, and another missing value.
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"}, {"--seed"}, {"--seed", "x1"}, {"--seed", "-3"}, {"--window", "big"}, {"--assets"}};
  for (const auto& args : bad) {
    // Fresh options and a fresh message for each row, so nothing left by the row before can
    // satisfy the checks.
    HostOptions b;
    std::string error;
    EXPECT_FALSE(host::parseHostOptions(args, b, &error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

TEST(HostOptions, DefaultAssetsAreThePackBesideBin) {
  // Cutting at the last slash gives the parent of bin, so `/build/bin` leads to `/build/assets`.
  EXPECT_EQ(host::defaultAssetDir(), std::string(PLAYDAY_BIN_DIR).substr(0, std::string(PLAYDAY_BIN_DIR).rfind('/')) +
                                         "/assets");
  EXPECT_EQ(host::GameModule::besideExecutable(), std::string(PLAYDAY_BIN_DIR) + "/libplayday_game.so");
}

TEST(GameModule, FindsEveryEntryPointByName) {
  std::string error;
  auto m = host::GameModule::load(std::string(PLAYDAY_BIN_DIR) + "/libplayday_game.so", &error);
  ASSERT_NE(m, nullptr) << error;
  EXPECT_TRUE(m->entries().complete());
  EXPECT_EQ(host::GameModule::load("/no/such/module.so", &error), nullptr);
  EXPECT_NE(error.find("/no/such/module.so"), std::string::npos);
}

}  // namespace
