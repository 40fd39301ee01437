/*
 * Runs an attack ambush, a card strike and whole random battles through the battle's own commands.
 * The first two shape the state, give one command and compare the events with the statuses left
 * behind. The last feeds legal_commands back into apply until the battle is over, so it checks
 * that what is offered is also accepted.
 */
#include "effects_fixture.h"
#include "platform/base/rng.h"

namespace {

using Springs = EffectsFixture;

// Answers the first listed attack of the unit, or a null Json if it has none, so the caller checks
// is_object before applying it.
Json first_attack(const Battle& battle, int uid) {
  for (const auto& option : battle.legal_commands()) {
    if (json::str(option, "kind") == "attack" && json::integer(option, "unit") == uid) return option;
  }
  return Json();
}

}  // namespace

TEST_F(Springs, AnAttackAmbushCancelsTheAttackOnlyWhenItsStatusLands) {
  struct Case {
    const char* why;
    std::string ambush;
    std::string shelter;  // what keeps the status off: equipment or a status already held
    bool cancelled;
  };
  const Case cases[] = {
      {"bound lands", "bind", "", true},
      {"immune to binding", "bind", "charm", false},
      {"a ward turns the freeze aside", "frost", "ward", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Battle battle = main_phase();
    const int lin = uid_at(battle, 0, "front", 0);
    if (c.shelter == "charm") play(battle, give(battle, 0, "charm"), Json{{"target", lin}});
    if (c.shelter == "ward") edit(battle, [&](BattleState& st) { st.units.at(lin).status["ward"] = 1; });
    // The ambush goes straight into the enemy's list under a fresh uid, once the shelter is in
    // place.
    edit(battle, [&](BattleState& st) { st.sides[1].ambush.push_back(CardInstance{++st.uid, c.ambush, false}); });
    const Json attack = first_attack(battle, lin);
    ASSERT_TRUE(attack.is_object()) << "lin can attack";
    const ApplyResult result = must(battle, attack);
    ASSERT_EQ(only(result.events, "ambush").size(), 1u);
    // The ambush springs and is used up in all three rows; the attack goes ahead just where the
    // status was kept off.
    EXPECT_EQ(only(result.events, "attack").empty(), c.cancelled);
    EXPECT_TRUE(battle.find_unit(lin)->acted) << "the action stays spent";
    EXPECT_TRUE(battle.side(1).ambush.empty());
  }
}

// A dodged strike still sends its attack event, so that event alone does not prove a hit; the
// bound status does.
TEST_F(Springs, ACardStrikeThatIsDodgedLaysNothingAfterIt) {
  struct Case {
    const char* why;
    int roll;
    bool bound;
  };
  for (const Case c : {Case{"dodged", 1, false}, Case{"struck", 20, true}}) {
    SCOPED_TRACE(c.why);
    Battle battle = main_phase();
    const int foe = uid_at(battle, 1, "front", 1);
    // A tank's fate lets it dodge a low roll.
    edit(battle, [&](BattleState& st) {
      st.units.at(foe).role = "tank";
      st.units.at(foe).fate = 2;
    });
    battle.force_rolls(Json::array({c.roll}));
    const ApplyResult result = play(battle, give(battle, 0, "aimed_shot"), Json{{"target", foe}});
    EXPECT_EQ(only(result.events, "attack").size(), 1u);
    EXPECT_EQ(battle.find_unit(foe)->has_status("bound"), c.bound);
  }
}

TEST_F(Springs, RandomBattlesPlayToTheirEndThroughApply) {
  for (const int64_t seed : {3, 11, 29}) {
    SCOPED_TRACE(seed);
    Battle battle = main_phase("open");
    Rng pick(static_cast<uint64_t>(seed));
    int given = 0;
    // The cap turns a battle that never ends into a failed phase check below instead of an endless
    // loop.
    while (battle.state().phase != "over" && given < 4000) {
      const auto options = battle.legal_commands();
      ASSERT_FALSE(options.empty());
      // Lean away from ending the turn so that the cards, skills and strikes get played.
      size_t at = static_cast<size_t>(pick.range(0, static_cast<int64_t>(options.size()) - 1));
      if (json::str(options[at], "kind") == "end" && options.size() > 1 && pick.range(0, 3) > 0) {
        // Steps to the next option and wraps round: with end at index 4 of 5, (4 + 1) % 5 gives 0.
        // A lone option would wrap onto itself, hence the size check above.
        at = (at + 1) % options.size();
      }
      ASSERT_TRUE(battle.apply(options[at]).ok) << json::dump(options[at]);
      ++given;
    }
    EXPECT_EQ(battle.state().phase, "over");
    EXPECT_TRUE(battle.legal_commands().empty());
  }
}
