/*
 * Checks how the process reads its arguments and features, and that the clock and the log can be
 * redirected. All of these keep state for the whole process, so a test first installs its own
 * arguments, features, clock or capture, then queries them, and ends by putting the default back
 * for the next test. check_args reads what set_args stored and answers an exit code with the text
 * for each stream; nothing is printed or exited here.
 */
#include "platform/base/process.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/log.h"

namespace {

TEST(Process, SwitchesBareOrAfterDoubleDash) {
  // The first entry stands for the program's name, which is no switch; the bare double dash only
  // separates and must not be reported as one either.
  const char* argv[] = {"corvalen", "--", "--smoke", "--demo"};
  process::set_args(4, argv);
  EXPECT_TRUE(process::has_switch("--smoke"));
  EXPECT_TRUE(process::has_switch("--demo"));
  EXPECT_FALSE(process::has_switch("--"));
  EXPECT_FALSE(process::has_switch("--mobile-controls"));
  process::set_args({});
}

// What the arguments ask before the program starts: run, the list of switches, the version, or
// the usage for an argument that is not taken.
TEST(Process, CheckArgsRunsPrintsOrRefuses) {
  const process::Switch switches[] = {{"--smoke", "check yourself"}, {"--mobile-controls", "touch"}};
  struct Case {
    std::vector<std::string> args;
    // No code means the program goes on to run; 0 means it printed what was asked, 2 that it
    // refused an argument.
    std::optional<int> code;
    std::string refused;  // the argument named on the error stream, "" when none
  };
  // One unknown argument outweighs a valid --help before it, and --version counts in any place.
  // The name must match whole: --mobile-control is refused although it begins a known switch.
  const Case cases[] = {
      {{}, std::nullopt, ""},
      {{"--smoke", "--mobile-controls"}, std::nullopt, ""},
      {{"--", "--smoke"}, std::nullopt, ""},
      {{"--help"}, 0, ""},
      {{"--smoke", "--version"}, 0, ""},
      {{"--frobnicate"}, 2, "--frobnicate"},
      {{"--mobile-control"}, 2, "--mobile-control"},
      {{"--help", "--smoke", "-x"}, 2, "-x"},
      {{"save.json"}, 2, "save.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    process::set_args(c.args);
    const process::ArgsCheck asked = process::check_args("game", switches);
    EXPECT_EQ(asked.exit_code, c.code);
    if (!c.refused.empty()) {
      EXPECT_EQ(asked.out, "");
      // Only the first line has to name the program and the quoted argument; the usage follows on
      // a line of its own.
      const std::string first = asked.err.substr(0, asked.err.find('\n'));
      EXPECT_NE(first.find("game: "), std::string::npos) << first;
      EXPECT_NE(first.find("'" + c.refused + "'"), std::string::npos) << first;
      EXPECT_NE(asked.err.find("\nusage: game "), std::string::npos) << asked.err;
    } else if (!c.code) {
      // Joining the two texts checks in one go that a normal run prints on neither stream.
      EXPECT_EQ(asked.out + asked.err, "");
    } else {
      EXPECT_EQ(asked.err, "");
    }
  }
  process::set_args({});
}

TEST(Process, HelpHasALineForEverySwitchAndVersionNamesTheProgram) {
  const process::Switch switches[] = {{"--demo", "the demo edition"}, {"--i18n-trace", "record texts"}};
  process::set_args(std::vector<std::string>{"--help"});
  const std::string help = process::check_args("game", switches).out;
  std::vector<std::string> lines;
  for (size_t at = 0; at < help.size();) {
    const size_t end = help.find('\n', at);
    lines.push_back(help.substr(at, end - at));
    at = end + 1;
  }
  // One usage line, the two switches passed in, then --help and --version, which check_args adds
  // itself.
  ASSERT_EQ(lines.size(), 5u) << help;
  EXPECT_EQ(lines[0], "usage: game [switch ...]");
  const char* expected[][2] = {{"--demo", "the demo edition"},
                               {"--i18n-trace", "record texts"},
                               {"--help", "show this list and exit"},
                               {"--version", "show the version and exit"}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(expected[i][0]);
    const std::string& line = lines[i + 1];
    EXPECT_EQ(line.rfind("  " + std::string(expected[i][0]) + " ", 0), 0u) << line;
    // Comparing the tail shows that nothing, not even a space, follows the help text.
    EXPECT_EQ(line.substr(line.size() - std::strlen(expected[i][1])), expected[i][1]) << line;
    // The helps stand in one column.
    EXPECT_EQ(line.find(expected[i][1]), lines[1].find("the demo edition")) << line;
  }
  process::set_args(std::vector<std::string>{"--version"});
  EXPECT_EQ(process::check_args("game", switches).out, "game " + process::version() + "\n");
  process::set_args({});
}

TEST(Process, FeatureOverride) {
  process::set_features_override(std::vector<std::string>{"demo", "mobile"});
  // The override replaces the whole set of features, so one that is not listed counts as absent.
  EXPECT_TRUE(process::has_feature("demo"));
  EXPECT_FALSE(process::has_feature("editor"));
  process::set_features_override(std::nullopt);
  EXPECT_GT(process::pid(), 0);
  EXPECT_FALSE(process::version().empty());
}

TEST(Clock, FakeClockAndRestore) {
  // Milliseconds are cut from the microseconds: 5,000,123 gives 5,000.
  Clock::set_fake([] { return int64_t(5'000'123); }, [] { return LocalDateTime{2026, 12, 31, 23, 59, 58}; });
  EXPECT_EQ(Clock::usec(), 5'000'123);
  EXPECT_EQ(Clock::msec(), 5'000);
  EXPECT_EQ(Clock::local_now().year, 2026);
  Clock::set_fake({});
  int64_t a = Clock::usec();
  // Two readings may fall in the same microsecond, so equal is allowed.
  EXPECT_GE(Clock::usec(), a);
  EXPECT_GE(Clock::local_now().year, 2024);
}

TEST(Log, CaptureSeesBothChannels) {
  std::vector<std::pair<Log::Channel, std::string>> seen;
  // The line arrives as a view, so it is copied to outlast the call.
  Log::set_capture([&](Log::Channel c, std::string_view line) { seen.emplace_back(c, std::string(line)); });
  Log::error("data/heroes.json is missing or not valid JSON");
  Log::console("smoke ok");
  Log::set_capture({});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].first, Log::Channel::error);
  EXPECT_EQ(seen[1].second, "smoke ok");
}

}  // namespace
