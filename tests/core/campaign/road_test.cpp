/*
 * Checks how a campaign moves along its road of stages: which chapter a stage belongs to, which
 * stage the next fight is on, when the hard setting applies and what a win pays. Two values carry
 * most of it: node_index, the first stage not yet cleared, and _replay, a cleared stage picked to
 * be fought again or -1 for none. The target, the map's chapter and the pay shown all follow from
 * these two. The pay is held against Rewards::compute on a finished battle, so that the promise
 * and the payment cannot drift apart.
 */
#include <gtest/gtest.h>

#include "campaign_fixture.h"
#include "core/battle/battle.h"
#include "core/rewards.h"

namespace {

using Chapter = std::optional<int>;

class CampaignRoad : public CampaignTest {};

TEST_F(CampaignRoad, TwoChaptersOfTwoAndThreeStages) {
  EXPECT_EQ(Campaign::road(), (Ids{"s_peach", "s_wagun", "s_stone", "s_duel", "s_beach"}));
  // chapter_of clamps: -1 counts as the first chapter, and 5 or 99, past the last stage, as the
  // second.
  const std::pair<int, Chapter> chapters[] = {{-1, 0}, {0, 0}, {1, 0}, {2, 1}, {4, 1}, {5, 1}, {99, 1}};
  for (auto [index, chapter] : chapters) EXPECT_EQ(Campaign::chapter_of(index), chapter) << index;
  // chapter_start does not clamp. A chapter that does not exist has no start.
  const std::pair<int, Chapter> starts[] = {{0, 0}, {1, 2}, {2, std::nullopt}, {-1, std::nullopt}};
  for (auto [chapter, start] : starts) EXPECT_EQ(Campaign::chapter_start(chapter), start) << chapter;
  EXPECT_EQ(Campaign::next_stage(3), "s_beach");
  EXPECT_EQ(Campaign::next_stage(4), "");
  EXPECT_EQ(Campaign::next_stage(-1), "");
  EXPECT_EQ(Campaign::stage_at(5), "");

  // One past the last index means the road is finished: there is no stage to fight and no battle
  // to plan, but the map stays on the last chapter.
  campaign.node_index = 5;
  EXPECT_EQ(campaign.target_index(), 5);
  EXPECT_EQ(campaign.fight_ahead(), "");
  EXPECT_EQ(campaign.chapter_reached(), 1);
  EXPECT_FALSE(campaign.hard_allowed());
  campaign.party = {"wusong", "chaijin", "andaoquan"};
  EXPECT_FALSE(campaign.battle_plan(1).has_value());
}

// With no stages the clamping has nothing to clamp to, so every lookup must answer none or empty
// instead of indexing the list.
TEST_F(CampaignRoad, AnEmptyRoadAnswersNone) {
  patch({{"encounters.json", {{"road", Json::array()}}}});
  EXPECT_TRUE(Campaign::road().empty());
  for (int index : {-1, 0, 3}) EXPECT_EQ(Campaign::chapter_of(index), std::nullopt);
  EXPECT_EQ(Campaign::chapter_start(0), std::nullopt);
  EXPECT_EQ(campaign.chapter_reached(), std::nullopt);
  EXPECT_EQ(campaign.map_chapter(0), std::nullopt);
  EXPECT_EQ(campaign.fight_ahead(), "");
  EXPECT_EQ(campaign.pick_stage(0), StagePick::ignored);
  EXPECT_FALSE(campaign.hard_allowed());
  EXPECT_EQ(campaign.bound_until("wusong"), "");
  campaign.party = {"wusong", "chaijin", "andaoquan"};
  EXPECT_FALSE(campaign.battle_plan(1).has_value());
  EXPECT_TRUE(campaign.star_outlook().empty());
  // Called directly, as it looks up the stage ahead. Without one it must leave the party as it is.
  campaign._seat_the_bound();
  EXPECT_EQ(campaign.party, (Ids{"wusong", "chaijin", "andaoquan"}));
}

TEST_F(CampaignRoad, AClearedStageIsPickedByOnePressAndFoughtByTheNext) {
  // Stages 0 to 2 are cleared, 3 is the one ahead and 4 is still out of reach, which is why
  // picking it is ignored.
  campaign.node_index = 3;
  EXPECT_EQ(campaign.pick_stage(4), StagePick::ignored);
  EXPECT_EQ(campaign.pick_stage(1), StagePick::picked);
  EXPECT_EQ(campaign.target_index(), 1);
  EXPECT_TRUE(campaign.replay_picked());
  // -1 asks for the chapter of the current target. That is chapter 0 while stage 1 is picked, and
  // chapter 1 again once the target is back at stage 3.
  EXPECT_EQ(campaign.map_chapter(-1), 0);
  EXPECT_EQ(campaign.map_chapter(1), 1);
  EXPECT_EQ(campaign.pick_stage(1), StagePick::start);
  EXPECT_EQ(campaign.pick_stage(0), StagePick::picked);
  // The stage ahead needs no second press; pressing it starts the fight and drops the replay.
  EXPECT_EQ(campaign.pick_stage(3), StagePick::start);
  EXPECT_FALSE(campaign.replay_picked());
  EXPECT_EQ(campaign.target_index(), 3);
  EXPECT_EQ(campaign.map_chapter(-1), 1);
  EXPECT_EQ(campaign.map_chapter(0), 0);
  EXPECT_EQ(campaign.map_chapter(2), 1);

  // Still within the first chapter, so asking for the second one falls back to the first.
  campaign.node_index = 1;
  EXPECT_EQ(campaign.map_chapter(1), 0);
}

TEST_F(CampaignRoad, TheHardSettingAppliesOffTheTutorialStages) {
  EXPECT_EQ(campaign.hard_words().name, "恶战");
  EXPECT_EQ(campaign.hard_words().plain, "寻常");
  // The player's choice stays set on a tutorial stage and just has no effect there. It comes into
  // force at stage 1 without being chosen again.
  campaign.hard = true;
  EXPECT_FALSE(campaign.hard_allowed());
  EXPECT_FALSE(campaign.hard_now());
  EXPECT_EQ(words(campaign.way_words()), "阵势：寻常");
  EXPECT_EQ(campaign.battle_pack()["hard"], false);
  campaign.node_index = 1;
  EXPECT_TRUE(campaign.hard_now());
  EXPECT_EQ(words(campaign.way_words()), "阵势：恶战");
  EXPECT_EQ(campaign.battle_pack()["hard"], true);

  // A null in place of the word must give the default word, not an empty label.
  patch({{"encounters.json", {{"hard", {{"plain", nullptr}}}}}});
  EXPECT_EQ(campaign.hard_words().plain, "寻常");
  patch({{"encounters.json", {{"hard", {{"plain", "平常"}}}}}});
  EXPECT_EQ(campaign.hard_words().plain, "平常");
}

// The pay shown before a battle is the win line the battle then pays.
TEST_F(CampaignRoad, ThePayAheadIsTheWinLineOfTheReward) {
  struct Case {
    const char* what;
    bool hard;
    bool replay;
    RewardAmounts pay;
  };
  // Hard pays half as much again in renown and silver, halves rounded up: 35 gives 52.5, so 53,
  // and 71 gives 106.5, so 107. Experience stays at 120. A replay pays no renown and a fifth of
  // the rest, rounded down: 71 gives 14, 120 gives 24, and the hard 107 gives 21.
  const Case cases[] = {
      {"plain", false, false, {35, 71, 120}},
      {"hard with halves", true, false, {53, 107, 120}},
      {"replay", false, true, {0, 14, 24}},
      {"hard replay", true, true, {0, 21, 24}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Either way the fight is on stage 1, s_wagun: reached directly, or replayed from stage 3. The
    // battle below is therefore set to the same encounter.
    campaign.node_index = c.replay ? 3 : 1;
    campaign._replay = c.replay ? 1 : -1;
    campaign.hard = c.hard;
    const RewardAmounts ahead = campaign.pay_ahead(campaign.fight_ahead());
    BattleState over;
    over.encounter = "s_wagun";
    over.phase = "over";
    over.winner = 0;
    over.turn = 9;
    over.hard = c.hard;
    over.replay = c.replay;
    Battle battle;
    battle.restore(over);
    const BattleReward reward = Rewards::compute(battle);
    // Stops the test here if there are no lines, since front() on an empty list is undefined.
    ASSERT_FALSE(reward.lines.empty());
    const RewardLine& line = reward.lines.front();
    EXPECT_EQ(ahead.renown, line.renown);
    EXPECT_EQ(ahead.silver, line.silver);
    EXPECT_EQ(ahead.xp, line.xp);
    EXPECT_EQ(ahead.renown, c.pay.renown);
    EXPECT_EQ(ahead.silver, c.pay.silver);
    EXPECT_EQ(ahead.xp, c.pay.xp);
    EXPECT_EQ(words(campaign.pay_words()),
              format_text("胜后 声望 +%d 金银 +%d 经验 +%d",
                          {int64_t(c.pay.renown), int64_t(c.pay.silver), int64_t(c.pay.xp)}));
  }
}

}  // namespace
