#include "engine/platform/sdl_renderer.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace eng::platform {

// An uploaded texture remembers its renderer: a texture drawn by another renderer is uploaded
// again, and a renderer that goes away takes its uploads with it. An upload in parts counts the
// rows copied so far; the texture is drawn only once all are.
struct TextureHandle {
  SDL_Texture* texture = nullptr;
  SDL_Renderer* owner = nullptr;
  int rowsCopied = 0, rows = 0;
  bool complete() const { return rowsCopied >= rows; }
};

namespace {

std::unordered_set<TextureHandle*>& liveHandles() {
  static auto* handles = new std::unordered_set<TextureHandle*>();  // outlives static destructors
  return *handles;
}

thread_local UploadTally tUploads;

double msSince(Uint64 started) {
  return double(SDL_GetPerformanceCounter() - started) * 1000.0 / double(SDL_GetPerformanceFrequency());
}

void releaseHandle(void* p) {
  auto* h = static_cast<TextureHandle*>(p);
  if (h->texture) SDL_DestroyTexture(h->texture);
  liveHandles().erase(h);
  delete h;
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

void SdlRenderer::drawTriangles(SDL_Texture* tex, const int* idx, int count) {
  const int n = int(scratch_.size());
  // Large triangles, and upright ones with a quarter-turned texture, go as separate triangles.
  bool split = false;
  if (software_ && tex) {
    for (int i = 0; i + 2 < count && !split; i += 3) {
      const SDL_Vertex &a = scratch_[idx[i]], &b = scratch_[idx[i + 1]], &c = scratch_[idx[i + 2]];
      split = extent(a, b, c) > kSoftwareMaxTriangle || turnedUpright(a, b, c);
    }
  }
  if (!split) {
    SDL_RenderGeometry(renderer_, tex, scratch_.data(), n, idx, count);
    return;
  }
  split_.clear();
  for (int i = 0; i + 2 < count; i += 3) subdivide(scratch_[idx[i]], scratch_[idx[i + 1]], scratch_[idx[i + 2]], split_);
  SDL_RenderGeometry(renderer_, tex, split_.data(), int(split_.size()), nullptr, 0);
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface) : renderer_(renderer), surface_(surface) {
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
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
    h->owner = nullptr;
  }
  // SDL leaks the renderer's target state when it is destroyed with a target still set.
  SDL_SetRenderTarget(renderer_, nullptr);
  if (screen_) SDL_DestroyTexture(screen_);
  SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

TextureHandle* SdlRenderer::uploadHandle(Texture* t) {
  if (!t || !t->valid()) return nullptr;
  auto* h = static_cast<TextureHandle*>(t->backendHandle);
  if (h && h->owner == renderer_ && h->texture) return h;
  t->releaseBackendHandle();
  t->storedPixels();                // an image decoded only now may turn out broken
  if (!t->valid()) return nullptr;
  // The stored part only: the draw list's texture coordinates address it.
  const PixelRect& stored = t->storedRect();
  const Uint64 started = SDL_GetPerformanceCounter();
  SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, stored.width,
                                       stored.height);
  if (!tex) {
    logError("texture %s: %s", t->name().c_str(), SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  h = new TextureHandle{tex, renderer_, 0, stored.height};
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
  if (h->complete()) t->uploaded();
  const double ms = msSince(started);
  const size_t bytes = rowBytes * size_t(rows);
  tUploads.bytes += bytes;
  tUploads.copyMs += ms;
  tUploads.ms += ms;
  return bytes;
}

SDL_Texture* SdlRenderer::textureFor(Texture* t) {
  if (!t) return nullptr;
  auto* h = static_cast<TextureHandle*>(t->backendHandle);
  if (h && h->owner == renderer_ && h->texture && h->complete()) return h->texture;
  h = uploadHandle(t);
  if (!h) return nullptr;
  // A texture is drawn whole: an upload begun in parts is finished now.
  if (!h->complete()) copyRows(t, h, h->rows);
  return h->complete() ? h->texture : nullptr;
}

Renderer::UploadStep SdlRenderer::prepareTexturePart(Texture* t, size_t maxBytes, bool atLeastOneStep) {
  if (!t || !t->valid()) return {};
  auto* h = static_cast<TextureHandle*>(t->backendHandle);
  size_t spent = 0;
  if (!h || h->owner != renderer_ || !h->texture) {
    // Creating allocates and clears the texture: fresh memory touched for the first time, which
    // takes about twice as long as copying the same bytes into it (0.7 against 0.35 ms a MB on
    // the software backend).
    const size_t cost = 2 * t->storedBytes();
    if (cost > maxBytes && !atLeastOneStep) return {0, false};
    h = uploadHandle(t);
    if (!h) return {};
    spent = cost;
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
          tex = textureFor(c.texture);
          if (!tex) break;  // an empty texture draws nothing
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
