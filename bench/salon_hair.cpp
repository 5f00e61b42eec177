// One touch-move event of the salon's hair styling with the comb, the dryer and the scissors: each
// tests the 225 strands against the finger (the dryer turns all of them). The goal is under
// 0.1 ms an event.
#include <benchmark/benchmark.h>

#include "engine/core/director.h"
#include "engine/core/files.h"
#include "engine/core/headless.h"
#include "engine/render/sprite.h"
#include "game/games/salon/hair_styling.h"
#include "game/games/salon/saloon_view.h"
#include "game/shell/globals.h"

namespace {

using salon::hair::HairLevel;

// The hair sub-level with a tool chosen and a stroke started, the scene's frames not stepped.
struct Salon {
  eng::HeadlessRuntime rt;
  SaloonView* view = nullptr;
  HairLevel* hair = nullptr;

  explicit Salon(int tool) {
    eng::Files::setAssetRoot(PLAYDAY_ASSET_DIR);
    LEVEL_NO = 5;
    RSCENENO = 4;
    eng::Director::get().runWithScene(SaloonView::createScene());
    rt.step();
    view = static_cast<SaloonView*>(eng::Director::get().runningScene()->children().at(0).get());
    hair = static_cast<HairLevel*>(view->level());
    view->touchLock = false;
    view->stepCounter = tool;
    view->doneButton->setOpacity(255);
    hair->TouchBegan({420, 510});
  }
};

void MoveOverTheHair(benchmark::State& state) {
  Salon s(static_cast<int>(state.range(0)));
  // Back and forth over the hint's path across the head.
  int i = 0;
  for (auto _ : state) {
    const float k = static_cast<float>(i++ % 60) / 59.0f;
    const float t = (i / 60) % 2 ? 1 - k : k;
    s.hair->TouchMoved({420 + 189 * t, 510 + 2 * t});
    if (i % 600 == 0) {
      state.PauseTiming();
      s.hair->resetMakeup();
      for (eng::Sprite* strand : s.hair->nodes().strands) strand->setScaleY(1);
      s.rt.step();  // the pieces fall and go
      state.ResumeTiming();
    }
  }
}
BENCHMARK(MoveOverTheHair)
    ->Arg(salon::hair::kComb)
    ->Arg(salon::hair::kDryer)
    ->Arg(salon::hair::kScissors)
    ->ArgName("tool")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
