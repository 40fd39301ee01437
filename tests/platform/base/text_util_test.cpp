/*
 * Checks the UTF-8 helpers, the printf-like formatter and the line splitter. Text is measured in
 * code points rather than bytes throughout, and malformed input gives a defined result instead of
 * an error.
 */
#include "platform/base/text_util.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8Text, CountsAndSlicesByCodePoint) {
  // Two Han characters of three bytes each and three ASCII letters: 9 bytes, but 5 code points.
  EXPECT_EQ(utf8_text::length("武松abc"), 5u);
  EXPECT_EQ(utf8_text::substr("景阳冈打虎", 2, 2), "冈打");
  EXPECT_EQ(utf8_text::substr("景阳冈", 1), "阳冈");
  EXPECT_EQ(utf8_text::substr("景阳冈", 9, 1), "");
  // The invalid byte becomes one replacement character and its neighbours survive.
  EXPECT_EQ(utf8_text::decode("a\xffz"), (std::u32string{U'a', U'\uFFFD', U'z'}));
  EXPECT_EQ(utf8_text::sanitize("a\xff"), "a\xEF\xBF\xBD");
  EXPECT_TRUE(utf8_text::has_han("第3回"));
  // The full-width colon is not ASCII, yet it is no Han character either.
  EXPECT_FALSE(utf8_text::has_han("%s：%d"));
}

TEST(Utf8Text, TrimsAsciiSpaceAndIdeographicSpace) {
  EXPECT_EQ(utf8_text::trim(" \t\u3000林冲\u3000 \n"), "林冲");
  EXPECT_EQ(utf8_text::trim("\u3000\u3000"), "");
  EXPECT_EQ(utf8_text::trim("a b"), "a b");
}

TEST(FormatText, Cases) {
  struct Case {
    const char* tpl;
    FmtArgs args;
    const char* out;
  };
  // A placeholder without an argument stays as written, while %% still shrinks to %. Unknown ones
  // such as %q use up no argument, so the x goes to the %s after it. Inserted text is not scanned
  // again, and widths count code points: %5s puts three spaces before two Han characters.
  const Case cases[] = {
      {"%s 攻击 %s", {std::string("武松"), std::string("老虎")}, "武松 攻击 老虎"},
      {"%d 点", {int64_t(7)}, "7 点"},
      {"%+d", {int64_t(3)}, "+3"},
      {"%+d", {int64_t(-3)}, "-3"},
      {"%+d", {int64_t(0)}, "+0"},
      {"%i", {int64_t(-12)}, "-12"},
      {"%.1f", {2.25}, "2.2"},
      {"%.1f", {int64_t(2)}, "2.0"},
      {"%.0f", {-0.4}, "-0"},
      {"%d%%", {int64_t(40)}, "40%"},
      {"%3d|%-3d|%03d", {int64_t(5), int64_t(5), int64_t(5)}, "  5|5  |005"},
      {"%d", {2.9}, "2"},
      {"%d", {-2.9}, "-2"},
      {"%s", {int64_t(12)}, "12"},
      {"%s", {2.0}, "2.0"},
      {"%s", {0.5}, "0.5"},
      {"%x", {int64_t(255)}, "ff"},
      {"%s and %s", {std::string("one")}, "one and %s"},
      {"%d", {}, "%d"},
      {"%.1f%%", {}, "%.1f%"},
      {"only %s", {std::string("a"), std::string("extra")}, "only a"},
      {"100%", {}, "100%"},
      {"%", {}, "%"},
      {"%q %s", {std::string("x")}, "%q x"},
      {"%d", {std::string("字")}, "字"},
      {"%n%p", {int64_t(1)}, "%n%p"},
      {"%s", {std::string("%d")}, "%d"},
      {"%5s|", {std::string("武松")}, "   武松|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tpl);
    EXPECT_EQ(format_text(c.tpl, c.args), c.out);
  }
}

}  // namespace

TEST(SplitLines, KeepEmptyLinesAndCountThem) {
  using Lines = std::vector<std::string>;
  // Lines number one more than the newlines, so empty text is one line and a final newline opens
  // another.
  const std::vector<std::pair<std::string, Lines>> cases = {
      {"", {""}}, {"甲", {"甲"}}, {"甲\n乙", {"甲", "乙"}}, {"甲\n", {"甲", ""}}, {"\n\n乙", {"", "", "乙"}}};
  for (const auto& [text, lines] : cases) {
    EXPECT_EQ(split_lines(text), lines) << text;
    EXPECT_EQ(line_count(text), static_cast<int>(lines.size())) << text;
  }
}
