#include "platform/base/process.h"

#include <gtest/gtest.h>

#include "platform/base/clock.h"
#include "platform/base/log.h"

namespace {

TEST(Process, SwitchesBareOrAfterDoubleDash) {
  const char* argv[] = {"corvalen", "--", "--smoke", "--demo"};
  process::set_args(4, argv);
  EXPECT_TRUE(process::has_switch("--smoke"));
  EXPECT_TRUE(process::has_switch("--demo"));
  EXPECT_FALSE(process::has_switch("--"));
  EXPECT_FALSE(process::has_switch("--mobile-controls"));
  process::set_args({});
}

TEST(Process, FeatureOverride) {
  process::set_features_override(std::vector<std::string>{"demo", "mobile"});
  EXPECT_TRUE(process::has_feature("demo"));
  EXPECT_FALSE(process::has_feature("editor"));
  process::set_features_override(std::nullopt);
  EXPECT_GT(process::pid(), 0);
  EXPECT_FALSE(process::version().empty());
}

TEST(Clock, FakeClockAndRestore) {
  Clock::set_fake([] { return int64_t(5'000'123); }, [] { return LocalDateTime{2026, 12, 31, 23, 59, 58}; });
  EXPECT_EQ(Clock::usec(), 5'000'123);
  EXPECT_EQ(Clock::msec(), 5'000);
  EXPECT_EQ(Clock::local_now().year, 2026);
  Clock::set_fake({});
  int64_t a = Clock::usec();
  EXPECT_GE(Clock::usec(), a);
  EXPECT_GE(Clock::local_now().year, 2024);
}

TEST(Log, CaptureSeesBothChannels) {
  std::vector<std::pair<Log::Channel, std::string>> seen;
  Log::set_capture([&](Log::Channel c, std::string_view line) { seen.emplace_back(c, std::string(line)); });
  Log::error("data/heroes.json is missing or not valid JSON");
  Log::console("smoke ok");
  Log::set_capture({});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].first, Log::Channel::error);
  EXPECT_EQ(seen[1].second, "smoke ok");
}

}  // namespace
