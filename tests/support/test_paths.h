// Where the tests find the source tree, their fixtures and the folder for images they write.
#pragma once

#include <filesystem>

namespace test_paths {

inline std::filesystem::path source_root() { return CORVALEN_SOURCE_ROOT; }
inline std::filesystem::path fixtures() { return CORVALEN_TEST_FIXTURES; }
// <build folder>/test-output, created by the build.
inline std::filesystem::path output() { return CORVALEN_TEST_OUTPUT; }

}  // namespace test_paths
