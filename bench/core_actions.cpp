// One frame's update of 1,000 nodes, each running forever a sequence of four eased moves, scales
// and fades; also counts heap allocations per frame in that steady state.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/core/headless.h"

namespace {
// Never reset, so a reader takes the difference between two loads; atomic because any thread may
// allocate.
std::atomic<long> gAllocations{0};
}  // namespace

// Array and nothrow new are counted too, since their default versions forward here; over-aligned
// new is not.
void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would be mistaken here for running out of memory, so an empty
  // request asks for one byte.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace eng;

static void BM_ThousandNodesOneFrame(benchmark::State& state) {
  HeadlessRuntime rt;
  auto scene = Scene::create();
  for (int i = 0; i < 1000; ++i) {
    Node* n = scene->addChild(Node::create());
    // Rows of 40: node 999 lands in column 39, row 24, at (975, 720).
    n->setPosition(static_cast<float>(i % 40) * 25, static_cast<float>(i / 40) * 30);
    // The two moves cancel out, so nodes don't drift however long the run; one round lasts 0.5 +
    // 0.4 + 0.3 + 0.2 = 1.4 s.
    n->runAction(act::repeatForever(act::seq(act::backOut(act::moveBy(0.5, {20, 0})),
                                             act::elasticOut(act::scaleTo(0.4, 1.2f), 0.3f),
                                             act::sineOut(act::fadeTo(0.3, 120)),
                                             act::bounceOut(act::moveBy(0.2, {-20, 0})))));
  }
  Director::get().runWithScene(std::move(scene));
  // Two seconds cover a full 1.4 s round and the first restart, keeping their one-off allocations
  // out of the count.
  rt.advance(2.0);  // steady state
  long frames = 0;
  const long before = gAllocations.load();
  for (auto _ : state) {
    rt.step();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(gAllocations.load() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_ThousandNodesOneFrame)->Unit(benchmark::kMillisecond);
