/*
 * Composes the director's current frame as a draw list and hands it to a renderer.
 * buildDirectorFrame queues in painting order, the scene first and the black bands last, and
 * submitDirectorFrame then clears the target and maps design coordinates onto the frame. Both read
 * the director's view, so it should not change between them. saveScreenshot runs the two on the
 * current backend with a queue of its own.
 */
#include "engine/platform/screenshot.h"

#include <cmath>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/render/render_queue.h"

namespace eng::platform {

namespace {

// The amount becomes the alpha of a black quad over the design rectangle: 0.5 gives 128, and
// anything above 1 is held at 255.
void addFade(RenderQueue& queue, Size design, float amount) {
  if (amount <= 0) return;
  const Color4B black{0, 0, 0, uint8_t(std::lround(std::min(amount, 1.0f) * 255))};
  const Vertex quad[4] = {{0, 0, 0, 0, black},
                          {design.width, 0, 0, 0, black},
                          {design.width, design.height, 0, 0, black},
                          {0, design.height, 0, 0, black}};
  queue.addQuad(nullptr, BlendFunc::alpha(), quad);
}

// Empty rectangles are skipped, so a view without bands adds no quads.
void addQuad(RenderQueue& queue, float x0, float y0, float x1, float y1, Color4B c) {
  if (x1 <= x0 || y1 <= y0) return;
  const Vertex quad[4] = {{x0, y0, 0, 0, c}, {x1, y0, 0, 0, c}, {x1, y1, 0, 0, c}, {x0, y1, 0, 0, c}};
  queue.addQuad(nullptr, BlendFunc::alpha(), quad);
}

// Black over whatever the scene drew outside the design rectangle, where the view keeps bands.
void addBands(RenderQueue& queue, const View& view) {
  const Size d = view.designSize();
  const Vec2 o = view.frameOffset();
  // The offset is in frame pixels, the quads in design units: 100 pixels at scale 2 make a band 50
  // wide. The side bands take the corners, so the other two span only the design width.
  const float bx = o.x / view.scaleX(), by = o.y / view.scaleY();
  const Color4B black{0, 0, 0, 255};
  addQuad(queue, -bx, -by, 0, d.height + by, black);
  addQuad(queue, d.width, -by, d.width + bx, d.height + by, black);
  addQuad(queue, 0, -by, d.width, 0, black);
  addQuad(queue, 0, d.height, d.width, d.height + by, black);
}

// Design coordinates onto the frame as the view maps them (bands included).
Viewport viewportOf(const View& view) {
  // The origin is the frame's corner in design units, -50 for an offset of 100 at scale 2, which
  // is where the first band starts.
  const Vec2 o = view.frameOffset();
  const Vec2 scale{view.scaleX(), view.scaleY()};
  return {{-o.x / scale.x, -o.y / scale.y}, scale};
}

}  // namespace

void buildDirectorFrame(RenderQueue& queue, const OverlayDraw& overlay) {
  Director& d = Director::get();
  d.render(queue);
  const View& view = d.view();
  addFade(queue, view.designSize(), d.fadeAmount());
  if (overlay) overlay(queue);
  // Comes last so that it also covers what the overlay drew outside the design rectangle.
  addBands(queue, view);
}

void submitDirectorFrame(Renderer& renderer, const RenderQueue& queue) {
  renderer.beginFrame({0, 0, 0, 255});
  renderer.submit(queue, viewportOf(Director::get().view()));
}

void drawDirectorFrame(Renderer& renderer, RenderQueue& queue, const OverlayDraw& overlay) {
  buildDirectorFrame(queue, overlay);
  submitDirectorFrame(renderer, queue);
}

bool saveScreenshot(const std::string& path, const OverlayDraw& overlay) {
  const Size frame = Director::get().view().frameSize();
  // Rounded to whole pixels and kept at 1 or more, so an empty frame still gives a 1 x 1 image.
  const int w = std::max(1, int(std::lround(frame.width))), h = std::max(1, int(std::lround(frame.height)));
  Renderer* r = Renderer::backend();
  // The output takes the frame's size before drawing, because the viewport is worked out for that
  // size.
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
