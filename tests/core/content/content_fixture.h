// Points Content at one fixture folder under tests/fixtures/content and collects the error log.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/content/content.h"
#include "platform/base/log.h"
#include "test_paths.h"

// Tests derive from this class, or alias it, and call use() before they read any data.
class ContentFixture : public ::testing::Test {
 protected:
  void use(const std::string& folder) { Content::set_data_dir(test_paths::fixtures() / "content" / folder); }

  void SetUp() override {
    Log::set_capture([this](Log::Channel channel, std::string_view line) {
      if (channel == Log::Channel::error) errors.emplace_back(line);
    });
  }
  // The capture holds a pointer to this fixture, so it has to go before the object does. The demo
  // flag and data folder are global and would otherwise leak into the next test.
  void TearDown() override {
    Log::set_capture({});
    Content::set_demo_override(std::nullopt);
    Content::set_data_dir({});
  }

  std::vector<std::string> errors;
};
