#include <map>

#include "effects_fixture.h"

namespace {

using Duels = EffectsFixture;

// Flattens (challenger, defender) pairs into one list in the order the duel takes its dice: {{15,
// 10}, {15, 10}} becomes [15, 10, 15, 10]. It gives one number per roll; the test of round modes
// needs two dice per roll and so builds nested pairs itself.
Json rounds(std::initializer_list<std::pair<int, int>> pairs) {
  Json out = Json::array();
  for (const auto& [a, b] : pairs) {
    out.push_back(a);
    out.push_back(b);
  }
  return out;
}

}  // namespace

// Two straight wins settle the duel without a third round, so four dice are enough. The list of
// event kinds is compared in full, which makes the order part of what is checked: the loser is
// routed before it is moved, and duel_end comes last.
TEST_F(Duels, GoldenMainPhaseDuelWonInTwoRounds) {
  Battle battle = main_phase();
  const int lin = uid_at(battle, 0, "front", 0);
  const int foe = uid_at(battle, 1, "front", 1);
  const int command = battle.side(0).command;
  battle.force_rolls(rounds({{15, 10}, {15, 10}}));
  const ApplyResult result = must(battle, Json{{"kind", "duel"}, {"unit", lin}, {"target", foe}});

  EXPECT_EQ(kinds(result.events), (std::vector<std::string>{"duel_start", "duel_round", "damage", "duel_round",
                                                            "damage", "status", "move", "duel_end"}));
  const auto round = only(result.events, "duel_round");
  // The totals are die plus attack bonus: 15 + 5 = 20 against 10 + 5 = 15.
  EXPECT_EQ(json::dump(round[0]["totals"]), "[20,15]");
  EXPECT_EQ(json::integer(round[0], "winner"), 0);
  EXPECT_EQ(json::integer(round[0], "amount"), 2);  // half of 1d1+3
  EXPECT_FALSE(json::boolean(result.events[0], "leader"));
  EXPECT_EQ(json::str(result.events.back(), "result"), "challenger");
  EXPECT_FALSE(json::boolean(result.events.back(), "captured"));

  const UnitRecord* loser = battle.find_unit(foe);
  // Two lost rounds at 2 damage each take the foe from 20 to 16.
  EXPECT_EQ(loser->hp, 16);
  EXPECT_TRUE(loser->has_status("routed"));
  EXPECT_EQ(loser->row, "back");
  EXPECT_EQ(loser->col, 0) << "its own back square is taken";
  EXPECT_EQ(battle.side(0).command, command - 1);
  EXPECT_TRUE(battle.find_unit(lin)->acted);
  // A main-phase duel leaves both morales alone and adds no entry to the duels list, unlike the
  // parley duels further down.
  EXPECT_EQ(battle.side(0).morale, 0);
  EXPECT_EQ(battle.side(1).morale, 0);
  EXPECT_TRUE(battle.state().duels.empty());
}

TEST_F(Duels, ALoserOutsideTheFrontRowIsRoutedWhereItStands) {
  Battle battle = main_phase();
  const int lin = uid_at(battle, 0, "front", 0);
  const int foe = uid_at(battle, 1, "front", 1);
  // A unit's place is held twice, as its uid in a board cell and as row and col in its own record,
  // so both must change together. Board row 0 is the front, row 1 the back, and a cell of 0 is
  // empty.
  edit(battle, [&](BattleState& st) {
    st.sides[1].board[0][1] = 0;
    st.sides[1].board[1][2] = foe;
    st.units.at(foe).row = "back";
    st.units.at(foe).col = 2;
  });
  battle.force_rolls(rounds({{15, 10}, {15, 10}}));
  const ApplyResult result = must(battle, Json{{"kind", "duel"}, {"unit", lin}, {"target", foe}});
  EXPECT_EQ(json::str(result.events.back(), "result"), "challenger");
  EXPECT_TRUE(battle.find_unit(foe)->has_status("routed"));
  EXPECT_EQ(battle.find_unit(foe)->row, "back");
  EXPECT_EQ(battle.find_unit(foe)->col, 2) << "back 0 is free, but only the front row falls back";
  EXPECT_TRUE(only(result.events, "move").empty());
}

// Both rows use up all three rounds. The second row shows that being ahead is not enough: with one
// win against none the challenger is still one short of the two it needs, so it is routed along
// with the foe.
TEST_F(Duels, ThreeRoundsWithoutTwoWinsAreADrawThatRoutsBoth) {
  struct Case {
    const char* why;
    Json rolls;
  };
  const Case cases[] = {
      {"three ties", rounds({{10, 10}, {10, 10}, {10, 10}})},
      {"one win and two ties", rounds({{15, 10}, {10, 10}, {10, 10}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Battle battle = main_phase();
    const int lin = uid_at(battle, 0, "front", 0);
    const int foe = uid_at(battle, 1, "front", 1);
    battle.force_rolls(c.rolls);
    const ApplyResult result = must(battle, Json{{"kind", "duel"}, {"unit", lin}, {"target", foe}});
    EXPECT_EQ(only(result.events, "duel_round").size(), 3u);
    EXPECT_EQ(json::str(result.events.back(), "result"), "draw");
    EXPECT_TRUE(battle.find_unit(lin)->has_status("routed"));
    EXPECT_TRUE(battle.find_unit(foe)->has_status("routed"));
    EXPECT_EQ(battle.find_unit(foe)->row, "front") << "a draw pushes nobody back";
  }
}

// The expected values come from counting the 400 pairs of two d20. If p is the chance to win a
// round, two wins within three rounds have the chance p * p * (3 - 2p). At gap 0, 190 pairs win,
// so p = 0.475 and the odds are 0.225625 * 2.05 = 0.462531. At gap 2, 229 pairs win and 153 lose,
// so p is 0.5725 and 0.3825, which gives 0.607988 and 0.326994; the remainder is the draw.
TEST_F(Duels, OddsFromTheAttackGap) {
  Battle battle = main_phase();
  // Both are copies, so the attack changed in the loop never reaches the battle's own units.
  const UnitRecord lin = *battle.unit_at(0, "front", 0);
  const UnitRecord foe = *battle.unit_at(1, "front", 1);
  struct Case {
    int gap;
    double win;
    double lose;
    double draw;
  };
  const Case cases[] = {
      {0, 0.462531, 0.462531, 0.074937}, {2, 0.607988, 0.326994, 0.065018}, {-2, 0.326994, 0.607988, 0.065018}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gap);
    UnitRecord stronger = lin;
    stronger.atk = foe.atk + c.gap;
    // The table is listed by the gap in attack bonus while the loop sets atk, so this first makes
    // sure that atk reaches the bonus one for one.
    ASSERT_EQ(battle.attack_bonus(stronger) - battle.attack_bonus(foe), c.gap);
    const DuelOdds odds = battle.duel_odds(stronger, foe);
    EXPECT_NEAR(odds.win, c.win, 1e-6);
    EXPECT_NEAR(odds.lose, c.lose, 1e-6);
    EXPECT_NEAR(odds.draw, c.draw, 1e-6);
    // The sum can be held to a much tighter bound than the single values, since those are compared
    // with numbers rounded to six places.
    EXPECT_NEAR(odds.win + odds.lose + odds.draw, 1.0, 1e-12);
  }
}

TEST_F(Duels, AStandInObjectiveKnockedOutAtTheParleyIsCapturedAndEndsTheBattle) {
  Battle battle;
  ASSERT_TRUE(battle.start("parley", {"lin", "hua", "lu"}, 5));
  // The mulligan has to be answered, even with an empty list, before the parley opens.
  must(battle, Json{{"kind", "mulligan"}, {"cards", Json::array()}});
  ASSERT_EQ(battle.state().phase, "parley");
  const std::optional<UnitRecord> stand_in = battle.duelist(1);
  ASSERT_TRUE(stand_in);
  EXPECT_EQ(stand_in->id, "boss") << "the best attack bonus of the reserve";
  EXPECT_TRUE(stand_in->stand_in);
  EXPECT_GE(stand_in->uid, BattleTestAccess::STAND_IN_UID);
  // 900000 + side 1 x 1000 + the hero's place in the heroes file (lin, hua, lu, scout, foe, foe2, boss).
  EXPECT_EQ(stand_in->uid, 901006);
  EXPECT_EQ(stand_in->kind, "hero");
  EXPECT_EQ(stand_in->side, 1);
  EXPECT_EQ(stand_in->row, "reserve");
  EXPECT_EQ(stand_in->col, -1);
  EXPECT_EQ(stand_in->level, 1) << "the encounter's level";
  EXPECT_EQ(stand_in->hp, 1);
  EXPECT_EQ(stand_in->max_hp, 1);
  EXPECT_EQ(stand_in->ac, 12);
  EXPECT_EQ(stand_in->atk, 10) << "9 and the objective's bonus";
  EXPECT_EQ(stand_in->dmg, (DiceSpec{1, 1, 1}));
  EXPECT_EQ(stand_in->role, "tank");
  EXPECT_TRUE(stand_in->keywords.empty());
  EXPECT_FALSE(stand_in->duel_edge) << "a substitute carries no first-round edge";

  must(battle, Json{{"kind", "challenge"}});
  battle.force_rolls(Json::array({20, 1}));
  const ApplyResult result = must(battle, Json{{"kind", "accept"}});
  const auto damage = only(result.events, "damage");
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_EQ(json::str(damage[0], "row"), "reserve");
  EXPECT_EQ(json::str(damage[0], "hero_range"), "") << "a leader's blow names no hero's reach";
  ASSERT_EQ(only(result.events, "wrath").size(), 1u);
  EXPECT_EQ(json::integer(only(result.events, "wrath")[0], "side"), 1);
  const auto defeat = only(result.events, "defeat");
  ASSERT_EQ(defeat.size(), 1u);
  EXPECT_TRUE(json::boolean(defeat[0], "captured"));
  EXPECT_EQ(json::str(only(result.events, "duel_end").at(0), "result"), "challenger");
  EXPECT_TRUE(json::boolean(only(result.events, "duel_end").at(0), "captured"));

  EXPECT_EQ(battle.state().phase, "over");
  EXPECT_EQ(battle.state().reason, "target_defeated");
  // The captured hero's id joins the captor's list and leaves its own side's reserve, where foe2
  // remains.
  EXPECT_EQ(battle.side(0).captured, (std::vector<std::string>{"boss"}));
  EXPECT_EQ(battle.side(1).reserve, (std::vector<std::string>{"foe2"}));
  ASSERT_EQ(battle.state().duels.size(), 1u);
  // The stored entry is written from the challenger's view (won), while the duel_end event names
  // the winning role (challenger).
  EXPECT_EQ(battle.state().duels[0].result, "won");
  EXPECT_EQ(battle.duel_record(), 1);
  EXPECT_EQ(battle.side(0).morale, 0) << "no morale once the battle is over";
}

// No duel is fought here: each row puts in a reserve and a set of levels, then asks duelist who
// would step up. The set levels count for the player's side, where lin at 3 fights at 3; boss,
// also listed at 3, still comes at the encounter's level 1. Its attack is 9 + 1 = 10, while foe2
// keeps its plain 7.
TEST_F(Duels, TheStandInIsTheBestFighterOfTheReserveBuiltForItsSide) {
  struct Case {
    const char* what;
    int side;
    std::vector<std::string> reserve;
    std::map<std::string, int> levels;  // the player's levels
    const char* chosen;
    int level;
    int atk;  // -1: grown, not checked
  };
  // The encounter's level is 1; its objective, boss, gets +1 attack.
  const Case cases[] = {
      {"the enemy's objective at the encounter's level, with its bonus",
       1,
       {"foe2", "boss"},
       {{"boss", 3}},
       "boss",
       1,
       10},
      {"another enemy hero gets no bonus", 1, {"foe2"}, {}, "foe2", 1, 7},
      {"a specialist never stands in", 1, {"gongsun", "foe2"}, {}, "foe2", 1, 7},
      {"the player's at its own level", 0, {"hua", "lin"}, {{"lin", 3}}, "lin", 3, -1},
      {"equal fighters: the earlier in the reserve", 0, {"foe", "lin"}, {}, "foe", 1, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Battle battle;
    ASSERT_TRUE(battle.start("parley", {"lin", "hua", "lu"}, 5));
    must(battle, Json{{"kind", "mulligan"}, {"cards", Json::array()}});
    edit(battle, [&](BattleState& st) {
      st.sides[static_cast<size_t>(c.side)].reserve = c.reserve;
      st.levels = c.levels;
      // The player's leader would otherwise be the duelist, so it is turned into a specialist to
      // make the choice fall on the reserve. Its uid can be read from battle inside the change
      // because edit works on a snapshot and restores it afterwards.
      if (c.side == 0) st.units.at(battle.leader_unit(0)->uid).branch = "specialist";
    });
    const std::optional<UnitRecord> stand_in = battle.duelist(c.side);
    ASSERT_TRUE(stand_in);
    EXPECT_TRUE(stand_in->stand_in);
    EXPECT_EQ(stand_in->id, c.chosen);
    EXPECT_EQ(stand_in->side, c.side);
    EXPECT_EQ(stand_in->level, c.level);
    if (c.atk >= 0) {
      EXPECT_EQ(stand_in->atk, c.atk);
    }
  }
}

// An entry's result is the challenger's, so the sign flips when side 1 made the challenge: side 1
// winning counts -1 and side 1 losing counts 1. A draw adds nothing, whoever challenged.
TEST_F(Duels, TheDuelRecordCountsFromThePlayersView) {
  struct Case {
    int side;  // the challenger's
    const char* result;
    int record;
  };
  const Case cases[] = {{0, "won", 1}, {0, "lost", -1}, {1, "won", -1}, {1, "lost", 1}, {0, "draw", 0}, {1, "draw", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.side) + " " + c.result);
    Battle battle = main_phase();
    edit(battle, [&](BattleState& st) { st.duels = {DuelEntry{c.side, c.result, "foe"}}; });
    EXPECT_EQ(battle.duel_record(), c.record);
  }
}

// The last argument of start grounds the player's leader, which leaves side 0 without a duelist.
// The parley needs one on both sides, so the mulligan leads straight to the main phase.
TEST_F(Duels, AGroundedLeaderHoldsNoParley) {
  Battle battle;
  ASSERT_TRUE(battle.start("parley", {"lin", "hua", "lu"}, 5, Json::object(), Json{{"leader_grounded", true}}));
  EXPECT_FALSE(battle.duelist(0).has_value());
  EXPECT_TRUE(battle.duelist(1).has_value()) << "the enemy still has its champion";
  must(battle, Json{{"kind", "mulligan"}, {"cards", Json::array()}});
  EXPECT_EQ(battle.state().phase, "main");
}

TEST_F(Duels, AStandInThatIsNoObjectiveKeepsItsWoundsOrIsCapturedWithoutEndingTheBattle) {
  struct Case {
    const char* what;
    int hp;  // of the kept stand-in, of 12
    Json rolls;
    bool captured;
    int wounds;  // kept for its deployment
  };
  const Case cases[] = {
      {"hurt once, then winning", 12, rounds({{20, 1}, {1, 20}, {1, 20}}), false, 1},
      {"unhurt", 12, rounds({{1, 20}, {1, 20}}), false, 0},
      {"knocked out", 1, rounds({{20, 1}}), true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Battle battle;
    ASSERT_TRUE(battle.start("parley", {"lin", "hua", "lu"}, 5));
    must(battle, Json{{"kind", "mulligan"}, {"cards", Json::array()}});
    edit(battle, [&](BattleState& st) { st.sides[1].reserve = {"foe2"}; });
    std::optional<UnitRecord> kept = battle.duelist(1);
    ASSERT_TRUE(kept && kept->id == "foe2");
    kept->hp = c.hp;
    // duelist answers a copy, so the changed hit points take effect only once the record is
    // written into the parley's stand_ins.
    edit(battle, [&](BattleState& st) { st.parley->stand_ins[1] = *kept; });
    must(battle, Json{{"kind", "challenge"}});
    battle.force_rolls(c.rolls);
    must(battle, Json{{"kind", "accept"}});
    EXPECT_EQ(battle.state().phase, "main") << "foe2 is not the encounter's objective";
    const std::map<std::string, int> wounds =
        c.wounds ? std::map<std::string, int>{{"foe2", c.wounds}} : std::map<std::string, int>{};
    EXPECT_EQ(battle.side(1).hurt, wounds) << "only a stand-in that lives with wounds keeps them";
    if (c.captured) {
      EXPECT_EQ(battle.side(0).captured, (std::vector<std::string>{"foe2"}));
      EXPECT_TRUE(battle.side(1).reserve.empty());
    }
  }
}

// Morale tops out at 2. From 0 the duel sends two morale events and the sides end at 1 and -1.
// From 2 the winner cannot rise, so no event is sent for it and the loser's is the sole one. The
// loser's event comes last in both runs, which is why back() is checked for side 1.
TEST_F(Duels, AParleyDuelWonMovesBothMoralesAndAtTheTopOnlyTheLosers) {
  for (const int start : {0, 2}) {
    SCOPED_TRACE(start);
    Battle battle;
    ASSERT_TRUE(battle.start("parley", {"lin", "hua", "lu"}, 5));
    must(battle, Json{{"kind", "mulligan"}, {"cards", Json::array()}});
    edit(battle, [&](BattleState& st) {
      st.sides[0].morale = start;
      st.win_on_defeat.clear();  // a knock-out here must not end the battle
    });
    must(battle, Json{{"kind", "challenge"}});
    battle.force_rolls(Json::array({20, 1}));
    const ApplyResult result = must(battle, Json{{"kind", "accept"}});
    const auto morale = only(result.events, "morale");
    ASSERT_EQ(morale.size(), start == 2 ? 1u : 2u);
    EXPECT_EQ(json::integer(morale.back(), "side"), 1);
    EXPECT_EQ(battle.side(0).morale, start == 2 ? 2 : 1);
    EXPECT_EQ(battle.side(1).morale, -1);
  }
}

// The defender wins rounds one and two, so the same duel reads as defender in the event, lost in
// the challenger's entry and -1 in the record. Each lost round lands one blow on the leader, which
// gives two damage events.
TEST_F(Duels, AStandInsWinningBlowCarriesItsSourceSideAndRange) {
  Battle battle;
  ASSERT_TRUE(battle.start("parley", {"lin", "hua", "lu"}, 5));
  must(battle, Json{{"kind", "mulligan"}, {"cards", Json::array()}});
  const std::optional<UnitRecord> stand_in = battle.duelist(1);
  ASSERT_TRUE(stand_in && stand_in->stand_in);
  // The player's duelist is its leader, a unit on the board. The uid is used again for the second
  // battle below, which is started with the same arguments.
  const int leader = battle.duelist(0)->uid;
  must(battle, Json{{"kind", "challenge"}});
  battle.force_rolls(rounds({{1, 20}, {1, 20}}));
  const ApplyResult result = must(battle, Json{{"kind", "accept"}});
  const auto damage = only(result.events, "damage");
  ASSERT_EQ(damage.size(), 2u);
  for (const auto& hit : damage) {
    EXPECT_EQ(json::integer(hit, "unit"), leader);
    EXPECT_EQ(json::integer(hit, "source_side"), 1);
    EXPECT_EQ(json::str(hit, "hero_range"), "melee");
  }
  EXPECT_EQ(json::str(only(result.events, "duel_end").at(0), "result"), "defender");
  ASSERT_EQ(battle.state().duels.size(), 1u);
  EXPECT_EQ(battle.state().duels[0].result, "lost");
  EXPECT_EQ(battle.duel_record(), -1);
  EXPECT_EQ(battle.side(0).morale, -1);
  EXPECT_EQ(battle.side(1).morale, 1);

  // A leader at 1 hit point is never knocked out: its lost rounds cost it nothing and say nothing.
  Battle low;
  ASSERT_TRUE(low.start("parley", {"lin", "hua", "lu"}, 5));
  must(low, Json{{"kind", "mulligan"}, {"cards", Json::array()}});
  edit(low, [&](BattleState& st) { st.units.at(leader).hp = 1; });
  must(low, Json{{"kind", "challenge"}});
  low.force_rolls(rounds({{1, 20}, {1, 20}}));
  const ApplyResult spared = must(low, Json{{"kind", "accept"}});
  EXPECT_TRUE(only(spared.events, "damage").empty());
  // A spared round is still reported, with an amount of 0, though no damage event goes with it.
  for (const auto& round : only(spared.events, "duel_round")) EXPECT_EQ(json::integer(round, "amount"), 0);
  EXPECT_EQ(low.find_unit(leader)->hp, 1);
  EXPECT_TRUE(low.side(0).hurt.empty()) << "a leader on the board keeps its wounds itself";
}

// The number of dice shown tells the mode: one for a plain roll, two for advantage or
// disadvantage. The value alone would not do, since a plain roll and a disadvantage both give 15
// from the pair (15, 16). In the fright row the edge and the fright cancel in round one, so one
// die shows; in round two the fright stands alone, so two show and the lower counts.
TEST_F(Duels, RoundModesFromStatusesTheFirstRoundEdgeAndAnUnspentFateCall) {
  struct Case {
    const char* what;
    std::function<void(BattleState&, int)> change;
    size_t first, second;  // dice shown in the challenger's first and second rounds
    int first_value, second_value;
  };
  const Case cases[] = {
      {"plain", [](BattleState&, int) {}, 1, 1, 15, 15},
      {"feint helps the first round only", [](BattleState& st, int lin) { st.units.at(lin).status["feint"] = 2; }, 2, 1,
       16, 15},
      {"the first-round edge", [](BattleState& st, int lin) { st.units.at(lin).duel_edge = true; }, 2, 1, 16, 15},
      {"the edge cancels fright in round 1 only",
       [](BattleState& st, int lin) {
         st.units.at(lin).duel_edge = true;
         st.units.at(lin).status["frightened"] = 3;
       },
       1, 2, 15, 15},
      {"a fate call helps every round and stays unspent",
       [](BattleState& st, int) {
         st.sides[0].fated = true;
         st.sides[0].fate_calls = 1;
       },
       2, 2, 16, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Battle battle = main_phase();
    const int lin = uid_at(battle, 0, "front", 0);
    const int foe = uid_at(battle, 1, "front", 1);
    edit(battle, [&](BattleState& st) { c.change(st, lin); });
    // Read after the change, so the fate row expects true to stay true and the other rows expect
    // their own untouched value.
    const bool fated = battle.side(0).fated;
    // Every entry a pair: a plain roll shows the first, advantage the higher, disadvantage the lower.
    battle.force_rolls(
        Json::array({Json::array({15, 16}), Json::array({5, 6}), Json::array({15, 16}), Json::array({5, 6})}));
    const ApplyResult result = must(battle, Json{{"kind", "duel"}, {"unit", lin}, {"target", foe}});
    const auto rounds_seen = only(result.events, "duel_round");
    // The foe can show 6 at best against 15 or more, so lin wins twice and the third round is
    // never reached.
    ASSERT_EQ(rounds_seen.size(), 2u);
    EXPECT_EQ(rounds_seen[0]["rolls"][0]["rolls"].size(), c.first);
    EXPECT_EQ(rounds_seen[1]["rolls"][0]["rolls"].size(), c.second);
    EXPECT_EQ(rounds_seen[0]["rolls"][0]["value"], c.first_value);
    EXPECT_EQ(rounds_seen[1]["rolls"][0]["value"], c.second_value);
    EXPECT_EQ(battle.side(0).fated, fated) << "a duel never spends the fate call";
    // The duel uses the feint up although it was laid with a value of 2.
    EXPECT_FALSE(battle.find_unit(lin)->has_status("feint"));
    EXPECT_TRUE(only(result.events, "fate_used").empty());
  }
}
