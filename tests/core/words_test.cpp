/*
 * Checks the words shown for roles, branches, abilities, keywords and fate, first in the Chinese
 * source and then in English. The plain tests pin exact sentences and the answers for unknown
 * keys. The WordsEnglish fixture points the process features, package root and user folder at an
 * English-capable setup, and its teardown undoes all three. This state is shared by the whole
 * process, so a test that left it changed would alter the language seen by later ones.
 */
#include "core/words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "i18n/game_text.h"
#include "platform/base/files.h"
#include "platform/base/process.h"
#include "platform/base/text_util.h"
#include "test_paths.h"

namespace {

TEST(Words, FateWordsStateTheRuleOfEachRole) {
  struct Case {
    const char* role;
    int fate;
    const char* words;
  };
  // The percentages count faces of a d20 at 5% each: damage at fate 2 crits on 18, 19 and 20, so
  // 15%; healer at fate 2 needs 4 or less, so 20%. Control gains its duration and bonus parts only
  // above fate 1.
  const std::vector<Case> cases = {
      {"damage", 2, "输出：交锋掷出 18 到 20 即暴击（15%），额外伤害看所持装备。"},
      {"tank", 1, "铁壁：对方交锋掷出 1 时完全闪开，不受擦伤（5%）。"},
      {"tank", 3, "铁壁：对方交锋掷出 1 到 3 时完全闪开，不受擦伤（15%）。"},
      {"control", 1, "控制：减益的豁免难度 +1。"},
      {"control", 3, "控制：减益的豁免难度 +2，持续回合 +1（至多三回合），给友军加的数值 +1。"},
      {"healer", 2, "治疗：掷 d20 不超过 4（20%）时，回复可超出**体力上限**，最多超出一半。"},
      {"no_such_role", 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.role) + " " + std::to_string(c.fate));
    EXPECT_EQ(Words::fate_words(c.role, c.fate), c.words);
  }
  // Fate of zero or less outranks the role: even no_such_role gets this sentence, though it gets
  // an empty string at fate 2.
  for (const char* role : {"damage", "tank", "control", "healer", "no_such_role"})
    for (int fate : {0, -3}) EXPECT_EQ(Words::fate_words(role, fate), "没有天命。") << role << " " << fate;
}

TEST(Words, TablesAnswerTheirWordsAndNothingOutsideThem) {
  EXPECT_EQ(Words::role_text("tank"), "铁壁");
  EXPECT_EQ(Words::role_text("healer"), "治疗");
  EXPECT_EQ(Words::role_text("boss"), "");
  EXPECT_EQ(Words::branch_text("scout"), "探事");
  EXPECT_EQ(Words::branch_text("troop"), "");
  EXPECT_EQ(Words::ability_text("wis"), "胆");
  EXPECT_EQ(Words::ability_text("luck"), "");
  EXPECT_EQ(Words::keyword_text("riposte"), "还射");
  // An unknown keyword comes back as its own key, unlike the other tables, which answer with an
  // empty string.
  EXPECT_EQ(Words::keyword_text("flying"), "flying");
  std::vector<std::string_view> order;
  for (const Words::Word& w : Words::ABILITIES) order.push_back(w.key);
  EXPECT_EQ(order, (std::vector<std::string_view>{"str", "dex", "con", "int", "wis", "cha"}));
}

// English comes from the project's own catalogue, offered under the "intl_demo" tag.
class WordsEnglish : public ::testing::Test {
 protected:
  void SetUp() override {
    process::set_features_override(std::vector<std::string>{"intl_demo"});
    files::set_package_root(test_paths::source_root());
    files::set_user_dir(test_paths::output() / "words-english-user");
    // Reset comes after the three settings, so that the language is decided from them and not from
    // an earlier state.
    GameText::reset();
  }
  void TearDown() override {
    process::set_features_override(std::nullopt);
    files::set_package_root({});
    files::set_user_dir({});
    GameText::reset();
  }
};

TEST_F(WordsEnglish, EveryWordAndSentenceHasItsEnglish) {
  ASSERT_TRUE(GameText::is_english());
  EXPECT_EQ(Words::role_text("healer"), "Healer");
  EXPECT_EQ(Words::role_text("tank"), "Tank");
  EXPECT_EQ(Words::keyword_text("charge"), "Charge");
  EXPECT_EQ(Words::fate_words("tank", 0), "No fate.");
  EXPECT_EQ(Words::fate_words("control", 2),
            "Control: debuff save difficulty +1, duration +1 turns (at most three), bonuses given to allies +1.");
  using utf8_text::has_han;
  // Walks the whole tables, so a newly added row without English fails here with its key.
  for (const Words::Word& w : Words::ROLE_NAMES) EXPECT_FALSE(has_han(Words::role_text(w.key))) << w.key;
  for (const Words::Word& w : Words::BRANCH_NAMES) EXPECT_FALSE(has_han(Words::branch_text(w.key))) << w.key;
  for (const Words::Word& w : Words::ABILITIES) EXPECT_FALSE(has_han(Words::ability_text(w.key))) << w.key;
  for (const Words::Word& w : Words::KEYWORD_NAMES) EXPECT_FALSE(has_han(Words::keyword_text(w.key))) << w.key;
  // The level-up labels stay Chinese source; the catalogue words them when shown.
  for (const Words::Word& w : Words::GROWTH_LABELS) EXPECT_FALSE(has_han(GameText::display(w.word))) << w.key;
  EXPECT_EQ(GameText::display("治疗量"), "Healing");
  for (const char* role : {"damage", "tank", "control", "healer"})
    for (int fate : {1, 2, 3}) EXPECT_FALSE(has_han(Words::fate_words(role, fate))) << role << " " << fate;
}

}  // namespace
