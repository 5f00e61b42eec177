// The tour script (tests/host/tour.script) run three times in one process the way a window runs it:
// images decoded when loaded, every frame drawn and submitted to the software backend (so each
// texture is uploaded where a window would upload it). Reported per tour: the peak resident
// memory, the worst frame and the 99th percentile of the frame's logic and draw-list time (the
// director's step and building the RenderQueue; the backend's pixel fill is left out), and the
// frames that build a scene. A table of every scene build follows (tour 1 and tour 3).
//   build/bin/bench_driver_window_tour
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/render/render_queue.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "host/headless_driver.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string tourScript() {
  std::ifstream in(std::string(PLAYDAY_SOURCE_DIR) + "/tests/host/tour.script");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Resident memory high-water mark of this process in MB; resetPeak() starts a new one.
double peakMB() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct Frame {
  double ms;
  const eng::Scene* scene;
  std::string name;
};

// Times every frame: the step since the previous frame's end plus the draw list, then submits it.
struct FrameRecorder {
  bool on = false;
  Clock::time_point stepStart;
  eng::RenderQueue queue;
  std::vector<Frame> frames;

  void endOfFrame() {
    if (!on) return;
    auto& d = eng::Director::get();
    d.render(queue);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - stepStart).count();
    eng::Scene* s = d.runningScene();
    frames.push_back({ms, s, s ? s->layerClassName() : "none"});
    if (auto* r = eng::Renderer::backend()) {
      r->beginFrame({0, 0, 0, 255});
      r->submit(queue, d.winSize());
      r->present();
    }
    stepStart = Clock::now();
  }
};

FrameRecorder& recorder() {
  static FrameRecorder* r = [] {
    auto* rec = new FrameRecorder;
    eng::Director::get().addFrameHook([rec](double) { rec->endOfFrame(); });
    return rec;
  }();
  return *r;
}

struct TourFigures {
  double peakMB = 0, worstPlayMs = 0, p99PlayMs = 0, worstBuildMs = 0;
  std::string worstPlayScene, worstBuildScene;
  std::vector<std::pair<std::string, double>> builds;  // scene built, frame time
};

// A frame right before the running scene changes is the one that built the next scene.
TourFigures summarise(const std::vector<Frame>& frames) {
  TourFigures t;
  std::vector<double> play;
  for (size_t i = 0; i < frames.size(); ++i) {
    const bool builds = i + 1 < frames.size() && frames[i + 1].scene != frames[i].scene;
    if (builds) {
      t.builds.push_back({frames[i + 1].name, frames[i].ms});
      if (frames[i].ms > t.worstBuildMs) {
        t.worstBuildMs = frames[i].ms;
        t.worstBuildScene = frames[i + 1].name;
      }
      continue;
    }
    play.push_back(frames[i].ms);
    if (frames[i].ms > t.worstPlayMs) {
      t.worstPlayMs = frames[i].ms;
      t.worstPlayScene = frames[i].name;
    }
  }
  if (!play.empty()) {
    std::sort(play.begin(), play.end());
    t.p99PlayMs = play[std::min(play.size() - 1, size_t(double(play.size()) * 0.99))];
  }
  return t;
}

void BM_WindowedTour(benchmark::State& state) {
  const std::string script = tourScript();
  const auto data = std::filesystem::temp_directory_path() / "playday_bench_window_tour";
  host::HostOptions o;
  o.headless = true;
  o.modulePath = std::string(PLAYDAY_BIN_DIR) + "/libplayday_game.so";
  o.assetDir = PLAYDAY_ASSET_DIR;
  o.dataDir = data.string();
  constexpr int kTours = 3;
  std::vector<TourFigures> tours;
  FrameRecorder& rec = recorder();
  for (auto _ : state) {
    eng::TextureCache::get().clear();
    // A small default target: the uploads are a window's, the pixel fill stays cheap.
    eng::Renderer::setBackend(eng::platform::createSoftwareRenderer(256, 192));
    for (int tour = 0; tour < kTours; ++tour) {
      std::filesystem::remove_all(data);
      resetPeak();
      host::ScriptDriver driver(o);
      eng::TextureCache::get().setDecodeOnDemand(false);
      rec.frames.clear();
      rec.on = true;
      rec.stepStart = Clock::now();
      std::istringstream in(script);
      const int rc = driver.run(in);
      rec.on = false;
      if (rc != 0) {
        state.SkipWithError("the tour failed");
        break;
      }
      TourFigures t = summarise(rec.frames);
      std::printf("tour %d ends with %zu textures cached, %.0f MB of them held outside the backend\n", tour + 1,
                  eng::TextureCache::get().size(), double(eng::TextureCache::get().heldBytes()) / 1e6);
      t.peakMB = peakMB();
      tours.push_back(std::move(t));
    }
    eng::Renderer::resetBackend();
  }
  std::filesystem::remove_all(data);
  if (tours.size() != size_t(kTours)) return;
  for (int i = 0; i < kTours; ++i) {
    const std::string n = "t" + std::to_string(i + 1) + "_";
    state.counters[n + "peak_MB"] = tours[i].peakMB;
    state.counters[n + "worst_ms"] = tours[i].worstPlayMs;
    state.counters[n + "p99_ms"] = tours[i].p99PlayMs;
    state.counters[n + "build_max_ms"] = tours[i].worstBuildMs;
  }
  std::printf("\n%-22s %14s %14s\n", "scene built", "tour 1 ms", "tour 3 ms");
  const auto& first = tours.front().builds;
  const auto& last = tours.back().builds;
  for (size_t i = 0; i < first.size(); ++i)
    std::printf("%-22s %14.2f %14.2f\n", first[i].first.c_str(), first[i].second,
                i < last.size() ? last[i].second : 0.0);
  for (int i = 0; i < kTours; ++i)
    std::printf("tour %d: peak %.0f MB, worst play frame %.2f ms (%s), p99 %.2f ms, worst build %.2f ms (%s)\n", i + 1,
                tours[i].peakMB, tours[i].worstPlayMs, tours[i].worstPlayScene.c_str(), tours[i].p99PlayMs,
                tours[i].worstBuildMs, tours[i].worstBuildScene.c_str());
}
BENCHMARK(BM_WindowedTour)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
