/*
 * Keeps shader parameters as a small list searched by name, and hands a copy of them to the canvas
 * with each recorded rectangle.
 */
#include "platform/gfx/shader_rect.h"

void set_shader_param(ShaderParams& params, std::string_view name, draw::ShaderParam value) {
  for (auto& [key, v] : params)
    if (key == name) {
      v = std::move(value);
      return;
    }
  // New names go last; replacing keeps the position.
  params.emplace_back(std::string(name), std::move(value));
}

const draw::ShaderParam* find_shader_param(const ShaderParams& params, std::string_view name) {
  // The pointer leads into the list, so adding a parameter may invalidate it.
  for (const auto& [key, v] : params)
    if (key == name) return &v;
  return nullptr;
}

void ShaderMaterial::draw_texture(Canvas& canvas, const TextureHandle& texture, const Rect2& dest,
                                  std::optional<Rect2> source) const {
  if (!shader || !texture) return;
  // Working on a copy keeps this draw's texture and region out of the material.
  ShaderParams p = params;
  Rect2 region = source.value_or(Rect2({}, texture->size()));
  set_shader_param(p, "node_texture", texture);
  // Color serves here as four plain floats.
  set_shader_param(p, "node_region", Color(region.x, region.y, region.w, region.h));
  canvas.shader_rect(shader, dest, std::move(p));
}

ShaderRect::ShaderRect(ShaderHandle shader, std::string name) : Control(std::move(name)), _shader(std::move(shader)) {
  set_mouse_filter(MouseFilter::ignore);
}

void ShaderRect::on_draw(Canvas& canvas) {
  if (_shader) canvas.shader_rect(_shader, Rect2({}, size()), _params);
}
