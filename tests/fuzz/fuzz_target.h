// What every fuzz target shares. A target is one entry point, LLVMFuzzerTestOneInput, that
// takes a file's bytes and runs one reader of the game on them, then checks what must hold of
// any input it accepted. libFuzzer calls it in the fuzz build (tools/fuzz NAME SECONDS); in
// the test build the replay driver feeds it every committed input of the target, so that a
// fault once found stays fixed. A broken check aborts, which both report with the input.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

inline void check(bool holds, const char* what) {
  if (!holds) fail(what);
}

inline std::string_view text_of(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A folder of this process for the files a target writes, emptied at exit.
inline const std::filesystem::path& scratch(std::string_view target) {
  static const std::filesystem::path dir = [target] {
    std::filesystem::path made = std::filesystem::temp_directory_path() /
                                 ("corvalen-fuzz-" + std::string(target) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(made);
    std::filesystem::create_directories(made);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(scratch(""), ec);
    });
    return made;
  }();
  return dir;
}

}  // namespace fuzz
