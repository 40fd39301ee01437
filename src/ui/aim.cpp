/*
 * Animates an arrow from two endpoints and one running clock: on_tick() adds to `_time`, and
 * on_draw() works out wedges, light, head and brackets afresh from it, so no other animation state
 * lives between frames. aim() stores the target, colour and lock, and hands changed words to
 * _build_plate(), which makes the plate as a child control that draws itself. on_enter_tree() must
 * run before the wedges and head can show, since it loads their sheets and the grid that on_draw()
 * indexes. The static wedge(), light() and lit() hold the motion's arithmetic and touch no
 * members.
 */
#include "ui/aim.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "i18n/game_text.h"
#include "platform/base/log.h"
#include "platform/base/text_util.h"
#include "platform/gfx/label.h"
#include "platform/gfx/panel.h"
#include "ui/fx.h"
#include "ui/text_layout.h"
#include "ui/widgets.h"

namespace {

constexpr float START_CLEAR = 8;  // the streak and wedges keep this far from the start
constexpr float STREAK_END = 10;  // the streak keeps this far from the end
constexpr float WEDGE_END = 12;   // wedges keep this far from the end
constexpr float SHORTEST = 6;     // nothing is drawn below this length
constexpr float HEAD_BACK = 6;    // the head sits this far back from the point
constexpr float BRACKET_ARM = 9;
constexpr float BRACKET_THICK = 2;
constexpr float ANCHOR_SIDE = 16;  // the plate's anchor without a lock
constexpr float PLATE_GAP = 3;
constexpr float EDGE = 2;
constexpr int PLATE_PAD = 12;
constexpr int ENGLISH_WIDEST = 620;
constexpr int CHINESE_WIDEST = 636;
constexpr int WRAP_AT = 560;

// Floors instead of truncating, so the result stays in 0 to 1 for negative input too: -0.25 gives
// 0.75.
double _frac(double x) { return x - std::floor(x); }

// Logs the first time a sheet is found too small for its grid.
void _undersized(std::string_view name, bool& told) {
  if (told) return;
  told = true;
  Log::error("Aim: the sheet \"" + std::string(name) + "\" is smaller than its cells; left out");
}

int _widest(std::string_view text) {
  int widest = 0;
  for (const std::string& line : split_lines(text)) widest = std::max(widest, UiKit::text_width(line));
  return widest;
}

}  // namespace

Aim::Aim() : Control("Aim") { set_mouse_filter(MouseFilter::ignore); }

void Aim::on_enter_tree() {
  // Without a Control as parent the arrow keeps the rect it had.
  if (const auto* over = dynamic_cast<const Control*>(parent())) set_rect(Rect2({}, over->size()));
  set_ticking(true);

  const auto& specs = Fx::specs();
  const auto entry = specs.find("aim_wedge");
  // Both counts are held at 1 or more because on_draw() divides by `_turns` and takes remainders
  // by it.
  _sizes = entry == specs.end() ? 1 : std::max(1, entry->second.sizes);
  _turns = entry == specs.end() ? 1 : std::max(1, entry->second.turns);
  // Static, so the flags are shared by every arrow: each sheet is reported once per run, not once
  // per drag.
  static bool wedges_told = false, heads_told = false;
  _wedges = Texture::load(Fx::strip_path("aim_wedge"));
  // The wedge sheet is one row of square cells whose side is the sheet's height. With 3 sizes, 16
  // turns and a height of 10 it must be at least 480 wide, or on_draw() would read past its edge.
  if (_wedges && (_wedges->height() < 1 || _wedges->width() < _sizes * _turns * _wedges->height())) {
    _wedges.reset();
    _undersized("aim_wedge", wedges_told);
  }
  _heads = Texture::load(Fx::strip_path("aim_head"));
  if (_heads && (_heads->height() < HEAD_CELL || _heads->width() < HEADINGS * HEAD_CELL)) {
    _heads.reset();
    _undersized("aim_head", heads_told);
  }
}

void Aim::on_tick(double seconds) { _time += seconds; }

void Aim::aim(Vec2 target, const Color& color, const Rect2& lock, std::string_view words) {
  to = target;
  tone = color;
  locked = lock;
  // The second test rebuilds when the plate's presence disagrees with the words, for example when
  // the plate was freed from outside while the words stayed the same. `to` and `locked` are set
  // first because _build_plate() anchors on them.
  if (words != _note || (plate() != nullptr) == words.empty()) {
    _note = std::string(words);
    _build_plate();
  }
}

Vec2 Aim::spot(double part) const { return from + (to - from) * static_cast<float>(part); }

Control* Aim::plate() const { return _plate.alive() ? _plate.get() : nullptr; }

void Aim::_build_plate() {
  if (Control* old = plate()) old->queue_free();
  // Cleared before the early return, so plate() gives null at once when the words are empty,
  // though the old control is only queued for freeing.
  _plate.reset();
  if (_note.empty()) return;

  std::string shown = UiKit::plain(GameText::display(_note));
  const int widest = GameText::is_english() ? ENGLISH_WIDEST : CHINESE_WIDEST;
  if (UiKit::text_width(shown) + PLATE_PAD > widest) shown = UiKit::wrap(shown, WRAP_AT);
  const float w = static_cast<float>(_widest(shown) + PLATE_PAD);
  const int lines = line_count(shown);
  const float h = static_cast<float>(UiKit::LINE_HEIGHT * lines);

  const Rect2 anchor =
      locked.empty() ? Rect2(to.x - ANCHOR_SIDE / 2, to.y - ANCHOR_SIDE / 2, ANCHOR_SIDE, ANCHOR_SIDE) : locked;
  float left = std::round(anchor.center().x - w / 2);
  float top = anchor.y - PLATE_GAP - h;
  // The plate sits above the anchor unless that would leave the canvas: an anchor at y 10 with a
  // plate 16 high gives -9, so it goes below instead.
  if (top < EDGE) top = anchor.bottom() + PLATE_GAP;
  // The inner max keeps the upper bound from falling under EDGE when the plate is wider than the
  // canvas; std::clamp needs its bounds in order.
  left = std::clamp(left, EDGE, std::max(EDGE, UiKit::CANVAS_WIDTH - EDGE - w));
  top = std::clamp(top, EDGE, std::max(EDGE, UiKit::CANVAS_HEIGHT - EDGE - h));

  Panel* frame = UiKit::frame(*this, {left, top, w, h}, "teal_thin");
  frame->set_name("AimPlate");
  if (lines == 1)
    UiKit::shown_label(*frame, {0, 0, w, static_cast<float>(UiKit::LINE_HEIGHT)}, shown, UiKit::TEXT, HAlign::center,
                       VAlign::center);
  else
    UiKit::shown_label(*frame, {0, 1, w, h - 1}, shown, UiKit::TEXT, HAlign::center, VAlign::top);
  _plate = frame;
}

std::pair<double, int> Aim::wedge(double step, int sizes) {
  // The bend is zero at both ends and largest in the middle, so 0 and 1 stay put while 0.5 becomes
  // 0.605. Wedges therefore start widely spaced and fast, then close up and slow down near the
  // target. With 3 sizes, 0.605 falls in index 1; the clamp below keeps a part of 1 in the last
  // index.
  const double part = step + NEAR_FAR * step * (1 - step);
  const int n = std::max(1, sizes);
  return {part, std::clamp(static_cast<int>(std::floor(part * n)), 0, n - 1)};
}

double Aim::light(double time, double length) {
  // One cycle is the time the light needs to run the arrow plus its tail, then a rest. For a
  // length of 476 that is 520 / 520 + 0.22 = 1.22 seconds; during the rest the head runs on beyond
  // the end, where lit() gives 0 for the whole arrow.
  const double period = (length + LIGHT_TAIL) / LIGHT_SPEED + LIGHT_REST;
  return (time - std::floor(time / period) * period) * LIGHT_SPEED;
}

double Aim::lit(double head, double along) {
  // Points ahead of the head are dark; behind it the light fades evenly over the tail, so 22
  // behind gives 0.5 and 44 gives 0.
  const double behind = head - along;
  return behind >= 0 ? std::clamp(1 - behind / LIGHT_TAIL, 0.0, 1.0) : 0.0;
}

void Aim::on_draw(Canvas& canvas) {
  const Vec2 span = to - from;
  const float length = span.length();
  // Also keeps the division below away from a zero length.
  if (length < SHORTEST) return;
  const Vec2 u = span / length;
  const double head = light(_time, length);

  // The streak: only where it can keep clear of both ends.
  const float last = length - STREAK_END;
  // This also guarantees ordered bounds for the clamps in the loop.
  if (last >= START_CLEAR) {
    const float step = static_cast<float>(LIGHT_TAIL / STREAK);
    for (int k = 0; k < STREAK; ++k) {
      const float front = std::clamp(static_cast<float>(head) - step * k, START_CLEAR, last);
      const float rear = std::clamp(static_cast<float>(head) - step * (k + 1), START_CLEAR, last);
      // Pieces outside the clear stretch have both ends clamped to the same point and drop out
      // here.
      if (front - rear < 1) continue;
      const float strength = 1 - static_cast<float>(k) / STREAK;
      const Vec2 a = from + u * rear, b = from + u * front;
      const bool thick = k < 2;
      canvas.line(a, b, tone.with_alpha(0.7f * strength), thick ? 3 : 1);
      if (thick) canvas.line(a, b, WHITE.with_alpha(0.9f * strength), 1);
    }
  }

  if (_wedges) {
    const float cell = static_cast<float>(_wedges->height());
    const double angle = std::atan2(static_cast<double>(span.y), static_cast<double>(span.x));
    // atan2 gives negative angles for half the circle, so the remainder is taken twice: with 16
    // turns, a quarter turn backwards rounds to -4 and becomes 12.
    const int t = ((static_cast<int>(std::lround(angle / (2 * std::numbers::pi / _turns))) % _turns) + _turns) % _turns;
    const int count = std::max(2, static_cast<int>(std::floor(length / SPACING)));
    const double march = _frac(_time * MARCH);
    for (int i = 0; i < count; ++i) {
      // When `march` wraps from almost 1 to 0, each wedge has reached the place the next one
      // started from, so the loop shows no jump.
      auto [part, size] = wedge((i + march) / count, _sizes);
      const double along = part * length;
      if (along < START_CLEAR || (1 - part) * length < WEDGE_END) continue;
      const double g = lit(head, along);
      if (g > 0.5) size = std::max(0, size - 1);
      const Vec2 at = spot(part);
      const Rect2 dest(std::round(at.x - cell / 2), std::round(at.y - cell / 2), cell, cell);
      // Columns are grouped by size, then by heading: size 1 and heading 12 of 16 is column 28.
      const Rect2 source(static_cast<float>(size * _turns + t) * cell, 0, cell, cell);
      canvas.texture(_wedges, dest, source, tone.lerp(WHITE, static_cast<float>(g * LIGHT_WHITE)).with_alpha(1));
    }
  }

  if (_heads) {
    const float cell = HEAD_CELL;
    const Vec2 at = to - u * HEAD_BACK - Vec2(cell / 2, cell / 2);
    const Rect2 source(static_cast<float>(Fx::heading(span)) * cell, 0, cell, cell);
    const float g = static_cast<float>(lit(head, length) * LIGHT_WHITE);
    canvas.texture(_heads, {std::round(at.x), std::round(at.y), cell, cell}, source, tone.lerp(WHITE, g).with_alpha(1));
  }

  if (!locked.empty()) {
    // Switches the brackets between 2 and 3 pixels out from the lock, in steps and not smoothly,
    // about twice a second.
    const float pulse = std::abs(std::sin(6 * _time)) >= 0.5 ? 1.0f : 0.0f;
    const Rect2 box = locked.grown(2 + pulse);
    const float r = box.right(), b = box.bottom();
    for (const Rect2& bar :
         {Rect2(box.x, box.y, BRACKET_ARM, BRACKET_THICK), Rect2(box.x, box.y, BRACKET_THICK, BRACKET_ARM),
          Rect2(r - BRACKET_ARM, box.y, BRACKET_ARM, BRACKET_THICK),
          Rect2(r - BRACKET_THICK, box.y, BRACKET_THICK, BRACKET_ARM),
          Rect2(box.x, b - BRACKET_THICK, BRACKET_ARM, BRACKET_THICK),
          Rect2(box.x, b - BRACKET_ARM, BRACKET_THICK, BRACKET_ARM),
          Rect2(r - BRACKET_ARM, b - BRACKET_THICK, BRACKET_ARM, BRACKET_THICK),
          Rect2(r - BRACKET_THICK, b - BRACKET_ARM, BRACKET_THICK, BRACKET_ARM)})
      canvas.rect(bar, tone);
  }
}
