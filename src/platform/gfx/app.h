// App: the game's main loop. It owns the window (or the headless stand-in), the renderer when
// there is one, and the scene tree; each frame it turns SDL's events into the tree's input events
// (mapped through the window's letterbox), advances the tree by the frame's time, records the
// tree into a canvas and draws it. A frame never comes sooner than the display's refresh interval
// (60 Hz where SDL reports none): what the swap does not wait out, the loop sleeps, since vsync is
// not honoured everywhere. While the window is minimized or hidden nothing is drawn and the loop
// wakes a few times a second, so the tree's clock and the music go on. Headless, the same loop
// runs with nothing drawn, paced by sleeping. The loop ends when the tree asks to quit or `quit`
// is called. Making the app throws `WindowError` when no window can be had (see Window).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gfx/canvas.h"
#include "platform/gfx/input.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/scene_tree.h"
#include "platform/gfx/window.h"

class App {
 public:
  struct Options {
    Window::Options window;
    Color clear = BLACK;
    // A frame never advances the tree by more than this (a stall is not a time jump).
    double max_frame_seconds = 0.1;
    // Frames per second when headless; 0 runs headless frames back to back.
    int idle_fps = 60;
  };

  // How often the loop wakes while the window is out of sight.
  static constexpr int OUT_OF_SIGHT_WAKES_PER_SECOND = 4;

  explicit App(const Options& options);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // The running app, or null.
  static App* current();

  SceneTree& tree() { return *_tree; }
  Window& window() { return *_window; }
  // Null when headless.
  Renderer* renderer() { return _renderer.get(); }
  bool headless() const { return _renderer == nullptr; }
  void set_fullscreen(bool on) { _window->set_fullscreen(on); }
  const Canvas& canvas() const { return _canvas; }

  // Runs frames until a quit is asked for; answers the exit code.
  int run();
  // One frame of `seconds`: events, tree, drawing.
  void step(double seconds);
  // Ends the loop after the current frame with this exit code.
  void quit(int code = 0);
  bool quitting() const { return _quit || _tree->quit_requested(); }
  int exit_code() const { return _exit_code; }

 private:
  void _pump_events();
  // Advances the tree by `seconds` in steps no longer than the longest frame.
  void _advance_in_steps(double seconds);
  // How long a frame lasts at least, in microseconds (0: no pacing).
  int64_t _frame_us() const;

  std::unique_ptr<Window> _window;
  std::unique_ptr<Renderer> _renderer;
  std::unique_ptr<SceneTree> _tree;
  InputMapper _mapper;
  Canvas _canvas;
  Options _options;
  bool _quit = false;
  int _exit_code = 0;
};
