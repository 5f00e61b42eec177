#include "engine/render/render_queue.h"

#include <algorithm>
#include <cmath>

#include "engine/render/texture.h"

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

namespace {

// Texture coordinates this close outside the stored part count as on its edge.
constexpr float kEdge = 1e-5f;

// The stored part's unit square: what lies outside it on each side.
uint8_t outside(const Vertex& v) {
  return uint8_t((v.u < -kEdge) | (v.u > 1 + kEdge) << 1 | (v.v < -kEdge) << 2 | (v.v > 1 + kEdge) << 3);
}

uint8_t mixByte(uint8_t a, uint8_t b, float t) { return uint8_t(std::lround(a + (float(b) - float(a)) * t)); }

float mixFloat(float a, float b, float t) { return t == 0 ? a : t == 1 ? b : a + (b - a) * t; }

Vertex mix(const Vertex& a, const Vertex& b, float t) {
  return {mixFloat(a.x, b.x, t), mixFloat(a.y, b.y, t), mixFloat(a.u, b.u, t), mixFloat(a.v, b.v, t),
          {mixByte(a.color.r, b.color.r, t), mixByte(a.color.g, b.color.g, t), mixByte(a.color.b, b.color.b, t),
           mixByte(a.color.a, b.color.a, t)}};
}

// Texture coordinates of the whole image mapped into the stored part, whose unit square the
// stored part then fills.
class StoredMap {
 public:
  explicit StoredMap(const Texture& t) : rect_(t.storedRect()), width_(t.width()), height_(t.height()) {}
  Vertex operator()(Vertex v) const {
    v.u = mapIntoPart(v.u, width_, rect_.x, rect_.width);
    v.v = mapIntoPart(v.v, height_, rect_.y, rect_.height);
    return v;
  }

 private:
  PixelRect rect_;
  int width_, height_;
};

// Sutherland-Hodgman against one side of the unit square: keeps the points whose coordinate
// (u for axis 0, v for axis 1) is at least `edge` (`above`) or at most it.
int clipSide(const Vertex* in, int n, Vertex* out, int axis, float edge, bool above) {
  auto inside = [&](const Vertex& p) {
    const float c = axis == 0 ? p.u : p.v;
    return above ? c - edge : edge - c;
  };
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const Vertex& a = in[i];
    const Vertex& b = in[(i + 1) % n];
    const float da = inside(a), db = inside(b);
    if (da >= 0) out[m++] = a;
    if ((da >= 0) != (db >= 0)) {
      Vertex cut = mix(a, b, da / (da - db));
      (axis == 0 ? cut.u : cut.v) = edge;
      out[m++] = cut;
    }
  }
  return m;
}

float clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }

}  // namespace

// SDL's software renderer takes the texel a coordinate falls in by truncating c * size: the
// mapped coordinate is nudged by a rounding step where needed so that it falls in the same texel
// of the part as it did in the whole image (other backends see no difference).
float mapIntoPart(float c, int whole, int offset, int part) {
  float m = float((double(c) * whole - offset) / part);
  const int texel = int(c * float(whole)) - offset;
  if (texel < 0 || texel > part) return m;
  for (int i = 0; i < 4 && int(m * float(part)) < texel; ++i) m = std::nextafter(m, 2.0f);
  for (int i = 0; i < 4 && int(m * float(part)) > texel; ++i) m = std::nextafter(m, -1.0f);
  return m;
}

int clipToTextureBox(const Vertex* in, int n, Vertex* out, float u0, float v0, float u1, float v1) {
  Vertex between[kMaxClipCorners];
  n = clipSide(in, n, out, 0, u0, true);
  n = clipSide(out, n, between, 0, u1, false);
  n = clipSide(between, n, out, 1, v0, true);
  n = clipSide(out, n, between, 1, v1, false);
  std::copy(between, between + n, out);
  return n;
}

namespace {

constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

}  // namespace

DrawCommand& RenderQueue::batch(Texture* texture, BlendFunc blend) {
  const bool joins = !commands_.empty() && commands_.back().kind == DrawCommand::Kind::Triangles &&
                     commands_.back().texture == texture && commands_.back().blend == blend;
  if (!joins) {
    DrawCommand c;
    c.texture = texture;
    c.blend = blend;
    c.firstIndex = static_cast<uint32_t>(indices_.size());
    commands_.push_back(c);
  }
  return commands_.back();
}

void RenderQueue::appendTriangles(Texture* texture, BlendFunc blend, const Vertex* v, size_t vertexCount,
                                  const uint16_t* idx, size_t indexCount) {
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), v, v + vertexCount);
  DrawCommand& c = batch(texture, blend);
  for (size_t i = 0; i < indexCount; ++i) indices_.push_back(base + idx[i]);
  c.indexCount += static_cast<uint32_t>(indexCount);
}

void RenderQueue::addTriangles(Texture* texture, BlendFunc blend, const Vertex* v, size_t vertexCount,
                               const uint16_t* idx, size_t indexCount) {
  if (texture && texture->trimmed()) {
    addClippedTriangles(texture, blend, v, vertexCount, idx, indexCount);
  } else {
    appendTriangles(texture, blend, v, vertexCount, idx, indexCount);
  }
}

void RenderQueue::addClippedTriangles(Texture* texture, BlendFunc blend, const Vertex* v, size_t vertexCount,
                                      const uint16_t* idx, size_t indexCount) {
  const StoredMap map(*texture);
  mapped_.clear();
  for (size_t i = 0; i < vertexCount; ++i) mapped_.push_back(map(v[i]));
  // The vertices go in with their coordinates kept inside (those outside serve only clipped
  // triangles, which get vertices of their own).
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  for (Vertex m : mapped_) {
    m.u = clamp01(m.u);
    m.v = clamp01(m.v);
    vertices_.push_back(m);
  }
  DrawCommand& c = batch(texture, blend);
  const uint32_t before = static_cast<uint32_t>(indices_.size());
  for (size_t i = 0; i + 2 < indexCount; i += 3) {
    const uint16_t k[3] = {idx[i], idx[i + 1], idx[i + 2]};
    const uint8_t o0 = outside(mapped_[k[0]]), o1 = outside(mapped_[k[1]]), o2 = outside(mapped_[k[2]]);
    if ((o0 & o1 & o2) != 0) continue;  // wholly beyond one side
    if ((o0 | o1 | o2) == 0) {
      indices_.insert(indices_.end(), {base + k[0], base + k[1], base + k[2]});
      continue;
    }
    // A triangle clipped by the four sides has at most seven corners.
    Vertex corners[3], a[kMaxClipCorners];
    for (int j = 0; j < 3; ++j) corners[j] = mapped_[k[j]];
    const int n = clipToTextureBox(corners, 3, a, 0, 0, 1, 1);
    if (n < 3) continue;
    const uint32_t first = static_cast<uint32_t>(vertices_.size());
    for (int j = 0; j < n; ++j) {
      a[j].u = clamp01(a[j].u);
      a[j].v = clamp01(a[j].v);
      vertices_.push_back(a[j]);
    }
    for (int j = 1; j + 1 < n; ++j) indices_.insert(indices_.end(), {first, first + j, first + j + 1});
  }
  c.indexCount += static_cast<uint32_t>(indices_.size()) - before;
}

bool RenderQueue::addClippedQuad(Texture* texture, BlendFunc blend, const Vertex quad[4]) {
  const StoredMap map(*texture);
  Vertex q[4];
  for (int i = 0; i < 4; ++i) q[i] = map(quad[i]);
  if (!(q[0].color == q[1].color && q[0].color == q[2].color && q[0].color == q[3].color)) return false;
  // A parallelogram in position and in texture space: one affine map covers both triangles.
  const float span = std::max({std::abs(q[2].x - q[0].x), std::abs(q[2].y - q[0].y), std::abs(q[3].x - q[1].x),
                               std::abs(q[3].y - q[1].y), 1.0f});
  auto closeBy = [](float a, float b, float tolerance) { return std::abs(a - b) <= tolerance; };
  const float uvTolerance = 1e-5f * std::max({std::abs(q[0].u), std::abs(q[2].u), std::abs(q[0].v), std::abs(q[2].v), 1.0f});
  if (!closeBy(q[0].x + q[2].x, q[1].x + q[3].x, 1e-4f * span) ||
      !closeBy(q[0].y + q[2].y, q[1].y + q[3].y, 1e-4f * span) ||
      !closeBy(q[0].u + q[2].u, q[1].u + q[3].u, uvTolerance) || !closeBy(q[0].v + q[2].v, q[1].v + q[3].v, uvTolerance))
    return false;
  // Texture edges along the axes: s runs from corner 0 to 1, t from corner 0 to 3.
  const float du1 = q[1].u - q[0].u, dv1 = q[1].v - q[0].v, du3 = q[3].u - q[0].u, dv3 = q[3].v - q[0].v;
  const bool sAlongU = closeBy(dv1, 0, uvTolerance) && closeBy(du3, 0, uvTolerance) && du1 != 0 && dv3 != 0;
  const bool sAlongV = closeBy(du1, 0, uvTolerance) && closeBy(dv3, 0, uvTolerance) && dv1 != 0 && du3 != 0;
  if (!sAlongU && !sAlongV) return false;
  // The part of [0, 1] whose coordinate start + t * step stays within the unit square.
  auto keep = [](float start, float step, float& lo, float& hi) {
    const float a = -start / step, b = (1 - start) / step;
    lo = std::min(a, b) <= kEdge ? 0 : std::min(a, b);
    hi = std::max(a, b) >= 1 - kEdge ? 1 : std::max(a, b);
    return hi > lo;
  };
  float s0, s1, t0, t1;
  if (!keep(sAlongU ? q[0].u : q[0].v, sAlongU ? du1 : dv1, s0, s1) ||
      !keep(sAlongU ? q[0].v : q[0].u, sAlongU ? dv3 : du3, t0, t1))
    return true;  // nothing of it is stored: it draws nothing
  if (s0 == 0 && s1 == 1 && t0 == 0 && t1 == 1) {
    appendTriangles(texture, blend, q, 4, kQuadIndices, 6);
    return true;
  }
  auto at = [&](float s, float t) {
    Vertex p = mix(mix(q[0], q[1], s), mix(q[3], q[2], s), t);
    // Rounding noise off the corners (a quarter turn leaves some): a rectangle stays one that
    // the software backend copies as a whole.
    p.x = std::round(p.x * 256) / 256;
    p.y = std::round(p.y * 256) / 256;
    p.u = clamp01(p.u);
    p.v = clamp01(p.v);
    return p;
  };
  const Vertex clipped[4] = {at(s0, t0), at(s1, t0), at(s1, t1), at(s0, t1)};
  appendTriangles(texture, blend, clipped, 4, kQuadIndices, 6);
  return true;
}

void RenderQueue::addQuad(Texture* texture, BlendFunc blend, const Vertex quad[4]) {
  if (texture && texture->trimmed()) {
    if (!addClippedQuad(texture, blend, quad)) addClippedTriangles(texture, blend, quad, 4, kQuadIndices, 6);
  } else {
    appendTriangles(texture, blend, quad, 4, kQuadIndices, 6);
  }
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
