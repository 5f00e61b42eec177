#pragma once
// Whether a touch lands on a node: by its rectangle (optionally enlarged to the right and upwards)
// or by the node's own pixel under the finger.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/events.h"
#include "engine/core/node.h"

namespace eng {
class RenderTexture;
}

// Reads the render target's pixel in the renderer's order, right after what was drawn before it.
class TouchDetectHelperNode : public eng::Node {
 public:
  static std::unique_ptr<TouchDetectHelperNode> create(eng::Vec2 point);
  std::string className() const override { return "TouchDetectHelperNode"; }

  // Clears the buffer and the flag.
  void reset();
  // Stores the RGBA bytes of the target's pixel at the pixel point and sets the flag.
  void readPixel();
  uint8_t getPixelValue(int i) const { return pixel_[static_cast<size_t>(i) & 3]; }
  bool getPixelRead() const { return pixelRead_; }
  void setPixelRead(bool read) { pixelRead_ = read; }
  eng::Vec2 getPixelPoint() const { return point_; }
  void setPixelPoint(eng::Vec2 p) { point_ = p; }
  // The target read by readPixel (the shared 1 x 1 render target).
  void setTarget(eng::RenderTexture* target) { target_ = target; }

  void draw(eng::RenderQueue& queue, const eng::Mat4& world) override;

 private:
  std::array<uint8_t, 4> pixel_{};
  bool pixelRead_ = false;
  eng::Vec2 point_;
  eng::RenderTexture* target_ = nullptr;
};

class PerfectTouchTest {
 public:
  // The touch in the node's space lies in (0, 0, width + extraWidth, height + extraHeight);
  // edges count.
  static bool TouchTestJustBounds(eng::Node* node, eng::Touch* touch, float extraWidth, float extraHeight);
  // Any non-zero byte of the node's pixel under the touch (no alpha threshold).
  static bool TouchTestJustPixels(eng::Node* node, eng::Touch* touch);
  // Bounds first; with a positive margin the bounds decide, otherwise the pixel.
  static bool TouchTest(eng::Node* node, eng::Touch* touch, float extraWidth, float extraHeight);

  // Created on the first pixel test and kept for the whole run.
  static eng::RenderTexture* _sharedRenderTexture;
  static TouchDetectHelperNode* _helperNode;
};
