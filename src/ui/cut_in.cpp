/*
 * Plays a short timed overlay whose whole picture is computed from one clock. The static entry
 * points fill in a CutIn and hand it to the parent; on entering the tree it loads pictures, font
 * and streaks from those fields, so they must be set before that. Ticks advance _clock by real
 * time times pace, and drawing derives every position and opacity from _clock through _ease. Side
 * 0 acts from the left and side 1 mirrors it from the right.
 */
#include "ui/cut_in.h"

#include <algorithm>
#include <cmath>

#include "i18n/game_text.h"
#include "platform/base/rng.h"
#include "platform/base/text_util.h"
#include "ui/game_plates.h"
#include "ui/ui_kit.h"
#include "ui/widgets.h"

namespace {

constexpr float W = 640, H = 360;
constexpr Color CAPTION_INK = UiKit::rgb(0x1a1416);
constexpr Color CAPTION = UiKit::rgb(0xffe08a);

// The part of a picture's rectangle inside `clip`, with the matching part of the picture.
void _clipped(Canvas& canvas, const TextureHandle& picture, const Rect2& dest, const Rect2& clip, const Color& tint) {
  // An empty dest must leave here, since its width and height are divisors below.
  if (!picture || dest.empty()) return;
  const Rect2 shown = dest.intersection(clip);
  if (shown.empty()) return;
  // Picture pixels per screen pixel. A picture 96 wide in a dest 192 wide gives kx 0.5, so cutting
  // 10 screen pixels off the left skips 5 picture pixels.
  const float kx = picture->size().x / dest.w, ky = picture->size().y / dest.h;
  const Rect2 source{(shown.x - dest.x) * kx, (shown.y - dest.y) * ky, shown.w * kx, shown.h * ky};
  canvas.texture(picture, shown, source, tint);
}

// Unlike std::fmod the result stays in 0 to m for a negative x: -10 with m 700 gives 690. Streaks
// running left for side 1 depend on that.
float _floored_mod(float x, float m) { return x - m * std::floor(x / m); }

}  // namespace

CutIn::CutIn() : Control("CutIn") {}

// Converts the clock's length to real seconds: pace 2 turns 1.65 into 0.825. A zero or negative
// speed becomes 0.1, which avoids a division by zero and caps the length at 16.5 s. The parent
// owns the cut-in afterwards, so its pace has to be read before the move.
double CutIn::_add(Node& parent, std::unique_ptr<CutIn> cut, int whose, double speed) {
  cut->side = whose;
  cut->pace = std::max(0.1, speed);
  const double length = SECONDS / cut->pace;
  parent.add_child(std::move(cut));
  return length;
}

double CutIn::play_team(Node& parent, const std::vector<std::string>& heroes, const std::vector<std::string>& kinds,
                        std::string_view move, std::string_view names, int whose, double speed) {
  auto cut = std::make_unique<CutIn>();
  cut->hero_id = heroes.empty() ? "" : heroes.front();
  cut->element = kinds.empty() ? "" : kinds.front();
  // The lead is already in hero_id and element, so partners start at index 1. A list of kinds that
  // is too short leaves the partner's element empty, and the drawing then uses the band's colour.
  for (size_t i = 1; i < heroes.size(); ++i) cut->team.emplace_back(heroes[i], i < kinds.size() ? kinds[i] : "");
  cut->style = Style::COMBINED;
  cut->title = std::string(move);
  cut->who = std::string(names);
  return _add(parent, std::move(cut), whose, speed);
}

double CutIn::play_style(Node& parent, std::string_view hero, std::string_view move, std::string_view hero_name,
                         int whose, double speed, Style presentation, std::string_view kind_of,
                         std::string_view caption) {
  auto cut = std::make_unique<CutIn>();
  cut->hero_id = std::string(hero);
  cut->element = std::string(kind_of);
  cut->title = std::string(move);
  cut->who = std::string(hero_name);
  cut->style = presentation;
  cut->custom_caption = std::string(caption);
  return _add(parent, std::move(cut), whose, speed);
}

double CutIn::play(Node& parent, std::string_view hero, std::string_view move, std::string_view hero_name, int whose,
                   double speed, std::string_view what, std::string_view kind_of) {
  Style style = Style::OTHER;
  if (what == "绝技")
    style = Style::ULTIMATE;
  else if (what == "合击")
    style = Style::COMBINED;
  else if (what == "主帅出马")
    style = Style::COMMANDER;
  else if (what == "代战出马")
    style = Style::SUBSTITUTE;
  // The word itself is passed on only for OTHER; the named styles get theirs from kind_word().
  return play_style(parent, hero, move, hero_name, whose, speed, style, kind_of, style == Style::OTHER ? what : "");
}

// Clamping to BAR means that bars still closing give the same rectangle as closed ones: stage(0,
// 360) is y 74, height 212. Pictures are therefore cut at the bars' final edges from the first
// frame.
Rect2 CutIn::stage(float top, float bottom) {
  const float upper = std::max(top, BAR) + 2;
  return {0, upper, W, std::min(bottom, H - BAR) - 2 - upper};
}

std::vector<CutIn::Streak> CutIn::streaks_of(std::string_view hero_id) {
  // The seed comes from the id alone. The draws below must keep their number and order, because
  // one more or one moved changes all the values after it.
  Rng rng(fnv1a64(hero_id) + 17);
  std::vector<Streak> out;
  for (int i = 0; i < STREAKS; ++i) {
    Streak s;
    // Between 78 and 282, which lies inside the stage's 74 to 286.
    s.y = static_cast<float>(rng.real_range(78, 282));
    s.x = static_cast<float>(rng.real_range(0, 640));
    s.length = static_cast<float>(rng.real_range(30, 150));
    s.speed = static_cast<float>(rng.real_range(700, 1700));
    s.thick = rng.real() < 0.7 ? 1 : 2;
    s.light = static_cast<float>(rng.real_range(0.25, 0.8));
    out.push_back(s);
  }
  return out;
}

int CutIn::caption_size(std::string_view shown_title) {
  const size_t n = utf8_text::length(shown_title);
  // Up to 5 code points give 36, 6 give 30, more give 24. The width is measured only at that size,
  // and without a font the size is returned unmeasured.
  const int size = n <= 5 ? 36 : n == 6 ? 30 : 24;
  FontHandle font = UiKit::theme().font;
  if (!font || font->width(shown_title, size) <= CAPTION_ROOM) return size;
  // One whole scale down, in multiples of the font's base size, and never below scale 1. The
  // smaller size isn't measured again.
  return std::max(1, Font::scale_for(size) - 1) * Font::BASE_SIZE;
}

int CutIn::first_opaque_row(const TextureHandle& picture) {
  if (!picture) return 0;
  const Image& img = picture->image();
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y).a > 0.5f) return y;
  return 0;
}

std::string CutIn::kind_word() const {
  switch (style) {
    case Style::ULTIMATE:
      return GameText::lookup("G:src/ui/cut_in:25:0", "绝技");
    case Style::COMBINED:
      return GameText::lookup("G:src/ui/cut_in:49:0", "合击");
    case Style::COMMANDER:
      return GameText::lookup("G:src/ui/cut_in:118:0", "主帅出马");
    case Style::SUBSTITUTE:
      return GameText::lookup("G:src/ui/cut_in:119:0", "代战出马");
    case Style::OTHER:
      break;
  }
  // Reached for OTHER only: the caller's caption goes through the translation.
  return GameText::display(custom_caption);
}

void CutIn::on_enter_tree() {
  Control::on_enter_tree();
  set_rect({0, 0, W, H});
  set_mouse_filter(MouseFilter::stop);
  set_ticking(true);
  // Rectangle, mouse filter and ticking are set on every entry, but the pictures and streaks only
  // on the first. Changing hero_id or team after that doesn't reload them.
  if (_loaded) return;
  _loaded = true;
  if (!hero_id.empty()) {
    // Loaded for every style, as the fallback when no full figure can be drawn.
    _portrait = UiKit::portrait(hero_id);
    if (style == Style::ULTIMATE) _figure = UiKit::figure(hero_id);
  }
  // Lead first, then partners, which fixes their places from the acting side inwards. A hero
  // without a figure is skipped and leaves no gap; if none has one, _joint stays empty and the
  // portrait is drawn.
  if (style == Style::COMBINED) {
    std::vector<std::pair<std::string, std::string>> all;
    all.emplace_back(hero_id, element);
    all.insert(all.end(), team.begin(), team.end());
    for (const auto& [id, kind] : all) {
      if (id.empty()) continue;
      if (TextureHandle pic = UiKit::figure(id)) _joint.push_back({pic, first_opaque_row(pic), kind});
    }
  }
  if (_figure) _head = first_opaque_row(_figure);
  _font = UiKit::theme().font;
  _streaks = streaks_of(hero_id);
}

void CutIn::on_tick(double seconds) {
  _clock += seconds * pace;
  if (_clock >= SECONDS) {
    set_ticking(false);
    queue_free();
  }
}

// Cubic ease-out: 0 until clock a, 1 from clock b, fast at first and slow at the end. For 0.1 to
// 0.42 at clock 0.26, p is 0.5 and the result 0.875. The floor of 0.001 keeps b equal to a from
// dividing by zero.
double CutIn::_ease(double a, double b) const {
  const double p = std::clamp((_clock - a) / std::max(0.001, b - a), 0.0, 1.0);
  return 1 - std::pow(1 - p, 3);
}

void CutIn::on_draw(Canvas& canvas) {
  // Rises to 1 by 0.16, holds, and returns to 0 between 1.45 and 1.65. That end must match
  // SECONDS, or the overlay would vanish while still partly open.
  const auto open = static_cast<float>(_ease(0, 0.16) * (1 - _ease(1.45, 1.65)));
  const float way = side == 0 ? 1.0f : -1.0f;
  Color deep = side == 0 ? UiKit::rgb(0x12352c) : UiKit::rgb(0x4a1410);
  Color bright = side == 0 ? UiKit::rgb(0x2f8f76) : UiKit::rgb(0xc8402f);
  // An element's colour replaces the side's pair, and the dark tone is then 28% of it.
  if (!element.empty()) {
    bright = UiKit::element_colour(element);
    deep = Color(bright.r * 0.28f, bright.g * 0.28f, bright.b * 0.28f);
  }
  const float top = BAR * open, bottom = H - BAR * open, middle = (top + bottom) / 2;
  const auto clock = static_cast<float>(_clock);

  canvas.rect({0, 0, W, H}, Color(0.02f, 0.02f, 0.03f, 0.72f * open));
  canvas.rect({0, top, W, bottom - top}, deep.with_alpha(0.9f * open));
  // Six strips, each inside the one before, from the full band down to 30% of its height. Their
  // faint layers add up, so the middle glows most.
  for (int i = 0; i < 6; ++i) {
    const float half = (bottom - top) * (0.5f - 0.07f * static_cast<float>(i));
    canvas.rect({0, middle - half, W, 2 * half}, bright.with_alpha(0.09f * open));
  }
  for (const Streak& s : _streaks) {
    // Wrapping over W plus the streak's length lets it leave the window completely before it
    // reappears: a length of 100 runs x from -100 to 640.
    const float x = _floored_mod(s.x + way * s.speed * clock, W + s.length) - s.length;
    // Offsets from the centre row 180 shrink with open, so the streaks fold to the middle as the
    // overlay opens and closes.
    const float y = std::round(middle + (s.y - 180) * open);
    canvas.rect({x, y, s.length, static_cast<float>(s.thick)}, Color(1, 1, 1, s.light * open));
  }
  canvas.rect({0, 0, W, top}, BLACK);
  canvas.rect({0, bottom, W, H - bottom}, BLACK);
  canvas.rect({0, top, W, 2}, UiKit::GOLD.with_alpha(open));
  canvas.rect({0, bottom - 2, W, 2}, UiKit::GOLD.with_alpha(open));

  const auto swell = static_cast<float>(_ease(0.12, 0.5)) * open;
  if (swell > 0) {
    const Rect2 band{0, top, W, bottom - top};
    const float cx = side == 0 ? 150.0f : 490.0f;
    const Color ring = UiKit::lightened(bright, 0.35f).with_alpha(0.07f * swell);
    for (int k = 0; k < 7; ++k) {
      const float r = (40.0f + 22.0f * static_cast<float>(k)) * swell;
      // The bars are already painted, so the rings are cut to the band. The largest has r 172 and
      // reaches 129 from the middle, while the open band reaches only 108.
      const Rect2 shown = Rect2(cx - r, middle - 0.75f * r, 2 * r, 1.5f * r).intersection(band);
      if (!shown.empty()) canvas.rect(shown, ring);
    }
  }
  const Rect2 stage_rect = stage(top, bottom);
  if (open > 0) {
    _draw_pictures(canvas, open, middle, stage_rect, bright);
    _draw_caption(canvas, open, middle);
  }
  // Two triangular peaks, at 0.1 and 1.49; the second is over by 1.63, before the clock ends.
  // Painted last, so it whitens everything at up to 75%.
  const float flash = std::max(1 - std::abs(clock - 0.1f) / 0.1f, 1 - std::abs(clock - 1.49f) / 0.14f);
  if (flash > 0) canvas.rect({0, 0, W, H}, Color(1, 1, 1, 0.75f * flash));
}

// Draws exactly one kind of picture: the joint figures, else the ultimate's single figure, else
// the portrait if there is one.
void CutIn::_draw_pictures(Canvas& canvas, float open, float middle, const Rect2& stage_rect,
                           const Color& bright) const {
  const float way = side == 0 ? 1.0f : -1.0f;
  const auto clock = static_cast<float>(_clock);
  const Color shadow(0, 0, 0, 0.5f * open);
  if (!_joint.empty()) {
    for (size_t n = 0; n < _joint.size(); ++n) {
      const Joint& j = _joint[n];
      const float i = static_cast<float>(n);
      // Each further hero starts 0.07 later than the one before.
      const auto a = static_cast<float>(_ease(0.08 + 0.07 * i, 0.4 + 0.07 * i));
      // Resting places are 104 apart: 12, 116, 220 for side 0 and, mirrored, 436, 332, 228 for
      // side 1. The starts lie 20 pixels outside the window.
      const float rest = side == 0 ? 12 + 104 * i : W - 12 - 192 - 104 * i;
      const float start = side == 0 ? -212.0f : 660.0f;
      const float late = std::max(0.0f, (clock - 0.5f) / static_cast<float>(SECONDS - 0.5));
      const float x = std::round(start + (rest - start) * a + way * 14 * late);
      const Color tint = j.element.empty() ? bright : UiKit::element_colour(j.element);
      const Color ring = UiKit::lightened(tint, 0.3f).with_alpha(0.08f * a * open);
      for (int k = 0; k < 4; ++k) {
        const float r = (30.0f + 18.0f * static_cast<float>(k)) * a;
        const Rect2 shown = Rect2(x + 96 - r, middle - r, 2 * r, 1.6f * r).intersection(stage_rect);
        if (!shown.empty()) canvas.rect(shown, ring);
      }
      // Lifting the picture by its blank rows lines the heads up at y 78. For a picture 224 rows
      // high, drawn at 1.5, a head at row 20 gives y 48, and 48 + 30 is 78.
      const Rect2 dest{x, 78 - 1.5f * static_cast<float>(j.head), 192, 336};
      _clipped(canvas, j.picture, dest.moved({way * 4, 3}), stage_rect, shadow);
      _clipped(canvas, j.picture, dest, stage_rect, Color(1, 1, 1, open));
    }
    return;
  }
  if (style == Style::ULTIMATE && _figure) {
    const auto a = static_cast<float>(_ease(0.1, 0.42));
    const float drift = 22 * std::max(0.0f, (clock - 0.42f) / static_cast<float>(SECONDS - 0.42));
    const float rest = side == 0 ? 30.0f : 354.0f, start = side == 0 ? -276.0f : 660.0f;
    const float x = std::round(start + (rest - start) * a + way * drift);
    // The same head line at twice the size for a picture 224 rows high, hence the factor 2.
    const Rect2 dest{x, 78 - 2.0f * static_cast<float>(_head), 256, 448};
    _clipped(canvas, _figure, dest.moved({way * 5, 4}), stage_rect, shadow);
    _clipped(canvas, _figure, dest, stage_rect, Color(1, 1, 1, open));
    return;
  }
  if (!_portrait) return;
  const auto a = static_cast<float>(_ease(0.1, 0.42));
  const float drift = 26 * std::max(0.0f, (clock - 0.42f) / static_cast<float>(SECONDS - 0.42));
  const float rest = side == 0 ? 36.0f : 412.0f, start = side == 0 ? -212.0f : 660.0f;
  const float x = std::round(start + (rest - start) * a + way * drift);
  const Rect2 dest{x, 80, 192, 192};
  // Here the dark copy keeps the true place and the portrait is shifted off it, the reverse of the
  // figures above.
  _clipped(canvas, _portrait, dest, stage_rect, Color(0, 0, 0, 0.55f * open));
  _clipped(canvas, _portrait, dest.moved({-way * 4, -3}), stage_rect, Color(1, 1, 1, open));
}

void CutIn::_draw_caption(Canvas& canvas, float open, float middle) const {
  const auto w = static_cast<float>(_ease(0.3, 0.55));
  if (w <= 0 || !_font) return;
  const std::string name = GameText::display(title);
  const int size = caption_size(name);
  const auto width = static_cast<float>(_font->width(name, size));
  // Side 0 ends with its right edge at 600, side 1 with its left edge at 40, so the name stands
  // opposite the pictures.
  const float rest = side == 0 ? W - 40 - width : 40.0f;
  const float start = side == 0 ? 660.0f : -width - 20;
  const float x = std::round(start + (rest - start) * w);
  const float baseline = std::round(middle + 0.3f * static_cast<float>(size));
  // canvas.text is given the top of the text, so the ascent is taken off the baseline. This keeps
  // name and lower line at a fixed distance whatever the size.
  canvas.text(_font, {x, baseline - static_cast<float>(_font->ascent(size))}, name, size, CAPTION.with_alpha(open), 6,
              CAPTION_INK.with_alpha(open));
  const std::string line = GameText::format_id("G:src/ui/cut_in:230:0:fmt", "%s · %s", {who, kind_word()});
  const auto line_width = static_cast<float>(_font->width(line, UiKit::FONT_SIZE));
  // Shares the name's outer edge: right edges meet for side 0, left edges for side 1.
  const float lx = side == 0 ? x + width - line_width : x;
  const float line_base = baseline + 20;
  canvas.text(_font, {lx, line_base - static_cast<float>(_font->ascent(UiKit::FONT_SIZE))}, line, UiKit::FONT_SIZE,
              UiKit::TEXT.with_alpha(open), 4, CAPTION_INK.with_alpha(open));
}
