/*
 * Draws plain quads and centred text straight into a render queue, with no scene node involved.
 * Text goes through a cache of labels, which live as long as the painter and are placed and
 * coloured afresh for each draw.
 */
#include "host/overlay_paint.h"

#include "engine/render/label.h"

namespace host {

// Defined here, where Label is a complete type, because the map's unique_ptr needs that to destroy
// its labels.
OverlayPainter::OverlayPainter() = default;
OverlayPainter::~OverlayPainter() = default;

void OverlayPainter::fill(eng::RenderQueue& queue, const eng::Rect& r, eng::Color4B c) {
  const eng::Vertex quad[4] = {{r.minX(), r.minY(), 0, 1, c}, {r.maxX(), r.minY(), 1, 1, c},
                               {r.maxX(), r.maxY(), 1, 0, c}, {r.minX(), r.maxY(), 0, 0, c}};
  queue.addQuad(nullptr, eng::BlendFunc::alpha(), quad);
}

void OverlayPainter::frame(eng::RenderQueue& queue, const eng::Rect& r, float t, eng::Color4B c) {
  fill(queue, {r.minX(), r.minY(), r.size.width, t}, c);
  fill(queue, {r.minX(), r.maxY() - t, r.size.width, t}, c);
  fill(queue, {r.minX(), r.minY(), t, r.size.height}, c);
  fill(queue, {r.maxX() - t, r.minY(), t, r.size.height}, c);
}

eng::Label* OverlayPainter::label(const std::string& line, float size) {
  // The size is cut to a whole number in the key: 24.2 and 24.7 share one label, made at whichever
  // size came first.
  auto& slot = labels_[{line, static_cast<int>(size)}];
  if (!slot) {
    slot = eng::Label::createWithSystemFont(line, "Liberation Sans", size);
    slot->setAnchorPoint({0.5f, 0.5f});
  }
  return slot.get();
}

void OverlayPainter::text(eng::RenderQueue& queue, const std::string& line, eng::Vec2 centre, float size,
                          eng::Color4B colour) {
  eng::Label* l = label(line, size);
  l->setPosition(centre);
  l->setColor({colour.r, colour.g, colour.b});
  l->setOpacity(colour.a);
  l->visit(queue, eng::Mat4::identity());
}

}  // namespace host
