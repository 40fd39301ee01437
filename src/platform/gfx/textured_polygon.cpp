/*
 * Hands its points and texture coordinates to the canvas as one polygon, in white so the picture
 * keeps its own colours. The size check in on_draw guarantees one coordinate per point.
 */
#include "platform/gfx/textured_polygon.h"

TexturedPolygon::TexturedPolygon(std::string name) : Control(std::move(name)) { set_mouse_filter(MouseFilter::ignore); }

TexturedPolygon::TexturedPolygon(TextureHandle texture, std::vector<Vec2> points, std::vector<Vec2> uvs,
                                 std::string name)
    : Control(std::move(name)), _texture(std::move(texture)), _points(std::move(points)), _uvs(std::move(uvs)) {
  set_mouse_filter(MouseFilter::ignore);
}

void TexturedPolygon::on_draw(Canvas& canvas) {
  if (!_texture || _points.size() < 3 || _uvs.size() != _points.size()) return;
  canvas.textured_polygon(_points, _texture, _uvs, WHITE);
}
