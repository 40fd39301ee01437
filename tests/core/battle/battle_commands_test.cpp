/*
 * Drives a Battle through its commands and checks what it offers in each phase, what it refuses
 * and with which text, and what it records. Most tests start a real battle, pass the opening with
 * to_main, then edit a snapshot and open a second engine over it, so an exact situation can be set
 * up without playing towards it. The edited copies also keep the cases apart, since a command
 * given to one engine leaves the others as they were. Side 0 is the player and side 1 the enemy.
 */
#include <algorithm>

#include "battle_fixture.h"

namespace {

// Keeps the order and the repeats of the list, because the tests check both positions and counts.
std::vector<std::string> option_kinds(const std::vector<Command>& options) {
  std::vector<std::string> out;
  for (const auto& o : options) out.push_back(json::str(o, "kind"));
  return out;
}

// The state of a started battle after the opening, on the player's turn, as a what-if base.
BattleState player_turn(Battle& battle) {
  BattleState st = battle.snapshot();
  // Phase, side and parley are set together: after the opening the enemy may hold the first turn,
  // and the tests need side 0 to be the one to act with no call left open.
  st.phase = "main";
  st.active = 0;
  st.parley.reset();
  return st;
}

}  // namespace

TEST_F(BattleFixture, TheMulliganPhaseOffersOneEmptyMulligan) {
  Battle battle = started("skirmish");
  EXPECT_EQ(battle.legal_commands(), (std::vector<Command>{Json::parse(R"({"kind":"mulligan","cards":[]})")}));
  EXPECT_EQ(battle.apply(Json{{"kind", "end"}}).error, "现在不能这样做");
  EXPECT_EQ(battle.apply(Json{{"kind", "pass"}}).error, "现在不能这样做");
  // This uid belongs to a real card of the battle, but one in the enemy's hand, so the check has
  // to look at the hand of the side that gives the command.
  EXPECT_EQ(battle.apply(Json{{"kind", "mulligan"}, {"cards", {battle.side(1).hand[0].uid}}}).error,
            "要换的牌不在手里");
  EXPECT_EQ(battle.apply(Json{{"kind", "mulligan"}, {"cards", "all"}}).error, "要换的牌不在手里");
  // Any subset of the player's hand is accepted, its uids also as whole reals.
  const auto& hand = battle.side(0).hand;
  // The first uid is sent as a real, such as 12.0, and still has to match the whole number held in
  // the hand.
  const ApplyResult result = must(battle, Json{{"kind", "mulligan"}, {"cards", {double(hand[0].uid), hand[2].uid}}});
  EXPECT_EQ(json::integer(result.events[2], "count"), 2);
  // A late mulligan has a text of its own, unlike the other commands that come in the wrong phase.
  EXPECT_EQ(battle.apply(Json{{"kind", "mulligan"}, {"cards", Json::array()}}).error, "现在不能换牌");
}

TEST_F(BattleFixture, ParleyCallsAndAnswers) {
  // skirmish holds a parley: both leaders can duel.
  Battle battle = started("skirmish");
  must(battle, Json{{"kind", "mulligan"}, {"cards", Json::array()}});
  ASSERT_EQ(battle.state().phase, "parley");
  EXPECT_EQ(option_kinds(battle.legal_commands()), (std::vector<std::string>{"challenge", "pass"}));

  // Passing twice opens the fight with the initiative winner's turn.
  Battle passing = battle;
  // `passing` and `asking` are both copies taken at the open parley, so the passes made here do
  // not use up the call that the challenge needs.
  const ApplyResult first = must(passing, Json{{"kind", "pass"}});
  EXPECT_EQ(kinds(first.events), std::vector<std::string>{"pass"});
  EXPECT_EQ(passing.state().active, 1);
  // The unknown key is tolerated here, whereas in the main phase an `end` with an extra key is
  // refused; see RefusalsChangeNothing.
  const ApplyResult second = must(passing, Json{{"kind", "pass"}, {"ignored", 1}});
  ASSERT_GE(second.events.size(), 2u);
  EXPECT_EQ(second.events[0], Json::parse(R"({"e":"pass","side":1})"));
  EXPECT_EQ(json::str(second.events[1], "e"), "turn_start");
  // Side 1 passed last, yet the turn goes to `first`, the side that won the initiative, and not
  // simply to the next side in line.
  EXPECT_EQ(json::integer(second.events[1], "side"), passing.state().first);
  EXPECT_EQ(passing.state().phase, "main");
  EXPECT_FALSE(passing.state().parley);

  // A challenge waits for an answer; then "pass" is no longer offered.
  Battle asking = battle;
  const ApplyResult call = must(asking, Json{{"kind", "challenge"}});
  EXPECT_EQ(json::str(call.events[0], "e"), "challenge");
  EXPECT_EQ(json::arr(call.events[0], "names"), Json::array({"宋江", "曾头"}));
  EXPECT_EQ(option_kinds(asking.legal_commands()), (std::vector<std::string>{"accept", "decline"}));
  EXPECT_EQ(asking.apply(Json{{"kind", "pass"}}).error, "现在不能这样做");
  // The side that was called on becomes the active one, so the accept or decline that follows is
  // given by side 1.
  EXPECT_EQ(asking.state().active, 1);

  // Accepting fights the duel at once; the fight opens after its morale steps.
  Battle accepting = asking;
  const ApplyResult fought = must(accepting, Json{{"kind", "accept"}});
  const auto fought_kinds = kinds(fought.events);
  ASSERT_GE(fought_kinds.size(), 3u);
  EXPECT_EQ(fought.events[0], Json::parse(R"({"e":"accept","side":1,"name":"曾头"})"));
  EXPECT_EQ(fought_kinds[1], "duel_start");
  const auto end_at = std::find(fought_kinds.begin(), fought_kinds.end(), "duel_end");
  const auto start_at = std::find(fought_kinds.begin(), fought_kinds.end(), "turn_start");
  // Both markers must be found before the loop below, which walks from one to the other and would
  // run off the list without them.
  ASSERT_NE(end_at, fought_kinds.end());
  ASSERT_NE(start_at, fought_kinds.end());
  for (auto it = end_at + 1; it != start_at; ++it) EXPECT_EQ(*it, "morale");
  EXPECT_EQ(accepting.state().phase, "main");
  EXPECT_FALSE(accepting.state().parley);
  EXPECT_EQ(accepting.state().duels.size(), 1u);

  // Declining costs the refuser one morale, down to -2 and no further.
  struct Case {
    int morale_before, morale_after;
    bool event;
  };
  // From 0 the refusal leads to -1 with one morale event. At -2 the value stays and no event is
  // sent, so an event always stands for a real change in these cases.
  for (const Case c : {Case{0, -1, true}, Case{-2, -2, false}}) {
    // The snapshot is taken after the challenge and before any answer, so each case declines the
    // same open call with only the morale changed.
    BattleState st = asking.snapshot();
    st.sides[1].morale = c.morale_before;
    Battle answering = over(st);
    const ApplyResult answer = must(answering, Json{{"kind", "decline"}});
    const auto names = kinds(answer.events);
    EXPECT_EQ(names[0], "decline");
    EXPECT_EQ(std::count(names.begin(), names.end(), "morale"), c.event ? 1 : 0) << c.morale_before;
    EXPECT_EQ(answering.side(1).morale, c.morale_after);
    EXPECT_EQ(answering.state().phase, "main");
  }
}

TEST_F(BattleFixture, MainPhaseListOrder) {
  Battle battle = started("skirmish", 3, Json::object(), Json{{"cards", {"banner"}}});
  to_main(battle);
  BattleState st = player_turn(battle);
  // Two points are the dividing line of this test: lu and the arrows both cost 3 and must be
  // missing from the list.
  st.sides[0].command = 2;
  st.sides[0].hand = {CardInstance{601, "arrows", false}, CardInstance{602, "banner", false},
                      CardInstance{603, "soldier", false}};
  Battle what_if = over(st);
  const auto options = what_if.legal_commands();
  const auto names = option_kinds(options);
  // Deployments (lu costs 3 and is left out), then playable cards, the fate call, the end.
  auto first_of = [&](const std::string& kind) { return std::find(names.begin(), names.end(), kind) - names.begin(); };
  // Nine squares in all: lin may take either row of three, hua only the back one. Since lu is too
  // dear, it adds none.
  EXPECT_EQ(std::count(names.begin(), names.end(), "deploy"), 6 + 3);  // lin six squares, hua the back row
  for (const auto& o : options) {
    if (json::str(o, "kind") == "deploy") {
      EXPECT_NE(json::str(o, "hero"), "lu");
    }
  }
  EXPECT_LT(first_of("deploy"), first_of("play"));
  EXPECT_LT(first_of("play"), first_of("fate"));
  EXPECT_EQ(names.back(), "end");
  // The first play is the banner, as the arrows before it in the hand cannot be paid. It needs no
  // square or target, so the command carries only the card's uid.
  EXPECT_EQ(options[static_cast<size_t>(first_of("play"))], Json::parse(R"({"kind":"play","card":602})"));
  for (const auto& o : options) EXPECT_NE(json::integer(o, "card"), 601) << "arrows cost 3";
  // The seated leader can act, so it may order the retreat, listed just before the end.
  EXPECT_EQ(names[names.size() - 2], "retreat");

  // A stalled side may only end its turn.
  st.sides[0].stalled = true;
  // The state is the same as above except for the stall, so deployments, cards, the fate call and
  // the retreat are all taken away by that one flag.
  EXPECT_EQ(over(st).legal_commands(), (std::vector<Command>{Json::parse(R"({"kind":"end"})")}));
}

TEST_F(BattleFixture, CardsBlockedWithTheirReason) {
  Battle battle = started("skirmish");
  to_main(battle);
  BattleState st = player_turn(battle);
  // One point makes the shortage exact: the arrows cost 3, so the text has to say 2 short.
  st.sides[0].command = 1;
  Battle base = over(st);
  struct Case {
    const char* why;
    std::string card;
    // Edits a fresh copy of the base state, so no case sees the changes of another.
    std::function<void(BattleState&)> change;
    std::string reason;
    std::string english;     // as the screens show it in English
    bool formatted = false;  // a text with placeholders is formatted in the current language
  };
  // The card's name has no English entry, so the formatted text keeps it as written.
  const std::string MEND_ONCE = "「救治」一阵只能用一次";
  const std::string MEND_ONCE_EN = "\"救治\" can be used only once a battle";
  const Case cases[] = {
      {"a treasure", "jade", [](BattleState&) {}, "宝物在出阵时携带，开战即生效",
       "Treasures are carried into battle and work from the start"},
      {"too dear", "arrows", [](BattleState&) {}, "令不够，还差 2", "Not enough command, 2 short", true},
      {"two ambushes laid", "trap",
       [](BattleState& s) {
         s.sides[0].ambush = {CardInstance{700, "trap"}, CardInstance{701, "trap"}};
       },
       "埋伏最多 2 张", "At most 2 ambushes", true},
      {"one ambush laid", "trap",
       [](BattleState& s) {
         // One ambush below the limit of 2 still leaves room, and an empty reason means that the
         // card can be played.
         s.sides[0].ambush = {CardInstance{700, "trap"}};
       },
       "", ""},
      {"the mend used", "mend",
       [](BattleState& s) {
         // Someone is wounded here, so the lack of a patient cannot be the cause and only the
         // once-a-battle rule is left to refuse the card.
         s.sides[0].mend_used = true;
         s.sides[0].wounded = {"lin"};
       },
       MEND_ONCE, MEND_ONCE_EN, true},
      {"nobody wounded", "mend", [](BattleState&) {}, "没有负伤下场的好汉", "No wounded hero has left the field"},
      {"a wounded hero", "mend", [](BattleState& s) { s.sides[0].wounded = {"lin"}; }, "", ""},
      {"nobody can act", "rally",
       [](BattleState& s) {
         for (auto& [uid, unit] : s.units) unit.acted = true;
       },
       "没有还能行动的友军", "No ally can still act"},
      {"nobody has acted", "again", [](BattleState&) {}, "还没有友军行动过", "No ally has acted yet"},
      {"no enemy in reach", "arrows",
       [](BattleState& s) {
         // Enough for the arrows, because the cost is reported before the missing target; with the
         // base value of 1 the answer would be the shortage again.
         s.sides[0].command = 3;
         // The enemy is removed from both places that hold it: the squares, where 0 means empty,
         // and the unit records.
         for (auto& row : s.sides[1].board) row = {0, 0, 0};
         std::erase_if(s.units, [](const auto& entry) { return entry.second.side == 1; });
       },
       "没有合适的目标", "No suitable target"},
      {"a full field", "soldier",
       [](BattleState& s) {
         // Only the squares are filled; these uids have no unit records. A square counts as taken
         // by its uid alone.
         s.sides[0].board[0] = {901, 902, 903};
         s.sides[0].board[1] = {904, 905, 906};
       },
       "阵上没有空位", "No free square on the field"},
      {"a free square", "soldier", [](BattleState&) {}, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    BattleState changed = base.snapshot();
    c.change(changed);
    Battle what_if = over(changed);
    // Card 800 is not in the hand. The reason follows from the card's id and the state of the
    // side, not from holding the card.
    EXPECT_EQ(what_if.play_block_reason(0, CardInstance{800, c.card}), c.reason);
  }
  // In English the plain reasons stay Chinese, to be worded when shown.
  english();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    BattleState changed = base.snapshot();
    c.change(changed);
    Battle what_if = over(changed);
    const std::string reason = what_if.play_block_reason(0, CardInstance{800, c.card});
    // The engine returns formatted reasons already in English, because their numbers and names are
    // filled in at that moment. Passing such a text through display again must leave it as it is,
    // which the next check covers.
    EXPECT_EQ(reason, c.formatted ? c.english : c.reason);
    EXPECT_EQ(GameText::display(reason), c.english);
  }
}

TEST_F(BattleFixture, RefusalsAreChineseInEitherLanguage) {
  english();
  Battle battle = started("skirmish");
  struct Case {
    Json command;
    const char* error;
    const char* english;
  };
  const Case opening[] = {
      {Json{{"kind", "end"}}, "现在不能这样做", "That cannot be done now"},
      {Json{{"kind", "mulligan"}, {"cards", "all"}}, "要换的牌不在手里", "Those cards are not in the hand"},
  };
  for (const auto& c : opening) {
    SCOPED_TRACE(json::dump(c.command));
    // The error itself stays Chinese even with English switched on, and display turns it into
    // English. Code that compares error texts can therefore rely on one wording.
    const ApplyResult result = battle.apply(c.command);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(GameText::display(result.error), c.english);
  }
  to_main(battle);
  const ApplyResult late = battle.apply(Json{{"kind", "mulligan"}, {"cards", Json::array()}});
  EXPECT_EQ(late.error, "现在不能换牌");
  EXPECT_EQ(GameText::display(late.error), "Cards cannot be changed now");
  BattleState done = battle.snapshot();
  // Ending the battle by hand in the snapshot avoids having to play one to its end.
  done.phase = "over";
  const ApplyResult finished = over(done).apply(Json{{"kind", "end"}});
  EXPECT_EQ(finished.error, "对局已经结束");
  EXPECT_EQ(GameText::display(finished.error), "The battle is over");
}

TEST_F(BattleFixture, UnitsThatCannotActListNothing) {
  Battle battle = started("ordered");
  to_main(battle);
  BattleState st = player_turn(battle);
  // Enough points to deploy lin and still afford the duel, which costs 1, so the later lists are
  // not cut short by money.
  st.sides[0].command = 8;
  Battle placed = over(st);
  must(placed, Json{{"kind", "deploy"}, {"hero", "lin"}, {"row", "front"}, {"col", 0}});
  BattleState ready = placed.snapshot();
  const int lin = placed.hero_unit(0, "lin")->uid;
  // A unit just deployed is fresh and could not act this turn. Clearing the flag gives a unit that
  // is free to act, the base for each case below.
  ready.units.at(lin).fresh = false;

  // Opens a new engine over the given state and keeps only the commands that name lin's unit,
  // leaving out cards, deployments and the end of the turn.
  auto options_of = [lin](const BattleState& s) {
    Battle b = over(s);
    std::vector<Command> out;
    for (const auto& o : b.legal_commands()) {
      if (json::integer(o, "unit") == lin) out.push_back(o);
    }
    return out;
  };
  const auto free_options = option_kinds(options_of(ready));
  EXPECT_EQ(std::count(free_options.begin(), free_options.end(), "duel"), 1) << "the enemy's hero";
  EXPECT_GT(std::count(free_options.begin(), free_options.end(), "move"), 0);
  EXPECT_EQ(std::count(free_options.begin(), free_options.end(), "guard"), 0) << "nobody beside it";

  struct Case {
    const char* why;
    std::function<void(UnitRecord&)> change;
  };
  const Case cases[] = {
      {"fresh", [](UnitRecord& u) { u.fresh = true; }},
      {"acted", [](UnitRecord& u) { u.acted = true; }},
      {"broken", [](UnitRecord& u) { u.broken = 1; }},
      {"asleep", [](UnitRecord& u) { u.status["asleep"] = 1; }},
      {"frozen", [](UnitRecord& u) { u.status["frozen"] = 2; }},
      {"paralyzed: attacks only", [](UnitRecord& u) { u.status["paralyzed"] = 1; }},
  };
  for (const auto& c : cases) {
    BattleState changed = ready;
    c.change(changed.units.at(lin));
    // An empty list passes too. The loop rules out moves, guards and duels, while the paralyzed
    // unit may still show attacks.
    for (const auto& o : options_of(changed)) EXPECT_EQ(json::str(o, "kind"), "attack") << c.why;
  }

  // With no command points left a hero lists no duel, and the duel shows at its cost.
  BattleState broke = ready;
  broke.sides[0].command = 0;
  const auto poor = option_kinds(options_of(broke));
  EXPECT_EQ(std::count(poor.begin(), poor.end(), "duel"), 0);
  Battle poor_battle = over(broke);
  // The duel left the list because of its price alone, so it is reported here with that price
  // instead of vanishing without a trace.
  EXPECT_EQ(poor_battle.unfunded_action_costs(*poor_battle.find_unit(lin)), (std::map<std::string, int>{{"duel", 1}}));
  const auto unfunded = poor_battle.unfunded_unit_options(*poor_battle.find_unit(lin));
  ASSERT_EQ(unfunded.size(), 1u);
  EXPECT_EQ(json::str(unfunded[0], "kind"), "duel");
  EXPECT_EQ(json::integer(unfunded[0], "cost"), 1);
  // With points to spend nothing is unfunded. The unit pointer comes from a temporary engine,
  // which lives until the end of this whole expression and so outlasts the call.
  EXPECT_TRUE(over(ready).unfunded_unit_options(*over(ready).find_unit(lin)).empty());
}

TEST_F(BattleFixture, CommandKeysIgnoreKeyOrderButNotNumberKinds) {
  const Json a = Json::parse(R"({"kind":"attack","target":9,"unit":4})");
  const Json b = Json::parse(R"({"unit":4,"kind":"attack","target":9})");
  const Json real = Json::parse(R"({"unit":4.0,"kind":"attack","target":9})");
  EXPECT_EQ(Battle::command_key(a), Battle::command_key(b));
  // 4 and 4.0 give different keys, so a command read with real numbers has to go through
  // whole_numbers before its key can match.
  EXPECT_NE(Battle::command_key(a), Battle::command_key(real));
  EXPECT_EQ(Battle::command_key(a), Battle::command_key(Battle::whole_numbers(real)));
  // Key order inside an object does not count, but the order of a list does: [3,5] and [5,3] stay
  // two commands.
  EXPECT_NE(Battle::command_key(Json::parse(R"({"kind":"unite","with":[3,5]})")),
            Battle::command_key(Json::parse(R"({"kind":"unite","with":[5,3]})")));
  // Works at any depth: 1.0 becomes 1 and the nested -3.0 becomes -3. The fraction 2.5 and the
  // text "4.0" keep their form.
  EXPECT_EQ(Battle::whole_numbers(Json::parse(R"({"a":[1.0,2.5,{"b":-3.0}],"c":"4.0","d":1e17})")),
            Json::parse(R"({"a":[1,2.5,{"b":-3}],"c":"4.0","d":1e17})"));
}

TEST_F(BattleFixture, RefusalsChangeNothing) {
  Battle battle = started("skirmish");
  to_main(battle);
  Rng rng(2);
  play_randomly(battle, rng, 6);
  ASSERT_EQ(battle.state().phase, "main");
  // Random play may have emptied the hand. The 0 then keeps the command well formed, and it is
  // refused either way.
  const Json hand_card = battle.side(battle.state().active).hand.empty()
                             ? Json(0)
                             : Json(battle.side(battle.state().active).hand.front().uid);
  // The list mixes commands of the wrong phase, unknown names and rows, keys that do not belong,
  // an unknown kind, and values that are no object at all. Each has to be refused with a text and
  // without an exception.
  const Json refused[] = {
      Json::parse(R"({"kind":"mulligan","cards":[]})"),
      Json::parse(R"({"kind":"challenge"})"),
      Json::parse(R"({"kind":"deploy","hero":"nobody","row":"front","col":0})"),
      Json::parse(R"({"kind":"deploy","hero":"lin","row":"camp","col":1})"),
      Json{{"kind", "play"}, {"card", hand_card}, {"row", "nowhere"}},
      Json::parse(R"({"kind":"end","extra":true})"),
      Json::parse(R"({"kind":"end","unit":1.0})"),
      Json::parse(R"({"kind":"attack","unit":1,"target":2})"),
      Json::parse(R"({"kind":"fly"})"),
      Json::parse(R"({})"),
      Json::parse(R"([1,2])"),
      Json::parse(R"("end")"),
      Json(nullptr),
  };
  for (const auto& command : refused) {
    SCOPED_TRACE(json::dump(command));
    // A copy by value, taken before the command, so a change made by the refusal cannot show up on
    // both sides of the comparison.
    const BattleState before = battle.state();
    const auto record_size = battle.record().commands.size();
    const ApplyResult result = battle.apply(command);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    EXPECT_TRUE(result.events.empty());
    EXPECT_TRUE(battle.events().empty());
    EXPECT_EQ(battle.state(), before);
    // Also compares the live dice with the stored state: a refusal that had used up a roll would
    // shift all later ones and break the replay of the record.
    EXPECT_EQ(BattleTestAccess::dice(battle).state(), before.rng);
    EXPECT_EQ(battle.record().commands.size(), record_size);
  }
  // Once over, every command is refused as such.
  BattleState done = battle.snapshot();
  done.phase = "over";
  Battle finished = over(done);
  EXPECT_TRUE(finished.legal_commands().empty());
  EXPECT_EQ(finished.apply(Json{{"kind", "end"}}).error, "对局已经结束");
}

TEST_F(BattleFixture, AcceptedCommandsAreRecordedWithTheirMoment) {
  Battle battle = started("ordered");
  must(battle, Json{{"kind", "mulligan"}, {"cards", Json::array()}});
  must(battle, Json{{"kind", "end"}});
  must(battle, Json{{"kind", "end"}});
  ASSERT_EQ(battle.record().commands.size(), 3u);
  // Each entry of `at` belongs to the command with the same index and holds the moment before it
  // ran. The first `end` is noted under side 0 and the second under side 1, though each hands the
  // turn over.
  EXPECT_EQ(battle.record().at[0], Json::parse(R"([0,0,"mulligan"])"));
  EXPECT_EQ(battle.record().at[1], Json::parse(R"([1,0,"main"])"));
  EXPECT_EQ(battle.record().at[2], Json::parse(R"([2,1,"main"])"));
  // A restored engine does not record.
  Battle restored = over(battle.snapshot());
  must(restored, Json{{"kind", "end"}});
  EXPECT_TRUE(restored.record().commands.empty());
}
