// One battle frame of effects: 30 strips playing, 400 particles alive and 6 shader quads with
// their tracks, ticked and recorded into a canvas (no GPU). The frame must stay under 1 ms of
// CPU. Reads the strips and shaders from the build folder, the package.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/base/files.h"
#include "platform/gfx/scene_tree.h"
#include "ui/fx.h"
#include "vfx/vfx.h"

namespace {

struct Effects {
  SceneTree tree;
  Canvas canvas;
  int strips = 0, particles = 0, quads = 0;

  Effects() {
    // The benchmark sits in <build>/bench; the build folder is the package.
    files::set_package_root(std::filesystem::canonical("/proc/self/exe").parent_path().parent_path());
    Control& layer = *tree.root().make_child<Control>("Effects");
    const char* looping[] = {"px_frost_mark", "px_burn_mark",  "px_poison_mark",
                             "px_shock_mark", "px_bleed_mark", "px_whirl_mark"};
    for (int i = 0; i < 30; ++i) {
      const Vec2 at{20.0f + static_cast<float>(i % 10) * 60, 40.0f + static_cast<float>(i / 10) * 60};
      strips += Fx::spawn(layer, looping[i % 6], at) != nullptr;
    }
    // Four auras of a hundred motes each keep 400 particles alive.
    for (int i = 0; i < 4; ++i)
      particles += Fx::aura(layer, {40.0f + static_cast<float>(i) * 140, 240, 88, 50}, Color(1, 0.63f, 0), 100)
                       ->sim()
                       .settings()
                       .amount;
    for (int i = 0; i < 2; ++i) {
      const Rect2 piece{40.0f + static_cast<float>(i) * 300, 300, 88, 50};
      for (Vfx::Quad* q : {Vfx::flames(layer, piece, 24, 1.0, piece.center().x),
                           Vfx::drips(layer, piece.moved({100, 0})), Vfx::mend(layer, piece.moved({200, 0}))}) {
        q->loop = true;
        ++quads;
      }
    }
    for (int i = 0; i < 60; ++i) tree.advance(1.0 / 60);  // the auras fill up
  }
};

void BM_EffectsFrame(benchmark::State& state) {
  Effects e;
  if (e.strips < 30) {
    state.SkipWithError("the package holds no strips (run from the build folder)");
    return;
  }
  for (auto _ : state) {
    e.tree.advance(1.0 / 60);
    e.tree.draw(e.canvas);
  }
  int alive = 0;
  for (const auto& child : e.tree.root().child(0)->children())
    if (auto* em = dynamic_cast<ParticleEmitter*>(child.get())) alive += em->sim().alive_count();
  state.counters["strips"] = e.strips;
  state.counters["particles"] = alive;
  state.counters["quads"] = e.quads;
  state.counters["commands"] = static_cast<double>(e.canvas.commands().size());
}
BENCHMARK(BM_EffectsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
