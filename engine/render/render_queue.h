#pragma once
// The draw list of one frame: batches of textured, coloured triangles with a blend mode, clip
// rectangles, and custom commands that run in drawing order. Positions are design coordinates;
// the backend maps them to pixels.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class Texture;

struct Vertex {
  float x = 0, y = 0;  // design coordinates
  float u = 0, v = 0;  // texture coordinates, 0..1, v down
  Color4B color;
};

// Blend factors as the usual GL enums (770 = SRC_ALPHA, 771 = ONE_MINUS_SRC_ALPHA, 1 = ONE ...).
struct BlendFunc {
  uint32_t src = 770, dst = 771;
  static constexpr BlendFunc alpha() { return {770, 771}; }
  static constexpr BlendFunc additive() { return {770, 1}; }
  static constexpr BlendFunc premultiplied() { return {1, 771}; }
  constexpr bool operator==(const BlendFunc& o) const = default;
};

struct DrawCommand {
  enum class Kind { Triangles, Custom, PushClip, PopClip };
  Kind kind = Kind::Triangles;
  Texture* texture = nullptr;  // null draws untextured (vertex colour only)
  BlendFunc blend;
  uint32_t firstIndex = 0, indexCount = 0;
  Rect clip;                   // design coordinates (PushClip)
  uint32_t custom = 0;         // index into customs() (Custom)
};

// Texture-coordinate steps the draw list and the backends share (a backend that stores a texture
// in parts maps and clips the list's coordinates the same way).
// A coordinate of a texture `whole` texels long mapped into its part that begins at texel
// `offset` and is `part` texels long, so that the part's unit square spans the part; nudged by
// rounding steps where needed so that it falls in the same texel under truncation as before.
float mapIntoPart(float c, int whole, int offset, int part);
// Clips a convex polygon of `n` corners to the texture-coordinate box [u0, u1] x [v0, v1];
// returns the corners left in `out` (at most n + 4; n at most kMaxClipCorners - 4).
inline constexpr int kMaxClipCorners = 12;
int clipToTextureBox(const Vertex* in, int n, Vertex* out, float u0, float v0, float u1, float v1);

class RenderQueue {
 public:
  void clear();
  // Design size of the frame, for the perspective of 3-D rotations.
  void setDesignSize(Size s);
  Size designSize() const { return design_; }

  // Appends triangles; consecutive triangles with the same texture and blend join one batch.
  // Texture coordinates address the whole image; for a texture that stores only part of its
  // image (Texture::storedRect) the geometry is clipped to that part and its coordinates are
  // mapped into it, so every texture coordinate in the list addresses what the backend uploads.
  void addTriangles(Texture* texture, BlendFunc blend, const Vertex* v, size_t vertexCount,
                    const uint16_t* indices, size_t indexCount);
  // A quad given as bottom-left, bottom-right, top-right, top-left.
  void addQuad(Texture* texture, BlendFunc blend, const Vertex quad[4]);
  void addCustom(std::function<void()> fn);
  void pushClip(const Rect& designRect);
  void popClip();

  // A node's local point through its world transform into the design plane; 3-D rotations are
  // seen in perspective from an eye that gives about a 60-degree vertical field of view.
  Vec2 project(const Mat4& world, Vec2 local) const;
  float eyeDistance() const { return eye_; }

  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<DrawCommand>& commands() const { return commands_; }
  const std::vector<std::function<void()>>& customs() const { return customs_; }

 private:
  // Starts or joins the batch of `texture` and `blend`.
  DrawCommand& batch(Texture* texture, BlendFunc blend);
  // Appends triangles whose texture coordinates address the unit square of what is stored.
  void appendTriangles(Texture* texture, BlendFunc blend, const Vertex* v, size_t vertexCount,
                       const uint16_t* indices, size_t indexCount);
  // A trimmed texture's triangles: mapped into its stored part and clipped to it.
  void addClippedTriangles(Texture* texture, BlendFunc blend, const Vertex* v, size_t vertexCount,
                           const uint16_t* indices, size_t indexCount);
  // A quad that stays a quad when clipped (a parallelogram of one colour whose texture edges run
  // along the axes); false when it is not one.
  bool addClippedQuad(Texture* texture, BlendFunc blend, const Vertex quad[4]);
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<DrawCommand> commands_;
  std::vector<std::function<void()>> customs_;
  std::vector<Vertex> mapped_;  // addClippedTriangles' input mapped into the stored part
  Size design_{1024, 768};
  float eye_ = 665.1f;
};

}  // namespace eng
