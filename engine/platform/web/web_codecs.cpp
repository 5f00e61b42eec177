// Image decoding, PNG writing and TrueType rasterising in the page, with the stb libraries.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "engine/render/renderer.h"

namespace eng {

bool decodeImage(const std::vector<uint8_t>& bytes, Image& out, std::string* error) {
  out = {};
  if (bytes.empty()) {
    if (error) *error = "empty file";
    return false;
  }
  int w = 0, h = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file stores; `channels` receives the file's own count,
  // which is not needed here.
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
  if (!pixels) {
    if (error) *error = std::string("cannot decode: ") + stbi_failure_reason();
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.assign(pixels, pixels + size_t(w) * h * 4);
  stbi_image_free(pixels);
  return true;
}

// Expects packed RGBA rows, width * 4 bytes apart, with `rgba` holding all width * height pixels;
// only the dimensions are checked.
bool writePng(const Image& image, const std::string& path) {
  if (image.width <= 0 || image.height <= 0) return false;
  return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) != 0;
}

namespace {

// The parsed info points into `bytes`, so the two live together and the bytes must not change or
// move once stbtt_InitFont has run.
struct Font {
  std::vector<uint8_t> bytes;
  stbtt_fontinfo info{};
};

// Fonts by path, read and parsed once; a font that cannot be read is remembered as missing.
Font* openFont(const std::string& path, std::string* error) {
  static std::map<std::string, std::unique_ptr<Font>> fonts;
  auto it = fonts.find(path);
  if (it == fonts.end()) {
    auto f = std::make_unique<Font>();
    std::ifstream in(path, std::ios::binary);
    f->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Offset index 0 picks the first font when the file is a collection.
    if (f->bytes.empty() || !stbtt_InitFont(&f->info, f->bytes.data(), stbtt_GetFontOffsetForIndex(f->bytes.data(), 0)))
      f.reset();
    it = fonts.emplace(path, std::move(f)).first;
  }
  // Set on each request for a missing font, not just the one that tried to read it.
  if (!it->second && error) *error = "cannot open the font " + path;
  return it->second.get();
}

// The next code point of UTF-8 text (U+FFFD for a broken sequence).
uint32_t nextCodePoint(const std::string& s, size_t& i) {
  // Needs i < s.size(), and consumes at least one byte, so a caller's loop always ends. In a
  // broken sequence the byte that does not fit is left unread and begins the next code point.
  const auto c = uint8_t(s[i++]);
  if (c < 0x80) return c;
  const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  // The mask keeps the lead byte's payload. For E2 82 AC, extra is 2 and the mask 0x0F, giving 2,
  // then 0x82, then 0x20AC, the euro sign.
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (uint8_t(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (uint8_t(s[i++]) & 0x3F);
  }
  return cp;
}

}  // namespace

bool rasterizeText(const std::string& fontPath, int pixelSize, const std::string& text, Image& out,
                   std::string* error) {
  out = {};
  Font* font = openFont(fontPath, error);
  if (!font) return false;
  const float scale = stbtt_ScaleForMappingEmToPixels(&font->info, float(pixelSize < 1 ? 1 : pixelSize));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font->info, &ascent, &descent, &gap);
  const int baseline = int(std::lround(ascent * scale));
  // Descent is negative in font units, hence the sign. With a scale of 1/64, ascent 1900 and
  // descent -500 give a baseline of 30 and a height of 30 + 8 = 38.
  out.height = baseline + int(std::lround(-descent * scale));
  if (text.empty()) return true;

  std::vector<int> glyphs;
  for (size_t i = 0; i < text.size();) glyphs.push_back(stbtt_FindGlyphIndex(&font->info, int(nextCodePoint(text, i))));
  // Pen positions first, to know the width.
  std::vector<float> pen(glyphs.size());
  float x = 0;
  for (size_t g = 0; g < glyphs.size(); ++g) {
    // Kerning depends on the pair, so it moves the pen before this glyph's position is stored.
    if (g > 0) x += stbtt_GetGlyphKernAdvance(&font->info, glyphs[g - 1], glyphs[g]) * scale;
    pen[g] = x;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&font->info, glyphs[g], &advance, &bearing);
    x += advance * scale;
  }
  // The width comes from the advances, not the ink, and is at least one pixel even when they add
  // up to nothing.
  out.width = std::max(1, int(std::ceil(x)));
  std::vector<uint8_t> coverage(size_t(out.width) * out.height, 0);
  for (size_t g = 0; g < glyphs.size(); ++g) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The fraction of the pen position goes into the rasterising and the whole part into the
    // placement: a pen at 10.75 draws with shift 0.75 from column 10 + x0.
    const float shift = pen[g] - std::floor(pen[g]);
    stbtt_GetGlyphBitmapBoxSubpixel(&font->info, glyphs[g], scale, scale, shift, 0, &x0, &y0, &x1, &y1);
    const int gw = x1 - x0, gh = y1 - y0;
    // A space has an empty box: it moves the pen but draws nothing.
    if (gw <= 0 || gh <= 0) continue;
    std::vector<uint8_t> bitmap(size_t(gw) * gh);
    stbtt_MakeGlyphBitmapSubpixel(&font->info, bitmap.data(), gw, gh, gw, scale, scale, shift, 0, glyphs[g]);
    // y0 counts downwards from the baseline, so it is negative for ink above it: baseline 30 and
    // y0 -20 start at row 10.
    const int left = int(std::floor(pen[g])) + x0, top = baseline + y0;
    for (int row = 0; row < gh; ++row) {
      const int ty = top + row;
      // Ink reaching beyond the line's height or the summed advances is cut off here and below,
      // which keeps the writes inside `coverage`.
      if (ty < 0 || ty >= out.height) continue;
      for (int col = 0; col < gw; ++col) {
        const int tx = left + col;
        if (tx < 0 || tx >= out.width) continue;
        uint8_t& dst = coverage[size_t(ty) * out.width + tx];
        // Neighbouring glyphs may overlap, so coverage is added and capped: 200 + 100 gives 255
        // instead of wrapping to 44.
        dst = uint8_t(std::min(255, int(dst) + bitmap[size_t(row) * gw + col]));
      }
    }
  }
  out.rgba.resize(coverage.size() * 4);
  for (size_t i = 0; i < coverage.size(); ++i) {
    // Every pixel is white and only alpha carries the shape, so blending leaves no dark fringe at
    // the soft edges.
    out.rgba[i * 4] = out.rgba[i * 4 + 1] = out.rgba[i * 4 + 2] = 255;
    out.rgba[i * 4 + 3] = coverage[i];
  }
  return true;
}

}  // namespace eng
