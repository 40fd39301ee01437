/*
 * Compiles two shader stages, links them into a GL program and ties the result to the context
 * generation it was made in. A failing step deletes what was made before it, so a caller gets
 * either a linked program or nullopt. A move hands the GL name on and leaves zero behind, which
 * keeps two objects from deleting the same program. Uniform locations are looked up on first use
 * and kept with the program.
 */
#include "platform/gfx/gl_program.h"

#include <epoxy/gl.h>

#include <utility>

#include "platform/gfx/gl_context.h"

namespace {

GLuint _compile(GLenum kind, std::string_view source, std::string* error) {
  GLuint s = glCreateShader(kind);
  const char* text = source.data();
  // The length is passed explicitly because a string_view need not end in a zero byte.
  GLint length = static_cast<GLint>(source.size());
  glShaderSource(s, 1, &text, &length);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    if (error) {
      GLint n = 0;
      glGetShaderiv(s, GL_INFO_LOG_LENGTH, &n);
      // At least one byte, so a reported length of 0 still gives a valid empty string.
      std::string log(static_cast<size_t>(n > 0 ? n : 1), '\0');
      glGetShaderInfoLog(s, n, nullptr, log.data());
      *error = (kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + std::string(log.c_str());
    }
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

std::optional<GlProgram> GlProgram::build(std::string_view vertex, std::string_view fragment, std::string* error) {
  if (!gl_context::active()) {
    if (error) *error = "no GL context";
    return std::nullopt;
  }
  GLuint vs = _compile(GL_VERTEX_SHADER, vertex, error);
  if (!vs) return std::nullopt;
  GLuint fs = _compile(GL_FRAGMENT_SHADER, fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return std::nullopt;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // GL only flags attached shaders for deletion, so they live on until the program goes and
  // neither path below has to free them.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    if (error) {
      GLint n = 0;
      glGetProgramiv(p, GL_INFO_LOG_LENGTH, &n);
      std::string log(static_cast<size_t>(n > 0 ? n : 1), '\0');
      glGetProgramInfoLog(p, n, nullptr, log.data());
      *error = "link: " + std::string(log.c_str());
    }
    glDeleteProgram(p);
    return std::nullopt;
  }
  return GlProgram(p, gl_context::generation());
}

GlProgram::GlProgram(GlProgram&& o) noexcept
    : _name(std::exchange(o._name, 0)), _generation(o._generation), _uniforms(std::move(o._uniforms)) {}

GlProgram& GlProgram::operator=(GlProgram&& o) noexcept {
  if (this != &o) {
    // A GL name means something only in the context that made it, so after a change of generation
    // the old number is dropped without a delete.
    if (_name && _generation == gl_context::generation()) glDeleteProgram(_name);
    _name = std::exchange(o._name, 0);
    _generation = o._generation;
    _uniforms = std::move(o._uniforms);
  }
  return *this;
}

GlProgram::~GlProgram() {
  if (_name && _generation == gl_context::generation()) glDeleteProgram(_name);
}

int GlProgram::uniform(const std::string& name) const {
  if (auto it = _uniforms.find(name); it != _uniforms.end()) return it->second;
  int loc = _name ? glGetUniformLocation(_name, name.c_str()) : -1;
  // A -1 is stored too, so an absent uniform costs one driver query, not one per call.
  _uniforms.emplace(name, loc);
  return loc;
}
