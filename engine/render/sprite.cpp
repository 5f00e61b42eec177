/*
 * Shows a rectangle of a texture as one quad in the draw list. Setting a texture resets the
 * rectangle and the content size to the whole image, so setTextureRect() has to come after it.
 * draw() takes positions from the content size and texture coordinates from uvAt().
 */
#include "engine/render/sprite.h"

#include "engine/render/quad.h"
#include "engine/render/texture.h"

namespace eng {

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

std::unique_ptr<Sprite> Sprite::create(const std::string& file) {
  auto s = std::make_unique<Sprite>();
  s->setTexture(file);
  return s;
}

void Sprite::setTexture(const std::string& file) {
  setTexture(TextureCache::get().load(file));
  file_ = file;
}

void Sprite::setTexture(Texture* texture) {
  texture_ = texture;
  // The share raises the use count, which keeps purge() and the unused budget from dropping the
  // texture. It is null for a texture that no shared_ptr owns; the caller must then keep that one
  // alive.
  keep_ = TextureCache::get().share(texture);
  // Assigned in place: a running frame animation switches names without allocating.
  if (texture) file_ = texture->name();
  else file_.clear();
  const Size s = texture ? texture->size() : Size{};
  rect_ = Rect(0, 0, s.width, s.height);
  setContentSize(s);
}

void Sprite::setTextureRect(const Rect& r) {
  rect_ = r;
  setContentSize(r.size);
}

Vec2 Sprite::uvAt(Vec2 f) const {
  if (!texture_ || !texture_->valid()) return {0, 0};
  const float tw = float(texture_->width()), th = float(texture_->height());
  if (flipX_) f.x = 1 - f.x;
  if (flipY_) f.y = 1 - f.y;
  // Flips come first, so they mirror within the rectangle. For a 32 x 32 rectangle at (64, 0) of a
  // 128 x 128 image, the bottom-left corner gives (0.5, 0.25).
  return {(rect_.origin.x + f.x * rect_.size.width) / tw, (rect_.origin.y + (1 - f.y) * rect_.size.height) / th};
}

Color4B Sprite::vertexColor() const {
  const Color3B c = color();
  return {c.r, c.g, c.b, opacity()};
}

void Sprite::buildQuad(const RenderQueue& queue, const Mat4& world, Vertex out[4]) const {
  Vec2 uvs[4];
  for (int i = 0; i < 4; ++i) uvs[i] = uvAt(kQuadCorners[i]);
  buildContentQuad(queue, world, contentSize(), vertexColor(), uvs, out);
}

void Sprite::draw(RenderQueue& queue, const Mat4& world) {
  if (!texture_ || !texture_->valid() || opacity() == 0) return;
  Vertex quad[4];
  buildQuad(queue, world, quad);
  queue.addQuad(texture_, blend_, quad);
}

}  // namespace eng
