// The seven-star show's two upper layers: on "Front" the stars as small pixel crosses with their
// falling tails and the square sparks; on "Light", added to what lies beneath, every glow: the
// stars' halos, the light gathered into the banner, the leader's backlight and afterimages, the
// roar, the beam through the Dipper, the flashes, the landing rings and the blast.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "ui/fx.h"
#include "ui/seven_show.h"
#include "ui/ui_kit.h"

namespace {

// Paints the stars and the glow laid over them, working out nearly everything afresh from the show
// clock; only the sparks come from a stored list. The two layer routines share that list, each
// taking the sparks whose glow flag suits it. The leader's light, his roar and the beam are
// painted until _broken is set, while the flashes, landing rings and blast go by the clock alone.
// Nothing here changes the show's state.
constexpr float W = 640, H = 360;
constexpr Color DARK{0.05f, 0.03f, 0.08f};

Vec2 _lerp(Vec2 a, Vec2 b, double t) { return a + (b - a) * static_cast<float>(t); }
Vec2 _rounded(Vec2 p) { return {std::round(p.x), std::round(p.y)}; }

// A square of `side` centred on a point.
void _square(Canvas& c, Vec2 at, float side, const Color& color) {
  c.rect({at.x - side / 2, at.y - side / 2, side, side}, color);
}

}  // namespace

// Stretches the light texture over a square of side 2 * radius, with strength as its alpha.
// Callers pass fades that may have run down to zero, and the early return drops those.
void SevenShow::_glow(Canvas& c, Vec2 at, float radius, const Color& tint, float strength) {
  if (strength <= 0 || radius <= 0) return;
  c.texture(Fx::_light(), Rect2(at - Vec2(radius, radius), {2 * radius, 2 * radius}), std::nullopt,
            tint.with_alpha(strength));
}

void SevenShow::_ring(Canvas& c, Vec2 at, float radius, const Color& tint, float strength, float flat) {
  if (strength <= 0 || radius <= 0) return;
  constexpr auto TURN = static_cast<float>(2 * std::numbers::pi);
  c.arc(at, radius, 0, TURN, 48, tint.with_alpha(strength), 3);
  c.arc(at, 0.92f * radius, 0, TURN, 48, tint.with_alpha(strength * flat), 2);
}

void SevenShow::_paint_front(Canvas& c) const {
  const auto o = static_cast<float>(_open());
  for (int i = 0; i < 7; ++i) {
    const Star s = _star_at(i);
    // A hidden star ends the loop for the later ones as well, whereas a gone star is passed over
    // alone, since the stars land one after another.
    if (s.hidden) break;
    if (s.gone) continue;
    const Vec2 at = _rounded(s.at);
    const Color tint = _tint(i);
    const float size = s.size + 2 * s.touch;
    if (s.falling > 0) {
      const double f2 = static_cast<double>(s.falling) * s.falling;
      for (int n = 0; n < 8; ++n) {
        // The tail trails the squared progress. With falling at 0.5, f2 is 0.25 and the first
        // square sits at 0.215 of the way; the eighth would be at -0.03, so it is held at the
        // star's place in the sky.
        const Vec2 p = _rounded(_lerp(_sky(i), _landing(i), std::max(0.0, f2 - 0.035 * (n + 1))));
        const float side = std::max(1.0f, 5 - 0.45f * static_cast<float>(n));
        _square(c, p, side + 2, DARK.with_alpha(0.5f - 0.05f * static_cast<float>(n)));
        _square(c, p, side, UiKit::lightened(tint, 0.35f).with_alpha(0.9f - 0.1f * static_cast<float>(n)));
      }
    }
    const float light = s.light * o;
    const Color dark = DARK.with_alpha(0.6f * light);
    // Both dark bars go down before either bright one; otherwise the second dark bar would cut
    // across the first bright arm.
    c.rect({at.x - size - 1, at.y - 2, 2 * size + 2, 4}, dark);
    c.rect({at.x - 2, at.y - size - 1, 4, 2 * size + 2}, dark);
    const Color bright = UiKit::lightened(tint, 0.3f).with_alpha(light);
    c.rect({at.x - size, at.y - 1, 2 * size, 2}, bright);
    c.rect({at.x - 1, at.y - size, 2, 2 * size}, bright);
    c.rect({at.x - 2, at.y - 2, 4, 4}, Color(1, 1, 1, light));
  }
  for (const Spark& s : _parts) {
    if (s.glow) continue;
    // Needs a life above zero. A spark of life 1 at age 0.75 is painted at a quarter of its
    // strength.
    const auto fade = static_cast<float>(1 - s.age / s.life);
    const Vec2 at = _rounded(s.p);
    _square(c, at, s.size + 2, DARK.with_alpha(0.55f * fade));
    _square(c, at, s.size, s.tint.with_alpha(fade));
  }
}

void SevenShow::_paint_light(Canvas& c) const {
  const auto o = static_cast<float>(_open());
  const Vec2 tip = banner_tip();
  const double charge = _ease(1.15, 1.65) * (1 - _ease(1.65, 1.8));
  for (int i = 0; i < 7; ++i) {
    const Star s = _star_at(i);
    if (s.gone || s.hidden) continue;
    const Color tint = _tint(i);
    _glow(c, s.at, 5 * s.size + 10 * s.pulse, tint, (0.55f + 0.4f * s.touch) * s.light * o);
    _glow(c, s.at, 2 * s.size, WHITE, 0.45f * s.light * o);
    if (s.falling > 0) {
      const double f2 = static_cast<double>(s.falling) * s.falling;
      for (int n = 0; n < 10; ++n) {
        const Vec2 p = _lerp(_sky(i), _landing(i), std::max(0.0, f2 - 0.04 * (n + 1)));
        _glow(c, p, 20 - 1.4f * static_cast<float>(n), tint, 0.5f - 0.045f * static_cast<float>(n));
      }
    }
    if (charge > 0 && !_broken) {
      for (int n = 0; n < 10; ++n) {
        // Ten motes run from each star to the banner tip, and taking the fraction sends each back
        // to the star on arrival, about every 0.45 seconds. At clock 1.5, mote 3 of star 2 has x =
        // 3.3 + 0.3 + 0.074 = 3.674, so it is 67% of the way. The 0.037 * i keeps the stars' motes
        // out of step.
        const double x = _clock * 2.2 + 0.1 * n + 0.037 * i;
        const double f = x - std::floor(x);
        _glow(c, _lerp(s.at, tip, f), 5, tint, static_cast<float>(0.5 * charge * (1 - 0.4 * f)));
      }
      c.line(s.at, tip, tint.with_alpha(static_cast<float>(0.3 * charge)), 1);
    }
  }

  if (!_broken) {
    const Pose pose = _pose();
    const double behind = _ease(0.25, 0.6) * (0.45 + 0.55 * _ease(1.15, 1.65)) * (1 - _ease(1.75, 2.2));
    // A triangle around the strike: 0 at 1.5, 1 at 1.7 and 0 again at 1.9, so clock 1.6 gives 0.5
    // and a backlight radius of 160.
    const double flare = std::max(0.0, 1 - std::abs(_clock - 1.7) / 0.2);
    _glow(c, pose.on_screen({64, 110}), static_cast<float>(140 + 40 * flare), Color(1.0f, 0.72f, 0.3f),
          static_cast<float>(0.32 * behind + 0.3 * flare));
    _glow(c, pose.on_screen({64, 80}), 80, Color(1.0f, 0.85f, 0.5f), static_cast<float>(0.25 * behind));
    const double gathered = _ease(1.15, 1.65) * (1 - _ease(1.7, 1.95));
    _glow(c, tip, static_cast<float>(18 + 30 * gathered), Color(1.0f, 0.9f, 0.55f), static_cast<float>(0.8 * gathered));
    _glow(c, tip, static_cast<float>(8 + 8 * gathered), WHITE, static_cast<float>(gathered));
    const double flying = unfurled() * (1 - _ease(1.9, 2.2));
    if (flying > 0.6) _glow(c, _cloth_middle(pose), 18, Color(1.0f, 0.75f, 0.22f), static_cast<float>(0.2 * flying));
    // Afterimages need a pose picture; the portrait that _draw_figure falls back on gets none. The
    // three copies stand 10, 20 and 30 pixels lower, starting at alpha 0.3, 0.22 and 0.14.
    if (pose.picture && _clock >= T_STRIKE && _clock < T_STRIKE + 0.35) {
      const double fade = 1 - (_clock - T_STRIKE) / 0.35;
      for (int n = 0; n < 3; ++n) {
        Pose after = pose;
        after.corner.y += 10.0f * static_cast<float>(n + 1);
        _draw_figure(c, after, Color(1.0f, 0.72f, 0.3f, static_cast<float>((0.3 - 0.08 * n) * fade)));
      }
    }
    _paint_roar(c, pose);
    _paint_beam(c);
  }

  // Two triangular white flashes, from 1.60 to 1.74 and from 2.20 to 2.32, the second starting at
  // T_SHATTER. The 0.0 keeps the value from going negative between them.
  const double flash = std::max({1 - std::abs(_clock - 1.67) / 0.07, 1 - std::abs(_clock - 2.26) / 0.06, 0.0});
  if (flash > 0) c.rect({0, 0, W, H}, Color(1, 1, 1, static_cast<float>(0.6 * flash)));

  for (int i = 0; i < 7; ++i) {
    // Negative until star i has landed. Star 0 lands at 2.55 and star 6 at 2.91, so the 0.6 second
    // rings overlap and the last ones run on into the blast.
    const double t = _clock - _land_time(i);
    if (t < 0 || t >= 0.6) continue;
    const auto fade = static_cast<float>(1 - t / 0.6);
    const Vec2 at = _landing(i);
    const Color tint = _tint(i);
    const auto ft = static_cast<float>(t);
    _glow(c, at, 40 + 90 * ft, tint, fade);
    _glow(c, at, 18 + 20 * ft, WHITE, fade);
    _ring(c, at, 10 + 130 * ft, tint, 0.9f * fade);
  }

  if (_clock >= T_BLAST) {
    const auto t = static_cast<float>(_clock - T_BLAST);
    // 1.05 is the time from T_BLAST (2.95) to SECONDS (4.0), so the blast fades out just as the
    // show ends; it has to change along with either of them.
    const auto fade = static_cast<float>(std::clamp(1 - t / 1.05, 0.0, 1.0));
    const Vec2 m = row.center();
    for (int n = 0; n < 5; ++n)
      _glow(c, m + Vec2(static_cast<float>(n - 2) * row.w / 5, 0), 70 + 30 * t, Color(1.0f, 0.86f, 0.5f), 0.7f * fade);
    _glow(c, m, 160 + 60 * t, Color(1.0f, 0.95f, 0.8f), 0.5f * fade);
    _ring(c, m, 20 + 420 * t, Color(1.0f, 0.9f, 0.6f), 0.8f * fade, 0.45f);
    _ring(c, m, 10 + 260 * t, WHITE, 0.6f * fade, 0.45f);
    if (t < 0.12f) c.rect({0, 0, W, H}, Color(1.0f, 0.95f, 0.85f, 0.35f * (1 - t / 0.12f)));
  }

  for (const Spark& s : _parts) {
    if (!s.glow) continue;
    const auto fade = static_cast<float>(1 - s.age / s.life);
    _glow(c, s.p, s.size, s.tint, 0.7f * fade);
  }
}

void SevenShow::_paint_roar(Canvas& c, const Pose& pose) const {
  const double t = _clock - T_STRIKE;
  if (t < 0 || t >= 0.4) return;
  const auto fade = static_cast<float>(1 - t / 0.4);
  const Vec2 at = pose.on_screen(pose.stance.face);
  const auto ft = static_cast<float>(t);
  for (int n = 0; n < 18; ++n) {
    const double angle = 2 * std::numbers::pi * n / 18 + 0.17;
    const Vec2 d{static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
    const float r0 = 26 + 220 * ft;
    // Each ray moves outward while it shortens: from 26 to about 114 pixels off the face, and from
    // 70 pixels long to 30.
    c.line(at + d * r0, at + d * (r0 + 30 + 40 * fade), Color(1.0f, 0.9f, 0.6f, 0.55f * fade), 2);
  }
  _ring(c, at, 20 + 300 * ft, Color(1.0f, 0.85f, 0.5f), 0.6f * fade, 0.4f);
}

void SevenShow::_paint_beam(Canvas& c) const {
  const double drawn = _ease(1.68, 1.86), fade = 1 - _ease(1.86, 2.05);
  if (drawn <= 0 || fade <= 0) return;
  std::vector<Vec2> path{_cloth_middle(_pose())};
  // RUN walks six of the seven LINES, leaving out the link between stars 2 and 3, so the beam
  // never doubles back.
  for (int i : RUN) path.push_back(PLOUGH[static_cast<size_t>(i)]);
  double total = 0;
  for (size_t k = 1; k < path.size(); ++k) total += (path[k] - path[k - 1]).length();
  double left = drawn * total;
  const auto f = static_cast<float>(fade);
  for (size_t k = 1; k < path.size() && left > 0; ++k) {
    const Vec2 a = path[k - 1], b = path[k];
    const double length = (b - a).length();
    if (length <= 1e-6) continue;
    // The length still to be drawn is spent leg by leg. For legs of 100 and 50 with drawn at 0.8,
    // left starts at 120: the first leg is whole and the second stops at 20 / 50 = 0.4. Legs of no
    // length are skipped above, which avoids dividing by zero.
    const Vec2 end = a + (b - a) * static_cast<float>(std::min(1.0, left / length));
    const float thick = k == 1 ? 10.0f : 5.0f;
    for (int n = 0; n < 8; ++n) _glow(c, a + (end - a) * (n / 7.0f), 1.8f * thick, Color(1.0f, 0.85f, 0.45f), 0.4f * f);
    c.line(a, end, Color(1.0f, 0.86f, 0.48f, 0.8f * f), thick);
    c.line(a, end, Color(1, 1, 1, f), std::max(1.0f, 0.4f * thick));
    left -= length;
  }
}
