// The monkey: a seeded random player on the headless driver (taps, drags, rubs, back keys,
// background and foreground, host events) that also knows the menus' buttons, follows the hints
// the trace reports and takes the next button when it shows. It must not crash (the sanitizer
// build checks memory and leaks), and it must get around the whole game.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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
#include "tests/host/hint_player.h"

namespace {

using drivertest::Point;

// An hour of game time: long enough to reach every scene with the default seed (twenty minutes no
// longer are); under the sanitizer it takes about 16 s.
constexpr double kSimulatedSeconds = 60 * 60;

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

class Monkey : public drivertest::HintPlayer {
 public:
  explicit Monkey(unsigned seed) : rng_(seed) {}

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

 private:
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
  template <class T>
  const T& pick(const std::vector<T>& v) {
    return v[std::uniform_int_distribution<size_t>(0, v.size() - 1)(rng_)];
  }
  Point anywhere() { return {uniform(0, 1024), uniform(0, 768)}; }

  bool followHint() {
    auto it = hints().begin();
    std::advance(it, std::uniform_int_distribution<size_t>(0, hints().size() - 1)(rng_));
    const drivertest::SeenHint h = it->second;
    Point offset = drivertest::kProbeOffsets[std::uniform_int_distribution<size_t>(
        0, std::size(drivertest::kProbeOffsets) - 1)(rng_)];
    if (chance(0.3)) offset = {uniform(-120, 120), uniform(-120, 120)};
    return follow(h, offset, int(uniform(10, 40)), chance(0.5) ? int(uniform(5, 40)) : 0);
  }

  // The activity button whose scene the monkey has entered least.
  Point leastVisitedActivity() {
    static constexpr struct {
      Point button;
      const char* scene;
    } kActivities[] = {{{262, 485}, "DressUp"},    {{762, 150}, "FoodDish"},   {{762, 485}, "ActivityView"},
                       {{262, 150}, "MedicalView"}, {{512, 485}, "SaloonView"}, {{512, 150}, "DanceView"}};
    const auto count = [&](const char* scene) {
      const auto it = visits().find(scene);
      return it == visits().end() ? 0 : it->second;
    };
    Point best = kActivities[0].button;
    int fewest = count(kActivities[0].scene);
    for (const auto& a : kActivities) {
      if (count(a.scene) < fewest) {
        fewest = count(a.scene);
        best = a.button;
      }
    }
    return best;
  }

  bool knownButton(const std::string& scene) {
    if (scene == "LevelScreen" && chance(0.5)) return tap(leastVisitedActivity());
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

  // Bored after this long in one scene, the monkey leaves it: the back key, then yes.
  static constexpr double kBoredAfter = 75;

  bool act() {
    const std::string scene = host::ScriptDriver::runningScene();
    const double now = eng::Director::get().time();
    if (scene != scene_ || now < since_) {
      scene_ = scene;
      since_ = now;
    }
    const auto next = nextButton();
    bool ok = true;
    const double r = uniform(0, 1);
    if (now - since_ > kBoredAfter) {
      since_ = now;
      ok = line("key back") && line("wait 1") && tap({970, 584});
    } else if (next && r < 0.5) {
      ok = tap(*next);
    } else if (!hints().empty() && r < 0.75) {
      ok = followHint();
    } else if (r < 0.80) {
      ok = knownButton(scene);
    } else if (r < 0.90) {
      ok = tap(anywhere());
    } else if (r < 0.95) {
      ok = stroke(anywhere(), {anywhere()}, {0, 0}, int(uniform(2, 30)), 0);
    } else if (r < 0.97) {
      ok = line("key back");
    } else if (r < 0.98) {
      ok = line("app background") && line("wait " + std::to_string(uniform(0, 2))) && line("app foreground");
    } else {
      ok = hostEvent();
    }
    return ok && line("wait " + std::to_string(uniform(0.05, 1.2)));
  }

  std::mt19937 rng_;
  std::string scene_;
  double since_ = 0;
};

TEST(DriverMonkey, PlaysTheWholeGameWithoutFault) {
  const drivertest::ScratchFolder data("monkey");
  // PLAYDAY_MONKEY_SEED and PLAYDAY_MONKEY_SECONDS play other or longer runs by hand.
  const char* seedText = std::getenv("PLAYDAY_MONKEY_SEED");
  const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : 2024;
  const host::HostOptions o = drivertest::HeadlessOptions(data.path(), seed);
  const char* seconds = std::getenv("PLAYDAY_MONKEY_SECONDS");
  const double total = seconds ? std::atof(seconds) : kSimulatedSeconds;
  Monkey monkey(seed);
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
}

}  // namespace
