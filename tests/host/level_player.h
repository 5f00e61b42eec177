#pragma once
// Plays the built sub-levels through the headless driver: a player that follows the hints the
// trace reports, and the table of activities whose sub-level 1 is built.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/globals.h"
#include "tests/host/hint_player.h"

namespace drivertest {

// Plays a sub-level by its hints: each hint is followed with the probe offsets in turn (then
// again aiming a little higher) until a different hint shows; done once the next button is on
// screen or the scene moved on to another sub-level by itself.
class LevelPlayer : public HintPlayer {
 public:
  enum class Done { NextButton, NextSubLevel, Failed };
  // `whenStuck`: images to tap, once each and in order, when no hint has shown for `stuckAfter`
  // seconds (a choice no hint points at, like the salon's colour list and its done button).
  Done play(double timeout, const std::vector<std::string>& whenStuck = {}, double stuckAfter = 1.5) {
    const int subLevel = RSCENENO;
    const double end = eng::Director::get().time() + timeout;
    size_t stuckTap = 0;
    double idle = 0;
    while (eng::Director::get().time() < end) {
      if (nextButton()) return Done::NextButton;
      if (RSCENENO != subLevel) return Done::NextSubLevel;
      if (hints().empty()) {
        idle += 0.25;
        if (idle >= stuckAfter && stuckTap < whenStuck.size()) {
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
  // Built sub-levels after the second, each played by its hints through its next button too.
  int alsoPlayed = 0;
  int subLevel = 1;  // the sub-level the selection enters
  // The scene the last of them leads to when it is another activity's (null: this one's).
  const char* thenScene = nullptr;
  // Then each of these, played by its hints to its next button, which leads to the stop's scene.
  struct Stop {
    std::vector<std::string> whenStuck;
    const char* nextScene;
    int nextSubLevel;
    double stuckAfter = 1.5;  // the boat's panel takes input 3 s after the last tool is done
  };
  std::vector<Stop> then = {};
};

// Activities whose sub-level 1 is built (and the salon's foot spa), by their buttons on the
// selection screens. The salon's colour lists and done buttons have no hint: the player taps the
// first colour, then done; nor have the castle's and the boat's decorations: the player taps the
// first few.
inline const BuiltLevel kBuilt[] = {
    {"cooking: the six dishes, the last one's next button back to the activity selection", {762, 150}, {262, 485},
     "FoodDish", 2, 2, true, {}, 5, 1, "LevelScreen"},
    {"outdoor: sand boxes, castle, clay castles, boat", {762, 485}, {387, 485}, "ActivityView", 3, 4, false, {}, 0, 1,
     nullptr,
     {{{"TQD_200621_V31Panel1.png", "TQD_200621_V31Panel2.png", "TQD_200621_V31Panel3.png", "TQD_200621_V31Panel4.png"},
       "ActivityView", 2},
      {{}, "ActivityView", 3},
      {{"TQD_200621_V33PBtn11.png"}, "MedicalView", 1, 3.5}}},
    {"doctor: lobsters, eye care, germs and ear maze", {262, 150}, {387, 485}, "MedicalView", 4, 2, true, {}, 2, 1,
     "DanceView"},
    {"salon: hand spa", {512, 485}, {387, 485}, "SaloonView", 5, 2, true, {"TQD_200621_V51PnlTool7.png", "UI_Done.png"}},
    {"salon: foot spa", {512, 485}, {387, 150}, "SaloonView", 5, 4, true, {"TQD_200621_V53PnlTool7.png", "UI_Done.png"},
     0, 3},
};

}  // namespace drivertest
