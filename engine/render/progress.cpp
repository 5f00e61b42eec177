#include "engine/render/progress.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/texture.h"

namespace eng {

namespace {

constexpr Vec2 kCorners[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};

// Angle of `p` seen from `centre`, turning from 12 o'clock in the wipe's direction, 0..2 pi.
float wipeAngle(Vec2 centre, Vec2 p, bool reverse) {
  const float dx = reverse ? centre.x - p.x : p.x - centre.x;
  float a = std::atan2(dx, p.y - centre.y);
  if (a < 0) a += 2 * kPi;
  return a;
}

// Where the ray from `c` at wipe angle `a` leaves the unit square.
Vec2 edgePoint(Vec2 c, float a, bool reverse) {
  const float dx = std::sin(a) * (reverse ? -1.0f : 1.0f), dy = std::cos(a);
  float t = 1e30f;
  if (dx > 1e-6f) t = std::min(t, (1 - c.x) / dx);
  if (dx < -1e-6f) t = std::min(t, -c.x / dx);
  if (dy > 1e-6f) t = std::min(t, (1 - c.y) / dy);
  if (dy < -1e-6f) t = std::min(t, -c.y / dy);
  return {std::clamp(c.x + dx * t, 0.0f, 1.0f), std::clamp(c.y + dy * t, 0.0f, 1.0f)};
}

// The shown part as fractions of the image: a bar's four corners, or a radial fan (centre, start
// edge, the corners passed, end edge). Fixed room, so that drawing allocates nothing.
struct Fractions {
  std::array<Vec2, 8> p;
  size_t n = 0;
  void add(Vec2 v) { p[n++] = v; }
};

// Shown part of a bar: each axis shows `fraction` of itself around the midpoint, scaled by the
// change rate (a rate of 0 keeps that axis whole).
Fractions barFractions(Vec2 mid, Vec2 rate, float fraction) {
  const Vec2 shown{1 - rate.x * (1 - fraction), 1 - rate.y * (1 - fraction)};
  const Vec2 lo{mid.x * (1 - shown.x), mid.y * (1 - shown.y)};
  const Vec2 hi = lo + shown;
  Fractions f;
  for (Vec2 v : {Vec2{lo.x, lo.y}, Vec2{hi.x, lo.y}, Vec2{hi.x, hi.y}, Vec2{lo.x, hi.y}}) f.add(v);
  return f;
}

// Shown part of a radial wipe as a fan around the midpoint.
Fractions radialFractions(Vec2 mid, bool reverse, float fraction) {
  const Vec2 c{std::clamp(mid.x, 0.0f, 1.0f), std::clamp(mid.y, 0.0f, 1.0f)};
  const float sweep = fraction * 2 * kPi;
  Fractions fan;
  fan.add(c);
  fan.add(edgePoint(c, 0, reverse));
  struct At {
    float angle;
    Vec2 p;
  };
  std::array<At, 4> corners;
  size_t passed = 0;
  for (Vec2 p : kCorners) {
    const float a = wipeAngle(c, p, reverse);
    if (a > 0 && a < sweep) corners[passed++] = {a, p};
  }
  for (size_t i = 1; i < passed; ++i)  // in wipe order (at most four)
    for (size_t j = i; j > 0 && corners[j].angle < corners[j - 1].angle; --j) std::swap(corners[j], corners[j - 1]);
  for (size_t i = 0; i < passed; ++i) fan.add(corners[i].p);
  fan.add(edgePoint(c, sweep, reverse));
  return fan;
}

}  // namespace

ProgressTimer::ProgressTimer(std::unique_ptr<Sprite> sprite) : sprite_(std::move(sprite)) {
  setAnchorPoint({0.5f, 0.5f});
  if (sprite_) setContentSize(sprite_->contentSize());
}

std::string ProgressTimer::imageFile() const { return sprite_ ? sprite_->file() : std::string(); }

void ProgressTimer::setPercentage(float p) { percent_ = std::clamp(p, 0.0f, 100.0f); }

namespace {
Fractions shownFractions(ProgressTimer::Type type, Vec2 mid, Vec2 rate, bool reverse, float percent) {
  const float fraction = percent / 100.0f;
  if (fraction <= 0) return {};
  return type == ProgressTimer::Type::Bar ? barFractions(mid, rate, fraction) : radialFractions(mid, reverse, fraction);
}
}  // namespace

ProgressTimer::Piece ProgressTimer::shownGeometry() const {
  Piece piece;
  if (!sprite_) return piece;
  const Fractions f = shownFractions(type_, midpoint_, rate_, reverse_, percent_);
  const Size s = sprite_->contentSize();
  for (size_t i = 0; i < f.n; ++i) {
    piece.points.push_back({f.p[i].x * s.width, f.p[i].y * s.height});
    piece.uvs.push_back(sprite_->uvAt(f.p[i]));
  }
  return piece;
}

void ProgressTimer::draw(RenderQueue& queue, const Mat4& world) {
  if (!sprite_ || !sprite_->texture() || !sprite_->texture()->valid() || opacity() == 0) return;
  const Fractions f = shownFractions(type_, midpoint_, rate_, reverse_, percent_);
  if (f.n < 3) return;
  const Size s = sprite_->contentSize();
  const Color4B sc = sprite_->vertexColor();
  const Color3B own = color();
  const Color4B c{uint8_t(sc.r * own.r / 255), uint8_t(sc.g * own.g / 255), uint8_t(sc.b * own.b / 255),
                  uint8_t(sc.a * opacity() / 255)};
  std::array<Vertex, 8> verts;
  for (size_t i = 0; i < f.n; ++i) {
    const Vec2 p = queue.project(world, {f.p[i].x * s.width, f.p[i].y * s.height});
    const Vec2 uv = sprite_->uvAt(f.p[i]);
    verts[i] = {p.x, p.y, uv.x, uv.y, c};
  }
  // A fan from the first point (a bar's four corners or the radial centre).
  std::array<uint16_t, 3 * 6> indices;
  size_t n = 0;
  for (size_t i = 1; i + 1 < f.n; ++i) {
    indices[n++] = 0;
    indices[n++] = uint16_t(i);
    indices[n++] = uint16_t(i + 1);
  }
  queue.addTriangles(sprite_->texture(), sprite_->blendFunc(), verts.data(), f.n, indices.data(), n);
}

}  // namespace eng
