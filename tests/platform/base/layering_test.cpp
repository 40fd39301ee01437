// The rules and the text catalogue must build with no display, GPU or sound: nothing under
// src/core or i18n may include an SDL or GL header, nor a header of a layer above it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "test_paths.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> offending_includes(const fs::path& dir, const std::regex& banned) {
  std::vector<std::string> hits;
  if (!fs::exists(dir)) return hits;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    auto ext = entry.path().extension();
    if (ext != ".h" && ext != ".cpp") continue;
    std::ifstream in(entry.path());
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
      ++n;
      if (line.rfind("#include", 0) == 0 && std::regex_search(line, banned))
        hits.push_back(entry.path().string() + ":" + std::to_string(n) + ": " + line);
    }
  }
  return hits;
}

TEST(Layering, RulesAndTextStayHeadless) {
  fs::path root = test_paths::source_root();
  // Only the pure platform services may be used from below the kit; the device-mode switch
  // sits in ui/ but is built into the text library.
  std::regex banned(R"((SDL|GL/|epoxy|\bui/(?!mobile_mode\.h)|\bvfx/|platform/(?!(json|files|config_file|rng|clock|process|log|text_util|num)\.h)))");
  for (const char* dir : {"src/core", "i18n"}) {
    SCOPED_TRACE(dir);
    auto hits = offending_includes(root / dir, banned);
    std::string all;
    for (const auto& h : hits) all += h + "\n";
    EXPECT_TRUE(hits.empty()) << all;
  }
  std::regex above_core(R"(#include\s+"(ui|vfx)/)");
  for (const char* dir : {"src/platform"}) {
    auto hits = offending_includes(root / dir, above_core);
    EXPECT_TRUE(hits.empty()) << (hits.empty() ? "" : hits.front());
  }
}

}  // namespace
