#pragma once
// The SDL_Renderer backend: accelerated in a window, or software on an off-screen surface.
#include <SDL.h>

#include <unordered_map>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/texture.h"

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
  // (null for an empty texture, and for one stored in tiles).
  SDL_Texture* textureFor(Texture* texture);
  // Images of more than about a tile's pixels are stored as a grid of SDL textures of at most
  // `side` x `side` pixels each (plus a pixel of each neighbour), so that creating, copying and
  // freeing a large image go one tile at a time. On by default on the software renderer only.
  void setTileSide(int side) override { tileSide_ = side; }
  int tileSide() const { return tileSide_; }

  Size outputSize() override;
  bool resizeOutput(int w, int h) override;
  void beginFrame(Color4B clear) override;
  using Renderer::submit;
  void submit(const RenderQueue& queue, const Viewport& view) override;
  void present() override;
  void prepareTexture(Texture* texture) override { textureFor(texture); }
  UploadStep prepareTexturePart(Texture* texture, size_t maxBytes, bool atLeastOneStep) override;
  size_t freeReleased(size_t maxBytes) override;
  size_t releasedBytes() const override;
  RenderTargetHandle createTarget(int w, int h) override;
  void destroyTarget(RenderTargetHandle target) override;
  void setTarget(RenderTargetHandle target) override;
  RenderTargetHandle currentTarget() const override { return target_; }
  Size currentTargetSize() override;
  void clear(Color4B color) override;
  bool readPixels(RenderTargetHandle target, int x, int y, int w, int h, uint8_t* rgbaOut) override;

 private:
  // The texture's upload on this renderer, begun when it has none: its SDL texture created (with
  // nothing copied yet), or for a tiled one the grid of tiles planned (none created yet).
  TextureHandle* uploadHandle(Texture* texture);
  // The upload finished (null when there is nothing to draw).
  TextureHandle* completeHandle(Texture* texture);
  bool storesInTiles(const Texture& texture) const;
  // Copies up to `maxRows` more rows into it; the last lets the engine texture's pixels go.
  size_t copyRows(Texture* texture, TextureHandle* handle, int maxRows);
  // Creates the next tile and copies its pixels; returns the work in bytes (as prepareTexturePart).
  size_t uploadTile(Texture* texture, TextureHandle* handle);
  // A released tile of this size, taken off the list of those to free; null when there is none.
  SDL_Texture* takeReleasedTile(int width, int height);
  // Whether SDL's software path needs the triangles split before it draws them right.
  bool needsSplit(const int* indices, int count) const;
  void splitTriangles(const int* indices, int count);
  // Draws triangles of a tiled texture in the order given, in runs: triangles that read from one
  // tile drawn with it, and those across tiles' edges with their pixels gathered from the tiles
  // into one texture, so that each draws the texels it would from the whole image. A triangle
  // reading more than a gathered texture holds is clipped along the tiles' edges instead.
  void drawTiled(TextureHandle& handle, SDL_BlendMode mode, const int* indices, int count);
  // Whether a triangle reading `reads` (pixels of the stored image) joins the current run, or a
  // new one; false when it can only be drawn clipped.
  bool joinRun(TextureHandle& handle, const PixelRect& reads);
  void flushRun(TextureHandle& handle);
  SDL_Texture* gather(TextureHandle& handle, const PixelRect& region);
  void drawClippedAcrossTiles(TextureHandle& handle, const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                              int x0, int x1, int y0, int y1);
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
  // A tiled draw's current run: its triangles (runIndex_ maps a vertex of the source to the run's
  // copy, stamped with the run it was made for), and where they read from.
  struct Run {
    int tile = -1;
    bool gathered = false;
    PixelRect region;  // of a gathered run, in the stored image
  };
  Run run_;
  SDL_BlendMode runMode_ = SDL_BLENDMODE_BLEND;
  std::vector<SDL_Vertex> runVertices_;
  std::vector<int> runIndices_;
  std::vector<std::pair<uint32_t, int>> runIndex_;
  uint32_t runStamp_ = 1;  // 0 marks an entry of no run
  // Pixels of a tiled image gathered from several tiles (grown as needed, kept for the next).
  static constexpr int kGatherSide = 1024;
  SDL_Texture* gathered_ = nullptr;
  int gatherWidth_ = 0, gatherHeight_ = 0;
  int tileSide_ = kDefaultTileSide;
  bool software_ = false;
  std::unordered_map<uint64_t, SDL_BlendMode> blendModes_;
};

}  // namespace eng::platform
