// Frames, buttons and slot marks: the nine-patch pictures of the kit. Each is drawn by a look
// that sees only the distance to the nearest edges, capped at the frame's margin, so the part
// that stretches repeats one row or column and no seam can show however far it is pulled.
#include <algorithm>
#include <cmath>
#include <functional>

#include "art_set.h"
#include "palette.h"
#include "ui_art.h"

namespace artgen {

namespace {

using namespace pal;

// Which sides a pixel is near: false in the stretched middle, so the look cannot vary there.
struct Near {
  int dx, dy;  // distance to the nearest vertical and horizontal edge, capped at the margin
  bool right, bottom;
};

Canvas _frame(int w, int h, int margin, const std::function<Rgba(Near)>& look) {
  Canvas out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Near n{std::min({x, w - 1 - x, margin}), std::min({y, h - 1 - y, margin}), x > (w - 1) / 2, y > (h - 1) / 2};
      if (n.dx == margin) n.right = false;
      if (n.dy == margin) n.bottom = false;
      out.set(x, y, look(n));
    }
  return out;
}

Canvas _panel_paper() {
  return _frame(64, 64, 20, [](Near n) {
    int d = std::min(n.dx, n.dy);
    // Gilt corner plates: an L along both edges with a rivet at the turn.
    bool plate = (n.dx <= 10 && n.dy <= 4) || (n.dy <= 10 && n.dx <= 4);
    if (n.dx == 0 && n.dy == 0) return CLEAR;
    if (d == 0) return LINE_DIM;
    if (plate && d <= 4) {
      if (n.dx == 2 && n.dy == 2) return GILT_LIGHT;
      if (d == 4 || n.dx == 10 || n.dy == 10) return GILT_DARK;
      return d == 1 ? GILT_LIGHT : GILT;
    }
    if (d == 1) return LINE;
    if (d <= 3) return RIM_BROWN;
    if (d == 4) return LINE_DIM;
    if (d == 5) return PAPER_SHADOW;
    // The inner rule steps in at each corner round a cinnabar seal.
    if (n.dx >= 10 && n.dx <= 12 && n.dy >= 10 && n.dy <= 12) return (n.dx == 11 && n.dy == 11) ? SLIP : CINNABAR;
    bool rule = (n.dy == 8 && n.dx >= 15) || (n.dx == 8 && n.dy >= 15) || (n.dx == 15 && n.dy >= 8 && n.dy <= 15) ||
                (n.dy == 15 && n.dx >= 8 && n.dx <= 15);
    if (rule) return LINE;
    return GROUND;
  });
}

Canvas _frame_paper_fret() {
  return _frame(64, 64, 22, [](Near n) {
    int d = std::min(n.dx, n.dy);
    if (n.dx == 0 && n.dy == 0) return CLEAR;
    if (d == 0) return LINE_DIM;
    if (d == 1) return RIM_BROWN;
    if (d == 2) return LINE;
    if (d == 3) return PAPER_SHADOW;
    // Nested squares in the corners; their outer two sides run on as the double rule.
    if (n.dx >= 5 && n.dx <= 17 && n.dy >= 5 && n.dy <= 17) {
      int ring = std::max(std::abs(n.dx - 11), std::abs(n.dy - 11));
      return ring % 2 == 0 ? CINNABAR : GROUND;
    }
    if (d == 5 || d == 7) return CINNABAR;
    return GROUND;
  });
}

struct FrameInk {
  Rgba outline, light, body, inner, fill, cap;
};

Canvas _frame7(const FrameInk& k) {
  return _frame(24, 24, 7, [&k](Near n) {
    int d = std::min(n.dx, n.dy);
    bool lit = !(n.right && n.dx <= n.dy) && !(n.bottom && n.dy <= n.dx);
    if (n.dx == 0 && n.dy == 0) return CLEAR;
    if (n.dx == 2 && n.dy == 2) return k.cap;  // the rivet of the corner plate
    if (d == 0) return k.outline;
    if (d == 1) return lit ? k.light : k.body;
    if (d <= 3) return k.body;
    if (d == 4) return k.inner;
    if (d == 5) return lit ? mix(k.fill, k.inner, 0.5) : k.fill;
    return k.fill;
  });
}

Canvas _thin(Rgba outline, Rgba light, Rgba dark, Rgba fill) {
  return _frame(8, 8, 2, [=](Near n) {
    if (n.dx == 0 && n.dy == 0) return CLEAR;
    int d = std::min(n.dx, n.dy);
    if (d == 0) return outline;
    bool lit = !(n.right && n.dx <= n.dy) && !(n.bottom && n.dy <= n.dx);
    if (d == 1) return lit ? light : dark;
    return fill;
  });
}

Canvas _card_paper() {
  return _frame(12, 12, 3, [](Near n) {
    if (n.dx == 0 && n.dy == 0) return CLEAR;
    int d = std::min(n.dx, n.dy);
    if (d == 0) return RIM_BROWN;
    if (d == 1) return PAPER_SHADOW;
    return SLIP;
  });
}

// Light corner brackets on a clear middle: the callers tint it, so it is drawn near white.
Canvas _slot() {
  const Rgba light = Rgba::hex(0xfffaf0), edge = Rgba::hex(0x403028, 200), faint = WHITE.with_alpha(120);
  return _frame(16, 16, 5, [=](Near n) {
    bool arm = (n.dx <= 4 && n.dy <= 1) || (n.dy <= 4 && n.dx <= 1);
    bool rim = (n.dx <= 5 && n.dy == 2) || (n.dy <= 5 && n.dx == 2);
    if (arm) return light;
    if (rim && n.dx < 5 && n.dy < 5) return edge;
    if (std::min(n.dx, n.dy) == 0) return faint;
    return CLEAR;
  });
}

struct LacquerInk {
  Rgba outline, light, upper, lower, shadow, knot, knot_light, knot_field;
};

// A lacquer button, 26 high: a bar shaded from top to bottom, a gilt medallion with a knot at
// its left end (the first 30 columns) and a rounded cap with a gilt band at its right end.
Canvas _lacquer(const LacquerInk& k) {
  const int w = 64, h = 26;
  Canvas out(w, h);
  auto body_at = [&](int y) {
    if (y == 0 || y == h - 1) return k.outline;
    if (y == 1) return k.light;
    if (y == h - 2) return k.shadow;
    if (y < 12) return k.upper;
    if (y == 12) return mix(k.upper, k.lower, 0.5);
    return k.lower;
  };
  for (int y = 2; y < h - 2; ++y)
    for (int x = 8; x < w; ++x) out.set(x, y, body_at(y));
  for (int x = 8; x < w; ++x) {
    out.set(x, 1, body_at(1)), out.set(x, 0, body_at(0));
    out.set(x, h - 2, body_at(h - 2)), out.set(x, h - 1, body_at(h - 1));
  }
  // Right cap: rounded corners and a gilt band.
  for (int y = 0; y < h; ++y)
    for (int x = w - 4; x < w; ++x) {
      double cx = w - 4.0, cy = y < h / 2 ? 4.0 : h - 4.0;
      bool in_corner = (y < 4 || y >= h - 4);
      double dist = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      if (in_corner && dist > 4.0)
        out.set(x, y, CLEAR);
      else if (in_corner && dist > 3.0)
        out.set(x, y, k.outline);
      else if (x == w - 1)
        out.set(x, y, k.outline);
    }
  for (int y = 2; y < h - 2; ++y) {
    out.set(w - 8, y, k.knot);
    out.set(w - 7, y, k.knot_light);
    out.set(w - 6, y, k.outline);
  }
  // Left medallion.
  const double cx = 12.5, cy = 13.0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < 30; ++x) {
      double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      if (d <= 13.0 && d > 12.0)
        out.set(x, y, k.outline);
      else if (d <= 12.0 && d > 10.5)
        out.set(x, y, (y < cy) ? k.knot_light : k.knot);
      else if (d <= 10.5 && d > 9.5)
        out.set(x, y, k.outline);
      else if (d <= 9.5)
        out.set(x, y, k.knot_field);
    }
  // The endless knot: a woven lozenge in the medallion's field.
  // clang-format off
  stamp(out, 8, 9,
        {"....#....",
         "...#.#...",
         "..#.#.#..",
         ".#.#.#.#.",
         "#.#.#.#.#",
         ".#.#.#.#.",
         "..#.#.#..",
         "...#.#...",
         "....#...."},
        {{'#', k.knot_light}});
  // clang-format on
  out.set(12, 8, k.knot), out.set(12, 18, k.knot);
  // A short gilt collar where the medallion meets the bar.
  for (int y = 3; y < h - 3; ++y) out.set(26, y, k.knot);
  return out;
}

}  // namespace

void add_frames(std::vector<Artwork>& out) {
  auto ui = [&out](const char* name, Canvas c) {
    out.push_back({std::string("assets/ui/") + name + ".png", std::move(c)});
  };
  ui("panel_paper", _panel_paper());
  ui("frame_paper_fret", _frame_paper_fret());
  ui("frame_paper", _frame7({RIM_BROWN, SLIP, PAPER_DARK, SLIP_EDGE, GROUND, LINE}));
  ui("frame_wood", _frame7({SHADE, WOOD_LIGHT, WOOD, WOOD_DARK, Rgba::hex(0x3a2418), GILT}));
  ui("frame_jade", _frame7({SHADE, JADE_LIGHT, JADE, JADE_DARK, JADE_INK, GILT}));
  ui("frame_red", _frame7({SHADE, LACQUER_LIGHT, LACQUER, LACQUER_DARK, Rgba::hex(0x6e201a), GILT}));
  ui("frame_gold", _frame7({GILT_DARK, GILT_LIGHT, GILT, GOLD_INK, Rgba::hex(0xe9d08e), GILT_LIGHT}));
  ui("frame_grey", _frame7({SHADE, STEEL_LIGHT, STEEL, STEEL_DARK, Rgba::hex(0x2e3036), STEEL_LIGHT}));
  ui("frame_teal", _frame7({SHADE, TEAL_LIGHT, TEAL, TEAL_DARK, Rgba::hex(0x1d4a4a), GILT}));
  ui("card_paper", _card_paper());
  ui("button_jade", _lacquer({SHADE, JADE_LIGHT, JADE, JADE_INK, JADE_DARK, GILT, GILT_LIGHT, JADE_DARK}));
  ui("button_red",
     _lacquer({SHADE, LACQUER_LIGHT, Rgba::hex(0xb83a2c), LACQUER, LACQUER_DARK, GILT, GILT_LIGHT, LACQUER_DARK}));
  ui("button_gold", _lacquer({GILT_DARK, GILT_LIGHT, Rgba::hex(0xe8bc58), GILT, GOLD_INK, LACQUER, LACQUER_LIGHT,
                              Rgba::hex(0xe9d08e)}));
  ui("button_grey", _lacquer({SHADE, Rgba::hex(0x6a6a70), Rgba::hex(0x4e4e54), Rgba::hex(0x404046), Rgba::hex(0x2e2e34),
                              STEEL, STEEL_LIGHT, Rgba::hex(0x2e2e34)}));
  ui("thin_jade", _thin(JADE_DARK, JADE, Rgba::hex(0x26584a), JADE_INK));
  ui("thin_red", _thin(LACQUER_DARK, LACQUER_LIGHT, Rgba::hex(0x7a221c), LACQUER));
  ui("thin_paper", _thin(RIM_BROWN, SLIP, PAPER_SHADOW, GROUND));
  ui("thin_wood", _thin(SHADE, WOOD_LIGHT, WOOD_DARK, WOOD));
  ui("thin_gold", _thin(GILT_DARK, GILT_LIGHT, Rgba::hex(0xb88a30), GILT));
  ui("thin_grey", _thin(SHADE, Rgba::hex(0x5e5e64), Rgba::hex(0x34343a), Rgba::hex(0x46464c)));
  ui("thin_teal", _thin(Rgba::hex(0x0f2a2c), Rgba::hex(0x3a8480), Rgba::hex(0x183e40), Rgba::hex(0x1f5050)));
  ui("slot", _slot());
}

}  // namespace artgen
