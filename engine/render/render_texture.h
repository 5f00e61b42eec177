#pragma once
// Rendering into an off-screen target: begin with a clear colour, draw nodes, end, read pixels.
#include <memory>

#include "engine/core/node.h"
#include "engine/render/render_queue.h"

namespace eng {

class Texture;

class RenderTexture : public Node {
 public:
  RenderTexture(int width, int height);
  ~RenderTexture() override;
  static std::unique_ptr<RenderTexture> create(int w, int h) { return std::make_unique<RenderTexture>(w, h); }
  std::string className() const override { return "RenderTexture"; }

  // Maps a rectangle of the design space (points) onto the target (pixels); by default the target
  // covers design (0, 0, width, height).
  void setVirtualViewport(Vec2 origin, Rect pointsRect, Rect pixelsRect);
  void begin(Color4B clear = {0, 0, 0, 0});
  // Draws the node (and its children) with its current transform.
  void drawNode(Node* node);
  // Queues a custom command that runs after what was drawn before it.
  void addCustom(std::function<void()> fn);
  // Executes the queued drawing into the target.
  void end();
  // Pixel of the target (x right, y up from the bottom-left), valid after end() or inside a custom command.
  Color4B readPixel(int x, int y) const;
  int width() const { return w_; }
  int height() const { return h_; }
  // The target's content as a texture (after end()).
  Texture* texture() const;
  // Draws the target's content as this node's image (content size = target size).
  void draw(RenderQueue& queue, const Mat4& world) override;

 private:
  // The backend target, made again when the backend was replaced since.
  void* target() const;
  int w_, h_;
  RenderQueue queue_;
  Rect viewPoints_, viewPixels_;
  Vec2 viewOrigin_;
  bool recording_ = false;
  mutable void* target_ = nullptr;  // backend target
  mutable uint64_t targetGeneration_ = 0;
  mutable std::unique_ptr<Texture> texture_;
  mutable bool textureStale_ = true;
};

}  // namespace eng
