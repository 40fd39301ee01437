// A screen of 500 controls (panels, buttons with captions, labels, pictures) built and torn
// down, drawn into a canvas, and pointer input dispatched over it.
#include <benchmark/benchmark.h>

#include "platform/gfx/button.h"
#include "platform/gfx/color_rect.h"
#include "platform/gfx/label.h"
#include "platform/gfx/panel.h"
#include "platform/gfx/picture.h"
#include "platform/gfx/scene_tree.h"

namespace {

constexpr int ROWS = 25;  // 25 rows of 20 controls = 500

Control* build_screen(Control& parent) {
  // Built on the first call and shared by later screens, so only the first build pays for it.
  static const StyleHandle style = Style::flat(Color(0.2f, 0.15f, 0.1f, 1), Color(0.5f, 0.4f, 0.2f, 1));
  auto* screen = parent.make_child<Control>("screen");
  screen->set_rect({0, 0, 640, 360});
  screen->set_mouse_filter(MouseFilter::ignore);
  screen->set_tag("mobile_pointer", true);
  for (int r = 0; r < ROWS; ++r) {
    float y = static_cast<float>(r) * 14;
    auto* row = screen->make_child<Panel>("row");
    row->set_rect({0, y, 640, 14});
    row->set_style(style);
    row->set_mouse_filter(MouseFilter::ignore);
    // Nineteen children and the row panel make the 20 controls of a row; the outer screen control
    // is one more, left out of the 500. The last child starts at 18 * 33 = 594 and ends at 626,
    // inside the 640 width.
    for (int i = 0; i < 19; ++i) {
      float x = static_cast<float>(i) * 33;
      Control* c = nullptr;
      switch (i % 4) {
        case 0: {
          auto* b = row->make_child<Button>("button", "出征");
          b->set_style(ButtonState::normal, style);
          b->pressed.connect(*b, [] {});
          b->set_tag("action", "attack");
          c = b;
          break;
        }
        case 1: {
          auto* l = row->make_child<Label>("label", "宋江 Lv.3");
          l->set_clip_text(true);
          c = l;
          break;
        }
        case 2:
          c = row->make_child<Picture>("face");
          break;
        default:
          c = row->make_child<ColorRect>("pip", Color(0.8f, 0.2f, 0.2f, 1));
          break;
      }
      c->set_rect({x, 1, 32, 12});
    }
  }
  return screen;
}

void bm_build_and_free_screen(benchmark::State& state) {
  SceneTree tree;
  for (auto _ : state) {
    Control* screen = build_screen(tree.root());
    benchmark::DoNotOptimize(screen);
    screen->queue_free();
    // queue_free only marks the screen, and advancing by zero seconds lets the tree free it;
    // without this, old screens would pile up under the root from iteration to iteration.
    tree.advance(0);
  }
  state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(bm_build_and_free_screen)->Unit(benchmark::kMicrosecond);

void bm_build_screen_only(benchmark::State& state) {
  SceneTree tree;
  for (auto _ : state) {
    Control* screen = build_screen(tree.root());
    // The teardown is still needed each time but is kept off the clock, which leaves the build
    // alone in the result.
    state.PauseTiming();
    screen->queue_free();
    tree.advance(0);
    state.ResumeTiming();
  }
}
BENCHMARK(bm_build_screen_only)->Unit(benchmark::kMicrosecond);

void bm_dispatch_pointer(benchmark::State& state) {
  SceneTree tree;
  build_screen(tree.root());
  int i = 0;
  for (auto _ : state) {
    // The steps of 37 and 11 spread the points over the screen, and 350 is the height of the 25
    // rows, so no point falls below them. For i = 18 the point is (26, 198), on the first button
    // of row 14.
    Vec2 at{static_cast<float>((i * 37) % 640), static_cast<float>((i * 11) % 350)};
    tree.dispatch(InputEvent::mouse_motion(at));
    tree.dispatch(InputEvent::mouse_button(at, MouseButton::left, true));
    tree.dispatch(InputEvent::mouse_button(at, MouseButton::left, false));
    ++i;
  }
  // Each iteration dispatches three events: a motion, a press and a release.
  state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(bm_dispatch_pointer)->Unit(benchmark::kMicrosecond);

void bm_draw_screen(benchmark::State& state) {
  SceneTree tree;
  build_screen(tree.root());
  // One canvas serves all iterations, so the figure is for redrawing a tree that is already built.
  Canvas canvas;
  for (auto _ : state) {
    tree.draw(canvas);
    benchmark::DoNotOptimize(canvas.commands().data());
  }
}
BENCHMARK(bm_draw_screen)->Unit(benchmark::kMicrosecond);

}  // namespace
