// The touch tests of the scene toolkit: the rectangle test, and the pixel test that draws the
// node into one pixel (the shared target is made on the first test and reused after).
#include <benchmark/benchmark.h>

#include "engine/core/files.h"
#include "engine/core/headless.h"
#include "engine/render/sprite.h"
#include "game/toolkit/perfect_touch_test.h"

namespace {

struct Stage {
  eng::HeadlessRuntime runtime;
  eng::Sprite* sprite = nullptr;
  std::unique_ptr<eng::Scene> scene = eng::Scene::create();
  Stage() {
    eng::Files::setAssetRoot(PLAYDAY_ASSET_DIR);
    sprite = scene->addChild(eng::Sprite::create("UI_Next.png"));
    sprite->setPosition(512, 384);
    sprite->setScale(1.5f);
  }
};

void BM_TouchTestJustBounds(benchmark::State& state) {
  Stage s;
  eng::Touch t;
  t.location = {520, 390};
  for (auto _ : state) benchmark::DoNotOptimize(PerfectTouchTest::TouchTestJustBounds(s.sprite, &t, 0, 0));
}
BENCHMARK(BM_TouchTestJustBounds);

void BM_TouchTestJustPixels(benchmark::State& state) {
  Stage s;
  eng::Touch t;
  t.location = {520, 390};
  for (auto _ : state) benchmark::DoNotOptimize(PerfectTouchTest::TouchTestJustPixels(s.sprite, &t));
}
BENCHMARK(BM_TouchTestJustPixels);

}  // namespace
