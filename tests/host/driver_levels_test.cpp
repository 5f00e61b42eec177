// The tour through the built sub-levels: from the activity selection into sub-level 1 of each
// activity that has one built (cooking, outdoor, doctor, salon), played by following the hints the trace reports, then the next
// button, the loading screen and sub-level 2 of the same activity (cooking: dishes 2 and 3 played on the same way into dish
// 4; doctor: treatments 2 and 3, the last one's next button leading to the dance; outdoor: the sand boxes into the castle,
// then the castle, the clay castles and the boat on to the doctor); no asset missing on the way.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/shell/globals.h"
#include "tests/host/level_player.h"

namespace {

using drivertest::BuiltLevel;
using drivertest::kBuilt;
using drivertest::LevelPlayer;
using drivertest::Point;

TEST(DriverLevels, EachBuiltSubLevelLeadsToTheNextThroughTheLoadingScreen) {
  const drivertest::ScratchFolder data("levels");
  {
    host::ScriptDriver driver(drivertest::HeadlessOptions(data.path(), 11));
    ASSERT_EQ(driver.openError(), "");
    LevelPlayer player;
    player.attach(driver);
    std::vector<std::string> missing;
    driver.trace().addListener([&](const host::TraceEvent& e) {
      if (e["ev"] == "asset") missing.push_back(e["file"]);
    });
    ASSERT_TRUE(player.openActivitySelection()) << player.failure();
    for (const BuiltLevel& b : kBuilt) {
      SCOPED_TRACE(b.name);
      ASSERT_TRUE(player.enterSubLevel(b.activityButton, b.subLevelButton, b.scene)) << player.failure();
      EXPECT_EQ(LEVEL_NO, b.levelNo);
      EXPECT_EQ(RSCENENO, b.subLevel);
      const size_t hintsBefore = player.hintsShown();
      const LevelPlayer::Done done = player.play(300, b.whenStuck);
      ASSERT_NE(done, LevelPlayer::Done::Failed) << player.failure();
      EXPECT_GT(player.hintsShown(), hintsBefore);
      if (done == LevelPlayer::Done::NextButton) {
        ASSERT_TRUE(player.nextThroughTheLoadingScreen(b.scene)) << player.failure();
      }
      EXPECT_EQ(RSCENENO, b.nextSubLevel);
      EXPECT_EQ(done == LevelPlayer::Done::NextButton, b.byNextButton);
      for (int more = 0; more < b.alsoPlayed; ++more) {
        const int subLevel = RSCENENO;
        const bool last = more == b.alsoPlayed - 1;
        const std::string next = last && b.thenScene ? b.thenScene : b.scene;
        ASSERT_EQ(player.play(300, b.whenStuck), LevelPlayer::Done::NextButton) << player.failure();
        ASSERT_TRUE(player.nextThroughTheLoadingScreen(next)) << player.failure();
        EXPECT_EQ(RSCENENO, next == b.scene ? subLevel + 1 : 1);
      }
      for (const BuiltLevel::Stop& stop : b.then) {
        SCOPED_TRACE(RSCENENO);
        ASSERT_EQ(player.play(300, stop.whenStuck, stop.stuckAfter), LevelPlayer::Done::NextButton) << player.failure();
        ASSERT_TRUE(player.nextThroughTheLoadingScreen(stop.nextScene)) << player.failure();
        EXPECT_EQ(RSCENENO, stop.nextSubLevel);
      }
      // A tour that ends back at the activity selection (cooking's last dish) is not left by the back key.
      const char* lastScene = !b.then.empty() ? b.then.back().nextScene : b.thenScene;
      if (lastScene && std::string(lastScene) == "LevelScreen") continue;
      ASSERT_TRUE(player.backToActivitySelection()) << player.failure();
    }
    for (const std::string& file : missing) ADD_FAILURE() << "missing asset " << file;
  }
}

}  // namespace
