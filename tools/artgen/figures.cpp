// Full figures, 128 x 224: the person standing with the feet on rows 206 to 214, the head the
// same as the portrait's (eyes on row 38 between columns 63 and 64), the body built of parts
// (legs, robe or trousers, torso, arms, hands) that are each filled, cel-shaded with the light
// from the upper left and edged in their own dark where they cross what lies behind; then a
// dark outline round the whole. The pose follows what the person carries: a pole held upright
// at the side, blades raised, a bow at the side, a fan before the chest, a thing in the hand.
// The leader's two poses for the seven-star show are drawn here too.
#include "figures.h"

#include <algorithm>
#include <cmath>

#include "cel.h"
#include "noise.h"
#include "palette.h"

namespace artgen {

namespace {

using namespace pal;

// Each mask has the picture's own size, so a mask pixel and the picture pixel it paints share the
// same coordinates and no part needs an offset.
constexpr int W = 128, H = 224;
constexpr Rgba OUTLINE = Rgba::hex(0x221a1e);
constexpr Rgba STEEL_BLADE = Rgba::hex(0xc4ccd6), IRON = Rgba::hex(0x8a92a0);

// A mask of a part: any opaque pixel belongs to it.
Canvas _mask() { return Canvas(W, H); }

// Paints over the pixels of a part only.
void _within(Canvas& out, const Canvas& m, int x, int y, Rgba col) {
  // The mask test lets the callers loop over a loose box round a part and still stay inside its
  // shape. It overwrites the shades that lay() put down, so patterns and folds have to come after
  // the part is laid.
  if (m.at(x, y).a > 0) out.set(x, y, col);
}

// The joints are points in the picture. _body draws one thick stroke from shoulder to elbow and
// another from elbow to hand, and places most held things by offsets from the hand, so moving a
// hand moves what it holds.
struct Arm {
  Point shoulder, elbow, hand;
};

struct Pose {
  Arm left, right;  // the viewer's left and right
};

// Where the hands go for what the person carries.
Pose _pose(Prop p) {
  // The shoulders are the same in each pose because the torso is; only elbows and hands differ.
  // The left hand's column also carries meaning: _body takes a column below 30 as the sign of an
  // upright pole. The default pose puts it at 28 for that reason, while the poses for other props
  // keep it at 33 or more, except axes and maces at 24, which _body excludes by name.
  const Point ls{43, 64}, rs{84, 64};
  switch (p) {
    case Prop::Axes:
    case Prop::Maces:
      return {{ls, {30, 82}, {24, 64}}, {rs, {97, 82}, {103, 64}}};
    case Prop::Bow:
    case Prop::Crossbow:
      return {{ls, {38, 94}, {37, 120}}, {rs, {95, 90}, {99, 112}}};
    case Prop::Fan:
      return {{ls, {38, 102}, {50, 88}}, {rs, {91, 96}, {89, 122}}};
    case Prop::Sabre:
    case Prop::Sword:
    case Prop::Cleaver:
    case Prop::Mace:
    case Prop::BroadBlade:
    case Prop::Ruler:
    case Prop::Whip:
    case Prop::Warrant:
    case Prop::Hammer:
    case Prop::Torch:
      return {{ls, {33, 98}, {34, 118}}, {rs, {99, 96}, {86, 110}}};
    case Prop::Knives:
      return {{ls, {36, 96}, {33, 122}}, {rs, {92, 96}, {95, 122}}};
    case Prop::Stone:
      return {{ls, {37, 96}, {36, 122}}, {rs, {100, 82}, {96, 58}}};
    case Prop::Tablet:
    case Prop::Gourd:
    case Prop::Rooster:
    case Prop::Letter:
    case Prop::Dice:
    case Prop::Lasso:
    case Prop::Purse:
    case Prop::Keys:
    case Prop::Papers:
    case Prop::Shield:
    case Prop::Cannon:
    case Prop::None:
      return {{ls, {34, 96}, {33, 122}}, {rs, {98, 102}, {82, 96}}};
    case Prop::CarryingPole:
    case Prop::Buckets:
      // The right hand goes up to the pole on the shoulder. _body draws that pole from (10, 54) to
      // (118, 76), which puts it near row 71 at column 92, just under the hand's centre on row 66.
      return {{ls, {34, 96}, {33, 122}}, {rs, {99, 80}, {92, 66}}};
    default:  // a pole held upright at the viewer's left
      return {{ls, {31, 92}, {28, 116}}, {rs, {99, 94}, {86, 110}}};
  }
}

bool _long_robe(Dress d) {
  // The answer sets three things in _body: how low the hem hangs, whether a skirt or a short tunic
  // is drawn, and whether the sleeves may be wide.
  return d == Dress::Robe || d == Dress::Noble || d == Dress::Official || d == Dress::Monk || d == Dress::Tabard ||
         d == Dress::Lady;
}

// A pole weapon upright at x, from `top` down to `bottom`, with its head.
void _pole_arm(Canvas& c, Prop p, double x, int top, int bottom, std::vector<std::vector<int>>& glint) {
  const Ramp wood = ramp_of(p == Prop::MonkStaff ? Rgba::hex(0x6a6a74) : WOOD);
  // The shaft starts at a row chosen by each weapon, a little inside its head, so the two overlap
  // and no gap shows between them. It is three columns wide about the whole part of x, lit on the
  // left.
  auto shaft = [&](int from) {
    for (int y = from; y <= bottom; ++y) {
      int xi = int(std::floor(x));
      c.set(xi - 1, y, wood.light), c.set(xi, y, wood.base), c.set(xi + 1, y, wood.shade);
    }
  };
  const Ramp steel = ramp_of(STEEL_BLADE), gilt = ramp_of(GILT);
  Canvas head = _mask();
  // The head is laid without edging. With it, the blade would get a dark line wherever it crosses
  // the shaft, and the weapon would fall into two pieces.
  auto blade = [&](std::vector<Point> pts, const Ramp& r) {
    Canvas m = _mask();
    m.polygon(pts, WHITE);
    lay(c, m, r, false);
  };
  const double cx = x;
  // Each head is measured downward from `top`, so one set of offsets serves for any pole height.
  // The glint is a list of points along the bright edge; weapons that set none leave the caller's
  // list as it came. Those points are rough, and figure() later moves them onto opaque pixels.
  switch (p) {
    case Prop::MonkStaff: {
      shaft(top + 10);
      // A crescent, horns up, and rings hanging from it.
      Canvas m = _mask();
      // The crescent is the lower half of a flattened ring centred on the pole's top: distances
      // from 8 to 13 are kept, with rows stretched by 1.1. On the pole's own column that fills
      // rows top + 7 to top + 11, so the shaft, begun at top + 10, runs into it.
      for (int y = top; y <= top + 14; ++y)
        for (int xx = int(cx) - 14; xx <= int(cx) + 14; ++xx) {
          double d = std::hypot(xx + 0.5 - cx, (y + 0.5 - top) * 1.1);
          if (d <= 13 && d >= 8 && y >= top + 1) m.set(xx, y, WHITE);
        }
      lay(c, m, steel, false);
      c.ring(cx - 6, top + 18, 1.5, 3.0, GILT);
      c.ring(cx + 6, top + 18, 1.5, 3.0, GILT);
      glint = {{int(cx) - 12, top + 3},
               {int(cx) - 10, top + 9},
               {int(cx) - 5, top + 12},
               {int(cx) + 5, top + 12},
               {int(cx) + 11, top + 6}};
      break;
    }
    case Prop::Spear:
    case Prop::SerpentSpear: {
      shaft(top + 22);
      if (p == Prop::Spear) {
        blade({{cx, double(top)}, {cx + 5, top + 12.0}, {cx, top + 22.0}, {cx - 4, top + 12.0}}, steel);
      } else {
        // The serpent blade: long, waved, its point forked like a tongue.
        Canvas m = _mask();
        // The blade's middle sways three pixels either way, with a full wave about every 11 rows,
        // so two waves fit its length. Its half-width grows from 1.65 on the first row drawn to 3
        // at eight rows below the top, then stays there.
        for (int y = top + 2; y <= top + 24; ++y) {
          double xx = cx + 0.5 + std::sin((y - top) * 0.55) * 3;
          double half = 1.2 + 1.8 * std::min(1.0, (y - top) / 8.0);
          for (int k = int(xx - half); k <= int(xx + half); ++k) m.set(k, y, WHITE);
        }
        m.set(int(cx) - 1, top, WHITE), m.set(int(cx) - 1, top + 1, WHITE), m.set(int(cx) + 2, top, WHITE),
            m.set(int(cx) + 2, top + 1, WHITE);
        lay(c, m, steel, false);
      }
      // The tassel covers the joint of blade and shaft, so it is drawn after both. It widens by a
      // pixel on each side every second row, from 7 pixels to 13, and the sum of column and row
      // modulo 3 gives it slanting dark strands.
      for (int y = top + 22; y <= top + 29; ++y)
        for (int xx = int(cx) - 3 - (y - top - 22) / 2; xx <= int(cx) + 3 + (y - top - 22) / 2; ++xx)
          c.set(xx, y, (xx + y) % 3 ? CINNABAR : LACQUER);
      glint = {{int(cx), top + 2}, {int(cx), top + 7}, {int(cx), top + 12}, {int(cx), top + 17}};
      break;
    }
    case Prop::Blade:
      shaft(top + 26);
      blade({{cx - 1, double(top)},
             {cx + 7, top + 5.0},
             {cx + 11, top + 16.0},
             {cx + 9, top + 30.0},
             {cx - 1, top + 31.0}},
            steel);
      // The gold collar lies over the foot of the blade and the shaft beneath it, hiding where the
      // one ends and the other goes on.
      c.hline(int(cx) - 4, int(cx) + 6, top + 32, GILT), c.hline(int(cx) - 4, int(cx) + 6, top + 33, GILT_DARK);
      glint = {{int(cx) + 2, top + 2}, {int(cx) + 7, top + 7}, {int(cx) + 9, top + 14}, {int(cx) + 9, top + 22}};
      break;
    case Prop::GoldenAxe:
      shaft(top + 6);
      blade({{cx + 1, top + 8.0},
             {cx + 12, top + 2.0},
             {cx + 15, top + 16.0},
             {cx + 12, top + 30.0},
             {cx + 1, top + 23.0}},
            gilt);
      blade({{cx - 1, top + 10.0}, {cx - 8, top + 12.0}, {cx - 8, top + 20.0}, {cx - 1, top + 19.0}}, gilt);
      // This spike rises four rows above `top`. With the pole top of 6 that _body passes for this
      // weapon, it ends on row 2, still inside the picture; a lower value of `top` has little room
      // left.
      blade({{cx, double(top) - 4}, {cx + 2.5, top + 8.0}, {cx - 2.5, top + 8.0}}, steel);
      glint = {{int(cx) + 12, top + 4}, {int(cx) + 14, top + 12}, {int(cx) + 14, top + 20}, {int(cx) + 12, top + 27}};
      break;
    case Prop::Fork:
    case Prop::Pitchfork: {
      shaft(top + 16);
      c.hline(int(cx) - 8, int(cx) + 8, top + 16, IRON);
      c.hline(int(cx) - 8, int(cx) + 8, top + 17, STEEL_DARK);
      // Three tines stand seven columns apart, the middle one three rows taller. The extra pixel
      // at the left of each tip makes a barb, which the plain pitchfork does without.
      for (int k = -1; k <= 1; ++k) {
        int xx = int(cx) + k * 7;
        c.vline(xx, top + (k == 0 ? 0 : 3), top + 16, STEEL_BLADE);
        c.vline(xx + 1, top + (k == 0 ? 0 : 3), top + 16, IRON);
        if (p == Prop::Fork) c.set(xx - 1, top + (k == 0 ? 1 : 4), STEEL_BLADE);
      }
      glint = {{int(cx) - 7, top + 4}, {int(cx), top + 1}, {int(cx) + 7, top + 4}};
      break;
    }
    case Prop::Spade:
      shaft(top + 20);
      blade({{cx - 8, double(top)},
             {cx + 9, double(top)},
             {cx + 9, top + 18.0},
             {cx + 3, top + 23.0},
             {cx - 2, top + 23.0},
             {cx - 8, top + 18.0}},
            ramp_of(IRON));
      glint = {{int(cx) - 6, top + 2}, {int(cx), top + 2}, {int(cx) + 6, top + 2}};
      break;
    case Prop::Oar:
      shaft(top + 30);
      blade({{cx - 5, double(top)},
             {cx + 6, double(top)},
             {cx + 6, top + 28.0},
             {cx + 1, top + 34.0},
             {cx - 5, top + 28.0}},
            ramp_of(WOOD));
      break;
    case Prop::Club:
      shaft(top + 24);
      blade({{cx - 6, double(top)}, {cx + 7, double(top)}, {cx + 6, top + 28.0}, {cx - 5, top + 28.0}}, ramp_of(WOOD));
      // The studs on the right sit three rows below those on the left, half the spacing of six, so
      // the two columns alternate down the club.
      for (int y = top + 4; y <= top + 24; y += 6) c.set(int(cx) - 2, y, IRON), c.set(int(cx) + 3, y + 3, IRON);
      break;
    case Prop::Banner: {
      shaft(top);
      // The seven-star banner furled round the top of its pole.
      Canvas m = _mask();
      m.polygon({{cx + 2, top + 4.0}, {cx + 12, top + 10.0}, {cx + 9, top + 40.0}, {cx + 2, top + 46.0}}, WHITE);
      lay(c, m, ramp_of(Rgba::hex(0xefb452)), false);
      for (int k = 0; k < 3; ++k)
        c.line(int(cx) + 3, top + 14 + k * 10, int(cx) + 10, top + 12 + k * 10, Rgba::hex(0x9c1a1a));
      c.disc(cx + 0.5, top - 2, 2.5, GILT);
      break;
    }
    case Prop::ThreePoint:
      shaft(top + 24);
      blade({{cx - 2, top + 26.0},
             {cx - 2, top + 8.0},
             {cx + 0.5, double(top)},
             {cx + 3, top + 8.0},
             {cx + 3, top + 26.0}},
            steel);
      blade({{cx - 3, top + 26.0}, {cx - 7, top + 10.0}, {cx - 2, top + 22.0}}, steel);
      blade({{cx + 4, top + 26.0}, {cx + 8, top + 10.0}, {cx + 3, top + 22.0}}, steel);
      c.hline(int(cx) - 7, int(cx) + 8, top + 27, GILT), c.hline(int(cx) - 7, int(cx) + 8, top + 28, GILT_DARK);
      glint = {{int(cx), top + 3}, {int(cx), top + 10}, {int(cx), top + 17}, {int(cx), top + 24}};
      break;
    case Prop::HookSpear:
      shaft(top + 16);
      blade({{cx + 0.5, double(top)}, {cx + 4, top + 10.0}, {cx + 0.5, top + 18.0}, {cx - 3, top + 10.0}}, steel);
      // Twelve points along nine tenths of a half circle of radius 7, centred on (cx + 3, top +
      // 27). The first is straight above the centre on row top + 20; the arc then swings out to
      // the right and curls back underneath, near row top + 33.
      for (int k = 0; k < 12; ++k) {
        double a = k / 11.0 * M_PI * 0.9;
        int hx = int(cx + 3 + std::sin(a) * 7), hy = int(top + 20 - std::cos(a) * 7 + 7);
        c.set(hx, hy, STEEL_BLADE), c.set(hx + 1, hy, IRON);
      }
      glint = {{int(cx), top + 3}, {int(cx), top + 8}, {int(cx), top + 13}};
      break;
    case Prop::Hook:
      shaft(top + 12);
      for (int side = -1; side <= 1; ++side) {
        c.line(int(cx), top + 12, int(cx) + side * 7, top + 4, IRON);
        c.line(int(cx) + 1, top + 12, int(cx) + 1 + side * 7, top + 4, STEEL_DARK);
        c.set(int(cx) + side * 7, top + 5, STEEL_BLADE), c.set(int(cx) + side * 6, top + 7, STEEL_BLADE);
      }
      c.vline(int(cx), top, top + 12, IRON);
      break;
    case Prop::MeteorHammer: {
      const Ramp iron_staff = ramp_of(Rgba::hex(0x5a5e6a));
      for (int y = top; y <= bottom; ++y) {
        int xi = int(std::floor(x));
        c.set(xi - 1, y, iron_staff.light), c.set(xi, y, iron_staff.base), c.set(xi + 1, y, iron_staff.shade);
      }
      // The chain is broken into single links three rows apart, and moves one column to the right
      // after every third link. It ends at (cx + 5, top + 31), just above the ball, whose upper
      // rim is near row top + 33.
      for (int k = 0; k < 10; ++k) c.set(int(cx) + 2 + k / 3, top + 4 + k * 3, IRON);
      Canvas m = _mask();
      m.disc(cx + 6, top + 38, 5.0, WHITE);
      lay(c, m, ramp_of(Rgba::hex(0x4a4e58)), false);
      break;
    }
    case Prop::Javelins:
      // Three thin shafts stand three columns apart instead of the one thick shaft, and their
      // points are staggered: the left point is three rows lower than the middle one and the right
      // point three rows higher.
      for (int k = -1; k <= 1; ++k) {
        for (int y = top + 8; y <= bottom - 20; ++y) c.set(int(cx) + k * 3, y, WOOD_LIGHT);
        blade({{cx + k * 3 + 0.5, double(top) - k * 3},
               {cx + k * 3 + 3, top + 9.0 - k * 3},
               {cx + k * 3 - 2, top + 9.0 - k * 3}},
              steel);
      }
      break;
    default:  // cudgel, stick
      shaft(top);
      if (p == Prop::Stick) c.disc(cx + 0.5, top, 3.0, WOOD_DARK);
      break;
  }
  (void)head;
}

// _body and figure() both use this anchor. The eye cells and the top row that figure() reports
// match the drawn head only while both take the same one.
const HeadAt STANDING{63, 38};

// The person standing in the pose; fills the glint path of what he holds.
Canvas _body(const Look& l, const Pose& pose, std::vector<std::vector<int>>& glint) {
  // Parts are painted from back to front, and the order of the blocks below is the depth of the
  // figure: pole and cloak, back of the head, legs, skirt or tunic, torso, belt, beads, neck and
  // head, arms, then held things. It also decides the dark edges, since lay() edges a part only
  // against what is already painted. Moving a block changes both what hides it and where its
  // outline falls.
  Canvas out(W, H);
  const Ramp s = skin_ramp(l.skin), cloth = ramp_of(l.cloth), trim = ramp_of(l.trim);
  const HeadAt at = STANDING;
  const bool robe = _long_robe(l.dress), bare_arms = l.dress == Dress::Bare || l.dress == Dress::Jacket ||
                                                     l.dress == Dress::TigerSkin || l.dress == Dress::Apron;
  // The short hem of the tabard, row 172, leaves the shins free for the charms drawn at row 180.
  // The waist row is repeated in figure(), which derives the hip from it, so the two must change
  // together.
  const int waist = 106, hem = l.dress == Dress::Tabard ? 172 : robe ? 200 : 126;
  const Ramp trousers =
      ramp_of(l.dress == Dress::Armour ? Rgba::hex(0x4a3a34) : mix(l.cloth, Rgba::hex(0x3a3038), 0.5));
  const Ramp shoes = ramp_of(Rgba::hex(0x2a2428));

  // What hangs behind: a pole held at the side, the quiver, sabres on the back.
  const bool pole = pose.left.hand.x < 30 && l.prop != Prop::Axes && l.prop != Prop::Maces && l.prop != Prop::None;
  // The pole's foot stays on row 214, level with the soles, so a larger top row makes a shorter
  // weapon: the cudgel starts at 30, the club at 56 and the stick at 92, which leaves it about hip
  // to ground. Weapons with a head start at row 6.
  const int pole_top = l.prop == Prop::Cudgel ? 30 : l.prop == Prop::Stick ? 92 : l.prop == Prop::Club ? 56 : 6;
  if (pole) _pole_arm(out, l.prop, pose.left.hand.x, pole_top, 214, glint);
  // A cloak colour with zero alpha means no cloak.
  if (l.cloak.a) {
    // A cloak from the shoulders, falling behind the body to the calves.
    Canvas cape = _mask();
    cape.polygon({{40, 58}, {88, 58}, {100, 180}, {28, 180}}, WHITE);
    lay(out, cape, ramp_of(l.cloak));
  }
  if (l.prop == Prop::CarryingPole || l.prop == Prop::Buckets) {
    // The carrying pole over the shoulder, and for the wine seller his two buckets.
    for (int t = 0; t < 3; ++t) out.line(10, 54 + t, 118, 76 + t, t == 0 ? WOOD_LIGHT : t == 1 ? WOOD : WOOD_DARK);
    if (l.prop == Prop::Buckets)
      for (int bx : {14, 112}) {
        // The cords have to start at the pole, which slopes down to the right. At column 14 it is
        // near row 55 and at column 112 near row 75, so the cords begin one row lower, at 56 and
        // 76.
        int top = bx < 60 ? 56 : 76;
        out.vline(bx - 6, top, top + 40, WOOD_DARK), out.vline(bx + 6, top, top + 40, WOOD_DARK);
        Canvas bucket = _mask();
        bucket.polygon(
            {{bx - 10.0, top + 40.0}, {bx + 10.0, top + 40.0}, {bx + 8.0, top + 64.0}, {bx - 8.0, top + 64.0}}, WHITE);
        lay(out, bucket, ramp_of(WOOD));
        out.hline(bx - 9, bx + 9, top + 46, STEEL_DARK), out.hline(bx - 8, bx + 8, top + 58, STEEL_DARK);
      }
  }
  // Four arrows lean back over the shoulder, each three columns to the right of the last and one
  // row higher. The shafts run down to row 90 only to be sure of passing behind the torso, which
  // is painted later and leaves just the feathered ends in sight.
  if (l.prop == Prop::Bow)
    for (int k = 0; k < 4; ++k) {
      int x = 40 + k * 3;
      out.line(x + 6, 90, x, 48 - k, WOOD_LIGHT);
      out.set(x, 47 - k, WHITE), out.set(x - 1, 48 - k, CINNABAR), out.set(x + 1, 48 - k, CINNABAR);
    }
  if (l.twin_sabres)
    for (int side = -1; side <= 1; side += 2) {
      double hx = side < 0 ? 50 : 77;
      out.line(int(hx), 66, int(hx - side * 8), 44, Rgba::hex(0x3a2a20));
      out.line(int(hx) + 1, 66, int(hx - side * 8) + 1, 44, Rgba::hex(0x5a4030));
      out.line(int(hx) - 4, 68 - side, int(hx) + 4, 64 + side, GILT);
      out.disc(hx - side * 8, 43, 2.0, GILT_LIGHT);
    }
  // The head is drawn in two steps round the body. What lies behind the neck and shoulders goes in
  // now, so that the torso can cover it; draw_head adds the front after the neck, at the same
  // anchor.
  draw_head_back(out, l, at);

  // Legs and shoes.
  for (int side = 0; side < 2; ++side) {
    double x = side == 0 ? 54 : 73;
    Canvas leg = _mask();
    // The leg starts two columns nearer the middle at the hip than at the ankle, which gives the
    // stance its spread. The round upper end at the waist is hidden later by the skirt or tunic.
    capsule(leg, {x + (side ? -2 : 2), double(waist)}, {x, 200}, 7.5);
    lay(out, leg, trousers);
    if (!robe || l.dress == Dress::Monk) {
      // Leggings wound from the shin down.
      for (int y = 172; y <= 200; y += 3)
        for (int xx = int(x) - 7; xx <= int(x) + 8; ++xx)
          _within(out, leg, xx, y, mix(trousers.base, Rgba::hex(0xd8d2c0), 0.4));
    }
    Canvas shoe = _mask();
    shoe.polygon({{x - 8, 214}, {x - 7, 203}, {x + 6, 203}, {x + 9, 214}}, WHITE);
    lay(out, shoe, shoes);
    out.hline(int(x) - 8, int(x) + 8, 214, Rgba::hex(0xd8d0c0));
  }
  if (l.dress == Dress::Tabard)
    for (int side = 0; side < 2; ++side) {
      // The courier's paper horse charms tied round his shins.
      int x = side == 0 ? 49 : 68;
      // The charms fill rows 180 to 192, below the tabard's hem on row 172. Their ties stick out
      // one pixel on either side so that they read as cords going round the leg.
      out.fill_rect(x, 180, 11, 13, Rgba::hex(0xe8d080));
      out.frame_rect(x, 180, 11, 13, Rgba::hex(0xb8902a));
      out.line(x + 2, 186, x + 8, 184, Rgba::hex(0xb8302a)), out.line(x + 3, 189, x + 7, 187, Rgba::hex(0xb8302a));
      out.hline(x - 1, x + 11, 183, CINNABAR), out.hline(x - 1, x + 11, 190, CINNABAR);
    }
  if (l.dress == Dress::Lady || robe) {
    // The robe's skirt from the waist to the ankles.
    Canvas skirt = _mask();
    // Half the width of the hem, measured from column 64: a lady's skirt spreads over columns 34
    // to 94, the other robes over 36 to 92.
    double flare = l.dress == Dress::Lady ? 30 : 28;
    skirt.polygon({{45, double(waist)}, {83, double(waist)}, {64 + flare, double(hem)}, {64 - flare, double(hem)}},
                  WHITE);
    // A lady's skirt takes the trim colour and its hem the cloth colour; the other robes do the
    // reverse, except that the monk's skirt has a grey of its own.
    const Ramp& sk = l.dress == Dress::Lady ? trim : l.dress == Dress::Monk ? ramp_of(Rgba::hex(0x7a7a80)) : cloth;
    lay(out, skirt, sk);
    // Folds running down from the belt, and the hem.
    for (int k = -3; k <= 3; ++k) {
      // Seven folds fan out with the skirt, 4.5 columns apart at the belt and flare / 3.4 at the
      // hem. For a flare of 28 the outermost ends about 25 columns from the middle, inside the
      // skirt's edge at 28, so these lines need no mask.
      double x0 = 64 + k * 4.5, x1 = 64 + k * (flare / 3.4);
      out.line(int(x0), waist + 6, int(x1), hem - 2, sk.shade);
    }
    out.line(64, waist, 64 + 6, hem, sk.deep);
    // The hem band is four rows deep. The loop is wider than the widest skirt, and the mask cuts
    // the band to the slanting sides.
    for (int y = hem - 3; y <= hem; ++y)
      for (int x = 30; x < 98; ++x) _within(out, skirt, x, y, l.dress == Dress::Lady ? cloth.base : trim.base);
  } else {
    // A short tunic or armour skirt over the hips.
    Canvas tunic = _mask();
    tunic.polygon({{45, double(waist)}, {83, double(waist)}, {89, double(hem)}, {39, double(hem)}}, WHITE);
    // With a bare chest or a tiger skin there is no coat to hang over the hips, so this piece
    // takes the colour of the trousers and reads as their upper part.
    const Ramp& tu = l.dress == Dress::Armour                                ? cloth
                     : l.dress == Dress::Bare || l.dress == Dress::TigerSkin ? trousers
                                                                             : cloth;
    lay(out, tunic, tu);
    if (l.dress == Dress::Armour)
      for (int y = waist + 3; y <= hem; y += 4)
        for (int x = 40; x <= 88; ++x) _within(out, tunic, x, y, tu.shade);
    out.line(64, waist + 2, 64, hem, tu.deep);
  }

  // The torso.
  Canvas torso = _mask();
  // The torso reaches two rows below the waist, over the top of the skirt or tunic that starts
  // there. The overlap leaves no gap, and the belt, on rows 104 to 109, then covers the join.
  torso.polygon(
      {{38, 62}, {50, 54}, {77, 54}, {89, 62}, {88, 80}, {82, double(waist + 2)}, {46, double(waist + 2)}, {40, 80}},
      WHITE);
  const bool bare_chest = l.dress == Dress::Bare || l.dress == Dress::Jacket || l.dress == Dress::Apron;
  // The wider shoulders and the belly go into the same mask before it is laid, so lay() shades
  // them as one mass; laid separately they would be divided by dark edges. The belly's disc
  // reaches row 128, well below the belt.
  if (l.stout) {
    // Broad shoulders and a great belly hanging over the belt.
    torso.polygon({{34, 64}, {48, 54}, {79, 54}, {93, 64}, {94, 90}, {34, 90}}, WHITE);
    torso.disc(64, 100, 28.0, WHITE);
  }
  lay(out, torso, bare_chest ? s : l.dress == Dress::TigerSkin ? ramp_of(Rgba::hex(0xc8862a)) : cloth);
  // Along a row the test marks two single pixels in every 13 columns, and each row down shifts
  // them, which makes slanting broken stripes. Columns 61 to 67 stay plain, so the stripes part
  // down the middle of the chest.
  if (l.dress == Dress::TigerSkin)
    for (int y = 54; y <= waist + 2; ++y)
      for (int x = 36; x <= 92; ++x)
        if ((x * 2 + y * 3) % 13 < 2 && std::abs(x - 64) > 3) _within(out, torso, x, y, BLACK_INK);
  // Short straw marks fall on every second column, three rows apart. The bit test starts alternate
  // marked columns two rows lower, at 58 instead of 56, so the marks do not line up into bars.
  if (l.dress == Dress::RainCape)
    for (int x = 36; x <= 92; x += 2)
      for (int y = 56 + (x & 2); y <= waist; y += 3) _within(out, torso, x, y, cloth.shade);
  // The apron is laid on top of both torso and tunic and hangs to row 168, well past the tunic's
  // hem on row 126. The two lines are its straps, running up from its corners to the neck.
  if (l.dress == Dress::Apron) {
    Canvas apron = _mask();
    apron.polygon({{54, 74}, {74, 74}, {80, 168}, {48, 168}}, WHITE);
    lay(out, apron, cloth);
    out.line(54, 74, 58, 54, cloth.deep), out.line(74, 74, 70, 54, cloth.deep);
  }
  if (bare_chest) {
    // Chest and belly, the open jacket at the sides.
    for (int x = 50; x <= 78; ++x) _within(out, torso, x, 76 + int(std::abs(x - 64) / 5), s.shade);
    for (int y = 80; y <= waist; ++y) _within(out, torso, 64, y, s.shade);
    for (int y = 86; y <= 100; y += 5) _within(out, torso, 60, y, s.shade), _within(out, torso, 68, y, s.shade);
    if (l.stout) {
      // The belly's round underside in shadow, its navel.
      for (int x = 38; x <= 90; ++x) {
        // This follows the lower half of the belly's disc, centre (64, 100) and radius 28, so its
        // numbers must stay those of the disc added to the torso mask. At column 64 the rim is on
        // row 128, at column 38 on row 110. The row just inside the rim gets the deepest shade and
        // the two above it a softer one.
        int y = 100 + int(std::sqrt(std::max(0.0, 28.0 * 28.0 - (x - 64.0) * (x - 64.0))));
        for (int k = 1; k <= 3; ++k) _within(out, torso, x, y - k, k == 1 ? s.deep : s.shade);
      }
      for (int y = 100; y <= 128; ++y) _within(out, torso, 91 - (y - 100) / 6, y, s.shade);
      out.fill_rect(63, 108, 2, 2, s.deep);
    }
    // The jacket is painted on the bare torso and not laid as a part: pixels far enough from the
    // middle turn to cloth. The opening is 9 pixels to either side at the shoulders and 13.5 at
    // the waist, since it grows by one pixel every 12 rows.
    if (l.dress == Dress::Jacket)
      for (int y = 54; y <= waist + 2; ++y)
        for (int x = 34; x <= 94; ++x)
          if (std::abs(x - 63.5) > 9 + (y - 54) / 12.0) _within(out, torso, x, y, x > 80 ? cloth.shade : cloth.base);
    // Each of the three dragons is a wavy line of 40 points from row 60 to row 102, swinging five
    // columns either way. Adding k to the angle puts each wave out of step with its neighbours,
    // and a darker pixel after every fourth point suggests scales.
    if (l.mark == Mark::Dragons)
      for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 40; ++j) {
          double u = j / 39.0;
          int x = 48 + k * 10 + int(std::sin(u * 9 + k) * 5), y = 60 + int(u * 42);
          _within(out, torso, x, y, Rgba::hex(0x34508e));
          if (j % 4 == 0) _within(out, torso, x + 1, y, Rgba::hex(0x22305a));
        }
    // The spots take their places from hash01 of the spot's index, so no table of positions is
    // kept. For values between 0 and 1 they fall within columns 54 to 74 and rows 64 to 82. Each
    // is two pixels wide.
    if (l.mark == Mark::Panther)
      for (int k = 0; k < 14; ++k) {
        int x = 54 + int(hash01(k, 0, 41) * 20), y = 64 + int(hash01(k, 1, 41) * 18);
        _within(out, torso, x, y, Rgba::hex(0x34508e)), _within(out, torso, x + 1, y, Rgba::hex(0x34508e));
      }
  } else if (l.dress == Dress::Armour) {
    // The plates are four rows high and six columns wide, laid like bricks: odd rows shift their
    // upright seams by three columns. In the first row seams stand at columns 42 and 48, in the
    // second at 45 and 51. The bright upper edge stops at column 78, because the light comes from
    // the left.
    for (int y = 62; y <= waist; ++y)
      for (int x = 42; x <= 86; ++x) {
        int row = (y - 62) / 4;
        bool seam = (y - 62) % 4 == 3 || (x + (row % 2) * 3) % 6 == 0;
        if (seam)
          _within(out, torso, x, y, cloth.shade);
        else if ((y - 62) % 4 == 0 && x < 78)
          _within(out, torso, x, y, cloth.light);
      }
    out.disc(64, 80, 6.0, trim.base);
    out.disc(64, 80, 4.5, cloth.light);
    out.disc(63, 79, 2.0, WHITE);
  } else if (l.dress == Dress::Monk) {
    // The kasaya across from the left shoulder; the right breast bare.
    for (int y = 54; y <= waist + 2; ++y)
      for (int x = 40; x <= 88; ++x)
        if (x - 64 > 2 + (y - 54) * 0.55) _within(out, torso, x, y, x > 82 ? s.shade : s.base);
    // The border uses the same slope as the test for bare skin above, 0.55 columns per row, and
    // starts at the same two-column offset, so it runs exactly where robe and skin meet. Change
    // one and the other must follow.
    for (int y = 54; y <= waist; ++y) _within(out, torso, 66 + int((y - 54) * 0.55), y, trim.base);
    // These seams are limited to the robe's side of that slope, so they do not run across the bare
    // breast.
    for (int y = 64; y <= waist; y += 9)
      for (int x = 40; x <= 88; ++x)
        if (x - 64 < (y - 54) * 0.55) _within(out, torso, x, y, trim.shade);
  } else {
    // The collar: crossed for robes, round for court dress.
    if (l.dress == Dress::Noble || l.dress == Dress::Official) {
      // The round collar is the lower half of an ellipse: row 54 at its ends, columns 55 and 72,
      // and about row 61 in the middle. What lies above the curve is filled with the
      // undergarment's colour, and the neck later covers the centre of that.
      for (int x = 55; x <= 72; ++x) {
        double u = (x - 63.5) / 8.5;
        int y = 54 + int(std::lround(7 * std::sqrt(std::max(0.0, 1 - u * u))));
        out.set(x, y, trim.base), out.set(x, y + 1, trim.shade);
        for (int k = 52; k < y; ++k) out.set(x, k, SLIP);
      }
      // The woven figures stand eight columns apart, with alternate rows shifted by four. One is
      // set only where the pixel still has the plain cloth colour, which keeps the pattern off the
      // collar and off the lit and shaded rims of the torso.
      if (l.dress == Dress::Noble)
        for (int y = 66; y <= waist - 4; y += 8)
          for (int x = 44 + (y / 8 % 2) * 4; x <= 84; x += 8)
            if (out.at(x, y) == cloth.base) {
              out.set(x, y, cloth.light), out.set(x + 1, y, cloth.light), out.set(x, y + 1, cloth.shade);
              out.set(x + 1, y + 1, trim.base);
            }
    } else {
      // One edge moves right 14 columns in 36 rows, the other left one column in three rows, and
      // the undergarment shows between them. The gap shuts after row 69, where the edges meet,
      // while the trimmed lapel goes on alone to row 90.
      for (int y = 54; y <= 90; ++y) {
        int lx = 57 + (y - 54) * 14 / 36, rx = 70 - (y - 54) / 3;
        for (int x = lx + 3; x <= rx && y < 74; ++x) out.set(x, y, SLIP);
        for (int t = 0; t < 3; ++t)
          _within(out, torso, lx + t, y, t == 0 ? trim.light : t == 2 ? trim.shade : trim.base);
      }
    }
    if (l.dress == Dress::Tabard) {
      Canvas tab = _mask();
      tab.polygon({{52, 60}, {76, 60}, {78, 160}, {50, 160}}, WHITE);
      lay(out, tab, trim);
      for (int y = 62; y <= 158; ++y) _within(out, tab, 53, y, trim.shade), _within(out, tab, 75, y, trim.shade);
    }
  }
  // The belt; a bare belly hides it.
  const bool belt = !(l.stout && bare_chest);
  // The width of the belt is taken from the torso three rows higher up. The mask ends near row 108
  // while the belt goes on to 109, so a test on the same row would lose the belt's lower edge.
  for (int y = waist - 2; y <= waist + 3 && belt; ++y)
    for (int x = 40; x <= 88; ++x)
      if (out.at(x, y).a > 0 && torso.at(x, y - 3).a > 0)
        out.set(x, y, y == waist - 2 ? trim.light : y == waist + 3 ? trim.deep : trim.base);
  // These three dresses are not among the bare-chested ones, so there is a belt beneath the gold
  // buckle. The others let two ends of the sash hang down, one two rows longer than the other.
  if (l.dress == Dress::Armour || l.dress == Dress::Noble || l.dress == Dress::Official)
    out.fill_rect(61, waist - 2, 6, 6, GILT), out.hline(61, 66, waist - 2, GILT_LIGHT);
  else if (belt)
    out.vline(62, waist + 4, waist + 16, trim.base), out.vline(65, waist + 4, waist + 14, trim.shade);
  if (l.beads) {
    const Ramp b = ramp_of(l.twin_sabres ? Rgba::hex(0xe4d8bc) : Rgba::hex(0x5a3420));
    // Thirteen beads hang on half an ellipse, from (50.5, 53) down to row 77 at the middle and up
    // again to column 76.5. Each is a dark disc with a smaller one inside it, leaving a rim that
    // separates it from the next, and a bright pixel at the upper left.
    for (int k = 0; k <= 12; ++k) {
      double a = M_PI * k / 12.0;
      double x = 63.5 - std::cos(a) * 13, y = 53 + std::sin(a) * 24;
      out.disc(x, y, 2.4, b.deep);
      out.disc(x, y, 1.8, b.base);
      out.set(int(x - 0.7), int(y - 0.7), b.light);
    }
  }

  // Neck and head.
  Canvas neck = _mask();
  // The neck runs down over the top of the torso and is laid without edging, so on a bare chest it
  // joins the skin with no line between. The dark row at 50 is the shadow under the chin.
  neck.fill_rect(59, 46, 10, 10, WHITE);
  lay(out, neck, s, false);
  out.hline(59, 68, 50, s.deep);
  draw_head(out, l, at);

  // Arms, each a sleeve or a bare arm, and a hand.
  for (const Arm* a : {&pose.left, &pose.right}) {
    Canvas arm = _mask();
    bool wide = robe && l.dress != Dress::Monk && l.dress != Dress::Lady;
    bool bare = bare_arms || (l.dress == Dress::Monk && a == &pose.right);
    // Both strokes go into one mask, so the elbow shows no seam. The forearm is a pixel thinner
    // than the upper arm, in wide sleeves and narrow ones alike.
    capsule(arm, a->shoulder, a->elbow, wide ? 8.5 : 7.0);
    capsule(arm, a->elbow, a->hand, wide ? 7.5 : 6.0);
    lay(out, arm, bare ? s : (l.dress == Dress::Armour ? cloth : cloth));
    if (l.dress == Dress::Armour) {
      Canvas guard = _mask();
      guard.disc(a->shoulder.x, a->shoulder.y + 2, 9.0, WHITE);
      lay(out, guard, trim.base.a ? ramp_of(mix(l.cloth, WHITE, 0.15)) : cloth);
    }
    if (bare && l.mark == Mark::Flowers)
      for (int k = 0; k < 3; ++k) {
        double u = 0.25 + k * 0.25;
        int x = int(a->shoulder.x + (a->elbow.x - a->shoulder.x) * u),
            y = int(a->shoulder.y + (a->elbow.y - a->shoulder.y) * u);
        out.set(x, y, Rgba::hex(0xb83040)), out.set(x - 1, y, Rgba::hex(0x3a5aa0)),
            out.set(x + 1, y, Rgba::hex(0x3a5aa0));
        out.set(x, y - 1, Rgba::hex(0x3a5aa0)), out.set(x, y + 1, Rgba::hex(0x3a5aa0));
      }
    Canvas hand = _mask();
    hand.disc(a->hand.x, a->hand.y, 4.8, WHITE);
    lay(out, hand, s);
  }
  // The pole was painted before the body, so the hand's disc is already over it. These rows square
  // that disc into a fist seven pixels wide, and the two darker lines separate the fingers.
  if (pole) {
    // The fist closes over the pole.
    int x = int(pose.left.hand.x);
    for (int y = int(pose.left.hand.y) - 3; y <= int(pose.left.hand.y) + 2; ++y) out.hline(x - 3, x + 3, y, s.base);
    out.hline(x - 3, x + 3, int(pose.left.hand.y) - 1, s.shade);
    out.hline(x - 3, x + 3, int(pose.left.hand.y) + 1, s.shade);
  }

  // What is held before the body.
  const Ramp steel = ramp_of(STEEL_BLADE);
  // Unlike the helper of the same name in _pole_arm, this one keeps lay()'s edging: these blades
  // cross clothes and skin, and the dark edge is what lifts them off.
  auto blade = [&](std::vector<Point> pts, const Ramp& r) {
    Canvas m = _mask();
    m.polygon(pts, WHITE);
    lay(out, m, r);
  };
  const Point lh = pose.left.hand, rh = pose.right.hand;
  // Held things are placed from the two hands and painted last, in front of everything. Most
  // weapons on an upright pole have no case here, as they were drawn behind the body at the start.
  switch (l.prop) {
    case Prop::Axes:
      for (int side = -1; side <= 1; side += 2) {
        Point h = side < 0 ? lh : rh;
        for (int y = int(h.y) - 30; y <= int(h.y) + 14; ++y)
          out.set(int(h.x), y, WOOD_DARK), out.set(int(h.x) + 1, y, WOOD);
        // The outer side of the haft, which is columns h.x and h.x + 1. All sideways offsets of
        // the blade are multiplied by `side`, so one outline serves both axes, facing away from
        // the body. With the right hand at 103 the edge reaches column 121.
        double o = side < 0 ? h.x - 1 : h.x + 2;
        blade({{o, h.y - 32},
               {o + side * 12.0, h.y - 40},
               {o + side * 16.0, h.y - 28},
               {o + side * 15.0, h.y - 14},
               {o + side * 11.0, h.y - 8},
               {o, h.y - 18}},
              steel);
      }
      glint = {{int(rh.x) + 14, int(rh.y) - 36}, {int(rh.x) + 16, int(rh.y) - 28}, {int(rh.x) + 15, int(rh.y) - 20}};
      break;
    case Prop::Bow: {
      // The stave bends eight columns outward halfway down, near row 113, which is about where the
      // right hand holds it. The string is the straight line between its ends, two columns right
      // of the hand's centre.
      for (int y = 50; y <= 176; ++y) {
        double u = (y - 50) / 126.0;
        int x = int(rh.x) + 2 + int(std::lround(std::sin(u * M_PI) * 8));
        out.set(x, y, WOOD), out.set(x + 1, y, WOOD_DARK);
      }
      out.line(int(rh.x) + 2, 50, int(rh.x) + 2, 176, Rgba::hex(0xe8e0d0));
      // The hand is laid a second time because bow and string have just been drawn over it;
      // without this the string would cross the fingers.
      Canvas hand = _mask();
      hand.disc(rh.x, rh.y, 4.2, WHITE);
      lay(out, hand, s);
      break;
    }
    case Prop::Crossbow:
      out.line(int(lh.x), int(lh.y), int(rh.x), int(rh.y) - 12, WOOD_DARK);
      out.line(int(lh.x), int(lh.y) + 1, int(rh.x), int(rh.y) - 11, WOOD);
      // The bow of the crossbow is a parabola: u runs from -1 to 1 across 29 columns, and the ends
      // drop five rows below the middle. For the right hand at (99, 112) that is row 98 in the
      // centre and row 103 at columns 83 and 111.
      for (int x = int(rh.x) - 16; x <= int(rh.x) + 12; ++x) {
        double u = (x - rh.x + 2) / 14.0;
        out.set(x, int(rh.y) - 14 + int(std::lround(u * u * 5)), Rgba::hex(0x8a6a3a));
      }
      break;
    case Prop::Fan: {
      Canvas fan = _mask();
      // The leaf is an ellipse fixed at (46, 68), while the ribs start from the left hand, which
      // the pose puts at (50, 88). A change to that pose has to move this centre as well, or the
      // fan comes away from its handle.
      for (int y = 52; y <= 86; ++y)
        for (int x = 30; x <= 62; ++x) {
          double u = (x + 0.5 - 46) / 13.0, v = (y + 0.5 - 68) / 16.0;
          if (u * u + v * v <= 1) fan.set(x, y, WHITE);
        }
      lay(out, fan, ramp_of(Rgba::hex(0xf4efe2)));
      for (int k = -4; k <= 4; ++k)
        out.line(int(lh.x) - 2, int(lh.y) - 4, 46 + k * 3, 54 + std::abs(k), Rgba::hex(0xc4bcac));
      out.hline(int(lh.x) - 4, int(lh.x), int(lh.y) - 4, GILT);
      break;
    }
    case Prop::Sabre:
    case Prop::Sword:
    case Prop::Cleaver:
      if (l.prop == Prop::Cleaver) {
        blade({{lh.x - 10, lh.y - 30}, {lh.x + 4, lh.y - 30}, {lh.x + 4, lh.y - 8}, {lh.x - 10, lh.y - 12}}, steel);
      } else {
        // The tip is a row of the picture and not an offset from the hand. With the hand on row
        // 118 the blade starts at 113, so a sabre is 79 rows long and a sword 83; lowering the
        // hand would lengthen both.
        double tip = l.prop == Prop::Sabre ? 34 : 30;
        blade({{lh.x - 2, lh.y - 5}, {lh.x - 4, tip + 6}, {lh.x - 1, tip}, {lh.x + 2, tip + 8}, {lh.x + 2, lh.y - 5}},
              steel);
        out.hline(int(lh.x) - 6, int(lh.x) + 5, int(lh.y) - 6, GILT),
            out.hline(int(lh.x) - 6, int(lh.x) + 5, int(lh.y) - 5, GILT_DARK);
        glint = {{int(lh.x) - 1, int(tip) + 4},
                 {int(lh.x) - 2, int(tip) + 24},
                 {int(lh.x) - 2, int(tip) + 44},
                 {int(lh.x) - 1, int(tip) + 64}};
      }
      break;
    case Prop::Knives:
      for (const Point& h : {lh, rh})
        blade({{h.x - 2, h.y + 2}, {h.x + 2, h.y + 2}, {h.x + 1, h.y + 24}, {h.x, h.y + 26}}, steel);
      break;
    case Prop::Stone:
      out.disc(rh.x, rh.y - 6, 5.0, Rgba::hex(0x5a5a62));
      out.disc(rh.x - 0.5, rh.y - 6.5, 4.0, Rgba::hex(0x9a9aa2));
      out.set(int(rh.x) - 2, int(rh.y) - 9, Rgba::hex(0xd8d8e0));
      for (int k = 0; k < 3; ++k) out.disc(90 + k * 3, 118, 2.2, Rgba::hex(0x8a8a92));
      out.fill_rect(84, 110, 14, 10, CINNABAR);
      break;
    case Prop::Tablet:
      out.fill_rect(int(rh.x) - 8, int(rh.y) - 24, 16, 22, Rgba::hex(0x2a2a30));
      out.fill_rect(int(rh.x) - 7, int(rh.y) - 23, 14, 20, Rgba::hex(0x4a4e58));
      for (int y = int(rh.y) - 20; y <= int(rh.y) - 6; y += 4)
        out.hline(int(rh.x) - 4, int(rh.x) + 3, y, Rgba::hex(0xd8402f));
      break;
    case Prop::Gourd:
      // Each bulb is a dark disc with a lighter one a pixel smaller on top, which leaves a thin
      // rim. The purse further down is drawn in the same way.
      out.disc(rh.x + 2, rh.y + 10, 7.0, Rgba::hex(0x6a4a1c));
      out.disc(rh.x + 2, rh.y + 10, 6.0, Rgba::hex(0xc8903a));
      out.disc(rh.x + 2, rh.y - 1, 4.5, Rgba::hex(0x6a4a1c));
      out.disc(rh.x + 2, rh.y - 1, 3.5, Rgba::hex(0xc8903a));
      out.set(int(rh.x), int(rh.y) + 7, Rgba::hex(0xf0c870));
      break;
    case Prop::Rooster: {
      // Body and head share one mask and are shaded as one bird. The tail, comb, eye and beak are
      // added afterwards, as they have colours of their own.
      Canvas bird = _mask();
      bird.disc(rh.x + 4, rh.y + 6, 10.0, WHITE);
      bird.disc(rh.x + 10, rh.y - 8, 4.5, WHITE);
      lay(out, bird, ramp_of(Rgba::hex(0xc86a2a)));
      for (int k = 0; k < 5; ++k)
        out.line(int(rh.x) - 6 + k * 2, int(rh.y) + 2 + k, int(rh.x) - 12 + k * 3, int(rh.y) - 10 - k,
                 Rgba::hex(0x2a5a4a));
      stamp(out, int(rh.x) + 7, int(rh.y) - 16, {".R.R.", "RRRRR"}, {{'R', Rgba::hex(0xe0303a)}});
      out.set(int(rh.x) + 11, int(rh.y) - 9, BLACK_INK);
      stamp(out, int(rh.x) + 14, int(rh.y) - 8, {"YY"}, {{'Y', GILT}});
      break;
    }
    case Prop::Letter:
      out.fill_rect(int(rh.x) - 4, int(rh.y) - 12, 18, 8, Rgba::hex(0xe8dcc0));
      out.fill_rect(int(rh.x) + 2, int(rh.y) - 12, 5, 8, CINNABAR);
      break;
    case Prop::Dice:
      for (int k = 0; k < 2; ++k) {
        int x = int(rh.x) - 4 + k * 8, y = int(rh.y) - 12 - k * 2;
        out.fill_rect(x, y, 7, 7, Rgba::hex(0xf0e8d8));
        out.set(x + 1, y + 1, CINNABAR), out.set(x + 5, y + 5, BLACK_INK), out.set(x + 3, y + 3, BLACK_INK);
      }
      break;
    case Prop::Mace:
      for (int y = int(lh.y) - 8; y <= int(lh.y) + 6; ++y)
        out.set(int(lh.x) - 1, y, WOOD_DARK), out.set(int(lh.x), y, WOOD);
      blade({{lh.x - 5, lh.y - 8},
             {lh.x - 6, lh.y - 34},
             {lh.x + 0.5, lh.y - 44},
             {lh.x + 6, lh.y - 34},
             {lh.x + 5, lh.y - 8}},
            ramp_of(IRON));
      for (int y = int(lh.y) - 36; y <= int(lh.y) - 10; y += 4)
        out.set(int(lh.x) - 7, y, STEEL_BLADE), out.set(int(lh.x) + 6, y + 2, STEEL_BLADE),
            out.set(int(lh.x), y + 1, STEEL_DARK);
      glint = {{int(lh.x) - 4, int(lh.y) - 34}, {int(lh.x) - 4, int(lh.y) - 24}, {int(lh.x) - 4, int(lh.y) - 14}};
      break;
    case Prop::Maces:
      for (int side = -1; side <= 1; side += 2) {
        Point h = side < 0 ? lh : rh;
        // Both maces use the same outline without mirroring, since the shape is nearly even about
        // its middle. The bands across it are one pixel wider than the shaft on each side, so they
        // stand out as joints.
        blade({{h.x - 2, h.y + 4}, {h.x - 2, h.y - 44}, {h.x + 0.5, h.y - 48}, {h.x + 3, h.y - 44}, {h.x + 3, h.y + 4}},
              steel);
        for (int y = int(h.y) - 40; y <= int(h.y); y += 6) out.hline(int(h.x) - 3, int(h.x) + 4, y, IRON);
        out.hline(int(h.x) - 5, int(h.x) + 6, int(h.y) + 5, GILT);
      }
      glint = {{int(rh.x), int(rh.y) - 42}, {int(rh.x), int(rh.y) - 30}, {int(rh.x), int(rh.y) - 18}};
      break;
    case Prop::BroadBlade:
      blade({{lh.x - 3, lh.y - 6},
             {lh.x - 5, lh.y - 50},
             {lh.x + 1, lh.y - 60},
             {lh.x + 9, lh.y - 56},
             {lh.x + 5, lh.y - 6}},
            steel);
      out.ring(lh.x + 1, lh.y - 3, 1.5, 3.0, GILT);
      glint = {{int(lh.x) + 6, int(lh.y) - 54}, {int(lh.x) + 4, int(lh.y) - 40}, {int(lh.x) + 4, int(lh.y) - 26}};
      break;
    case Prop::Ruler:
      blade({{lh.x - 2, lh.y - 6}, {lh.x - 2, lh.y - 40}, {lh.x + 2, lh.y - 40}, {lh.x + 2, lh.y - 6}}, ramp_of(IRON));
      out.hline(int(lh.x) - 5, int(lh.x) + 5, int(lh.y) - 6, GILT);
      break;
    case Prop::Whip:
      // One pixel per row for 50 rows upward from the hand. The sine swings it six columns either
      // way, and k / 6 carries it slowly left, eight columns by the end.
      for (int k = 0; k < 50; ++k)
        out.set(int(lh.x) + int(std::sin(k * 0.25) * 6) - k / 6, int(lh.y) - 6 - k, Rgba::hex(0x6a4a2a));
      break;
    case Prop::Warrant:
      out.line(int(lh.x), int(lh.y) + 6, int(lh.x) + 2, int(lh.y) - 40, WOOD_LIGHT);
      out.fill_rect(int(lh.x) + 2, int(lh.y) - 36, 12, 14, Rgba::hex(0xd8402f));
      out.set(int(lh.x) + 6, int(lh.y) - 31, GILT_LIGHT), out.set(int(lh.x) + 8, int(lh.y) - 27, GILT_LIGHT);
      blade({{lh.x + 2, lh.y - 50}, {lh.x + 5, lh.y - 40}, {lh.x - 1, lh.y - 40}}, steel);
      break;
    case Prop::Hammer:
      for (int y = int(lh.y) - 34; y <= int(lh.y) + 6; ++y)
        out.set(int(lh.x) - 1, y, WOOD), out.set(int(lh.x), y, WOOD_DARK);
      blade({{lh.x - 10, lh.y - 44}, {lh.x + 10, lh.y - 44}, {lh.x + 10, lh.y - 32}, {lh.x - 10, lh.y - 32}},
            ramp_of(IRON));
      break;
    case Prop::Torch:
      for (int y = int(lh.y) - 30; y <= int(lh.y) + 8; ++y)
        out.set(int(lh.x) - 1, y, WOOD), out.set(int(lh.x), y, WOOD_DARK);
      for (int y = int(lh.y) - 50; y < int(lh.y) - 30; ++y) {
        // The flame is one pixel to each side just above the torch and six at its top, 20 rows up.
        // Its colour follows the height: hottest nearest the wood, then flame, then ember.
        int half = (int(lh.y) - 30 - y) / 4 + 1;
        out.hline(int(lh.x) - half, int(lh.x) + half, y, y < lh.y - 44 ? EMBER : y < lh.y - 37 ? FLAME : FLAME_HOT);
      }
      break;
    case Prop::Purse:
      out.disc(rh.x + 2, rh.y - 6, 7.0, Rgba::hex(0x2a3a5a));
      out.disc(rh.x + 2, rh.y - 6, 6.0, Rgba::hex(0x3a5a8a));
      out.disc(rh.x, rh.y - 10, 3.0, Rgba::hex(0xe0e4ea)), out.disc(rh.x + 5, rh.y - 9, 2.5, Rgba::hex(0xc8ccd4));
      break;
    case Prop::Keys:
      out.ring(rh.x + 2, rh.y + 6, 3.0, 4.5, STEEL_LIGHT);
      for (int k = 0; k < 4; ++k)
        out.line(int(rh.x) - 2 + k * 3, int(rh.y) + 10, int(rh.x) - 4 + k * 4, int(rh.y) + 22,
                 k % 2 ? STEEL : STEEL_LIGHT);
      break;
    case Prop::Papers:
      out.fill_rect(int(rh.x) - 8, int(rh.y) - 18, 18, 22, Rgba::hex(0xe8dcc0));
      for (int y = int(rh.y) - 14; y <= int(rh.y); y += 4)
        out.hline(int(rh.x) - 6, int(rh.x) + 7, y, Rgba::hex(0xa89878));
      out.line(int(rh.x) + 12, int(rh.y) - 24, int(rh.x) + 6, int(rh.y) - 8, BLACK_INK);
      break;
    case Prop::Shield: {
      // The shield's disc covers the right hand, which is therefore hidden behind it. The eyes and
      // teeth are placed from the hand and not from the disc, so moving the disc alone would pull
      // the face apart.
      Canvas m = _mask();
      m.disc(rh.x - 6, rh.y + 4, 17.0, WHITE);
      lay(out, m, ramp_of(Rgba::hex(0xb8862a)));
      out.disc(rh.x - 6, rh.y + 4, 11.0, Rgba::hex(0x8a3a22));
      out.set(int(rh.x) - 10, int(rh.y), WHITE), out.set(int(rh.x) - 2, int(rh.y), WHITE);
      out.set(int(rh.x) - 10, int(rh.y) + 1, BLACK_INK), out.set(int(rh.x) - 2, int(rh.y) + 1, BLACK_INK);
      for (int x = int(rh.x) - 12; x <= int(rh.x); x += 2)
        out.set(x, int(rh.y) + 8, WHITE), out.set(x + 1, int(rh.y) + 9, WHITE);
      out.line(int(rh.x) + 6, int(rh.y) - 10, int(rh.x) + 14, int(rh.y) - 18, STEEL_BLADE);
      out.line(int(rh.x) + 8, int(rh.y) - 6, int(rh.x) + 17, int(rh.y) - 10, STEEL_BLADE);
      for (const Point& h : {lh})
        blade({{h.x - 2, h.y - 4}, {h.x + 2, h.y - 4}, {h.x + 1, h.y - 50}, {h.x, h.y - 56}}, steel);
      break;
    }
    case Prop::Javelins:
      // The bundle of javelins is already behind the body; only the shield is left to draw, for
      // those who carry one. It is centred near the right hand and hides it.
      if (l.shield) {
        Canvas m = _mask();
        m.disc(rh.x - 4, rh.y - 2, 16.0, WHITE);
        lay(out, m, ramp_of(Rgba::hex(0xb8862a)));
        out.disc(rh.x - 4, rh.y - 2, 10.5, Rgba::hex(0x8a3a22));
        out.set(int(rh.x) - 8, int(rh.y) - 6, WHITE), out.set(int(rh.x), int(rh.y) - 6, WHITE);
        out.set(int(rh.x) - 8, int(rh.y) - 5, BLACK_INK), out.set(int(rh.x), int(rh.y) - 5, BLACK_INK);
        for (int x = int(rh.x) - 10; x <= int(rh.x) + 2; x += 2)
          out.set(x, int(rh.y) + 2, WHITE), out.set(x + 1, int(rh.y) + 3, WHITE);
      }
      break;
    case Prop::Cannon: {
      // The cannon stands on the ground at fixed coordinates. Only the match cord is tied to the
      // pose: it runs from the barrel up to the right hand, where two bright pixels make its
      // burning end.
      Canvas m = _mask();
      m.polygon({{92, 196}, {120, 178}, {126, 188}, {98, 206}}, WHITE);
      lay(out, m, ramp_of(Rgba::hex(0xb07a30)));
      out.disc(100, 204, 7.0, WOOD_DARK), out.disc(100, 204, 4.0, WOOD);
      out.line(94, 194, int(rh.x) + 2, int(rh.y) + 4, Rgba::hex(0x8a7a5a));
      out.set(int(rh.x) + 2, int(rh.y) + 3, FLAME_HOT), out.set(int(rh.x) + 1, int(rh.y) + 2, FLAME);
      break;
    }
    case Prop::Lasso:
      for (int k = 0; k < 3; ++k)
        out.ring(rh.x + 6, rh.y + 8, 7.0 + k * 2, 8.0 + k * 2, k % 2 ? Rgba::hex(0x9a1820) : Rgba::hex(0xe0303a));
      for (const Point& h : {lh})
        blade({{h.x - 2, h.y - 4}, {h.x + 2, h.y - 4}, {h.x + 3, h.y - 40}, {h.x - 1, h.y - 44}}, steel);
      break;
    default:
      break;
  }

  return out;
}

}  // namespace

// Builds the picture and the places on it that the caller needs. The order matters: the body fills
// the rough glint path, the path is moved onto the drawn pixels, and only then does the outline go
// round, since a point might otherwise settle on an outline pixel.
FigureArt figure(const Look& l) {
  FigureArt art;
  art.skin = l.skin;
  art.picture = _body(l, _pose(l.prop), art.glint);
  if (l.stars) sew_stars(art.picture, l.cloth, 58, 200, 12);
  // Each point of the glint's path onto the nearest pixel of the blade it runs along.
  for (std::vector<int>& p : art.glint) {
    // The search covers 8 pixels each way and compares squared distances. A point already on an
    // opaque pixel has distance 0 and stays put. On a tie the first one found is kept, the higher
    // row and then the column further left. If nothing opaque is near, the point keeps its place.
    int best = 1 << 30, bx = p[0], by = p[1];
    for (int y = p[1] - 8; y <= p[1] + 8; ++y)
      for (int x = p[0] - 8; x <= p[0] + 8; ++x) {
        int d = (x - p[0]) * (x - p[0]) + (y - p[1]) * (y - p[1]);
        if (art.picture.at(x, y).a == 255 && d < best) best = d, bx = x, by = y;
      }
    p = {bx, by};
  }
  art.picture.outline(OUTLINE);
  const HeadAt at = STANDING;
  const int waist = 106;
  art.cells = eye_cells(l, at);
  // The top row of the person, whatever he holds above his head.
  Canvas head(W, H);
  draw_head(head, l, at);
  art.top = 0;
  // The head is scanned downward on its own canvas, and a row counts once one pixel is more than
  // half opaque. The eye row bounds the search, so the result is 38 at most, even if nothing was
  // found.
  while (art.top < at.ey) {
    bool any = false;
    for (int x = 0; x < W && !any; ++x) any = head.at(x, art.top).a > 127;
    if (any) break;
    ++art.top;
  }
  art.chest = 62;
  // Row 110, the first one below the belt.
  art.hip = waist + 4;
  return art;
}

namespace {

// The banner's pole through a and b, three pixels wide and lit on its left, from a's row to the
// picture's foot.
void _banner_pole(Canvas& c, Point a, Point b) {
  const Ramp wood = ramp_of(WOOD);
  // The two points only fix the slope; the pole goes on past b to the bottom. They must lie on
  // different rows, as the difference is a divisor. For (32, 22) and (40.5, 100) it moves about
  // 0.11 columns per row and reaches column 54 at the foot.
  for (int y = int(a.y); y < H; ++y) {
    // Four pixels wide, centred on the line.
    double x = a.x + (b.x - a.x) * (y + 0.5 - a.y) / (b.y - a.y);
    int xi = int(std::floor(x - 1.5));
    c.set(xi, y, wood.light), c.set(xi + 1, y, wood.base), c.set(xi + 2, y, wood.base), c.set(xi + 3, y, wood.shade);
  }
}

// The leader in a pose of the seven-star show: the standing body moved by `shift`, the arms
// reaching for the banner's pole (given in the picture's frame), the pole behind him.
Canvas _show_pose(const Look& l, Point shift, Pose arms, Point pole_a, Point pole_b, Mouth mouth) {
  // The look is copied so that the prop and the mouth can be changed for this picture alone.
  // Without a prop _body adds no weapon of its own, which leaves the banner's pole as the one
  // thing in his hands.
  Look look = l;
  look.prop = Prop::None;
  look.mouth = mouth;
  // The arms are given where they should end up, but _body draws before the move, so the shift is
  // taken off first. In the roar, a hand wanted at (39, 78) with shift (-4, 60) is drawn at (43,
  // 18) and lands on (39, 78) again.
  auto back = [&shift](Point p) { return Point{p.x - shift.x, p.y - shift.y}; };
  Pose standing{{back(arms.left.shoulder), back(arms.left.elbow), back(arms.left.hand)},
                {back(arms.right.shoulder), back(arms.right.elbow), back(arms.right.hand)}};
  std::vector<std::vector<int>> glint;
  Canvas body = _body(look, standing, glint);
  Canvas out(W, H);
  // The pole goes in before the body and so passes behind it, with the fists added last. The body
  // moves by whole pixels, as the shift is cut to integers; what goes below the picture's foot,
  // the lower legs among it, is not seen.
  _banner_pole(out, pole_a, pole_b);
  out.draw(body, int(shift.x), int(shift.y));
  // The fists that hold the pole close over it.
  const Ramp s = skin_ramp(l.skin);
  for (const Point& h : {arms.left.hand, arms.right.hand}) {
    // The pole's column on the hand's row decides whether the hand holds it. In the charge the
    // hands are less than a pixel away, so both get a fist. In the roar the raised right hand is
    // 71 columns off and keeps the plain hand from _body.
    double x = pole_a.x + (pole_b.x - pole_a.x) * (h.y - pole_a.y) / (pole_b.y - pole_a.y);
    if (std::abs(x - h.x) > 3) continue;
    int xi = int(std::floor(x - 0.5)), y = int(h.y);
    for (int yy = y - 3; yy <= y + 2; ++yy) out.hline(xi - 3, xi + 3, yy, s.base);
    out.hline(xi - 3, xi + 3, y - 1, s.shade);
    out.hline(xi - 3, xi + 3, y + 1, s.shade);
    out.vline(xi + 3, y - 3, y + 2, s.deep);
  }
  // _body leaves its picture without an outline, so it is added here, after pole, body and fists
  // are together, and one line goes round them all.
  out.outline(OUTLINE);
  return out;
}

}  // namespace

// Charging with the furled banner slanted back over the shoulder: the top of the figure on row
// 70, the eyes on row 84 about column 64, the pole through (32, 22) and (40.5, 100).
Canvas leader_charge(const Look& l) {
  // The shift brings the eyes from row 38 to 84. The shoulders below are the standing ones moved
  // by it, 64 + 46 = 110; if it changes, they must change too, or the arms leave the torso.
  const Point shift{0, 46};
  Pose arms{{{43, 110}, {29, 114}, {39, 92}}, {{84, 110}, {72, 140}, {44, 130}}};
  return _show_pose(l, shift, arms, {32, 22}, {40.5, 100}, Mouth::Grim);
}

// Roaring with the banner raised: the top of the figure on row 84, the eyes on row 98 about
// column 60, the pole upright on column 39 from row 20; the other fist thrust up.
Canvas leader_roar(const Look& l) {
  // Eyes from row 38 to 98, and shoulders from (43, 64) and (84, 64) to (39, 124) and (80, 124).
  // As in the charge, the arms below have to agree with this shift.
  const Point shift{-4, 60};
  Pose arms{{{39, 124}, {26, 104}, {39, 78}}, {{80, 124}, {101, 114}, {110, 96}}};
  return _show_pose(l, shift, arms, {39, 20}, {39, 64}, Mouth::Open);
}

}  // namespace artgen
