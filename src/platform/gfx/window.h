// Window: the game's one window with an OpenGL 3.3 core context (through libepoxy), or no
// window at all when the run is headless. Headless is always asked for, never a silent
// fallback: SDL_VIDEODRIVER=dummy, or `headless_fallback` (the self-check) when there is no
// display (no X or Wayland server and no offscreen driver asked for) or no window or context can
// be made; then nothing is drawn and everything else of the game runs. Otherwise a window that
// cannot be made is a `WindowError` with SDL's reason. With SDL_VIDEODRIVER=offscreen the
// context comes from Mesa through EGL with no server, for tests.
// The game draws a 640 × 360 canvas; the window shows it scaled by the largest whole multiple
// that fits, centred, with black bars (letterboxing).
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/gfx/geometry.h"

struct SDL_Window;

// No window could be made; what() is SDL's reason.
class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Window {
 public:
  static constexpr int CANVAS_WIDTH = 640;
  static constexpr int CANVAS_HEIGHT = 360;

  struct Options {
    std::string title = "Corvalen";
    bool fullscreen = false;
    // Window size in canvas multiples when windowed, unless a size in pixels is given.
    int scale = 2;
    int width = 0, height = 0;
    // Never shown (screenshot tests, benchmarks).
    bool hidden = false;
    // Headless rather than a `WindowError` when there is no display or no window to be had.
    bool headless_fallback = false;
  };

  // Opens the window, or a headless one as the header says. Never null; throws `WindowError`.
  static std::unique_ptr<Window> open(const Options& options);
  // True when the environment has no display to draw on (checked before any window is made).
  static bool headless_environment();

  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool headless() const { return _window == nullptr; }
  // Minimized or hidden: nothing drawn would be seen. False when headless.
  bool out_of_sight() const;
  // The display's refresh rate in frames per second, 60 where SDL reports none (or headless).
  int refresh_rate() const;
  // The video driver in use ("x11", "offscreen", ...); empty when headless.
  std::string driver() const;

  void set_fullscreen(bool on);
  bool fullscreen() const { return _fullscreen; }

  // Drawable size in device pixels (0 × 0 when headless).
  int drawable_width() const;
  int drawable_height() const;
  // The whole multiple the canvas is shown at for a drawable size (at least 1).
  static int scale_for(int drawable_width, int drawable_height);
  // Where the scaled canvas lies in the drawable (x, y from its top left, in device pixels).
  static Rect2 viewport_for(int drawable_width, int drawable_height);
  Rect2 viewport() const { return viewport_for(drawable_width(), drawable_height()); }
  // A point in window coordinates (as SDL's mouse events give them) to canvas pixels.
  Vec2 to_canvas(Vec2 window_point) const;

  void swap();
  SDL_Window* sdl_window() const { return _window; }

 private:
  Window() = default;

  SDL_Window* _window = nullptr;
  void* _context = nullptr;
  bool _fullscreen = false;
};
