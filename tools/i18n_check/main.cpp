// i18n-check [--write] [PACKAGE_ROOT]: checks the text catalogues against the code and data of
// a package (the project's own source tree by default). Prints each problem on a line of its
// own and "catalogues ok" when there is none; exits 1 when there is any, 2 on a usage error.
#include <cstdio>
#include <string>
#include <string_view>

#include "catalogue_check.h"

namespace {

constexpr const char* USAGE =
    "usage: i18n-check [--write] [PACKAGE_ROOT]\n"
    "  Checks i18n/zh_CN.json, i18n/en.json, i18n/input_variants.json and i18n/accent_roles.json\n"
    "  against the texts of src/, i18n/ and data/ (default root: the project's source tree).\n"
    "  --write  adds every missing text id to i18n/zh_CN.json and an untranslated \"\" entry\n"
    "           to i18n/en.json, then checks again. Write the English of new ids by hand.\n";

}  // namespace

int main(int argc, char** argv) {
  bool write = false;
  std::string root = CORVALEN_SOURCE_ROOT;
  bool root_given = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--write") {
      write = true;
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(USAGE, stdout);
      return 0;
    } else if (!arg.starts_with("-") && !root_given) {
      root = std::string(arg);
      root_given = true;
    } else {
      std::fputs(USAGE, stderr);
      return 2;
    }
  }

  if (write) {
    WriteReport written = write_missing(root);
    for (const auto& line : written.refused) std::printf("%s\n", line.c_str());
    std::printf("added %d ids to i18n/zh_CN.json and %d untranslated entries to i18n/en.json\n", written.chinese_added,
                written.english_added);
  }
  CheckReport report = check_package(root);
  for (const auto& line : report.problems) std::printf("%s\n", line.c_str());
  for (const auto& line : report.notes) std::printf("%s\n", line.c_str());
  if (report.problems.empty()) std::printf("catalogues ok\n");
  return report.problems.empty() ? 0 : 1;
}
