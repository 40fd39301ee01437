/*
 * Checks that a battle is settled entirely by its start and its commands. Random legal commands,
 * drawn from an Rng apart from the battle's own dice, drive the games, and the outcome is compared
 * between twin engines, between a game and the replay of its record, and between an engine and a
 * copy restored from its snapshot. Both the final states and the event batches of each command
 * have to agree.
 */
#include "battle_fixture.h"

namespace {

// `seed` goes to the battle and `picks` to the Rng that chooses the commands, so one row stands
// for one exact playthrough.
struct Game {
  std::string encounter;
  int64_t seed;
  uint64_t picks;
};

const Game GAMES[] = {{"skirmish", 1, 3}, {"skirmish", 77, 5}, {"ordered", 16, 8}, {"drill", 16, 2}, {"lone", 5, 9}};

// Writes every whole number of a record as a real, as a reader of JSON text may hand it back.
Json as_reals(const Json& value) {
  // 7 becomes 7.0. Doubles hold whole numbers exactly up to 2^53, so the small numbers used here
  // come back unchanged.
  if (value.is_number_integer()) return Json(static_cast<double>(value.get<int64_t>()));
  Json out = value;
  if (value.is_array() || value.is_object()) {
    for (auto it = out.begin(); it != out.end(); ++it) *it = as_reals(*it);
  }
  return out;
}

}  // namespace

// Two engines given the same start and the same commands end equal, event for event.
TEST_F(BattleFixture, SameInputsGiveSameBattles) {
  for (const auto& game : GAMES) {
    SCOPED_TRACE(game.encounter + " seed " + std::to_string(game.seed));
    Battle a = started(game.encounter, game.seed, Json{{"lin", 2}}, Json{{"cards", {"banner"}}});
    Battle b = started(game.encounter, game.seed, Json{{"lin", 2}}, Json{{"cards", {"banner"}}});
    EXPECT_EQ(a.events(), b.events());
    Rng rng(game.picks);
    for (int k = 0; k < 80 && !a.legal_commands().empty(); ++k) {
      const auto options = a.legal_commands();
      // The index drawn below points into the list of `a` but is used for both engines, so the
      // lists must agree first, order included.
      ASSERT_EQ(options, b.legal_commands());
      const Command& pick = options[static_cast<size_t>(rng.range(0, static_cast<int64_t>(options.size()) - 1))];
      const ApplyResult ra = must(a, pick);
      const ApplyResult rb = must(b, pick);
      ASSERT_EQ(ra.events, rb.events) << k;
      for (const auto& e : ra.events) EXPECT_TRUE(is_event_kind(json::str(e, "e"))) << json::dump(e);
    }
    EXPECT_EQ(a.state(), b.state());
    EXPECT_EQ(a.state().rng, BattleTestAccess::dice(a).state());
  }
}

TEST_F(BattleFixture, AReplayedRecordRebuildsTheBattle) {
  for (const auto& game : GAMES) {
    SCOPED_TRACE(game.encounter);
    Battle original = started(game.encounter, game.seed, Json{{"hua", 3}}, Json{{"limited", {"rally"}}});
    Rng rng(game.picks);
    std::vector<std::vector<BattleEvent>> batches;
    for (int k = 0; k < 60; ++k) {
      const auto options = original.legal_commands();
      if (options.empty()) break;
      batches.push_back(must(original, options[static_cast<size_t>(rng.range(0, int64_t(options.size()) - 1))]).events);
    }
    // Through JSON text, with every number as a real.
    const Json record = as_reals(to_json(original.record()));
    std::vector<std::vector<BattleEvent>> seen;
    // The limit of -1 replays the whole record. The callback runs once for each command with a
    // count starting at 1, which is why it equals the batches seen so far plus one.
    const auto replayed = Battle::replay(
        record, -1, [&](const Battle&, int count, const Command&, const std::vector<BattleEvent>& events) {
          EXPECT_EQ(count, static_cast<int>(seen.size()) + 1);
          seen.push_back(events);
        });
    ASSERT_TRUE(replayed);
    EXPECT_EQ(replayed->state(), original.state());
    EXPECT_EQ(seen, batches);
    EXPECT_EQ(replayed->record().commands.size(), original.record().commands.size());

    // Stopping early gives the state after that many commands.
    const auto partial = Battle::replay(record, 2);
    ASSERT_TRUE(partial);
    // A game shorter than two commands would stop at its own length.
    EXPECT_EQ(partial->record().commands.size(), std::min<size_t>(2, original.record().commands.size()));
  }
}

TEST_F(BattleFixture, AReplayFailsOnARefusedCommandOrABadStart) {
  Battle battle = started("skirmish");
  to_main(battle);
  Json record = to_json(battle.record());
  // A mulligan is refused in the main phase. One such command makes the whole replay fail, rather
  // than returning the state reached before it.
  record["commands"].push_back(Json::parse(R"({"kind":"mulligan","cards":[]})"));
  EXPECT_FALSE(Battle::replay(record));
  Json unknown = to_json(battle.record());
  unknown["encounter"] = "nowhere";
  EXPECT_FALSE(Battle::replay(unknown));
  EXPECT_FALSE(Battle::replay(Json::array()));
}

// A what-if engine over a copied state answers and moves as the original does.
TEST_F(BattleFixture, ARestoredCopyPlaysOnLikeTheOriginal) {
  Battle battle = started("skirmish", 21);
  Rng rng(6);
  play_randomly(battle, rng, 10);
  // The copy can only keep up if the snapshot carries the state of the dice along with the board,
  // as the events of later commands are compared too.
  Battle copy = over(battle.snapshot());
  EXPECT_EQ(copy.legal_commands(), battle.legal_commands());
  Rng again(9);
  for (int k = 0; k < 20 && !battle.legal_commands().empty(); ++k) {
    const auto options = battle.legal_commands();
    // Refers into the local list and not into the engine, so it stays valid while both engines
    // move on.
    const Command& pick = options[static_cast<size_t>(again.range(0, int64_t(options.size()) - 1))];
    EXPECT_EQ(must(battle, pick).events, must(copy, pick).events);
  }
  EXPECT_EQ(copy.state(), battle.state());
}
