// Plane geometry of the canvas: points, rectangles, colours and 2D affine transforms. Plain
// values with no behaviour beyond arithmetic; a rectangle contains its left and top edges but
// not its right and bottom ones.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float k) const { return {x * k, y * k}; }
  constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
  constexpr Vec2 operator/(float k) const { return {x / k, y / k}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  constexpr float length_squared() const { return x * x + y * y; }
};

struct Rect2 {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr Rect2() = default;
  constexpr Rect2(float x_, float y_, float w_, float h_) : x(x_), y(y_), w(w_), h(h_) {}
  constexpr Rect2(Vec2 pos, Vec2 size) : x(pos.x), y(pos.y), w(size.x), h(size.y) {}
  constexpr Vec2 position() const { return {x, y}; }
  constexpr Vec2 size() const { return {w, h}; }
  constexpr Vec2 center() const { return {x + w / 2, y + h / 2}; }
  constexpr float right() const { return x + w; }
  constexpr float bottom() const { return y + h; }
  constexpr bool empty() const { return w <= 0 || h <= 0; }
  constexpr bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
  // True when `o` lies wholly inside this rectangle.
  constexpr bool encloses(const Rect2& o) const {
    return o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom();
  }
  constexpr bool intersects(const Rect2& o) const {
    return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
  }
  // The common part; an empty rectangle (w or h 0) when they do not meet.
  Rect2 intersection(const Rect2& o) const;
  constexpr Rect2 grown(float by) const { return {x - by, y - by, w + 2 * by, h + 2 * by}; }
  constexpr Rect2 moved(Vec2 d) const { return {x + d.x, y + d.y, w, h}; }
  constexpr bool operator==(const Rect2&) const = default;
};

// A colour with straight alpha; channels may exceed 1 (a tint that brightens).
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  // "rrggbb" or "rrggbbaa", with or without a leading '#'; nullopt when malformed.
  static std::optional<Color> from_hex(std::string_view hex);
  // The same, answering opaque magenta for a malformed literal so a typo shows on screen.
  static Color hex(std::string_view hex);
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color with_alpha(float alpha) const { return {r, g, b, alpha}; }
  // Moves every channel the fraction `t` of the way to `o` (alpha too).
  constexpr Color lerp(const Color& o, float t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
  }
  constexpr bool operator==(const Color&) const = default;
};

inline constexpr Color WHITE{1, 1, 1, 1};
inline constexpr Color BLACK{0, 0, 0, 1};
inline constexpr Color TRANSPARENT{0, 0, 0, 0};

// x' = a x + c y + tx, y' = b x + d y + ty (columns (a, b) and (c, d) are the axes).
struct Transform2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  static constexpr Transform2D translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static constexpr Transform2D scaling(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  static Transform2D rotation(float radians);
  // This transform applied after `inner` (inner first).
  constexpr Transform2D operator*(const Transform2D& inner) const {
    return {a * inner.a + c * inner.b, b * inner.a + d * inner.b,        a * inner.c + c * inner.d,
            b * inner.c + d * inner.d, a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
  }
  constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // The inverse; nullopt when the transform is singular (a scale of 0).
  std::optional<Transform2D> inverse() const;
  // The axis-aligned bounds of a transformed rectangle.
  Rect2 apply(const Rect2& r) const;
  // True when the transform only translates and scales by positive factors (no rotation or flip).
  constexpr bool is_axis_aligned() const { return b == 0 && c == 0 && a > 0 && d > 0; }
  constexpr bool operator==(const Transform2D&) const = default;
};
