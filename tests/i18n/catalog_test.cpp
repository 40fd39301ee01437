/*
 * Pins how a pair of translation catalogues is parsed, compared and turned into preview text,
 * mostly through tables of small cases. The parse tests feed raw text and the validate tests build
 * a Chinese and an English catalogue with the two helpers, then compare the error list as a whole,
 * so both the wording and the order of errors are fixed. The pseudo tests fix the made-up letters
 * that stand in for Han text, and the signature tests fix the pieces on which the comparison of
 * placeholders and markers rests. Each test builds its own catalogues and lists, so they can run
 * in any order.
 */
#include "i18n/catalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/text_util.h"

namespace {

using Strings = std::vector<std::string>;

struct ParseCase {
  const char* name;
  std::string text;
  // The exact messages in the order they are found; an empty list means the text is accepted.
  Strings errors;
};

// A key counts as repeated within its own object alone, after escapes are resolved. Each repeat
// past the first adds an error, so three times k gives two.
TEST(CatalogParse, RejectsWhatTheJsonReaderLetsThrough) {
  const std::vector<ParseCase> cases = {
      {"plain object", R"({"a": 1, "b": {"a": 2}})", {}},
      {"repeat in one object", R"({"a": 1, "b": 2, "a": 3})", {"Duplicate key: a"}},
      {"three times gives two", R"({"k": 1, "k": 2, "k": 3})", {"Duplicate key: k", "Duplicate key: k"}},
      {"same key in sibling objects", R"({"x": {"id": 1}, "y": {"id": 2}})", {}},
      {"objects in an array are apart", R"({"list": [{"id": 1}, {"id": 2}], "id": 3})", {}},
      {"inner repeat", R"({"x": {"id": 1, "id": 2}})", {"Duplicate key: id"}},
      {"braces inside a string", R"({"a": "{", "b": "}", "a2": "x"})", {}},
      {"keys compared unescaped", R"({"\u0061": 1, "a": 2})", {"Duplicate key: a"}},
      {"escaped quote in a key", R"({"say \"hi\"": 1, "say \"hi\"": 2})", {"Duplicate key: say \"hi\""}},
      {"a value that looks like a key", R"({"a": "b", "b": 1})", {}},
      {"syntax error on line 3", "{\n\"a\": 1,\n\"b\": }\n", {"Invalid JSON object at line 3"}},
      {"top value not an object", "[1, 2]", {"Invalid JSON object at line 1"}},
      {"empty text", "", {"Invalid JSON object at line 1"}},
      // A deep first key once overflowed the stack.
      {"nested too deep on line 2", "{\n\"a\": " + std::string(100000, '[') + "\n}", {"Invalid JSON object at line 2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Strings errors;
    Json value = Catalog::parse(c.text, errors);
    EXPECT_EQ(errors, c.errors);
    // Any error empties the value, even a repeated key that left the JSON itself readable. The
    // search for a colon covers a text that has no members to hold.
    EXPECT_EQ(value.empty(), !c.errors.empty() || c.text.find(':') == std::string::npos);
  }
}

// Parse looks at the whole list, not just at errors of its own: the second text is good and adds
// nothing, yet comes back empty. A caller that wants each text judged alone needs a fresh list for
// each.
TEST(CatalogParse, AnEarlierFailureInTheSharedListEmptiesLaterParses) {
  Strings errors;
  Catalog::parse("{", errors);
  Json second = Catalog::parse(R"({"stage": "reviewed"})", errors);
  EXPECT_TRUE(second.empty());
  EXPECT_EQ(errors.size(), 1u);
}

// The least that passes the shape check: both strings must be objects and demo_ids an array, hence
// the default of an empty array and not null.
Json zh_catalog(Json strings, Json demo = Json::array()) {
  return Json{{"stage", "source"}, {"strings", std::move(strings)}, {"demo_ids", std::move(demo)}};
}
// The stage is a parameter because its value is checked: below, reviewed and pseudo pass and draft
// is refused.
Json en_catalog(Json strings, std::string stage = "reviewed") {
  return Json{{"stage", std::move(stage)}, {"strings", std::move(strings)}};
}

struct PairCase {
  const char* name;
  std::string chinese;
  Json english;  // null: the id is absent from the English catalogue
  Strings errors;
};

// Placeholders must match in kind, flags and order. A lone percent in English passes when the
// source has no placeholder at all, but a doubled percent in the source counts as one, so "Full %"
// fails against it. Where one entry has two faults, the source's own comes first.
TEST(CatalogValidate, ComparesEachEntryOfThePair) {
  const std::vector<PairCase> cases = {
      {"plain text", "武松", "Wu Song", {}},
      {"same placeholders", "攻击%d", "Attack %d", {}},
      {"placeholder lost", "攻击%d", "Attack", {"Format arguments: G:t:1:0"}},
      {"placeholders reordered", "%s得到%d", "%d for %s", {"Format arguments: G:t:1:0"}},
      {"flags are part of the placeholder", "%+d", "%d", {"Format arguments: G:t:1:0"}},
      {"lone percent in English without placeholders", "全体", "100% of them", {}},
      {"doubled percent kept", "命中%d%%", "Hit %d%%", {}},
      {"doubled percent has no allowance", "满%%", "Full %", {"Format arguments: G:t:1:0"}},
      {"lone percent in the source", "100%把握", "100% sure", {"Unescaped source percent: G:t:1:0"}},
      {"lone percent then signature",
       "100%把握",
       "Sure",
       {"Unescaped source percent: G:t:1:0", "Format arguments: G:t:1:0"}},
      {"doubled percent in the source", "100%%把握", "100%% sure", {}},
      {"markers kept", "【林冲】**勇猛**", "[Lin Chong] **Brave**", {"Bonus/emphasis markers: G:t:1:0"}},
      {"markers kept exactly", "【林冲】**勇猛**", "【Lin Chong】**Brave**", {}},
      {"emphasis lost", "**勇猛**", "Brave", {"Bonus/emphasis markers: G:t:1:0"}},
      {"unclosed bracket", "【林冲", "【Lin", {"Unbalanced source markup: G:t:1:0"}},
      {"close before open", "】林冲【", "】Lin【", {"Unbalanced source markup: G:t:1:0"}},
      {"nested brackets", "【【林冲】】", "【【Lin】】", {}},
      {"odd emphasis", "**勇猛", "**Brave", {"Unbalanced source markup: G:t:1:0"}},
      {"three asterisks are one marker and a star", "***勇猛**", "***Brave**", {}},
      {"single asterisk is no marker", "*勇猛", "*Brave", {}},
      {"empty English is allowed", "武松", "", {}},
      {"missing English", "武松", nullptr, {"Missing catalog key: G:t:1:0"}},
      {"English not a text", "武松", 5, {"Expected English string: G:t:1:0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Json en_strings = Json::object();
    // Null leaves the id out, which tests a missing key. A number such as 5 is stored as it is and
    // so reaches the check for a text instead.
    if (!c.english.is_null()) en_strings["G:t:1:0"] = c.english;
    std::map<std::string, std::string, std::less<>> absent;
    EXPECT_EQ(Catalog::validate(zh_catalog({{"G:t:1:0", c.chinese}}), en_catalog(en_strings), absent), c.errors);
  }
}

TEST(CatalogValidate, StagesAndShapes) {
  std::map<std::string, std::string, std::less<>> absent;
  // A wrong stage is reported first and the other checks still run.
  EXPECT_EQ(Catalog::validate(zh_catalog({{"G:t:1:0", "武松"}}), en_catalog(Json::object(), "draft"), absent),
            (Strings{"Unknown catalog stage", "Missing catalog key: G:t:1:0"}));
  EXPECT_TRUE(Catalog::validate(zh_catalog(Json::object()), en_catalog(Json::object(), "pseudo"), absent).empty());
  Json no_demo = Json{{"stage", "source"}, {"strings", Json::object()}};
  EXPECT_EQ(Catalog::validate(no_demo, en_catalog(Json::object()), absent),
            (Strings{"Expected strings objects and a demo_ids array"}));
  // A source entry that is empty or not a text is reported once; its missing English is not
  // reported as well.
  EXPECT_EQ(Catalog::validate(zh_catalog({{"G:t:1:0", ""}, {"G:t:2:0", 3}}), en_catalog(Json::object()), absent),
            (Strings{"Expected Chinese text: G:t:1:0", "Expected Chinese text: G:t:2:0"}));
}

// An id listed in demo_ids may have missing or empty English, and is then noted in absent instead
// of among the errors. G:t:2:0 is listed three times: the first is taken and the other two are
// errors. An id without a source entry and the number 7 are errors too.
TEST(CatalogValidate, DemoIdsMayLackEnglish) {
  Json zh = zh_catalog({{"G:t:1:0", "武松"}, {"G:t:2:0", "林冲"}, {"G:t:3:0", "鲁智深"}},
                       Json::array({"G:t:1:0", "G:t:2:0", "G:t:2:0", "G:t:2:0", "G:none:1:0", 7}));
  Json en = en_catalog({{"G:t:2:0", ""}, {"G:t:3:0", "Lu Zhishen"}});
  // The map starts with a stale entry to show that validate replaces its contents and does not add
  // to them.
  std::map<std::string, std::string, std::less<>> absent{{"stale", "entry"}};
  EXPECT_EQ(Catalog::validate(zh, en, absent),
            (Strings{"Invalid or repeated demo ID: G:t:2:0", "Invalid or repeated demo ID: G:t:2:0",
                     "Invalid or repeated demo ID: G:none:1:0", "Invalid or repeated demo ID: 7"}));
  EXPECT_EQ(absent, (std::map<std::string, std::string, std::less<>>{{"G:t:1:0", "absent"}, {"G:t:2:0", "empty"}}));
}

// An English id without a Chinese entry passes as a short caption if the name beside it exists in
// the source: leaders.songjiang.guards.short rests on leaders.songjiang.guards.name. There is no
// name for ice or leaders.a.b, so those are unknown.
TEST(CatalogValidate, EnglishOnlyIdsMustBeNameplateCaptions) {
  Json zh = zh_catalog({{"D:cards:fire:name", "火攻"},
                        {"D:heroes:wusong:name", "武松"},
                        {"D:heroes:leaders.songjiang.name", "宋江"},
                        {"D:heroes:leaders.songjiang.guards.name", "亲卫"},
                        {"D:cards:fire:short", "火"}});
  Json en = en_catalog({{"D:cards:fire:name", "Fire Attack"},
                        {"D:heroes:wusong:name", "Wu Song"},
                        {"D:heroes:leaders.songjiang.name", "Song Jiang"},
                        {"D:heroes:leaders.songjiang.guards.name", "Guards"},
                        {"D:cards:fire:short", "Fire\nAttack"},  // held by both: not a caption
                        {"D:heroes:wusong:short", "Wu"},
                        {"D:heroes:leaders.songjiang.short", "Song"},
                        {"D:heroes:leaders.songjiang.guards.short", "Gd"},
                        {"D:cards:ice:short", "Ice"},
                        {"D:heroes:leaders.a.b.short", "AB"},
                        {"G:t:9:0", "Stray"}});
  // These two ids are allowed, but a blank caption and one with emphasis markers are not.
  // Assigning to a key that exists keeps its place, and the expected errors follow the order of
  // the table above, not the alphabet.
  en["strings"]["D:heroes:wusong:short"] = " ";
  en["strings"]["D:heroes:leaders.songjiang.short"] = "**Song**";
  std::map<std::string, std::string, std::less<>> absent;
  EXPECT_EQ(Catalog::validate(zh, en, absent),
            (Strings{"Invalid short caption: D:heroes:wusong:short",
                     "Invalid short caption: D:heroes:leaders.songjiang.short", "Unknown ID: D:cards:ice:short",
                     "Unknown ID: D:heroes:leaders.a.b.short", "Unknown ID: G:t:9:0"}));
}

TEST(CatalogPseudo, LettersPerRunLength) {
  const std::string han = "梁山泊好汉聚义厅";
  // The counts equal 1.6 letters for each Han character, rounded to the nearest: 3 characters give
  // 4.8, so 5, and 8 give 12.8, so 13.
  const size_t expected[] = {2, 3, 5, 6, 8, 10, 11, 13};
  for (size_t n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    // Cuts by character. These take three bytes each in UTF-8, so a cut by bytes could split one.
    std::string text = utf8_text::substr(han, 0, n);
    std::string out = Catalog::pseudo(text);
    size_t letters = 0;
    for (char c : out) letters += c != ' ';
    // What is not a letter is a space: 13 letters need (13 - 1) / 7 = 1, and 6 letters need none.
    EXPECT_EQ(letters, expected[n - 1]);
    // A space goes before every seventh letter after the first.
    EXPECT_EQ(out.size() - letters, (expected[n - 1] - 1) / 7);
    for (char c : out) EXPECT_TRUE(c == ' ' || Catalog::LETTERS.find(c) != std::string_view::npos) << out;
  }
}

// Exact outputs, so a change to the letters or to how they are picked shows here. Each run of Han
// text is replaced by itself: the two characters before %+d give three letters, and the single one
// between the asterisks gives two.
TEST(CatalogPseudo, Samples) {
  EXPECT_EQ(Catalog::pseudo("武"), "Mr");
  EXPECT_EQ(Catalog::pseudo("武松"), "Mry");
  EXPECT_EQ(Catalog::pseudo("梁山泊好汉聚义厅"), "uWeosTe baMyiu");
  // Placeholders, markers and punctuation outside the Han block stay where they are.
  EXPECT_EQ(Catalog::pseudo("攻击%+d，【林冲】**醉**"), "Wni%+d，【bao】**rv**");
  EXPECT_EQ(Catalog::pseudo("、，HP 3"), "、，HP 3");
  EXPECT_EQ(Catalog::pseudo(""), "");
}

// The preview is made from the Chinese text, not the English: Wu Song becomes Mry. Empty English
// stays empty, and a caption that exists in English alone is dropped.
TEST(CatalogPseudo, PreviewTableKeepsOnlyIdsWithSource) {
  Json zh = {{"G:t:1:0", "武松"}, {"G:t:2:0", "林冲"}};
  Json en = {{"G:t:1:0", "Wu Song"}, {"G:t:2:0", ""}, {"D:heroes:wusong:short", "Wu"}};
  EXPECT_EQ(Catalog::preview_strings(zh, en), (Json{{"G:t:1:0", "Mry"}, {"G:t:2:0", ""}}));
}

TEST(CatalogSignatures, FormatAndMarkers) {
  EXPECT_EQ(Catalog::format_signature("%s：%+d，%.1f%%，%"), (Strings{"%s", "%+d", "%.1f", "%%", "%"}));
  // A percent that starts no known placeholder counts as a lone one: neither the space after 50%
  // nor the q is taken into the signature.
  EXPECT_EQ(Catalog::format_signature("50% off %q"), (Strings{"%", "%"}));
  // Asterisks pair from the left, so of three the first two are a marker and the third is plain
  // text.
  EXPECT_EQ(Catalog::marker_signature("【a】***b**"), (Strings{"【", "】", "**", "**"}));
  EXPECT_TRUE(Catalog::has_han("HP武"));
  // Full-width punctuation does not count as Han.
  EXPECT_FALSE(Catalog::has_han("%s：%s、"));
}

}  // namespace
