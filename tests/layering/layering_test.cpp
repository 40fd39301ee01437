// The layers, as the includes show them: each library includes only the headers of its own
// layer and those below it, and includes name the folder from src/ (or the root, for i18n/).
// The rules and the text catalogue build with no display, GPU or sound device: they reach no
// SDL or GL header, nor the engine layer's drawing half. Above the engine layer no SDL or GL
// header is seen at all: the engine's own headers include none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "test_paths.h"

namespace fs = std::filesystem;

namespace {

enum class Scope { tree, own_files, headers };

struct Rule {
  const char* what;
  const char* folder;  // from the source root
  Scope scope;
  const char* banned;  // matched against the include's opening mark and path, from the mark
};

// SDL, OpenGL, EGL and libepoxy headers.
#define DEVICE_HEADERS "SDL|GL/|EGL/|epoxy/"

const Rule RULES[] = {
    {"includes name their folder", "src", Scope::tree, "\"(?!(platform/base|platform/gfx|i18n|core|ui|vfx)/)"},
    {"includes name their folder", "i18n", Scope::tree, "\"(?!(platform/base|i18n)/)"},
    {"pure services stay pure", "src/platform/base", Scope::tree,
     "[<\"](platform/gfx/|i18n/|core/|ui/|vfx/|" DEVICE_HEADERS ")"},
    {"the engine layer knows no game", "src/platform/gfx", Scope::tree, "[<\"](i18n/|core/|ui/|vfx/)"},
    {"the text catalogue is headless", "i18n", Scope::tree, "[<\"](platform/gfx/|core/|ui/|vfx/|" DEVICE_HEADERS ")"},
    {"the rules are headless", "src/core", Scope::tree, "[<\"](platform/gfx/|ui/|vfx/|" DEVICE_HEADERS ")"},
    {"the engine's headers hide SDL and GL", "src/platform/gfx", Scope::headers, "[<\"](" DEVICE_HEADERS ")"},
    {"the kit includes no screen", "src/ui", Scope::own_files, "[<\"]ui/[^/]+/"},
    {"the kit includes no screen", "src/vfx", Scope::tree, "[<\"]ui/[^/]+/"},
    {"the kit and the screens see no SDL", "src/ui", Scope::tree, "[<\"](" DEVICE_HEADERS ")"},
    {"the kit and the screens see no SDL", "src/vfx", Scope::tree, "[<\"](" DEVICE_HEADERS ")"},
};

bool is_code(const fs::path& p) { return p.extension() == ".h" || p.extension() == ".cpp"; }

std::vector<fs::path> files_of(const fs::path& dir, Scope scope) {
  std::vector<fs::path> out;
  if (!fs::is_directory(dir)) return out;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file() || !is_code(entry.path())) continue;
    if (scope == Scope::own_files && entry.path().parent_path() != dir) continue;
    if (scope == Scope::headers && entry.path().extension() != ".h") continue;
    out.push_back(entry.path());
  }
  return out;
}

// "path:line: #include ..." for every include of the file whose path the rule bans.
std::vector<std::string> offending_includes(const fs::path& file, const std::regex& banned) {
  static const std::regex include(R"(^\s*#\s*include\s*([<"][^>"]+))");
  std::vector<std::string> hits;
  std::ifstream in(file);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    std::smatch m;
    if (std::regex_search(line, m, include) &&
        std::regex_search(m[1].str(), banned, std::regex_constants::match_continuous))
      hits.push_back(file.string() + ":" + std::to_string(n) + ": " + line);
  }
  return hits;
}

TEST(Layering, NothingIncludesUpward) {
  const fs::path root = test_paths::source_root();
  for (const Rule& rule : RULES) {
    SCOPED_TRACE(std::string(rule.what) + " (" + rule.folder + ")");
    const std::regex banned(rule.banned);
    std::string report;
    for (const fs::path& file : files_of(root / rule.folder, rule.scope))
      for (const std::string& hit : offending_includes(file, banned)) report += hit + "\n";
    EXPECT_TRUE(report.empty()) << report;
  }
}

}  // namespace
