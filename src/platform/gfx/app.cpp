#include "platform/gfx/app.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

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

void App::_advance_in_steps(double seconds) {
  while (seconds > 0 && !quitting()) {
    const double part = std::min(seconds, _options.max_frame_seconds);
    _tree->advance(part);
    seconds -= part;
  }
}

int64_t App::_frame_us() const {
  if (!_renderer) return _options.idle_fps > 0 ? 1000000 / _options.idle_fps : 0;
  return 1000000 / std::max(1, _window->refresh_rate());
}

int App::run() {
  int64_t last = Clock::usec();
  // When the next frame may begin.
  int64_t due = last;
  while (!quitting()) {
    const int64_t now = Clock::usec();
    const double elapsed = static_cast<double>(std::max<int64_t>(0, now - last)) / 1e6;
    last = now;
    if (_window->out_of_sight()) {
      // Nothing drawn would be seen: keep the clock (a long sleep of the machine is no time jump).
      _pump_events();
      _advance_in_steps(std::min(elapsed, 1.0));
      std::this_thread::sleep_for(std::chrono::microseconds(1000000 / OUT_OF_SIGHT_WAKES_PER_SECOND));
      due = Clock::usec();
      continue;
    }
    step(std::min(elapsed, _options.max_frame_seconds));
    const int64_t frame_us = _frame_us();
    if (frame_us <= 0) continue;
    due += frame_us;
    const int64_t after = Clock::usec();
    if (after < due) {
      // The swap did not wait for the display (no vsync here): sleep out the rest of the frame.
      std::this_thread::sleep_for(std::chrono::microseconds(due - after));
    } else if (after - due > frame_us) {
      // More than a frame behind: start the count afresh rather than hurry to catch up.
      due = after;
    }
  }
  return _exit_code;
}
