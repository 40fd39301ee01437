// The effect strips: hit, move and status bursts that play once, the status marks that loop
// on a piece, the guide's pointing arrow, the flying arrow and knife, and the aiming arrow's
// wedges and heads. Each strip is drawn frame by frame from its progress; sheets are one row.
#include <algorithm>
#include <cmath>
#include <functional>

#include "art_set.h"
#include "noise.h"
#include "palette.h"

namespace artgen {

namespace {

using namespace pal;

// One full turn in radians. A loop that turns by TAU / frames per frame ends where it began, which
// lets the whirl and flame marks repeat without a jump.
constexpr double TAU = 2 * M_PI;

// Draws frame i of n into its cell; the progress t is i / n, so the last frame still shows
// the tail of the effect rather than nothing.
using FramePainter = std::function<void(Canvas& cell, int i, double t)>;

// Paints each frame on a canvas of its own and then copies it into the row, so a painter works in
// cell coordinates and cannot spill into the next frame. With 6 frames, t runs from 0 to 5/6 and
// never reaches 1.
Strip _strip(const char* name, int frames, int w, int h, double fps, bool loop, const FramePainter& paint) {
  Strip s;
  s.name = name;
  s.frames = frames, s.w = w, s.h = h, s.fps = fps, s.loop = loop, s.cols = frames;
  s.sheet = Canvas(w * frames, h);
  for (int i = 0; i < frames; ++i) {
    Canvas cell(w, h);
    paint(cell, i, i / double(frames));
    s.sheet.copy(cell, 0, 0, w, h, i * w, 0);
  }
  return s;
}

// The anchor is in pixels within one cell, not across the sheet. strip_records writes it out only
// when this flag is set.
Strip _anchored(Strip s, int x, int y) {
  s.anchored = true, s.anchor_x = x, s.anchor_y = y;
  return s;
}

// Opacity in eight steps, so a fading strip stays within a small palette.
// Gives every frame a dark rim, so that pale effects still read on the light grounds of
// portraits and paper; faded pixels (below half opacity) get none and fade out clean.
Strip _rimmed(Strip s, Rgba rim) {
  // Frames are cut out and outlined one at a time, so a rim at the edge of a cell cannot run into
  // its neighbour.
  for (int i = 0; i < s.frames; ++i) {
    Canvas cell = s.sheet.crop(i * s.w, 0, s.w, s.h);
    cell.outline(rim);
    s.sheet.copy(cell, 0, 0, s.w, s.h, i * s.w, 0);
  }
  return s;
}

// Rounds to eighths before scaling, which gives nine values from 0 to 255: 0.55 becomes 4.4,
// rounds to 4 and yields 4 * 255 / 8 = 127. Clamping comes first, so callers may pass a fade that
// runs past either end.
uint8_t _alpha(double a) { return uint8_t(std::lround(std::clamp(a, 0.0, 1.0) * 8) * 255 / 8); }

// With y growing downward a positive angle turns clockwise on screen: {1, 0} turned by a quarter
// becomes {0, 1}, which is down.
Point _turn(Point p, double angle) {
  return {p.x * std::cos(angle) - p.y * std::sin(angle), p.x * std::sin(angle) + p.y * std::cos(angle)};
}

// Turns the shape about its own origin and only then moves it, so shapes are written pointing
// right around {0, 0} and `at` is the pivot.
std::vector<Point> _placed(const std::vector<Point>& shape, double angle, Point at) {
  std::vector<Point> out;
  for (Point p : shape) {
    Point q = _turn(p, angle);
    out.push_back({q.x + at.x, q.y + at.y});
  }
  return out;
}

// A thick stroke from a to b: discs along the way.
void _stroke(Canvas& c, Point a, Point b, double radius, Rgba col) {
  double len = std::hypot(b.x - a.x, b.y - a.y);
  // About two discs per pixel of length leave no gaps. The minimum of one step prevents a division
  // by zero and means that a stroke of no length still draws a dot.
  int steps = std::max(1, int(len * 2));
  for (int k = 0; k <= steps; ++k) {
    double u = k / double(steps);
    c.disc(a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u, radius, col);
  }
}

// A four-pointed glint.
void _glint(Canvas& c, int x, int y, int arm, Rgba col, Rgba core) {
  // The core goes on after the arms so that the centre keeps its colour. With a negative arm the
  // loop does not run and the core alone is drawn, which happens in the last frame of _charged.
  for (int k = -arm; k <= arm; ++k) c.blend(x + k, y, col), c.blend(x, y + k, col);
  c.set(x, y, core);
}

Strip _slash() {
  return _strip("px_slash", 6, 48, 48, 24, false, [](Canvas& c, int i, double) {
    // A crescent cut from the upper right to the lower left: the edge runs ahead, the tail
    // thins behind it, and the last frames leave only a fading hairline.
    double head = std::min(1.0, (i + 1) / 3.0), tail = std::max(0.0, (i - 1) / 4.0);
    // The head reaches 1/3, 2/3 and then stays at 1, while the tail waits two frames and then
    // gains a quarter per frame, so the arc is longest in frame 2, from 0.25 to 1. The fade is 0.7
    // in frame 4 and 0.4 in frame 5.
    double fade = i >= 4 ? 1.0 - (i - 3) * 0.3 : 1.0;
    // Runs from {42, 6} at s = 0 to {6, 42} at s = 1. The sine bows the middle up and to the left,
    // so s = 0.5 lands on {17, 17} instead of {24, 24}.
    auto curve = [](double s) {
      double bow = std::sin(s * M_PI) * 10;
      return Point{42 - 36 * s - bow * 0.7, 6 + 36 * s - bow * 0.7};
    };
    for (int k = 0; k <= 80; ++k) {
      double u = k / 80.0;
      double s = tail + (head - tail) * u;
      // The sine brings the thickness to zero at both ends of the arc; the extra 1.2 on the radius
      // keeps a thin gold line there.
      double thick = 4.2 * std::sin(u * M_PI) * (i >= 4 ? 0.5 : 1.0);
      Point p = curve(s);
      c.disc(p.x, p.y, thick + 1.2, GOLD.with_alpha(_alpha(fade)));
    }
    // The white core needs a second pass: drawn in the same loop, it would be covered by the gold
    // discs that follow.
    for (int k = 0; k <= 80; ++k) {
      double u = k / 80.0;
      double s = tail + (head - tail) * u;
      double thick = 4.2 * std::sin(u * M_PI) * (i >= 4 ? 0.5 : 1.0);
      Point p = curve(s);
      // The test leaves the thin ends gold and keeps the radius above zero. The shift of 0.8 moves
      // the white toward the hollow side of the curve, so more gold shows on the outer edge.
      if (thick > 1.0) c.disc(p.x + 0.8, p.y + 0.8, thick - 0.4, WHITE.with_alpha(_alpha(fade)));
    }
  });
}

Strip _spark() {
  return _strip("px_spark", 5, 32, 32, 24, false, [](Canvas& c, int i, double t) {
    const double cx = 16, cy = 16;
    if (i <= 1) c.disc(cx, cy, 4.5 - i * 1.5, WHITE);
    for (int r = 0; r < 8; ++r) {
      double a = r * TAU / 8 + 0.2;
      // Rays move outward while they shrink. A long one spans 2 to 9 in frame 0 and about 9.2 to
      // 12.8 in the last frame, where t is 0.8.
      double inner = 2 + t * 9, outer = inner + (r % 2 ? 4 : 7) * (1.0 - t * 0.6);
      Point p{cx + std::cos(a) * inner, cy + std::sin(a) * inner},
          q{cx + std::cos(a) * outer, cy + std::sin(a) * outer};
      c.line(int(p.x), int(p.y), int(q.x), int(q.y), (r % 2 ? CYAN : FROST).with_alpha(_alpha(1.0 - t * 0.7)));
    }
    // The arms shorten from 3 to 2 to 1 over frames 1 to 3.
    if (i >= 1 && i <= 3) _glint(c, 16, 16, 3 - (i - 1), WHITE, WHITE);
  });
}

Strip _parry() {
  return _strip("px_parry", 5, 40, 40, 24, false, [](Canvas& c, int i, double t) {
    const double cx = 20, cy = 20;
    // Full strength up to t = 0.4, then a straight fade: 0.67 in frame 3 and 0.33 in frame 4.
    double a = 1.0 - std::max(0.0, t - 0.4) / 0.6;
    // Half the width of the cross, 8, then 12, then 16 from frame 2 on, so it has stopped growing
    // by the time the fade begins.
    double len = 8 + 8 * std::min(1.0, t * 2.5);
    _stroke(c, {cx - len, cy - len * 0.6}, {cx + len, cy + len * 0.6}, i < 2 ? 1.4 : 0.8,
            STEEL_LIGHT.with_alpha(_alpha(a)));
    _stroke(c, {cx - len, cy + len * 0.6}, {cx + len, cy - len * 0.6}, i < 2 ? 1.4 : 0.8,
            STEEL_LIGHT.with_alpha(_alpha(a)));
    c.ring(cx, cy, 3 + t * 14, 4.5 + t * 14, GOLD.with_alpha(_alpha(a * 0.9)));
    if (i < 3) _glint(c, 20, 20, 6 - i * 2, WHITE, WHITE);
    for (int k = 0; k < 6; ++k) {
      double ang = k * TAU / 6 + 0.5;
      double r = 4 + t * 16;
      // The t * t term pulls the sparks downward faster and faster, like falling bits, while r
      // carries them out.
      c.disc(cx + std::cos(ang) * r, cy + std::sin(ang) * r + t * t * 6, 1.0, FLAME.with_alpha(_alpha(a)));
    }
  });
}

Strip _blunt() {
  return _strip("px_blunt", 6, 48, 48, 20, false, [](Canvas& c, int i, double t) {
    const double cx = 24, cy = 24;
    // The ring widens as its band thins: the radius goes from 4 to about 19.8 and the band from 5
    // to about 1.7, which keeps it inside the 48-pixel cell.
    double r = 4 + t * 19, width = 4.0 * (1.0 - t) + 1.0;
    c.ring(cx, cy, r - width, r, DUST.with_alpha(_alpha(1.0 - t * 0.8)));
    c.ring(cx, cy, r - width * 0.4, r, WHITE.with_alpha(_alpha(1.0 - t)));
    if (i < 2) c.disc(cx, cy, 6 - i * 2, WHITE);
    for (int k = 0; k < 5; ++k) {
      double ang = k * TAU / 5 - 0.3;
      double d = 6 + t * 12;
      // The chips fly out more slowly than the ring and sag by t * t * 5, so they end inside it.
      c.fill_rect(int(cx + std::cos(ang) * d), int(cy + std::sin(ang) * d + t * t * 5), 2, 2,
                  OCHRE.with_alpha(_alpha(1.0 - t * 0.5)));
    }
  });
}

Strip _rally() {
  return _strip("px_rally", 8, 48, 48, 16, false, [](Canvas& c, int, double t) {
    double a = t < 0.7 ? 1.0 : 1.0 - (t - 0.7) / 0.3;
    c.ring(24, 33, 3 + t * 8, 4.5 + t * 8, GOLD.with_alpha(_alpha(a * 0.7)));
    for (int k = 0; k < 3; ++k) {
      // Chevrons are stacked 7 rows apart and climb together. The lowest, k = 0, is the smallest
      // and brightest; the top one ends with its tip at about row 4, still inside the cell.
      double y = 34 - t * 18 - k * 7;
      double s = 5 + k;
      Rgba col = (k == 0 ? FLAME_HOT : GOLD).with_alpha(_alpha(a * (1.0 - k * 0.2)));
      _stroke(c, {24 - s, y + s * 0.7}, {24, y}, 1.0, col);
      _stroke(c, {24 + s, y + s * 0.7}, {24, y}, 1.0, col);
    }
    for (int k = 0; k < 4; ++k)
      _glint(c, 10 + k * 9, int(36 - t * (18 + k * 4)), 1, HOVER.with_alpha(_alpha(a)), WHITE.with_alpha(_alpha(a)));
  });
}

Strip _dust() {
  Strip s = _strip("px_dust", 6, 40, 20, 16, false, [](Canvas& c, int, double t) {
    // Puffs kicked up to both sides of a foot, rolling outward and thinning.
    double a = 1.0 - t * 0.8;
    for (int side = -1; side <= 1; side += 2)
      for (int k = 0; k < 3; ++k) {
        // Puffs with a higher k lie farther out, higher up and are smaller. The outermost reaches
        // about 18.8 pixels from the middle in the last frame, just within the half width of 20.
        double x = 20 + side * (3 + t * 7 + k * 3), y = 15 - t * 4 - k * 1.5;
        double r = 2.5 + t * 2.0 - k * 0.6;
        // Painted from dark to light, with each smaller disc shifted up and inward, so that the
        // shadow stays visible below and on the outside.
        c.disc(x, y, r + 1, PAPER_SHADOW.with_alpha(_alpha(a * 0.8)));
        c.disc(x - side * 0.5, y - 0.8, r, DUST.with_alpha(_alpha(a)));
        c.disc(x - side, y - 1.5, r * 0.45, SLIP.with_alpha(_alpha(a)));
      }
  });
  // The anchor is the middle of the bottom row, where the foot stands.
  return _anchored(s, 20, 19);
}

Strip _crit() {
  return _strip("px_crit", 7, 64, 64, 20, false, [](Canvas& c, int i, double t) {
    const double cx = 32, cy = 32;
    double a = t < 0.5 ? 1.0 : 1.0 - (t - 0.5) / 0.5;
    // Spikes reach full length by frame 3. In frame 0 their length is zero, and the disc of radius
    // 7 covers their base corners, which lie 5 from the centre.
    double grow = std::min(1.0, t * 3);
    for (int r = 0; r < 8; ++r) {
      double ang = r * TAU / 8 + t * 0.4;
      // Even spikes are 28 long and odd ones 14, and the colours follow the same split.
      double len = (r % 2 ? 14 : 28) * grow;
      Point tip{cx + std::cos(ang) * len, cy + std::sin(ang) * len};
      Point s1{cx + std::cos(ang + 0.5) * 5, cy + std::sin(ang + 0.5) * 5};
      Point s2{cx + std::cos(ang - 0.5) * 5, cy + std::sin(ang - 0.5) * 5};
      c.polygon({s1, tip, s2}, (r % 2 ? GOLD : FLAME_HOT).with_alpha(_alpha(a)));
    }
    c.disc(cx, cy, 7 * (1.0 - t * 0.6), WHITE.with_alpha(_alpha(a)));
    // Held back until frame 2, the ring then runs ahead to an outer radius of about 27.4, inside
    // the half cell of 32.
    if (i >= 2) c.ring(cx, cy, 10 + t * 18, 12 + t * 18, RED.with_alpha(_alpha(a * 0.8)));
  });
}

Strip _zap() {
  return _strip("px_zap", 6, 32, 48, 20, false, [](Canvas& c, int i, double) {
    double a = i < 3 ? 1.0 : i < 5 ? 0.55 : 0.25;
    // A bolt from the top down to the centre, its kinks changing each frame.
    Point p{16, 0};
    int k = 0;
    // Five segments of 6 rows take the bolt from row 0 to row 30, just above the disc at row 32.
    while (p.y < 30) {
      // The hash depends only on the frame and the segment, so the bolt differs between frames but
      // is the same on each run. The swing stays within 6 pixels either way, which puts x between
      // 10 and 22.
      double swing = (hash01(i, k, 7) - 0.5) * 12;
      Point q{std::clamp(16 + swing, 5.0, 27.0), p.y + 6};
      _stroke(c, p, q, 1.4, VIOLET.with_alpha(_alpha(a)));
      _stroke(c, p, q, 0.6, WHITE.with_alpha(_alpha(a)));
      if (k == 2) {
        // The side branch leaves the third kink against the direction of its swing, so it stands
        // clear of the bolt.
        Point r{q.x + (swing > 0 ? -7 : 7), q.y + 5};
        c.line(int(q.x), int(q.y), int(r.x), int(r.y), VIOLET_LIGHT.with_alpha(_alpha(a)));
      }
      p = q, ++k;
    }
    c.disc(p.x, 32, 5.0 - i * 0.6, VIOLET_LIGHT.with_alpha(_alpha(a * 0.8)));
    c.disc(p.x, 32, 2.5, WHITE.with_alpha(_alpha(a)));
    // Four sparks, 4 pixels apart, drop one row per frame; the remainder wraps them within rows 38
    // to 44.
    for (int s = 0; s < 4; ++s) c.set(int(p.x) + (s - 2) * 4, 38 + (s * 3 + i) % 7, VIOLET_LIGHT.with_alpha(_alpha(a)));
  });
}

Strip _frost() {
  return _strip("px_frost", 7, 48, 48, 16, false, [](Canvas& c, int, double t) {
    const double cx = 24, cy = 24;
    // Spikes are full length from frame 4, and the fade starts one frame later: 0.82 in frame 5
    // and 0.41 in frame 6.
    double grow = std::min(1.0, t * 2.2), a = t < 0.65 ? 1.0 : 1.0 - (t - 0.65) / 0.35;
    for (int k = 0; k < 6; ++k) {
      double ang = k * TAU / 6 - M_PI / 2;
      double len = (k % 2 ? 13 : 18) * grow;
      // Written pointing right with its base across the origin; _placed turns it, and k = 0 ends
      // up pointing straight up.
      std::vector<Point> spike{{0, -2.2}, {len, 0}, {0, 2.2}};
      c.polygon(_placed(spike, ang, {cx, cy}), ICE.with_alpha(_alpha(a)));
      // Shorter and narrower than the spike, so a border of ICE remains round the pale core.
      std::vector<Point> core{{0, -0.9}, {len * 0.85, 0}, {0, 0.9}};
      c.polygon(_placed(core, ang, {cx, cy}), FROST.with_alpha(_alpha(a)));
    }
    c.disc(cx, cy, 3, WHITE.with_alpha(_alpha(a)));
    // Glints appear from frame 3, placed on a widening spiral from 8 to 16 pixels out.
    if (t > 0.3) {
      for (int k = 0; k < 5; ++k)
        _glint(c, int(cx + std::cos(k * 1.3) * (8 + k * 2)), int(cy + std::sin(k * 1.3) * (8 + k * 2)), 1,
               FROST.with_alpha(_alpha(a)), WHITE.with_alpha(_alpha(a)));
    }
  });
}

Strip _gale() {
  return _strip("px_gale", 8, 48, 48, 16, false, [](Canvas& c, int, double t) {
    double a = t < 0.6 ? 1.0 : 1.0 - (t - 0.6) / 0.4;
    for (int arm = 0; arm < 3; ++arm)
      for (double s = 0; s < 1.0; s += 0.01) {
        // Three terms add up: the place of the arm, the spin over time, and a sweep of 3.2 radians
        // from the centre to the tip that bends the arm into a spiral.
        double ang = arm * TAU / 3 + t * 4.0 + s * 3.2;
        double r = 4 + s * 16;
        // Squeezing the height to three quarters makes the swirl look tilted. Even at the tip a
        // step of 0.01 moves less than a pixel, so single pixels join into a line.
        double x = 24 + std::cos(ang) * r, y = 24 + std::sin(ang) * r * 0.75;
        Rgba col = (s > 0.7 ? WHITE : GALE).with_alpha(_alpha(a * (0.4 + 0.6 * s)));
        c.blend(int(x), int(y), col);
        // A second pixel beside the first thickens the outer part of the arm.
        if (s > 0.4) c.blend(int(x) + 1, int(y), col);
      }
  });
}

Strip _crack() {
  return _strip("px_crack", 6, 48, 32, 16, false, [](Canvas& c, int i, double t) {
    double grow = std::min(1.0, t * 2.0), a = t < 0.7 ? 1.0 : 1.0 - (t - 0.7) / 0.3;
    const Rgba dark = Rgba::hex(0x4a2c10).with_alpha(_alpha(a)), glow = OCHRE.with_alpha(_alpha(a));
    for (int k = 0; k < 5; ++k) {
      // The five angles run from left over the top to right, since a negative sine points up on
      // screen.
      double ang = M_PI + k * M_PI / 4;
      Point p{24, 22};
      double len = (10 + (k % 2) * 8) * grow;
      for (int seg = 0; seg < 4; ++seg) {
        // The hash leaves out the frame number, so a crack keeps its shape and only lengthens. The
        // jitter bends each segment by up to 0.4 radians from the same base angle, so the bends do
        // not add up.
        double jitter = (hash01(k, seg, 3) - 0.5) * 0.8;
        // Halving the vertical step lays the cracks flat, as if seen on the ground.
        Point q{p.x + std::cos(ang + jitter) * len / 4, p.y + std::sin(ang + jitter) * len / 4 * 0.5};
        c.line(int(p.x), int(p.y), int(q.x), int(q.y), dark);
        // The lighter line sits one row lower and reads as a lit edge under the dark crack.
        c.line(int(p.x), int(p.y) + 1, int(q.x), int(q.y) + 1, glow);
        p = q;
      }
    }
    for (int k = 0; k < 4; ++k) {
      // Half a sine wave throws the chips up and lets them fall: the height peaks near t = 0.31
      // and is zero from t = 0.625 on, so they rest on row 22 in the last two frames.
      double up = std::sin(std::min(1.0, t * 1.6) * M_PI) * (8 + k * 3);
      c.fill_rect(14 + k * 7, int(22 - up), 2 + k % 2, 2, (k % 2 ? OCHRE : Rgba::hex(0x6e4420)).with_alpha(_alpha(a)));
    }
    if (i < 2) c.disc(24, 22, 4 - i * 2, FLAME.with_alpha(200));
  });
}

Strip _claw() {
  return _strip("px_claw", 5, 40, 40, 20, false, [](Canvas& c, int i, double) {
    for (int k = 0; k < 3; ++k) {
      // Each scratch starts half a frame after the one before. Frame 0 gives 0.5, 0.25 and 0; all
      // three are complete in frame 2.
      double grow = std::clamp((i + 1 - k * 0.5) / 2.0, 0.0, 1.0);
      double fade = i >= 3 ? 1.0 - (i - 2) * 0.35 : 1.0;
      // Without this skip, _stroke would draw a dot at the start of a scratch that has not begun.
      if (grow <= 0) continue;
      Point a{10.0 + k * 8, 5}, b{a.x - 4, 31};
      Point end{a.x + (b.x - a.x) * grow, a.y + (b.y - a.y) * grow};
      _stroke(c, a, end, 1.8, BLOOD.with_alpha(_alpha(fade)));
      _stroke(c, a, end, 0.7, Rgba::hex(0xffc0b0).with_alpha(_alpha(fade)));
    }
    // Drops appear once the scratches are complete, then sink one row per frame while they fade.
    if (i >= 2)
      for (int k = 0; k < 4; ++k)
        c.disc(12 + k * 6, 32 + (i - 2) + (k % 2), 1.2, BLOOD_DARK.with_alpha(_alpha(1.0 - (i - 2) * 0.3)));
  });
}

Strip _guard() {
  return _strip("px_guard", 7, 48, 48, 16, false, [](Canvas& c, int i, double t) {
    // A hexagonal ward that springs up round the piece, flashes along its rim and fades.
    double scale = std::min(1.0, 0.5 + t * 2.0), a = t < 0.6 ? 1.0 : 1.0 - (t - 0.6) / 0.4;
    // The ward opens at half size and is full by frame 2. The two hexagons share a centre, at
    // radii 19 and 16, and the band between them becomes the rim.
    std::vector<Point> outer, inner;
    for (int k = 0; k < 6; ++k) {
      double ang = k * TAU / 6 - M_PI / 2;
      outer.push_back({24 + std::cos(ang) * 19 * scale, 24 + std::sin(ang) * 19 * scale});
      inner.push_back({24 + std::cos(ang) * 16 * scale, 24 + std::sin(ang) * 16 * scale});
    }
    Canvas ward(48, 48);
    ward.polygon(outer, Rgba::hex(0xffcf5a));
    // A mask only, never drawn to the cell: where it is filled, the ward is emptied except for
    // faint diagonal lines on which x + y divides by 4.
    Canvas hole(48, 48);
    hole.polygon(inner, WHITE);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x)
        if (hole.at(x, y).a) ward.set(x, y, ((x + y) % 4 == 0) ? HOVER.with_alpha(90) : CLEAR);
    // The flash runs round the rim frame by frame.
    double lit = i * TAU / 6;
    // Rim pixels are found by their exact colour, so this must run before the fade changes the
    // ward.
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x)
        if (ward.at(x, y) == Rgba::hex(0xffcf5a)) {
          // The quarter turn added here measures the angle from the top, so the flash starts at
          // the upper corner and moves a sixth of a turn clockwise per frame.
          double ang = std::atan2(y - 24.0, x - 24.0) + M_PI / 2;
          // The remainder brings the difference into the range of half a turn either way, so the
          // flash also works where the angle wraps round.
          double d = std::abs(std::remainder(ang - lit, TAU));
          if (d < 0.5) ward.set(x, y, WHITE);
        }
    // The fade comes last and covers rim, flash and lines together.
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) ward.fade(x, y, _alpha(a));
    c.draw(ward, 0, 0);
  });
}

Strip _smoke() {
  return _strip("px_smoke", 8, 48, 48, 14, false, [](Canvas& c, int, double t) {
    double a = t < 0.4 ? 0.9 : 0.9 * (1.0 - (t - 0.4) / 0.6);
    for (int k = 0; k < 5; ++k) {
      double ang = k * TAU / 5 + 0.4;
      double d = 4 + t * 12;
      // Puffs spread on a flattened circle, and the whole cloud drifts upward as t grows.
      double x = 24 + std::cos(ang) * d, y = 26 + std::sin(ang) * d * 0.6 - t * 8;
      double r = 4 + t * 5;
      c.disc(x, y, r, SMOKE.with_alpha(_alpha(a * 0.8)));
      c.disc(x - r * 0.3, y - r * 0.3, r * 0.5, Rgba::hex(0xe0c8ff).with_alpha(_alpha(a * 0.7)));
    }
  });
}

Strip _gain() {
  return _strip("px_gain", 6, 24, 24, 16, false, [](Canvas& c, int, double t) {
    double a = t < 0.6 ? 1.0 : 1.0 - (t - 0.6) / 0.4;
    // The three glints start on rows 16, 18 and 19 and climb at slightly different rates, so they
    // do not move as one block.
    _glint(c, 12, int(16 - t * 10), 3, Rgba::hex(0xffa000).with_alpha(_alpha(a)), WHITE.with_alpha(_alpha(a)));
    _glint(c, 6, int(18 - t * 8), 1, GOLD.with_alpha(_alpha(a)), WHITE.with_alpha(_alpha(a)));
    _glint(c, 18, int(19 - t * 10), 1, GOLD.with_alpha(_alpha(a)), WHITE.with_alpha(_alpha(a)));
  });
}

Strip _charged() {
  return _strip("px_charged", 8, 64, 64, 16, false, [](Canvas& c, int i, double t) {
    const double cx = 32, cy = 32;
    if (i < 5) {
      // The ring closes from radius 22 to 7 over frames 0 to 4, with the motes just outside it,
      // while the core grows from 2 to 6.
      double r = 22 - t * 30;
      c.ring(cx, cy, r - 2, r, GOLD.with_alpha(200));
      for (int k = 0; k < 10; ++k) {
        double ang = k * TAU / 10 + i * 0.15;
        double d = r + 2 + (k % 3);
        c.fill_rect(int(cx + std::cos(ang) * d), int(cy + std::sin(ang) * d), 2, 2, HOVER);
      }
      c.disc(cx, cy, 2 + i, FLAME.with_alpha(_alpha(0.4 + i * 0.12)));
    } else {
      // The gathered light bursts outward as rays and a ring.
      double k = (i - 5) / 2.0;
      Rgba ray = FLAME_HOT.with_alpha(_alpha(1.0 - k * 0.6)), ring = GOLD.with_alpha(_alpha(1.0 - k * 0.6));
      for (int r = 0; r < 12; ++r) {
        double ang = r * TAU / 12;
        double from = 6 + k * 10, to = from + (r % 2 ? 8 : 12);
        _stroke(c, {cx + std::cos(ang) * from, cy + std::sin(ang) * from},
                {cx + std::cos(ang) * to, cy + std::sin(ang) * to}, r % 2 ? 0.5 : 1.0, ray);
      }
      c.ring(cx, cy, 14 + k * 10, 16 + k * 10, ring);
      // The arm is 1, 0 and then -1, so the last two frames show just the centre pixel.
      _glint(c, 32, 32, 6 - i, WHITE, WHITE);
    }
  });
}

// Status marks: small loops that sit on a portrait while the status lasts.
Strip _mark(const char* name, const FramePainter& paint) { return _strip(name, 8, 24, 24, 8, true, paint); }

Strip _frost_mark() {
  return _mark("px_frost_mark", [](Canvas& c, int i, double) {
    // Eight frames turn the flake by only a sixth of a circle. With six equal arms, that already
    // brings it back to its first picture.
    double turn = i * TAU / 48;
    for (int k = 0; k < 6; ++k) {
      double ang = turn + k * TAU / 6;
      Point tip{12 + std::cos(ang) * 7, 12 + std::sin(ang) * 7};
      c.line(12, 12, int(std::lround(tip.x)), int(std::lround(tip.y)), FROST);
      Point side{12 + std::cos(ang) * 4, 12 + std::sin(ang) * 4};
      c.blend(int(std::lround(side.x + std::cos(ang + 1.2) * 1.5)),
              int(std::lround(side.y + std::sin(ang + 1.2) * 1.5)), ICE);
      c.blend(int(std::lround(side.x + std::cos(ang - 1.2) * 1.5)),
              int(std::lround(side.y + std::sin(ang - 1.2) * 1.5)), ICE);
    }
    c.set(12, 12, WHITE);
    // The twinkle repeats every four frames, so it fits twice into the loop of eight.
    int tw = i % 4;
    _glint(c, 4 + tw * 2, 19 - tw, tw == 1 ? 2 : 1, FROST, WHITE);
  });
}

Strip _burn_mark() {
  return _mark("px_burn_mark", [](Canvas& c, int i, double) {
    // Builds the flame row by row from its base at row 21 upward; s is the height from 0 to just
    // under 1.
    for (int y = 0; y < 16; ++y) {
      double s = y / 16.0;
      // One full swing per loop. The factor s holds the base still and lets the tip move by almost
      // 2 pixels.
      double sway = std::sin(i * TAU / 8 + s * 3.0) * s * 2.0;
      double half = 5.5 * std::sin((1.0 - s) * M_PI * 0.5 + 0.3) * (1.0 - s * 0.7);
      for (int x = int(12 + sway - half); x <= int(12 + sway + half); ++x) {
        // Distance from the middle line as a share of the half width; the minimum of 1 stops the
        // narrow tip from blowing up the ratio.
        double core = std::abs(x - 12 - sway) / std::max(1.0, half);
        // Height decides first: above 0.7 the row is all EMBER, and the hot core is allowed only
        // below 0.55.
        Rgba col = s > 0.7 ? EMBER : core < 0.4 && s < 0.55 ? FLAME_HOT : core < 0.75 ? FLAME : EMBER;
        c.blend(x, 21 - y, col);
      }
    }
    c.set(9 + (i % 3) * 3, 4 - (i % 2), EMBER.with_alpha(200));
  });
}

Strip _poison_mark() {
  return _mark("px_poison_mark", [](Canvas& c, int i, double) {
    c.disc(12, 18, 5, VENOM_DARK);
    c.disc(12, 17.5, 4, Rgba::hex(0x5faa2e));
    c.set(10, 16, VENOM_DARK), c.set(14, 16, VENOM_DARK);
    for (int k = 0; k < 3; ++k) {
      // Bubbles run a third of a cycle apart and wrap to the bottom. Each climbs 9 rows per loop
      // as it widens and fades, so the loop closes.
      double phase = std::fmod(i / 8.0 + k / 3.0, 1.0);
      double y = 14 - phase * 9, x = 8 + k * 4 + std::sin(phase * 6 + k) * 1.5;
      c.ring(x, y, 0.6, 1.2 + phase, VENOM.with_alpha(_alpha(1.0 - phase * 0.7)));
    }
  });
}

Strip _shock_mark() {
  return _mark("px_shock_mark", [](Canvas& c, int i, double) {
    for (int k = 0; k < 2; ++k) {
      // Adding 3 of the 6 places puts the second spark opposite the first.
      int spot = (i + k * 3) % 6;
      double ang = spot * TAU / 6 + 0.3;
      Point a{12 + std::cos(ang) * 3, 12 + std::sin(ang) * 3}, b{12 + std::cos(ang) * 9, 12 + std::sin(ang) * 9};
      // Moving the midpoint up and to the right kinks the line into a small bolt.
      Point mid{(a.x + b.x) / 2 + 2, (a.y + b.y) / 2 - 2};
      c.line(int(a.x), int(a.y), int(mid.x), int(mid.y), VIOLET_LIGHT);
      c.line(int(mid.x), int(mid.y), int(b.x), int(b.y), VIOLET_LIGHT);
      c.set(int(b.x), int(b.y), WHITE);
    }
    if (i % 4 == 0) _glint(c, 12, 12, 2, VIOLET, WHITE);
  });
}

Strip _bleed_mark() {
  return _mark("px_bleed_mark", [](Canvas& c, int i, double) {
    double y = 4 + i * 2.0;
    // The drop is solid through frame 5, then 0.65 and 0.3 as it sinks into the pool.
    double a = i < 6 ? 1.0 : 1.0 - (i - 5) * 0.35;
    c.disc(12, y + 2, 2.5, BLOOD.with_alpha(_alpha(a)));
    // A triangle on top of the disc makes the teardrop point.
    c.polygon({{12, y - 3}, {14.3, y + 1.5}, {9.7, y + 1.5}}, BLOOD.with_alpha(_alpha(a)));
    c.set(11, int(y + 1), Rgba::hex(0xff9a90).with_alpha(_alpha(a)));
    // The pool grows stronger from 0.5 to 0.85 as the drop comes down.
    c.hline(7, 17, 21, BLOOD_DARK.with_alpha(_alpha(0.5 + 0.05 * i)));
  });
}

Strip _whirl_mark() {
  return _mark("px_whirl_mark", [](Canvas& c, int i, double) {
    double turn = i * TAU / 8;
    for (double s = 0; s < 1.0; s += 0.02) {
      double ang = turn + s * 5.0;
      c.blend(int(12 + std::cos(ang) * (1 + s * 7)), int(12 + std::sin(ang) * (1 + s * 7) * 0.55),
              GALE.with_alpha(_alpha(0.3 + 0.7 * s)));
    }
    for (int k = 0; k < 3; ++k) {
      // The glints circle against the swirl, and they too make one full turn per loop.
      double ang = -turn + k * TAU / 3;
      _glint(c, int(std::lround(12 + std::cos(ang) * 8)), int(std::lround(7 + std::sin(ang) * 3)), 1, GOLD, WHITE);
    }
  });
}

// The guide's arrow points straight down onto its anchor at the tip and bobs toward it.
Strip _guide_arrow() {
  Strip s = _strip("guide_arrow", 8, 32, 38, 10, true, [](Canvas& c, int i, double) {
    // Moves smoothly from 0 in frame 0 to 3 in frame 4 and back.
    double bob = 3.0 * (0.5 - 0.5 * std::cos(i * TAU / 8));
    const Rgba rim = Rgba::hex(0x0b1226), core = Rgba::hex(0xfff3b0), hot = WHITE;
    double top = 1 + bob;
    // Only the shaft and shoulders follow the bob. The tip stays at {16, 38}, so the arrow keeps
    // touching its anchor.
    std::vector<Point> arrow{{10, top}, {22, top},     {22, top + 17}, {30, top + 17},
                             {16, 38},  {2, top + 17}, {10, top + 17}};
    Canvas fill(32, 38);
    fill.polygon(arrow, core);
    fill.outline(rim);
    for (int y = 0; y < 38; ++y)
      for (int x = 0; x < 32; ++x) {
        Rgba p = fill.at(x, y);
        // Both tests compare with the exact core colour read before any change, which leaves the
        // rim alone. In the upper right corner both apply, and the gold set second wins.
        if (p == core && (x <= 12 || (y < top + 3)) && y < 30) fill.set(x, y, hot);
        if (p == core && x >= 20 && y < top + 17) fill.set(x, y, GOLD);
      }
    c.draw(fill, 0, 0);
  });
  return _anchored(s, 16, 37);
}

// The flying arrow: frame n points along heading n (sixteenths of a turn, clockwise from right).
Strip _arrow() {
  return _strip("arrow", 16, 24, 24, 1, false, [](Canvas& c, int i, double) {
    double ang = i * TAU / 16;
    Point at{11.5, 11.5};
    // Maps a point of the arrow, drawn pointing right, into the cell. The pivot 11.5 is the middle
    // of 24 pixels numbered from 0.
    auto p = [&](double x, double y) {
      Point q = _turn({x, y}, ang);
      return Point{q.x + at.x, q.y + at.y};
    };
    Point tail = p(-9, 0), nock = p(6, 0);
    c.line(int(std::lround(tail.x)), int(std::lround(tail.y)), int(std::lround(nock.x)), int(std::lround(nock.y)),
           WOOD_LIGHT);
    c.polygon({p(11, 0), p(5.5, -2.8), p(6.5, 0), p(5.5, 2.8)}, STEEL_LIGHT);
    // Two rows of feather pixels on either side of the shaft; steps of 0.5 are exact in binary, so
    // -6 is included.
    for (double u = -9; u <= -6; u += 0.5) {
      Point f1 = p(u - 1.5, -2.2), f2 = p(u - 1.5, 2.2);
      c.blend(int(std::lround(f1.x)), int(std::lround(f1.y)), WHITE);
      c.blend(int(std::lround(f2.x)), int(std::lround(f2.y)), WHITE);
    }
    // The copy is drawn back after the outline, so the painted pixels lie on top of the
    // translucent rim.
    Canvas shape = c;
    c.outline(Rgba::hex(0x2b2024, 170));
    c.draw(shape, 0, 0);
  });
}

// The thrown knife, spinning.
Strip _knife() {
  return _strip("knife", 8, 16, 16, 24, true, [](Canvas& c, int i, double) {
    double ang = i * TAU / 8;
    Point at{7.5, 7.5};
    // Blade, guard and grip meet at x = 1 and x = -1, so the knife spins about its guard.
    c.polygon(_placed({{7, 0}, {1, -2}, {1, 2}}, ang, at), STEEL_LIGHT);
    c.polygon(_placed({{1, -1.6}, {-1, -1.6}, {-1, 1.6}, {1, 1.6}}, ang, at), GILT);
    c.polygon(_placed({{-1, -0.9}, {-6, -0.9}, {-6, 0.9}, {-1, 0.9}}, ang, at), WOOD);
    Point edge = _turn({4, 0}, ang);
    c.set(int(std::lround(at.x + edge.x)), int(std::lround(at.y + edge.y)), WHITE);
    Canvas shape = c;
    c.outline(Rgba::hex(0x2b2024, 170));
    c.draw(shape, 0, 0);
  });
}

// Aiming wedges: `sizes` groups of `turns` headings, square cells; drawn in white over a grey
// rim so that the arrow's colour tints them.
Strip _aim_wedge() {
  const int sizes = 3, turns = 16, cell = 16;
  Strip s = _strip("aim_wedge", sizes * turns, cell, cell, 1, false, [=](Canvas& c, int i, double) {
    // Headings run within a size group: frame 20 is size 1, heading 4, which points straight down.
    int size = i / turns, heading = i % turns;
    double ang = heading * TAU / turns, arm = 3.5 + size * 1.5, thick = 1.4 + size * 0.4;
    Point at{7.5, 7.5};
    // Six corners of a right-pointing chevron: the back edge, and the same edge moved forward by
    // thick * 1.6.
    std::vector<Point> chevron{{arm * 0.5, 0},
                               {-arm * 0.5, -arm},
                               {-arm * 0.5 + thick * 1.6, -arm},
                               {arm * 0.5 + thick * 1.6, 0},
                               {-arm * 0.5 + thick * 1.6, arm},
                               {-arm * 0.5, arm}};
    c.polygon(_placed(chevron, ang, at), WHITE);
    c.outline(Rgba::hex(0x606060, 200));
  });
  // These let a reader of the records find a frame as size * turns + heading.
  s.sizes = sizes, s.turns = turns;
  return s;
}

Strip _aim_head() {
  return _strip("aim_head", 16, 24, 24, 1, false, [](Canvas& c, int i, double) {
    double ang = i * TAU / 16;
    Point at{11.5, 11.5};
    c.polygon(_placed({{9, 0}, {-6, -7}, {-2.5, 0}, {-6, 7}}, ang, at), WHITE);
    c.polygon(_placed({{6, 0}, {-3, -3.5}, {-1, 0}, {-3, 3.5}}, ang, at), Rgba::hex(0xe8e8e8));
    c.outline(Rgba::hex(0x505050, 220));
  });
}

}  // namespace

// The strips left without _rimmed include the arrows, knife and aiming shapes, which outline
// themselves while being painted.
std::vector<Strip> effect_strips() {
  return {_slash(),
          _rimmed(_spark(), Rgba::hex(0x1f3a5a, 200)),
          _parry(),
          _rimmed(_blunt(), Rgba::hex(0x6e4420, 200)),
          _rimmed(_rally(), Rgba::hex(0x6e4420, 200)),
          _dust(),
          _crit(),
          _rimmed(_zap(), Rgba::hex(0x3a2060, 200)),
          _rimmed(_frost(), Rgba::hex(0x1f3a5a, 200)),
          _gale(),
          _crack(),
          _claw(),
          _guard(),
          _smoke(),
          _rimmed(_gain(), Rgba::hex(0x6e4420, 200)),
          _rimmed(_charged(), Rgba::hex(0x6e4420, 200)),
          _rimmed(_frost_mark(), Rgba::hex(0x1f3a5a, 200)),
          _rimmed(_burn_mark(), Rgba::hex(0x7a1f1c, 200)),
          _poison_mark(),
          _rimmed(_shock_mark(), Rgba::hex(0x3a2060, 200)),
          _rimmed(_bleed_mark(), Rgba::hex(0x4a1010, 200)),
          _rimmed(_whirl_mark(), Rgba::hex(0x143c3e, 200)),
          _guide_arrow(),
          _arrow(),
          _knife(),
          _aim_wedge(),
          _aim_head()};
}

// Records are stored under the strip's name, so names must differ. Anchor, sizes and turns are
// written only where set, and readers must expect them to be absent.
Json strip_records(const std::vector<Strip>& strips) {
  Json table = Json::object();
  for (const Strip& s : strips) {
    Json r = Json::object();
    r["frames"] = s.frames;
    r["fps"] = s.fps;
    r["loop"] = s.loop;
    r["w"] = s.w;
    r["h"] = s.h;
    r["cols"] = s.cols;
    if (s.anchored) r["anchor"] = Json::array({s.anchor_x, s.anchor_y});
    if (s.sizes > 0) r["sizes"] = s.sizes;
    if (s.turns > 0) r["turns"] = s.turns;
    table[s.name] = r;
  }
  return table;
}

}  // namespace artgen
