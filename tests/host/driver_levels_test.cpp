// The tour through the built sub-levels: from the activity selection into sub-level 1 of each
// activity that has one built (cooking, outdoor, doctor, salon), played by following the hints the trace reports, then the next
// button, the loading screen and sub-level 2 of the same activity (cooking: dishes 2 and 3 played on the same way into dish
// 4; doctor: treatments 2 and 3, the last one's next button leading to the dance; outdoor: the sand boxes into the castle,
// then the castle, the clay castles and the boat on to the doctor); no asset missing on the way.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/shell/globals.h"
#include "tests/host/level_player.h"

namespace {

using drivertest::BuiltLevel;
using drivertest::HintPlayer;
using drivertest::kBuilt;
using drivertest::LevelPlayer;
using drivertest::Point;

TEST(DriverLevels, EachBuiltSubLevelLeadsToTheNextThroughTheLoadingScreen) {
  const auto data = std::filesystem::temp_directory_path() / ("playday_levels_" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  host::HostOptions o;
  o.headless = true;
  o.dataDir = data.string();
  o.seed = 11;
  o.modulePath = std::string(PLAYDAY_BIN_DIR) + "/libplayday_game.so";
  {
    host::ScriptDriver driver(o);
    ASSERT_EQ(driver.openError(), "");
    LevelPlayer player;
    player.attach(driver);
    std::vector<std::string> missing;
    driver.trace().addListener([&](const host::TraceEvent& e) {
      if (e["ev"] == "asset") missing.push_back(e["file"]);
    });
    for (const char* line : {"host interstitial on", "until scene MainScreen timeout 20", "wait 3", "tap 250 157",
                             "until scene LevelScreen timeout 5"})
      ASSERT_TRUE(player.line(line)) << player.failure();
    for (const BuiltLevel& b : kBuilt) {
      SCOPED_TRACE(b.name);
      ASSERT_TRUE(player.wait(2) && player.tap(b.activityButton) &&
                  player.line("until scene SubLevelScreen timeout 5") && player.wait(2) &&
                  player.tap(b.subLevelButton) && player.line(std::string("until scene ") + b.scene + " timeout 10"))
          << player.failure();
      EXPECT_EQ(LEVEL_NO, b.levelNo);
      EXPECT_EQ(RSCENENO, b.subLevel);
      const size_t hintsBefore = player.hintsShown();
      const LevelPlayer::Done done = player.play(300, b.whenStuck);
      ASSERT_NE(done, LevelPlayer::Done::Failed) << player.failure();
      EXPECT_GT(player.hintsShown(), hintsBefore);
      if (done == LevelPlayer::Done::NextButton) {
        ASSERT_TRUE(player.tap(*HintPlayer::nextButton()) && player.line("until scene LoadingScreen timeout 5") &&
                    player.line(std::string("until scene ") + b.scene + " timeout 20"))
            << player.failure();
      }
      EXPECT_EQ(RSCENENO, b.nextSubLevel);
      EXPECT_EQ(done == LevelPlayer::Done::NextButton, b.byNextButton);
      for (int more = 0; more < b.alsoPlayed; ++more) {
        const int subLevel = RSCENENO;
        const bool last = more == b.alsoPlayed - 1;
        const std::string next = last && b.thenScene ? b.thenScene : b.scene;
        ASSERT_EQ(player.play(300, b.whenStuck), LevelPlayer::Done::NextButton) << player.failure();
        ASSERT_TRUE(player.tap(*HintPlayer::nextButton()) && player.line("until scene LoadingScreen timeout 5") &&
                    player.line("until scene " + next + " timeout 20"))
            << player.failure();
        EXPECT_EQ(RSCENENO, next == b.scene ? subLevel + 1 : 1);
      }
      for (const BuiltLevel::Stop& stop : b.then) {
        SCOPED_TRACE(RSCENENO);
        ASSERT_EQ(player.play(300, stop.whenStuck, stop.stuckAfter), LevelPlayer::Done::NextButton) << player.failure();
        ASSERT_TRUE(player.tap(*HintPlayer::nextButton()) && player.line("until scene LoadingScreen timeout 5") &&
                    player.line(std::string("until scene ") + stop.nextScene + " timeout 20"))
            << player.failure();
        EXPECT_EQ(RSCENENO, stop.nextSubLevel);
      }
      // A tour that ends back at the activity selection (cooking's last dish) is not left by the back key.
      const char* lastScene = !b.then.empty() ? b.then.back().nextScene : b.thenScene;
      if (lastScene && std::string(lastScene) == "LevelScreen") continue;
      ASSERT_TRUE(player.wait(2) && player.line("key back") && player.line("until scene Ad_Popup timeout 2") &&
                  player.wait(1) && player.tap({970, 584}) && player.line("until scene LevelScreen timeout 3"))
          << player.failure();
    }
    for (const std::string& file : missing) ADD_FAILURE() << "missing asset " << file;
  }
  std::filesystem::remove_all(data);
}

}  // namespace
