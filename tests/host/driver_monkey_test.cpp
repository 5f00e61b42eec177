// The monkey: a seeded random player on the headless driver (taps, drags, rubs, back keys,
// background and foreground, host events) that also knows the menus' buttons, follows the hints
// the trace reports and takes the next button when it shows. It must not crash (the sanitizer
// build checks memory and leaks), and it must get around the whole game.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/node.h"
#include "host/headless_driver.h"
#include "host/trace_writer.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr double kSimulatedSeconds = 10 * 60;  // the sanitizer build is many times slower
#else
constexpr double kSimulatedSeconds = 60 * 60;
#endif

struct Point {
  float x, y;
};

// Buttons of the menus the monkey knows by heart (scene class, places).
struct KnownButtons {
  const char* scene;
  std::vector<Point> places;
};
const KnownButtons kKnown[] = {
    {"MainScreen", {{250, 157}}},
    {"LevelScreen", {{262, 485}, {762, 150}, {762, 485}, {262, 150}, {512, 485}, {512, 150}}},
    {"SubLevelScreen", {{262, 485}, {512, 485}, {762, 485}, {262, 150}, {512, 150}, {762, 150}, {387, 485}, {637, 485}}},
    {"Ad_Popup", {{970, 584}, {970, 184}}},
};

// Where a tool's working point may sit from the finger: a few the scenes use, or anything near.
const Point kProbeOffsets[] = {{0, 0}, {-100, 100}, {-25, 95}, {0, 60}, {60, 0}};

struct Hint {
  std::string kind;
  std::vector<Point> points;
};

class Monkey {
 public:
  explicit Monkey(unsigned seed) : rng_(seed) {}
  // The game (re)started on a new driver.
  void attach(host::ScriptDriver& driver) {
    driver_ = &driver;
    hints_.clear();
    driver.trace().addListener([this](const host::TraceEvent& e) { observe(e); });
  }

  // Plays until `seconds` of game time have passed or the game quits (the back key on the main
  // screen); false (with the reason) when the driver refuses a line or the clock stops.
  bool play(double seconds) {
    eng::Director& d = eng::Director::get();
    int idle = 0;
    while (d.time() < seconds) {
      const double before = d.time();
      if (!act()) return false;
      if (d.hasEnded()) return true;
      idle = d.time() > before ? 0 : idle + 1;
      if (idle > 1000) {
        failure_ = "the game clock stopped in " + host::ScriptDriver::runningScene() +
                   (d.isAnimating() ? "" : " (frames stopped)");
        return false;
      }
    }
    return true;
  }

  const std::map<std::string, int>& visits() const { return visits_; }
  const std::string& failure() const { return failure_; }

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
      Hint h{e["kind"], {}};
      for (const auto& p : e["points"]) h.points.push_back({p[0].get<float>(), p[1].get<float>()});
      hints_[tag] = h;
    }
  }

  bool line(const std::string& text) {
    std::string why;
    if (driver_->runLine(text, &why)) return true;
    failure_ = text + ": " + why;
    return false;
  }
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
  template <class T>
  const T& pick(const std::vector<T>& v) {
    return v[std::uniform_int_distribution<size_t>(0, v.size() - 1)(rng_)];
  }
  Point anywhere() { return {uniform(0, 1024), uniform(0, 768)}; }
  static std::string at(Point p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

  bool tap(Point p) { return line("tap " + at(p)); }
  // Down at `from`, the finger along the legs with a little wobble (tools that rub), up.
  bool stroke(Point from, const std::vector<Point>& legs, Point offset, int framesPerLeg) {
    if (!line("down " + at(from))) return false;
    Point finger = from;
    for (Point target : legs) {
      const Point to{target.x - offset.x, target.y - offset.y};
      for (int f = 1; f <= framesPerLeg; ++f) {
        const float k = float(f) / float(framesPerLeg);
        const Point p{finger.x + (to.x - finger.x) * k + uniform(-6, 6), finger.y + (to.y - finger.y) * k + uniform(-6, 6)};
        if (!line("wait 0.0167") || !line("move " + at(p))) return false;
      }
      finger = to;
    }
    // Rubbing where the tool arrived.
    const int rubs = chance(0.5) ? int(uniform(5, 40)) : 0;
    for (int i = 0; i < rubs; ++i) {
      const Point p{finger.x + uniform(-25, 25), finger.y + uniform(-25, 25)};
      if (!line("wait 0.0167") || !line("move " + at(p))) return false;
    }
    return line("wait 0.0167") && line("up " + at(finger));
  }

  bool followHint() {
    auto it = hints_.begin();
    std::advance(it, std::uniform_int_distribution<size_t>(0, hints_.size() - 1)(rng_));
    const Hint h = it->second;
    if (h.points.empty()) return true;
    if (h.kind != "move" && h.kind != "doubleMove") return tap(h.points[0]);
    Point offset = kProbeOffsets[std::uniform_int_distribution<size_t>(0, std::size(kProbeOffsets) - 1)(rng_)];
    if (chance(0.3)) offset = {uniform(-120, 120), uniform(-120, 120)};
    const std::vector<Point> legs(h.points.begin() + 1, h.points.end());
    return stroke(h.points[0], legs, offset, int(uniform(10, 40)));
  }

  // The next button's centre when it is on screen.
  static std::optional<Point> nextButton(const eng::Node* n) {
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

  bool knownButton(const std::string& scene) {
    for (const KnownButtons& k : kKnown)
      if (scene == k.scene) return tap(pick(k.places));
    return tap(anywhere());
  }

  bool hostEvent() {
    static const std::vector<std::string> kHost = {
        "host interstitial on", "host interstitial off", "host icon on", "host icon off", "host overlay on",
        "host banner 90",       "host banner 0",         "host reward-loaded", "host reward-failed",
        "host reward-earned"};
    return line(pick(kHost));
  }

  bool act() {
    const std::string scene = host::ScriptDriver::runningScene();
    const auto next = nextButton(eng::Director::get().runningScene());
    bool ok = true;
    const double r = uniform(0, 1);
    if (next && r < 0.5) {
      ok = tap(*next);
    } else if (!hints_.empty() && r < 0.75) {
      ok = followHint();
    } else if (r < 0.80) {
      ok = knownButton(scene);
    } else if (r < 0.90) {
      ok = tap(anywhere());
    } else if (r < 0.95) {
      ok = stroke(anywhere(), {anywhere()}, {0, 0}, int(uniform(2, 30)));
    } else if (r < 0.97) {
      ok = line("key back");
    } else if (r < 0.98) {
      ok = line("app background") && line("wait " + std::to_string(uniform(0, 2))) && line("app foreground");
    } else {
      ok = hostEvent();
    }
    return ok && line("wait " + std::to_string(uniform(0.05, 1.2)));
  }

  host::ScriptDriver* driver_ = nullptr;
  std::mt19937 rng_;
  std::map<int, Hint> hints_;
  std::map<std::string, int> visits_;
  std::string failure_;
};

TEST(DriverMonkey, PlaysTheWholeGameWithoutFault) {
  const auto data = std::filesystem::temp_directory_path() / ("playday_monkey_" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  host::HostOptions o;
  o.headless = true;
  o.dataDir = data.string();
  o.seed = 2024;
  o.modulePath = std::string(PLAYDAY_BIN_DIR) + "/libplayday_game.so";
  // PLAYDAY_MONKEY_SECONDS plays longer or shorter runs by hand.
  const char* seconds = std::getenv("PLAYDAY_MONKEY_SECONDS");
  const double total = seconds ? std::atof(seconds) : kSimulatedSeconds;
  Monkey monkey(2024);
  double played = 0;
  int launches = 0;
  // When the monkey quits the game (the back key on the main screen), it starts it again.
  while (played < total) {
    host::ScriptDriver driver(o);
    ASSERT_EQ(driver.openError(), "");
    monkey.attach(driver);
    ++launches;
    ASSERT_TRUE(monkey.play(total - played)) << monkey.failure();
    played += eng::Director::get().time();
  }
  {
    std::string seen;
    for (const auto& [scene, n] : monkey.visits()) seen += scene + " " + std::to_string(n) + "\n";
    std::printf("monkey: %.0f s of game time in %d launches; scenes entered:\n%s", played, launches, seen.c_str());
    const std::set<std::string> kMustReach = {"LoadingScreenStart", "MainScreen", "LevelScreen", "SubLevelScreen",
                                              "Ad_Popup",           "FoodDish",   "ActivityView", "MedicalView",
                                              "SaloonView",         "DressUp",    "DanceView",    "LoadingScreen"};
    for (const std::string& scene : kMustReach) EXPECT_TRUE(monkey.visits().count(scene)) << scene << "\n" << seen;
  }
  std::filesystem::remove_all(data);
}

}  // namespace
