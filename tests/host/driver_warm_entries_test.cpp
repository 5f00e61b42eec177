// Scenes entered from the menus build warm: with images decoded as a window decodes them, the
// images of the screen or mini-game a tap leads to are decoded on the workers while the pressed
// button bounces, so neither the frames that follow the tap nor the build load an image that
// still has to be decoded (a build may decode the small images embedded in particle files).
// Whether images decode or not, the run takes the same frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/director.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "host/headless_driver.h"
#include "host/trace_writer.h"
#include "tests/host/level_player.h"

namespace {

// Into the first dish through the start screen, the activity selection and the sub-level
// selection; each step waits for the scene its tap leads to.
const std::vector<std::string> kIntoTheFirstDish = {
    "host interstitial on", "until scene MainScreen timeout 20", "wait 3", "tap 250 157",           "until scene LevelScreen timeout 5",
    "wait 2",                            "tap 762 150", "until scene SubLevelScreen timeout 5", "wait 2",
    "tap 262 485",                       "until scene FoodDish timeout 10", "wait 2",
};

struct EntryRun {
  std::vector<std::pair<std::string, uint64_t>> sceneFrames;  // "op name" and the frame it happened in
  std::vector<std::pair<std::string, uint64_t>> untilDecodes;  // each "until" line and the images it decoded
};

EntryRun intoTheFirstDish(bool decodeImages) {
  const drivertest::ScratchFolder data("warm_entries");
  host::ScriptDriver driver(drivertest::HeadlessOptions(data.path(), 7));
  EXPECT_EQ(driver.openError(), "");
  eng::TextureCache::get().clear();
  eng::TextureCache::get().setDecodeOnDemand(!decodeImages);
  EntryRun run;
  driver.trace().addListener([&run](const host::TraceEvent& e) {
    if (e.value("ev", "") == "scene")
      run.sceneFrames.emplace_back(e.value("op", "") + " " + e.value("name", ""), eng::Director::get().frameCount());
  });
  for (const std::string& line : kIntoTheFirstDish) {
    const uint64_t before = eng::TextureCache::get().decodedByLoads();
    std::string why;
    EXPECT_TRUE(driver.runLine(line, &why)) << line << ": " << why;
    if (line.rfind("until", 0) == 0)
      run.untilDecodes.emplace_back(line, eng::TextureCache::get().decodedByLoads() - before);
  }
  eng::TextureCache::get().clear();
  return run;
}

TEST(DriverWarmEntries, MenuEnteredScenesDecodeNothingOnTheMainThreadAndTakeTheSameFrames) {
  const EntryRun decoded = intoTheFirstDish(true);
  const EntryRun onDemand = intoTheFirstDish(false);
  ASSERT_FALSE(decoded.sceneFrames.empty());
  EXPECT_EQ(decoded.sceneFrames.back().first, "replace FoodDish");
  EXPECT_EQ(decoded.sceneFrames, onDemand.sceneFrames);
  for (const auto& [line, decodes] : decoded.untilDecodes) {
    SCOPED_TRACE(line);
    // The start screen's own build decodes on the workers too, before the first frame.
    EXPECT_EQ(decodes, 0u);
  }
}

}  // namespace
