// Forecast and refusal words on small combat states: the numbers the arrow and the move button
// show must be the ones the engine's strike would use.
#include <string>

#include "core/battle/combat_fixture.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/battle_screen/battle_screen_test_access.h"

namespace {

// Builds small two-sided combat states, asks the screen for its attack or joint-attack words and
// compares them with numbers worked out by hand. Pieces are edited as records, put on squares,
// loaded into the engine and then copied into the screen, so an edit made after the copy would not
// show in the words. The checks look for fragments of the text or its opening, leaving the rest of
// the wording free to change.
class ForecastTest : public CombatFixture {
 protected:
  // The screen reads a copy of the loaded engine; it is never shown.
  std::string preview(const Command& option) {
    // The load must come before the copy, or the screen would forecast from the previous state.
    // Callers can therefore edit pieces right up to this call.
    load();
    BattleScreenTestAccess::battle(screen) = battle;
    return BattleScreenTestAccess::_preview(screen, option);
  }
  static Command attack_of(int unit, int target) { return {{"kind", "attack"}, {"unit", unit}, {"target", target}}; }
  static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

  // Shared by all the cases of one test; preview replaces its battle on each call.
  BattleScreen screen;
};

TEST_F(ForecastTest, ChanceFollowsArmourLessBonusAndTheRollMode) {
  struct Case {
    int gap;           // target armour − attacker bonus
    std::string mode;  // the attacker's status that sets the roll's mode, "" for a plain roll
    std::string chance;
  };
  // A plain roll hits on (21 − gap) of 20 faces: gap 2 gives 19 faces, 95%. Gap 21 would give
  // none, yet the forecast stays at 5%. At gap 11 one die hits half the time, so the better of two
  // gives 1 − 0.5 × 0.5 = 75% and the worse of two 0.5 × 0.5 = 25%.
  for (const Case& c :
       {Case{1, "", "命中 100%"}, Case{2, "", "命中 95%"}, Case{20, "", "命中 5%"}, Case{21, "", "命中 5%"},
        Case{11, "", "命中 50%"}, Case{11, "drunk", "命中 75%"}, Case{11, "frightened", "命中 25%"}}) {
    SCOPED_TRACE(std::to_string(c.gap) + c.mode);
    begin("depth");
    UnitRecord striker = plain("甲");
    striker.atk = 3;
    striker.dmg = {2, 6, 1};
    if (!c.mode.empty()) striker.status[c.mode] = 1;
    UnitRecord foe = plain("乙");
    // Adding the striker's bonus of 3 back makes the difference exactly the case's gap.
    foe.ac = 3 + c.gap;
    const int me = put(0, "front", 0, striker);
    const int them = put(1, "front", 0, foe);
    const std::string text = preview(attack_of(me, them));
    // Two six-sided dice plus 1 span 3 to 13, whatever the roll mode.
    EXPECT_TRUE(has(text, "交锋 " + c.chance + " 伤 3~13")) << text;
  }
}

TEST_F(ForecastTest, GuardsTakingTheBlowAreForecastWithTheirOwnNumbers) {
  // A seated leader: the camp guard the engine strikes instead.
  begin("depth");
  UnitRecord striker = plain("甲");
  striker.keywords = {"ranged"};
  const int me = put(0, "front", 1, striker);
  // The leader and its guard are looked up in the battle, so it has to be loaded before preview
  // loads it again with the edits below.
  load();
  const UnitRecord* leader = battle.leader_unit(1);
  ASSERT_NE(leader, nullptr);
  const int leader_uid = leader->uid;
  const int guard = battle.struck_by(leader_uid, me);
  ASSERT_NE(guard, leader_uid);
  unit(guard).ac = 15;  // (21 − 15) ÷ 20
  // With armour 1 the leader would be hit at 100%, so the 30% below can only come from the guard's
  // armour.
  unit(leader_uid).ac = 1;
  std::string text = preview(attack_of(me, leader_uid));
  EXPECT_EQ(text.rfind("亲卫代受 交锋 命中 30%", 0), 0u) << text;

  // A hero guarded by a comrade: that comrade's name, armour and answer.
  begin("depth");
  const int hitter = put(0, "front", 0, plain("甲"));
  UnitRecord hero = plain("宋", "hero");
  hero.ac = 1;
  const int covered = put(1, "front", 0, hero);
  UnitRecord shield = plain("卫");
  shield.ac = 14;
  shield.keywords = {"guard"};
  const int keeper = put(1, "front", 1, shield);
  // The link needs the keeper's uid, so the shield is put on the board first. Armour 14 then gives
  // (21 − 14) ÷ 20 = 35%, not the hero's 100%.
  unit(covered).guarded_by = GuardLink{keeper, 1};
  load();
  ASSERT_EQ(battle.struck_by(covered, hitter), keeper);
  text = preview(attack_of(hitter, covered));
  EXPECT_EQ(text.rfind("卫代受 交锋 命中 35%", 0), 0u) << text;
  BattleScreenTestAccess::battle(screen) = battle;
  EXPECT_TRUE(has(text, BattleScreenTestAccess::_answer_words(screen, live(hitter), live(keeper)))) << text;
}

TEST_F(ForecastTest, PostureAnswerAndBluntingWords) {
  struct Case {
    std::string what;
    std::function<void(UnitRecord& striker, UnitRecord& foe)> edit;
    std::string part;
    // False marks words that must be absent.
    bool present = true;
  };
  const std::vector<Case> cases = {
      {"broken", [](UnitRecord&, UnitRecord& foe) { foe.broken = 1; }, " 已破势"},
      {"steady", [](UnitRecord&, UnitRecord& foe) { foe.steady = 1; }, " 稳势"},
      {"steady has no posture number", [](UnitRecord&, UnitRecord& foe) { foe.steady = 1; }, "削架势", false},
      {"plain takes the hit's posture", [](UnitRecord&, UnitRecord&) {}, " 削架势2"},
      {"reloading", [](UnitRecord&, UnitRecord& foe) { foe.status["reloading"] = 1; }, " 上弦中不还手"},
      {"blunted never below 1",
       [](UnitRecord& striker, UnitRecord& foe) {
         // Flat damage of 1 against a hero eight levels higher: any reduction without a floor
         // would show less than 1.
         striker.kind = foe.kind = "hero";
         striker.level = 1;
         foe.level = 9;
         striker.dmg = {0, 0, 1};
       },
       "伤 1~1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    begin("depth");
    UnitRecord striker = plain("甲");
    UnitRecord foe = plain("乙");
    // The edit comes before put, which takes the finished records.
    c.edit(striker, foe);
    const int me = put(0, "front", 0, striker);
    const int them = put(1, "front", 0, foe);
    const std::string text = preview(attack_of(me, them));
    EXPECT_EQ(has(text, c.part), c.present) << text;
  }
  // A weaker attacker's numbers come down.
  begin("depth");
  UnitRecord weak = plain("甲", "hero");
  weak.dmg = {0, 0, 10};
  UnitRecord strong = plain("乙", "hero");
  strong.level = 5;
  const int me = put(0, "front", 0, weak);
  const int them = put(1, "front", 0, strong);
  const std::string text = preview(attack_of(me, them));
  // Undiminished, the flat 10 would read 10~10; only its absence is checked, not the reduced
  // amount.
  EXPECT_FALSE(has(text, "伤 10~10")) << text;

  // A shot from behind a comrade at a target that cannot shoot back.
  begin("depth");
  UnitRecord archer = plain("弓");
  archer.keywords = {"ranged"};
  // The comrade stands in the same column, directly in front of the shooter.
  put(0, "front", 0);
  const int shooter = put(0, "back", 0, archer);
  const int mark = put(1, "front", 0);
  const std::string shot = preview(attack_of(shooter, mark));
  EXPECT_TRUE(has(shot, " 隔人远射无反击")) << shot;
}

TEST_F(ForecastTest, JointAttackOfThreeCostsTwoPoints) {
  begin("depth");
  const int lead = put(0, "front", 0);
  const int a = put(0, "front", 1);
  const int b = put(0, "front", 2);
  const int foe = put(1, "front", 0);
  load();
  // unite_words is called without preview, so the battle is copied by hand.
  BattleScreenTestAccess::battle(screen) = battle;
  const Command option{{"kind", "unite"}, {"unit", lead}, {"with", Json::array({a, b})}, {"target", foe}};
  EXPECT_TRUE(has(BattleScreenTestAccess::unite_words(screen, option, true), "花2令"))
      << BattleScreenTestAccess::unite_words(screen, option, true);
  // Without the last argument the same cost is written with spaces around the number.
  EXPECT_TRUE(has(BattleScreenTestAccess::unite_words(screen, option), "花 2 令"))
      << BattleScreenTestAccess::unite_words(screen, option);
}

}  // namespace
