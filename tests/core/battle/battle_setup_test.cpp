/*
 * Checks what Battle::start leaves behind: the boards, decks, hands, events, record and counters
 * of a new battle, and what it refuses. Two tests pin the dice with force_rolls before start,
 * because start itself rolls for initiative. Others call the fixture's started with an encounter,
 * a seed, hero levels and a pack, then read the result through side, unit_at and hero_unit. Where
 * a test needs a special position it copies the state with snapshot, edits the copy and builds a
 * second battle with over, so the first one is left as it was.
 */
#include <algorithm>

#include "battle_fixture.h"
#include "platform/base/log.h"

namespace {

std::vector<int> uids_of(const std::vector<CardInstance>& cards) {
  std::vector<int> out;
  for (const auto& c : cards) out.push_back(c.uid);
  return out;
}

std::vector<std::string> ids_of(const std::vector<CardInstance>& cards) {
  std::vector<std::string> out;
  for (const auto& c : cards) out.push_back(c.id);
  return out;
}

}  // namespace

TEST_F(BattleFixture, StartRefusesWhatCannotBeFought) {
  struct Case {
    const char* why;
    std::string encounter;
    std::vector<std::string> party;
  };
  // Rows differ from an accepted start in one respect. The repeated hero still makes three names,
  // so a check of the party's size alone would let it pass.
  const Case cases[] = {
      {"unknown encounter", "nowhere", {"lin", "hua", "lu"}},   {"two heroes", "skirmish", {"lin", "hua"}},
      {"four heroes", "skirmish", {"lin", "hua", "lu", "dai"}}, {"unknown hero", "skirmish", {"lin", "hua", "nobody"}},
      {"a hero twice", "skirmish", {"lin", "lin", "hua"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Battle battle;
    EXPECT_FALSE(battle.start(c.encounter, c.party, 3));
    EXPECT_FALSE(battle.state().started());
    // Comparing with a default state shows that a refused start left nothing half filled in, such
    // as a phase or an advanced uid counter.
    EXPECT_EQ(battle.state(), BattleState{});
    EXPECT_TRUE(battle.record().empty());
    EXPECT_TRUE(battle.events().empty());
    EXPECT_TRUE(battle.legal_commands().empty());
    EXPECT_EQ(battle.apply(Json{{"kind", "end"}}).error, "对局已经结束");
  }
}

TEST_F(BattleFixture, StartingTwiceIsRefusedAndKeepsTheBattle) {
  Battle battle = started("skirmish");
  const BattleState before = battle.state();
  EXPECT_FALSE(battle.start("ordered", party(), 99));
  EXPECT_EQ(battle.state(), before);
}

// The ordered encounter keeps its decks in written order, so every uid and draw is fixed.
TEST_F(BattleFixture, GoldenStartOfAnOrderedEncounter) {
  Battle battle;
  // Initiative takes two rolls, the player's first. A bonus of 1 turns the player's 5 into 6,
  // which gives the totals 6 and 17 in the first event.
  battle.force_rolls(Json::array({5, 17}));
  ASSERT_TRUE(battle.start("ordered", party(), 11));
  const BattleState& st = battle.state();

  // Deck cards first (player, then enemy, in listed order), then camps, start board, opening.
  EXPECT_EQ(uids_of(battle.side(0).hand), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(ids_of(battle.side(0).hand), (std::vector<std::string>{"banner", "wine", "rally", "again"}));
  // The last element of a deck is its top, so mend would be drawn next.
  EXPECT_EQ(ids_of(battle.side(0).deck), (std::vector<std::string>{"soldier", "arrows", "mend"}));
  auto square = [&](int side, const char* row, int col) { return battle.side(side).at(row, col); };
  // A camp is filled from the middle: leader, left guard, right guard. This order fixes the uids
  // 14 to 19.
  EXPECT_EQ(square(0, "camp", 1), 14);
  EXPECT_EQ(square(0, "camp", 0), 15);
  EXPECT_EQ(square(0, "camp", 2), 16);
  EXPECT_EQ(square(1, "camp", 1), 17);
  EXPECT_EQ(square(1, "camp", 0), 18);
  EXPECT_EQ(square(1, "camp", 2), 19);
  EXPECT_EQ(square(1, "front", 1), 20);
  EXPECT_EQ(square(1, "back", 2), 21);
  // A troop on the start board gets a unit uid and then a uid for its card, so this one square
  // uses up 21 and 22.
  ASSERT_TRUE(battle.find_unit(21)->card);
  EXPECT_EQ(battle.find_unit(21)->card->uid, 22);
  // The opening troops skip the taken middle and take the topmost troop cards.
  EXPECT_EQ(square(1, "front", 0), 23);
  // Here the card came from the deck with its uid, so the troop costs one new uid, not two.
  EXPECT_EQ(battle.find_unit(23)->card->uid, 9);
  EXPECT_EQ(square(1, "front", 2), 24);
  EXPECT_EQ(battle.find_unit(24)->card->uid, 12);
  // The sum is 7 player cards, 6 enemy cards, 6 camp units, 3 uids for the start board and 2 for
  // the opening troops: 24. The counter holds the last uid given out.
  EXPECT_EQ(st.uid, 24);
  EXPECT_EQ(battle.find_unit(20)->hp, 9);
  EXPECT_FALSE(battle.find_unit(20)->fresh);
  EXPECT_EQ(battle.side(1).reserve, std::vector<std::string>{});

  // The player opens although its total is lower; the enemy's deck runs dry after four.
  const std::vector<BattleEvent> expected = {
      Json::parse(R"({"e":"initiative","totals":[6,17],"first":0})"),
      Json::parse(R"({"e":"draw","side":0,"uid":1,"card":"banner"})"),
      Json::parse(R"({"e":"draw","side":0,"uid":2,"card":"wine"})"),
      Json::parse(R"({"e":"draw","side":0,"uid":3,"card":"rally"})"),
      Json::parse(R"({"e":"draw","side":0,"uid":4,"card":"again"})"),
      Json::parse(R"({"e":"draw","side":1,"uid":8,"card":"wine"})"),
      Json::parse(R"({"e":"draw","side":1,"uid":10,"card":"trap"})"),
      Json::parse(R"({"e":"draw","side":1,"uid":11,"card":"banner"})"),
      Json::parse(R"({"e":"draw","side":1,"uid":13,"card":"wine"})"),
  };
  // The size must match first, since the loop indexes both lists. Of the enemy's 6 cards 2 are
  // already on the board, so its fifth draw finds nothing and adds no event.
  ASSERT_EQ(battle.events().size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(battle.events()[k], expected[k]) << k;

  EXPECT_EQ(st.phase, "mulligan");
  EXPECT_EQ(st.active, 0);
  EXPECT_EQ(st.turn, 0);
  // The state carries the dice position, which has to agree with the live dice, or a battle built
  // from a copied state would roll differently.
  EXPECT_EQ(st.rng, BattleTestAccess::dice(battle).state());
  EXPECT_EQ(battle.record().seed, 11);
  EXPECT_TRUE(battle.record().commands.empty());
}

TEST_F(BattleFixture, InitiativeTiesGoToThePlayer) {
  // Both leaders' totals: the player's dex 12 adds 1, the enemy's dex 10 adds nothing.
  struct Case {
    int player_roll, enemy_roll, first;
  };
  // 9 + 1 ties with 10 and the player opens; 8 + 1 = 9 loses to 10; 12 + 1 = 13 beats 3.
  for (const Case c : {Case{9, 10, 0}, Case{8, 10, 1}, Case{12, 3, 0}}) {
    Battle battle;
    battle.force_rolls(Json::array({c.player_roll, c.enemy_roll}));
    ASSERT_TRUE(battle.start("skirmish", party(), 5));
    EXPECT_EQ(battle.state().first, c.first) << c.player_roll << " vs " << c.enemy_roll;
    EXPECT_EQ(json::integer(battle.events().front(), "first"), c.first);
    // The side that opens draws four, the other five.
    EXPECT_EQ(battle.side(c.first).hand.size(), 4u);
    EXPECT_EQ(battle.side(1 - c.first).hand.size(), 5u);
  }
}

TEST_F(BattleFixture, TreasuresNeverEnterADeck) {
  Battle battle = started("skirmish", 3, Json::object(), Json{{"treasure", "jade"}});
  for (const auto* pile : {&battle.side(0).deck, &battle.side(0).hand}) {
    for (const auto& card : *pile) EXPECT_NE(card.id, "jade");
  }
  ASSERT_TRUE(battle.side(0).carried_treasure);
  EXPECT_EQ(*battle.side(0).carried_treasure, "jade");

  // A drill ignores carried treasures on both sides.
  Battle drill = started("drill", 3, Json::object(), Json{{"treasure", "jade"}});
  EXPECT_FALSE(drill.side(0).carried_treasure);
  EXPECT_FALSE(drill.side(1).carried_treasure);
  // This skirmish starts with one fate call and the drill with none.
  EXPECT_EQ(drill.side(0).fate_calls, 0);
  EXPECT_EQ(battle.side(0).fate_calls, 1);
}

TEST_F(BattleFixture, PackCardsAndLimitedCardsJoinTheDeckOnce) {
  // banner stands in both lists and twice in the limited one, and the id nothing does not reach
  // the deck. The deck still ends up with a single banner, marked as limited.
  const Json pack =
      Json::parse(R"({"cards": ["banner", "nothing", "wine"], "limited": ["banner", "banner", "rally"]})");
  Battle battle = started("skirmish", 3, Json::object(), pack);
  std::vector<CardInstance> all = battle.side(0).deck;
  all.insert(all.end(), battle.side(0).hand.begin(), battle.side(0).hand.end());
  std::vector<std::string> ids = ids_of(all);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::string>{"again", "arrows", "banner", "rally", "soldier", "spear", "wine"}));
  for (const auto& card : all) EXPECT_EQ(card.limited, card.id == "banner" || card.id == "rally") << card.id;
  EXPECT_EQ(battle.state().pack.limited, (std::vector<std::string>{"banner", "banner", "rally"}));
}

TEST_F(BattleFixture, LevelsAreClampedInTheStateButKeptInTheRecord) {
  const Json levels = Json::parse(R"({"lin": 9, "hua": 0})");
  Battle battle = started("skirmish", 3, levels);
  // Levels are held between 1 and 3: 9 becomes 3, 0 becomes 1, and lu, who is not named, gets 1.
  EXPECT_EQ(battle.state().levels, (std::map<std::string, int>{{"hua", 1}, {"lin", 3}, {"lu", 1}}));
  EXPECT_EQ(battle.record().levels, levels);
  // The player's leader takes the highest party level.
  EXPECT_EQ(battle.leader_unit(0)->level, 3);
}

TEST_F(BattleFixture, HardOpeningTroopsAndCampGuardsGrowWithTheEncounter) {
  Battle hard = started("skirmish", 3, Json::object(), Json{{"hard", true}});
  EXPECT_TRUE(hard.state().hard);
  ASSERT_NE(hard.unit_at(1, "front", 1), nullptr);
  EXPECT_EQ(hard.unit_at(1, "front", 1)->id, "soldier");
  EXPECT_EQ(hard.unit_at(1, "front", 0), nullptr);
  EXPECT_EQ(BattleTestAccess::hard_rule(hard, "command"), 1.0);
  Battle drill = started("drill", 3, Json::object(), Json{{"hard", true}});
  // A drill drops the hard setting at the start, and the opening rule then reads as 0.
  EXPECT_FALSE(drill.state().hard);
  EXPECT_EQ(BattleTestAccess::hard_rule(drill, "opening"), 0.0);

  // Camp level 3 with 4 hit points a level above the first.
  Battle camp = started("camp3");
  for (int col : {0, 2}) {
    const UnitRecord* guard = camp.unit_at(1, "camp", col);
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->kind, "guard");
    EXPECT_EQ(guard->id, "zeng_guard");
    EXPECT_EQ(guard->hp, 14);
    EXPECT_EQ(guard->max_hp, 14);
  }
  // The player's pair of guards: left and right records over the shared one.
  EXPECT_EQ(camp.unit_at(0, "camp", 0)->name, "左卫");
  EXPECT_EQ(camp.unit_at(0, "camp", 0)->hp, 8);
  EXPECT_EQ(camp.unit_at(0, "camp", 2)->name, "右卫");
  EXPECT_EQ(camp.unit_at(0, "camp", 2)->hp, 9);
  EXPECT_EQ(camp.unit_at(1, "camp", 1)->name, "曾头");
  EXPECT_EQ(camp.unit_at(1, "camp", 1)->level, 3);
}

TEST_F(BattleFixture, PartyStartSeatsBackOnlyHeroesOnTheirPost) {
  Battle battle;
  ASSERT_TRUE(battle.start("backrow", {"hua", "lin", "lu"}, 3));
  const UnitRecord* hua = battle.hero_unit(0, "hua");
  const UnitRecord* lin = battle.hero_unit(0, "lin");
  ASSERT_TRUE(hua && lin);
  EXPECT_EQ(std::make_pair(hua->row, hua->col), std::make_pair(std::string("back"), 2));
  EXPECT_EQ(std::make_pair(lin->row, lin->col), std::make_pair(std::string("front"), 0));
  EXPECT_EQ(battle.hero_unit(0, "lu"), nullptr);
  EXPECT_EQ(battle.side(0).reserve, std::vector<std::string>{"lu"});
  EXPECT_EQ(battle.state().fielded, (std::vector<std::string>{"hua", "lin"}));
  EXPECT_FALSE(hua->fresh);
  EXPECT_EQ(hua->heal_base, 10);
}

// A start board that names a taken square, and a party start that names a hero already placed.
TEST_F(BattleFixture, StartBoardNeverOverwritesASquareNorPlacesAHeroTwice) {
  std::vector<std::string> errors;
  // The capture keeps a reference to the local errors vector, so it is taken down right after the
  // start, before the vector can go away.
  Log::set_capture([&](Log::Channel channel, std::string_view line) {
    if (channel == Log::Channel::error && line.rfind("battle:", 0) == 0) errors.emplace_back(line);
  });
  Battle battle = started("board");
  Log::set_capture({});

  const UnitRecord* lin = battle.unit_at(0, "front", 2);
  ASSERT_NE(lin, nullptr);
  EXPECT_EQ(lin->id, "lin");
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(battle.unit_at(0, "front", 0)->id, "soldier");
  // A count over the units reveals a second lin, which a lookup by id could hide.
  int lins = 0;
  for (const UnitRecord* u : battle.units(0)) lins += u->id == "lin" ? 1 : 0;
  EXPECT_EQ(lins, 1);
  // The party start leaves the start board's hero untouched and seats the others.
  EXPECT_FALSE(lin->has_status("steady"));
  EXPECT_EQ(battle.hero_unit(0, "hua")->row, "back");
  EXPECT_EQ(battle.hero_unit(0, "hua")->col, 2);
  EXPECT_EQ(battle.hero_unit(0, "lu")->row, "back");
  EXPECT_EQ(battle.hero_unit(0, "lu")->col, 1);
  EXPECT_TRUE(battle.hero_unit(0, "lu")->has_status("steady"));
  EXPECT_TRUE(battle.side(0).reserve.empty());
  // The refused troop took no uid: every uid up to the counter belongs to a card or a unit.
  std::set<int> uids;
  for (const auto& [uid, unit] : battle.state().units) {
    uids.insert(uid);
    if (unit.card) uids.insert(unit.card->uid);
  }
  for (int s = 0; s < 2; ++s) {
    for (const auto* pile : {&battle.side(s).deck, &battle.side(s).hand}) {
      for (const auto& c : *pile) uids.insert(c.uid);
    }
  }
  // As many distinct uids as the counter says means there are no gaps and no repeats. Had the
  // refused troop taken one, the counter would be ahead of the set.
  EXPECT_EQ(static_cast<int>(uids.size()), battle.state().uid);
}

TEST_F(BattleFixture, DeployingAMendedOrHurtHeroTakesItsWoundsAlong) {
  Battle battle = started("skirmish");
  to_main(battle);
  BattleState st = battle.snapshot();
  st.active = 0;
  st.sides[0].command = 8;
  st.sides[0].mended = {"lin"};
  st.sides[0].hurt["lu"] = 4;
  Battle what_if = over(st);

  const ApplyResult mended = must(what_if, Json{{"kind", "deploy"}, {"hero", "lin"}, {"row", "front"}, {"col", 0}});
  const UnitRecord* lin = what_if.hero_unit(0, "lin");
  ASSERT_NE(lin, nullptr);
  EXPECT_EQ(lin->max_hp, 15);
  // A mended hero returns with half of its 15 hit points, rounded up to 8, and a scar that does
  // not run out (-1).
  EXPECT_EQ(lin->hp, 8);
  EXPECT_EQ(lin->status.at("scarred"), -1);
  EXPECT_TRUE(lin->fresh);
  EXPECT_EQ(lin->momentum, 1);
  ASSERT_FALSE(mended.events.empty());
  EXPECT_EQ(mended.events.front(), Json::parse(R"({"e":"deploy","side":0,"unit":)" + std::to_string(lin->uid) +
                                               R"(,"hero":"lin","row":"front","col":0,"cost":2,"back":true})"));
  EXPECT_EQ(what_if.side(0).command, 6);

  must(what_if, Json{{"kind", "deploy"}, {"hero", "lu"}, {"row", "front"}, {"col", 1}});
  // lu has 20 hit points and brings the 4 lost earlier: 20 - 4 = 16. The entry in hurt is used up,
  // so a later deployment cannot subtract it again.
  EXPECT_EQ(what_if.hero_unit(0, "lu")->hp, 16);
  EXPECT_TRUE(what_if.side(0).hurt.empty());
}

TEST_F(BattleFixture, StateSurvivesItsJsonForm) {
  Battle battle = started("ordered");
  to_main(battle);
  Rng rng(4);
  play_randomly(battle, rng, 12);
  const BattleState& st = battle.state();
  const Json written = to_json(st);
  // Going through text also tests that numbers and keys survive writing and parsing, not just the
  // conversion in memory.
  const auto reread = json::parse(json::dump(written));
  ASSERT_TRUE(reread);
  EXPECT_EQ(state_from_json(*reread), st);
  EXPECT_EQ(record_from_json(to_json(battle.record())).commands, battle.record().commands);
}

TEST_F(BattleFixture, HeroesFightGrownToTheirLevelAndStars) {
  Battle battle = started("camp3", 3, Json{{"lin", 2}}, Json{{"stars", {{"lin", 4}}}});
  const HeroDef lin = battle.hero_source(0, "lin");
  // A level above the first adds 2 hit points, so level 2 gives lin 2, and the four stars give 3
  // more. The enemy foe at level 3 gets 2 * 2 = 4.
  EXPECT_EQ(lin.hp, 15 + 2 + 3);
  EXPECT_EQ(lin.atk, 6);
  EXPECT_EQ(battle.hero_source(0, "hua").hp, 10);  // level 1, base star
  EXPECT_EQ(battle.hero_source(1, "foe").hp, 14 + 4);
  EXPECT_EQ(battle.hero_source(1, "foe").atk, 6);
  // A drill's enemy fights as written, whatever its level.
  Battle drill = started("drill");
  EXPECT_EQ(drill.hero_source(1, "foe2").hp, 12);
  EXPECT_EQ(drill.hero_source(0, "lu").hp, 20);

  BattleState st = battle.snapshot();
  // Setting the phase by hand skips the mulligan, and setting active covers the case that the
  // enemy won the initiative.
  st.phase = "main";
  st.active = 0;
  st.sides[0].command = 5;
  Battle what_if = over(st);
  must(what_if, Json{{"kind", "deploy"}, {"hero", "lin"}, {"row", "front"}, {"col", 0}});
  const UnitRecord* unit = what_if.hero_unit(0, "lin");
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->max_hp, 20);
  // The unit's maximum includes growth, 15 + 2 + 3 = 20, but heal_base stays at the plain 15.
  EXPECT_EQ(unit->heal_base, 15);
  EXPECT_EQ(unit->level, 2);
}
