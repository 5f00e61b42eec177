#pragma once
#include <string>

#include "engine/core/action.h"
#include "engine/core/node.h"
#include "engine/render/render_queue.h"

namespace eng {

class Texture;

class Sprite : public Node, public FrameTarget {
 public:
  Sprite();
  // A sprite of the image (a missing image gives an empty sprite, logged by name).
  static std::unique_ptr<Sprite> create(const std::string& file);
  static std::unique_ptr<Sprite> create() { return std::make_unique<Sprite>(); }
  std::string className() const override { return "Sprite"; }
  std::string imageFile() const override { return file_; }

  // Changes the image at run time; the sprite adopts the new image's size.
  void setTexture(const std::string& file);
  void setTexture(Texture* texture);
  Texture* texture() const { return texture_; }
  const std::string& file() const { return file_; }
  // Part of the texture shown, in texture pixels (origin top-left).
  void setTextureRect(const Rect& r);
  Rect textureRect() const { return rect_; }

  void setFlippedX(bool f) { flipX_ = f; }
  void setFlippedY(bool f) { flipY_ = f; }
  bool isFlippedX() const { return flipX_; }
  bool isFlippedY() const { return flipY_; }
  void setBlendFunc(BlendFunc b) { blend_ = b; }
  BlendFunc blendFunc() const { return blend_; }

  void showFrame(const std::string& file) override { setTexture(file); }
  const std::string& currentFrame() const override { return file_; }

  void draw(RenderQueue& queue, const Mat4& world) override;
  // The four corners (bl, br, tr, tl) as they would be drawn with the transform.
  void buildQuad(const RenderQueue& queue, const Mat4& world, Vertex out[4]) const;
  // Texture coordinates of a point given in fractions of the content (0..1, y up), with the
  // texture rectangle and flips applied.
  Vec2 uvAt(Vec2 fraction) const;
  // Colour and opacity of the vertices.
  Color4B vertexColor() const;

 private:
  Texture* texture_ = nullptr;
  std::shared_ptr<Texture> keep_;  // keeps a cached texture alive through a purge
  std::string file_;
  Rect rect_;
  bool flipX_ = false, flipY_ = false;
  BlendFunc blend_;
};

}  // namespace eng
