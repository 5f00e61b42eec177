// The tour through the built sub-levels: from the activity selection into sub-level 1 of each
// activity that has one built (cooking, outdoor, doctor, salon), played by following the hints the trace reports, then the next
// button, the loading screen and sub-level 2 of the same activity; no asset missing on the way.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/shell/globals.h"
#include "tests/host/hint_player.h"

namespace {

using drivertest::HintPlayer;
using drivertest::Point;

// Plays a sub-level by its hints: each hint is followed with the probe offsets in turn (then
// again aiming a little higher) until a different hint shows; done once the next button is on
// screen or the scene moved on to another sub-level by itself.
class LevelPlayer : public HintPlayer {
 public:
  enum class Done { NextButton, NextSubLevel, Failed };
  // `whenStuck`: images to tap, once each and in order, when no hint has shown for a while (a
  // choice no hint points at, like the salon's colour list and its done button).
  Done play(double timeout, const std::vector<std::string>& whenStuck = {}) {
    const int subLevel = RSCENENO;
    const double end = eng::Director::get().time() + timeout;
    size_t stuckTap = 0;
    double idle = 0;
    while (eng::Director::get().time() < end) {
      if (nextButton()) return Done::NextButton;
      if (RSCENENO != subLevel) return Done::NextSubLevel;
      if (hints().empty()) {
        idle += 0.25;
        if (idle >= 1.5 && stuckTap < whenStuck.size()) {
          if (auto at = visibleImage(whenStuck[stuckTap])) {
            ++stuckTap;
            idle = 0;
            if (!tap(*at)) return Done::Failed;
          }
        }
        if (!wait(0.25)) return Done::Failed;
        continue;
      }
      idle = 0;
      const drivertest::SeenHint h = hints().rbegin()->second;
      const int attempt = attempts_[h.key()]++;
      const int n = int(std::size(drivertest::kProbeOffsets));
      Point offset = drivertest::kProbeOffsets[attempt % n];
      offset.y -= 40.0f * float((attempt / n) % 2);
      if (!follow(h, offset) || !wait(0.75)) return Done::Failed;
    }
    failure_ = "sub-level " + std::to_string(subLevel) + " of " + host::ScriptDriver::runningScene() +
               " not done within " + std::to_string(timeout) + " s";
    return Done::Failed;
  }

  // Centre of a shown node with the image, on screen and inside every scroll view around it.
  static std::optional<Point> visibleImage(const std::string& image,
                                           const eng::Node* n = eng::Director::get().runningScene()) {
    if (!n) return std::nullopt;
    if (n->imageFile() == image && n->isEffectivelyVisible()) {
      const eng::Rect b = n->worldBoundingBox();
      const eng::Vec2 c{b.midX(), b.midY()};
      bool shown = b.size.width > 1 && c.x > 0 && c.x < 1024 && c.y > 0 && c.y < 768;
      for (const eng::Node* p = n->parent(); p && shown; p = p->parent())
        if (p->className() == "ScrollView") shown = p->worldBoundingBox().containsPoint(c);
      if (shown) return Point{c.x, c.y};
    }
    for (const auto& child : n->children())
      if (auto p = visibleImage(image, child.get())) return p;
    return std::nullopt;
  }

 private:
  std::map<std::string, int> attempts_;
};

struct BuiltLevel {
  const char* name;
  Point activityButton;
  Point subLevelButton;
  const char* scene;
  int levelNo;
  // What follows sub-level 1: the next sub-level through the next button and the loading
  // screen, or (the outdoor stages) the scene rebuilt for another stage by itself.
  int nextSubLevel;
  bool byNextButton;
  std::vector<std::string> whenStuck;  // see LevelPlayer::play
};

// Activities whose sub-level 1 is built, by their buttons on the selection screens. The salon's
// colour list and done button have no hint: the player taps the first colour, then done.
const BuiltLevel kBuilt[] = {
    {"cooking: fruit milkshake", {762, 150}, {262, 485}, "FoodDish", 2, 2, true, {}},
    {"outdoor: sand boxes", {762, 485}, {387, 485}, "ActivityView", 3, 4, false, {}},
    {"doctor: lobster treatment", {262, 150}, {387, 485}, "MedicalView", 4, 2, true, {}},
    {"salon: hand spa", {512, 485}, {387, 485}, "SaloonView", 5, 2, true, {"TQD_200621_V51PnlTool7.png", "UI_Done.png"}},
};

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
      EXPECT_EQ(RSCENENO, 1);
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
      ASSERT_TRUE(player.wait(2) && player.line("key back") && player.line("until scene Ad_Popup timeout 2") &&
                  player.wait(1) && player.tap({970, 584}) && player.line("until scene LevelScreen timeout 3"))
          << player.failure();
    }
    for (const std::string& file : missing) ADD_FAILURE() << "missing asset " << file;
  }
  std::filesystem::remove_all(data);
}

}  // namespace
