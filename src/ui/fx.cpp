/*
 * Turns effect names and settings into nodes under the caller's layer. A strip name leads through
 * specs() to its record, then through frames() to a sheet checked against that record, and from
 * there to spawn() or still(). Lights and tear halves carry a start function that runs when they
 * enter the tree, because their tweens are made there. Particle effects only fill in a settings
 * record and hand it to an emitter. The strip table, the frame sets and the light picture share
 * one unlocked static cache, which reset() empties as a whole.
 */
#include "ui/fx.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "platform/base/files.h"
#include "platform/base/json.h"
#include "platform/base/log.h"
#include "platform/base/num.h"
#include "platform/base/rng.h"
#include "platform/base/text_util.h"
#include "platform/gfx/textured_polygon.h"
#include "platform/gfx/tween.h"
#include "ui/ui_kit.h"

LightSprite::LightSprite(TextureHandle texture, std::string name)
    : Control(std::move(name)), _texture(std::move(texture)) {
  set_mouse_filter(MouseFilter::ignore);
}

void LightSprite::on_enter_tree() {
  Control::on_enter_tree();
  if (!_start) return;
  // Moved out and cleared before the call, so leaving the tree and entering it again does not
  // start the animation twice.
  auto start = std::move(_start);
  _start = nullptr;
  start(*this);
}

void LightSprite::on_draw(Canvas& canvas) {
  if (!_texture) return;
  const Vec2 s = _texture->size();
  // The 64 × 64 light covers -32 to 32 on both axes, which is why the makers of lights divide a
  // radius by 32 to get a scale.
  canvas.texture(_texture, Rect2(-s / 2, s));
}

namespace Fx {

// Rows are filled by position, in the field order of BurstRecipe. `up` is negated into gravity and
// y grows downward, so chips (-160) fall and embers (80) rise. The trailing orbit, damp and area
// are 0 where a row stops early, and burst() then leaves those settings alone.
const std::array<BurstRecipe, 9> BURSTS = {{
    {"chips", 14, 0.5, 50, 110, 180.0, -160.0, 1.0, 2.0, true},
    {"streaks", 8, 0.35, 70, 130, 35.0, 0.0, 1.0, 2.0, true},
    {"motes", 12, 0.9, 8, 26, 180.0, 60.0, 1.0, 2.0, true},
    {"swirl", 16, 0.8, 14, 30, 180.0, 14.0, 1.0, 2.0, true, 1.6},
    {"embers", 18, 0.8, 14, 46, 60.0, 80.0, 1.0, 2.0, true},
    {"drops", 12, 0.6, 16, 44, 180.0, -120.0, 1.0, 2.0, false},
    {"snow", 22, 0.9, 10, 30, 40.0, -70.0, 1.0, 2.0, false, 0, 0, {40, 6}},
    {"shards", 16, 0.45, 30, 70, 180.0, 0.0, 1.0, 3.0, false, 0, 140.0},
    {"bolts", 12, 0.22, 110, 190, 180.0, 0.0, 1.0, 2.0, true},
}};

namespace {

using SpecTable = std::map<std::string, StripSpec, std::less<>>;

struct Caches {
  SpecTable table;
  std::map<std::string, StripFramesHandle, std::less<>> frames;  // null: missing
  TextureHandle light;
};

Caches& _caches() {
  static Caches c;
  return c;
}

// Zero and negative paces become MIN_PACE; NaN and infinity become 1, since std::max alone would
// let infinity through.
double _pace(double pace) { return std::isfinite(pace) ? std::max(MIN_PACE, pace) : 1.0; }

StripSpec _spec_of(const Json& rec) {
  StripSpec s;
  // Clamped while still 64 bits wide, so a huge number cannot wrap into a believable int. The
  // floor of -1 keeps a negative count invalid, and _fits() then refuses it.
  s.frames = static_cast<int>(std::clamp<int64_t>(json::integer(rec, "frames"), -1, INT32_MAX));
  s.fps = std::max(1.0, json::num(rec, "fps", 1.0));
  s.loop = json::boolean(rec, "loop");
  s.w = static_cast<int>(std::clamp<int64_t>(json::integer(rec, "w"), -1, INT32_MAX));
  s.h = static_cast<int>(std::clamp<int64_t>(json::integer(rec, "h"), -1, INT32_MAX));
  const int64_t cols = json::integer(rec, "cols", s.frames);
  // A record without `cols`, or with one below 1, is taken as a single row holding all its frames.
  s.cols = cols < 1 ? s.frames : static_cast<int>(std::min<int64_t>(cols, INT32_MAX));
  const Json& anchor = json::arr(rec, "anchor");
  if (anchor.size() >= 2 && json::is_number(anchor[0]) && json::is_number(anchor[1]))
    s.anchor = Vec2(static_cast<float>(json::as_num(anchor[0])), static_cast<float>(json::as_num(anchor[1])));
  s.sizes = static_cast<int>(json::integer(rec, "sizes"));
  s.turns = static_cast<int>(json::integer(rec, "turns"));
  return s;
}

// The records of one strip file, quietly: a missing or broken file adds nothing.
void _read_into(SpecTable& table, std::string_view file) {
  auto text = files::read_packaged(file);
  if (!text) return;
  auto parsed = json::parse(*text);
  if (!parsed || !parsed->is_object()) return;
  // A name already in the table is kept, so the file read first wins.
  for (const auto& [name, rec] : parsed->items())
    if (rec.is_object() && !table.contains(name)) table.emplace(name, _spec_of(rec));
}

// Whether the record can be cut from a sheet of that size: frames, w and h at least 1 and the
// grid inside the sheet (counted wide, so absurd claims fail without allocating).
bool _fits(const StripSpec& s, int sheet_w, int sheet_h) {
  if (s.frames < 1 || s.w < 1 || s.h < 1) return false;
  // Columns beyond the frame count are not asked of the sheet, matching the min() in frames(). Ten
  // 16 × 16 frames in 4 columns give (10 + 3) / 4 = 3 rows, so the sheet must be at least 64 × 48.
  const int64_t cols = std::min<int64_t>(std::max(1, s.cols), s.frames);
  const int64_t rows = (static_cast<int64_t>(s.frames) + cols - 1) / cols;
  return cols * s.w <= sheet_w && rows * s.h <= sheet_h;
}

Color _toward_white(const Color& c, float t) {
  return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

// Returned without a parent, so that glow() and ember_light() can set the entry function before
// add_child brings the sprite into the tree.
std::unique_ptr<LightSprite> _light_sprite(Vec2 at, const Color& color, float scale) {
  auto s = std::make_unique<LightSprite>(_light());
  s->set_blend(additive());
  s->set_position(at);
  s->set_scale({scale, scale});
  s->set_self_modulate(color);
  return s;
}

// One half of a tear: the grey copy starts its animation when it enters the tree.
class RendHalf : public TexturedPolygon {
 public:
  using TexturedPolygon::TexturedPolygon;
  // Must be set before the half is added to its parent; it is cleared as it runs.
  std::function<void(RendHalf&)> start;

 protected:
  void on_enter_tree() override {
    TexturedPolygon::on_enter_tree();
    if (!start) return;
    auto fn = std::move(start);
    start = nullptr;
    fn(*this);
  }
};

// Works on a copy and leaves the alpha byte as it was, so transparent parts stay transparent. The
// weights are the Rec. 709 luma ones: pure green (0, 255, 0) becomes 182 in all three channels.
Image _grey(const Image& src) {
  Image out = src;
  auto& px = out.rgba();
  for (size_t i = 0; i + 3 < px.size(); i += 4) {
    const double l = 0.2126 * px[i] + 0.7152 * px[i + 1] + 0.0722 * px[i + 2];
    const auto v = static_cast<uint8_t>(std::clamp(std::lround(l), 0L, 255L));
    px[i] = px[i + 1] = px[i + 2] = v;
  }
  return out;
}

}  // namespace

const std::map<std::string, StripSpec, std::less<>>& specs() {
  Caches& c = _caches();
  if (c.table.empty()) {
    // This order matters: for a name found in both files, the record in fx.json is the one used.
    _read_into(c.table, "data/fx.json");
    _read_into(c.table, "data/fx_baked.json");
  }
  return c.table;
}

std::string strip_path(std::string_view name) { return format_text(STRIPS, {std::string(name)}); }

StripFramesHandle frames(std::string_view name) {
  Caches& c = _caches();
  // Null results are found here too, so a bad strip is looked up, and its error logged, only once
  // until reset().
  if (auto it = c.frames.find(name); it != c.frames.end()) return it->second;
  StripFramesHandle made;
  const auto& table = specs();
  auto rec = table.find(name);
  TextureHandle sheet = rec != table.end() ? Texture::load(strip_path(name)) : nullptr;
  if (sheet) {
    const StripSpec& s = rec->second;
    if (_fits(s, sheet->width(), sheet->height()))
      made = StripFrames::grid(sheet, s.frames, s.w, s.h, std::min(s.cols, s.frames), s.fps, s.loop);
    else
      Log::error("fx: strip " + std::string(name) + " has a record its sheet cannot hold");
  }
  c.frames.emplace(std::string(name), made);
  return made;
}

SpriteStrip* spawn(Node& parent, std::string_view name, Vec2 at, double pace, int times) {
  StripFramesHandle f = frames(name);
  if (!f) return nullptr;
  // The lookup needs no check: a frame set is only made for a name in the table, and reset()
  // clears both together.
  const StripSpec& s = specs().find(name)->second;
  const float k = static_cast<float>(std::max(1, times));
  auto sprite = std::make_unique<SpriteStrip>(f);
  sprite->set_position({std::round(at.x), std::round(at.y)});
  sprite->set_scale({k, k});
  sprite->set_speed_scale(_pace(pace));
  // The offset runs from the anchor to the frame's middle: a 32 × 32 frame with anchor (16, 28)
  // gets (0, -12). It is rounded to keep the art on whole pixels.
  if (s.anchor)
    sprite->set_offset(
        {std::round(static_cast<float>(s.w) / 2 - s.anchor->x), std::round(static_cast<float>(s.h) / 2 - s.anchor->y)});
  sprite->set_free_when_finished(!s.loop);
  SpriteStrip* added = parent.add_child(std::move(sprite));
  added->play(0);
  return added;
}

SpriteStrip* still(Node& parent, std::string_view name, int index, Vec2 at) {
  StripFramesHandle f = frames(name);
  if (!f) return nullptr;
  auto* sprite = parent.make_child<SpriteStrip>(f);
  sprite->set_position({std::round(at.x), std::round(at.y)});
  sprite->set_frame(index);
  return sprite;
}

// Uses the record alone and loads no sheet, so a strip with a missing sheet still has a length.
// Pace is not counted: 12 frames at 24 fps give 0.5, whatever pace spawn() is given.
double seconds(std::string_view name) {
  const auto& table = specs();
  auto it = table.find(name);
  return it == table.end() ? 0.0 : it->second.frames / std::max(1.0, it->second.fps);
}

int heading(Vec2 direction) {
  const double turn = std::atan2(static_cast<double>(direction.y), static_cast<double>(direction.x));
  // Steps of 22.5 degrees, rounded to the nearest. Straight up (0, -1) gives -4, and since % keeps
  // the sign in C++, 16 is added before the second %: -4 + 16 = 12.
  const int64_t n = num::round_half_away(turn / (std::numbers::pi / 8));
  return static_cast<int>(((n % 16) + 16) % 16);
}

TextureHandle _light() {
  Caches& c = _caches();
  if (!c.light) {
    // White throughout, so a sprite's self-modulate colour decides the hue, and clear at the rim,
    // so the square picture shows no edge.
    const std::vector<GradientStop> ramp = {{0.0f, Color(1, 1, 1, 0.95f)},
                                            {0.3f, Color(1, 1, 1, 0.5f)},
                                            {0.65f, Color(1, 1, 1, 0.14f)},
                                            {1.0f, Color(1, 1, 1, 0)}};
    c.light = Texture::from_image(Image::radial_gradient(64, 64, ramp, {32, 32}, 32));
  }
  return c.light;
}

LightSprite* glow(Node& parent, Vec2 at, const Color& color, double radius, double seconds, double pace,
                  double stretch) {
  const float full = static_cast<float>(radius / 32);
  auto s = _light_sprite(at, color, full);
  // Stretch widens x only. Radius 48 with stretch 2 ends at scale (3, 1.5) and starts at 0.35 of
  // that.
  const Vec2 end{static_cast<float>(full * stretch), full};
  s->set_scale(end * 0.35f);
  const double speed = _pace(pace), length = std::max(0.0, seconds);
  // Everything is captured by value, because the function may run long after glow() has returned.
  s->on_first_entry([end, color, speed, length](LightSprite& me) {
    auto tw = me.create_tween(speed);
    // The swell takes 0.3 of the length and the fade the other 0.7, so together they fill it
    // exactly.
    tw->tween_property(me, &Control::scale, &Control::set_scale, end, 0.3 * length)
        .set_trans(Trans::quad)
        .set_ease(Ease::out);
    tw->tween_property(me, &Control::self_modulate, &Control::set_self_modulate, color.with_alpha(0), 0.7 * length)
        .set_trans(Trans::quad)
        .set_ease(Ease::in);
    tw->tween_callback([ref = NodeRef<Node>(&me)] {
      if (ref.alive()) ref->queue_free();
    });
  });
  return parent.add_child(std::move(s));
}

LightSprite* ember_light(Node& parent, Vec2 at, const Color& color, double radius, double strength, double breath) {
  const auto full = static_cast<float>(strength);
  auto s = _light_sprite(at, color.with_alpha(full), static_cast<float>(radius / 32));
  // The default strength 0.55 breathes between alpha 0.2475 and 0.55. The sprite starts at the
  // high value and each loop ends there, so the repeat has no jump.
  const Color low = color.with_alpha(0.45f * full), high = color.with_alpha(full);
  s->on_first_entry([low, high, breath](LightSprite& me) {
    auto tw = me.create_tween();
    tw->set_loops(0);
    tw->tween_property(me, &Control::self_modulate, &Control::set_self_modulate, low, 0.55 * breath);
    tw->tween_property(me, &Control::self_modulate, &Control::set_self_modulate, high, 0.45 * breath);
  });
  return parent.add_child(std::move(s));
}

ParticleEmitter* aura(Node& parent, const Rect2& rect, const Color& color, int amount) {
  ParticleSettings s;
  s.amount = std::max(1, amount);
  s.lifetime = 1.0;
  s.direction = {0, -1};
  s.spread_degrees = 18;
  s.speed_min = 6;
  s.speed_max = 16;
  s.gravity = {0, -24};
  s.size_min = 1;
  s.size_max = 2;
  // Half the width and height, because the emitter sits at the rectangle's centre; a negative size
  // counts as 0.
  s.emission_rect = Vec2(std::max(0.0f, rect.w / 2), std::max(0.0f, rect.h / 2));
  s.color_ramp = {{0.0f, _toward_white(color, 0.5f)}, {0.5f, color}, {1.0f, color.with_alpha(0)}};
  s.additive = true;
  auto* e = parent.make_child<ParticleEmitter>(std::move(s));
  e->set_position(rect.center());
  return e;
}

ParticleEmitter* burst(Node& parent, std::string_view recipe, Vec2 at, const Color& color, Vec2 toward,
                       double amount_scale) {
  const auto* r = std::find_if(BURSTS.begin(), BURSTS.end(), [&](const BurstRecipe& b) { return b.name == recipe; });
  if (r == BURSTS.end()) return nullptr;
  ParticleSettings s;
  const double wanted = r->amount * amount_scale;
  // Cut to a whole number and held to 1..100000 before the cast, as casting an out-of-range double
  // to int is undefined. Chips at scale 0.5 give 7, scale 0 gives 1, and so does a NaN or infinite
  // product.
  s.amount = std::isfinite(wanted) ? static_cast<int>(std::clamp(std::trunc(wanted), 1.0, 100000.0)) : 1;
  s.lifetime = r->life;
  s.one_shot = true;
  s.explosiveness = r->orbit > 0 ? 0.5 : 0.9;
  // A direction of almost no length would mean dividing by zero, so it becomes straight up.
  s.direction = toward.length() <= 0.01f ? Vec2(0, -1) : toward / toward.length();
  s.spread_degrees = r->spread;
  s.speed_min = r->speed_min;
  s.speed_max = r->speed_max;
  s.size_min = r->size_min;
  s.size_max = r->size_max;
  s.gravity = {0, static_cast<float>(-r->up)};
  if (r->orbit > 0) {
    // Each particle gets its own share of the orbit: swirl, at 1.6, ranges from 0.96 to 1.6.
    s.orbit_min = 0.6 * r->orbit;
    s.orbit_max = r->orbit;
  }
  if (r->damp > 0) {
    s.damping_min = 0.8 * r->damp;
    s.damping_max = r->damp;
  }
  if (r->area.x > 0 || r->area.y > 0) s.emission_rect = r->area;
  s.color_ramp = {{0.0f, _toward_white(color, 0.35f)}, {0.6f, color}, {1.0f, color.with_alpha(0)}};
  s.additive = r->glow;
  auto* e = parent.make_child<ParticleEmitter>(std::move(s));
  e->set_position(at);
  e->set_free_when_finished(true);
  return e;
}

std::array<Vec2, 7> tear_line(float w, float h, uint64_t seed) {
  Rng rng(seed);
  std::array<Vec2, 7> out;
  for (int i = 0; i < 7; ++i) {
    // The end points stay on the middle line and draw no random number, so a seed is spent on the
    // five inner points only. For w = 60 those lie between x = 26 and x = 34.
    const double wander = i == 0 || i == 6 ? 0.0 : rng.real_range(-4.0, 4.0);
    out[static_cast<size_t>(i)] = {std::round(static_cast<float>(w / 2 + wander)), h * static_cast<float>(i) / 6};
  }
  return out;
}

double rend(Node& parent, const TextureHandle& picture, const Rect2& rect, double pace, uint64_t seed) {
  constexpr double LENGTH = REND_GREY + REND_PART + REND_FADE;
  // With nothing to tear the full length is still returned, so a caller that waits on it keeps its
  // timing.
  if (!picture || picture->image().empty()) return LENGTH;
  const float w = rect.w, h = rect.h;
  const auto tear = tear_line(w, h, seed);
  TextureHandle grey = Texture::from_image(_grey(picture->image()));
  const Vec2 corner = rect.position();
  const double speed = _pace(pace);
  for (int way : {-1, 1}) {
    std::vector<Vec2> outline;
    // The left half closes along x = 0 and the right along x = w. Both use the same tear points,
    // so they meet without a gap until they part.
    outline.emplace_back(way < 0 ? 0.0f : w, 0.0f);
    outline.insert(outline.end(), tear.begin(), tear.end());
    outline.emplace_back(way < 0 ? 0.0f : w, h);
    auto* coloured = parent.make_child<TexturedPolygon>(picture, outline, outline);
    coloured->set_position(corner);
    auto half = std::make_unique<RendHalf>(grey, outline, outline);
    half->set_position(corner);
    // The grey half starts invisible over its coloured twin and fades in; the twin is freed before
    // the halves move, so no colour is left behind.
    half->set_self_modulate(Color(1, 1, 1, 0));
    const auto f = static_cast<float>(way);
    half->start = [speed, corner, f, colour = NodeRef<Node>(coloured)](RendHalf& me) {
      auto tw = me.create_tween(speed);
      tw->tween_property(me, &Control::self_modulate, &Control::set_self_modulate, WHITE, REND_GREY);
      tw->tween_callback([colour] {
        if (colour.alive()) colour->queue_free();
      });
      Control* node = &me;
      tw->tween_method<double>(
            [node, corner, f](double p) {
              const auto q = static_cast<float>(p);
              node->set_position(corner + Vec2(f * 7 * q, 2 * q * q));
              node->set_rotation(f * 0.05f * q);
            },
            0.0, 1.0, REND_PART)
          .set_trans(Trans::quad)
          .set_ease(Ease::out);
      tw->tween_method<double>(
          [node, corner, f](double p) {
            const auto q = static_cast<float>(p);
            // Picks up where the parting ended, at 7 sideways and 2 down, and drifts on to 13 and
            // 7. Changing one step's end means changing the other's start, or the half jumps.
            node->set_position(corner + Vec2(f * (7 + 6 * q), 2 + 5 * q));
            node->set_self_modulate(Color(1, 1, 1, 1 - q));
          },
          0.0, 1.0, REND_FADE);
      tw->tween_callback([ref = NodeRef<Node>(node)] {
        if (ref.alive()) ref->queue_free();
      });
    };
    parent.add_child(std::move(half));
  }
  return LENGTH;
}

void reset() {
  Caches& c = _caches();
  // A reference from specs() stays usable and sees the refilled table later, but pointers to
  // single records die here.
  c.table.clear();
  c.frames.clear();
  c.light.reset();
}

}  // namespace Fx
