#include "platform/gfx/app.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/base/clock.h"

namespace {
App* _current_app = nullptr;
}

App::App(const Options& options) : _options(options) {
  SDL_InitSubSystem(SDL_INIT_EVENTS);
  _window = Window::open(options.window);
  _renderer = Renderer::create(*_window);
  _tree = std::make_unique<SceneTree>();
  _mapper.set_mapping([this](Vec2 p) { return _window->to_canvas(p); });
  _current_app = this;
}

App::~App() {
  if (_current_app == this) _current_app = nullptr;
  // The tree's nodes may hold textures and shaders: they go before the context does.
  _tree.reset();
  _renderer.reset();
  _window.reset();
}

App* App::current() { return _current_app; }

void App::quit(int code) {
  _quit = true;
  _exit_code = code;
}

void App::_pump_events() {
  if (SDL_Window* w = _window->sdl_window()) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    _mapper.set_window_size({static_cast<float>(ww), static_cast<float>(wh)});
  }
  const double now = Clock::usec() / 1e6;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    for (InputEvent& ev : _mapper.map_all(e, now)) _tree->dispatch(ev);
  }
}

void App::step(double seconds) {
  _pump_events();
  _tree->advance(seconds);
  if (!_renderer) return;
  _tree->draw(_canvas);
  _renderer->render(_canvas, _options.clear);
  _renderer->present();
}

int App::run() {
  int64_t last = Clock::usec();
  const int64_t frame_us = _options.idle_fps > 0 ? 1000000 / _options.idle_fps : 0;
  while (!quitting()) {
    const int64_t now = Clock::usec();
    const double dt = std::clamp((now - last) / 1e6, 0.0, _options.max_frame_seconds);
    last = now;
    step(dt);
    if (!_renderer && frame_us > 0) {
      // Nothing waits for a display refresh: sleep out the rest of the frame.
      int64_t spent = Clock::usec() - now;
      if (spent < frame_us) SDL_Delay(static_cast<Uint32>((frame_us - spent) / 1000));
    }
  }
  return _exit_code;
}
