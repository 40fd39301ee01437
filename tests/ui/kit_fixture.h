// A throw-away package per test: the build's staged assets (font, pictures, sounds), the
// project's text catalogues and a small data folder of our own; a user folder beside it, and
// the language chosen per test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/content/content.h"
#include "i18n/game_text.h"
#include "i18n/mobile_mode.h"
#include "platform/base/files.h"
#include "platform/base/process.h"
#include "platform/gfx/font.h"
#include "test_paths.h"

struct KitPackage {
  // Two coloured elements; the others have no colour.
  static constexpr const char* ELEMENTS = R"({"colors": {"fire": "e2562b", "water": "3f8fd0"}})";

  void set_up() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path root =
        test_paths::output() / "kit" / (std::string(info->test_suite_name()) + "." + info->name());
    user = root / "user";
    package = root / "package";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(user);
    std::filesystem::create_directories(package / "data");
    std::filesystem::create_directory_symlink(test_paths::output().parent_path() / "assets", package / "assets");
    std::filesystem::create_directory_symlink(test_paths::source_root() / "i18n", package / "i18n");
    ASSERT_TRUE(files::write(package / "data/elements.json", ELEMENTS));
    files::set_package_root(package);
    files::set_user_dir(user);
    Content::set_data_dir(package / "data");
    process::set_features_override(std::vector<std::string>{});
    process::set_args(std::vector<std::string>{});
    GameText::reset();
    MobileMode::reset();
    ASSERT_NE(Font::game_font(), nullptr) << "the build did not stage the font";
  }
  void tear_down() {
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

  std::filesystem::path user, package;
};

class KitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit_.set_up();
    user_ = kit_.user;
    package_ = kit_.package;
  }
  void TearDown() override { kit_.tear_down(); }
  void english() { kit_.english(); }

  KitPackage kit_;
  std::filesystem::path user_, package_;
};
