// The battle screen's board: the busy mid-battle board of the screenshots rebuilt whole (the
// widgets of the last drawing freed at the frame's end), and one frame of it recorded and
// submitted to the offscreen target. Run with no display: it opens SDL's offscreen driver itself.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/base/files.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/scene_tree.h"
#include "platform/gfx/window.h"
#include "tests/ui/battle_screen/board_scene.h"
#include "ui/ui_kit.h"

namespace {

struct Board {
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<SceneTree> tree = std::make_unique<SceneTree>();
  Canvas canvas;
  BattleScreen* screen = nullptr;
  bool ok = false;

  Board() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The benchmark sits in <build>/bench; the build folder is the package.
    files::set_package_root(std::filesystem::canonical("/proc/self/exe").parent_path().parent_path());
    Window::Options o;
    o.hidden = true;
    o.scale = 1;
    window = Window::open(o);
    renderer = Renderer::create(*window);
    UiKit::theme();
    screen = &board_scene::make(*tree, &ok);
  }
  ~Board() {
    tree.reset();
    renderer.reset();
  }
};

void BM_BoardRedraw(benchmark::State& state) {
  Board b;
  if (!b.renderer || !b.ok) {
    state.SkipWithError("no offscreen GL context, or the stage would not play");
    return;
  }
  for (auto _ : state) {
    BattleScreenTestAccess::_refresh(*b.screen);
    b.tree->advance(0);
  }
  state.counters["zones"] = static_cast<double>(BattleScreenTestAccess::_zones(*b.screen).size());
}
BENCHMARK(BM_BoardRedraw)->Unit(benchmark::kMicrosecond);

void BM_BattleFrame(benchmark::State& state) {
  Board b;
  if (!b.renderer || !b.ok) {
    state.SkipWithError("no offscreen GL context, or the stage would not play");
    return;
  }
  for (auto _ : state) {
    b.tree->draw(b.canvas);
    b.renderer->render(b.canvas);
  }
  b.renderer->finish();
  state.counters["draw_calls"] = b.renderer->stats().draw_calls;
  state.counters["commands"] = b.renderer->stats().commands;
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
