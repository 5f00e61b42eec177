#pragma once
// A player on the headless driver that sees what the trace reports (the hints up, the scenes
// entered) and acts through script lines: taps, strokes that carry a tool's probe (at the finger
// plus an offset) along a hint and rub where it arrives, the next button when it shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "engine/core/director.h"
#include "engine/core/node.h"
#include "host/headless_driver.h"
#include "host/trace_writer.h"

namespace drivertest {

struct Point {
  float x, y;
};

// A settings folder of the test's own, not made yet, in a fresh temporary folder that is removed
// at the end.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name) : folder_(name), path_(folder_ / "data") {}
  const std::filesystem::path& path() const { return path_; }

 private:
  test_support::TempFolder folder_;
  std::filesystem::path path_;
};

// A headless run of the built game module with its settings in `data` and the given seed.
inline host::HostOptions HeadlessOptions(const std::filesystem::path& data, uint32_t seed) {
  host::HostOptions o;
  o.headless = true;
  o.dataDir = data.string();
  o.seed = seed;
  o.modulePath = std::string(PLAYDAY_BIN_DIR) + "/libplayday_game.so";
  return o;
}

// Where the scenes' tools carry their probe from the finger (the step tables of the cooking,
// doctor, outdoor and salon scenes), and no offset at all.
inline constexpr Point kProbeOffsets[] = {{0, 0},     {-100, 100}, {-25, 95},    {-25, 75}, {0, -110},   {0, 110},
                                          {-105, 135}, {-170, 50},  {-135, -160}, {0, 125},  {-125, 0},   {-150, 0},
                                          {-200, 0},   {0, -175},   {-115, -110}, {-70, -35}, {25, 75},
                                          {190, 100},  {0, 50}};

struct SeenHint {
  std::string kind;
  std::vector<Point> points;
  // Same hint shown again: the same kind and points.
  std::string key() const {
    std::string k = kind;
    for (Point p : points) {
      k.append(1, ' ').append(std::to_string(int(p.x))).append(1, ',').append(std::to_string(int(p.y)));
    }
    return k;
  }
};

class HintPlayer {
 public:
  // The game (re)started on a new driver.
  void attach(host::ScriptDriver& driver) {
    driver_ = &driver;
    hints_.clear();
    driver.trace().addListener([this](const host::TraceEvent& e) { observe(e); });
  }
  const std::map<std::string, int>& visits() const { return visits_; }
  const std::map<int, SeenHint>& hints() const { return hints_; }
  const std::string& failure() const { return failure_; }
  size_t hintsShown() const { return shown_; }
  // Runs after every move of a stroke, with the finger where it moved to.
  std::function<void(Point finger)> afterMove;

  bool line(const std::string& text) {
    std::string why;
    if (driver_->runLine(text, &why)) return true;
    failure_ = text + ": " + why;
    return false;
  }
  static std::string at(Point p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
  bool tap(Point p) { return line("tap " + at(p)); }
  bool wait(double s) { return line("wait " + std::to_string(s)); }

  // From the start screens to the activity selection (the host showing interstitials).
  bool openActivitySelection() {
    for (const char* l : {"host interstitial on", "until scene MainScreen timeout 20", "wait 3", "tap 250 157",
                          "until scene LevelScreen timeout 5"})
      if (!line(l)) return false;
    return true;
  }
  // From the activity selection: the activity's button, then the sub-level's, into `scene`.
  bool enterSubLevel(Point activityButton, Point subLevelButton, const std::string& scene) {
    return wait(2) && tap(activityButton) && line("until scene SubLevelScreen timeout 5") && wait(2) &&
           tap(subLevelButton) && line("until scene " + scene + " timeout 10");
  }
  // A tap on the next button, the loading screen, then `scene`.
  bool nextThroughTheLoadingScreen(const std::string& scene) {
    const std::optional<Point> next = nextButton();
    if (!next) {
      failure_ = "no next button on the screen";
      return false;
    }
    return tap(*next) && line("until scene LoadingScreen timeout 5") && line("until scene " + scene + " timeout 20");
  }
  // In a mini-game: the back key's pop-up and its yes button lead back to the activity selection.
  bool backToActivitySelection() {
    return wait(2) && line("key back") && line("until scene Ad_Popup timeout 2") && wait(1) && tap({970, 584}) &&
           line("until scene LevelScreen timeout 3");
  }

  // Down at `from`; the finger moves frame by frame so that the probe (finger + offset) reaches
  // each leg's point; `rubs` small moves there; up.
  bool stroke(Point from, const std::vector<Point>& legs, Point offset, int framesPerLeg, int rubs) {
    if (!line("down " + at(from))) return false;
    Point finger = from;
    for (Point target : legs) {
      const Point to{target.x - offset.x, target.y - offset.y};
      for (int f = 1; f <= framesPerLeg; ++f) {
        const float k = float(f) / float(framesPerLeg);
        if (!wait(1.0 / 60) || !move({finger.x + (to.x - finger.x) * k, finger.y + (to.y - finger.y) * k})) return false;
      }
      finger = to;
    }
    for (int i = 0; i < rubs; ++i)
      if (!wait(1.0 / 60) || !move({finger.x + (i % 2 ? 3.0f : -3.0f), finger.y})) return false;
    return wait(1.0 / 60) && line("up " + at(finger));
  }

  bool move(Point finger) {
    if (!line("move " + at(finger))) return false;
    if (afterMove) afterMove(finger);
    return true;
  }

  // Does what the hint shows: a tap on its point, or its stroke carrying the probe at `offset`.
  bool follow(const SeenHint& h, Point offset, int framesPerLeg = 30, int rubs = 30) {
    if (h.points.empty()) return true;
    if (h.kind != "move" && h.kind != "doubleMove") return tap(h.points[0]);
    return stroke(h.points[0], std::vector<Point>(h.points.begin() + 1, h.points.end()), offset, framesPerLeg, rubs);
  }

  // The next button's centre when it is on screen.
  static std::optional<Point> nextButton(const eng::Node* n = eng::Director::get().runningScene()) {
    if (!n) return std::nullopt;
    if (n->imageFile() == "UI_Next.png" && n->isEffectivelyVisible()) {
      const eng::Rect b = n->worldBoundingBox();
      const Point c{b.midX(), b.midY()};
      if (c.x > 0 && c.x < 1024 && c.y > 0 && c.y < 768) return c;
    }
    for (const auto& child : n->children())
      if (auto p = nextButton(child.get())) return p;
    return std::nullopt;
  }

 protected:
  std::string failure_;

 private:
  void observe(const host::TraceEvent& e) {
    const std::string ev = e["ev"];
    if (ev == "scene") {
      ++visits_[e["name"].get<std::string>()];
    } else if (ev == "hint") {
      const int tag = e["tag"];
      if (e["op"] == "clear") {
        hints_.erase(tag);
        return;
      }
      SeenHint h{e["kind"], {}};
      for (const auto& p : e["points"]) h.points.push_back({p[0].get<float>(), p[1].get<float>()});
      hints_[tag] = h;
      ++shown_;
    }
  }

  host::ScriptDriver* driver_ = nullptr;
  std::map<int, SeenHint> hints_;
  std::map<std::string, int> visits_;
  size_t shown_ = 0;
};

}  // namespace drivertest
