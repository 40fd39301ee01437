/*
 * Ties an image to a GL texture name, the context generation that made it and a dirty flag.
 * Changing pixels only raises the flag; gl_name does the GL work when asked. A name counts only
 * while its generation is the current one. Packaged pictures go through one shared cache.
 */
#include "platform/gfx/texture.h"

#include <epoxy/gl.h>

#include <map>
#include <string>

#include "platform/gfx/gl_context.h"

Texture::Texture(Image image) : _image(std::move(image)) {}

Texture::~Texture() { _release(); }

TextureHandle Texture::from_image(Image image) { return std::make_shared<Texture>(std::move(image)); }

namespace {
std::map<std::string, TextureHandle, std::less<>>& _texture_cache() {
  static std::map<std::string, TextureHandle, std::less<>> cache;
  return cache;
}
}  // namespace

TextureHandle Texture::load(std::string_view relative) {
  auto& cache = _texture_cache();
  if (auto it = cache.find(relative); it != cache.end()) return it->second;
  TextureHandle tex;
  if (std::shared_ptr<const Image> img = load_packaged_image(relative)) tex = from_image(*img);
  // A null handle is stored too, so a missing picture is not looked up again until clear_cache.
  cache.emplace(std::string(relative), tex);
  return tex;
}

void Texture::clear_cache() {
  _texture_cache().clear();
  clear_image_cache();
}

void Texture::set_image(Image image) {
  _image = std::move(image);
  _dirty = true;
}

void Texture::_release() {
  // A name from an earlier context is only forgotten, since the same number may now belong to
  // another texture.
  if (_gl_name != 0 && _gl_generation == gl_context::generation()) {
    GLuint name = _gl_name;
    glDeleteTextures(1, &name);
  }
  _gl_name = 0;
  _gl_generation = 0;
}

unsigned Texture::gl_name() {
  if (!gl_context::active() || _image.empty()) return 0;
  if (_gl_name != 0 && _gl_generation != gl_context::generation()) {
    _gl_name = 0;  // made under a context that is gone
    _dirty = true;
  }
  if (_gl_name == 0) {
    GLuint name = 0;
    glGenTextures(1, &name);
    _gl_name = name;
    _gl_generation = gl_context::generation();
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    _dirty = true;
  }
  if (_dirty) {
    // The texture is bound here only for an upload; a call that finds it up to date leaves the GL
    // binding as it was.
    glBindTexture(GL_TEXTURE_2D, _gl_name);
    // RGBA rows are a multiple of 4 bytes long, so this alignment expects no padding between them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _image.width(), _image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 _image.rgba().data());
    _dirty = false;
  }
  return _gl_name;
}
