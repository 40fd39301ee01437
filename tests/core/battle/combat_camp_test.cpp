/*
 * Checks when the camp can be hit and what softens a blow that gets there: the rounds of grace,
 * the wall of field units, the broken line, the ward and the guards who cover the leader. A test
 * calls begin for a fresh state, places or edits units in it, and calls load to build the battle
 * that is questioned. Later edits to state need another load before battle shows them. Some tests
 * only ask the battle's rules; others strike or end a turn and read the events as well.
 */
#include "combat_fixture.h"

namespace {

class CampTest : public CombatFixture {};

TEST_F(CampTest, GraceByTurn) {
  struct Case {
    // left counts the rounds of grace still running, a begun round counting whole: on turn 2 the
    // closed turns 2, 3 and 4 make 2 rounds, on turn 3 the turns 3 and 4 make 1. It is held at
    // both ends, 2 on turn 0 and 0 on turn 9.
    int turn, left;
    bool open;
  };
  // Two rounds of grace: turns 1 to 4 are closed, the camp can first be hit on turn 5.
  for (const auto& c : {Case{0, 2, false}, Case{1, 2, false}, Case{2, 2, false}, Case{3, 1, false}, Case{4, 1, false},
                        Case{5, 0, true}, Case{9, 0, true}}) {
    SCOPED_TRACE(c.turn);
    begin("depth", c.turn);
    load();
    EXPECT_EQ(battle.grace_turns(), 4);
    EXPECT_EQ(battle.grace_left(), c.left);
    EXPECT_EQ(battle.camp_open(1), c.open);
  }
}

TEST_F(CampTest, DrillSparesTheCampRules) {
  begin("depth", 1, "drill");
  // With no hero in the field or in reserve, side 1's line would count as broken outside a drill,
  // so the check below depends on this. The wrath set next serves the same end: 2 is stored, yet 0
  // is reported.
  state.sides[1].reserve.clear();
  state.sides[0].wrath = 2;
  load();
  EXPECT_EQ(battle.grace_turns(), 0);
  EXPECT_EQ(battle.grace_left(), 0);
  EXPECT_EQ(battle.camp_rule("grace_rounds"), 0);
  EXPECT_FALSE(battle.line_broken(1));  // no rout in a drill
  EXPECT_TRUE(battle.camp_open(1));
  EXPECT_TRUE(BattleTestAccess::_spared(battle, "wrath"));
  EXPECT_FALSE(BattleTestAccess::_spared(battle, "camp_ward"));  // listed as live
  EXPECT_EQ(BattleTestAccess::wrath(battle, 0), 0);
}

TEST_F(CampTest, CampWallByModel) {
  struct Case {
    const char* what;
    const char* model;
    std::vector<std::pair<std::string, int>> squares;
    // Names the row that walls the camp, or is empty for none. The depth model wants a full row,
    // while the column model looks at the middle column alone, where one unit in either row is
    // enough.
    const char* wall;
    int whole_row = 1;  // depth model: 0 or less, any front unit walls the camp
  };
  const Case cases[] = {
      {"depth: a full front row", "depth", {{"front", 0}, {"front", 1}, {"front", 2}}, "front"},
      {"depth: a full back row", "depth", {{"back", 0}, {"back", 1}, {"back", 2}, {"front", 0}}, "back"},
      {"depth: gaps in both rows", "depth", {{"front", 0}, {"front", 1}, {"back", 1}, {"back", 2}}, ""},
      {"column: the front middle", "column", {{"front", 1}}, "front"},
      {"column: the back middle", "column", {{"back", 1}}, "back"},
      {"column: only the side columns", "column", {{"front", 0}, {"front", 2}, {"back", 0}, {"back", 2}}, ""},
      {"depth without whole rows: one front unit", "depth", {{"front", 0}}, "front", 0},
      {"depth without whole rows: a full back row is no wall", "depth", {{"back", 0}, {"back", 1}, {"back", 2}}, "", 0},
      {"depth, whole_row below 0: one front unit", "depth", {{"front", 2}}, "front", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The patch is a fixture member and outlasts one pass of the loop, so it is set in both
    // branches; otherwise a default case would inherit the rule of the case before it.
    patch =
        c.whole_row == 1 ? Json::object() : Json{{"formation.json", {{"camp_rules", {{"whole_row", c.whole_row}}}}}};
    begin(c.model);
    for (const auto& [row, col] : c.squares) put(1, row, col);
    load();
    EXPECT_EQ(BattleTestAccess::camp_wall(battle, 1), c.wall);
    EXPECT_EQ(battle.camp_shut(1), std::string(c.wall) != "");
  }
}

TEST_F(CampTest, LineBreaksOnlyForAnEnemyThatLostEveryHero) {
  begin("depth");
  load();
  EXPECT_FALSE(battle.line_broken(1));  // its hero is still in reserve
  state.sides[1].reserve.clear();
  put(1, "front", 1, "史文恭", "hero");
  load();
  EXPECT_FALSE(battle.line_broken(1));
  clear(1, "front", 1);
  load();
  EXPECT_TRUE(battle.line_broken(1));
  EXPECT_FALSE(battle.line_broken(0));  // the player's line never breaks
  // A broken line opens even a walled camp.
  for (int col = 0; col < 3; ++col) put(1, "front", col);
  load();
  EXPECT_TRUE(battle.camp_open(1));
}

TEST_F(CampTest, WardByMiddleWorth) {
  struct Case {
    const char* what;
    const char* front_middle;  // "", "troop", "guard", "tank", "hero" (of role "damage")
    const char* back_middle;
    // The two middles' worths are added and the sum picks the table entry: a guard and a plain
    // unit give 1 + 1 = 2, so 35. Two tanks give 4, past the table's end, and get the last entry,
    // 50. Ten points under a ward of 35 are 6.5, told as 7.
    int ward;
    int ten_after;
  };
  // ward [0, 20, 35, 50]; worth: tank hero 2, guard keyword 1, other 1.
  const Case cases[] = {
      {"nothing held", "", "", 0, 10},
      {"one plain unit", "troop", "", 20, 8},
      {"a guard and a plain unit", "guard", "troop", 35, 7},  // 6.5 rounds away from zero
      {"a tank hero and a plain unit", "tank", "troop", 50, 5},
      {"two tanks clamp to the last entry", "tank", "tank", 50, 5},
      {"a hero of another role is worth what any unit is", "hero", "", 20, 8},
  };
  auto make = [this](const std::string& what) {
    UnitRecord unit = plain(what, what == "tank" || what == "hero" ? "hero" : "troop");
    if (what == "tank") unit.role = "tank";
    if (what == "hero") unit.role = "damage";
    if (what == "guard") unit.keywords = {"guard"};
    return unit;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    begin("depth");
    // An empty string means the square stays empty; the dereference looks at its first character.
    if (*c.front_middle) put(1, "front", 1, make(c.front_middle));
    if (*c.back_middle) put(1, "back", 1, make(c.back_middle));
    UnitRecord archer = plain("弓");
    archer.keywords = {"ranged"};
    // No dice and a fixed 10, so the damage told depends on the ward alone.
    archer.dmg = {0, 0, 10};
    const int me = put(0, "front", 0, archer);
    load();
    EXPECT_EQ(battle.camp_ward(1), c.ward);
    const UnitRecord& guard = *battle.unit_at(1, "camp", 0);
    EXPECT_EQ(battle.warded(guard, 10), c.ten_after);
    EXPECT_EQ(battle.warded(guard, 1), 1);  // never below 1
    EXPECT_EQ(battle.warded(guard, 0), 0);
    // A blow of 10 into the camp: the ward's event only when it takes something off.
    const ApplyResult result = attack(me, guard.uid, Json::array({15}));
    EXPECT_EQ(first(result.events, "camp_ward") != nullptr, c.ward > 0);
    EXPECT_EQ(first(result.events, "damage")["amount"], c.ten_after);
  }
  begin("depth");
  const int middle = put(1, "front", 1);
  load();
  EXPECT_EQ(battle.warded(live(middle), 10), 10);  // a field unit is not warded
  EXPECT_EQ(BattleTestAccess::middles_held(battle, 1), 1);
}

TEST_F(CampTest, AnAilmentsTickIntoTheCampIsNotWarded) {
  begin("depth");
  put(1, "front", 1);  // worth 1: 20 %
  const int guard = at(1, "camp", 0);
  // Twenty hit points let the guard outlive the tick of 10. With the ward of 20 applied the tick
  // would be 8, so the amount tells the two apart.
  unit(guard).hp = 20;
  unit(guard).status["burning"] = 2;
  unit(guard).dose["burning"] = 10;
  // Side 1 is made the active side so that the end command closes the holder's own turn and brings
  // the tick.
  state.active = 1;
  load();
  ASSERT_EQ(battle.camp_ward(1), 20);
  const ApplyResult result = must({{"kind", "end"}});
  const Json tick = first(result.events, "damage");
  ASSERT_NE(tick, nullptr);
  EXPECT_EQ(tick["why"], "burning");
  EXPECT_EQ(tick["amount"], 10);
  EXPECT_EQ(first(result.events, "camp_ward"), nullptr);
}

TEST_F(CampTest, TheLastGuardsFallCostsTheCampRulesMorale) {
  for (const int loss : {1, 0}) {
    SCOPED_TRACE(loss);
    patch = loss == 1 ? Json::object() : Json{{"formation.json", {{"camp_rules", {{"guards_morale", 0}}}}}};
    begin("depth");
    // With the guard in column 0 gone, the one in column 2 is the last, and its single hit point
    // makes sure that it falls.
    clear(1, "camp", 0);
    const int guard = at(1, "camp", 2);
    unit(guard).hp = 1;
    UnitRecord archer = plain("弓");
    archer.keywords = {"ranged"};
    const int me = put(0, "front", 2, archer);
    load();
    const ApplyResult result = attack(me, guard, Json::array({15}));
    EXPECT_NE(first(result.events, "leader_free"), nullptr);
    EXPECT_EQ(first(result.events, "guards_lost") != nullptr, loss > 0);
    // With the rule set to 0 neither morale nor a guards_lost event follows, but the side's flag
    // is still set and the leader is still told free.
    EXPECT_EQ(battle.side(1).morale, -loss);
    EXPECT_TRUE(battle.side(1).guards_lost);
  }
}

TEST_F(CampTest, CoverOrder) {
  struct Case {
    const char* what;
    int attacker_col;  // -1: no attacker
    int left_hp, right_hp;
    bool left_asleep;
    bool left_gone;
    // An attacker in a side column meets the guard of that column even if the other is stronger,
    // as with 6 against 9. From the middle, or with no attacker, hit points decide and column 0
    // wins a tie. A guard who is asleep or gone leaves the cover to the other.
    int cover_col;  // -1: none
  };
  const Case cases[] = {
      {"attacker in column 2 meets guard 2", 2, 6, 6, false, false, 2},
      {"attacker in column 0 meets guard 0", 0, 6, 9, false, false, 0},
      {"middle attacker, equal hit points: column 0", 1, 6, 6, false, false, 0},
      {"middle attacker, stronger guard 2", 1, 6, 7, false, false, 2},
      {"no attacker, column 0 empty", -1, 6, 6, false, true, 2},
      {"an asleep guard does not cover", 0, 6, 6, true, false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    begin("depth");
    unit(at(1, "camp", 0)).hp = c.left_hp;
    unit(at(1, "camp", 2)).hp = c.right_hp;
    if (c.left_asleep) unit(at(1, "camp", 0)).status["asleep"] = 1;
    if (c.left_gone) clear(1, "camp", 0);
    // Here 0 stands for no attacker and becomes a null pointer in the call below, which works as
    // long as no unit has uid 0.
    const int attacker = c.attacker_col >= 0 ? put(0, "front", c.attacker_col) : 0;
    load();
    const UnitRecord* cover = battle.cover_for(*battle.leader_unit(1), attacker ? &live(attacker) : nullptr);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->col, c.cover_col);
  }
  begin("depth");
  const int troop = put(1, "front", 1);
  load();
  EXPECT_EQ(battle.cover_for(live(troop)), nullptr);  // only a camp leader is covered
  EXPECT_EQ(battle.cover_for(*battle.unit_at(1, "camp", 0)), nullptr);
}

TEST_F(CampTest, BlowAtTheLeaderGoesToAGuardThroughTheWard) {
  begin("depth");
  UnitRecord archer = plain("弓");
  archer.keywords = {"ranged"};
  archer.dmg = {0, 0, 10};
  const int me = put(0, "front", 2, archer);
  put(1, "front", 1);  // worth 1: 20 %
  load();
  const int leader = battle.leader_unit(1)->uid;
  const int guard = at(1, "camp", 2);
  // The forecast must agree with the blow: aimed at the leader from column 2 it names the guard of
  // column 2, and aimed at that guard it names the guard itself.
  EXPECT_EQ(battle.struck_by(leader, me), guard);  // the forecast's unit is the one struck
  EXPECT_EQ(battle.struck_by(guard, me), guard);
  const ApplyResult result = attack(me, leader, Json::array({15}));
  const Json redirect = first(result.events, "guard_redirect");
  ASSERT_NE(redirect, nullptr);
  EXPECT_EQ(redirect["to"], guard);
  EXPECT_EQ(redirect["camp"], true);
  const Json ward = first(result.events, "camp_ward");
  ASSERT_NE(ward, nullptr);
  // The ward is taken off after the redirect, on the guard's wound: one middle held gives 20
  // percent, so 10 becomes 8, still more than the guard's 6 hit points.
  EXPECT_EQ(ward["from"], 10);
  EXPECT_EQ(ward["to"], 8);
  EXPECT_EQ(ward["share"], 20);
  EXPECT_EQ(ward["middles"], 1);
  // The guard had 6 hit points: it falls, and the leader is untouched.
  EXPECT_EQ(battle.find_unit(guard), nullptr);
  EXPECT_EQ(live(leader).hp, live(leader).max_hp);
}

}  // namespace
