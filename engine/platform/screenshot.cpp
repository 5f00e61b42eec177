#include "engine/platform/screenshot.h"

#include <cmath>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/render/render_queue.h"

namespace eng::platform {

namespace {

void addFade(RenderQueue& queue, Size design, float amount) {
  if (amount <= 0) return;
  const Color4B black{0, 0, 0, uint8_t(std::lround(std::min(amount, 1.0f) * 255))};
  const Vertex quad[4] = {{0, 0, 0, 0, black},
                          {design.width, 0, 0, 0, black},
                          {design.width, design.height, 0, 0, black},
                          {0, design.height, 0, 0, black}};
  queue.addQuad(nullptr, BlendFunc::alpha(), quad);
}

}  // namespace

void drawDirectorFrame(Renderer& renderer, RenderQueue& queue, const OverlayDraw& overlay) {
  Director& d = Director::get();
  d.render(queue);
  const Size design = d.view().designSize();
  addFade(queue, design, d.fadeAmount());
  if (overlay) overlay(queue);
  renderer.beginFrame({0, 0, 0, 255});
  renderer.submit(queue, design);
}

bool saveScreenshot(const std::string& path, const OverlayDraw& overlay) {
  const Size frame = Director::get().view().frameSize();
  const int w = std::max(1, int(std::lround(frame.width))), h = std::max(1, int(std::lround(frame.height)));
  Renderer* r = Renderer::backend();
  if (r) r->resizeOutput(w, h);
  if (!r) {
    logError("screenshot %s: no renderer", path.c_str());
    return false;
  }
  RenderQueue queue;
  drawDirectorFrame(*r, queue, overlay);
  return r->saveScreenshot(path);
}

}  // namespace eng::platform
