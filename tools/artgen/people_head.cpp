// The head of a person, drawn the same in the portrait and the figure: the face by rows of a
// half-width table for its shape, cel-shaded with the light from the upper left; eyes, brows,
// nose and mouth as small mirrored stamps; then beard, hair and hat. Everything is placed
// from the head's middle columns and eye row, so one head fits both pictures.
#include <algorithm>
#include <cmath>

#include "noise.h"
#include "palette.h"
#include "people.h"

namespace artgen {

namespace {

using namespace pal;

// Weighted brightness from 0 to 1, taken from the stored channel values without linearising them;
// alpha is ignored. INK (58, 42, 34) gives about 0.18, which ramp_of counts as dark.
double _luma(Rgba c) { return (0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b) / 255.0; }

// Half-widths of the face for rows -14 to +14 about the eye row; 0 where there is no face.
// The chin is the last row with a width.
int _half_width(FaceShape f, int r) {
  // Entry r + 14 belongs to row r. A width w fills dx 0 to w - 1 on both sides, so the 11 at the
  // oval's eye row paints 22 columns, ox - 10 to ox + 11. Hair, beard and hats read these tables
  // too, so editing a row moves them as well.
  static const int OVAL[29] = {4,  6,  8,  9,  10, 10, 11, 11, 11, 11, 11, 11, 11, 11, 11,
                               11, 11, 11, 11, 10, 10, 9,  9,  8,  7,  6,  4,  0,  0};
  static const int SQUARE[29] = {5,  7,  9,  10, 10, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11,
                                 11, 11, 11, 11, 11, 11, 11, 10, 10, 9,  8,  7,  0,  0};
  static const int ROUND[29] = {5,  7,  9,  10, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 12,
                                12, 12, 12, 12, 12, 11, 11, 10, 9,  8,  6,  4,  0,  0};
  // The one shape whose chin reaches row 14; the others end at row 12 with two zero rows after it.
  static const int LONG[29] = {4,  6,  8,  9,  10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10,
                               10, 10, 10, 10, 10, 10, 9,  9,  8,  8,  7,  6,  5,  3};
  static const int GAUNT[29] = {4,  6,  8, 9, 9, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10,
                                10, 10, 9, 9, 8, 8,  7,  7,  6,  5,  4,  3,  0,  0};
  static const int BROAD[29] = {6,  8,  10, 11, 11, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,
                                12, 12, 12, 12, 12, 12, 12, 11, 11, 10, 9,  8,  0,  0};
  // Rows outside the table count as having no face, which keeps the index within 0 to 28.
  if (r < -14 || r > 14) return 0;
  // A shape not named in this chain gets the oval.
  const int* t = f == FaceShape::Square  ? SQUARE
                 : f == FaceShape::Round ? ROUND
                 : f == FaceShape::Long  ? LONG
                 : f == FaceShape::Gaunt ? GAUNT
                 : f == FaceShape::Broad ? BROAD
                                         : OVAL;
  return t[r + 14];
}

// Walks up from the last row past the zeros: 14 for Long, 12 for the other shapes. The r > 0 test
// ends the loop even for a table with an empty lower half.
int _chin(FaceShape f) {
  int r = 14;
  while (r > 0 && _half_width(f, r) == 0) --r;
  return r;
}

// Mirrored drawing about the head's middle: dx 0 is the middle pair of columns.
struct Pen {
  // Held by reference, so the canvas must outlive the pen. Copying a pen still draws on the same
  // canvas.
  Canvas& c;
  HeadAt at;
  // dx counts outward from the middle pair: dx 6 sets ox - 6 and ox + 7.
  void both(int dx, int dy, Rgba col) const {
    c.set(at.ox - dx, at.ey + dy, col);
    c.set(at.ox + 1 + dx, at.ey + dy, col);
  }
  // Takes the same dx as both(), but one side at a time, so the two halves can be lit differently.
  void left(int dx, int dy, Rgba col) const { c.set(at.ox - dx, at.ey + dy, col); }
  void right(int dx, int dy, Rgba col) const { c.set(at.ox + 1 + dx, at.ey + dy, col); }
  // Here x is a plain offset from ox, not mirrored. The mirror of x is 1 - x, so -2 and 3 are
  // partners.
  void put(int x, int dy, Rgba col) const { c.set(at.ox + x, at.ey + dy, col); }
  // A row of a left-half stamp, its first character at dx `outer`, running inward; the right
  // half is its mirror.
  void stamp_both(int outer, int dy, const char* row, const std::vector<Key>& keys) const {
    // A character without a key, such as '.', paints nothing and leaves what lies below. "WPPW"
    // from outer 6 puts white at dx 6, pupil at 5 and 4, white at 3.
    for (int i = 0; row[i]; ++i)
      for (const Key& k : keys)
        if (k.symbol == row[i]) both(outer - i, dy, k.colour);
  }
  // Both ends are included. A span is centred on the face when from + to is 1, as in -2 to 3.
  void hrow(int from, int to, int dy, Rgba col) const {
    for (int x = from; x <= to; ++x) put(x, dy, col);
  }
};

Rgba _eye_white() { return Rgba::hex(0xf4ecdc); }
Rgba _pupil() { return Rgba::hex(0x1a1416); }

// Lays the opaque base that the features are painted over, so it has to run first; the birthmarks
// and soot also test its pixels for alpha.
void _face(const Pen& p, const Look& l, const Ramp& s) {
  const int chin = _chin(l.face);
  for (int r = -14; r <= chin; ++r) {
    int hw = _half_width(l.face, r);
    for (int m = 0; m < hw; ++m) {
      int e = hw - 1 - m;  // 0 at the outermost pixel
      // With the light from the upper left, the left edge darkens by one pixel of shade, while the
      // right edge takes two, deep and then shade.
      Rgba left = e == 0 ? s.shade : s.base, right = e == 0 ? s.deep : e == 1 ? s.shade : s.base;
      if (r >= -9 && r <= -5 && e >= 1 && e <= 3) left = s.light;  // the lit brow and temple
      if (r >= 2 && r <= 4 && e == 2) left = s.light;              // the lit cheekbone
      // Tested after the highlights so that it overrides them: the whole chin row and the two
      // outer pixels of the row above fall into shadow.
      if (r == chin || (r == chin - 1 && e <= 1)) left = right = s.shade;
      p.left(m, r, left);
      p.right(m, r, right);
    }
  }
  // Ears beside the eyes and cheeks.
  int ear = _half_width(l.face, 1);
  // The face ends at dx width - 1, so dx `ear` is the first column outside it, 11 on an oval. The
  // second column is two rows shorter, which rounds the ear.
  for (int r = -1; r <= 4; ++r) {
    Rgba col = r == -1 || r == 4 ? s.shade : s.base;
    p.left(ear, r, col), p.right(ear, r, r == 4 ? s.deep : s.shade);
    if (r >= 0 && r <= 3) p.left(ear + 1, r, s.shade), p.right(ear + 1, r, s.deep);
  }
  // The dark hollow of the ear, put down last because the loop has already coloured this row.
  p.left(ear, 1, s.deep), p.right(ear, 1, s.deep);
}

// These stamps fill dx 3 to 6, with the soft eye's lash at dx 7. eye_cells states the same
// positions and row counts by hand, so moving or resizing an eye means changing both.
void _eyes(const Pen& p, const Look& l, const Ramp& s) {
  const Rgba lid = s.outline, white = _eye_white(), pupil = _pupil();
  const std::vector<Key> k{{'L', lid}, {'W', white}, {'P', pupil}, {'S', s.shade}, {'D', s.deep}};
  // Left eye from its outer corner (dx 6) inward to dx 3; the right eye is its mirror.
  switch (l.eyes) {
    case Eyes::Round:
      p.stamp_both(6, -2, ".LL.", k);
      p.stamp_both(6, -1, "LWWL", k);
      p.stamp_both(6, 0, "WPPW", k);
      p.stamp_both(6, 1, ".SS.", k);
      break;
    // Nearly closed: no white at all, a single pupil pixel at dx 4 and a fold in skin shade in
    // place of the upper lid.
    case Eyes::Narrow:
      p.stamp_both(6, -1, ".SSS", k);
      p.stamp_both(6, 0, "LLPL", k);
      break;
    case Eyes::Fierce:
      p.stamp_both(6, -1, "LLLL", k);
      p.stamp_both(6, 0, "WPPL", k);
      break;
    case Eyes::Soft:
      // The lash row starts one pixel further out than the eye, so its four lid pixels cover dx 7
      // to 4 and leave dx 3 bare.
      p.stamp_both(7, -1, "LLLL.", k);
      p.stamp_both(6, 0, "WPPW", k);
      break;
    // The pupil sits at dx 4 and 3, against the nose side. Because the stamp is mirrored, both
    // eyes turn inward.
    case Eyes::Sly:
      p.stamp_both(6, -1, ".LLL", k);
      p.stamp_both(6, 0, "LWPP", k);
      break;
    case Eyes::Plain:
      p.stamp_both(6, -1, "LLLL", k);
      p.stamp_both(6, 0, "WPPW", k);
      break;
  }
}

// Takes one flat colour, not a ramp. The '.' characters keep the skin showing between the strokes.
void _brows(const Pen& p, const Look& l, Rgba hair) {
  const std::vector<Key> k{{'#', hair}};
  // Left brow from its outer end (dx 7) to its inner end (dx 2).
  switch (l.brows) {
    case Brows::Thick:
      p.stamp_both(7, -4, ".####.", k);
      p.stamp_both(7, -3, "######", k);
      break;
    // Steps down from row -5 at the outer end to row -2 at the inner end, giving the slant of a
    // frown.
    case Brows::Fierce:
      p.stamp_both(7, -5, "##....", k);
      p.stamp_both(7, -4, "####..", k);
      p.stamp_both(7, -3, "..####", k);
      p.stamp_both(7, -2, "....##", k);
      break;
    case Brows::Bushy:
      p.stamp_both(8, -5, "..####.", k);
      p.stamp_both(8, -4, "#######", k);
      p.stamp_both(8, -3, ".######", k);
      break;
    case Brows::Arched:
      p.stamp_both(7, -4, ".###..", k);
      p.stamp_both(7, -3, "#...#.", k);
      break;
    case Brows::Thin:
      p.stamp_both(7, -3, ".####.", k);
      break;
    // The inner half is a row higher than the outer half, the opposite slant to Fierce.
    case Brows::Knit:
      p.stamp_both(7, -4, "...###", k);
      p.stamp_both(7, -3, "####..", k);
      break;
    case Brows::Plain:
      p.stamp_both(7, -3, "#####.", k);
      break;
  }
}

void _nose_and_mouth(const Pen& p, const Look& l, const Ramp& s) {
  // The nose is a shaded line on the right column of the middle pair, with a lit pixel to its left
  // at the tip, following the light on the face.
  for (int r = 1; r <= 4; ++r) p.put(1, r, s.shade);
  p.put(2, 4, s.shade);
  p.put(0, 4, s.light);
  p.put(-1, 5, s.deep), p.put(2, 5, s.deep);
  p.put(0, 5, s.shade), p.put(1, 5, s.shade);
  // A man's lip is his own skin mixed halfway to a red brown, so it follows the complexion; a
  // woman's is a fixed red.
  const Rgba lip = l.woman ? Rgba::hex(0xc0283a) : mix(s.base, Rgba::hex(0x8a2a26), 0.5),
             dark = mix(s.outline, Rgba::hex(0x5a1010), 0.3);
  switch (l.mouth) {
    // Order matters: teeth and tongue go over the dark rows and leave the dark at both ends as the
    // outline. The mouth fills rows 7 to 10 and x -3 to 4, the area mouth_gap keeps free of beard.
    case Mouth::Open:
      p.hrow(-2, 3, 7, dark);
      p.hrow(-3, 4, 8, dark);
      p.hrow(-2, 3, 8, WHITE);
      p.hrow(-3, 4, 9, dark);
      p.hrow(-2, 3, 9, Rgba::hex(0x8a2026));
      p.hrow(-2, 3, 10, dark);
      break;
    case Mouth::Grim:
      p.hrow(-2, 3, 8, dark);
      p.put(-3, 9, s.shade), p.put(4, 9, s.shade);
      break;
    case Mouth::Smile:
      p.hrow(-1, 2, 8, lip);
      p.put(-2, 7, lip), p.put(3, 7, lip);
      p.hrow(0, 1, 9, s.shade);
      break;
    // The teeth are two pixels shorter than the dark line under them, so its ends remain as the
    // corners of the mouth.
    case Mouth::Grin:
      p.hrow(-2, 3, 8, dark);
      p.hrow(-1, 2, 8, WHITE);
      p.put(-3, 7, dark), p.put(4, 7, dark);
      break;
    case Mouth::Plain:
      p.hrow(-2, 3, 8, lip);
      p.put(-2, 8, s.deep), p.put(3, 8, s.deep);
      p.hrow(-1, 2, 9, s.shade);
      break;
  }
}

void _marks(const Pen& p, const Look& l, const Ramp& s) {
  auto patch = [&](int x0, int x1, int r0, int r1, Rgba tone, double strength, uint32_t seed) {
    for (int r = r0; r <= r1; ++r)
      for (int x = x0; x <= x1; ++x) {
        // Scales the box so its outer pixel centres fall just inside 1. For x from 3 to 10 the
        // centre is 6.5 and the divisor 4, so x = 3 gives u = -0.875.
        double u = (x - (x0 + x1) / 2.0) / ((x1 - x0) / 2.0 + 0.5), v = (r - (r0 + r1) / 2.0) / ((r1 - r0) / 2.0 + 0.5);
        // An ellipse whose limit is shifted by up to 0.25 either way, which frays the outline. The
        // hash uses head offsets, so the shape is the same wherever the head stands.
        double edge = u * u + v * v + (hash01(x, r, seed) - 0.5) * 0.5;
        if (edge > 1.0) continue;
        Rgba under = p.c.at(p.at.ox + x, p.at.ey + r);
        // Clear pixels are skipped, so the mark cannot spill past what is already drawn.
        if (under.a == 0) continue;
        p.put(x, r, mix(under, tone, strength));
      }
  };
  // This box crosses the right eye, and the marks come after the eyes, so lids and pupil are
  // tinted along with the skin.
  if (l.mark == Mark::BlueBirthmark) patch(3, 10, -2, 8, Rgba::hex(0x2e6a86), 0.62, 5);
  if (l.mark == Mark::RedBirthmark) patch(-10, -5, 3, 8, Rgba::hex(0xb01c24), 0.6, 7);
  if (l.mark == Mark::Soot) {
    // Powder soot streaked across the cheeks and brow.
    for (int k = 0; k < 14; ++k) {
      // Gives x from -9 to 9 and rows -7 to 6. Throws landing on rows -2 to 0 are dropped, not
      // rolled again, which keeps the eyes clear and leaves fewer than 14 streaks when that
      // happens.
      int x = -9 + int(hash01(k, 0, 13) * 19), r = -7 + int(hash01(k, 1, 13) * 14);
      if (r >= -2 && r <= 0) continue;
      Rgba under = p.c.at(p.at.ox + x, p.at.ey + r);
      if (under.a)
        p.put(x, r, mix(under, Rgba::hex(0x2a2428), 0.5)), p.put(x + 1, r, mix(under, Rgba::hex(0x2a2428), 0.3));
    }
  }
  if (l.mark == Mark::Pockmarks)
    for (int k = 0; k < 7; ++k) {
      // Even k falls on the left cheek at x -7 to -4, odd k on the right at 4 to 7, in rows 2 to
      // 7.
      int x = (k % 2 ? 4 : -7) + int(hash01(k, 1, 9) * 4), r = 2 + int(hash01(k, 2, 9) * 6);
      p.put(x, r, s.shade);
    }
}

// The beard drawn over the lower face and below the chin.
void _beard(const Pen& p, const Look& l, const Ramp& s, const Ramp& h) {
  const int chin = _chin(l.face);
  // Turns the half-width into plain offsets: a width of 10 covers x from -9 to 10.
  auto inside = [&](int x, int r) {
    int hw = _half_width(l.face, r);
    return hw > 0 && (x >= 1 - hw && x <= hw);
  };
  // Beard hairs avoid these pixels because the mouth is already painted. A closed mouth reserves
  // just its four middle pixels, so the beard may overlap its ends.
  auto mouth_gap = [&](int x, int r) {
    if (l.mouth == Mouth::Open) return r >= 7 && r <= 10 && x >= -3 && x <= 4;
    return r == 8 && x >= -1 && x <= 2;
  };
  // The open mouth begins at row 7, so its moustache moves up to row 6.
  const int moustache = l.mouth == Mouth::Open ? 6 : 7;
  switch (l.beard) {
    case Beard::None:
      break;
    case Beard::Stubble:
      // The remainder test sets a dot where x and r are equal modulo 3, which makes slanting
      // lines: x = 8 in row 5 is one. Above row 7 the dots stay on the outer cheeks.
      for (int r = 5; r <= chin; ++r)
        for (int x = -11; x <= 12; ++x)
          if (inside(x, r) && (r >= 7 || std::abs(x - 0.5) > 6) && (x * 2 + r) % 3 == 0 && !mouth_gap(x, r))
            p.put(x, r, mix(s.shade, h.base, 0.3));
      break;
    case Beard::Moustache:
    case Beard::Goatee:
    case Beard::Strands:
    case Beard::Pointed:
      p.hrow(-3, 4, moustache, h.base);
      p.put(-4, moustache + 1, h.base), p.put(5, moustache + 1, h.base);
      if (l.beard == Beard::Strands)
        p.put(-4, 9, h.base), p.put(5, 9, h.base), p.put(-5, 10, h.shade), p.put(6, 10, h.shade);
      // A plain moustache stops here; the other three go on to a tuft starting in row 10.
      if (l.beard != Beard::Moustache) {
        int len = l.beard == Beard::Goatee ? 4 : l.beard == Beard::Pointed ? 7 : 12;
        for (int r = 10; r <= 10 + len; ++r) {
          // Goatee and Pointed begin six columns wide and lose a column on each side after every
          // three rows, down to two. Strands have four columns to row 13 and two from there to row
          // 22.
          int half = l.beard == Beard::Strands ? (r < 14 ? 1 : 0) : std::max(0, 2 - (r - 10) / 3);
          for (int x = -half; x <= 1 + half; ++x) p.put(x, r, x > 0 ? h.shade : h.base);
        }
      }
      break;
    case Beard::Short:
    case Beard::Full:
    case Beard::Long:
    case Beard::Bristle:
    case Beard::Whiskers: {
      int below = l.beard == Beard::Short ? 2 : l.beard == Beard::Full ? 6 : l.beard == Beard::Long ? 4 : 4;
      for (int r = 2; r <= chin + below; ++r)
        for (int x = -13; x <= 14; ++x) {
          // Below the chin the chin's own width is used, since the table holds nothing there.
          int hw = std::max(_half_width(l.face, std::min(r, chin)), 0);
          // Full and Bristle stand one pixel proud of the jaw. Under the chin the width tapers, so
          // `below` is just an upper limit: an oval chin of 4 gives Full four rows (4 - 3.2 = 0.8)
          // and Short two.
          double reach = r <= chin ? hw + (l.beard == Beard::Full || l.beard == Beard::Bristle ? 1 : 0)
                                   : hw - (r - chin) * (l.beard == Beard::Full ? 0.8 : 1.6);
          double m = x > 0 ? x - 0.5 : 0.5 - x;  // distance from the middle
          if (m > reach) continue;
          // The beard starts at the sideburns and covers the jaw; the cheeks above stay bare.
          double top = m > hw - 3 ? 2 : m > 6 ? 5 : 6;
          // Whiskers hug the edge of the face from row 3, and nearer the middle nothing grows
          // above row 7.
          if (l.beard == Beard::Whiskers) top = m > hw - 2 ? 3 : 7;
          if (r < top) continue;
          // A bristling beard may grow over a closed mouth, but an open one stays clear for every
          // beard here.
          if (mouth_gap(x, r) && (l.beard != Beard::Bristle || l.mouth == Mouth::Open)) continue;
          // Drops about three in ten pixels below the chin for a ragged hem; the fixed seed gives
          // the same hem each time.
          bool ragged = r > chin && hash01(x, r, 17) < 0.3;
          if (ragged) continue;
          Rgba col = x > 3 ? h.shade : (r == 7 && m < 5) ? h.light : h.base;
          if (l.beard == Beard::Bristle && ((x + r) % 3 == 0)) col = h.light;
          p.put(x, r, col);
        }
      if (l.beard == Beard::Bristle || l.beard == Beard::Whiskers)
        for (int k = 0; k < 10; ++k) {
          // Bristles sticking out of the jaw line.
          double ang = M_PI * (0.1 + 0.8 * k / 9.0);
          int hw = _half_width(l.face, 6);
          // The angles run from 18 to 162 degrees, and y grows downward, so the lines fan out
          // below row 6. On an oval face the first goes from about (9, 8) to (13, 10).
          double x0 = 0.5 + std::cos(ang) * (hw - 1), y0 = 6 + std::sin(ang) * (chin - 4);
          double x1 = 0.5 + std::cos(ang) * (hw + 3), y1 = 6 + std::sin(ang) * (chin + 1);
          p.c.line(p.at.ox + int(std::lround(x0)), p.at.ey + int(std::lround(y0)), p.at.ox + int(std::lround(x1)),
                   p.at.ey + int(std::lround(y1)), h.base);
        }
      // Painted again over the finished beard, which would otherwise swallow it.
      p.hrow(-3, 4, moustache, h.base);
      p.put(-4, moustache + 1, h.base), p.put(5, moustache + 1, h.base);
      if (l.beard == Beard::Long)
        for (int r = chin + 1; r <= chin + 26; ++r) {
          // Twelve columns wide at first, two fewer after every fifth row, and two wide at the
          // end. It also covers the ragged gaps left just under the chin.
          int half = std::max(1, 6 - (r - chin) / 5);
          for (int x = -half + 1; x <= half; ++x) {
            // Adding 40 keeps the left side positive for the remainder; the light strands run down
            // x = -4, -1 and 2.
            bool strand = ((x + 40) % 3 == 0);
            p.put(x, r, x > 2 ? h.shade : strand ? h.light : h.base);
          }
        }
      break;
    }
  }
}

void _hair_front(const Pen& p, const Look& l, const Ramp& s, const Ramp& h) {
  // A headband or hoop leaves the hair in view. Under the other hats, knots and spikes are
  // skipped, since they could stick out above the hat painted next.
  const bool covered = l.hat != Hat::None && l.hat != Hat::Headband && l.hat != Hat::Hoop;
  // Fills the rows above `hairline`, which itself stays bare. From row -11 down the hair is a
  // pixel wider than the face, for volume.
  auto skull = [&](int hairline) {
    for (int r = -14; r < hairline; ++r) {
      int hw = _half_width(l.face, r) + (r > -12 ? 1 : 0);
      for (int m = 0; m < hw; ++m) {
        int e = hw - 1 - m;
        Rgba col = e == 0 ? h.shade : (r <= -12 && m < 4) ? h.light : h.base;
        p.left(m, r, col);
        p.right(m, r, e <= 1 ? h.shade : h.base);
      }
    }
    // Temples down to the ears.
    for (int r = hairline; r <= -1; ++r) {
      int hw = _half_width(l.face, r);
      // Sideburns lie on the face's own edge column; above row -4 a second column is added outside
      // it.
      p.left(hw - 1, r, h.base), p.right(hw - 1, r, h.shade);
      if (r < -4) p.left(hw, r, h.shade), p.right(hw, r, h.deep);
    }
  };
  switch (l.hair) {
    case Hair::Bald: {
      // With a covering hat the scalp is left as plain skin.
      if (covered) break;
      // A shaven scalp, a shade cooler than the face, with a shine.
      Rgba scalp = mix(s.base, Rgba::hex(0x8a90a0), 0.22), scalp_shade = mix(s.shade, Rgba::hex(0x6a7080), 0.2);
      for (int r = -14; r <= -9; ++r) {
        int hw = _half_width(l.face, r);
        for (int m = 0; m < hw; ++m) {
          int e = hw - 1 - m;
          p.left(m, r, e == 0 ? scalp_shade : scalp);
          p.right(m, r, e <= 1 ? scalp_shade : scalp);
        }
      }
      p.hrow(-5, -3, -12, s.light), p.hrow(-6, -5, -11, s.light);
      p.put(-4, -13, WHITE.with_alpha(200));
      break;
    }
    case Hair::Short:
    case Hair::Tied:
      skull(-8);
      if (!covered) {
        p.hrow(-2, 3, -8, h.base);  // the hairline dips in the middle
        if (l.hair == Hair::Tied) p.hrow(-6, 7, -13, h.light);
      }
      break;
    case Hair::Topknot:
      skull(-8);
      if (!covered) {
        p.c.disc(p.at.ox + 1, p.at.ey - 16, 3.2, h.base);
        p.hrow(-1, 2, -18, h.light);
        // With no hat, a look's hat colour serves as the colour of the cord round the knot.
        p.hrow(-3, 4, -14, l.hat_colour.a ? l.hat_colour : CINNABAR);
      }
      break;
    case Hair::Wild:
      skull(-8);
      if (!covered)
        for (int k = 0; k < 9; ++k) {
          // Nine spikes of two strokes each. Their tops vary between rows -17 and -20, and (k - 4)
          // / 2 leans them outward by up to two pixels.
          int x = -10 + k * 2 + (k > 4 ? 1 : 0), top = -17 - int(hash01(k, 3, 23) * 4);
          int base = -13 + std::abs(k - 4) / 2;
          p.c.line(p.at.ox + x, p.at.ey + base, p.at.ox + x + (k - 4) / 2, p.at.ey + top, k % 2 ? h.base : h.shade);
          p.c.line(p.at.ox + x + 1, p.at.ey + base, p.at.ox + x + 1 + (k - 4) / 2, p.at.ey + top + 1, h.base);
        }
      if (!covered) p.hrow(-3, 4, -8, h.base), p.put(-1, -7, h.base), p.put(3, -7, h.base);
      break;
    case Hair::Loose:
      skull(-8);
      // Bangs falling over the forehead in strands.
      for (int x = -9; x <= 10; ++x) {
        // A bang ends at row -7, -6 or, for about one in eleven, -5, so it stops above the eyes.
        int len = -7 + int(hash01(x, 0, 31) * 2.2);
        for (int r = -9; r <= len; ++r) p.put(x, r, (x & 1) ? h.base : h.shade);
      }
      // The sides fall over the ears.
      for (int r = -8; r <= 6; ++r) {
        int hw = _half_width(l.face, r);
        // The ears lie at about dx hw and hw + 1, so starting at hw - 1 and running to hw + 2
        // buries them.
        for (int m = hw - 1; m <= hw + 2; ++m) p.left(m, r, m == hw + 2 ? h.shade : h.base), p.right(m, r, h.shade);
      }
      break;
    case Hair::Lady: {
      // Parted in the middle, falling past the ears to the shoulders; a high knot with gold pins.
      skull(-7);
      p.put(0, -13, s.shade), p.put(1, -13, s.shade), p.put(0, -12, s.shade);
      for (int r = -7; r <= 12; ++r) {
        // Rows below 4 reuse row 4's width, so the hair hangs straight instead of following the
        // jaw inward.
        int hw = _half_width(l.face, std::min(r, 4));
        for (int m = hw - (r < 4 ? 2 : 0); m <= hw + 2; ++m)
          p.left(m, r, m == hw + 2 ? h.shade : h.base), p.right(m, r, m >= hw ? h.shade : h.base);
      }
      if (!covered) {
        p.c.disc(p.at.ox + 1, p.at.ey - 17, 4.6, h.base);
        p.c.disc(p.at.ox - 4, p.at.ey - 19, 2.6, h.base);
        p.c.disc(p.at.ox - 1, p.at.ey - 19, 1.8, h.light);
        p.c.line(p.at.ox - 9, p.at.ey - 19, p.at.ox + 10, p.at.ey - 15, GILT);
        p.c.line(p.at.ox - 9, p.at.ey - 20, p.at.ox - 7, p.at.ey - 20, GILT_LIGHT);
        p.c.line(p.at.ox + 4, p.at.ey - 21, p.at.ox + 9, p.at.ey - 12, GILT_DARK);
        p.c.disc(p.at.ox + 7, p.at.ey - 20, 1.6, Rgba::hex(0xe0303a));
      }
      break;
    }
  }
}

// Comes after the hair and paints over it. The shared helpers take their outline from the face
// table, so one hat fits all the face shapes.
void _hat(const Pen& p, const Look& l, const Ramp& s, const Ramp& h) {
  const Ramp t = ramp_of(l.hat_colour);
  Canvas& c = p.c;
  const int ox = p.at.ox, ey = p.at.ey;
  auto band = [&](int r0, int r1, int extra, const Ramp& k) {
    for (int r = r0; r <= r1; ++r) {
      // Rows above the head borrow the width of the top row, where the table would give 0.
      int hw = _half_width(l.face, std::max(r, -14)) + extra;
      for (int m = 0; m < hw; ++m) {
        int e = hw - 1 - m;
        p.left(m, r, e == 0 ? k.shade : (r == r0 && m < hw - 2) ? k.light : k.base);
        p.right(m, r, e <= 1 ? k.shade : k.base);
      }
    }
  };
  // A dome over the skull from row `top`, `extra` pixels wider than the head.
  auto dome = [&](int top, int bottom, int extra, const Ramp& k) {
    for (int r = top; r <= bottom; ++r) {
      // Runs from near 0 at the top to near 1 at row -9 and feeds a circle formula. A kerchief
      // from row -16 on an oval face starts 4 wide on each side and reaches 11 at row -9.
      double u = (r - top + 0.5) / double(-9 - top + 1);
      int hw = int(
          std::lround((_half_width(l.face, -9) + extra) * std::sqrt(std::clamp(1.0 - (1 - u) * (1 - u), 0.0, 1.0))));
      // From row -8 down the dome follows the face instead of the curve.
      if (r > -9) hw = _half_width(l.face, r) + extra;
      for (int m = 0; m < hw; ++m) {
        int e = hw - 1 - m;
        p.left(m, r, e == 0 ? k.shade : (m > 1 && m < 5 && r < top + 4) ? k.light : k.base);
        p.right(m, r, e <= 1 ? k.shade : k.base);
      }
    }
  };
  switch (l.hat) {
    case Hat::None:
      break;
    case Hat::Kerchief:
      dome(-16, -8, 1, t);
      // The knot on top and the folds of the cloth.
      c.disc(ox + 1, ey - 17, 2.2, t.base);
      p.put(0, -18, t.light);
      for (int x : {-6, -2, 3, 7}) c.line(ox + x, ey - 15, ox + x - (x > 0 ? -1 : 1), ey - 9, t.shade);
      p.hrow(-10, 11, -8, t.shade);
      break;
    case Hat::ScholarCap:
      for (int r = -21; r <= -8; ++r) {
        // Rows -18 to -10 share the width of row -10, which gives straight sides; the three rows
        // above narrow to 8 or 9.
        int hw = r < -18 ? 8 : _half_width(l.face, std::max(r, -10)) + 1;
        if (r < -18) hw = 8 + (r + 21) / 2;
        for (int m = 0; m < hw; ++m) {
          int e = hw - 1 - m;
          p.left(m, r, e == 0 ? t.shade : t.base);
          p.right(m, r, e <= 1 ? t.shade : t.base);
        }
      }
      p.hrow(-7, 8, -21, t.light);
      for (int r = -20; r <= -12; ++r) p.put(0, r, t.shade);
      p.hrow(-10, 11, -9, t.shade);
      p.hrow(-10, 11, -8, t.deep);
      break;
    case Hat::GauzeWings:
    case Hat::GauzeCap:
    case Hat::FlowerCap:
    case Hat::RedCap: {
      // Four hats share this body. Wings, tails, flowers or a black band are added on top
      // afterwards, so a change here alters all four.
      dome(-18, -8, 1, t);
      // A raised back crown, flat on top, then the band over the brow.
      for (int r = -21; r <= -17; ++r) {
        int hw = 8 - (r == -21 ? 1 : 0);
        for (int m = 0; m < hw; ++m)
          p.left(m, r, m == hw - 1 ? t.shade : t.base), p.right(m, r, m >= hw - 2 ? t.shade : t.base);
      }
      p.hrow(-3, 0, -20, t.light);
      p.hrow(-11, 12, -9, t.light);
      p.hrow(-11, 12, -8, t.shade);
      if (l.hat == Hat::GauzeWings)
        for (int side = 0; side < 2; ++side)
          for (int m = 11; m <= 24; ++m)
            for (int r = -15; r <= -13; ++r) {
              Rgba col = r == -15 ? t.light : r == -13 ? t.shade : t.base;
              if (m == 24 && r != -14) continue;
              if (side == 0)
                p.left(m, r, col);
              else
                p.right(m, r, col);
            }
      if (l.hat == Hat::GauzeCap)
        for (int side = 0; side < 2; ++side)
          for (int r = -12; r <= 2; ++r) {
            // The tails drift outward a column after every five rows, from dx 11 to 13.
            int m = 11 + (r + 12) / 5;
            if (side == 0)
              p.left(m, r, t.shade);
            else
              p.right(m, r, t.deep);
          }
      if (l.hat == Hat::FlowerCap) {
        const std::vector<Key> k{
            {'R', Rgba::hex(0xe0303a)}, {'r', Rgba::hex(0x9a1820)}, {'P', Rgba::hex(0xff9a90)}, {'G', JADE}};
        stamp(c, ox + 5, ey - 21, {".RR.R.", "RPRRPR", "RRrRRr", ".rr.rG", "...GG."}, k);
        stamp(c, ox - 10, ey - 17, {".RR.", "RPRr", "Rrr.", ".G.."}, k);
      }
      // Overwrites the light and shaded brow rows drawn above for all four hats.
      if (l.hat == Hat::RedCap) p.hrow(-11, 12, -9, BLACK_INK), p.hrow(-11, 12, -8, BLACK_INK);
      if (l.hat == Hat::GauzeCap && l.dress == Dress::Noble) {
        // A pearl on the brow of a lord's cap.
        p.put(0, -11, WHITE), p.put(1, -11, Rgba::hex(0xd8d8e8)), p.put(0, -10, Rgba::hex(0xc8c8d8)),
            p.put(1, -10, Rgba::hex(0xa8a8b8));
      }
      break;
    }
    case Hat::FeltHat: {
      // The crown is narrower than the head; the brim, 17 pixels to each side, makes up the width.
      dome(-19, -10, -2, t);
      // The broad brim, seen from a little below.
      for (int m = 0; m < 17; ++m) {
        p.left(m, -10, m == 16 ? t.shade : t.light);
        p.right(m, -10, m == 16 ? t.deep : t.base);
        p.left(m, -9, t.shade), p.right(m, -9, t.deep);
      }
      // The red tassel spreading from the top.
      const Rgba red = Rgba::hex(0xd8302a), red_dark = Rgba::hex(0x8a1a1a);
      for (int r = -22; r <= -15; ++r) {
        // The tassel widens from 2 to 8. From row -18 down it paints alternate pixels, so the felt
        // shows between the threads.
        int hw = r < -19 ? 2 + (r + 22) : 4 + (r + 19);
        for (int m = 0; m < hw; ++m)
          if (((m + r) & 1) || r < -18) p.left(m, r, red), p.right(m, r, r > -17 ? red_dark : red);
      }
      p.put(0, -23, red), p.put(1, -23, red);
      break;
    }
    case Hat::StrawHat: {
      const Ramp straw = ramp_of(l.hat_colour);
      for (int r = -22; r <= -8; ++r) {
        // Multiplying before dividing keeps the slope even in whole numbers: 2 at the tip, 10 at
        // row -15, 19 at the rim.
        int hw = 2 + (r + 22) * 17 / 14;
        for (int m = 0; m < hw; ++m) {
          Rgba col = ((m + r * 2) % 5 == 0) ? straw.shade : straw.base;
          if (m == hw - 1 || r == -8) col = straw.shade;
          if (r < -18 && m < 2) col = straw.light;
          p.left(m, r, col);
          p.right(m, r, m > hw - 4 || r > -10 ? straw.deep : col);
        }
      }
      break;
    }
    case Hat::Helmet:
    case Hat::GiltHelmet: {
      dome(-19, -9, 1, t);
      // A brim, a ridge down the front, cheek guards over the ears.
      p.hrow(-11, 12, -9, t.light);
      p.hrow(-11, 12, -8, t.deep);
      for (int r = -18; r <= -10; ++r) p.put(0, r, t.light), p.put(1, r, t.shade);
      for (int r = -8; r <= 3; ++r) {
        // On an oval face the guards take the same two columns as the ears, hiding them down to
        // row 3.
        int hw = _half_width(l.face, r);
        p.left(hw, r, t.base), p.left(hw + 1, r, t.shade), p.right(hw, r, t.shade), p.right(hw + 1, r, t.deep);
      }
      const Rgba plume = Rgba::hex(0xd8302a), plume_dark = Rgba::hex(0x8a1a1a);
      if (l.hat == Hat::GiltHelmet) {
        // A plume rising from a gilt knob.
        c.disc(ox + 1, ey - 20, 1.8, GILT_LIGHT);
        // Both ends of the row move right on the way down, the right one faster, so the plume
        // leans; the iron helmet's tassel below spreads evenly to both sides.
        for (int r = -28; r <= -21; ++r) p.hrow(-1 + (r + 28) / 4, 2 + (r + 28) / 3, r, (r & 1) ? plume : plume_dark);
      } else {
        c.disc(ox + 1, ey - 20, 1.5, t.light);
        for (int r = -25; r <= -21; ++r) p.hrow(-1 - (r + 25) / 2, 2 + (r + 25) / 2, r, (r & 1) ? plume : plume_dark);
      }
      break;
    }
    case Hat::TaoistCrown:
      // This hat counts as covering, so the hair step drew no topknot; the knot that carries the
      // crown is made here.
      c.disc(ox + 1, ey - 16, 3.5, h.base);
      p.hrow(-3, 4, -17, GILT), p.hrow(-2, 3, -18, GILT_LIGHT), p.hrow(-3, 4, -16, GILT_DARK);
      p.put(-3, -19, GILT), p.put(4, -19, GILT), p.put(0, -19, GILT), p.put(1, -19, GILT);
      c.line(ox - 7, ey - 15, ox + 8, ey - 17, GILT_LIGHT);
      break;
    case Hat::Headband:
    case Hat::Hoop:
      band(-10, -9, 1, t);
      if (l.hat == Hat::Hoop) p.put(0, -10, GILT_LIGHT), p.put(1, -10, GILT_LIGHT);
      if (l.hat == Hat::Headband) {
        // The knot's two tails at the side.
        int hw = _half_width(l.face, -9) + 1;
        // Starts in the first column beyond the band, on the right side alone.
        c.line(ox + 1 + hw, ey - 9, ox + hw + 5, ey - 5, t.base);
        c.line(ox + 1 + hw, ey - 10, ox + hw + 6, ey - 8, t.shade);
      }
      break;
    case Hat::Hood: {
      // A close hood over the head and round the cheeks and neck, the face left open under a
      // lit brim, knotted at the top with two short tails.
      const int chin = _chin(l.face);
      for (int r = -17; r <= chin + 5; ++r) {
        // Above row -9 the width is read three rows lower down the head, which makes the top
        // fuller. Below the chin, the next line lets the cloth narrow slowly towards the neck.
        int hw = r < -9 ? _half_width(l.face, std::max(r + 3, -14)) + 2 : _half_width(l.face, std::min(r, 4)) + 3;
        if (r > chin) hw = _half_width(l.face, chin - 3) + 2 - (r - chin) / 2;
        // Painting starts at this dx, so the features inside survive. The hood overlaps the face's
        // edge by one pixel, and a hole of 0 means solid cloth.
        int hole = (r >= -7 && r <= chin) ? _half_width(l.face, r) - 1 : 0;
        for (int m = hole; m < hw; ++m) {
          int e = hw - 1 - m;
          bool rim = m == hole && hole > 0;
          p.left(m, r, e == 0 ? t.shade : rim ? t.light : t.base);
          p.right(m, r, e <= 1 ? t.shade : t.base);
        }
      }
      p.hrow(-9, 10, -8, t.light);
      c.disc(ox + 8, ey - 17, 2.2, t.base);
      c.line(ox + 9, ey - 16, ox + 15, ey - 11, t.shade);
      c.line(ox + 10, ey - 17, ox + 16, ey - 14, t.base);
      break;
    }
    case Hat::Plumes: {
      p.hrow(-5, 6, -14, GILT), p.hrow(-4, 5, -15, GILT_LIGHT), p.hrow(-5, 6, -13, GILT_DARK);
      c.disc(ox + 1, ey - 17, 2.0, Rgba::hex(0xe0303a));
      // Two pheasant plumes rising from the crown and curving out, barred brown and gold.
      for (int side = -1; side <= 1; side += 2)
        for (int k = 0; k <= 40; ++k) {
          double u = k / 40.0;
          // A quadratic curve from (4, -15), pulled towards (10, -25), to (26, -19); halfway along
          // it stands at (12.5, -21).
          double x = (1 - u) * (1 - u) * 4 + 2 * u * (1 - u) * 10 + u * u * 26;
          double y = (1 - u) * (1 - u) * -15 + 2 * u * (1 - u) * -25 + u * u * -19;
          int px = side < 0 ? ox - int(std::floor(x)) : ox + 1 + int(std::floor(x)), py = ey + int(std::lround(y));
          // The bars change after every four samples of the curve.
          Rgba col = (k / 4) % 2 ? Rgba::hex(0xd8a040) : Rgba::hex(0x6a3a1a);
          c.set(px, py, col);
          // A darker pixel below each sample makes the plume two pixels thick and shades its
          // underside.
          c.set(px, py + 1, mix(col, BLACK_INK, 0.35));
        }
      break;
    }
  }
  (void)s;
}

}  // namespace

Ramp ramp_of(Rgba base) {
  // Very dark cloth takes its light step from a mid grey, because a mix with cream would turn
  // black cloth pale. The values below must stay in the field order of Ramp: outline, deep, shade,
  // base, light.
  const bool dark = _luma(base) < 0.2;
  return Ramp{mix(base, Rgba::hex(0x0e0a0e), 0.8), mix(base, Rgba::hex(0x1a1020), 0.5),
              mix(base, Rgba::hex(0x1a1020), 0.28), base,
              dark ? mix(base, Rgba::hex(0x9a90a0), 0.3) : mix(base, Rgba::hex(0xfff4e0), 0.32)};
}

Ramp skin_ramp(Rgba skin) {
  // Dark skin is mixed less strongly for deep and shade, so nose, ears and jaw do not sink towards
  // the outline colour.
  const bool dark = _luma(skin) < 0.3;
  return Ramp{mix(skin, Rgba::hex(0x2a1410), 0.75), mix(skin, Rgba::hex(0x4a1a18), dark ? 0.35 : 0.5),
              mix(skin, Rgba::hex(0x7a3226), dark ? 0.2 : 0.28), skin,
              dark ? mix(skin, Rgba::hex(0xa08070), 0.35) : mix(skin, Rgba::hex(0xfff0dc), 0.35)};
}

// Has to be called before the body and draw_head, which then cover the middle of this hair. Styles
// other than Loose and Tied draw nothing here.
void draw_head_back(Canvas& c, const Look& l, HeadAt at) {
  const Ramp h = ramp_of(l.hair_colour);
  if (l.hair == Hair::Loose) {
    // Loose hair falls behind the neck down to the shoulders.
    for (int r = -12; r <= 22; ++r) {
      // Three pixels wider than the face, with the jaw's taper cut off at row 4. After row 12 it
      // narrows again: on an oval face from 14 to 11 at row 22.
      int hw = _half_width(l.face, std::clamp(r, -14, 4)) + 3 - std::max(0, r - 12) / 3;
      for (int m = 0; m < hw; ++m) {
        Rgba col = (m + r) % 4 == 0 ? h.shade : h.base;
        c.set(at.ox - m, at.ey + r, col);
        c.set(at.ox + 1 + m, at.ey + r, m > hw - 3 ? h.shade : col);
      }
    }
  }
  if (l.hair == Hair::Tied) {
    for (int r = -10; r <= 4; ++r)
      c.set(at.ox + 13 + r / 4, at.ey + r, h.base), c.set(at.ox + 14 + r / 4, at.ey + r, h.shade);
  }
}

// Paints back to front, each step over the last: skin, features, marks, beard, hair, hat, flower.
// Changing the order changes what hides what; a hat drawn before the hair, for example, would be
// overgrown.
void draw_head(Canvas& c, const Look& l, HeadAt at) {
  const Ramp s = skin_ramp(l.skin), h = ramp_of(l.hair_colour);
  Pen p{c, at};
  _face(p, l, s);
  _eyes(p, l, s);
  _brows(p, l, l.hair == Hair::Bald && l.hair_colour == Rgba() ? h.base : h.base);
  _nose_and_mouth(p, l, s);
  if (l.woman)
    p.both(8, 3, mix(s.base, Rgba::hex(0xe07070), 0.35)), p.both(7, 3, mix(s.base, Rgba::hex(0xe07070), 0.25));
  // There is no age in a look, so light hair stands for it: any hair colour above this brightness
  // brings the wrinkles.
  if (_luma(l.hair_colour) > 0.45) {
    // Age: lines across the brow and down from the nose.
    for (int dx = 1; dx <= 4; ++dx) p.both(dx, -7, s.shade);
    p.both(2, -6, s.shade);
    p.both(4, 5, s.shade), p.both(5, 6, s.shade), p.both(5, 7, s.shade);
  }
  // After the eyes and brows, so a birthmark tints them too, and before the beard, which grows
  // over it.
  _marks(p, l, s);
  _beard(p, l, s, h);
  _hair_front(p, l, s, h);
  _hat(p, l, s, h);
  if (l.flower) {
    // A pomegranate flower tucked in at the temple, over the kerchief's edge.
    const std::vector<Key> k{{'R', Rgba::hex(0xe0303a)}, {'r', Rgba::hex(0x9a1820)}, {'Y', FLAME}, {'G', JADE}};
    // Drawn last and not mirrored, at the left temple: columns ox - 14 to ox - 11, rows -12 to -8.
    stamp(c, at.ox - 14, at.ey - 12, {".RR.", "RYRr", "RRrr", ".rG.", "..G."}, k);
  }
}

// Computes positions without reading the canvas, left eye first. For a head at (32, 30), plain
// eyes give [26, 29, 4, 2] and [36, 29, 4, 2].
std::vector<std::vector<int>> eye_cells(const Look& look, HeadAt at) {
  // Round eyes take four rows, the others two; the soft eye's lash reaches one further out.
  const int top = look.eyes == Eyes::Round ? at.ey - 2 : at.ey - 1, rows = look.eyes == Eyes::Round ? 4 : 2;
  const int reach = look.eyes == Eyes::Soft ? 5 : 4;
  // The inner edges, ox - 3 and ox + 4, stay fixed. A wider reach moves the left rectangle's start
  // outward and just lengthens the right one.
  return {{at.ox - 2 - reach, top, reach, rows}, {at.ox + 4, top, reach, rows}};
}

}  // namespace artgen
