/*
 * Plays commands on prepared battles and checks which events come back, in what order and how
 * often, for ambushes, scouting and treasure operations. A test gets its battle from main_phase or
 * start, and set_ambushes writes enemy ambushes straight into the state. The command then goes
 * through must or play, and the returned events are filtered by kind and compared with the state
 * left behind. Scouting rolls must be forced before the command, because they are used up while it
 * runs.
 */
#include "effects_fixture.h"

namespace {

using Relics = EffectsFixture;

void set_ambushes(Battle& battle, int side, const std::vector<std::string>& ids) {
  EffectsFixture::edit(battle, [&](BattleState& st) {
    // Raising st.uid first gives the new card a number of its own. List order is age, so the first
    // id passed is the oldest ambush.
    for (const auto& id : ids) st.sides[static_cast<size_t>(side)].ambush.push_back(CardInstance{++st.uid, id, false});
  });
}

// The treasure's hook gives 1 command; the quake card gives 5.
int hook_runs(const std::vector<BattleEvent>& events) {
  // Told apart by amount alone: a gain of 5 adds 0 and a gain of 1 adds 1, so the count fails if a
  // card used with it also gives exactly 1.
  int runs = 0;
  for (const auto& e : EffectsFixture::only(events, "command_gain")) runs += json::integer(e, "amount") == 1 ? 1 : 0;
  return runs;
}

}  // namespace

TEST_F(Relics, OnlyTheOlderOfTwoDeploymentAmbushesSprings) {
  Battle battle = main_phase();
  set_ambushes(battle, 1, {"snare", "net"});
  const ApplyResult result = must(battle, Json{{"kind", "deploy"}, {"hero", "lu"}, {"row", "back"}, {"col", 0}});
  const auto sprung = only(result.events, "ambush");
  ASSERT_EQ(sprung.size(), 1u);
  EXPECT_EQ(json::str(sprung[0], "card"), "snare");
  // The hero has no unit uid until it is deployed, so the uid is taken from the ambush event.
  const int lu = json::integer(sprung[0], "unit");
  EXPECT_EQ(battle.find_unit(lu)->id, "lu");
  EXPECT_EQ(battle.find_unit(lu)->hp, 19);
  ASSERT_EQ(battle.side(1).ambush.size(), 1u);
  EXPECT_EQ(battle.side(1).ambush[0].id, "net");
  ASSERT_FALSE(battle.side(1).discard.empty());
  EXPECT_EQ(battle.side(1).discard.back().id, "snare");
}

TEST_F(Relics, ATroopScoutRollsOncePerAmbushBeforeTheDeploymentAmbushSprings) {
  Battle battle = main_phase();
  set_ambushes(battle, 1, {"snare", "net"});
  const int card = give(battle, 0, "scout_troop");
  battle.force_rolls(Json::array({12, 1}));  // 12 + 2 finds conceal 12; 1 + 2 misses conceal 15
  const ApplyResult result = play(battle, card, Json{{"row", "back"}, {"col", 2}});
  std::vector<std::string> order;
  for (const auto& kind : kinds(result.events)) {
    // Other event kinds may lie between these three; dropping them leaves the relative order to be
    // compared.
    if (kind == "deploy" || kind == "scout" || kind == "ambush") order.push_back(kind);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"deploy", "scout", "scout", "ambush"}));
  const auto scouts = only(result.events, "scout");
  EXPECT_TRUE(json::boolean(scouts[0], "found"));
  EXPECT_EQ(json::str(scouts[0], "card"), "snare");
  EXPECT_EQ(json::integer(scouts[0], "total"), 14);
  EXPECT_FALSE(json::boolean(scouts[1], "found"));
  EXPECT_EQ(json::str(scouts[1], "card"), "");
  // The first scout removed the snare, so the net is now the oldest ambush left and springs, which
  // empties the list.
  EXPECT_EQ(json::str(only(result.events, "ambush")[0], "card"), "net");
  EXPECT_TRUE(battle.side(1).ambush.empty());
}

TEST_F(Relics, ATreasureStartsLightsAndRunsItsKillHookOncePerSideTurn) {
  Battle battle;
  // Started by hand instead of through main_phase, so that the events of the mulligan command can
  // be examined.
  ASSERT_TRUE(battle.start("field", {"lin", "hua", "lu"}, 5, Json::object(), Json{{"treasure", "tiger"}}));
  const ApplyResult opening = must(battle, Json{{"kind", "mulligan"}, {"cards", Json::array()}});
  const auto opening_kinds = kinds(opening.events);
  const auto relic = std::find(opening_kinds.begin(), opening_kinds.end(), "relic");
  ASSERT_NE(relic, opening_kinds.end());
  // Fixed offsets from the relic event: nothing may come between relic, star and command_gain.
  EXPECT_EQ(*(relic + 1), "star") << "the treasure's element";
  EXPECT_EQ(*(relic + 2), "command_gain") << "its start operations";
  EXPECT_EQ(std::count(opening_kinds.begin(), opening_kinds.end(), "command_gain"), 1) << "run once";

  const int command = battle.side(0).command;
  const ApplyResult kills = play(battle, give(battle, 0, "quake"), Json{{"row", "front"}});
  EXPECT_EQ(only(kills.events, "defeat").size(), 2u);
  // Two units fell to this card, yet the hook ran once.
  EXPECT_EQ(hook_runs(kills.events), 1);
  EXPECT_EQ(battle.side(0).command, command + 5 + 1) << "the card's own gain and one hook run";

  must(battle, Json{{"kind", "end"}});
  must(battle, Json{{"kind", "end"}});
  // The player's second turn: round 2, so the every-2 turn-start operation gives one more.
  EXPECT_EQ(battle.state().active, 0);
  const int next = battle.side(0).command;
  EXPECT_EQ(next, battle.side(0).command_max + 1);
  const ApplyResult again = play(battle, give(battle, 0, "quake"), Json{{"row", "back"}});
  EXPECT_EQ(only(again.events, "defeat").size(), 1u);
  EXPECT_EQ(hook_runs(again.events), 1) << "a new side-turn runs the hook again";
}

TEST_F(Relics, EquipmentThatGivesScoutFindsAmbushesBeforeItIsWorn) {
  Battle battle = main_phase();
  set_ambushes(battle, 1, {"snare", "net"});
  const int lin = uid_at(battle, 0, "front", 0);
  battle.force_rolls(Json::array({12, 1}));  // finds the snare (conceal 12), misses the net (conceal 15)
  const ApplyResult result = play(battle, give(battle, 0, "spyglass"), Json{{"target", lin}});
  std::vector<std::string> order;
  for (const auto& kind : kinds(result.events)) {
    // A star lit by the card is left out, since only play, scouting and wearing are ordered here.
    if (kind != "star") order.push_back(kind);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"play", "scout", "scout", "equip"}));
  EXPECT_TRUE(only(result.events, "ambush").empty()) << "putting on a scout's gear springs nothing";
  ASSERT_EQ(battle.side(1).ambush.size(), 1u);
  EXPECT_EQ(battle.side(1).ambush[0].id, "net");
}

TEST_F(Relics, ATurnStartOperationWithEveryBelowOneRunsEveryTurn) {
  // Its two operations, every 0 and every -3, give 1 and 2 command at each of the side's turns.
  Battle battle = main_phase("field", Json{{"treasure", "drum"}});
  // Three turns in a row cover odd and even ones, so an interval that skipped a turn would show as
  // a missing 3 above command_max.
  for (int own_turn = 1; own_turn <= 3; ++own_turn) {
    SCOPED_TRACE(own_turn);
    ASSERT_EQ(battle.state().active, 0);
    EXPECT_EQ(battle.side(0).command, battle.side(0).command_max + 3);
    must(battle, Json{{"kind", "end"}});
    must(battle, Json{{"kind", "end"}});
  }
}
