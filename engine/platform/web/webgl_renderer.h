#pragma once
// The browser's renderer backend: WebGL2 on the page's canvas. The render queue's textured,
// coloured triangles are drawn with their blend factors as given, clips become scissor boxes and
// render targets are framebuffers with a texture each.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/renderer.h"

namespace eng::platform {

// Creates the WebGL2 context on the page's canvas (once) and a backend drawing on it; null
// (logged) when the browser offers no WebGL2.
std::unique_ptr<Renderer> createWebGlRenderer();

// The canvas' drawing-buffer size in pixels.
Size canvasPixels();
// Sets the canvas' drawing-buffer size (the page lays the element out; this is its resolution).
void setCanvasPixels(int w, int h);

// Waits until the GPU has drawn everything asked of it (for timing frames).
void finishDrawing();

}  // namespace eng::platform
