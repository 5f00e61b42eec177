#include "engine/render/progress.h"

#include <algorithm>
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

// Shown part of a bar: each axis shows `fraction` of itself around the midpoint, scaled by the
// change rate (a rate of 0 keeps that axis whole).
std::vector<Vec2> barFractions(Vec2 mid, Vec2 rate, float fraction) {
  const Vec2 shown{1 - rate.x * (1 - fraction), 1 - rate.y * (1 - fraction)};
  const Vec2 lo{mid.x * (1 - shown.x), mid.y * (1 - shown.y)};
  const Vec2 hi = lo + shown;
  return {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
}

// Shown part of a radial wipe as a fan around the midpoint.
std::vector<Vec2> radialFractions(Vec2 mid, bool reverse, float fraction) {
  const Vec2 c{std::clamp(mid.x, 0.0f, 1.0f), std::clamp(mid.y, 0.0f, 1.0f)};
  const float sweep = fraction * 2 * kPi;
  std::vector<Vec2> fan = {c, edgePoint(c, 0, reverse)};
  struct At {
    float angle;
    Vec2 p;
  };
  std::vector<At> corners;
  for (Vec2 p : kCorners) {
    const float a = wipeAngle(c, p, reverse);
    if (a > 0 && a < sweep) corners.push_back({a, p});
  }
  std::sort(corners.begin(), corners.end(), [](const At& x, const At& y) { return x.angle < y.angle; });
  for (const At& k : corners) fan.push_back(k.p);
  fan.push_back(edgePoint(c, sweep, reverse));
  return fan;
}

}  // namespace

ProgressTimer::ProgressTimer(std::unique_ptr<Sprite> sprite) : sprite_(std::move(sprite)) {
  setAnchorPoint({0.5f, 0.5f});
  if (sprite_) setContentSize(sprite_->contentSize());
}

std::string ProgressTimer::imageFile() const { return sprite_ ? sprite_->file() : std::string(); }

void ProgressTimer::setPercentage(float p) { percent_ = std::clamp(p, 0.0f, 100.0f); }

ProgressTimer::Piece ProgressTimer::shownGeometry() const {
  Piece piece;
  const float fraction = percent_ / 100.0f;
  if (!sprite_ || fraction <= 0) return piece;
  const std::vector<Vec2> fractions =
      type_ == Type::Bar ? barFractions(midpoint_, rate_, fraction) : radialFractions(midpoint_, reverse_, fraction);
  const Size s = sprite_->contentSize();
  for (Vec2 f : fractions) {
    piece.points.push_back({f.x * s.width, f.y * s.height});
    piece.uvs.push_back(sprite_->uvAt(f));
  }
  return piece;
}

void ProgressTimer::draw(RenderQueue& queue, const Mat4& world) {
  if (!sprite_ || !sprite_->texture() || !sprite_->texture()->valid() || opacity() == 0) return;
  const Piece piece = shownGeometry();
  if (piece.points.size() < 3) return;
  const Color4B sc = sprite_->vertexColor();
  const Color3B own = color();
  const Color4B c{uint8_t(sc.r * own.r / 255), uint8_t(sc.g * own.g / 255), uint8_t(sc.b * own.b / 255),
                  uint8_t(sc.a * opacity() / 255)};
  std::vector<Vertex> verts;
  verts.reserve(piece.points.size());
  for (size_t i = 0; i < piece.points.size(); ++i) {
    const Vec2 p = queue.project(world, piece.points[i]);
    verts.push_back({p.x, p.y, piece.uvs[i].x, piece.uvs[i].y, c});
  }
  // A fan from the first point (a bar's four corners or the radial centre).
  std::vector<uint16_t> indices;
  for (size_t i = 1; i + 1 < verts.size(); ++i)
    indices.insert(indices.end(), {0, uint16_t(i), uint16_t(i + 1)});
  queue.addTriangles(sprite_->texture(), sprite_->blendFunc(), verts.data(), verts.size(), indices.data(),
                     indices.size());
}

}  // namespace eng
