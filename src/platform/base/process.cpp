/*
 * Holds the process-wide argument list and answers questions about it and about the build.
 * `set_args` has to run first, since `has_switch` and `check_args` read the stored list and see no
 * switches before that. `check_args` prints nothing and does not exit; it returns the texts and
 * the exit code for its caller to act on. Feature queries go through `features`, so an override
 * reaches them all.
 */
#include "platform/base/process.h"

#include <unistd.h>

#include <algorithm>
#include <array>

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
    // Empty tags are skipped: "a,,b" gives two tags.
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
  // Removes every "--", wherever it stands, not just the first.
  std::erase(args, std::string("--"));
  g_args = std::move(args);
}

const std::vector<std::string>& user_args() { return g_args; }

bool has_switch(std::string_view name) { return std::find(g_args.begin(), g_args.end(), name) != g_args.end(); }

namespace {

constexpr std::array<Switch, 2> ALWAYS_TAKEN = {{
    {"--help", "show this list and exit"},
    {"--version", "show the version and exit"},
}};

std::string _usage(std::string_view program, std::span<const Switch> switches) {
  size_t width = 0;
  for (const Switch& s : switches) width = std::max(width, s.name.size());
  for (const Switch& s : ALWAYS_TAKEN) width = std::max(width, s.name.size());
  std::string text = "usage: " + std::string(program) + " [switch ...]\n";
  auto line = [&](const Switch& s) {
    // Pads names to the longest one plus two spaces: with a width of 9, "--help" is followed by 5.
    text += "  " + std::string(s.name) + std::string(width - s.name.size() + 2, ' ') + std::string(s.help) + "\n";
  };
  for (const Switch& s : switches) line(s);
  for (const Switch& s : ALWAYS_TAKEN) line(s);
  return text;
}

}  // namespace

ArgsCheck check_args(std::string_view program, std::span<const Switch> switches) {
  auto taken = [&](std::string_view arg) {
    auto named = [&](const Switch& s) { return s.name == arg; };
    return std::any_of(switches.begin(), switches.end(), named) ||
           std::any_of(ALWAYS_TAKEN.begin(), ALWAYS_TAKEN.end(), named);
  };
  // Runs before the help test, so a wrong argument wins even beside "--help", and the first wrong
  // one is the one named.
  for (const std::string& arg : g_args) {
    if (taken(arg)) continue;
    const char* what = arg.starts_with("-") ? "unknown switch" : "unexpected argument";
    return {2, "", std::string(program) + ": " + what + " '" + arg + "'\n" + _usage(program, switches)};
  }
  if (has_switch("--help")) return {0, _usage(program, switches), ""};
  if (has_switch("--version")) return {0, std::string(program) + " " + version() + "\n", ""};
  return {};
}

// An override with an empty list still counts and turns every feature off; only nullopt brings
// back the compiled tags.
std::vector<std::string> features() { return g_features_override ? *g_features_override : compiled_features(); }

bool has_feature(std::string_view tag) {
  auto all = features();
  return std::find(all.begin(), all.end(), tag) != all.end();
}

void set_features_override(std::optional<std::vector<std::string>> tags) { g_features_override = std::move(tags); }

int pid() { return int(::getpid()); }

std::string version() { return CORVALEN_VERSION; }

}  // namespace process
