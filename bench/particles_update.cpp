// 2,000 live particles stepped one frame at a time (goal: at most 0.2 ms per frame), and the
// same system's quads written into a draw list.
#include <benchmark/benchmark.h>

#include "engine/core/director.h"
#include "engine/core/headless.h"
#include "engine/core/random.h"
#include "engine/particles/particle_system.h"
#include "engine/render/render_queue.h"
#include "engine/render/texture.h"

using namespace eng;

namespace {

// A fountain whose pool stays full: 2,000 particles living 4 s, refilled at 500 per second.
ParticleConfig fountain(int emitterType) {
  ParticleConfig c;
  c.maxParticles = 2000;
  c.duration = -1;
  c.life = 4;
  c.lifeVar = 0.5f;
  c.emissionRate = 500;
  c.emitterType = emitterType;
  c.angle = 90;
  c.angleVar = 30;
  c.speed = 200;
  c.speedVar = 50;
  c.gravity = {0, -100};
  c.radialAccel = 10;
  c.tangentialAccel = 5;
  c.startSize = 16;
  c.startSizeVar = 4;
  c.endSize = 4;
  c.startSpin = 0;
  c.endSpin = 180;
  c.startColorVar = {0.2f, 0.2f, 0.2f, 0};
  c.endColor = {1, 1, 1, 0};
  c.startRadius = 200;
  c.rotatePerSecond = 90;
  return c;
}

// The returned pointer doesn't own the system: the scene holds it, and runWithScene takes the
// scene over, so the pointer is good only while that scene lives. rt has to outlive its use as
// well.
ParticleSystem* fullSystem(HeadlessRuntime& rt, int emitterType) {
  // Seeding before anything is emitted gives each run the same sequence of random numbers, so
  // timings can be compared.
  seedRandom(1);
  auto scene = Scene::create();
  auto* ps = scene->addChild(ParticleSystem::create(fountain(emitterType)));
  ps->setPosition(512, 200);
  ps->setTexture(TextureCache::get().add("bench-white", 1, 1, {255, 255, 255, 255}));
  Director::get().runWithScene(std::move(scene));
  // Six seconds at 500 per second would emit 3,000 particles, more than the 2,000 the pool holds.
  rt.advance(6);  // fill the pool
  return ps;
}

void stepParticles(benchmark::State& state) {
  HeadlessRuntime rt;
  ParticleSystem* ps = fullSystem(rt, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Calls the system directly with the runtime's fixed step, so the rest of a frame stays out of
    // the timing.
    ps->update(static_cast<float>(HeadlessRuntime::kStep));
    benchmark::DoNotOptimize(ps->particles().data());
  }
  state.counters["live"] = ps->particleCount();
}
BENCHMARK(stepParticles)->Arg(0)->Arg(1)->ArgName("radiusMode")->Unit(benchmark::kMicrosecond);

void drawParticles(benchmark::State& state) {
  HeadlessRuntime rt;
  ParticleSystem* ps = fullSystem(rt, 0);
  RenderQueue queue;
  for (auto _ : state) {
    // Without this the quads of earlier iterations would pile up and the list would grow for as
    // long as the loop runs.
    queue.clear();
    ps->draw(queue, ps->nodeToWorldTransform());
    benchmark::DoNotOptimize(queue.vertices().data());
  }
  state.counters["live"] = ps->particleCount();
}
BENCHMARK(drawParticles)->Unit(benchmark::kMicrosecond);

}  // namespace
