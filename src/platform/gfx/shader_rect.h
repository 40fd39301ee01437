// Shader rectangles and shader materials. `ShaderRect` is a click-through control painted by a
// shader program with named parameters (float, int, vec2, colour, texture), kept between frames
// and passed on every draw. `ShaderMaterial` is a shader with its parameters that a textured node
// draws its picture through: the node's texture arrives as `node_texture` (with
// `node_texture_size`) and the part of it shown as `node_region` (x, y, w, h in texture pixels),
// so a shader can sample `texture(node_texture, (node_region.xy + local_pos / rect_size *
// node_region.zw) / node_texture_size)`. A null or failed shader draws nothing.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/canvas.h"
#include "platform/gfx/control.h"
#include "platform/gfx/shader.h"
#include "platform/gfx/texture.h"

using ShaderParams = std::vector<std::pair<std::string, draw::ShaderParam>>;

// Sets or replaces a parameter by name.
void set_shader_param(ShaderParams& params, std::string_view name, draw::ShaderParam value);
// The parameter of that name, or null.
const draw::ShaderParam* find_shader_param(const ShaderParams& params, std::string_view name);

struct ShaderMaterial {
  ShaderHandle shader;
  ShaderParams params;

  void set(std::string_view name, draw::ShaderParam value) { set_shader_param(params, name, std::move(value)); }
  // Records the picture (or a part of it) drawn into `dest` through this material.
  void draw_texture(Canvas& canvas, const TextureHandle& texture, const Rect2& dest,
                    std::optional<Rect2> source = std::nullopt) const;
};

class ShaderRect : public Control {
 public:
  explicit ShaderRect(ShaderHandle shader, std::string name = {});

  const ShaderHandle& shader() const { return _shader; }
  void set_param(std::string_view name, draw::ShaderParam value) { set_shader_param(_params, name, std::move(value)); }
  const draw::ShaderParam* param(std::string_view name) const { return find_shader_param(_params, name); }
  const ShaderParams& params() const { return _params; }

 protected:
  void on_draw(Canvas& canvas) override;

 private:
  ShaderHandle _shader;
  ShaderParams _params;
};
