// Portraits, 64 x 64 on a clear ground: the head stands with its eyes on row 22 between
// columns 31 and 32, so the face with its brows and headwear lies inside every face crop the
// screens cut (x 10 to 54, rows 1 to 45). Below it the bust in its dress; beside it, where
// the crops still show it, what the person carries. Troops and camp guards are three people of
// one look, the nearest in the middle. Every portrait gets a dark outline round its shape.
#include <algorithm>
#include <cmath>

#include "cel.h"
#include "noise.h"
#include "palette.h"
#include "people.h"

namespace artgen {

namespace {

using namespace pal;

constexpr Rgba OUTLINE = Rgba::hex(0x221a1e);

// The torso's geometry, shared by the fill, the neck and the dress. It holds a reference to the
// canvas, so it must not outlive it. The rows top and bottom both belong to the torso. The body's
// axis lies between columns ox and ox + 1, which is why spans run from ox + 1 - n to ox + n and
// distances are often taken from ox + 0.5.
struct Body {
  Canvas& c;
  int ox;   // the head's middle column, as for the head
  int top;  // the row where the shoulders start (the base of the neck)
  int bottom;
  int reach;  // the half-width of the shoulders
};

// Half-width of the torso at row y: 6 at the neck, widening along a square-root curve to the full
// reach nine rows down, then constant. With a reach of 26, the row 4 below the top gives u = 0.44,
// root 0.67, so 19 columns; from row 9 on it is 26. The clamp also keeps rows above the top at 6.
int _half(const Body& b, int y) {
  double u = std::clamp((y - b.top) / 9.0, 0.0, 1.0);
  return int(std::lround(6 + (b.reach - 6) * std::sqrt(u)));
}

// Tests the same span that _fill_torso paints, so patterns that loop over a fixed box can be
// clipped to the shoulders' curve. With ox 31 and a half-width of 26 it accepts columns 6 to 57.
bool _in_torso(const Body& b, int x, int y) {
  if (y < b.top || y > b.bottom) return false;
  int hw = _half(b, y);
  return x >= b.ox + 1 - hw && x <= b.ox + hw;
}

// Fills the torso with a cel-shaded colour; `pick` may choose another ramp per pixel.
template <typename Pick>
void _fill_torso(const Body& b, Pick pick) {
  // The tests below run from weakest to strongest, a later one replacing an earlier. The right
  // edge falls to shade over three columns with the last one deep; the left edge is shaded over
  // two columns, but only from the fifth row down, so that the shoulder there stays lit.
  for (int y = b.top; y <= b.bottom; ++y) {
    int hw = _half(b, y);
    for (int x = b.ox + 1 - hw; x <= b.ox + hw; ++x) {
      int from_left = x - (b.ox + 1 - hw), from_right = b.ox + hw - x;
      const Ramp& r = pick(x, y);
      Rgba col = r.base;
      if (from_right <= 2) col = r.shade;
      if (from_right == 0) col = r.deep;
      if (from_left <= 1 && y > b.top + 3) col = r.shade;
      // The lit band grows deeper away from the neck: three rows at the middle column, five rows
      // 16 columns out. It leaves out the edge columns so that their shading survives.
      if (y - b.top <= 2 + std::abs(x - b.ox) / 8 && from_left > 2 && from_right > 3)
        col = r.light;  // lit shoulder tops
      b.c.set(x, y, col);
    }
  }
}

void _neck(const Body& b, const Ramp& s, int chin_y) {
  // Rows down to one below the chin are deep throughout, as the shadow of the head. The neck runs
  // two rows into the torso, leaving no gap; _dress is called later and its fill covers those rows
  // again.
  for (int y = chin_y - 2; y <= b.top + 2; ++y)
    for (int x = b.ox - 3; x <= b.ox + 4; ++x) {
      Rgba col = x >= b.ox + 3 ? s.deep : x >= b.ox + 2 ? s.shade : s.base;
      if (y <= chin_y + 1) col = s.deep;
      b.c.set(x, y, col);
    }
}

// Traces a wavy body, a little over one sine wave, that moves 14 columns towards dir and sinks 6
// rows. The length does not stretch it: len is the number of points sampled along that same path,
// so a smaller len gives a sparser line. The two pixels set last lie behind the start, on the side
// away from dir.
void _tattoo_dragon(Canvas& c, int x0, int y0, int len, int dir) {
  const Rgba ink = Rgba::hex(0x34508e), dark = Rgba::hex(0x22305a);
  for (int k = 0; k < len; ++k) {
    double u = k / double(len);
    int x = x0 + dir * int(std::lround(u * 14)), y = y0 + int(std::lround(std::sin(u * 7.0) * 3 + u * 6));
    c.set(x, y, ink);
    if (k % 3 == 0) c.set(x, y - 1, dark);
  }
  c.set(x0 - dir, y0 - 1, dark), c.set(x0 - dir * 2, y0, ink);
}

// Paints the bust from the shoulders down, over the neck. Every case first fills the torso with
// _fill_torso and then sets details on top, so the fill has to stay first. Positions are counted
// from ox and top, which lets the same code serve the single portrait and the smaller figures of a
// group.
void _dress(const Body& b, const Look& l, const Ramp& s) {
  const Ramp cloth = ramp_of(l.cloth), trim = ramp_of(l.trim);
  const int ox = b.ox, top = b.top;
  Canvas& c = b.c;
  switch (l.dress) {
    case Dress::Robe:
    case Dress::Lady:
    case Dress::Tabard: {
      _fill_torso(b, [&](int, int) -> const Ramp& { return cloth; });
      // Crossed collar, the left over the right: the under-robe shows in the V.
      const Ramp inner = ramp_of(l.dress == Dress::Lady ? mix(l.trim, SLIP, 0.5) : SLIP);
      // The two edges of the collar close in on each other row by row. At the top lx is ox - 4 and
      // rx is ox + 5; ten rows down both are ox + 1; from row 12 rx has passed lx and the inner
      // loop draws nothing more. The right-hand band stops after row 12 as well, while the left
      // one runs on to the bottom as the robe's edge.
      for (int y = top; y <= b.bottom; ++y) {
        int lx = ox - 4 + (y - top) * 12 / 24, rx = ox + 5 - (y - top) * 5 / 12;
        for (int x = rx; x >= lx && x >= ox - 4; --x) {
          if (y - top > 14) break;
          c.set(x, y, x == rx ? inner.shade : inner.base);
        }
        for (int t = 0; t < 3; ++t) c.set(lx + t, y, t == 0 ? trim.light : t == 2 ? trim.shade : trim.base);
        if (y - top <= 12) c.set(rx + 1, y, trim.base), c.set(rx + 2, y, trim.shade);
      }
      // Seams of the sleeves.
      for (int y = top + 8; y <= b.bottom; ++y)
        c.set(ox - 15 - (y - top) / 6, y, cloth.shade), c.set(ox + 16 + (y - top) / 6, y, cloth.deep);
      if (l.dress == Dress::Tabard) {
        for (int y = top + 1; y <= b.bottom; ++y)
          for (int x = ox - 11; x <= ox + 12; ++x) {
            // Leaves ten columns open in the rows above top + 6, so the crossed collar drawn
            // before stays visible. The edge test then gives that opening a shaded lower rim.
            if (std::abs(x - ox - 0.5) < 5 && y < top + 6) continue;
            bool edge = x == ox - 11 || x == ox + 12 || (std::abs(x - ox - 0.5) < 6 && y == top + 6);
            c.set(x, y, edge ? trim.shade : x > ox + 8 ? trim.shade : trim.base);
          }
      }
      break;
    }
    case Dress::Noble:
    case Dress::Official: {
      _fill_torso(b, [&](int, int) -> const Ramp& { return cloth; });
      // The pattern is set only where the pixel is still plain base cloth, so it stays off the
      // shaded sides and the lit shoulders. Rows are 6 apart, so y / 6 changes by one each time
      // and alternate rows shift by 3 columns, giving a staggered repeat.
      if (l.dress == Dress::Noble)
        for (int y = top + 7; y <= b.bottom; y += 6)
          for (int x = ox - 26 + (y / 6 % 2) * 3; x <= ox + 27; x += 6)
            if (_in_torso(b, x, y) && c.at(x, y) == cloth.base)
              c.set(x, y, cloth.light), c.set(x + 1, y + 1, trim.base);
      // A round collar with the white under-collar showing.
      for (int x = ox - 7; x <= ox + 8; ++x) {
        // The collar is the lower half of an ellipse, 16 columns wide and 5 rows deep. Near the
        // middle u is almost 0, so the trim lies on rows top + 5 and top + 6 and the under-collar
        // fills from top - 1 to top + 4, its last row darker. At both ends u is 1 or -1; the max
        // keeps a rounding error there from reaching the square root as a negative number.
        double u = (x - ox - 0.5) / 7.5;
        int y = top + int(std::lround(5 * std::sqrt(std::max(0.0, 1 - u * u))));
        c.set(x, y, trim.base), c.set(x, y + 1, trim.shade);
        for (int k = top - 1; k < y; ++k) c.set(x, k, k == y - 1 ? Rgba::hex(0xd8d0bc) : SLIP);
      }
      if (l.dress == Dress::Official)
        for (int y = top + 10; y <= b.bottom; ++y) c.set(ox - 8 + (y - top) / 5, y, cloth.shade);
      break;
    }
    case Dress::Armour: {
      const Ramp metal = ramp_of(l.cloth);
      _fill_torso(b, [&](int, int) -> const Ramp& { return metal; });
      // Lamellae: rows of small plates, each lit along its top.
      for (int y = top + 4; y <= b.bottom; ++y)
        for (int x = ox - 26; x <= ox + 27; ++x) {
          if (!_in_torso(b, x, y)) continue;
          // Plates repeat every 3 rows and 4 columns, and odd rows of plates shift by 2 columns so
          // that the upright seams alternate. With top at 40, row 44 is lit, 45 plain and 46 a
          // seam. The highlight stops at ox + 18 to leave the far side in shadow.
          int row = (y - top - 4) / 3, col = (x + (row % 2) * 2) / 4;
          bool seam_v = (x + (row % 2) * 2) % 4 == 0, seam_h = (y - top - 4) % 3 == 2;
          (void)col;
          if (seam_h || seam_v)
            c.set(x, y, metal.shade);
          else if ((y - top - 4) % 3 == 0 && x < ox + 18)
            c.set(x, y, metal.light);
        }
      // Shoulder guards.
      for (int side = -1; side <= 1; side += 2) {
        // Each guard is an ellipse 19 columns from the axis, radius 9 across and 7.5 down because
        // of the factor 1.2. It is cut off flat five rows under its centre, where the last row
        // becomes a hem in the trim colour. It is not clipped to the torso, so it may stand out
        // beyond the shoulder.
        double cx = ox + 0.5 + side * 19, cy = top + 7;
        for (int y = top; y <= top + 14; ++y)
          for (int x = int(cx) - 10; x <= int(cx) + 10; ++x) {
            double d = std::hypot(x + 0.5 - cx, (y + 0.5 - cy) * 1.2);
            if (d > 9 || y > cy + 5) continue;
            Rgba col = d > 8 ? metal.deep : (x < cx && y < cy) ? metal.light : metal.base;
            if (side > 0 && x > cx + 4) col = metal.shade;
            if (y == int(cy + 5)) col = trim.base;
            c.set(x, y, col);
          }
      }
      // The chest mirror.
      c.disc(ox + 1, top + 14, 4.5, trim.base);
      c.disc(ox + 1, top + 14, 3.2, metal.light);
      c.disc(ox + 0.5, top + 13.5, 1.4, WHITE);
      // A neck guard.
      for (int x = ox - 6; x <= ox + 7; ++x) c.set(x, top, trim.shade), c.set(x, top + 1, trim.base);
      break;
    }
    case Dress::Monk: {
      // The kasaya over the left shoulder and across the chest; the right shoulder bare.
      _fill_torso(b, [&](int x, int y) -> const Ramp& { return x - ox > 4 + (y - top) * 8 / 10 ? s : cloth; });
      for (int y = top; y <= b.bottom; ++y) {
        int edge = ox + 5 + (y - top) * 8 / 10;
        if (_in_torso(b, edge, y)) c.set(edge, y, trim.base), c.set(edge - 1, y, trim.shade);
      }
      // Patchwork seams of the robe.
      for (int y = top + 6; y <= b.bottom; y += 7)
        for (int x = ox - 26; x <= ox + 27; ++x)
          if (_in_torso(b, x, y) && x < ox + 3 + (y - top) * 8 / 10) c.set(x, y, trim.shade);
      for (int x = ox - 20; x <= ox; x += 9)
        for (int y = top + 4; y <= b.bottom; ++y)
          if (_in_torso(b, x, y)) c.set(x, y, trim.shade);
      // Both flowers are placed to the right of the robe's border at their rows, which puts them
      // on the bare skin.
      if (l.mark == Mark::Flowers) {
        const std::vector<Key> k{{'B', Rgba::hex(0x3a5aa0)}, {'R', Rgba::hex(0xb83040)}, {'G', Rgba::hex(0x3a7a5a)}};
        stamp(c, ox + 14, top + 5, {".B.", "BRB", ".B.", "..G"}, k);
        stamp(c, ox + 20, top + 11, {".B.", "BRB", ".BG"}, k);
      }
      break;
    }
    case Dress::TigerSkin:
    case Dress::Apron: {
      // Bare shoulders and arms; a tiger-skin vest, or a smith's leather apron on its straps.
      _fill_torso(b, [&](int, int) -> const Ramp& { return s; });
      const bool tiger = l.dress == Dress::TigerSkin;
      const Ramp hide = ramp_of(tiger ? Rgba::hex(0xc8862a) : l.cloth);
      // The vest covers 30 columns and starts just under the shoulders. The apron covers 16 and
      // starts 8 rows down; the straps further on fill exactly those rows above it.
      const int half = tiger ? 15 : 8, from = tiger ? top + 2 : top + 8;
      for (int y = from; y <= b.bottom; ++y)
        for (int x = ox + 1 - half; x <= ox + half; ++x) {
          if (!_in_torso(b, x, y)) continue;
          Rgba col = x > ox + half - 3 ? hide.shade : x < ox + 4 - half ? hide.light : hide.base;
          // The sum makes slanting stripes, two values out of every eleven being ink. The five
          // middle columns are left without stripes.
          if (tiger && (x * 2 + y * 3) % 11 < 2 && std::abs(x - ox) > 2) col = BLACK_INK;
          if (!tiger && (x == ox + 1 - half || x == ox + half)) col = hide.deep;
          c.set(x, y, col);
        }
      if (!tiger)
        for (int y = top; y < from; ++y)
          c.set(ox - 7 + (y - top) / 3, y, hide.deep), c.set(ox + 8 - (y - top) / 3, y, hide.deep);
      break;
    }
    case Dress::RainCape: {
      // A straw rain cape over the shoulders, hanging in strands.
      _fill_torso(b, [&](int, int) -> const Ramp& { return cloth; });
      // Columns go in steps of 2, so x & 2 alternates between 0 and 2 and neighbouring strands
      // start at different heights. Each strand repeats one shaded, one deep and one untouched
      // pixel.
      for (int x = ox - 26; x <= ox + 27; x += 2)
        for (int y = top + 2 + (x & 2); y <= b.bottom; y += 3)
          if (_in_torso(b, x, y)) c.set(x, y, cloth.shade), c.set(x, y + 1, cloth.deep);
      break;
    }
    case Dress::Bare:
    case Dress::Jacket: {
      // With a jacket, the skin shows from ox - 6 to ox + 7. The cloth therefore begins at ox - 7
      // and ox + 8, the two columns that get the trim further down. The bare figure takes the skin
      // ramp throughout.
      _fill_torso(b, [&](int x, int) -> const Ramp& {
        return l.dress == Dress::Jacket && std::abs(x - ox - 0.5) > 7 ? cloth : s;
      });
      // Chest and collarbones.
      for (int x = ox - 12; x <= ox + 13; ++x) {
        double u = (x - ox - 0.5) / 12.5;
        int y = top + 13 + int(std::lround(u * u * 3));
        // The chest line is set only on lit or plain skin, so it does not run over the jacket or
        // the shaded sides. It lies at top + 13 in the middle and three rows lower at its ends.
        if (c.at(x, y) == s.base || c.at(x, y) == s.light) c.set(x, y, s.shade);
      }
      for (int x = ox - 9; x <= ox + 10; ++x)
        if (std::abs(x - ox - 0.5) > 2) c.set(x, top + 3 + std::abs(x - ox) / 5, s.shade);
      for (int y = top + 15; y <= b.bottom; ++y) c.set(ox + 1, y, s.shade);
      if (l.dress == Dress::Jacket)
        for (int y = top; y <= b.bottom; ++y) c.set(ox - 7, y, trim.base), c.set(ox + 8, y, trim.shade);
      if (l.mark == Mark::Dragons) {
        _tattoo_dragon(c, ox - 16, top + 8, 26, 1);
        _tattoo_dragon(c, ox + 17, top + 14, 22, -1);
        _tattoo_dragon(c, ox - 6, top + 18, 18, 1);
      }
      if (l.mark == Mark::Panther) {
        const Rgba ink = Rgba::hex(0x34508e);
        // Nine marks of three pixels each, spread over the chest. The inputs are the loop counter
        // and constants only; the second argument, 0 or 1, keeps the draw for the column apart
        // from the one for the row.
        for (int k = 0; k < 9; ++k) {
          int x = ox - 6 + int(hash01(k, 0, 41) * 13), y = top + 7 + int(hash01(k, 1, 41) * 12);
          c.set(x, y, ink), c.set(x + 1, y, ink), c.set(x, y + 1, ink);
        }
      }
      if (l.mark == Mark::Flowers) {
        const std::vector<Key> k{{'B', Rgba::hex(0x3a5aa0)}, {'R', Rgba::hex(0xb83040)}};
        stamp(c, ox - 20, top + 9, {".B.", "BRB", ".B."}, k);
        stamp(c, ox + 18, top + 12, {".B.", "BRB", ".B."}, k);
      }
      break;
    }
  }
}

void _beads(Canvas& c, int ox, int top, Rgba bead) {
  const Ramp r = ramp_of(bead);
  // Eleven beads hang along half an ellipse. The angle runs from 0 to half a turn, so the string
  // starts 11 columns left of the axis at top - 1, reaches top + 14 at the sixth bead and rises
  // again on the right. Each bead is a deep disc, a smaller base disc inside it as the body, and
  // one light pixel.
  for (int k = 0; k <= 10; ++k) {
    double a = M_PI * k / 10.0;
    double x = ox + 0.5 - std::cos(a) * 11, y = top - 1 + std::sin(a) * 15;
    c.disc(x, y, 1.9, r.deep);
    c.disc(x, y, 1.4, r.base);
    c.set(int(x - 0.5), int(y - 0.5), r.light);
  }
}

// A pole from (x0, y0) to (x1, y1), two pixels thick, lit on its left.
void _pole(Canvas& c, double x0, double y0, double x1, double y1, Rgba wood) {
  const Ramp r = ramp_of(wood);
  // One step more than the longer axis, so a step moves less than a pixel and the pole has no
  // gaps. It is also at least 1, which keeps the division below valid when both ends coincide.
  // floor is used rather than a plain cast so that coordinates left of or above the canvas round
  // the same way as those inside.
  int steps = int(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
  for (int k = 0; k <= steps; ++k) {
    double u = k / double(steps);
    int x = int(std::floor(x0 + (x1 - x0) * u)), y = int(std::floor(y0 + (y1 - y0) * u));
    c.set(x, y, r.light), c.set(x + 1, y, r.shade);
  }
}

void _blade(Canvas& c, const std::vector<Point>& outline, Rgba steel) {
  const Ramp r = ramp_of(steel);
  // The shape goes on an empty layer first, so its edges are found against clear pixels and not
  // against whatever is already on the canvas. Other solid parts such as hammer heads, an oar and
  // buckets use this too, with their own colour in place of steel.
  Canvas layer(c.width(), c.height());
  layer.polygon(outline, r.base);
  for (int y = 0; y < layer.height(); ++y)
    for (int x = 0; x < layer.width(); ++x) {
      if (layer.at(x, y).a == 0) continue;
      // At the borders this asks for columns -1 and width, so it relies on at() accepting them.
      // The left side is tested first: a row one pixel wide comes out light.
      bool edge_left = layer.at(x - 1, y).a == 0, edge_right = layer.at(x + 1, y).a == 0;
      c.set(x, y, edge_left ? r.light : edge_right ? r.shade : r.base);
    }
}

// What a person carries, drawn behind the bust (back) or before it.
// A round shield painted with a beast's face, before the chest at the viewer's left.
void _round_shield(Canvas& c) {
  // The discs go from large to small, each leaving a ring of the one before: radius 13, then 11.5,
  // then 8. The position is fixed on the canvas and does not follow the head.
  c.disc(16, 50, 13.0, Rgba::hex(0x5a3a22));
  c.disc(16, 50, 11.5, Rgba::hex(0xb8862a));
  c.disc(16, 50, 8.0, Rgba::hex(0x8a3a22));
  c.set(12, 47, WHITE), c.set(20, 47, WHITE), c.set(12, 48, BLACK_INK), c.set(20, 48, BLACK_INK);
  for (int x = 11; x <= 21; x += 2) c.set(x, 54, WHITE), c.set(x + 1, 55, WHITE);
}

// Called twice for a portrait, with back true before the person is drawn and false afterwards.
// Each prop paints in just one of the two calls and leaves the other without drawing, so a new
// case has to choose its layer. Coordinates are absolute, fitted to a 64 x 64 canvas with the head
// where portrait() puts it; a group instead draws on a separate canvas and shifts that.
void _prop(Canvas& c, const Look& l, bool back) {
  const Rgba wood = WOOD, iron = Rgba::hex(0x8a92a0), steel = Rgba::hex(0xc4ccd6);
  switch (l.prop) {
    case Prop::MonkStaff:
      if (!back) break;
      _pole(c, 10, 63, 12, 10, Rgba::hex(0x6a6a74));
      // The crescent blade, horns up, and two rings.
      for (int y = 2; y <= 11; ++y)
        for (int x = 4; x <= 21; ++x) {
          // Keeps the pixels between radius 5 and 8.5 around a point near the top of the canvas.
          // As rows above 3 are left out, only the lower part of the ring remains, which makes the
          // horns point up.
          double d = std::hypot(x + 0.5 - 12.5, (y + 0.5 - 2.0) * 1.1);
          if (d <= 8.5 && d >= 5.0 && y >= 3) c.set(x, y, x < 12 ? steel : iron);
        }
      c.ring(8, 14, 1.2, 2.4, GILT);
      c.ring(17, 14, 1.2, 2.4, GILT);
      break;
    case Prop::Cudgel:
      if (back) _pole(c, 51, 63, 51, 3, WOOD_LIGHT), c.hline(51, 52, 10, WOOD_DARK), c.hline(51, 52, 11, WOOD_DARK);
      break;
    case Prop::Axes:
      if (!back) break;
      for (int side = -1; side <= 1; side += 2) {
        double hx = side < 0 ? 15 : 48;
        _pole(c, hx, 63, hx + side * 1.0, 22, WOOD_DARK);
        // The pole is two pixels wide, hx and hx + 1, so the head starts at hx - 1 on the left
        // side and hx + 2 on the right. The remaining corners are mirrored by side.
        double out = side < 0 ? hx - 1 : hx + 2;
        _blade(c,
               {{out, 20},
                {out + side * 8.0, 14},
                {out + side * 11.0, 22},
                {out + side * 11.0, 32},
                {out + side * 8.0, 38},
                {out, 31}},
               steel);
      }
      break;
    case Prop::Fan:
      if (back) break;
      _pole(c, 47, 46, 42, 63, WOOD_DARK);
      for (int y = 26; y <= 48; ++y)
        for (int x = 40; x <= 60; ++x) {
          double u = (x + 0.5 - 50) / 8.5, v = (y + 0.5 - 36) / 11.0;
          if (u * u + v * v > 1) continue;
          // The angle is taken from the foot of the leaf, not its centre, so equal slices of it
          // spread out from the handle as veins. One vein comes every seventh of a radian and
          // takes 18 hundredths of that interval.
          double ang = std::atan2(y + 0.5 - 47, x + 0.5 - 50);
          bool vein = std::fmod(ang * 7 + 20, 1.0) < 0.18;
          c.set(x, y, vein ? Rgba::hex(0xbcb4a4) : (u < 0 ? Rgba::hex(0xfaf6ec) : Rgba::hex(0xe0d8c8)));
        }
      c.hline(47, 50, 46, GILT), c.hline(47, 50, 47, GILT_DARK);
      break;
    case Prop::Bow:
      if (back) {
        for (int y = 1; y <= 62; ++y) {
          // The stave bulges to the right by a half sine wave: column 52 at rows 1 and 62, column
          // 60 midway. The string joins the two ends in a straight line. The three arrows stand at
          // the other shoulder.
          double u = (y - 1) / 61.0;
          int x = 52 + int(std::lround(std::sin(u * M_PI) * 8));
          c.set(x, y, WOOD), c.set(x + 1, y, WOOD_DARK);
        }
        c.line(52, 1, 52, 62, Rgba::hex(0xe8e0d0));
        for (int k = 0; k < 3; ++k) {
          int x = 12 + k * 3;
          c.line(x, 40, x - 2, 28 - k, WOOD_LIGHT);
          c.set(x - 2, 27 - k, WHITE), c.set(x - 3, 28 - k, CINNABAR), c.set(x - 1, 28 - k, CINNABAR);
        }
      }
      break;
    case Prop::Spear:
    case Prop::SerpentSpear:
    case Prop::Fork:
    case Prop::Pitchfork:
      if (!back) break;
      // The four weapons share this shaft and differ only in the head put on it below.
      _pole(c, 52, 63, 52, 13, wood);
      if (l.prop == Prop::Spear) {
        _blade(c, {{52.5, 1}, {56, 9}, {52.5, 15}, {50, 9}}, steel);
        for (int y = 15; y <= 19; ++y) c.hline(50 - (y - 15) / 2, 55 + (y - 15) / 2, y, (y & 1) ? CINNABAR : LACQUER);
      } else if (l.prop == Prop::SerpentSpear) {
        for (int y = 1; y <= 16; ++y) {
          // The blade winds about the shaft with a period of about seven rows, so its 16 rows show
          // a little over two waves.
          int x = 52 + int(std::lround(std::sin(y * 0.9) * 2));
          c.set(x, y, steel), c.set(x + 1, y, iron);
          if (y < 3) c.set(x, y, WHITE);
        }
        for (int y = 16; y <= 20; ++y) c.hline(50, 55, y, (y & 1) ? CINNABAR : LACQUER);
      } else {
        int tines = l.prop == Prop::Fork ? 3 : 3;
        c.hline(47, 58, 14, iron);
        // The tines stand at columns 47, 53 and 57. The middle one is moved one column to sit on
        // the shaft and starts two rows higher than the others. The fork, unlike the pitchfork,
        // also gets a barb beside each tine, one row below its tip.
        for (int k = 0; k < tines; ++k) c.vline(47 + k * 5 + (k == 1 ? 1 : 0), 3 + (k == 1 ? -1 : 1), 13, steel);
        if (l.prop == Prop::Fork)
          for (int k = 0; k < 3; ++k) c.set(46 + k * 5 + (k == 1 ? 1 : 0), 4 + (k == 1 ? -1 : 1), steel);
      }
      break;
    case Prop::Blade:
      if (!back) break;
      _pole(c, 53, 63, 53, 18, wood);
      _blade(c, {{53, 1}, {58, 4}, {61, 12}, {60, 21}, {53, 22}}, steel);
      c.hline(50, 57, 22, GILT), c.hline(50, 57, 23, GILT_DARK);
      break;
    case Prop::GoldenAxe:
      if (!back) break;
      _pole(c, 53, 63, 53, 8, WOOD_DARK);
      _blade(c, {{54, 6}, {61, 2}, {63, 12}, {61, 22}, {54, 17}}, GILT);
      _blade(c, {{52, 8}, {47, 10}, {47, 15}, {52, 14}}, GILT_LIGHT);
      _blade(c, {{52.5, 0}, {54.5, 6}, {51, 6}}, steel);
      break;
    case Prop::Sabre:
      if (back) break;
      _blade(c, {{51, 44}, {52, 8}, {54, 3}, {55, 9}, {54, 44}}, steel);
      c.hline(48, 57, 45, GILT), c.hline(48, 57, 46, GILT_DARK);
      _pole(c, 52, 47, 52, 55, LACQUER);
      break;
    case Prop::Sword:
      if (!back) break;
      _blade(c, {{44, 44}, {52, 9}, {54, 10}, {47, 45}}, steel);
      c.line(47, 36, 54, 38, GILT), c.line(47, 37, 54, 39, GILT_DARK);
      _pole(c, 52, 37, 54, 31, WOOD_DARK);
      c.disc(55, 30, 1.5, GILT);
      break;
    case Prop::Spade:
      if (!back) break;
      _pole(c, 12, 63, 13, 16, WOOD_LIGHT);
      _blade(c, {{8, 4}, {19, 4}, {19, 14}, {15, 17}, {12, 17}, {8, 14}}, iron);
      break;
    case Prop::Tablet:
      if (back) break;
      for (int y = 40; y <= 58; ++y)
        for (int x = 42; x <= 54; ++x) {
          bool edge = x == 42 || x == 54 || y == 40 || y == 58;
          c.set(x, y, edge ? Rgba::hex(0x2a2a30) : Rgba::hex(0x4a4e58));
        }
      for (int y = 43; y <= 55; y += 3) c.hline(45, 51, y, Rgba::hex(0xd8402f));
      c.hline(43, 53, 41, Rgba::hex(0x8a90a0));
      break;
    case Prop::Gourd:
      if (back) break;
      c.disc(51, 45, 5.5, Rgba::hex(0x6a4a1c));
      c.disc(51, 45, 4.8, Rgba::hex(0xc8903a));
      c.disc(51, 37, 3.6, Rgba::hex(0x6a4a1c));
      c.disc(51, 37, 2.9, Rgba::hex(0xc8903a));
      c.set(49, 43, Rgba::hex(0xf0c870)), c.set(50, 35, Rgba::hex(0xf0c870));
      c.hline(49, 53, 41, CINNABAR);
      c.vline(51, 31, 33, WOOD_DARK);
      break;
    case Prop::Rooster:
      if (back) break;
      c.disc(51, 54, 9.0, Rgba::hex(0x8a3a1c));
      c.disc(50, 53, 7.5, Rgba::hex(0xc86a2a));
      for (int k = 0; k < 5; ++k) c.line(44 + k * 2, 50 + k, 46 + k * 3, 58, Rgba::hex(0x2a5a4a));
      c.disc(50, 41, 3.6, Rgba::hex(0xc86a2a));
      c.set(49, 40, BLACK_INK);
      stamp(c, 48, 35, {".R.R", "RRRR"}, {{'R', Rgba::hex(0xe0303a)}});
      stamp(c, 45, 41, {"YY."}, {{'Y', GILT}});
      c.set(50, 45, Rgba::hex(0xe0303a));
      break;
    case Prop::Oar:
      if (!back) break;
      _pole(c, 53, 63, 53, 20, WOOD_LIGHT);
      _blade(c, {{50, 2}, {57, 2}, {57, 18}, {53, 22}, {50, 18}}, WOOD);
      break;
    case Prop::Stone:
      if (back) break;
      // The raised forearm belongs to the prop, so it is painted here, over the bust, from the
      // person's own skin ramp to match the face.
      c.fill_rect(46, 33, 8, 10, skin_ramp(l.skin).base);
      c.fill_rect(52, 33, 2, 10, skin_ramp(l.skin).shade);
      c.disc(50, 29, 4.2, Rgba::hex(0x6a6a70));
      c.disc(49.5, 28.5, 3.4, Rgba::hex(0x9a9aa2));
      c.set(48, 27, Rgba::hex(0xd0d0d8));
      break;
    case Prop::Lasso:
      if (back) break;
      // Three coils, each one row lower and one pixel wider than the last and drawn over it, in
      // alternating reds.
      for (int k = 0; k < 3; ++k)
        c.ring(15, 51 + k, 5.0 + k, 6.2 + k, k % 2 ? Rgba::hex(0x9a1820) : Rgba::hex(0xe0303a));
      break;
    case Prop::Crossbow:
      if (back) break;
      _pole(c, 40, 60, 54, 40, WOOD);
      for (int x = 38; x <= 62; ++x) {
        // u runs from -1 to 1 over the bow's width. The middle lies on row 40 and the tips bend to
        // row 44, where the string is drawn.
        double u = (x - 50) / 12.0;
        c.set(x, 40 + int(std::lround(u * u * 4)), Rgba::hex(0x8a6a3a));
      }
      c.line(38, 44, 62, 44, Rgba::hex(0xe8e0d0));
      break;
    case Prop::Dice:
      if (back) break;
      for (int k = 0; k < 2; ++k) {
        int x = 42 + k * 8, y = 50 - k * 3;
        c.fill_rect(x, y, 6, 6, Rgba::hex(0xf0e8d8));
        c.hline(x, x + 5, y + 5, Rgba::hex(0xbcb0a0));
        c.set(x + 1, y + 1, CINNABAR), c.set(x + 4, y + 4, BLACK_INK), c.set(x + 2, y + 3, BLACK_INK);
      }
      break;
    case Prop::Banner:
      if (!back) break;
      _pole(c, 9, 63, 9, 0, WOOD_DARK);
      // A pennant that narrows downwards: the right edge is 20 - y / 3, so column 20 at the top
      // and column 15 at row 15. The top row and that slanting edge form the border.
      for (int y = 1; y <= 15; ++y)
        for (int x = 11; x <= 20 - y / 3; ++x)
          c.set(x, y, y == 1 || x == 20 - y / 3 ? Rgba::hex(0xc08a20) : Rgba::hex(0xefb452));
      c.set(13, 5, CINNABAR), c.set(15, 8, CINNABAR), c.set(13, 10, CINNABAR);
      break;
    case Prop::Club:
      if (!back) break;
      _pole(c, 12, 63, 12, 20, WOOD_DARK);
      c.fill_rect(8, 4, 10, 18, WOOD);
      c.fill_rect(8, 4, 2, 18, WOOD_LIGHT);
      c.fill_rect(16, 4, 2, 18, WOOD_DARK);
      for (int y = 6; y <= 20; y += 4) c.set(11, y, iron), c.set(14, y + 2, iron);
      break;
    case Prop::Knives:
      if (back) break;
      _blade(c, {{40, 62}, {52, 44}, {54, 45}, {43, 63}}, steel);
      _blade(c, {{22, 62}, {12, 44}, {10, 45}, {19, 63}}, steel);
      break;
    case Prop::Cleaver:
      if (back) break;
      _blade(c, {{44, 28}, {57, 28}, {57, 39}, {44, 41}}, steel);
      c.hline(44, 57, 28, WHITE);
      _pole(c, 50, 41, 50, 50, WOOD_DARK);
      break;
    case Prop::Letter:
      if (back) break;
      c.fill_rect(10, 46, 14, 6, Rgba::hex(0xe8dcc0));
      c.hline(10, 23, 51, Rgba::hex(0xb8a888));
      c.fill_rect(15, 46, 4, 6, CINNABAR);
      break;
    case Prop::Stick:
      if (back) _pole(c, 52, 63, 52, 22, WOOD), c.disc(53, 21, 2.2, WOOD_DARK);
      break;
    case Prop::Mace:
      if (!back) break;
      _pole(c, 52, 63, 52, 20, WOOD_DARK);
      _blade(c, {{49, 20}, {48, 8}, {52.5, 1}, {57, 8}, {56, 20}}, iron);
      for (int y = 5; y <= 18; y += 3)
        c.set(47, y, steel), c.set(57, y + 1, steel), c.set(52, y + 1, Rgba::hex(0x4a4e58));
      break;
    case Prop::Maces:
      if (!back) break;
      for (int hx : {13, 50}) {
        _pole(c, hx, 63, hx, 40, Rgba::hex(0x3a2a20));
        c.hline(hx - 2, hx + 3, 40, GILT);
        // Every fifth row is darker on both columns, which divides the rod into joints.
        for (int y = 10; y < 40; ++y)
          c.set(hx, y, y % 5 == 0 ? iron : steel), c.set(hx + 1, y, y % 5 == 0 ? STEEL_DARK : iron);
      }
      break;
    case Prop::ThreePoint:
      if (!back) break;
      _pole(c, 52, 63, 52, 18, wood);
      _blade(c, {{50, 18}, {50, 8}, {52.5, 0}, {55, 8}, {55, 18}}, steel);
      _blade(c, {{48, 18}, {46, 8}, {50, 16}}, steel);
      _blade(c, {{57, 18}, {59, 8}, {55, 16}}, steel);
      c.hline(46, 59, 19, GILT);
      break;
    case Prop::HookSpear:
      if (!back) break;
      _pole(c, 52, 63, 52, 12, wood);
      _blade(c, {{52.5, 1}, {55, 8}, {52.5, 13}, {50.5, 8}}, steel);
      // Draws a small upturned hook. For k from 0 to 6 the rows are 14, 15, 16, 17, 16, 15, 14
      // while the column moves from 55 to 58: past k = 3 the correction takes back two rows for
      // each further step.
      for (int k = 0; k < 7; ++k) c.set(55 + k / 2, 14 + k - (k > 3 ? (k - 3) * 2 : 0), steel);
      break;
    case Prop::Hook:
      if (!back) break;
      _pole(c, 52, 63, 52, 12, wood);
      for (int side = -1; side <= 1; ++side) c.line(53, 12, 53 + side * 5, 5, iron), c.set(53 + side * 5, 6, iron);
      c.set(53, 3, iron), c.set(53, 4, iron);
      break;
    case Prop::MeteorHammer:
      if (!back) break;
      _pole(c, 11, 63, 12, 4, Rgba::hex(0x5a5e6a));
      // y goes up by 2, so y / 2 switches between odd and even and the links alternate between
      // columns 53 and 52 down to the weight.
      for (int y = 18; y <= 32; y += 2) c.set(52 + (y / 2) % 2, y, iron);
      c.disc(52.5, 36, 4.0, Rgba::hex(0x4a4e58)), c.disc(51.5, 35, 2.5, iron);
      break;
    case Prop::BroadBlade:
      if (!back) break;
      _blade(c, {{48, 40}, {47, 10}, {50, 4}, {59, 3}, {58, 40}}, steel);
      c.ring(52, 42, 1.5, 2.8, GILT);
      _pole(c, 52, 44, 52, 56, LACQUER);
      break;
    case Prop::Cannon:
      if (back) break;
      _blade(c, {{38, 52}, {58, 44}, {62, 50}, {42, 60}}, Rgba::hex(0xb07a30));
      c.disc(45, 58, 4.0, WOOD_DARK), c.disc(45, 58, 2.0, WOOD);
      c.line(40, 50, 36, 42, Rgba::hex(0x8a7a5a));
      c.set(36, 41, FLAME_HOT), c.set(35, 40, FLAME), c.set(37, 40, EMBER);
      break;
    case Prop::Shield:
      if (back) break;
      _round_shield(c);
      // The flying knives stuck in its back.
      c.line(24, 42, 30, 36, steel), c.line(26, 44, 33, 40, steel);
      break;
    case Prop::Javelins:
      if (!back) break;
      // The same javelin three times, each 3 columns further right and 3 rows lower. The last
      // one's point reaches column 62.5, still on the canvas.
      for (int k = 0; k < 3; ++k) {
        c.line(44 + k * 3, 63, 54 + k * 3, 4 + k * 3, WOOD_LIGHT);
        _blade(c, {{54.0 + k * 3, 0.0 + k * 3}, {56.5 + k * 3, 6.0 + k * 3}, {53.0 + k * 3, 7.0 + k * 3}}, steel);
      }
      break;
    case Prop::CarryingPole:
    case Prop::Buckets:
      if (!back) break;
      _pole(c, 2, 46, 62, 36, WOOD_LIGHT);
      // The pole slopes, so the ropes begin at different rows: 45 for the left bucket and 36 for
      // the right, close to the pole's height at columns 6 and 58. Changing the pole's ends means
      // changing the 9 here.
      if (l.prop == Prop::Buckets)
        for (int bx : {6, 58}) {
          c.line(bx, 45 - (bx > 30 ? 9 : 0), bx, 52, WOOD_DARK);
          _blade(c, {{bx - 6.0, 52}, {bx + 6.0, 52}, {bx + 5.0, 63}, {bx - 5.0, 63}}, WOOD);
          c.hline(bx - 6, bx + 6, 55, STEEL_DARK);
        }
      break;
    case Prop::Purse:
      if (back) break;
      c.fill_rect(44, 44, 12, 6, skin_ramp(l.skin).base);
      c.disc(50, 42, 5.5, Rgba::hex(0x3a5a8a));
      c.disc(49, 40, 2.5, Rgba::hex(0xe0e4ea)), c.disc(52, 41, 2.0, Rgba::hex(0xc8ccd4));
      break;
    case Prop::Hammer:
      if (!back) break;
      _pole(c, 52, 63, 52, 14, WOOD);
      _blade(c, {{46, 6}, {59, 6}, {59, 15}, {46, 15}}, iron);
      c.hline(46, 59, 6, steel);
      break;
    case Prop::Ruler:
      if (!back) break;
      _blade(c, {{51, 44}, {51, 12}, {54, 12}, {54, 44}}, iron);
      c.hline(48, 57, 44, GILT);
      _pole(c, 52, 46, 52, 54, WOOD_DARK);
      break;
    case Prop::Whip:
      if (back) break;
      _pole(c, 44, 60, 50, 40, WOOD_DARK);
      // The lash climbs from row 40 to row 21, one pixel a row, swinging up to 4 columns to either
      // side.
      for (int k = 0; k < 20; ++k) c.set(50 + int(std::sin(k * 0.5) * 4), 40 - k, Rgba::hex(0x6a4a2a));
      break;
    case Prop::Warrant:
      if (back) break;
      c.line(44, 60, 54, 24, WOOD_LIGHT);
      c.fill_rect(52, 26, 7, 9, Rgba::hex(0xd8402f));
      c.set(54, 28, GILT_LIGHT), c.set(55, 31, GILT_LIGHT);
      _blade(c, {{54, 18}, {57, 25}, {52, 25}}, steel);
      break;
    case Prop::Torch:
      if (!back) break;
      _pole(c, 52, 63, 52, 16, WOOD);
      c.fill_rect(50, 14, 5, 4, Rgba::hex(0x5a3a22));
      for (int y = 2; y < 14; ++y) {
        int half = (14 - y) / 3 + (y > 8 ? 1 : 0);
        c.hline(52 - half, 53 + half, y, y < 6 ? EMBER : y < 10 ? FLAME : FLAME_HOT);
      }
      break;
    case Prop::Keys:
      if (back) break;
      c.ring(50, 50, 3.0, 4.5, STEEL_LIGHT);
      for (int k = 0; k < 3; ++k) c.line(47 + k * 3, 54, 46 + k * 4, 62, k % 2 ? STEEL : STEEL_LIGHT);
      break;
    case Prop::Papers:
      if (back) break;
      c.fill_rect(40, 44, 16, 14, Rgba::hex(0xe8dcc0));
      for (int y = 47; y <= 55; y += 3) c.hline(42, 53, y, Rgba::hex(0xa89878));
      c.line(57, 40, 50, 54, BLACK_INK), c.set(57, 40, WOOD_LIGHT);
      break;
    case Prop::None:
      break;
  }
  // Outside the switch because these depend on their own flag and come on top of whatever the prop
  // is. Just the hilts are drawn, leaning inwards above the shoulders, with the guard and a
  // pommel; the body painted later hides what falls behind it.
  if (l.twin_sabres && back) {
    for (int side = -1; side <= 1; side += 2) {
      double hx = side < 0 ? 15 : 48;
      _pole(c, hx, 40, hx - side * 4.0, 27, Rgba::hex(0x3a2a20));
      c.line(int(hx) - 3, 41 - side * 1, int(hx) + 3, 39 + side * 1, GILT);
      c.disc(hx - side * 4.0, 26, 1.5, GILT_LIGHT);
    }
  }
}

// Draws one figure from back to front: cloak, back of the head, neck, dress, beads, head.
// Everything follows from the eye row. With the eyes on row 22, the chin is on 34, the shoulders
// start at 40 and the torso runs to the bottom of the canvas. A stout person gets 3 columns more
// on each side.
void _person(Canvas& c, const Look& l, HeadAt at, int reach) {
  const Ramp s = skin_ramp(l.skin);
  int chin_y = at.ey + 12;
  Body b{c, at.ox, at.ey + 18, c.height() - 1, reach + (l.stout ? 3 : 0)};
  // A cloak colour with zero alpha means no cloak. The cape is a second torso that starts 2 rows
  // higher and reaches 3 columns further, so a rim of it stays visible once the body is painted
  // over it.
  if (l.cloak.a) {
    // The cloak stands out round the shoulders behind the body.
    Body cape{c, at.ox, at.ey + 16, c.height() - 1, b.reach + 3};
    const Ramp r = ramp_of(l.cloak);
    _fill_torso(cape, [&](int, int) -> const Ramp& { return r; });
  }
  draw_head_back(c, l, at);
  _neck(b, s, chin_y);
  _dress(b, l, s);
  if (l.beads) _beads(c, at.ox, b.top, l.twin_sabres ? Rgba::hex(0xe4d8bc) : Rgba::hex(0x5a3420));
  draw_head(c, l, at);
}

}  // namespace

// Small gilt stars on the pixels of a cloth's ramp between two rows.
void sew_stars(Canvas& c, Rgba cloth, int from, int to, uint32_t seed) {
  // Cloth is recognised by exact colour, so this has to run while the ramp's pixels are still
  // unchanged, before blending. Skin, trim or props are spared only as far as their colours differ
  // from the four of the ramp.
  const Ramp r = ramp_of(cloth);
  auto on_cloth = [&](int x, int y) {
    const Rgba p = c.at(x, y);
    return p.a && (p == r.base || p == r.shade || p == r.light || p == r.deep);
  };
  // The number of tries grows with the area: 24 rows of a canvas 64 wide give 1536 / 160, so 9.
  // Tries that miss are not repeated, which makes this an upper limit on the stars.
  const int n = (to - from) * c.width() / 160;
  for (int k = 0; k < n; ++k) {
    int x = 1 + int(hash01(k, 0, seed) * (c.width() - 2)), y = from + int(hash01(k, 1, seed) * (to - from));
    // The whole cross of five pixels must lie on cloth, otherwise the star is dropped, so none
    // hangs over an edge or a collar.
    if (!on_cloth(x, y) || !on_cloth(x - 1, y) || !on_cloth(x + 1, y) || !on_cloth(x, y - 1) || !on_cloth(x, y + 1))
      continue;
    c.set(x, y, GILT_LIGHT), c.set(x - 1, y, GILT), c.set(x + 1, y, GILT), c.set(x, y - 1, GILT), c.set(x, y + 1, GILT);
  }
}

// The second thing carried, drawn as the first would be and turned to the other side.
static Canvas _also(const Look& look, bool back) {
  // Works on a copy in which the second thing takes the place of the first, so _prop needs no
  // knowledge of it. The result is then mirrored column by column: a shaft at column 52 ends up at
  // 11. With nothing to carry, the canvas returned is empty and the callers can draw it without a
  // test.
  Look other = look;
  other.prop = look.also;
  Canvas drawn(64, 64), out(64, 64);
  if (look.also != Prop::None) _prop(drawn, other, back);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) out.set(63 - x, y, drawn.at(x, y));
  return out;
}

// Builds the picture in layers: both things carried behind, then the person, then both things
// carried in front. The order decides what covers what, and _prop must be called in both passes
// because a prop shows in only one of them. The second thing comes before the first in each pass,
// so the first lies on top where they meet.
Canvas portrait(const Look& look) {
  Canvas c(64, 64);
  c.draw(_also(look, true), 0, 0);
  _prop(c, look, true);
  _person(c, look, {31, 22}, 26);
  // Stars come after the person, whose cloth they need, and before the front props, which then
  // cover them like the rest of the dress. The rows from 40 down are the torso.
  if (look.stars) sew_stars(c, look.cloth, 40, 64, 11);
  c.draw(_also(look, false), 0, 0);
  _prop(c, look, false);
  // The flag adds a shield to some other prop. When the prop is itself the shield it has been
  // drawn already, with its knives, and a second one would cover part of them.
  if (look.shield && look.prop != Prop::Shield) _round_shield(c);
  Canvas shape = c;
  // Goes last, so that the line follows the joint shape of the person and what is carried.
  c.outline(OUTLINE);
  return c;
}

// Composes a group on one canvas: raised weapons, the people behind, a bow or crossbow, the person
// in front, the horse, and a sabre on top. The weapon is taken from the argument, not from the
// look. It appears only if one of the three weapon tests below names it, so a new troop weapon has
// to be added to the one that suits its layer.
Canvas troop_portrait(const Look& look, Prop weapon, bool mounted, bool chained) {
  Canvas c(64, 64);
  Look l = look;
  l.prop = Prop::None;
  Look armed = look;
  armed.prop = weapon;
  // Weapons raised behind the group.
  if (weapon == Prop::Spear || weapon == Prop::Pitchfork || weapon == Prop::Cudgel || weapon == Prop::Blade ||
      weapon == Prop::Torch || weapon == Prop::Hook || weapon == Prop::Club) {
    // The weapon is drawn at its usual place and the whole layer moved. A spear, whose shaft is at
    // column 52, lands at 12, 31 and 50, with the middle one 5 rows higher than the others. These
    // weapons all paint in the back pass, hence the true.
    for (int k = 0; k < 3; ++k) {
      Canvas w(64, 64);
      _prop(w, armed, true);
      c.draw(w, -40 + k * 19, k == 1 ? -2 : 3);
    }
  }
  // The people behind stand in the shadow of the one in front.
  Canvas back(64, 64);
  // The people behind get a canvas of their own, so the darkening and the outline below touch them
  // and not the weapons already on c. Riders show one companion at the right, since the horse
  // takes the left side.
  if (mounted) {
    _person(back, l, {52, 15}, 14);
  } else {
    _person(back, l, {15, 16}, 16);
    _person(back, l, {47, 16}, 16);
  }
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      if (back.at(x, y).a) back.set(x, y, mix(back.at(x, y), Rgba::hex(0x1a1420), 0.32));
  // Outlined before being laid down, which sets the back row off from the weapons behind it.
  back.outline(OUTLINE);
  c.draw(back, 0, 0);
  // The bow paints in the back pass and the crossbow in the front pass, so both calls are made and
  // one of them adds nothing. Either way the weapon ends up behind the person in front.
  if (weapon == Prop::Bow || weapon == Prop::Crossbow) {
    Canvas w(64, 64);
    _prop(w, armed, true);
    _prop(w, armed, false);
    c.draw(w, 4, 0);
  }
  // A rider sits 5 columns further right and one row higher than a person on foot, to make room
  // for the horse's head.
  _person(c, l, mounted ? HeadAt{36, 24} : HeadAt{31, 25}, 22);
  if (mounted) {
    // The rider's horse: its head and neck before him, looking left, ears up, bridled in red.
    const Ramp coat = ramp_of(look.trim);
    // The white shape is a mask: lay() paints the coat from it onto the horse's canvas, and the
    // iron mask below reads it again to stay within the head. The coat takes its colour from the
    // look's trim.
    Canvas m(64, 64);
    m.polygon({{17, 6},
               {20, 12},
               {25, 14},
               {31, 24},
               {35, 40},
               {36, 63},
               {13, 63},
               {16, 46},
               {12, 43},
               {5, 42},
               {2, 38},
               {3, 33},
               {12, 18},
               {15, 11}},
              WHITE);
    Canvas horse(64, 64);
    lay(horse, m, coat, false);
    for (int y = 12; y <= 63; ++y) {
      // The mane follows the back of the neck, from column 24 at row 12 to column 36 at row 63,
      // with a tuft one pixel longer on every third row.
      int x = 24 + (y - 12) * 12 / 51;
      horse.set(x, y, BLACK_INK), horse.set(x + 1, y, coat.deep);
      if (y % 3 == 0) horse.set(x + 2, y, BLACK_INK);
    }
    horse.set(13, 22, BLACK_INK), horse.set(14, 22, BLACK_INK), horse.set(13, 21, WHITE);
    horse.set(5, 36, BLACK_INK);
    horse.line(7, 34, 16, 40, CINNABAR), horse.line(14, 20, 16, 40, CINNABAR);
    horse.set(15, 30, GILT);
    // The iron shows as diagonal lines, one pixel in four where x + y divides by 4, and only where
    // the horse's shape is filled.
    if (chained) {
      // An iron mask over the face and a chain from the neck to the next horse.
      for (int y = 14; y <= 36; ++y)
        for (int x = 2; x <= 24; ++x)
          if (m.at(x, y).a && (x + y) % 4 == 0) horse.set(x, y, STEEL_LIGHT);
      // Ring centres are 4 columns apart with an outer radius of 2, so neighbouring links just
      // meet; every second one hangs a row lower.
      for (int k = 0; k < 6; ++k) horse.ring(1 + k * 4, 40 + (k % 2), 0.8, 2.0, STEEL_LIGHT);
    }
    // The horse gets its own line before it is laid over the rider, so the two stay apart even
    // where their colours are close.
    horse.outline(OUTLINE);
    c.draw(horse, 0, 0);
  }
  // A sabre paints in the front pass and goes on last, over rider and horse, moved 2 columns right
  // and 4 rows down to suit the lower stance.
  if (weapon == Prop::Sabre) {
    Canvas w(64, 64);
    _prop(w, armed, false);
    c.draw(w, 2, 4);
  }
  // One more outline round the finished group, so that parts without their own line, such as the
  // raised weapons and the person in front, get one too.
  c.outline(OUTLINE);
  return c;
}

}  // namespace artgen
