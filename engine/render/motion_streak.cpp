/*
 * Keeps a list of past positions, oldest first, and draws it as a ribbon that fades with age.
 * Entering the scene schedules update(), which ages points, drops expired ones and appends new
 * ones. draw() leaves that list alone and adds the current position as a temporary last point, so
 * the ribbon reaches the node between stored points.
 */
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
  // Points join at age 0 and age together, so the oldest lead and the first one still young enough
  // ends the range to erase.
  points_.erase(points_.begin(),
                std::find_if(points_.begin(), points_.end(), [this](const Point& p) { return p.age < fade_; }));
  // The head is the node's position in its parent's space; a new point once it moved far enough.
  const Vec2 head = position();
  if (points_.empty()) {
    points_.push_back({head, 0});
    return;
  }
  const float moved = head.distance(points_.back().p);
  // The test for movement above 0 matters when the minimum segment is 0: a resting node would
  // otherwise add a point on each update.
  if (moved > 0 && moved >= minSeg_) points_.push_back({head, 0});
}

void MotionStreak::draw(RenderQueue& queue, const Mat4& world) {
  if (texture_ && !texture_->valid()) return;
  // The trail's points, then the head where the node is now (unless the last point is there).
  const Point head{position(), 0};
  const bool withHead = points_.empty() || head.p.distance(points_.back().p) > 0;
  const size_t count = points_.size() + (withHead ? 1 : 0);
  if (count < 2 || opacity() == 0) return;
  auto at = [&](size_t i) -> const Point& { return i < points_.size() ? points_[i] : head; };
  // The trail lives in the parent's space: undo the node's own placement.
  Mat4 toParent;
  // The world matrix includes the node's own transform; multiplying by its inverse leaves the
  // parent's, the space the points are stored in.
  nodeToParentTransform().inverse(toParent);
  const Mat4 parentWorld = world * toParent;
  const Color3B c = color();
  const float half = stroke_ * 0.5f;
  scratch_.clear();
  indices_.clear();
  // Two vertices per point make 59999 the highest index at this cap, which fits 16 bits.
  const size_t n = std::min<size_t>(count, 30000);
  for (size_t i = 0; i < n; ++i) {
    const Point& pt = at(i);
    // An end point stands in for its missing neighbour, so its direction comes from one segment;
    // inner points use the line between both neighbours.
    const Vec2 prev = at(i > 0 ? i - 1 : i).p, next = at(i + 1 < n ? i + 1 : i).p;
    Vec2 dir = next - prev;
    const float len = dir.length();
    dir = len > 0 ? dir / len : Vec2(1, 0);
    const Vec2 normal{-dir.y * half, dir.x * half};
    const float life = 1 - std::clamp(pt.age / fade_, 0.0f, 1.0f);
    const Color4B vc{c.r, c.g, c.b, uint8_t(life * opacity())};
    const float v = float(i) / float(n - 1);
    const Vec2 a = queue.project(parentWorld, pt.p + normal), b = queue.project(parentWorld, pt.p - normal);
    scratch_.push_back({a.x, a.y, 0, v, vc});
    scratch_.push_back({b.x, b.y, 1, v, vc});
    if (i > 0) {
      // For i = 1, k is 2 and the triangles are 0, 1, 2 and 1, 3, 2, joining this pair of vertices
      // to the previous one.
      const auto k = uint16_t(2 * i);
      indices_.insert(indices_.end(), {uint16_t(k - 2), uint16_t(k - 1), k, uint16_t(k - 1), uint16_t(k + 1), k});
    }
  }
  queue.addTriangles(texture_, BlendFunc::alpha(), scratch_.data(), scratch_.size(), indices_.data(), indices_.size());
}

}  // namespace eng
