// docsheet: lays screenshots out as one contact sheet.
//   docsheet OUT.png COLUMNS CELL_WIDTH CELL_HEIGHT IN.png...
// Each picture is scaled (box filter) to fit its cell; with one column and one picture this is a
// plain downscale. scripts/docs-pictures.sh uses it for the pictures in docs/.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Pixels between cells and around the outer edge of the sheet.
constexpr int kGap = 8;
constexpr Uint8 kBackground[3] = {0xe6, 0xdc, 0xff};

// Rows are packed without padding, with values from 0 to 1. Channel c of pixel (x, y) is at (y * w
// + x) * 4 + c.
struct Rgba {
  std::vector<float> px;  // r, g, b, a
  int w = 0, h = 0;
};

bool load(const char* path, Rgba& out) {
  SDL_Surface* raw = IMG_Load(path);
  if (!raw) {
    std::fprintf(stderr, "docsheet: cannot read %s: %s\n", path, IMG_GetError());
    return false;
  }
  // Converting first gives one byte order, r, g, b, a, whatever the file's own format.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) return false;
  out.w = s->w, out.h = s->h;
  out.px.resize(size_t(out.w) * out.h * 4);
  for (int y = 0; y < out.h; ++y) {
    // Rows are stepped by pitch, since a surface row may be longer than w * 4 bytes.
    const Uint8* row = static_cast<const Uint8*>(s->pixels) + size_t(y) * s->pitch;
    for (int i = 0; i < out.w * 4; ++i) out.px[(size_t(y) * out.w) * 4 + i] = row[i] / 255.0f;
  }
  SDL_FreeSurface(s);
  return true;
}

// Averages the source pixels that fall into each target pixel.
void drawScaled(const Rgba& src, SDL_Surface* dst, int dx, int dy, int dw, int dh) {
  for (int y = 0; y < dh; ++y) {
    // Source rows sy0 up to, not including, sy1. Shrinking 10 rows to 4 gives 0-2, 2-5, 5-7 and
    // 7-10, with no gap or overlap. When enlarging, the max keeps at least one row, so n is never
    // 0.
    int sy0 = y * src.h / dh, sy1 = std::max(sy0 + 1, (y + 1) * src.h / dh);
    Uint8* row = static_cast<Uint8*>(dst->pixels) + size_t(dy + y) * dst->pitch;
    for (int x = 0; x < dw; ++x) {
      int sx0 = x * src.w / dw, sx1 = std::max(sx0 + 1, (x + 1) * src.w / dw);
      float sum[3] = {0, 0, 0};
      int n = 0;
      for (int sy = sy0; sy < sy1; ++sy)
        for (int sx = sx0; sx < sx1; ++sx, ++n)
          for (int c = 0; c < 3; ++c) sum[c] += src.px[(size_t(sy) * src.w + sx) * 4 + c];
      Uint8* p = row + (dx + x) * 4;
      // Adding 0.5 rounds to nearest; full white would reach 255.5, hence the cap.
      for (int c = 0; c < 3; ++c) p[c] = Uint8(std::min(255.0f, sum[c] / n * 255 + 0.5f));
      p[3] = 255;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: docsheet OUT.png COLUMNS CELL_WIDTH CELL_HEIGHT IN.png...\n");
    return 2;
  }
  // atoi gives 0 for text that is not a number, which the check below rejects.
  const int cols = std::atoi(argv[2]), cw = std::atoi(argv[3]), ch = std::atoi(argv[4]);
  const int count = argc - 5;
  if (cols <= 0 || cw <= 0 || ch <= 0) {
    std::fprintf(stderr, "docsheet: columns and cell size must be positive\n");
    return 2;
  }
  // Rounds up: 5 pictures in 2 columns need 3 rows.
  const int rows = (count + cols - 1) / cols;
  // A lone picture gets no border, so the output is exactly one cell in size.
  const bool single = count == 1 && cols == 1;
  const int gap = single ? 0 : kGap;
  const int w = cols * cw + (cols + 1) * gap, h = rows * ch + (rows + 1) * gap;
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!sheet) return 1;
  SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, kBackground[0], kBackground[1], kBackground[2], 255));
  for (int i = 0; i < count; ++i) {
    Rgba img;
    // One unreadable picture ends the run before anything is written.
    if (!load(argv[5 + i], img)) return 1;
    // The smaller ratio fits both sides: 800x600 in a 200x200 cell gives 0.25, so 200x150, centred
    // 25 pixels down.
    float s = std::min(float(cw) / img.w, float(ch) / img.h);
    int dw = std::max(1, int(img.w * s)), dh = std::max(1, int(img.h * s));
    int cx = gap + (i % cols) * (cw + gap), cy = gap + (i / cols) * (ch + gap);
    drawScaled(img, sheet, cx + (cw - dw) / 2, cy + (ch - dh) / 2, dw, dh);
  }
  int rc = IMG_SavePNG(sheet, argv[1]) == 0 ? 0 : 1;
  if (rc) std::fprintf(stderr, "docsheet: cannot write %s: %s\n", argv[1], IMG_GetError());
  SDL_FreeSurface(sheet);
  return rc;
}
