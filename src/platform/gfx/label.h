// Labels: text drawn in one font and colour, line by line ('\n' breaks lines), aligned within
// the label's rectangle, optionally outlined and clipped to it. The label draws what it is
// given; wording and wrapping are the caller's. Text is measured with the font (no display
// needed); without any font a fixed-pitch estimate stands in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/control.h"

enum class HAlign : uint8_t { left, center, right };
enum class VAlign : uint8_t { top, center, bottom };

// The width of the widest line of a text at a size. Without a font: half the size for a
// character below U+0800 and the whole size for a wider one.
float text_width(const FontHandle& font, std::string_view text, int size);
// The font that text is drawn with when a control names none: the theme's, else the game font.
FontHandle default_font();

class Label : public Control {
 public:
  explicit Label(std::string name = {}, std::string text = {});

  const std::string& text() const { return _text; }
  void set_text(std::string text);
  const FontHandle& font() const { return _font; }
  void set_font(FontHandle font) { _font = std::move(font); }
  int font_size() const { return _size > 0 ? _size : theme().font_size; }
  void set_font_size(int size) { _size = size; }
  Color font_color() const { return _color; }
  void set_font_color(Color c) { _color = c; }
  int outline() const { return _outline; }
  Color outline_color() const { return _outline_color; }
  void set_outline(int pixels, Color color) {
    _outline = pixels;
    _outline_color = color;
  }
  HAlign h_align() const { return _h; }
  void set_h_align(HAlign a) { _h = a; }
  VAlign v_align() const { return _v; }
  void set_v_align(VAlign a) { _v = a; }
  bool clip_text() const { return _clip_text; }
  void set_clip_text(bool on) { _clip_text = on; }
  // Pixels from one line's top to the next; by default the theme's, scaled with the size.
  float line_height() const;
  void set_line_height(float pixels) { _line_height = pixels; }

  int line_count() const { return static_cast<int>(_lines.size()); }
  const std::vector<std::string>& lines() const { return _lines; }
  // Width of the widest line.
  float text_width() const;

 protected:
  void on_draw(Canvas& canvas) override;
  Vec2 content_minimum_size() const override;

 private:
  FontHandle _draw_font() const { return _font ? _font : default_font(); }

  std::string _text;
  std::vector<std::string> _lines;
  FontHandle _font;
  int _size = 0;
  Color _color = theme().font_color;
  int _outline = 0;
  Color _outline_color = BLACK;
  HAlign _h = HAlign::left;
  VAlign _v = VAlign::top;
  bool _clip_text = false;
  float _line_height = 0;
};
