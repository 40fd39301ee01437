#include "platform/gfx/window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/base/log.h"
#include "platform/gfx/gl_context.h"

namespace {

std::string _env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// SDL's video with a driver that shows a window. Unless SDL_VIDEODRIVER names one, SDL's own
// choice would end on its offscreen driver when no display answers, and a window there is never
// seen: it is offered only the drivers of real displays.
bool _init_video() {
  if (!_env("SDL_VIDEODRIVER").empty()) return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  std::string shown;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string name = SDL_GetVideoDriver(i);
    if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
    shown += (shown.empty() ? "" : ",") + name;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, shown.c_str());
  const bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  return ok;
}

}  // namespace

bool Window::headless_environment() {
  std::string driver = _env("SDL_VIDEODRIVER");
  if (driver == "dummy") return true;
  if (driver == "offscreen") return false;
  if (!driver.empty() && driver != "x11" && driver != "wayland") return false;  // a driver we don't know: let SDL try
  return _env("DISPLAY").empty() && _env("WAYLAND_DISPLAY").empty();
}

std::unique_ptr<Window> Window::open(const Options& options) {
  std::unique_ptr<Window> w(new Window());
  if (_env("SDL_VIDEODRIVER") == "dummy") return w;
  if (options.headless_fallback && headless_environment()) return w;
  // No window: headless when that was allowed, else the caller hears why.
  auto failed = [&](const std::string& why) {
    if (!options.headless_fallback) throw WindowError(why);
    Log::error(why + "; running headless");
    return std::move(w);
  };
  if (!_init_video()) {
    std::string why = std::string("video: ") + SDL_GetError();
    if (_env("DISPLAY").empty() && _env("WAYLAND_DISPLAY").empty())
      why += " (no display: DISPLAY and WAYLAND_DISPLAY are unset)";
    return failed(why);
  }
  // One extra reference keeps the GL library (and the driver it loads) for the whole run, so a
  // window closed and opened again, as tests do, does not reload the driver.
  static bool gl_library_loaded = SDL_GL_LoadLibrary(nullptr) == 0;
  (void)gl_library_loaded;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int scale = std::max(1, options.scale);
  int width = options.width > 0 ? options.width : CANVAS_WIDTH * scale;
  int height = options.height > 0 ? options.height : CANVAS_HEIGHT * scale;
  w->_window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!w->_window) return failed(std::string("window: ") + SDL_GetError());
  w->_context = SDL_GL_CreateContext(w->_window);
  if (!w->_context || epoxy_gl_version() < 33) {
    std::string why = "OpenGL 3.3 core context: ";
    if (w->_context) {
      const int version = epoxy_gl_version();
      why += "the driver gives OpenGL " + std::to_string(version / 10) + "." + std::to_string(version % 10);
    } else {
      why += SDL_GetError();
    }
    if (w->_context) SDL_GL_DeleteContext(w->_context);
    w->_context = nullptr;
    SDL_DestroyWindow(w->_window);
    w->_window = nullptr;
    return failed(why);
  }
  w->_fullscreen = options.fullscreen;
  SDL_GL_SetSwapInterval(1);
  SDL_SetWindowMinimumSize(w->_window, CANVAS_WIDTH, CANVAS_HEIGHT);
  gl_context::began();
  return w;
}

Window::~Window() {
  if (_context) {
    gl_context::ended();
    SDL_GL_DeleteContext(_context);
  }
  if (_window) SDL_DestroyWindow(_window);
}

std::string Window::driver() const {
  if (!_window) return {};
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "";
}

bool Window::out_of_sight() const {
  return _window && (SDL_GetWindowFlags(_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

int Window::refresh_rate() const {
  if (!_window) return 60;
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(_window);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60;
}

void Window::set_fullscreen(bool on) {
  if (!_window || on == _fullscreen) return;
  if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) _fullscreen = on;
}

int Window::drawable_width() const {
  if (!_window) return 0;
  int wd = 0, ht = 0;
  SDL_GL_GetDrawableSize(_window, &wd, &ht);
  return wd;
}

int Window::drawable_height() const {
  if (!_window) return 0;
  int wd = 0, ht = 0;
  SDL_GL_GetDrawableSize(_window, &wd, &ht);
  return ht;
}

int Window::scale_for(int drawable_width, int drawable_height) {
  return std::max(1, std::min(drawable_width / CANVAS_WIDTH, drawable_height / CANVAS_HEIGHT));
}

Rect2 Window::viewport_for(int drawable_width, int drawable_height) {
  int s = scale_for(drawable_width, drawable_height);
  int w = CANVAS_WIDTH * s, h = CANVAS_HEIGHT * s;
  // Whole-pixel offsets keep every canvas pixel a crisp s × s block.
  return {static_cast<float>((drawable_width - w) / 2), static_cast<float>((drawable_height - h) / 2),
          static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Window::to_canvas(Vec2 window_point) const {
  if (!_window) return window_point;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(_window, &ww, &wh);
  int dw = drawable_width(), dh = drawable_height();
  // Mouse events come in window units; the drawable may be larger on high-density screens.
  float kx = ww > 0 ? static_cast<float>(dw) / ww : 1.0f, ky = wh > 0 ? static_cast<float>(dh) / wh : 1.0f;
  Rect2 vp = viewport_for(dw, dh);
  float s = vp.w / CANVAS_WIDTH;
  return {(window_point.x * kx - vp.x) / s, (window_point.y * ky - vp.y) / s};
}

void Window::swap() {
  if (_window) SDL_GL_SwapWindow(_window);
}
