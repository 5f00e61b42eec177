#pragma once
#include <memory>

#include "engine/core/action.h"
#include "engine/core/node.h"
#include "engine/render/sprite.h"

namespace eng {

// A sprite shown in part: a bar that grows along its change rate from its midpoint, or a radial
// wipe clockwise from 12 o'clock (reversed: counter-clockwise). Percentage 0..100.
class ProgressTimer : public Node, public ProgressTarget {
 public:
  enum class Type { Bar, Radial };
  explicit ProgressTimer(std::unique_ptr<Sprite> sprite);
  static std::unique_ptr<ProgressTimer> create(std::unique_ptr<Sprite> sprite) {
    return std::make_unique<ProgressTimer>(std::move(sprite));
  }
  static std::unique_ptr<ProgressTimer> create(const std::string& file) {
    return create(Sprite::create(file));
  }
  std::string className() const override { return "ProgressTimer"; }
  std::string imageFile() const override;

  void setType(Type t) { type_ = t; }
  Type type() const { return type_; }
  // Bar: (0, 0.5) with rate (1, 0) grows from the left edge; (0.5, 0) with (0, 1) from the bottom.
  void setMidpoint(Vec2 m) { midpoint_ = m; }
  Vec2 midpoint() const { return midpoint_; }
  void setBarChangeRate(Vec2 r) { rate_ = r; }
  Vec2 barChangeRate() const { return rate_; }
  void setReverseDirection(bool r) { reverse_ = r; }
  bool isReverseDirection() const { return reverse_; }

  float percentage() const override { return percent_; }
  void setPercentage(float p) override;
  Sprite* sprite() const { return sprite_.get(); }

  // The shown part as polygons in the node's space with texture coordinates (tests read it).
  struct Piece {
    std::vector<Vec2> points;  // local coordinates
    std::vector<Vec2> uvs;
  };
  Piece shownGeometry() const;
  void draw(RenderQueue& queue, const Mat4& world) override;

 private:
  std::unique_ptr<Sprite> sprite_;
  Type type_ = Type::Radial;
  Vec2 midpoint_{0.5f, 0.5f};
  Vec2 rate_{1, 1};
  bool reverse_ = false;
  float percent_ = 0;
};

}  // namespace eng
