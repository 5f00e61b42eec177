#include "engine/render/render_queue.h"

namespace eng {

void RenderQueue::clear() {
  vertices_.clear();
  indices_.clear();
  commands_.clear();
  customs_.clear();
}

void RenderQueue::setDesignSize(Size s) {
  design_ = s;
  // tan(30 degrees): half of a 60-degree field of view over the design height.
  eye_ = (s.height * 0.5f) / 0.577350269f;
}

void RenderQueue::addTriangles(Texture* texture, BlendFunc blend, const Vertex* v, size_t vertexCount,
                               const uint16_t* idx, size_t indexCount) {
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), v, v + vertexCount);
  const bool joins = !commands_.empty() && commands_.back().kind == DrawCommand::Kind::Triangles &&
                     commands_.back().texture == texture && commands_.back().blend == blend;
  if (!joins) {
    DrawCommand c;
    c.texture = texture;
    c.blend = blend;
    c.firstIndex = static_cast<uint32_t>(indices_.size());
    commands_.push_back(c);
  }
  for (size_t i = 0; i < indexCount; ++i) indices_.push_back(base + idx[i]);
  commands_.back().indexCount += static_cast<uint32_t>(indexCount);
}

void RenderQueue::addQuad(Texture* texture, BlendFunc blend, const Vertex quad[4]) {
  static constexpr uint16_t kQuad[6] = {0, 1, 2, 0, 2, 3};
  addTriangles(texture, blend, quad, 4, kQuad, 6);
}

void RenderQueue::addCustom(std::function<void()> fn) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Custom;
  c.custom = static_cast<uint32_t>(customs_.size());
  customs_.push_back(std::move(fn));
  commands_.push_back(c);
}

void RenderQueue::pushClip(const Rect& r) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::PushClip;
  c.clip = r;
  commands_.push_back(c);
}

void RenderQueue::popClip() {
  DrawCommand c;
  c.kind = DrawCommand::Kind::PopClip;
  commands_.push_back(c);
}

Vec2 RenderQueue::project(const Mat4& world, Vec2 local) const {
  float z = 0;
  Vec2 p = world.transformPoint(local, &z);
  if (z == 0) return p;
  const float cx = design_.width * 0.5f, cy = design_.height * 0.5f;
  const float f = eye_ / (eye_ - z);
  return {cx + (p.x - cx) * f, cy + (p.y - cy) * f};
}

}  // namespace eng
