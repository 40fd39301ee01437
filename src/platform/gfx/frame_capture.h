// Frame capture: the last frame the renderer drew, at canvas resolution (640 × 360), as a
// picture or as a texture, whole or cropped to a rectangle in canvas pixels. With no renderer
// (headless) there is no frame: the answers are empty, and callers go on without a picture.
#pragma once

#include <optional>

#include "platform/gfx/geometry.h"
#include "platform/gfx/image.h"
#include "platform/gfx/texture.h"

namespace frame_capture {

// The picture, or nullopt when nothing is drawn or the crop misses the canvas.
std::optional<Image> image(std::optional<Rect2> crop = std::nullopt);
// The same as a drawable texture, or null.
TextureHandle texture(std::optional<Rect2> crop = std::nullopt);

}  // namespace frame_capture
