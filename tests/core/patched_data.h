// A copy of a data folder with some keys changed, for a test that needs other rule numbers
// than its fixture's: `patch` maps a file name to the keys merged over that file. The copy
// goes to a folder of the test's own under the test output (ctest runs tests side by side).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/base/files.h"
#include "platform/base/json.h"
#include "test_paths.h"

inline std::filesystem::path patched_data(const std::filesystem::path& source, const Json& patch,
                                          const std::string& folder) {
  namespace fs = std::filesystem;
  const fs::path data =
      test_paths::output() / "patched" / ::testing::UnitTest::GetInstance()->current_test_info()->name() / folder;
  fs::remove_all(data);
  fs::create_directories(data);
  for (const auto& entry : fs::directory_iterator(source)) {
    Json whole = json::parse(files::read(entry.path()).value_or("{}")).value_or(Json::object());
    const std::string file = entry.path().filename().string();
    if (patch.contains(file)) whole.merge_patch(patch[file]);
    EXPECT_TRUE(files::write(data / file, json::dump_pretty(whole)));
  }
  return data;
}
