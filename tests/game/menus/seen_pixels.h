#pragma once
// What a player sees of a sprite: the pixels of its image that are not (nearly) transparent, in
// world coordinates, read from the image the pack holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace menutest {

inline constexpr uint8_t kSeenAlpha = 26;  // a tenth of full cover: fainter pixels do not count

// Whether the sprite shows its whole image unflipped, so that image pixels map onto it directly.
inline bool ShowsWholeImage(const eng::Sprite& s) {
  const eng::Texture* t = s.texture();
  return t && t->valid() && !s.isFlippedX() && !s.isFlippedY() &&
         s.textureRect() == eng::Rect(0, 0, float(t->width()), float(t->height()));
}

// Calls `f` with the world position of every seen pixel of the sprite's image.
template <class F>
void ForEachSeenPixel(const eng::Sprite& s, F&& f) {
  ASSERT_TRUE(ShowsWholeImage(s)) << s.imageFile();
  const eng::Texture* t = s.texture();
  const std::vector<uint8_t>& rgba = t->pixels();
  ASSERT_EQ(rgba.size(), static_cast<size_t>(t->width()) * t->height() * 4) << s.imageFile();
  const eng::Mat4 toWorld = s.nodeToWorldTransform();
  for (int y = 0; y < t->height(); ++y)
    for (int x = 0; x < t->width(); ++x)
      if (rgba[(static_cast<size_t>(y) * t->width() + x) * 4 + 3] >= kSeenAlpha)
        f(toWorld.transformPoint({x + 0.5f, t->height() - y - 0.5f}));
}

// The world box around the sprite's seen pixels (empty when none is seen).
inline eng::Rect SeenBox(const eng::Sprite& s) {
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  ForEachSeenPixel(s, [&](eng::Vec2 p) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  });
  return x1 < x0 ? eng::Rect{} : eng::Rect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace menutest
