// TrueType rasterising through SDL2_ttf.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/renderer.h"

namespace eng {

namespace {

// Keeps one open font for each path and size requested, and hands out pointers it still owns, so
// callers must not close them.
struct FontCache {
  FontCache() { ready = TTF_WasInit() || TTF_Init() == 0; }
  ~FontCache() {
    // Fonts are closed before TTF_Quit because closing one still needs the library running.
    for (auto& [key, font] : fonts)
      if (font) TTF_CloseFont(font);
    if (ready) TTF_Quit();
  }
  TTF_Font* open(const std::string& path, int size, std::string* error) {
    if (!ready) {
      if (error) *error = std::string("font library: ") + TTF_GetError();
      return nullptr;
    }
    // A font is opened at one size, so the size belongs in the key: the same file at 12 and 24
    // makes two entries.
    auto key = std::make_pair(path, size);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path.c_str(), size);
    if (!f && error) *error = TTF_GetError();
    // A failed open is not stored, so the next request tries the file again.
    if (f) fonts[key] = f;
    return f;
  }
  bool ready = false;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts;
};

FontCache& fonts() {
  static FontCache cache;
  return cache;
}

}  // namespace

bool rasterizeText(const std::string& fontPath, int pixelSize, const std::string& text, Image& out,
                   std::string* error) {
  out = {};
  TTF_Font* font = fonts().open(fontPath, pixelSize < 1 ? 1 : pixelSize, error);
  if (!font) return false;
  // Empty text succeeds with no pixels, but keeps the font's line height.
  if (text.empty()) {
    out.width = 0;
    out.height = TTF_FontHeight(font);
    return true;
  }
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!glyphs) {
    if (error) *error = TTF_GetError();
    return false;
  }
  // RGBA32 means the bytes lie in memory as R, G, B, A on either endianness, the order the image
  // is filled in.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(glyphs);
  if (!rgba) return false;
  out.width = rgba->w;
  out.height = rgba->h;
  out.rgba.resize(size_t(out.width) * out.height * 4);
  const auto* src = static_cast<const uint8_t*>(rgba->pixels);
  // Copied row by row because a surface's pitch may be larger than width * 4, while the image's
  // rows are packed.
  for (int y = 0; y < out.height; ++y)
    SDL_memcpy(out.rgba.data() + size_t(y) * out.width * 4, src + size_t(y) * rgba->pitch, size_t(out.width) * 4);
  SDL_FreeSurface(rgba);
  return true;
}

}  // namespace eng
