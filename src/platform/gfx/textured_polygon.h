// Textured polygons: a control that draws one simple polygon filled with a picture, its points in
// the control's own coordinates and its texture coordinates in picture pixels. It moves, turns
// and scales about its position like any control (pivot, rotation, scale) and is tinted by its
// self-modulate. Without a picture, or with fewer than three points or a texture coordinate
// missing for a point, it draws nothing. It lets the pointer through.
#pragma once

#include <vector>

#include "platform/gfx/control.h"
#include "platform/gfx/texture.h"

class TexturedPolygon : public Control {
 public:
  explicit TexturedPolygon(std::string name = {});
  TexturedPolygon(TextureHandle texture, std::vector<Vec2> points, std::vector<Vec2> uvs, std::string name = {});

  const TextureHandle& texture() const { return _texture; }
  void set_texture(TextureHandle texture) { _texture = std::move(texture); }
  const std::vector<Vec2>& points() const { return _points; }
  // One per point, in picture pixels.
  const std::vector<Vec2>& uvs() const { return _uvs; }

 protected:
  void on_draw(Canvas& canvas) override;

 private:
  TextureHandle _texture;
  std::vector<Vec2> _points, _uvs;
};
