/*
 * Holds plain values with public fields and usable defaults: points and sizes start at zero,
 * colours at opaque white, matrices at identity. Vec2 and Size make up Rect, and Mat4 carries
 * points and rectangles from one space to another. Comparison of the point, size, rectangle and
 * colour types is field by field and exact, so floats get no tolerance.
 */
#pragma once
// Small value types shared by the whole engine: points, sizes, rectangles, colours and a 4x4 matrix.
#include <cmath>
#include <cstdint>

namespace eng {

constexpr float kPi = 3.14159265358979323846f;
inline float degToRad(float d) { return d * kPi / 180.0f; }

// Serves both as a position and as an offset, so no operator treats the two differently.
struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vec2& o) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
  float width = 0, height = 0;
  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  constexpr bool operator==(const Size& o) const = default;
};

// Nothing normalises a negative size: with x 5 and width -2, maxX() is 3, below minX(), and
// containsPoint() is false for every point.
struct Rect {
  Vec2 origin;
  Size size;
  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr float minX() const { return origin.x; }
  constexpr float minY() const { return origin.y; }
  constexpr float maxX() const { return origin.x + size.width; }
  constexpr float maxY() const { return origin.y + size.height; }
  constexpr float midX() const { return origin.x + size.width * 0.5f; }
  constexpr float midY() const { return origin.y + size.height * 0.5f; }
  // Edges count as inside.
  constexpr bool containsPoint(Vec2 p) const {
    return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
  }
  // Touching counts as meeting: a rectangle that ends at x = 10 intersects one that starts there,
  // if their y ranges also meet.
  constexpr bool intersectsRect(const Rect& r) const {
    return !(maxX() < r.minX() || r.maxX() < minX() || maxY() < r.minY() || r.maxY() < minY());
  }
  constexpr bool operator==(const Rect& o) const = default;
};

struct Color3B {
  uint8_t r = 255, g = 255, b = 255;
  constexpr bool operator==(const Color3B& o) const = default;
};

struct Color4B {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr bool operator==(const Color4B& o) const = default;
};

// Channels are floats with 1 as full, not bytes up to 255; nothing here clamps them.
struct Color4F {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color4F& o) const = default;
};

// Column-major 4x4 matrix (m[col * 4 + row]); nodes use it for their 2-D and 3-D transforms.
struct Mat4 {
  // Each group of four is a column, so the translation sits in m[12], m[13] and m[14].
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 identity() { return {}; }
  static Mat4 translation(float x, float y, float z = 0);
  static Mat4 scaling(float sx, float sy, float sz = 1);
  static Mat4 rotationX(float degrees);
  static Mat4 rotationY(float degrees);
  Mat4 operator*(const Mat4& o) const;
  // Transforms (x, y, 0, 1); the z result is returned through z when asked.
  Vec2 transformPoint(Vec2 p, float* z = nullptr) const;
  // Axis-aligned box around the transformed corners of a rectangle.
  Rect transformRect(const Rect& r) const;
  // Returns false and leaves out untouched when the determinant is exactly zero, so callers should
  // preset out or check the result.
  bool inverse(Mat4& out) const;
  bool isAffine2D() const;
};

}  // namespace eng
