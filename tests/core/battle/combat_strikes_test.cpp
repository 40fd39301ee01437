/*
 * Plays blows on small boards with dice fixed in advance and checks the events that come back and
 * the state left on the units. A test calls begin() for a new board, changes records and puts them
 * in place, then calls load(); battle and live() are read only after that. Blows go through
 * commands, while attack modes, counter strength and the right to counter are also asked for
 * directly. Forced dice form a queue, the blow's before the counter's, so a die still queued was
 * never rolled. Table loops call begin() for each row, so no row leaves anything to the next.
 */
#include <algorithm>

#include "combat_fixture.h"

namespace {

class StrikeTest : public CombatFixture {
 protected:
  // Event kinds without the star lighting, which belongs to the seven-star rules.
  static std::vector<std::string> order(const std::vector<BattleEvent>& events) {
    // The list is a copy, so the erase leaves the events themselves whole. With no star in it,
    // remove() returns the end and nothing is cut.
    std::vector<std::string> out = kinds(events);
    out.erase(std::remove(out.begin(), out.end(), "star"), out.end());
    return out;
  }
};

// Both damages are flat, so just the two d20s are drawn. The 15 hits and deals 6, leaving 20 - 6 =
// 14; the answer deals 4 x 0.5 = 2, leaving 18. A single posture event for two damage events shows
// that the answer takes no posture from the attacker.
TEST_F(StrikeTest, AttackThenCounterInOrder) {
  begin();
  UnitRecord a = plain("甲");
  a.dmg = {0, 0, 6};
  UnitRecord t = plain("乙");
  t.dmg = {0, 0, 4};
  const int attacker = put(0, "front", 1, a);
  const int target = put(1, "front", 1, t);
  load();
  const ApplyResult result = attack(attacker, target, Json::array({15, 12}));
  EXPECT_EQ(order(result.events), (std::vector<std::string>{"attack", "damage", "posture", "counter", "damage"}));
  const Json blow = first(result.events, "attack");
  EXPECT_EQ(blow["tier"], "hit");
  EXPECT_EQ(blow["amount"], 6);
  EXPECT_EQ(blow["total"], 15);
  EXPECT_EQ(blow["posture"], 2);
  const Json answer = first(result.events, "counter");
  EXPECT_EQ(answer["held"], false);
  EXPECT_DOUBLE_EQ(answer["share"].get<double>(), 0.5);
  EXPECT_EQ(answer["amount"], 2);  // 4 halved by the share
  EXPECT_EQ(live(target).hp, 14);
  EXPECT_EQ(live(attacker).hp, 18);
  EXPECT_TRUE(live(attacker).acted);
  EXPECT_TRUE(BattleTestAccess::dice(battle).queue().empty());
}

// A reflected blow is still reported as an attack, but its 5 goes to the striker: the damage event
// names the attacker and the target keeps its 20. One blow uses the status up, even though it is
// stored as -1.
TEST_F(StrikeTest, ReflectedBlowTurnsBackAndDrawsNoCounter) {
  begin();
  const int attacker = put(0, "front", 1);
  UnitRecord mirror = plain("镜");
  mirror.status["reflect"] = -1;
  const int target = put(1, "front", 1, mirror);
  load();
  const ApplyResult result = attack(attacker, target, Json::array({15, 12}));
  EXPECT_EQ(order(result.events), (std::vector<std::string>{"attack", "reflect", "damage"}));
  EXPECT_EQ(first(result.events, "reflect")["amount"], 5);
  EXPECT_EQ(first(result.events, "damage")["unit"], attacker);
  EXPECT_EQ(first(result.events, "damage")["why"], "reflect");
  EXPECT_EQ(live(target).hp, 20);
  EXPECT_FALSE(live(target).has_status("reflect"));
  EXPECT_EQ(BattleTestAccess::dice(battle).queue().size(), 1u);  // the counter's die was never rolled
}

// The rows pin the order of the rules. A crit is settled before the dodge, so a 20 gets past a
// tank fate of 20. The dodge is settled before armour, so a 12 that meets armour 12 is still
// dodged at fate 12. The crit bound is 20 less the damage fate: 3 gives 17, and 16 stays a hit.
TEST_F(StrikeTest, TiersFromRollArmourFateAndEquipment) {
  struct Case {
    const char* what;
    int roll;
    int damage_fate;  // the attacker's: crits from 20 less it
    int tank_fate;    // the target's: dodges what is not a crit at or below it
    bool no_crit;
    int feint;
    const char* tier;
    int amount;
  };
  // Target armour 12, attacker bonus 0, damage [1, 1, 3] so a die always shows 1: a hit deals
  // 4, a crit 5 (the die doubled, the flat once), a graze 2.
  const Case cases[] = {
      {"natural 20 crits whatever the armour", 20, 0, 0, false, 0, "crit", 5},
      {"total at armour hits", 12, 0, 0, false, 0, "hit", 4},
      {"below armour grazes", 11, 0, 0, false, 0, "graze", 2},
      {"a damage fate of 3 crits from 17", 17, 3, 0, false, 0, "crit", 5},
      {"and not from 16", 16, 3, 0, false, 0, "hit", 4},
      {"tank fate dodges a roll at it", 3, 0, 3, false, 0, "dodge", 0},
      {"tank fate lets a roll above it through", 4, 0, 3, false, 0, "graze", 2},
      {"tank fate dodges a hit too", 12, 0, 12, false, 0, "dodge", 0},
      {"tank fate never dodges a crit", 20, 0, 20, false, 0, "crit", 5},
      {"no_crit armour turns a crit into a hit", 20, 0, 0, true, 0, "hit", 4},
      {"a double feint turns a hit into a crit", 12, 0, 0, false, 2, "crit", 5},
      {"a single feint does not", 12, 0, 0, false, 1, "hit", 4},
      {"a double feint leaves a graze a graze", 11, 0, 0, false, 2, "graze", 2},
      {"a double feint does not undo a dodge", 12, 0, 12, false, 2, "dodge", 0},
      {"a double feint never crits through no_crit", 12, 0, 0, true, 2, "hit", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    begin();
    UnitRecord a = plain("甲");
    a.dmg = {1, 1, 3};
    a.role = "damage";
    a.fate = c.damage_fate;
    if (c.feint) a.status["feint"] = c.feint;
    UnitRecord t = plain("乙");
    // Mail adds 2, so its wearer starts at 10 and the target has armour 12 in every row. Otherwise
    // the no_crit rows would test a different armour as well.
    t.ac = c.no_crit ? 10 : 12;
    t.role = "tank";
    t.fate = c.tank_fate;
    const int attacker = put(0, "front", 1, a);
    if (c.no_crit) t.equip.push_back({"armor", CardInstance{900, "mail"}});  // +2 armour
    const int target = put(1, "front", 1, t);
    load();
    battle.force_rolls(Json::array({c.roll, c.roll, 1}));
    const ApplyResult result = must({{"kind", "attack"}, {"unit", attacker}, {"target", target}});
    const Json blow = first(result.events, "attack");
    EXPECT_EQ(blow["tier"], c.tier);
    EXPECT_EQ(blow["amount"], c.amount);
    EXPECT_EQ(blow["ac"], 12);
    // The attack spends the feint whatever its tier: the rows that end in a graze, a dodge or a
    // no_crit hit lose it too.
    EXPECT_FALSE(live(attacker).has_status("feint"));
  }
}

// Dice of [3, 1, 2] make 3 + 2 = 5. A graze gives 5 / 2 = 2, a crit 6 + 2 = 8, and the blade's 4
// makes that 12. Braced comes after the tier and before the doubling: (5 + 3) x 2 = 16, not 13,
// and on a graze 2 + 3 = 5, not 4.
TEST_F(StrikeTest, BlowAmountsAndPostureByTier) {
  struct Case {
    const char* what;
    int roll;
    DiceSpec dmg;
    bool blade;  // a weapon with crit dice [0, 0, 4] and posture +1
    bool braced, poised;
    int amount, posture;
    // Defaulted, so that just the row about levels has to give it. Two levels halve the blow, 5 to
    // 2.5, cut to 2, while the posture taken stays at the hit's 2.
    int level_gap = 0;  // the target's levels above the attacker's: each blunts the blow
  };
  // Target armour 12; d1 dice always show 1. Posture by tier: crit 3, hit 2, graze 1.
  const Case cases[] = {
      {"a hit deals the dice", 12, {3, 1, 2}, false, false, false, 5, 2},
      {"a graze halves, truncating", 11, {3, 1, 2}, false, false, false, 2, 1},
      {"a graze of 1 still deals 1", 11, {0, 0, 1}, false, false, false, 1, 1},
      {"a crit doubles the dice, not the flat", 20, {3, 1, 2}, false, false, false, 8, 3},
      {"a crit adds the weapon's crit dice", 20, {3, 1, 2}, true, false, false, 12, 4},
      {"braced adds 3", 12, {3, 1, 2}, false, true, false, 8, 2},
      {"poised doubles", 12, {3, 1, 2}, false, false, true, 10, 2},
      {"braced before poised", 12, {3, 1, 2}, false, true, true, 16, 2},
      {"braced after the graze halving", 11, {3, 1, 2}, false, true, false, 5, 1},
      {"a hit of no dice deals nothing", 12, {0, 0, 0}, false, false, false, 0, 2},
      {"two levels up blunt the blow by half", 12, {3, 1, 2}, false, false, false, 2, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    begin();
    UnitRecord a = plain("甲");
    a.dmg = c.dmg;
    if (c.blade) a.equip.push_back({"weapon", CardInstance{901, "blade"}});
    if (c.braced) a.status["braced"] = -1;
    if (c.poised) a.status["poised"] = -1;
    UnitRecord t = plain("乙");
    t.ac = 12;
    // Hit points and posture are set far above the largest loss in the table, 16 and 4, so no blow
    // fells or breaks the target and each loss can be read off exactly.
    t.hp = t.max_hp = 50;
    t.posture = t.max_posture = 10;
    t.level = 1 + c.level_gap;
    const int attacker = put(0, "front", 1, a);
    const int target = put(1, "front", 1, t);
    load();
    const ApplyResult result = attack(attacker, target, Json::array({c.roll, 1}));
    const Json blow = first(result.events, "attack");
    ASSERT_NE(blow, nullptr);
    EXPECT_EQ(blow["amount"], c.amount);
    EXPECT_EQ(blow["posture"], c.posture);
    EXPECT_EQ(live(target).hp, 50 - c.amount);
    EXPECT_FALSE(live(attacker).has_status("braced"));
    EXPECT_FALSE(live(attacker).has_status("poised"));
  }
}

// A card's damage op in attack mode rolls like a blow but takes posture by its own rule: a base in
// the op replaces the table's value and is halved on a graze, 4 to 2. With the blade's bonus the
// first row would take 3, so the expected 2 shows that the bonus stays out.
TEST_F(StrikeTest, ACardsStrikeTakesItsOwnPostureBase) {
  struct Case {
    const char* what;
    int posture;  // the op's base, -1 for none
    int roll;
    bool kindled;  // the target holds the wind mark that works on posture
    int takes;
  };
  // The owner wears the blade (+1 attack, +1 posture to its own attacks, not to a card's).
  const Case cases[] = {
      {"no base: the table's for the tier", -1, 15, false, 2},
      {"a base of its own on a hit", 4, 15, false, 4},
      {"halved on a graze", 4, 5, false, 2},
      {"a base of 0 takes nothing and sets off no posture mark", 0, 15, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    begin();
    Json op{
        {"op", "damage"}, {"to", "target"}, {"mode", "attack"}, {"dice", Json::array({0, 0, 4})}, {"element", "wind"}};
    // A missing key and a base of 0 differ: without the key the tier's table applies, with 0
    // nothing is taken. So a row with -1 leaves the key out instead of writing the number into the
    // op.
    if (c.posture >= 0) op["posture"] = c.posture;
    UnitRecord caster = plain("谋", "hero");
    caster.equip.push_back({"weapon", CardInstance{901, "blade"}});
    caster.skill = SkillRecord(SkillDef::from_json(
        Json{{"name", "突刺"}, {"target", "enemy_unit"}, {"free", true}, {"ops", Json::array({op})}}));
    const int me = put(0, "back", 2, caster);
    UnitRecord t = plain("乙");
    t.ac = 12;
    t.posture = t.max_posture = 10;
    // Just the row with base 0 sets the mark. The wind strike hits, yet the mark stays and no
    // combo event appears, because no posture is taken.
    if (c.kindled) t.status["kindled"] = 2;
    const int target = put(1, "front", 1, t);
    load();
    battle.force_rolls(Json::array({c.roll}));
    Json chosen;
    // The command is picked from what the battle offers, which also proves that the skill can be
    // aimed at this target from the back row. If nothing matches, chosen stays null and the assert
    // stops the test before the command is played.
    for (const auto& option : battle.legal_commands())
      if (json::str(option, "kind") == "skill" && json::integer(option, "unit") == me &&
          json::integer(option, "target") == target)
        chosen = option;
    ASSERT_FALSE(chosen.is_null());
    const ApplyResult result = must(chosen);
    const Json blow = first(result.events, "attack");
    ASSERT_NE(blow, nullptr);
    EXPECT_EQ(blow["why"], "card");
    EXPECT_EQ(blow["posture"], c.takes);
    EXPECT_EQ(live(target).posture, 10 - c.takes);
    EXPECT_EQ(first(result.events, "combo"), nullptr);
    EXPECT_EQ(live(target).has_status("kindled"), c.kindled);
  }
}

// The hit deals 5 x 1.5 = 7.5, cut to 7, and takes 2 x 1.5 = 3 posture. The dodge reports relation
// 0 although the target is just as weak to metal, so a reader of the event cannot learn the
// weakness from a blow that missed.
TEST_F(StrikeTest, TheRelationScalesALandedBlowAndIsNoneOnADodge) {
  struct Case {
    const char* what;
    int roll;
    int tank_fate;
    const char* tier;
    int relation, amount, posture;
  };
  // A metal blow of 5 on a target weak to metal: 1.5 times the damage and the posture.
  const Case cases[] = {
      {"a hit", 15, 0, "hit", 1, 7, 3},
      {"a dodge", 3, 3, "dodge", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    begin();
    const int attacker = put(0, "front", 1);
    UnitRecord t = plain("乙");
    t.weak = {"metal"};
    t.role = "tank";
    t.fate = c.tank_fate;
    const int target = put(1, "front", 1, t);
    load();
    const ApplyResult result = attack(attacker, target, Json::array({c.roll, 1}));
    const Json blow = first(result.events, "attack");
    EXPECT_EQ(blow["tier"], c.tier);
    EXPECT_EQ(blow["relation"], c.relation);
    EXPECT_EQ(blow["amount"], c.amount);
    EXPECT_EQ(blow["posture"], c.posture);
  }
}

// The target answers a blow of 5 with half of it: a counter of 2 before the relation and auras.
TEST_F(StrikeTest, ACounterTakesItsRelationAndTheAuraOnlyWhereItLands) {
  // The order of the steps shows in the amounts. The share comes first, 5 x 0.5 = 2.5, cut to 2,
  // and the banner's 4 goes on top for 6; added before the share it would give 9 / 2 = 4. A dodge
  // reports neither relation nor damage.
  struct Case {
    const char* what;
    bool striker_weak;  // to the counter's metal
    int striker_tank_fate;
    const char* striker_status;
    bool banner;  // the target's side: +4 on troops
    int roll;     // the counter's d20
    const char* tier;
    int relation, amount;
  };
  const Case cases[] = {
      {"a plain counter", false, 0, "", false, 15, "hit", 0, 2},
      {"on a striker weak to it", true, 0, "", false, 15, "hit", 1, 3},
      {"dodged by a weak striker: no relation", true, 3, "", false, 3, "dodge", 0, 0},
      {"the aura on an open troop", false, 0, "", true, 15, "hit", 0, 6},
      {"no aura on a shielded striker", false, 0, "shielded", true, 15, "hit", 0, 2},
      {"no aura on an untouchable striker", false, 0, "untouchable", true, 15, "hit", 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    begin();
    if (c.banner) state.sides[1].relic.id = "banner";
    UnitRecord a = plain("甲");
    if (c.striker_weak) a.weak = {"metal"};
    if (c.striker_tank_fate) {
      a.role = "tank";
      a.fate = c.striker_tank_fate;
    }
    if (*c.striker_status) a.status[c.striker_status] = 1;
    const int attacker = put(0, "front", 1, a);
    const int target = put(1, "front", 1);
    load();
    // The 15 lands the opening blow in each row; the row's own die is the second, drawn by the
    // counter.
    const ApplyResult result = attack(attacker, target, Json::array({15, c.roll}));
    const Json answer = first(result.events, "counter");
    ASSERT_FALSE(answer.is_null());
    EXPECT_EQ(answer["tier"], c.tier);
    EXPECT_EQ(answer["relation"], c.relation);
    EXPECT_EQ(answer["amount"], c.amount);
  }
}

// The loss has to reach the posture left, not pass it: 3 - 2 leaves 1 and the unit holds, while 2
// - 2 breaks it. From 1 the loss stops at 0 instead of going below.
TEST_F(StrikeTest, PostureBreaksWhenTheLossReachesIt) {
  struct Case {
    int posture;  // before a hit, which takes 2
    bool breaks;
    int left;
  };
  const Case cases[] = {{3, false, 1}, {2, true, 0}, {1, true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.posture);
    begin();
    const int attacker = put(0, "front", 1);
    UnitRecord t = plain("乙");
    t.posture = c.posture;
    const int target = put(1, "front", 1, t);
    load();
    const ApplyResult result = attack(attacker, target, Json::array({15, 12}));
    // Each row expects either a break or a counter and not both, since the break is settled before
    // the answer is asked for.
    EXPECT_EQ(first(result.events, "break") != nullptr, c.breaks);
    EXPECT_EQ(live(target).posture, c.left);
    EXPECT_EQ(live(target).broken > 0, c.breaks);
    EXPECT_EQ(first(result.events, "counter") != nullptr, !c.breaks) << "a broken unit cannot answer";
  }
}

// A mode is 1 for advantage, 0 for a single die and -1 for disadvantage. Each expected value is
// the helps less the hindrances, held to that range: a drugged striker against a bound target
// gives 1 - 1 = 0, and drunk, feint and asleep give 3, held to 1. Statuses of both units count.
TEST_F(StrikeTest, AttackModesCancelAndClamp) {
  struct Case {
    const char* what;
    std::vector<std::string> attacker, target;
    int mode;
  };
  const Case cases[] = {
      {"plain", {}, {}, 0},
      {"feint alone", {"feint"}, {}, 1},
      {"drunk and drugged cancel", {"drunk", "drugged"}, {}, 0},
      {"feint and frightened cancel", {"feint", "frightened"}, {}, 0},
      {"frightened and drugged are still one die less", {"frightened", "drugged"}, {}, -1},
      {"a bound target and a drugged striker cancel", {"drugged"}, {"bound"}, 0},
      {"drunk, feint and a sleeping target clamp to one", {"drunk", "feint"}, {"asleep"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    begin();
    UnitRecord a = plain("甲");
    for (const auto& name : c.attacker) a.status[name] = 2;
    UnitRecord t = plain("乙");
    for (const auto& name : c.target) t.status[name] = 2;
    const int attacker = put(0, "front", 1, a);
    const int target = put(1, "front", 1, t);
    load();
    EXPECT_EQ(battle._attack_mode(live(attacker), live(target)), c.mode);
  }
  // Disadvantage keeps the lower of its two dice.
  begin();
  UnitRecord a = plain("甲");
  a.status["frightened"] = 2;
  a.status["drugged"] = 2;
  const int attacker = put(0, "front", 1, a);
  const int target = put(1, "front", 1);
  load();
  // The inner pair feeds the two d20s of one roll; the 1 after it is for the counter. Of 18 and 4
  // the 4 is kept, which is below armour 10 and grazes, where the 18 would have hit.
  const ApplyResult result = attack(attacker, target, Json::array({Json::array({18, 4}), 1}));
  EXPECT_EQ(first(result.events, "attack")["roll"]["value"], 4);
  EXPECT_EQ(first(result.events, "attack")["tier"], "graze");
}

// Three grounds for advantage meet, two on the striker and one on the target, yet the roll still
// reports one pair and keeps the 18.
TEST_F(StrikeTest, AdvantageNeverStacksPastTwoDice) {
  begin();
  UnitRecord a = plain("甲");
  a.status["drunk"] = 2;
  a.status["feint"] = 1;
  UnitRecord t = plain("乙");
  t.status["asleep"] = 2;
  const int attacker = put(0, "front", 1, a);
  const int target = put(1, "front", 1, t);
  load();
  EXPECT_EQ(battle._attack_mode(live(attacker), live(target)), 1);
  const ApplyResult result = attack(attacker, target, Json::array({Json::array({3, 18}), 12}));
  const Json blow = first(result.events, "attack");
  EXPECT_EQ(blow["roll"]["rolls"], Json::array({3, 18}));
  EXPECT_EQ(blow["roll"]["value"], 18);
  // The blow's damage woke the sleeper before the counter was asked for, so it answers.
  EXPECT_NE(first(result.events, "status_end"), nullptr);
  EXPECT_NE(first(result.events, "counter"), nullptr);
  EXPECT_FALSE(live(target).has_status("asleep"));
}

// Each row isolates one rule. A winning branch moves the share one step, 0.5 to 0.25 or 0.75.
// Levels count for two steps at most: 4 levels up give 0.5 + 2 x 0.25 = 1, and 3 down give 0.5 -
// 0.5 = 0. In these rows the blow itself is blunted by the defender's branch and higher level, but
// not by guard or tank.
TEST_F(StrikeTest, CounterStrengthSteps) {
  struct Case {
    const char* what;
    std::string attacker_branch, defender_branch, element, guard, role;
    int attacker_level, defender_level;
    bool crossbow;
    double share, blunt;
    // Compared as a whole list, wording included. The level text names the clamped gap, 2 for a
    // real gap of 4, and a crossbow that ignores its lower level gives no reason at all.
    std::vector<std::string> reasons;
  };
  // base 0.5, step 0.25, max 1, level_steps 2, tank_step 1, blunt_min 0.5, blunt_step 0.25.
  const Case cases[] = {
      {"plain", "troop", "troop", "metal", "", "", 1, 1, false, 0.5, 1.0, {}},
      {"attacker's branch beats", "cavalry", "infantry", "metal", "", "", 1, 1, false, 0.25, 1.0, {"兵种克制"}},
      {"defender's branch beats", "infantry", "cavalry", "metal", "", "", 1, 1, false, 0.75, 0.75, {"兵种被克"}},
      {"defender guards against the blow", "troop", "troop", "metal", "fire", "", 1, 1, false, 0.75, 1.0, {"受制"}},
      {"blow beats the guard", "troop", "troop", "water", "fire", "", 1, 1, false, 0.25, 1.0, {"克制"}},
      {"level gap clamped to two", "troop", "troop", "metal", "", "", 1, 5, false, 1.0, 0.5, {"对方高2级"}},
      {"lower defender", "troop", "troop", "metal", "", "", 4, 1, false, 0.0, 1.0, {"高对方2级"}},
      {"crossbow ignores a lower level", "troop", "troop", "metal", "", "", 4, 1, true, 0.5, 1.0, {}},
      {"tank", "troop", "troop", "metal", "", "tank", 1, 1, false, 0.75, 1.0, {"铁壁"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    begin();
    UnitRecord a = plain("甲", "hero");
    a.branch = c.attacker_branch;
    a.element = c.element;
    a.level = c.attacker_level;
    UnitRecord d = plain("乙", "hero");
    d.branch = c.defender_branch;
    d.guard = c.guard;
    d.role = c.role;
    d.level = c.defender_level;
    if (c.crossbow) d.keywords.push_back("crossbow");
    const int attacker = put(0, "front", 1, a);
    const int defender = put(1, "front", 1, d);
    load();
    // The striker comes first in this call and the unit that would answer second; can_counter()
    // takes the two the other way round.
    const CounterForecast got = battle.counter_strength(live(attacker), live(defender));
    EXPECT_DOUBLE_EQ(got.share, c.share);
    EXPECT_DOUBLE_EQ(got.blunt, c.blunt);
    EXPECT_EQ(got.reasons, c.reasons);
  }
}

// A counter goes through the tiers of a blow with the parts swapped: the attacker's armour, tank
// fate and no_crit now work against the answer. Feint is the exception. A feint of 2 would turn a
// blow's hit into a crit, but it leaves the counter's 12 a hit.
TEST_F(StrikeTest, CounterBlowTiersAndAmounts) {
  struct Case {
    const char* what;
    int roll;
    int tank_fate;  // the attacker's
    bool no_crit;   // the attacker wears mail: armour 12
    int feint;      // the defender's
    const char* tier;
    int amount;
  };
  // Attacker armour 10 (12 in mail); the defender's dice [2, 1, 2] at share 0.5: a hit 4 -> 2,
  // a crit 6 -> 3, a graze 2 -> 1.
  const Case cases[] = {
      {"a hit at the share", 10, 0, false, 0, "hit", 2},
      {"a graze halves before the share, at least 1", 9, 0, false, 0, "graze", 1},
      {"a crit doubles the dice", 20, 0, false, 0, "crit", 3},
      {"the attacker's tank fate dodges", 3, 3, false, 0, "dodge", 0},
      {"and lets a roll above it through", 4, 3, false, 0, "graze", 1},
      {"no_crit on the attacker", 20, 0, true, 0, "hit", 2},
      {"a counter has no feint rule", 12, 0, false, 2, "hit", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    begin();
    UnitRecord a = plain("甲");
    // The attacker is a tank in every row and the share stays 0.5: the tank's extra step counts
    // for the unit that answers, not for the one that strikes.
    a.role = "tank";
    a.fate = c.tank_fate;
    if (c.no_crit) a.equip.push_back({"armor", CardInstance{900, "mail"}});
    UnitRecord t = plain("乙");
    t.dmg = {2, 1, 2};
    if (c.feint) t.status["feint"] = c.feint;
    const int attacker = put(0, "front", 1, a);
    const int target = put(1, "front", 1, t);
    load();
    const ApplyResult result = attack(attacker, target, Json::array({15, c.roll}));
    const Json answer = first(result.events, "counter");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer["held"], false);
    EXPECT_EQ(answer["riposte"], false);
    EXPECT_EQ(answer["tier"], c.tier);
    EXPECT_EQ(answer["amount"], c.amount);
    EXPECT_EQ(live(attacker).hp, 20 - c.amount);
  }
}

// Level 5 against 1 is clamped to two steps, 0.5 - 0.5 = 0, and a share of 0 holds the counter
// back. The event is still written, marked held and without a roll, so code that reads counters
// must check held before it looks for the die.
TEST_F(StrikeTest, HeldCounterDrawsNoDie) {
  begin();
  UnitRecord a = plain("甲", "hero");
  a.level = 5;
  const int attacker = put(0, "front", 1, a);
  const int target = put(1, "front", 1, plain("乙", "hero"));
  load();
  const ApplyResult result = attack(attacker, target, Json::array({15, 9}));
  const Json answer = first(result.events, "counter");
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer["held"], true);
  EXPECT_FALSE(answer.contains("roll"));
  EXPECT_EQ(BattleTestAccess::dice(battle).queue().size(), 1u);
  EXPECT_EQ(live(attacker).hp, 20);
}

TEST_F(StrikeTest, CrossbowReloadsAfterItsCounter) {
  begin();
  const int first_attacker = put(0, "front", 0);
  const int second_attacker = put(0, "front", 2);
  UnitRecord bow = plain("弩");
  bow.keywords = {"crossbow"};
  const int target = put(1, "front", 1, bow);
  load();
  ApplyResult result = attack(first_attacker, target, Json::array({15, 15}));
  EXPECT_NE(first(result.events, "counter"), nullptr);
  EXPECT_EQ(live(target).status.at("reloading"), -1);
  // A fresh striker is needed, since the first has acted. Reloading leaves no counter event at
  // all, unlike a held counter, which is still reported.
  result = attack(second_attacker, target, Json::array({15, 15}));
  EXPECT_EQ(first(result.events, "counter"), nullptr);
}

// A unit may be refused for a status, for being broken or for lack of reach. The status and broken
// rows stand in front, where the plain row answers, so nothing but their state explains the
// refusal.
TEST_F(StrikeTest, WhoMayCounter) {
  struct Case {
    const char* what;
    const char* model;
    const char* defender_row;
    const char* status;
    bool broken;
    std::vector<std::string> keywords;
    bool answers;
  };
  const Case cases[] = {
      {"plain front", "depth", "front", "", false, {}, true},
      {"paralyzed", "depth", "front", "paralyzed", false, {}, false},
      {"frozen", "depth", "front", "frozen", false, {}, false},
      {"reloading", "depth", "front", "reloading", false, {}, false},
      {"broken", "depth", "front", "", true, {}, false},
      {"melee in the back cannot reach", "depth", "back", "", false, {}, false},
      {"archer in the back reaches", "depth", "back", "", false, {"ranged"}, true},
      {"column: a back archer answers the front", "column", "back", "", false, {"ranged"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    begin(c.model);
    UnitRecord a = plain("甲");
    a.keywords = {"reach"};  // range 2 in depth, 1 in column
    const int attacker = put(0, "front", 1, a);
    UnitRecord d = plain("乙");
    d.keywords = c.keywords;
    if (*c.status) d.status[c.status] = 1;
    d.broken = c.broken ? 1 : 0;
    put(1, "front", 0);  // so the back row has a unit in front of it
    const int defender = put(1, c.defender_row, 1, d);
    load();
    EXPECT_EQ(battle.can_counter(live(defender), live(attacker)), c.answers);
  }
}

// The camp units come with begin(), so none is put here. One of them gets ranged and riposte, the
// pair that lets a front unit answer even a shot from cover. It is still refused, so standing in
// the camp is what rules it out.
TEST_F(StrikeTest, CampUnitsNeverCounterInTheColumnModel) {
  begin("column", 9);
  UnitRecord archer = plain("弓");
  archer.keywords = {"ranged"};
  const int attacker = put(0, "front", 1, archer);
  unit(at(1, "camp", 2)).keywords = {"ranged", "riposte"};
  load();
  const UnitRecord* guard = battle.unit_at(1, "camp", 0);
  ASSERT_NE(guard, nullptr);
  EXPECT_FALSE(battle.can_counter(*guard, live(attacker)));
  EXPECT_FALSE(battle.can_counter(live(at(1, "camp", 2)), live(attacker))) << "not even a riposte unit";
}

// Both keywords are needed: ranged to reach the back row, riposte to answer a striker that has
// cover. Either one alone is refused.
TEST_F(StrikeTest, OnlyARiposteUnitAnswersAShotFromCoverInTheColumnModel) {
  struct Case {
    const char* what;
    std::vector<std::string> keywords;
    bool answers;
  };
  const Case cases[] = {
      {"ranged and riposte", {"ranged", "riposte"}, true},
      {"ranged alone", {"ranged"}, false},
      {"riposte alone", {"riposte"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    begin("column");
    UnitRecord archer = plain("弓");
    archer.keywords = {"ranged"};
    put(0, "front", 1);  // its cover
    const int attacker = put(0, "back", 1, archer);
    UnitRecord d = plain("乙");
    d.keywords = c.keywords;
    const int defender = put(1, "front", 1, d);
    load();
    // Checks the setup first: against a striker without cover, the row with ranged alone would say
    // nothing about the cover rule.
    ASSERT_TRUE(battle.screened(live(attacker), live(defender)));
    EXPECT_EQ(battle.can_counter(live(defender), live(attacker)), c.answers);
  }
}

}  // namespace

namespace {

class AmbushedStrikeTest : public CombatFixture {};

// An ambush acts between the command and the blow. Once it has moved the target or the lead, no
// attack event, damage to the target or counter follows, for a single striker and for a joint
// attack alike.
TEST_F(AmbushedStrikeTest, AMovedTargetOrAttackerEndsTheAttack) {
  struct Case {
    const char* what;
    const char* ambush;
    bool attacker_moved;
    bool joint;  // a joint attack, the attacker its lead
  };
  const Case cases[] = {
      {"the pit pushes back the defenders", "pit", false, false},
      {"the barrier pushes back the attacker", "repel", true, false},
      {"the pit, against a joint attack", "pit", false, true},
      {"the barrier pushes back the lead", "repel", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    begin();
    const int me = put(0, "front", 1, c.joint ? plain("甲", "hero") : plain("甲"));
    // 0 means no helper. It is read just in the joint branch below, where put() has given a real
    // id.
    const int helper = c.joint ? put(0, "front", 0, plain("乙", "hero")) : 0;
    const int target = put(1, "front", 1);
    state.sides[1].ambush.push_back(CardInstance{990, c.ambush});
    load();
    battle.force_rolls(Json::array({15, 15}));
    const ApplyResult result =
        c.joint ? must({{"kind", "unite"}, {"unit", me}, {"with", Json::array({helper})}, {"target", target}})
                : must({{"kind", "attack"}, {"unit", me}, {"target", target}});
    EXPECT_NE(first(result.events, "ambush"), nullptr);
    EXPECT_EQ(live(c.attacker_moved ? me : target).row, "back");
    EXPECT_EQ(live(c.attacker_moved ? target : me).row, "front");
    EXPECT_EQ(first(result.events, "attack"), nullptr);
    EXPECT_EQ(first(result.events, "counter"), nullptr);
    EXPECT_EQ(live(target).hp, 20);
    EXPECT_TRUE(live(me).acted);  // the action is spent all the same
  }
}

// The volley fells the helper at 5 hit points, while the lead lives through it on 50. The attack
// then goes on with the lead alone instead of ending, as it does when the lead is moved.
TEST_F(AmbushedStrikeTest, HelpersFelledByTheAmbushDoNotStrike) {
  begin();
  UnitRecord lead = plain("甲", "hero");
  lead.hp = lead.max_hp = 50;
  lead.dmg = {0, 0, 6};
  UnitRecord helper = plain("乙", "hero");
  helper.hp = helper.max_hp = 5;
  helper.dmg = {0, 0, 4};
  const int lead_uid = put(0, "front", 0, lead);
  const int helper_uid = put(0, "front", 1, helper);
  UnitRecord t = plain("敌");
  t.hp = t.max_hp = 30;
  const int target = put(1, "front", 0, t);
  state.sides[1].ambush.push_back(CardInstance{990, "volley"});
  state.sides[0].stood = {"乙"};  // its last stand is spent
  load();
  battle.force_rolls(Json::array({15, 1}));
  const ApplyResult result =
      must({{"kind", "unite"}, {"unit", lead_uid}, {"with", Json::array({helper_uid})}, {"target", target}});
  EXPECT_EQ(battle.find_unit(helper_uid), nullptr);
  const Json blow = first(result.events, "attack");
  ASSERT_NE(blow, nullptr);
  // The fallen helper adds nothing to the roll or the dice; its fall adds the side's wrath
  // (atk +1, dmg +2) to the lead. The blow is the lead's alone, at the share of one striker.
  EXPECT_EQ(blow["bonus"], 1);
  EXPECT_EQ(blow["amount"], 8);
  EXPECT_EQ(blow["posture"], 2);
  EXPECT_EQ(battle.side(0).command, 7);  // the helper was paid for before the ambush
}

}  // namespace
