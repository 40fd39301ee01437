// The title background, 640 x 360: a marsh at dusk in the manner of a Song landscape scroll.
// Back to front: a sky of dusky silk with a low moon, far hills in pale ink, a tall peak on
// the left with its axe-cut folds, bands of mist, open water with the moon's broken path,
// islets of trees, a fisherman's boat, geese, and dark reed beds at the two lower corners.
// The middle, where the title scroll and the menu stand, is kept calm.
#include <algorithm>
#include <cmath>

#include "art_set.h"
#include "noise.h"
#include "palette.h"

namespace artgen {

namespace {

constexpr int W = 640, H = 360, WATER = 236;

// The backdrop's own ramp, dusk sky to deep water; all within one limited set.
const Rgba SKY[] = {Rgba::hex(0x232a40), Rgba::hex(0x2e3650), Rgba::hex(0x3e4560), Rgba::hex(0x585a70),
                    Rgba::hex(0x7a7078), Rgba::hex(0xa08a7c), Rgba::hex(0xc4a888), Rgba::hex(0xdcc39a)};
const Rgba HILL_FAR = Rgba::hex(0x6a6e84), HILL_MID = Rgba::hex(0x4c5470), HILL_NEAR = Rgba::hex(0x343c56),
           HILL_DARK = Rgba::hex(0x262c42), MIST = Rgba::hex(0xb8aea4), MIST_LIGHT = Rgba::hex(0xd4c8b4);
const Rgba WATER_TOP = Rgba::hex(0x5a5c72), WATER_MID = Rgba::hex(0x3a4058), WATER_DEEP = Rgba::hex(0x262c40),
           RIPPLE = Rgba::hex(0x8a8490), GLITTER = Rgba::hex(0xf0dcae);
const Rgba REED = Rgba::hex(0x1a1a24), REED_LIT = Rgba::hex(0x3a3426), REED_HEAD = Rgba::hex(0x6a5a40);
const Rgba MOON = Rgba::hex(0xf6ecd0), MOON_HALO = Rgba::hex(0xc8b898);

Rgba _pick(Rgba a, Rgba b, double t, int x, int y) { return t > bayer4(x, y) ? b : a; }

// A colour from a ramp at a real position, dithered between its two neighbours.
Rgba _ramp(const Rgba* ramp, int count, double t, int x, int y) {
  t = std::clamp(t, 0.0, 1.0) * (count - 1);
  int i = std::min(count - 2, int(t));
  return _pick(ramp[i], ramp[i + 1], t - i, x, y);
}

void _sky(Canvas& c) {
  for (int y = 0; y < WATER; ++y)
    for (int x = 0; x < W; ++x) {
      double t = std::pow(y / double(WATER), 1.4);
      t += (fractal_noise(x / 90.0, y / 22.0, 5, 4) - 0.5) * 0.12;
      c.set(x, y, _ramp(SKY, 8, t, x, y));
    }
  // Moon with a soft halo.
  const double mx = 488, my = 78;
  for (int y = 40; y < 120; ++y)
    for (int x = 440; x < 540; ++x) {
      double d = std::hypot(x + 0.5 - mx, y + 0.5 - my);
      if (d <= 13)
        c.set(x, y, MOON);
      else if (d <= 26 && (26 - d) / 13 * 0.6 > bayer4(x, y))
        c.set(x, y, MOON_HALO);
    }
  // A few streaks of cloud across the moon.
  for (int y = 70; y < 96; y += 7)
    for (int x = 430; x < 560; ++x)
      if (fractal_noise(x / 30.0, y / 3.0, 9, 3) > 0.58 && bayer4(x, y) < 0.6) c.set(x, y, SKY[4]);
}

// A ridge of hills: the ridge height comes from noise, the hill fades into mist toward its foot.
void _ridge(Canvas& c, Rgba ink, Rgba foot, int base, double height, double scale, uint32_t seed, double fade) {
  for (int x = 0; x < W; ++x) {
    double top = base - height * fractal_noise(x / scale, 1.7, seed, 5);
    for (int y = std::max(0, int(top)); y < WATER; ++y) {
      double down = (y - top) / fade;
      c.set(x, y, _pick(ink, foot, down, x, y));
      if (down > 1.3) break;
    }
  }
}

// The tall peak on the left with folds cut down its face and pines along its crest.
void _peak(Canvas& c) {
  std::vector<int> tops;
  for (int x = 0; x < 262; ++x) {
    double s = x / 250.0;
    double shoulder = 60 + 185 * std::pow(s, 0.8) + (fractal_noise(x / 18.0, 3.3, 17, 4) - 0.5) * 26;
    double crown = 44 + 30 * std::abs(s - 0.22) * 4;
    double top = std::max(shoulder, crown);
    tops.push_back(int(top));
    for (int y = int(top); y < WATER; ++y) {
      double depth = (y - top) / 120.0;
      Rgba col = _pick(HILL_NEAR, HILL_MID, depth * 1.4 + (fractal_noise(x / 7.0, y / 30.0, 19, 3) - 0.5) * 0.8, x, y);
      // Axe-cut strokes: short slanting lines of dark ink.
      double fold = std::fmod(x * 0.9 + y * 0.45 + fractal_noise(x / 12.0, y / 12.0, 23, 2) * 30, 23.0);
      if (fold < 1.2 && depth < 0.8) col = HILL_DARK;
      if (y - top < 2) col = HILL_DARK;
      c.set(x, y, col);
    }
  }
  for (int k = 0; k < 9; ++k) {
    int x = 12 + k * 19 + int(hash01(k, 1, 29) * 8);
    int y = tops[size_t(x)] + 2;
    int tall = 8 + int(hash01(k, 2, 29) * 6);
    c.vline(x, y - tall, y, HILL_DARK);
    for (int j = 0; j < tall / 2; ++j) {
      int half = 1 + (j * 3) / tall + (j % 2);
      c.hline(x - half, x + half, y - tall + 1 + j * 2, HILL_DARK);
    }
  }
}

void _mist(Canvas& c, int y0, int y1, double strength, uint32_t seed) {
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < W; ++x) {
      double band = std::sin((y - y0) / double(y1 - y0) * M_PI);
      double n = fractal_noise(x / 70.0, y / 9.0, seed, 4);
      double drift = fractal_noise(x / 160.0, 0.5, seed + 5, 2);
      double t = band * strength * (0.2 + n) * (0.4 + drift);
      if (t > bayer4(x, y) + 0.15) c.set(x, y, t > 0.8 ? MIST_LIGHT : MIST);
    }
}

void _water(Canvas& c) {
  for (int y = WATER; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      double t = (y - WATER) / double(H - WATER);
      Rgba col = t < 0.5 ? _pick(WATER_TOP, WATER_MID, t * 2, x, y) : _pick(WATER_MID, WATER_DEEP, (t - 0.5) * 2, x, y);
      // Ripples: short horizontal dashes, longer and wider apart toward the viewer.
      double spacing = 3 + t * 9;
      double row = std::fmod(y - WATER, spacing);
      if (row < 1 && value_noise(x / (8 + t * 30), y * 0.7, 37) > 0.62) col = RIPPLE;
      c.set(x, y, col);
    }
  // The moon's broken path on the water.
  for (int y = WATER + 2; y < 330; ++y) {
    double t = (y - WATER) / double(H - WATER);
    double half = 4 + t * 30;
    for (int x = int(488 - half); x < int(488 + half); ++x) {
      double edge = 1.0 - std::abs(x - 488) / half;
      if (value_noise(x / 3.0, y * 1.3, 41) * edge > 0.42 && (y % 3 != 0))
        c.set(x, y, edge > 0.6 ? GLITTER : MIST_LIGHT);
    }
  }
  c.hline(0, W - 1, WATER, MIST);
}

void _islets(Canvas& c) {
  struct Islet {
    int x, w, y;
  };
  for (Islet s : {Islet{300, 70, 240}, Islet{548, 80, 243}, Islet{210, 40, 246}}) {
    for (int x = s.x; x < s.x + s.w; ++x) {
      double u = (x - s.x) / double(s.w);
      int h = int(3 * std::sin(u * M_PI));
      c.vline(x, s.y - h, s.y, HILL_DARK);
      c.set(x, s.y + 1, RIPPLE);
    }
    // Willows and small trees.
    for (int k = 0; k < s.w / 12; ++k) {
      int x = s.x + 6 + k * 12 + int(hash01(s.x, k, 43) * 5);
      int top = s.y - 10 - int(hash01(k, s.x, 47) * 8);
      c.vline(x, top, s.y - 2, HILL_DARK);
      for (int j = 0; j < 8; ++j) {
        int yy = top + j;
        int half = 1 + j / 2;
        for (int xx = x - half; xx <= x + half; ++xx)
          if (hash01(xx, yy, 53) < 0.7) c.set(xx, yy, j < 2 ? HILL_NEAR : HILL_DARK);
      }
    }
  }
}

void _boat(Canvas& c) {
  const int x = 392, y = 276;
  for (int j = 0; j < 4; ++j) c.hline(x - 16 + j * 2, x + 18 - j, y + j, REED);
  c.hline(x - 18, x - 16, y - 1, REED);
  c.hline(x + 18, x + 20, y - 1, REED);
  // The fisherman under his hat, and his rod.
  c.fill_rect(x + 2, y - 7, 3, 7, REED);
  c.hline(x - 1, x + 7, y - 8, REED);
  c.hline(x + 1, x + 5, y - 9, REED);
  c.line(x + 5, y - 5, x + 30, y - 22, REED_LIT);
  c.line(x + 30, y - 22, x + 32, y + 2, Rgba::hex(0x6a6470));
  // Its reflection.
  for (int j = 0; j < 3; ++j)
    for (int xx = x - 14; xx < x + 16; xx += 2) c.set(xx + (j % 2), y + 5 + j * 2, WATER_DEEP);
}

void _geese(Canvas& c) {
  const int flock[][2] = {{300, 96}, {312, 102}, {324, 107}, {288, 102}, {276, 108}, {336, 111}, {352, 92}};
  for (const auto& g : flock) {
    int x = g[0], y = g[1];
    c.set(x, y, HILL_DARK);
    c.set(x - 1, y - 1, HILL_DARK), c.set(x - 2, y - 1, HILL_DARK);
    c.set(x + 1, y - 1, HILL_DARK), c.set(x + 2, y - 1, HILL_DARK);
  }
}

// Reed beds: stalks bending with the wind, their plumes catching the last light.
void _reeds(Canvas& c, int from, int to, int ground, uint32_t seed, int lean) {
  // The bank slopes down into the water toward the middle of the picture.
  for (int x = from; x < to; ++x) {
    double inward = lean > 0 ? (x - from) / double(to - from) : (to - 1 - x) / double(to - from);
    double bank = ground + std::pow(inward, 3) * 46 + (fractal_noise(x / 25.0, 0.3, seed, 3) - 0.5) * 10;
    for (int y = int(bank); y < H; ++y) c.set(x, y, REED);
  }
  int count = (to - from) / 3;
  for (int k = 0; k < count; ++k) {
    double x0 = from + hash01(k, 1, seed) * (to - from);
    double height = 40 + hash01(k, 2, seed) * 90;
    double bend = (hash01(k, 3, seed) * 0.6 + 0.4) * lean;
    double inward = lean > 0 ? (x0 - from) / double(to - from) : (to - 1 - x0) / double(to - from);
    if (inward > 0.85) continue;
    int base = ground + 4 + int(std::pow(inward, 3) * 46);
    for (int j = 0; j < int(height); ++j) {
      double s = j / height;
      int x = int(x0 + bend * s * s * height * 0.35);
      int y = base - j;
      c.set(x, y, REED);
      // Now and then a long leaf hangs off the stalk, away from the wind.
      if (s > 0.25 && s < 0.8 && hash01(k, j, seed + 1) < 0.018) {
        int dir = hash01(k, j, seed + 2) < 0.7 ? lean : -lean;
        c.line(x, y, x + dir * 5, y - 3, REED);
        c.line(x + dir * 5, y - 3, x + dir * 10, y + 1, REED);
      }
    }
    if (hash01(k, 4, seed) < 0.5) {
      int tx = int(x0 + bend * height * 0.35), ty = base - int(height);
      for (int j = 0; j < 7; ++j) {
        c.set(tx + lean * (j / 3), ty + j, REED_HEAD);
        c.set(tx + lean * (j / 3) + 1, ty + j + 1, REED_LIT);
      }
    }
  }
}

}  // namespace

Canvas title_backdrop() {
  Canvas c(W, H);
  _sky(c);
  _ridge(c, HILL_FAR, MIST, 200, 56, 70.0, 3, 40.0);
  _mist(c, 170, 212, 0.9, 7);
  _ridge(c, HILL_MID, MIST, 226, 34, 40.0, 11, 24.0);
  _peak(c);
  _mist(c, 204, 236, 0.8, 13);
  _geese(c);
  _water(c);
  _islets(c);
  _boat(c);
  _reeds(c, 0, 170, 318, 61, 1);
  _reeds(c, 500, 640, 326, 67, -1);
  return c;
}

}  // namespace artgen
