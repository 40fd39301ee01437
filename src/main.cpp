// The game's entry point: keeps the arguments, makes the app and its root screen, runs.
#include "ui/main/main.h"

#include <memory>

#include "platform/base/files.h"
#include "platform/base/process.h"
#include "platform/gfx/app.h"

int main(int argc, char** argv) {
  process::set_args(argc, argv);
  if (argc > 0) files::set_executable_path(argv[0]);
  App app(App::Options{});
  app.tree().root().add_child(std::make_unique<Main>());
  return app.run();
}
