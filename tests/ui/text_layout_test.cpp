#include "ui/text_layout.h"

#include <gtest/gtest.h>

#include "kit_fixture.h"
#include "ui/game_plates.h"

using namespace UiKit;

namespace {

using KitText = KitTest;

// Every Chinese character and full-width mark of the pixel font is 12 pixels wide.
TEST_F(KitText, ChineseWrapsWithHangingAndCarriedMarks) {
  ASSERT_EQ(text_width("，"), 12);
  ASSERT_EQ(text_width("「"), 12);
  const struct {
    const char* text;
    int width;
    const char* lines;
  } cases[] = {
      {"甲乙丙，丁", 36, "甲乙丙，\n丁"},  // the comma hangs, the next character moves down
      {"甲乙丙丁", 36, "甲乙丙\n丁"},
      {"甲乙丙「丁", 48, "甲乙丙\n「丁"},  // an opening mark never ends a line
      {"甲乙「「丁", 48, "甲乙\n「「丁"},  // carried marks keep their order
      {"「", 6, "「"},                     // a lone opening mark stays put
      {"甲乙丙，。", 36, "甲乙\n丙，。"},  // only one mark hangs: the next takes its character down
      {"甲乙丙」」", 36, "甲乙\n丙」」"},  // a run of closing marks goes down whole
      {"甲乙丙）、丁", 36, "甲乙\n丙）、\n丁"},
      {"甲「乙」，", 36, "甲\n「乙」，"},  // and the opening mark before them
      {"甲，，，", 12, "甲，\n，，"},      // marks alone cannot be helped: nothing is lost, nothing loops
      {"甲\n\n乙", 36, "甲\n\n乙"},        // an empty paragraph stays
      {"", 36, ""},
      {"甲乙丙丁", 1, "甲\n乙\n丙\n丁"},   // wider than the width: one a line, never a loop
      {"**甲乙**丙丁", 24, "甲乙\n丙丁"},  // marks are not measured
  };
  for (auto c : cases) EXPECT_EQ(wrap_lines(c.text, c.width), c.lines) << c.text << " @" << c.width;
}

TEST_F(KitText, SpacesBreakAndTrim) {
  const int word = text_width("abc");
  const struct {
    const char* text;
    int width;
    const char* lines;
  } cases[] = {
      {"abc abc", word + 2, "abc\nabc"},    // the space at the break is dropped
      {"abc   abc", word + 2, "abc\nabc"},  // trailing spaces are trimmed; one space dropped at the break
      {"  abc", 200, "  abc"},              // leading spaces stay
      {"d20+3, abc", text_width("d20+3,"), "d20+3,\nabc"},
  };
  for (auto c : cases) EXPECT_EQ(wrap_lines(c.text, c.width, true), c.lines) << c.text;
}

TEST_F(KitText, EnglishSplitsLongWordsUnlessStored) {
  english();
  const std::string id(40, 'm');
  const int width = text_width("mmmmmmmmmm");
  const std::string split = wrap_lines(id, width);
  size_t lines = 1;
  for (size_t start = 0, nl; (nl = split.find('\n', start)) != std::string::npos; start = nl + 1) {
    EXPECT_LE(text_width(split.substr(start, nl - start)), width);
    ++lines;
  }
  EXPECT_EQ(lines, 4u);
  std::string joined = split;
  std::erase(joined, '\n');
  EXPECT_EQ(joined, id);
  EXPECT_EQ(wrap_lines("go " + id, width, true), "go\n" + id);
}

TEST_F(KitText, ItemsBreakBetweenItemsOnly) {
  EXPECT_EQ(wrap_items("牌：", {"甲乙丙丁戊"}, "、", 1), "牌：甲乙丙丁戊");
  // Prefix 24 + first item 24 + separator; the second item would pass 60.
  EXPECT_EQ(wrap_items("牌：", {"甲乙", "丙丁"}, "、", 60), "牌：甲乙、\n丙丁");
  EXPECT_EQ(wrap_items("牌：", {"甲乙", "丙丁"}, "、", 96), "牌：甲乙、丙丁");
  EXPECT_EQ(wrap_items("", {"甲", "乙", "丙"}, "、", 24), "甲、\n乙、\n丙");
  english();
  EXPECT_EQ(wrap_items("", {"a", "b"}, "、", 300), "a, b");
}

TEST_F(KitText, MarksPairUpAndUnpairedOnesAreDropped) {
  EXPECT_EQ(plain("**甲**乙**丙"), "甲乙丙");
  EXPECT_EQ(marks_of("**甲**乙**丙"), (std::vector<std::pair<int, int>>{{0, 1}}));
  EXPECT_EQ(marks_of("甲****乙"), (std::vector<std::pair<int, int>>{{1, 1}}));
  EXPECT_EQ(marks_of("中文**粗体**与**另**"), (std::vector<std::pair<int, int>>{{2, 4}, {5, 6}}));
  EXPECT_TRUE(marks_of("无").empty());
}

TEST_F(KitText, AccentColoursFollowTheirRoles) {
  EXPECT_EQ(accent("hp"), JADE_INK);
  EXPECT_EQ(accent("bound"), PLUM_INK);
  EXPECT_EQ(accent("command"), GOLD_INK);
  EXPECT_EQ(accent("normal"), CINNABAR);
  EXPECT_EQ(accent("whatever"), CINNABAR);
  const Color fire = element_colour("fire");
  ASSERT_NE(fire, NO_ELEMENT) << "the elements data gives fire a colour";
  EXPECT_EQ(accent("ailment/fire"), darkened(fire, 0.15f));
  EXPECT_EQ(accent("element/fire"), darkened(fire, 0.25f));
  EXPECT_EQ(accent("ailment/fire/extra"), darkened(fire, 0.15f));
}

std::vector<Label*> _accents(Control& root) {
  std::vector<Label*> out;
  for (const auto& c : root.children())
    if (c->has_tag("accent")) out.push_back(static_cast<Label*>(c.get()));
  return out;
}

TEST_F(KitText, MarkedRunsAreOverdrawnWhereTheyLand) {
  Control root;
  // "乙丙丁" is one span broken over two lines of 36 pixels.
  Label* base = marked(root, {10, 20, 48, 40}, "甲**乙丙丁**戊", 36, INK, {"hp"});
  EXPECT_EQ(base->text(), "甲乙丙\n丁戊");
  EXPECT_EQ(base->font_color(), INK);
  auto runs = _accents(root);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0]->text(), "乙丙");
  EXPECT_EQ(runs[0]->rect(), Rect2(22, 20, 26, 17));
  EXPECT_EQ(runs[0]->font_color(), JADE_INK);
  EXPECT_EQ(runs[1]->text(), "丁");
  EXPECT_EQ(runs[1]->rect(), Rect2(10, 37, 14, 17));

  // A span without a role is drawn in the default accent colour.
  Control other;
  marked(other, {0, 0, 100, 40}, "**甲**乙**丙**", 80, INK, {"bound"});
  auto two = _accents(other);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0]->font_color(), PLUM_INK);
  EXPECT_EQ(two[1]->font_color(), CINNABAR);
  EXPECT_EQ(two[1]->position().x, 24);
}

TEST_F(KitText, MarkedEnglishSkipsSpacesDroppedAtBreaks) {
  english();
  Control root;
  const int width = text_width("aaa bbb");
  marked(root, {0, 0, 200, 60}, "aaa **bbb ccc** ddd", width);
  auto runs = _accents(root);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0]->text(), "bbb");
  EXPECT_EQ(runs[0]->position(), Vec2(static_cast<float>(text_width("aaa ")), 0));
  EXPECT_EQ(runs[1]->text(), "ccc");
  EXPECT_EQ(runs[1]->position(), Vec2(0, LINE_HEIGHT));
}

TEST_F(KitText, ScrollParagraphsSizeTheirPage) {
  Control root;
  ScrollBox* box = scroll_paragraph(root, {0, 0, 100, 60}, "甲乙丙丁戊己庚辛壬癸");
  EXPECT_TRUE(box->is_in_group(SCROLLABLE_GROUP));
  EXPECT_EQ(box->mouse_filter(), MouseFilter::stop);
  ASSERT_EQ(box->child_count(), 1);
  auto* page = static_cast<Control*>(box->child(0));
  const int width = std::max(1, 100 - static_cast<int>(ScrollBox::BAR_WIDTH) - HANG - 2);
  const std::string lines = wrap_lines("甲乙丙丁戊己庚辛壬癸", width);
  const int count = 1 + static_cast<int>(std::count(lines.begin(), lines.end(), '\n'));
  EXPECT_GT(count, 1);
  EXPECT_EQ(page->custom_minimum_size(), Vec2(static_cast<float>(width + HANG), static_cast<float>(count * 17)));
}

}  // namespace
