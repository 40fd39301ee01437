// A fixture that reads the shipped data (full edition) and puts the content back as it found it.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "core/content/content.h"
#include "test_paths.h"

class ShippedContent : public ::testing::Test {
 protected:
  void SetUp() override {
    Content::set_data_dir(test_paths::source_root() / "data");
    Content::set_demo_override(false);
  }
  void TearDown() override {
    Content::set_demo_override(std::nullopt);
    Content::set_data_dir({});
  }
};
