/*
 * Holds the geometry that needs more than a one-line formula: overlap, hex parsing, rotation,
 * inversion and bounds.
 */
#include "platform/gfx/geometry.h"

#include <algorithm>

Rect2 Rect2::intersection(const Rect2& o) const {
  float l = std::max(x, o.x), t = std::max(y, o.y);
  float r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
  // Rectangles that merely share an edge count as apart, and the clamp to 0 keeps negative sizes
  // from leaking out.
  if (r <= l || b <= t) return {l, t, 0, 0};
  return {l, t, r - l, b - t};
}

static int _hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<Color> Color::from_hex(std::string_view hex) {
  if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
  if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
  // Alpha starts at 1 for the six-digit form: "#ff8000" gives 1, 128/255, 0, 1.
  float ch[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < hex.size() / 2; ++i) {
    int hi = _hex_digit(hex[2 * i]), lo = _hex_digit(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color(ch[0], ch[1], ch[2], ch[3]);
}

Color Color::hex(std::string_view hex) { return from_hex(hex).value_or(Color(1, 0, 1, 1)); }

Transform2D Transform2D::rotation(float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  return {c, s, -s, c, 0, 0};
}

std::optional<Transform2D> Transform2D::inverse() const {
  float det = a * d - b * c;
  if (det == 0 || !std::isfinite(det)) return std::nullopt;
  float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  // The translation is undone in inverted axes: scale 2 with tx 10 inverts to scale 0.5 with tx
  // -5.
  return Transform2D{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Rect2 Transform2D::apply(const Rect2& r) const {
  // All four corners are needed, since under rotation or a flip any of them can be the extreme
  // one.
  Vec2 p[4] = {apply(Vec2{r.x, r.y}), apply(Vec2{r.right(), r.y}), apply(Vec2{r.x, r.bottom()}),
               apply(Vec2{r.right(), r.bottom()})};
  float l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
  for (const Vec2& q : p) {
    l = std::min(l, q.x);
    t = std::min(t, q.y);
    rr = std::max(rr, q.x);
    bb = std::max(bb, q.y);
  }
  return {l, t, rr - l, bb - t};
}
