/*
 * Plays a timed full-canvas show that runs on its own clock and frees itself at the end. play()
 * fills the public fields before adding the node, because entering the tree runs the set-up, which
 * reads them to load pictures and then builds the layers. Each tick advances the clock, fires the
 * cues that are due, then moves sparks and shards. Poses and stars are worked out afresh from the
 * clock, while sparks and shards carry their state from tick to tick. The shatter flag divides the
 * show: it ends the sky and starts the flying pieces.
 */
#include "ui/seven_show.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/content/content.h"
#include "platform/base/num.h"
#include "platform/base/text_util.h"
#include "platform/gfx/frame_capture.h"
#include "platform/gfx/textured_polygon.h"
#include "ui/fx.h"
#include "ui/game_plates.h"
#include "ui/sound.h"
#include "ui/ui_kit.h"

namespace {

constexpr double PI = std::numbers::pi;
constexpr float W = 640, H = 360;

Vec2 _lerp(Vec2 a, Vec2 b, double t) { return a + (b - a) * static_cast<float>(t); }
Vec2 _unit(double angle) { return {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))}; }

}  // namespace

const std::map<std::string, SevenShow::Stance, std::less<>>& SevenShow::STANCES() {
  static const std::map<std::string, Stance, std::less<>> stances = {
      {"chaogai_charge", {2.0f, 36.0f, 70.0f, 124.0f, 1.0f, {32, 22}, {40.5f, 100}, {64, 85}}},
      {"chaogai_roar", {1.0f, 70.0f, 84.0f, 194.0f, 1.5f, {39, 20}, {39, 64}, {60, 99}}},
  };
  return stances;
}

// Scans down to the first row with a pixel more than half opaque and takes that as the top of the
// pole. The lower pole point and the face are fixed offsets from it. A picture with no such pixel
// keeps row 0 and column 64.
SevenShow::Stance SevenShow::measure(const Image& picture) {
  Stance s;
  s.head_at = CLOTH_TOP + (30 + 6) * SCALE;
  float head = 0, pole_x = 64;
  for (int y = 0; y < picture.height(); ++y) {
    int first = -1, last = -1;
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixel(x, y).a > 0.5f) {
        if (first < 0) first = x;
        last = x;
      }
    if (first >= 0) {
      head = static_cast<float>(y);
      // The half makes this the middle of the pixels' span: columns 30 to 33 cover 30 to 34, so
      // the result is 32.
      pole_x = (static_cast<float>(first) + static_cast<float>(last)) / 2 + 0.5f;
      break;
    }
  }
  s.head = head;
  s.pole_top = {pole_x, head};
  s.pole_low = {pole_x, head + 40};
  s.face = {64, head + 24};
  return s;
}

double SevenShow::play(Node& parent, std::string_view leader, std::string_view leader_name, Vec2 strip,
                       const Rect2& target_row, double speed, std::string_view name_of,
                       std::function<void(double)> board_shake, std::vector<Vec2> impact_points) {
  auto show = std::make_unique<SevenShow>();
  show->leader_id = std::string(leader);
  show->who = std::string(leader_name);
  show->title = std::string(name_of);
  show->from = strip;
  show->row = target_row;
  show->impacts = std::move(impact_points);
  // The floor keeps the division below finite for a zero or negative speed. The returned length is
  // in real seconds, so speed 2 halves it.
  show->pace = std::max(0.1, speed);
  show->shake = std::move(board_shake);
  const double length = SECONDS / show->pace;
  parent.add_child(std::move(show));
  return length;
}

// Spreads stars 0 to 6 evenly over n points, the first and last star taking the end points. With n
// = 3 the stars go to 0, 0, 1, 1, 1, 2, 2. Without points the answer is -1, which must not be used
// as an index.
int SevenShow::landing_index(int star, int n) {
  if (n <= 0) return -1;
  return static_cast<int>(std::clamp<int64_t>(num::round_half_away(star * (n - 1) / 6.0), 0, n - 1));
}

SevenShow::SevenShow()
    : Control("SevenShow"), sound([](std::string_view name, double pitch) { Sound::play(name, pitch); }) {}

// Cubic ease-out from 0 at time a to 1 at time b, held at the ends outside that span. Halfway
// through it already gives 0.875.
double SevenShow::_ease(double a, double b) const {
  const double u = std::clamp((_clock - a) / std::max(0.001, b - a), 0.0, 1.0);
  return 1 - std::pow(1 - u, 3);
}

double SevenShow::unfurled() const { return _ease(T_STRIKE, T_STRIKE + 0.14); }

const SevenShow::Stance* SevenShow::stance_of(const TextureHandle& picture) const {
  if (!picture) return nullptr;
  auto it = _stance.find(picture.get());
  return it == _stance.end() ? nullptr : &it->second;
}

// --- start-up ---

void SevenShow::on_enter_tree() {
  Control::on_enter_tree();
  // Entering the tree a second time must not build the layers and rays again.
  if (_started) return;
  _started = true;
  _start();
}

// Layers ignore the pointer so that the show itself, which is set to stop it, covers the screen
// below. Without a paint routine the layer is only a container, as for the shards.
Control* SevenShow::_layer(std::string_view name, std::function<void(Control&, Canvas&)> paint) {
  auto* layer = make_child<Control>(std::string(name));
  layer->set_rect({0, 0, W, H});
  layer->set_mouse_filter(MouseFilter::ignore);
  if (paint) layer->set_draw_routine(std::move(paint));
  return layer;
}

void SevenShow::_start() {
  set_rect({0, 0, W, H});
  set_mouse_filter(MouseFilter::stop);

  _charge = UiKit::figure(leader_id + "_charge");
  if (!_charge) _charge = UiKit::figure(leader_id);
  _roar = UiKit::figure(leader_id + "_roar");
  if (!_roar) _roar = _charge;
  _portrait = UiKit::portrait(leader_id);
  _motto = Texture::load(format_text(UiKit::UI, {std::string("banner_motto")}));
  // The hand-set stance only for the very picture it was set for; any other is measured.
  for (const auto& [picture, key] :
       {std::pair{_charge, leader_id + "_charge"}, std::pair{_roar, leader_id + "_roar"}}) {
    if (!picture) continue;
    auto hand = STANCES().find(key);
    const bool hand_set = hand != STANCES().end() && UiKit::figure(key) == picture;
    _stance[picture.get()] = hand_set ? hand->second : measure(picture->image());
  }
  _font = UiKit::theme().font;
  _kinds = Content::elements().order;

  // The fixed seed gives the same rays and rings in every show, as long as the draws below keep
  // their order. Later draws also depend on the number of ticks.
  _rng.reseed(14);
  for (int i = 0; i < RAYS; ++i) {
    Ray ray;
    // The jitter is at most 0.3 of a sector either way, so neighbouring rays stay at least 0.4 of
    // a sector apart and in rising order. _break_band builds its pieces between neighbours and
    // needs that order.
    ray.angle = 2 * PI * (i + _rng.real_range(-0.3, 0.3)) / RAYS;
    ray.points.push_back(CRACK_AT);
    double reach = 0;
    while (reach < 760) {
      reach += _rng.real_range(26, 54);
      const double heading = ray.angle + _rng.real_range(-0.12, 0.12);
      ray.points.push_back(CRACK_AT + _unit(heading) * static_cast<float>(reach));
    }
    _rays.push_back(std::move(ray));
  }
  // The ranges do not overlap, so the radii always rise, as the inner and outer edges of the
  // pieces require. The last one exceeds the canvas diagonal of about 734.
  _rings = {_rng.real_range(34, 52), _rng.real_range(96, 130), _rng.real_range(190, 240), 900.0};

  auto sky = std::make_unique<ShaderRect>(sky_shader(), "Sky");
  sky->set_mouse_filter(MouseFilter::ignore);
  sky->set_param("pole", SKY_POLE);
  _sky_rect = add_child(std::move(sky));
  _place_sky();
  _stage = _layer("Stage", [this](Control& layer, Canvas& c) { _paint_stage(layer, c); });
  _stage->set_clip_contents(true);
  // Stage covers only y 26 to 334 and clips the rest. on_tick adds the bump to the same 26, so the
  // two must change together.
  _stage->set_rect({0, 26, W, 308});
  _words = _layer("Words", [this](Control&, Canvas& c) { _paint_words(c); });
  _shard_layer = _layer("Shards", nullptr);
  _layer("Front", [this](Control&, Canvas& c) { _paint_front(c); });
  _layer("Light", [this](Control&, Canvas& c) { _paint_light(c); })->set_blend(Fx::additive());
  _layer("BannerInk", [this](Control&, Canvas& c) { _paint_inscription(c); });

  // The rise sounds at once and counts as fired.
  _cues.insert("sound:zx_rise");
  if (sound) sound("zx_rise", 1.0);
  set_ticking(true);
}

// --- every frame ---

void SevenShow::on_tick(double seconds) {
  // From here on times are in show seconds: at pace 2 a tick of 0.016 s advances the clock by
  // 0.032.
  const double step = seconds * pace;
  _clock += step;
  if (_clock >= SECONDS) {
    set_ticking(false);
    queue_free();
    return;
  }
  // Cues come first: they may set _broken and create sparks and shards, which the calls below then
  // treat correctly in the same tick.
  _cues_now();
  _move_parts(step);
  _move_shards(step);
  // Two jolts that die away linearly, from 3 pixels at 1.65 and from 5 at 1.9; at 2.05 the reach
  // is 2.5. Offsets are rounded to whole pixels, and a reach of 0.5 or less counts as rest.
  double h = 0;
  if (_clock >= 1.65 && _clock < 1.77)
    h = 3 * (1 - (_clock - 1.65) / 0.12);
  else if (_clock >= 1.9 && _clock < 2.2)
    h = 5 * (1 - (_clock - 1.9) / 0.3);
  if (h > 0.5) {
    const auto x = static_cast<float>(std::round(_rng.real_range(-h, h)));
    const auto y = static_cast<float>(std::round(_rng.real_range(-h, h)));
    _bump = {x, y};
  } else {
    _bump = {};
  }
  _stage->set_position({_bump.x, 26 + _bump.y});
  _words->set_position(_bump);
  _place_sky();
}

// True on the first tick at or after the time, and never again for that key. A long tick therefore
// delays a cue instead of skipping it, unless the show ends in that tick.
bool SevenShow::_once(const std::string& key, double at) {
  if (_clock < at || _cues.contains(key)) return false;
  _cues.insert(key);
  return true;
}

void SevenShow::_cue_sound(std::string_view name, double at, double pitch) {
  if (_once("sound:" + std::string(name), at) && sound) sound(name, pitch);
}

void SevenShow::_shake(double strength) const {
  if (shake) shake(strength);
}

void SevenShow::_cues_now() {
  _cue_sound("zx_slash", T_STRIKE - 0.03);
  _cue_sound("drums", T_STRIKE, 1.15);
  _cue_sound("zx_crack", T_CRACK);
  _cue_sound("shatter", T_SHATTER);
  _cue_sound("zx_fall", T_FALL + FALL_TIME - 0.02);
  _cue_sound("crit", T_BLAST, 0.7);
  if (_once("strike", T_STRIKE)) {
    _burst_from_banner();
    _shake(4);
  }
  if (_once("crack", T_CRACK)) _shake(6);
  // A member flag instead of a _once key, because the sky, the gathering sparks and the stars also
  // depend on it.
  if (!_broken && _clock >= T_SHATTER) {
    _broken = true;
    _break_band();
    _shake(9);
  }
  for (int i = 0; i < 7; ++i)
    if (_once("land" + std::to_string(i), _land_time(i))) _landed(i);
  if (_once("blast", T_BLAST)) _blast();
}

void SevenShow::_move_parts(double step) {
  if (_clock >= 1.15 && _clock < 1.65 && !_broken) {
    const Vec2 tip = banner_tip();
    for (int n = 0; n < 3; ++n) {
      const Vec2 at{static_cast<float>(_rng.real_range(120, 620)), static_cast<float>(_rng.real_range(34, 330))};
      const Color tint = _tint(static_cast<int>(_rng.range(0, 6)));
      // The speed covers the whole way to the banner tip in exactly the spark's life of 0.32 s,
      // with no fall: a spark 160 pixels away flies at 500 pixels a second and dies on arrival.
      const Vec2 v = (tip - at) / 0.32f;
      _parts.push_back({at, v, 0, 0.32, tint, 2, 0, false});
      _parts.push_back({at, v, 0, 0.32, tint, 6, 0, true});
    }
  }
  const auto dt = static_cast<float>(step);
  std::erase_if(_parts, [step](Spark& s) {
    s.age += step;
    return s.age >= s.life;
  });
  for (Spark& s : _parts) {
    s.v.y += s.fall * dt;
    s.p += s.v * dt;
  }
}

void SevenShow::_move_shards(double step) {
  if (_shards.empty()) return;
  const double s = _clock - T_SHATTER;
  const auto dt = static_cast<float>(step);
  // Size and opacity follow the time since the shatter, the same for all pieces. They are
  // invisible after 0.75 s, at scale 0.625, but their nodes stay until the show is freed.
  const auto scale = static_cast<float>(std::max(0.2, 1 - 0.5 * s));
  const auto alpha = static_cast<float>(std::clamp(1 - s / 0.75, 0.0, 1.0));
  for (Shard& shard : _shards) {
    shard.v.y += 620 * dt;
    shard.node->set_position(shard.node->position() + shard.v * dt);
    shard.node->set_rotation(shard.node->rotation() + shard.spin * dt);
    shard.node->set_scale({scale, scale});
    shard.node->set_self_modulate(Color(1, 1, 1, alpha));
  }
}

void SevenShow::_place_sky() {
  if (!_sky_rect) return;
  _sky_rect->set_visible(!_broken);
  const auto o = static_cast<float>(_open());
  const float top = BAR * o + 2, bottom = H - BAR * o - 2;
  _sky_rect->set_position({_bump.x, top + _bump.y});
  _sky_rect->set_size({W, bottom - top});
  _sky_rect->set_param("origin", Vec2(0, top));
  _sky_rect->set_param("area", Vec2(W, bottom - top));
  _sky_rect->set_param("turn", static_cast<float>(sky_turn()));
  _sky_rect->set_param("clock", static_cast<float>(_clock));
  _sky_rect->set_param("open", o);
}

// --- staging ---

SevenShow::Pose SevenShow::_pose() const {
  Pose p;
  const double arrive = _ease(T_ARRIVE[0], T_ARRIVE[1]);
  p.raised = _clock >= T_STRIKE;
  p.picture = p.raised ? _roar : _charge;
  if (const Stance* s = stance_of(p.picture)) p.stance = *s;
  const Stance& s = p.stance;
  p.scale = s.scale;
  p.cloth = s.cloth;
  // Slides in from the left: at arrive 0 the corner lies 30 pixels beyond 128 scaled picture
  // columns, at 1 it is s.x. With scale 2 and x 36 it runs from -286 to 36.
  double x = -128.0 * s.scale - 30 + (s.x + 128.0 * s.scale + 30) * arrive;
  // Places the picture's head row at head_at on the screen, whatever the scale.
  double y = s.head_at - s.scale * s.head;
  if (_clock >= T_WIND[0] && _clock < T_STRIKE) {
    const double g = _ease(T_WIND[0], T_WIND[1]);
    y += 14 * g;
    // The tremble grows with the square of the wind-up, to 1.6 pixels across and about 1 down. The
    // differing rates keep the two axes from moving in step.
    const double t = 1.6 * g * g;
    x += t * std::sin(97 * _clock);
    y += 0.6 * t * std::sin(71 * _clock + 1.3);
  }
  if (p.raised) {
    const double spring = std::clamp((_clock - T_STRIKE) / 0.07, 0.0, 1.0);
    const double settle = _ease(1.72, 2.2);
    // The strike starts 12 pixels low, springs to 8 above the resting place within 0.07 s, and
    // settles back to it by 2.2.
    y += (12 - 20 * spring) + 8 * settle;
  }
  p.corner = {static_cast<float>(x), static_cast<float>(y)};
  return p;
}

bool SevenShow::_pole_top_seen(const Pose& pose) const { return pose.on_screen(pose.stance.pole_top).y >= CLOTH_TOP; }

// Where the cloth is fastened: the pole top, or, if that lies above CLOTH_TOP, the point where the
// pole's slanting line crosses that height. With top (32, 22), low point (40, 102) and cloth row
// 62, x is 36.
Vec2 SevenShow::_hang(const Pose& pose) const {
  const Vec2 a = pose.stance.pole_top, b = pose.stance.pole_low;
  if (_pole_top_seen(pose)) return pose.on_screen(a);
  const float cloth_y = (CLOTH_TOP - pose.corner.y) / pose.scale;
  const float x = a.x + (b.x - a.x) * (cloth_y - a.y) / std::max(1.0f, b.y - a.y);
  return pose.on_screen({x, cloth_y});
}

Vec2 SevenShow::banner_tip() const { return _hang(_pose()); }

Vec2 SevenShow::_cells(const Pose& pose) const {
  return {std::round(CLOTH.x * pose.cloth), std::round(CLOTH.y * pose.cloth)};
}

double SevenShow::_cloth_wave(double column, double columns, double k_cloth, double opening) const {
  const double f = opening > 0.5 ? 9 : 4;
  const double k = std::max(0.001, k_cloth);
  // The swing grows with the column, so the cloth stays still at the pole and waves most at its
  // free end.
  return std::sin(_clock * f - column * 0.32 / k) * (2.2 * opening + 0.6) * k * column / std::max(1.0, columns);
}

Vec2 SevenShow::_cloth_middle(const Pose& pose) const {
  const double o = unfurled(), k = pose.cloth;
  const Vec2 cells = _cells(pose);
  const double w = FURLED * k + (cells.x - FURLED * k) * o;
  const double h = cells.y + 4 * k - 4 * k * o;
  const double col = w / 2;
  const double wave = _cloth_wave(col, cells.x, k, o);
  const Vec2 cell{static_cast<float>(1.5 + col), static_cast<float>(wave + h / 2 + (1 - o) * col * 0.2)};
  return _hang(pose) + cell * pose.scale;
}

double SevenShow::_reached(int i) const {
  if (_broken) return 0;
  const auto k = static_cast<int>(std::find(RUN.begin(), RUN.end(), i) - RUN.begin());
  // Star i is touched according to its place in RUN, not its number: place 0 at the start of the
  // beam, place 3 halfway, place 6 at its end. The touch then fades from 1 to 0 in 0.35 s.
  const double at = T_BEAM[0] + (T_BEAM[1] - T_BEAM[0]) * k / 6.0;
  if (_clock < at) return 0;
  return std::clamp(1 - (_clock - at) / 0.35, 0.0, 1.0);
}

Vec2 SevenShow::_landing(int i) const {
  const int n = static_cast<int>(impacts.size());
  if (n > 0) return impacts[static_cast<size_t>(landing_index(i, n))];
  // Without impact points the row is cut into seven equal slots and each star takes the middle of
  // its own. A row at x 100, 420 wide, gives 130 for star 0 and 490 for star 6.
  return {row.x + row.w * (static_cast<float>(i) + 0.5f) / 7, row.center().y};
}

Vec2 SevenShow::_sky(int i) const {
  const auto f = static_cast<float>(i);
  // Start of the fall, up and to the right of the landing. For a landing at the row's centre
  // height, star 2 starts 154 pixels to the right at y -82, above the canvas.
  return _landing(i) + Vec2(170 - 8 * f, -row.center().y - 70 - 6 * f);
}

Color SevenShow::_tint(int i) const {
  if (i < 0 || i >= static_cast<int>(_kinds.size())) return UiKit::GOLD;
  return UiKit::element_colour(_kinds[static_cast<size_t>(i)]);
}

SevenShow::Star SevenShow::_star_at(int i) const {
  Star s;
  const double up = _ease(0.15 + 0.06 * i, 0.75 + 0.06 * i);
  s.at = _lerp(from + Vec2(static_cast<float>((i - 3) * 12), 0), PLOUGH[static_cast<size_t>(i)], up);
  s.size = static_cast<float>(3 + 3 * up);
  s.light = static_cast<float>(0.4 + 0.6 * up);
  const double falling = std::clamp((_clock - (T_FALL + FALL_STEP * i)) / FALL_TIME, 0.0, 1.0);
  s.falling = static_cast<float>(falling);
  if (falling > 0) {
    // Squaring the progress makes the star speed up as it falls.
    s.at = _lerp(_sky(i), _landing(i), falling * falling);
    s.size = static_cast<float>(7 + 5 * falling * falling);
  }
  s.touch = static_cast<float>(_reached(i));
  s.pulse = static_cast<float>(_ease(1.15, 1.65) * (1 - _ease(1.65, 1.95))) + s.touch;
  // Between the shatter and the start of its own fall a star is gone; it shows again while falling
  // and goes for good on landing.
  s.gone = _clock >= _land_time(i) || (_broken && falling <= 0);
  s.hidden = _hidden();
  return s;
}

// --- the beats ---

void SevenShow::_burst_from_banner() {
  const Vec2 at = _cloth_middle(_pose());
  for (int k = 0; k < 40; ++k) {
    const double dir = 2 * PI * k / 40 + _rng.real_range(-0.08, 0.08);
    const Vec2 v = _unit(dir) * static_cast<float>(_rng.real_range(80, 260));
    const Color tint = k % 3 == 0 ? _tint(k % 7) : Color(1, 0.85f, 0.4f);
    _parts.push_back({at, v, 0, _rng.real_range(0.3, 0.6), tint, static_cast<float>(2 + k % 2), 300, false});
    if (k % 2 == 0) _parts.push_back({at, v, 0, 0.4, tint, 10, 300, true});
  }
}

void SevenShow::_landed(int i) {
  const Vec2 at = _landing(i);
  const Color tint = _tint(i);
  for (int k = 0; k < 22; ++k) {
    // The y axis points down, so angles between PI and 2 PI send the sparks upwards.
    const double dir = _rng.real_range(1.05 * PI, 1.95 * PI);
    const Vec2 v = _unit(dir) * static_cast<float>(_rng.real_range(80, 260));
    _parts.push_back(
        {at, v, 0, _rng.real_range(0.4, 0.8), UiKit::lightened(tint, 0.2f), static_cast<float>(2 + k % 2), 420, false});
  }
  _parts.push_back({at, {}, 0, 0.5, tint, 30, 0, true});
  _shake(3);
}

void SevenShow::_blast() {
  for (int k = 0; k < 60; ++k) {
    const Vec2 at{static_cast<float>(_rng.real_range(row.x, row.right())),
                  row.center().y + static_cast<float>(_rng.real_range(-12, 12))};
    const double dir = _rng.real_range(1.1 * PI, 1.9 * PI);
    const Vec2 v = _unit(dir) * static_cast<float>(_rng.real_range(90, 300));
    const Color tint = k % 4 == 0 ? _tint(k % 7) : Color(1, 0.86f, 0.45f);
    _parts.push_back({at, v, 0, _rng.real_range(0.6, 1.1), tint, k % 3 == 0 ? 3.0f : 2.0f, 380, false});
    if (k % 3 == 0) _parts.push_back({at, v * 0.6f, 0, 0.7, tint, 12, 300, true});
  }
  _shake(12);
}

// Cuts a captured frame into pieces bounded by neighbouring rays and successive rings. If the
// capture fails there are no shards, but the sky stays hidden and the show goes on.
void SevenShow::_break_band() {
  if (_sky_rect) _sky_rect->hide();
  std::optional<Image> frame = frame_capture::image();
  if (!frame || frame->empty()) return;
  TextureHandle picture = Texture::from_image(std::move(*frame));
  const std::array<double, 5> radii{0, _rings[0], _rings[1], _rings[2], _rings[3]};
  for (int i = 0; i < RAYS; ++i) {
    const double a0 = _rays[static_cast<size_t>(i)].angle;
    double a1 = _rays[static_cast<size_t>((i + 1) % RAYS)].angle;
    // The last sector closes on ray 0, whose angle is smaller. A sector from 6.0 to 0.1 becomes
    // 6.0 to 6.38, so the steps between go the short way round.
    if (a1 < a0) a1 += 2 * PI;
    for (int k = 0; k < 4; ++k) {
      std::vector<Vec2> outline;
      for (int n = 0; n <= 3; ++n)
        outline.push_back(CRACK_AT + _unit(a0 + (a1 - a0) * n / 3) * static_cast<float>(radii[k + 1]));
      if (k > 0) {
        // The inner edge runs backwards so that the outline does not cross itself. The innermost
        // ring has no inner edge and closes at the crack point.
        for (int n = 3; n >= 0; --n)
          outline.push_back(CRACK_AT + _unit(a0 + (a1 - a0) * n / 3) * static_cast<float>(radii[k]));
      } else {
        outline.push_back(CRACK_AT);
      }
      Vec2 centre;
      for (const Vec2& p : outline) centre += p;
      centre = centre / static_cast<float>(outline.size());
      if (centre.x < -80 || centre.x > 720 || centre.y < -80 || centre.y > 440) continue;
      std::vector<Vec2> local;
      // Points are taken relative to the centre, so each piece turns and shrinks about its own
      // middle. The unshifted outline goes along as the place in the captured picture.
      for (const Vec2& p : outline) local.push_back(p - centre);
      auto* node = _shard_layer->make_child<TexturedPolygon>(picture, std::move(local), outline);
      node->set_position(centre);
      const Vec2 off = centre - CRACK_AT;
      const float dist = off.length();
      const Vec2 dir = dist > 1e-4f ? off / dist : Vec2(0, -1);
      const auto speed =
          static_cast<float>(_rng.real_range(60, 200) * (1 + 120 / std::max(40.0, static_cast<double>(dist))));
      const Vec2 v = dir * speed + Vec2(0, -static_cast<float>(_rng.real_range(20, 90)));
      _shards.push_back({node, v, static_cast<float>(_rng.real_range(-3, 3))});
    }
  }
}

void SevenShow::on_draw(Canvas& canvas) { _paint_self(canvas); }
