#include "engine/platform/sdl_renderer.h"

#include <algorithm>
#include <deque>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace eng::platform {

// One SDL texture of a large image stored in tiles: the pixels of its core, the part it draws,
// and one pixel more of each neighbour, so that filtering at the core's edge reads what the whole
// image would.
struct Tile {
  SDL_Texture* texture = nullptr;
  PixelRect rect;  // of the stored image: the core and its border
  PixelRect core;
  size_t bytes() const { return size_t(rect.width) * size_t(rect.height) * 4; }
};

// An uploaded texture remembers its renderer: a texture drawn by another renderer is uploaded
// again, and a renderer that goes away takes its uploads with it. An upload in parts counts the
// rows copied so far, or for a tiled image the tiles made (row by row of the grid); the texture
// is drawn only once all are.
struct TextureHandle {
  SDL_Texture* texture = nullptr;  // an image stored whole
  SDL_Renderer* owner = nullptr;
  int rowsCopied = 0, rows = 0;
  std::vector<Tile> tiles;
  size_t tilesMade = 0;
  int columns = 0, side = 0;  // of the grid; the tiles' cores are side x side but at the edges
  int width = 0, height = 0;  // of the stored image
  bool tiled() const { return !tiles.empty(); }
  bool complete() const { return tiled() ? tilesMade >= tiles.size() : rowsCopied >= rows; }
  bool usableOn(SDL_Renderer* r) const { return owner == r && (texture || tiled()); }
};

namespace {

std::unordered_set<TextureHandle*>& liveHandles() {
  static auto* handles = new std::unordered_set<TextureHandle*>();  // outlives static destructors
  return *handles;
}

// Tiles of textures let go, freed by their renderer a bounded number of bytes a frame.
struct ReleasedTile {
  SDL_Texture* texture;
  SDL_Renderer* owner;
  size_t bytes;
  int width, height;
};
std::deque<ReleasedTile>& releasedTiles() {
  static auto* tiles = new std::deque<ReleasedTile>();  // outlives static destructors
  return *tiles;
}

thread_local UploadTally tUploads;

double msSince(Uint64 started) {
  return double(SDL_GetPerformanceCounter() - started) * 1000.0 / double(SDL_GetPerformanceFrequency());
}

void releaseHandle(void* p) {
  auto* h = static_cast<TextureHandle*>(p);
  if (h->texture) SDL_DestroyTexture(h->texture);
  for (const Tile& t : h->tiles)
    if (t.texture) releasedTiles().push_back({t.texture, h->owner, t.bytes(), t.rect.width, t.rect.height});
  liveHandles().erase(h);
  delete h;
}

// Work of creating a tile and copying its pixels, in bytes copied (creating counts as copying).
size_t tileWork(const Tile& t) { return 2 * t.bytes(); }

Vertex toVertex(const SDL_Vertex& v) {
  return {v.position.x, v.position.y, v.tex_coord.x, v.tex_coord.y, {v.color.r, v.color.g, v.color.b, v.color.a}};
}

SDL_Vertex toSdl(const Vertex& v) {
  return {{v.x, v.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.u, v.v}};
}

// The texels a triangle reads, as the software path takes them (truncating c * size), on one axis.
void texelSpan(float a, float b, float c, int size, int& lo, int& hi) {
  lo = std::clamp(int(std::min({a, b, c}) * float(size)), 0, size - 1);
  hi = std::clamp(int(std::max({a, b, c}) * float(size)), 0, size - 1);
}

struct GlFactor {
  uint32_t gl;
  SDL_BlendFactor sdl;
};
constexpr GlFactor kFactors[] = {
    {0, SDL_BLENDFACTOR_ZERO},
    {1, SDL_BLENDFACTOR_ONE},
    {0x300, SDL_BLENDFACTOR_SRC_COLOR},
    {0x301, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR},
    {0x302, SDL_BLENDFACTOR_SRC_ALPHA},
    {0x303, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA},
    {0x304, SDL_BLENDFACTOR_DST_ALPHA},
    {0x305, SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA},
    {0x306, SDL_BLENDFACTOR_DST_COLOR},
    {0x307, SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR},
};

bool toSdlFactor(uint32_t gl, SDL_BlendFactor& out) {
  for (const GlFactor& f : kFactors) {
    if (f.gl == gl) {
      out = f.sdl;
      return true;
    }
  }
  return false;
}

SDL_BlendMode nearestSdlMode(BlendFunc f) {
  switch (nearestBlend(f)) {
    case BlendKind::Additive: return SDL_BLENDMODE_ADD;
    case BlendKind::Premultiplied:
      return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                        SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                        SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    case BlendKind::Alpha: break;
  }
  return SDL_BLENDMODE_BLEND;
}

// Largest extent in pixels that the software rasteriser maps a texture across correctly.
constexpr float kSoftwareMaxTriangle = 256;

float extent(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
  const float w = std::max({a.position.x, b.position.x, c.position.x}) - std::min({a.position.x, b.position.x, c.position.x});
  const float h = std::max({a.position.y, b.position.y, c.position.y}) - std::min({a.position.y, b.position.y, c.position.y});
  return std::max(w, h);
}

SDL_Vertex midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
  auto mix = [](Uint8 x, Uint8 y) { return Uint8((int(x) + int(y) + 1) / 2); };
  return {{(a.position.x + b.position.x) * 0.5f, (a.position.y + b.position.y) * 0.5f},
          {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b), mix(a.color.a, b.color.a)},
          {(a.tex_coord.x + b.tex_coord.x) * 0.5f, (a.tex_coord.y + b.tex_coord.y) * 0.5f}};
}

// Splits a triangle into four at its edge midpoints until each piece is small enough.
void subdivide(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, std::vector<SDL_Vertex>& out) {
  if (extent(a, b, c) <= kSoftwareMaxTriangle) {
    // A point-sized triangle after each piece: SDL's software path redraws two neighbouring
    // triangles that form a rectangle as one copy, which loses half of it when the texture is
    // mirrored; pieces of a split quad often pair up that way.
    out.insert(out.end(), {a, b, c, a, a, a});
    return;
  }
  const SDL_Vertex ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
  subdivide(a, ab, ca, out);
  subdivide(ab, b, bc, out);
  subdivide(ca, bc, c, out);
  subdivide(ab, bc, ca, out);
}

// Whether an edge lies exactly along a screen axis while the texture runs across it (a quarter
// turn): SDL's software path copies two such triangles that form an upright rectangle as a plain
// rectangle, which cannot turn the picture.
bool turnedEdge(const SDL_Vertex& a, const SDL_Vertex& b) {
  const float du = std::abs(b.tex_coord.x - a.tex_coord.x), dv = std::abs(b.tex_coord.y - a.tex_coord.y);
  if (a.position.y == b.position.y && a.position.x != b.position.x) return du < dv;
  if (a.position.x == b.position.x && a.position.y != b.position.y) return dv < du;
  return false;
}

bool turnedUpright(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
  return turnedEdge(a, b) || turnedEdge(b, c) || turnedEdge(c, a);
}

}  // namespace

bool SdlRenderer::needsSplit(const int* idx, int count) const {
  // Large triangles, and upright ones with a quarter-turned texture, go as separate triangles.
  if (!software_) return false;
  for (int i = 0; i + 2 < count; i += 3) {
    const SDL_Vertex &a = scratch_[idx[i]], &b = scratch_[idx[i + 1]], &c = scratch_[idx[i + 2]];
    if (extent(a, b, c) > kSoftwareMaxTriangle || turnedUpright(a, b, c)) return true;
  }
  return false;
}

void SdlRenderer::splitTriangles(const int* idx, int count) {
  split_.clear();
  for (int i = 0; i + 2 < count; i += 3) subdivide(scratch_[idx[i]], scratch_[idx[i + 1]], scratch_[idx[i + 2]], split_);
}

void SdlRenderer::drawTriangles(SDL_Texture* tex, const int* idx, int count) {
  if (!tex || !needsSplit(idx, count)) {
    SDL_RenderGeometry(renderer_, tex, scratch_.data(), int(scratch_.size()), idx, count);
    return;
  }
  splitTriangles(idx, count);
  SDL_RenderGeometry(renderer_, tex, split_.data(), int(split_.size()), nullptr, 0);
}

void SdlRenderer::drawTiled(TextureHandle& h, SDL_BlendMode mode, const int* idx, int count) {
  // The triangles as the whole texture would be drawn: split first where it would be.
  const bool split = needsSplit(idx, count);
  if (split) splitTriangles(idx, count);
  const SDL_Vertex* source = split ? split_.data() : scratch_.data();
  const int n = split ? int(split_.size()) : count;
  if (runIndex_.size() < scratch_.size()) runIndex_.resize(scratch_.size(), {0, 0});
  run_ = {};
  runMode_ = mode;
  for (int i = 0; i + 2 < n; i += 3) {
    const int k[3] = {split ? i : idx[i], split ? i + 1 : idx[i + 1], split ? i + 2 : idx[i + 2]};
    const SDL_Vertex &a = source[k[0]], &b = source[k[1]], &c = source[k[2]];
    int x0, x1, y0, y1;
    texelSpan(a.tex_coord.x, b.tex_coord.x, c.tex_coord.x, h.width, x0, x1);
    texelSpan(a.tex_coord.y, b.tex_coord.y, c.tex_coord.y, h.height, y0, y1);
    // What the triangle reads, with the neighbours filtering may take.
    const PixelRect reads{std::max(0, x0 - 1), std::max(0, y0 - 1), std::min(h.width, x1 + 2) - std::max(0, x0 - 1),
                          std::min(h.height, y1 + 2) - std::max(0, y0 - 1)};
    if (!joinRun(h, reads)) {
      // Too large to gather: the pieces on each tile it reaches, clipped to the tile's core.
      flushRun(h);
      drawClippedAcrossTiles(h, a, b, c, x0, x1, y0, y1);
      continue;
    }
    for (int j = 0; j < 3; ++j) {
      if (split) {
        runIndices_.push_back(int(runVertices_.size()));
        runVertices_.push_back(source[k[j]]);
        continue;
      }
      auto& [stamp, at] = runIndex_[size_t(k[j])];
      if (stamp != runStamp_) {
        stamp = runStamp_;
        at = int(runVertices_.size());
        runVertices_.push_back(source[k[j]]);
      }
      runIndices_.push_back(at);
    }
  }
  flushRun(h);
}

namespace {

PixelRect unite(const PixelRect& a, const PixelRect& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x + a.width, b.x + b.width) - x0, std::max(a.y + a.height, b.y + b.height) - y0};
}

bool inside(const PixelRect& r, const PixelRect& in) {
  return r.x >= in.x && r.y >= in.y && r.x + r.width <= in.x + in.width && r.y + r.height <= in.y + in.height;
}

}  // namespace

bool SdlRenderer::joinRun(TextureHandle& h, const PixelRect& reads) {
  // A run goes on while what it reads stays in its tile, or within the gathered texture's size.
  if (run_.tile >= 0 && inside(reads, h.tiles[size_t(run_.tile)].rect)) return true;
  if (run_.gathered) {
    const PixelRect both = unite(run_.region, reads);
    if (both.width <= kGatherSide && both.height <= kGatherSide) {
      run_.region = both;
      return true;
    }
  }
  flushRun(h);
  for (size_t t = 0; t < h.tiles.size(); ++t) {
    if (inside(reads, h.tiles[t].rect)) {
      run_.tile = int(t);
      return true;
    }
  }
  if (reads.width > kGatherSide || reads.height > kGatherSide) return false;
  run_.gathered = true;
  run_.region = reads;
  return true;
}

void SdlRenderer::flushRun(TextureHandle& h) {
  if (!runIndices_.empty()) {
    SDL_Texture* tex = nullptr;
    PixelRect part;
    if (run_.tile >= 0) {
      tex = h.tiles[size_t(run_.tile)].texture;
      part = h.tiles[size_t(run_.tile)].rect;
    } else if (run_.gathered) {
      tex = gather(h, run_.region);
      part = {run_.region.x, run_.region.y, gatherWidth_, gatherHeight_};
    }
    if (tex) {
      // The whole image's coordinates mapped into the part: the same texels as before.
      for (SDL_Vertex& v : runVertices_) {
        v.tex_coord.x = mapIntoPart(v.tex_coord.x, h.width, part.x, part.width);
        v.tex_coord.y = mapIntoPart(v.tex_coord.y, h.height, part.y, part.height);
      }
      SDL_SetTextureBlendMode(tex, runMode_);
      SDL_RenderGeometry(renderer_, tex, runVertices_.data(), int(runVertices_.size()), runIndices_.data(),
                         int(runIndices_.size()));
    }
  }
  runVertices_.clear();
  runIndices_.clear();
  if (++runStamp_ == 0) {
    for (auto& entry : runIndex_) entry.first = 0;
    runStamp_ = 1;
  }
  run_ = {};
}

SDL_Texture* SdlRenderer::gather(TextureHandle& h, const PixelRect& region) {
  if (!gathered_ || gatherWidth_ < region.width || gatherHeight_ < region.height) {
    if (gathered_) SDL_DestroyTexture(gathered_);
    gatherWidth_ = std::max(gatherWidth_, region.width);
    gatherHeight_ = std::max(gatherHeight_, region.height);
    gathered_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, gatherWidth_, gatherHeight_);
    if (!gathered_) {
      logError("gathering texture %dx%d: %s", gatherWidth_, gatherHeight_, SDL_GetError());
      gatherWidth_ = gatherHeight_ = 0;
      return nullptr;
    }
    SDL_SetTextureScaleMode(gathered_, SDL_ScaleModeLinear);
  }
  // The region's pixels copied as they are from the tiles whose cores it covers.
  SDL_SetRenderTarget(renderer_, gathered_);
  for (const Tile& t : h.tiles) {
    const SDL_Rect core{t.core.x, t.core.y, t.core.width, t.core.height};
    const SDL_Rect want{region.x, region.y, region.width, region.height};
    SDL_Rect part;
    if (!t.texture || !SDL_IntersectRect(&core, &want, &part)) continue;
    const SDL_Rect from{part.x - t.rect.x, part.y - t.rect.y, part.w, part.h};
    const SDL_Rect to{part.x - region.x, part.y - region.y, part.w, part.h};
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(t.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(t.texture, 255);
    SDL_RenderCopy(renderer_, t.texture, &from, &to);
  }
  setTarget(target_);
  applyClip();
  return gathered_;
}

void SdlRenderer::drawClippedAcrossTiles(TextureHandle& h, const SDL_Vertex& a, const SDL_Vertex& b,
                                         const SDL_Vertex& c, int x0, int x1, int y0, int y1) {
  const Vertex corners[3] = {toVertex(a), toVertex(b), toVertex(c)};
  const int rows = int(h.tiles.size()) / h.columns;
  for (int row = y0 / h.side; row <= std::min(y1 / h.side, rows - 1); ++row) {
    for (int column = x0 / h.side; column <= std::min(x1 / h.side, h.columns - 1); ++column) {
      const int tile = row * h.columns + column;
      const Tile& t = h.tiles[size_t(tile)];
      Vertex piece[kMaxClipCorners];
      const int m = clipToTextureBox(corners, 3, piece, float(t.core.x) / float(h.width), float(t.core.y) / float(h.height),
                                     float(t.core.x + t.core.width) / float(h.width),
                                     float(t.core.y + t.core.height) / float(h.height));
      if (m < 3) continue;
      run_.tile = tile;
      // Each piece's triangles with corners of their own: SDL's software path never takes two
      // of them for a rectangle (a cut along a quarter-turned texture would lose its turn).
      for (int j = 1; j + 1 < m; ++j)
        for (const Vertex& v : {piece[0], piece[j], piece[j + 1]}) {
          runIndices_.push_back(int(runVertices_.size()));
          runVertices_.push_back(toSdl(v));
        }
      flushRun(h);
    }
  }
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface) : renderer_(renderer), surface_(surface) {
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  // Tiles pay off where creating a texture is one long step (the software renderer clears its
  // memory then). An accelerated renderer creates textures cheaply, and there the draws across
  // tiles' edges made every frame's submission slower (a windowed tour's p99 of backend time
  // 18 -> 34 ms): whole textures, uploaded in bands.
  if (!software_) tileSide_ = 0;
  if (surface_) resizeOutput(surface_->w, surface_->h);
}

bool SdlRenderer::resizeOutput(int w, int h) {
  if (!surface_ || w <= 0 || h <= 0) return false;
  if (screen_) {
    int sw = 0, sh = 0;
    SDL_QueryTexture(screen_, nullptr, nullptr, &sw, &sh);
    if (sw == w && sh == h) return true;
  }
  SDL_Texture* screen = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!screen) {
    logError("off-screen target %dx%d: %s", w, h, SDL_GetError());
    return false;
  }
  if (screen_) SDL_DestroyTexture(screen_);
  screen_ = screen;
  setTarget(target_);
  return true;
}

SdlRenderer::~SdlRenderer() {
  for (TextureHandle* h : liveHandles()) {
    if (h->owner != renderer_) continue;
    if (h->texture) SDL_DestroyTexture(h->texture);
    h->texture = nullptr;
    for (Tile& t : h->tiles) {
      if (t.texture) SDL_DestroyTexture(t.texture);
      t.texture = nullptr;
    }
    h->owner = nullptr;
  }
  freeReleased(SIZE_MAX);
  if (gathered_) SDL_DestroyTexture(gathered_);
  // SDL leaks the renderer's target state when it is destroyed with a target still set.
  SDL_SetRenderTarget(renderer_, nullptr);
  if (screen_) SDL_DestroyTexture(screen_);
  SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

bool SdlRenderer::storesInTiles(const Texture& t) const {
  if (tileSide_ <= 0) return false;
  const PixelRect& stored = t.storedRect();
  const size_t tileBytes = size_t(tileSide_ + 2) * size_t(tileSide_ + 2) * 4;
  return t.storedBytes() > tileBytes && (stored.width > tileSide_ || stored.height > tileSide_);
}

TextureHandle* SdlRenderer::uploadHandle(Texture* t) {
  if (!t || !t->valid()) return nullptr;
  auto* h = static_cast<TextureHandle*>(t->backendHandle);
  if (h && h->usableOn(renderer_)) return h;
  t->releaseBackendHandle();
  t->storedPixels();                // an image decoded only now may turn out broken
  if (!t->valid()) return nullptr;
  // The stored part only: the draw list's texture coordinates address it.
  const PixelRect& stored = t->storedRect();
  if (storesInTiles(*t)) {
    h = new TextureHandle;
    h->owner = renderer_;
    h->side = tileSide_;
    h->width = stored.width;
    h->height = stored.height;
    h->columns = (stored.width + tileSide_ - 1) / tileSide_;
    for (int y = 0; y < stored.height; y += tileSide_) {
      for (int x = 0; x < stored.width; x += tileSide_) {
        Tile tile;
        tile.core = {x, y, std::min(tileSide_, stored.width - x), std::min(tileSide_, stored.height - y)};
        const int x0 = std::max(0, x - 1), y0 = std::max(0, y - 1);
        const int x1 = std::min(stored.width, x + tileSide_ + 1), y1 = std::min(stored.height, y + tileSide_ + 1);
        tile.rect = {x0, y0, x1 - x0, y1 - y0};
        h->tiles.push_back(tile);
      }
    }
    liveHandles().insert(h);
    t->backendHandle = h;
    t->releaseHandle = &releaseHandle;
    return h;
  }
  const Uint64 started = SDL_GetPerformanceCounter();
  SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, stored.width,
                                       stored.height);
  if (!tex) {
    logError("texture %s: %s", t->name().c_str(), SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  h = new TextureHandle;
  h->texture = tex;
  h->owner = renderer_;
  h->rows = stored.height;
  h->width = stored.width;
  h->height = stored.height;
  liveHandles().insert(h);
  t->backendHandle = h;
  t->releaseHandle = &releaseHandle;
  const double ms = msSince(started);
  ++tUploads.count;
  tUploads.createdBytes += t->storedBytes();
  tUploads.createMs += ms;
  tUploads.ms += ms;
  return h;
}

size_t SdlRenderer::copyRows(Texture* t, TextureHandle* h, int maxRows) {
  const PixelRect& stored = t->storedRect();
  const std::vector<uint8_t>& pixels = t->storedPixels();
  const int rows = std::min(maxRows, h->rows - h->rowsCopied);
  const size_t rowBytes = size_t(stored.width) * 4;
  if (rows <= 0 || pixels.size() < rowBytes * size_t(h->rows)) return 0;
  const Uint64 started = SDL_GetPerformanceCounter();
  const SDL_Rect band{0, h->rowsCopied, stored.width, rows};
  SDL_UpdateTexture(h->texture, &band, pixels.data() + rowBytes * size_t(h->rowsCopied), int(rowBytes));
  h->rowsCopied += rows;
  const double ms = msSince(started);
  const size_t bytes = rowBytes * size_t(rows);
  tUploads.bytes += bytes;
  tUploads.copyMs += ms;
  tUploads.ms += ms;
  // Outside the copy's time, as for a tile: the hand-over of the pixels is the cache's work.
  if (h->complete()) t->uploaded();
  return measuredWork(bytes, ms);
}

size_t SdlRenderer::uploadTile(Texture* t, TextureHandle* h) {
  Tile& tile = h->tiles[h->tilesMade++];
  const Uint64 started = SDL_GetPerformanceCounter();
  const std::vector<uint8_t>& pixels = t->storedPixels();
  const size_t rowBytes = size_t(h->width) * 4;
  const bool hasPixels = pixels.size() >= rowBytes * size_t(h->height);
  // A tile of the same size let go and not yet freed takes the new pixels (all of them: nothing
  // of the old image stays), saving both its free and the new tile's creation.
  tile.texture = hasPixels ? takeReleasedTile(tile.rect.width, tile.rect.height) : nullptr;
  const bool reused = tile.texture != nullptr;
  if (reused) {
    ++tUploads.reused;
  } else {
    tile.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, tile.rect.width,
                                     tile.rect.height);
    const double createMs = msSince(started);
    ++tUploads.count;
    tUploads.createdBytes += tile.bytes();
    tUploads.createMs += createMs;
    tUploads.ms += createMs;
  }
  if (!tile.texture) {
    logError("texture %s, tile at %d, %d: %s", t->name().c_str(), tile.rect.x, tile.rect.y, SDL_GetError());
  } else {
    SDL_SetTextureScaleMode(tile.texture, SDL_ScaleModeLinear);
    if (hasPixels) {
      const Uint64 copyStarted = SDL_GetPerformanceCounter();
      SDL_UpdateTexture(tile.texture, nullptr,
                        pixels.data() + rowBytes * size_t(tile.rect.y) + size_t(tile.rect.x) * 4, int(rowBytes));
      const double copyMs = msSince(copyStarted);
      tUploads.bytes += tile.bytes();
      tUploads.copyMs += copyMs;
      tUploads.ms += copyMs;
    }
  }
  if (h->complete()) t->uploaded();
  return measuredWork(reused ? tile.bytes() : tileWork(tile), msSince(started));
}

SDL_Texture* SdlRenderer::takeReleasedTile(int width, int height) {
  auto& tiles = releasedTiles();
  const auto it = std::find_if(tiles.begin(), tiles.end(), [&](const ReleasedTile& r) {
    return r.owner == renderer_ && r.width == width && r.height == height;
  });
  if (it == tiles.end()) return nullptr;
  SDL_Texture* texture = it->texture;
  tiles.erase(it);
  return texture;
}

TextureHandle* SdlRenderer::completeHandle(Texture* t) {
  if (!t) return nullptr;
  auto* h = static_cast<TextureHandle*>(t->backendHandle);
  if (h && h->usableOn(renderer_) && h->complete()) return h;
  h = uploadHandle(t);
  if (!h) return nullptr;
  // A texture is drawn whole: an upload begun in parts is finished now.
  while (h->tiled() && !h->complete()) uploadTile(t, h);
  if (!h->complete()) copyRows(t, h, h->rows);
  return h->complete() ? h : nullptr;
}

SDL_Texture* SdlRenderer::textureFor(Texture* t) {
  TextureHandle* h = completeHandle(t);
  return h ? h->texture : nullptr;
}

size_t SdlRenderer::freeReleased(size_t maxBytes) {
  size_t freed = 0, work = 0;
  auto& tiles = releasedTiles();
  for (auto it = tiles.begin(); it != tiles.end();) {
    if (it->owner != renderer_) {
      ++it;
      continue;
    }
    if (work > 0 && work + it->bytes > maxBytes) break;
    const Uint64 started = SDL_GetPerformanceCounter();
    SDL_DestroyTexture(it->texture);
    work += measuredWork(it->bytes, msSince(started));
    freed += it->bytes;
    it = tiles.erase(it);
  }
  return freed;
}

size_t SdlRenderer::releasedBytes() const {
  size_t bytes = 0;
  for (const ReleasedTile& t : releasedTiles()) bytes += t.owner == renderer_ ? t.bytes : 0;
  return bytes;
}

Renderer::UploadStep SdlRenderer::prepareTexturePart(Texture* t, size_t maxBytes, bool atLeastOneStep) {
  if (!t || !t->valid()) return {};
  auto* h = static_cast<TextureHandle*>(t->backendHandle);
  size_t spent = 0;
  if ((!h || !h->usableOn(renderer_)) && storesInTiles(*t)) h = uploadHandle(t);
  if (h && h->usableOn(renderer_) && h->tiled()) {
    // One tile a step: created and its pixels copied.
    while (!h->complete()) {
      const size_t work = tileWork(h->tiles[h->tilesMade]);
      if (spent + work > maxBytes && !(atLeastOneStep && spent == 0)) break;
      spent += uploadTile(t, h);
    }
    return {spent, h->complete()};
  }
  if (!h || !h->usableOn(renderer_)) {
    // Creating allocates and clears the texture: with the heap's memory reused (see
    // TextureCache), about what copying the same bytes into it costs, or less.
    const size_t cost = t->storedBytes();
    if (cost > maxBytes && !atLeastOneStep) return {0, false};
    const double createdBefore = tUploads.createMs;  // uploadHandle times the creation
    h = uploadHandle(t);
    if (!h) return {};
    spent = measuredWork(cost, tUploads.createMs - createdBefore);
  }
  const size_t rowBytes = size_t(std::max(1, t->storedRect().width)) * 4;
  size_t rows = maxBytes > spent ? (maxBytes - spent) / rowBytes : 0;
  if (rows == 0 && spent == 0 && atLeastOneStep) rows = 1;
  if (rows > 0 && !h->complete()) spent += copyRows(t, h, int(std::min<size_t>(rows, size_t(h->rows))));
  return {spent, h->complete()};
}

SDL_BlendMode SdlRenderer::blendMode(BlendFunc f) {
  const uint64_t key = (uint64_t(f.src) << 32) | f.dst;
  if (auto it = blendModes_.find(key); it != blendModes_.end()) return it->second;
  SDL_BlendMode mode;
  SDL_BlendFactor src, dst;
  if (f == BlendFunc::alpha()) {
    mode = SDL_BLENDMODE_BLEND;
  } else if (f == BlendFunc::additive()) {
    mode = SDL_BLENDMODE_ADD;
  } else if (toSdlFactor(f.src, src) && toSdlFactor(f.dst, dst)) {
    mode = SDL_ComposeCustomBlendMode(src, dst, SDL_BLENDOPERATION_ADD, src, dst, SDL_BLENDOPERATION_ADD);
  } else {
    mode = nearestSdlMode(f);
  }
  // The software renderer only blends with the predefined modes: keep what it accepts.
  if (SDL_SetRenderDrawBlendMode(renderer_, mode) != 0) {
    mode = nearestSdlMode(f);
    if (SDL_SetRenderDrawBlendMode(renderer_, mode) != 0) mode = SDL_BLENDMODE_BLEND;
  }
  blendModes_[key] = mode;
  return mode;
}

Size SdlRenderer::outputSize() {
  int w = 0, h = 0;
  if (screen_) {
    SDL_QueryTexture(screen_, nullptr, nullptr, &w, &h);
  } else {
    SDL_GetRendererOutputSize(renderer_, &w, &h);
  }
  return {float(w), float(h)};
}

Size SdlRenderer::currentTargetSize() {
  if (!target_) return outputSize();
  int w = 0, h = 0;
  SDL_QueryTexture(target_, nullptr, nullptr, &w, &h);
  return {float(w), float(h)};
}

void SdlRenderer::beginFrame(Color4B c) {
  setTarget(nullptr);
  clear(c);
}

void SdlRenderer::clear(Color4B c) {
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
}

void SdlRenderer::present() { SDL_RenderPresent(renderer_); }

void SdlRenderer::setTarget(RenderTargetHandle target) {
  target_ = static_cast<SDL_Texture*>(target);
  SDL_SetRenderTarget(renderer_, sdlTarget(target_));
}

RenderTargetHandle SdlRenderer::createTarget(int w, int h) {
  SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!tex) {
    logError("render target %dx%d: %s", w, h, SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_Texture* previous = target_;
  setTarget(tex);
  clear({0, 0, 0, 0});
  setTarget(previous);
  return tex;
}

void SdlRenderer::destroyTarget(RenderTargetHandle target) {
  if (!target) return;
  if (target_ == target) setTarget(nullptr);
  SDL_DestroyTexture(static_cast<SDL_Texture*>(target));
}

bool SdlRenderer::readPixels(RenderTargetHandle target, int x, int y, int w, int h, uint8_t* out) {
  SDL_Texture* previous = target_;
  if (target != previous) setTarget(target);
  const SDL_Rect r{x, y, w, h};
  const bool ok = SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, out, w * 4) == 0;
  if (target != previous) setTarget(previous);
  return ok;
}

void SdlRenderer::pushClip(const Rect& d, const Viewport& view, float targetHeight) {
  const float x0 = (d.minX() - view.origin.x) * view.scale.x, x1 = (d.maxX() - view.origin.x) * view.scale.x;
  const float y0 = targetHeight - (d.maxY() - view.origin.y) * view.scale.y;
  const float y1 = targetHeight - (d.minY() - view.origin.y) * view.scale.y;
  SDL_Rect r{int(std::lround(x0)), int(std::lround(y0)), 0, 0};
  r.w = std::max(0, int(std::lround(x1)) - r.x);
  r.h = std::max(0, int(std::lround(y1)) - r.y);
  if (!clips_.empty()) {
    SDL_Rect both;
    if (!SDL_IntersectRect(&r, &clips_.back(), &both)) both = {r.x, r.y, 0, 0};
    r = both;
  }
  clips_.push_back(r);
  applyClip();
}

void SdlRenderer::popClip() {
  if (!clips_.empty()) clips_.pop_back();
  applyClip();
}

void SdlRenderer::applyClip() {
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
  } else if (clips_.back().w == 0 || clips_.back().h == 0) {
    // SDL treats an empty clip as none: clip to a pixel outside the target instead.
    const SDL_Rect outside{-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &outside);
  } else {
    SDL_RenderSetClipRect(renderer_, &clips_.back());
  }
}

void SdlRenderer::submit(const RenderQueue& queue, const Viewport& view) {
  const float height = currentTargetSize().height;
  const auto& verts = queue.vertices();
  scratch_.resize(verts.size());
  for (size_t i = 0; i < verts.size(); ++i) {
    const Vertex& v = verts[i];
    SDL_Vertex& o = scratch_[i];
    o.position.x = (v.x - view.origin.x) * view.scale.x;
    o.position.y = height - (v.y - view.origin.y) * view.scale.y;
    o.color = {v.color.r, v.color.g, v.color.b, v.color.a};
    o.tex_coord.x = std::clamp(v.u, 0.0f, 1.0f);
    o.tex_coord.y = std::clamp(v.v, 0.0f, 1.0f);
  }
  const int* indices = reinterpret_cast<const int*>(queue.indices().data());
  const size_t clipDepth = clips_.size();
  for (const DrawCommand& c : queue.commands()) {
    switch (c.kind) {
      case DrawCommand::Kind::Triangles: {
        if (c.indexCount == 0) break;
        SDL_Texture* tex = nullptr;
        if (c.texture) {
          TextureHandle* h = completeHandle(c.texture);
          if (!h) break;  // an empty texture draws nothing
          if (h->tiled()) {
            drawTiled(*h, blendMode(c.blend), indices + c.firstIndex, int(c.indexCount));
            break;
          }
          tex = h->texture;
          SDL_SetTextureBlendMode(tex, blendMode(c.blend));
        } else {
          SDL_SetRenderDrawBlendMode(renderer_, blendMode(c.blend));
        }
        drawTriangles(tex, indices + c.firstIndex, int(c.indexCount));
        break;
      }
      case DrawCommand::Kind::Custom: {
        SDL_Texture* target = target_;
        queue.customs()[c.custom]();
        if (target_ != target) setTarget(target);
        applyClip();
        break;
      }
      case DrawCommand::Kind::PushClip: pushClip(c.clip, view, height); break;
      case DrawCommand::Kind::PopClip:
        if (clips_.size() > clipDepth) popClip();
        break;
    }
  }
  while (clips_.size() > clipDepth) popClip();
}

std::unique_ptr<Renderer> createSoftwareRenderer(int width, int height) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    logError("off-screen surface %dx%d: %s", width, height, SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
  if (!r) {
    logError("software renderer: %s", SDL_GetError());
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::make_unique<SdlRenderer>(r, surface);
}

}  // namespace eng::platform

namespace eng {
UploadTally texturesUploadedOnThisThread() { return platform::tUploads; }
}  // namespace eng
