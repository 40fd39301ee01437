// Stage backgrounds, 640 x 360, one for each place of the road and of the lessons, and the
// road map's thumbnails. Each is the place in the novel seen from the field where the battle is
// fought: a sky with the time of day, far hills, the place itself on the horizon, the ground
// running toward the viewer, and trees, reeds or rocks at the sides. The board stands in the
// middle, so the middle band is kept dark and quiet: the landmarks stand to the sides, the
// ground's marks thin out toward the middle and its colours are darkened there.
#include "stage_backgrounds.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "noise.h"
#include "palette.h"

namespace artgen {

namespace {

using namespace pal;

constexpr int W = 640, H = 360;

Rgba _pick(Rgba a, Rgba b, double t, int x, int y) { return t > bayer4(x, y) ? b : a; }

Rgba _ramp(const std::vector<Rgba>& ramp, double t, int x, int y) {
  t = std::clamp(t, 0.0, 1.0) * double(ramp.size() - 1);
  int i = std::min(int(ramp.size()) - 2, int(t));
  return _pick(ramp[size_t(i)], ramp[size_t(i) + 1], t - i, x, y);
}

double _smooth(double a, double b, double x) {
  double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

struct Mood {
  std::vector<Rgba> sky;     // top to horizon
  std::vector<Rgba> ground;  // far to near
  Rgba far, near;            // hills
  Rgba ink;                  // silhouettes of the nearest things
};

struct Stage {
  Canvas c{W, H};
  Mood m;
  int horizon = 120;
};

void _sky(Stage& s, uint32_t seed, double cloud = 0.0) {
  for (int y = 0; y < s.horizon; ++y)
    for (int x = 0; x < W; ++x) {
      double t = std::pow(y / double(s.horizon), 1.3) + (fractal_noise(x / 120.0, y / 30.0, seed, 4) - 0.5) * 0.1;
      s.c.set(x, y, _ramp(s.m.sky, t, x, y));
    }
  if (cloud > 0)
    for (int y = 0; y < s.horizon - 20; ++y)
      for (int x = 0; x < W; ++x) {
        double n = fractal_noise(x / 70.0, y / 14.0, seed + 3, 4);
        if (n > 1.0 - cloud * 0.45 + bayer4(x, y) * 0.06)
          s.c.set(x, y, _ramp(s.m.sky, y / double(s.horizon) + 0.25, x, y));
      }
}

void _stars(Stage& s, uint32_t seed, int count) {
  for (int k = 0; k < count; ++k) {
    int x = int(hash01(k, 1, seed) * W), y = int(hash01(k, 2, seed) * (s.horizon - 30));
    s.c.set(x, y, hash01(k, 3, seed) < 0.2 ? WHITE : Rgba::hex(0xb8c0d8));
  }
}

void _moon(Stage& s, double cx, double cy, double r, Rgba col, Rgba halo) {
  for (int y = int(cy - 2 * r); y <= int(cy + 2 * r); ++y)
    for (int x = int(cx - 2 * r); x <= int(cx + 2 * r); ++x) {
      double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      if (d <= r)
        s.c.set(x, y, col);
      else if (d <= 2 * r && (2 * r - d) / r * 0.5 > bayer4(x, y))
        s.c.set(x, y, halo);
    }
}

// A range of hills standing on the horizon.
void _hills(Stage& s, Rgba col, double height, double scale, uint32_t seed, int base_offset = 0) {
  for (int x = 0; x < W; ++x) {
    double top = s.horizon + base_offset - height * fractal_noise(x / scale, 0.5, seed, 4);
    for (int y = std::max(0, int(top)); y < s.horizon; ++y) s.c.set(x, y, col);
  }
}

// A tall mountain with a peak at px.
void _mountain(Stage& s, Rgba col, Rgba lit, double px, double peak, double half, uint32_t seed) {
  for (int x = int(px - half); x <= int(px + half); ++x) {
    double u = std::abs(x - px) / half;
    double top = s.horizon - (s.horizon - peak) * (1 - u * u * (0.6 + 0.4 * u)) +
                 (fractal_noise(x / 14.0, 1.5, seed, 3) - 0.5) * 14;
    for (int y = std::max(0, int(top)); y < s.horizon; ++y) s.c.set(x, y, (x < px && y - top < 3) ? lit : col);
  }
}

enum class Texture { Grass, Earth, Snow, Sand, Stone, Mud };

void _ground(Stage& s, Texture tex, uint32_t seed) {
  const int h0 = s.horizon;
  for (int y = h0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      double t = (y - h0) / double(H - h0);
      t += (fractal_noise(x / 60.0, y / 12.0, seed, 3) - 0.5) * 0.25;
      s.c.set(x, y, _ramp(s.m.ground, t, x, y));
    }
  // Marks on the ground, larger nearer the viewer and few in the middle.
  const Rgba dark = s.m.ground.back(), light = s.m.ground.front();
  for (int k = 0; k < 1400; ++k) {
    double y = h0 + 4 + std::pow(hash01(k, 1, seed), 0.8) * (H - h0 - 4);
    double x = hash01(k, 2, seed) * W;
    double middle = 1.0 - _smooth(150, 250, std::abs(x - 320));
    if (hash01(k, 3, seed) < middle * 0.85) continue;
    double t = (y - h0) / double(H - h0);
    int size = 1 + int(t * 4);
    int xi = int(x), yi = int(y);
    switch (tex) {
      case Texture::Grass:
        for (int j = 0; j < size + 1; ++j) s.c.set(xi + j - size / 2, yi - (j % 2 ? size : size / 2), dark);
        s.c.set(xi, yi - size - 1, mix(light, dark, 0.3));
        break;
      case Texture::Earth:
      case Texture::Mud:
        s.c.hline(xi, xi + size * 2, yi, dark);
        if (size > 2) s.c.hline(xi + 1, xi + size, yi - 1, mix(light, dark, 0.5));
        break;
      case Texture::Snow:
        s.c.hline(xi, xi + size * 2, yi, light);
        if (k % 5 == 0) s.c.set(xi + 1, yi - 1, mix(light, dark, 0.5));
        break;
      case Texture::Sand:
        if (k % 2)
          s.c.hline(xi, xi + size * 3, yi, mix(light, dark, 0.35));
        else
          s.c.set(xi, yi, light);
        break;
      case Texture::Stone:
        s.c.hline(xi, xi + size * 3, yi, dark);
        s.c.vline(xi, yi - size, yi, dark);
        break;
    }
  }
}

// The middle band, where the board stands, darkened and calmed.
void _quiet_middle(Stage& s) {
  std::map<uint32_t, Rgba> darker;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      double q = (1.0 - _smooth(110, 230, std::abs(x - 320.0))) * (0.55 + 0.45 * _smooth(60, 200, y));
      if (q <= 0) continue;
      Rgba p = s.c.at(x, y);
      uint32_t key = uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b;
      auto it = darker.find(key);
      if (it == darker.end()) it = darker.emplace(key, mix(p, Rgba::hex(0x120e16), 0.38)).first;
      if (q * 0.9 > bayer4(x, y)) s.c.set(x, y, it->second);
    }
}

// ---- Things in the scenes ----

void _block(Canvas& c, int x0, int x1, int y0, int y1, Rgba col) { c.fill_rect(x0, y0, x1 - x0 + 1, y1 - y0 + 1, col); }

// A tiled roof seen from the front, its eaves turned up at the ends.
void _roof(Canvas& c, double x0, double x1, double base, double height, Rgba col, Rgba ridge) {
  double w = x1 - x0;
  for (int x = int(x0) - 4; x <= int(x1) + 4; ++x) {
    double u = (x - x0) / w;
    double lift = u < 0.12 ? (0.12 - u) * 40 : u > 0.88 ? (u - 0.88) * 40 : 0;
    double top = base - height * std::min(1.0, std::min(u + 0.06, 1.06 - u) * 3.5) - lift * 0.2;
    double bottom = base - lift * 0.5;
    for (int y = int(top); y <= int(bottom); ++y) c.set(x, y, col);
  }
  c.hline(int(x0 + w * 0.2), int(x1 - w * 0.2), int(base - height), ridge);
}

// A pine: a thick leaning trunk, a few crooked branches, and clumped pads of needles lit along
// their tops, the way pines stand in old paintings.
void _pine(Canvas& c, double x, double base, double height, Rgba dark, Rgba lit, uint32_t seed = 5, double lean = 0) {
  const Rgba bark = mix(dark, Rgba::hex(0x3a2418), 0.5), bark_lit = mix(bark, lit, 0.45);
  auto trunk_x = [&](double y) {
    double u = (base - y) / height;
    return x + lean * u * u * height * 0.25 + std::sin(u * 5 + seed) * height * 0.015;
  };
  const double thick = std::max(3.0, height / 26);
  for (int y = int(base - height * 0.9); y <= int(base); ++y) {
    double u = (base - y) / height;
    int w = std::max(2, int(thick * (1 - u * 0.6)));
    int tx = int(trunk_x(y));
    for (int i = 0; i < w; ++i) c.set(tx - w / 2 + i, y, i == 0 ? bark_lit : (i == w - 1 ? dark : bark));
  }
  auto pad = [&](double cx, double cy, double rx, double ry) {
    for (int part = 0; part < 3; ++part) {
      double px = cx + (part - 1) * rx * 0.45, py = cy + (part == 1 ? -ry * 0.45 : 0),
             prx = rx * (part == 1 ? 0.6 : 0.55);
      for (int yy = int(py - ry); yy <= int(py + ry); ++yy)
        for (int xx = int(px - prx); xx <= int(px + prx); ++xx) {
          double u = (xx + 0.5 - px) / prx, v = (yy + 0.5 - py) / ry;
          double edge = u * u + v * v + (hash01(xx, yy, seed) - 0.5) * 0.3;
          if (edge > 1) continue;
          bool top = v < -0.3 && hash01(xx, yy, seed + 1) < 0.75;
          c.set(xx, yy, top ? lit : dark);
        }
    }
  };
  const int pads = 2 + int(height / 120);
  for (int k = 0; k < pads; ++k) {
    double u = 0.55 + 0.4 * k / double(std::max(1, pads - 1));
    double y = base - height * u;
    double side = (k % 2 ? 1 : -1);
    double reach = height * (0.3 - 0.1 * u);
    double tx = trunk_x(y);
    for (int t = 0; t < 2; ++t) c.line(int(tx), int(y) + t, int(tx + side * reach), int(y - reach * 0.2) + t, bark);
    pad(tx + side * reach, y - reach * 0.25, reach * 0.8 + 8, 5 + height * 0.03);
  }
  pad(trunk_x(base - height * 0.92), base - height * 0.92, height * 0.16 + 8, 5 + height * 0.028);
}

// A flowering tree: a dark twisting trunk and branches hung with clusters of blossom.
void _blossom_tree(Canvas& c, double x, double base, double height, Rgba bark, Rgba flower, Rgba flower_lit,
                   uint32_t seed) {
  std::vector<Point> tips;
  std::function<void(Point, double, double, int)> branch = [&](Point p, double ang, double len, int depth) {
    Point q{p.x + std::cos(ang) * len, p.y + std::sin(ang) * len};
    int steps = int(len);
    for (int k = 0; k <= steps; ++k) {
      double u = k / double(std::max(1, steps));
      int w = std::max(1, int((depth + 1) * 1.2 * (1 - u * 0.4)));
      int px = int(p.x + (q.x - p.x) * u), py = int(p.y + (q.y - p.y) * u);
      for (int i = 0; i < w; ++i) c.set(px + i, py, bark);
    }
    if (depth == 0) {
      tips.push_back(q);
      return;
    }
    for (int k = 0; k < 2; ++k) {
      double turn = (k ? 0.5 : -0.55) + (hash01(int(q.x), k + depth, seed) - 0.5) * 0.4;
      branch(q, ang + turn, len * 0.68, depth - 1);
    }
  };
  branch({x, base}, -M_PI / 2 + (hash01(int(x), 0, seed) - 0.5) * 0.3, height * 0.38, 3);
  for (size_t k = 0; k < tips.size(); ++k)
    for (int j = 0; j < 9; ++j) {
      double a = hash01(int(k), j, seed + 2) * 2 * M_PI, r = hash01(int(k), j, seed + 3) * height * 0.12;
      double bx = tips[k].x + std::cos(a) * r, by = tips[k].y + std::sin(a) * r * 0.7;
      c.disc(bx, by, 2.2, flower);
      c.set(int(bx), int(by) - 1, flower_lit);
    }
}

// A building seen from the front: a wall of posts and panels, a door, lit windows, a tiled roof
// with turned-up eaves.
void _building(Canvas& c, int x0, int x1, int base, int wall_h, int roof_h, Rgba wall, Rgba post, Rgba roof, Rgba ridge,
               Rgba window) {
  _block(c, x0, x1, base - wall_h, base, wall);
  for (int x = x0; x <= x1; x += std::max(8, (x1 - x0) / 5)) c.fill_rect(x, base - wall_h, 2, wall_h, post);
  c.fill_rect(x1 - 1, base - wall_h, 2, wall_h, post);
  int door = (x0 + x1) / 2;
  _block(c, door - wall_h / 4, door + wall_h / 4, base - wall_h * 2 / 3, base, mix(post, BLACK_INK, 0.5));
  if (window.a)
    for (int x = x0 + 6; x + 6 < door - wall_h / 4 || (x > door + wall_h / 4 && x + 6 < x1); x += 14) {
      if (x + 6 >= door - wall_h / 4 && x <= door + wall_h / 4) continue;
      _block(c, x, x + 5, base - wall_h * 2 / 3, base - wall_h / 3, window);
    }
  _block(c, x0 - 2, x1 + 2, base - wall_h - 2, base - wall_h, mix(roof, BLACK_INK, 0.4));
  _roof(c, x0 - 6, x1 + 6, base - wall_h - 1, roof_h, roof, ridge);
}

void _reeds(Canvas& c, int from, int to, int ground, Rgba col, Rgba head, int lean, uint32_t seed) {
  for (int k = 0; k < (to - from) / 3; ++k) {
    double x0 = from + hash01(k, 1, seed) * (to - from);
    double height = 30 + hash01(k, 2, seed) * 70;
    double bend = (0.4 + 0.6 * hash01(k, 3, seed)) * lean;
    for (int j = 0; j < int(height); ++j) {
      double u = j / height;
      c.set(int(x0 + bend * u * u * height * 0.3), ground - j, col);
    }
    if (hash01(k, 4, seed) < 0.5)
      for (int j = 0; j < 6; ++j) c.set(int(x0 + bend * height * 0.3) + lean * (j / 3), ground - int(height) + j, head);
  }
}

void _lantern(Canvas& c, int x, int y, Rgba glow) {
  for (int yy = y - 12; yy <= y + 12; ++yy)
    for (int xx = x - 12; xx <= x + 12; ++xx) {
      double d = std::hypot(xx - x, yy - y) / 12.0;
      if (d < 1 && (1 - d) * 0.55 > bayer4(xx, yy)) c.set(xx, yy, glow);
    }
  c.vline(x, y - 8, y - 4, BLACK_INK);
  c.fill_rect(x - 3, y - 4, 7, 8, Rgba::hex(0xd8402f));
  c.fill_rect(x - 2, y - 3, 5, 6, Rgba::hex(0xff9a60));
  c.hline(x - 3, x + 3, y - 4, GILT_DARK), c.hline(x - 3, x + 3, y + 4, GILT_DARK);
  c.vline(x, y + 5, y + 8, Rgba::hex(0xd8402f));
}

void _flames(Canvas& c, double x, double base, double height, double width, uint32_t seed) {
  for (int y = int(base - height); y <= int(base); ++y) {
    double u = (base - y) / height;
    double half = width * (1 - u) * (0.6 + 0.4 * fractal_noise(x / 10, y / 6.0, seed, 2));
    double sway = std::sin(u * 6 + x * 0.1) * u * 6;
    for (int xx = int(x + sway - half); xx <= int(x + sway + half); ++xx) {
      double core = std::abs(xx - x - sway) / std::max(1.0, half);
      c.set(xx, y, u > 0.7 ? EMBER : core < 0.4 && u < 0.5 ? FLAME_HOT : core < 0.75 ? FLAME : EMBER);
    }
  }
}

void _hut(Canvas& c, int x, int base, int w, Rgba wall, Rgba thatch, Rgba window) {
  _block(c, x, x + w, base - w / 2, base, wall);
  for (int y = 0; y < w / 2 + 4; ++y) {
    int half = w / 2 + 6 - y;
    c.hline(x + w / 2 - half, x + w / 2 + half, base - w / 2 - y + 3, thatch);
  }
  if (window.a) _block(c, x + w / 3, x + w / 3 + 5, base - w / 3, base - w / 3 + 4, window);
}

void _boat(Canvas& c, int x, int y, int w, Rgba col) {
  for (int j = 0; j < 4; ++j) c.hline(x + j * 2, x + w - j * 2, y + j, col);
  c.hline(x - 2, x + 1, y - 1, col), c.hline(x + w - 1, x + w + 2, y - 1, col);
}

void _snowfall(Stage& s, uint32_t seed, int count) {
  for (int k = 0; k < count; ++k) {
    int x = int(hash01(k, 1, seed) * W), y = int(hash01(k, 2, seed) * H);
    if (std::abs(x - 320) < 130 && hash01(k, 3, seed) < 0.7) continue;
    s.c.set(x, y, WHITE);
    if (k % 4 == 0) s.c.set(x + 1, y, Rgba::hex(0xc8d4e8));
  }
}

// ---- The places ----

// A road or path from the horizon toward the viewer, a shade lighter than the ground.
void _path(Stage& s, double far_x, double near_x, double near_width, Rgba col) {
  for (int y = s.horizon + 1; y < H; ++y) {
    double t = (y - s.horizon) / double(H - s.horizon);
    double cx = far_x + (near_x - far_x) * t, half = 4 + near_width * 0.5 * t * t;
    for (int x = int(cx - half); x <= int(cx + half); ++x) {
      double edge = std::abs(x - cx) / half;
      if (edge < 0.8 || (1 - edge) * 5 > bayer4(x, y)) s.c.set(x, y, col);
    }
  }
}

// A weapon rack with spears.
void _rack(Canvas& c, int x0, int base, int w, Rgba wood, Rgba steel) {
  c.fill_rect(x0, base - 60, w, 4, wood), c.fill_rect(x0, base - 20, w, 4, wood);
  c.fill_rect(x0, base - 64, 4, 64, wood), c.fill_rect(x0 + w - 4, base - 64, 4, 64, wood);
  for (int x = x0 + 8; x < x0 + w - 6; x += 9) {
    c.vline(x, base - 100, base - 4, Rgba::hex(0x6a4424));
    c.polygon({{x + 0.5, base - 114.0}, {x + 3.5, base - 100.0}, {x - 2.5, base - 100.0}}, steel);
    c.fill_rect(x - 2, base - 99, 5, 3, CINNABAR);
  }
}

void _flag(Canvas& c, int x, int top, int h, Rgba cloth, Rgba edge) {
  c.fill_rect(x, top, 3, h, WOOD_DARK);
  c.disc(x + 1.5, top, 2.5, GILT);
  for (int j = 0; j < 26; ++j) {
    double wave = std::sin(j * 0.35) * 2;
    c.vline(x + 3 + j, top + 3 + int(wave), top + 24 + int(wave) - j / 4, j % 8 < 2 ? edge : cloth);
  }
}

// Willows: a dark trunk and strands hanging from its crown.
void _willow(Canvas& c, int x, int base, int height, Rgba trunk, Rgba leaves, uint32_t seed) {
  c.fill_rect(x - 2, base - height, 5, height, trunk);
  for (int j = 0; j < 26; ++j) {
    int sx = x - 40 + j * 3 + int(hash01(j, 0, seed) * 3), top = base - height - 10 + int(std::abs(j - 13) * 2.5);
    for (int y = top; y < top + height / 2 + int(hash01(j, 1, seed) * 30); ++y)
      c.set(sx + int(std::sin(y * 0.05) * 2), y, leaves);
  }
}

// The parade ground outside the east gate of Daming: the city wall and its gate tower, the
// reviewing stand with its banners, weapon racks along the sides, beaten earth.
void _xiaochang(Stage& s) {
  s.m = {{Rgba::hex(0x2a2e48), Rgba::hex(0x4a4a68), Rgba::hex(0x8a7478), Rgba::hex(0xc0987a)},
         {Rgba::hex(0x6a5840), Rgba::hex(0x4e4030), Rgba::hex(0x30281e)},
         Rgba::hex(0x4a4a60),
         Rgba::hex(0x34344a),
         Rgba::hex(0x1a1618)};
  s.horizon = 128;
  _sky(s, 11, 0.4);
  _hills(s, s.m.far, 30, 90, 12);
  const Rgba wall = Rgba::hex(0x3a3446), wall_top = Rgba::hex(0x4e4858), roof = Rgba::hex(0x22202c),
             ridge = Rgba::hex(0x5a5468);
  _block(s.c, 0, W - 1, s.horizon - 24, s.horizon, wall);
  for (int x = 0; x < W; x += 8) _block(s.c, x, x + 4, s.horizon - 28, s.horizon - 24, wall_top);
  _block(s.c, 460, 580, s.horizon - 46, s.horizon, wall);
  _block(s.c, 504, 536, s.horizon - 22, s.horizon, Rgba::hex(0x141018));
  _building(s.c, 476, 564, s.horizon - 46, 18, 14, Rgba::hex(0x4a2a2a), Rgba::hex(0x2a1a1a), roof, ridge,
            Rgba::hex(0x8a6040));
  _ground(s, Texture::Earth, 13);
  _path(s, 520, 420, 260, Rgba::hex(0x5a4a36));
  // The reviewing stand on the right, banners on it; racks along both sides.
  _block(s.c, 520, 639, 170, 206, Rgba::hex(0x3a2e28));
  for (int x = 520; x < W; x += 10) s.c.hline(x, x + 6, 190, Rgba::hex(0x4e4034));
  _building(s.c, 540, 630, 170, 26, 16, Rgba::hex(0x6a2a24), Rgba::hex(0x3a1a16), roof, ridge, CLEAR);
  _flag(s.c, 524, 86, 90, Rgba::hex(0xc89a30), Rgba::hex(0x8a6a20));
  _flag(s.c, 604, 80, 96, CINNABAR, Rgba::hex(0x6a1a16));
  _flag(s.c, 40, 70, 110, CINNABAR, Rgba::hex(0x6a1a16));
  _rack(s.c, 20, 330, 110, WOOD_DARK, STEEL_LIGHT);
  _rack(s.c, 500, 350, 120, WOOD_DARK, STEEL_LIGHT);
}

// The Yellow Mud Ridge late in the hot afternoon: a ridge of yellow earth under a hazy sun,
// pines leaning over the road, the date-sellers' barrows resting in their shade.
void _huangnigang(Stage& s) {
  s.m = {{Rgba::hex(0x4a2e26), Rgba::hex(0x7a4a30), Rgba::hex(0xa86a3a), Rgba::hex(0xc88e50)},
         {Rgba::hex(0x7a5830), Rgba::hex(0x5a4024), Rgba::hex(0x34261a)},
         Rgba::hex(0x6a4630),
         Rgba::hex(0x4a3224),
         Rgba::hex(0x1e140e)};
  s.horizon = 132;
  _sky(s, 21, 0.2);
  _moon(s, 440, 58, 14, Rgba::hex(0xfff0c0), Rgba::hex(0xd89a5a));
  _hills(s, s.m.far, 44, 110, 22);
  _hills(s, s.m.near, 18, 50, 23);
  _ground(s, Texture::Earth, 24);
  _path(s, 330, 300, 300, Rgba::hex(0x6a4c2a));
  const Rgba needles = Rgba::hex(0x1e2014), needles_lit = Rgba::hex(0x4a4a24);
  _pine(s.c, 60, 330, 260, needles, needles_lit, 25, 1.2);
  _pine(s.c, 140, 250, 170, needles, needles_lit, 26, 0.8);
  _pine(s.c, 590, 340, 280, needles, needles_lit, 27, -1.2);
  _pine(s.c, 520, 230, 150, needles, needles_lit, 28, -0.6);
  for (int k = 0; k < 2; ++k) {
    int x = 470 + k * 70, y = 292 + k * 22;
    s.c.fill_rect(x, y, 40, 6, WOOD_DARK);
    s.c.line(x + 40, y + 2, x + 60, y - 8, WOOD_DARK), s.c.line(x + 40, y + 3, x + 60, y - 7, WOOD_DARK);
    s.c.disc(x + 10, y + 9, 7, BLACK_INK), s.c.disc(x + 10, y + 9, 4, WOOD);
    s.c.disc(x + 16, y - 7, 10, Rgba::hex(0x6a4a24)), s.c.disc(x + 30, y - 6, 9, Rgba::hex(0x5a3e20));
    s.c.disc(x + 15, y - 10, 5, Rgba::hex(0x8a6a3a));
  }
}

// The fodder depot on a snowy night: thatched sheds under snow, stacks of fodder, the shrine of
// the mountain god up on the slope with its window lit, a fence, snow falling.
void _caoliaochang(Stage& s) {
  s.m = {{Rgba::hex(0x10162a), Rgba::hex(0x1e2844), Rgba::hex(0x344060), Rgba::hex(0x4e5a78)},
         {Rgba::hex(0x6a7690), Rgba::hex(0x4e5872), Rgba::hex(0x323a52)},
         Rgba::hex(0x2a3450),
         Rgba::hex(0x3e4a68),
         Rgba::hex(0x10141e)};
  s.horizon = 130;
  _sky(s, 31, 0.3);
  _mountain(s, s.m.far, Rgba::hex(0x8a94b0), 130, 40, 190, 32);
  _hills(s, s.m.near, 18, 60, 33);
  _building(s.c, 110, 170, 84, 16, 10, Rgba::hex(0x1e2232), Rgba::hex(0x121420), Rgba::hex(0xb8c4d8), WHITE, FLAME);
  _ground(s, Texture::Snow, 34);
  _path(s, 300, 240, 200, Rgba::hex(0x5a6480));
  for (int k = 0; k < 3; ++k) {
    int x = 462 + k * 60, base = 168 + k * 10;
    _building(s.c, x, x + 50, base, 24, 14, Rgba::hex(0x3a3028), Rgba::hex(0x2a2018), Rgba::hex(0xc8d0e0), WHITE,
              k == 1 ? FLAME : CLEAR);
  }
  for (int x = 440; x < W; x += 12) s.c.fill_rect(x, 190 + (x % 24 ? 0 : 2), 3, 24, Rgba::hex(0x2a241e));
  s.c.hline(440, W - 1, 196, Rgba::hex(0x2a241e)), s.c.hline(440, W - 1, 206, Rgba::hex(0x2a241e));
  for (int k = 0; k < 3; ++k) {
    double x = 50 + k * 56, y = 300 - k * 34, r = 32 - k * 5;
    for (int yy = int(y - r); yy <= int(y + r); ++yy)
      for (int xx = int(x - r); xx <= int(x + r); ++xx) {
        double d = std::hypot(xx + 0.5 - x, yy + 0.5 - y);
        if (d > r) continue;
        Rgba col = yy < y - r * 0.35 + std::sin(xx * 0.3) * 2 ? Rgba::hex(0xc8d2e4)
                   : xx > x + r * 0.4                         ? Rgba::hex(0x4a3e2a)
                                                              : Rgba::hex(0x6a5a3e);
        s.c.set(xx, yy, col);
      }
  }
  _snowfall(s, 35, 900);
}

// The marsh at dusk: open water between reed banks, channels across the mud, a fisherman's
// boat by the far reeds.
void _shuibo(Stage& s) {
  s.m = {{Rgba::hex(0x232a40), Rgba::hex(0x3a4260), Rgba::hex(0x6a6478), Rgba::hex(0xa08a7c)},
         {Rgba::hex(0x3e4e5a), Rgba::hex(0x2e3a48), Rgba::hex(0x1e2634)},
         Rgba::hex(0x4c5470),
         Rgba::hex(0x343c56),
         Rgba::hex(0x141820)};
  s.horizon = 118;
  _sky(s, 41, 0.3);
  _hills(s, s.m.far, 18, 80, 42);
  _ground(s, Texture::Mud, 43);
  for (int y = s.horizon + 2; y < H; y += 3)
    for (int x = 0; x < W; ++x)
      if (fractal_noise(x / 90.0, y / 20.0, 44, 3) > 0.56)
        s.c.set(x, y, (y / 3) % 2 ? Rgba::hex(0x4a5a74) : Rgba::hex(0x6a7890));
  _reeds(s.c, 0, 170, 359, s.m.ink, Rgba::hex(0x6a5a40), 1, 45);
  _reeds(s.c, 470, 640, 359, s.m.ink, Rgba::hex(0x6a5a40), -1, 46);
  _reeds(s.c, 480, 640, s.horizon + 10, s.m.near, Rgba::hex(0x5a5060), -1, 47);
  _reeds(s.c, 0, 120, s.horizon + 8, s.m.near, Rgba::hex(0x5a5060), 1, 48);
  _boat(s.c, 530, s.horizon + 22, 44, s.m.ink);
  s.c.line(548, s.horizon + 21, 570, s.horizon + 4, s.m.ink);
}

// The Precious Pearl temple on Two Dragon Mountain: steep peaks, the temple's halls up the
// slope behind its red wall, stone stairs down to the paved court, old pines.
void _baozhusi(Stage& s) {
  s.m = {{Rgba::hex(0x1e2234), Rgba::hex(0x34344e), Rgba::hex(0x5a5068), Rgba::hex(0x8a7478)},
         {Rgba::hex(0x504a56), Rgba::hex(0x3a3642), Rgba::hex(0x24202a)},
         Rgba::hex(0x3a3a52),
         Rgba::hex(0x2a2a3e),
         Rgba::hex(0x16141c)};
  s.horizon = 140;
  _sky(s, 51, 0.35);
  _mountain(s, s.m.far, Rgba::hex(0x5a5a78), 110, 14, 160, 52);
  _mountain(s, s.m.far, Rgba::hex(0x5a5a78), 560, 10, 150, 53);
  _mountain(s, s.m.near, Rgba::hex(0x44445e), 500, 40, 150, 54);
  const Rgba roof = Rgba::hex(0x1e1c28), ridge = Rgba::hex(0x6a6478);
  _block(s.c, 420, 620, s.horizon - 34, s.horizon, Rgba::hex(0x6a2a24));
  for (int x = 420; x < 620; x += 10) s.c.hline(x, x + 6, s.horizon - 34, Rgba::hex(0x8a3a30));
  _building(s.c, 460, 580, s.horizon - 34, 26, 18, Rgba::hex(0x5a2e28), Rgba::hex(0x2a1614), roof, ridge,
            Rgba::hex(0x8a6040));
  _building(s.c, 486, 554, s.horizon - 82, 16, 14, Rgba::hex(0x5a2e28), Rgba::hex(0x2a1614), roof, ridge, CLEAR);
  _ground(s, Texture::Stone, 55);
  // Stairs down from the gate.
  for (int k = 0; k < 8; ++k) {
    int y = s.horizon + k * 5, half = 22 + k * 5;
    s.c.fill_rect(520 - half, y, half * 2, 4, Rgba::hex(0x5a5460));
    s.c.hline(520 - half, 520 + half, y + 4, Rgba::hex(0x2a2630));
  }
  const Rgba needles = Rgba::hex(0x141a18), needles_lit = Rgba::hex(0x34403a);
  _pine(s.c, 60, 340, 280, needles, needles_lit, 56, 1.4);
  _pine(s.c, 150, 240, 160, needles, needles_lit, 57, 0.6);
  _pine(s.c, 620, 320, 200, needles, needles_lit, 58, -1.0);
}

// East Stream village at night under the Dipper: the seven stars bright, the village roofs and
// willows dark, fields before them.
void _qixing(Stage& s) {
  s.m = {{Rgba::hex(0x0e1226), Rgba::hex(0x1a2240), Rgba::hex(0x2e3658), Rgba::hex(0x46486a)},
         {Rgba::hex(0x2e3a34), Rgba::hex(0x222c28), Rgba::hex(0x161c1a)},
         Rgba::hex(0x262c48),
         Rgba::hex(0x1c2236),
         Rgba::hex(0x0e1014)};
  s.horizon = 134;
  _sky(s, 61);
  _stars(s, 62, 160);
  const int dipper[7][2] = {{566, 34}, {572, 68}, {520, 72}, {510, 40}, {452, 34}, {404, 24}, {356, 34}};
  for (int k = 0; k < 6; ++k)
    s.c.line(dipper[k][0], dipper[k][1], dipper[k + 1][0], dipper[k + 1][1], Rgba::hex(0x3a4470));
  s.c.line(dipper[3][0], dipper[3][1], dipper[0][0], dipper[0][1], Rgba::hex(0x3a4470));
  for (const auto& p : dipper) {
    s.c.disc(p[0] + 0.5, p[1] + 0.5, 2.2, Rgba::hex(0xfff0b0));
    s.c.set(p[0], p[1], WHITE);
    for (int d = 3; d <= 5; ++d)
      s.c.set(p[0] + d, p[1], GOLD), s.c.set(p[0] - d, p[1], GOLD), s.c.set(p[0], p[1] + d, GOLD),
          s.c.set(p[0], p[1] - d, GOLD);
  }
  _hills(s, s.m.far, 14, 90, 63);
  const Rgba roof = Rgba::hex(0x0e1016), ridge = Rgba::hex(0x2a2e40), wall = Rgba::hex(0x181a24);
  _building(s.c, 20, 90, s.horizon, 16, 12, wall, roof, roof, ridge, FLAME);
  _building(s.c, 110, 160, s.horizon - 4, 14, 10, wall, roof, roof, ridge, CLEAR);
  _building(s.c, 470, 540, s.horizon, 18, 12, wall, roof, roof, ridge, FLAME);
  _building(s.c, 560, 630, s.horizon - 2, 16, 12, wall, roof, roof, ridge, CLEAR);
  _ground(s, Texture::Grass, 64);
  _willow(s.c, 40, 300, 120, Rgba::hex(0x0e1012), Rgba::hex(0x141e1a), 66);
  _willow(s.c, 590, 290, 130, Rgba::hex(0x0e1012), Rgba::hex(0x141e1a), 67);
}

// Peach Blossom village at night: the manor gate hung with red lanterns for the forced wedding,
// peach trees in flower at the sides, petals on the courtyard.
void _taohuacun(Stage& s) {
  s.m = {{Rgba::hex(0x14142a), Rgba::hex(0x24244a), Rgba::hex(0x3e3660), Rgba::hex(0x5a4468)},
         {Rgba::hex(0x4a3a3c), Rgba::hex(0x34282e), Rgba::hex(0x1e181e)},
         Rgba::hex(0x2a2848),
         Rgba::hex(0x201e36),
         Rgba::hex(0x100c12)};
  s.horizon = 140;
  _sky(s, 71, 0.25);
  _stars(s, 72, 70);
  _moon(s, 150, 46, 12, Rgba::hex(0xf6ecd0), Rgba::hex(0x4a4668));
  _hills(s, s.m.far, 22, 80, 73);
  const Rgba roof = Rgba::hex(0x1a1620), ridge = Rgba::hex(0x5a5468);
  _block(s.c, 380, W - 1, s.horizon - 34, s.horizon, Rgba::hex(0x3a2e34));
  _roof(s.c, 376, W + 10, s.horizon - 34, 6, roof, Rgba::hex(0x4a4458));
  _building(s.c, 462, 572, s.horizon, 48, 20, Rgba::hex(0x5a2626), Rgba::hex(0x2a1414), roof, ridge, CLEAR);
  s.c.fill_rect(496, s.horizon - 32, 38, 32, Rgba::hex(0x1a0e12));
  s.c.fill_rect(500, s.horizon - 44, 30, 9, Rgba::hex(0x2a1a14)), s.c.hline(502, 528, s.horizon - 40, GILT);
  for (int x : {452, 478, 552, 578}) _lantern(s.c, x, s.horizon - 38, Rgba::hex(0x6a2a2a));
  _ground(s, Texture::Stone, 74);
  _path(s, 517, 430, 220, Rgba::hex(0x3e3036));
  const Rgba bark = Rgba::hex(0x1e1416), bloom = Rgba::hex(0xd87a92), bloom_lit = Rgba::hex(0xffc8d4);
  _blossom_tree(s.c, 50, 330, 300, bark, bloom, bloom_lit, 75);
  _blossom_tree(s.c, 150, 250, 180, bark, bloom, bloom_lit, 76);
  _blossom_tree(s.c, 612, 340, 260, bark, bloom, bloom_lit, 77);
  for (int k = 0; k < 60; ++k) {
    int x = int(hash01(k, 1, 78) * 640), y = 150 + int(hash01(k, 2, 78) * 200);
    if (std::abs(x - 320) < 120) continue;
    s.c.set(x, y, bloom);
  }
}

// The Tile Jar temple burning at night: the ruined halls in flames against a red sky, smoke
// rising, broken walls and weeds in the court.
void _wagunsi(Stage& s) {
  s.m = {{Rgba::hex(0x1a1014), Rgba::hex(0x3a1a1a), Rgba::hex(0x6a2a20), Rgba::hex(0xa04626)},
         {Rgba::hex(0x4a3026), Rgba::hex(0x34221c), Rgba::hex(0x1e1412)},
         Rgba::hex(0x3a1e1e),
         Rgba::hex(0x2a1616),
         Rgba::hex(0x100a0a)};
  s.horizon = 140;
  _sky(s, 81, 0.5);
  _hills(s, s.m.far, 30, 90, 82);
  for (int y = 0; y < s.horizon - 40; ++y)
    for (int x = 380; x < W; ++x)
      if (fractal_noise(x / 40.0, y / 18.0 + x / 200.0, 84, 4) > 0.58 && bayer4(x, y) < 0.5)
        s.c.set(x, y, Rgba::hex(0x4a3030));
  const Rgba roof = Rgba::hex(0x120a0c), ridge = Rgba::hex(0x3a2020);
  _building(s.c, 430, 610, s.horizon, 34, 22, Rgba::hex(0x1e1012), Rgba::hex(0x100808), roof, ridge, FLAME);
  for (int k = 0; k < 8; ++k) _flames(s.c, 430 + k * 25, s.horizon - 50 - (k % 2) * 8, 46 + (k % 3) * 16, 11, 83 + k);
  _block(s.c, 30, 160, s.horizon - 22, s.horizon, Rgba::hex(0x241616));
  for (int x = 30; x < 160; x += 9)
    _block(s.c, x, x + 5, s.horizon - 28 - int(hash01(x, 0, 85) * 14), s.horizon - 22, Rgba::hex(0x241616));
  _ground(s, Texture::Stone, 86);
  for (int k = 0; k < 40; ++k)
    s.c.set(400 + int(hash01(k, 1, 87) * 240), int(hash01(k, 2, 87) * 130), k % 2 ? FLAME : EMBER);
  _reeds(s.c, 0, 150, 359, s.m.ink, Rgba::hex(0x5a3020), 1, 88);
  _reeds(s.c, 510, 640, 359, s.m.ink, Rgba::hex(0x5a3020), -1, 89);
  for (int k = 0; k < 3; ++k) _block(s.c, 540 + k * 30, 220 + k * 30, 566 + k * 30, 226 + k * 30, Rgba::hex(0x2a1a16));
}

// The Wild Boar Wood: old pines crowding in, mist between their trunks, roots across the path.
void _yezhulin(Stage& s) {
  s.m = {{Rgba::hex(0x10181a), Rgba::hex(0x1a282a), Rgba::hex(0x2e4240), Rgba::hex(0x4a6058)},
         {Rgba::hex(0x2e3a2c), Rgba::hex(0x222c22), Rgba::hex(0x141a14)},
         Rgba::hex(0x243430),
         Rgba::hex(0x182422),
         Rgba::hex(0x0a0e0c)};
  s.horizon = 150;
  _sky(s, 91);
  for (int row = 0; row < 3; ++row) {
    Rgba col = row == 0 ? Rgba::hex(0x34484a) : row == 1 ? Rgba::hex(0x22302e) : s.m.ink;
    for (int k = 0; k < 18 - row * 4; ++k) {
      double x = hash01(k, row, 92) * W;
      if (row == 2 && std::abs(x - 320) < 170) continue;
      int width = 3 + row * 4, base = s.horizon + row * 40;
      s.c.fill_rect(int(x), 0, width, base, col);
      for (int j = 0; j < 3; ++j) {
        int y = 20 + j * 30 + int(hash01(k, j, 93) * 20);
        s.c.line(int(x), y, int(x - 20 - row * 8), y - 10, col);
        s.c.line(int(x) + width, y + 6, int(x + width + 20 + row * 8), y - 4, col);
      }
    }
  }
  _ground(s, Texture::Grass, 94);
  _path(s, 300, 330, 240, Rgba::hex(0x2a3428));
  for (int y = s.horizon - 24; y < s.horizon + 30; ++y)
    for (int x = 0; x < W; ++x)
      if (fractal_noise(x / 80.0, y / 8.0, 95, 3) > 0.55 && bayer4(x, y) < 0.5) s.c.set(x, y, Rgba::hex(0x4a6058));
  for (int k = 0; k < 6; ++k) {
    int x = k < 3 ? 10 + k * 50 : 480 + (k - 3) * 55;
    s.c.line(x, 300 + k * 6, x + 40, 310 + k * 5, s.m.ink), s.c.line(x, 301 + k * 6, x + 40, 311 + k * 5, s.m.ink);
  }
  const Rgba needles = Rgba::hex(0x0c120e), needles_lit = Rgba::hex(0x243428);
  _pine(s.c, 70, 360, 340, needles, needles_lit, 96, 0.8);
  _pine(s.c, 580, 360, 330, needles, needles_lit, 97, -0.8);
}

// Stone Tablet village: fishing huts on stilts over the lake, nets hung to dry, boats drawn up
// on the shore among the reeds.
void _shijiecun(Stage& s) {
  s.m = {{Rgba::hex(0x1e2a40), Rgba::hex(0x34466a), Rgba::hex(0x5a6e8a), Rgba::hex(0x8a96a0)},
         {Rgba::hex(0x4a5448), Rgba::hex(0x343c34), Rgba::hex(0x1e241e)},
         Rgba::hex(0x3e5070),
         Rgba::hex(0x2c3a56),
         Rgba::hex(0x10161c)};
  s.horizon = 124;
  _sky(s, 101, 0.35);
  _hills(s, s.m.far, 16, 90, 102);
  _block(s.c, 0, W - 1, s.horizon - 8, s.horizon, Rgba::hex(0x4a5e80));
  for (int x = 0; x < W; x += 14) s.c.hline(x, x + 6, s.horizon - 4, Rgba::hex(0x7a8ea8));
  for (int k = 0; k < 3; ++k) {
    int x = 440 + k * 62;
    for (int j = 0; j < 4; ++j) s.c.vline(x + j * 12, s.horizon - 22, s.horizon + 4, WOOD_DARK);
    _hut(s.c, x - 2, s.horizon - 20, 40, Rgba::hex(0x4a3a2e), Rgba::hex(0x6a5a3a), k == 1 ? FLAME : CLEAR);
  }
  _ground(s, Texture::Mud, 103);
  for (int k = 0; k < 2; ++k) {
    int x = 500 + k * 70, y = 190;
    s.c.vline(x, y, y + 70, WOOD_DARK), s.c.vline(x + 50, y, y + 70, WOOD_DARK);
    for (int j = 0; j <= 50; j += 5) s.c.line(x + j, y + 2, x + j + 3, y + 40, Rgba::hex(0x6a6a60));
    for (int j = 4; j <= 40; j += 6) s.c.hline(x, x + 50, y + j, Rgba::hex(0x6a6a60));
  }
  _boat(s.c, 40, 300, 70, Rgba::hex(0x2a1e18));
  _boat(s.c, 90, 330, 80, Rgba::hex(0x2a1e18));
  _reeds(s.c, 0, 160, 359, s.m.ink, Rgba::hex(0x6a5a40), 1, 104);
  _reeds(s.c, 590, 640, 359, s.m.ink, Rgba::hex(0x6a5a40), -1, 105);
  _reeds(s.c, 0, 140, s.horizon + 10, s.m.near, Rgba::hex(0x5a6070), 1, 106);
}

// The Golden Sand shore: the beach where the marsh's boats land, open water beyond with small
// war boats, Liangshan across the water.
void _jinshatan(Stage& s) {
  s.m = {{Rgba::hex(0x2a2e48), Rgba::hex(0x4a4a68), Rgba::hex(0x8a7070), Rgba::hex(0xc0906a)},
         {Rgba::hex(0x8a6c42), Rgba::hex(0x6a5232), Rgba::hex(0x42321e)},
         Rgba::hex(0x4a4a66),
         Rgba::hex(0x3a3a54),
         Rgba::hex(0x1a1612)};
  s.horizon = 104;
  _sky(s, 121, 0.35);
  _mountain(s, s.m.far, Rgba::hex(0x6a6a86), 470, 30, 190, 122);
  for (int y = s.horizon; y < 156; ++y)
    for (int x = 0; x < W; ++x)
      s.c.set(x, y, _pick(Rgba::hex(0x5a607e), Rgba::hex(0x3e4662), (y - s.horizon) / 52.0, x, y));
  for (int y = s.horizon + 3; y < 156; y += 4)
    for (int x = (y % 8) * 3; x < W; x += 22) s.c.hline(x, x + 7, y, Rgba::hex(0x7a809a));
  for (int k = 0; k < 4; ++k) {
    int x = 400 + k * 52, y = 126 + (k % 2) * 12;
    _boat(s.c, x, y, 30, Rgba::hex(0x1e1a1e));
    s.c.vline(x + 15, y - 18, y, Rgba::hex(0x1e1a1e));
    s.c.polygon({{x + 16.0, y - 18.0}, {x + 26.0, y - 12.0}, {x + 16.0, y - 6.0}}, Rgba::hex(0x8a3a2a));
  }
  const int save = s.horizon;
  s.horizon = 156;
  _ground(s, Texture::Sand, 123);
  s.horizon = save;
  s.c.hline(0, W - 1, 156, Rgba::hex(0xa88a5a));
  _boat(s.c, 470, 200, 60, Rgba::hex(0x2a1e18));
  s.c.line(500, 199, 520, 160, Rgba::hex(0x2a1e18));
  _reeds(s.c, 0, 150, 359, s.m.ink, Rgba::hex(0x7a6a48), 1, 124);
  _reeds(s.c, 560, 640, 359, s.m.ink, Rgba::hex(0x7a6a48), -1, 125);
}

// ---- The road's later places ----

// A city or manor wall along the horizon with battlements, and a gate with its tower at gx.
void _wall_with_gate(Stage& s, int x0, int x1, int height, int gx, Rgba wall, Rgba roof, Rgba ridge, Rgba window) {
  const int base = s.horizon;
  _block(s.c, x0, x1, base - height, base, wall);
  for (int x = x0; x < x1; x += 8)
    _block(s.c, x, std::min(x1, x + 4), base - height - 4, base - height, mix(wall, WHITE, 0.12));
  if (gx < 0) return;
  _block(s.c, gx - 50, gx + 50, base - height - 20, base, wall);
  _block(s.c, gx - 14, gx + 14, base - height + 4, base, Rgba::hex(0x140e12));
  _building(s.c, gx - 40, gx + 40, base - height - 20, 16, 12, mix(wall, CINNABAR, 0.3), mix(wall, BLACK_INK, 0.4),
            roof, ridge, window);
}

// A watchtower of timber on stilts.
void _watchtower(Canvas& c, int x, int base, int h, Rgba wood, Rgba roof) {
  for (int k : {-8, 8}) c.fill_rect(x + k - 1, base - h, 3, h, wood);
  for (int y = base - h + 10; y < base; y += 12)
    c.line(x - 8, y, x + 8, y + 10, wood), c.line(x + 8, y, x - 8, y + 10, wood);
  _block(c, x - 12, x + 12, base - h - 12, base - h, wood);
  _roof(c, x - 14, x + 14, base - h - 12, 8, roof, mix(roof, WHITE, 0.25));
}

// A crowd of people seen from behind, heads and shoulders dark against the light.
void _crowd(Canvas& c, int x0, int x1, int base, Rgba ink, uint32_t seed) {
  for (int x = x0; x < x1; x += 7) {
    int h = 16 + int(hash01(x, 0, seed) * 8), cx = x + int(hash01(x, 1, seed) * 4);
    c.fill_rect(cx - 4, base - h + 6, 9, h - 6, ink);
    c.disc(cx + 0.5, base - h + 3, 3.4, ink);
    if (hash01(x, 2, seed) < 0.3) c.vline(cx + 4, base - h - 16, base - h, ink);
  }
}

// A stand of bamboo: tall jointed canes leaning, leaves in sprays.
void _bamboo(Canvas& c, int x0, int x1, int base, int height, Rgba cane, Rgba leaf, int lean, uint32_t seed) {
  for (int x = x0; x < x1; x += 9) {
    int xs = x + int(hash01(x, 0, seed) * 5), h = height - int(hash01(x, 1, seed) * height * 0.3);
    for (int y = base; y > base - h; --y) {
      double u = (base - y) / double(h);
      int xx = xs + int(lean * u * u * 14);
      c.set(xx, y, cane), c.set(xx + 1, y, mix(cane, BLACK_INK, 0.3));
      if ((base - y) % 16 == 0) c.hline(xx - 1, xx + 2, y, mix(cane, WHITE, 0.3));
      if ((base - y) % 21 == 0 && u > 0.3)
        for (int k = 0; k < 3; ++k) c.line(xx + 1, y, xx + 1 + lean * (6 + k * 2) + (k - 1) * 3, y + 3 + k, leaf);
    }
  }
}

// A white poplar: a pale straight trunk marked with dark eyes, a tall narrow crown.
void _poplar(Canvas& c, int x, int base, int height, Rgba bark, Rgba leaf, Rgba leaf_lit, uint32_t seed) {
  c.fill_rect(x - 2, base - height, 5, height, bark);
  for (int y = base - height; y < base; y += 9) c.hline(x - 1, x + 1, y + int(hash01(y, 0, seed) * 4), BLACK_INK);
  for (int k = 0; k < 30; ++k) {
    double u = hash01(k, 1, seed), r = 5 + hash01(k, 2, seed) * 6;
    double cx = x + (hash01(k, 3, seed) - 0.5) * 22 * (1 - u * 0.6), cy = base - height * (0.55 + u * 0.45);
    c.disc(cx, cy, r, hash01(k, 4, seed) < 0.3 ? leaf_lit : leaf);
  }
}

// A tavern's wine banner on its pole.
void _wine_flag(Canvas& c, int x, int top, int h) {
  c.fill_rect(x, top, 3, h, WOOD_DARK);
  c.fill_rect(x + 3, top + 4, 18, 30, Rgba::hex(0xd8c8a0));
  c.frame_rect(x + 3, top + 4, 18, 30, Rgba::hex(0x3a5a8a));
  for (int k = 0; k < 3; ++k) c.fill_rect(x + 9, top + 9 + k * 8, 6, 5, BLACK_INK);
}

// A grey sea to the horizon under the sky.
void _sea(Stage& s, int y0, int y1, Rgba top, Rgba low, Rgba crest) {
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < W; ++x) s.c.set(x, y, _pick(top, low, (y - y0) / double(y1 - y0), x, y));
  for (int y = y0 + 3; y < y1; y += 4)
    for (int x = (y % 8) * 3; x < W; x += 20) s.c.hline(x, x + 6, y, crest);
}

void _burning(Stage& s, int x0, int x1, int base, uint32_t seed) {
  for (int k = 0; k < (x1 - x0) / 24; ++k)
    _flames(s.c, x0 + 12 + k * 24, base - (k % 2) * 6, 30 + (k % 3) * 14, 9, seed + uint32_t(k));
  for (int y = 0; y < base - 40; ++y)
    for (int x = x0 - 30; x < x1 + 30; ++x)
      if (x >= 0 && x < W && fractal_noise(x / 40.0, y / 18.0 + x / 200.0, seed, 4) > 0.6 && bayer4(x, y) < 0.5)
        s.c.set(x, y, Rgba::hex(0x4a3030));
}

// The mountain god's shrine in heavy snow, the fodder depot burning beyond the slope.
void _shanshenmiao(Stage& s) {
  s.m = {{Rgba::hex(0x1a1428), Rgba::hex(0x2e2a48), Rgba::hex(0x5a3a4a), Rgba::hex(0x8a4a3a)},
         {Rgba::hex(0x6a7490), Rgba::hex(0x4e5872), Rgba::hex(0x323a52)},
         Rgba::hex(0x2a3450),
         Rgba::hex(0x3e4a68),
         Rgba::hex(0x10141e)};
  s.horizon = 132;
  _sky(s, 131, 0.3);
  _hills(s, s.m.far, 26, 80, 132);
  _burning(s, 430, 610, s.horizon - 4, 133);
  _building(s.c, 440, 600, s.horizon, 18, 10, Rgba::hex(0x1e1418), Rgba::hex(0x100a0c), Rgba::hex(0x1a1216),
            Rgba::hex(0x3a2020), FLAME);
  _ground(s, Texture::Snow, 134);
  // The shrine itself, close on the left, snow on its roof, its door lit.
  _building(s.c, 20, 150, 230, 40, 22, Rgba::hex(0x3a2e34), Rgba::hex(0x1e1618), Rgba::hex(0xc8d0e0), WHITE, CLEAR);
  _block(s.c, 76, 96, 204, 230, FLAME);
  _pine(s.c, 175, 250, 150, Rgba::hex(0x141a1e), Rgba::hex(0xc8d2e4), 135, 0.5);
  _snowfall(s, 136, 1200);
}

// The Yellow Mud Ridge at noon: a bare yellow ridge under a white sun, a few pines, the wine
// seller's two buckets on his pole.
void _huangnigang_noon(Stage& s) {
  s.m = {{Rgba::hex(0x7a5a3a), Rgba::hex(0xa87a4a), Rgba::hex(0xc89a5a), Rgba::hex(0xe0b870)},
         {Rgba::hex(0x9a7040), Rgba::hex(0x7a5430), Rgba::hex(0x4a3420)},
         Rgba::hex(0x8a6440),
         Rgba::hex(0x6a4a30),
         Rgba::hex(0x2a1c10)};
  s.horizon = 126;
  _sky(s, 141, 0.1);
  _moon(s, 470, 40, 16, Rgba::hex(0xfffae0), Rgba::hex(0xf0d090));
  _hills(s, s.m.far, 34, 120, 142);
  _hills(s, s.m.near, 12, 60, 143);
  _ground(s, Texture::Earth, 144);
  _path(s, 320, 330, 280, Rgba::hex(0x8a6438));
  const Rgba needles = Rgba::hex(0x2a2a18), needles_lit = Rgba::hex(0x6a6a34);
  _pine(s.c, 70, 320, 230, needles, needles_lit, 145, 1.0);
  _pine(s.c, 590, 330, 250, needles, needles_lit, 146, -1.0);
  // The buckets on their carrying pole, set down in the shade.
  s.c.line(470, 262, 560, 250, WOOD_DARK), s.c.line(470, 263, 560, 251, WOOD);
  for (int bx : {478, 552}) {
    s.c.fill_rect(bx - 12, 270 - (bx > 500 ? 10 : 0), 24, 28, Rgba::hex(0x6a4426));
    s.c.hline(bx - 12, bx + 11, 276 - (bx > 500 ? 10 : 0), STEEL_DARK);
    s.c.hline(bx - 12, bx + 11, 290 - (bx > 500 ? 10 : 0), STEEL_DARK);
  }
}

// The hall of the old water fort: a timber hall lit by torches, a banner over the chief's seat,
// the feast table run down the floor.
void _shuizhai(Stage& s) {
  s.m = {{Rgba::hex(0x1a1014), Rgba::hex(0x2a1a1a), Rgba::hex(0x3a2620), Rgba::hex(0x5a3a28)},
         {Rgba::hex(0x5a4030), Rgba::hex(0x3e2e24), Rgba::hex(0x221a16)},
         Rgba::hex(0x2a1a16),
         Rgba::hex(0x1a1010),
         Rgba::hex(0x0e0a0a)};
  s.horizon = 150;
  _sky(s, 151);
  // The back wall of planks, beams overhead, pillars at the sides.
  for (int x = 0; x < W; x += 10) s.c.vline(x, 0, s.horizon, Rgba::hex(0x2e1e18));
  for (int y : {24, 90}) s.c.fill_rect(0, y, W, 8, Rgba::hex(0x3a261c)), s.c.hline(0, W - 1, y, Rgba::hex(0x5a3a26));
  _flag(s.c, 500, 20, 110, Rgba::hex(0xe8b030), Rgba::hex(0x9c1a1a));
  _block(s.c, 440, 600, 112, s.horizon, Rgba::hex(0x4a2a20));
  _block(s.c, 500, 540, 96, 112, Rgba::hex(0x6a3426));
  for (int x : {30, 150, 480, 610}) {
    s.c.fill_rect(x - 8, 0, 16, H, Rgba::hex(0x4a2016));
    s.c.vline(x - 8, 0, H - 1, Rgba::hex(0x6a3020));
    s.c.vline(x + 7, 0, H - 1, Rgba::hex(0x2a120c));
  }
  for (int x : {90, 550}) _flames(s.c, x, 120, 20, 6, uint32_t(x)), s.c.fill_rect(x - 2, 120, 5, 30, WOOD_DARK);
  _ground(s, Texture::Stone, 152);
  // The feast table and its cups along the right side.
  s.c.fill_rect(470, 200, 150, 14, Rgba::hex(0x5a3a22));
  s.c.hline(470, 619, 200, Rgba::hex(0x8a5a32));
  for (int x = 480; x < 615; x += 18)
    s.c.fill_rect(x, 194, 8, 6, Rgba::hex(0xd8c8a0)), s.c.hline(x, x + 7, 194, Rgba::hex(0x8a6a3a));
  s.c.fill_rect(476, 214, 6, 30, Rgba::hex(0x3a2418)), s.c.fill_rect(608, 214, 6, 30, Rgba::hex(0x3a2418));
}

// The Happy Forest: a busy roadside tavern under big trees, its wine banner hung out, jars
// and benches by the door.
void _kuaihuolin(Stage& s) {
  s.m = {{Rgba::hex(0x2a2e40), Rgba::hex(0x4a4a5a), Rgba::hex(0x7a6a60), Rgba::hex(0xa88a68)},
         {Rgba::hex(0x5a5a3a), Rgba::hex(0x40422a), Rgba::hex(0x26281a)},
         Rgba::hex(0x3a4048),
         Rgba::hex(0x2a3030),
         Rgba::hex(0x12140e)};
  s.horizon = 136;
  _sky(s, 161, 0.35);
  _hills(s, s.m.far, 24, 80, 162);
  _building(s.c, 440, 610, s.horizon, 34, 20, Rgba::hex(0x5a4030), Rgba::hex(0x2e2018), Rgba::hex(0x2a2420),
            Rgba::hex(0x5a5048), FLAME);
  _wine_flag(s.c, 420, 40, 100);
  _ground(s, Texture::Earth, 163);
  _path(s, 320, 300, 260, Rgba::hex(0x4e4a32));
  for (int k = 0; k < 4; ++k)
    s.c.disc(470 + k * 22, s.horizon + 12, 8, Rgba::hex(0x6a4a2a)),
        s.c.disc(468 + k * 22, s.horizon + 8, 3, Rgba::hex(0xd8c8a0));
  s.c.fill_rect(530, 190, 80, 6, WOOD_DARK), s.c.fill_rect(536, 196, 4, 14, WOOD_DARK),
      s.c.fill_rect(600, 196, 4, 14, WOOD_DARK);
  const Rgba bark = Rgba::hex(0x2a1e16), leaf = Rgba::hex(0x24301e), lit = Rgba::hex(0x4a5a30);
  _pine(s.c, 60, 340, 280, leaf, lit, 164, 0.8);
  _pine(s.c, 160, 260, 170, leaf, lit, 165, 0.4);
  _blossom_tree(s.c, 620, 330, 240, bark, leaf, lit, 166);
}

// The Mandarin Duck tower of the inspector's mansion at night: the tower over the walls, its
// lanterns lit, painted screens in the windows.
void _yuanyanglou(Stage& s) {
  s.m = {{Rgba::hex(0x10122a), Rgba::hex(0x1e2244), Rgba::hex(0x2e3058), Rgba::hex(0x4a4068)},
         {Rgba::hex(0x4a3e44), Rgba::hex(0x342c32), Rgba::hex(0x1e1a1e)},
         Rgba::hex(0x262a48),
         Rgba::hex(0x1c1e34),
         Rgba::hex(0x0c0a10)};
  s.horizon = 140;
  _sky(s, 171, 0.2);
  _stars(s, 172, 60);
  _moon(s, 140, 40, 11, Rgba::hex(0xf6ecd0), Rgba::hex(0x3a3e60));
  const Rgba roof = Rgba::hex(0x141218), ridge = Rgba::hex(0x4a4458);
  _block(s.c, 360, W - 1, s.horizon - 26, s.horizon, Rgba::hex(0x3a2e34));
  _roof(s.c, 356, W + 10, s.horizon - 26, 6, roof, ridge);
  _building(s.c, 450, 600, s.horizon - 26, 30, 16, Rgba::hex(0x5a2a2a), Rgba::hex(0x2a1414), roof, ridge,
            Rgba::hex(0xe8c070));
  _building(s.c, 470, 580, s.horizon - 72, 26, 16, Rgba::hex(0x5a2a2a), Rgba::hex(0x2a1414), roof, ridge,
            Rgba::hex(0xe8c070));
  for (int x : {456, 520, 594}) _lantern(s.c, x, s.horizon - 56, Rgba::hex(0x6a2a2a));
  _ground(s, Texture::Stone, 173);
  // A painted screen by the steps, and lanterns on posts.
  s.c.fill_rect(500, 200, 90, 50, Rgba::hex(0x4a2a22));
  s.c.fill_rect(504, 204, 82, 42, Rgba::hex(0xd8c8a0));
  for (int k = 0; k < 3; ++k) s.c.line(510 + k * 24, 240, 524 + k * 24, 212, Rgba::hex(0x3a5a4a));
  for (int x : {40, 130}) {
    s.c.fill_rect(x - 1, 200, 3, 120, WOOD_DARK);
    _lantern(s.c, x, 196, Rgba::hex(0x5a2424));
  }
}

// Clear Wind Fort at the lantern festival: a fort town in the mountains, the wooden gate hung
// with lanterns, strings of them over the lanes.
void _qingfengzhai(Stage& s) {
  s.m = {{Rgba::hex(0x121428), Rgba::hex(0x22264a), Rgba::hex(0x3a3a5e), Rgba::hex(0x54486a)},
         {Rgba::hex(0x4a4044), Rgba::hex(0x342e32), Rgba::hex(0x1e1a1e)},
         Rgba::hex(0x2e3052),
         Rgba::hex(0x22243e),
         Rgba::hex(0x0e0c12)};
  s.horizon = 138;
  _sky(s, 181, 0.2);
  _stars(s, 182, 80);
  _mountain(s, s.m.far, Rgba::hex(0x44466a), 120, 20, 200, 183);
  _mountain(s, s.m.near, Rgba::hex(0x3a3c5a), 520, 30, 180, 184);
  for (int x = 380; x < W; x += 6)
    s.c.fill_rect(x, s.horizon - 30 - (x / 6) % 2 * 3, 5, 30 + (x / 6) % 2 * 3, Rgba::hex(0x3a2a22));
  _watchtower(s.c, 440, s.horizon - 30, 40, Rgba::hex(0x4a3226), Rgba::hex(0x1e1a22));
  _watchtower(s.c, 600, s.horizon - 30, 40, Rgba::hex(0x4a3226), Rgba::hex(0x1e1a22));
  _block(s.c, 490, 560, s.horizon - 46, s.horizon, Rgba::hex(0x4a3226));
  _block(s.c, 506, 544, s.horizon - 34, s.horizon, Rgba::hex(0x140e12));
  _roof(s.c, 484, 566, s.horizon - 46, 12, Rgba::hex(0x1e1a22), Rgba::hex(0x4a4458));
  _ground(s, Texture::Stone, 185);
  // Strings of lanterns across the lanes.
  for (int k = 0; k < 2; ++k) {
    int y0 = 150 + k * 30;
    for (int x = 380; x < W; x += 2) s.c.set(x, y0 + int(std::sin((x - 380) / 260.0 * M_PI) * 14), Rgba::hex(0x2a2024));
    for (int x = 400; x < W; x += 36)
      _lantern(s.c, x, y0 + int(std::sin((x - 380) / 260.0 * M_PI) * 14) + 9, Rgba::hex(0x5a2424));
  }
  for (int x = 20; x < 170; x += 36) _lantern(s.c, x, 170 + (x / 36) % 2 * 12, Rgba::hex(0x5a2424));
}

// The rubble of a burnt town at night: broken walls and charred beams, smoke under the moon.
void _washichang(Stage& s) {
  s.m = {{Rgba::hex(0x141426), Rgba::hex(0x24243e), Rgba::hex(0x3e3648), Rgba::hex(0x5a4446)},
         {Rgba::hex(0x3e3430), Rgba::hex(0x2c2422), Rgba::hex(0x181412)},
         Rgba::hex(0x2a2a3e),
         Rgba::hex(0x1e1e2e),
         Rgba::hex(0x0c0a0c)};
  s.horizon = 136;
  _sky(s, 191, 0.3);
  _moon(s, 470, 44, 12, Rgba::hex(0xe8e0c8), Rgba::hex(0x3a3a54));
  _hills(s, s.m.far, 20, 90, 192);
  for (int k = 0; k < 8; ++k) {
    int x = 20 + k * 80 + int(hash01(k, 0, 193) * 20), w = 30 + int(hash01(k, 1, 193) * 30);
    if (x > 170 && x < 430) continue;
    _block(s.c, x, x + w, s.horizon - 10 - int(hash01(k, 2, 193) * 20), s.horizon, Rgba::hex(0x201a1c));
    for (int j = 0; j < 3; ++j)
      s.c.line(x + j * 10, s.horizon - 10, x + j * 10 + 14, s.horizon - 40 - int(hash01(k, j + 3, 193) * 20),
               Rgba::hex(0x16100e));
  }
  for (int y = 0; y < s.horizon; ++y)
    for (int x = 0; x < W; ++x)
      if (fractal_noise(x / 60.0, y / 22.0 + x / 300.0, 194, 4) > 0.62 && bayer4(x, y) < 0.5)
        s.c.set(x, y, Rgba::hex(0x3a3440));
  _ground(s, Texture::Stone, 195);
  for (int k = 0; k < 14; ++k) {
    int x = int(hash01(k, 1, 196) * 640), y = 180 + int(hash01(k, 2, 196) * 160);
    if (std::abs(x - 320) < 140) continue;
    _block(s.c, x, x + 14, y, y + 6, Rgba::hex(0x2a2220));
    s.c.set(x + 4, y, EMBER);
  }
}

// Jieyang town by the river at night: a market street of shops with torches, the ferry landing
// and its boat on the dark water.
void _jieyangzhen(Stage& s) {
  s.m = {{Rgba::hex(0x10142a), Rgba::hex(0x1e2646), Rgba::hex(0x2e3a5a), Rgba::hex(0x46506a)},
         {Rgba::hex(0x3e4046), Rgba::hex(0x2c2e34), Rgba::hex(0x1a1a20)},
         Rgba::hex(0x262e4a),
         Rgba::hex(0x1c2236),
         Rgba::hex(0x0c0c12)};
  s.horizon = 124;
  _sky(s, 201, 0.25);
  _stars(s, 202, 70);
  _hills(s, s.m.far, 16, 90, 203);
  _sea(s, s.horizon - 8, s.horizon + 2, Rgba::hex(0x2a3450), Rgba::hex(0x1e2640), Rgba::hex(0x4a5a7a));
  for (int k = 0; k < 4; ++k)
    _building(s.c, 400 + k * 60, 448 + k * 60, s.horizon + 6, 24, 12, Rgba::hex(0x3a2e2a), Rgba::hex(0x1e1614),
              Rgba::hex(0x16141a), Rgba::hex(0x3a3848), FLAME);
  for (int x : {396, 520, 630}) {
    s.c.fill_rect(x - 1, s.horizon - 20, 3, 26, WOOD_DARK);
    _flames(s.c, x, s.horizon - 20, 14, 4, uint32_t(x));
  }
  _ground(s, Texture::Stone, 204);
  // The landing: planks out over the water at the left, the ferry moored.
  _sea(s, 250, H, Rgba::hex(0x1e2a44), Rgba::hex(0x141a2c), Rgba::hex(0x3a4a66));
  for (int x = 0; x < 180; x += 8) s.c.fill_rect(x, 256, 7, 10, Rgba::hex(0x4a3426));
  for (int x = 8; x < 180; x += 40) s.c.fill_rect(x, 256, 4, 40, WOOD_DARK);
  _boat(s.c, 30, 300, 110, Rgba::hex(0x1e1614));
  s.c.line(90, 299, 120, 250, Rgba::hex(0x1e1614));
}

// The execution ground at the crossroads in Jiangzhou: the city wall and its gate behind, the
// crowd pressing round, banners of the soldiers, the headsman's post.
void _jiangzhou_fachang(Stage& s) {
  s.m = {{Rgba::hex(0x3a3440), Rgba::hex(0x5a5060), Rgba::hex(0x8a7470), Rgba::hex(0xb08c70)},
         {Rgba::hex(0x6a5a48), Rgba::hex(0x4e4236), Rgba::hex(0x302820)},
         Rgba::hex(0x5a5464),
         Rgba::hex(0x403c4a),
         Rgba::hex(0x1a1416)};
  s.horizon = 128;
  _sky(s, 211, 0.45);
  _wall_with_gate(s, 0, W - 1, 26, 520, Rgba::hex(0x4a4450), Rgba::hex(0x2a2630), Rgba::hex(0x6a6474),
                  Rgba::hex(0x8a6040));
  _ground(s, Texture::Earth, 212);
  _crowd(s.c, 0, 180, 170, Rgba::hex(0x241c1c), 213);
  _crowd(s.c, 450, W, 170, Rgba::hex(0x241c1c), 214);
  _flag(s.c, 470, 80, 100, CINNABAR, Rgba::hex(0x6a1a16));
  _flag(s.c, 600, 76, 104, Rgba::hex(0xe8e0d0), Rgba::hex(0x9c1a1a));
  // The headsman's post and its placard.
  s.c.fill_rect(560, 200, 5, 110, WOOD_DARK);
  s.c.fill_rect(548, 196, 30, 12, Rgba::hex(0xe8e0d0));
  for (int k = 0; k < 3; ++k) s.c.fill_rect(552 + k * 8, 199, 4, 6, BLACK_INK);
}

// Returning Home village: a winding lane between old trees, the small temple of the Mystic
// Woman in the grove.
void _huandaocun(Stage& s) {
  s.m = {{Rgba::hex(0x141a28), Rgba::hex(0x222e40), Rgba::hex(0x3a4856), Rgba::hex(0x5a6a6a)},
         {Rgba::hex(0x3a4834), Rgba::hex(0x2a3426), Rgba::hex(0x1a2018)},
         Rgba::hex(0x283444),
         Rgba::hex(0x1c2632),
         Rgba::hex(0x0c100e)};
  s.horizon = 136;
  _sky(s, 221, 0.3);
  _moon(s, 180, 40, 10, Rgba::hex(0xe8ecd8), Rgba::hex(0x34404e));
  _hills(s, s.m.far, 28, 70, 222);
  _building(s.c, 470, 570, s.horizon, 26, 18, Rgba::hex(0x5a2a26), Rgba::hex(0x2a1414), Rgba::hex(0x18161e),
            Rgba::hex(0x5a5468), Rgba::hex(0xe8c070));
  _ground(s, Texture::Grass, 223);
  // The lane winding away between the trees.
  for (int y = s.horizon; y < H; ++y) {
    double t = (y - s.horizon) / double(H - s.horizon);
    double cx = 520 - 200 * t + std::sin(t * 5) * 40 * t, half = 3 + 60 * t * t;
    for (int x = int(cx - half); x <= int(cx + half); ++x)
      s.c.set(x, y, _pick(Rgba::hex(0x3a3a2a), Rgba::hex(0x2e2e22), t, x, y));
  }
  const Rgba bark = Rgba::hex(0x1a1612), leaf = Rgba::hex(0x1a2a1c), lit = Rgba::hex(0x3a4e34);
  _pine(s.c, 420, 220, 150, leaf, lit, 224, -0.5);
  _pine(s.c, 610, 300, 260, leaf, lit, 225, -1.0);
  _pine(s.c, 60, 330, 280, leaf, lit, 226, 1.0);
  _blossom_tree(s.c, 150, 260, 160, bark, leaf, lit, 227);
}

// Dragon Ridge: the fields before a walled manor, the Li and Zhu manors' lands.
void _dulonggang(Stage& s) {
  s.m = {{Rgba::hex(0x2a2e46), Rgba::hex(0x464a66), Rgba::hex(0x7a7078), Rgba::hex(0xa88a74)},
         {Rgba::hex(0x4a5a34), Rgba::hex(0x364426), Rgba::hex(0x222c18)},
         Rgba::hex(0x464a62),
         Rgba::hex(0x343a4e),
         Rgba::hex(0x141810)};
  s.horizon = 130;
  _sky(s, 231, 0.4);
  _mountain(s, s.m.far, Rgba::hex(0x5a5e7a), 520, 50, 200, 232);
  _wall_with_gate(s, 400, W - 1, 22, 520, Rgba::hex(0x4a4046), Rgba::hex(0x1e1a22), Rgba::hex(0x5a5468),
                  Rgba::hex(0x8a6040));
  _watchtower(s.c, 420, s.horizon - 22, 30, Rgba::hex(0x4a3226), Rgba::hex(0x1e1a22));
  _ground(s, Texture::Grass, 233);
  // Field ridges running to the manor.
  for (int k = -6; k <= 6; ++k) s.c.line(520 + k * 12, s.horizon + 2, 320 + k * 90, H - 1, Rgba::hex(0x2a3420));
  for (int y : {170, 210, 260, 320}) s.c.hline(0, W - 1, y, Rgba::hex(0x2a3420));
  _willow(s.c, 60, 300, 140, Rgba::hex(0x141a10), Rgba::hex(0x24341e), 234);
}

// The winding paths before the Zhu Manor: white poplars and bamboo where every lane looks the
// same, the manor's towers beyond.
void _pantuolu(Stage& s) {
  s.m = {{Rgba::hex(0x1e2434), Rgba::hex(0x34404e), Rgba::hex(0x5a6466), Rgba::hex(0x7a8676)},
         {Rgba::hex(0x3a4a34), Rgba::hex(0x2a3626), Rgba::hex(0x182018)},
         Rgba::hex(0x34404c),
         Rgba::hex(0x28323c),
         Rgba::hex(0x0e120e)};
  s.horizon = 132;
  _sky(s, 241, 0.4);
  _wall_with_gate(s, 420, W - 1, 20, -1, Rgba::hex(0x3a3a40), Rgba::hex(0x1e1a22), Rgba::hex(0x5a5468), CLEAR);
  for (int x : {440, 540, 630}) _watchtower(s.c, x, s.horizon - 20, 26, Rgba::hex(0x3a2a22), Rgba::hex(0x1e1a22));
  _ground(s, Texture::Grass, 242);
  // Paths twisting among the trees.
  for (int k = 0; k < 3; ++k)
    for (int y = s.horizon; y < H; ++y) {
      double t = (y - s.horizon) / double(H - s.horizon);
      double cx = 200 + k * 120 + std::sin(t * 7 + k) * 80 * t, half = 2 + 14 * t;
      for (int x = int(cx - half); x <= int(cx + half); ++x)
        s.c.set(x, y, _pick(Rgba::hex(0x4a4a38), Rgba::hex(0x3a3a2c), t, x, y));
    }
  const Rgba bark = Rgba::hex(0xc8c4b8), leaf = Rgba::hex(0x3a5a3a), lit = Rgba::hex(0x7a9a6a);
  for (int k = 0; k < 3; ++k) _poplar(s.c, 30 + k * 55, 300 + k * 14, 220 - k * 20, bark, leaf, lit, 243 + k);
  for (int k = 0; k < 2; ++k) _poplar(s.c, 500 + k * 90, 320 - k * 30, 200, bark, leaf, lit, 247 + k);
  _bamboo(s.c, 0, 60, 359, 300, Rgba::hex(0x4a7a4a), Rgba::hex(0x3a6a3a), 1, 249);
  _bamboo(s.c, 580, 640, 359, 300, Rgba::hex(0x4a7a4a), Rgba::hex(0x3a6a3a), -1, 250);
}

// The Hu Manor: its gate with the family's banners, the fields before it.
void _hujiazhuang(Stage& s) {
  s.m = {{Rgba::hex(0x262a44), Rgba::hex(0x404662), Rgba::hex(0x6e6a76), Rgba::hex(0x9a8276)},
         {Rgba::hex(0x5a5234), Rgba::hex(0x423c26), Rgba::hex(0x28241a)},
         Rgba::hex(0x404660),
         Rgba::hex(0x30364c),
         Rgba::hex(0x141210)};
  s.horizon = 132;
  _sky(s, 251, 0.4);
  _hills(s, s.m.far, 24, 90, 252);
  _wall_with_gate(s, 380, W - 1, 26, 510, Rgba::hex(0x4e4240), Rgba::hex(0x1e1a22), Rgba::hex(0x5a5468),
                  Rgba::hex(0x8a6040));
  _ground(s, Texture::Grass, 253);
  _path(s, 510, 420, 240, Rgba::hex(0x4a4232));
  for (int x : {440, 580}) _flag(s.c, x, 60, 120, Rgba::hex(0x2e6a4a), Rgba::hex(0xd8a441));
  for (int k = 0; k < 6; ++k) s.c.line(0, 180 + k * 30, 170, 170 + k * 34, Rgba::hex(0x2e2a1c));
  _willow(s.c, 110, 280, 130, Rgba::hex(0x16140e), Rgba::hex(0x2a3a20), 254);
}

// The prison yard at Dengzhou: a high stone wall with a gate, the grey sea beyond it.
void _dengzhou(Stage& s) {
  s.m = {{Rgba::hex(0x262c3c), Rgba::hex(0x3e4658), Rgba::hex(0x5e6672), Rgba::hex(0x80867e)},
         {Rgba::hex(0x54524e), Rgba::hex(0x3e3c3a), Rgba::hex(0x262524)},
         Rgba::hex(0x3e4658),
         Rgba::hex(0x2e3444),
         Rgba::hex(0x121214)};
  s.horizon = 130;
  _sky(s, 261, 0.5);
  _sea(s, 82, 104, Rgba::hex(0x4a5466), Rgba::hex(0x3a4254), Rgba::hex(0x7a8494));
  // The wall of stone blocks across the yard, its gate to the right.
  _block(s.c, 0, W - 1, 104, s.horizon, Rgba::hex(0x4a4a4e));
  for (int y = 104; y < s.horizon; y += 6)
    for (int x = (y / 6) % 2 * 8; x < W; x += 16) s.c.vline(x, y, y + 5, Rgba::hex(0x38383c));
  for (int y = 110; y < s.horizon; y += 6) s.c.hline(0, W - 1, y, Rgba::hex(0x38383c));
  _block(s.c, 500, 540, 108, s.horizon, Rgba::hex(0x2a1e18));
  for (int x = 504; x < 540; x += 6) s.c.vline(x, 108, s.horizon, Rgba::hex(0x4a3426));
  _ground(s, Texture::Stone, 262);
  // Stocks and a cell's bars at the sides.
  for (int x = 20; x < 150; x += 10) s.c.fill_rect(x, 190, 3, 60, Rgba::hex(0x2a2220));
  s.c.fill_rect(16, 186, 140, 6, Rgba::hex(0x3a2e26)), s.c.fill_rect(16, 248, 140, 6, Rgba::hex(0x3a2e26));
  s.c.fill_rect(540, 240, 70, 8, WOOD_DARK), s.c.fill_rect(548, 248, 6, 30, WOOD_DARK),
      s.c.fill_rect(596, 248, 6, 30, WOOD_DARK);
}

// The Zhu Manor burning at night: its walls and watchtowers in flames, smoke against the sky.
void _zhujiazhuang(Stage& s) {
  s.m = {{Rgba::hex(0x1a1014), Rgba::hex(0x3a1a1c), Rgba::hex(0x6a2a22), Rgba::hex(0x9a4428)},
         {Rgba::hex(0x4a3428), Rgba::hex(0x34241e), Rgba::hex(0x1e1614)},
         Rgba::hex(0x3a1e1e),
         Rgba::hex(0x2a1616),
         Rgba::hex(0x0e0a0a)};
  s.horizon = 134;
  _sky(s, 271, 0.45);
  _wall_with_gate(s, 360, W - 1, 28, 500, Rgba::hex(0x2a1e1e), Rgba::hex(0x120a0c), Rgba::hex(0x3a2020), FLAME);
  for (int x : {380, 620}) _watchtower(s.c, x, s.horizon - 28, 34, Rgba::hex(0x2a1a16), Rgba::hex(0x120a0c));
  _burning(s, 380, 630, s.horizon - 30, 272);
  _ground(s, Texture::Earth, 273);
  _flag(s.c, 460, 150, 120, Rgba::hex(0xe8b030), Rgba::hex(0x9c1a1a));
  for (int k = 0; k < 40; ++k)
    s.c.set(360 + int(hash01(k, 1, 274) * 280), int(hash01(k, 2, 274) * 130), k % 2 ? FLAME : EMBER);
  _reeds(s.c, 0, 150, 359, s.m.ink, Rgba::hex(0x5a3020), 1, 275);
}

struct Place {
  const char* name;
  void (*paint)(Stage&);
};

const Place PLACES[] = {{"xiaochang", _xiaochang},
                        {"huangnigang", _huangnigang},
                        {"caoliaochang", _caoliaochang},
                        {"shuibo", _shuibo},
                        {"baozhusi", _baozhusi},
                        {"qixing", _qixing},
                        {"taohuacun", _taohuacun},
                        {"wagunsi", _wagunsi},
                        {"yezhulin", _yezhulin},
                        {"shijiecun", _shijiecun},
                        {"jinshatan", _jinshatan},
                        {"shanshenmiao", _shanshenmiao},
                        {"huangnigang_noon", _huangnigang_noon},
                        {"shuizhai", _shuizhai},
                        {"kuaihuolin", _kuaihuolin},
                        {"yuanyanglou", _yuanyanglou},
                        {"qingfengzhai", _qingfengzhai},
                        {"washichang", _washichang},
                        {"jieyangzhen", _jieyangzhen},
                        {"jiangzhou_fachang", _jiangzhou_fachang},
                        {"huandaocun", _huandaocun},
                        {"dulonggang", _dulonggang},
                        {"pantuolu", _pantuolu},
                        {"hujiazhuang", _hujiazhuang},
                        {"dengzhou", _dengzhou},
                        {"zhujiazhuang", _zhujiazhuang}};

}  // namespace

std::vector<Artwork> stage_backgrounds(std::vector<Artwork>* open) {
  std::vector<Artwork> out;
  for (const Place& p : PLACES) {
    Stage s;
    p.paint(s);
    const std::string path = std::string("assets/art/backgrounds/bg_") + p.name + ".png";
    if (open) open->push_back({path, s.c});
    _quiet_middle(s);
    out.push_back({path, s.c});
  }
  return out;
}

Canvas thumbnail(const Canvas& background) {
  // The 512 x 256 from (128, 20), where the landmarks stand, at a quarter: each pixel the colour
  // of the picture nearest to the mean of its 4 x 4 block, so the thumbnail keeps the
  // background's own colours.
  std::vector<Rgba> colours;
  {
    std::map<uint32_t, Rgba> seen;
    for (const Rgba& p : background.pixels()) seen[uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b] = p;
    for (const auto& [k, v] : seen) colours.push_back(v);
  }
  Canvas out(THUMB_W, THUMB_H);
  for (int y = 0; y < THUMB_H; ++y)
    for (int x = 0; x < THUMB_W; ++x) {
      double r = 0, g = 0, b = 0;
      for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
          Rgba p = background.at(THUMB_LEFT + x * 4 + i, THUMB_TOP + y * 4 + j);
          r += p.r, g += p.g, b += p.b;
        }
      r /= 16, g /= 16, b /= 16;
      Rgba best = colours.front();
      double dist = 1e18;
      for (const Rgba& c : colours) {
        double d = (c.r - r) * (c.r - r) + (c.g - g) * (c.g - g) + (c.b - b) * (c.b - b);
        if (d < dist) dist = d, best = c;
      }
      out.set(x, y, best);
    }
  return out;
}

std::vector<Artwork> road_thumbnails(const std::vector<Artwork>& backgrounds) {
  // The road's stages and the background each is fought on.
  static const std::pair<const char*, const char*> ROAD[] = {
      {"taohuacun", "taohuacun"},       {"wagunsi", "wagunsi"},
      {"yezhulin", "yezhulin"},         {"shanshenmiao", "shanshenmiao"},
      {"huangni", "huangnigang_noon"},  {"shijiecun", "shijiecun"},
      {"huobing", "shuizhai"},          {"jinshatan", "jinshatan"},
      {"kuaihuolin", "kuaihuolin"},     {"yuanyanglou", "yuanyanglou"},
      {"qingfengzhai", "qingfengzhai"}, {"washichang", "washichang"},
      {"jieyangzhen", "jieyangzhen"},   {"jiangzhou", "jiangzhou_fachang"},
      {"huandaocun", "huandaocun"},     {"lijiazhuang", "dulonggang"},
      {"yidazhu", "pantuolu"},          {"hujiazhuang", "hujiazhuang"},
      {"dengzhou", "dengzhou"},         {"sandazhu", "zhujiazhuang"}};
  std::vector<Artwork> out;
  for (const auto& [stage, background] : ROAD)
    for (const Artwork& a : backgrounds)
      if (a.path == std::string("assets/art/backgrounds/bg_") + background + ".png")
        out.push_back({std::string("assets/art/backgrounds/thumb_bg_") + stage + ".png", thumbnail(a.picture)});
  return out;
}

}  // namespace artgen
