// movie-gen: records the title movie. Our own battle screen fights a battle with the AI on
// both sides, shows on, drawn offscreen on a manual clock; every 1/15 s of that clock one frame
// goes into an Ogg Theora file. The cosmetic generator and the Ogg serial come from the seed,
// so the same seed (and the same build) makes the same bytes.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/campaign/campaign.h"
#include "core/content/content.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/process.h"
#include "platform/base/rng.h"
#include "platform/gfx/font.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/scene_tree.h"
#include "platform/gfx/window.h"
#include "tools/moviegen/theora_writer.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/ui_kit.h"

namespace {

constexpr int FPS = 15;
// The stage and party of the recording: a battle on the water at night.
constexpr const char* STAGE = "jinshatan";

int _usage() {
  std::fprintf(stderr, "usage: movie-gen --seed N --seconds S --out PATH\n");
  return 2;
}

// A battle screen set up and added; null when the engine refuses it.
BattleScreen* _battle(SceneTree& tree, int64_t seed) {
  auto screen = std::make_unique<BattleScreen>();
  screen->coach_on = false;
  const auto& roster = Content::player_setup().roster;
  const std::vector<std::string> party(roster.begin(), roster.begin() + 3);
  if (!screen->setup(STAGE, party, seed)) return nullptr;
  return tree.root().add_child(std::move(screen));
}

}  // namespace

int main(int argc, char** argv) {
  process::set_args(argc, argv);
  if (argc > 0) files::set_executable_path(argv[0]);
  int64_t seed = -1;
  double seconds = 0;
  std::string out;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    if (key == "--seed")
      seed = std::atoll(argv[i + 1]);
    else if (key == "--seconds")
      seconds = std::atof(argv[i + 1]);
    else if (key == "--out")
      out = argv[i + 1];
    else
      return _usage();
  }
  if (seed < 0 || seconds <= 0 || out.empty()) return _usage();
  if (!std::getenv("CORVALEN_PACKAGE_ROOT")) files::set_package_root(CORVALEN_BUILD_PACKAGE);
  if (!Font::game_font()) {
    Log::error("movie-gen: the package at " + files::package_root().string() + " has no font");
    return 1;
  }

  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Window::Options options;
  options.hidden = true;
  options.width = Window::CANVAS_WIDTH;
  options.height = Window::CANVAS_HEIGHT;
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  try {
    window = Window::open(options);
    if (!window->headless()) renderer = Renderer::create(*window);
  } catch (const WindowError& e) {
    Log::error(std::string("movie-gen: no offscreen renderer: ") + e.what());
    return 1;
  }
  if (!renderer) {
    Log::error("movie-gen: no offscreen renderer");
    return 1;
  }
  cosmetic_rng().reseed(static_cast<uint64_t>(seed));
  TheoraWriter writer({.width = 640, .height = 360, .fps = FPS, .quality = 24, .serial = int(seed % 2147483647)});
  if (!writer.ok()) {
    Log::error("movie-gen: the Theora encoder could not be made");
    return 1;
  }

  SceneTree tree;
  tree.root().set_size({640, 360});
  UiKit::theme();
  int64_t battle_seed = seed;
  BattleScreen* screen = _battle(tree, battle_seed);
  if (!screen) {
    Log::error("movie-gen: the battle could not be set up");
    return 1;
  }
  Canvas canvas;
  const int frames = static_cast<int>(seconds * FPS + 0.5);
  for (int f = 0; f < frames; ++f) {
    if (screen->engine().state().phase == "over") {
      // A new battle once the result shows for a moment.
      screen->queue_free();
      screen = _battle(tree, ++battle_seed);
      if (!screen) return 1;
    } else if (screen->engine().state().active == 0 && screen->idle()) {
      screen->issue(screen->ai_choice(0));
    }
    tree.advance(1.0 / FPS);
    tree.draw(canvas);
    renderer->render(canvas, UiKit::BACKDROP);
    (void)writer.add(renderer->capture());
  }
  const std::vector<uint8_t> bytes = writer.finish();
  if (!files::replace(out, std::string(bytes.begin(), bytes.end()))) {
    Log::error("movie-gen: " + out + " could not be written");
    return 1;
  }
  Log::console("movie-gen: " + std::to_string(frames) + " frames, " + std::to_string(bytes.size()) + " bytes to " +
               out);
  return 0;
}
