/*
 * Draws its colour over its whole size, recording nothing when empty or fully transparent.
 */
#include "platform/gfx/color_rect.h"

ColorRect::ColorRect(std::string name, Color color) : Control(std::move(name)), _color(color) {
  set_mouse_filter(MouseFilter::ignore);
}

void ColorRect::on_draw(Canvas& canvas) {
  if (size().x > 0 && size().y > 0 && _color.a > 0) canvas.rect(Rect2({}, size()), _color);
}
