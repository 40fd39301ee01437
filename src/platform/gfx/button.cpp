/*
 * Turns mouse and key events into the button's signals and draws the caption over the style of the
 * current state. `_down` links the two halves of a click: a left press sets it, and the release or
 * disabling clears it. Drawing derives its state afresh from `_disabled`, `_down` and hover.
 */
#include "platform/gfx/button.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/font.h"

Button::Button(std::string name, std::string text) : Control(std::move(name)), _text(std::move(text)) {
  set_mouse_filter(MouseFilter::stop);
}

// The answer may still be a null handle when the normal style is unset too, so callers test it.
const StyleHandle& Button::style(ButtonState state) const {
  const StyleHandle& s = _styles[_i(state)];
  return s ? s : _styles[_i(ButtonState::normal)];
}

Color Button::font_color(ButtonState state) const {
  if (auto& c = _colors[_i(state)]) return *c;
  // Disabled takes the theme's colour before the button's own normal one is considered.
  if (state == ButtonState::disabled) return theme().disabled_font_color;
  if (auto& c = _colors[_i(ButtonState::normal)]) return *c;
  return theme().font_color;
}

void Button::set_disabled(bool on) {
  _disabled = on;
  // Disarms without `button_up`; the release that follows then fires nothing.
  if (on) _down = false;
}

ButtonState Button::draw_state() const {
  if (_disabled) return ButtonState::disabled;
  // An armed button with the pointer dragged off it is drawn as normal, matching a release there,
  // which does not fire.
  if (_down && is_hovered()) return ButtonState::pressed;
  if (is_hovered()) return ButtonState::hover;
  return ButtonState::normal;
}

bool Button::press() {
  if (_disabled) return false;
  pressed.emit();
  return true;
}

void Button::on_gui_input(InputEvent& event) {
  if (event.kind == InputKind::mouse_button && event.button == MouseButton::left) {
    if (event.pressed) {
      if (!_disabled) {
        _down = true;
        button_down.emit();
      }
    } else if (_down) {
      _down = false;
      button_up.emit();
      // Tested after `button_up`, since a listener may have disabled the button by then.
      if (!_disabled && has_point(event.position)) pressed.emit();
    }
    event.accept();
    return;
  }
  // Echoes are skipped so that a held key fires once.
  if (event.kind == InputKind::key && has_focus() && event.pressed && !event.echo &&
      (event.key == Key::enter || event.key == Key::keypad_enter || event.key == Key::space)) {
    press();
    event.accept();
  }
}

Vec2 Button::content_minimum_size() const {
  const StyleHandle& s = style(ButtonState::normal);
  Margins m = s ? s->content : Margins{};
  FontHandle f = _draw_font();
  // Clipped text asks for no width, so such a button may be narrower than its caption.
  float w = _clip_text || _text.empty() ? 0 : std::ceil(::text_width(f, _text, font_size()));
  float h = _text.empty() ? 0 : static_cast<float>(f ? f->line_height(font_size()) : font_size());
  return {w + m.left + m.right, h + m.top + m.bottom};
}

void Button::on_draw(Canvas& canvas) {
  ButtonState state = draw_state();
  Rect2 box({}, size());
  if (const StyleHandle& s = style(state)) s->draw(canvas, box);
  // Focus is drawn over the state's style, not in place of it.
  if (has_focus() && _styles[_i(ButtonState::focus)]) _styles[_i(ButtonState::focus)]->draw(canvas, box);
  if (_text.empty()) return;

  const StyleHandle& s = style(state);
  Margins m = s ? s->content : Margins{};
  Rect2 area(m.left, m.top, size().x - m.left - m.right, size().y - m.top - m.bottom);
  if (_clip_text) canvas.clip_to(area);
  FontHandle font = _draw_font();
  int fs = font_size();
  float w = ::text_width(font, _text, fs);
  float h = static_cast<float>(font ? font->line_height(fs) : fs);
  float x = area.x;
  // Rounded to whole units: a 41 wide text in a 100 wide area starts 30 in, not 29.5.
  if (_h == HAlign::center) x = area.x + std::round((area.w - w) / 2);
  if (_h == HAlign::right) x = area.right() - w;
  float y = area.y + std::round((area.h - h) / 2);
  ButtonState colour_state = state;
  // Focus only changes the colour of the normal state; hover and pressed keep theirs.
  if (state == ButtonState::normal && has_focus()) colour_state = ButtonState::focus;
  canvas.text(font, {x, y}, _text, fs, font_color(colour_state));
}
