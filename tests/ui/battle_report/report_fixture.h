// The kit's throw-away package with the shipped data in place of its own small one, copied so
// that a test may edit a file before its first read.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "ui/kit_fixture.h"

class ShippedGameTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    root_ = package_.parent_path();
    std::filesystem::copy(test_paths::source_root() / "data", package_ / "data",
                          std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
    Content::reset();
  }
  void chinese() {
    ASSERT_EQ(GameText::remember("zh_CN"), LanguageError::ok);
    ASSERT_FALSE(GameText::is_english());
  }
  // Rewrites a data file of the copy; the next read sees it.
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

  std::filesystem::path root_;
};
