// The salon on the tour: its four sub-levels played one after the other through the headless
// driver, each to its next button and the loading screen, and on from the hair styling to the
// outdoor activity; no asset missing on the way. The spas are played by their hints; the face
// make-up (which shows none) and the hair's tool row are played as a child sees them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/globals.h"
#include "tests/host/level_player.h"

namespace {

using drivertest::LevelPlayer;
using drivertest::Point;

// One make-up application: its tab, its colour, the face parts its tool is rubbed over and how
// far the tool works from the finger.
struct Application {
  int category;
  int colour;
  std::vector<Point> parts;
  Point probe;
  int moves;
};

class SalonTour {
 public:
  explicit SalonTour(LevelPlayer& p) : player(p) {}

  bool TapImage(const std::string& image) {
    const auto at = LevelPlayer::visibleImage(image);
    if (!at) {
      failure = image + " not on screen";
      return false;
    }
    return player.tap(*at);
  }

  bool Apply(const Application& a) {
    if (!TapImage("TQD_200621_V52PnlTool" + std::to_string(a.category) + ".png") || !player.wait(1.2)) return false;
    const std::string colour =
        "TQD_200621_V52PnlUse" + std::to_string(a.category) + std::to_string(a.colour) + ".png";
    if (!TapImage(colour) || !player.wait(1.0)) return false;
    if (!player.line("down 805 365")) return false;
    for (Point part : a.parts) {
      const Point finger{part.x - a.probe.x, part.y - a.probe.y};
      for (int i = 0; i < a.moves; ++i)
        if (!player.wait(1.0 / 60) || !player.move({finger.x + (i % 2 ? 2.0f : -2.0f), finger.y})) return false;
    }
    return player.line("up 805 365") && player.wait(1.5);
  }

  LevelPlayer& player;
  std::string failure;
};

TEST(DriverSalon, FourSubLevelsInTurnThenTheOutdoors) {
  const drivertest::ScratchFolder data("salon_tour");
  {
    host::ScriptDriver driver(drivertest::HeadlessOptions(data.path(), 5));
    ASSERT_EQ(driver.openError(), "");
    LevelPlayer player;
    player.attach(driver);
    SalonTour tour(player);
    std::vector<std::string> missing;
    driver.trace().addListener([&](const host::TraceEvent& e) {
      if (e["ev"] == "asset") missing.push_back(e["file"]);
    });
    ASSERT_TRUE(player.openActivitySelection() && player.enterSubLevel({512, 485}, {387, 485}, "SaloonView"))
        << player.failure();

    // 1. Hand spa: by its hints, the first colour, done.
    ASSERT_EQ(player.play(300, {"TQD_200621_V51PnlTool7.png", "UI_Done.png"}), LevelPlayer::Done::NextButton)
        << player.failure();
    ASSERT_TRUE(player.nextThroughTheLoadingScreen("SaloonView")) << player.failure();
    ASSERT_EQ(RSCENENO, 2);

    // 2. Face make-up: four applications bring the next button.
    ASSERT_TRUE(player.wait(3));
    const Point eyes[] = {{574, 513}, {456, 513}};
    const std::vector<Application> looks = {
        {1, 1, {eyes[0], eyes[1]}, {-60, 110}, 55},
        {5, 3, {{514, 408}}, {-70, 110}, 130},
        {6, 2, {{579, 464}, {458, 464}}, {-40, 50}, 55},
        {2, 4, {eyes[0], eyes[1]}, {-70, 130}, 55},
    };
    for (const Application& a : looks) ASSERT_TRUE(tour.Apply(a)) << a.category << " " << tour.failure << player.failure();
    ASSERT_TRUE(player.wait(2.5));
    ASSERT_TRUE(player.nextThroughTheLoadingScreen("SaloonView")) << player.failure();
    ASSERT_EQ(RSCENENO, 3);

    // 3. Foot spa: by its hints, the first colour, done.
    ASSERT_EQ(player.play(300, {"TQD_200621_V53PnlTool7.png", "UI_Done.png"}), LevelPlayer::Done::NextButton)
        << player.failure();
    ASSERT_TRUE(player.nextThroughTheLoadingScreen("SaloonView")) << player.failure();
    ASSERT_EQ(RSCENENO, 4);

    // 4. Hair styling: the comb along its hint, done; the next button leads outdoors.
    ASSERT_TRUE(player.wait(2.5) && tour.TapImage("TQD_200621_V54Tool1.png") && player.wait(1.5))
        << tour.failure << player.failure();
    ASSERT_FALSE(player.hints().empty());
    ASSERT_TRUE(player.follow(player.hints().rbegin()->second, {0, 0}) && player.wait(1.0)) << player.failure();
    ASSERT_TRUE(tour.TapImage("UI_Done.png") && player.wait(2.5)) << tour.failure << player.failure();
    ASSERT_TRUE(player.nextThroughTheLoadingScreen("ActivityView")) << player.failure();
    EXPECT_EQ(LEVEL_NO, 3);
    EXPECT_EQ(RSCENENO, 1);
    for (const std::string& file : missing) ADD_FAILURE() << "missing asset " << file;
  }
}

}  // namespace
