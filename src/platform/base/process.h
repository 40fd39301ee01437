// The process: the user's command-line switches, the build's feature tags, the process id
// and the version string.
#pragma once

#include <optional>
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

// Feature tags compiled in (CORVALEN_FEATURES), or a test override.
bool has_feature(std::string_view tag);
std::vector<std::string> features();
void set_features_override(std::optional<std::vector<std::string>> tags);

int pid();
std::string version();

}  // namespace process
