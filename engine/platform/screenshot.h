#pragma once
// Drawing the director's current frame, and writing it as a PNG without a display.
#include <functional>
#include <string>

#include "engine/core/math.h"

namespace eng {
class Renderer;
class RenderQueue;
}  // namespace eng

namespace eng::platform {

// Draws what is on screen overlays over the game in design coordinates (ads, host widgets).
using OverlayDraw = std::function<void(RenderQueue&)>;

// Clears the default target and draws the running scene and the scene-change fade, then the
// overlay. `queue` is scratch space kept by the caller between frames.
void drawDirectorFrame(Renderer& renderer, RenderQueue& queue, const OverlayDraw& overlay = {});
// The two halves of drawDirectorFrame: the draw list (the game's own work), then the backend's.
void buildDirectorFrame(RenderQueue& queue, const OverlayDraw& overlay = {});
void submitDirectorFrame(Renderer& renderer, const RenderQueue& queue);

// Renders the running scene with the off-screen software renderer at the view's frame size and
// writes it as a PNG. False (logged) when it cannot be written.
bool saveScreenshot(const std::string& path, const OverlayDraw& overlay = {});

}  // namespace eng::platform
