/*
 * Builds the fire, poison and healing effects from two kinds of node: shader quads whose
 * parameters follow a beat count, and one-shot particle bursts. `flames`, `drips` and `mend` fill
 * in parameters and per-beat tracks and pass them to `lit`, which places a glow quad and then the
 * body through `quad`. `embers`, `spatter` and `motes` describe particles in a `ParticleLook` that
 * `emit` turns into an emitter, and `later` delays some bursts by beats. The particle textures are
 * the one shared state, cached by core size until `reset`.
 */
#include "vfx/vfx.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "platform/base/text_util.h"
#include "platform/gfx/texture.h"

namespace Vfx {

const Palette FIRE{Color::hex("5a1408"), Color::hex("c8321a"), Color::hex("f07a1e"), Color::hex("ffc23a"),
                   Color::hex("fff3b0")};
const Palette POISON{Color::hex("12301a"), Color::hex("2f8a2a"), Color::hex("5fd04a"), Color::hex("b6f58a"),
                     Color::hex("f2ffd8")};
// Has no dark tone, so `_palette` does not pass the "dark" parameter for it.
const Palette MEND{Color::hex("0f3a1a"), std::nullopt, Color::hex("36c456"), Color::hex("8ff08a"),
                   Color::hex("ffffff")};

// Found by shader name in `lit`. The first number is the reach, which is also how many pixels the
// glow quad extends beyond the body on each side, so a larger reach means a larger drawn area.
const std::array<GlowRow, 3> GLOW = {{
    {"flame", Color::hex("ff5a14"), Color::hex("ffc04a"), 18.0f, 0.8f},
    {"drip", Color::hex("2fd040"), Color::hex("b8ff7a"), 12.0f, 0.7f},
    {"mend", Color::hex("38e070"), Color::hex("eafff0"), 15.0f, 0.8f},
}};

namespace {

std::map<int, TextureHandle>& _bits() {
  static std::map<int, TextureHandle> bits;
  return bits;
}

void _palette(ShaderParams& p, const Palette& pal) {
  set_shader_param(p, "ink", pal.ink);
  if (pal.dark) set_shader_param(p, "dark", *pal.dark);
  set_shader_param(p, "mid", pal.mid);
  set_shader_param(p, "light", pal.light);
  set_shader_param(p, "core", pal.core);
}

Rect2 _rounded(const Rect2& r) { return {std::round(r.x), std::round(r.y), std::round(r.w), std::round(r.h)}; }

// Packs a rectangle into the four channels of a shader parameter: x, y, width, height, not a
// colour.
Color _card(float x, float y, float w, float h) { return {x, y, w, h}; }

// A look's rectangle and points are relative to the emitter; a negative half-extent counts as 0.
Vec2 _half(float x, float y) { return {std::max(0.0f, x), std::max(0.0f, y)}; }

}  // namespace

std::string shader_path(std::string_view name) { return format_text(SHADERS, {std::string(name)}); }

ShaderHandle shader(std::string_view name) { return Shader::load(shader_path(name)); }

// The rectangle is rounded to whole pixels, and the shader gets the rounded size. `life` is
// counted at normal pace and `pace` is stored beside it, with a floor of 0.05 so that zero or a
// negative value cannot stop or reverse the effect.
Quad* quad(Node& parent, std::string_view shader_name, const Rect2& rect, int beats, const ShaderParams& params,
           const Tracks& keys, double pace) {
  const Rect2 r = _rounded(rect);
  auto q = std::make_unique<Quad>(shader(shader_name), std::string(shader_name));
  q->set_position(r.position());
  q->set_size(r.size());
  q->set_param("size", r.size());
  for (const auto& [name, value] : params) q->set_param(name, value);
  q->life = beats * STEP;
  q->pace = std::max(0.05, pace);
  q->keys = keys;
  return parent.add_child(std::move(q));
}

// Returns the body quad; the glow quad is added to the parent but not handed back. A shader
// without a GLOW row still gets a glow quad, with a reach of 0 and no glow parameters.
Quad* lit(Node& parent, std::string_view shader_name, const Rect2& rect, int beats, const ShaderParams& params,
          const Tracks& keys, double pace) {
  const auto* row = std::find_if(GLOW.begin(), GLOW.end(), [&](const GlowRow& g) { return g.shader == shader_name; });
  const float reach = row != GLOW.end() ? row->reach : 0.0f;
  ShaderParams twin = params;
  if (row != GLOW.end()) {
    auto add = [&](std::string_view key, draw::ShaderParam v) {
      // A glow value the caller already put in `params` wins over the table.
      if (!find_shader_param(twin, key)) set_shader_param(twin, key, std::move(v));
    };
    add("glow_tint", row->tint);
    add("glow_hot", row->hot);
    add("glow_reach", row->reach);
    add("glow_power", row->power);
  }
  // Tells the glow shader where the body's corner lies inside its larger quad, 18 pixels in for
  // "flame", so positions such as "foot" or "card" can be passed to both quads unchanged.
  set_shader_param(twin, "origin", Vec2(reach, reach));
  // Rounded before growing, because `quad` rounds the body the same way; growing first could put
  // the two a pixel apart. Added first, so it comes before the body among the children.
  quad(parent, std::string(shader_name) + "_glow", _rounded(rect).grown(reach), beats, twin, keys, pace);
  return quad(parent, shader_name, rect, beats, params, keys, pace);
}

// `lit_at` is an x in the parent's coordinates. Inside the band the fire spreads from there;
// outside it the whole band burns from the first beat.
Quad* flames(Node& parent, const Rect2& band, int beats, double pace, double lit_at, double seed_value) {
  // Two pixels wider on each side, six taller above and one below. The parameters are relative to
  // this area: "foot" at height − 1 is the band's bottom, and "left" and "right" are its edges.
  const Rect2 area{band.x - 2, band.y - 6, band.w + 4, band.h + 7};
  const bool spreads = lit_at >= band.x && lit_at <= band.right();
  // The distance to the farther end plus 14. For a band from 0 to 88 lit at 20 that is 68 + 14 =
  // 82, and "reach" goes 16, 32.4 and so on until it is full at beat 5.
  const double far = spreads ? std::max(lit_at - band.x, band.right() - lit_at) + 14 : 999.0;
  ShaderParams p;
  _palette(p, FIRE);
  set_shader_param(p, "foot", area.h - 1);
  set_shader_param(p, "left", 2.0f);
  set_shader_param(p, "right", area.w - 2);
  set_shader_param(p, "height", band.h * 0.8f);
  set_shader_param(p, "front", static_cast<float>(lit_at - area.x));
  set_shader_param(p, "seed", static_cast<float>(seed_value));
  const int last = beats - 1;
  Tracks keys;
  keys.emplace_back("grow", [last](int beat) -> draw::ShaderParam {
    // Rises by 0.24 a beat and falls over the last ones. With 10 beats: 0.3, 0.54, 0.78, then 1 up
    // to beat 5, then 0.8, 0.6, 0.4 and 0.2.
    return static_cast<float>(std::min({0.3 + 0.24 * beat, 1.0, std::max(0.12, (last - beat + 1) / 5.0)}));
  });
  keys.emplace_back("reach", [spreads, far](int beat) -> draw::ShaderParam {
    return static_cast<float>(spreads ? std::min(far, 16 + beat * far / 5) : far);
  });
  keys.emplace_back("keep", [last](int beat) -> draw::ShaderParam { return beat < last ? 1.0f : 0.6f; });
  return lit(parent, "flame", area, beats, p, keys, pace);
}

// Two quick bursts of sparks that fall back, and a slower stream that drifts up for the length of
// the effect. The amounts are for a band 88 wide and scale with its width and with `much`.
void embers(Node& parent, const Rect2& band, int beats, double pace, double much) {
  const double wide = band.w / 88.0;
  const Vec2 foot{band.center().x, band.bottom() - 5};
  const std::array<Color, 3> colours{Color::hex("fff3b0"), Color::hex("ffb02a"), Color::hex("e0481a")};
  ParticleLook sparks;
  sparks.amount = 12 * wide * much;
  sparks.life = 0.6;
  sparks.at_once = 0.9;
  sparks.spread = 58;
  sparks.pull = {0, 330};
  sparks.speed_min = 90;
  sparks.speed_max = 190;
  sparks.core = 2;
  sparks.area = _half(band.w / 2 - 8, 2);
  sparks.colours = colours;
  emit(parent, foot, sparks, pace);
  // Starts as a copy, so whatever is not set again here, such as the area, colours and burstiness,
  // follows any change to `sparks`.
  ParticleLook small = sparks;
  small.amount = 10 * wide * much;
  small.life = 0.5;
  small.spread = 70;
  small.pull = {0, 300};
  small.speed_min = 70;
  small.speed_max = 160;
  small.core = 1;
  emit(parent, foot, small, pace);
  ParticleLook rising;
  rising.amount = 26 * wide * much;
  // Not divided by the pace, because `emit` applies the pace to the whole emitter as a speed
  // scale.
  rising.life = std::max(0.6, beats * STEP);
  rising.life_spread = 0.55;
  rising.spread = 14;
  rising.pull = {0, -50};
  rising.speed_min = 18;
  rising.speed_max = 58;
  rising.damp = 8;
  rising.waver = 28;
  rising.area = _half(band.w / 2 - 6, 4);
  rising.colours = colours;
  emit(parent, foot - Vec2(0, 8), rising, pace);
}

Quad* drips(Node& parent, const Rect2& card, int beats, double pace, double seed_value) {
  ShaderParams p;
  _palette(p, POISON);
  // The offset must match the `grown(2)` below, since the card's corner lies 2 pixels inside the
  // quad.
  set_shader_param(p, "card", _card(2, 2, card.w, card.h));
  set_shader_param(p, "seed", static_cast<float>(seed_value));
  Tracks keys;
  keys.emplace_back("run",
                    [](int beat) -> draw::ShaderParam { return static_cast<float>(std::min(1.0, 0.05 + 0.1 * beat)); });
  keys.emplace_back("keep", [beats](int beat) -> draw::ShaderParam {
    // Fades over the last three beats: with 12 beats it is 1 at beat 9, then 0.67 and 0.33.
    return static_cast<float>(std::clamp((beats - beat) / 3.0, 0.3, 1.0));
  });
  return lit(parent, "drip", card.grown(2), beats, p, keys, pace);
}

// Two splashes at the card's top edge now, and a slow dribble from 70% of the way down, 7 beats
// later.
void spatter(Node& parent, const Rect2& card, double pace, double much) {
  const std::array<Color, 3> colours{Color::hex("d8ffa8"), Color::hex("62d84a"), Color::hex("2a8a26")};
  const Vec2 top{card.center().x, card.y + 3};
  ParticleLook splash;
  splash.amount = 12 * much;
  splash.life = 0.65;
  splash.at_once = 0.92;
  splash.spread = 78;
  splash.pull = {0, 430};
  splash.speed_min = 60;
  splash.speed_max = 140;
  splash.core = 2;
  splash.area = _half(card.w / 2 - 8, 2);
  splash.colours = colours;
  emit(parent, top, splash, pace);
  ParticleLook fine = splash;
  fine.amount = 14 * much;
  fine.life = 0.55;
  fine.spread = 84;
  fine.pull = {0, 400};
  fine.speed_min = 50;
  fine.speed_max = 150;
  fine.core = 1;
  emit(parent, top, fine, pace);
  ParticleLook dribble;
  dribble.amount = 10 * much;
  dribble.life = 0.42;
  dribble.at_once = 0.2;
  dribble.toward = {0, 1};
  dribble.spread = 8;
  dribble.pull = {0, 360};
  dribble.speed_min = 4;
  dribble.speed_max = 30;
  dribble.core = 1;
  dribble.area = _half(card.w / 2 - 8, 5);
  dribble.colours = colours;
  const Vec2 at{card.center().x, card.y + 0.7f * card.h};
  NodeRef<Node> layer(&parent);
  // Runs after this function has returned, so the look and the point are captured by value. The
  // parent may have been freed by then, hence the check through a `NodeRef`.
  later(parent, 7, pace, &parent, [layer, at, dribble, pace] {
    if (layer.alive()) emit(*layer.get(), at, dribble, pace);
  });
}

Quad* mend(Node& parent, const Rect2& card, double pace, double seed_value) {
  constexpr int BEATS = 14;
  ShaderParams p;
  _palette(p, MEND);
  set_shader_param(p, "card", _card(8, 8, card.w, card.h));
  set_shader_param(p, "seed", static_cast<float>(seed_value));
  Tracks keys;
  keys.emplace_back("wipe",
                    [](int beat) -> draw::ShaderParam { return static_cast<float>(std::min(1.6, 0.16 * (beat + 1))); });
  keys.emplace_back("ring", [](int beat) -> draw::ShaderParam {
    // Stays at −1 until beat 6, then counts 0 to 5 and holds. `motes` releases its ring of
    // particles after the same 6 beats, so change both together.
    return beat < 6 ? -1.0f : static_cast<float>(std::min(beat - 6, 5));
  });
  keys.emplace_back("keep", [](int beat) -> draw::ShaderParam {
    return static_cast<float>(std::clamp((BEATS - beat) / 4.0, 0.25, 1.0));
  });
  return lit(parent, "mend", card.grown(8), BEATS, p, keys, pace);
}

void motes(Node& parent, const Rect2& card, double pace, double much) {
  const std::array<Color, 3> colours{Color::hex("eaffdc"), Color::hex("7ff07a"), Color::hex("2fb84a")};
  ParticleLook stream;
  stream.amount = 16 * much;
  stream.life = 0.8;
  stream.life_spread = 0.5;
  stream.spread = 10;
  stream.pull = {0, -36};
  stream.speed_min = 20;
  stream.speed_max = 56;
  stream.waver = 14;
  stream.area = _half(card.w / 2 - 6, 0.3f * card.h);
  stream.colours = colours;
  emit(parent, {card.center().x, card.y + 0.62f * card.h}, stream, pace);
  ParticleLook thick = stream;
  thick.amount = 10 * much;
  thick.life_spread = 0.4;
  thick.spread = 8;
  thick.pull = {0, -30};
  thick.speed_min = 16;
  thick.speed_max = 40;
  thick.waver = 10;
  thick.core = 2;
  thick.area = _half(card.w / 2 - 8, 0.22f * card.h);
  emit(parent, {card.center().x, card.y + 0.7f * card.h}, thick, pace);
  ParticleLook ring;
  ring.amount = 24 * much;
  ring.life = 0.55;
  ring.at_once = 0.9;
  ring.spread = 12;
  ring.speed_min = 30;
  ring.speed_max = 80;
  ring.damp = 90;
  ring.colours = colours;
  for (int k = 0; k < 28; ++k) {
    const double a = 2 * std::numbers::pi * k / 28;
    const Vec2 d{static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))};
    // The distance along `d` to the card's edge: the nearer of the side and the top or bottom. On
    // a card 60 × 80, straight right gives 30 and straight down 40. The 0.001 avoids a division by
    // zero when a direction has no x or y part.
    const float reach =
        std::min((card.w / 2) / std::max(0.001f, std::abs(d.x)), (card.h / 2) / std::max(0.001f, std::abs(d.y)));
    // Points and normals are filled in pairs, one outward normal for each edge point. The ring
    // sets no `area`, since `emit` would then ignore both lists.
    ring.points.push_back(d * reach);
    ring.normals.push_back(d);
  }
  const Vec2 centre = card.center();
  NodeRef<Node> layer(&parent);
  later(parent, 6, pace, &parent, [layer, centre, ring, pace] {
    if (layer.alive()) emit(*layer.get(), centre, ring, pace);
  });
}

// Without a target, the parent is used as the target.
Later* later(Node& parent, double beats, double pace, Node* target, std::function<void()> fn) {
  return parent.add_child(
      std::make_unique<Later>(beats, pace, NodeRef<Node>(target ? target : &parent), std::move(fn)));
}

// The emitter is one-shot and frees itself when finished, so hold the returned pointer through a
// `NodeRef` if it is needed later.
ParticleEmitter* emit(Node& parent, Vec2 at, const ParticleLook& look, double pace) {
  ParticleSettings s;
  // Fractions are dropped and the count is kept between 1 and 100000, so even `much` at 0 emits
  // one particle. NaN or infinity gives 1, as converting them to int would be undefined.
  s.amount = std::isfinite(look.amount) ? static_cast<int>(std::clamp(std::trunc(look.amount), 1.0, 100000.0)) : 1;
  s.lifetime = look.life;
  s.life_randomness = look.life_spread;
  s.explosiveness = look.at_once;
  s.randomness = 1.0;
  s.one_shot = true;
  s.direction = look.toward;
  s.spread_degrees = look.spread;
  s.gravity = look.pull;
  s.speed_min = look.speed_min;
  s.speed_max = look.speed_max;
  s.damping_min = 0.7 * look.damp;
  s.damping_max = look.damp;
  // Equal limits on both sides of zero, so particles swerve either way.
  s.tangential_min = -look.waver;
  s.tangential_max = look.waver;
  if (look.area) {
    s.emission_rect = _half(look.area->x, look.area->y);
  } else {
    s.emission_points = look.points;
    s.emission_normals = look.normals;
  }
  const auto& [c0, c1, c2] = look.colours;
  // The last stop keeps the third colour and changes only its alpha, so the particle fades out
  // without shifting in hue.
  s.color_ramp = {{0.0f, c0}, {0.3f, c1}, {0.8f, c2}, {1.0f, c2.with_alpha(0)}};
  s.texture = bit(look.core);
  auto* e = parent.make_child<ParticleEmitter>(std::move(s));
  e->set_position(at);
  e->set_speed_scale(std::max(0.05, pace));
  e->set_free_when_finished(true);
  return e;
}

// Draws a white square of `core` pixels with a dark one-pixel rim and clear corners: a core of 2
// gives a 4 × 4 picture with four white pixels in the middle.
Image bit_image(int core) {
  core = std::max(1, core);
  const int side = core + 2;
  Image img(side, side, Color(0.3f, 0.26f, 0.26f));
  for (int y = 1; y <= core; ++y)
    for (int x = 1; x <= core; ++x) img.set_pixel(x, y, WHITE);
  for (int y : {0, side - 1})
    for (int x : {0, side - 1}) img.set_pixel(x, y, TRANSPARENT);
  return img;
}

TextureHandle bit(int core) {
  // Clamped before the lookup, so 0 and negative sizes share the entry for 1 instead of caching
  // copies of it.
  core = std::max(1, core);
  auto& bits = _bits();
  auto it = bits.find(core);
  if (it == bits.end()) it = bits.emplace(core, Texture::from_image(bit_image(core))).first;
  return it->second;
}

// Uses the same pace floor as `quad` and `emit`, so waits computed here agree with them: 14 beats
// at pace 2 last 7 × STEP.
double seconds(int beats, double pace) { return beats * STEP / std::max(0.05, pace); }

// Empties the texture cache; the next `bit` call for a size builds its picture again.
void reset() { _bits().clear(); }

}  // namespace Vfx
