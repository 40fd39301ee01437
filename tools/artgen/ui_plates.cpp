// The kit's single pictures: the title scroll, the lantern, the banner motto, the die, the
// leader's tents, the station frames of leaders and guards, and the recruit token's back.
#include <algorithm>
#include <cmath>

#include "art_set.h"
#include "noise.h"
#include "palette.h"
#include "ui_art.h"

namespace artgen {

namespace {

using namespace pal;

// A hand scroll laid open: the paper area at (30, 14) 140 x 44, silk mounts above and below,
// wooden rollers with gilt knobs at both ends.
Canvas _scroll_title() {
  Canvas c(200, 74);
  const Rgba silk = Rgba::hex(0x6e3a2a), silk_light = Rgba::hex(0x8e5036);
  // Mount silk round the paper.
  c.fill_rect(22, 8, 156, 58, silk);
  c.hline(22, 177, 8, silk_light);
  c.hline(22, 177, 65, SHADE);
  c.frame_rect(22, 8, 156, 58, SHADE);
  for (int x = 24; x < 176; x += 4) c.set(x, 10, silk_light), c.set(x + 2, 63, silk_light);
  // Gilt rule round the paper.
  c.frame_rect(28, 12, 144, 48, GILT);
  c.frame_rect(29, 13, 142, 46, GILT_DARK);
  // Paper.
  for (int y = 14; y < 58; ++y)
    for (int x = 30; x < 170; ++x) {
      double edge = std::min({x - 30, 169 - x, y - 14, 57 - y}) / 3.0;
      c.set(x, y, edge < bayer4(x, y) ? PAPER_DARK : SLIP);
    }
  // Rollers.
  for (int side = 0; side < 2; ++side) {
    int x0 = side == 0 ? 12 : 178;
    for (int y = 4; y < 70; ++y)
      for (int x = x0; x < x0 + 10; ++x) {
        int u = x - x0;
        Rgba wood = u == 0 || u == 9 ? SHADE : u < 3 ? WOOD_LIGHT : u < 7 ? WOOD : WOOD_DARK;
        c.set(x, y, wood);
      }
    for (int knob = 0; knob < 2; ++knob) {
      int y0 = knob == 0 ? 0 : 66;
      c.fill_rect(x0 - 1, y0, 12, 8, SHADE);
      c.fill_rect(x0, y0 + 1, 10, 6, GILT);
      c.hline(x0, x0 + 9, y0 + 1, GILT_LIGHT);
      c.hline(x0, x0 + 9, y0 + 6, GILT_DARK);
      c.set(x0 + 2, y0 + 3, GILT_LIGHT);
    }
  }
  return c;
}

// The paper lantern, 56 x 132: cord and hook, a gilt cap, the red silk body from row 28 to 74
// (widest at the candle, row 56), a lower cap, a cord with a knot, and the tassel from row 102.
Canvas _lantern() {
  Canvas c(56, 132);
  const double mid = 28.0;
  // Cord from the top edge.
  c.vline(27, 0, 14, SHADE);
  c.vline(28, 0, 14, WOOD_LIGHT);
  c.ring(mid, 16.0, 1.5, 3.0, GILT_DARK);
  // Top cap.
  c.fill_rect(16, 19, 24, 3, GILT_DARK);
  c.fill_rect(12, 22, 32, 6, SHADE);
  c.fill_rect(13, 22, 30, 5, GILT);
  c.hline(13, 42, 22, GILT_LIGHT);
  c.hline(13, 42, 26, GILT_DARK);
  for (int x = 15; x < 42; x += 4) c.set(x, 24, GILT_DARK);
  // Silk body: an oval, lit from the candle.
  const double cy = 51.0, ry = 23.5, rx = 25.0;
  for (int y = 28; y <= 74; ++y)
    for (int x = 0; x < 56; ++x) {
      double u = (x + 0.5 - mid) / rx, v = (y + 0.5 - cy) / ry;
      double r = u * u + v * v;
      if (r > 1.0) continue;
      double lit = std::hypot((x + 0.5 - 28.0) / 16.0, (y + 0.5 - 56.0) / 19.0);
      Rgba col = lit < 0.45 ? FLAME : lit < 0.75 ? SILK_LIGHT : lit < 1.05 ? SILK : LACQUER;
      double t = (lit - 0.45) * 3.0 - std::floor((lit - 0.45) * 3.0);
      if (lit > 0.35 && lit < 1.2 && t < 0.25 && bayer4(x, y) < 0.5)
        col = lit < 0.75 ? FLAME : lit < 1.05 ? SILK_LIGHT : SILK;
      if (r > 0.86) col = LACQUER_DARK;
      // Ribs of the frame.
      double rib = u * 3.0;
      if (std::abs(rib - std::round(rib)) < 0.1 && std::abs(std::round(rib)) < 3 && r <= 0.86)
        col = mix(col, LACQUER_DARK, 0.55);
      c.set(x, y, col);
    }
  // Gilt bands near the top and bottom of the silk.
  for (int x = 9; x < 47; ++x) c.set(x, 33, GILT_DARK), c.set(x, 69, GILT_DARK);
  c.outline(SHADE);
  // Lower cap.
  c.fill_rect(14, 74, 28, 6, SHADE);
  c.fill_rect(15, 74, 26, 5, GILT);
  c.hline(15, 40, 74, GILT_LIGHT);
  c.hline(15, 40, 78, GILT_DARK);
  c.fill_rect(20, 80, 16, 3, GILT_DARK);
  // Cord, knot and bead.
  c.vline(27, 83, 101, SHADE);
  c.vline(28, 83, 101, SILK);
  for (int j = -3; j <= 3; ++j) {
    int half = 3 - std::abs(j);
    c.hline(28 - half, 28 + half, 90 + j, SILK);
  }
  c.set(28, 90, SILK_LIGHT);
  c.disc(28.0, 98.5, 2.2, GILT);
  c.set(27, 97, GILT_LIGHT);
  // Tassel, from row 102.
  for (int y = 102; y < 132; ++y) {
    int half = 2 + std::min(4, (y - 102) / 4);
    for (int x = 28 - half; x <= 28 + half - 1; ++x) {
      bool dark_thread = (x + (y > 118 ? 1 : 0)) % 2 == 0;
      Rgba col = dark_thread ? LACQUER : SILK;
      if (y >= 129 && (x % 2 == 0)) continue;
      c.set(x, y, col);
    }
  }
  c.fill_rect(24, 102, 8, 3, GILT);
  c.hline(24, 31, 102, GILT_LIGHT);
  return c;
}

// The motto 云旗照野: four glyphs 12 x 13, two pixels apart, on a clear ground; the banner
// paints it in one colour, so only its coverage counts. The picture is 54 x 13 so that the
// open banner (54 cloth columns, glyphs 13 pixels high) samples it pixel for pixel.
Canvas _banner_motto() {
  Canvas c(54, 13);
  const std::vector<Key> ink{{'#', BLACK_INK}};
  // clang-format off
  stamp(c, 0, 0,
        {"............",
         "..########..",
         "............",
         "............",
         "############",
         ".....##.....",
         "....##......",
         "...##.......",
         "..##....#...",
         ".##......#..",
         "###########.",
         "..........#.",
         "............"},
        ink);
  stamp(c, 14, 0,
        {"..#...#.....",
         "#####.######",
         ".#...#......",
         ".#...#.#..#.",
         ".####.######",
         ".#..#..#..#.",
         ".#..#..####.",
         ".#..#..#..#.",
         ".#..#..####.",
         ".#..#.######",
         "#...#..#..#.",
         "#..##.#....#",
         "............"},
        ink);
  stamp(c, 28, 0,
        {"......######",
         "####.....#.#",
         "#..#....#..#",
         "#..#...#..##",
         "####........",
         "#..#..######",
         "#..#..#....#",
         "####..######",
         "............",
         "............",
         ".#..#..#..#.",
         "#...#...#..#",
         "............"},
        ink);
  stamp(c, 42, 0,
        {"#####.#####.",
         "#.#.#....#..",
         "#####...#...",
         "#.#.#....##.",
         "#####.######",
         "..#.......##",
         "#####....#..",
         "..#......#..",
         "..#......#..",
         "..#......#..",
         "#####...##..",
         "............",
         "............"},
        ink);
  // clang-format on
  return c;
}

// The twenty-sided die seen point-up: an ivory hexagon with its facets cut in soft lines, the
// middle left light for the number the dice strip writes over it.
Canvas _die() {
  Canvas c(32, 32);
  const Rgba face = Rgba::hex(0xf2e4c0), lower = Rgba::hex(0xd9c79c), facet = Rgba::hex(0xc9b487), rim = RIM_BROWN,
             rim_dark = Rgba::hex(0x5e4424);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      double q = std::abs(x - 15.5), p = std::abs(y - 15.5);
      if (q <= 12.2 && p <= 14.0 - 0.577 * q)
        c.set(x, y, y < 19 ? face : lower);
      else if (q <= 13.9 && p <= 16.0 - 0.577 * q)
        c.set(x, y, y < 16 ? rim : rim_dark);
    }
  // Facet edges: the upper triangle of the front face and the spokes to the rim's corners.
  c.line(15, 4, 5, 22, facet);
  c.line(16, 4, 26, 22, facet);
  c.line(5, 22, 26, 22, facet);
  c.line(15, 4, 15, 2, facet);
  c.line(16, 4, 16, 2, facet);
  c.line(5, 22, 3, 24, facet);
  c.line(26, 22, 28, 24, facet);
  c.line(5, 22, 15, 29, facet);
  c.line(26, 22, 16, 29, facet);
  // A highlight on the upper left rim.
  c.set(6, 8, Rgba::hex(0xfff6dc));
  c.set(7, 7, Rgba::hex(0xfff6dc));
  c.set(8, 7, Rgba::hex(0xfff6dc));
  return c;
}

// A command tent behind a leader's portrait, 44 x 46: a peaked roof with a pennant, striped
// walls and curtains tied back from the opening where the portrait stands.
Canvas _tent(Rgba cloth, Rgba cloth_light, Rgba cloth_dark, Rgba trim) {
  Canvas c(44, 46);
  const Rgba inside = Rgba::hex(0x2b2024, 150);
  // Walls.
  for (int y = 16; y < 44; ++y)
    for (int x = 3; x < 41; ++x) {
      bool stripe = ((x - 3) / 4) % 2 == 0;
      c.set(x, y, stripe ? cloth : cloth_light);
    }
  // The dark opening, flaring toward the ground.
  for (int y = 18; y < 44; ++y) {
    int half = 6 + (y - 18) / 2;
    for (int x = 22 - half; x < 22 + half; ++x) c.set(x, y, inside);
  }
  // Curtains tied back.
  for (int y = 18; y < 44; ++y) {
    int half = 6 + (y - 18) / 2;
    int tie = 32;
    int width = y < tie ? 3 + (y - 18) / 4 : 2;
    for (int k = 0; k < width; ++k) {
      c.set(22 - half - k - 1, y, cloth_dark);
      c.set(22 + half + k, y, cloth_dark);
    }
  }
  c.hline(8, 11, 32, trim);
  c.hline(32, 35, 32, trim);
  // Roof.
  std::vector<Point> roof{{22, 5}, {43, 17}, {43, 19}, {1, 19}, {1, 17}};
  c.polygon(roof, cloth_dark);
  std::vector<Point> roof_lit{{22, 6}, {40, 16.5}, {22, 16.5}};
  c.polygon(roof_lit, cloth);
  c.hline(1, 42, 18, trim);
  for (int x = 3; x < 42; x += 4) c.set(x, 19, trim), c.set(x + 1, 20, trim);
  // Pole and pennant.
  c.vline(22, 0, 5, WOOD_DARK);
  stamp(c, 23, 0, {"####.", "#####", "###.."}, {{'#', trim}});
  // Ground line.
  c.hline(0, 43, 44, Rgba::hex(0x6b563c, 160));
  c.hline(2, 41, 45, Rgba::hex(0x6b563c, 90));
  c.outline(Rgba::hex(0x2b2024, 200));
  return c;
}

// A station frame over a whole board piece (88 x 50): only a border and corner pieces, so the
// piece's own drawing shows through.
Canvas _station(bool leader) {
  Canvas c(88, 50);
  const Rgba outer = leader ? GILT_DARK : STEEL_DARK, main = leader ? GILT : STEEL_LIGHT,
             light = leader ? GILT_LIGHT : WHITE, gem = leader ? CINNABAR : STEEL;
  c.frame_rect(0, 0, 88, 50, outer);
  c.frame_rect(1, 1, 86, 48, main);
  // Corner pieces: an L of two pixels' width with a bright stud.
  for (int corner = 0; corner < 4; ++corner) {
    bool right = corner & 1, bottom = corner & 2;
    auto put = [&](int dx, int dy, Rgba col) { c.set(right ? 87 - dx : dx, bottom ? 49 - dy : dy, col); };
    for (int a = 0; a < 8; ++a)
      for (int t = 0; t < 3; ++t) put(a, t, main), put(t, a, main);
    for (int a = 0; a < 9; ++a) put(a, 3, outer), put(3, a, outer);
    put(1, 1, light);
    put(2, 2, gem);
    if (leader) put(5, 1, light), put(1, 5, light);
  }
  if (leader) {
    // Gilt studs along the long edges.
    for (int x = 14; x < 76; x += 12) c.set(x, 1, light), c.set(x, 48, light);
  } else {
    // Rivets along the edges.
    for (int x = 12; x < 80; x += 8) c.set(x, 1, STEEL_DARK), c.set(x, 48, STEEL_DARK);
    for (int y = 12; y < 40; y += 8) c.set(1, y, STEEL_DARK), c.set(86, y, STEEL_DARK);
  }
  return c;
}

// The back of the recruit token, 136 x 232: red lacquer in a gilt border, clouds at top and
// foot, and a dark panel down the middle where the gold words stand.
Canvas _token_back() {
  const int w = 136, h = 232;
  Canvas c(w, h, LACQUER);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double grain = value_noise(x / 3.0, y / 14.0, 91);
      if (grain > 0.72 && bayer4(x, y) < 0.5) c.set(x, y, Rgba::hex(0x8e2620));
    }
  c.frame_rect(0, 0, w, h, SHADE);
  c.frame_rect(3, 3, w - 6, h - 6, GILT_DARK);
  c.frame_rect(4, 4, w - 8, h - 8, GILT, 2);
  c.frame_rect(6, 6, w - 12, h - 12, GILT_DARK);
  c.frame_rect(10, 10, w - 20, h - 20, GILT_DARK);
  // Middle panel for the words.
  c.fill_rect(40, 54, 56, 128, LACQUER_DARK);
  c.frame_rect(40, 54, 56, 128, GILT_DARK);
  c.frame_rect(42, 56, 52, 124, Rgba::hex(0x7a221c));
  // Corner clouds: spirals of gilt.
  auto cloud = [&](int cx, int cy, int flip_x, int flip_y) {
    for (double t = 0; t < 3.2 * M_PI; t += 0.05) {
      double r = 1.0 + t * 1.35;
      int x = cx + flip_x * int(std::lround(r * std::cos(t)));
      int y = cy + flip_y * int(std::lround(r * std::sin(t)));
      c.set(x, y, GILT);
    }
  };
  cloud(24, 26, 1, 1), cloud(w - 25, 26, -1, 1), cloud(24, h - 27, 1, -1), cloud(w - 25, h - 27, -1, -1);
  // A ring at the head of the token and a tassel cord at its foot.
  c.ring(68, 28, 7.0, 10.0, GILT);
  c.ring(68, 28, 6.0, 7.0, GILT_DARK);
  c.disc(68, 28, 6.0, LACQUER_DARK);
  c.disc(68, 28, 2.0, GILT_LIGHT);
  for (int y = 190; y < 214; ++y) c.set(67, y, GILT), c.set(68, y, GILT_DARK);
  for (int j = -3; j <= 3; ++j) c.hline(68 - (3 - std::abs(j)), 68 + (3 - std::abs(j)), 200 + j, GILT);
  // Lozenges along the side borders.
  for (int y = 40; y < h - 40; y += 16)
    for (int side = 0; side < 2; ++side) {
      int x = side == 0 ? 24 : w - 25;
      for (int j = -3; j <= 3; ++j) c.hline(x - (3 - std::abs(j)), x + (3 - std::abs(j)), y + j, GILT_DARK);
      for (int j = -2; j <= 2; ++j) c.hline(x - (2 - std::abs(j)), x + (2 - std::abs(j)), y + j, GILT);
      c.set(x, y - 1, GILT_LIGHT);
    }
  return c;
}

// The result's rosette, 56 x 48: a great red silk flower, its petals folded in rings round a
// gilt heart, and two ribbon tails with swallow-tail ends hanging below.
Canvas _rosette() {
  Canvas c(56, 48);
  const Rgba deep = LACQUER_DARK, red = LACQUER, lit = LACQUER_LIGHT, pale = SILK_LIGHT;
  for (int side = -1; side <= 1; side += 2) {
    // The tails, crossing below the flower.
    std::vector<Point> tail{{28.0 + side * 4, 28},
                            {28.0 + side * 12, 28},
                            {28.0 + side * 20, 46},
                            {28.0 + side * 15, 42},
                            {28.0 + side * 11, 47}};
    c.polygon(tail, side < 0 ? red : deep);
    c.line(28 + side * 6, 30, 28 + side * 16, 44, side < 0 ? lit : red);
  }
  const double cx = 28, cy = 20;
  for (int y = 0; y < 40; ++y)
    for (int x = 4; x < 52; ++x) {
      double dx = x + 0.5 - cx, dy = y + 0.5 - cy, r = std::hypot(dx, dy), a = std::atan2(dy, dx);
      double edge = 17.5 + 1.6 * std::cos(a * 9);
      if (r > edge) continue;
      // Rings of folded petals: each ring lit toward the upper left, its fold dark.
      double ring = std::fmod(r + 1.2 * std::cos(a * 9 + r * 0.4), 5.0);
      bool lit_side = dx + dy < 0;
      Rgba col = ring < 1.1 ? deep : ring < 2.6 ? (lit_side ? lit : red) : (lit_side ? red : mix(red, deep, 0.5));
      if (ring > 1.1 && ring < 1.9 && lit_side && r > 6) col = pale;
      c.set(x, y, col);
    }
  c.disc(cx, cy, 5.2, GILT_DARK);
  c.disc(cx, cy, 4.2, GILT);
  c.disc(cx - 1, cy - 1, 2.0, GILT_LIGHT);
  c.outline(Rgba::hex(0x2b2024, 230));
  return c;
}

}  // namespace

void add_plates(std::vector<Artwork>& out) {
  auto ui = [&out](const char* name, Canvas c) {
    out.push_back({std::string("assets/ui/") + name + ".png", std::move(c)});
  };
  ui("scroll_title", _scroll_title());
  ui("lantern", _lantern());
  ui("banner_motto", _banner_motto());
  ui("tent_jade", _tent(JADE, Rgba::hex(0x5aa88c), JADE_DARK, GILT));
  ui("tent_red", _tent(LACQUER, Rgba::hex(0xb84a3a), LACQUER_DARK, GILT));
  ui("piece_leader", _station(true));
  ui("piece_guard", _station(false));
  ui("token_back", _token_back());
  ui("rosette", _rosette());
  out.push_back({"assets/art/ui/die.png", _die()});
}

}  // namespace artgen
