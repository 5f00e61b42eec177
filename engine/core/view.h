#pragma once
// Maps the design resolution onto the window. The game asks for the exact-fit policy: the design
// rectangle is stretched over the whole window. A host that keeps the picture's proportions
// (setKeepAspect) gets one scale for both axes instead, the design centred with bands around it.
#include <optional>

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
  // The design size the game set (else the frame size), whatever the running scene shows.
  Size baseDesignSize() const { return hasDesignResolution() ? design_ : frame_; }
  // The design of the running scene: its own (a landscape scene fitted into a portrait window)
  // when it has one, else the base design.
  Size designSize() const { return sceneDesign_ ? *sceneDesign_ : baseDesignSize(); }
  Size visibleSize() const { return designSize(); }
  Vec2 visibleOrigin() const { return {0, 0}; }
  void setSceneDesign(std::optional<Size> design) { sceneDesign_ = design; }
  const std::optional<Size>& sceneDesign() const { return sceneDesign_; }

  void setKeepAspect(bool on) { keepAspect_ = on; }
  bool keepsAspect() const { return keepAspect_; }
  // Pixels per design unit along each axis (equal when the aspect is kept).
  float scaleX() const;
  float scaleY() const;
  // Pixels from the frame's top-left corner to the design rectangle's (the bands' width and
  // height; zero under exact fit).
  Vec2 frameOffset() const;
  // Window pixels (origin top-left, y down) <-> design coordinates (origin bottom-left, y up).
  Vec2 windowToDesign(Vec2 px) const;
  Vec2 designToWindow(Vec2 p) const;

 private:
  Size frame_{1024, 768};
  Size design_;
  std::optional<Size> sceneDesign_;
  bool keepAspect_ = false;
};

}  // namespace eng
