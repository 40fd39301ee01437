// Lantern: a hanging paper lantern that sways on its cord and glows with a candle that flickers
// and gutters in gusts. One picture bent row by row by a small sway shader (compiled once from
// the text held here, with a parameter set per lantern), lit by three soft lights that follow
// the candle. All motion comes from smooth value noise and sines of its own clock, so a lantern
// with the same settings moves the same way every time; a still lantern hangs straight.
#pragma once

#include <optional>
#include <utility>

#include "platform/gfx/control.h"
#include "platform/gfx/shader_rect.h"
#include "ui/fx.h"

class Lantern : public Control {
 public:
  static constexpr double BODY_ROW = 51.0;
  static constexpr int TASSEL_ROW = 102;
  static constexpr double REACH_BODY = 0.72;
  static constexpr double REACH_TASSEL = 0.45;
  static constexpr double TASSEL_LATE = 0.12;
  static constexpr double TREMOR = 0.18;
  static constexpr std::string_view LIGHT = "ff9a3c";
  static constexpr std::string_view WASH = "ff8a2e";
  static constexpr double HALO_RADIUS = 50.0;
  static constexpr double WASH_RADIUS = 42.0;
  static constexpr double CORE_RADIUS = 19.0;
  static constexpr Vec2 FLAME{28.0f, 56.0f};
  static constexpr double SILK_TOP = 28.0, SILK_BOTTOM = 74.0;
  static constexpr double FLAME_LEAN = 1.3;
  static constexpr double FLAME_BOB = 0.8;
  static constexpr double GUST_EVERY = 2.4;
  static constexpr double GUST_CHANCE = 0.6;
  static constexpr double GUST_DROP = 0.05;
  static constexpr double GUST_RISE = 0.32;
  static constexpr double MARGIN = 6.0;

  // Hangs a lantern with its top-left corner at `at`.
  static Lantern* hang(Node& parent, Vec2 at, double reach, double seconds, double begins, bool hangs_still = false);
  // The sway shader, compiled once for every lantern.
  static ShaderHandle sway_shader();

  Lantern();

  double swing = 3.0;
  double period = 3.6;
  double phase = 0.0;
  bool still = false;

  // The sideways shift of picture row y for a lean pair.
  double shift_of(double y, double lean, double late) const;
  // (lean, late): the body's lean and the tassel's, which follows behind.
  std::pair<double, double> swing_at(double t) const;
  double flicker_at(double t) const;
  double gust_at(double t) const;
  Vec2 flame_at(double t) const;

  // Smooth value noise in [-1, 1] and its hash in [0, 1).
  static double wave(double x, double s);
  static double hash(double x, double s);

  double clock() const { return _clock; }
  const ShaderMaterial& material() const { return _material; }
  const TextureHandle& picture() const { return _picture; }
  // The wash, halo and core lights (null without a picture).
  LightSprite* wash() const { return _wash; }
  LightSprite* halo() const { return _halo; }
  LightSprite* core() const { return _core; }

 protected:
  void on_enter_tree() override;
  void on_tick(double seconds) override;

 private:
  struct Light {
    LightSprite* sprite = nullptr;
    double strength = 0, radius = 0, answer = 1;
  };
  void _place(double lean, double late);

  TextureHandle _picture;
  ShaderMaterial _material;
  double _clock = 0;
  std::optional<std::pair<double, double>> _last;
  bool _built = false;
  Light _lights[3];
  LightSprite *_wash = nullptr, *_halo = nullptr, *_core = nullptr;
};
