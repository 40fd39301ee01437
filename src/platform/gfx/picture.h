// Pictures: a texture (or a region of it) stretched over the control's rectangle, drawn with
// nearest-neighbour sampling by the renderer, tinted by the self-modulate, mirrored on request.
// With no texture it draws nothing.
#pragma once

#include <optional>

#include "platform/gfx/control.h"

class Picture : public Control {
 public:
  explicit Picture(std::string name = {}, TextureHandle texture = nullptr);

  const TextureHandle& texture() const { return _texture; }
  void set_texture(TextureHandle texture) { _texture = std::move(texture); }
  // Texture pixels; none = the whole texture.
  const std::optional<Rect2>& region() const { return _region; }
  void set_region(std::optional<Rect2> region) { _region = region; }
  void set_flip(bool horizontal, bool vertical) {
    _flip_h = horizontal;
    _flip_v = vertical;
  }
  bool flip_h() const { return _flip_h; }
  bool flip_v() const { return _flip_v; }

 protected:
  void on_draw(Canvas& canvas) override;

 private:
  TextureHandle _texture;
  std::optional<Rect2> _region;
  bool _flip_h = false, _flip_v = false;
};
