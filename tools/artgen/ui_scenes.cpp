// The hall's figure scenes, one per element, 128 x 224: dusk and night pictures in the deep
// colours of the title backdrop, the element's hue in the sky, a floor of flagstones across the
// lower part where the standing figure's feet fall. The light of each scene sits low behind
// the figure, so the figure's dark outline and lit colours stand out against it; a clear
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

// The colours of one scene: a sky ramp from the top to the glow at the horizon, hills, the
// floor, and the element's own ink and light for its details.
struct Tones {
  Rgba sky[4];
  Rgba hill_far, hill_near, floor, floor_dark, joint, ink, light;
};

Tones _tones(Rgba top, Rgba mid, Rgba low, Rgba glow, Rgba hue) {
  Tones t;
  t.sky[0] = top, t.sky[1] = mid, t.sky[2] = low, t.sky[3] = glow;
  t.hill_far = mix(mid, top, 0.35);
  t.hill_near = mix(top, BLACK_INK, 0.35);
  t.floor = mix(mix(low, top, 0.55), Rgba::hex(0x3a3034), 0.4);
  t.floor_dark = mix(t.floor, BLACK_INK, 0.45);
  t.joint = mix(t.floor, glow, 0.25);
  t.ink = mix(top, BLACK_INK, 0.55);
  t.light = hue;
  return t;
}

// Picks one of two colours by a dithered share, so ramps stay within a few colours.
Rgba _dither(Rgba a, Rgba b, double t, int x, int y) { return t > bayer4(x, y) ? b : a; }

void _sky(Canvas& c, const Tones& k, uint32_t seed) {
  for (int y = 0; y < FLOOR; ++y)
    for (int x = 0; x < W; ++x) {
      double t = std::pow(y / double(FLOOR), 1.6) * 3.0;
      t += (fractal_noise(x / 24.0, y / 12.0, seed, 3) - 0.5) * 0.3;
      t = std::clamp(t, 0.0, 2.999);
      int i = int(t);
      c.set(x, y, _dither(k.sky[i], k.sky[i + 1], t - i, x, y));
    }
}

void _floor(Canvas& c, const Tones& k) {
  for (int y = FLOOR; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      double t = (y - FLOOR) / double(H - FLOOR);
      c.set(x, y, _dither(k.floor, k.floor_dark, t * 1.3, x, y));
    }
  c.hline(0, W - 1, FLOOR, k.joint);
  // Flagstone joints drawn in perspective toward the middle.
  for (int j = -4; j <= 4; ++j) c.line(64 + j * 10, FLOOR + 1, 64 + j * 30, H - 1, k.floor_dark);
  for (int y : {188, 204}) c.hline(0, W - 1, y, k.floor_dark);
  c.hline(0, W - 1, FLOOR + 1, mix(k.floor, k.joint, 0.5));
}

void _mountains(Canvas& c, Rgba ink, int base, double height, uint32_t seed, double scale) {
  for (int x = 0; x < W; ++x) {
    double ridge = base - height * fractal_noise(x / scale, 0.5, seed, 4);
    for (int y = int(ridge); y < FLOOR; ++y) c.set(x, y, ink);
  }
}

// A pale disc with a dithered halo.
void _moon(Canvas& c, double cx, double cy, double r, Rgba col, Rgba halo) {
  for (int y = int(cy - 2 * r); y <= int(cy + 2 * r); ++y)
    for (int x = int(cx - 2 * r); x <= int(cx + 2 * r); ++x) {
      double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      if (d <= r)
        c.set(x, y, col);
      else if (d <= r * 1.8 && (r * 1.8 - d) / (r * 0.8) * 0.6 > bayer4(x, y))
        c.set(x, y, halo);
    }
}

void _water(Canvas& c, const Tones& k) {
  _moon(c, 92, 40, 10, Rgba::hex(0xeaf2f4), mix(k.sky[1], k.light, 0.6));
  _mountains(c, k.hill_far, 122, 38, 11, 30.0);
  _mountains(c, k.hill_near, 132, 12, 12, 14.0);
  // The lake, its ripples catching the moon.
  for (int y = 132; y < FLOOR; ++y)
    for (int x = 0; x < W; ++x) c.set(x, y, _dither(k.sky[2], k.sky[1], (y - 132) / 44.0, x, y));
  for (int y = 136; y < FLOOR; y += 5)
    for (int x = (y / 5) % 3 * 5; x < W; x += 16) c.hline(x, x + 5, y, mix(k.sky[3], k.light, 0.3));
  for (int y = 134; y < FLOOR; y += 3) c.hline(88 + (y % 7) - 3, 96 - (y % 5) + 2, y, Rgba::hex(0xd8e8ee));
  // Reeds at the sides.
  for (int j = 0; j < 9; ++j) {
    int x = j < 5 ? 3 + j * 4 : W - 4 - (j - 5) * 4;
    int top = 92 + (j * 37) % 30;
    c.line(x, FLOOR, x + (j % 2 ? 3 : -2), top, k.ink);
    c.disc(x + (j % 2 ? 3 : -2), top - 2, 1.5, mix(k.ink, WOOD, 0.5));
  }
}

void _fire(Canvas& c, const Tones& k) {
  _mountains(c, k.hill_far, 132, 30, 21, 24.0);
  _mountains(c, k.hill_near, 150, 14, 22, 16.0);
  for (int side = 0; side < 2; ++side) {
    int x = side == 0 ? 18 : W - 19;
    // A glow round the brazier.
    for (int y = 100; y < 160; ++y)
      for (int xx = x - 22; xx <= x + 22; ++xx) {
        double d = std::hypot(xx - x, (y - 124) * 1.1) / 24.0;
        if (d < 1 && (1 - d) * 0.5 > bayer4(xx, y)) c.set(xx, y, mix(k.sky[3], EMBER, 0.5));
      }
    c.fill_rect(x - 1, 140, 3, 36, WOOD_DARK);
    c.fill_rect(x - 8, 132, 17, 6, BLACK_INK);
    c.hline(x - 8, x + 8, 132, GILT_DARK);
    c.fill_rect(x - 6, 138, 13, 2, WOOD_DARK);
    for (int j = 0; j < 22; ++j) {
      int half = int(7 * std::sin(j / 22.0 * M_PI) * (1.0 - j / 30.0));
      c.hline(x - half, x + half, 131 - j, j < 8 ? EMBER : j < 15 ? FLAME : FLAME_HOT);
    }
  }
  for (int j = 0; j < 16; ++j) c.set(10 + (j * 53) % 108, 30 + (j * 29) % 90, j % 3 ? EMBER : FLAME);
}

void _thunder(Canvas& c, const Tones& k) {
  Rgba cloud = mix(k.sky[1], k.light, 0.35), cloud_lit = mix(k.sky[2], VIOLET_LIGHT, 0.4);
  for (int y = 0; y < 84; ++y)
    for (int x = 0; x < W; ++x) {
      double n = fractal_noise(x / 16.0, y / 9.0, 31, 4) - y / 170.0;
      if (n > 0.42 - 0.1 * bayer4(x, y)) c.set(x, y, n > 0.52 ? cloud_lit : cloud);
    }
  _mountains(c, k.hill_far, 150, 26, 33, 20.0);
  _mountains(c, k.hill_near, 160, 10, 34, 12.0);
  int x = 84;
  for (int y = 44; y < 150;) {
    int nx = x + ((y / 12) % 2 ? -6 : 5), ny = y + 12;
    c.line(x - 1, y, nx - 1, ny, VIOLET);
    c.line(x, y, nx, ny, WHITE);
    c.line(x + 1, y, nx + 1, ny, VIOLET_LIGHT);
    x = nx, y = ny;
  }
}

void _poison(Canvas& c, const Tones& k) {
  _mountains(c, k.hill_far, 118, 30, 41, 18.0);
  _mountains(c, k.hill_near, 140, 12, 42, 12.0);
  // Dead trees.
  for (int side = 0; side < 2; ++side) {
    int x = side == 0 ? 14 : W - 16;
    c.line(x, FLOOR, x + 2, 96, k.ink);
    c.line(x + 1, FLOOR, x + 3, 96, k.ink);
    c.line(x + 2, 120, x + (side ? -10 : 12), 104, k.ink);
    c.line(x + 2, 106, x + (side ? 8 : -8), 92, k.ink);
  }
  // Low mist bands and bubbles.
  for (int y = 140; y < FLOOR; ++y)
    for (int xx = 0; xx < W; ++xx)
      if (fractal_noise(xx / 14.0, y / 4.0, 43, 3) > 0.58 && bayer4(xx, y) < 0.5)
        c.set(xx, y, mix(k.sky[2], k.light, 0.45));
  for (int j = 0; j < 6; ++j) c.ring(30 + j * 14, 160 - (j % 3) * 9, 1.0, 2.2, VENOM);
}

void _metal(Canvas& c, const Tones& k) {
  _moon(c, 40, 40, 12, Rgba::hex(0xf0f0e8), mix(k.sky[1], STEEL_LIGHT, 0.4));
  _mountains(c, k.hill_far, 140, 20, 71, 20.0);
  // A weapon rack: spears with red tassels.
  c.fill_rect(14, 100, W - 28, 3, WOOD_DARK);
  c.hline(14, W - 15, 100, WOOD);
  c.fill_rect(14, 150, W - 28, 3, WOOD_DARK);
  c.hline(14, W - 15, 150, WOOD);
  for (int j = 0; j < 7; ++j) {
    int x = 22 + j * 14, lift = (j % 2) * 6;
    c.vline(x, 70 + lift, FLOOR - 2, WOOD_LIGHT);
    c.vline(x + 1, 70 + lift, FLOOR - 2, WOOD_DARK);
    std::vector<Point> tip{{x + 1.0, 56.0 + lift}, {x + 3.5, 70.0 + lift}, {x - 1.5, 70.0 + lift}};
    c.polygon(tip, STEEL);
    c.vline(x, 60 + lift, 68 + lift, STEEL_LIGHT);
    c.fill_rect(x - 2, 71 + lift, 6, 3, CINNABAR);
  }
}

void _wind(Canvas& c, const Tones& k) {
  _mountains(c, k.hill_far, 128, 36, 51, 26.0);
  _mountains(c, k.hill_near, 150, 12, 52, 14.0);
  // Bamboo bending to the right.
  for (int j = 0; j < 5; ++j) {
    int x0 = 4 + j * 5 + (j > 2 ? 88 : 0);
    for (int y = FLOOR; y > 20 + j * 9; --y) {
      double bend = std::pow((FLOOR - y) / 150.0, 2) * 14;
      int x = x0 + int(bend);
      c.set(x, y, JADE_DARK);
      c.set(x + 1, y, JADE);
      if (y % 18 == 0) c.hline(x - 1, x + 2, y, k.ink);
      if (y % 27 == 0) c.line(x + 1, y, x + 9, y + 3, JADE);
    }
  }
  // Swirls of wind.
  for (int s = 0; s < 3; ++s)
    for (double t = 0; t < 2.4 * M_PI; t += 0.06) {
      double r = 2 + t * 2.2;
      c.set(int(44 + s * 18 + r * std::cos(t)), int(50 + s * 22 + r * std::sin(t) * 0.6), mix(k.light, WHITE, 0.3));
    }
}

void _earth(Canvas& c, const Tones& k) {
  // Far cliffs in the low light, banded with strata; a darker ridge before them.
  Rgba cliff = mix(k.sky[2], k.sky[1], 0.35), strata = mix(cliff, k.sky[0], 0.4), lit = mix(k.sky[2], k.sky[3], 0.5);
  for (int x = 0; x < W; ++x) {
    double ridge = 116 - 56 * fractal_noise(x / 22.0, 0.5, 61, 4);
    for (int y = int(ridge); y < FLOOR; ++y) {
      bool band = int(y + 6 * fractal_noise(x / 30.0, y / 40.0, 62, 2)) % 9 == 0;
      c.set(x, y, y - ridge < 2 ? lit : band ? strata : cliff);
    }
  }
  _mountains(c, k.hill_far, 152, 30, 63, 16.0);
  _mountains(c, k.hill_near, 166, 10, 64, 10.0);
  // Angular rocks on the floor's edge, lit from the upper left.
  auto rock = [&c, &k](std::vector<Point> outline, double lit_x) {
    c.polygon(outline, k.hill_near);
    std::vector<Point> face;
    for (Point p : outline) face.push_back({std::min(p.x, lit_x), p.y});
    c.polygon(face, mix(k.sky[2], k.light, 0.4));
  };
  rock({{4, FLOOR + 10.0}, {8, FLOOR - 6.0}, {16, FLOOR - 10.0}, {24, FLOOR - 2.0}, {26, FLOOR + 10.0}}, 14);
  rock({{100, FLOOR + 8.0}, {106, FLOOR - 4.0}, {114, FLOOR - 7.0}, {122, FLOOR + 8.0}}, 109);
}

struct Scene {
  const char* element;
  Tones tones;
  void (*paint)(Canvas&, const Tones&);
};

Canvas _scene(const Scene& s, uint32_t seed) {
  Canvas c(W, H);
  _sky(c, s.tones, seed);
  s.paint(c, s.tones);
  _floor(c, s.tones);
  c.frame_rect(0, 0, W, H, CLEAR);
  return c;
}

}  // namespace

void add_scenes(std::vector<Artwork>& out) {
  const Scene scenes[] = {
      {"water",
       _tones(Rgba::hex(0x121c34), Rgba::hex(0x223a62), Rgba::hex(0x3c6290), Rgba::hex(0x7a98b4), Rgba::hex(0x3f8fd0)),
       _water},
      {"fire",
       _tones(Rgba::hex(0x24121a), Rgba::hex(0x4e1e22), Rgba::hex(0x8a3424), Rgba::hex(0xc8642e), Rgba::hex(0xe2562b)),
       _fire},
      {"thunder",
       _tones(Rgba::hex(0x16122a), Rgba::hex(0x2c2452), Rgba::hex(0x4c3e80), Rgba::hex(0x7e6aae), Rgba::hex(0x9a6fe0)),
       _thunder},
      {"poison",
       _tones(Rgba::hex(0x0e1a14), Rgba::hex(0x1a3422), Rgba::hex(0x325a30), Rgba::hex(0x5e8a44), Rgba::hex(0x5faa2e)),
       _poison},
      {"metal",
       _tones(Rgba::hex(0x161a24), Rgba::hex(0x2a3240), Rgba::hex(0x485464), Rgba::hex(0x7a8494), Rgba::hex(0x9aa4b4)),
       _metal},
      {"wind",
       _tones(Rgba::hex(0x0e2022), Rgba::hex(0x1a3e40), Rgba::hex(0x2e6662), Rgba::hex(0x5a9a8a), Rgba::hex(0x3fa89c)),
       _wind},
      {"earth",
       _tones(Rgba::hex(0x261a14), Rgba::hex(0x563822), Rgba::hex(0x9a6a38), Rgba::hex(0xd8a458), Rgba::hex(0xa8703a)),
       _earth},
  };
  uint32_t seed = 3;
  for (const Scene& s : scenes)
    out.push_back({std::string("assets/ui/hall_") + s.element + ".png", _scene(s, seed++ * 97)});
}

}  // namespace artgen
