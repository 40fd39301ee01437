// The hall's figure scenes, one per element, 128 x 224: ink-wash pictures on pale paper, the
// element's colour in the wash, a floor across the lower part where the standing figure's feet
// fall. They are kept light and quiet so that the figure drawn over them stands out; a clear
// one-pixel border leaves the stand's rim visible.
#include <cmath>
#include <string>

#include "art_set.h"
#include "noise.h"
#include "palette.h"
#include "ui_art.h"

namespace artgen {

namespace {

using namespace pal;

constexpr int W = 128, H = 224, FLOOR = 176;

struct Scene {
  const char* element;
  Rgba hue;
};

// Picks one of two colours by a dithered share, so ramps stay within a few colours.
Rgba _dither(Rgba a, Rgba b, double t, int x, int y) { return t > bayer4(x, y) ? b : a; }

void _wash(Canvas& c, Rgba hue, uint32_t seed) {
  Rgba top = mix(GROUND, hue, 0.10), low = mix(GROUND, hue, 0.22), floor = mix(PAPER_DARK, hue, 0.25),
       floor_dark = mix(PAPER_SHADOW, hue, 0.35);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      if (y < FLOOR) {
        double t = y / double(FLOOR) + (fractal_noise(x / 20.0, y / 12.0, seed, 3) - 0.5) * 0.5;
        c.set(x, y, _dither(top, low, t, x, y));
      } else {
        double t = (y - FLOOR) / double(H - FLOOR);
        c.set(x, y, _dither(floor, floor_dark, t * 1.2, x, y));
      }
    }
  c.hline(0, W - 1, FLOOR, mix(floor_dark, INK, 0.3));
  // Flagstone joints on the floor, drawn in perspective toward the middle.
  Rgba joint = mix(floor_dark, INK, 0.15);
  for (int k = -4; k <= 4; ++k) c.line(64 + k * 10, FLOOR, 64 + k * 30, H - 1, joint);
  for (int y : {188, 204}) c.hline(0, W - 1, y, joint);
}

void _mountains(Canvas& c, Rgba ink, int base, double height, uint32_t seed, double scale) {
  for (int x = 0; x < W; ++x) {
    double ridge = base - height * fractal_noise(x / scale, 0.5, seed, 4);
    for (int y = int(ridge); y < FLOOR; ++y) {
      double fade = (y - ridge) / 40.0;
      if (fade < 1.0 - 0.6 * bayer4(x, y)) c.set(x, y, ink);
    }
  }
}

void _moon(Canvas& c, double cx, double cy, double r, Rgba col) { c.disc(cx, cy, r, col); }

void _water(Canvas& c, Rgba hue) {
  Rgba ink = mix(hue, INK, 0.35);
  _moon(c, 92, 38, 11, mix(SLIP, hue, 0.1));
  _mountains(c, mix(GROUND, ink, 0.35), 120, 40, 11, 30.0);
  for (int y = 130; y < FLOOR; y += 6)
    for (int x = (y / 6) % 3 * 5; x < W; x += 16) c.hline(x, x + 6, y, mix(GROUND, ink, 0.6));
  // Reeds at the sides.
  for (int k = 0; k < 9; ++k) {
    int x = k < 5 ? 3 + k * 4 : W - 4 - (k - 5) * 4;
    int top = 92 + (k * 37) % 30;
    c.line(x, FLOOR, x + (k % 2 ? 3 : -2), top, ink);
    c.disc(x + (k % 2 ? 3 : -2), top - 2, 1.5, mix(ink, WOOD_DARK, 0.4));
  }
}

void _fire(Canvas& c, Rgba hue) {
  Rgba ink = mix(hue, INK, 0.3);
  _mountains(c, mix(GROUND, ink, 0.25), 130, 30, 21, 24.0);
  for (int side = 0; side < 2; ++side) {
    int x = side == 0 ? 18 : W - 19;
    c.fill_rect(x - 1, 140, 3, 36, WOOD_DARK);
    c.fill_rect(x - 8, 132, 17, 6, mix(INK, hue, 0.2));
    c.fill_rect(x - 6, 138, 13, 2, INK_SOFT);
    for (int j = 0; j < 22; ++j) {
      int half = int(7 * std::sin(j / 22.0 * M_PI) * (1.0 - j / 30.0));
      c.hline(x - half, x + half, 131 - j, j < 8 ? EMBER : j < 15 ? FLAME : FLAME_HOT.with_alpha(200));
    }
  }
  for (int k = 0; k < 14; ++k) c.set(10 + (k * 53) % 108, 40 + (k * 29) % 80, mix(EMBER, GROUND, 0.3));
}

void _thunder(Canvas& c, Rgba hue) {
  Rgba cloud = mix(GROUND, mix(hue, INK, 0.5), 0.55);
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < W; ++x) {
      double n = fractal_noise(x / 16.0, y / 9.0, 31, 4) - y / 140.0;
      if (n > 0.45 - 0.1 * bayer4(x, y)) c.set(x, y, cloud);
    }
  int x = 84;
  for (int y = 40; y < 150;) {
    int nx = x + ((y / 12) % 2 ? -6 : 5), ny = y + 12;
    c.line(x, y, nx, ny, VIOLET_LIGHT);
    c.line(x + 1, y, nx + 1, ny, WHITE);
    x = nx, y = ny;
  }
  _mountains(c, mix(GROUND, mix(hue, INK, 0.6), 0.35), 150, 24, 33, 20.0);
}

void _poison(Canvas& c, Rgba hue) {
  Rgba ink = mix(hue, INK, 0.45);
  _mountains(c, mix(GROUND, ink, 0.25), 110, 30, 41, 18.0);
  // Dead trees.
  for (int side = 0; side < 2; ++side) {
    int x = side == 0 ? 14 : W - 16;
    c.line(x, FLOOR, x + 2, 96, ink);
    c.line(x + 1, FLOOR, x + 3, 96, ink);
    c.line(x + 2, 120, x + (side ? -10 : 12), 104, ink);
    c.line(x + 2, 106, x + (side ? 8 : -8), 92, ink);
  }
  // Low mist bands and bubbles.
  for (int y = 140; y < FLOOR; ++y)
    for (int xx = 0; xx < W; ++xx)
      if (fractal_noise(xx / 14.0, y / 4.0, 43, 3) > 0.6 && bayer4(xx, y) < 0.5) c.set(xx, y, mix(GROUND, hue, 0.35));
  for (int k = 0; k < 6; ++k) c.ring(30 + k * 14, 160 - (k % 3) * 9, 1.0, 2.2, mix(hue, INK, 0.2));
}

void _metal(Canvas& c, Rgba hue) {
  Rgba ink = mix(hue, INK, 0.2);
  _moon(c, 40, 40, 14, SLIP);
  c.ring(40, 40, 14, 15, mix(GROUND, ink, 0.3));
  // A weapon rack: spears and a halberd.
  c.fill_rect(14, 100, W - 28, 3, WOOD_DARK);
  c.fill_rect(14, 150, W - 28, 3, WOOD_DARK);
  for (int k = 0; k < 7; ++k) {
    int x = 22 + k * 14;
    c.vline(x, 70 + (k % 2) * 6, FLOOR - 2, mix(WOOD, GROUND, 0.3));
    std::vector<Point> tip{{x + 0.5, 58.0 + (k % 2) * 6}, {x + 3.0, 70.0 + (k % 2) * 6}, {x - 2.0, 70.0 + (k % 2) * 6}};
    c.polygon(tip, STEEL);
    c.set(x, 66 + (k % 2) * 6, STEEL_LIGHT);
    c.hline(x - 2, x + 2, 72 + (k % 2) * 6, CINNABAR);
  }
}

void _wind(Canvas& c, Rgba hue) {
  Rgba ink = mix(hue, INK, 0.45);
  _mountains(c, mix(GROUND, ink, 0.25), 128, 36, 51, 26.0);
  // Bamboo bending to the right.
  for (int k = 0; k < 5; ++k) {
    int x0 = 4 + k * 5 + (k > 2 ? 88 : 0);
    for (int y = FLOOR; y > 20 + k * 9; --y) {
      double bend = std::pow((FLOOR - y) / 150.0, 2) * 14;
      int x = x0 + int(bend);
      c.set(x, y, ink);
      c.set(x + 1, y, mix(ink, GROUND, 0.3));
      if (y % 18 == 0) c.hline(x - 1, x + 2, y, INK);
      if (y % 27 == 0) c.line(x + 1, y, x + 9, y + 3, mix(ink, hue, 0.4));
    }
  }
  // Swirls of wind.
  for (int s = 0; s < 3; ++s)
    for (double t = 0; t < 2.4 * M_PI; t += 0.06) {
      double r = 2 + t * 2.2;
      c.set(int(44 + s * 18 + r * std::cos(t)), int(50 + s * 22 + r * std::sin(t) * 0.6), mix(GROUND, hue, 0.6));
    }
}

void _earth(Canvas& c, Rgba hue) {
  Rgba ink = mix(hue, INK, 0.3);
  _mountains(c, mix(GROUND, ink, 0.25), 100, 60, 61, 22.0);
  _mountains(c, mix(GROUND, ink, 0.5), 140, 40, 63, 16.0);
  // Angular rocks on the floor's edge, lit from the upper left.
  auto rock = [&c, ink](std::vector<Point> outline, double lit_x) {
    c.polygon(outline, mix(ink, INK, 0.25));
    std::vector<Point> face;
    for (Point p : outline) face.push_back({std::min(p.x, lit_x), p.y});
    c.polygon(face, mix(ink, GROUND, 0.2));
  };
  rock({{4, FLOOR + 10.0}, {8, FLOOR - 6.0}, {16, FLOOR - 10.0}, {24, FLOOR - 2.0}, {26, FLOOR + 10.0}}, 14);
  rock({{100, FLOOR + 8.0}, {106, FLOOR - 4.0}, {114, FLOOR - 7.0}, {122, FLOOR + 8.0}}, 109);
}

Canvas _scene(const Scene& s) {
  Canvas c(W, H);
  _wash(c, s.hue, uint32_t(s.hue.r) * 7 + s.hue.b);
  std::string e = s.element;
  if (e == "water") _water(c, s.hue);
  if (e == "fire") _fire(c, s.hue);
  if (e == "thunder") _thunder(c, s.hue);
  if (e == "poison") _poison(c, s.hue);
  if (e == "metal") _metal(c, s.hue);
  if (e == "wind") _wind(c, s.hue);
  if (e == "earth") _earth(c, s.hue);
  c.frame_rect(0, 0, W, H, CLEAR);
  return c;
}

}  // namespace

void add_scenes(std::vector<Artwork>& out) {
  const Scene scenes[] = {{"water", Rgba::hex(0x3f8fd0)},   {"fire", Rgba::hex(0xe2562b)},
                          {"thunder", Rgba::hex(0x9a6fe0)}, {"poison", Rgba::hex(0x5faa2e)},
                          {"metal", Rgba::hex(0x7a8494)},   {"wind", Rgba::hex(0x3fa89c)},
                          {"earth", Rgba::hex(0xa8703a)}};
  for (const Scene& s : scenes) out.push_back({std::string("assets/ui/hall_") + s.element + ".png", _scene(s)});
}

}  // namespace artgen
