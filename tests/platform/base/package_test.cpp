// The build folder is the package the executable reads: its data, catalogues, shaders and
// assets must be found beside it.
#include <gtest/gtest.h>

#include "platform/files.h"
#include "test_paths.h"

namespace {

TEST(Package, BuildFolderHoldsWhatTheGameReads) {
  files::set_package_root(test_paths::output().parent_path());
  for (const char* path : {"data/fx.json", "i18n/zh_CN.json", "i18n/en.json", "assets/ui/panel_paper.png",
                           "assets/audio/sounds.json", "assets/fonts/wenquanyi_9pt.pcf", "src/platform/json.h"}) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(files::packaged_exists(path));
  }
  files::set_package_root({});
}

}  // namespace
