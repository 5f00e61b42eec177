/*
 * Writes a short text onto a canvas. Fonts are opened once per size and kept in one cache; SDL_ttf
 * renders the text to a surface, whose alpha then decides how much dark or light ink is blended
 * into the canvas. The lock in draw() covers both the cache and the SDL_ttf calls, so several
 * worker threads can share one Labeller.
 */
#include "label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>

namespace assetgen {

namespace {
std::map<int, TTF_Font*>& fonts() {
  static std::map<int, TTF_Font*> f;
  return f;
}
}  // namespace

Labeller::Labeller(const std::string& fontFile) : fontFile_(fontFile) { ok_ = TTF_Init() == 0; }

Labeller::~Labeller() {
  // Fonts are closed before TTF_Quit, because they may not be used once the library is shut down.
  for (auto& [size, font] : fonts()) TTF_CloseFont(font);
  fonts().clear();
  if (ok_) TTF_Quit();
}

void Labeller::draw(Canvas& c, const std::string& text, LabelPlace place) {
  if (!ok_ || place == LabelPlace::None || text.empty() || text == "-") return;
  std::lock_guard<std::mutex> lock(mutex_);
  int size = std::clamp(c.height() / 5, 9, 18);
  SDL_Surface* surf = nullptr;
  // Steps down by two until the text leaves 6 pixels of width and 4 of height spare: a canvas 80
  // high tries 16, 14, 12 and 10. A text that fits at none of them is left out.
  for (; size >= 9 && !surf; size -= 2) {
    TTF_Font*& font = fonts()[size];
    if (!font) font = TTF_OpenFont(fontFile_.c_str(), size);
    if (!font) return;
    int tw = 0, th = 0;
    TTF_SizeUTF8(font, text.c_str(), &tw, &th);
    if (tw <= c.width() - 6 && th <= c.height() - 4) surf = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  }
  if (!surf) return;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surf);
  if (!argb) return;
  int ox = (c.width() - argb->w) / 2;
  int oy = place == LabelPlace::Top ? std::max(2, c.height() / 12) : (c.height() - argb->h) / 2;
  // Dark text on light pictures, light text on dark ones; judged under the label's centre.
  Colour under = c.at(std::clamp(c.width() / 2, 0, c.width() - 1), std::clamp(oy + argb->h / 2, 0, c.height() - 1));
  Colour ink = under.luminance() > 0.55f ? Colour{0.1f, 0.1f, 0.15f, 1} : Colour{1, 1, 1, 1};
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x) {
      int px = ox + x, py = oy + y;
      if (px < 0 || py < 0 || px >= c.width() || py >= c.height()) continue;
      float a = float(row[x] >> 24) / 255.0f;
      float under_a = c.at(px, py).a;
      if (a > 0 && under_a > 0.5f) c.blend(px, py, ink, a);
    }
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
}

}  // namespace assetgen
