/*
 * Splits text into lines when it is set, then measures and draws from those lines. Size
 * calculation and drawing use the same font, size and line height lookups, so the space asked for
 * matches what is drawn. Font, size and line height fall back to the theme at each call when
 * unset.
 */
#include "platform/gfx/label.h"

#include <algorithm>
#include <cmath>

#include "platform/base/text_util.h"
#include "platform/gfx/font.h"

float text_width(const FontHandle& font, std::string_view text, int size) {
  if (font) return static_cast<float>(font->width(text, size));
  float widest = 0, line = 0;
  // At size 16, "ab" over "c" measures 16 and 8, so the result is 16.
  for (char32_t cp : utf8_text::decode(text)) {
    if (cp == U'\n') {
      widest = std::max(widest, line);
      line = 0;
      continue;
    }
    line += cp < 0x800 ? static_cast<float>(size) / 2 : static_cast<float>(size);
  }
  // The last line has no line break after it, so it is compared here.
  return std::max(widest, line);
}

FontHandle default_font() { return theme().font ? theme().font : Font::game_font(); }

Label::Label(std::string name, std::string text) : Control(std::move(name)) {
  set_mouse_filter(MouseFilter::ignore);
  set_text(std::move(text));
}

void Label::set_text(std::string text) {
  if (text == _text) return;
  _text = std::move(text);
  // Empty text gives no lines at all, so it takes no space.
  _lines = _text.empty() ? std::vector<std::string>{} : split_lines(_text);
}

float Label::line_height() const {
  if (_line_height > 0) return _line_height;
  const Theme& t = theme();
  // A theme with line height 20 at size 10 gives 30 for a label of size 15.
  return t.line_height * static_cast<float>(font_size()) / static_cast<float>(std::max(1, t.font_size));
}

// The `::` is needed because the method hides the free function of the same name.
float Label::text_width() const { return ::text_width(_draw_font(), _text, font_size()); }

Vec2 Label::content_minimum_size() const {
  if (_lines.empty()) return {};
  float h = line_height() * static_cast<float>(_lines.size());
  // A clipped label asks for no width, so a layout may make it narrower than its text.
  return {_clip_text ? 0.0f : std::ceil(text_width()), h};
}

void Label::on_draw(Canvas& canvas) {
  if (_lines.empty()) return;
  if (_clip_text) canvas.clip_to(Rect2({}, size()));
  FontHandle font = _draw_font();
  int fs = font_size();
  float lh = line_height();
  float total = lh * static_cast<float>(_lines.size());
  float y = 0;
  // Rounding keeps centred text on whole pixels. Text taller than the label gets a negative start
  // and sticks out at both ends.
  if (_v == VAlign::center) y = std::round((size().y - total) / 2);
  if (_v == VAlign::bottom) y = size().y - total;
  for (const std::string& line : _lines) {
    float x = 0;
    if (_h != HAlign::left) {
      float w = ::text_width(font, line, fs);
      x = _h == HAlign::center ? std::round((size().x - w) / 2) : size().x - w;
    }
    canvas.text(font, {x, y}, line, fs, _color, _outline, _outline_color);
    y += lh;
  }
}
