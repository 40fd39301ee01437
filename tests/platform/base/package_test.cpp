// The build folder is the package the executable reads: its data, catalogues, shader sources and
// assets must be found beside it, and nothing else of the source tree.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/base/files.h"
#include "test_paths.h"

namespace {

class Package : public ::testing::Test {
 protected:
  void SetUp() override { files::set_package_root(test_paths::output().parent_path()); }
  void TearDown() override { files::set_package_root({}); }
};

TEST_F(Package, BuildFolderHoldsWhatTheGameReads) {
  for (const char* path : {"data/fx.json", "i18n/zh_CN.json", "i18n/en.json", "i18n/input_variants.json",
                           "i18n/accent_roles.json", "assets/ui/panel_paper.png", "assets/audio/sounds.json",
                           "assets/fonts/wenquanyi_9pt.pcf", "src/vfx/shaders/flame.glsl"}) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(files::packaged_exists(path));
  }
  // Every shader source of the tree is staged.
  const std::filesystem::path shaders = test_paths::source_root() / "src/vfx/shaders";
  if (std::filesystem::is_directory(shaders))
    for (const auto& entry : std::filesystem::directory_iterator(shaders)) {
      const std::string path = "src/vfx/shaders/" + entry.path().filename().string();
      SCOPED_TRACE(path);
      EXPECT_TRUE(files::packaged_exists(path));
    }
}

TEST_F(Package, BuildFolderHoldsNoSourceCode) {
  for (const char* path : {"src/platform/base/json.h", "src/main.cpp", "i18n/game_text.cpp", "i18n/CMakeLists.txt"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(files::packaged_exists(path));
  }
}

}  // namespace
