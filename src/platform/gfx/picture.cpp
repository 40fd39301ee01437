/*
 * Draws a texture or its region stretched over the control, and nothing when the size is empty.
 */
#include "platform/gfx/picture.h"

Picture::Picture(std::string name, TextureHandle texture) : Control(std::move(name)), _texture(std::move(texture)) {
  set_mouse_filter(MouseFilter::ignore);
}

void Picture::on_draw(Canvas& canvas) {
  if (!_texture || size().x <= 0 || size().y <= 0) return;
  canvas.texture(_texture, Rect2({}, size()), _region, WHITE, _flip_h, _flip_v);
}
