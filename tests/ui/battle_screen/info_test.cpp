// The info records of pieces on small combat states: the traits, the order of the paragraphs,
// the leader's stance and the camp tests the status bar and the tips read.
#include <sstream>
#include <string>
#include <vector>

#include "core/battle/combat_fixture.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/battle_screen/battle_screen_test_access.h"
#include "ui/game_plates.h"
#include "ui/ui_kit.h"

namespace {

// getline drops the newline it stops at, so an empty body gives no lines and a newline at the very
// end adds no empty last line: "a\nb\n" gives two. A blank line in the middle is kept, which lets
// the tests count paragraphs by index.
std::vector<std::string> lines_of(const std::string& body) {
  std::vector<std::string> lines;
  std::stringstream in(body);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The tests edit the fixture's state, and the screen holds a battle of its own. An edit shows in a
// record once the state is loaded and the battle assigned to the screen again, which info_of does
// on each call.
class UnitInfoTest : public CombatFixture {
 protected:
  // The order matters: load() brings the edited state into battle, the screen then gets that
  // battle, and the piece is looked up last, so that it belongs to the state just loaded.
  InfoRecord info_of(int uid) {
    load();
    BattleScreenTestAccess::battle(screen) = battle;
    return BattleScreenTestAccess::_unit_info(screen, live(uid));
  }
  static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

  BattleScreen screen;
};

TEST_F(UnitInfoTest, TraitsListKeywordsAndStatusesByTheirCount) {
  struct Case {
    std::string name;
    std::vector<std::string> keywords;
    std::map<std::string, int> status;
    int layers;
    std::string traits;  // the traits paragraph, "" for none
  };
  // One status alone is worded in full, two by name and turns left. Of the six in the last case
  // just the first is named, asleep, which sorts first in the map, and the number 6 counts the
  // statuses; the two keywords stand before it and are not in the count.
  for (const Case& c : {
           Case{"none", {}, {}, 0, ""},
           Case{"two", {}, {{"poisoned", 2}, {"shielded", 1}}, 0, "中毒余2、护身"},
           // Nothing beats wood in the fixture, so poison has no cure; water cures burning.
           Case{"one in full", {}, {{"poisoned", 2}}, 3, "中毒×3(余2,每回合-6)"},
           Case{"one with a cure", {}, {{"burning", 2}}, 0, "燃烧(余2,每回合-2,水解)"},
           Case{"six",
                {"charge", "guard"},
                {{"poisoned", 2}, {"shielded", 1}, {"asleep", 1}, {"bound", 1}, {"frozen", 1}, {"wet", 1}},
                0,
                "冲阵、护卫、昏睡等6种"},
       }) {
    SCOPED_TRACE(c.name);
    begin("depth");
    UnitRecord hero = plain("甲", "hero");
    hero.keywords = c.keywords;
    hero.status = c.status;
    hero.poison = c.layers;
    // Both doses are 2, so three layers of poison cost 3 × 2 = 6 a turn in the expected text,
    // while burning has no layers and costs 2.
    hero.dose["poisoned"] = hero.dose["burning"] = 2;
    const int uid = put(0, "front", 0, hero);
    const std::vector<std::string> lines = lines_of(info_of(uid).body);
    if (c.traits.empty()) {
      EXPECT_EQ(lines.size(), 1u) << info_of(uid).body;  // the branch line alone
    } else {
      // The branch line holds index 0, so the traits are looked for at index 1. The size is
      // asserted first because reading past the end would be undefined.
      ASSERT_GE(lines.size(), 2u);
      EXPECT_EQ(lines[1], c.traits);
    }
  }
}

// A skill line names what it has: a skill without a reach shows no empty part between its dots.
TEST_F(UnitInfoTest, ASkillLineDropsAnEmptyReachWithItsSeparator) {
  const struct {
    Json skill;
    const char* line;
  } cases[] = {
      {Json{{"name", "仗义疏财"}, {"kind", "support"}, {"cost", 1}, {"target", "none"}, {"text", "多摸一张牌"}},
       "「仗义疏财」辅助 · 费 1：多摸一张牌"},
      {Json{{"name", "飞石"}, {"kind", "ranged"}, {"cost", 2}, {"target", "enemy_unit"}, {"text", "打一名敌人"}},
       "「飞石」远程 · 敌方单体 · 费 2：打一名敌人"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(json::str(BattleScreenTestAccess::_skill_line(screen, c.skill, ""), "text"), c.line);
}

TEST_F(UnitInfoTest, DuelOddsStandAboveTheAimAboveTheBranchLine) {
  begin("depth");
  const int mine = put(0, "front", 0, plain("甲", "hero"));
  const int theirs = put(1, "front", 0, plain("乙", "hero"));
  // The aim is given by the piece's name, so it must match the enemy put on the board above.
  state.win_on_defeat = "乙";
  load();
  // The odds need a duel being aimed by a piece of ours: the pending unit is the challenger, and
  // the piece whose record is asked for is the one challenged.
  BattleScreenTestAccess::pending(screen).kind = "unit";
  BattleScreenTestAccess::pending(screen).unit = mine;
  BattleScreenTestAccess::pending(screen).mode = "duel";
  const std::vector<std::string> lines = lines_of(info_of(theirs).body);
  ASSERT_GE(lines.size(), 3u);
  // rfind with position 0 matches at the start or not at all. The chance that follows the words is
  // left open, so a change in the odds does not break this test.
  EXPECT_EQ(lines[0].rfind("甲向他叫阵：胜 ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("这一阵的目标：**打倒他即胜**", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2], BattleScreenTestAccess::_branch_line("troop", battle.weapon_range_kind(live(theirs)), false));
}

TEST_F(UnitInfoTest, SeatedLeaderNamesTheTurnOfTheAllOutOrder) {
  begin("depth");
  // The third row holds the leader in its middle post. The reference points into state, so the
  // order added through it reaches the battle when info_of loads.
  UnitRecord& leader = unit(state.sides[0].board[2][1]);
  leader.orders =
      std::vector<SkillRecord>{SkillRecord(SkillDef::from_json({{"name", "全军出击"}, {"target", "all_out"}}))};
  const InfoRecord record = info_of(leader.uid);
  EXPECT_EQ(record.sub, "我方主帅");
  // The order opens on the turn after the grace rounds: with 2 of them the text must say turn 3.
  // Both numbers in the sentence come from the battle, so new camp rules need no change here.
  const std::string turn = std::to_string(battle.camp_rule("grace_rounds") + 1);
  EXPECT_TRUE(has(record.body, "由 " + std::to_string(battle.guards_left(0)) + " 名亲卫代挡。第 " + turn +
                                   " 回合起可下令「全军出击」，再和亲卫一齐出帐。"))
      << record.body;
  // Without such an order the sentence ends with the guards.
  unit(leader.uid).orders.reset();
  EXPECT_FALSE(has(info_of(leader.uid).body, "可下令")) << info_of(leader.uid).body;
}

TEST_F(UnitInfoTest, StatsInkTheirChangeAndOnlyHeroesOpenASheet) {
  begin("depth");
  UnitRecord hero = plain("甲", "hero");
  // Health of 25 over a maximum of 20 is inked as raised. The ac buff of 2 is part of the 12 shown
  // and sets that stat's ink, while the third stat has no change and takes the ink of 0.
  hero.hp = 25;
  hero.buffs = {Buff{"ac", 2, 0, false, "鼓"}};
  const int uid = put(0, "front", 0, hero);
  InfoRecord record = info_of(uid);
  ASSERT_EQ(record.stats.size(), 4u);
  EXPECT_EQ(record.stats[0].text, "25/20");
  EXPECT_EQ(record.stats[0].ink, UiKit::RAISED);
  EXPECT_EQ(record.stats[1].text, "12");
  EXPECT_EQ(record.stats[1].ink, UiKit::shift_ink(2));
  EXPECT_EQ(record.stats[2].ink, UiKit::shift_ink(0));
  EXPECT_TRUE(has(record.body, "鼓(到下回合)")) << record.body;
  EXPECT_FALSE(record.sheet.has_value());  // no record in the heroes data
  const int troop = put(0, "front", 1, plain("兵"));
  record = info_of(troop);
  EXPECT_EQ(record.sub, "喽啰 势5/5");
  EXPECT_FALSE(record.sheet.has_value());
  // The function is asserted before it is called, since calling an empty one would throw. Called
  // at once, it must give the same body as the record it came with.
  ASSERT_TRUE(record.refresh_text);
  EXPECT_EQ(record.refresh_text().body, record.body);
}

TEST_F(UnitInfoTest, CampWordsFollowGraceAndTheBareCamp) {
  begin("depth", 1);
  load();
  BattleScreenTestAccess::battle(screen) = battle;
  // During the grace turns the words are the same for both sides and from both points of view.
  for (int side : {0, 1})
    for (bool opposing : {false, true})
      EXPECT_EQ(BattleScreenTestAccess::wall_words(screen, side, opposing), "两军列阵未毕");
  EXPECT_FALSE(BattleScreenTestAccess::_camp_bare(screen));  // within the grace turns

  begin("depth");
  load();
  BattleScreenTestAccess::battle(screen) = battle;
  // The camp must be open here, or the false answers below would prove nothing. Each of them then
  // changes one thing: first a busy screen, then the other side's turn.
  ASSERT_FALSE(battle.camp_shut(0));
  EXPECT_TRUE(BattleScreenTestAccess::_camp_bare(screen));
  BattleScreenTestAccess::busy(screen) = true;
  EXPECT_FALSE(BattleScreenTestAccess::_camp_bare(screen));
  BattleScreenTestAccess::busy(screen) = false;
  state.active = 1;
  // The change of side was made in the state alone, so it has to be loaded and handed to the
  // screen again before the warning is asked for.
  load();
  BattleScreenTestAccess::battle(screen) = battle;
  EXPECT_FALSE(BattleScreenTestAccess::_camp_bare(screen));
}

}  // namespace

namespace {

TEST_F(UnitInfoTest, TheBareCampWarningIsInkedByTheWard) {
  struct Case {
    std::string middle;  // "" nobody, "troop", "tank" hero
    int ward;
    Color ink;
  };
  // The ward rises with who stands in the middle of the back row: 0 with nobody, 20 with a troop,
  // 35 with a tank hero. The ink moves from red through orange to gold with it.
  for (const Case& c :
       {Case{"", 0, UiKit::rgb(0xff8a7a)}, Case{"troop", 20, UiKit::rgb(0xffb07a)}, Case{"tank", 35, UiKit::GOLD}}) {
    SCOPED_TRACE(c.middle);
    begin("depth");
    if (!c.middle.empty()) {
      UnitRecord keeper = plain("甲", c.middle == "tank" ? "hero" : "troop");
      if (c.middle == "tank") keeper.role = "tank";
      put(0, "back", 1, keeper);
    }
    load();
    BattleScreenTestAccess::battle(screen) = battle;
    // Checking the ward first tells a change in the battle's rules apart from a wrong ink on the
    // bar.
    ASSERT_EQ(battle.camp_ward(0), c.ward);
    ASSERT_TRUE(BattleScreenTestAccess::_camp_bare(screen));
    EXPECT_EQ(BattleScreenTestAccess::_bar_second(screen, BattleScreenTestAccess::BoardOffers{}).ink, c.ink);
  }
}

}  // namespace
