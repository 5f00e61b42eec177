/*
 * Writes SVG text for flat decorative motifs and has finished documents rendered onto a canvas.
 * The motif helpers return plain fragments that a painter joins in back-to-front order, since
 * later markup covers earlier. The joined body and any gradient definitions go to drawDesign,
 * which wraps them with svgDocument and stretches the result over the canvas. Nothing is kept
 * between calls, so equal arguments give equal text.
 */
#include "art_style.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "vector_art.h"

namespace assetgen::style {

namespace {
constexpr float kPi = 3.14159265358979f;
// bunting and confetti index this with a literal 7, which must follow the number of entries.
const char* const kPennants[] = {kRed, kYellow, kBlue, kGreen, kPink, kOrange, kLilac};
}  // namespace

// The returned length leaves out the terminator, so 511 characters still fit the stack buffer and
// 512 take the second pass.
std::string fmt(const char* f, ...) {
  char small[512];
  va_list args;
  va_start(args, f);
  int n = std::vsnprintf(small, sizeof small, f, args);
  va_end(args);
  if (n < int(sizeof small)) return std::string(small, size_t(n));
  std::string s(size_t(n) + 1, '\0');
  // The first pass consumed args, so the list must be restarted.
  va_start(args, f);
  std::vsnprintf(s.data(), s.size(), f, args);
  va_end(args);
  s.resize(size_t(n));
  return s;
}

// Alpha is dropped. Channels are clamped first: 1.2 gives ff, and 0.5 gives 127.5, rounded to hex
// 80.
std::string hexOf(const Colour& c) {
  auto byte = [](float v) { return int(std::lround(std::fmin(1.0f, std::fmax(0.0f, v)) * 255)); };
  return fmt("#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
}

// The body is appended, not passed through fmt, so percent signs in it stay literal.
std::string svgDocument(float w, float h, const std::string& body, const std::string& defs) {
  return fmt("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%g\" height=\"%g\" viewBox=\"0 0 %g %g\" "
             "preserveAspectRatio=\"none\">",
             w, h, w, h) +
         (defs.empty() ? "" : "<defs>" + defs + "</defs>") + body + "</svg>";
}

void drawDesign(Canvas& c, float w, float h, const std::string& body, const std::string& defs) {
  if (!drawSvg(c, svgDocument(w, h, body, defs), 0, 0, float(c.width()), float(c.height()))) {
    std::fprintf(stderr, "assetgen: librsvg cannot read a painter's document:\n%s\n", svgDocument(w, h, body, defs).c_str());
    std::abort();
  }
}

// The 0 to 1 coordinates are fractions of the filled shape's bounding box, SVG's default, so the
// gradient fits a shape of any size.
std::string vGradient(const char* id, const std::string& top, const std::string& bottom) {
  return fmt("<linearGradient id=\"%s\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"%s\"/>"
             "<stop offset=\"1\" stop-color=\"%s\"/></linearGradient>",
             id, top.c_str(), bottom.c_str());
}

// Opacity sits on the group, so the overlapping parts fade as one silhouette without darker seams.
std::string cloud(float x, float y, float r, const char* fill, float opacity) {
  return fmt("<g fill=\"%s\" opacity=\"%g\"><circle cx=\"%g\" cy=\"%g\" r=\"%g\"/><circle cx=\"%g\" cy=\"%g\" r=\"%g\"/>"
             "<circle cx=\"%g\" cy=\"%g\" r=\"%g\"/><rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\"/></g>",
             fill, opacity, x - r * 0.75f, y - r * 0.45f, r * 0.55f, x, y - r * 0.7f, r * 0.75f, x + r * 0.8f,
             y - r * 0.4f, r * 0.5f, x - r * 1.3f, y - r * 0.5f, r * 2.6f, r * 0.5f, r * 0.25f);
}

std::string flower(float x, float y, float r, const char* petal, const char* centre) {
  std::string s = fmt("<g fill=\"%s\">", petal);
  for (int i = 0; i < 5; ++i) {
    float a = -kPi / 2 + i * 2 * kPi / 5;
    s += fmt("<circle cx=\"%g\" cy=\"%g\" r=\"%g\"/>", x + std::cos(a) * r * 0.62f, y + std::sin(a) * r * 0.62f, r * 0.45f);
  }
  return s + fmt("</g><circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\"/>", x, y, r * 0.38f, centre);
}

// For h = 100 the crown has radius 30 and its centre 70 above the ground. The trunk starts at that
// centre and is drawn first, so the crown hides its upper end.
std::string roundTree(float x, float groundY, float h, const char* crown, const char* crownDark) {
  float tw = h * 0.09f, cr = h * 0.3f, cy = groundY - h + cr;
  return fmt("<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\"/>", x - tw / 2, cy, tw,
             groundY - cy, tw / 2, kWoodDark) +
         fmt("<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\"/><circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\"/>"
             "<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\"/>",
             x, cy, cr, crownDark, x - cr * 0.2f, cy - cr * 0.12f, cr * 0.82f, crown, x + cr * 0.3f, cy - cr * 0.35f,
             cr * 0.3f, kWhite) +
         fmt("<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\" opacity=\"0.25\"/>", x + cr * 0.3f, cy - cr * 0.35f, cr * 0.3f,
             crown);
}

std::string bunting(float x0, float y0, float x1, float y1, int count, float sag) {
  // A quadratic curve passes halfway to its control point, so an offset of 2 * sag makes the
  // middle hang by sag.
  std::string s = fmt("<path d=\"M%g %g Q%g %g %g %g\" fill=\"none\" stroke=\"%s\" stroke-width=\"3\"/>", x0, y0,
                      (x0 + x1) / 2, (y0 + y1) / 2 + 2 * sag, x1, y1, kWhite);
  for (int i = 0; i < count; ++i) {
    float t0 = (i + 0.1f) / count, t1 = (i + 0.9f) / count, tm = (i + 0.5f) / count;
    auto px = [&](float t) { return x0 + (x1 - x0) * t; };
    // The same curve in closed form, which keeps pennants on the string: at t = 0.5 the last term
    // is exactly sag.
    auto py = [&](float t) { return y0 + (y1 - y0) * t + 4 * sag * t * (1 - t); };
    float len = std::fabs(x1 - x0) / count * 0.9f;
    s += fmt("<path d=\"M%g %g L%g %g L%g %g Z\" fill=\"%s\"/>", px(t0), py(t0), px(t1), py(t1), px(tm), py(tm) + len,
             kPennants[i % 7]);
  }
  return s;
}

std::string confetti(float x0, float y0, float x1, float y1, int count, unsigned seed, float opacity) {
  std::string s = fmt("<g opacity=\"%g\">", opacity);
  unsigned st = seed * 2654435761u + 1;
  // Unsigned wraparound is part of the generator. The top 24 bits fit a float exactly, giving
  // values from 0 up to but not including 1.
  auto next = [&st] {
    st = st * 1664525u + 1013904223u;
    return float(st >> 8) / float(1u << 24);
  };
  for (int i = 0; i < count; ++i) {
    // The order of draws fixes the picture for a seed, and rectangles take one extra for their
    // angle, so an added draw shifts all that follows.
    float x = x0 + (x1 - x0) * next(), y = y0 + (y1 - y0) * next(), r = 5 + 7 * next();
    const char* c = kPennants[i % 7];
    switch (i % 3) {
      case 0: s += fmt("<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\"/>", x, y, r * 0.7f, c); break;
      case 1:
        s += fmt("<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\" transform=\"rotate(%g %g %g)\"/>",
                 x - r, y - r * 0.35f, 2 * r, r * 0.7f, r * 0.3f, c, next() * 180, x, y);
        break;
      default: {
        std::string star;
        for (int k = 0; k < 10; ++k) {
          // Ten points alternate between outer and inner radius, starting straight up because y
          // grows downwards.
          float a = -kPi / 2 + k * kPi / 5, rr = k % 2 ? r * 0.45f : r;
          star += fmt("%s%g %g ", k ? "L" : "M", x + std::cos(a) * rr, y + std::sin(a) * rr);
        }
        s += fmt("<path d=\"%sZ\" fill=\"%s\"/>", star.c_str(), c);
      }
    }
  }
  return s + "</g>";
}

}  // namespace assetgen::style
