/*
 * Tests how Drill turns the scripted steps of a tutorial encounter into real battle commands. A
 * step names heroes, squares and cards in words, while commands carry the numeric ids of the
 * running battle. unit_ref translates a name, _matches compares one command with a pattern,
 * resolve picks the first available command that fits, and play_through applies a whole script.
 * Where a test needs a special position, it edits a snapshot and builds a second battle from it,
 * leaving the first one as it was.
 */
#include "core/drill.h"

#include "battle/battle_fixture.h"

using DrillTest = BattleFixture;

TEST_F(DrillTest, ScriptsAndStepsOfAnEncounter) {
  EXPECT_EQ(json::str(Drill::script_for("drill"), "coach"), "这是一场操演。");
  EXPECT_EQ(Drill::steps("drill").size(), 7u);
  // An encounter without a script gives empty values, so callers need not know beforehand which
  // encounters are drills.
  EXPECT_TRUE(Drill::script_for("skirmish").empty());
  EXPECT_TRUE(Drill::steps("skirmish").empty());
}

// The enemy holds its hero on the front middle; the player's hero stands on the front left.
TEST_F(DrillTest, UnitRefsNameSquaresAndHeroes) {
  Battle battle = started("ordered");
  to_main(battle);
  must(battle, Json{{"kind", "end"}});
  const UnitRecord* foe = battle.unit_at(1, "front", 1);
  // Without this stop a missing unit would make foe null, and the cases that expect foe would pass
  // for a reference that found nothing.
  ASSERT_NE(foe, nullptr);
  struct Case {
    Json ref;
    const UnitRecord* unit;
  };
  // A reference is text, either at:side:row:col or the id of a hero on the board. Whatever cannot
  // be resolved, even a number in place of text, gives a null pointer.
  const Case cases[] = {
      {"at:1:front:1", foe},      {"foe", foe},       {"at:1:back:1", nullptr},  // an empty square
      {"at:2:front:1", nullptr},                                                 // no such side
      {"at:1:middle:1", nullptr},                                                // no such row
      {"lin", nullptr},                                                          // not on the board
      {"leader", nullptr},        {Json(5), nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(Drill::unit_ref(battle, c.ref), c.unit) << json::dump(c.ref);
}

TEST_F(DrillTest, AttackPatternsNameTheStrikerAndTheSquareStruck) {
  Battle battle = started("ordered");
  to_main(battle);
  BattleState st = battle.snapshot();
  st.sides[0].command = 5;
  // The edited copy gets lin on the board while battle stays without him, and the last two checks
  // of this test depend on that difference.
  Battle what_if = over(st);
  must(what_if, Json{{"kind", "deploy"}, {"hero", "lin"}, {"row", "front"}, {"col", 0}});
  const int lin = what_if.hero_unit(0, "lin")->uid;
  const int foe = what_if.unit_at(1, "front", 1)->uid;
  // The pattern uses names because unit ids are known only once a battle runs. The command below
  // carries the ids, and the two meet when the names are resolved against the same battle.
  const Json pattern{{"kind", "attack"}, {"unit", "lin"}, {"target", "at:1:front:1"}};
  const Command attack{{"kind", "attack"}, {"unit", lin}, {"target", foe}};
  EXPECT_TRUE(Drill::_matches(what_if, attack, pattern));
  EXPECT_FALSE(Drill::_matches(what_if, Json{{"kind", "attack"}, {"unit", lin}, {"target", foe + 1}}, pattern));
  // Striker and target are right here, but a duel is not an attack, so the kind has to agree as
  // well.
  EXPECT_FALSE(Drill::_matches(what_if, Json{{"kind", "duel"}, {"unit", lin}, {"target", foe}}, pattern));
  // The command is unchanged while the pattern points at another square, so the target no longer
  // agrees.
  EXPECT_FALSE(Drill::_matches(what_if, Json{{"kind", "attack"}, {"unit", lin}, {"target", foe}},
                               Json{{"kind", "attack"}, {"unit", "lin"}, {"target", "at:1:back:1"}}));
  // Without the hero on the board the pattern names nobody.
  EXPECT_FALSE(Drill::_matches(battle, attack, pattern));
  // A pattern that fits nothing gives an empty command, which callers must check for before
  // applying it.
  EXPECT_TRUE(Drill::resolve(battle, pattern).empty());
}

// The keys of the pattern are what gets compared, so a command may hold more than the pattern asks
// for, such as the unit of a fate call. The star is the exception: a pattern without one refuses a
// starred call, so a script that wants the plain call does not get the other.
TEST_F(DrillTest, KeysOfAPatternCompareAsTheCommandWritesThem) {
  Battle battle = started("ordered");
  to_main(battle);
  struct Case {
    const char* why;
    Json option;
    Json pattern;
    bool match;
  };
  // Absent keys read as their defaults on the command's side: col as -1, order as 0, hero as empty
  // text. A play command holds the number of a card in hand, and the pattern its id, so the card
  // is looked up in the hand first. Card 99 is not there and matches no id.
  const Case cases[] = {
      {"a plain fate call", Json::parse(R"({"kind":"fate","unit":14})"), Json::parse(R"({"kind":"fate"})"), true},
      {"a fate call with a star needs a star", Json::parse(R"({"kind":"fate","unit":14,"star":"fire"})"),
       Json::parse(R"({"kind":"fate"})"), false},
      {"the star as text", Json::parse(R"({"kind":"fate","unit":14,"star":"fire"})"),
       Json::parse(R"({"kind":"fate","star":"fire"})"), true},
      {"a star the call lacks", Json::parse(R"({"kind":"fate","unit":14})"),
       Json::parse(R"({"kind":"fate","star":"fire"})"), false},
      {"col as an integer", Json::parse(R"({"kind":"move","unit":14,"row":"back","col":2})"),
       Json::parse(R"({"kind":"move","row":"back","col":2.0})"), true},
      {"col absent reads -1", Json::parse(R"({"kind":"play","card":1})"), Json::parse(R"({"kind":"play","col":-1})"),
       true},
      {"order absent reads 0", Json::parse(R"({"kind":"skill","unit":14})"),
       Json::parse(R"({"kind":"skill","order":0})"), true},
      {"another order", Json::parse(R"({"kind":"skill","unit":14,"order":1})"),
       Json::parse(R"({"kind":"skill","order":2})"), false},
      {"a card by its id in hand", Json::parse(R"({"kind":"play","card":2})"),
       Json::parse(R"({"kind":"play","card":"wine"})"), true},
      {"a card of another id", Json::parse(R"({"kind":"play","card":2})"),
       Json::parse(R"({"kind":"play","card":"banner"})"), false},
      {"a card not in hand", Json::parse(R"({"kind":"play","card":99})"),
       Json::parse(R"({"kind":"play","card":"wine"})"), false},
      {"hero absent reads empty", Json::parse(R"({"kind":"end"})"), Json::parse(R"({"kind":"end","hero":""})"), true},
      {"unknown keys are ignored", Json::parse(R"({"kind":"end"})"), Json::parse(R"({"kind":"end","say":"x"})"), true},
      {"a pattern without kind", Json::parse(R"({"kind":"end"})"), Json::parse(R"({"row":"front"})"), false},
      {"helpers that name nobody", Json::parse(R"({"kind":"unite","unit":14,"with":[15],"target":20})"),
       Json::parse(R"({"kind":"unite","with":["lin"]})"), false},
  };
  for (const auto& c : cases) EXPECT_EQ(Drill::_matches(battle, c.option, c.pattern), c.match) << c.why;
}

TEST_F(DrillTest, JointAttackHelpersMatchInAscendingOrder) {
  Battle battle = started("ordered");
  to_main(battle);
  must(battle, Json{{"kind", "end"}});
  const int foe = battle.unit_at(1, "front", 1)->uid;
  const int left = battle.unit_at(1, "front", 0)->uid;
  // The test depends on this order: the pattern names the square of left first, although its unit
  // has the higher number.
  ASSERT_LT(foe, left);
  const Json pattern{{"kind", "unite"}, {"with", Json::array({"at:1:front:0", "at:1:front:1"})}};
  // The helpers resolve to left and foe, and are put in ascending order before they are compared
  // with the command's list.
  EXPECT_TRUE(Drill::_matches(battle, Json{{"kind", "unite"}, {"with", Json::array({foe, left})}}, pattern));
  // The command's own list is not sorted, so the same two helpers in descending order do not
  // match.
  EXPECT_FALSE(Drill::_matches(battle, Json{{"kind", "unite"}, {"with", Json::array({left, foe})}}, pattern));
  // One helper out of two is not enough; the lists must agree in full.
  EXPECT_FALSE(Drill::_matches(battle, Json{{"kind", "unite"}, {"with", Json::array({foe})}}, pattern));
}

TEST_F(DrillTest, ResolveTakesTheFirstMatchInListOrder) {
  Battle battle = started("skirmish");
  to_main(battle);
  BattleState st = battle.snapshot();
  st.active = 0;
  st.sides[0].command = 5;
  // Two soldiers with different numbers make the choice visible: a pattern that says just soldier
  // fits both 501 and 502.
  st.sides[0].hand = {CardInstance{501, "soldier", false}, CardInstance{502, "soldier", false},
                      CardInstance{503, "wine", false}};
  Battle what_if = over(st);
  // Many commands fit this pattern, one for each soldier and each square allowed. The first in the
  // list wins, which is card 501 on the front row at column 0.
  EXPECT_EQ(Drill::resolve(what_if, Json{{"kind", "play"}, {"card", "soldier"}}),
            Json::parse(R"({"kind":"play","card":501,"row":"front","col":0})"));
  // A further key narrows the choice but not the rule: still the first soldier, now on the first
  // square of the back row.
  EXPECT_EQ(Drill::resolve(what_if, Json{{"kind", "play"}, {"card", "soldier"}, {"row", "back"}}),
            Json::parse(R"({"kind":"play","card":501,"row":"back","col":0})"));
  // The pattern names no row, so the back row comes from the list of commands, where it is the
  // first place offered for hua.
  EXPECT_EQ(Drill::resolve(what_if, Json{{"kind", "deploy"}, {"hero", "hua"}}),
            Json::parse(R"({"kind":"deploy","hero":"hua","row":"back","col":0})"));
  EXPECT_EQ(Drill::resolve(what_if, Json{{"kind", "fate"}}),
            Json::parse(R"({"kind":"fate","unit":)" + std::to_string(what_if.leader_unit(0)->uid) + "}"));
  // No card called arrows is in the hand set above, so nothing can be resolved.
  EXPECT_TRUE(Drill::resolve(what_if, Json{{"kind", "play"}, {"card", "arrows"}}).empty());
}

TEST_F(DrillTest, PlayThroughAppliesStepsAndStopsAtOneThatMatchesNothing) {
  Battle battle;
  ASSERT_TRUE(battle.start("drill", party(), 16));
  // The script has seven steps, counted from 0. Step 0 has only words and leaves no entry, steps 1
  // to 4 are applied, step 5 fails and is reported, and step 6 is not reached.
  const std::vector<Json> run = Drill::play_through(battle, "drill");
  // The words-only step is skipped; "dai" is not in the party, so its step ends the run.
  ASSERT_EQ(run.size(), 5u);
  const int expected_steps[] = {1, 2, 3, 4, 5};
  for (size_t k = 0; k < run.size(); ++k) EXPECT_EQ(json::integer(run[k], "step"), expected_steps[k]);
  // Leaves out the last entry, which is the failed one. Writing k + 1 on the left avoids
  // subtracting from an unsigned size.
  for (size_t k = 0; k + 1 < run.size(); ++k) EXPECT_TRUE(json::boolean(run[k], "ok")) << k;
  EXPECT_FALSE(json::boolean(run.back(), "ok"));
  // The failed step still gets an entry, so the caller can see where the script stopped, but it
  // has no events because no command was applied.
  EXPECT_TRUE(json::arr(run.back(), "events").empty());
  EXPECT_EQ(json::str(json::arr(run[1], "events")[0], "e"), "deploy");
  EXPECT_NE(battle.hero_unit(0, "lin"), nullptr);
  EXPECT_NE(battle.hero_unit(1, "foe2"), nullptr);
  // One command for each of the four steps that went through; the failed step leaves none in the
  // record.
  EXPECT_EQ(battle.record().commands.size(), 4u);
  // Rolls forced for a command that rolled nothing wait for the next d20 of the battle.
  ASSERT_EQ(BattleTestAccess::dice(battle).queue().size(), 2u);
  EXPECT_EQ(BattleTestAccess::dice(battle).queue()[0], Json(12));
  // The pair waits as one entry, so a single d20 will use it up: 17 with advantage, 4 with
  // disadvantage, and also 4 when asked plainly.
  EXPECT_EQ(BattleTestAccess::dice(battle).queue()[1], Json::array({4, 17}));
}
