/*
 * Rasterises shapes into float RGBA pixels, composes canvases and encodes the result as bytes for
 * output. A shape is a distance function with a box; forEach walks that box, turns the distance at
 * each pixel centre into coverage, and passes it to a callback that blends or erases. Pixels hold
 * straight, not premultiplied, alpha, so code that averages colours weights them by alpha and
 * divides afterwards. encodePng takes the 8-bit form from rgba8, filters its rows and wraps the
 * compressed data in chunks.
 */
#include "canvas.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace assetgen {

namespace {
constexpr float kPi = 3.14159265358979f;
float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Turns a signed distance into a one-pixel soft edge: -0.5 or less is fully covered, 0 is half,
// 0.5 or more is empty.
float coverage(float d) { return clamp01(0.5f - d); }
}  // namespace

// t is not clamped, and alpha is mixed too; lighter and darker pass their own alpha as the target
// to keep it unchanged.
Colour Colour::mix(const Colour& o, float t) const {
  return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}
Colour Colour::lighter(float t) const { return mix({1, 1, 1, a}, t); }
Colour Colour::darker(float t) const { return mix({0, 0, 0, a}, t); }

Colour Colour::hueTurned(float turns) const {
  float mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
  // Greys have no hue, and d would be a zero divisor below.
  if (d <= 1e-6f) return *this;
  float h;
  // Adding 6 keeps the red sector positive: magenta gives -1 + 6 = 5, the sixth sector.
  if (mx == r) h = std::fmod((g - b) / d + 6, 6.0f);
  else if (mx == g) h = (b - r) / d + 2;
  else h = (r - g) / d + 4;
  Colour c = hsv(h / 6 + turns, d / mx, mx);
  // hsv returns an opaque colour, so the original alpha is put back.
  c.a = a;
  return c;
}

// Takes digits without a leading #, since stoi throws on text such as "#f". Fewer than six
// characters give mid-grey, and alpha is read only from eight characters on.
Colour Colour::hex(const std::string& s) {
  auto part = [&](size_t i) { return i + 2 <= s.size() ? std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f : 1.0f; };
  if (s.size() < 6) return {0.5f, 0.5f, 0.5f, 1};
  return {part(0), part(2), part(4), s.size() >= 8 ? part(6) : 1.0f};
}

Colour Colour::hsv(float h, float s, float v) {
  // The double fmod folds negative hues into range: -0.25 becomes 0.75, then 4.5 on the six-sector
  // scale.
  h = std::fmod(std::fmod(h, 1.0f) + 1.0f, 1.0f) * 6;
  int i = int(h);
  float f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i % 6) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
  }
}

Shape ellipse(float cx, float cy, float rx, float ry) {
  // Keeps the divisions by the radii finite for flat or empty ellipses.
  rx = std::max(rx, 0.5f);
  ry = std::max(ry, 0.5f);
  float m = std::min(rx, ry);
  return {[=](float x, float y) {
            float u = (x - cx) / rx, v = (y - cy) / ry;
            float k = std::sqrt(u * u + v * v);
            // Scaled distance; exact for circles, close enough for the soft edge of an ellipse.
            float g = std::sqrt(u * u / rx / rx + v * v / ry / ry);
            // For a circle of radius 10 and a point 12 from its centre, k = 1.2 and g = 0.12,
            // giving the true distance 2. At the centre g is zero, so the smaller radius is used.
            return g > 1e-6f ? k * (k - 1) / g : -m;
          },
          cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1};
}

Shape circle(float cx, float cy, float r) { return ellipse(cx, cy, r, r); }

// Turns the point into the box's own axes and folds it into one quadrant by symmetry, then
// measures from an inner box shrunk by the radius. The bounds use the half diagonal, which holds
// the box at any angle.
Shape box(float cx, float cy, float hw, float hh, float radius, float angleDeg) {
  float ca = std::cos(angleDeg * kPi / 180), sa = std::sin(angleDeg * kPi / 180);
  radius = std::min(radius, std::min(hw, hh));
  float ext = std::sqrt(hw * hw + hh * hh) + 1;
  return {[=](float x, float y) {
            float dx = x - cx, dy = y - cy;
            float u = std::fabs(dx * ca + dy * sa) - (hw - radius);
            float v = std::fabs(-dx * sa + dy * ca) - (hh - radius);
            float ou = std::max(u, 0.0f), ov = std::max(v, 0.0f);
            // The first term is the distance outside the inner box, the second the negative depth
            // within it; subtracting the radius grows the result back with round corners.
            return std::sqrt(ou * ou + ov * ov) + std::min(std::max(u, v), 0.0f) - radius;
          },
          cx - ext, cy - ext, cx + ext, cy + ext};
}

Shape capsule(float x1, float y1, float x2, float y2, float r) {
  return {[=](float x, float y) {
            float px = x - x1, py = y - y1, bx = x2 - x1, by = y2 - y1;
            float l = bx * bx + by * by;
            // Clamping picks the nearest point on the segment, which rounds the ends. With equal
            // end points t stays 0 and the shape is a circle.
            float t = l > 0 ? std::clamp((px * bx + py * by) / l, 0.0f, 1.0f) : 0;
            float dx = px - bx * t, dy = py - by * t;
            return std::sqrt(dx * dx + dy * dy) - r;
          },
          std::min(x1, x2) - r - 1, std::min(y1, y2) - r - 1, std::max(x1, x2) + r + 1, std::max(y1, y2) + r + 1};
}

// Combines the distance to the nearest edge with an even-odd inside test, so winding direction
// does not matter and doubly covered areas count as outside. An empty list leaves inverted bounds,
// so fill draws nothing.
Shape polygon(std::vector<std::pair<float, float>> pts) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (auto& p : pts) {
    x0 = std::min(x0, p.first), y0 = std::min(y0, p.second);
    x1 = std::max(x1, p.first), y1 = std::max(y1, p.second);
  }
  return {[pts](float x, float y) {
            float d = 1e9f;
            bool inside = false;
            // j trails i by one and starts at the last point, which closes the outline.
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
              float ax = pts[j].first, ay = pts[j].second, bx = pts[i].first, by = pts[i].second;
              float ex = bx - ax, ey = by - ay, wx = x - ax, wy = y - ay;
              float l = ex * ex + ey * ey;
              float t = l > 0 ? std::clamp((wx * ex + wy * ey) / l, 0.0f, 1.0f) : 0;
              float dx = wx - ex * t, dy = wy - ey * t;
              // d holds squared distances until the return, so one square root is enough.
              d = std::min(d, dx * dx + dy * dy);
              // The first test passes only when the edge's ends lie on different sides of y, so ey
              // cannot be zero in the division.
              if ((ay > y) != (by > y) && x < ax + (y - ay) * ex / ey) inside = !inside;
            }
            return inside ? -std::sqrt(d) : std::sqrt(d);
          },
          x0 - 1, y0 - 1, x1 + 1, y1 + 1};
}

Shape ring(float cx, float cy, float r, float thickness) { return outline(circle(cx, cy, r), thickness); }

Shape unite(const Shape& a, const Shape& b) {
  return {[a, b](float x, float y) { return std::min(a.dist(x, y), b.dist(x, y)); }, std::min(a.x0, b.x0),
          std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
// Shapes that lie apart give a box with x0 above x1 or y0 above y1, over which forEach simply does
// not loop.
Shape intersect(const Shape& a, const Shape& b) {
  return {[a, b](float x, float y) { return std::max(a.dist(x, y), b.dist(x, y)); }, std::max(a.x0, b.x0),
          std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}
// Negating b's distance swaps its inside and outside, so this is a intersected with everything but
// b.
Shape subtract(const Shape& a, const Shape& b) {
  return {[a, b](float x, float y) { return std::max(a.dist(x, y), -b.dist(x, y)); }, a.x0, a.y0, a.x1, a.y1};
}
// The line is centred on the old edge: a circle of radius 10 with width 4 becomes a band from 8 to
// 12.
Shape outline(const Shape& s, float width) {
  float h = width / 2;
  return {[s, h](float x, float y) { return std::fabs(s.dist(x, y)) - h; }, s.x0 - h, s.y0 - h, s.x1 + h, s.y1 + h};
}
Shape rotated(const Shape& s, float px, float py, float angleDeg) {
  float ca = std::cos(angleDeg * kPi / 180), sa = std::sin(angleDeg * kPi / 180);
  // The farthest corner from the pivot sets a square that holds the shape at any angle.
  float r = 0;
  for (float x : {s.x0, s.x1})
    for (float y : {s.y0, s.y1}) r = std::max(r, std::hypot(x - px, y - py));
  return {[s, px, py, ca, sa](float x, float y) {
            float dx = x - px, dy = y - py;
            // Turns the queried point backwards instead of the shape. At 90 degrees a point 5
            // below the pivot reads the shape 5 to its right, so positive angles turn clockwise on
            // screen.
            return s.dist(px + dx * ca + dy * sa, py - dx * sa + dy * ca);
          },
          px - r, py - r, px + r, py + r};
}

Canvas::Canvas(int width, int height) : w_(width), h_(height), px_(size_t(width) * height, Colour{0, 0, 0, 0}) {}

template <class F>
void Canvas::forEach(const Shape& s, F&& f) {
  // The box is clamped to the canvas, so callbacks may index px_ directly. A box that is too tight
  // would cut the soft edge off.
  int x0 = std::max(0, int(std::floor(s.x0))), y0 = std::max(0, int(std::floor(s.y0)));
  int x1 = std::min(w_ - 1, int(std::ceil(s.x1))), y1 = std::min(h_ - 1, int(std::ceil(s.y1)));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float c = coverage(s.dist(x + 0.5f, y + 0.5f));
      if (c > 0) f(x, y, c);
    }
}

// Source-over compositing on straight alpha; points off the canvas are ignored. Red at half
// coverage over opaque white gives 1, 0.5, 0.5 with alpha 1, while over an empty pixel it stays
// pure red with alpha 0.5.
void Canvas::blend(int x, int y, const Colour& c, float cov) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  Colour& d = px_[size_t(y) * w_ + x];
  float sa = c.a * cov;
  float oa = sa + d.a * (1 - sa);
  // Nothing visible results, and oa is the divisor below.
  if (oa <= 0) return;
  d.r = (c.r * sa + d.r * d.a * (1 - sa)) / oa;
  d.g = (c.g * sa + d.g * d.a * (1 - sa)) / oa;
  d.b = (c.b * sa + d.b * d.a * (1 - sa)) / oa;
  d.a = oa;
}

void Canvas::fill(const Shape& s, const Colour& c) {
  forEach(s, [&](int x, int y, float cov) { blend(x, y, c, cov); });
}

void Canvas::fillGradient(const Shape& s, const Colour& top, const Colour& bottom) {
  // The ramp follows the shape's box, not its visible edge. A box with half sizes 30 and 40 has
  // bounds 102 high, so its 80 rows show only the middle part of the ramp.
  float span = std::max(1.0f, s.y1 - s.y0);
  forEach(s, [&](int x, int y, float cov) { blend(x, y, top.mix(bottom, clamp01((y - s.y0) / span)), cov); });
}

void Canvas::erase(const Shape& s) {
  forEach(s, [&](int x, int y, float cov) { px_[size_t(y) * w_ + x].a *= 1 - cov; });
}

// Visits the whole canvas rather than the shape's box, because pixels outside that box must be
// cleared as well.
void Canvas::clip(const Shape& s) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) px_[size_t(y) * w_ + x].a *= coverage(s.dist(x + 0.5f, y + 0.5f));
}

// Neither at nor set checks its range, unlike blend, so callers must stay within the canvas.
Colour Canvas::at(int x, int y) const { return px_[size_t(y) * w_ + x]; }
void Canvas::set(int x, int y, const Colour& c) { px_[size_t(y) * w_ + x] = c; }

void Canvas::drawScaled(const Canvas& src, int dx, int dy, int dw, int dh) {
  for (int y = 0; y < dh; ++y)
    for (int x = 0; x < dw; ++x) {
      // Each target pixel covers a span of source pixels, at least one wide so that enlarging
      // still reads something. Going from 400 to 100 wide, x = 3 covers columns 12 to 15.
      int sx0 = x * src.w_ / dw, sx1 = std::max(sx0 + 1, (x + 1) * src.w_ / dw);
      int sy0 = y * src.h_ / dh, sy1 = std::max(sy0 + 1, (y + 1) * src.h_ / dh);
      Colour acc{0, 0, 0, 0};
      // Thins out the samples in wide spans; the horizontal span sets the step for both
      // directions.
      int step = std::max(1, (sx1 - sx0) / 4), n = 0;
      for (int sy = sy0; sy < sy1; sy += step)
        for (int sx = sx0; sx < sx1; sx += step, ++n) {
          Colour c = src.at(sx, sy);
          // Weighting by alpha keeps the hidden colour of transparent pixels from tinting edges.
          acc.r += c.r * c.a, acc.g += c.g * c.a, acc.b += c.b * c.a, acc.a += c.a;
        }
      if (acc.a <= 0) continue;
      // The colour is divided back to straight form, and the mean alpha goes in as coverage.
      blend(dx + x, dy + y, {acc.r / acc.a, acc.g / acc.a, acc.b / acc.a, 1}, acc.a / n);
    }
}

void Canvas::draw(const Canvas& src, float x, float y, float scale, float angleDeg, float ax, float ay, float opacity) {
  if (scale <= 0) return;
  float ca = std::cos(angleDeg * kPi / 180), sa = std::sin(angleDeg * kPi / 180);
  // Destination bounds of the source's four corners.
  float bx0 = 1e9f, by0 = 1e9f, bx1 = -1e9f, by1 = -1e9f;
  for (float sx : {0.0f, float(src.w_)})
    for (float sy : {0.0f, float(src.h_)}) {
      float u = (sx - ax) * scale, v = (sy - ay) * scale;
      float dx = x + u * ca - v * sa, dy = y + u * sa + v * ca;
      bx0 = std::min(bx0, dx), by0 = std::min(by0, dy), bx1 = std::max(bx1, dx), by1 = std::max(by1, dy);
    }
  int x0 = std::max(0, int(std::floor(bx0))), y0 = std::max(0, int(std::floor(by0)));
  int x1 = std::min(w_, int(std::ceil(bx1)) + 1), y1 = std::min(h_, int(std::ceil(by1)) + 1);
  // Outside the source counts as transparent, which fades the border softly in the bilinear mix.
  auto sample = [&](int sx, int sy) {
    if (sx < 0 || sy < 0 || sx >= src.w_ || sy >= src.h_) return Colour{0, 0, 0, 0};
    return src.at(sx, sy);
  };
  for (int py = y0; py < y1; ++py)
    for (int px = x0; px < x1; ++px) {
      // Back to source coordinates, then bilinear with premultiplied colours.
      float dx = px + 0.5f - x, dy = py + 0.5f - y;
      // Inverse of the corner mapping above. The halves move between pixel centres and indices, so
      // an unscaled, unturned copy at whole offsets lands exactly on source pixels.
      float u = (dx * ca + dy * sa) / scale + ax - 0.5f, v = (-dx * sa + dy * ca) / scale + ay - 0.5f;
      int iu = int(std::floor(u)), iv = int(std::floor(v));
      if (iu < -1 || iv < -1 || iu >= src.w_ || iv >= src.h_) continue;
      float fu = u - iu, fv = v - iv;
      Colour acc{0, 0, 0, 0};
      const float wts[4] = {(1 - fu) * (1 - fv), fu * (1 - fv), (1 - fu) * fv, fu * fv};
      const Colour cs[4] = {sample(iu, iv), sample(iu + 1, iv), sample(iu, iv + 1), sample(iu + 1, iv + 1)};
      for (int i = 0; i < 4; ++i) {
        float wa = wts[i] * cs[i].a;
        acc.r += cs[i].r * wa, acc.g += cs[i].g * wa, acc.b += cs[i].b * wa, acc.a += wa;
      }
      if (acc.a <= 1e-4f) continue;
      blend(px, py, {acc.r / acc.a, acc.g / acc.a, acc.b / acc.a, 1}, acc.a * opacity);
    }
}

// Fully transparent pixels are skipped, so f cannot make them visible.
void Canvas::recolour(const std::function<Colour(const Colour&)>& f) {
  for (Colour& c : px_)
    if (c.a > 0) c = f(c);
}

// Both canvases are aligned at the top left; pixels beyond a smaller mask become transparent.
void Canvas::maskBy(const Canvas& shape) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      px_[size_t(y) * w_ + x].a *= (x < shape.w_ && y < shape.h_) ? shape.at(x, y).a : 0.0f;
}

Canvas Canvas::flippedX() const {
  Canvas out(w_, h_);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) out.set(w_ - 1 - x, y, at(x, y));
  return out;
}

Canvas::Bounds Canvas::opaqueBounds(float minAlpha) const {
  // Starts inverted so the first hit sets all four sides. Without a hit x1 stays 0 and the zero
  // box is returned.
  Bounds b{w_, h_, 0, 0};
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      if (at(x, y).a > minAlpha) {
        b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x + 1), b.y1 = std::max(b.y1, y + 1);
      }
  return b.x1 > b.x0 ? b : Bounds{};
}

std::vector<uint8_t> Canvas::rgba8() const {
  std::vector<uint8_t> out(px_.size() * 4);
  for (size_t i = 0; i < px_.size(); ++i) {
    const Colour& c = px_[i];
    uint8_t a = uint8_t(std::lround(clamp01(c.a) * 255));
    // Colour is zeroed where alpha rounds to 0, so leftovers from erase or clip do not reach the
    // output.
    out[i * 4 + 0] = a ? uint8_t(std::lround(clamp01(c.r) * 255)) : 0;
    out[i * 4 + 1] = a ? uint8_t(std::lround(clamp01(c.g) * 255)) : 0;
    out[i * 4 + 2] = a ? uint8_t(std::lround(clamp01(c.b) * 255)) : 0;
    out[i * 4 + 3] = a;
  }
  return out;
}

namespace {
// Most significant byte first, as PNG requires.
void put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int s = 24; s >= 0; s -= 8) v.push_back(uint8_t(x >> s));
}
void chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  put32(png, uint32_t(data.size()));
  // Taken after the length field, because the checksum covers type and data but not the length.
  size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  put32(png, uint32_t(crc32(0, png.data() + start, uInt(png.size() - start))));
}
// windowBits also selects the wrapper: 15 gives a zlib stream, as IDAT needs, and adding 16 gives
// gzip.
std::vector<uint8_t> deflateBytes(const std::vector<uint8_t>& in, int windowBits) {
  z_stream zs{};
  deflateInit2(&zs, 6, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  // deflateBound depends on the settings from deflateInit2, so it comes after it. Sizing for the
  // worst case lets one Z_FINISH call take all the input.
  std::vector<uint8_t> out(deflateBound(&zs, uLong(in.size())) + 32);
  zs.next_in = const_cast<Bytef*>(in.data());
  zs.avail_in = uInt(in.size());
  zs.next_out = out.data();
  zs.avail_out = uInt(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}
}  // namespace

std::vector<uint8_t> Canvas::encodePng() const {
  std::vector<uint8_t> px = rgba8();
  // Each row gets the "up" filter except the first (none): flat art compresses to little.
  size_t stride = size_t(w_) * 4;
  std::vector<uint8_t> raw;
  raw.reserve((stride + 1) * h_);
  for (int y = 0; y < h_; ++y) {
    const uint8_t* row = px.data() + y * stride;
    if (y == 0) {
      raw.push_back(0);
      raw.insert(raw.end(), row, row + stride);
    } else {
      raw.push_back(2);
      const uint8_t* prev = row - stride;
      // Wraps modulo 256, which decoders undo by adding: 3 under 5 is stored as 254.
      for (size_t i = 0; i < stride; ++i) raw.push_back(uint8_t(row[i] - prev[i]));
    }
  }
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> ihdr;
  put32(ihdr, uint32_t(w_));
  put32(ihdr, uint32_t(h_));
  // Bit depth 8 and colour type 6, RGBA, then the standard compression and filter methods without
  // interlacing.
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  chunk(png, "IHDR", ihdr);
  chunk(png, "IDAT", deflateBytes(raw, 15));
  chunk(png, "IEND", {});
  return png;
}

bool writeFile(const std::string& path, const void* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(data, 1, size, f) == size;
  // fclose comes first in the test so the file is closed even after a short write; it can also
  // report a failure while flushing. A failed write may leave a partial file.
  return std::fclose(f) == 0 && ok;
}

std::vector<uint8_t> gzip(const std::vector<uint8_t>& data) { return deflateBytes(data, 15 + 16); }

std::string base64(const std::vector<uint8_t>& data) {
  static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Three bytes become four characters, with = filling a short last group: the single byte 0x41
  // gives QQ==, and empty input gives an empty string.
  for (size_t i = 0; i < data.size(); i += 3) {
    uint32_t v = uint32_t(data[i]) << 16;
    if (i + 1 < data.size()) v |= uint32_t(data[i + 1]) << 8;
    if (i + 2 < data.size()) v |= data[i + 2];
    out += t[(v >> 18) & 63];
    out += t[(v >> 12) & 63];
    out += i + 1 < data.size() ? t[(v >> 6) & 63] : '=';
    out += i + 2 < data.size() ? t[v & 63] : '=';
  }
  return out;
}

}  // namespace assetgen
