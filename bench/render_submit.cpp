// The same textured quads on the software renderer, drawn through the engine (draw list and
// backend submission) and directly with one SDL geometry call per texture (goal: the engine at
// most 1.25 times the direct submission). Two cases: 500 sprites of 48-80 pixels, where the pixel
// fill takes nearly all the time, and 20,000 sprites of 3-5 pixels, where the submission itself
// (draw list, vertex conversion, batching) does. On a busy machine compare them interleaved:
//   bench_render_submit --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/platform/sdl_renderer.h"
#include "engine/render/render_queue.h"
#include "engine/render/texture.h"
#include "render_scene.h"

namespace {

eng::platform::SdlRenderer* softwareBackend() {
  eng::Renderer::setBackend(eng::platform::createSoftwareRenderer(1024, 768));
  return dynamic_cast<eng::platform::SdlRenderer*>(eng::Renderer::backend());
}

// The quads of the scene grouped by texture, as SDL vertices in window pixels.
struct DirectBatches {
  std::vector<SDL_Texture*> textures;
  std::vector<std::vector<SDL_Vertex>> vertices;
  std::vector<std::vector<int>> indices;
};

}  // namespace

// state.range(0): sprites; state.range(1): their scale in percent.
static void makeScene(const benchmark::State& state) { bench::makeSpriteScene(int(state.range(0)), float(state.range(1)) / 100); }

static void BM_EngineSubmit(benchmark::State& state) {
  makeScene(state);
  auto* r = softwareBackend();
  eng::RenderQueue queue;
  for (auto _ : state) {
    eng::Director::get().render(queue);
    r->beginFrame({0, 0, 0, 255});
    r->submit(queue, eng::Size(1024, 768));
    SDL_RenderFlush(r->sdl());
  }
  state.counters["batches"] = double(queue.commands().size());
  eng::Director::get().reset();
  eng::Renderer::resetBackend();
}
BENCHMARK(BM_EngineSubmit)->ArgNames({"quads", "scale_pct"})->Args({500, 100})->Args({20000, 6})->Unit(benchmark::kMillisecond);

static void BM_DirectSdlSubmit(benchmark::State& state) {
  makeScene(state);
  auto* r = softwareBackend();
  // The quads' corners, taken once from the engine's draw list; the loop converts them to SDL
  // vertices and submits one call per texture, the least any caller could do.
  eng::RenderQueue queue;
  eng::Director::get().render(queue);
  std::vector<eng::Texture*> order;
  std::vector<std::vector<eng::Vertex>> quads;
  for (const eng::DrawCommand& c : queue.commands()) {
    order.push_back(c.texture);
    quads.emplace_back();
    for (uint32_t i = 0; i < c.indexCount; i += 6)
      for (int k : {0, 1, 2, 5}) quads.back().push_back(queue.vertices()[queue.indices()[c.firstIndex + i + k]]);
  }
  DirectBatches b;
  for (size_t t = 0; t < order.size(); ++t) {
    b.textures.push_back(r->textureFor(order[t]));
    b.vertices.emplace_back(quads[t].size());
    std::vector<int>& idx = b.indices.emplace_back();
    for (int q = 0; q < int(quads[t].size()) / 4; ++q)
      idx.insert(idx.end(), {4 * q, 4 * q + 1, 4 * q + 2, 4 * q, 4 * q + 2, 4 * q + 3});
  }
  for (auto _ : state) {
    r->beginFrame({0, 0, 0, 255});
    for (size_t t = 0; t < b.textures.size(); ++t) {
      std::vector<SDL_Vertex>& out = b.vertices[t];
      for (size_t i = 0; i < out.size(); ++i) {
        const eng::Vertex& v = quads[t][i];
        out[i] = {{v.x, 768 - v.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.u, v.v}};
      }
      SDL_SetTextureBlendMode(b.textures[t], SDL_BLENDMODE_BLEND);
      SDL_RenderGeometry(r->sdl(), b.textures[t], out.data(), int(out.size()), b.indices[t].data(),
                         int(b.indices[t].size()));
    }
    SDL_RenderFlush(r->sdl());
  }
  state.counters["calls"] = double(b.textures.size());
  eng::Director::get().reset();
  eng::Renderer::resetBackend();
}
BENCHMARK(BM_DirectSdlSubmit)->ArgNames({"quads", "scale_pct"})->Args({500, 100})->Args({20000, 6})->Unit(benchmark::kMillisecond);
