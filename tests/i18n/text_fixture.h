// A throw-away package and user folder for the text service: small catalogues written per
// test, tags and switches set per test, every once-per-run table forgotten before and after.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "i18n/game_text.h"
#include "i18n/mobile_mode.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/process.h"
#include "test_paths.h"

class TextFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite and test name together give each test a folder of its own; it is emptied next because
    // an earlier run may have left files there.
    root_ = test_paths::output() / "i18n" / (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "package" / "i18n");
    files::set_package_root(root_ / "package");
    files::set_user_dir(root_ / "user");
    // An empty list means a build with no tags. That differs from the nullopt in TearDown(), which
    // lifts the override.
    process::set_features_override(std::vector<std::string>{});
    process::set_args(std::vector<std::string>{});
    // The callback holds this, so TearDown() has to replace it before the fixture is destroyed.
    // Only lines of the error channel are kept.
    Log::set_capture([this](Log::Channel channel, std::string_view line) {
      if (channel == Log::Channel::error) log_.emplace_back(line);
    });
    // Comes after the new paths and tags, so nothing built from earlier ones is left when the test
    // starts.
    forget();
  }

  void TearDown() override {
    Log::set_capture({});
    process::set_features_override(std::nullopt);
    process::set_args(std::vector<std::string>{});
    files::set_package_root({});
    files::set_user_dir({});
    forget();
  }

  // Language and touch mode are held separately, so both have to be dropped.
  static void forget() {
    GameText::reset();
    MobileMode::reset();
  }

  // A failed ASSERT leaves only this helper; the test is marked as failed but runs on.
  void write_package(const std::string& relative, const std::string& content) {
    ASSERT_TRUE(files::write(root_ / "package" / relative, content));
  }
  void write_catalogs(const Json& zh, const Json& en) {
    write_package("i18n/zh_CN.json", json::dump_pretty(zh));
    write_package("i18n/en.json", json::dump_pretty(en));
  }
  // Catalogues from their strings; English with the stage "reviewed" unless told.
  void write_strings(const Json& zh_strings, const Json& en_strings, const Json& demo_ids = Json::array(),
                     const std::string& stage = "reviewed") {
    write_catalogs(Json{{"stage", "source"}, {"strings", zh_strings}, {"demo_ids", demo_ids}},
                   Json{{"stage", stage}, {"strings", en_strings}});
  }
  void write_preference(const std::string& code) {
    std::filesystem::create_directories(root_ / "user");
    ASSERT_TRUE(files::write(preference_path(), "[language]\ncode=\"" + code + "\"\n"));
  }
  // Once the service has answered, follow a change of tags or switches with forget().
  void features(std::vector<std::string> tags) { process::set_features_override(std::move(tags)); }
  void args(std::vector<std::string> list) { process::set_args(std::move(list)); }
  std::filesystem::path preference_path() const { return root_ / "user" / "language.cfg"; }

  std::filesystem::path root_;
  std::vector<std::string> log_;
};
