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

// The old fort on Liangshan at night: the fort's hall up on the mountain behind a palisade,
// torches along it, the stone yard where the quarrel comes to blows.
void _huobing(Stage& s) {
  s.m = {{Rgba::hex(0x14142a), Rgba::hex(0x24284a), Rgba::hex(0x3a3a5c), Rgba::hex(0x5a4a60)},
         {Rgba::hex(0x4a4048), Rgba::hex(0x342e36), Rgba::hex(0x1e1a20)},
         Rgba::hex(0x2e3050),
         Rgba::hex(0x22243e),
         Rgba::hex(0x0e0c12)};
  s.horizon = 136;
  _sky(s, 111, 0.2);
  _stars(s, 112, 90);
  _mountain(s, s.m.far, Rgba::hex(0x44466a), 500, 14, 210, 113);
  _building(s.c, 440, 590, s.horizon - 36, 30, 22, Rgba::hex(0x3a2226), Rgba::hex(0x1a1012), Rgba::hex(0x141218),
            Rgba::hex(0x4a4458), FLAME);
  for (int x = 0; x < W; x += 6)
    s.c.fill_rect(x, s.horizon - 20 - (x / 6) % 2 * 3, 5, 20 + (x / 6) % 2 * 3, Rgba::hex(0x2a1e1a));
  for (int x : {40, 150, 470, 600}) {
    s.c.fill_rect(x - 1, s.horizon - 26, 3, 26, WOOD_DARK);
    _flames(s.c, x, s.horizon - 26, 16, 5, uint32_t(x));
  }
  _ground(s, Texture::Stone, 114);
  _flag(s.c, 560, 150, 150, Rgba::hex(0xe8b030), Rgba::hex(0x9c1a1a));
  const Rgba needles = Rgba::hex(0x0e1016), needles_lit = Rgba::hex(0x2a2a3a);
  _pine(s.c, 50, 340, 260, needles, needles_lit, 115, 1.0);
  _pine(s.c, 140, 250, 160, needles, needles_lit, 116, 0.5);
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

struct Place {
  const char* name;
  void (*paint)(Stage&);
};

const Place PLACES[] = {{"xiaochang", _xiaochang}, {"huangnigang", _huangnigang}, {"caoliaochang", _caoliaochang},
                        {"shuibo", _shuibo},       {"baozhusi", _baozhusi},       {"qixing", _qixing},
                        {"taohuacun", _taohuacun}, {"wagunsi", _wagunsi},         {"yezhulin", _yezhulin},
                        {"shijiecun", _shijiecun}, {"huobing", _huobing},         {"jinshatan", _jinshatan}};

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
  static const std::pair<const char*, const char*> ROAD[] = {{"taohuacun", "taohuacun"}, {"wagunsi", "wagunsi"},
                                                             {"yezhulin", "yezhulin"},   {"shijiecun", "shijiecun"},
                                                             {"huobing", "huobing"},     {"jinshatan", "jinshatan"}};
  std::vector<Artwork> out;
  for (const auto& [stage, background] : ROAD)
    for (const Artwork& a : backgrounds)
      if (a.path == std::string("assets/art/backgrounds/bg_") + background + ".png")
        out.push_back({std::string("assets/art/backgrounds/thumb_bg_") + stage + ".png", thumbnail(a.picture)});
  return out;
}

}  // namespace artgen
