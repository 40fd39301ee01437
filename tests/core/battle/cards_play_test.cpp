/*
 * Plays cards and uses unit skills in a running battle, then checks the events told and the state
 * left behind. The tests start from the battle main_phase returns, find units by side, row and
 * column, and use edit to lay statuses or set command points. A card goes through give, whose
 * returned uid is handed to play; a skill goes as a JSON command through must. Both return the
 * events in order, and units are then looked up again by uid to see their new state.
 */
#include "effects_fixture.h"

namespace {

using Cards = EffectsFixture;

}  // namespace

TEST_F(Cards, AStratagemAtAShieldedEnemySpendsTheShieldAndNothingElse) {
  Battle battle = main_phase();
  const int foe = uid_at(battle, 1, "front", 1);
  edit(battle, [&](BattleState& st) { st.units.at(foe).status["shielded"] = -1; });
  const int card = give(battle, 0, "lin_spear");
  const ApplyResult result = play(battle, card, Json{{"target", foe}});
  // The whole list is compared, so a damage or status event beside the shield's would fail too.
  // The card is still spent: it ends in the discard although the unit kept its 20 hit points.
  EXPECT_EQ(kinds(result.events), (std::vector<std::string>{"play", "shield"}));
  EXPECT_FALSE(battle.find_unit(foe)->has_status("shielded"));
  EXPECT_EQ(battle.find_unit(foe)->hp, 20);
  ASSERT_FALSE(battle.side(0).discard.empty());
  EXPECT_EQ(battle.side(0).discard.back().uid, card);
}

TEST_F(Cards, AFriendlyShieldDoesNotStopAFriendlyCard) {
  Battle battle = main_phase();
  const int lin = uid_at(battle, 0, "front", 0);
  edit(battle, [&](BattleState& st) { st.units.at(lin).status["shielded"] = -1; });
  play(battle, give(battle, 0, "spur"), Json{{"target", lin}});
  EXPECT_TRUE(battle.find_unit(lin)->has_status("shielded"));
  // The buff shows that the card did take effect; without this check, a card that did nothing
  // would also leave the shield in place.
  EXPECT_EQ(battle.find_unit(lin)->buffs.size(), 1u);
}

TEST_F(Cards, ACardAimedAtTheEnemyLocksItsOwnersMovementEvenUnboosted) {
  Battle battle = main_phase();
  const int lin = uid_at(battle, 0, "front", 0);
  const int foe = uid_at(battle, 1, "front", 1);
  edit(battle, [&](BattleState& st) { st.units.at(lin).status["asleep"] = 1; });
  // Asleep: no owner at all, so nothing is locked.
  play(battle, give(battle, 0, "lin_spear"), Json{{"target", foe}});
  EXPECT_FALSE(battle.find_unit(lin)->movement_locked);
  edit(battle, [&](BattleState& st) { st.units.at(lin).status.erase("asleep"); });
  play(battle, give(battle, 0, "lin_spear"), Json{{"target", foe}});
  EXPECT_TRUE(battle.find_unit(lin)->movement_locked);
}

TEST_F(Cards, BoundEquipmentIsBoostedOnlyOnItsOwnHeroAndAFilledSlotIsEmptied) {
  Battle battle = main_phase();
  const int lin = uid_at(battle, 0, "front", 0);
  const int hua = uid_at(battle, 0, "front", 1);
  // This uid is kept because the helm has to be recognised later in the discard. The second helm
  // goes on another hero and leaves this one's slot alone.
  const int first = give(battle, 0, "helm");
  const ApplyResult on_hua = play(battle, first, Json{{"target", hua}});
  EXPECT_FALSE(json::boolean(only(on_hua.events, "equip").at(0), "boosted"));
  const ApplyResult on_lin = play(battle, give(battle, 0, "helm"), Json{{"target", lin}});
  EXPECT_TRUE(json::boolean(only(on_lin.events, "equip").at(0), "boosted"));

  const int second = give(battle, 0, "helm2");
  play(battle, second, Json{{"target", hua}});
  // helm2 fills the same armor slot, so the new piece is worn and the old one moves to the
  // discard. The null check is fatal because the next line reads through the pointer.
  ASSERT_NE(battle.find_unit(hua)->worn("armor"), nullptr);
  EXPECT_EQ(battle.find_unit(hua)->worn("armor")->uid, second);
  ASSERT_FALSE(battle.side(0).discard.empty());
  EXPECT_EQ(battle.side(0).discard.back().uid, first);
}

TEST_F(Cards, EachPlayOfALimitedCardIsListedOnce) {
  Battle battle = main_phase();
  const int lin = uid_at(battle, 0, "front", 0);
  play(battle, give(battle, 0, "spur", true), Json{{"target", lin}});
  play(battle, give(battle, 0, "spur2", false), Json{{"target", lin}});
  play(battle, give(battle, 0, "spur", true), Json{{"target", lin}});
  // The list keeps duplicates: two plays of cards given with true leave two entries, and spur2,
  // given with false, leaves none.
  EXPECT_EQ(battle.state().limited_played, (std::vector<std::string>{"spur", "spur"}));
}

TEST_F(Cards, ADearerOrderCostsMoreEachUseAndAOnceOnlyOrderGoesAway) {
  Battle battle = main_phase();
  const int song = uid_at(battle, 0, "camp", 1);
  const UnitRecord* leader = battle.find_unit(song);
  ASSERT_TRUE(leader->orders && leader->orders->size() == 2u);
  // Both records are copies, so their names stay usable after the commands below have changed the
  // battle.
  const SkillRecord dearer = (*leader->orders)[0];
  const SkillRecord once = (*leader->orders)[1];
  EXPECT_EQ(battle.skill_cost(0, dearer), 1);
  edit(battle, [](BattleState& st) { st.sides[0].command = 8; });

  const ApplyResult used = must(battle, Json{{"kind", "skill"}, {"unit", song}, {"order", 1}});
  EXPECT_EQ(json::str(only(used.events, "skill").at(0), "name"), once.name());
  EXPECT_FALSE(battle.order_ready(0, once));
  EXPECT_FALSE(offered(battle, Json{{"kind", "skill"}, {"unit", song}, {"order", 1}}));
  const auto sources = battle.star_sources(0);
  for (const auto& source : sources.at("fire")) EXPECT_NE(source.name, once.name());

  // The unit acted when it gave the first order; clearing the flag lets it give a second one in
  // the same turn.
  edit(battle, [&](BattleState& st) { st.units.at(song).acted = false; });
  must(battle, Json{{"kind", "skill"}, {"unit", song}});
  // One use raised the price from 1 to 2, but that use was paid at the old price: 8 command less 0
  // for the once-only order and 1 for this one leaves 7.
  EXPECT_EQ(battle.skill_cost(0, dearer), 2);
  EXPECT_EQ(battle.side(0).command, 8 - 0 - 1);
  // Only the dearer order counts its uses, only the once-only one is marked used.
  EXPECT_EQ(battle.side(0).orders_given, (std::map<std::string, int>{{dearer.name(), 1}}));
  EXPECT_EQ(battle.side(0).orders_used, (std::vector<std::string>{once.name()}));
  ASSERT_TRUE(battle.review(0));
  EXPECT_EQ(battle.review(0)->orders, 2);
}

TEST_F(Cards, AFireCardsPlayNamesTheUnitsItBurns) {
  struct Case {
    const char* what;
    const char* card;
    // Decides whether lin_blaze is boosted: with the hero awake it burns the target and the unit
    // behind, with the hero asleep the target alone.
    bool hero_asleep;
    bool behind_too;  // else the target alone; "none" cards carry no list
    bool listed = true;
  };
  const Case cases[] = {
      {"fire down the column", "blaze", false, true},
      {"fire on the target alone", "spark", false, false},
      {"a boost that reaches the column", "lin_blaze", false, true},
      {"the same card unboosted", "lin_blaze", true, false},
      {"a card that is no fire", "lin_spear", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Battle battle = main_phase();
    const int foe = uid_at(battle, 1, "front", 1);
    const int behind = uid_at(battle, 1, "back", 1);
    if (c.hero_asleep) {
      edit(battle, [&](BattleState& st) { st.units.at(uid_at(battle, 0, "front", 0)).status["asleep"] = 1; });
    }
    const ApplyResult result = play(battle, give(battle, 0, c.card), Json{{"target", foe}});
    const Json played = only(result.events, "play").at(0);
    // This check has to be fatal, since reading a missing key of a const Json object is undefined
    // and the lookup below relies on it. A failure here also ends the remaining cases.
    ASSERT_EQ(played.contains("fire_targets"), c.listed);
    if (c.listed) {
      EXPECT_EQ(played["fire_targets"], c.behind_too ? Json::array({foe, behind}) : Json::array({foe}));
    }
  }
}

TEST_F(Cards, ASkillCommandNamesTheUnitsSkillOrAnOrderByItsPlace) {
  Battle battle = main_phase();
  const UnitRecord& song = *battle.find_unit(uid_at(battle, 0, "camp", 1));
  const UnitRecord& lin = *battle.find_unit(uid_at(battle, 0, "front", 0));
  const UnitRecord& hua = *battle.find_unit(uid_at(battle, 0, "front", 1));
  ASSERT_TRUE(song.orders && song.orders->size() == 2u);
  ASSERT_FALSE(lin.orders.has_value());
  struct Case {
    const char* what;
    const UnitRecord* unit;
    Json command;
    const SkillRecord* record;
  };
  const Case cases[] = {
      {"no order: the skill", &hua, Json::object(), &*hua.skill},
      {"order 0", &song, Json{{"order", 0}}, &(*song.orders)[0]},
      {"order 1", &song, Json{{"order", 1}}, &(*song.orders)[1]},
      {"past the last order", &song, Json{{"order", 2}}, nullptr},
      {"below the first", &song, Json{{"order", -1}}, nullptr},
      {"a unit without orders", &lin, Json{{"order", 0}}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Addresses are compared, so the answer must be the very record the unit holds, not an equal
    // copy. A place outside the list, such as 2 of two orders or -1, gives null.
    EXPECT_EQ(battle.skill_of(*c.unit, c.command), c.record);
  }
}

TEST_F(Cards, AControlSkillAtAShieldedEnemyIsPaidButLaysNothing) {
  Battle battle = main_phase();
  const int hua = uid_at(battle, 0, "front", 1);
  const int foe = uid_at(battle, 1, "front", 1);
  edit(battle, [&](BattleState& st) { st.units.at(foe).status["shielded"] = -1; });
  const ApplyResult result = must(battle, Json{{"kind", "skill"}, {"unit", hua}, {"target", foe}});
  // The shield's event stands where a status event would be, yet the skill is used up: its user
  // counts as acted.
  EXPECT_EQ(kinds(result.events), (std::vector<std::string>{"skill", "shield"}));
  EXPECT_FALSE(battle.find_unit(foe)->has_status("bound"));
  EXPECT_TRUE(battle.find_unit(hua)->acted);
}
