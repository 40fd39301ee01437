/*
 * Wraps a `shade()` source into a full fragment program, compiles it on demand and shares Shader
 * objects through two maps, one keyed by path and one by name. Creating a Shader only stores text;
 * program() does the GL work and needs an active context.
 */
#include "platform/gfx/shader.h"

#include <map>

#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/gfx/gl_context.h"

namespace {

std::map<std::string, ShaderHandle, std::less<>>& _file_cache() {
  static std::map<std::string, ShaderHandle, std::less<>> cache;
  return cache;
}
std::map<std::string, ShaderHandle, std::less<>>& _source_cache() {
  static std::map<std::string, ShaderHandle, std::less<>> cache;
  return cache;
}

// The source without its #version line (the renderer's own must come first).
std::string _without_version(std::string_view source) {
  std::string out;
  size_t pos = 0;
  while (pos < source.size()) {
    size_t end = source.find('\n', pos);
    if (end == std::string_view::npos) end = source.size();
    std::string_view line = source.substr(pos, end - pos);
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line.substr(first, 8) != "#version") out.append(line);
    out.push_back('\n');
    pos = end + 1;
  }
  return out;
}

}  // namespace

Shader::Shader(std::string name, std::string source) : _name(std::move(name)), _source(std::move(source)) {}

Shader::~Shader() = default;

ShaderHandle Shader::load(std::string_view relative) {
  auto& cache = _file_cache();
  if (auto it = cache.find(relative); it != cache.end()) return it->second;
  ShaderHandle s;
  if (auto text = files::read_packaged(relative)) s = std::make_shared<Shader>(std::string(relative), std::move(*text));
  // A null handle is stored too, so a missing file is not read again until clear_cache().
  cache.emplace(std::string(relative), s);
  return s;
}

ShaderHandle Shader::from_source(std::string_view name, std::string_view source) {
  auto& cache = _source_cache();
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  auto s = std::make_shared<Shader>(std::string(name), std::string(source));
  cache.emplace(std::string(name), s);
  return s;
}

// Handles held elsewhere keep their Shader alive; later loads create new objects.
void Shader::clear_cache() {
  _file_cache().clear();
  _source_cache().clear();
}

std::string Shader::vertex_text() {
  // Canvas pixels map to clip space with y flipped: (0, 0) becomes (-1, 1), (640, 360) becomes (1,
  // -1).
  return R"(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_clip;
layout(location = 4) in vec2 a_kind;
out vec2 v_uv;
out vec2 v_screen;
out vec4 v_color;
flat out vec4 v_clip;
flat out vec2 v_kind;
void main() {
  v_uv = a_uv;
  v_screen = a_pos;
  v_color = a_color;
  v_clip = a_clip;
  v_kind = a_kind;
  gl_Position = vec4(a_pos.x / 320.0 - 1.0, 1.0 - a_pos.y / 180.0, 0.0, 1.0);
}
)";
}

std::string_view Shader::fragment_head() {
  // The clip holds left, top, right and bottom; the right and bottom edges count as outside, so
  // abutting clips share no pixel.
  return R"(#version 330 core
in vec2 v_uv;
in vec2 v_screen;
in vec4 v_color;
flat in vec4 v_clip;
flat in vec2 v_kind;
bool outside_clip() {
  return v_screen.x < v_clip.x || v_screen.y < v_clip.y || v_screen.x >= v_clip.z || v_screen.y >= v_clip.w;
}
)";
}

std::string Shader::fragment_text(std::string_view shade_source) {
  // Output is premultiplied: a shade of (1, 0, 0, 0.5) under white modulate writes (0.5, 0, 0,
  // 0.5), or alpha 0 when the second kind value is above 0.5. The closing #line restarts numbering
  // for the appended source.
  std::string text(fragment_head());
  text += R"(out vec4 corvalen_out;
uniform vec2 rect_size;
#define local_pos v_uv
#define screen_pos v_screen
vec4 shade();
void main() {
  if (outside_clip()) discard;
  vec4 c = clamp(shade() * v_color, 0.0, 1.0);
  corvalen_out = vec4(c.rgb * c.a, v_kind.y > 0.5 ? 0.0 : c.a);
}
#line 1
)";
  text += _without_version(shade_source);
  return text;
}

const GlProgram* Shader::program() {
  // Having no context is not recorded as a failure, so a later call can still build.
  if (!gl_context::active()) return nullptr;
  // A program belongs to the context generation it was built in, so a newer generation forces a
  // rebuild.
  if (_program && _generation != gl_context::generation()) {
    _program.reset();
    _failed = false;
  }
  if (_failed) return nullptr;
  if (!_program) {
    _program = GlProgram::build(vertex_text(), fragment_text(_source), &_error);
    _generation = gl_context::generation();
    if (!_program) {
      _failed = true;
      Log::error("shader " + _name + " failed: " + _error);
      return nullptr;
    }
  }
  // Points into this Shader; a rebuild or the Shader's destruction ends its validity.
  return &*_program;
}
