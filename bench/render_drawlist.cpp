// Building the draw list of a scene of 500 sprites (goal: at most 0.3 ms per frame).
#include <benchmark/benchmark.h>

#include "engine/render/render_queue.h"
#include "render_scene.h"

static void BM_DrawList500Sprites(benchmark::State& state) {
  bench::makeSpriteScene();
  eng::RenderQueue queue;
  for (auto _ : state) {
    eng::Director::get().render(queue);
    benchmark::DoNotOptimize(queue.vertices().data());
  }
  state.counters["batches"] = double(queue.commands().size());
  state.counters["vertices"] = double(queue.vertices().size());
  eng::Director::get().reset();
}
BENCHMARK(BM_DrawList500Sprites)->Unit(benchmark::kMicrosecond);
