// Card pictures, 56 x 40, for every card that is not a troop: what the card does, as one bold
// object or a small scene. The ground tells the kind of card at a glance: dusk sky for a
// stratagem, a dark weapon wall for equipment, a lamp-lit table for food, a night field for an
// ambush, red lacquer for a treasure. Shapes are at least two pixels thick so that they survive
// the face's small size (40 x 28) and read large in the info box (112 x 80).
#include "card_art.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "cel.h"
#include "noise.h"
#include "palette.h"
#include "people.h"

namespace artgen {

namespace {

using namespace pal;

// The painters below place their shapes with plain numbers measured against this size, so changing
// W or H would not rescale the pictures, only crop or pad them.
constexpr int W = 56, H = 40;
constexpr Rgba OUTLINE = Rgba::hex(0x221a1e);

// Ordered dithering: the result is one of the two colours, never a blend of them. As t grows, b
// wins at more positions of the threshold pattern.
Rgba _pick(Rgba a, Rgba b, double t, int x, int y) { return t > bayer4(x, y) ? b : a; }

// Fills rows y0 to y1 - 1 across the full width, taking t at the row's centre: for rows 0 to 29 it
// runs from 0.017 to 0.983. It replaces what is there, so a ground has to be laid before the
// objects on it.
void _gradient(Canvas& c, Rgba top, Rgba bottom, int y0 = 0, int y1 = H) {
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < W; ++x) c.set(x, y, _pick(top, bottom, (y - y0 + 0.5) / double(y1 - y0), x, y));
}

// The grounds of the five kinds of card.
void _dusk(Canvas& c) {
  // The two gradients do not meet in colour at row 30. The jump from the light end of the first to
  // the darker start of the second draws the horizon.
  _gradient(c, Rgba::hex(0x232a40), Rgba::hex(0x5a5a70), 0, 30);
  _gradient(c, Rgba::hex(0x343c56), Rgba::hex(0x262c42), 30, H);
}
void _wall(Canvas& c) {
  _gradient(c, Rgba::hex(0x3a261a), Rgba::hex(0x5a3a24));
  // Plank seams at columns 0, 11, 22, 33, 44 and 55.
  for (int x = 0; x < W; x += 11) c.vline(x, 0, H - 1, Rgba::hex(0x2e1c14));
}
void _table(Canvas& c) {
  // The wall behind takes rows 0 to 23 and the table top the rest. The light edge on row 24 must
  // follow the second gradient, which would cover it.
  _gradient(c, Rgba::hex(0x4a3228), Rgba::hex(0x7a5034), 0, 24);
  _gradient(c, Rgba::hex(0x8a5a32), Rgba::hex(0x5a3a22), 24, H);
  c.hline(0, W - 1, 24, Rgba::hex(0xb07a44));
  // The lamp's glow behind.
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < W; ++x) {
      // An ellipse centred on (28, 14), 22 pixels in half-width and about 16 in half-height. The
      // strength is 0.6 at the centre and 0 at the rim, so the dither thins outward. The loop ends
      // at row 23, which keeps the glow off the table top.
      double d = std::hypot(x - 28.0, (y - 14.0) * 1.4) / 22.0;
      if (d < 1 && (1 - d) * 0.6 > bayer4(x, y)) c.set(x, y, Rgba::hex(0x8a6040));
    }
}
void _night_field(Canvas& c) {
  _gradient(c, Rgba::hex(0x141c24), Rgba::hex(0x24343a), 0, 22);
  _gradient(c, Rgba::hex(0x1e3424), Rgba::hex(0x142418), 22, H);
}
void _lacquer(Canvas& c) {
  _gradient(c, Rgba::hex(0x5a1a16), Rgba::hex(0x8a2a22));
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // The same dithered glow as a circle of radius 26 round the card's centre, with strength 0.7
      // in the middle.
      double d = std::hypot(x - 28.0, y - 20.0) / 26.0;
      if (d < 1 && (1 - d) * 0.7 > bayer4(x, y)) c.set(x, y, Rgba::hex(0xa8382c));
    }
}

// A part filled from a polygon and laid with its ramp.
void _part(Canvas& c, const std::vector<Point>& pts, Rgba colour, bool edged = true) {
  // The white shape is only a mask on a clear layer of card size; the colour reaches the card
  // through the ramp handed to lay. Parts drawn inside _outlined pass edged as false, because
  // there one dark line goes round the finished group.
  Canvas m(W, H);
  m.polygon(pts, WHITE);
  lay(c, m, ramp_of(colour), edged);
}
void _stroke(Canvas& c, Point a, Point b, double r, Rgba colour, bool edged = true) {
  // Works as _part does, with a capsule from a to b of radius r as the mask.
  Canvas m(W, H);
  capsule(m, a, b, r);
  lay(c, m, ramp_of(colour), edged);
}
void _disc(Canvas& c, double x, double y, double r, Rgba colour, bool edged = true) {
  Canvas m(W, H);
  m.disc(x, y, r, WHITE);
  lay(c, m, ramp_of(colour), edged);
}
// An outline in dark round the shapes drawn on a clear layer, then the layer laid down.
void _outlined(Canvas& c, const std::function<void(Canvas&)>& draw) {
  // The layer has to start clear, since outline() looks for empty pixels beside solid ones. Shapes
  // drawn in one call share a single contour with no line where they overlap; shapes that should
  // stand apart need a call each.
  Canvas layer(W, H);
  draw(layer);
  layer.outline(OUTLINE);
  c.draw(layer, 0, 0);
}

const Rgba STEEL_BLADE = Rgba::hex(0xc4ccd6), IRON = Rgba::hex(0x7a828e), WOOD_SHAFT = Rgba::hex(0x8a5a30);

void _flame(Canvas& c, double x, double base, double height, double width) {
  for (int y = int(base - height); y <= int(base); ++y) {
    // u is 0 at the base and 1 at the tip.
    double u = (base - y) / height;
    // The half-width shrinks from 0.98 of width at the base to about 0.04 at the tip; for width 6
    // that is 5.9 pixels down to 0.24.
    double half = width * std::sin((1 - u) * M_PI * 0.5 + 0.2) * (1 - u * 0.8);
    // The sideways lean is zero at the base and at most 2 pixels at the tip. Having x in the phase
    // makes flames at different places bend differently.
    double sway = std::sin(u * 5 + x) * u * 2;
    for (int xx = int(x + sway - half); xx <= int(x + sway + half); ++xx) {
      // Distance from the flame's own axis as a share of its half-width. The floor of 1 keeps the
      // quotient small where the tip is thinner than a pixel.
      double core = std::abs(xx - x - sway) / std::max(1.0, half);
      // The top quarter is ember throughout. Below it the colours run outward from hot core to
      // flame to ember, and the hot core stops at 0.6 of the height.
      c.set(xx, y, u > 0.75 ? EMBER : core < 0.45 && u < 0.6 ? FLAME_HOT : core < 0.8 ? FLAME : EMBER);
    }
  }
}

// ---- Stratagems ----

void _huogong(Canvas& c) {
  _dusk(c);
  // Repaints the dusk sky in red and leaves the dusk ground from row 30 on.
  _gradient(c, Rgba::hex(0x3a1a1a), Rgba::hex(0x8a3424), 0, 30);
  for (int k = 0; k < 3; ++k) {
    double x = 8 + k * 20;
    _part(c, {{x - 8, 34}, {x, 18}, {x + 8, 34}}, k == 1 ? Rgba::hex(0xc8b890) : Rgba::hex(0xa89878));
    c.vline(int(x), 18, 34, Rgba::hex(0x5a4a3a));
    // The middle flame is 24 pixels high and the outer two 18. Each is painted after its own tent,
    // so it burns in front of it.
    _flame(c, x + 1, 30, 18 + k % 2 * 6, 6);
  }
  // Multiplying by 7 modulo 11 scatters the sparks without a random source: the rows come out as
  // 4, 11, 7, 14, 10, 6, 13, 9 and 5, none used twice.
  for (int k = 0; k < 9; ++k) c.set(4 + k * 6, 4 + (k * 7) % 11, k % 2 ? FLAME : EMBER);
}

void _zifu(Canvas& c) {
  _table(c);
  // A silver ingot and a string of copper cash for the road.
  _outlined(c, [](Canvas& l) {
    _part(l, {{4, 18}, {10, 30}, {28, 30}, {34, 18}, {26, 23}, {12, 23}}, Rgba::hex(0xc8ccd4), false);
    _disc(l, 19, 21, 5.5, Rgba::hex(0xe4e8ee), false);
    l.set(17, 18, WHITE), l.set(18, 18, WHITE);
  });
  for (int k = 0; k < 4; ++k) {
    double x = 42 - k * 1.5, y = 33 - k * 5;
    // The coins lie 5 rows apart with a radius of 5, so they overlap. Giving each its own outlined
    // layer draws a dark edge between neighbours; one shared layer would melt them into a single
    // blob.
    _outlined(c, [&](Canvas& l) {
      _disc(l, x, y, 5.0, Rgba::hex(0xc08a3a), false);
      l.fill_rect(int(x) - 1, int(y) - 1, 2, 2, Rgba::hex(0x3a2410));
    });
  }
  c.vline(41, 6, 12, CINNABAR), c.vline(42, 6, 12, Rgba::hex(0x8a1a1a));
}

void _leigu(Canvas& c) {
  _dusk(c);
  // Banners behind and the great drum on its stand.
  for (int k = 0; k < 2; ++k) {
    // With the right-hand pole at 46 the banner's far corner falls at 55, just inside the card.
    int x = k ? 46 : 8;
    c.vline(x, 2, 38, WOOD_DARK);
    _part(c, {{x + 1.0, 3}, {x + 9.0, 5}, {x + 7.0, 12}, {x + 1.0, 14}}, SILK);
  }
  _outlined(c, [](Canvas& l) {
    _part(l, {{14, 10}, {42, 10}, {44, 20}, {42, 30}, {14, 30}, {12, 20}}, Rgba::hex(0xa82a22), false);
    l.fill_rect(14, 10, 29, 3, Rgba::hex(0xe8dcc0));
    l.fill_rect(14, 28, 29, 2, Rgba::hex(0xc8b890));
    for (int x = 16; x <= 40; x += 4) l.set(x, 14, GILT), l.set(x, 27, GILT);
    // Two lines one row apart make each drumstick two pixels thick, light above and dark below.
    // The round heads come after them and cover the ends.
    l.line(10, 4, 24, 12, WOOD_LIGHT), l.line(10, 5, 24, 13, WOOD);
    l.line(46, 4, 33, 12, WOOD_LIGHT), l.line(46, 5, 33, 13, WOOD);
    l.disc(10, 4, 2.0, CINNABAR), l.disc(46, 4, 2.0, CINNABAR);
  });
  // The drum's fill ends at row 29 and its outline takes row 30, so the legs start at 31 and leave
  // that dark line whole.
  c.fill_rect(18, 31, 3, 8, WOOD_DARK), c.fill_rect(36, 31, 3, 8, WOOD_DARK);
}

void _mengyao(Canvas& c) {
  _table(c);
  _outlined(c, [](Canvas& l) {
    _part(l, {{12, 14}, {36, 14}, {34, 34}, {14, 34}}, Rgba::hex(0x8a5a30), false);
    // Each hoop is a dark row over a lighter one, at rows 17 and 18 and again at 30 and 31.
    for (int y : {17, 30}) l.hline(13, 35, y, Rgba::hex(0x4a4e58)), l.hline(13, 35, y + 1, Rgba::hex(0x7a828e));
    l.fill_rect(13, 13, 23, 2, Rgba::hex(0xd8c8a0));
    _stroke(l, {34, 12}, {46, 6}, 1.2, WOOD_LIGHT, false);
    _disc(l, 47, 6, 3.0, Rgba::hex(0x8a5a30), false);
  });
  // The drug rising from the wine in a green-violet wisp.
  for (int k = 0; k < 24; ++k) {
    double u = k / 23.0;
    // The wisp climbs from row 12 to row 1 while the sine runs through 7 radians, a little over
    // one full wave. With 24 points over 12 rows no row is skipped.
    int x = 24 + int(std::sin(u * 7) * 5), y = 12 - int(u * 11);
    c.set(x, y, k % 2 ? Rgba::hex(0x9a7ad8) : Rgba::hex(0x7ad87a));
    c.set(x + 1, y, Rgba::hex(0xc8a8ff));
  }
}

void _yuwang(Canvas& c) {
  _gradient(c, Rgba::hex(0x1a2a44), Rgba::hex(0x2a4a6a), 0, H);
  // Dashes 6 pixels long repeat every 12, and every other row is shifted by 6, so waves sit over
  // gaps: row 8 starts at 0 and row 12 at 6.
  for (int y = 8; y < H; y += 4)
    for (int x = (y / 4 % 2) * 6; x < W; x += 12) c.hline(x, x + 5, y, Rgba::hex(0x4a6a8a));
  // The cast net spread like a bell, floats on its rim.
  Canvas net(W, H);
  // The ribs fan out from (28, 3). Their lower ends rise by one row per step from the middle, from
  // row 34 at the centre to row 29 at the sides, which curves the rim.
  for (int k = -5; k <= 5; ++k) net.line(28, 3, 28 + k * 5, 34 - std::abs(k), Rgba::hex(0xd8d0b8));
  // Cross threads, each 5 pixels wider per side and 6 rows lower than the last. The integer
  // division bends them upward in steps: the lowest runs from row 33 in the middle to row 28 at
  // its ends.
  for (int r = 1; r <= 5; ++r)
    for (int x = 28 - r * 5; x <= 28 + r * 5; ++x) net.set(x, 3 + r * 6 - std::abs(x - 28) / 5, Rgba::hex(0xd8d0b8));
  c.draw(net, 0, 0);
  // The floats hang one row below the ends of the odd-numbered ribs, on the same curve as the rib
  // formula above; the two have to change together.
  for (int k = -5; k <= 5; k += 2) c.disc(28 + k * 5, 35 - std::abs(k), 1.6, CINNABAR);
}

void _danshu(Canvas& c) {
  _lacquer(c);
  _outlined(c, [](Canvas& l) {
    // The iron tablet, curved like a roof tile, its writing in red.
    _part(l, {{10, 8}, {46, 8}, {48, 20}, {46, 32}, {10, 32}, {8, 20}}, Rgba::hex(0x5a5e6a), false);
    // Marks are two pixels wide on a pitch of three, and every fifth is left out so that they read
    // as writing. On row 12 the sums at x = 13, 28 and 43 are multiples of 5 and leave gaps; the
    // gaps shift from row to row.
    for (int y = 12; y <= 28; y += 4)
      for (int x = 13; x <= 43; x += 3)
        if ((x + y) % 5 != 0) l.set(x, y, Rgba::hex(0xe04a30)), l.set(x + 1, y, Rgba::hex(0xe04a30));
    l.hline(10, 46, 8, Rgba::hex(0x9aa0ac));
  });
}

void _wulei(Canvas& c) {
  _gradient(c, Rgba::hex(0x1a1430), Rgba::hex(0x4c3e80), 0, H);
  // Subtracting y / 30 makes the threshold harder to reach further down, so the cloud is dense at
  // the top and frays out by row 11.
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < W; ++x)
      if (fractal_noise(x / 8.0, y / 4.0, 5, 3) - y / 30.0 > 0.35) c.set(x, y, Rgba::hex(0x6a5a9a));
  // A sword raised into the thunder.
  _outlined(c, [](Canvas& l) {
    _part(l, {{19, 38}, {21, 14}, {23, 10}, {25, 14}, {23, 38}}, STEEL_BLADE, false);
    l.hline(16, 27, 33, GILT), l.hline(16, 27, 34, GILT_DARK);
    l.fill_rect(20, 35, 3, 5, WOOD_DARK);
  });
  int x = 40;
  for (int y = 2; y < 30;) {
    // Each turn drops 6 rows and jogs right by 4 or left by 5. From 40 the joints go to 44, 39,
    // 43, 38 and 42, ending at row 32.
    int nx = x + ((y / 6) % 2 ? -5 : 4), ny = y + 6;
    c.line(x - 1, y, nx - 1, ny, VIOLET);
    c.line(x, y, nx, ny, WHITE);
    c.line(x + 1, y, nx + 1, ny, VIOLET_LIGHT);
    x = nx, y = ny;
  }
  // The branch to the sword's tip starts from the x left by the loop, which is 42; this is why x
  // is declared outside it.
  c.line(x, 30, 24, 11, VIOLET_LIGHT);
}

void _feishi(Canvas& c) {
  _dusk(c);
  // Three stones flung in a rising arc, each trailing its streaks.
  const double pts[3][3] = {{14, 30, 5.0}, {30, 20, 4.5}, {45, 10, 4.0}};
  // Each row holds centre x, centre y and radius, and the stones shrink as they climb.
  for (const auto& p : pts) {
    // The streaks start 3 rows lower than they end and stop 2 pixels short of the stone's left
    // side. The first stone's begin at column -1, which the canvas clips.
    for (int t = 0; t < 3; ++t)
      c.line(int(p[0] - p[2] - 10), int(p[1] + 3 + t * 2 - 2), int(p[0] - p[2] - 2), int(p[1] + t * 2 - 2),
             Rgba::hex(0xb8c0d4));
    _outlined(c, [&](Canvas& l) {
      _disc(l, p[0], p[1], p[2], Rgba::hex(0x8a8a92), false);
      l.set(int(p[0] - p[2] / 2), int(p[1] - p[2] / 2), Rgba::hex(0xe0e0e8));
    });
  }
}

void _touji(Canvas& c) {
  _night_field(c);
  _outlined(c, [](Canvas& l) {
    // A rooster and the thief's hand closing on it.
    _disc(l, 24, 26, 9.0, Rgba::hex(0xc86a2a), false);
    _disc(l, 32, 14, 5.0, Rgba::hex(0xc86a2a), false);
    // Five tail feathers share the root (16, 24) and fan out to tips at rows 10 to 26, in
    // alternating greens.
    for (int k = 0; k < 5; ++k)
      _stroke(l, {16, 24}, {8.0 - k, 10 + k * 4.0}, 1.2, k % 2 ? Rgba::hex(0x2a6a4a) : Rgba::hex(0x1a4a3a), false);
    stamp(l, 30, 6, {".RRR.", "RRRRR"}, {{'R', Rgba::hex(0xe0303a)}});
    // The beak begins at column 37, where the head's disc of radius 5 round x = 32 ends.
    stamp(l, 37, 14, {"YYY", "YY."}, {{'Y', GILT}});
    l.set(33, 13, BLACK_INK);
    l.fill_rect(31, 19, 2, 3, Rgba::hex(0xe0303a));
    _stroke(l, {52, 34}, {38, 26}, 3.0, Rgba::hex(0x2e2a32), false);
    _disc(l, 37, 25, 3.4, Rgba::hex(0xe2b088), false);
  });
}

void _zhenfa(Canvas& c) {
  _gradient(c, Rgba::hex(0xe2d3ae), Rgba::hex(0xc8b48a));
  // The eight trigrams round the yin and yang.
  for (int k = 0; k < 8; ++k) {
    double a = k * M_PI / 4;
    for (int bar = 0; bar < 3; ++bar) {
      double r = 12 + bar * 2.6;
      // The bits of k choose the broken bars, which gives eight different signs: k = 0 has three
      // whole bars, k = 7 three broken ones, and k = 5, binary 101, breaks the inner and outer
      // bars and keeps the middle one.
      bool broken = ((k >> bar) & 1) != 0;
      // t runs along the bar in quarter pixels, fine enough that rounding leaves no holes. A
      // broken bar skips the part within 0.8 of its middle.
      for (double t = -2.6; t <= 2.6; t += 0.25) {
        if (broken && std::abs(t) < 0.8) continue;
        // The point lies r out from the centre plus t along the tangent. The outward part is
        // squeezed to 0.85 vertically so that the outermost bars, at radius 17.2, fit the card's
        // 40 rows.
        double x = 28 + std::cos(a) * r - std::sin(a) * t * 1.2, y = 20 + std::sin(a) * r * 0.85 + std::cos(a) * t;
        c.set(int(x), int(y), INK);
      }
    }
  }
  c.disc(28, 20, 7.5, INK);
  // Being one pixel smaller than the ink disc under it, this leaves an ink ring as the border.
  c.disc(28, 20, 6.5, SLIP);
  for (int y = 13; y <= 27; ++y)
    for (int x = 21; x <= 35; ++x) {
      double dx = x + 0.5 - 28, dy = y + 0.5 - 20;
      if (dx * dx + dy * dy > 42) continue;
      // The right half is dark to begin with; then a circle of radius 3.25, half that of the light
      // disc, clears the upper lobe and another darkens the lower one. The circles have to come
      // after the half test, since they override it.
      bool dark = dx > 0;
      if (std::hypot(dx, dy + 3.25) < 3.25) dark = false;
      if (std::hypot(dx, dy - 3.25) < 3.25) dark = true;
      if (dark) c.set(x, y, INK);
    }
  // The dots sit at 20 - 3.25 and 20 + 3.25, the centres of the two lobes, each in the opposite
  // colour.
  c.disc(28, 16.75, 1.0, INK);
  c.disc(28, 23.25, 1.0, SLIP);
}

void _jiebiao(Canvas& c) {
  _dusk(c);
  // Repaints from row 26 down, so the road starts higher than the dusk horizon at row 30.
  _gradient(c, Rgba::hex(0x6a5a48), Rgba::hex(0x4a3e30), 26, H);
  _outlined(c, [](Canvas& l) {
    // A grain cart fallen on a broken wheel, its sacks spilled.
    _part(l, {{8, 22}, {40, 18}, {42, 24}, {10, 28}}, WOOD, false);
    // The sacks rise one row per step, in keeping with the slope of the cart bed below them.
    for (int k = 0; k < 3; ++k) _disc(l, 14 + k * 9, 17 - k, 5.0, Rgba::hex(0xc8b080), false);
    l.ring(40, 30, 3.5, 6.0, WOOD_DARK);
    l.line(40, 24, 40, 36, WOOD_DARK);
    l.line(34, 30, 46, 30, WOOD_DARK);
    _disc(l, 50, 32, 3.5, Rgba::hex(0xc8b080), false);
  });
  for (int k = 0; k < 8; ++k) c.set(44 + k, 36 - k % 3, Rgba::hex(0xe8d8a0));
  c.line(2, 34, 6, 30, CINNABAR), c.line(3, 34, 7, 30, CINNABAR);
}

void _qimen(Canvas& c) {
  _gradient(c, Rgba::hex(0x0e2022), Rgba::hex(0x2e6662));
  for (int s = 0; s < 3; ++s)
    for (double t = 0; t < 2.2 * M_PI; t += 0.05) {
      // The spiral opens from radius 1.5 to about 13 in a little over one turn. At that radius a
      // step of 0.05 moves about 0.66 pixels, so the curve has no gaps. The vertical factor 0.6
      // flattens it.
      double r = 1.5 + t * 1.7;
      int x = int(16 + s * 13 + r * std::cos(t)), y = int(18 + (s % 2) * 6 + r * std::sin(t) * 0.6);
      c.set(x, y, Rgba::hex(0x8fe8da));
      c.set(x + 1, y, Rgba::hex(0x5fd8c6));
    }
  for (int k = 0; k < 4; ++k) c.line(2, 6 + k * 9, 14 + k * 3, 4 + k * 9, Rgba::hex(0xc8f4ee));
  for (int k = 0; k < 5; ++k) c.set(40 + k * 3, 6 + k * 5, JADE_LIGHT), c.set(41 + k * 3, 6 + k * 5, JADE);
}

// ---- Food ----

void _jiu(Canvas& c) {
  _table(c);
  _outlined(c, [](Canvas& l) {
    // The village jar with its red label, and a full bowl.
    _part(l, {{12, 8}, {24, 8}, {30, 16}, {28, 34}, {8, 34}, {6, 16}}, Rgba::hex(0x6a4a2a), false);
    l.fill_rect(12, 5, 12, 4, Rgba::hex(0xd8c8a0));
    _part(l, {{13, 16}, {23, 16}, {23, 26}, {13, 26}}, Rgba::hex(0xd8402f), false);
    // These marks go on after the label, which would otherwise cover them.
    l.set(17, 19, BLACK_INK), l.set(18, 19, BLACK_INK), l.set(17, 22, BLACK_INK), l.set(19, 22, BLACK_INK);
    _part(l, {{34, 26}, {50, 26}, {47, 33}, {37, 33}}, Rgba::hex(0xe8e0d0), false);
    l.hline(35, 49, 27, Rgba::hex(0xb8863a));
    l.hline(36, 48, 30, Rgba::hex(0x3a5a8a));
  });
}

void _jinchuang(Canvas& c) {
  _table(c);
  _outlined(c, [](Canvas& l) {
    _part(l, {{14, 12}, {24, 12}, {26, 16}, {26, 34}, {12, 34}, {12, 16}}, Rgba::hex(0xd8c8a0), false);
    l.fill_rect(16, 8, 6, 4, CINNABAR);
    _part(l, {{15, 20}, {23, 20}, {23, 28}, {15, 28}}, Rgba::hex(0xe0b040), false);
    l.set(18, 23, CINNABAR), l.set(19, 24, CINNABAR), l.set(20, 23, CINNABAR);
    _disc(l, 40, 28, 7.0, Rgba::hex(0xf0ece0), false);
    l.ring(40, 28, 2.5, 4.0, Rgba::hex(0xc8c0b0));
    _stroke(l, {46, 28}, {54, 32}, 2.0, Rgba::hex(0xf0ece0), false);
  });
}

void _qingfeng(Canvas& c) {
  _table(c);
  _outlined(c, [](Canvas& l) {
    // A folded paper packet of powder and the herbs it is ground from.
    _part(l, {{10, 18}, {34, 14}, {40, 30}, {14, 34}}, Rgba::hex(0xe8dcc0), false);
    // The folds run from the packet's two upper corners to a common point at (26, 26), and the
    // patch on the next line covers that meeting point.
    l.line(10, 18, 26, 26, Rgba::hex(0xb8a888)), l.line(34, 14, 26, 26, Rgba::hex(0xb8a888));
    l.fill_rect(22, 24, 8, 4, Rgba::hex(0x8fd0b8));
    for (int k = 0; k < 3; ++k)
      _part(l, {{42.0 + k * 4, 30}, {44.0 + k * 4, 14.0 + k * 3}, {48.0 + k * 4, 22}}, Rgba::hex(0x4a9a5a), false);
  });
  for (int k = 0; k < 3; ++k) c.line(6 + k * 8, 8 - k, 18 + k * 8, 6 - k, Rgba::hex(0xc8f4ee));
}

void _ganliang(Canvas& c) {
  _table(c);
  _outlined(c, [](Canvas& l) {
    for (int k = 0; k < 3; ++k) {
      // The middle bun sits 6 rows higher than its neighbours. All three share one outlined layer,
      // so the dark line follows the pile and not each bun.
      double x = 14 + k * 10, y = k == 1 ? 22 : 28;
      _disc(l, x, y, 6.5, Rgba::hex(0xf4ecd8), false);
      l.set(int(x), int(y) - 4, Rgba::hex(0xd8c8a8));
    }
    _part(l, {{42, 14}, {46, 12}, {50, 14}, {52, 24}, {50, 34}, {42, 34}, {40, 24}}, Rgba::hex(0xc8903a), false);
    l.fill_rect(44, 8, 4, 4, WOOD_DARK);
  });
}

void _niurou(Canvas& c) {
  _table(c);
  _outlined(c, [](Canvas& l) {
    _part(l, {{6, 26}, {50, 26}, {46, 34}, {10, 34}}, Rgba::hex(0xe8e0d0), false);
    l.hline(8, 48, 27, Rgba::hex(0x3a5a8a));
    for (int k = 0; k < 5; ++k) {
      // The step of 7 equals the width of a slice at its foot, so the slices stand edge to edge,
      // and the light line near the left side of each tells them apart. The last one reaches x =
      // 49, inside the dish.
      double x = 12 + k * 7;
      _part(l, {{x, 26}, {x + 3, 16}, {x + 9, 17}, {x + 7, 26}}, Rgba::hex(0x9a3a2a), false);
      l.line(int(x) + 3, 17, int(x) + 2, 25, Rgba::hex(0xd88a6a));
    }
  });
}

// ---- Equipment ----

void _blade_diag(Canvas& c, Point grip, Point tip, double width, Rgba steel) {
  // Builds a blade from four corners: full width on one side of the grip, 0.3 of it beside the
  // tip, the tip itself, and half a pixel on the back. grip and tip must differ, because len is a
  // divisor.
  double dx = tip.x - grip.x, dy = tip.y - grip.y, len = std::hypot(dx, dy);
  // Unit normal that points to the broad side of the blade. For a blade drawn to the right it
  // points down the screen, for one drawn to the left it points up, so the order of grip and tip
  // decides which side is broad.
  double nx = -dy / len, ny = dx / len;
  _part(c,
        {{grip.x + nx * width, grip.y + ny * width},
         {tip.x + nx * width * 0.3, tip.y + ny * width * 0.3},
         tip,
         {grip.x - nx * 0.5, grip.y - ny * 0.5}},
        steel, false);
}

void _pudao(Canvas& c) {
  _wall(c);
  _outlined(c, [](Canvas& l) {
    _stroke(l, {4, 36}, {30, 18}, 1.3, WOOD_SHAFT, false);
    l.line(28, 22, 34, 16, GILT), l.line(27, 21, 33, 15, GILT_DARK);
    _blade_diag(l, {31, 18}, {52, 4}, 4.0, STEEL_BLADE);
  });
}

void _horse_head(Canvas& l, Rgba coat, bool dapple, double ox, double oy) {
  // The mask is kept after shading, because the dapples below are tested against it.
  Canvas m(W, H);
  std::vector<Point> pts{{33, 3},  {35, 10}, {40, 16}, {44, 28}, {46, 40}, {28, 40}, {26, 30},
                         {19, 31}, {11, 32}, {7, 29},  {8, 25},  {23, 10}, {29, 4}};
  // ox and oy move the outline here and, cut to whole pixels as x0 and y0, the details further
  // down, so the head shifts as one piece.
  for (Point& p : pts) p.x += ox, p.y += oy;
  m.polygon(pts, WHITE);
  lay(l, m, ramp_of(coat), false);
  if (dapple)
    for (int k = 0; k < 16; ++k) {
      int x = int(ox) + 22 + int(hash01(k, 0, 5) * 20), y = int(oy) + 12 + int(hash01(k, 1, 5) * 24);
      // A dapple covers x and x + 1. Testing the mask at x and x + 2 drops those that would spill
      // over the right-hand edge of the coat.
      if (m.at(x, y).a && m.at(x + 2, y).a) l.set(x, y, mix(coat, WHITE, 0.4)), l.set(x + 1, y, mix(coat, WHITE, 0.25));
    }
  const int x0 = int(ox), y0 = int(oy);
  for (int y = 8; y <= 38; ++y) {
    // The mane follows the back of the neck from column 34 at row 8 to column 44 at row 38. The
    // product has to come before the division: (y - 8) / 30 alone would be 0 until the last row.
    int x = 34 + (y - 8) * 10 / 30;
    l.set(x0 + x, y0 + y, BLACK_INK), l.set(x0 + x + 1, y0 + y, Rgba::hex(0x3a3440));
    if (y % 3 == 0) l.set(x0 + x + 2, y0 + y, BLACK_INK);
  }
  l.set(x0 + 30, y0 + 2, BLACK_INK), l.set(x0 + 31, y0 + 4, BLACK_INK);
  l.set(x0 + 24, y0 + 14, BLACK_INK), l.set(x0 + 25, y0 + 14, BLACK_INK), l.set(x0 + 24, y0 + 13, WHITE);
  l.set(x0 + 10, y0 + 27, BLACK_INK);
  // The two straps meet at (22, 27), at the corner of the mouth side of the bridle.
  l.line(x0 + 12, y0 + 22, x0 + 22, y0 + 27, CINNABAR);
  l.line(x0 + 20, y0 + 12, x0 + 22, y0 + 27, CINNABAR);
  l.set(x0 + 21, y0 + 20, GILT);
}

void _qingzong(Canvas& c) {
  _dusk(c);
  _outlined(c, [](Canvas& l) { _horse_head(l, Rgba::hex(0x7a8a9a), true, 0, 0); });
}

void _jiedao(Canvas& c) {
  _wall(c);
  _outlined(c, [](Canvas& l) {
    // Two precept sabres crossed, the steel flecked like snow.
    _blade_diag(l, {10, 34}, {48, 4}, 3.5, Rgba::hex(0xd8dee6));
    _blade_diag(l, {46, 34}, {8, 4}, 3.5, Rgba::hex(0xd8dee6));
    for (int k = 0; k < 2; ++k) {
      // Both hilts come from one body of code; the sign of the 4-pixel offset turns them outward
      // to the left and to the right.
      Point g = k ? Point{46, 34} : Point{10, 34};
      _stroke(l, g, {g.x + (k ? 4.0 : -4.0), 38}, 1.4, Rgba::hex(0x3a2a20), false);
      l.line(int(g.x) - 3, int(g.y) - 2, int(g.x) + 3, int(g.y) + 2, GILT);
    }
  });
  // The flecks climb to the right as the first sabre does, 3 columns and 2 rows at a time, each
  // moved by a hashed pixel so that the line looks loose yet repeats from run to run.
  for (int k = 0; k < 10; ++k)
    c.set(12 + k * 3 + int(hash01(k, 0, 3) * 2), 30 - k * 2 - int(hash01(k, 1, 3) * 2), WHITE);
}

void _chanzhang(Canvas& c) {
  _wall(c);
  _outlined(c, [](Canvas& l) {
    _stroke(l, {6, 38}, {40, 12}, 1.6, Rgba::hex(0x6a6a74), false);
    // The crescent blade with its rings.
    Canvas m(W, H);
    for (int y = 0; y < 20; ++y)
      for (int x = 30; x < W; ++x) {
        double d = std::hypot(x + 0.5 - 44, (y + 0.5 - 4) * 1.1);
        // Keeps a ring between radii 6.5 and 11 round (44, 4), cut off above row 3 so that the
        // horns point up. The last condition trims the left horn: on row 4 it drops columns up to
        // 34.
        if (d <= 11 && d >= 6.5 && y >= 3 && x - 44 > -(y - 4) * 0.2 - 10) m.set(x, y, WHITE);
      }
    lay(l, m, ramp_of(STEEL_BLADE), false);
    l.ring(34, 20, 1.5, 3.0, GILT), l.ring(38, 22, 1.5, 3.0, GILT);
  });
}

void _shemao(Canvas& c) {
  _wall(c);
  _outlined(c, [](Canvas& l) {
    _stroke(l, {2, 38}, {36, 12}, 1.3, Rgba::hex(0x3a2a20), false);
    Canvas m(W, H);
    // Forty-one overlapping discs follow a sine of about two waves, their radius falling from 2.2
    // to 1.1. They go into one mask that is laid once, so the shading treats the blade as a single
    // body.
    for (int k = 0; k <= 40; ++k) {
      double u = k / 40.0;
      double x = 36 + u * 17, y = 12 - u * 10 + std::sin(u * 14) * 1.6;
      m.disc(x, y, 1.8 * (1 - u * 0.6) + 0.4, WHITE);
    }
    lay(l, m, ramp_of(STEEL_BLADE), false);
    for (int k = 0; k < 5; ++k) l.line(33 + k, 13 - k / 2, 30 + k, 20 + k % 2, CINNABAR);
  });
}

void _baodao(Canvas& c) {
  _lacquer(c);
  _outlined(c, [](Canvas& l) {
    // The heirloom sabre half drawn from a gilt scabbard.
    _part(l, {{4, 30}, {30, 22}, {31, 26}, {5, 34}}, Rgba::hex(0x2a2a40), false);
    // The studs follow the scabbard's upper edge, which rises about one row in three columns: row
    // 29 at x = 8 and row 22 at x = 28. The light pixel sits directly above each.
    for (int x = 8; x <= 28; x += 5) l.set(x, 30 - (x - 4) / 3, GILT), l.set(x, 29 - (x - 4) / 3, GILT_LIGHT);
    _blade_diag(l, {31, 22}, {54, 10}, 3.2, Rgba::hex(0xe0e6ee));
    l.line(29, 19, 33, 27, GILT);
  });
  c.line(36, 19, 52, 11, WHITE);
}

void _shengong(Canvas& c) {
  _wall(c);
  _outlined(c, [](Canvas& l) {
    for (int y = 2; y <= 37; ++y) {
      double u = (y - 2) / 35.0;
      // The belly of the bow swings from column 14 at both ends to column 34 in the middle. Near
      // the ends it moves almost 2 columns per row, so the 3-pixel width is what keeps it
      // unbroken.
      int x = 14 + int(std::lround(std::sin(u * M_PI) * 20));
      l.fill_rect(x, y, 3, 1, y % 6 < 3 ? GILT : Rgba::hex(0x9a2a22));
    }
  });
  // The string joins the bow's two ends, at column 14 on rows 2 and 37. It and the arrow are drawn
  // on the card itself, after the bow's layer, so they have no dark edge and the arrow passes over
  // the bow.
  c.line(14, 2, 14, 37, Rgba::hex(0xf0e8d8));
  c.line(15, 20, 50, 20, WOOD_LIGHT);
  c.polygon({{54, 20}, {49, 17}, {49, 23}}, STEEL_BLADE);
  c.set(17, 19, WHITE), c.set(17, 21, WHITE), c.set(19, 19, CINNABAR), c.set(19, 21, CINNABAR);
}

void _banfu(Canvas& c) {
  _wall(c);
  _outlined(c, [](Canvas& l) {
    for (int side = 0; side < 2; ++side) {
      double x0 = side ? 46 : 10, x1 = side ? 20 : 36;
      _stroke(l, {x0, 38}, {x1, 8}, 1.5, WOOD_SHAFT, false);
      // The sign mirrors the axe head: the first spreads right from x = 36 to 49, the second left
      // from x = 20 to 7.
      double o = side ? -1 : 1;
      _part(l, {{x1 - o * 1, 6}, {x1 + o * 10, 2}, {x1 + o * 13, 12}, {x1 + o * 10, 20}, {x1 - o * 1, 14}}, STEEL_BLADE,
            false);
    }
  });
}

void _tieqiao(Canvas& c) {
  _wall(c);
  _outlined(c, [](Canvas& l) {
    _stroke(l, {8, 4}, {30, 22}, 1.5, WOOD_SHAFT, false);
    l.hline(4, 12, 4, WOOD_DARK), l.hline(4, 12, 3, WOOD);
    _part(l, {{28, 18}, {40, 20}, {52, 34}, {46, 38}, {32, 32}}, IRON, false);
  });
}

void _nu(Canvas& c) {
  _wall(c);
  _outlined(c, [](Canvas& l) {
    // A crossbow seen from the side: the stock, the bow standing across its head, the string
    // drawn back to the nut, a bolt laid ready.
    _part(l, {{4, 22}, {44, 18}, {46, 23}, {8, 27}}, WOOD, false);
    _stroke(l, {14, 26}, {18, 36}, 1.6, WOOD_DARK, false);
    for (int y = 3; y <= 37; ++y) {
      // u runs from -1 to 1 along the bow, so the limbs stand at column 44 in the middle and bend
      // back to 38 at rows 3 and 37, where the two halves of the string begin.
      double u = (y - 20) / 17.0;
      l.fill_rect(44 - int(u * u * 6), y, 3, 1, Rgba::hex(0x6a4a2a));
    }
    l.line(38, 3, 26, 20, Rgba::hex(0xe8e0d0)), l.line(38, 37, 26, 21, Rgba::hex(0xe8e0d0));
    l.line(24, 19, 53, 16, STEEL_BLADE);
    l.polygon({{55, 15.5}, {50, 13}, {50, 19}}, STEEL_BLADE);
  });
}

void _jiama(Canvas& c) {
  _dusk(c);
  for (int k = 0; k < 2; ++k) {
    int x = 8 + k * 22, y = 6 + k * 4;
    _outlined(c, [&](Canvas& l) {
      l.fill_rect(x, y, 18, 24, Rgba::hex(0xe8d080));
      l.frame_rect(x, y, 18, 24, Rgba::hex(0xb8902a));
      // The paper horse printed in red, running.
      stamp(l, x + 3, y + 6,
            {"......##....", "##...####...", ".########...", "..#######...", "..##...##...", ".#.#...#.#..",
             "#...#.#...#."},
            {{'#', Rgba::hex(0xb8302a)}});
    });
  }
  // The cord comes last and on the card itself, so it crosses both sheets.
  c.line(4, 20, 52, 26, CINNABAR), c.line(4, 21, 52, 27, Rgba::hex(0x8a1a1a));
}

// A cuirass on its stand: shoulder guards, the breast with its mirror, a belt, the skirt of
// plates below; scales like feathers, leaves of iron or stitched leather.
enum class Plates { Feathers, Leaves, Leather };

void _armour(Canvas& c, Rgba metal, Plates plates) {
  // Only the feathered suit gets the red lacquer ground of a treasure; the other two hang on the
  // equipment wall.
  if (plates == Plates::Feathers)
    _lacquer(c);
  else
    _wall(c);
  _outlined(c, [&](Canvas& l) {
    const Ramp r = ramp_of(metal);
    Canvas body(W, H);
    body.polygon({{17, 6}, {39, 6}, {41, 16}, {38, 27}, {42, 38}, {14, 38}, {18, 27}, {15, 16}}, WHITE);
    lay(l, body, r, false);
    for (int y = 9; y <= 37; ++y)
      for (int x = 14; x <= 42; ++x) {
        // Requiring both side neighbours to lie in the body keeps the pattern off its left and
        // right edges, where the laid shading stays visible.
        if (!body.at(x, y).a || !body.at(x + 1, y).a || !body.at(x - 1, y).a) continue;
        // Plates are 3 rows high and 4 columns wide, and every second row is shifted by half a
        // plate. At x = 16 the phase is 0 on row 9 and 2 on row 12.
        int row = (y - 9) / 3, phase = (x + (row % 2) * 2) % 4;
        if (plates == Plates::Feathers) {
          // The dark lower edge of each scale is left open at phase 1, and the scale's top row
          // gets its light pixel at that same phase.
          if ((y - 9) % 3 == 2 && phase != 1) l.set(x, y, r.shade);
          if ((y - 9) % 3 == 0 && phase == 1) l.set(x, y, r.light);
        } else if (plates == Plates::Leaves) {
          // Leaves have a closed dark line under each row and an upright joint every 4 columns,
          // staggered by the row shift.
          if ((y - 9) % 3 == 2 || phase == 0) l.set(x, y, r.shade);
        } else if ((y - 9) % 5 == 4 || (x - 14) % 7 == 0) {
          // Leather is a plain grid without stagger: a line every 5 rows from row 13 and seams at
          // columns 14, 21, 28, 35 and 42.
          l.set(x, y, r.shade);
        }
      }
    // Shoulder guards, the belt and the breast mirror.
    for (int side = 0; side < 2; ++side) {
      // Each guard has a mask of its own and metal 15 percent nearer to white, which sets it off
      // from the body it overlaps.
      Canvas g(W, H);
      double cx = side ? 42 : 14;
      g.polygon({{cx - 6, 8}, {cx + 6, 8}, {cx + (side ? 8 : -8.0), 18}, {cx + (side ? 2 : -2.0), 20}}, WHITE);
      lay(l, g, ramp_of(mix(metal, WHITE, 0.15)), false);
    }
    // The belt and the breast mirror follow the plate pattern, which would otherwise run across
    // them.
    l.fill_rect(17, 26, 23, 3, Rgba::hex(0x9a2a22));
    l.hline(17, 39, 26, Rgba::hex(0xd8503c));
    l.fill_rect(26, 26, 5, 3, GILT);
    l.disc(28.5, 16, 4.0, plates == Plates::Feathers ? Rgba::hex(0xf0d070) : Rgba::hex(0x9aa0ac));
    l.disc(28, 15.5, 2.0, WHITE);
    l.fill_rect(21, 4, 15, 3, plates == Plates::Leather ? Rgba::hex(0x5a3a22) : r.deep);
  });
}

void _pijia(Canvas& c) { _armour(c, Rgba::hex(0x9a6a3a), Plates::Leather); }
void _yanling(Canvas& c) { _armour(c, Rgba::hex(0xd8a840), Plates::Feathers); }
void _tiekui(Canvas& c) { _armour(c, Rgba::hex(0x6a7280), Plates::Leaves); }

// ---- Ambushes ----

void _maifu(Canvas& c) {
  _night_field(c);
  // Helmets and spear points among tall grass.
  for (int k = 0; k < 4; ++k) {
    int x = 8 + k * 13;
    c.line(x + 2, 30, x + 2, 4 + k % 2 * 3, WOOD_LIGHT);
    c.polygon({{x + 2.5, 1.0 + k % 2 * 3}, {x + 4.5, 7.0 + k % 2 * 3}, {x + 0.5, 7.0 + k % 2 * 3}}, STEEL_BLADE);
    // Odd figures stand 2 rows higher while their spears are 3 rows lower, so the line looks
    // uneven. The two eye pixels on the next line use the same row shift.
    _outlined(c, [&](Canvas& l) { _disc(l, x + 2, 24 - k % 2 * 2, 4.0, Rgba::hex(0x6a7080), false); });
    c.set(x, 25 - k % 2 * 2, FLAME_HOT), c.set(x + 4, 25 - k % 2 * 2, FLAME_HOT);
  }
  // The grass comes last so that its blades rise in front of the helmets. x is even here, so x % 4
  // is 0 or 2 and the blades alternate in lean and in colour.
  for (int x = 0; x < W; x += 2) {
    int top = 18 + int(hash01(x, 0, 9) * 8);
    c.line(x, H - 1, x + (x % 4 ? 1 : -1), top, x % 4 ? Rgba::hex(0x2e5a34) : Rgba::hex(0x4a7a3a));
  }
}

void _banma(Canvas& c) {
  _night_field(c);
  // A rope snapped taut between two stakes; a horse pitching over it, forelegs caught.
  c.fill_rect(4, 20, 3, 18, WOOD), c.fill_rect(49, 20, 3, 18, WOOD);
  _outlined(c, [](Canvas& l) {
    // Body, chest, neck and head go into one mask and are shaded together, so no seams show
    // between the discs.
    Canvas m(W, H);
    m.disc(32, 12, 9.0, WHITE);
    m.disc(42, 10, 7.0, WHITE);
    capsule(m, {24, 14}, {14, 22}, 3.5);
    m.disc(12, 24, 4.5, WHITE);
    lay(l, m, ramp_of(Rgba::hex(0x7a4a2a)), false);
    for (const auto& leg : {std::pair{Point{26, 18}, Point{22, 29}},
                            {Point{31, 19}, Point{34, 29}},
                            {Point{42, 15}, Point{50, 14}},
                            {Point{44, 15}, Point{52, 20}}})
      capsule(l, leg.first, leg.second, 1.2), l.set(int(leg.second.x), int(leg.second.y), BLACK_INK);
    for (int y = 4; y <= 14; ++y) l.set(26 + (y - 4) / 3, y, BLACK_INK);
    l.set(11, 22, BLACK_INK);
  });
  // The rope is drawn after the horse so that it passes in front of the legs; the second, darker
  // line makes it two pixels thick.
  c.line(6, 29, 50, 27, Rgba::hex(0xe8d8a0));
  c.line(6, 30, 50, 28, Rgba::hex(0xb8a060));
}

void _shuizhan(Canvas& c) {
  _gradient(c, Rgba::hex(0x232a40), Rgba::hex(0x3e4560), 0, 14);
  _gradient(c, Rgba::hex(0x2a5a7a), Rgba::hex(0x0e2a44), 14, H);
  // Short bright dashes, 4 pixels in every 6, mark the surface on row 14. The hull drawn next ends
  // at that row, so the boat sits on the water.
  for (int x = 0; x < W; x += 6) c.hline(x, x + 3, 14, Rgba::hex(0x9ac8e0));
  _outlined(c, [](Canvas& l) { l.polygon({{8, 10}, {40, 10}, {34, 14}, {14, 14}}, Rgba::hex(0x5a3a24)); });
  // The swimmer below, a blade in his hand, bubbles rising.
  _outlined(c, [](Canvas& l) {
    _disc(l, 30, 26, 4.0, Rgba::hex(0xf0d8c0), false);
    _stroke(l, {26, 30}, {14, 36}, 3.0, Rgba::hex(0xf0d8c0), false);
    _stroke(l, {34, 28}, {44, 20}, 2.0, Rgba::hex(0xf0d8c0), false);
    _blade_diag(l, {45, 20}, {52, 16}, 2.0, STEEL_BLADE);
    l.fill_rect(27, 21, 7, 3, Rgba::hex(0x2c2628));
  });
  // The bubbles drift right and up from row 19 to about 15.4, staying below the water line.
  for (int k = 0; k < 4; ++k) c.ring(32 + k * 3, 19 - k * 1.2, 0.5, 1.3, Rgba::hex(0xbfe8ff));
}

void _taosuo(Canvas& c) {
  _night_field(c);
  _outlined(c, [](Canvas& l) {
    // The bright ring covers radii 8.5 to 10 and the dark one 9.5 to 11. The dark one comes second
    // and takes the overlap, giving the noose a shaded outer side.
    for (int k = 0; k < 2; ++k) l.ring(36, 16, 8.5 + k, 10.0 + k, k ? Rgba::hex(0x9a1820) : Rgba::hex(0xe0303a));
    for (int k = 0; k < 2; ++k) l.line(4, 36 - k, 28, 22 - k, k ? Rgba::hex(0x9a1820) : Rgba::hex(0xe0303a));
  });
  for (int k = 0; k < 4; ++k) c.set(46 + k * 2, 4 + k, GOLD);
}

// ---- Treasures ----

void _tianshu(Canvas& c) {
  _gradient(c, Rgba::hex(0x1a1a3a), Rgba::hex(0x3a3468));
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // A dithered halo behind the book, 20 pixels in half-width and about 15 in half-height,
      // strongest at (28, 18).
      double d = std::hypot(x - 28.0, (y - 18.0) * 1.3) / 20.0;
      if (d < 1 && (1 - d) * 0.8 > bayer4(x, y)) c.set(x, y, Rgba::hex(0x8a7ac8));
    }
  _outlined(c, [](Canvas& l) {
    // The book of heaven open and shining, clouds beneath it.
    _part(l, {{8, 12}, {27, 16}, {27, 34}, {8, 30}}, Rgba::hex(0xf0e0a8), false);
    _part(l, {{29, 16}, {48, 12}, {48, 30}, {29, 34}}, Rgba::hex(0xe8d498), false);
    // The lines of writing slope down toward the spine on the left page and up from it on the
    // right, parallel to the pages' upper edges.
    for (int k = 0; k < 4; ++k)
      l.line(11, 17 + k * 3, 24, 20 + k * 3, Rgba::hex(0x9a6a2a)),
          l.line(32, 20 + k * 3, 45, 17 + k * 3, Rgba::hex(0x9a6a2a));
    l.fill_rect(27, 16, 2, 18, Rgba::hex(0x9a2a22));
  });
  for (int k = 0; k < 5; ++k) c.disc(8 + k * 10, 37, 3.5, Rgba::hex(0xd8d4f0));
  // k is taken as radians, which scatters the sparks over columns 50, 39, 19, 7, 14 and 34.
  for (int k = 0; k < 6; ++k) c.set(28 + int(std::cos(k) * 22), 6 + k % 3, GOLD);
}

void _shengchen(Canvas& c) {
  _lacquer(c);
  _outlined(c, [](Canvas& l) {
    // Two chests of gold and pearls slung from a carrying pole.
    _stroke(l, {2, 8}, {54, 8}, 1.4, WOOD_SHAFT, false);
    for (int k = 0; k < 2; ++k) {
      double x = 6 + k * 26;
      l.line(int(x) + 3, 9, int(x) + 2, 18, Rgba::hex(0x3a2a20)),
          l.line(int(x) + 16, 9, int(x) + 17, 18, Rgba::hex(0x3a2a20));
      _part(l, {{x, 18}, {x + 19, 18}, {x + 19, 34}, {x, 34}}, Rgba::hex(0x8a2a1e), false);
      l.hline(int(x), int(x) + 19, 18, GILT), l.hline(int(x), int(x) + 19, 22, GILT_DARK);
      l.fill_rect(int(x) + 8, 24, 4, 4, GILT);
      // Gold and pearl balls alternate with centres 2 rows above the lid. They come after the
      // chest, so they lie over its upper edge.
      for (int j = 0; j < 4; ++j) l.disc(x + 3 + j * 4.5, 16, 2.0, j % 2 ? Rgba::hex(0xf0f0f8) : GILT_LIGHT);
    }
  });
}

void _xingqi(Canvas& c) {
  _dusk(c);
  c.vline(10, 2, 39, WOOD_DARK), c.vline(11, 2, 39, WOOD);
  c.disc(10.5, 2, 2.0, GILT);
  _outlined(c, [](Canvas& l) {
    Canvas m(W, H);
    for (int x = 12; x <= 46; ++x) {
      // The ripple is pinned at the pole and reaches its full 2 pixels only at the free edge, x =
      // 46.
      double wave = std::sin((x - 12) * 0.25) * 2 * (x - 12) / 34.0;
      for (int y = int(5 + wave); y <= int(30 + wave); ++y) m.set(x, y, WHITE);
    }
    lay(l, m, ramp_of(Rgba::hex(0xe8b030)), false);
    // Paints the trim where the cloth ends within 2 rows above or below, and along the last two
    // columns. The test reads the mask m, not the layer being painted, so trim already set cannot
    // affect it.
    for (int x = 12; x <= 46; ++x)
      for (int y = 0; y < H; ++y)
        if (m.at(x, y).a && (m.at(x, y - 2).a == 0 || m.at(x, y + 2).a == 0 || x >= 45))
          l.set(x, y, Rgba::hex(0x9c1a1a));
    // 替天行道, as four strokes of black ink.
    for (int k = 0; k < 4; ++k) {
      // Repeats the flag's ripple formula so that the signs ride with the cloth; a change to one
      // has to be made in the other.
      int x = 18 + k * 7, y = 12 + int(std::sin((x - 12) * 0.25) * 2 * (x - 12) / 34.0);
      l.fill_rect(x, y, 4, 2, BLACK_INK), l.fill_rect(x + 1, y + 2, 2, 7, BLACK_INK),
          l.fill_rect(x, y + 6, 4, 2, BLACK_INK);
    }
  });
}

void _goulian(Canvas& c) {
  _lacquer(c);
  _outlined(c, [](Canvas& l) {
    _part(l, {{8, 6}, {48, 6}, {48, 34}, {8, 34}}, Rgba::hex(0xe8dcc0), false);
    // The binding covers the page's four left-hand columns, and the stitches on it take the page's
    // own colour.
    l.fill_rect(8, 6, 4, 29, Rgba::hex(0x3a4a6a));
    for (int y = 9; y <= 33; y += 4) l.set(9, y, Rgba::hex(0xe8dcc0));
    // The drawing of the hook-sickle spear on the page.
    l.line(16, 30, 42, 10, INK);
    l.line(40, 10, 45, 8, INK), l.line(42, 10, 44, 14, INK), l.line(44, 14, 41, 15, INK);
    l.fill_rect(30, 26, 12, 2, CINNABAR);
  });
}

// ---- The road's later cards ----

void _jishiyu(Canvas& c) {
  _dusk(c);
  // Timely rain from a dark cloud onto parched fields that green again.
  for (int y = 0; y < 12; ++y)
    for (int x = 4; x < 52; ++x)
      if (fractal_noise(x / 7.0, y / 4.0, 15, 3) - std::abs(x - 28) / 60.0 - y / 24.0 > 0.22)
        c.set(x, y, Rgba::hex(0x6a6a88));
  // Drops start between rows 12 and 27 and fall 3 rows with a slant of one pixel, so they end
  // above the field that starts at row 32.
  for (int k = 0; k < 26; ++k) {
    int x = 8 + int(hash01(k, 1, 16) * 40), y = 12 + int(hash01(k, 2, 16) * 16);
    c.line(x, y, x - 1, y + 3, Rgba::hex(0xa8d8f0));
  }
  _gradient(c, Rgba::hex(0x7a6a40), Rgba::hex(0x5a4a2a), 32, H);
  // Each sprout is a pair of blades leaning apart, the right one lighter.
  for (int x = 4; x < 54; x += 5) {
    c.line(x, 35, x - 1, 31, Rgba::hex(0x5aa84a)), c.line(x + 1, 35, x + 2, 31, Rgba::hex(0x8fd07a));
  }
}

// Draws two cards that share the shaft and the gilt guard. The flag chooses between a thick
// studded head and a slim jointed bar; the guard comes last and hides where shaft and head join.
void _mace_card(Canvas& c, bool wolf_teeth) {
  _wall(c);
  _outlined(c, [&](Canvas& l) {
    _stroke(l, {6, 36}, {26, 20}, 1.4, WOOD_SHAFT, false);
    if (wolf_teeth) {
      _stroke(l, {26, 20}, {46, 6}, 5.5, IRON, false);
      for (int k = 0; k < 6; ++k) {
        double u = k / 5.0;
        // Six stations along the head, from (28, 19) to (44, 7). Each puts spikes on both sides of
        // the axis.
        int x = int(28 + u * 16), y = int(19 - u * 12);
        l.set(x - 5, y - 4, STEEL_BLADE), l.set(x + 5, y + 4, STEEL_BLADE), l.set(x - 6, y - 5, WHITE);
        l.set(x + 2, y - 6, STEEL_BLADE), l.set(x - 2, y + 6, STEEL_BLADE);
      }
    } else {
      // Bamboo-jointed steel: the bar ringed at every joint.
      _stroke(l, {26, 20}, {48, 4}, 2.5, STEEL_BLADE, false);
      // k runs from 1 to 5 out of 6, which leaves the ends of the bar without a ring. The third
      // falls at (37, 12).
      for (int k = 1; k < 6; ++k) {
        double u = k / 6.0;
        int x = int(26 + u * 22), y = int(20 - u * 16);
        l.line(x - 2, y - 3, x + 3, y + 2, IRON);
      }
    }
    l.line(22, 19, 28, 25, GILT), l.line(23, 18, 29, 24, GILT_DARK);
  });
}
void _langyabang(Canvas& c) { _mace_card(c, true); }
void _gangbian(Canvas& c) { _mace_card(c, false); }

void _shuangbian(Canvas& c) {
  _wall(c);
  _outlined(c, [](Canvas& l) {
    // Two eight-edged steel maces crossed, gilt guards.
    for (int side = 0; side < 2; ++side) {
      Point grip = side ? Point{46, 36} : Point{10, 36}, tip = side ? Point{12, 4} : Point{44, 4};
      // The dark grip takes the first 18 percent of the way from grip to tip and the steel starts
      // at 20, so their rounded ends meet under the guard. For the first mace the steel begins at
      // (16.8, 29.6).
      _stroke(l, grip, {grip.x + (tip.x - grip.x) * 0.18, grip.y + (tip.y - grip.y) * 0.18}, 1.5, Rgba::hex(0x3a2a20),
              false);
      Point from{grip.x + (tip.x - grip.x) * 0.2, grip.y + (tip.y - grip.y) * 0.2};
      _stroke(l, from, tip, 2.2, STEEL_BLADE, false);
      for (int k = 1; k < 5; ++k) {
        // Four marks at 0.36, 0.52, 0.68 and 0.84 of the length stand for the joints.
        double u = 0.2 + k * 0.16;
        l.set(int(grip.x + (tip.x - grip.x) * u), int(grip.y + (tip.y - grip.y) * u), IRON);
      }
      l.line(int(from.x) - 3, int(from.y) - 2, int(from.x) + 3, int(from.y) + 2, GILT);
    }
  });
}

void _sangmenjian(Canvas& c) {
  _wall(c);
  _outlined(c, [](Canvas& l) {
    _blade_diag(l, {18, 28}, {52, 4}, 5.0, Rgba::hex(0xb8c0ca));
    _stroke(l, {8, 36}, {17, 29}, 1.6, Rgba::hex(0x2a2a30), false);
    l.line(13, 24, 22, 33, GILT), l.line(14, 23, 23, 32, GILT_DARK);
    l.disc(7, 37, 2.0, GILT);
  });
  // The glint is drawn on the card after the outlined layer, so it lies on top of the finished
  // blade.
  c.line(22, 24, 48, 6, WHITE);
}

void _sanjiandao(Canvas& c) {
  _wall(c);
  _outlined(c, [](Canvas& l) {
    _stroke(l, {2, 38}, {32, 16}, 1.3, WOOD_SHAFT, false);
    // The three-pointed blade: a long middle point and two short ones at the guard.
    _blade_diag(l, {32, 16}, {53, 1}, 3.0, STEEL_BLADE);
    _part(l, {{30, 14}, {36, 6}, {34, 14}}, STEEL_BLADE, false);
    _part(l, {{34, 19}, {44, 16}, {36, 20}}, STEEL_BLADE, false);
    l.line(28, 15, 34, 21, GILT);
  });
}

void _hongtianpao(Canvas& c) {
  _dusk(c);
  _outlined(c, [](Canvas& l) {
    _part(l, {{8, 28}, {34, 16}, {38, 22}, {12, 34}}, Rgba::hex(0xb07a30), false);
    l.hline(16, 20, 26, GILT_LIGHT);
    _disc(l, 14, 33, 5.0, WOOD_DARK, false);
    l.disc(14, 33, 2.0, WOOD);
  });
  // The shot's flash and smoke at the muzzle.
  for (int k = 0; k < 6; ++k) {
    // Six rays fan from -0.6 to 0.65 radians. y grows downward, so the negative angles point up.
    double a = -0.6 + k * 0.25;
    c.line(40, 18, 40 + int(std::cos(a) * 12), 18 + int(std::sin(a) * 12), k % 2 ? FLAME : FLAME_HOT);
  }
  // Covers the point where the rays meet, so it has to follow them.
  c.disc(40, 18, 3.5, FLAME_HOT);
  // The puffs rise to the right and shrink from radius 3 to 1.8.
  for (int k = 0; k < 4; ++k) c.disc(46 + k * 2, 10 - k * 2, 3.0 - k * 0.4, Rgba::hex(0x8a8494));
}

void _zaomushuo(Canvas& c) {
  _wall(c);
  _outlined(c, [](Canvas& l) {
    // The jujube-wood lance: a long dark shaft with a heavy spiked head.
    _stroke(l, {2, 38}, {38, 12}, 1.6, Rgba::hex(0x6a2a1a), false);
    _part(l, {{36, 10}, {44, 6}, {54, 2}, {46, 12}, {40, 16}}, STEEL_BLADE, false);
    for (int k = 0; k < 3; ++k) l.set(40 + k * 4, 13 - k * 3, WHITE);
    for (int k = 0; k < 4; ++k) l.line(33 + k, 13 - k / 2, 30 + k, 19 + k % 2, CINNABAR);
  });
}

void _feishazoushi(Canvas& c) {
  _gradient(c, Rgba::hex(0x2a2230), Rgba::hex(0x6a5a48));
  // A whirlwind funnel of sand, narrow at the ground and flaring to the sky, stones flung out.
  const Rgba sand = Rgba::hex(0xc8a870), band = Rgba::hex(0x8a6a3e), lit = Rgba::hex(0xe8d0a0);
  for (int y = 2; y <= 37; ++y) {
    // u is 0 at the ground and 1 at the top, so the half-width grows from 2.5 to 22.5 while the
    // axis sways by up to 4 pixels. The 2.5 also keeps the division by half below away from zero.
    double u = (37 - y) / 35.0, half = 2.5 + u * u * 16 + u * 4, cx = 26 + std::sin(u * 3.2) * 4;
    for (int x = int(cx - half); x <= int(cx + half); ++x) {
      double t = (x - cx) / half;
      if (x < 0 || x >= W) continue;
      // Bands wound round the funnel, light on the left.
      double wind = std::sin(t * 2.2 + y * 0.55);
      Rgba col = wind > 0.55 ? band : t < -0.5 ? lit : sand;
      // Drops the pixels with a low threshold in the outer 15 percent, so the funnel's edge breaks
      // up into grains.
      if (std::abs(t) > 0.85 && bayer4(x, y) < 0.5) continue;
      c.set(x, y, col);
    }
  }
  for (int k = 0; k < 7; ++k) {
    double a = k * 0.9, x = 28 + std::cos(a) * (14 + k * 2), y = 8 + k * 4 + std::sin(a) * 3;
    _outlined(c, [&](Canvas& l) { _disc(l, x, y, 1.6 + hash01(k, 3, 17) * 1.4, Rgba::hex(0x7a7068), false); });
  }
  for (int k = 0; k < 40; ++k) c.set(int(hash01(k, 4, 17) * 56), int(hash01(k, 5, 17) * 40), Rgba::hex(0xd8c090));
}

void _tuanpai(Canvas& c) {
  _wall(c);
  _outlined(c, [](Canvas& l) {
    // A round shield painted with a beast's face.
    _disc(l, 28, 20, 17.0, Rgba::hex(0xb8862a), false);
    l.ring(28, 20, 13.5, 15.0, Rgba::hex(0x6a4a1a));
    l.disc(28, 21, 10.0, Rgba::hex(0x8a3a22));
    stamp(l, 21, 14, {"WW...WW", "WBW.WBW", "......."}, {{'W', WHITE}, {'B', BLACK_INK}});
    // The teeth alternate between rows 25 and 26, which makes a zigzag below the mouth line on row
    // 24.
    for (int x = 21; x <= 35; x += 2) l.set(x, 25, WHITE), l.set(x + 1, 26, WHITE);
    l.hline(20, 36, 24, BLACK_INK);
  });
}

void _biaoqiang(Canvas& c) {
  _dusk(c);
  // Javelins flung in a flight, their iron heads forward.
  for (int k = 0; k < 3; ++k) {
    int y = 10 + k * 9, x = 6 + k * 4;
    _outlined(c, [&](Canvas& l) {
      // The double conversions and the .0 literals are needed: brace initialisation of a Point
      // does not accept an int variable where a double is expected.
      _stroke(l, {double(x), y + 6.0}, {x + 34.0, double(y)}, 0.9, WOOD_LIGHT, false);
      // The third javelin starts at x = 14, so its point at 58 lies beyond the card and is
      // clipped.
      _part(l, {{x + 44.0, y - 2.0}, {x + 33.0, y - 3.5}, {x + 34.0, y + 2.5}}, STEEL_BLADE, false);
    });
    for (int t = 1; t <= 3; ++t) c.set(x - t * 3, y + 6 + t / 2, Rgba::hex(0x9aa0b4));
  }
}

void _baiyangshu(Canvas& c) {
  _dusk(c);
  _gradient(c, Rgba::hex(0x4a4a3a), Rgba::hex(0x2e3024), 28, H);
  // A white poplar at the fork of the lanes: turn where it stands.
  c.fill_rect(26, 8, 4, 24, Rgba::hex(0xd8d4c8));
  for (int y = 10; y < 30; y += 4) c.hline(26, 29, y, Rgba::hex(0x6a6a64));
  for (int k = 0; k < 30; ++k) {
    // The square root spreads the leaf clusters evenly over the crown; the plain hash as a radius
    // would crowd them at the centre.
    double a = hash01(k, 1, 18) * 2 * M_PI, r = std::sqrt(hash01(k, 2, 18)) * 10;
    c.disc(28 + std::cos(a) * r, 9 + std::sin(a) * r * 1.2, 2.2, k % 3 ? Rgba::hex(0x8aa87a) : Rgba::hex(0xc8d8b0));
  }
  c.line(28, 32, 4, 39, Rgba::hex(0x8a7a5a)), c.line(28, 32, 52, 39, Rgba::hex(0x8a7a5a));
  c.line(29, 32, 54, 37, Rgba::hex(0x8a7a5a));
  c.polygon({{46, 30}, {52, 33}, {46, 36}}, GOLD);
}

void _goulianqiang(Canvas& c) {
  _wall(c);
  _outlined(c, [](Canvas& l) {
    _stroke(l, {2, 38}, {34, 14}, 1.3, WOOD_SHAFT, false);
    _blade_diag(l, {34, 14}, {52, 2}, 2.4, STEEL_BLADE);
    // The sickle hook curving back from the head.
    for (int k = 0; k < 14; ++k) {
      // The angle goes through half a turn, so the hook leaves (38, 15), swings out to column 46
      // and returns at (38, 25). The iron column one pixel to the right thickens it.
      double a = k / 13.0 * M_PI;
      l.set(int(38 + std::sin(a) * 8), int(14 + std::cos(a) * -5 + 6), STEEL_BLADE);
      l.set(int(39 + std::sin(a) * 8), int(14 + std::cos(a) * -5 + 6), IRON);
    }
    for (int k = 0; k < 4; ++k) l.line(31 + k, 15 - k / 2, 28 + k, 21 + k % 2, CINNABAR);
  });
}

void _gangcha(Canvas& c) {
  _wall(c);
  _outlined(c, [](Canvas& l) {
    _stroke(l, {4, 38}, {32, 16}, 1.4, Rgba::hex(0x4a4e58), false);
    // The steel hunting fork: three tines on a crossbar.
    _stroke(l, {28, 12}, {38, 22}, 1.2, IRON, false);
    for (int k = 0; k < 3; ++k) {
      // The tines stand on the crossbar's diagonal, at (29, 13), (33.5, 17.5) and (38, 22). Each
      // tip has the same offset from its base, which keeps them parallel.
      Point base{29.0 + k * 4.5, 13.0 + k * 4.5};
      _blade_diag(l, base, {base.x + 14, base.y - 12}, 1.4, STEEL_BLADE);
    }
  });
}

void _wogong(Canvas& c) {
  _night_field(c);
  // A trap bow staked in the grass, its arrow poisoned green, the trip line across the path.
  _outlined(c, [](Canvas& l) {
    for (int y = 8; y <= 34; ++y) {
      // u is -1 and 1 at the ends of the bow, so they stand at column 20 and meet the upright
      // string there, while the middle lies at column 14.
      double u = (y - 21) / 13.0;
      l.fill_rect(14 + int(u * u * 6), y, 2, 1, WOOD);
    }
    l.line(20, 8, 20, 34, Rgba::hex(0xe8e0d0));
    l.line(20, 21, 46, 21, WOOD_LIGHT);
    l.polygon({{50, 21}, {45, 18}, {45, 24}}, Rgba::hex(0x6ae04a));
    l.fill_rect(10, 30, 3, 9, WOOD_DARK), l.fill_rect(22, 30, 3, 9, WOOD_DARK);
  });
  c.line(24, 36, 54, 33, Rgba::hex(0xd8c890));
  // The grass comes last, so the feet of the stakes disappear in it.
  for (int x = 0; x < W; x += 3) c.line(x, H - 1, x + 1, H - 5 - int(hash01(x, 0, 19) * 4), Rgba::hex(0x3a6a3a));
}

struct Recipe {
  // Also the file name of the picture, without folder and extension, so each id has to be unique
  // for the cards not to share a path.
  const char* id;
  // A plain function pointer: the painter gets nothing but the canvas, so variants such as the two
  // maces need a small wrapper that fixes their arguments.
  void (*paint)(Canvas&);
};

// The only link between a painter and its picture: one that is not listed here is never drawn. The
// order is also the order of the list returned by card_art.
const Recipe RECIPES[] = {
    {"huogong", _huogong},
    {"zifu", _zifu},
    {"leigu", _leigu},
    {"mengyao", _mengyao},
    {"yuwang", _yuwang},
    {"danshutiequan", _danshu},
    {"wuleifa", _wulei},
    {"feishi", _feishi},
    {"touji", _touji},
    {"zhenfa", _zhenfa},
    {"jiebiao", _jiebiao},
    {"qimen", _qimen},
    {"jiu", _jiu},
    {"jinchuangyao", _jinchuang},
    {"qingfengsan", _qingfeng},
    {"ganliang", _ganliang},
    {"niurou", _niurou},
    {"pudao", _pudao},
    {"pijia", _pijia},
    {"qingzongma", _qingzong},
    {"jiedao", _jiedao},
    {"chanzhang", _chanzhang},
    {"shemao", _shemao},
    {"baodao", _baodao},
    {"shengong", _shengong},
    {"banfu", _banfu},
    {"tieqiao", _tieqiao},
    {"nu", _nu},
    {"jiama", _jiama},
    {"yanlingjia", _yanling},
    {"tiekuijia", _tiekui},
    {"maifu", _maifu},
    {"banmasuo", _banma},
    {"shuizhan", _shuizhan},
    {"taosuo", _taosuo},
    {"tianshu", _tianshu},
    {"shengchengang", _shengchen},
    {"xingqi", _xingqi},
    {"goulianqiangpu", _goulian},
    {"jishiyu", _jishiyu},
    {"langyabang", _langyabang},
    {"sangmenjian", _sangmenjian},
    {"sanjiandao", _sanjiandao},
    {"hongtianpao", _hongtianpao},
    {"zaomushuo", _zaomushuo},
    {"shuangbian", _shuangbian},
    {"feishazoushi", _feishazoushi},
    {"tuanpai", _tuanpai},
    {"biaoqiang", _biaoqiang},
    {"baiyangshu", _baiyangshu},
    {"gangbian", _gangbian},
    {"goulianqiang", _goulianqiang},
    {"gangcha", _gangcha},
    {"wogong", _wogong},
};

}  // namespace

std::vector<Artwork> card_art() {
  std::vector<Artwork> out;
  for (const Recipe& r : RECIPES) {
    // A new canvas for each card keeps anything from carrying over. The painters cover it fully
    // with their ground first, so the finished card has no clear pixels.
    Canvas c(W, H);
    r.paint(c);
    out.push_back({std::string("assets/art/cards/") + r.id + ".png", c});
  }
  return out;
}

}  // namespace artgen
