// A campaign-sized screen of 500 controls (framed panels, each with a label and a picture),
// recorded and drawn into the offscreen target. Run with no display: it opens SDL's offscreen
// driver itself.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/base/files.h"
#include "platform/gfx/font.h"
#include "platform/gfx/label.h"
#include "platform/gfx/panel.h"
#include "platform/gfx/picture.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/scene_tree.h"
#include "platform/gfx/window.h"

namespace {

struct Screen {
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  SceneTree tree;
  Canvas canvas;
  int controls = 0;

  Screen() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The benchmark sits in <build>/bench; the build folder is the package with the font.
    files::set_package_root(std::filesystem::canonical("/proc/self/exe").parent_path().parent_path());
    Window::Options o;
    o.hidden = true;
    o.scale = 1;
    window = Window::open(o);
    renderer = Renderer::create(*window);

    Image frame(12, 12, Color(0.3f, 0.2f, 0.1f));
    for (int i = 2; i < 10; ++i)
      for (int j = 2; j < 10; ++j) frame.set_pixel(i, j, Color(0.9f, 0.85f, 0.7f));
    StyleHandle style = Style::nine_patch(Texture::from_image(std::move(frame)), Margins{3, 3, 3, 3});
    TextureHandle face = Texture::from_image(
        Image::radial_gradient(16, 16, {{0, Color(1, 0.8f, 0.4f)}, {1, Color(0.2f, 0.1f, 0.3f)}}, {8, 8}, 8));
    const char* words[] = {"武松 攻击 3", "林冲 防御", "鲁智深", "宋江 统帅 5", "Hero 12/20"};
    for (int i = 0; i < 170; ++i) {
      auto* panel = tree.root().make_child<Panel>();
      panel->set_style(style);
      panel->set_rect({static_cast<float>((i % 10) * 64), static_cast<float>((i / 10) * 21), 62, 20});
      auto* pic = panel->make_child<Picture>("", face);
      pic->set_rect({2, 2, 16, 16});
      auto* label = panel->make_child<Label>("", words[i % 5]);
      label->set_rect({20, 3, 40, 15});
      if (i % 4 == 0) label->set_outline(2, BLACK);
      controls += 3;
    }
  }
};

void bm_record_and_submit(benchmark::State& state) {
  Screen s;
  if (!s.renderer) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  for (auto _ : state) {
    s.tree.draw(s.canvas);
    s.renderer->render(s.canvas);
  }
  s.renderer->finish();
  state.counters["controls"] = s.controls;
  state.counters["draw_calls"] = s.renderer->stats().draw_calls;
  state.counters["vertices"] = s.renderer->stats().vertices;
}
BENCHMARK(bm_record_and_submit)->Unit(benchmark::kMicrosecond);

// The same, waiting each frame until the software rasteriser has finished drawing it.
void bm_record_submit_and_finish(benchmark::State& state) {
  Screen s;
  if (!s.renderer) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  for (auto _ : state) {
    s.tree.draw(s.canvas);
    s.renderer->render(s.canvas);
    s.renderer->finish();
  }
}
BENCHMARK(bm_record_submit_and_finish)->Unit(benchmark::kMicrosecond);

// The two halves apart: recording the tree, and turning a recorded frame into GL drawing.
void bm_record_only(benchmark::State& state) {
  Screen s;
  for (auto _ : state) s.tree.draw(s.canvas);
  state.counters["commands"] = static_cast<double>(s.canvas.commands().size());
}
BENCHMARK(bm_record_only)->Unit(benchmark::kMicrosecond);

void bm_submit_only(benchmark::State& state) {
  Screen s;
  if (!s.renderer) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  s.tree.draw(s.canvas);
  for (auto _ : state) s.renderer->render(s.canvas);
  s.renderer->finish();
}
BENCHMARK(bm_submit_only)->Unit(benchmark::kMicrosecond);

}  // namespace
