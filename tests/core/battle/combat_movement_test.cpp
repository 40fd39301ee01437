/*
 * Plays through how units change squares and what a move costs them, in both the depth and the
 * column board model. A test sets up a position, edits records in state, and calls load before it
 * asks battle anything; edits made without a following load are not seen by the checks. Commands
 * then go through must, which hands back the events, and live reads the units as they stand
 * afterwards. To carry on from a played position, a test copies battle.snapshot() back into state,
 * edits it and loads again.
 */
#include "combat_fixture.h"

namespace {

class MovementTest : public CombatFixture {
 protected:
  // The legal commands of one unit, as "kind row col" or "kind target" words.
  std::vector<std::string> options(int uid) {
    // Filters the commands of the whole side down to one unit and keeps their order, so tests may
    // compare whole lists. Retreat is dropped, so an empty result means the unit has nothing else
    // to do.
    std::vector<std::string> out;
    for (const auto& c : battle.legal_commands()) {
      if (json::integer(c, "unit") != uid || json::str(c, "kind") == "retreat") continue;
      std::string word = json::str(c, "kind");
      // A move to column 1 of the front row becomes "move front 1", and guarding unit 7 becomes
      // "guard 7".
      if (c.contains("row")) word += " " + json::str(c, "row") + " " + std::to_string(json::integer(c, "col"));
      if (c.contains("target")) word += " " + std::to_string(json::integer(c, "target"));
      out.push_back(word);
    }
    return out;
  }
};

// Follows the order through its three stages: not yet given, "ready" and "out". The leader has no
// command in the first, can lead its guards out in the second, and no longer counts as seated in
// the third.
TEST_F(MovementTest, SeatedLeaderWaitsForTheAllOutOrder) {
  // Two rounds of grace: the order is first given on turn 5.
  for (const auto& [turn, may] : {std::pair{4, false}, std::pair{5, true}}) {
    begin("depth", turn);
    load();
    EXPECT_EQ(BattleTestAccess::may_all_out(battle, 0), may) << turn;
  }
  begin("depth");
  put(1, "front", 0);
  // One unit in the back row is enough to close that row to the leader and its guards, which need
  // a whole free row.
  put(0, "back", 2);
  load();
  const int leader = battle.leader_unit(0)->uid;
  EXPECT_TRUE(battle.seated(live(leader)));
  EXPECT_TRUE(BattleTestAccess::may_all_out(battle, 0));
  EXPECT_TRUE(options(leader).empty());
  // The camp guards stay with their seated leader: they do not act.
  EXPECT_FALSE(battle.out_to_fight(live(at(0, "camp", 0))));
  EXPECT_FALSE(battle.can_act(live(at(0, "camp", 0))));

  state.sides[0].all_out = "ready";
  // With the order at "ready" it cannot be given again, and the leader gains its move. The only
  // one offered keeps column 1, because the guards go along in columns 0 and 2.
  load();
  EXPECT_FALSE(BattleTestAccess::may_all_out(battle, 0));
  EXPECT_EQ(options(leader), (std::vector<std::string>{"move front 1"}));  // the back row is not empty
  const int left = at(0, "camp", 0);
  const int right = at(0, "camp", 2);
  const ApplyResult result = must({{"kind", "move"}, {"unit", leader}, {"row", "front"}, {"col", 1}});
  // One move event for each of the three units, and only then the all_out event, whose unit list
  // holds the guards without the leader.
  EXPECT_EQ(kinds(result.events), (std::vector<std::string>{"move", "move", "move", "all_out"}));
  const Json out = first(result.events, "all_out");
  EXPECT_EQ(out["units"], Json::array({left, right}));
  EXPECT_EQ(out["row"], "front");
  EXPECT_EQ(battle.side(0).all_out, "out");
  EXPECT_FALSE(battle.seated(live(leader)));
  EXPECT_EQ(live(left).row, "front");
  EXPECT_EQ(live(right).col, 2);
  for (int col = 0; col < 3; ++col) EXPECT_EQ(battle.unit_at(0, "camp", col), nullptr) << "the camp is left empty";
  // The guards may act this very turn, but never move on their own.
  EXPECT_TRUE(battle.out_to_fight(live(left)));
  EXPECT_TRUE(battle.can_act(live(left)));
  const std::vector<std::string> guard_options = options(left);
  EXPECT_FALSE(guard_options.empty());
  // rfind with position 0 can match only at the start of the word, so a result of 0 would mean a
  // move command.
  for (const auto& word : guard_options) EXPECT_NE(word.rfind("move", 0), 0u) << word;

  // With one guard left, that one goes out alone.
  begin("depth");
  // begin sets up a fresh board, so the uids are read anew. The back row is empty this time and
  // can take the leader and its one guard.
  clear(0, "camp", 0);
  const int chief = at(0, "camp", 1);
  const int last = at(0, "camp", 2);
  state.sides[0].all_out = "ready";
  load();
  const ApplyResult alone = must({{"kind", "move"}, {"unit", chief}, {"row", "back"}, {"col", 1}});
  EXPECT_EQ(first(alone.events, "all_out")["units"], Json::array({last}));
  EXPECT_EQ(live(last).row, "back");
}

// Once out, leader and guards still move as a block: one command to the leader shifts all three a
// row, each in its own column.
TEST_F(MovementTest, FormationGuardsFollowTheLeader) {
  begin("depth");
  const int leader = at(0, "camp", 1);
  const int left = at(0, "camp", 0);
  const int right = at(0, "camp", 2);
  for (int uid : {leader, left, right}) shift(uid, "back", unit(uid).col);
  // The position after the order is written by hand: guards flagged as out and the side's order at
  // "out". Shifting the squares alone would not say that the guards have left the camp.
  unit(left).out = unit(right).out = true;
  state.sides[0].all_out = "out";
  load();
  EXPECT_EQ(battle.formation_guards(live(leader)).size(), 2u);
  // From the back row the block can only go forward; the empty camp behind it is not offered.
  EXPECT_EQ(BattleTestAccess::formation_moves(battle, 0), (std::vector<std::string>{"front"}));
  std::vector<std::string> moves;
  for (const auto& word : options(leader))
    if (word.rfind("move", 0) == 0) moves.push_back(word);
  EXPECT_EQ(moves, (std::vector<std::string>{"move front 1"}));
  const ApplyResult result = must({{"kind", "move"}, {"unit", leader}, {"row", "front"}, {"col", 1}});
  EXPECT_EQ(kinds(result.events), (std::vector<std::string>{"move", "move", "move"}));
  EXPECT_EQ(live(left).row, "front");
  EXPECT_EQ(live(right).row, "front");
  for (int col = 0; col < 3; ++col) EXPECT_EQ(battle.unit_at(0, "back", col), nullptr) << col;
  // Only a leader has formation guards; a troop in their row takes its blows alone.
  state = battle.snapshot();
  clear(0, "front", 1);
  // The troop takes the leader's square between the same two guards, so only the kind of unit
  // differs from the check above.
  const int troop = put(0, "front", 1);
  load();
  EXPECT_TRUE(battle.formation_guards(live(troop)).empty());
}

// Guards that stayed in the camp neither follow the leader nor hold it back, and its return to
// them seats it again.
TEST_F(MovementTest, ALeaderInTheFieldWhileItsGuardsHoldTheCamp) {
  begin("depth");
  const int leader = at(0, "camp", 1);
  shift(leader, "front", 1);
  load();
  EXPECT_TRUE(battle.formation_guards(live(leader)).empty()) << "guards in the camp are not out with it";
  ApplyResult result = must({{"kind", "move"}, {"unit", leader}, {"row", "back"}, {"col", 1}});
  EXPECT_EQ(kinds(result.events), (std::vector<std::string>{"move"}));
  state = battle.snapshot();
  // The first move used up the leader's action, and the snapshot carries that over; without the
  // reset the second move would be refused.
  unit(leader).acted = false;
  load();
  result = must({{"kind", "move"}, {"unit", leader}, {"row", "camp"}, {"col", 1}});
  EXPECT_EQ(kinds(result.events), (std::vector<std::string>{"move", "seated"}));
  EXPECT_TRUE(battle.seated(live(leader)));
}

// With both guards gone the leader is not seated, needs no order, and may change column: from camp
// 1 straight to front 0.
TEST_F(MovementTest, LoneLeaderMovesLikeAnyUnit) {
  begin("depth");
  clear(0, "camp", 0);
  clear(0, "camp", 2);
  load();
  const int leader = battle.leader_unit(0)->uid;
  EXPECT_FALSE(battle.seated(live(leader)));
  ApplyResult result = must({{"kind", "move"}, {"unit", leader}, {"row", "front"}, {"col", 0}});
  EXPECT_EQ(kinds(result.events), (std::vector<std::string>{"move"}));
  EXPECT_EQ(battle.leader_unit(0)->uid, leader);  // found in the field
  EXPECT_EQ(battle.leader_unit(0)->row, "front");

  // Whoever takes the empty seat is not the leader.
  state = battle.snapshot();
  // The leader's old square gets a new unit, which shows that the leader is not looked up by its
  // place.
  put(0, "camp", 1);
  load();
  EXPECT_EQ(battle.leader_unit(0)->uid, leader);
}

TEST_F(MovementTest, MountedMovesInTheColumnModel) {
  begin("column");
  UnitRecord rider = plain("骑");
  rider.equip.push_back({"mount", CardInstance{900, "horse"}});
  const int me = put(0, "front", 0, rider);
  const int foe = put(1, "front", 0);
  load();
  // Each of the two moves below uses up one of these, leaving 2, 1, then 0, while the unit's
  // action stays unspent.
  EXPECT_EQ(battle.mount_moves_left(live(me)), 2);
  must({{"kind", "move"}, {"unit", me}, {"row", "front"}, {"col", 1}});
  EXPECT_EQ(battle.unit_at(0, "front", 0), nullptr);
  must({{"kind", "move"}, {"unit", me}, {"row", "front"}, {"col", 2}});
  EXPECT_EQ(battle.unit_at(0, "front", 1), nullptr);
  EXPECT_FALSE(live(me).acted);
  EXPECT_EQ(battle.mount_moves_left(live(me)), 0);
  for (const auto& word : options(me)) EXPECT_NE(word.rfind("move", 0), 0u) << word;
  // The rider now stands in column 2 and the foe in column 0, yet the attack is legal and is what
  // finally spends the action.
  attack(me, foe, Json::array({2, 2}));
  EXPECT_TRUE(live(me).acted);

  // The depth model has no mounted moves: the move is the unit's action.
  begin("depth");
  const int walker = put(0, "front", 0, rider);
  load();
  EXPECT_EQ(battle.mount_moves_left(live(walker)), 0);
  must({{"kind", "move"}, {"unit", walker}, {"row", "front"}, {"col", 1}});
  EXPECT_TRUE(live(walker).acted);

  // No mounted moves for a unit whose movement is locked though it may still act, nor for
  // one that cannot act or is paralyzed.
  struct Case {
    const char* what;
    bool locked;
    const char* status;
  };
  for (const auto& c : {Case{"locked, an action left", true, ""}, Case{"asleep", false, "asleep"},
                        Case{"paralyzed", false, "paralyzed"}}) {
    SCOPED_TRACE(c.what);
    begin("column");
    UnitRecord held = rider;
    held.movement_locked = c.locked;
    // Spare actions are given so that a lack of them cannot be the reason for having no mounted
    // moves.
    held.actions = 2;
    held.extra = 1;
    if (*c.status) held.status[c.status] = 1;
    const int uid = put(0, "front", 0, held);
    load();
    // Only sleep takes away the right to act. The locked and the paralyzed unit can still act, so
    // their zero below comes from the movement rule alone.
    EXPECT_EQ(battle.can_act(live(uid)), !*c.status || std::string(c.status) == "paralyzed");
    EXPECT_EQ(battle.mount_moves_left(live(uid)), 0);
  }
}

TEST_F(MovementTest, GuardOptionsAndRedirect) {
  begin("depth");
  UnitRecord shield = plain("盾");
  shield.keywords = {"guard"};
  const int guard = put(0, "front", 1, shield);
  const int left = put(0, "front", 0);
  const int behind = put(0, "back", 1);
  UnitRecord messy = plain("乱");
  messy.status["disarrayed"] = 1;
  put(0, "front", 2, messy);
  const int back_guard = put(0, "back", 0, shield);
  load();
  std::vector<std::string> guards;
  for (const auto& word : options(guard))
    if (word.rfind("guard", 0) == 0) guards.push_back(word);
  // Of the three neighbours, the one in front 2 is missing because it is disarrayed.
  EXPECT_EQ(guards, (std::vector<std::string>{"guard " + std::to_string(left), "guard " + std::to_string(behind)}));
  // This guard also has neighbours, at front 0 and back 1, but from the back row it is offered
  // none of them.
  for (const auto& word : options(back_guard)) EXPECT_NE(word.rfind("guard", 0), 0u) << word;

  ApplyResult result = must({{"kind", "guard"}, {"unit", guard}, {"target", left}});
  EXPECT_EQ(kinds(result.events), (std::vector<std::string>{"guard"}));
  ASSERT_TRUE(live(left).guarded_by.has_value());
  EXPECT_EQ(live(left).guarded_by->uid, guard);

  // The enemy's blow at the guarded unit falls on the guard.
  state = battle.snapshot();
  // Hands the turn to the enemy side, whose attack would otherwise not be legal.
  state.active = 1;
  const int enemy = put(1, "front", 0);
  load();
  battle.force_rolls(Json::array({15, 15}));
  result = must({{"kind", "attack"}, {"unit", enemy}, {"target", left}});
  const Json redirect = first(result.events, "guard_redirect");
  // A missing event comes back as null, so this has to hold before its fields are read.
  ASSERT_NE(redirect, nullptr);
  EXPECT_EQ(redirect["from"], left);
  EXPECT_EQ(redirect["to"], guard);
  EXPECT_FALSE(redirect.contains("camp"));
  EXPECT_EQ(first(result.events, "damage")["unit"], guard);
  EXPECT_EQ(live(left).hp, 20);

  // A guard that cannot cover, asleep, leaves the blow where it was aimed.
  state = battle.snapshot();
  state.units.at(guard).status["asleep"] = 1;
  load();
  // struck_by answers who would take the blow without playing it, so no roll is needed here.
  EXPECT_EQ(battle.struck_by(left, enemy), left);
  // The guard is woken again so that the next case fails to redirect through the target's disarray
  // alone.
  state.units.at(guard).status.erase("asleep");
  load();

  // A disarrayed unit is no longer guarded, even with the link still written on it.
  state = battle.snapshot();
  state.units.at(left).status["disarrayed"] = 1;
  // The enemy has already struck once in this position and needs its action back.
  state.units.at(enemy).acted = false;
  load();
  EXPECT_EQ(battle.struck_by(left, enemy), left);
  battle.force_rolls(Json::array({15, 15}));
  result = must({{"kind", "attack"}, {"unit", enemy}, {"target", left}});
  EXPECT_EQ(first(result.events, "guard_redirect"), nullptr);
  EXPECT_EQ(first(result.events, "damage")["unit"], left);
}

}  // namespace
