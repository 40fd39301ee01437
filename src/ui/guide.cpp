/*
 * Turns target rectangles into the coach's pointing aids, in coordinates of a fixed screen of
 * SCREEN. The arrow functions build on one another: stands settles the side, arrow_tip derives the
 * point from it, word_rect and arrow_area measure outward from that point, and arrow draws from
 * the same results, so a side found by clear_side holds for what is then shown. Veil and marks
 * repaint from their own fields, a mark's beat moving in on_tick once set_lively has started it.
 * For the panel, panel_size gives the size that place then tries over a grid.
 */
#include "ui/guide.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "i18n/game_text.h"
#include "platform/gfx/label.h"
#include "platform/gfx/sprite_strip.h"
#include "ui/fx.h"
#include "ui/text_layout.h"
#include "ui/widgets.h"

namespace Guide {

namespace {

constexpr double ACT_PERIOD = 0.9;
constexpr double CALM_PERIOD = 1.4;
constexpr float TIP_GAP = 6;
constexpr float WORD_GAP = 2;
constexpr float WORD_HEIGHT = 16;
// Over a target the plate's top is 34 above the tip and, being 16 high, its bottom 18 above it;
// under a target its top is 18 below. The two mirror each other, so a change of WORD_HEIGHT needs
// one of WORD_LIFT.
constexpr float WORD_LIFT = 34;
constexpr float WORD_DROP = 18;
constexpr float WORD_SHIFT = 12;
constexpr float KEEP_GROWTH = 3;
constexpr float CLEAR_GROWTH = 4;
constexpr double NEAR_WEIGHT = 0.6;
constexpr double KEEP_WEIGHT = 10;
constexpr double RATHER_WEIGHT = 0.02;
constexpr float GRID = 4;

bool _is_side(std::string_view side) { return std::find(SIDES.begin(), SIDES.end(), side) != SIDES.end(); }

// A border `t` thick lying inside `box`: top and bottom the full width, the sides between.
void _border(Canvas& canvas, const Rect2& box, float t, const Color& color) {
  canvas.rect({box.x, box.y, box.w, t}, color);
  canvas.rect({box.x, box.bottom() - t, box.w, t}, color);
  canvas.rect({box.x, box.y + t, t, box.h - 2 * t}, color);
  canvas.rect({box.right() - t, box.y + t, t, box.h - 2 * t}, color);
}

// Two bars at each corner of `box`, running along its edges into it.
void _brackets(Canvas& canvas, const Rect2& box, float arm, float t, const Color& color) {
  const float r = box.right(), b = box.bottom();
  canvas.rect({box.x, box.y, arm, t}, color);
  canvas.rect({box.x, box.y, t, arm}, color);
  canvas.rect({r - arm, box.y, arm, t}, color);
  canvas.rect({r - t, box.y, t, arm}, color);
  canvas.rect({box.x, b - t, arm, t}, color);
  canvas.rect({box.x, b - arm, t, arm}, color);
  canvas.rect({r - arm, b - t, arm, t}, color);
  canvas.rect({r - t, b - arm, t, arm}, color);
}

double _area(const Rect2& a, const Rect2& b) {
  const Rect2 common = a.intersection(b);
  return common.empty() ? 0.0 : static_cast<double>(common.w) * common.h;
}

Rect2 _union(const Rect2& a, const Rect2& b) {
  const float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  return {x, y, std::max(a.right(), b.right()) - x, std::max(a.bottom(), b.bottom()) - y};
}

const Form& _form(std::string_view name) {
  for (const Form& f : FORMS)
    if (f.name == name) return f;
  return FORMS[0];
}

}  // namespace

// Cuts the screen at the holes' top and bottom edges, so that within a band a hole spans the full
// height or is absent, then sweeps the band from left to right. A hole {100, 50, 200, 100} gives
// cuts 0, 50, 150, 360 and four rectangles: full width above and below, and 0 to 100 and 300 to
// 640 beside it.
std::vector<Rect2> shade_rects(const std::vector<Rect2>& holes) {
  std::vector<Rect2> live;
  for (const Rect2& h : holes)
    if (h.w > 0 && h.h > 0) live.push_back(h);
  std::vector<float> cuts = {0, SCREEN.y};
  for (const Rect2& h : live) {
    cuts.push_back(std::clamp(h.y, 0.0f, SCREEN.y));
    cuts.push_back(std::clamp(h.bottom(), 0.0f, SCREEN.y));
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

  std::vector<Rect2> out;
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    const float top = cuts[i], bottom = cuts[i + 1];
    if (bottom <= top) continue;
    std::vector<std::pair<float, float>> spans;
    for (const Rect2& h : live)
      if (h.y <= top && h.bottom() >= bottom && h.right() > 0 && h.x < SCREEN.x)
        spans.emplace_back(std::max(0.0f, h.x), std::min(SCREEN.x, h.right()));
    std::sort(spans.begin(), spans.end());
    float x = 0;
    for (const auto& [left, right] : spans) {
      if (left > x) out.push_back({x, top, left - x, bottom - top});
      // max keeps x from moving back when a hole lies inside the one before it: spans 10 to 100
      // and 20 to 50 leave x at 100, so the first hole is not shaded.
      x = std::max(x, right);
    }
    if (x < SCREEN.x) out.push_back({x, top, SCREEN.x - x, bottom - top});
  }
  return out;
}

Veil::Veil() : Control("GuideVeil") {
  set_size(SCREEN);
  set_mouse_filter(MouseFilter::ignore);
}

void Veil::on_draw(Canvas& canvas) {
  // The rectangles must not overlap: SHADE is translucent, and a spot painted twice would come out
  // darker.
  for (const Rect2& r : shade_rects(holes)) canvas.rect(r, shade);
}

Mark::Mark(std::string kind) : Control("Mark"), _kind(std::move(kind)) { set_mouse_filter(MouseFilter::ignore); }

// A period of 0 or less stops the ticking, which also keeps on_tick from dividing by zero; the
// beat then stays where it was.
void Mark::set_lively(double period) {
  _period = period;
  _time = 0;
  set_ticking(period > 0);
}

void Mark::on_tick(double seconds) {
  _time += seconds;
  _beat = std::fmod(_time / _period, 1.0);
}

void Mark::on_draw(Canvas& canvas) {
  const float beat = static_cast<float>(_beat);
  // The sine swings between 0 and 1 and joins smoothly where the beat wraps. A mark that is not
  // lively keeps beat 0 unless set_beat changes it, and so shows the middle pulse of 0.5.
  const float pulse = std::sin(beat * 2 * std::numbers::pi_v<float>) * 0.5f + 0.5f;
  const Rect2 box({}, size());
  const Color lit = CORE.lerp(HOT, pulse).with_alpha(1);
  if (_kind == "act") {
    // This ring runs outward from 5 to 15 pixels while it fades. The three borders below it touch
    // without overlapping: they cover 4 to 5, 1 to 4 and 0 to 1 pixels outside the target.
    _border(canvas, box.grown(std::round(5 + beat * 10)), 2, CORE.with_alpha((1 - beat) * 0.85f));
    _border(canvas, box.grown(5), 1, RIM);
    _border(canvas, box.grown(4), 3, lit);
    _border(canvas, box.grown(1), 1, RIM);
  } else if (_kind == "next") {
    _border(canvas, box.grown(4), 1, RIM);
    _border(canvas, box.grown(3), 2, CORE.with_alpha(0.55f + 0.45f * pulse));
    _border(canvas, box.grown(1), 1, RIM);
  } else {
    const float out = std::round(reach + pulse * 2);
    _brackets(canvas, box.grown(out + 1), 11, 4, RIM);
    _brackets(canvas, box.grown(out), 9, 2, lit);
  }
}

Veil* veil(Node& parent, const std::vector<Rect2>& holes) {
  Veil* v = parent.make_child<Veil>();
  v->holes = holes;
  return v;
}

Mark* mark(Node& parent, const Rect2& rect, std::string_view kind, bool lively) {
  Mark* m = parent.make_child<Mark>(std::string(kind));
  m->set_rect(rect);
  m->set_tag("guide", std::string(kind));
  if (kind == "act") {
    m->set_z_index(ABOVE_MENUS);
    m->set_z_relative(false);
  }
  if (lively) m->set_lively(kind == "act" ? ACT_PERIOD : CALM_PERIOD);
  return m;
}

Mark* picked(Node& parent, const Rect2& rect, bool lively, std::string_view node_name) {
  Mark* m = mark(parent, rect, "look", lively);
  // Set after mark, which leaves reach at 2 and tags the node with its kind; both are replaced
  // here.
  m->reach = 0;
  m->set_name(std::string(node_name));
  m->set_tag("guide", "picked");
  return m;
}

bool arrow_above(const Rect2& rect) { return rect.y - 5 >= ARROW_ROOM; }

std::string side_of_line(const Rect2& rect) {
  // 62 is the plate width reckoned with here, whatever the word. The additions come to 108, so a
  // target ending at 532 or further left gets "right".
  return rect.right() + TIP_GAP + ARROW.y + WORD_GAP + 62 <= SCREEN.x ? "right" : "left";
}

std::string stands(const Rect2& rect, std::string_view side) {
  // A side from SIDES comes back unchanged, so the functions below can pass on a settled side.
  // Other text counts as no choice: the empty answer of clear_side becomes over or under by the
  // room above alone.
  if (_is_side(side)) return std::string(side);
  return arrow_above(rect) ? "over" : "under";
}

Vec2 arrow_tip(const Rect2& rect, std::string_view side) {
  const std::string used = stands(rect, side);
  const float mid_x = std::round(rect.x + rect.w / 2), mid_y = std::round(rect.y + rect.h / 2);
  if (used == "right") return {rect.right() + TIP_GAP, mid_y};
  if (used == "left") return {rect.x - TIP_GAP, mid_y};
  if (used == "under") return {mid_x, rect.bottom() + TIP_GAP};
  return {mid_x, rect.y - TIP_GAP};
}

Rect2 word_rect(const Rect2& rect, std::string_view word, std::string_view side) {
  const std::string used = stands(rect, side);
  const Vec2 tip = arrow_tip(rect, used);
  const float width = static_cast<float>(UiKit::text_width(GameText::display(word)) + 12);
  if (used == "right") return {tip.x + ARROW.y + WORD_GAP, tip.y - 8, width, WORD_HEIGHT};
  if (used == "left") return {tip.x - ARROW.y - WORD_GAP - width, tip.y - 8, width, WORD_HEIGHT};
  const float top = used == "over" ? tip.y - WORD_LIFT : tip.y + WORD_DROP;
  float left = tip.x + WORD_SHIFT;
  // A plate 60 wide at a tip of x = 600 would reach 672, past the limit of 638, so it goes left of
  // the tip and takes 528 to 588.
  if (left + width > SCREEN.x - 2) left = tip.x - WORD_SHIFT - width;
  return {std::round(left), std::round(top), width, WORD_HEIGHT};
}

Rect2 arrow_area(const Rect2& rect, std::string_view word, std::string_view side) {
  const std::string used = stands(rect, side);
  const Vec2 tip = arrow_tip(rect, used);
  const float breadth = ARROW.x, length = ARROW.y;
  Rect2 own;
  if (used == "right")
    own = {tip.x, tip.y - breadth / 2, length, breadth};
  else if (used == "left")
    own = {tip.x - length, tip.y - breadth / 2, length, breadth};
  else if (used == "under")
    own = {tip.x - breadth / 2, tip.y, breadth, length};
  else
    own = {tip.x - breadth / 2, tip.y - length, breadth, length};
  return word.empty() ? own : _union(own, word_rect(rect, word, used));
}

std::string clear_side(const Rect2& rect, std::string_view word, const std::vector<Rect2>& others) {
  const Rect2 screen({}, SCREEN);
  for (std::string_view side : SIDES) {
    const Rect2 area = arrow_area(rect, word, side);
    // SIDES is in order of preference. The area includes the word plate, so a long word can rule
    // out a side where the arrow alone would fit.
    if (!screen.encloses(area)) continue;
    const bool meets = std::any_of(others.begin(), others.end(),
                                   [&](const Rect2& o) { return area.intersects(o.grown(CLEAR_GROWTH)); });
    if (!meets) return std::string(side);
  }
  return "";
}

void arrow(Node& parent, const Rect2& rect, std::string_view word, bool lively, std::string_view side) {
  const std::string used = stands(rect, side);
  // Without a strip the word plate is still made. The unturned strip points down, as needed over a
  // target; the other sides turn or flip it.
  if (SpriteStrip* strip = Fx::spawn(parent, "guide_arrow", arrow_tip(rect, used))) {
    strip->set_name("GuideArrow");
    strip->set_z_index(ABOVE_MENUS);
    strip->set_z_relative(false);
    // Turned about the centre of the tip pixel, so the point stays where it is.
    strip->set_pivot({0.5f, 0.5f});
    if (used == "right") strip->set_rotation(std::numbers::pi_v<float> / 2);
    if (used == "left") strip->set_rotation(-std::numbers::pi_v<float> / 2);
    if (used == "under") {
      strip->set_flip_v(true);
      // Mirrored about the tip pixel's row, which stays on the point.
      strip->set_offset({strip->offset().x, 1 - strip->offset().y});
    }
    if (!lively) {
      strip->stop();
      strip->set_frame(0);
    }
  }
  if (word.empty()) return;
  Panel* plate = UiKit::panel(parent, word_rect(rect, word, used), RIM, CORE);
  plate->set_name("GuideWord");
  plate->set_z_index(ABOVE_MENUS);
  plate->set_z_relative(false);
  plate->set_tag("guide_word", std::string(word));
  UiKit::shown_label(*plate, Rect2({}, plate->size()), std::string(word), WORD_INK, HAlign::center, VAlign::center);
}

Vec2 panel_size(std::string_view words, std::string_view form) {
  const Form& f = _form(form);
  const std::string lines_text = UiKit::wrap(words, f.text_width);
  int lines = 1 + static_cast<int>(std::count(lines_text.begin(), lines_text.end(), '\n'));
  if (GameText::is_english()) lines = std::min(lines, ENGLISH_LINES);
  const float body = static_cast<float>(lines * UiKit::LINE_HEIGHT + 9);
  float height;
  if (f.name == "narrow")
    height = 82 + body;
  else if (f.name == "mid")
    height = std::max(62.0f, 38 + body);
  else
    height = std::max(62.0f, 30 + body);
  return {static_cast<float>(f.width), height};
}

PanelPlacement place(Vec2 size, const std::vector<Rect2>& keep, const std::vector<Rect2>& rather, Vec2 near) {
  // This middle position at infinite cost is the answer when the panel and its margin of GRID do
  // not fit, as the loops then make no pass.
  PanelPlacement best{{std::round((SCREEN.x - size.x) / 2), std::round((SCREEN.y - size.y) / 2)},
                      std::numeric_limits<double>::infinity()};
  const Vec2 middle = SCREEN / 2;
  for (float y = GRID; y <= SCREEN.y - size.y - GRID; y += GRID) {
    for (float x = GRID; x <= SCREEN.x - size.x - GRID; x += GRID) {
      const Rect2 spot({x, y}, size);
      const Vec2 centre = spot.center();
      double cost = (centre - middle).length() + NEAR_WEIGHT * (centre - near).length();
      const Rect2 grown = spot.grown(KEEP_GROWTH);
      // Kept rectangles are measured against the panel grown by 3, those of `rather` against the
      // panel itself. An overlap of 5 × 4 adds 100000 + 200, which far outweighs distances on the
      // screen, while 100 × 50 over a `rather` rectangle adds just 100.
      for (const Rect2& k : keep)
        if (const double a = _area(grown, k); a > 0) cost += BLOCKED + KEEP_WEIGHT * a;
      for (const Rect2& r : rather) cost += RATHER_WEIGHT * _area(spot, r);
      // Strictly less, so between equal costs the topmost spot, then the leftmost, stays.
      if (cost < best.cost) best = {{x, y}, cost};
    }
  }
  return best;
}

}  // namespace Guide
