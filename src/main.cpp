// The game's entry point: keeps the arguments and starts what is built so far.
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/process.h"

int main(int argc, char** argv) {
  process::set_args(argc, argv);
  if (argc > 0) files::set_executable_path(argv[0]);
  Log::console("corvalen " + process::version() + ": the rules and services are built; the screens are not yet.");
  return 0;
}
