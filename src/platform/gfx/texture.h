// Texture: a picture the renderer can draw. It keeps its pixels in main memory (so it works, and
// can be read back, with no display) and uploads them to the GPU on first draw or after a change,
// only while a GL context exists. Sampling is always nearest-neighbour. Packaged textures are
// loaded once and shared; a missing file answers null and is remembered as missing.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/gfx/geometry.h"
#include "platform/gfx/image.h"

class Texture;
using TextureHandle = std::shared_ptr<Texture>;

class Texture {
 public:
  explicit Texture(Image image);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  static TextureHandle from_image(Image image);
  // A packaged picture ("assets/ui/frame.png"), cached for the run; null when missing.
  static TextureHandle load(std::string_view relative);
  // Forgets the packaged textures and remembered misses (tests, or a package root change).
  static void clear_cache();

  int width() const { return _image.width(); }
  int height() const { return _image.height(); }
  Vec2 size() const { return {static_cast<float>(width()), static_cast<float>(height())}; }
  const Image& image() const { return _image; }
  // Replaces the pixels; the GPU copy follows on the next draw.
  void set_image(Image image);

  // The GL texture name, uploading first when needed; 0 without a context or for an empty picture.
  // For the renderer.
  unsigned gl_name();

 private:
  void _release();

  Image _image;
  unsigned _gl_name = 0;
  uint64_t _gl_generation = 0;
  bool _dirty = true;
};
