// Shader: a 2D fragment program, from a packaged file or from source text held by the code, and
// the cache that keeps one per name for the run. Loading needs no display: the source is read at
// once and compiled on first draw, when a GL context exists. A missing file loads as null and is
// remembered; a program that fails to compile is logged once, remembered, and draws nothing.
//
// The source defines `vec4 shade()`, the straight-alpha colour of the current pixel. The
// renderer supplies, around it:
//   in vec2 local_pos;     // pixels from the rectangle's top left (0.5 at the first pixel's centre)
//   in vec2 screen_pos;    // canvas pixels (640 × 360, y down)
//   uniform vec2 rect_size;  // the rectangle's size in pixels
// and, for every texture parameter N, a `uniform sampler2D N` and `uniform vec2 N_size`. The
// result is multiplied by the draw's modulate colour, clipped and blended like any other drawing.
// A `#version` line in the source is dropped (the renderer writes its own).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gfx/gl_program.h"

class Shader;
using ShaderHandle = std::shared_ptr<Shader>;

class Shader {
 public:
  Shader(std::string name, std::string source);
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  // A packaged shader file by its relative path, cached by that path; null when missing.
  static ShaderHandle load(std::string_view relative);
  // A program held by the code, cached by name: the first source given for a name is kept.
  static ShaderHandle from_source(std::string_view name, std::string_view source);
  static void clear_cache();

  const std::string& name() const { return _name; }
  const std::string& source() const { return _source; }
  // The compiled program; null without a context or when compiling failed (remembered).
  const GlProgram* program();
  bool failed() const { return _failed; }
  // The compiler's message after a failure.
  const std::string& error() const { return _error; }

  // The vertex and fragment text the renderer builds around a `shade()` source.
  static std::string vertex_text();
  static std::string fragment_text(std::string_view shade_source);
  // What every fragment program over vertex_text() starts with (the renderer's batches too):
  // the version line, the inputs and `outside_clip()`, true for a pixel outside the draw's clip.
  static std::string_view fragment_head();

 private:
  std::string _name, _source, _error;
  std::optional<GlProgram> _program;
  uint64_t _generation = 0;
  bool _failed = false;
};
