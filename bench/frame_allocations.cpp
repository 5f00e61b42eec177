// Heap allocations per frame in steady play, over every scene the tour script (tests/host/tour.script)
// builds. The script runs on the headless driver; after each `until scene` that reaches a new scene
// the run lets it settle for 2 s and then plays 3 s without input ("idle"), and the frames of the
// script's drags, from 0.25 s into each drag, are counted as "drag"; the script's waits from 1 s
// after an input are "play". The tour's stops the script does not enter (most sub-levels of cooking
// and the salon) are then built through the loading screen, as a next button does, and played idle. Every frame includes building
// the draw list (as a window does). Allocations are counted by replacing the global operator new in
// this program only, on the main thread only; malloc calls of C libraries are not counted.
//   build/bin/bench_frame_allocations
// PLAYDAY_ALLOC_STACKS=N also prints the N call stacks that allocated most often in counted frames.
// PLAYDAY_ALLOC_FRAMES=N lists every counted frame that allocated, with N frames of its first call stack.
#include <benchmark/benchmark.h>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/headless.h"
#include "engine/render/render_queue.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "game/menus/loading_screen.h"
#include "game/shell/globals.h"
#include "game/shell/host_call.h"
#include "game/shell/tour.h"
#include "game/shell/trace_entry.h"
#include "host/driver_script.h"
#include "bench/bench_driver.h"
#include "host/headless_driver.h"

namespace {

// ---- counting allocator ----

struct AllocCounts {
  unsigned long long calls = 0, bytes = 0;
};

constexpr int kStackDepth = 24;
struct Stack {
  void* pcs[kStackDepth];
  int depth;
};
constexpr size_t kMaxStacks = 200000;

thread_local bool tCounting = false;  // set on the main thread only
AllocCounts gCounts;
bool gRecordStacks = false;
bool gInCountedFrame = false;
Stack* gStacks = nullptr;
size_t gStackCount = 0;

void count(size_t n) {
  if (!tCounting) return;
  ++gCounts.calls;
  gCounts.bytes += n;
  if (gRecordStacks && gInCountedFrame && gStackCount < kMaxStacks) {
    tCounting = false;  // backtrace may allocate the first time
    Stack& s = gStacks[gStackCount++];
    s.depth = backtrace(s.pcs, kStackDepth);
    tCounting = true;
  }
}

void* allocate(size_t n) {
  count(n);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

void* allocateAligned(size_t n, std::align_val_t a) {
  count(n);
  const size_t align = static_cast<size_t>(a);
  if (void* p = std::aligned_alloc(align, (std::max<size_t>(n, 1) + align - 1) / align * align)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(size_t n) { return allocate(n); }
void* operator new[](size_t n) { return allocate(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept {
  count(n);
  return std::malloc(n ? n : 1);
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
  count(n);
  return std::malloc(n ? n : 1);
}
void* operator new(size_t n, std::align_val_t a) { return allocateAligned(n, a); }
void* operator new[](size_t n, std::align_val_t a) { return allocateAligned(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

// What the host does with a call is the host's own (the driver records and traces it): the game's
// side of a host call is counted, the host's is not.
class UncountedHost : public hostcall::HostCalls {
 public:
  hostcall::HostCalls* inner = nullptr;
  hostcall::MethodId findStaticMethod(std::string_view classPath, std::string_view method,
                                      std::string_view signature) override {
    Uncounted u;
    return inner->findStaticMethod(classPath, method, signature);
  }
  hostcall::Value callStatic(hostcall::MethodId method, const hostcall::Args& args) override {
    Uncounted u;
    return inner->callStatic(method, args);
  }

 private:
  struct Uncounted {
    bool was = tCounting;
    Uncounted() { tCounting = false; }
    ~Uncounted() { tCounting = was; }
  };
};

// Puts `wrapper` between the game and the host the driver installed.
void wrapHost(UncountedHost& wrapper) {
  hostcall::HostCalls* host = hostcall::installed();
  if (!host || host == &wrapper) return;
  wrapper.inner = host;
  hostcall::install(&wrapper);
}


enum class Phase { Other, Settle, Idle, Drag, Play, Tap };

constexpr double kSettleSeconds = 2.0;
constexpr double kIdleSeconds = 15.0;
constexpr double kDragLeadSeconds = 0.25;
constexpr double kAfterInputSeconds = 1.0;

struct FrameCount {
  const eng::Scene* scene;
  int visit;  // index of the scene entry the frame belongs to
  Phase phase;
  AllocCounts counts;
  size_t stackBegin, stackEnd;  // the call stacks recorded in this frame
  bool counted = false;         // in the table
};

// Counts every frame from the end of the previous one (so input handled between frames counts in
// the frame that follows), building the draw list at the end of each.
struct FrameCounter {
  bool on = false;
  bool submit = false;  // also to the installed backend
  Phase phase = Phase::Other;
  int visit = -1;
  AllocCounts start;
  size_t stackStart = 0;
  eng::RenderQueue queue;
  std::vector<FrameCount> frames;

  void endOfFrame() {
    if (!on) return;
    eng::Director& d = eng::Director::get();
    d.render(queue);
    if (eng::Renderer* r = submit ? eng::Renderer::backend() : nullptr) {
      r->beginFrame({0, 0, 0, 255});
      r->submit(queue, d.winSize());
      r->present();
    }
    const AllocCounts now = gCounts;
    frames.push_back(
        {d.runningScene(), visit, phase, {now.calls - start.calls, now.bytes - start.bytes}, stackStart, gStackCount});
    startFrame(phase);
  }
  // The next frame counts from here, in `p`.
  void startFrame(Phase p) {
    phase = p;
    gInCountedFrame = p != Phase::Other && p != Phase::Settle;
    start = gCounts;
    stackStart = gStackCount;
  }
};

FrameCounter& counter() {
  static FrameCounter* c = [] {
    auto* fc = new FrameCounter;
    fc->frames.reserve(200000);
    eng::Director::get().addFrameHook([fc](double) { fc->endOfFrame(); });
    return fc;
  }();
  return *c;
}

long framesOf(double seconds) { return std::max(1L, std::lround(seconds / eng::HeadlessRuntime::kStep)); }

// The scene entered: settles, then plays without input until the idle time is over or the scene
// changes.
void playIdle(FrameCounter& fc, eng::HeadlessRuntime& rt) {
  eng::Director& d = eng::Director::get();
  const eng::Scene* scene = d.runningScene();
  const long settle = framesOf(kSettleSeconds), total = settle + framesOf(kIdleSeconds);
  for (long i = 0; i < total && d.runningScene() == scene; ++i) {
    fc.startFrame(i < settle ? Phase::Settle : Phase::Idle);
    rt.step();
  }
  fc.startFrame(Phase::Other);
}

// The driver's drag, with the frames after its first quarter second counted as steady dragging.
void playDrag(FrameCounter& fc, eng::HeadlessRuntime& rt, const host::ScriptCommand& c) {
  const eng::Vec2 from(float(c.numbers[0]), float(c.numbers[1])), to(float(c.numbers[2]), float(c.numbers[3]));
  const long frames = framesOf(c.numbers[4]), lead = framesOf(kDragLeadSeconds);
  fc.startFrame(Phase::Other);
  rt.touchDown(from);
  for (long i = 1; i <= frames; ++i) {
    rt.step();
    fc.startFrame(i >= lead && i < frames ? Phase::Drag : Phase::Other);
    rt.touchMove(from + (to - from) * (static_cast<float>(i) / frames));
  }
  fc.startFrame(Phase::Other);
  rt.touchUp(to);
}

struct Visit {
  std::string name;
};

// A new scene entered: a row of its own, then steady play without input.
void enterVisit(FrameCounter& fc, eng::HeadlessRuntime& rt, std::vector<Visit>& visits) {
  eng::Scene* s = eng::Director::get().runningScene();
  fc.visit = int(visits.size());
  char stop[32];
  std::snprintf(stop, sizeof stop, " (%d/%d)", LEVEL_NO, RSCENENO);
  visits.push_back({s->layerClassName() + stop});
  playIdle(fc, rt);
}

bool isMiniGame(tour::Activity a) {
  return a != tour::Activity::MainScreen && a != tour::Activity::ActivitySelection;
}

// A menu screen shows while LEVEL_NO already names the activity chosen.
bool isMenu(const std::string& scene) {
  for (const char* m : {"LoadingScreenStart", "MainScreen", "LevelScreen", "SubLevelScreen", "Ad_Popup", "LoadingScreen"})
    if (scene == m) return true;
  return false;
}

// The script's wait: frames from a second after the last input on count as "play" (what a tap
// started, a dance, a reaction; one-off bursts included).
void playWait(FrameCounter& fc, eng::HeadlessRuntime& rt, double seconds, double lastInput) {
  const long frames = std::lround(seconds / eng::HeadlessRuntime::kStep);
  for (long i = 0; i < frames; ++i) {
    fc.startFrame(rt.time() - lastInput >= kAfterInputSeconds ? Phase::Play : Phase::Other);
    rt.step();
  }
  fc.startFrame(Phase::Other);
}

const char* phaseName(Phase p) {
  switch (p) {
    case Phase::Idle: return "idle";
    case Phase::Drag: return "drag";
    case Phase::Play: return "play";
    case Phase::Tap: return "tap";
    case Phase::Other:
    case Phase::Settle: break;
  }
  return "";
}

// The driver's tap (down, a frame, up), the release counted in the frame it follows.
void playTap(FrameCounter& fc, eng::HeadlessRuntime& rt, const host::ScriptCommand& c) {
  const eng::Vec2 at(float(c.numbers[0]), float(c.numbers[1]));
  fc.startFrame(Phase::Tap);
  rt.touchDown(at);
  rt.step();
  rt.touchUp(at);
  FrameCount& f = fc.frames.back();
  f.counts.calls += gCounts.calls - fc.start.calls;
  f.counts.bytes += gCounts.bytes - fc.start.bytes;
  f.stackEnd = gStackCount;
  fc.startFrame(Phase::Other);
}

bool isInput(host::ScriptOp op) {
  using host::ScriptOp;
  return op == ScriptOp::Tap || op == ScriptOp::Down || op == ScriptOp::Move || op == ScriptOp::Up ||
         op == ScriptOp::Drag || op == ScriptOp::KeyBack;
}

struct Row {
  int visit;
  Phase kind;
  std::string scene;
  const char* phase;
  long frames = 0, withAllocs = 0;
  unsigned long long maxCalls = 0, calls = 0, bytes = 0;
};

// One row per scene entry and phase; the frames around a scene change (the one that builds the next
// scene and the one that enters it) are left out.
std::vector<Row> summarise(std::vector<FrameCount>& frames, const std::vector<Visit>& visits) {
  std::map<std::pair<int, Phase>, Row> rows;
  for (size_t i = 0; i < frames.size(); ++i) {
    FrameCount& f = frames[i];
    if (f.visit < 0 || f.phase == Phase::Other || f.phase == Phase::Settle) continue;
    if (i + 1 < frames.size() && frames[i + 1].scene != f.scene) continue;
    if (i > 0 && frames[i - 1].scene != f.scene) continue;  // the new scene's entry
    f.counted = true;
    Row& r = rows[{f.visit, f.phase}];
    r.visit = f.visit;
    r.kind = f.phase;
    r.scene = visits[size_t(f.visit)].name;
    r.phase = phaseName(f.phase);
    ++r.frames;
    r.withAllocs += f.counts.calls > 0;
    r.maxCalls = std::max(r.maxCalls, f.counts.calls);
    r.calls += f.counts.calls;
    r.bytes += f.counts.bytes;
  }
  std::vector<Row> out;
  for (auto& [key, row] : rows) out.push_back(row);
  return out;
}

std::string symbolName(void* pc) {
  Dl_info info{};
  if (!dladdr(pc, &info)) return "?";
  const char* lib = info.dli_fname ? std::strrchr(info.dli_fname, '/') : nullptr;
  std::string where = lib ? lib + 1 : "?";
  if (info.dli_sname) {
    int status = 0;
    char* d = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
    std::string name = status == 0 && d ? d : info.dli_sname;
    std::free(d);
    if (name.size() > 160) name = name.substr(0, 160) + "...";
    return name + " [" + where + "]";
  }
  char off[32];
  std::snprintf(off, sizeof off, "+0x%lx", static_cast<unsigned long>(static_cast<char*>(pc) -
                                                                       static_cast<char*>(info.dli_fbase)));
  return where + off;
}

// The most frequent call stacks of the allocations in each row's frames.
void printStacks(const std::vector<FrameCount>& frames, const std::vector<Row>& rows, size_t top) {
  for (const Row& row : rows) {
    std::map<std::vector<void*>, size_t> byStack;
    for (const FrameCount& f : frames) {
      if (!f.counted || f.visit != row.visit || f.phase != row.kind) continue;
      for (size_t i = f.stackBegin; i < f.stackEnd; ++i)
        byStack[std::vector<void*>(gStacks[i].pcs + 1, gStacks[i].pcs + std::max(1, gStacks[i].depth))]++;
    }
    if (byStack.empty()) continue;
    std::vector<std::pair<size_t, const std::vector<void*>*>> sorted;
    for (const auto& [stack, n] : byStack) sorted.push_back({n, &stack});
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::printf("\n==== %s %s: %llu allocations, %zu distinct stacks\n", row.scene.c_str(), row.phase, row.calls,
                byStack.size());
    for (size_t i = 0; i < std::min(top, sorted.size()); ++i) {
      std::printf("\n#%zu: %zu allocations\n", i + 1, sorted[i].first);
      for (void* pc : *sorted[i].second) std::printf("    %s\n", symbolName(pc).c_str());
    }
  }
}

// Every counted frame that allocated, in order: its row, its time in the run and the call stack of
// its first allocation (PLAYDAY_ALLOC_FRAMES=N: N frames of that stack), to tell a one-off event
// from work repeated in steady play.
void printFrames(const std::vector<FrameCount>& frames, const std::vector<Visit>& visits, size_t depth) {
  for (size_t i = 0; i < frames.size(); ++i) {
    const FrameCount& f = frames[i];
    if (!f.counted || f.counts.calls == 0) continue;
    std::printf("\n---- frame %zu (%.2f s), %s %s: %llu allocations\n", i, double(i) * eng::HeadlessRuntime::kStep,
                visits[size_t(f.visit)].name.c_str(), phaseName(f.phase), f.counts.calls);
    if (f.stackBegin >= f.stackEnd) continue;
    const Stack& st = gStacks[f.stackBegin];
    for (int k = 1; k < std::min(st.depth, int(depth) + 1); ++k) std::printf("    %s\n", symbolName(st.pcs[k]).c_str());
  }
}

void BM_FrameAllocations(benchmark::State& state) {
  const std::string script = benchdriver::tourScript();
  const host::HostOptions o = benchdriver::headlessOptions("playday_bench_frame_allocations");
  FrameCounter& fc = counter();
  const char* framesDepth = std::getenv("PLAYDAY_ALLOC_FRAMES");
  if (const char* top = std::getenv("PLAYDAY_ALLOC_STACKS"); (top || framesDepth) && !gStacks) {
    gStacks = static_cast<Stack*>(std::malloc(sizeof(Stack) * kMaxStacks));
    void* warm[4];
    backtrace(warm, 4);
    gRecordStacks = gStacks != nullptr;
  }
  std::vector<Row> rows;
  std::vector<Visit> visits;
  // PLAYDAY_ALLOC_SUBMIT=1: every frame is also submitted to the software backend (a small target),
  // uploads of newly drawn images included.
  const bool submit = std::getenv("PLAYDAY_ALLOC_SUBMIT") != nullptr;
  for (auto _ : state) {
    if (submit) eng::Renderer::setBackend(eng::platform::createSoftwareRenderer(256, 192));
    fc.submit = submit;
    std::filesystem::remove_all(o.dataDir);
    host::ScriptDriver driver(o);
    // Images decoded when loaded (or ahead), as in a window.
    eng::TextureCache::get().setDecodeOnDemand(false);
    eng::HeadlessRuntime& rt = driver.runtime();
    visits.clear();
    UncountedHost quietHost;
    std::set<std::pair<int, int>> entered;  // LEVEL_NO, RSCENENO of the mini-games entered
    double lastInput = 0;
    const eng::Scene* measured = nullptr;
    fc.frames.clear();
    fc.visit = -1;
    fc.on = true;
    fc.startFrame(Phase::Other);
    tCounting = true;
    std::istringstream in(script);
    int number = 0;
    bool ok = true;
    for (std::string line; ok && std::getline(in, line);) {
      ++number;
      std::string error;
      const auto c = host::parseScriptLine(line, &error);
      if (!c) {
        ok = error.empty();
        continue;
      }
      if (c->op != host::ScriptOp::Seed) {
        ok = driver.launch();
        wrapHost(quietHost);
        PlayDay_SetHintObserver(nullptr, nullptr);  // the driver's trace of hints; a window has none
      }
      if (!ok) {
        error = "the game did not start";
      } else if (c->op == host::ScriptOp::Drag) {
        playDrag(fc, rt, *c);
      } else if (c->op == host::ScriptOp::Tap) {
        playTap(fc, rt, *c);
      } else if (c->op == host::ScriptOp::Wait) {
        playWait(fc, rt, c->numbers[0], lastInput);
      } else {
        ok = driver.execute(*c, &error);
      }
      if (isInput(c->op)) lastInput = rt.time();
      eng::Scene* s = eng::Director::get().runningScene();
      if (ok && c->op == host::ScriptOp::Until && s && s != measured) {
        measured = s;
        if (isMiniGame(tour::CurrentStop().activity) && !isMenu(s->layerClassName()))
          entered.insert({LEVEL_NO, RSCENENO});
        enterVisit(fc, rt, visits);
      }
      if (!ok) std::fprintf(stderr, "script line %d: %s\n", number, error.c_str());
    }
    // The stops the script left out, each through the loading screen.
    for (const tour::Stop& stop : tour::kTour) {
      if (!ok || !isMiniGame(stop.activity) || entered.count({tour::LevelNo(stop.activity), stop.subLevel})) continue;
      LEVEL_NO = tour::LevelNo(stop.activity);
      RSCENENO = stop.subLevel;
      eng::Director::get().replaceScene(LoadingScreen::createScene());
      rt.step();
      const eng::Scene* loading = eng::Director::get().runningScene();
      ok = rt.runUntil([loading] { return eng::Director::get().runningScene() != loading; }, 20);
      if (!ok) std::fprintf(stderr, "stop %d/%d not built\n", LEVEL_NO, RSCENENO);
      else enterVisit(fc, rt, visits);
    }
    tCounting = false;
    fc.on = false;
    if (hostcall::installed() == &quietHost) hostcall::install(quietHost.inner);
    if (submit) eng::Renderer::resetBackend();
    if (!ok) {
      state.SkipWithError("the tour failed");
      break;
    }
    rows = summarise(fc.frames, visits);
  }
  std::filesystem::remove_all(o.dataDir);
  std::printf("\n%-30s %-5s %7s %12s %10s %10s %12s\n", "scene (LEVEL_NO/RSCENENO)", "phase", "frames",
              "with allocs", "max/frame", "mean", "mean bytes");
  long framesWith = 0, frames = 0;
  for (const Row& r : rows) {
    std::printf("%-30s %-5s %7ld %12ld %10llu %10.2f %12.1f\n", r.scene.c_str(), r.phase, r.frames, r.withAllocs,
                r.maxCalls, r.frames ? double(r.calls) / double(r.frames) : 0.0,
                r.frames ? double(r.bytes) / double(r.frames) : 0.0);
    framesWith += r.withAllocs;
    frames += r.frames;
  }
  // Per phase over every row: frames, frames with allocations, rows with any.
  std::printf("\n%-5s %8s %12s %6s %14s\n", "phase", "frames", "with allocs", "rows", "rows w/ allocs");
  for (Phase p : {Phase::Idle, Phase::Drag, Phase::Play, Phase::Tap}) {
    long n = 0, with = 0, count = 0, rowsWith = 0;
    for (const Row& r : rows) {
      if (r.kind != p) continue;
      n += r.frames;
      with += r.withAllocs;
      ++count;
      rowsWith += r.withAllocs > 0;
    }
    std::printf("%-5s %8ld %12ld %6ld %14ld\n", phaseName(p), n, with, count, rowsWith);
  }
  state.counters["frames"] = double(frames);
  state.counters["frames_with_allocs"] = double(framesWith);
  if (const char* top = std::getenv("PLAYDAY_ALLOC_STACKS")) printStacks(fc.frames, rows, std::strtoul(top, nullptr, 10));
  if (framesDepth && gStacks) printFrames(fc.frames, visits, std::strtoul(framesDepth, nullptr, 10));
}
BENCHMARK(BM_FrameAllocations)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
