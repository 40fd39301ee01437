/*
 * Checks the reward lines a finished battle pays, against the rewards fixture data, and how their
 * labels are shown. A test builds a battle state by hand, restores it into a Battle and lets
 * Rewards compute the lines, totals and flags. The outcome gives the first line; bonuses, duels
 * and captures add more, and a hard win or a replay changes the amounts. The last part switches
 * the game text to English and measures labels against a width.
 */
#include "core/rewards.h"

#include <gtest/gtest.h>

#include "core/battle/battle.h"
#include "core/content/content.h"
#include "i18n/game_text.h"
#include "platform/base/files.h"
#include "platform/base/process.h"
#include "test_paths.h"

namespace {

class RewardsTest : public ::testing::Test {
 protected:
  void SetUp() override { Content::set_data_dir(test_paths::fixtures() / "rewards"); }
  void TearDown() override { Content::set_data_dir({}); }

  // A finished battle: the player's leader in camp at `leader_hp` of 20.
  static BattleState over(std::string encounter, int winner, std::string reason = "", int turn = 9) {
    BattleState s;
    s.encounter = std::move(encounter);
    s.phase = "over";
    s.winner = winner;
    s.reason = std::move(reason);
    s.turn = turn;
    UnitRecord leader;
    leader.uid = 1;
    leader.kind = "leader";
    leader.side = 0;
    leader.row = "camp";
    leader.col = 1;
    leader.hp = 20;
    leader.max_hp = 20;
    s.units[1] = leader;
    // The board cell refers to the leader by his uid, so it has to agree with his entry in units
    // and with his column.
    s.sides[0].board[2][1] = 1;
    s.uid = 1;
    return s;
  }
  static BattleReward reward_of(const BattleState& s) {
    Battle b;
    b.restore(s);
    return Rewards::compute(b);
  }
  static std::vector<std::string> labels(const BattleReward& r) {
    std::vector<std::string> out;
    for (const auto& l : r.lines) out.push_back(l.label);
    return out;
  }
  // Takes away both bonuses of an unharmed win, the one for no wounded and the one for an
  // untouched leader, so that a test sees just the lines it is about.
  static void hurt(BattleState& s) {
    s.units[1].hp = 5;
    s.sides[0].wounded = {"x"};
  }
};

TEST_F(RewardsTest, UnfinishedBattlePaysNothing) {
  BattleState s = over("fight", 0);
  s.phase = "main";
  s.fielded = {"a"};
  BattleReward r = reward_of(s);
  EXPECT_FALSE(r.won);
  EXPECT_TRUE(r.lines.empty());
  EXPECT_EQ(r.renown + r.silver + r.xp, 0);
  // An unfinished battle leaves the flags unset, which is not the same as false: a plain win below
  // has fled set to false. The fielded heroes are still reported.
  EXPECT_FALSE(r.fled.has_value());
  EXPECT_FALSE(r.duel_result.has_value());
  EXPECT_EQ(r.fielded, (std::vector<std::string>{"a"}));
}

TEST_F(RewardsTest, WinLines) {
  BattleState plain = over("fight", 0);
  BattleReward r = reward_of(plain);
  EXPECT_EQ(labels(r), (std::vector<std::string>{"得胜", "全军无人负伤", "主帅毫发无伤"}));
  // The victory itself pays 15 renown, 20 silver and 30 experience; the two bonuses together add 1
  // renown and 3 silver.
  EXPECT_EQ(r.renown, 16);
  EXPECT_EQ(r.silver, 23);
  EXPECT_EQ(r.xp, 30);
  EXPECT_EQ(r.fled, false);

  BattleState nothing = over("empty", 0);
  hurt(nothing);
  // A line that would pay nothing is not listed at all.
  EXPECT_TRUE(reward_of(nothing).lines.empty());
}

TEST_F(RewardsTest, FledEnemyPaysTheShareCutAndTheDuelLineSharesThatCut) {
  BattleState s = over("fight", 0, "fled");
  hurt(s);
  s.duels.push_back({0, "won", "b"});
  BattleReward r = reward_of(s);
  ASSERT_EQ(labels(r), (std::vector<std::string>{"敌将逃走", "阵前扬威"}));
  // The full 15 renown is cut to 7 and the 20 silver to 10. The duel's half is taken after that
  // cut and rounded down, 3.5 to 3; half of the full 15 would have given 7.
  EXPECT_EQ(r.lines[0].renown, 7);
  EXPECT_EQ(r.lines[0].silver, 10);
  EXPECT_EQ(r.lines[1].renown, 3);  // half of the cut 7
  EXPECT_EQ(r.lines[1].xp, 7);
  EXPECT_EQ(r.duel_result, 1);
  EXPECT_EQ(r.fled, true);
  EXPECT_FALSE(r.hard_win.has_value());

  // A parley duel won where the share of nothing is nothing: no line, and no duel result.
  BattleState bare = over("empty", 0);
  hurt(bare);
  bare.duels.push_back({0, "won", "b"});
  const BattleReward none = reward_of(bare);
  EXPECT_TRUE(none.lines.empty());
  // The duel was won, but the result follows the line that was paid, and none was.
  EXPECT_EQ(none.duel_result, 0);
}

TEST_F(RewardsTest, HardWinRoundsHalvesAwayAndLeavesExperience) {
  BattleState s = over("fight", 0);
  hurt(s);
  s.hard = true;
  BattleReward r = reward_of(s);
  ASSERT_EQ(r.lines.size(), 1u);
  EXPECT_EQ(r.lines[0].label, "恶战得胜");
  EXPECT_TRUE(r.lines[0].hard);
  EXPECT_EQ(r.lines[0].renown, 23);  // 22.5
  EXPECT_EQ(r.lines[0].silver, 30);
  // The hard bonus is half as much again for renown and silver, 20 becoming 30, while experience
  // stays as it was.
  EXPECT_EQ(r.lines[0].xp, 30);
  EXPECT_EQ(r.hard_win, true);
  s.replay = true;
  // A replayed hard win gives false, not an unset value, so it can be told from a battle that
  // wasn't hard.
  EXPECT_EQ(reward_of(s).hard_win, false);

  // A hard win with nothing to pay shows no hard line, and marks no other line hard.
  BattleState bare = over("empty", 0);
  bare.hard = true;
  const BattleReward nothing_paid = reward_of(bare);
  EXPECT_EQ(labels(nothing_paid), (std::vector<std::string>{"全军无人负伤", "主帅毫发无伤"}));
  for (const auto& line : nothing_paid.lines) EXPECT_FALSE(line.hard) << line.label;
  EXPECT_EQ(nothing_paid.hard_win, true);
}

TEST_F(RewardsTest, CaptureLabelNamesHeroesUntilItIsTooLong) {
  BattleState one = over("fight", 0);
  hurt(one);
  one.sides[0].captured = {"a"};
  BattleReward r1 = reward_of(one);
  ASSERT_EQ(r1.lines.size(), 2u);
  EXPECT_EQ(r1.lines[1].label, "活捉呼延灼");
  // The ids stay with the line so that a label can be worded again later, in another language or
  // as a count.
  EXPECT_EQ(r1.lines[1].captured_ids, (std::vector<std::string>{"a"}));

  BattleState two = one;
  two.sides[0].captured = {"a", "b"};  // 活捉 + 呼延灼、关胜啊 = 9 characters
  BattleReward r2 = reward_of(two);
  EXPECT_EQ(r2.lines[1].label, "活捉 2 人");
  EXPECT_EQ(r2.lines[1].renown, 4);
  EXPECT_EQ(r2.lines[1].silver, 10);

  BattleState short_names = one;
  // Length is counted in characters, not bytes: 8 still fit and 9 don't, although each Chinese
  // character takes three bytes in UTF-8.
  short_names.sides[0].captured = {"a", "c"};  // 活捉呼延灼、董平 = 8 characters
  EXPECT_EQ(reward_of(short_names).lines[1].label, "活捉呼延灼、董平");
}

TEST_F(RewardsTest, LossLines) {
  struct Case {
    std::string reason;
    int turn;
    int duel_side;
    const char* duel;
    std::vector<std::string> labels;
    bool grounded;
  };
  // A duel side of -1 means no duel. A turn of 3 would count as a quick defeat, since 4 does, so
  // the row that fled shows that fleeing is checked first. A duel won by side 0 and one lost by
  // side 1 are the same event, a win for the player, and both add the second line; his own lost
  // duel adds none.
  const Case cases[] = {
      {"", 9, -1, "", {"虽败犹战"}, false},
      {"", 4, -1, "", {"速败"}, false},
      {"fled", 3, -1, "", {"全身而退"}, false},
      {"", 9, 0, "won", {"虽败犹战", "骄兵必败"}, true},
      {"", 9, 1, "lost", {"虽败犹战", "骄兵必败"}, true},
      {"", 9, 0, "lost", {"虽败犹战"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason + std::to_string(c.turn) + c.duel);
    BattleState s = over("fight", 1, c.reason, c.turn);
    if (c.duel_side >= 0) s.duels.push_back({c.duel_side, c.duel, "a"});
    BattleReward r = reward_of(s);
    EXPECT_FALSE(r.won);
    EXPECT_EQ(labels(r), c.labels);
    EXPECT_EQ(r.grounded, c.grounded);
  }
}

TEST_F(RewardsTest, ReplayFloorsGainsKeepsLossesAndMarksTheFirstLine) {
  BattleState lost = over("fight", 1, "", 9);
  lost.replay = true;
  BattleReward r = reward_of(lost);
  ASSERT_EQ(r.lines.size(), 1u);
  EXPECT_EQ(r.lines[0].label, "重打 · 虽败犹战");
  // A loss isn't softened by a replay: the -2 stays whole, and so does the experience.
  EXPECT_EQ(r.lines[0].renown, -2);
  EXPECT_EQ(r.lines[0].xp, 10);
  EXPECT_TRUE(r.lines[0].replay);
  EXPECT_TRUE(r.replay);

  BattleState won = over("fight", 0);
  won.replay = true;
  BattleReward w = reward_of(won);
  ASSERT_EQ(w.lines.size(), 3u);
  EXPECT_EQ(w.lines[0].label, "重打 · 得胜");
  EXPECT_EQ(w.lines[1].label, "全军无人负伤");
  EXPECT_FALSE(w.lines[1].replay);
  // Replay gains are rounded down, so 7.5 becomes 7 here, unlike the hard bonus, which rounds 22.5
  // up to 23.
  EXPECT_EQ(w.lines[0].renown, 7);  // 15 * 0.5
  EXPECT_EQ(w.lines[0].silver, 6);  // 20 * 0.34 = 6.8
  EXPECT_EQ(w.lines[2].silver, 1);  // 3 * 0.34 = 1.02
  EXPECT_EQ(w.silver, 7);
  EXPECT_EQ(w.xp, 30);
}

TEST_F(RewardsTest, ChineseLabelsShowAsStoredWhateverTheWidth) {
  RewardLine line;
  line.label = "活捉呼延灼、董平";
  line.captured_ids = {"a", "c"};
  // The label is far wider than the limit of 10 and still comes back unchanged, as the shortening
  // belongs to the English wording.
  EXPECT_EQ(Rewards::display_label(
                line, [](std::string_view) { return 1000; }, 10),
            line.label);
}

// English comes from the project's own catalogue, offered under the "intl_demo" tag.
class RewardsEnglishTest : public RewardsTest {
 protected:
  // The reset comes last, so the text is loaded again with the feature, the package root and the
  // user folder already in place.
  void SetUp() override {
    RewardsTest::SetUp();
    process::set_features_override(std::vector<std::string>{"intl_demo"});
    files::set_package_root(test_paths::source_root());
    files::set_user_dir(test_paths::output() / "rewards-english-user");
    GameText::reset();
  }
  // The reset has to follow the three overrides being cleared; otherwise the text could be loaded
  // again as English and stay so for later tests.
  void TearDown() override {
    process::set_features_override(std::nullopt);
    files::set_package_root({});
    files::set_user_dir({});
    GameText::reset();
    RewardsTest::TearDown();
  }
};

TEST_F(RewardsEnglishTest, LabelsAreWordedAndCapturesFallBackToTheCount) {
  // Without the English catalogue the comparisons below would fail for another reason, so the test
  // stops here.
  ASSERT_TRUE(GameText::is_english());
  // Six units for each byte: "Captured 2" has ten bytes and measures 60, exactly the limit given
  // further down, so it just fits.
  auto width = [](std::string_view text) { return int(text.size()) * 6; };
  RewardLine win{"得胜", 1, 0, 0, {}, false, true};
  win.label = "重打 · 得胜";
  EXPECT_EQ(Rewards::display_label(win, width, 500), "Replay · Victory");
  RewardLine hard{"恶战得胜", 1, 0, 0, {}, true, false};
  EXPECT_EQ(Rewards::display_label(hard, width, 500), "Hard victory");
  RewardLine caught{"活捉呼延灼、董平", 1, 0, 0, {"a", "c"}, false, false};
  std::string wide = Rewards::display_label(caught, width, 500);
  // Finding the prefix at position 0 leaves the names open, so the test doesn't depend on how they
  // are spelled in English.
  EXPECT_EQ(wide.rfind("Captured ", 0), 0u) << wide;
  EXPECT_NE(wide, "Captured 2") << "room enough for the names";
  EXPECT_EQ(Rewards::display_label(caught, width, width(wide)), wide) << "a label that just fits keeps its names";
  EXPECT_EQ(Rewards::display_label(caught, width, 60), "Captured 2");
  // Only the hard line falls back to a shorter wording; another line too wide stays itself.
  RewardLine plain_win{"得胜", 1, 0, 0, {}, false, false};
  EXPECT_EQ(Rewards::display_label(plain_win, width, 1), "Victory");
}

}  // namespace
