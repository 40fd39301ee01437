// Buttons: a control with a caption and a style per state (normal, hover, pressed, disabled,
// focus) and a font colour per state. A left press arms the button and its left release over
// the button fires `pressed`; a press can also be sent by code. Buttons take no keyboard focus
// unless their focus mode asks for it; a focused button fires on Enter or Space.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/gfx/label.h"
#include "platform/gfx/panel.h"

enum class ButtonState : uint8_t { normal, hover, pressed, disabled, focus };

class Button : public Control {
 public:
  explicit Button(std::string name = {}, std::string text = {});

  const std::string& text() const { return _text; }
  void set_text(std::string text) { _text = std::move(text); }
  const FontHandle& font() const { return _font; }
  void set_font(FontHandle font) { _font = std::move(font); }
  int font_size() const { return _size > 0 ? _size : theme().font_size; }
  void set_font_size(int size) { _size = size; }
  HAlign h_align() const { return _h; }
  void set_h_align(HAlign a) { _h = a; }
  bool clip_text() const { return _clip_text; }
  void set_clip_text(bool on) { _clip_text = on; }

  // A state without a style of its own draws the normal one.
  void set_style(ButtonState state, StyleHandle style) { _styles[_i(state)] = std::move(style); }
  const StyleHandle& style(ButtonState state) const;
  // A state without a colour of its own uses the normal one; disabled falls back to the theme's.
  void set_font_color(ButtonState state, Color color) { _colors[_i(state)] = color; }
  Color font_color(ButtonState state) const;

  bool disabled() const { return _disabled; }
  void set_disabled(bool on);
  // The state the button is drawn in now.
  ButtonState draw_state() const;
  bool is_held_down() const { return _down; }

  // Fires `pressed` as a click would, unless disabled; answers whether it fired.
  bool press();

  Signal<> pressed;
  Signal<> button_down;
  Signal<> button_up;

 protected:
  void on_draw(Canvas& canvas) override;
  void on_gui_input(InputEvent& event) override;
  Vec2 content_minimum_size() const override;

 private:
  static size_t _i(ButtonState s) { return static_cast<size_t>(s); }
  FontHandle _draw_font() const { return _font ? _font : default_font(); }

  std::string _text;
  FontHandle _font;
  int _size = 0;
  HAlign _h = HAlign::center;
  bool _clip_text = false;
  bool _disabled = false;
  bool _down = false;
  std::array<StyleHandle, 5> _styles;
  std::array<std::optional<Color>, 5> _colors;
};
