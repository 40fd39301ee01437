/*
 * Plays turns with commands and checks what happens around them: the mulligan, command points,
 * draws, status counts, retreats, falls, the end of the battle and the review. A typical test
 * brings a battle to the main phase with to_main, copies its state with snapshot, edits the copy
 * and builds another battle from it with over, which makes rare positions reachable without
 * playing up to them. must then applies one command and returns its events. An end command closes
 * the active side's turn and opens the other's, so some tests set active to choose whose turn
 * start they look at.
 */
#include <algorithm>

#include "battle_fixture.h"
#include "combat_fixture.h"

namespace {

const Json END = Json::parse(R"({"kind":"end"})");

bool has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

TEST_F(BattleFixture, AMulliganDrawsFirstThenPutsTheCardsUnderTheDeck) {
  Battle battle;
  battle.force_rolls(Json::array({20, 1}));
  ASSERT_TRUE(battle.start("skirmish", party(), 9));
  ASSERT_EQ(battle.state().first, 0);
  const auto hand = battle.side(0).hand;
  const auto deck = battle.side(0).deck;
  ASSERT_EQ(hand.size(), 4u);
  ASSERT_EQ(deck.size(), 3u);
  // hand[1] is named twice but exchanged once, so four names give three changes.
  const ApplyResult result =
      must(battle, Json{{"kind", "mulligan"}, {"cards", {hand[1].uid, hand[0].uid, hand[1].uid, hand[3].uid}}});
  // Three replacement draws from the top (the end), so none of the changed cards comes back.
  ASSERT_GE(result.events.size(), 4u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(result.events[static_cast<size_t>(k)], (Json{{"e", "draw"},
                                                           {"side", 0},
                                                           {"uid", deck[2 - static_cast<size_t>(k)].uid},
                                                           {"card", deck[2 - static_cast<size_t>(k)].id}}));
  }
  EXPECT_EQ(result.events[3], Json::parse(R"({"e":"mulligan","count":3})"));
  // The last one named lies at the very bottom.
  const auto& now = battle.side(0).deck;
  ASSERT_EQ(now.size(), 3u);
  // The cards go under the deck one after another: first [1], then [0, 1], then [3, 0, 1], written
  // as places in the old hand.
  EXPECT_EQ(now[0].uid, hand[3].uid);
  EXPECT_EQ(now[1].uid, hand[0].uid);
  EXPECT_EQ(now[2].uid, hand[1].uid);
  EXPECT_EQ(battle.side(0).hand.size(), 4u);
  EXPECT_EQ(battle.side(0).hand[0].uid, hand[2].uid);
}

TEST_F(BattleFixture, ATreasureOpensAtTheMulligan) {
  Battle battle = started("skirmish", 3, Json::object(), Json{{"treasure", "jade"}});
  const ApplyResult result = must(battle, Json{{"kind", "mulligan"}, {"cards", Json::array()}});
  const auto names = kinds(result.events);
  ASSERT_GE(names.size(), 2u);
  // Changing nothing still completes the mulligan and reports it with a count of 0; the carried
  // treasure then becomes the relic and is no longer carried.
  EXPECT_EQ(result.events[0], Json::parse(R"({"e":"mulligan","count":0})"));
  EXPECT_EQ(result.events[1], Json::parse(R"({"e":"relic","side":0,"card":"jade"})"));
  EXPECT_EQ(battle.side(0).relic.id, "jade");
  EXPECT_FALSE(battle.side(0).carried_treasure);
  EXPECT_TRUE(battle.side(1).relic.empty());
}

TEST_F(BattleFixture, CommandPointsGrowByOneATurnUpToEight) {
  Battle battle = started("ordered");
  to_main(battle);
  // The first side's first turn has 2, the second side's first turn 3.
  std::vector<int> seen = {battle.side(0).command};
  // A side's nth own turn gives n + 1 points, at most 8, reached on the seventh. Starting from
  // turn 1, 17 ends give 18 entries and lead to turn 18.
  for (int k = 0; k < 17; ++k) {
    must(battle, END);
    seen.push_back(battle.side(battle.state().active).command);
  }
  // The second side's first turn has one point more, then both climb alike.
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 8, 8, 8, 8}));
  EXPECT_EQ(battle.state().turn, 18);

  // On the hard setting the enemy gets its extra point every turn, above the ceiling.
  Battle hard;
  hard.force_rolls(Json::array({20, 1}));
  ASSERT_TRUE(hard.start("skirmish", party(), 3, Json::object(), Json{{"hard", true}}));
  to_main(hard);
  must(hard, END);
  // 2 for the first turn, 1 for going second and 1 for the hard setting make 4, while command_max
  // stays at the plain 2.
  EXPECT_EQ(hard.side(1).command, 4);
  EXPECT_EQ(hard.side(1).command_max, 2);
}

TEST_F(BattleFixture, ATurnStartBurnsADrawIntoAFullHandAndSkipsAnEmptyDeck) {
  Battle battle = started("ordered");
  to_main(battle);
  BattleState st = battle.snapshot();
  st.active = 1;
  st.sides[0].hand.clear();
  // Eight cards fill the hand. Their uids start at 700, clear of those the battle has given out.
  for (int k = 0; k < 8; ++k) st.sides[0].hand.push_back(CardInstance{700 + k, "wine"});
  st.sides[0].deck = {CardInstance{800, "banner"}};
  Battle full = over(st);
  const ApplyResult burnt = must(full, END);
  EXPECT_EQ(burnt.events.back(), Json::parse(R"({"e":"burn","side":0,"card":"banner"})"));
  EXPECT_EQ(full.side(0).hand.size(), 8u);
  ASSERT_FALSE(full.side(0).discard.empty());
  // A burnt card is not lost from the state: it goes to the discard pile, though the hand never
  // held it.
  EXPECT_EQ(full.side(0).discard.back().uid, 800);

  st.sides[0].deck.clear();
  Battle empty = over(st);
  const ApplyResult none = must(empty, END);
  // With an empty deck the turn start is the last event: no draw, burn or penalty is reported
  // after it.
  EXPECT_EQ(json::str(none.events.back(), "e"), "turn_start");
}

TEST_F(BattleFixture, ARetreatFleesAtTheSecondOwnTurnStart) {
  Battle battle = started("ordered");
  to_main(battle);
  for (int k = 0; k < 4; ++k) must(battle, END);
  ASSERT_EQ(battle.state().turn, 5);
  ASSERT_EQ(battle.state().active, 0);
  const int leader = battle.leader_unit(0)->uid;
  ASSERT_TRUE(BattleTestAccess::can_retreat(battle, 0));
  // The order starts a count of 2 that falls at the player's own turn starts: ordered on turn 5,
  // it stands at 1 on turn 7 and the leader flees on turn 9. The enemy's turns between do not
  // count.
  const ApplyResult ordered = must(battle, Json{{"kind", "retreat"}, {"unit", leader}});
  EXPECT_EQ(ordered.events,
            (std::vector<BattleEvent>{Json{{"e", "retreat"}, {"side", 0}, {"unit", leader}, {"turns", 2}}}));
  EXPECT_FALSE(BattleTestAccess::can_retreat(battle, 0));
  must(battle, END);
  const ApplyResult tick = must(battle, END);
  EXPECT_EQ(battle.state().turn, 7);
  const auto tick_kinds = kinds(tick.events);
  // Without this the loop below would pass when no tick was reported at all.
  ASSERT_TRUE(has(tick_kinds, "retreat_tick"));
  for (const auto& e : tick.events) {
    if (json::str(e, "e") == "retreat_tick") {
      EXPECT_EQ(e, Json::parse(R"({"e":"retreat_tick","side":0,"turns":1})"));
    }
  }
  EXPECT_FALSE(battle.can_act(*battle.find_unit(leader)));
  must(battle, END);
  const ApplyResult fled = must(battle, END);
  const auto fled_kinds = kinds(fled.events);
  ASSERT_GE(fled_kinds.size(), 2u);
  EXPECT_EQ(fled.events[fled.events.size() - 2], (Json{{"e", "fled"}, {"side", 0}, {"unit", leader}}));
  EXPECT_EQ(fled.events.back(), Json::parse(R"({"e":"over","winner":1,"reason":"fled"})"));
  // The flight is settled before the turn proper begins, so there is no turn_start and no draw,
  // yet the turn counter has already moved to 9.
  EXPECT_FALSE(has(fled_kinds, "turn_start"));
  EXPECT_FALSE(has(fled_kinds, "draw"));
  EXPECT_EQ(battle.state().phase, "over");
  EXPECT_EQ(battle.state().turn, 9);
}

namespace {

class RetreatTest : public CombatFixture {};

TEST_F(RetreatTest, OnlyALeaderThatCanActOrdersARetreat) {
  struct Case {
    const char* what;
    bool acted;
    const char* status;
    bool no_retreat;  // the encounter forbids it
    bool may;
  };
  // The rows after the first change one thing each, so a refusal can be traced to that one cause.
  const Case cases[] = {
      {"a leader that can act", false, "", false, true},
      {"one that has acted", true, "", false, false},
      {"one asleep", false, "asleep", false, false},
      {"an encounter without retreat", false, "", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The patch is set anew for each row, because it outlives a pass of the loop and would
    // otherwise carry over. It has to be in place before begin sets up the battle.
    patch = c.no_retreat ? Json{{"encounters.json", {{"encounters", {{"field", {{"no_retreat", true}}}}}}}}
                         : Json::object();
    begin();
    UnitRecord& leader = unit(at(0, "camp", 1));
    leader.acted = c.acted;
    leader.fresh = false;
    if (*c.status) leader.status[c.status] = 1;
    load();
    EXPECT_EQ(BattleTestAccess::can_retreat(battle, 0), c.may);
  }
}

}  // namespace

TEST_F(BattleFixture, ASideLeftWithoutALeaderLosesAtTheNextCommand) {
  Battle battle = started("ordered");
  to_main(battle);
  BattleState st = battle.snapshot();
  const int leader = st.sides[1].at("camp", 1);
  // The square and the unit are two entries for the same piece. Both have to go, or the board
  // would name a uid that has no unit. Row 2 of the board is the camp.
  st.sides[1].board[2][1] = 0;
  st.units.erase(leader);
  Battle leaderless = over(st);
  must(leaderless, END);
  EXPECT_EQ(leaderless.state().phase, "over");
  EXPECT_EQ(leaderless.state().winner, 0);
  EXPECT_EQ(leaderless.state().reason, "leader");
}

TEST_F(BattleFixture, TheSixtyFirstSideTurnEndsTheBattle) {
  Battle battle = started("ordered");
  to_main(battle);
  BattleState sixtieth = battle.snapshot();
  // The end command raises the count first: 59 becomes 60, which is played, and 60 becomes 61,
  // which is past the limit.
  sixtieth.turn = 59;
  sixtieth.active = 1;
  Battle still = over(sixtieth);
  must(still, END);
  EXPECT_EQ(still.state().phase, "main") << "side-turn 60 is still played";
  EXPECT_EQ(still.state().turn, 60);
  BattleState st = battle.snapshot();
  st.turn = 60;
  st.active = 1;
  Battle last = over(st);
  const ApplyResult result = must(last, END);
  EXPECT_EQ(result.events.back(), Json::parse(R"({"e":"over","winner":1,"reason":"turn_limit"})"));
  EXPECT_FALSE(has(kinds(result.events), "turn_start"));
  EXPECT_EQ(last.state().winner, 1);
  EXPECT_EQ(last.state().reason, "turn_limit");
  EXPECT_TRUE(last.legal_commands().empty());
}

// Burning ticks at the end of its side's turn; a large dose makes it a fall.
TEST_F(BattleFixture, TheSecondCampGuardFallingFreesTheLeaderAndCostsMorale) {
  Battle battle = started("ordered");
  to_main(battle);
  BattleState st = battle.snapshot();
  st.active = 1;
  const int left = st.sides[1].at("camp", 0);
  const int right = st.sides[1].at("camp", 2);
  const int leader = st.sides[1].at("camp", 1);
  for (int uid : {left, right}) {
    // The status count keeps the burn running and the dose sets its damage: 50 is more than a
    // guard has, so a single tick fells it.
    st.units.at(uid).status["burning"] = 2;
    st.units.at(uid).dose["burning"] = 50;
  }
  // A copy with the right guard cured is the control: one guard lost neither frees the leader nor
  // touches morale.
  BattleState only_one = st;
  only_one.units.at(right).status.clear();
  only_one.units.at(right).dose.clear();

  Battle one = over(only_one);
  const auto first = kinds(must(one, END).events);
  EXPECT_TRUE(has(first, "defeat"));
  EXPECT_FALSE(has(first, "leader_free"));
  EXPECT_FALSE(has(first, "guards_lost"));
  EXPECT_EQ(one.side(1).morale, 0);

  Battle both = over(st);
  const ApplyResult result = must(both, END);
  std::vector<BattleEvent> falls;
  for (const auto& e : result.events) {
    const std::string kind = json::str(e, "e");
    if (kind == "damage" || kind == "defeat" || kind == "leader_free" || kind == "guards_lost") falls.push_back(e);
  }
  // damage and defeat for the left guard, the same for the right one, then leader_free and
  // guards_lost: 6. Those last two come once, after the second fall.
  ASSERT_EQ(falls.size(), 6u);
  EXPECT_EQ(json::str(falls[0], "why"), "burning");
  EXPECT_EQ(json::str(falls[0], "element"), "fire");
  EXPECT_EQ(falls[1], (Json{{"e", "defeat"},
                            {"unit", left},
                            {"side", 1},
                            {"id", "zeng_guard"},
                            {"captured", false},
                            {"kind", "guard"},
                            {"why", "burning"}}));
  EXPECT_EQ(json::integer(falls[3], "unit"), right);
  EXPECT_EQ(falls[4], (Json{{"e", "leader_free"}, {"side", 1}, {"unit", leader}}));
  EXPECT_EQ(falls[5], Json::parse(R"({"e":"guards_lost","side":1,"morale":-1,"change":-1})"));
  EXPECT_EQ(both.side(1).morale, -1);
  EXPECT_TRUE(both.side(1).guards_lost);
  EXPECT_EQ(both.find_unit(left), nullptr);
  EXPECT_EQ(both.side(1).at("camp", 0), 0);
  EXPECT_EQ(both.state().phase, "main");
}

TEST_F(BattleFixture, ALeaderFallingEndsTheBattleAtOnce) {
  Battle battle = started("ordered");
  to_main(battle);
  BattleState st = battle.snapshot();
  st.active = 1;
  const int leader = st.sides[1].at("camp", 1);
  st.units.at(leader).status["burning"] = 2;
  st.units.at(leader).dose["burning"] = 99;
  Battle b = over(st);
  const ApplyResult result = must(b, END);
  const auto names = kinds(result.events);
  const auto over_at = std::find(names.begin(), names.end(), "over") - names.begin();
  ASSERT_LT(over_at, static_cast<long>(names.size()));
  // Nothing comes between the leader's fall and the end, and the other side's turn does not start.
  EXPECT_EQ(names[static_cast<size_t>(over_at - 1)], "defeat");
  EXPECT_EQ(result.events[static_cast<size_t>(over_at)], Json::parse(R"({"e":"over","winner":0,"reason":"leader"})"));
  EXPECT_EQ(std::count(names.begin(), names.end(), "over"), 1);
  EXPECT_FALSE(has(names, "turn_start"));
}

TEST_F(BattleFixture, TurnEndCountsStatusesDown) {
  Battle battle = started("ordered");
  to_main(battle);
  BattleState st = battle.snapshot();
  st.sides[0].command = 8;
  Battle b = over(st);
  must(b, Json{{"kind", "deploy"}, {"hero", "lin"}, {"row", "front"}, {"col", 0}});
  must(b, Json{{"kind", "deploy"}, {"hero", "hua"}, {"row", "back"}, {"col", 0}});
  BattleState placed = b.snapshot();
  const int lin = b.hero_unit(0, "lin")->uid;
  const int hua = b.hero_unit(0, "hua")->uid;
  placed.units.at(hua).status = {{"frozen", 2}};  // not its last turn: no ward yet
  placed.units.at(hua).steady = 1;
  const int guard = placed.sides[0].at("camp", 0);
  UnitRecord& hero = placed.units.at(lin);
  // Timed statuses and a mark laid with -1 last: the count-down leaves them alone.
  hero.status = {{"frozen", 1}, {"wet", 2}, {"scarred", -1}, {"feint", 3}, {"frightened", -1}, {"loose", -1}};
  // With broken at 1 this turn end is the last one broken; recovering restores posture to 3 and
  // leaves a steady of 1, which is not counted down in the same turn end.
  hero.broken = 1;
  hero.posture = 0;
  placed.units.at(guard).status = {{"frozen", 1}, {"gust", 0}};  // nothing left of the gust: it ends
  Battle ending = over(placed);
  const ApplyResult result = must(ending, END);
  std::vector<BattleEvent> own;
  for (const auto& e : result.events) {
    if (json::integer(e, "unit") == lin) own.push_back(e);
  }
  ASSERT_EQ(own.size(), 3u);
  EXPECT_EQ(own[0], (Json{{"e", "status_end"}, {"unit", lin}, {"name", "frozen"}}));
  EXPECT_EQ(own[1], (Json{{"e", "status"}, {"unit", lin}, {"name", "ward"}, {"turns", 1}}));
  EXPECT_EQ(own[2], (Json{{"e", "recover"}, {"unit", lin}, {"posture", 3}}));
  const UnitRecord& after = *ending.find_unit(lin);
  // frozen leaves and a ward of 1 takes its place, wet falls from 2 to 1, and the counts of -1
  // stay. feint is gone although it stood at 3, without an event for lin.
  EXPECT_EQ(after.status,
            (std::map<std::string, int>{{"frightened", -1}, {"loose", -1}, {"scarred", -1}, {"ward", 1}, {"wet", 1}}));
  EXPECT_EQ(after.steady, 1);
  EXPECT_EQ(after.posture, 3);
  // The ward protects heroes only.
  EXPECT_TRUE(ending.find_unit(guard)->status.empty());
  // Counts that were not running stay at 0: a saved battle never holds a negative one.
  EXPECT_EQ(ending.find_unit(guard)->steady, 0);
  EXPECT_EQ(ending.find_unit(guard)->broken, 0);
  EXPECT_EQ(ending.find_unit(hua)->status, (std::map<std::string, int>{{"frozen", 1}}));
  EXPECT_EQ(ending.find_unit(hua)->steady, 0);
  // steady is a count of its own on the unit, not an entry in status, but its end is reported with
  // the same status_end event.
  int steady_end = 0;
  for (const auto& e : result.events)
    steady_end += e == Json{{"e", "status_end"}, {"unit", hua}, {"name", "steady"}} ? 1 : 0;
  EXPECT_EQ(steady_end, 1);
}

TEST_F(BattleFixture, ATurnStartDropsTheBuffsAndGuardLinksOfItsSide) {
  Battle battle = started("ordered");
  to_main(battle);
  BattleState st = battle.snapshot();
  st.sides[0].command = 8;
  Battle b = over(st);
  must(b, Json{{"kind", "deploy"}, {"hero", "lin"}, {"row", "front"}, {"col", 0}});
  BattleState placed = b.snapshot();
  const int lin = b.hero_unit(0, "lin")->uid;
  const int guard = placed.sides[0].at("camp", 0);
  const int foe = placed.sides[1].at("front", 1);
  const int archers = placed.sides[1].at("back", 2);
  // The third value of a buff is the side that gave it, and the fourth marks one that is held
  // until used. A guard link likewise pairs the guarding unit's uid with a side, which decides
  // when the link ends.
  placed.units.at(lin).buffs = {Buff{"atk", 1, 1, false, ""}, Buff{"atk", 2, 0, false, ""},
                                Buff{"dmg", 1, 1, true, "激将"}};
  placed.units.at(foe).buffs = {Buff{"ac", 1, 1, false, ""}};
  placed.units.at(lin).guarded_by = GuardLink{guard, 0};
  placed.units.at(foe).guarded_by = GuardLink{archers, 1};
  Battle next = over(placed);
  must(next, END);
  ASSERT_EQ(next.state().active, 1);
  // The enemy's turn: what side 1 gave ends, on both boards; a held buff waits for its use.
  EXPECT_EQ(next.find_unit(lin)->buffs,
            (std::vector<Buff>{Buff{"atk", 2, 0, false, ""}, Buff{"dmg", 1, 1, true, "激将"}}));
  EXPECT_TRUE(next.find_unit(foe)->buffs.empty());
  EXPECT_FALSE(next.find_unit(foe)->guarded_by.has_value());
  // The link of side 0 survives, since it is side 1's turn that starts here.
  ASSERT_TRUE(next.find_unit(lin)->guarded_by.has_value());
  EXPECT_EQ(next.find_unit(lin)->guarded_by->uid, guard);
}

TEST_F(BattleFixture, AnActorBleedsAfterACompletedAction) {
  Battle battle = started("ordered");
  to_main(battle);
  BattleState st = battle.snapshot();
  st.sides[0].command = 8;
  Battle b = over(st);
  must(b, Json{{"kind", "deploy"}, {"hero", "lin"}, {"row", "front"}, {"col", 0}});
  BattleState placed = b.snapshot();
  const int lin = b.hero_unit(0, "lin")->uid;
  // Deploying marks a unit as fresh; clearing the mark makes lin a unit that was there before this
  // turn.
  placed.units.at(lin).fresh = false;
  placed.units.at(lin).status["bleeding"] = 2;
  placed.units.at(lin).dose["bleeding"] = 3;
  Battle moving = over(placed);
  const ApplyResult result = must(moving, Json{{"kind", "move"}, {"unit", lin}, {"row", "back"}, {"col", 1}});
  // Exactly two events: the move is finished first, then the bleeding hurts. A dose of 3 takes lin
  // from 15 to 12, and the damage is credited to the other side.
  ASSERT_EQ(result.events.size(), 2u);
  EXPECT_EQ(json::str(result.events[0], "e"), "move");
  EXPECT_EQ(json::str(result.events[1], "e"), "damage");
  EXPECT_EQ(json::str(result.events[1], "why"), "bleeding");
  EXPECT_EQ(json::integer(result.events[1], "source_side"), 1);
  EXPECT_EQ(moving.find_unit(lin)->hp, 12);
  EXPECT_TRUE(moving.find_unit(lin)->acted);
}

TEST_F(BattleFixture, ReviewsCountTurnsAndUnspentCommand) {
  Battle empty;
  EXPECT_FALSE(empty.review(0));
  Battle battle = started("ordered");
  to_main(battle);
  must(battle, END);  // the player leaves 2 unspent
  must(battle, END);  // the enemy leaves 3
  const auto player = battle.review(0);
  const auto enemy = battle.review(1);
  ASSERT_TRUE(player && enemy);
  // The player's second turn counts as soon as it has begun, but its 3 points do not count as
  // unspent while it is running. That leaves the 2 from the first turn.
  EXPECT_EQ(player->turns, 2);
  EXPECT_EQ(enemy->turns, 1);
  EXPECT_EQ(player->unspent, 2);
  EXPECT_EQ(enemy->unspent, 3);
  EXPECT_EQ(player->rolls, 0);
  // With no rolls the mean is 0, not the result of a division by zero.
  EXPECT_EQ(player->roll_mean, 0.0);
}

TEST_F(BattleFixture, AReviewReadsBackAsWritten) {
  BattleReview review;
  review.turns = 7;
  review.bare = 2;
  review.orders = 3;
  review.unspent = 4;
  review.links = 1;
  review.unblooded = {"foe", "ally"};
  review.rolls = 9;
  // 11.5 has an exact binary form, so the comparison after a trip through text can be exact.
  review.roll_mean = 11.5;
  const Json written = to_json(review);
  EXPECT_EQ(review_from_json(written), review);
  EXPECT_EQ(review_from_json(*json::parse(json::canonical_dump(written))), review);
  // Broken input reads as the initial values, field by field.
  EXPECT_EQ(review_from_json(Json::array()), BattleReview{});
  // The text 7 is not turned into a number, and one bad element does not spoil a list: 3 is
  // dropped and a is kept.
  const BattleReview mixed = review_from_json(Json{{"turns", "7"}, {"rolls", 2}, {"unblooded", {"a", 3}}});
  EXPECT_EQ(mixed.turns, 0);
  EXPECT_EQ(mixed.rolls, 2);
  EXPECT_EQ(mixed.unblooded, std::vector<std::string>{"a"});
}

TEST_F(BattleFixture, AHeroCapturedInADuelJoinsTheOtherSidesCaptives) {
  Battle battle = started("ordered");
  to_main(battle);
  BattleState st = battle.snapshot();
  st.sides[0].command = 8;
  Battle b = over(st);
  must(b, Json{{"kind", "deploy"}, {"hero", "lin"}, {"row", "front"}, {"col", 0}});
  BattleState placed = b.snapshot();
  const int lin = b.hero_unit(0, "lin")->uid;
  const int foe = b.hero_unit(1, "foe")->uid;
  placed.units.at(lin).fresh = false;
  // With one hit point left, the first hit in the duel fells the foe. The forced rolls alternate
  // high and low so that this hit comes from lin.
  placed.units.at(foe).hp = 1;
  Battle dueling = over(placed);
  dueling.force_rolls(Json::array({20, 1, 20, 1, 20, 1}));
  const ApplyResult result = must(dueling, Json{{"kind", "duel"}, {"unit", lin}, {"target", foe}});
  const auto names = kinds(result.events);
  ASSERT_TRUE(has(names, "defeat"));
  for (const auto& e : result.events) {
    if (json::str(e, "e") == "defeat") {
      EXPECT_EQ(json::integer(e, "unit"), foe);
      EXPECT_TRUE(json::boolean(e, "captured"));
    }
  }
  EXPECT_EQ(dueling.side(0).captured, std::vector<std::string>{"foe"});
  // A captured hero is listed neither as wounded nor as fallen on its own side, which still has 1
  // wrath after the loss.
  EXPECT_TRUE(dueling.side(1).wounded.empty());
  EXPECT_TRUE(dueling.side(1).fell.empty());
  EXPECT_EQ(dueling.side(1).wrath, 1);
  EXPECT_EQ(dueling.find_unit(foe), nullptr);
  // It fell before it ever acted.
  EXPECT_EQ(dueling.review(1)->unblooded, std::vector<std::string>{"foe"});
}
