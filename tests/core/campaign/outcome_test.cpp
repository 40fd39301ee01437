/*
 * Settles finished battles against a campaign and checks what they change in purse, renown,
 * experience, roster, notes and place on the road. Most tests set node_index to choose the stage,
 * seat a party with begin, then pass a hand-built reward to take, which settles the battle that
 * begin opened. Results are read both from the returned Outcome and from the campaign's own
 * fields. Loops that fight battles reuse one campaign, so they call reset before each battle to
 * keep cases apart.
 */
#include <gtest/gtest.h>

#include "campaign_fixture.h"

namespace {

class CampaignOutcome : public CampaignTest {
 protected:
  // A win's reward as the battle screen hands it over.
  static Json win(int renown = 10, int silver = 20, int xp = 0) {
    return {{"won", true},
            {"renown", renown},
            {"silver", silver},
            {"xp", xp},
            {"fled", false},
            {"duel_result", 0},
            {"grounded", false},
            {"limited_played", Json::array()},
            {"lines", Json::array({{{"label", "得胜"}}})}};
  }
  // Built from a win, so the duel, grounded and lines fields stay as win sets them, label
  // included; only the won flag and the default sums differ.
  static Json loss(int renown = 2, int silver = 10, int xp = 0) {
    Json out = win(renown, silver, xp);
    out["won"] = false;
    return out;
  }
  // The result is given twice, as this flag and as the reward's own won field, so callers pass
  // win() with true and loss() with false.
  std::optional<Outcome> take(bool won, const Json& reward, const Ids& captured = {}, int roll = 10) {
    return campaign.take_outcome(won, captured, reward, roll);
  }
  std::string last_note() const { return campaign.notes.empty() ? "" : campaign.notes.back(); }
};

TEST_F(CampaignOutcome, AnOutcomeIsTakenOnceAndOnlyForABattleInProgress) {
  EXPECT_FALSE(take(true, win()).has_value());
  // Each refusal logs one error: 1 here and 3 once the two repeats below are turned away, so the
  // accepted win in between logs none.
  EXPECT_EQ(errors.size(), 1u);
  campaign.node_index = 2;
  begin({"wusong", "chaijin", "andaoquan"});
  EXPECT_TRUE(campaign.battle_in_progress());
  ASSERT_TRUE(take(true, win()).has_value());
  // The whole save record is kept as text, so a refused repeat that altered any saved field would
  // show, not just one that paid the reward again.
  const std::string once = json::canonical_dump(campaign._save_record());
  EXPECT_FALSE(take(true, win()).has_value());
  EXPECT_FALSE(take(false, loss()).has_value());
  EXPECT_EQ(json::canonical_dump(campaign._save_record()), once);
  EXPECT_EQ(errors.size(), 3u);
  EXPECT_EQ(campaign.renown, 10);
  EXPECT_EQ(campaign.node_index, 3);
}

TEST_F(CampaignOutcome, AWinPaysGrowsAndWritesOneNote) {
  campaign.node_index = 2;
  campaign.renown = 5;
  campaign.xp = {{"wusong", 90}, {"taozongwang", 95}};
  begin({"wusong", "chaijin", "andaoquan"});
  Json reward = win(10, 20, 20);
  // Only two of the three seated heroes took the field. An Daoquan sat in reserve and earns half
  // of the 20 experience.
  reward["fielded"] = {"wusong", "chaijin"};
  std::optional<Outcome> outcome = take(true, reward);
  ASSERT_TRUE(outcome.has_value());
  EXPECT_TRUE(outcome->won);
  EXPECT_EQ(outcome->stage, "s_stone");
  EXPECT_EQ(campaign.renown, 15);
  EXPECT_EQ(campaign.silver, 20);
  // Fielded heroes get the full 20 (90 + 20 = 110, 0 + 20 = 20), the reserve gets 10, and Tao
  // Zongwang, who was not in the party, gets 10 at home (95 + 10 = 105). The 110 and the 105 are
  // the two totals the note reports as reaching level 2.
  EXPECT_EQ(campaign.xp, (Growth::XpTable{{"wusong", 110}, {"chaijin", 20}, {"andaoquan", 10}, {"taozongwang", 105}}));
  EXPECT_EQ(campaign.treasures, (Ids{"f_xingqi"}));
  EXPECT_EQ(campaign.node_index, 3);
  ASSERT_EQ(campaign.notes.size(), 1u);
  EXPECT_EQ(campaign.notes[0],
            "石碣村一战，大获全胜。得声望 10、金银 20、经验 20，安道全在后备。武松、山上的陶宗旺升到 2 级。"
            "得了宝物「杏黄旗」。");
  EXPECT_EQ(campaign._note_entry(0)["encounter"], "s_stone");

  // The note was made while the text was Chinese. Reading it again after the switch must give
  // English, so a note has to be kept as data that can be rendered anew, not as a finished
  // sentence.
  english();
  EXPECT_EQ(campaign.note_text(0),
            "At Shijie Village: a clear victory. Gained 10 renown, 20 silver and 20 experience, An Daoquan in reserve. "
            "Wu Song, homebound Tao Zongwang reached level 2. Found the treasure Apricot Banner.");
}

TEST_F(CampaignOutcome, AReplayWinMovesNothingOnTheRoad) {
  campaign.node_index = 3;
  // The road stands at index 3 while the fight goes back to index 1. The win must leave the road
  // at 3 and clear the pick to -1, yet a captive can still be recruited in a replay.
  campaign.pick_stage(1);
  const BattlePlan plan = begin({"wusong", "chaijin", "andaoquan"});
  EXPECT_TRUE(plan.replay);
  EXPECT_EQ(plan.stage, "s_wagun");
  EXPECT_EQ(plan.pack["replay"], true);
  std::optional<Outcome> outcome = take(true, win(0, 14, 24), {"yangzhi"}, 20);
  ASSERT_TRUE(outcome.has_value());
  EXPECT_TRUE(outcome->replay);
  EXPECT_EQ(campaign.node_index, 3);
  EXPECT_EQ(campaign._replay, -1);
  EXPECT_TRUE(campaign.treasures.empty());
  EXPECT_EQ(campaign.recruited, (Ids{"yangzhi"}));
  EXPECT_EQ(outcome->came, (Ids{"yangzhi"}));
  // rfind with position 0 can match only at the very start, so this is a prefix test; the rest of
  // the note is left open.
  EXPECT_EQ(campaign.notes.front().rfind("重打一回：瓦罐禅院一战", 0), 0u) << campaign.notes.front();
}

TEST_F(CampaignOutcome, ALossAfterAWonDuelGroundsTheLeaderForOneBattle) {
  campaign.node_index = 1;
  begin({"wusong", "chaijin", "andaoquan"});
  // Renown may fall below zero: 0 - 3 is kept as -3. Silver behaves differently and stops at 0, as
  // the purse test shows.
  Json reward = loss(-3, 10, 30);
  reward["grounded"] = true;
  std::optional<Outcome> outcome = take(false, reward);
  ASSERT_TRUE(outcome.has_value());
  EXPECT_FALSE(outcome->won);
  EXPECT_EQ(campaign.node_index, 1);
  EXPECT_EQ(campaign.renown, -3);
  EXPECT_TRUE(campaign.grounded);
  EXPECT_EQ(last_note(),
            "瓦罐禅院一战失利。晁盖单挑赢了却输了这一阵，下一阵不得出马单挑。得声望 -3、金银 10、经验 30。");
  EXPECT_EQ(campaign.battle_pack()["leader_grounded"], true);

  // The ban covers just this battle. Its reward carries grounded as false, and once it is settled
  // the next pack lets the leader duel again.
  begin({"wusong", "chaijin", "andaoquan"});
  ASSERT_TRUE(take(true, win()).has_value());
  EXPECT_FALSE(campaign.grounded);
  EXPECT_EQ(campaign.battle_pack()["leader_grounded"], false);
}

TEST_F(CampaignOutcome, TheHomeShareReachesOnlyHeroesAtHome) {
  // Tao Zongwang stays out of the party, so he earns 100 x 0.0 = 0 and then 100 x 0.5 = 50. Wu
  // Song is seated and gets the full 100 whatever the share is.
  const std::pair<double, int64_t> shares[] = {{0.0, 0}, {0.5, 50}};
  for (auto [share, gained] : shares) {
    SCOPED_TRACE(share);
    patch({{"growth.json", {{"home_share", share}}}});
    campaign.reset();
    campaign.node_index = 2;
    begin({"wusong", "chaijin", "andaoquan"});
    ASSERT_TRUE(take(true, win(0, 0, 100)).has_value());
    EXPECT_EQ(campaign.xp["taozongwang"], gained);
    EXPECT_EQ(campaign.xp["wusong"], 100);
  }
}

// The roll plus the leader's bonus must reach 12. The cases sit on both sides of that line: 10 + 2
// = 12 joins, while 9 + 2 = 11 and 10 + 1 = 11 do not. Lowering cha from 10 to 9 lowers the bonus
// from 2 to 1.
TEST_F(CampaignOutcome, ACapturedRecruitJoinsOnTwelve) {
  struct Case {
    int cha;
    int roll;
    bool joins;
    const char* part;
  };
  const Case cases[] = {
      {10, 10, true, "杨志被擒，掷出 10，加 2 共 12，够了 12：杨志愿意入伙。"},
      {10, 9, false, "杨志被擒，掷出 9，加 2 共 11，不到 12：杨志不肯入伙，放他去了。"},
      {9, 10, false, "杨志被擒，掷出 10，加 1 共 11，不到 12：杨志不肯入伙，放他去了。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cha * 100 + c.roll);
    // The data must be patched before recruit_outcome is asked, since that static call has no
    // campaign to read cha from. patch copies the fixture files afresh, so one case's value does
    // not linger in the next.
    patch({{"heroes.json", {{"leaders", {{"chaogai", {{"abilities", {{"cha", c.cha}}}}}}}}}});
    EXPECT_EQ(Campaign::recruit_outcome(c.roll).joins, c.joins);
    campaign.reset();
    campaign.node_index = 1;
    begin({"wusong", "chaijin", "shijin"});
    std::optional<Outcome> outcome = take(true, win(), {"yangzhi"}, c.roll);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(campaign.recruited, c.joins ? Ids{"yangzhi"} : Ids{});
    EXPECT_EQ(outcome->came, c.joins ? Ids{"yangzhi"} : Ids{});
    // The joining note comes second, after the battle's own note, which tells the roll in either
    // case. A recruit from this stage starts with 100 experience.
    if (c.joins) {
      EXPECT_EQ(campaign.xp["yangzhi"], 100);
      EXPECT_EQ(campaign.notes[1], "杨志入伙。");
    }
    EXPECT_NE(campaign.notes.front().find(c.part), std::string::npos) << campaign.notes.front();
  }
}

TEST_F(CampaignOutcome, AnUncapturedRecruitIsNamedAndTheFledFoeToo) {
  campaign.node_index = 1;
  begin({"wusong", "chaijin", "shijin"});
  ASSERT_TRUE(take(true, win()).has_value());
  EXPECT_NE(campaign.notes[0].find("杨志没有被擒，这回没能招揽。"), std::string::npos);

  campaign.reset();
  campaign.node_index = 1;
  begin({"wusong", "chaijin", "shijin"});
  // A fled foe changes two parts of the note: the opening words tell of the flight, and the
  // recruit who was not captured is said to have gone with him.
  Json fled = win();
  fled["fled"] = true;
  ASSERT_TRUE(take(true, fled).has_value());
  EXPECT_EQ(campaign.notes[0].rfind("瓦罐禅院一战，崔道成弃阵而逃。", 0), 0u) << campaign.notes[0];
  EXPECT_NE(campaign.notes[0].find("杨志随崔道成逃走了。"), std::string::npos);
}

TEST_F(CampaignOutcome, AVisitorBoundNextStaysAndOneNotBoundLeaves) {
  campaign.node_index = 1;
  campaign.party = {"wusong", "chaijin", "andaoquan"};
  // The bound guest takes the last seat, pushing out An Daoquan; the first two seats stay as
  // chosen.
  campaign._seat_the_bound();
  EXPECT_EQ(campaign.party, (Ids{"wusong", "chaijin", "shijin"}));
  // begin takes its list by value, so handing it campaign.party is fine although it assigns that
  // same field.
  BattlePlan plan = begin(campaign.party);
  EXPECT_EQ(plan.guests, (Ids{"shijin"}));
  EXPECT_EQ(plan.experience.at("shijin"), 100);
  ASSERT_TRUE(take(true, win()).has_value());
  EXPECT_EQ(campaign.notes.back().find("告辞"), std::string::npos);
  // A guest's experience belongs to the plan alone. It is 100 for this stage and 250 for the next,
  // and it never enters the campaign's table, even after a win.
  EXPECT_FALSE(campaign.xp.count("shijin"));

  campaign._seat_the_bound();
  EXPECT_EQ(campaign.party, (Ids{"wusong", "chaijin", "shijin"}));
  plan = begin(campaign.party);
  EXPECT_EQ(plan.experience.at("shijin"), 250);
  ASSERT_TRUE(take(true, win()).has_value());
  EXPECT_NE(campaign.notes.back().find("史进助战已毕，告辞而去。"), std::string::npos) << campaign.notes.back();
  // With no stage binding the guest any more, seating gives An Daoquan his old place back, so the
  // displaced hero has to be remembered across both battles.
  campaign._seat_the_bound();
  EXPECT_EQ(campaign.party, (Ids{"wusong", "chaijin", "andaoquan"}));
}

TEST_F(CampaignOutcome, JoinersComeAndTheRoadTurnsTheChapter) {
  campaign.party = {"wusong", "chaijin", "andaoquan"};
  campaign._seat_the_bound();
  begin(campaign.party);
  // The win pays no experience, so the 100 found on Lu Zhishen below is his joining amount and not
  // a share of the battle.
  std::optional<Outcome> outcome = take(true, win(30, 0, 0));
  ASSERT_TRUE(outcome.has_value());
  EXPECT_EQ(outcome->came, (Ids{"luzhishen"}));
  EXPECT_EQ(campaign.recruited, (Ids{"luzhishen"}));
  EXPECT_EQ(campaign.xp["luzhishen"], 100);
  // Order matters here: the battle's note, then the joiner's, then the one for renown reaching 30.
  ASSERT_EQ(campaign.notes.size(), 3u);
  EXPECT_EQ(campaign.notes[1], "鲁智深入伙。“钱塘江上潮信来，今日方知我是我。”");
  EXPECT_EQ(campaign.notes[2], "声望到了 30，多得一道招贤令。");

  campaign._seat_the_bound();
  begin(campaign.party);
  ASSERT_TRUE(take(true, win(5, 0, 0), {}, 10).has_value());
  EXPECT_EQ(campaign.node_index, 2);
  EXPECT_EQ(campaign.notes.back(), "「花和尚」一章已了。七星聚义");

  // Jumps ahead one stage to reach the next joiner. Lin Chong comes with 250 experience where Lu
  // Zhishen had 100, though this win pays none either.
  campaign.node_index = 3;
  campaign._seat_the_bound();
  begin(campaign.party);
  outcome = take(true, win());
  EXPECT_EQ(outcome->came, (Ids{"linchong"}));
  EXPECT_EQ(campaign.xp["linchong"], 250);
}

TEST_F(CampaignOutcome, TheLastStageEndsTheRoadAndInTheDemoTheDemo) {
  campaign.node_index = 4;
  begin({"wusong", "chaijin", "andaoquan"});
  std::optional<Outcome> outcome = take(true, win());
  // The road has five stages, indexes 0 to 4, so 5 means it has been walked to the end. Without
  // the demo override this does not make a demo end due.
  EXPECT_EQ(campaign.node_index, 5);
  EXPECT_FALSE(outcome->demo_end_due);
  EXPECT_FALSE(campaign._demo_end_pending);

  // In a merge patch null removes the key, so the first case leaves the stage without joiners and
  // the second gives it one. The demo must end after this stage either way, with the joiner still
  // reported.
  const std::pair<Json, Ids> joins[] = {{nullptr, {}}, {Json::array({"leiheng"}), {"leiheng"}}};
  for (const auto& [joiners, came] : joins) {
    SCOPED_TRACE(came.size());
    patch({{"encounters.json", {{"encounters", {{"s_wagun", {{"joins", joiners}}}}}}}});
    Content::set_demo_override(true);
    campaign.reset();
    campaign.node_index = 1;
    begin({"wusong", "chaijin", "andaoquan"});
    outcome = take(true, win());
    ASSERT_TRUE(outcome.has_value());
    EXPECT_TRUE(outcome->demo_end_due);
    EXPECT_TRUE(campaign._demo_end_pending);
    EXPECT_EQ(outcome->came, came);
    EXPECT_EQ(campaign.node_index, 2);
    campaign.save_path = save_file().string();
    ASSERT_TRUE(campaign._write_save());
    // A second campaign loads the file, so the pending demo end has to come from the save and not
    // from memory.
    Campaign next;
    next.save_path = save_file().string();
    ASSERT_TRUE(next._take_save());
    EXPECT_TRUE(next._demo_end_pending);
  }
}

TEST_F(CampaignOutcome, SpoilsWaresAndThePurse) {
  // A null part means that the note must speak of no spoils at all.
  struct Case {
    const char* what;
    Json loot;
    Ids pool;
    Ids items;
    const char* part;
  };
  const Case cases[] = {
      {"card", {{"kind", "card"}, {"id", "f_fire"}, {"declined", false}}, {"f_fire"}, {}, "战利品：火攻。"},
      {"declined", {{"kind", "card"}, {"id", ""}, {"declined", true}}, {}, {}, "战利品一张没取。"},
      {"boon", {{"kind", "boon"}, {"id", "hugu"}}, {}, {"hugu"}, "缴获虎骨酒。"},
      {"unknown card", {{"kind", "card"}, {"id", "nothing"}}, {}, {}, nullptr},
      {"none", {{"kind", "none"}}, {}, {}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    campaign.reset();
    campaign.node_index = 3;
    campaign.silver = 4;
    // One use of each is played below: 2 - 1 leaves one f_jiu, while f_dujiu drops to 0 and its
    // entry disappears instead of staying at zero.
    campaign.charges.entries = {{"f_jiu", 2}, {"f_dujiu", 1}};
    begin({"wusong", "chaijin", "andaoquan"});
    // The loss of 9 exceeds the 4 in the purse, which ends at 0 and not at -5.
    Json reward = win(0, -9, 0);
    reward["loot"] = c.loot;
    reward["limited_played"] = {"f_jiu", "f_dujiu"};
    ASSERT_TRUE(take(true, reward).has_value());
    EXPECT_EQ(campaign.silver, 0);
    EXPECT_EQ(campaign.charges.to_json(), Json({{"f_jiu", 1}}));
    EXPECT_EQ(campaign.pool, c.pool);
    EXPECT_EQ(campaign.items, c.items);
    if (c.part) {
      EXPECT_NE(campaign.notes[0].find(c.part), std::string::npos) << campaign.notes[0];
    } else {
      EXPECT_EQ(campaign.notes[0].find("战利品"), std::string::npos) << campaign.notes[0];
      EXPECT_EQ(campaign.notes[0].find("缴获"), std::string::npos) << campaign.notes[0];
    }
  }
}

// Explicit duel_result and hard_win fields decide the words, and where one is absent the labels in
// lines stand in for it. With hard_lines alone the win counts as hard after a lost duel; adding
// hard_win as false overrides that label, while the lost duel is still read from the lines. An
// empty reward gives the plain victory.
TEST_F(CampaignOutcome, VictoryWords) {
  const auto hard_lines = Json::array({{{"label", "恶战得胜"}}, {{"label", "绝地反击"}}});
  struct Case {
    Json reward;
    const char* words;
  };
  const Case cases[] = {
      {{{"duel_result", 0}}, "大获全胜"},
      {{{"duel_result", 1}}, "阵前单挑得手，一鼓作气拿下"},
      {{{"duel_result", -1}}, "单挑失手，绝地反击得胜"},
      {{{"duel_result", 0}, {"hard_win", true}}, "恶战得胜"},
      {{{"duel_result", 1}, {"hard_win", true}}, "恶战得胜，阵前扬威"},
      {{{"duel_result", -1}, {"hard_win", true}}, "恶战得胜，绝地反击"},
      {{{"lines", Json::array({{{"label", "得胜"}}, {{"label", "阵前扬威"}}})}}, "阵前单挑得手，一鼓作气拿下"},
      {{{"lines", hard_lines}}, "恶战得胜，绝地反击"},
      {{{"lines", hard_lines}, {"hard_win", false}}, "单挑失手，绝地反击得胜"},
      {Json::object(), "大获全胜"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(json::dump(c.reward));
    EXPECT_EQ(words(Campaign::victory_entry(c.reward)), c.words);
  }
}

TEST_F(CampaignOutcome, LessonsAreWonOnceAndBringTheirJoiners) {
  EXPECT_EQ(campaign.drills_left(), 6);
  EXPECT_EQ(campaign._lesson_won("xiaochang"), (Ids{"liutang"}));
  EXPECT_EQ(campaign.xp["liutang"], 100);
  EXPECT_EQ(campaign.notes, (Ids{"刘唐在演练中结识，前来入伙。“因这鬓边有这搭朱砂记，人都唤小人做赤发鬼。”"}));
  // Winning the same lesson again brings nobody and is not listed twice. Only distinct lessons
  // count against the drills: 6 falls to 4 after two.
  EXPECT_TRUE(campaign._lesson_won("xiaochang").empty());
  EXPECT_EQ(campaign.drills_done, (Ids{"xiaochang"}));
  EXPECT_FALSE(campaign.drill_done);
  campaign._lesson_won("huangnigang");
  EXPECT_TRUE(campaign.drill_done);
  EXPECT_EQ(campaign.drills_left(), 4);

  // lesson_ready is static and cannot see this campaign's progress, so xiaochang is still ready
  // after being won.
  EXPECT_TRUE(Campaign::lesson_ready("xiaochang"));
  EXPECT_FALSE(Campaign::lesson_ready("huangnigang"));
  EXPECT_FALSE(Campaign::lesson_ready("shuibo"));
}

TEST_F(CampaignOutcome, ABattleNeedsAReadyPartyAndChangesNothingUntilBegun) {
  campaign.node_index = 1;
  campaign.party = {"wusong", "chaijin"};
  EXPECT_FALSE(campaign.battle_plan(3).has_value());
  // Three seats filled are not enough: the same hero twice is refused just like a party of two.
  campaign.party = {"wusong", "chaijin", "chaijin"};
  EXPECT_FALSE(campaign.battle_plan(3).has_value());
  campaign.party = {"wusong", "chaijin", "andaoquan"};
  campaign.pool = {"f_fire"};
  campaign.stars = {{"wusong", 4}};
  campaign.carried_treasure = "f_gouqiang";
  campaign.charges.entries = {{"f_jiu", 2}};
  const std::string before = json::canonical_dump(campaign._save_record());
  // A negative seed asks for one to be drawn, from 0 up to 1000000006. Zero or more is meant to be
  // used as given, as the 42 below shows.
  std::optional<BattlePlan> plan = campaign.battle_plan(-1);
  ASSERT_TRUE(plan.has_value());
  EXPECT_GE(plan->seed, 0);
  EXPECT_LT(plan->seed, 1000000007);
  EXPECT_EQ(campaign.battle_plan(42)->seed, 42);
  EXPECT_FALSE(campaign.battle_in_progress());
  // Planning is a pure question. The state changes when _battle_begun is called, which begin does
  // and this test leaves out.
  EXPECT_EQ(json::canonical_dump(campaign._save_record()), before);
  // Compared as canonical text, so the full set of keys is fixed: a new or missing key fails too.
  // The limited list names the ware but not its count of 2.
  EXPECT_EQ(json::canonical_dump(plan->pack), json::canonical_dump(Json{{"boons", Json::object()},
                                                                        {"cards", {"f_fire"}},
                                                                        {"hard", false},
                                                                        {"known_treasures", Json::array()},
                                                                        {"leader_grounded", false},
                                                                        {"limited", {"f_jiu"}},
                                                                        {"replay", false},
                                                                        {"stars", {{"wusong", 4}}},
                                                                        {"treasure", "f_gouqiang"}}));
}

}  // namespace
