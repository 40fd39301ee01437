// Canvas: an RGBA picture in memory with the few drawing operations our pixel art needs.
// Everything is whole-pixel and unsmoothed: shapes are filled by testing pixel centres, and
// colours are either set outright or laid over with plain alpha blending. Drawing outside
// the canvas is clipped silently, so art code never has to guard its coordinates.
#pragma once

#include <cstdint>
#include <vector>

namespace artgen {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;

  static constexpr Rgba hex(uint32_t rgb, uint8_t alpha = 255) {
    return Rgba{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), alpha};
  }
  constexpr Rgba with_alpha(uint8_t alpha) const { return Rgba{r, g, b, alpha}; }
  bool operator==(const Rgba&) const = default;
};

inline constexpr Rgba CLEAR{0, 0, 0, 0};

// Mixes a toward b by t (0..1), alpha included; the result is rounded to whole channels.
Rgba mix(Rgba a, Rgba b, double t);

struct Point {
  double x = 0, y = 0;
};

class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height, Rgba fill = CLEAR);

  int width() const { return width_; }
  int height() const { return height_; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  Rgba at(int x, int y) const;  // CLEAR outside
  void set(int x, int y, Rgba c);
  // Lays c over the pixel by its alpha.
  void blend(int x, int y, Rgba c);
  // Keeps the pixel's colour and sets its alpha to the lower of its own and a.
  void fade(int x, int y, uint8_t a);

  void fill_rect(int x, int y, int w, int h, Rgba c);
  // A border `thickness` pixels wide just inside the rectangle.
  void frame_rect(int x, int y, int w, int h, Rgba c, int thickness = 1);
  void hline(int x0, int x1, int y, Rgba c);
  void vline(int x, int y0, int y1, Rgba c);
  // Bresenham line, both ends included; blended.
  void line(int x0, int y0, int x1, int y1, Rgba c);
  // Pixels whose centre lies within radius of (cx, cy); blended.
  void disc(double cx, double cy, double radius, Rgba c);
  // Pixels whose centre lies between the two radii.
  void ring(double cx, double cy, double inner, double outer, Rgba c);
  // Even-odd fill of a polygon by pixel centres; blended.
  void polygon(const std::vector<Point>& points, Rgba c);

  // Copies another canvas over this one at (x, y), blending by alpha.
  void draw(const Canvas& src, int x, int y);
  // Copies a region outright (no blending).
  void copy(const Canvas& src, int sx, int sy, int w, int h, int dx, int dy);
  Canvas crop(int x, int y, int w, int h) const;
  // Nearest-neighbour scale by a whole factor.
  Canvas scaled(int times) const;
  // Every transparent pixel next to (4-neighbourhood) an opaque one becomes c.
  void outline(Rgba c);

  const std::vector<Rgba>& pixels() const { return pixels_; }

 private:
  int width_ = 0, height_ = 0;
  std::vector<Rgba> pixels_;
};

// Stamps a grid of characters at (x, y): '.' and ' ' leave the pixel alone, every other
// character is looked up in the keys (unknown characters are skipped).
struct Key {
  char symbol;
  Rgba colour;
};
void stamp(Canvas& canvas, int x, int y, const std::vector<const char*>& rows, const std::vector<Key>& keys);

}  // namespace artgen
