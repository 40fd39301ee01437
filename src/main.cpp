// The game's entry point: checks the switches, makes the app and its root screen, runs.
#include "ui/main/main.h"

#include <array>
#include <cstdio>
#include <memory>

#include "platform/base/files.h"
#include "platform/base/process.h"
#include "platform/gfx/app.h"
#include "platform/gfx/window.h"

namespace {

// Every switch the game reads, wherever it is read.
constexpr std::array<process::Switch, 5> GAME_SWITCHES = {{
    {"--demo", "the demo edition: the first two chapters of the road"},
    {"--mobile-controls", "touch controls: the left mouse button stands for a finger, Esc goes back"},
    {"--pseudo-en", "the game in pseudo-English preview text (builds that offer English)"},
    {"--i18n-trace", "record the pseudo-English texts composed during the run"},
    {"--smoke", "the self-check: play one battle through, print SMOKE_OK or SMOKE_FAIL, save nothing"},
}};

}  // namespace

int main(int argc, char** argv) {
  process::set_args(argc, argv);
  const process::ArgsCheck asked = process::check_args("corvalen", GAME_SWITCHES);
  if (asked.exit_code) {
    std::fputs(asked.out.c_str(), stdout);
    std::fputs(asked.err.c_str(), stderr);
    return *asked.exit_code;
  }
  if (argc > 0) files::set_executable_path(argv[0]);
  App::Options options;
  // Only the self-check may run with no window at all when none can be had.
  options.window.headless_fallback = process::has_switch("--smoke");
  std::unique_ptr<App> app;
  try {
    app = std::make_unique<App>(options);
  } catch (const WindowError& error) {
    std::fprintf(stderr, "corvalen: cannot open a window: %s\n", error.what());
    return 1;
  }
  app->tree().root().add_child(std::make_unique<Main>());
  return app->run();
}
