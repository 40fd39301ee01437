/*
 * Implements whole-pixel drawing on a row-major RGBA buffer with straight, not premultiplied,
 * alpha. Coordinates are tested with contains() before a pixel is touched, so shapes may run off
 * the edge and reads outside give CLEAR. Rectangles, straight horizontal and vertical lines,
 * copies and outlines replace pixels through set, while free lines, rings, polygons, draw and
 * stamp go through blend and respect alpha.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace artgen {

Rgba mix(Rgba a, Rgba b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  auto ch = [t](uint8_t p, uint8_t q) { return uint8_t(std::lround(p + (q - p) * t)); };
  return Rgba{ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
}

Canvas::Canvas(int width, int height, Rgba fill)
    : width_(std::max(0, width)), height_(std::max(0, height)), pixels_(size_t(width_) * size_t(height_), fill) {}

Rgba Canvas::at(int x, int y) const { return contains(x, y) ? pixels_[size_t(y) * width_ + x] : CLEAR; }

void Canvas::set(int x, int y, Rgba c) {
  if (contains(x, y)) pixels_[size_t(y) * width_ + x] = c;
}

void Canvas::blend(int x, int y, Rgba c) {
  if (!contains(x, y) || c.a == 0) return;
  Rgba& d = pixels_[size_t(y) * width_ + x];
  // An opaque source or a clear destination needs no arithmetic. The c.a == 0 return above keeps
  // oa greater than zero, so the division in ch is defined.
  if (c.a == 255 || d.a == 0) {
    d = c;
    return;
  }
  // White at alpha 128 over opaque black: sa is 0.502 and oa is 1, so each colour channel becomes
  // 128 and alpha stays 255.
  double sa = c.a / 255.0, da = d.a / 255.0;
  double oa = sa + da * (1 - sa);
  auto ch = [&](uint8_t s, uint8_t t) { return uint8_t(std::lround((s * sa + t * da * (1 - sa)) / oa)); };
  d = Rgba{ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), uint8_t(std::lround(oa * 255))};
}

void Canvas::fade(int x, int y, uint8_t a) {
  if (contains(x, y)) {
    Rgba& d = pixels_[size_t(y) * width_ + x];
    d.a = std::min(d.a, a);
    // Resets the colour too, so that pixels emptied here compare equal to CLEAR.
    if (d.a == 0) d = CLEAR;
  }
}

void Canvas::fill_rect(int x, int y, int w, int h, Rgba c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) set(i, j, c);
}

void Canvas::frame_rect(int x, int y, int w, int h, Rgba c, int thickness) {
  for (int t = 0; t < thickness; ++t) {
    hline(x + t, x + w - 1 - t, y + t, c);
    hline(x + t, x + w - 1 - t, y + h - 1 - t, c);
    vline(x + t, y + t, y + h - 1 - t, c);
    vline(x + w - 1 - t, y + t, y + h - 1 - t, c);
  }
}

void Canvas::hline(int x0, int x1, int y, Rgba c) {
  if (x0 > x1) std::swap(x0, x1);
  for (int x = x0; x <= x1; ++x) set(x, y, c);
}

void Canvas::vline(int x, int y0, int y1, Rgba c) {
  if (y0 > y1) std::swap(y0, y1);
  for (int y = y0; y <= y1; ++y) set(x, y, c);
}

void Canvas::line(int x0, int y0, int x1, int y1, Rgba c) {
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    blend(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

// An inner radius of -1 lets a pixel centre lying exactly on (cx, cy) pass the strict d > inner
// test; 0 would leave a hole there.
void Canvas::disc(double cx, double cy, double radius, Rgba c) { ring(cx, cy, -1.0, radius, c); }

void Canvas::ring(double cx, double cy, double inner, double outer, Rgba c) {
  int x0 = int(std::floor(cx - outer - 1)), x1 = int(std::ceil(cx + outer + 1));
  int y0 = int(std::floor(cy - outer - 1)), y1 = int(std::ceil(cy + outer + 1));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      if (d <= outer && d > inner) blend(x, y, c);
    }
}

void Canvas::polygon(const std::vector<Point>& pts, Rgba c) {
  if (pts.size() < 3) return;
  double top = pts[0].y, bottom = pts[0].y;
  for (const Point& p : pts) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
  for (int y = std::max(0, int(std::floor(top))); y <= std::min(height_ - 1, int(std::ceil(bottom))); ++y) {
    double sy = y + 0.5;
    std::vector<double> xs;
    for (size_t i = 0; i < pts.size(); ++i) {
      const Point& a = pts[i];
      const Point& b = pts[(i + 1) % pts.size()];
      // Half-open test: a vertex on the scanline counts once where the outline passes through it,
      // and twice or not at all at a peak, so the number of crossings stays even. Horizontal edges
      // never match, which keeps the divisor nonzero.
      if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
        xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
    }
    std::sort(xs.begin(), xs.end());
    // Crossings at 2.5 and 5.5 fill pixels 2, 3 and 4. The left bound is inclusive and the right
    // exclusive, so polygons sharing an edge do not blend the same pixel twice.
    for (size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = int(std::ceil(xs[i] - 0.5)); x + 0.5 < xs[i + 1]; ++x) blend(x, y, c);
  }
}

void Canvas::draw(const Canvas& src, int x, int y) {
  for (int j = 0; j < src.height_; ++j)
    for (int i = 0; i < src.width_; ++i) blend(x + i, y + j, src.at(i, j));
}

void Canvas::copy(const Canvas& src, int sx, int sy, int w, int h, int dx, int dy) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) set(dx + i, dy + j, src.at(sx + i, sy + j));
}

Canvas Canvas::crop(int x, int y, int w, int h) const {
  Canvas out(w, h);
  out.copy(*this, x, y, w, h, 0, 0);
  return out;
}

Canvas Canvas::scaled(int times) const {
  times = std::max(1, times);
  Canvas out(width_ * times, height_ * times);
  for (int y = 0; y < out.height_; ++y)
    for (int x = 0; x < out.width_; ++x) out.set(x, y, at(x / times, y / times));
  return out;
}

void Canvas::outline(Rgba c) {
  // Neighbours are read from a snapshot; testing the live canvas would let fresh outline pixels
  // grow further outline.
  Canvas before = *this;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      if (before.at(x, y).a != 0) continue;
      if (before.at(x - 1, y).a > 127 || before.at(x + 1, y).a > 127 || before.at(x, y - 1).a > 127 ||
          before.at(x, y + 1).a > 127)
        set(x, y, c);
    }
}

void stamp(Canvas& canvas, int x, int y, const std::vector<const char*>& rows, const std::vector<Key>& keys) {
  for (size_t j = 0; j < rows.size(); ++j)
    for (int i = 0; rows[j][i] != '\0'; ++i)
      for (const Key& k : keys)
        if (k.symbol == rows[j][i]) canvas.blend(x + i, y + int(j), k.colour);
}

}  // namespace artgen
