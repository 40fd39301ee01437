/*
 * Checks the strike of the seven stars, the ways a star is lit or named as wanted, and the card
 * draw that leans to wanted stars. Most tests write stars, decks or hit points into the state with
 * edit, act once through must or play, and read events and state. The draw tests take one
 * snapshot, give copies of it different generator states and end a turn in each, so runs differ by
 * the generator alone. Patches to the data come before the battle that is to use them. RowStrike,
 * at the end, repeats the strike on the combat fixture, one row at a time.
 */
#include <map>
#include <set>

#include "combat_fixture.h"
#include "effects_fixture.h"
#include "platform/base/rng.h"

namespace {

using Stars = EffectsFixture;

// Writes the stars straight into the state, so no star events arise and seven_used stays as it
// was. A strike tested after this shows its own events only.
void light_all(Battle& battle, int side) {
  EffectsFixture::edit(battle, [&](BattleState& st) {
    for (const auto& kind : Content::elements().order) st.sides[static_cast<size_t>(side)].kinds[kind] = true;
  });
}

// The enemy deck as nine cards, the wanted one (if any) at `wanted_at` from the bottom.
void enemy_deck(Battle& battle, bool with_wanted, int wanted_at = 0) {
  // The back of the vector is the top of the deck, so a wanted_at of 8 puts the card on top and 4
  // puts it in the middle.
  EffectsFixture::edit(battle, [&](BattleState& st) {
    auto& deck = st.sides[1].deck;
    deck.clear();
    for (int k = 0; k < 9; ++k) {
      deck.push_back(CardInstance{++st.uid, with_wanted && k == wanted_at ? "wood_troop" : "grunt", false});
    }
  });
}

}  // namespace

TEST_F(Stars, AWholeSideStrikeGivesEachEnemyOneBlowOfEveryKindLeaderFirst) {
  Battle battle = main_phase();
  const int song = uid_at(battle, 0, "camp", 1);
  const int zeng = uid_at(battle, 1, "camp", 1);
  const int foe = uid_at(battle, 1, "front", 1);
  EXPECT_FALSE(battle.seven_ready(0));
  light_all(battle, 0);
  ASSERT_TRUE(battle.seven_ready(0));
  const Json command{{"kind", "seven"}, {"unit", song}};
  ASSERT_TRUE(offered(battle, command));
  // An empty command names no row, which here means the whole side: the leader and the three units
  // on the field.
  const std::vector<int> targets = BattleTestAccess::seven_targets(battle, 0, Json::object());
  ASSERT_EQ(targets.size(), 4u);
  EXPECT_EQ(targets.front(), zeng);

  const ApplyResult result = must(battle, command);
  ASSERT_FALSE(result.events.empty());
  // The announcement comes before the damage and already carries the full target list.
  EXPECT_EQ(json::str(result.events[0], "e"), "seven");
  EXPECT_EQ(json::integer(result.events[0], "unit"), song);
  EXPECT_EQ(result.events[0]["targets"].size(), 4u);
  const auto damage = only(result.events, "damage");
  ASSERT_EQ(damage.size(), 4u);
  EXPECT_EQ(json::integer(damage[0], "unit"), zeng);
  for (const auto& d : damage) {
    EXPECT_EQ(json::integer(d, "amount"), 7) << "seven rolls of 1d1";
    EXPECT_EQ(json::str(d, "why"), "seven");
  }
  // 7 is taken from 30 for the leader and from 20 for the foe, leaving 23 and 13.
  EXPECT_EQ(battle.find_unit(zeng)->hp, 23);
  EXPECT_EQ(battle.find_unit(foe)->hp, 13);
  EXPECT_EQ(only(result.events, "defeat").size(), 2u) << "both troops fall";
  EXPECT_TRUE(battle.side(0).seven_used);
  EXPECT_EQ(battle.state().phase, "main") << "the enemy leader stands and no objective is named";
  // Striking costs the leader its movement as well as the side's one strike.
  EXPECT_TRUE(battle.find_unit(song)->movement_locked);
  EXPECT_FALSE(battle.seven_ready(0));
  EXPECT_FALSE(offered(battle, command));
  EXPECT_TRUE(BattleTestAccess::fate_stars(battle, 0).empty()) << "after the strike a fate call names no star";
}

TEST_F(Stars, AWholeSideStrikeThatFellsTheLeaderEndsTheBattleAfterEveryTarget) {
  Battle battle = main_phase();
  const int song = uid_at(battle, 0, "camp", 1);
  const int zeng = uid_at(battle, 1, "camp", 1);
  // 5 is below the 7 the strike deals, and the leader is first on the target list, so the battle
  // is decided by the first blow.
  edit(battle, [&](BattleState& st) { st.units.at(zeng).hp = 5; });
  light_all(battle, 0);
  const ApplyResult result = must(battle, Json{{"kind", "seven"}, {"unit", song}});
  EXPECT_EQ(only(result.events, "damage").size(), 4u) << "the leader falls first, the rest are still struck";
  EXPECT_EQ(json::integer(only(result.events, "defeat").at(0), "unit"), zeng);
  EXPECT_EQ(battle.state().phase, "over");
  EXPECT_EQ(battle.state().reason, "leader");
  // The over event waits until the remaining targets have been struck, so it closes the list
  // instead of following the leader's defeat.
  EXPECT_EQ(json::str(result.events.back(), "e"), "over");
}

TEST_F(Stars, AWholeSideStrikeWinsOnTheObjectiveOnlyWhenItFellsIt) {
  struct Case {
    const char* what;
    const char* objective;
    bool falls;          // the strike deals 7
    const char* reason;  // "" while the battle goes on
  };
  const Case cases[] = {
      {"the objective on the board falls", "foe", true, "target_defeated"},
      {"the objective waits in the reserve", "foe2", true, ""},
      {"the objective struck but standing", "foe", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Battle battle = main_phase();
    const int song = uid_at(battle, 0, "camp", 1);
    const int foe = uid_at(battle, 1, "front", 1);
    edit(battle, [&](BattleState& st) {
      // The objective is a unit id. In the second case foe still falls, but foe2 is the one named,
      // so the battle goes on.
      st.win_on_defeat = c.objective;
      // Against a strike of 7, 5 hit points fall and 20 leave the unit standing with 13.
      st.units.at(foe).hp = c.falls ? 5 : 20;
    });
    light_all(battle, 0);
    must(battle, Json{{"kind", "seven"}, {"unit", song}});
    EXPECT_EQ(battle.find_unit(foe) == nullptr, c.falls);
    // *c.reason reads the first character of the text; for "" that is the terminating zero, which
    // counts as false and so expects "main".
    EXPECT_EQ(battle.state().phase, *c.reason ? "over" : "main");
    EXPECT_EQ(battle.state().reason, c.reason);
  }
}

TEST_F(Stars, TheStrikesTargetsByRowAndThroughTheGrace) {
  // Patched before main_phase, so that the battle is built on the changed rule. One round is two
  // turns, one for either side: turn 2 is still grace and turn 3 is past it.
  patch_data({{"formation.json", {{"camp_rules", {{"grace_rounds", 1}}}}}});  // camps shut to turn 2
  Battle battle = main_phase();
  const int grunt = uid_at(battle, 1, "front", 0);
  const int foe = uid_at(battle, 1, "front", 1);
  const int behind = uid_at(battle, 1, "back", 1);
  const int zeng = uid_at(battle, 1, "camp", 1);
  struct Case {
    const char* what;
    int turn;
    Json command;
    std::vector<int> targets;
  };
  // During the grace the leader is left out and the rest are still struck. An unknown row gives no
  // targets at all and does not fall back to the whole side.
  const Case cases[] = {
      {"the front row", 2, Json{{"row", "front"}}, {grunt, foe}},
      {"the back row", 2, Json{{"row", "back"}}, {behind}},
      {"no such row", 2, Json{{"row", "flank"}}, {}},
      {"the whole side on the last turn of grace", 2, Json::object(), {grunt, foe, behind}},
      {"the whole side after it, its leader first", 3, Json::object(), {zeng, grunt, foe, behind}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the turn is changed and the targets are merely asked for, not struck, so one battle
    // serves all the rows.
    edit(battle, [&](BattleState& st) { st.turn = c.turn; });
    EXPECT_EQ(BattleTestAccess::seven_targets(battle, 0, c.command), c.targets);
  }
}

TEST_F(Stars, TheCoveringGuardTakesTheLeadersBlowAndItsOwn) {
  Battle battle = main_phase("guarded");
  const int song = uid_at(battle, 0, "camp", 1);
  const int zeng = uid_at(battle, 1, "camp", 1);
  light_all(battle, 0);
  const ApplyResult result = must(battle, Json{{"kind", "seven"}, {"unit", song}});
  // A single redirect: the blow meant for the leader is moved, while the guard's own blow was
  // aimed at it from the start.
  const auto redirect = only(result.events, "guard_redirect");
  ASSERT_EQ(redirect.size(), 1u);
  EXPECT_EQ(json::integer(redirect[0], "from"), zeng);
  const int guard = json::integer(redirect[0], "to");
  EXPECT_EQ(battle.find_unit(zeng)->hp, 30);
  int blows = 0;
  for (const auto& d : only(result.events, "damage")) blows += json::integer(d, "unit") == guard ? 1 : 0;
  EXPECT_EQ(blows, 2);
  // Two blows of 7 make 14, so the guard keeps 6 of its 20, and the leader keeps all 30.
  EXPECT_EQ(battle.find_unit(guard)->hp, 20 - 14);
}

TEST_F(Stars, NoStrikeWithoutALeaderOnTheBoard) {
  Battle battle = main_phase();
  light_all(battle, 0);
  ASSERT_TRUE(battle.seven_ready(0));
  edit(battle, [](BattleState& st) {
    // The unit is erased before its place is zeroed, because at reads the uid from that place; the
    // other way round the uid would be lost. board[2][1] is the same place as camp, column 1.
    st.units.erase(st.sides[0].at("camp", 1));
    st.sides[0].board[2][1] = 0;
  });
  EXPECT_FALSE(battle.seven_ready(0));
}

TEST_F(Stars, AFateCallNamesNoStarAfterTheStrikeOrWhenTheRuleGivesNone) {
  Battle battle = main_phase();
  // Stars can be named at the outset, so the empty lists further down come from the two changes
  // and not from the setup.
  ASSERT_FALSE(BattleTestAccess::fate_stars(battle, 0).empty());
  edit(battle, [](BattleState& st) { st.sides[0].seven_used = true; });
  EXPECT_TRUE(BattleTestAccess::fate_stars(battle, 0).empty()) << "seven stars dark, but the strike is spent";

  patch_data({{"formation.json", {{"fate_call", {{"star", 0}}}}}});
  // A new battle is made after the patch, and its strike is unspent, so the rule alone accounts
  // for the empty list.
  Battle starless = main_phase();
  EXPECT_TRUE(BattleTestAccess::fate_stars(starless, 0).empty());
}

TEST_F(Stars, OnlyAKindOfTheElementOrderLights) {
  Battle battle = main_phase();
  const int lin = uid_at(battle, 0, "front", 0);
  const ApplyResult result = play(battle, give(battle, 0, "mist"), Json{{"target", lin}});
  const auto stars = only(result.events, "star");
  ASSERT_EQ(stars.size(), 1u) << "the unknown kind lights nothing";
  EXPECT_EQ(json::str(stars[0], "kind"), "water");
}

TEST_F(Stars, AStarWrittenDarkIsNotLit) {
  Battle battle = main_phase();
  // The map's value decides, not the presence of the key: fire is in the map but dark.
  edit(battle, [](BattleState& st) { st.sides[0].kinds = {{"fire", false}, {"water", true}}; });
  EXPECT_EQ(battle.kinds_lit(0), (std::vector<std::string>{"water"}));
}

TEST_F(Stars, ASideWithoutARuleNeverLights) {
  Battle battle = main_phase();
  // The star rule goes by the leader's id, so changing the id is enough to leave the side without
  // one. Its cards still play as before.
  edit(battle, [](BattleState& st) { st.sides[0].leader.id = "sage"; });
  const ApplyResult result = play(battle, give(battle, 0, "fire_row"), Json{{"row", "front"}});
  EXPECT_TRUE(only(result.events, "star").empty());
  EXPECT_TRUE(battle.kinds_lit(0).empty());
  EXPECT_TRUE(BattleTestAccess::wanted_stars(battle, 0).empty());
  EXPECT_TRUE(BattleTestAccess::fate_stars(battle, 0).empty());
}

TEST_F(Stars, AFateCallNamingAStarLightsItAtOnceAndIsOfferedNoMore) {
  Battle battle = main_phase();
  const int song = uid_at(battle, 0, "camp", 1);
  // One entry for each dark star; nothing has been lit yet.
  ASSERT_EQ(BattleTestAccess::fate_stars(battle, 0).size(), 7u);
  const ApplyResult result = must(battle, Json{{"kind", "fate"}, {"unit", song}, {"star", "wood"}});
  // The list is compared whole: the call first, then the star it names, and nothing else.
  EXPECT_EQ(kinds(result.events), (std::vector<std::string>{"fate_call", "star"}));
  EXPECT_EQ(json::str(result.events[1], "kind"), "wood");
  EXPECT_TRUE(battle.side(0).fated);
  EXPECT_EQ(battle.side(0).fate_calls, 0);
  // No star is given in this command, so the refusal is not just about wood being lit already: the
  // side's one call is gone.
  EXPECT_FALSE(offered(battle, Json{{"kind", "fate"}, {"unit", song}}));
  // The call covers a unit of the calling side and leaves an enemy unit untouched.
  EXPECT_TRUE(BattleTestAccess::fated(battle, *battle.find_unit(uid_at(battle, 0, "front", 0))));
  EXPECT_FALSE(BattleTestAccess::fated(battle, *battle.find_unit(uid_at(battle, 1, "front", 1))));
}

TEST_F(Stars, TheSourcesOfADarkStarSayWhereTheyLie) {
  Battle battle = main_phase();
  const auto sources = battle.star_sources(0);
  // All the kinds have a key while they are dark, even those with no source; the loops at the end
  // rely on finding an empty list there.
  ASSERT_EQ(sources.size(), 7u);
  // The seated leader has no blow of its own; its guards answer with metal.
  bool answer = false;
  for (const auto& s : sources.at("metal")) {
    EXPECT_NE(s.who, "宋江") << s.what;
    // The flag gathers over the loop, because the answer may stand anywhere among the metal
    // sources.
    answer = answer || s.what == "answer";
  }
  EXPECT_TRUE(answer);
  // Each fielded hero's blow is a source of its own.
  std::set<std::string> blows;
  // A set of names drops repeats and ignores order, so the check is about which heroes appear,
  // whatever the order of the sources.
  for (const auto& s : sources.at("metal"))
    if (s.what == "blow" && s.where == "board") blows.insert(s.who);
  EXPECT_EQ(blows, (std::set<std::string>{"林冲", "花荣"}));
  // The once-only order names fire.
  bool order = false;
  for (const auto& s : sources.at("fire"))
    order = order || (s.what == "order" && s.name == "死战" && s.where == "board");
  EXPECT_TRUE(order);
  const StarsAhead ahead = battle.stars_ahead(0);
  // can and cannot split the seven kinds by whether a source exists, so their sizes add up to 7
  // and the two loops test the split from both sides.
  EXPECT_EQ(ahead.can.size() + ahead.cannot.size(), 7u);
  ASSERT_FALSE(ahead.can.empty());
  ASSERT_FALSE(ahead.cannot.empty());
  for (const auto& kind : ahead.can) EXPECT_FALSE(sources.at(kind).empty()) << kind;
  for (const auto& kind : ahead.cannot) EXPECT_TRUE(sources.at(kind).empty()) << kind;
}

TEST_F(Stars, AReserveHerosOrdersAreSourcesBesideItsSkill) {
  Battle battle = main_phase("parley");  // the whole party waits in the reserve
  // Confirms that the hero is in the reserve, without which the "seat" source looked for further
  // down would prove nothing.
  ASSERT_NE(std::find(battle.side(0).reserve.begin(), battle.side(0).reserve.end(), "hua"),
            battle.side(0).reserve.end());
  const auto sources = battle.star_sources(0);
  bool order = false;
  for (const auto& s : sources.at("earth"))
    order = order || (s.what == "skill" && s.name == "坚壁" && s.who == "花荣" && s.where == "seat");
  EXPECT_TRUE(order);
}

TEST_F(Stars, KindsNamedReadTheRecordWithoutRunningIt) {
  // Read in order for the owner kind earth: the record's own fire; earth for the damage that names
  // no element; wood from the heal; water from the status and the mark under its else. The second
  // fire is not repeated, thunder under boost is not counted, and "nowhere" is no known kind.
  const Json record = json::parse(R"({"element": "fire", "ops": [
      {"op": "damage"}, {"op": "heal", "element": "wood"},
      {"op": "status", "name": "bound", "else": [{"op": "mark", "name": "soaked"}]},
      {"op": "damage", "element": "fire", "boost": {"element": "thunder"}}, {"op": "cure", "element": "nowhere"}],
      "boost_ops": [{"op": "damage", "element": "wind"}]})")
                          .value();
  struct Case {
    std::string owner_kind;
    bool boosted;
    std::vector<std::string> kinds;
  };
  // An empty owner kind falls back to metal for the damage without an element. boosted adds the
  // kinds of boost_ops, here wind, after the others.
  const Case cases[] = {
      {"earth", false, {"fire", "earth", "wood", "water"}},
      {"", false, {"fire", "metal", "wood", "water"}},
      {"earth", true, {"fire", "earth", "wood", "water", "wind"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.owner_kind + (c.boosted ? " boosted" : ""));
    EXPECT_EQ(Battle::kinds_named(record, c.owner_kind, c.boosted), c.kinds);
  }
}

TEST_F(Stars, ACardsKindsNameItsOwnElementOnce) {
  const Battle battle = main_phase();
  struct Case {
    const char* card;
    std::vector<std::string> kinds;
  };
  // The lists are compared whole, so a kind named both by the card and by its blow must still
  // appear once.
  const Case cases[] = {
      {"tiger", {"thunder"}},    // the card's own element, and nothing else to read
      {"wood_troop", {"wood"}},  // the element of its blow
      {"grunt", {"metal"}},      // a troop: the kind of its unit's blow
      {"mist", {"water"}},       // a cure of no known kind names none
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.card);
    EXPECT_EQ(BattleTestAccess::card_kinds(battle, 0, c.card), c.kinds);
  }
}

TEST_F(Stars, TheDrawLeansToAWantedCardByItsWeight) {
  Battle battle = main_phase("open");
  // The wanted card lies in the middle, where a plain draw from the top would not find it, so
  // drawing it shows the lean.
  enemy_deck(battle, true, 4);
  const std::vector<std::string> wanted = BattleTestAccess::wanted_stars(battle, 1);
  ASSERT_FALSE(wanted.empty());
  EXPECT_EQ(std::find(wanted.begin(), wanted.end(), "metal"), wanted.end()) << "the board gives metal";
  EXPECT_NE(std::find(wanted.begin(), wanted.end(), "wood"), wanted.end());

  const BattleState base = battle.snapshot();
  // The share has a standard error of about 0.01 over 2000 trials, so the tolerance of 0.03 is
  // about three of them. The generator states are fixed, so the count is the same in each run of
  // the test.
  const int trials = 2000;
  int drawn = 0;
  for (int k = 0; k < trials; ++k) {
    BattleState state = base;
    // k + 1 keeps the first state from being 0, and the multiplication spreads neighbouring trials
    // over very different states. It is set on the copy, so base serves all the trials.
    state.rng = 0x9e3779b97f4a7c15ULL * static_cast<uint64_t>(k + 1);
    Battle run = over(state);
    // The player ends its turn, the enemy's begins, and with it comes the one draw that is
    // examined.
    const ApplyResult result = must(run, Json{{"kind", "end"}});
    const auto draws = only(result.events, "draw");
    ASSERT_EQ(draws.size(), 1u);
    drawn += json::str(draws[0], "card") == "wood_troop" ? 1 : 0;
  }
  // Weight 3 among eight of weight 1: 3 / 11.
  EXPECT_NEAR(static_cast<double>(drawn) / trials, 3.0 / 11.0, 0.03);
}

TEST_F(Stars, TheWeightedDrawWalksFromTheTopByEachCardsWeight) {
  Battle battle = main_phase("open");
  enemy_deck(battle, true, 4);
  const BattleState base = battle.snapshot();
  // Kept to turn an index into a uid: eight of the nine cards are grunts and could not be told
  // apart by id.
  const std::vector<CardInstance> deck = base.sides[1].deck;
  // From the top (index 8) down: four grunts of weight 1, the wanted card of weight 3 at
  // index 4, four more grunts; the running sums 1, 2, 3, 4, 7, 8, 9, 10, 11.
  const double upto[] = {1, 2, 3, 4, 7, 8, 9, 10, 11};
  std::set<int> seen;
  for (uint64_t k = 1; k <= 40; ++k) {
    SCOPED_TRACE(k);
    BattleState state = base;
    state.rng = 0x2545f4914f6cdd1dULL * k;
    Rng probe;
    // The probe starts from the state the battle will start from, so it foretells the draw only
    // while the draw is the first thing to use the dice after the end command. A roll added before
    // it would break this test.
    probe.set_state(state.rng);
    const double x = probe.real() * 11;  // the draw's one real, times the total weight
    // With x = 4.5 the walk passes 1, 2, 3 and 4 and stops at 7, so place is 4 and the index 8 - 4
    // = 4, the wanted card. With x = 0.5 it stops at once on the top card. x must stay below 11,
    // or the walk would run past the end of upto.
    int place = 0;
    while (x >= upto[place]) ++place;
    const int index = 8 - place;
    Battle run = over(state);
    const auto draws = only(must(run, Json{{"kind", "end"}}).events, "draw");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(json::integer(draws[0], "uid"), deck[static_cast<size_t>(index)].uid) << x;
    seen.insert(index);
  }
  EXPECT_TRUE(seen.count(4)) << "the wanted card was drawn at least once";
  // At least six different places in 40 draws, so the match above is not just the same few cards
  // coming up again.
  EXPECT_GE(seen.size(), 6u);
}

TEST_F(Stars, ARuleOfWeightOneDrawsTheTop) {
  // The player's rule has draw 1: a wanted card in the deck changes nothing.
  Battle battle = main_phase("open");
  edit(battle, [](BattleState& st) {
    st.sides[0].hand.clear();
    auto& deck = st.sides[0].deck;
    deck.clear();
    for (int k = 0; k < 9; ++k) deck.push_back(CardInstance{++st.uid, k == 4 ? "wood_troop" : "grunt", false});
    st.sides[1].deck.clear();
    // The enemy is made the active side, so that the end command opens the player's turn and the
    // draw is the player's.
    st.active = 1;
  });
  // A wanted star exists and its card is in the deck, so the plain draw must come from the rule's
  // weight of 1.
  ASSERT_FALSE(BattleTestAccess::wanted_stars(battle, 0).empty());
  const BattleState base = battle.snapshot();
  for (uint64_t k = 1; k <= 12; ++k) {
    SCOPED_TRACE(k);
    BattleState state = base;
    state.rng = 0x2545f4914f6cdd1dULL * k;
    Battle run = over(state);
    const auto draws = only(must(run, Json{{"kind", "end"}}).events, "draw");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(json::integer(draws[0], "uid"), base.sides[0].deck.back().uid);
    // The unchanged state shows that the top card is taken without asking the dice, not that a
    // roll happened to pick it.
    EXPECT_EQ(run.state().rng, state.rng) << "nothing rolled";
  }
}

TEST_F(Stars, TheDrawDoesNotLeanWhenItHasNothingToChooseOrTheRuleIsOff) {
  struct Case {
    const char* what;
    const char* encounter;
    bool one_card;
    bool strike_used;
  };
  const Case cases[] = {
      {"a deck of one card", "open", true, false},
      {"after the strike", "open", false, true},
      {"in a drill that does not keep the star draw", "drill", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Battle battle = main_phase(c.encounter);
    enemy_deck(battle, true, c.one_card ? 8 : 4);
    edit(battle, [&](BattleState& st) {
      // Erases all but the last element, which is the top card. For this case enemy_deck put the
      // wanted card at 8, so it is the one that remains.
      if (c.one_card) st.sides[1].deck.erase(st.sides[1].deck.begin(), st.sides[1].deck.end() - 1);
      st.sides[1].seven_used = c.strike_used;
    });
    // After the strike no star is wanted, so this applies to the other two cases: there a wish
    // exists, and the plain draw must have another cause.
    if (!c.strike_used) {
      ASSERT_FALSE(BattleTestAccess::wanted_stars(battle, 1).empty());
    }
    const BattleState base = battle.snapshot();
    for (uint64_t k = 1; k <= 8; ++k) {
      BattleState state = base;
      state.rng = 0x2545f4914f6cdd1dULL * k;
      Battle run = over(state);
      const auto draws = only(must(run, Json{{"kind", "end"}}).events, "draw");
      ASSERT_EQ(draws.size(), 1u);
      EXPECT_EQ(json::integer(draws[0], "uid"), base.sides[1].deck.back().uid) << k;
      EXPECT_EQ(run.state().rng, state.rng) << "nothing rolled";
    }
  }
}

TEST_F(Stars, WithNoWantedCardTheTopIsDrawnAndNothingIsRolled) {
  Battle battle = main_phase("open");
  // Nine grunts: their blow is metal, which the board already gives, so the enemy has stars to
  // wish for but no card that serves one.
  enemy_deck(battle, false);
  // Taken before the turn ends, because the draw removes this card from the deck.
  const int top = battle.side(1).deck.back().uid;
  const uint64_t before = BattleTestAccess::dice(battle).state();
  const ApplyResult result = must(battle, Json{{"kind", "end"}});
  ASSERT_EQ(only(result.events, "draw").size(), 1u);
  EXPECT_EQ(json::integer(only(result.events, "draw")[0], "uid"), top);
  EXPECT_EQ(BattleTestAccess::dice(battle).state(), before);
}

namespace {

// The depth model, where the strike always takes a whole enemy row; the player's leader gets a
// rule of one point a kind.
class RowStrike : public CombatFixture {
 protected:
  // The patch must be set before begin, which sets up the battle data. The stars are written to
  // the state only, so each test has to call load after placing its units and before it strikes.
  void SetUp() override {
    patch = {
        {"heroes.json", {{"leaders", {{"song", {{"seven", {{"name", "七星"}, {"dice", Json::array({0, 0, 1})}}}}}}}}}};
    begin();
    for (const auto& kind : Content::elements().order) state.sides[0].kinds[kind] = true;
  }
  ApplyResult strike(const std::string& row) {
    const int song = at(0, "camp", 1);
    return must({{"kind", "seven"}, {"unit", song}, {"row", row}});
  }
};

TEST_F(RowStrike, EachUnitOfTheRowTakesAPointAKindABrokenOneTheBreakFactor) {
  const int plain_unit = put(1, "front", 0);
  UnitRecord shaken = plain("破");
  shaken.broken = 1;
  const int broken = put(1, "front", 1, shaken);
  load();
  const ApplyResult result = strike("front");
  // Keyed by uid, so the order of the blows does not matter here; a second blow on the same unit
  // would overwrite the first.
  std::map<int, int> dealt;
  for (const auto& e : result.events)
    if (json::str(e, "e") == "damage") dealt[json::as_int(e["unit"])] = json::integer(e, "amount");
  // The unit placed first shows the plain 7; the factor gives the broken one 10.5, of which 10 is
  // dealt.
  EXPECT_EQ(dealt, (std::map<int, int>{{plain_unit, 7}, {broken, 10}}));  // 7 x 1.5, floored
}

TEST_F(RowStrike, ARowStrikeStrikesNoFurtherOnceTheBattleIsOver) {
  const int leader = at(1, "camp", 1);
  // Column 0 of the front makes the leader the first unit of the row to be struck, with two more
  // after it.
  shift(leader, "front", 0);
  // The guards are cleared so that the blow reaches the leader itself and is not redirected.
  clear(1, "camp", 0);
  clear(1, "camp", 2);
  // 3 is below the strike's 7, so the first blow ends the battle.
  unit(leader).hp = 3;
  put(1, "front", 1);
  put(1, "front", 2);
  load();
  const ApplyResult result = strike("front");
  EXPECT_EQ(battle.state().reason, "leader");
  std::vector<int> struck;
  for (const auto& e : result.events)
    if (json::str(e, "e") == "damage") struck.push_back(json::as_int(e["unit"]));
  // Only the leader was struck. This differs from the whole-side strike, where the remaining
  // targets are still hit after the leader has fallen.
  EXPECT_EQ(struck, (std::vector<int>{leader}));
}

}  // namespace
