#pragma once
// The SDL_Renderer backend: accelerated in a window, or software on an off-screen surface.
#include <SDL.h>

#include <unordered_map>
#include <vector>

#include "engine/render/renderer.h"

namespace eng::platform {

struct TextureHandle;  // an engine texture's upload on one renderer

class SdlRenderer : public Renderer {
 public:
  // Takes ownership of the renderer and of `surface` (the off-screen target, may be null).
  SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  SDL_Renderer* sdl() const { return renderer_; }
  bool isOffscreen() const { return surface_ != nullptr; }
  // The SDL texture of an engine texture, uploaded on first use, or its upload in parts finished
  // (null for an empty texture).
  SDL_Texture* textureFor(Texture* texture);

  Size outputSize() override;
  bool resizeOutput(int w, int h) override;
  void beginFrame(Color4B clear) override;
  using Renderer::submit;
  void submit(const RenderQueue& queue, const Viewport& view) override;
  void present() override;
  void prepareTexture(Texture* texture) override { textureFor(texture); }
  UploadStep prepareTexturePart(Texture* texture, size_t maxBytes, bool atLeastOneStep) override;
  RenderTargetHandle createTarget(int w, int h) override;
  void destroyTarget(RenderTargetHandle target) override;
  void setTarget(RenderTargetHandle target) override;
  RenderTargetHandle currentTarget() const override { return target_; }
  Size currentTargetSize() override;
  void clear(Color4B color) override;
  bool readPixels(RenderTargetHandle target, int x, int y, int w, int h, uint8_t* rgbaOut) override;

 private:
  // The texture's SDL texture, created (with nothing copied yet) when it has none on this renderer.
  TextureHandle* uploadHandle(Texture* texture);
  // Copies up to `maxRows` more rows into it; the last lets the engine texture's pixels go.
  size_t copyRows(Texture* texture, TextureHandle* handle, int maxRows);
  SDL_BlendMode blendMode(BlendFunc f);
  void pushClip(const Rect& design, const Viewport& view, float targetHeight);
  void popClip();
  void applyClip();
  // The software rasteriser maps textures wrongly across big triangles: split those first.
  void drawTriangles(SDL_Texture* texture, const int* indices, int count);
  SDL_Texture* sdlTarget(RenderTargetHandle t) const { return t ? static_cast<SDL_Texture*>(t) : screen_; }

  SDL_Renderer* renderer_;
  SDL_Surface* surface_;
  SDL_Texture* target_ = nullptr;
  SDL_Texture* screen_ = nullptr;  // the default target of an off-screen backend
  std::vector<SDL_Rect> clips_;
  std::vector<SDL_Vertex> scratch_;
  std::vector<SDL_Vertex> split_;
  bool software_ = false;
  std::unordered_map<uint64_t, SDL_BlendMode> blendModes_;
};

}  // namespace eng::platform
