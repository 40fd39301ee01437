/*
 * Checks a hanging lantern from three sides: its motion and light curves as plain functions of
 * time, the values it writes to its nodes and shader material while the scene tree advances, and
 * the picture the shader draws. The candle test recomputes the curves at the lantern's own clock
 * and compares them with what it wrote in that frame. The drawing test hangs a still lantern, so
 * one pixel check serves both a working shader and a failed one.
 */
#include "ui/lantern.h"

#include <gtest/gtest.h>

#include <numbers>

#include "platform/base/log.h"
#include "platform/gfx/offscreen_fixture.h"
#include "vfx_fixture.h"

namespace {

// A missing parameter, or one that is not a float, gives NaN. NaN equals nothing, so equality and
// nearness checks fail on it.
float _float(const ShaderMaterial& m, std::string_view key) {
  const draw::ShaderParam* p = find_shader_param(m.params, key);
  return p && std::holds_alternative<float>(*p) ? std::get<float>(*p) : NAN;
}

class Lanterns : public VfxTest {};

TEST_F(Lanterns, RowsShiftMoreTowardTheTasselAndTheTopNeverMoves) {
  Lantern* l = Lantern::hang(tree.root(), {14, 0}, 3.2, 3.7, 0.0);
  ASSERT_TRUE(l->picture());
  ASSERT_EQ(l->picture()->height(), 132);
  EXPECT_EQ(l->size(), Vec2(56, 132));
  EXPECT_EQ(l->position(), Vec2(14, 0));
  // Row 131 is 29 rows below row 102, hence 29/30: 1.44 * 0.957 is about 1.38. Added to the body's
  // 2.29, the lowest row shifts by about 3.66.
  const double tassel = 3.2 * 0.45 * std::pow(29.0 / 30.0, 1.3);
  const struct {
    double row, lean, late, shift;
  } cases[] = {
      {0, 1, 1, 0.0},
      {51, 1, 0, 3.2 * 0.72 * 51 / 132},
      {131, 1, 0, 2.304 * 131 / 132},
      {131, 1, 1, 2.304 * 131 / 132 + tassel},
      {101, 0, 1, 0.0},
      {131, -1, -1, -(2.304 * 131 / 132 + tassel)},
  };
  for (const auto& c : cases) EXPECT_NEAR(l->shift_of(c.row, c.lean, c.late), c.shift, 1e-9) << c.row;
  EXPECT_NEAR(l->shift_of(51, 1, 0), 0.89, 0.005);
}

TEST_F(Lanterns, CurvesRepeatForEqualSettingsAndTheShortestPeriodIsAFifth) {
  Lantern a, b, c, quick, fifth;
  a.period = b.period = c.period = 4.6;
  a.phase = b.phase = 1.9;
  c.phase = 0.3;
  // Periods under 0.2 are held at 0.2, so these two must swing alike.
  quick.period = 0.1;
  fifth.period = 0.2;
  bool differ = false;
  for (double t = 0; t < 20; t += 0.037) {
    EXPECT_EQ(a.flicker_at(t), b.flicker_at(t));
    EXPECT_EQ(a.flame_at(t), b.flame_at(t));
    differ = differ || a.flicker_at(t) != c.flicker_at(t);
    EXPECT_EQ(quick.swing_at(t).first, fifth.swing_at(t).first);
    // The 0.32 counts only on the low side: the flicker stays between 0.525 and 1.155.
    EXPECT_GE(a.flicker_at(t), 1 - 0.155 - 0.32 - 1e-9);
    EXPECT_LE(a.flicker_at(t), 1 + 0.155 + 1e-9);
    EXPECT_GE(Lantern::hash(t * 13 - 50, -7.3), 0.0);  // negative sines still hash into [0, 1)
    EXPECT_LT(Lantern::hash(t * 13 - 50, -7.3), 1.0);
  }
  EXPECT_TRUE(differ);
  // The tassel follows 0.12 of a period behind the body's main swing.
  EXPECT_NEAR(a.swing_at(0.12 * 4.6 + 0.5).second, std::sin(2 * std::numbers::pi * 0.5 / 4.6 + 1.9), 1e-9);
}

TEST_F(Lanterns, LightsFollowTheCandleAndNeverDropBelowAFifth) {
  Lantern* l = Lantern::hang(tree.root(), {0, 0}, 3.2, 3.7, 0.0);
  ASSERT_TRUE(l->core());
  // The wash and halo behind the picture, the core over it.
  EXPECT_EQ(l->child(0), l->wash());
  EXPECT_EQ(l->child(1), l->halo());
  EXPECT_EQ(l->child(3), l->core());
  EXPECT_EQ(l->wash()->blend(), BlendMode::mix);
  EXPECT_EQ(l->core()->blend(), Fx::additive());
  double deepest = 0;
  for (int frame = 0; frame < 60 * 30; ++frame) {
    tree.advance(1.0 / 60);
    deepest = std::max(deepest, l->gust_at(l->clock()));
    const double burning = l->flicker_at(l->clock());
    EXPECT_NEAR(_float(l->material(), "flicker"), burning, 1e-6);
    // A fifth of the strength is the least alpha: 0.06 for the wash, 0.084 for the halo, 0.044 for
    // the core.
    for (auto [light, strength] : {std::pair{l->wash(), 0.3}, {l->halo(), 0.42}, {l->core(), 0.22}})
      ASSERT_GE(light->self_modulate().a, 0.2 * strength - 1e-6);
  }
  EXPECT_GT(deepest, 0.15) << "thirty seconds hold a gust";
  const auto [lean, late] = l->swing_at(l->clock());
  EXPECT_NEAR(l->core()->position().x - l->flame_at(l->clock()).x, 28 + l->shift_of(51, lean, late), 1e-3);
  // The parameter is a shift per picture row: at a lean of 1 it is 2.304 / 132, about 0.01745, and
  // 51 such rows give the 0.89 of the shift test.
  EXPECT_NEAR(_float(l->material(), "body"), lean * 3.2 * 0.72 / 132, 1e-6);
}

TEST_F(Lanterns, AStillLanternHangsStraightAndClearsTheSharedProgramsBend) {
  Lantern* moving = Lantern::hang(tree.root(), {14, 0}, 3.2, 3.7, 0.0);
  run(0.7);
  EXPECT_NE(_float(moving->material(), "body"), 0.0f);
  Lantern* still = Lantern::hang(tree.root(), {570, 0}, 2.4, 4.6, 1.9, true);
  run(1.0);
  EXPECT_EQ(moving->material().shader, still->material().shader);
  // These also prove the parameters are present, since an unset one reads as NaN. A uniform that
  // is not written keeps its last value in the shared program, here the moving lantern's bend.
  EXPECT_EQ(_float(still->material(), "body"), 0.0f);
  EXPECT_EQ(_float(still->material(), "tassel"), 0.0f);
  EXPECT_EQ(_float(still->material(), "flicker"), 1.0f);
  EXPECT_EQ(std::get<Vec2>(*find_shader_param(still->material().params, "flame")), Vec2(28, 56));
  EXPECT_NEAR(still->core()->self_modulate().a, 0.22, 1e-6);
  EXPECT_NEAR(still->halo()->scale().x, 50.0 / 32, 1e-6);
  EXPECT_EQ(still->halo()->position(), Vec2(28, 51));
  EXPECT_FALSE(still->ticking());
}

// The sway shader compiles and bends the picture; a failed one leaves it drawn unbent.
class LanternShader : public VfxShotTest {};

// How many opaque picture pixels below the lights show unchanged at (40, 20) of the frame.
double _share_in_place(const Image& frame, const Image& pic) {
  int same = 0, opaque = 0;
  for (int y = 80; y < pic.height(); ++y)
    for (int x = 0; x < pic.width(); ++x) {
      // Partly clear pixels mix with the background, so they cannot be compared.
      if (pic.pixel(x, y).a < 1) continue;
      ++opaque;
      same += near(rgb8(frame.pixel(40 + x, 20 + y)), rgb8(pic.pixel(x, y)));
    }
  // With 100 opaque pixels or fewer the share is 0, so an empty picture cannot pass.
  return opaque > 100 ? static_cast<double>(same) / opaque : 0.0;
}

TEST_F(LanternShader, TheSwayShaderCompilesAndAFailedOneDrawsThePictureUnbent) {
  for (bool broken : {false, true}) {
    SCOPED_TRACE(broken);
    // Each pass needs its own compile: a program cached by the first would hide the broken source
    // of the second.
    Shader::clear_cache();
    if (broken) {
      Log::set_capture([](Log::Channel, std::string_view) {});
      // Puts a source that cannot compile under the name the lantern's shader is looked up by, so
      // this must come before the lantern is hung.
      Shader::from_source("lantern_sway", "vec4 shade() { return nothing; }");
    }
    SceneTree tree;
    Lantern* l = Lantern::hang(tree.root(), {40, 20}, 3.2, 3.7, 0.0, true);
    Canvas canvas;
    tree.draw(canvas);
    Image frame = shoot(canvas, broken ? "lantern-unbent" : "lantern");
    EXPECT_EQ(Lantern::sway_shader()->failed(), broken) << Lantern::sway_shader()->error();
    // A still lantern is straight: its pixels show where they are, through the shader or not.
    EXPECT_GT(_share_in_place(frame, l->picture()->image()), 0.9);
    Log::set_capture({});
  }
}

}  // namespace
