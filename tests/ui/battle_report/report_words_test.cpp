// The report's word tables and the victory sentence, in both languages.
#include <gtest/gtest.h>

#include <set>

#include "platform/base/files.h"
#include "platform/base/text_util.h"
#include "report_fixture.h"
#include "test_paths.h"
#include "ui/battle_report/report.h"

namespace {

using ReportWords = ShippedGameTest;

TEST_F(ReportWords, TablesAnswerTheirWordAndTheKeyWhenAbsent) {
  EXPECT_EQ(Report::source_word(Report::STATUS_WORDS, "poisoned"), "中毒");
  // An absent key is answered with the key itself, so a caller always gets something to print.
  // "reserve" in the row table below is the same case.
  EXPECT_EQ(Report::source_word(Report::STATUS_WORDS, "steady"), "steady");
  EXPECT_EQ(Report::word_text(Report::TIER_NAMES, "crit"), "暴击");
  EXPECT_EQ(Report::word_text(Report::ROW_WORDS, "reserve"), "reserve");
  EXPECT_EQ(Report::relation_text(1), "克制");
  EXPECT_EQ(Report::relation_text(-1), "受制");
  // An even match has no word, so the answer is empty and nothing is added to a sentence.
  EXPECT_EQ(Report::relation_text(0), "");
  english();
  // A braced list in a range-for needs one element type, so the tables are passed as spans and
  // share one loop.
  for (auto table :
       {std::span<const Report::Word>(Report::STATUS_WORDS), std::span<const Report::Word>(Report::TIER_NAMES),
        std::span<const Report::Word>(Report::ABILITY_NAMES), std::span<const Report::Word>(Report::RELATION_NAMES),
        std::span<const Report::Word>(Report::ROW_WORDS)})
    for (const auto& row : table) {
      const std::string word = Report::word_text(table, row.key);
      EXPECT_FALSE(word.empty()) << row.key;
      EXPECT_FALSE(utf8_text::has_han(word)) << row.key << ": " << word;
    }
}

struct AimCase {
  const char* name;
  const char* encounter;
  const char* recruit;  // set on the encounter when not empty
  bool beast;           // the encounter's leader marked a beast
  const char* chinese;
};

// Each case has its own fixture and so its own data copy. An edit made for one stage does not
// reach the next.
class AimWords : public ShippedGameTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(AimWords, SaysTheConditionInBothLanguages) {
  const AimCase& c = GetParam();
  const std::string id = c.encounter;
  // Tests the first character, so an empty string means no edit.
  if (*c.recruit) edit_data("encounters", [&](Json& d) { d["encounters"][id]["recruit"] = c.recruit; });
  if (c.beast) {
    // The leader's id is copied into a string because edit_data resets Content, after which a
    // reference into the old definitions could no longer be relied on.
    const std::string leader = Content::encounters().get(id).leader;
    edit_data("heroes", [&](Json& d) { d["leaders"][leader]["beast"] = true; });
  }
  // Looked up only after the edits, since each of them resets Content.
  const EncounterDef& encounter = Content::encounters().get(id);
  EXPECT_EQ(Report::aim_words(encounter), c.chinese);
  english();
  const std::string words = Report::aim_words(encounter);
  EXPECT_FALSE(utf8_text::has_han(words)) << words;
  EXPECT_EQ(words.find('%'), std::string::npos) << words;
  // The opening splits the recruit's clause off at the semicolon.
  EXPECT_EQ(words.find(';') != std::string::npos, *c.recruit != '\0') << words;
}

// The first two cases share an encounter: marking its leader a beast drops "敌方主帅" and leaves the
// bare name. The last two differ only in the recruit, which adds the clause after the semicolon.
INSTANTIATE_TEST_SUITE_P(Stages, AimWords,
                         ::testing::Values(AimCase{"leader", "xiaochang", "", false, "打倒敌方主帅梁中书即胜"},
                                           AimCase{"beast", "xiaochang", "", true, "打倒梁中书即胜"},
                                           AimCase{"target", "huangnigang", "", false, "打倒老都管即胜"},
                                           AimCase{"recruit", "huangnigang", "laoduguan", false,
                                                   "打倒老都管即胜；斗将拿下他，可招降"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ReportWords, WonPhraseSharesItsVerbs) {
  EXPECT_EQ(Report::won_phrase(true, "老都管"), "活捉老都管");
  EXPECT_EQ(Report::won_phrase(false, "老都管"), "打倒老都管");
  english();
  // The name goes in as Chinese source text, so the phrase must translate the name as well as the
  // verb.
  EXPECT_FALSE(utf8_text::has_han(Report::won_phrase(true, "老都管")));
}

// Every status the shipped data can lay (an operation "status" anywhere, a mark's status, an
// ailment of the status table) has its word.
void statuses_laid(const Json& value, std::set<std::string>& out) {
  if (value.is_object()) {
    // A matching object is recorded and then still searched, because an operation may hold others
    // inside it. One without a name is skipped. Strings and numbers end the descent.
    if (json::str(value, "op") == "status" && !json::str(value, "name").empty()) out.insert(json::str(value, "name"));
    for (const auto& [key, item] : value.items()) statuses_laid(item, out);
  } else if (value.is_array()) {
    for (const Json& item : value) statuses_laid(item, out);
  }
}

// Reads the source tree directly and needs no package, battle or language.
TEST(ShippedStatuses, EveryStatusTheDataLaysHasAWord) {
  std::set<std::string> laid;
  for (const std::string& name : files::list_dir(test_paths::source_root() / "data")) {
    if (!name.ends_with(".json")) continue;
    auto text = files::read(test_paths::source_root() / "data" / name);
    ASSERT_TRUE(text) << name;
    auto value = json::parse(*text);
    ASSERT_TRUE(value) << name;
    statuses_laid(*value, laid);
    // A mark names its status in a "status" field and not as an operation, so the walk above does
    // not find it.
    if (name == "elements.json")
      for (const auto& [mark, record] : json::obj(*value, "marks").items())
        if (!json::str(record, "status").empty()) laid.insert(json::str(record, "status"));
    // Here the names are the keys of the table, which the walk never records.
    if (name == "statuses.json")
      for (const auto& [ailment, record] : json::obj(*value, "ailments").items()) laid.insert(ailment);
  }
  // Without a lower bound, a walk that found nothing would let the last loop pass with no status
  // checked.
  EXPECT_GE(laid.size(), 10u) << "the walk should find the data's statuses";
  // Uses find_word because source_word answers an absent key with the key itself and so would hide
  // a gap.
  for (const std::string& status : laid) EXPECT_TRUE(Report::find_word(Report::STATUS_WORDS, status)) << status;
}

}  // namespace
