/*
 * Plays single cards from the player's hand and checks what their operations do to units, sides,
 * events and the random generator. Most tests follow one path: shape the state, give the card,
 * play it through apply, then compare events and state. Several also check what must not happen,
 * such as a gain after the battle has ended or a random draw with nothing to pick.
 */
#include "effects_fixture.h"

namespace {

using Fx = EffectsFixture;

}  // namespace

// The row is struck in column order, grunt at 0 and then foe at 1. The 3 damage kills the grunt,
// whose record is then gone from the units, and takes foe from 20 to 17.
TEST_F(Fx, RowDamageReachesEachUnitOfTheRowThenTheNextOperationRuns) {
  Battle battle = main_phase();
  const int grunt = uid_at(battle, 1, "front", 0);
  const int foe = uid_at(battle, 1, "front", 1);
  const int command = battle.side(0).command;
  const ApplyResult result = play(battle, give(battle, 0, "fire_row"), Json{{"row", "front"}});

  const auto damage = only(result.events, "damage");
  ASSERT_EQ(damage.size(), 2u);
  EXPECT_EQ(json::integer(damage[0], "unit"), grunt);
  EXPECT_EQ(json::integer(damage[1], "unit"), foe);
  for (const auto& d : damage) EXPECT_EQ(json::integer(d, "amount"), 3);
  EXPECT_EQ(battle.find_unit(foe)->hp, 17);
  EXPECT_EQ(battle.find_unit(grunt), nullptr);
  // Cost 1, then the later "command" operation gives 2.
  EXPECT_EQ(battle.side(0).command, command - 1 + 2);
  ASSERT_EQ(only(result.events, "star").size(), 1u);
  EXPECT_EQ(json::str(only(result.events, "star")[0], "kind"), "fire");
}

TEST_F(Fx, AnOperationThatEndsTheBattleFinishesItsUnitsAndStopsTheList) {
  Battle battle = main_phase();
  // The enemy leader steps into the front row first in column order.
  const int leader = uid_at(battle, 1, "camp", 1);
  const int grunt = uid_at(battle, 1, "front", 0);
  // Moves the leader from the camp (board row 2) to front 0 and the grunt from there to front 2.
  // The cells and the records change together, and the grunt's cell is copied before the leader
  // overwrites it.
  edit(battle, [&](BattleState& st) {
    auto& board = st.sides[1].board;
    board[2][1] = 0;
    board[0][2] = board[0][0];
    board[0][0] = leader;
    st.units.at(leader).row = "front";
    st.units.at(leader).col = 0;
    st.units.at(grunt).col = 2;
  });
  const int command = battle.side(0).command;
  const ApplyResult result = play(battle, give(battle, 0, "quake"), Json{{"row", "front"}});

  EXPECT_EQ(battle.state().phase, "over");
  EXPECT_EQ(battle.state().winner, 0);
  EXPECT_EQ(only(result.events, "damage").size(), 3u) << "the units after the leader are still struck";
  // The operation after the damage never runs: no gain is reported and the command total is the
  // one from before the card.
  EXPECT_TRUE(only(result.events, "command_gain").empty());
  EXPECT_EQ(battle.side(0).command, command);
}

// The written dice [0,0,2] deal a flat 2, so foe falls to 18 while the hero sleeps and to 13 with
// the boosted 7. The event's owner is lin's uid when the boost applies and 0 when it does not.
TEST_F(Fx, ABoundCardIsBoostedOnlyWhileItsHeroStandsAwakeAndTheDataStaysAsWritten) {
  struct Case {
    const char* why;
    bool asleep;
    int amount;
    bool boosted;
  };
  const Case cases[] = {{"hero on the board", false, 7, true}, {"hero asleep", true, 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Battle battle = main_phase();
    const int lin = uid_at(battle, 0, "front", 0);
    const int foe = uid_at(battle, 1, "front", 1);
    if (c.asleep) edit(battle, [&](BattleState& st) { st.units.at(lin).status["asleep"] = 2; });
    const ApplyResult result = play(battle, give(battle, 0, "lin_spear"), Json{{"target", foe}});
    const auto played = only(result.events, "play");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(json::boolean(played[0], "boosted"), c.boosted);
    EXPECT_EQ(json::integer(played[0], "owner"), c.asleep ? 0 : lin);
    EXPECT_EQ(battle.find_unit(foe)->hp, 20 - c.amount);
    // The card data is shared through Content, so a boost written into it would carry over to
    // later plays; the written dice must still be there after a boosted one.
    EXPECT_EQ(json::dump(Content::cards().get("lin_spear").ops[0]["dice"]), "[0,0,2]");
  }
}

TEST_F(Fx, DamageWithoutDiceDealsNothingAndDrawsNothing) {
  Battle battle = main_phase();
  const int foe = uid_at(battle, 1, "front", 1);
  const int card = give(battle, 0, "nodice");
  // An unchanged generator state proves that no die was drawn, which the unchanged hit points
  // alone could not show.
  const uint64_t before = BattleTestAccess::dice(battle).state();
  const ApplyResult result = play(battle, card, Json{{"target", foe}});
  EXPECT_EQ(battle.find_unit(foe)->hp, 20);
  EXPECT_EQ(BattleTestAccess::dice(battle).state(), before);
  EXPECT_EQ(only(result.events, "star").size(), 1u) << "the element is still used";
}

// Buffs are told apart by the name of the card that gave them, so a second spur takes the place of
// the first, while spur2 stands beside it.
TEST_F(Fx, HeldBuffsOfOneNameReplaceEachOtherAndDifferentNamesStack) {
  struct Case {
    const char* why;
    std::vector<std::string> cards;
    int held;
  };
  const Case cases[] = {{"same card twice", {"spur", "spur"}, 1}, {"two cards", {"spur", "spur2"}, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Battle battle = main_phase();
    const int lin = uid_at(battle, 0, "front", 0);
    for (const auto& id : c.cards) play(battle, give(battle, 0, id), Json{{"target", lin}});
    const auto& buffs = battle.find_unit(lin)->buffs;
    ASSERT_EQ(static_cast<int>(buffs.size()), c.held);
    for (const auto& b : buffs) EXPECT_TRUE(b.held);
    EXPECT_EQ(buffs.front().name, Content::cards().get(c.cards.front()).name);
  }
}

// Half of fate 3, rounded down, is 1, so the written 1 becomes 2 on the unit while the event still
// says 1.
TEST_F(Fx, AFriendlyBuffRisesByHalfTheOwnersControlFateButItsEventSaysTheWrittenAmount) {
  Battle battle = main_phase();
  const int lin = uid_at(battle, 0, "front", 0);
  const ApplyResult result = play(battle, give(battle, 0, "hua_cheer"), Json{{"target", lin}});
  ASSERT_EQ(battle.find_unit(lin)->buffs.size(), 1u);
  EXPECT_EQ(battle.find_unit(lin)->buffs[0].amount, 2);  // fate 3: +1
  ASSERT_EQ(only(result.events, "buff").size(), 1u);
  EXPECT_EQ(json::integer(only(result.events, "buff")[0], "amount"), 1);
}

TEST_F(Fx, PilferTakesTheDearestCardOrDrawsAgainstAnEmptyHand) {
  struct Case {
    const char* why;
    std::vector<std::string> hand;
    std::string taken;
  };
  const Case cases[] = {
      {"empty hand", {}, ""},
      {"dearest, earliest among equals", {"quake", "grunt", "fire_row"}, "grunt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Battle battle = main_phase();
    // The enemy's hand is replaced as a whole, so that cards it already held cannot be the
    // dearest.
    edit(battle, [&](BattleState& st) {
      st.sides[1].hand.clear();
      for (const auto& id : c.hand) st.sides[1].hand.push_back(CardInstance{++st.uid, id, false});
    });
    const int card = give(battle, 0, "steal");
    // Counted with the steal card already in hand, so playing it and drawing one brings the size
    // back to the same number.
    const size_t hand_before = battle.side(0).hand.size();
    const ApplyResult result = play(battle, card);
    const auto pilfer = only(result.events, "pilfer");
    ASSERT_EQ(pilfer.size(), 1u);
    EXPECT_EQ(json::integer(pilfer[0], "side"), 1);
    EXPECT_EQ(json::str(pilfer[0], "card"), c.taken);
    if (c.taken.empty()) {
      EXPECT_EQ(battle.side(0).hand.size(), hand_before) << "one card played, one drawn";
    } else {
      // The pilfered card goes from the enemy's hand to the enemy's own discard pile: of three
      // cards two are left, and grunt lies on top.
      EXPECT_EQ(battle.side(1).hand.size(), c.hand.size() - 1);
      ASSERT_FALSE(battle.side(1).discard.empty());
      EXPECT_EQ(battle.side(1).discard.back().id, c.taken);
    }
  }
}

// The first stars card lights all seven, with one event for each star and the last one saying 7 of
// 7. The second finds none dark, so it sends no event and leaves the generator alone.
TEST_F(Fx, RandomDarkLightsEveryDarkStarAtMostAndNothingOnceAllAreLit) {
  Battle battle = main_phase();
  const uint64_t untouched = BattleTestAccess::dice(battle).state();
  const ApplyResult other = play(battle, give(battle, 0, "glimpse"));  // a pick of another name
  EXPECT_TRUE(only(other.events, "star").empty());
  EXPECT_EQ(BattleTestAccess::dice(battle).state(), untouched);
  const ApplyResult first = play(battle, give(battle, 0, "stars"));
  const auto stars = only(first.events, "star");
  ASSERT_EQ(stars.size(), 7u);
  EXPECT_EQ(json::integer(stars.back(), "lit"), 7);
  EXPECT_EQ(json::integer(stars.back(), "of"), 7);
  EXPECT_EQ(battle.kinds_lit(0).size(), 7u);
  // Taken again after the first stars card, so that only draws made by the second would show up.
  const uint64_t before = BattleTestAccess::dice(battle).state();
  const ApplyResult second = play(battle, give(battle, 0, "stars"));
  EXPECT_TRUE(only(second.events, "star").empty());
  EXPECT_EQ(BattleTestAccess::dice(battle).state(), before);
}

// The foe stands at front 1 and back 1 is held, so it lands on back 0, the first free square
// counted from column 0. With clones on back 0 and 2 there is no free square, and it stays in
// front without a move event.
TEST_F(Fx, PushSendsAFrontUnitToTheFirstFreeBackSquareOrLeavesItWhenTheRowIsFull) {
  struct Case {
    const char* why;
    bool fill;
  };
  for (const Case c : {Case{"own column taken", false}, Case{"back row full", true}}) {
    SCOPED_TRACE(c.why);
    Battle battle = main_phase();
    const int foe = uid_at(battle, 1, "front", 1);
    const int behind = uid_at(battle, 1, "back", 1);
    if (c.fill) {
      clone(battle, behind, "back", 0);
      clone(battle, behind, "back", 2);
    }
    const ApplyResult result = play(battle, give(battle, 0, "push"), Json{{"target", foe}});
    const UnitRecord* pushed = battle.find_unit(foe);
    if (c.fill) {
      EXPECT_EQ(pushed->row, "front");
      EXPECT_TRUE(only(result.events, "move").empty());
    } else {
      EXPECT_EQ(pushed->row, "back");
      EXPECT_EQ(pushed->col, 0);
    }
  }
}

// An empty all_out means the leader is still seated; the card sets it to ready and sends one
// event. A leader already out keeps its value, since going back to ready would undo its step, and
// no event is sent.
TEST_F(Fx, AllOutReadiesASeatedLeaderButNeverCallsBackOneAlreadyOut) {
  struct Case {
    const char* why;
    std::string before;
    std::string after;
    size_t events;
  };
  const Case cases[] = {{"seated", "", "ready", 1}, {"already out", "out", "out", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Battle battle = main_phase();
    edit(battle, [&](BattleState& st) { st.sides[0].all_out = c.before; });
    const ApplyResult result = play(battle, give(battle, 0, "rally"));
    EXPECT_EQ(battle.side(0).all_out, c.after);
    EXPECT_EQ(only(result.events, "all_out").size(), c.events);
    EXPECT_EQ(battle.side(0).morale, 1) << "the morale part runs either way";
  }
}
