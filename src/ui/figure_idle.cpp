/*
 * Makes a still figure breathe, lean, blink and glint by redrawing rows of one picture at shifted
 * places. A JSON record becomes an IdleSpec, the spec and a time become a small whole-pixel pose,
 * and row_map turns the pose into a source row and a shift for each screen row. _lay_out must run
 * after every change of rise or lean, because drawing and placed() both read the rows it stores.
 */
#include "ui/figure_idle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/content/content.h"
#include "ui/ui_kit.h"
#include "ui/widgets.h"

namespace {

// Stays in 0 to 1 for negative input too: -0.25 gives 0.75. The blink feeds it a sine, which can
// be negative.
double _fract(double x) { return x - std::floor(x); }

// [x, y, w, h] entries of a list; malformed ones are skipped.
std::vector<Rect2> _rects(const Json& list) {
  std::vector<Rect2> out;
  if (!list.is_array()) return out;
  for (const Json& e : list) {
    // One bad entry is dropped alone and the rest are kept; numbers after the fourth are ignored.
    if (!e.is_array() || e.size() < 4 || !std::all_of(e.begin(), e.begin() + 4, json::is_number)) continue;
    out.emplace_back(static_cast<float>(json::as_num(e[0])), static_cast<float>(json::as_num(e[1])),
                     static_cast<float>(json::as_num(e[2])), static_cast<float>(json::as_num(e[3])));
  }
  return out;
}

std::vector<Vec2> _points(const Json& list) {
  std::vector<Vec2> out;
  if (!list.is_array()) return out;
  for (const Json& e : list) {
    if (!e.is_array() || e.size() < 2 || !json::is_number(e[0]) || !json::is_number(e[1])) continue;
    out.emplace_back(static_cast<float>(json::as_num(e[0])), static_cast<float>(json::as_num(e[1])));
  }
  return out;
}

int _int(const Json& rec, std::string_view key, int def) {
  // Clamped while still 64 bits wide, so a huge number in the data can't overflow the int.
  return static_cast<int>(std::clamp<int64_t>(json::integer(rec, key, def), -100000, 100000));
}

}  // namespace

// Any object counts as present, even an empty one, which then breathes with the defaults. Anything
// else leaves present false, and stand() shows a plain picture.
IdleSpec FigureIdle::spec_from(const Json& rec) {
  IdleSpec s;
  if (!rec.is_object()) return s;
  s.present = true;
  s.breath = json::num(rec, "breath", 3.6);
  s.rise = _int(rec, "rise", 1);
  s.sway = json::num(rec, "sway", 6.0);
  s.lean = _int(rec, "lean", 0);
  s.top = _int(rec, "top", 0);
  s.chest = _int(rec, "chest", 0);
  s.hip = _int(rec, "hip", 0);
  if (const Json* b = json::find(rec, "blink"); b && b->is_object()) {
    IdleSpec::Blink blink;
    blink.every = json::num(*b, "every", 4.0);
    blink.shut = json::num(*b, "shut", 0.12);
    blink.cells = _rects(json::arr(*b, "cells"));
    blink.lids = _rects(json::arr(*b, "lids"));
    blink.skin = Color::from_hex(json::str(*b, "skin", "ffffff")).value_or(WHITE);
    // Needs skin to be set already, since a lid colour that can't be parsed falls back to it.
    blink.lid = Color::from_hex(json::str(*b, "lid")).value_or(blink.skin);
    s.blink = blink;
  }
  if (const Json* g = json::find(rec, "glint"); g && g->is_object()) {
    IdleSpec::Glint glint;
    glint.path = _points(json::arr(*g, "path"));
    glint.every = json::num(*g, "every", 5.0);
    glint.seconds = json::num(*g, "seconds", 0.5);
    s.glint = glint;
  }
  return s;
}

IdleSpec FigureIdle::spec_of(std::string_view id) {
  const Json& all = Content::idle();
  if (!all.is_object()) return {};
  auto it = all.find(std::string(id));
  return it == all.end() ? IdleSpec{} : spec_from(*it);
}

// Answers null when the id has no figure, so callers must check. The parent owns what is added;
// the pointer returned is only for use.
Control* FigureIdle::stand(Node& parent, const Rect2& rect, std::string_view id, bool still) {
  TextureHandle picture = UiKit::figure(id);
  if (!picture) return nullptr;
  IdleSpec spec = spec_of(id);
  if (still || !spec.present) return UiKit::picture(parent, rect, picture);
  auto figure = std::make_unique<FigureIdle>(std::move(spec), std::move(picture));
  figure->set_rect(rect);
  return parent.add_child(std::move(figure));
}

// Depends on nothing but the spec and t, so the same time gives the same pose. Lower limits on the
// periods keep zero or negative data from dividing by zero.
IdlePose FigureIdle::pose_at(const IdleSpec& s, double t) {
  IdlePose p;
  // Goes 0, 1, 0 over one breath. With breath 3.6 and rise 1, t 1.8 gives b 1 and a rise of one
  // pixel.
  const double b = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * t / std::max(0.5, s.breath));
  p.rise = static_cast<int>(std::round(std::pow(b, 0.8) * s.rise));
  p.lean = static_cast<int>(std::round(std::sin(2 * std::numbers::pi * t / std::max(0.5, s.sway)) * s.lean));
  if (s.blink) {
    const double e = std::max(0.6, s.blink->every);
    const double n = std::floor(t / e);
    // Time is cut into slots of e seconds with one blink each, starting 35% to 75% into the slot
    // by a hash of its number. With every 4 and shut 0.12, slot 0 hashes to 0 and the eyes are
    // shut from 1.4 to 1.52.
    const double start = n * e + e * (0.35 + 0.4 * _fract(std::sin(12.9898 * n) * 43758.5453));
    p.shut = t >= start && t < start + s.blink->shut;
  }
  if (s.glint && !s.glint->path.empty()) {
    const auto n = static_cast<double>(s.glint->path.size());
    const double c = std::max(1.0, s.glint->every);
    // The glint takes the last `seconds` of each cycle. With every 5, seconds 0.5 and 10 points, t
    // 4.75 is 0.25 into it and gives point 5.
    const double into = (t - c * std::floor(t / c)) - (c - s.glint->seconds);
    if (into >= 0) p.place = static_cast<int>(std::min(n - 1, std::trunc(into / std::max(0.05, s.glint->seconds) * n)));
  }
  return p;
}

// For each screen row, finds which picture row to show and how far to push it sideways. With chest
// 40, hip 60 and rise 1, rows 0 to 38 read one row lower, rows 39 to 59 stretch 20 picture rows
// over 21, and rows from 60 stay put, so the feet don't move.
RowMap row_map(const IdleSpec& s, int height, int rise, int lean, int picture_height) {
  RowMap m;
  const int h = std::max(0, height);
  // A negative picture_height means that only the height asked for limits the source rows.
  const int last = std::max(0, (picture_height >= 0 ? std::min(h, picture_height) : h) - 1);
  m.source.resize(static_cast<size_t>(h));
  m.shift.resize(static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    int src = y;
    if (y < s.chest - rise) {
      src = y + rise;
    } else if (y < s.hip) {
      // Real division, floored: the chest's rows stretched over `rise` more rows.
      src = s.chest + static_cast<int>(std::floor(static_cast<double>(y - (s.chest - rise)) * (s.hip - s.chest) /
                                                  std::max(1, s.hip - s.chest + rise)));
    }
    m.source[static_cast<size_t>(y)] = std::clamp(src, 0, last);
    int shift = 0;
    if (y < s.hip) {
      // The full lean at top and above, fading to none at the hip. With top 10, hip 60 and lean 2,
      // row 35 has k 0.5 and shifts by 1.
      const double k = std::clamp(static_cast<double>(s.hip - y) / std::max(1, s.hip - s.top), 0.0, 1.0);
      shift = static_cast<int>(std::round(lean * k));
    }
    m.shift[static_cast<size_t>(y)] = shift;
  }
  return m;
}

FigureIdle::FigureIdle(IdleSpec spec, TextureHandle picture)
    : Control("FigureIdle"), _spec(std::move(spec)), _picture(std::move(picture)) {
  set_mouse_filter(MouseFilter::ignore);
}

void FigureIdle::on_enter_tree() {
  Control::on_enter_tree();
  _pose = pose_at(_clock);
  _lay_out();
  set_ticking(true);
}

void FigureIdle::on_tick(double seconds) {
  _clock += seconds;
  IdlePose now = pose_at(_clock);
  if (now == _pose) return;
  // Blink and glint don't move rows, so a change in them alone needs no new layout.
  const bool moved = now.rise != _pose.rise || now.lean != _pose.lean;
  _pose = now;
  if (moved) _lay_out();
}

void FigureIdle::_lay_out() {
  const int h = static_cast<int>(size().y);
  _rows = row_map(_spec, h, _pose.rise, _pose.lean, _picture ? _picture->height() : 0);
  _runs.clear();
  for (int y = 0; y < h; ++y) {
    const int src = _rows.source[static_cast<size_t>(y)], shift = _rows.shift[static_cast<size_t>(y)];
    if (!_runs.empty()) {
      Run& r = _runs.back();
      // Neighbouring rows join while the source advances by one and the shift is equal, which
      // gives one texture call per run. A repeated source row starts a new run.
      if (r.source + r.count == src && r.shift == shift && r.row + r.count == y) {
        ++r.count;
        continue;
      }
    }
    _runs.push_back({y, src, 1, shift});
  }
}

// Finds the first screen row that shows the point's picture row, so eyes and glint follow the
// breath. A row pushed out of view, such as row 0 at rise 1, returns the point unmoved.
Vec2 FigureIdle::placed(Vec2 point) const {
  const int py = static_cast<int>(std::floor(point.y));
  for (size_t y = 0; y < _rows.source.size(); ++y)
    if (_rows.source[y] == py) return {point.x + static_cast<float>(_rows.shift[y]), static_cast<float>(y)};
  return point;
}

void FigureIdle::on_draw(Canvas& canvas) {
  if (!_picture || _runs.empty()) return;
  const float w = size().x, pw = _picture->size().x;
  for (const Run& r : _runs)
    canvas.texture(_picture,
                   Rect2(static_cast<float>(r.shift), static_cast<float>(r.row), w, static_cast<float>(r.count)),
                   Rect2(0, static_cast<float>(r.source), pw, static_cast<float>(r.count)));
  if (_pose.shut && _spec.blink) {
    for (const Rect2& c : _spec.blink->cells) canvas.rect(Rect2(placed(c.position()), c.size()), _spec.blink->skin);
    // Painted after the cells so that the lids lie on top of the skin.
    for (const Rect2& c : _spec.blink->lids) canvas.rect(Rect2(placed(c.position()), c.size()), _spec.blink->lid);
  }
  if (_pose.place >= 0 && _spec.glint && _pose.place < static_cast<int>(_spec.glint->path.size())) {
    const Vec2 q = placed(_spec.glint->path[static_cast<size_t>(_pose.place)]);
    canvas.rect({q.x - 1, q.y, 3, 1}, WHITE);
    canvas.rect({q.x, q.y - 1, 1, 3}, WHITE);
    // The point before stays as a fainter dot, a short tail; the first point has none.
    if (_pose.place > 0) {
      const Vec2 p = placed(_spec.glint->path[static_cast<size_t>(_pose.place - 1)]);
      canvas.rect({p.x, p.y, 1, 1}, Color(1, 1, 1, 0.7f));
    }
  }
}
