/*
 * Shades a mask into a picture by looking at each pixel's neighbours, and strokes masks with runs
 * of discs. A part is built up as a mask first, then laid once.
 */
#include "cel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "palette.h"

namespace artgen {

void lay(Canvas& out, const Canvas& m, const Ramp& r, bool edged) {
  auto in = [&m](int x, int y) { return m.at(x, y).a > 0; };
  for (int y = 0; y < m.height(); ++y)
    for (int x = 0; x < m.width(); ++x) {
      if (!in(x, y)) continue;
      Rgba col = r.base;
      if (!in(x + 1, y))
        col = r.deep;
      else if (!in(x + 2, y) || !in(x, y + 1))
        col = r.shade;
      else if (!in(x - 1, y) || !in(x, y - 1) || !in(x - 1, y - 1))
        col = r.light;
      if (edged) {
        // Only neighbours outside the mask count, so pixels this call has already written cannot
        // raise an edge.
        bool edge = false;
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
          if (!in(x + dx, y + dy) && out.at(x + dx, y + dy).a > 0) edge = true;
        if (edge) col = r.outline;
      }
      out.set(x, y, col);
    }
}

void capsule(Canvas& m, Point a, Point b, double r) {
  double len = std::hypot(b.x - a.x, b.y - a.y);
  // About two discs per pixel of length; the minimum of one step keeps a zero-length stroke from
  // dividing by zero.
  int steps = std::max(1, int(len * 2));
  for (int k = 0; k <= steps; ++k) {
    double u = k / double(steps);
    m.disc(a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u, r, pal::WHITE);
  }
}

}  // namespace artgen
