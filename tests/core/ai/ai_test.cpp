/*
 * Runs the AI through whole battles and checks that each choice is legal, leaves the battle
 * untouched and can be repeated from the same generator state. A shared loop asks for a command,
 * compares the state before and after, and applies the command until the battle is over. Shorter
 * tests pin the cases where ending the turn must draw nothing from the generator. The rest feed
 * hand-made values to the scoring helpers, down to the rule that decides which scores count as
 * tied.
 */
#include "core/ai/ai.h"

#include <gtest/gtest.h>

#include "core/battle/battle_fixture.h"

namespace {

class AiTest : public BattleFixture {};

// Plays a whole battle with the AI on both sides; returns false on the first refused choice.
bool play_out(Battle& battle, Rng& rng, std::string_view policy, int* steps = nullptr) {
  // The cap stops a battle that never finishes. Reaching it leaves the phase short of "over", so
  // the function returns false and the calling test fails.
  for (int step = 0; step < 3000 && battle.state().phase != "over"; ++step) {
    const std::string before = json::canonical_dump(to_json(battle.state()));
    Command chosen = Ai::choose(battle, policy, rng);
    EXPECT_EQ(before, json::canonical_dump(to_json(battle.state()))) << "choosing changed the battle";
    const auto legal = battle.legal_commands();
    // Commands are matched by their key, and "end" is accepted below even when it is not listed,
    // because the AI may build that command itself.
    const bool listed = std::any_of(legal.begin(), legal.end(), [&](const Command& c) {
      return Battle::command_key(c) == Battle::command_key(chosen);
    });
    EXPECT_TRUE(listed || json::str(chosen, "kind") == "end") << json::dump(chosen);
    ApplyResult result = battle.apply(chosen);
    if (!result.ok) {
      ADD_FAILURE() << "refused " << json::dump(chosen) << ": " << result.error;
      return false;
    }
    if (steps) *steps = step + 1;
  }
  return battle.state().phase == "over";
}

TEST_F(AiTest, GreedyBattlesEndWithLegalChoicesAndNeverTouchTheState) {
  for (int seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    Battle battle = started("skirmish", seed);
    // The seed drives both the deal and the AI's own draws, so a failing seed replays the same
    // battle.
    Rng rng{uint64_t(seed)};
    EXPECT_TRUE(play_out(battle, rng, "greedy"));
  }
}

TEST_F(AiTest, EveryPolicyPlaysToTheEnd) {
  for (const auto policy : Ai::POLICIES) {
    SCOPED_TRACE(std::string(policy));
    Battle battle = started("skirmish", 3);
    Rng rng(5);
    EXPECT_TRUE(play_out(battle, rng, policy));
  }
}

TEST_F(AiTest, SameStateAndGeneratorGiveTheSameCommand) {
  Battle battle = started("skirmish", 9);
  to_main(battle);
  for (int k = 0; k < 6 && battle.state().phase == "main"; ++k) {
    Rng a(77), b(77);
    Command first = Ai::choose(battle, "greedy", a);
    EXPECT_EQ(Battle::command_key(first), Battle::command_key(Ai::choose(battle, "greedy", b)));
    // Equal commands are not enough: the generators must also have advanced equally, or later
    // choices would drift apart. Applying the command then moves the battle on, so up to six
    // different states are compared.
    EXPECT_EQ(a.state(), b.state());
    ASSERT_TRUE(battle.apply(first).ok);
  }
}

TEST_F(AiTest, NothingLeftOrAllBarredGivesAFreshEnd) {
  Battle battle = started("skirmish", 4);
  to_main(battle);
  Rng rng(1);
  std::vector<std::string> every;
  // Bars the kind of each legal command, which leaves the AI an empty list to choose from.
  for (const Command& c : battle.legal_commands()) every.push_back(json::str(c, "kind"));
  uint64_t before = rng.state();
  Command chosen = Ai::choose(battle, "greedy", rng, every);
  EXPECT_EQ(chosen, (Json{{"kind", "end"}}));
  EXPECT_EQ(rng.state(), before);  // no draw from an empty list
}

TEST_F(AiTest, ATurnEndsAtTheCapWithoutADraw) {
  Battle battle = started("skirmish", 4);
  to_main(battle);
  Rng rng(3);
  uint64_t before = rng.state();
  EXPECT_EQ(Ai::choose_in_turn(battle, "greedy", rng, Ai::MAX_TURN_COMMANDS), (Json{{"kind", "end"}}));
  EXPECT_EQ(rng.state(), before);
  // The other end of the count: with no commands used yet, choosing within a turn must match a
  // plain choice made with an equal generator.
  Rng a(3), b(3);
  EXPECT_EQ(Battle::command_key(Ai::choose_in_turn(battle, "greedy", a, 0)),
            Battle::command_key(Ai::choose(battle, "greedy", b)));
}

TEST_F(AiTest, NoviceNeverDuelsAndSometimesGivesUp) {
  int gave_up = 0;
  for (int seed = 1; seed <= 40; ++seed) {
    Battle battle = started("skirmish", seed);
    to_main(battle);
    // Only openings where side 1 is to move are counted, so fewer than 40 seeds may contribute.
    if (battle.state().active != 1) continue;
    Rng rng{uint64_t(seed)};
    Command chosen = Ai::choose(battle, "novice", rng);
    EXPECT_NE(json::str(chosen, "kind"), "duel");
    // An "end" counts as giving up only when there was something else to do; as the sole legal
    // command it would be forced.
    if (json::str(chosen, "kind") == "end" && battle.legal_commands().size() > 1) ++gave_up;
  }
  EXPECT_GT(gave_up, 0);
}

TEST(AiScores, SharedHelpers) {
  // An average is count * (sides + 1) / 2 + bonus: 1 * 4.5 + 2 = 6.5, and 2 * 3.5 + 0 = 7.
  EXPECT_DOUBLE_EQ(Ai::_average(DiceSpec{1, 8, 2}), 6.5);
  EXPECT_DOUBLE_EQ(Ai::_average(DiceSpec{2, 6, 0}), 7.0);
  EXPECT_DOUBLE_EQ(Ai::_average(DiceSpec{}), 0.0);
  struct Case {
    const char* role;
    std::vector<std::string> words;
    bool column;
    bool front;
  };
  const Case cases[] = {
      {"damage", {}, true, true},          {"healer", {}, true, true},
      {"damage", {"ranged"}, true, false}, {"tank", {"reach"}, true, false},
      {"damage", {"dual"}, true, false},   {"healer", {}, false, false},
      {"control", {}, false, false},       {"", {}, false, true},
      {"tank", {"ranged"}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.role) + (c.column ? " column" : " depth"));
    EXPECT_EQ(Ai::_wants_front(c.role, c.words, c.column), c.front);
  }
  EXPECT_DOUBLE_EQ(Ai::_ward_keeps(Battle{}, nullptr), 1.0);
}

// The element may come from the skill or from its damage operation; failing both, it is the
// unit's, and without a unit it is "metal". A skill with no damage operation gives an empty kind
// even when the unit has an element. Marks are returned in the order of the operations.
TEST(AiScores, BlowKindAndMarks) {
  Json skill = Json::parse(R"({"element": "water", "ops": [{"op": "mark", "name": "soaked"},
      {"op": "damage", "dice": [1, 6, 0]}, {"op": "mark", "name": "chill"}]})");
  EXPECT_EQ(Ai::_blow_kind(skill, nullptr), "water");
  EXPECT_EQ(Ai::_marks_of(skill), (std::vector<std::string>{"soaked", "chill"}));
  Json fire = Json::parse(R"({"ops": [{"op": "damage", "element": "fire"}]})");
  EXPECT_EQ(Ai::_blow_kind(fire, nullptr), "fire");
  Json bare = Json::parse(R"({"ops": [{"op": "damage"}]})");
  EXPECT_EQ(Ai::_blow_kind(bare, nullptr), "metal");
  UnitRecord thunder;
  thunder.element = "thunder";
  EXPECT_EQ(Ai::_blow_kind(bare, &thunder), "thunder");
  EXPECT_EQ(Ai::_blow_kind(Json::parse(R"({"ops": [{"op": "heal"}]})"), &thunder), "");
}

}  // namespace

// The tie is 0.001, and a score becomes the new best only by exceeding the old one by more than
// that. For 1.0, 1.0009, 1.0018 the best stays 1.0 at the second score, so the third beats it by
// 0.0018 and clears the earlier two. Had the best crept up to 1.0009, the third would have been
// only a tie. The start is 0, which is why 0.001 alone keeps nothing.
TEST(AiKept, ScoresWithinTheTieOfTheBestOfTheMoment) {
  struct Case {
    const char* what;
    std::vector<double> scores;
    std::vector<size_t> kept;
  };
  const Case cases[] = {
      {"nothing worth doing", {0.0, 0.001, -1.0}, {}},
      {"just past the tie", {0.0011}, {0}},
      {"the higher alone", {2.0, 2.0011}, {1}},
      {"equal scores all stay", {3.0, 1.0, 3.0, 3.0}, {0, 2, 3}},
      {"within the tie stays", {2.0, 2.001}, {0, 1}},
      {"rising a little each: only the third", {1.0, 1.0009, 1.0018}, {2}},
      {"falling a little each: the first two", {1.0018, 1.0009, 1.0}, {0, 1}},
      {"a lower score later is dropped", {5.0, 4.0}, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Ai::_kept(c.scores), c.kept);
  }
}
