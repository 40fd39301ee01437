#include "platform/base/process.h"

#include <unistd.h>

#include <algorithm>

namespace process {

namespace {
std::vector<std::string> g_args;
std::optional<std::vector<std::string>> g_features_override;

std::vector<std::string> compiled_features() {
  std::vector<std::string> out;
  std::string_view all = CORVALEN_FEATURE_TAGS;
  while (!all.empty()) {
    size_t comma = all.find(',');
    std::string_view tag = all.substr(0, comma);
    if (!tag.empty()) out.emplace_back(tag);
    if (comma == std::string_view::npos) break;
    all.remove_prefix(comma + 1);
  }
  return out;
}
}  // namespace

void set_args(int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  set_args(std::move(args));
}

void set_args(std::vector<std::string> args) {
  std::erase(args, std::string("--"));
  g_args = std::move(args);
}

const std::vector<std::string>& user_args() { return g_args; }

bool has_switch(std::string_view name) { return std::find(g_args.begin(), g_args.end(), name) != g_args.end(); }

std::vector<std::string> features() { return g_features_override ? *g_features_override : compiled_features(); }

bool has_feature(std::string_view tag) {
  auto all = features();
  return std::find(all.begin(), all.end(), tag) != all.end();
}

void set_features_override(std::optional<std::vector<std::string>> tags) { g_features_override = std::move(tags); }

int pid() { return int(::getpid()); }

std::string version() { return CORVALEN_VERSION; }

}  // namespace process
