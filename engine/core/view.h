#pragma once
// Maps the design resolution onto the window. The game uses the exact-fit policy: the design
// rectangle is stretched over the whole window (no letterbox).
#include "engine/core/math.h"

namespace eng {

enum class ResolutionPolicy { ExactFit };

class View {
 public:
  // The window's drawable size in pixels.
  void setFrameSize(Size pixels) { frame_ = pixels; }
  Size frameSize() const { return frame_; }
  void setDesignResolutionSize(float w, float h, ResolutionPolicy policy = ResolutionPolicy::ExactFit);
  void clearDesignResolution() { design_ = {}; }
  bool hasDesignResolution() const { return design_.width > 0 && design_.height > 0; }
  // Design size when one is set, else the frame size.
  Size designSize() const { return hasDesignResolution() ? design_ : frame_; }
  Size visibleSize() const { return designSize(); }
  Vec2 visibleOrigin() const { return {0, 0}; }
  float scaleX() const;
  float scaleY() const;
  // Window pixels (origin top-left, y down) <-> design coordinates (origin bottom-left, y up).
  Vec2 windowToDesign(Vec2 px) const;
  Vec2 designToWindow(Vec2 p) const;

 private:
  Size frame_{1024, 768};
  Size design_;
};

}  // namespace eng
