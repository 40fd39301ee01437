// A throw-away package over the shipped game: the staged assets, the project's catalogues and a
// copy of the shipped data that a test may edit before its first read; a user folder beside it,
// and the language chosen per test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/content/content.h"
#include "i18n/game_text.h"
#include "i18n/mobile_mode.h"
#include "platform/base/files.h"
#include "platform/base/process.h"
#include "test_paths.h"

class ShippedGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = test_paths::output() / "report" / (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(root_);
    user_ = root_ / "user";
    package_ = root_ / "package";
    std::filesystem::create_directories(user_);
    std::filesystem::create_directories(package_);
    std::filesystem::copy(test_paths::source_root() / "data", package_ / "data");
    std::filesystem::create_directory_symlink(test_paths::output().parent_path() / "assets", package_ / "assets");
    std::filesystem::create_directory_symlink(test_paths::source_root() / "i18n", package_ / "i18n");
    files::set_package_root(package_);
    files::set_user_dir(user_);
    Content::set_data_dir(package_ / "data");
    process::set_features_override(std::vector<std::string>{});
    process::set_args(std::vector<std::string>{});
    GameText::reset();
    MobileMode::reset();
  }
  void TearDown() override {
    process::set_features_override(std::nullopt);
    process::set_args(std::vector<std::string>{});
    files::set_user_dir({});
    files::set_package_root({});
    Content::set_data_dir({});
    GameText::reset();
    MobileMode::reset();
  }
  // Switches the run to English (the editor build offers it).
  void english() {
    process::set_features_override(std::vector<std::string>{"editor"});
    GameText::reset();
    ASSERT_EQ(GameText::remember("en"), LanguageError::ok);
    GameText::reset();
    ASSERT_TRUE(GameText::is_english());
  }
  void chinese() {
    ASSERT_EQ(GameText::remember("zh_CN"), LanguageError::ok);
    ASSERT_FALSE(GameText::is_english());
  }
  // Rewrites a shipped data file of the copy (before Content reads it).
  void edit_data(const std::string& name, const std::function<void(Json&)>& change) {
    const auto path = package_ / "data" / (name + ".json");
    auto text = files::read(path);
    ASSERT_TRUE(text);
    auto value = json::parse(*text);
    ASSERT_TRUE(value);
    change(*value);
    ASSERT_TRUE(files::write(path, json::dump_pretty(*value)));
    Content::reset();
  }

  std::filesystem::path root_, user_, package_;
};
