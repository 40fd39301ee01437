// Renderer: turns a canvas's draw commands into OpenGL drawing into the game's 640 × 360 target,
// then shows the target in the window scaled by a whole multiple, letterboxed, with nearest
// filtering. Commands are batched: solid shapes, pictures, nine-patches and text share one vertex
// stream and up to eight textures a batch, clipping is done per vertex, and both blend modes use
// one premultiplied blend, so a screen of hundreds of controls is a handful of draw calls; only a
// shader rectangle starts a batch of its own. The target keeps the last drawn frame until the
// next one, so it can be captured. Needs a window with a GL context; with none, `create` answers
// null and the game draws nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gfx/canvas.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/image.h"
#include "platform/gfx/texture.h"

class Window;

class Renderer {
 public:
  struct Stats {
    int draw_calls = 0;
    int vertices = 0;
    int commands = 0;
  };

  // Null when the window is headless.
  static std::unique_ptr<Renderer> create(Window& window);
  // The renderer of the running game (the latest created and alive), or null.
  static Renderer* current();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws the canvas into the target, over a clear colour.
  void render(const Canvas& canvas, const Color& clear = BLACK);
  // Draws the target scaled into the window's back buffer, then swaps (`present`).
  void compose();
  void present();
  // The window's back buffer as composed (a full-size screenshot); top row first.
  Image window_pixels();
  // Waits until the GPU has finished the frame (benchmarks).
  void finish();
  const Stats& stats() const { return _stats; }

  // The last drawn frame, or the part of it inside `crop` (canvas pixels, clipped to the canvas).
  Image capture(std::optional<Rect2> crop = std::nullopt);

  // One vertex of the batch (36 bytes: the software rasteriser's cost follows the bytes).
  struct Vertex {
    float x, y;         // canvas pixels
    float u, v;         // texture coordinates (0..1), or local pixels for a shader rectangle
    uint16_t color[4];  // straight-alpha colour as half floats, may exceed 1
    int16_t clip[4];    // clip rectangle, whole canvas pixels (left, top, right, bottom)
    int8_t slot;        // texture slot, -1 for none
    uint8_t additive;   // 1 for additive blending
    uint8_t pad[2];
  };

 private:
  struct Impl;
  explicit Renderer(Window& window);
  std::unique_ptr<Impl> _impl;
  Stats _stats;
};
