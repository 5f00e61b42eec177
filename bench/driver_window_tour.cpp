// The tour script (tests/host/tour.script) and the every-stop script (tools/imageusage/every_stop.script,
// each stop entered from the menus) run three times in one process the way a window runs them: images
// decoded when loaded, every frame drawn and submitted to the software backend (so each texture is
// uploaded where a window would upload it). Reported per tour: the peak resident memory, the worst
// play frame and the 99th percentile of a frame's logic and draw-list time (the director's step and
// building the RenderQueue; the backend's pixel fill is left out), the play frames that decoded an
// image on the main thread, and the start (the frame that launches the game and builds its first
// screen). Each play frame over 2 ms is listed with its time split, from the engine's always-on
// counters, into uploads (the backend creating textures and copying pixels into them), releases
// (the texture cache freeing released textures) and the rest (the scenes' own work), with the main
// thread's page faults and switches in the frame, and where a rest over 1 ms went; a tour's
// summary adds these up, counts the frames over 2 ms even without their texture work, gives the
// texture work of all play frames, and the uploads the submission made for draws (backend time,
// outside the frame figures). Then one table of every scene build: tour 1 (the first visit in the
// process, right after a loading screen's purge where it comes from one) and tour 3 (warm), with
// tour 1's uploads inside the build (their time, the megabytes copied and created), and one of the
// completion shows (from the completion's sound to 2 s later): their worst frame. While images are
// being prepared on the workers, frames are paced at 60 a second, as a window's would be.
//   build/bin/bench_driver_window_tour
// PLAYDAY_BENCH_TOURS=N runs N tours instead of three (tour 3's column then shows the last).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>

#include "engine/core/director.h"
#include "engine/render/render_queue.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "game/shell/globals.h"
#include "game/shell/scene_kit.h"
#include "bench/bench_driver.h"
#include "host/frame_stats.h"
#include "host/headless_driver.h"
#include "host/trace_writer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kScripts[] = {"tests/host/tour.script", "tools/imageusage/every_stop.script"};
constexpr const char* kCompletionSound = "Level Complete particle.mp3";
constexpr size_t kCompletionFrames = 120;  // 2 s at 60 frames a second
constexpr double kFrameGoalMs = 2.0;
constexpr double kLargeRestMs = 1.0;  // a frame over the goal with more rest than this has it split
constexpr std::chrono::microseconds kFrame(16667);


// The texture work inside a frame's timed part, from the engine's always-on counters: uploads
// (the backend creating textures and copying pixels into them, wherever the step asked for it)
// and the texture cache freeing released textures.
struct TextureWork {
  double uploadMs = 0, createMs = 0, copyMs = 0, releaseMs = 0;
  uint64_t uploadBytes = 0, releasedBytes = 0;  // copied into textures; of textures freed
  uint64_t createdBytes = 0;                    // of textures created
  double cacheUploadingMs = 0;  // the cache's upload step: the backend's uploads and taking prepared images
};

struct WorkCounters {
  eng::UploadTally uploads;
  eng::TextureCache::FrameWork cache;
  static WorkCounters now() { return {eng::texturesUploadedOnThisThread(), eng::TextureCache::get().frameWork()}; }
  TextureWork since(const WorkCounters& b) const {
    return {uploads.ms - b.uploads.ms,
            uploads.createMs - b.uploads.createMs,
            uploads.copyMs - b.uploads.copyMs,
            cache.releaseMs - b.cache.releaseMs,
            uploads.bytes - b.uploads.bytes,
            cache.releasedBytes - b.cache.releasedBytes,
            uploads.createdBytes - b.uploads.createdBytes,
            cache.uploadMs - b.cache.uploadMs};
  }
};

// Where the rest of a frame went, from the director's and the scheduler's always-on counters, and
// what the kernel did to the main thread meanwhile (getrusage of the thread): page faults and the
// times it was switched out (involuntarily: preempted; voluntarily: it waited, on a lock or a file).
struct StepWork {
  double queueMs = 0, sceneMs = 0, actionsMs = 0, updatesMs = 0, timersMs = 0, hooksMs = 0, teardownMs = 0;
  double drawListMs = 0;    // building the draw list (measured by the recorder)
  double cacheHookMs = 0;   // the texture cache's frame hook, part of hooksMs (measured by the recorder)
  long minorFaults = 0, majorFaults = 0, preempted = 0, waited = 0;
  double stepMs() const { return queueMs + sceneMs + actionsMs + updatesMs + timersMs + hooksMs + teardownMs; }
};

struct StepCounters {
  eng::Director::StepTimes step;
  eng::Scheduler::TickTimes tick;
  rusage usage{};
  static StepCounters now() {
    StepCounters c{eng::Director::get().stepTimes(), eng::Director::get().scheduler().tickTimes(), {}};
    getrusage(RUSAGE_THREAD, &c.usage);
    return c;
  }
  StepWork since(const StepCounters& b) const {
    StepWork w;
    w.queueMs = step.queueMs - b.step.queueMs;
    w.sceneMs = step.sceneMs - b.step.sceneMs;
    w.actionsMs = tick.actionsMs - b.tick.actionsMs;
    w.updatesMs = tick.updatesMs - b.tick.updatesMs;
    w.timersMs = tick.timersMs - b.tick.timersMs;
    w.hooksMs = step.hooksMs - b.step.hooksMs;
    w.teardownMs = step.teardownMs - b.step.teardownMs;
    w.minorFaults = usage.ru_minflt - b.usage.ru_minflt;
    w.majorFaults = usage.ru_majflt - b.usage.ru_majflt;
    w.preempted = usage.ru_nivcsw - b.usage.ru_nivcsw;
    w.waited = usage.ru_nvcsw - b.usage.ru_nvcsw;
    return w;
  }
};

// The kinds of trace events of a frame ("sound play", "scene replace", "setting"...), each with
// how many times it came.
using TracedEvents = std::vector<std::pair<std::string, int>>;

std::string describe(const TracedEvents& events) {
  std::string out;
  for (const auto& [what, n] : events) {
    if (!out.empty()) out += ", ";
    out += what;
    if (n > 1) out += " x" + std::to_string(n);
  }
  return out.empty() ? "none" : out;
}

struct Frame {
  double ms;
  const eng::Scene* scene;
  std::string name;  // the scene's layer class, with its stop for a mini-game
  uint64_t decodes;  // images decoded on the main thread in this frame
  bool completion;   // the completion's sound played in this frame
  bool buildsNext;   // a replacement made in this frame switches in at the start of the next
  TextureWork work;
  double drawUploadMs;  // uploads the submission made (backend time, outside `ms`)
  StepWork step;
  TracedEvents events;  // what the trace saw in the frame (scene changes, sounds, settings, hints)
};

bool traced(const Frame& f, const char* what) {
  return std::any_of(f.events.begin(), f.events.end(), [&](const auto& e) { return e.first == what; });
}

std::string sceneLabel(const eng::Scene* s) {
  if (!s) return "none";
  std::string name = s->layerClassName();
  const bool miniGame = !s->children().empty() && s->children().front()->tag() == scenekit::kMiniGameLayerTag;
  if (!miniGame) return name;
  char stop[32];
  std::snprintf(stop, sizeof stop, " %d.%d", LEVEL_NO, RSCENENO);
  return name + stop;
}

// Times every frame: the step since the previous frame's end plus the draw list, then submits it.
struct FrameRecorder {
  bool on = false;
  bool completionDue = false;
  Clock::time_point stepStart, frameStart;
  uint64_t decodesBefore = 0;
  WorkCounters workBefore;
  StepCounters stepBefore;
  double ownHookMs = 0;  // this hook's last call, which the director counts in the next frame's hooks
  Clock::time_point cacheHookStart;  // stamped by a hook of ours right before the texture cache's
  TracedEvents events;
  eng::RenderQueue queue;
  std::vector<Frame> frames;

  void start() {
    frames.clear();
    on = true;
    completionDue = false;
    events.clear();
    ownHookMs = 0;
    beginFrame();
  }
  void beginFrame() {
    decodesBefore = eng::imagesDecodedOnThisThread();
    workBefore = WorkCounters::now();
    stepBefore = StepCounters::now();
    stepStart = frameStart = Clock::now();
  }
  void traced(const host::TraceEvent& e) {
    if (!on) return;
    std::string what = e.value("ev", "");
    if (auto op = e.find("op"); op != e.end() && op->is_string()) what.append(" ").append(op->get_ref<const std::string&>());
    if (what == "sound play" && e.value("file", "") == kCompletionSound) completionDue = true;
    auto seen = std::find_if(events.begin(), events.end(), [&](const auto& k) { return k.first == what; });
    if (seen == events.end())
      events.emplace_back(std::move(what), 1);
    else
      ++seen->second;
  }
  void endOfFrame() {
    if (!on) return;
    auto& d = eng::Director::get();
    const Clock::time_point drawStart = Clock::now();
    const Clock::time_point hookStart = drawStart;
    d.render(queue);
    const Clock::time_point end = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(end - stepStart).count();
    const uint64_t decodes = eng::imagesDecodedOnThisThread();
    const WorkCounters built = WorkCounters::now();
    StepWork step = StepCounters::now().since(stepBefore);
    step.drawListMs = std::chrono::duration<double, std::milli>(end - drawStart).count();
    step.hooksMs -= ownHookMs;
    step.cacheHookMs = std::chrono::duration<double, std::milli>(hookStart - cacheHookStart).count();
    eng::Scene* s = d.runningScene();
    frames.push_back({ms, s, sceneLabel(s), decodes - decodesBefore, completionDue, d.hasPendingScene(),
                      built.since(workBefore), 0, step, std::move(events)});
    events.clear();
    completionDue = false;
    if (auto* r = eng::Renderer::backend()) {
      r->beginFrame({0, 0, 0, 255});
      r->submit(queue, d.winSize());
      r->present();
    }
    frames.back().drawUploadMs = eng::texturesUploadedOnThisThread().ms - built.uploads.ms;
    // The driver steps as fast as it can; a window shows a frame every 1/60 s, which is the time
    // the workers have to prepare images between frames. Frames are paced so while they work.
    if (eng::TextureCache::get().preparing() > 0) std::this_thread::sleep_until(frameStart + kFrame);
    beginFrame();
    ownHookMs = std::chrono::duration<double, std::milli>(Clock::now() - hookStart).count();
  }
};

FrameRecorder& recorder() {
  static FrameRecorder* r = [] {
    auto* rec = new FrameRecorder;
    // The texture cache's frame hook first: its work is timed in the frame that did it, between
    // a stamp of ours and the recorder.
    eng::Director::get().addFrameHook([rec](double) { rec->cacheHookStart = Clock::now(); });
    eng::TextureCache::get();
    eng::Director::get().addFrameHook([rec](double) { rec->endOfFrame(); });
    return rec;
  }();
  return *r;
}

struct Build {
  std::string scene, from;
  double ms;
  uint64_t decodes;
  TextureWork work;
};
struct Completion {
  std::string scene;
  double worstMs;
};

// Where the time of the play frames over the goal went.
struct OverGoal {
  double ms = 0, uploadMs = 0, releaseMs = 0;
  size_t overWithoutTextureWork = 0;  // over the goal even without their uploads and releases
  size_t largeRest = 0, largeRestPreempted = 0;  // rest over kLargeRestMs; of them, preempted
  double worstUploadMs = 0, worstReleaseMs = 0, worstRestMs = 0;
  size_t drawUploadFrames = 0;  // play frames whose submission uploaded something
  double drawUploadMs = 0, worstDrawUploadMs = 0;
};

// The texture work of all play frames.
struct PlayWork {
  TextureWork sum;
  size_t framesUploading = 0;
  void add(const TextureWork& w) {
    sum.uploadMs += w.uploadMs;
    sum.createMs += w.createMs;
    sum.copyMs += w.copyMs;
    sum.releaseMs += w.releaseMs;
    sum.uploadBytes += w.uploadBytes;
    sum.releasedBytes += w.releasedBytes;
    sum.createdBytes += w.createdBytes;
    if (w.uploadMs > 0) ++framesUploading;
  }
};

struct TourFigures {
  double peakMB = 0, worstPlayMs = 0, p99PlayMs = 0, worstBuildMs = 0, startMs = 0;
  size_t playFramesOverGoal = 0, playFramesDecoding = 0;
  OverGoal over;
  PlayWork work;
  uint64_t playDecodes = 0;
  double teardownMs = 0, worstTeardownMs = 0;  // destroying removed nodes, all frames
  std::string worstPlayScene, worstBuildScene, worstTeardownScene;
  std::vector<Build> builds;
  std::vector<Completion> completions;
  std::vector<double> play;
};

// One play frame over the goal: its texture work and rest, what the kernel did to the thread, and
// where a large rest went (the parts include any texture work done in them: the texture cache's
// uploads and releases are in the frame hooks).
void printOverGoal(const Frame& f, size_t index, const char* script, double rest) {
  const TextureWork& w = f.work;
  const StepWork& s = f.step;
  std::printf(
      "  play frame %zu of %s (%s): %.2f ms = uploads %.2f (create %.2f, copy %.2f of %.1f MB) + releases %.2f (%.1f "
      "MB) + rest %.2f; %llu images decoded; %ld minor faults, %ld major, preempted %ld, waited %ld\n",
      index, f.name.c_str(), script, f.ms, w.uploadMs, w.createMs, w.copyMs, double(w.uploadBytes) / 1e6,
      w.releaseMs, double(w.releasedBytes) / 1e6, rest, static_cast<unsigned long long>(f.decodes), s.minorFaults,
      s.majorFaults, s.preempted, s.waited);
  if (rest <= kLargeRestMs) return;
  std::printf(
      "    in: input and driver %.2f, main-thread queue %.2f, scene switch %.2f, actions %.2f, updates %.2f, timers "
      "%.2f, frame hooks %.2f (the texture cache's %.2f: uploading %.2f, releasing %.2f, else %.2f), teardown %.2f, "
      "draw list %.2f; traced: %s\n",
      f.ms - s.stepMs() - s.drawListMs, s.queueMs, s.sceneMs, s.actionsMs, s.updatesMs, s.timersMs, s.hooksMs,
      s.cacheHookMs, w.cacheUploadingMs, w.releaseMs, s.cacheHookMs - w.cacheUploadingMs - w.releaseMs, s.teardownMs,
      s.drawListMs, describe(f.events).c_str());
}

// Adds one script run's frames. The first frame launches the game (and builds its first screen); a
// frame right before the running scene changes is the one that built the next scene.
void summarise(const std::vector<Frame>& frames, const char* script, TourFigures& t) {
  if (frames.empty()) return;
  t.startMs = std::max(t.startMs, frames.front().ms);
  for (size_t i = 1; i < frames.size(); ++i) {
    const Frame& f = frames[i];
    t.teardownMs += f.step.teardownMs;
    if (f.step.teardownMs > t.worstTeardownMs) {
      t.worstTeardownMs = f.step.teardownMs;
      t.worstTeardownScene = f.name;
    }
    if (f.completion) {
      Completion c{f.name, 0};
      for (size_t j = i; j < frames.size() && j < i + kCompletionFrames && frames[j].scene == f.scene; ++j)
        c.worstMs = std::max(c.worstMs, frames[j].ms);
      t.completions.push_back(c);
    }
    // A scene made by the frame's actions or timers switches in at the start of the next frame;
    // one made by a tap (before the frame's step), or pushed, is made and shown in the same
    // frame. A pop makes nothing.
    const bool buildsHere = !frames[i - 1].buildsNext && (traced(f, "scene replace") || traced(f, "scene push"));
    if ((f.buildsNext && i + 1 < frames.size()) || buildsHere) {
      const Frame& built = buildsHere ? f : frames[i + 1];
      const Frame& from = buildsHere ? frames[i - 1] : f;
      t.builds.push_back({built.name, from.name, f.ms, f.decodes, f.work});
      if (f.ms > t.worstBuildMs) {
        t.worstBuildMs = f.ms;
        t.worstBuildScene = built.name;
      }
      continue;
    }
    t.play.push_back(f.ms);
    t.playDecodes += f.decodes;
    if (f.decodes > 0) ++t.playFramesDecoding;
    OverGoal& o = t.over;
    if (f.drawUploadMs > 0.001) {
      ++o.drawUploadFrames;
      o.drawUploadMs += f.drawUploadMs;
      o.worstDrawUploadMs = std::max(o.worstDrawUploadMs, f.drawUploadMs);
    }
    const TextureWork& w = f.work;
    t.work.add(w);
    const double rest = f.ms - w.uploadMs - w.releaseMs;
    o.worstUploadMs = std::max(o.worstUploadMs, w.uploadMs);
    o.worstReleaseMs = std::max(o.worstReleaseMs, w.releaseMs);
    o.worstRestMs = std::max(o.worstRestMs, rest);
    if (f.ms > kFrameGoalMs) {
      ++t.playFramesOverGoal;
      o.ms += f.ms;
      o.uploadMs += w.uploadMs;
      o.releaseMs += w.releaseMs;
      if (rest > kFrameGoalMs) ++o.overWithoutTextureWork;
      if (rest > kLargeRestMs) {
        ++o.largeRest;
        if (f.step.preempted > 0) ++o.largeRestPreempted;
      }
      printOverGoal(f, i, script, rest);
    }
    if (f.ms > t.worstPlayMs) {
      t.worstPlayMs = f.ms;
      t.worstPlayScene = f.name;
    }
  }
}

void finishPlay(TourFigures& t) {
  if (t.play.empty()) return;
  std::sort(t.play.begin(), t.play.end());
  t.p99PlayMs = t.play[std::min(t.play.size() - 1, size_t(double(t.play.size()) * 0.99))];
}

void printTables(const std::vector<TourFigures>& tours) {
  const TourFigures& first = tours.front();
  const TourFigures& last = tours.back();
  // The build's uploads: their time, and the megabytes of pixels copied into textures and of
  // textures created, which tell the work left to the build from the machine's load.
  std::printf("\n%-22s %-22s %12s %12s %12s %12s %12s %12s\n", "scene built", "from", "tour 1 ms", "tour 3 ms",
              "t1 decodes", "t1 upload ms", "t1 copied MB", "t1 created MB");
  for (size_t i = 0; i < first.builds.size(); ++i) {
    const Build& b = first.builds[i];
    std::printf("%-22s %-22s %12.2f %12.2f %12llu %12.2f %12.1f %12.1f\n", b.scene.c_str(), b.from.c_str(), b.ms,
                i < last.builds.size() ? last.builds[i].ms : 0.0, static_cast<unsigned long long>(b.decodes),
                b.work.uploadMs, double(b.work.uploadBytes) / 1e6, double(b.work.createdBytes) / 1e6);
  }
  std::printf("\n%-22s %12s %12s\n", "completion of", "tour 1 ms", "tour 3 ms");
  for (size_t i = 0; i < first.completions.size(); ++i)
    std::printf("%-22s %12.2f %12.2f\n", first.completions[i].scene.c_str(), first.completions[i].worstMs,
                i < last.completions.size() ? last.completions[i].worstMs : 0.0);
  std::printf("\n");
  for (size_t i = 0; i < tours.size(); ++i) {
    const TourFigures& t = tours[i];
    std::printf(
        "tour %zu: peak %.0f MB, start %.1f ms, worst play frame %.2f ms (%s), p99 %.2f ms, play frames over %.0f ms: "
        "%zu, play frames decoding: %zu (%llu images), worst build %.2f ms (%s)\n",
        i + 1, t.peakMB, t.startMs, t.worstPlayMs, t.worstPlayScene.c_str(), t.p99PlayMs, kFrameGoalMs,
        t.playFramesOverGoal, t.playFramesDecoding, static_cast<unsigned long long>(t.playDecodes), t.worstBuildMs,
        t.worstBuildScene.c_str());
    const OverGoal& o = t.over;
    std::printf(
        "  over %.0f ms: %.1f ms in all = uploads %.1f + releases %.1f + rest %.1f; %zu over without uploads and "
        "releases; %zu with a rest over %.0f ms (%zu of them preempted); worst in a play frame: uploads %.2f ms, "
        "releases %.2f ms, rest %.2f ms; uploads by draws (backend time, not in the frame figures): %zu frames, %.1f "
        "ms, worst %.2f ms\n",
        kFrameGoalMs, o.ms, o.uploadMs, o.releaseMs, o.ms - o.uploadMs - o.releaseMs, o.overWithoutTextureWork,
        o.largeRest, kLargeRestMs, o.largeRestPreempted, o.worstUploadMs, o.worstReleaseMs, o.worstRestMs,
        o.drawUploadFrames, o.drawUploadMs, o.worstDrawUploadMs);
    std::printf("  destroying removed nodes (replaced scenes included): %.1f ms in all, worst frame %.2f ms (%s)\n",
                t.teardownMs, t.worstTeardownMs, t.worstTeardownScene.c_str());
    const TextureWork& w = t.work.sum;
    std::printf(
        "  all play frames: uploads %.1f ms in %zu frames (create %.1f ms, copy %.1f ms of %.0f MB), releases %.1f ms "
        "(%.0f MB)\n",
        w.uploadMs, t.work.framesUploading, w.createMs, w.copyMs, double(w.uploadBytes) / 1e6, w.releaseMs,
        double(w.releasedBytes) / 1e6);
  }
}

void BM_WindowedTour(benchmark::State& state) {
  const host::HostOptions o = benchdriver::headlessOptions("playday_bench_window_tour");
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // the figures between the log lines, in order
  const char* toursEnv = std::getenv("PLAYDAY_BENCH_TOURS");
  const int tourCount =toursEnv && std::atoi(toursEnv) > 0 ? std::atoi(toursEnv) : 3;
  std::vector<TourFigures> tours;
  FrameRecorder& rec = recorder();
  for (auto _ : state) {
    eng::TextureCache::get().clear();
    // A small default target: the uploads are a window's, the pixel fill stays cheap.
    eng::Renderer::setBackend(eng::platform::createSoftwareRenderer(256, 192));
    for (int tour = 0; tour < tourCount && !state.error_occurred(); ++tour) {
      host::resetPeakResident();
      TourFigures t;
      const eng::UploadTally tallyBefore = eng::texturesUploadedOnThisThread();
      std::printf("tour %d\n", tour + 1);
      for (const char* script : kScripts) {
        std::filesystem::remove_all(o.dataDir);
        host::ScriptDriver driver(o);
        eng::TextureCache::get().setDecodeOnDemand(false);
        driver.trace().addListener([&rec](const host::TraceEvent& e) { rec.traced(e); });
        rec.start();
        std::istringstream in(benchdriver::readScript(script));
        const int rc = driver.run(in);
        rec.on = false;
        if (rc != 0) {
          state.SkipWithError((std::string("the script failed: ") + script).c_str());
          break;
        }
        summarise(rec.frames, script == kScripts[0] ? "tour" : "every stop", t);
      }
      finishPlay(t);
      std::printf("tour %d ends with %zu textures cached, %.0f MB of them held outside the backend\n", tour + 1,
                  eng::TextureCache::get().size(), double(eng::TextureCache::get().heldBytes()) / 1e6);
      const eng::UploadTally tally = eng::texturesUploadedOnThisThread();
      std::printf("tour %d created %llu textures (%.0f MB) in %.1f ms; %llu tiles reused a released one\n", tour + 1,
                  static_cast<unsigned long long>(tally.count - tallyBefore.count),
                  double(tally.createdBytes - tallyBefore.createdBytes) / 1e6, tally.createMs - tallyBefore.createMs,
                  static_cast<unsigned long long>(tally.reused - tallyBefore.reused));
      t.peakMB = host::peakResidentMB();
      tours.push_back(std::move(t));
    }
    eng::Renderer::resetBackend();
  }
  std::filesystem::remove_all(o.dataDir);
  if (tours.size() != size_t(tourCount)) return;
  for (int i = 0; i < tourCount; ++i) {
    const std::string n = "t" + std::to_string(i + 1) + "_";
    state.counters[n + "peak_MB"] = tours[i].peakMB;
    state.counters[n + "worst_ms"] = tours[i].worstPlayMs;
    state.counters[n + "p99_ms"] = tours[i].p99PlayMs;
    state.counters[n + "build_max_ms"] = tours[i].worstBuildMs;
    state.counters[n + "play_decodes"] = double(tours[i].playDecodes);
    state.counters[n + "over_2ms"] = double(tours[i].playFramesOverGoal);
  }
  printTables(tours);
}
BENCHMARK(BM_WindowedTour)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
