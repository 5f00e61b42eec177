#pragma once
// A float RGBA canvas with anti-aliased signed-distance shapes, and a PNG encoder.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct Colour {
  float r = 0, g = 0, b = 0, a = 1;
  Colour withAlpha(float alpha) const { return {r, g, b, alpha}; }
  Colour mix(const Colour& o, float t) const;
  Colour lighter(float t) const;  // towards white
  Colour darker(float t) const;   // towards black
  float luminance() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  // The same shade turned round the hue circle (turns in 0..1).
  Colour hueTurned(float turns) const;
  static Colour hex(const std::string& rrggbb);  // "rrggbb" or "rrggbbaa"
  static Colour hsv(float h, float s, float v);
};

// A shape is a signed distance in pixels (negative inside) plus a bounding box that contains it.
struct Shape {
  std::function<float(float, float)> dist;
  float x0, y0, x1, y1;
};

Shape ellipse(float cx, float cy, float rx, float ry);
Shape circle(float cx, float cy, float r);
Shape box(float cx, float cy, float hw, float hh, float radius = 0, float angleDeg = 0);
Shape capsule(float x1, float y1, float x2, float y2, float r);
Shape polygon(std::vector<std::pair<float, float>> pts);
Shape ring(float cx, float cy, float r, float thickness);
Shape unite(const Shape& a, const Shape& b);
Shape intersect(const Shape& a, const Shape& b);
Shape subtract(const Shape& a, const Shape& b);
Shape outline(const Shape& s, float width);
// Moves a shape (dx, dy) and turns it about (px, py).
Shape rotated(const Shape& s, float px, float py, float angleDeg);

class Canvas {
 public:
  Canvas(int width, int height);
  int width() const { return w_; }
  int height() const { return h_; }
  void fill(const Shape& s, const Colour& c);
  // Vertical gradient from `top` at y0 to `bottom` at y1 of the shape's box.
  void fillGradient(const Shape& s, const Colour& top, const Colour& bottom);
  // Lowers the alpha inside the shape (holes, bites, cut-outs).
  void erase(const Shape& s);
  // Keeps only what lies inside the shape.
  void clip(const Shape& s);
  void blend(int x, int y, const Colour& c, float coverage);
  Colour at(int x, int y) const;
  void set(int x, int y, const Colour& c);
  // Draws another canvas scaled into the rectangle (nearest sample of a box filter).
  void drawScaled(const Canvas& src, int dx, int dy, int dw, int dh);
  // Layers another canvas over this one: scaled by `scale` and turned by `angleDeg` clockwise
  // about the source point (ax, ay), which lands on (x, y). Bilinear, for composing pictures.
  void draw(const Canvas& src, float x, float y, float scale = 1, float angleDeg = 0, float ax = 0, float ay = 0,
            float opacity = 1);
  // Every pixel through `f` (alpha kept unless f changes it): tints, hue turns, wet looks.
  void recolour(const std::function<Colour(const Colour&)>& f);
  // Multiplies alpha by the other canvas's alpha at the same pixel: cuts this layer to its shape.
  void maskBy(const Canvas& shape);
  Canvas flippedX() const;
  // The box of pixels with alpha above `minAlpha`, as x0, y0 (inclusive), x1, y1 (exclusive);
  // all zero when nothing is.
  struct Bounds {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  Bounds opaqueBounds(float minAlpha = 0.05f) const;
  std::vector<uint8_t> rgba8() const;
  std::vector<uint8_t> encodePng() const;

 private:
  template <class F>
  void forEach(const Shape& s, F&& f);
  int w_, h_;
  std::vector<Colour> px_;
};

bool writeFile(const std::string& path, const void* data, size_t size);
std::vector<uint8_t> gzip(const std::vector<uint8_t>& data);
std::string base64(const std::vector<uint8_t>& data);

}  // namespace assetgen
