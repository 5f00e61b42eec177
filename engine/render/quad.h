#pragma once
// The quad over a node's content rectangle, as sprites, labels and render textures draw it.
#include "engine/core/math.h"
#include "engine/render/render_queue.h"

namespace eng {

// Content corners as fractions, in quad order: bottom-left, bottom-right, top-right, top-left.
inline constexpr Vec2 kQuadCorners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
// Texture coordinates of a whole image for those corners (v runs down).
inline constexpr Vec2 kWholeImageUvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};

inline void buildContentQuad(const RenderQueue& queue, const Mat4& world, Size size, Color4B color,
                             const Vec2 uvs[4], Vertex out[4]) {
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = queue.project(world, {kQuadCorners[i].x * size.width, kQuadCorners[i].y * size.height});
    out[i] = {p.x, p.y, uvs[i].x, uvs[i].y, color};
  }
}

}  // namespace eng
