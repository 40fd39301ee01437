// The process: the user's command-line switches and their check, the build's feature tags, the
// process id and the version string.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace process {

// Keeps the user arguments (argv[1..]); a lone "--" is dropped, so switches are accepted
// both bare and after it.
void set_args(int argc, const char* const* argv);
void set_args(std::vector<std::string> args);
const std::vector<std::string>& user_args();
bool has_switch(std::string_view name);

// A switch a program takes, with its line of help.
struct Switch {
  std::string_view name;
  std::string_view help;
};

// What the user arguments ask for before the program starts. Without an exit code the program
// runs; with one it prints `out` on the console and `err` on the error stream and exits with it.
struct ArgsCheck {
  std::optional<int> exit_code;
  std::string out, err;
};

// Checks the user arguments against the switches `program` takes; "--help" and "--version" are
// always taken. An argument that is not one of them: a line naming it and the usage on the error
// stream, exit code 2. Else "--help": the usage with one line a switch, 0. Else "--version":
// the program's name and version, 0.
ArgsCheck check_args(std::string_view program, std::span<const Switch> switches);

// Feature tags compiled in (CORVALEN_FEATURES), or a test override.
bool has_feature(std::string_view tag);
std::vector<std::string> features();
void set_features_override(std::optional<std::vector<std::string>> tags);

int pid();
std::string version();

}  // namespace process
