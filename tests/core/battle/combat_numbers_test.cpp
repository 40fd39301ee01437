/*
 * Pins the arithmetic of combat: stats put together from gear, buffs, posts and wounds, the dice
 * of a blow, element marks, momentum and posture. Most expected values are small sums that can be
 * redone by hand from the test's own settings and its patch of the rules. Tests of pure numbers
 * load a position and ask battle directly; those on posture and momentum play an attack or skill
 * and read the events and the changed units. Records must be complete before load, since battle
 * works on what was loaded.
 */
#include "combat_fixture.h"

namespace {

class NumbersTest : public CombatFixture {
 protected:
  // Every card made here has the same number 900, so the cards of a test differ only by their id.
  static CardInstance card(const std::string& id) { return CardInstance{900, id}; }
};

// Each row adds one source of change to a unit with atk 2 and ac 10. The buff row gives atk 2 + 2
// + 1 = 5 and ac 10 + 3 = 13. The scarred row gives atk 2 - 2 = 0, while the mail still lifts ac
// to 12.
TEST_F(NumbersTest, StatComposition) {
  struct Case {
    const char* what;
    std::string id;  // "lu" wears the blade's boosted mods
    std::string branch;
    const char* row;
    int col;
    std::vector<std::string> worn;
    std::vector<Buff> buffs;
    bool scarred;
    int atk, ac, dmg;
  };
  // Own atk 2, ac 10. blade: atk +1 (lu: atk +3, dmg +2); mail: ac +2; post front 1 for
  // infantry: atk +1, ac +1; scar: atk -2.
  const Case cases[] = {
      {"bare", "兵", "troop", "front", 0, {}, {}, false, 2, 10, 0},
      {"blade", "兵", "troop", "front", 0, {"blade"}, {}, false, 3, 10, 0},
      {"the blade's own hero", "lu", "troop", "front", 0, {"blade"}, {}, false, 5, 10, 2},
      {"held and running buffs both count",
       "兵",
       "troop",
       "front",
       0,
       {},
       {{"atk", 2, 0, true, "酒"}, {"atk", 1, 1, false, "旗"}, {"ac", 3, 0, true, "盾"}},
       false,
       5,
       13,
       0},
      {"a scar changes atk only", "兵", "troop", "front", 0, {"mail"}, {}, true, 0, 12, 0},
      {"on its post", "兵", "infantry", "front", 1, {}, {}, false, 3, 11, 0},
      {"off its post", "兵", "infantry", "front", 0, {}, {}, false, 2, 10, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    begin();
    UnitRecord u = plain(c.id);
    u.atk = 2;
    u.branch = c.branch;
    // The slot follows from the id: the blade is a weapon and anything else counts as armor, so a
    // new kind of card in the table needs a change here.
    for (const auto& id : c.worn) u.equip.push_back({id == "blade" ? "weapon" : "armor", card(id)});
    u.buffs = c.buffs;
    if (c.scarred) u.status["scarred"] = -1;
    const int uid = put(0, c.row, c.col, u);
    load();
    EXPECT_EQ(battle._stat(live(uid), "atk"), c.atk);
    EXPECT_EQ(battle._stat(live(uid), "ac"), c.ac);
    EXPECT_EQ(battle._stat(live(uid), "dmg"), c.dmg);
  }
}

TEST_F(NumbersTest, KeywordsArmourAndBonuses) {
  begin();
  UnitRecord u = plain("lu", "hero");
  // The unit already has "guard" of its own, so the mail's "guard" is a duplicate that must not
  // appear twice in the list.
  u.keywords = {"guard", "reach"};
  u.equip = {{"weapon", card("blade")}, {"armor", card("mail")}};
  u.status["stealth"] = 1;
  u.dmg = {1, 8, 2};
  const int boosted = put(0, "front", 0, u);
  UnitRecord cracked = plain("裂");
  // No armour left to lose: 0 - 2 stops at -1, whereas the other unit's 14 - 2 comes to a plain
  // 12.
  cracked.ac = 0;
  cracked.status["fractured"] = 2;
  const int broken_armour = put(0, "front", 2, cracked);
  UnitRecord tough = plain("坚");
  tough.ac = 14;
  tough.status["fractured"] = 2;
  const int fractured = put(0, "back", 2, tough);
  state.sides[0].morale = 1;
  state.sides[0].wrath = 2;
  // A hero's own fall does not feed its own wrath, so lu counts 2 - 1 = 1 where the other hero
  // counts the full 2.
  state.sides[0].fell = {"lu"};  // fell once, mended, came back
  const int other_hero = put(0, "back", 0, plain("hua", "hero"));
  load();
  // The blade's boosted mods carry no keywords; the mail adds "guard" once, stealth comes last.
  EXPECT_EQ(battle.keywords(live(boosted)), (std::vector<std::string>{"guard", "reach", "stealth"}));
  EXPECT_EQ(battle.armor(live(broken_armour)), -1);
  EXPECT_EQ(battle.armor(live(fractured)), 12);
  // atk 0 + blade 3 + morale 1 + wrath (2 - own fall) x 1
  EXPECT_EQ(battle.attack_bonus(live(boosted)), 5);
  EXPECT_EQ(battle.wrath_bonus(live(other_hero), "atk"), 2);
  EXPECT_EQ(battle.wrath_bonus(live(broken_armour), "atk"), 0);  // troops have no wrath
  // The leader has not fallen, so the full wrath counts, and each point is worth 2 damage: 2 x 2 =
  // 4.
  EXPECT_EQ(battle.wrath_bonus(*battle.leader_unit(0), "dmg"), 4);
  // dmg: flat 2 + blade 2 + wrath 1 x 2
  EXPECT_EQ(battle.damage_dice(live(boosted)), (DiceSpec{1, 8, 6}));
  // The extra dice of a critical hit belong to the armed hero; the other hero wears nothing and
  // gets an empty DiceSpec.
  EXPECT_EQ(BattleTestAccess::crit_dice(battle, live(boosted)), (DiceSpec{0, 0, 4}));
  EXPECT_EQ(BattleTestAccess::crit_dice(battle, live(other_hero)), DiceSpec{});
  // This equals the mean of the damage dice above: 4.5 for one d8, plus 6. With no unit at all the
  // answer is -1.
  EXPECT_DOUBLE_EQ(BattleTestAccess::status_power(battle, &live(boosted)), 10.5);
  EXPECT_DOUBLE_EQ(BattleTestAccess::status_power(battle, nullptr), -1.0);
  EXPECT_TRUE(BattleTestAccess::_equipment_has(battle, live(boosted), "no_crit"));
  // An immunity is asked for together with a status, and holding one against burning says nothing
  // about frozen.
  EXPECT_TRUE(BattleTestAccess::_equipment_has(battle, live(boosted), "immune", "burning"));
  EXPECT_FALSE(BattleTestAccess::_equipment_has(battle, live(boosted), "immune", "frozen"));
}

// What makes a dual unit shoot depends on the model: in depth it is the target standing in the
// second row, in column it is the unit's own place in the back row. A strike is 1d8 with 2 + 1 =
// 3, a shot 1d4 with 0 + 1 = 1.
TEST_F(NumbersTest, DualUnitsShootByModel) {
  struct Case {
    const char* model;
    const char* row;
    bool target_behind;
    DiceSpec dice;
    // Rows that leave this out get the keyword; only the last one turns it off.
    bool dual = true;
  };
  // dmg [1, 8, 2] with a dmg buff of 1; missile [1, 4, 0]: a shot keeps the bonus only.
  const Case cases[] = {
      {"depth", "front", false, {1, 8, 3}},       {"depth", "front", true, {1, 4, 1}},
      {"column", "front", true, {1, 8, 3}},       {"column", "back", false, {1, 4, 1}},
      {"depth", "front", true, {1, 8, 3}, false},  // missile dice without the keyword: no shot
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " " + c.row);
    begin(c.model);
    UnitRecord u = plain("双");
    if (c.dual) u.keywords = {"dual"};
    u.dmg = {1, 8, 2};
    u.missile = DiceSpec{1, 4, 0};
    u.buffs = {{"dmg", 1, 0, false, ""}};
    const int me = put(0, c.row, 1, u);
    // In the depth model the back row counts as behind only while something stands before it, so
    // the front row gets a unit. It stands in another column than the target.
    if (c.target_behind) put(1, "front", 0);
    const int target = put(1, c.target_behind ? "back" : "front", 1);
    load();
    EXPECT_EQ(battle.blow_dice(live(me), live(target)), c.dice);
  }
}

// One blow sets off at most one mark. The fixed order of the rules picks it, not the order in
// which the unit got its marks: the first row lists "chilled" first and still finds "kindled".
TEST_F(NumbersTest, MarksFoundByOrderAndPosture) {
  struct Case {
    const char* what;
    std::vector<std::string> marks;
    int steady, broken;
    bool takes_posture;
    const char* element;
    const char* found;
  };
  // Order: kindled (wind, with posture), soaked (thunder), chilled (wind).
  const Case cases[] = {
      {"first in order", {"chilled", "kindled"}, 0, 0, true, "wind", "kindled"},
      {"a posture mark skips a steady unit", {"chilled", "kindled"}, 1, 0, true, "wind", "chilled"},
      {"and a broken one", {"kindled"}, 0, 1, true, "wind", ""},
      {"and a blow without posture", {"kindled", "chilled"}, 0, 0, false, "wind", "chilled"},
      {"wrong element", {"soaked"}, 0, 0, true, "wind", ""},
      {"no element", {"soaked"}, 0, 0, true, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    begin();
    UnitRecord u = plain("靶");
    for (const auto& m : c.marks) u.status[m] = 1;
    // A steady unit, a broken one, and a blow without posture each rule out "kindled", and the
    // search goes on to the next mark that fits the element.
    u.steady = c.steady;
    u.broken = c.broken;
    const int uid = put(1, "front", 1, u);
    load();
    EXPECT_EQ(battle.linkage(live(uid), c.element, c.takes_posture), c.found);
  }
}

// Collects small rules on heroes and troops, along with the answers given for a null unit: it
// cannot cover, has level 1 and no branch relation.
TEST_F(NumbersTest, CoverFateLevelAndLastStand) {
  begin();
  UnitRecord u = plain("lin", "hero");
  u.role = "damage";
  u.fate = 3;
  const int hero = put(0, "front", 1, u);
  UnitRecord sleepy = plain("睡");
  sleepy.status["paralyzed"] = 1;
  const int paralyzed = put(0, "front", 0, sleepy);
  UnitRecord full = plain("满");
  full.max_hp = 7;
  const int odd = put(0, "back", 0, full);
  const int enemy_hero = put(1, "front", 1, plain("foe", "hero"));
  load();
  EXPECT_EQ(BattleTestAccess::crit_from(battle, live(hero)), 17);
  // Fate counts only for the hero's own role: this one is of the "damage" role, so asking for
  // "tank" gives 0 despite fate 3.
  EXPECT_EQ(BattleTestAccess::role_fate(battle, &live(hero), "tank"), 0);
  EXPECT_TRUE(BattleTestAccess::can_cover(battle, &live(hero)));
  EXPECT_FALSE(BattleTestAccess::can_cover(battle, &live(paralyzed)));
  EXPECT_FALSE(BattleTestAccess::can_cover(battle, nullptr));
  EXPECT_EQ(BattleTestAccess::unit_level(battle, nullptr), 1);
  // The room is half the maximum, rounded up: 7 / 2 = 3.5 becomes 4.
  EXPECT_EQ(BattleTestAccess::overheal_room(battle, live(odd)), 4);
  EXPECT_TRUE(BattleTestAccess::last_stand_ready(battle, live(hero)));
  // Being a hero is not enough, as the one on the enemy side has no last stand.
  EXPECT_FALSE(BattleTestAccess::last_stand_ready(battle, live(enemy_hero)));
  EXPECT_FALSE(BattleTestAccess::last_stand_ready(battle, live(paralyzed)));  // a troop
  EXPECT_EQ(battle.branch_relation(nullptr, &live(hero)), 0);
  // The rule switched off: no hero stands.
  patch = {{"formation.json", {{"last_stand", {{"on", 0}}}}}};
  begin();
  const int unready = put(0, "front", 1, u);
  load();
  EXPECT_FALSE(BattleTestAccess::last_stand_ready(battle, live(unready)));
}

// One hit takes the target's last posture. The attacker gains momentum for the hit and again for
// the break, and the target loses its spare actions.
TEST_F(NumbersTest, PostureBreakTamesAndMomentumCaps) {
  begin();
  UnitRecord s = plain("击", "hero");
  s.ultimate = SkillRecord(SkillDef::from_json(Json{{"name", "绝技"}}));
  s.momentum = 5;
  const int me = put(0, "front", 1, s);
  UnitRecord t = plain("靶");
  t.posture = 2;
  t.actions = 2;
  t.extra = 1;
  const int target = put(1, "front", 1, t);
  const int plain_hero = put(0, "front", 0, plain("平", "hero"));
  state.units.at(plain_hero).momentum = 10;
  load();
  EXPECT_FALSE(battle.ultimate_ready(live(me)));  // 5 of 10
  EXPECT_FALSE(battle.ultimate_ready(live(plain_hero))) << "no ultimate, however much momentum";
  // A single roll is given, for the blow itself, since the broken target does not strike back.
  const ApplyResult result = attack(me, target, Json::array({15}));
  std::vector<std::string> got = kinds(result.events);
  // hit +3, then the break +4 caps at the full 10; a broken target cannot answer.
  EXPECT_EQ(got, (std::vector<std::string>{"attack", "damage", "momentum", "posture", "break", "momentum"}));
  EXPECT_EQ(first(result.events, "break")["tamed"], true);
  // The event reports the new total and not the gain: 5 + 3 = 8, then 8 + 4 = 12 is cut to 10.
  EXPECT_EQ(result.events.back()["value"], 10);
  EXPECT_EQ(live(target).broken, 1);  // broken outside its own turn
  // Taming leaves one action of the two and takes the extra one away.
  EXPECT_EQ(live(target).actions, 1);
  EXPECT_EQ(live(target).extra, 0);
  EXPECT_EQ(live(me).momentum, 10);
  EXPECT_TRUE(battle.ultimate_ready(live(me)));
}

// The length of a break depends on whose turn it is and whether the unit has acted. A break during
// its own turn counts that turn, so a unit with its action already used gets 2, or the break would
// cost it nothing.
TEST_F(NumbersTest, PostureLossAndTheTurnsABreakCosts) {
  struct Case {
    const char* what;
    int side;  // of the struck unit; the player's side is active
    bool acted;
    int steady;
    int loss;
    int posture_after;  // of 5
    int broken;
  };
  const Case cases[] = {
      {"broken outside its turn: its next turn", 1, false, 0, 5, 0, 1},
      {"an enemy that acted is still broken for one", 1, true, 0, 5, 0, 1},
      {"broken in its turn with an action left: the rest of it", 0, false, 0, 5, 0, 1},
      {"broken in its turn with its action used: its next one too", 0, true, 0, 5, 0, 2},
      {"a steady unit loses no posture", 1, false, 1, 5, 5, 0},
      {"a loss of nothing says nothing", 1, false, 0, 0, 5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    begin();
    UnitRecord caster = plain("谋", "hero");
    // The skill does a flat 1 damage and takes exactly the posture the row asks for, so no roll
    // blurs the result. Its target kind follows the side of the struck unit, which lets the
    // player's side break its own unit.
    caster.skill = SkillRecord(SkillDef::from_json(Json{
        {"name", "破阵"},
        {"target", c.side == 0 ? "friendly_unit" : "enemy_unit"},
        {"free", true},
        {"ops", Json::array({Json{
                    {"op", "damage"}, {"to", "target"}, {"dice", Json::array({0, 0, 1})}, {"posture", c.loss}}})}}));
    const int me = put(0, "back", 2, caster);
    UnitRecord t = plain("靶");
    t.acted = c.acted;
    t.steady = c.steady;
    const int target = put(c.side, "front", 1, t);
    load();
    // The command is taken from the legal list rather than written by hand, and stays null if the
    // skill cannot be aimed at this target.
    Json chosen;
    for (const auto& option : battle.legal_commands())
      if (json::str(option, "kind") == "skill" && json::integer(option, "unit") == me &&
          json::integer(option, "target") == target)
        chosen = option;
    ASSERT_FALSE(chosen.is_null());
    const ApplyResult result = must(chosen);
    // The event is expected only when posture really drops, so a steady unit and a loss of 0 must
    // both stay silent.
    EXPECT_EQ(first(result.events, "posture") != nullptr, c.posture_after < 5);
    EXPECT_EQ(live(target).posture, c.posture_after);
    EXPECT_EQ(live(target).broken, c.broken);
    if (c.broken) {
      EXPECT_EQ(first(result.events, "break")["tamed"], false) << "one action: nothing to tame";
    }
  }
}

TEST_F(NumbersTest, BrokenTargetTakesScaledDamageAndNoPosture) {
  begin();
  UnitRecord s = plain("击");
  // Flat damage without dice, so the scaled amount below is exact.
  s.dmg = {0, 0, 7};
  const int me = put(0, "front", 1, s);
  UnitRecord t = plain("靶");
  t.broken = 1;
  const int target = put(1, "front", 1, t);
  load();
  const ApplyResult result = attack(me, target, Json::array({15}));
  EXPECT_EQ(first(result.events, "attack")["amount"], 10);  // 7 x 1.5, floored
  EXPECT_EQ(first(result.events, "posture"), nullptr);
  EXPECT_EQ(first(result.events, "counter"), nullptr);
}

}  // namespace
