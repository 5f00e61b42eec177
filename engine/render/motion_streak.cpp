#include "engine/render/motion_streak.h"

#include <algorithm>

#include "engine/render/texture.h"

namespace eng {

MotionStreak::MotionStreak(float fadeSeconds, float minSegment, float strokeWidth, Color3B color,
                           const std::string& textureFile)
    : fade_(std::max(fadeSeconds, 1e-3f)), minSeg_(std::max(minSegment, 0.0f)), stroke_(strokeWidth) {
  setColor(color);
  if (!textureFile.empty()) {
    texture_ = TextureCache::get().load(textureFile);
    keep_ = TextureCache::get().share(texture_);
  }
}

void MotionStreak::reset() { points_.clear(); }

void MotionStreak::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void MotionStreak::update(float dt) {
  for (Point& p : points_) p.age += dt;
  points_.erase(points_.begin(),
                std::find_if(points_.begin(), points_.end(), [this](const Point& p) { return p.age < fade_; }));
  // The head is the node's position in its parent's space; a new point once it moved far enough.
  const Vec2 head = position();
  if (points_.empty()) {
    points_.push_back({head, 0});
    return;
  }
  const float moved = head.distance(points_.back().p);
  if (moved > 0 && moved >= minSeg_) points_.push_back({head, 0});
}

void MotionStreak::draw(RenderQueue& queue, const Mat4& world) {
  if (texture_ && !texture_->valid()) return;
  std::vector<Point> pts = points_;
  const Vec2 head = position();
  if (pts.empty() || head.distance(pts.back().p) > 0) pts.push_back({head, 0});
  if (pts.size() < 2 || opacity() == 0) return;
  // The trail lives in the parent's space: undo the node's own placement.
  Mat4 toParent;
  nodeToParentTransform().inverse(toParent);
  const Mat4 parentWorld = world * toParent;
  const Color3B c = color();
  const float half = stroke_ * 0.5f;
  scratch_.clear();
  std::vector<uint16_t> indices;
  const size_t n = std::min<size_t>(pts.size(), 30000);
  for (size_t i = 0; i < n; ++i) {
    const Vec2 prev = pts[i > 0 ? i - 1 : i].p, next = pts[i + 1 < n ? i + 1 : i].p;
    Vec2 dir = next - prev;
    const float len = dir.length();
    dir = len > 0 ? dir / len : Vec2(1, 0);
    const Vec2 normal{-dir.y * half, dir.x * half};
    const float life = 1 - std::clamp(pts[i].age / fade_, 0.0f, 1.0f);
    const Color4B vc{c.r, c.g, c.b, uint8_t(life * opacity())};
    const float v = float(i) / float(n - 1);
    const Vec2 a = queue.project(parentWorld, pts[i].p + normal), b = queue.project(parentWorld, pts[i].p - normal);
    scratch_.push_back({a.x, a.y, 0, v, vc});
    scratch_.push_back({b.x, b.y, 1, v, vc});
    if (i > 0) {
      const auto k = uint16_t(2 * i);
      indices.insert(indices.end(), {uint16_t(k - 2), uint16_t(k - 1), k, uint16_t(k - 1), uint16_t(k + 1), k});
    }
  }
  queue.addTriangles(texture_, BlendFunc::alpha(), scratch_.data(), scratch_.size(), indices.data(), indices.size());
}

}  // namespace eng
