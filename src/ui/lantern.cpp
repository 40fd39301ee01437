/*
 * Draws a hanging lantern that sways, flickers and casts a glow. Entering the tree builds the
 * picture, the shader material and three light sprites once; after that each tick advances _clock,
 * and _place passes the new pose to the shader and the lights. The motion is computed from time,
 * phase and period alone, with no stored random state. shift_of repeats the shader's bend on the
 * CPU so that the lights follow the body, so the two formulas must change together.
 */
#include "ui/lantern.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/gfx/shader.h"
#include "ui/ui_kit.h"

namespace {

constexpr std::string_view SWAY = R"(
uniform sampler2D node_texture;
uniform vec2 node_texture_size;
uniform vec2 picture;
uniform float margin;
uniform float tassel_row;
uniform float silk_top;
uniform float silk_bottom;
uniform vec2 flame;
uniform float flicker;
uniform float body;
uniform float tassel;

// A picture pixel with premultiplied alpha; clear outside the picture.
vec4 texel(float x, float y) {
  if (x < 0.0 || y < 0.0 || x >= picture.x || y >= picture.y) return vec4(0.0);
  vec4 c = texture(node_texture, (vec2(x, y) + 0.5) / node_texture_size);
  return vec4(c.rgb * c.a, c.a);
}

vec4 shade() {
  float x = local_pos.x / rect_size.x * (picture.x + 2.0 * margin) - margin;
  float row = floor(local_pos.y / rect_size.y * picture.y);
  float shift = body * row;
  if (row >= tassel_row) shift += tassel * pow((row - tassel_row) / max(1.0, picture.y - tassel_row), 1.3);
  float src = x - shift - 0.5;
  float i = floor(src);
  vec4 m = mix(texel(i, row), texel(i + 1.0, row), src - i);
  if (m.a <= 0.0001) return vec4(0.0);
  vec3 c = m.rgb / m.a;
  if (row >= silk_top && row <= silk_bottom) {
    vec2 d = vec2(src + 0.5, row + 0.5) - flame;
    float near = exp(-dot(d, d) / 242.0);
    float lift = (flicker - 1.0) * (0.3 + 0.7 * near);
    c = clamp(c * (1.0 + lift) + vec3(1.0, 0.72, 0.32) * max(0.0, lift) * near * 0.35, 0.0, 1.0);
  }
  return vec4(c, m.a);
}
)";

// Stays in 0 to 1 for negative input too: -0.25 gives 0.75.
double _fract(double x) { return x - std::floor(x); }

double _smoothstep(double x) {
  x = std::clamp(x, 0.0, 1.0);
  return x * x * (3 - 2 * x);
}

// The lantern's picture, bent by its shader (drawn unbent when the shader failed).
class LanternBody : public Control {
 public:
  explicit LanternBody(const Lantern& owner) : Control("Body"), _owner(owner) { set_mouse_filter(MouseFilter::ignore); }

 protected:
  void on_draw(Canvas& canvas) override {
    const TextureHandle& pic = _owner.picture();
    if (!pic) return;
    const ShaderMaterial& m = _owner.material();
    // Compiles on the first draw with a context; a failed program is drawn past.
    if (m.shader && !(m.shader->program() == nullptr && m.shader->failed())) {
      const auto margin = static_cast<float>(Lantern::MARGIN);
      // The rectangle is wider than the picture by the margin on both sides, which the shader
      // takes off again; without it the sway would be cut at the picture's edge.
      m.draw_texture(canvas, pic, Rect2(-margin, 0, pic->size().x + 2 * margin, pic->size().y));
    } else {
      canvas.texture(pic, Rect2({}, pic->size()));
    }
  }

 private:
  const Lantern& _owner;
};

}  // namespace

// The fields are set before add_child, because entering the tree reads `still` to decide on
// ticking. The parent owns the lantern; the returned pointer does not.
Lantern* Lantern::hang(Node& parent, Vec2 at, double reach, double seconds, double begins, bool hangs_still) {
  auto lantern = std::make_unique<Lantern>();
  lantern->swing = reach;
  lantern->period = seconds;
  lantern->phase = begins;
  lantern->still = hangs_still;
  lantern->set_position(at);
  return parent.add_child(std::move(lantern));
}

ShaderHandle Lantern::sway_shader() { return Shader::from_source("lantern_sway", SWAY); }

Lantern::Lantern() : Control("Lantern") {}

// A repeatable pseudo-random number from 0 up to 1: the same x and s give the same answer, so
// nothing needs to be remembered between ticks.
double Lantern::hash(double x, double s) { return _fract(std::sin(127.1 * x + 311.7 * s) * 43758.5453); }

// Smooth noise from -1 to 1: hashed values at whole x, eased between neighbours, so halfway
// between two of them it gives their mean.
double Lantern::wave(double x, double s) {
  const double i = std::floor(x), f = x - i;
  const double a = 2 * hash(i, s) - 1, b = 2 * hash(i + 1, s) - 1;
  return a + (b - a) * f * f * (3 - 2 * f);
}

// The body's part grows evenly from 0 at the top row to its full reach at the picture's height.
// The tassel's part starts at 0 on TASSEL_ROW, so the picture does not tear there.
double Lantern::shift_of(double y, double lean, double late) const {
  const double tall = std::max(1.0, _picture ? static_cast<double>(_picture->height()) : 1.0);
  double shift = lean * swing * REACH_BODY * y / tall;
  if (y >= TASSEL_ROW)
    shift += late * swing * REACH_TASSEL * std::pow((y - TASSEL_ROW) / std::max(1.0, tall - TASSEL_ROW), 1.3);
  return shift;
}

std::pair<double, double> Lantern::swing_at(double t) const {
  // The floor of 0.2 seconds keeps a zero period from dividing by zero.
  const double turn = 2 * std::numbers::pi * t / std::max(0.2, period) + phase;
  const double lean = std::sin(turn) + TREMOR * std::sin(turn / 0.43 + 1.7 * phase);
  const double late = std::sin(turn - 2 * std::numbers::pi * TASSEL_LATE);
  return {lean, late};
}

double Lantern::gust_at(double t) const {
  const double s = 5.7 * phase + 1.9 * period;
  const double k = std::floor(t / GUST_EVERY);
  double deepest = 0;
  // The window before is checked too, since its gust may still be running; where two overlap the
  // deeper counts, not their sum.
  for (double w : {k - 1, k}) {
    if (hash(w, s) >= GUST_CHANCE) continue;
    const double begin = (w + 0.1 + 0.6 * hash(w, s + 3)) * GUST_EVERY;
    const double depth = 0.16 + 0.16 * hash(w, s + 7);
    const double d = t - begin;
    if (d < 0 || d > GUST_DROP + GUST_RISE) continue;
    const double share = d < GUST_DROP ? d / GUST_DROP : 1 - (d - GUST_DROP) / GUST_RISE;
    deepest = std::max(deepest, depth * _smoothstep(share));
  }
  return deepest;
}

// The three waves add up to at most 0.155 either way, so the answer stays between about 0.525, in
// the deepest gust, and 1.155.
double Lantern::flicker_at(double t) const {
  const double s = 7.31 * phase + 3.17 * period;
  return 1 + 0.075 * wave(1.7 * t, s) + 0.05 * wave(5.9 * t, s + 11) + 0.03 * wave(13.3 * t, s + 23) - gust_at(t);
}

Vec2 Lantern::flame_at(double t) const {
  const double s = 2.3 * phase + 4.1 * period;
  const double lean = FLAME_LEAN * (0.7 * wave(1.1 * t, s + 31) + 0.3 * wave(4.3 * t, s + 37));
  const double bob = FLAME_BOB * wave(3.1 * t, s + 41);
  const double gust = gust_at(t);
  // A gust pushes the flame left and down: at depth 0.3 by 0.9 and 0.6 picture pixels.
  return {static_cast<float>(lean - 3 * gust), static_cast<float>(bob + 2 * gust)};
}

void Lantern::on_enter_tree() {
  Control::on_enter_tree();
  // Leaving and entering the tree again must not add a second set of children. The flag is set
  // before the picture is looked up, so a missing picture is not tried again.
  if (_built) return;
  _built = true;
  _picture = UiKit::ui("lantern");
  set_mouse_filter(MouseFilter::ignore);
  if (!_picture) return;
  set_size(_picture->size());
  _material.shader = sway_shader();
  _material.set("picture", _picture->size());
  _material.set("margin", static_cast<float>(MARGIN));
  _material.set("tassel_row", static_cast<float>(TASSEL_ROW));
  _material.set("silk_top", static_cast<float>(SILK_TOP));
  _material.set("silk_bottom", static_cast<float>(SILK_BOTTOM));
  _material.set("flame", FLAME);
  _material.set("flicker", 1.0f);

  auto light = [this](double radius, double strength, std::string_view colour, bool add, double answer) {
    auto sprite = std::make_unique<LightSprite>(Fx::_light());
    sprite->set_self_modulate(Color::hex(colour).with_alpha(static_cast<float>(strength)));
    const auto k = static_cast<float>(radius / 32);
    sprite->set_scale({k, k});
    if (add) sprite->set_blend(Fx::additive());
    return Light{add_child(std::move(sprite)), strength, radius, answer};
  };
  _lights[0] = light(WASH_RADIUS, 0.3, WASH, false, 0.7);
  _lights[1] = light(HALO_RADIUS, 0.42, LIGHT, true, 1.0);
  // Added between the halo and the core, so the children stand in the order Wash, Halo, Body,
  // Core.
  make_child<LanternBody>(*this);
  _lights[2] = light(CORE_RADIUS, 0.22, LIGHT, true, 1.6);
  _wash = _lights[0].sprite;
  _halo = _lights[1].sprite;
  _core = _lights[2].sprite;
  _wash->set_name("Wash");
  _halo->set_name("Halo");
  _core->set_name("Core");

  // Sets the resting pose before any tick; a still lantern keeps it, as it never starts ticking.
  _place(0, 0);
  if (!still) set_ticking(true);
}

void Lantern::on_tick(double seconds) {
  _clock += seconds;
  const auto [lean, late] = swing_at(_clock);
  _place(lean, late);
}

void Lantern::_place(double lean, double late) {
  if (!_picture) return;
  const double height = _picture->height();
  // The bend values are sent only when the pose changes; _last is empty at first, so the first
  // call sends them.
  if (!_last || _last->first != lean || _last->second != late) {
    _last = {lean, late};
    _material.set("body", static_cast<float>(lean * swing * REACH_BODY / std::max(1.0, height)));
    _material.set("tassel", static_cast<float>(late * swing * REACH_TASSEL));
  }
  const double burning = still ? 1.0 : flicker_at(_clock);
  const Vec2 leaning = still ? Vec2() : flame_at(_clock);
  _material.set("flicker", static_cast<float>(burning));
  _material.set("flame", FLAME + leaning + Vec2(static_cast<float>(shift_of(FLAME.y, lean, late)), 0));
  const Vec2 at =
      Vec2(static_cast<float>(_picture->width() / 2.0 + shift_of(BODY_ROW, lean, late)), static_cast<float>(BODY_ROW)) +
      leaning;
  for (Light& l : _lights) {
    if (!l.sprite) continue;
    l.sprite->set_position(at);
    Color c = l.sprite->self_modulate();
    // `answer` sets how strongly a light follows the flame: at burning 0.8 the core (1.6) drops to
    // 0.68 of its strength, the wash (0.7) to 0.86. The floor keeps a fifth.
    c.a = static_cast<float>(l.strength * std::max(0.2, 1 + l.answer * (burning - 1)));
    l.sprite->set_self_modulate(c);
    // Size follows more gently than brightness: burning 0.8 shrinks the light to 0.93 of its
    // radius.
    const auto k = static_cast<float>(l.radius / 32 * (1 + 0.35 * (burning - 1)));
    l.sprite->set_scale({k, k});
  }
}
