/*
 * Checks how TextEntry turns small Json records, either an id with arguments or a list of parts,
 * into text when they are rendered. The catalogues are written once in SetUp() and each test
 * starts in Chinese; english() switches the run, so one record can be rendered in both languages
 * and must not carry finished wording. The first test fixes the exact shape of the records, the
 * middle ones cover wording, fallbacks, cuts, joins and touch variants, and the last feeds in
 * malformed and very deep values.
 */
#include "i18n/text_entry.h"

#include "text_fixture.h"

namespace {

class TextEntryTest : public TextFixture {
 protected:
  void SetUp() override {
    // Must come first: it points the package root at the scratch folder that the catalogues are
    // written to.
    TextFixture::SetUp();
    // G:t:8:0 is blank in Chinese and empty in English, for joins that have to skip a part.
    // G:t:5:0 and G:t:6:0 are the click and touch wording of one hint.
    write_strings({{"G:t:1:0", "%s击败了%s"},
                   {"G:t:2:0", "武松"},
                   {"G:t:3:0", "林冲"},
                   {"G:t:4:0", "获得%d银两 · 另有赏赐"},
                   {"G:t:5:0", "点击出牌"},
                   {"G:t:6:0", "轻触出牌"},
                   {"G:src/ui/main:1752:0", "%s战罢。"},
                   {"G:t:8:0", "  "},
                   {"G:t:9:0", "升到%d级。"}},
                  {{"G:t:1:0", "%s defeated %s"},
                   {"G:t:2:0", "Wu Song"},
                   {"G:t:3:0", "Lin Chong"},
                   {"G:t:4:0", "Gained %d silver · and more"},
                   {"G:t:5:0", "Click to play"},
                   {"G:t:6:0", "Tap to play"},
                   {"G:src/ui/main:1752:0", "The battle of %s is over."},
                   {"G:t:8:0", ""},
                   {"G:t:9:0", "Reached level %d."}});
    write_package("i18n/input_variants.json", R"({"by_id": {"G:t:5:0": "G:t:6:0"}, "fields": {}})");
  }
  // The files stay on disk; forget() only makes the next render choose the language anew.
  void english() {
    features({"intl_demo"});
    forget();
  }
};

TEST_F(TextEntryTest, BuildersWriteThePlainRecord) {
  EXPECT_EQ(TextEntry::message("G:t:2:0"), (Json{{"id", "G:t:2:0"}, {"args", Json::array()}}));
  // A single argument is wrapped in an array, so 3 is stored as [3]. The device key is written
  // only when asked for, as the record above shows.
  EXPECT_EQ(TextEntry::message("G:t:9:0", 3, true), (Json{{"id", "G:t:9:0"}, {"args", {3}}, {"device", true}}));
  EXPECT_EQ(TextEntry::join(Json::array({"a", "b"}), "、"), (Json{{"parts", {"a", "b"}}, {"separator", "、"}}));
  EXPECT_EQ(TextEntry::sentences(Json::array({"a"})), (Json{{"parts", {"a"}}, {"sentences", true}}));
}

// A nested message is rendered in the same language as the record around it. Plain "武松" has no id
// and is translated by its text.
TEST_F(TextEntryTest, MessagesWordedInTheCurrentLanguage) {
  Json note = TextEntry::message("G:t:1:0", Json::array({"武松", TextEntry::message("G:t:3:0")}));
  EXPECT_EQ(TextEntry::render(note), "武松击败了林冲");
  english();
  EXPECT_EQ(TextEntry::render(note), "Wu Song defeated Lin Chong");
  // The second argument asks for Chinese whatever the current language.
  EXPECT_EQ(TextEntry::render(note, true), "武松击败了林冲");
  // A text argument is reverse-translated, a number is not.
  EXPECT_EQ(TextEntry::render(TextEntry::message("G:t:1:0", Json::array({"林冲", 2}))), "Lin Chong defeated 2");
  EXPECT_EQ(TextEntry::render(TextEntry::message("G:t:9:0", 2)), "Reached level 2.");
}

// The order is catalogue, then the record's fallback, then the bare id.
TEST_F(TextEntryTest, UnknownIdsUseTheFallback) {
  Json note = {{"id", "G:gone:1:0"}, {"args", Json::array()}, {"fallback", "旧的记录"}};
  EXPECT_EQ(TextEntry::render(note), "旧的记录");
  EXPECT_EQ(TextEntry::render(Json{{"id", "G:gone:1:0"}}), "G:gone:1:0");
  english();
  EXPECT_EQ(TextEntry::render(note), "旧的记录");
}

// The mark is looked for in the text of the current language, so a translation has to keep " · "
// for the cut to work there. Without the mark the text stays whole.
TEST_F(TextEntryTest, CutKeepsTheTextBeforeTheMark) {
  Json note = {{"id", "G:t:4:0"}, {"args", {5}}, {"cut", " · "}};
  EXPECT_EQ(TextEntry::render(note), "获得5银两");
  EXPECT_EQ(TextEntry::render(Json{{"id", "G:t:2:0"}, {"cut", " · "}}), "武松");
  english();
  EXPECT_EQ(TextEntry::render(note), "Gained 5 silver");
}

TEST_F(TextEntryTest, JoinsAndSentences) {
  Json names = TextEntry::join(Json::array({TextEntry::message("G:t:2:0"), TextEntry::message("G:t:3:0")}), "、");
  // The blank middle part must leave no gap: the two sentences are separated by two spaces in
  // Chinese and one in English.
  Json battle = TextEntry::sentences(
      Json::array({TextEntry::message("G:t:9:0", 3), TextEntry::message("G:t:8:0"), TextEntry::message("G:t:9:0", 4)}));
  // No separator is given, so the Chinese shows the spaces of the middle part itself; English puts
  // a single space there. "升到3级。" is already filled in and matches no source, so it stays Chinese.
  Json note = TextEntry::join(Json::array({TextEntry::message("G:src/ui/main:1752:0", "林冲"), "  ", "升到3级。"}));
  Json tail = TextEntry::sentences(Json::array({TextEntry::message("G:t:9:0", 3), TextEntry::message("G:t:8:0")}));
  EXPECT_EQ(TextEntry::render(names), "武松、林冲");
  EXPECT_EQ(TextEntry::render(battle), "升到3级。  升到4级。");
  EXPECT_EQ(TextEntry::render(note), "林冲战罢。  升到3级。");
  english();
  EXPECT_EQ(TextEntry::render(names), "Wu Song, Lin Chong");
  EXPECT_EQ(TextEntry::render(names, true), "武松、林冲");
  EXPECT_EQ(TextEntry::render(battle), "Reached level 3. Reached level 4.");
  EXPECT_EQ(TextEntry::render(note), "The battle of Lin Chong is over. 升到3级。");
  EXPECT_EQ(TextEntry::render(tail), "Reached level 3.");
  // Any other join keeps its parts as they are.
  EXPECT_EQ(TextEntry::render(TextEntry::join(Json::array({"武松", " ", "林冲"}))), "Wu Song Lin Chong");
}

// Touch mode alone is not enough: a record without the device flag keeps its click wording.
TEST_F(TextEntryTest, DeviceRecordsTakeTheTouchVariant) {
  args({"--mobile-controls"});
  forget();
  EXPECT_EQ(TextEntry::render(TextEntry::message("G:t:5:0", Json::array(), true)), "轻触出牌");
  EXPECT_EQ(TextEntry::render(TextEntry::message("G:t:5:0")), "点击出牌");
}

TEST_F(TextEntryTest, WhateverASaveHoldsRendersAsText) {
  // Both values are nested far beyond the depth limit, one through joins and one through bare
  // lists, and must end as empty text.
  Json deep = TextEntry::message("G:t:2:0");
  for (int i = 0; i < 64; ++i) deep = TextEntry::join(Json::array({deep}));
  Json deep_list = "武松";
  for (int i = 0; i < 64; ++i) deep_list = Json::array({deep_list});
  // Values of the wrong type are read as far as they make sense. A string in args counts as one
  // argument and leaves the second %s standing, the list [1, 2] is run together as 12, and a cut
  // of 5 or a separator of 3 has no effect.
  const std::vector<std::pair<Json, std::string>> cases = {
      {"旧笔记", "旧笔记"},
      {7, "7"},
      {2.5, "2.5"},
      {nullptr, ""},
      {true, "true"},
      {Json{{"id", 12}}, "12"},
      {Json{{"id", "G:t:1:0"}, {"args", "武松"}}, "武松击败了%s"},
      {Json{{"id", "G:t:1:0"}}, "%s击败了%s"},
      {Json{{"id", "G:t:9:0"}, {"args", Json::array({Json::array({1, 2})})}}, "升到12级。"},
      {Json{{"id", "G:t:2:0"}, {"cut", 5}, {"device", "yes"}}, "武松"},
      {Json{{"parts", "林冲"}, {"separator", 3}}, "林冲"},
      {Json{{"parts", nullptr}}, ""},
      {Json::object(), ""},
      {deep, ""},
      {deep_list, ""},
  };
  for (const auto& [entry, expected] : cases) {
    SCOPED_TRACE(json::dump(entry).substr(0, 80));
    EXPECT_EQ(TextEntry::render(entry), expected);
  }
  // Within the depth limit nesting still renders.
  Json nested = TextEntry::message("G:t:2:0");
  // The message itself takes one level, so MAX_DEPTH - 1 joins around it use up the limit exactly.
  for (int i = 0; i < TextEntry::MAX_DEPTH - 1; ++i) nested = TextEntry::join(Json::array({nested}));
  EXPECT_EQ(TextEntry::render(nested), "武松");
}

}  // namespace
