// The tour script (tests/host/tour.script) on the headless driver without screenshots: how many
// times faster than real time it runs on one core, and the process's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/director.h"
#include "engine/render/texture.h"
#include "bench/bench_driver.h"
#include "host/headless_driver.h"

namespace {


// state.range(0) = 1: every tour decodes its images afresh (a new process); 0: the images decoded
// by the previous tour stay cached.
void BM_DriverTour(benchmark::State& state) {
  const bool cold = state.range(0) == 1;
  const std::string script = benchdriver::tourScript();
  const host::HostOptions o = benchdriver::headlessOptions("playday_bench_tour");
  double gameSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(o.dataDir);
    if (cold) eng::TextureCache::get().clear();
    state.ResumeTiming();
    host::ScriptDriver driver(o);
    std::istringstream in(script);
    if (driver.run(in) != 0) {
      state.SkipWithError("the tour failed");
      break;
    }
    gameSeconds += eng::Director::get().time();
  }
  std::filesystem::remove_all(o.dataDir);
  // Game seconds per second of wall time = times faster than real time.
  state.counters["x_realtime"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_DriverTour)->ArgName("cold")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
