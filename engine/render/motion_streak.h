#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/render/render_queue.h"

namespace eng {

class Texture;

// A fading trail behind a node that moves (its own position is the trail's head).
class MotionStreak : public Node {
 public:
  MotionStreak(float fadeSeconds, float minSegment, float strokeWidth, Color3B color, const std::string& textureFile);
  static std::unique_ptr<MotionStreak> create(float fade, float minSeg, float stroke, Color3B color,
                                              const std::string& textureFile) {
    return std::make_unique<MotionStreak>(fade, minSeg, stroke, color, textureFile);
  }
  std::string className() const override { return "MotionStreak"; }
  void reset();
  size_t pointCount() const { return points_.size(); }
  void onEnter() override;
  void update(float dt) override;
  void draw(RenderQueue& queue, const Mat4& world) override;

 private:
  struct Point {
    Vec2 p;
    float age;
  };
  float fade_, minSeg_, stroke_;
  Texture* texture_ = nullptr;
  std::shared_ptr<Texture> keep_;
  std::vector<Point> points_;
  std::vector<Vertex> scratch_;  // the draw's vertices and indices, reused every frame
  std::vector<uint16_t> indices_;
};

}  // namespace eng
