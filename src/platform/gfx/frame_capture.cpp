/*
 * Asks the current renderer for its picture and turns a missing renderer or an empty image into
 * nullopt, or a null texture.
 */
#include "platform/gfx/frame_capture.h"

#include "platform/gfx/renderer.h"

namespace frame_capture {

std::optional<Image> image(std::optional<Rect2> crop) {
  Renderer* r = Renderer::current();
  if (!r) return std::nullopt;
  Image img = r->capture(crop);
  if (img.empty()) return std::nullopt;
  return img;
}

TextureHandle texture(std::optional<Rect2> crop) {
  std::optional<Image> img = image(crop);
  return img ? Texture::from_image(std::move(*img)) : nullptr;
}

}  // namespace frame_capture
