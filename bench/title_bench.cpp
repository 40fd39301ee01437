// The game's loop on the title (the menu over its movie) as the game runs it, for three seconds,
// drawn by SDL's offscreen driver, which waits for no display refresh: the loop's own pacing is
// all that holds it to the refresh rate. The counter "fps" is the frames drawn a second; above 62
// the run is marked an error. Run with no display: it opens the offscreen driver itself, and the
// user folder is a fresh one under the system's temporary folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/base/clock.h"
#include "platform/base/files.h"
#include "platform/gfx/app.h"
#include "platform/gfx/window.h"
#include "ui/main/main.h"

namespace {

constexpr double SECONDS = 3.0;
constexpr double MOST_FPS = 62.0;

// Counts the frames drawn.
class FrameCount : public Control {
 public:
  int frames = 0;

 protected:
  void on_draw(Canvas&) override { ++frames; }
};

void BM_TitleFramesPerSecond(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The benchmark sits in <build>/bench; the build folder is the package.
  files::set_package_root(std::filesystem::canonical("/proc/self/exe").parent_path().parent_path());
  std::string user = (std::filesystem::temp_directory_path() / "corvalen-bench-XXXXXX").string();
  if (!mkdtemp(user.data())) {
    state.SkipWithError("no temporary user folder");
    return;
  }
  files::set_user_dir(user);
  try {
    App app(App::Options{});
    app.tree().root().add_child(std::make_unique<Main>());
    auto* count = app.tree().root().make_child<FrameCount>();
    // Start-up (the first frame's shaders, the movie's first pictures) is not the loop's pace.
    for (int i = 0; i < 30; ++i) app.step(1.0 / 60);
    count->frames = 0;
    double fps = 0;
    for (auto _ : state) {
      app.tree().create_timer(*count, SECONDS)->timeout.connect([&] { app.quit(); });
      const int64_t from = Clock::usec();
      app.run();
      fps = count->frames / (static_cast<double>(Clock::usec() - from) / 1e6);
    }
    state.counters["fps"] = fps;
    if (fps > MOST_FPS) state.SkipWithError(("title at " + std::to_string(fps) + " frames a second").c_str());
  } catch (const WindowError& error) {
    state.SkipWithError((std::string("no offscreen window: ") + error.what()).c_str());
  }
  std::error_code ec;
  std::filesystem::remove_all(user, ec);
}

}  // namespace

BENCHMARK(BM_TitleFramesPerSecond)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
