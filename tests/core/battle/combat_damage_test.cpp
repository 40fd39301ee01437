/*
 * Checks what a blow or skill sets off: shields, shared or covered wounds, falls, marks, statuses,
 * saves, heals, relics and pushes. Tests call begin, put units into state and call load, which
 * builds battle from it. Then attack sends a blow with forced dice, or must sends a command, and
 * the checks read the events and the live units. In rolls such as {15, 1} the first die is the
 * striker's, the second the counter-blow's. Where a fight goes on after an edit, state is first
 * taken from battle.snapshot(), so that earlier results are kept.
 */
#include <algorithm>
#include <map>

#include "combat_fixture.h"

namespace {

class DamageTest : public CombatFixture {
 protected:
  // Star events are dropped so that the expected sequences hold only what the blow itself causes.
  // std::remove merely moves the kept entries to the front; the erase then cuts off the leftover
  // tail.
  static std::vector<std::string> order(const std::vector<BattleEvent>& events) {
    std::vector<std::string> out = kinds(events);
    out.erase(std::remove(out.begin(), out.end(), "star"), out.end());
    return out;
  }
  // A striker of the player's side with fixed damage.
  int striker(int amount, const std::string& row = "front", int col = 1) {
    // The unit goes into state, so this has to be called after begin and before load. The returned
    // uid is what attack expects.
    UnitRecord unit = plain("击");
    unit.dmg = {0, 0, amount};
    return put(0, row, col, unit);
  }
  // Lets side 1 strike side 0: the enemy is the active side.
  void enemy_turn() { state.active = 1; }
};

TEST_F(DamageTest, ShieldAndUntouchable) {
  begin();
  const int me = striker(50);
  UnitRecord shielded = plain("盾");
  shielded.status["shielded"] = -1;
  const int target = put(1, "front", 1, shielded);
  load();
  ApplyResult result = attack(me, target, Json::array({15, 1}));
  // The counter's graze still lands on the striker.
  EXPECT_EQ(order(result.events), (std::vector<std::string>{"attack", "shield", "posture", "counter", "damage"}));
  // The blow of 50 would fell a unit of 20 hit points, so full health shows that the shield took
  // the whole of it. The event list above shows that posture is still lost and the counter still
  // comes.
  EXPECT_EQ(live(target).hp, 20);
  EXPECT_FALSE(live(target).has_status("shielded"));

  begin();
  const int other = striker(50);
  UnitRecord ghost = plain("影");
  ghost.status["untouchable"] = 1;
  const int untouchable = put(1, "front", 1, ghost);
  load();
  result = attack(other, untouchable, Json::array({15, 1}));
  EXPECT_NE(first(result.events, "immune"), nullptr);
  EXPECT_EQ(first(result.events, "damage")["unit"], other);  // only the counter's
  EXPECT_TRUE(live(untouchable).has_status("untouchable"));  // it stays for every hit
}

TEST_F(DamageTest, FieldGuardsShareTheLeadersWound) {
  struct Case {
    int hit;
    int left_hp, right_hp;
    // Half the hit, rounded down, is shared between the two guards, and the leader keeps the rest.
    // A hit of 7 shares 3 as 2 and 1 and leaves 4; a hit of 1 shares nothing, so no share event is
    // told.
    std::vector<int> parts;  // by hit points, most first
    int leader_takes;
  };
  const Case cases[] = {
      {5, 6, 6, {1, 1}, 3}, {7, 4, 6, {2, 1}, 4},  // the stronger guard, in column 2, takes the odd point
      {1, 6, 6, {}, 1},                            // too small to share
      {2, 6, 6, {1, 0}, 1},                        // the smallest shared hit: one point, to the first guard
      {3, 6, 6, {1, 0}, 2},                        // the share floors: half of 3 is 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hit);
    begin();
    const int leader = at(1, "camp", 1);
    const int left = at(1, "camp", 0);
    const int right = at(1, "camp", 2);
    // Leader and guards all move to the front row, the guards are marked out and the side's
    // all_out is set, because this sharing belongs to guards who stand in the field with their
    // leader.
    for (int uid : {leader, left, right}) shift(uid, "front", unit(uid).col);
    unit(left).out = unit(right).out = true;
    unit(left).hp = c.left_hp;
    unit(right).hp = c.right_hp;
    state.sides[1].all_out = "out";
    const int me = striker(c.hit);
    load();
    const ApplyResult result = attack(me, leader, Json::array({15, 1}));
    const Json share = first(result.events, "share");
    // Maps a guard's uid to its part. It stays empty when nothing is shared, and the loop below
    // then expects 0 for both guards.
    std::map<int, int> part_of;
    if (c.parts.empty()) {
      EXPECT_EQ(share, nullptr);
    } else {
      ASSERT_NE(share, nullptr);
      EXPECT_EQ(share["parts"], Json(c.parts));
      // The guards array runs beside parts, strongest first; with equal hit points the guard of
      // column 0 comes first. This is what decides who gets the odd point.
      EXPECT_EQ(share["guards"][0], c.right_hp > c.left_hp ? right : left);
      for (size_t k = 0; k < c.parts.size(); ++k) part_of[json::as_int(share["guards"][k])] = c.parts[k];
    }
    EXPECT_EQ(live(leader).max_hp - live(leader).hp, c.leader_takes);
    // Each guard takes its part; a part of 0 deals nothing and says nothing.
    for (const auto& [guard, hp_before] : {std::pair{left, c.left_hp}, std::pair{right, c.right_hp}}) {
      const int part = part_of.count(guard) ? part_of[guard] : 0;
      EXPECT_EQ(live(guard).hp, hp_before - part) << guard;
      int said = 0;
      // The unit is compared only once the event is known to be damage, since other events need
      // not name one.
      for (const auto& e : result.events) said += json::str(e, "e") == "damage" && e["unit"] == guard ? 1 : 0;
      EXPECT_EQ(said, part > 0 ? 1 : 0) << guard;
    }
  }
}

TEST_F(DamageTest, AGuardsFallThatEndsTheBattleSparesTheLeaderTheRest) {
  begin();
  const int leader = at(1, "camp", 1);
  const int weak = at(1, "camp", 0);
  const int strong = at(1, "camp", 2);
  for (int uid : {leader, weak, strong}) shift(uid, "front", unit(uid).col);
  unit(weak).out = unit(strong).out = true;
  // The chain runs from here: the blow of 4 shares 2, one point to each guard, and this guard's
  // single hit point is gone. Its fall sets off the horn, whose 5 fells the objective with its 5
  // hit points, and the battle ends before the leader's own 2 are dealt.
  unit(weak).hp = 1;
  unit(strong).hp = 20;
  state.sides[1].all_out = "out";
  // The horn deals 5 to every enemy in the field when one of them falls: the objective too.
  state.sides[0].relic.id = "horn";
  UnitRecord objective = plain("foe", "hero");
  objective.hp = 5;
  put(1, "back", 1, objective);
  state.win_on_defeat = "foe";
  const int me = striker(4);
  load();
  const ApplyResult result = attack(me, leader, Json::array({15}));
  ASSERT_EQ(battle.state().reason, "target_defeated");
  const auto said = kinds(result.events);
  // The search for damage starts at the over event, so the wounds of the guards and the objective
  // before it do not count.
  const auto end = std::find(said.begin(), said.end(), "over");
  ASSERT_NE(end, said.end());
  EXPECT_EQ(std::find(end, said.end(), "damage"), said.end()) << "no wound after the end";
}

TEST_F(DamageTest, BondedFriendTakesTheDeadlyBlow) {
  begin();
  const int me = striker(25);
  const int second = striker(25, "front", 0);
  UnitRecord saved = plain("宋", "hero");
  // A bond names the friend by the name passed to plain, so the rescuer has to be made as "wu" and
  // has to be a hero.
  saved.bonds = {"wu"};
  const int target = put(1, "front", 1, saved);
  UnitRecord friend_hero = plain("wu", "hero");
  friend_hero.hp = friend_hero.max_hp = 30;
  const int rescuer = put(1, "back", 1, friend_hero);
  load();
  ApplyResult result = attack(me, target, Json::array({15, 1}));
  const Json rescue = first(result.events, "rescue");
  ASSERT_NE(rescue, nullptr);
  EXPECT_EQ(rescue["unit"], rescuer);
  EXPECT_EQ(rescue["saved"], target);
  EXPECT_EQ(first(result.events, "damage")["unit"], rescuer);
  // The friend takes the full 25 out of 30. The saved hero keeps all 20 hit points and can still
  // strike back, which is why a second die was given.
  EXPECT_EQ(live(rescuer).hp, 5);
  EXPECT_EQ(live(target).hp, 20);
  EXPECT_TRUE(live(rescuer).rescued);

  // The friend has covered once this turn: the next deadly blow falls on the bonded hero.
  result = attack(second, target, Json::array({15}));
  EXPECT_EQ(first(result.events, "rescue"), nullptr);
  EXPECT_NE(first(result.events, "defeat"), nullptr);

  struct Case {
    const char* what;
    bool disarrayed;
    const char* rescuer_kind;
  };
  for (const auto& c : {Case{"a disarrayed hero is not rescued", true, "hero"},
                        Case{"a troop named in the bonds is no rescuer", false, "troop"}}) {
    SCOPED_TRACE(c.what);
    begin();
    const int third = striker(25);
    // A copy of the bonded hero that differs only in its status, so the disarray alone can explain
    // the missing rescue.
    UnitRecord messy = saved;
    if (c.disarrayed) messy.status["disarrayed"] = 1;
    const int lost = put(1, "front", 1, messy);
    // In the second case name and bond match as before and just the kind differs, which shows that
    // the name is not enough.
    UnitRecord other = plain("wu", c.rescuer_kind);
    other.hp = other.max_hp = 30;
    put(1, "back", 1, other);
    load();
    result = attack(third, lost, Json::array({15}));
    EXPECT_EQ(first(result.events, "rescue"), nullptr);
    EXPECT_EQ(battle.find_unit(lost), nullptr);
  }
}

TEST_F(DamageTest, OnlyADeadlyBlowIsRescuedOrStoodAgainst) {
  struct Case {
    const char* what;
    int blow;  // against 20 hit points
    // A blow is deadly from exactly the unit's hit points on: 20 against 20 is rescued or stood
    // against, while 19 leaves 1 and sets off neither.
    bool rescued, stood;
  };
  const Case rescues[] = {{"a blow of exactly the hit points", 20, true, false}, {"one less", 19, false, false}};
  for (const auto& c : rescues) {
    SCOPED_TRACE(c.what);
    begin();
    const int me = striker(c.blow);
    UnitRecord saved = plain("宋", "hero");
    saved.bonds = {"wu"};
    const int target = put(1, "front", 1, saved);
    UnitRecord friend_hero = plain("wu", "hero");
    friend_hero.hp = friend_hero.max_hp = 30;
    put(1, "back", 1, friend_hero);
    load();
    const ApplyResult result = attack(me, target, Json::array({15, 1}));
    EXPECT_EQ(first(result.events, "rescue") != nullptr, c.rescued);
    EXPECT_EQ(live(target).hp, c.rescued ? 20 : 20 - c.blow);
  }
  const Case stands[] = {{"a blow of exactly the hit points", 20, false, true}, {"one less", 19, false, false}};
  for (const auto& c : stands) {
    SCOPED_TRACE(c.what);
    begin();
    enemy_turn();
    UnitRecord brute = plain("敌");
    brute.dmg = {0, 0, c.blow};
    const int enemy = put(1, "front", 1, brute);
    const int hero = put(0, "front", 1, plain("lin", "hero"));
    load();
    const ApplyResult result = attack(enemy, hero, Json::array({15, 1}));
    EXPECT_EQ(first(result.events, "last_stand") != nullptr, c.stood);
    // Hit points cannot tell the two cases apart: 19 off 20 leaves 1, and so does a last stand.
    // The event and the stood list carry the difference.
    EXPECT_EQ(live(hero).hp, 1);
    EXPECT_EQ(battle.side(0).stood.empty(), !c.stood);
  }
  // The enemy's seal keeps a unit of its kind (heroes) at 3 hit points, once.
  struct Ward {
    const char* what;
    int blow;
    const char* kind;
    int hp_after;  // 0: fallen
  };
  const Ward wards[] = {{"a blow of exactly the hit points", 20, "hero", 3},
                        {"one less", 19, "hero", 1},
                        {"a troop is not the seal's kind", 20, "troop", 0}};
  for (const auto& c : wards) {
    SCOPED_TRACE(c.what);
    begin();
    state.sides[1].relic.id = "seal";
    const int me = striker(c.blow);
    const int target = put(1, "front", 1, plain("靶", c.kind));
    load();
    const ApplyResult result = attack(me, target, Json::array({15, 1}));
    // An hp_after of 3 doubles as the sign that the seal worked. After the blow of 19 the hero is
    // left with 1 and the seal stays unused, so it does not lift a unit that survives by itself.
    EXPECT_EQ(first(result.events, "relic_ward") != nullptr, c.hp_after == 3);
    EXPECT_EQ(battle.side(1).relic.used, c.hp_after == 3);
    if (c.hp_after > 0) {
      EXPECT_EQ(live(target).hp, c.hp_after);
    } else {
      EXPECT_EQ(battle.find_unit(target), nullptr);
    }
  }
}

TEST_F(DamageTest, LastStandOncePerHero) {
  begin();
  enemy_turn();
  UnitRecord brute = plain("敌");
  brute.dmg = {0, 0, 30};
  const int enemy = put(1, "front", 1, brute);
  const int enemy2 = put(1, "front", 0, brute);
  UnitRecord player = plain("lin", "hero");
  const int hero = put(0, "front", 1, player);
  load();
  ApplyResult result = attack(enemy, hero, Json::array({15, 1}));
  EXPECT_EQ(order(result.events),
            (std::vector<std::string>{"attack", "damage", "last_stand", "posture", "counter", "damage"}));
  // The event tells what was really lost, not the blow's 30: from 20 hit points down to 1 is 19.
  EXPECT_EQ(first(result.events, "damage")["amount"], 19);
  EXPECT_EQ(live(hero).hp, 1);
  EXPECT_TRUE(battle.stands_fast(live(hero)));
  EXPECT_EQ(battle.side(0).stood, (std::vector<std::string>{"lin"}));

  // The status from the last stand still holds, so a second blow of 30 takes nothing and is told
  // as stood_fast rather than as another last stand.
  result = attack(enemy2, hero, Json::array({15, 1}));
  EXPECT_NE(first(result.events, "stood_fast"), nullptr);
  EXPECT_EQ(live(hero).hp, 1);

  // Once stood, a later deadly blow fells it; enemy heroes never stand.
  state = battle.snapshot();
  state.units.at(hero).status.erase("last_stand");
  // This enemy already struck this turn and may strike again only with the flag cleared.
  state.units.at(enemy).acted = false;
  load();
  result = attack(enemy, hero, Json::array({15}));
  EXPECT_NE(first(result.events, "defeat"), nullptr);
}

TEST_F(DamageTest, HeroDeathWithItsAfterEffects) {
  begin();
  // The fallen hero is then the last its side has, and line_broken can follow its defeat. With a
  // hero left in reserve the line would hold.
  state.sides[1].reserve.clear();
  const int me = striker(30);
  const int foe = put(1, "front", 1, plain("史文恭", "hero"));
  load();
  const ApplyResult result = attack(me, foe, Json::array({15}));
  EXPECT_EQ(order(result.events), (std::vector<std::string>{"attack", "damage", "defeat", "wrath", "line_broken"}));
  const Json defeat = first(result.events, "defeat");
  EXPECT_EQ(defeat["why"], "attack");
  // False is the plain case: without the capture keyword on the striker, a fallen hero is listed
  // by its own side as fell and wounded.
  EXPECT_EQ(defeat["captured"], false);
  EXPECT_EQ(battle.find_unit(foe), nullptr);
  EXPECT_EQ(battle.side(1).wrath, 1);
  EXPECT_EQ(battle.side(1).fell, (std::vector<std::string>{"史文恭"}));
  EXPECT_EQ(battle.side(1).wounded, (std::vector<std::string>{"史文恭"}));
  EXPECT_TRUE(battle.line_broken(1));

  // Another hero's fall goes on; the same fall of the encounter's objective wins the battle and
  // breaks no line.
  begin();
  state.sides[1].reserve.clear();
  state.win_on_defeat = "史文恭";
  const int killer = striker(30);
  const int second = striker(30, "front", 0);
  // The aide falls first while the objective still stands, so neither the battle nor the line ends
  // with it. The objective's fall then leaves no hero at all, yet the victory comes in place of a
  // broken line.
  const int aide = put(1, "front", 0, plain("副将", "hero"));
  const int objective = put(1, "front", 1, plain("史文恭", "hero"));
  load();
  attack(killer, aide, Json::array({15}));
  EXPECT_EQ(battle.state().phase, "main");
  const ApplyResult won = attack(second, objective, Json::array({15}));
  EXPECT_EQ(first(won.events, "line_broken"), nullptr);
  EXPECT_EQ(battle.state().reason, "target_defeated");
}

TEST_F(DamageTest, AFallenHerosWrathAndTallyAndATroopsCard) {
  struct Case {
    const char* what;
    const char* kind;
    bool did;
    int wrath_atk, wrath_dmg;  // the formation's
    // True for a hero when at least one of the two worths is not 0. A troop's fall tells no wrath
    // even with both set.
    bool wrath_said;
    // A hero that fell without having acted is tallied for its side; one whose did flag is set is
    // not, and neither is a troop in either state of its card.
    bool unblooded;
    bool card = false;  // the unit came from a card
  };
  // The enemy's camp guards are gone: a fall other than a guard's is no loss of guards.
  const Case cases[] = {
      {"a hero that never acted, wrath on damage only", "hero", false, 0, 2, true, true},
      {"a hero that acted, wrath on attack only", "hero", true, 1, 0, true, false},
      {"wrath worth nothing is not said", "hero", true, 0, 0, false, false},
      {"a troop: no wrath, no tally, its card to the discard", "troop", false, 1, 2, false, false, true},
      {"a troop of no card leaves the discard as it was", "troop", false, 1, 2, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    patch = {{"formation.json", {{"wrath", {{"atk", c.wrath_atk}, {"dmg", c.wrath_dmg}}}}}};
    begin();
    // Without guards in the camp from the start, the checks below prove that guards_lost and
    // leader_free come from a guard's own fall and not from finding the squares empty.
    clear(1, "camp", 0);
    clear(1, "camp", 2);
    const int me = striker(30);
    UnitRecord foe = plain("敌", c.kind);
    foe.did = c.did;
    if (c.card) foe.card = CardInstance{990, "pit"};
    const int target = put(1, "front", 1, foe);
    load();
    // Counted before the blow, so the check asks for one more card or none, whatever the discard
    // held already.
    const size_t discarded = battle.side(1).discard.size();
    const ApplyResult result = attack(me, target, Json::array({15}));
    ASSERT_NE(first(result.events, "defeat"), nullptr);
    EXPECT_EQ(first(result.events, "wrath") != nullptr, c.wrath_said);
    EXPECT_EQ(first(result.events, "guards_lost"), nullptr);
    EXPECT_EQ(first(result.events, "leader_free"), nullptr);
    EXPECT_EQ(first(result.events, "line_broken"), nullptr) << "its hero waits in the reserve";
    EXPECT_EQ(battle.side(1).morale, 0);
    const auto& unblooded = battle.state().tally.unblooded[1];
    EXPECT_EQ(std::count(unblooded.begin(), unblooded.end(), "敌"), c.unblooded ? 1 : 0);
    EXPECT_EQ(battle.side(1).discard.size(), discarded + (c.card ? 1 : 0));
    if (c.card) {
      EXPECT_EQ(battle.side(1).discard.back().id, "pit");
    }
  }
}

TEST_F(DamageTest, AFallCutsTheGuardLinksOfTheFallenOnly) {
  begin();
  const int me = striker(30);
  const int fallen = put(1, "front", 1);
  const int guarded = put(1, "front", 0);
  const int other = put(1, "back", 0);
  const int other_guard = put(1, "back", 2);
  // Two links are laid: one to the unit about to fall and one to a guard who is not involved. The
  // second must survive with its uid unchanged, so clearing every link of the side would fail.
  unit(guarded).guarded_by = GuardLink{fallen, 1};
  unit(other).guarded_by = GuardLink{other_guard, 1};
  load();
  attack(me, fallen, Json::array({15}));
  ASSERT_EQ(battle.find_unit(fallen), nullptr);
  EXPECT_FALSE(live(guarded).guarded_by.has_value());
  ASSERT_TRUE(live(other).guarded_by.has_value());
  EXPECT_EQ(live(other).guarded_by->uid, other_guard);
}

TEST_F(DamageTest, FellingTheLeaderEndsTheBattleBeforeMomentum) {
  begin();
  const int leader = at(1, "camp", 1);
  shift(leader, "front", 1);
  // With the guards gone nobody shares or covers the wound, and the leader takes the full 40.
  clear(1, "camp", 0);
  clear(1, "camp", 2);
  UnitRecord killer = plain("击", "hero");
  killer.dmg = {0, 0, 40};
  killer.ultimate = SkillRecord(SkillDef::from_json(Json{{"name", "绝技"}}));
  const int me = put(0, "front", 1, killer);
  load();
  const ApplyResult result = attack(me, leader, Json::array({15}));
  std::vector<std::string> got = order(result.events);
  // The battle is over as soon as the leader's defeat is told, but the killer's momentum event
  // still follows it. Code that stops reading at the over event would miss it.
  EXPECT_EQ(got, (std::vector<std::string>{"attack", "damage", "defeat", "over", "momentum"}));
  EXPECT_EQ(battle.state().winner, 0);
  EXPECT_EQ(battle.state().reason, "leader");
}

TEST_F(DamageTest, CaptureKeywordTakesAFallenHero) {
  begin();
  UnitRecord catcher = plain("擒");
  catcher.dmg = {0, 0, 30};
  catcher.keywords = {"capture"};
  const int me = put(0, "front", 1, catcher);
  const int foe = put(1, "front", 1, plain("foe", "hero"));
  load();
  const ApplyResult result = attack(me, foe, Json::array({15}));
  EXPECT_EQ(first(result.events, "defeat")["captured"], true);
  // The captive is listed by the side that took it, side 0, not by the side that lost it.
  EXPECT_EQ(battle.side(0).captured, (std::vector<std::string>{"foe"}));
}

TEST_F(DamageTest, MarksLayTheirStatus) {
  struct Case {
    const char* what;
    const char* element;
    const char* mark;
    const char* held;  // a status already held, with -1 turns
    bool mail;
    // The status expected from the element meeting the mark; empty when none is laid. The mark is
    // used up and a combo event told in either case.
    const char* laid;
    int turns;   // in the event
    // Differs from turns when something longer is already held: the event tells the 1 turn laid,
    // while the lasting -1 stays on the unit.
    int stored;  // on the unit afterwards
    int dose;
    bool hero = false;  // the striker is a hero
    // The reach told for the dose. It is empty for a troop, and also for a hero whose status
    // carries no dose, so it takes both a hero and a dose to name one.
    const char* hero_range = "";
  };
  // The striker deals [0, 0, 5]: power 5; the target's armour 10 (12 in mail).
  const Case cases[] = {
      {"a mark lays its status", "thunder", "soaked", "", false, "paralyzed", 1, 1, 0},
      {"an ailment is cut to max_turns, with its dose", "fire", "oiled", "", false, "burning", 3, 3, 4},
      {"a lasting status is never shortened", "thunder", "soaked", "paralyzed", false, "paralyzed", 1, -1, 0},
      {"immune armour takes nothing", "fire", "oiled", "", true, "", 0, 0, 0},
      {"a mark without a status lays none", "wind", "kindled", "", false, "", 0, 0, 0},
      {"a hero's dose names its reach", "fire", "oiled", "", false, "burning", 3, 3, 4, true, "melee"},
      {"a hero's status without a dose names none", "thunder", "soaked", "", false, "paralyzed", 1, 1, 0, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    begin();
    UnitRecord s = plain("击", c.hero ? "hero" : "troop");
    s.element = c.element;
    const int me = put(0, "front", 1, s);
    UnitRecord t = plain("靶");
    t.status[c.mark] = 2;
    if (*c.held) t.status[c.held] = -1;
    // The mail is worn in the armor slot and makes its wearer immune to the burning that the same
    // blow lays on the other targets.
    if (c.mail) t.equip.push_back({"armor", CardInstance{900, "mail"}});
    const int target = put(1, "front", 1, t);
    load();
    const ApplyResult result = attack(me, target, Json::array({15, 1}));
    const Json combo = first(result.events, "combo");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo["mark"], c.mark);
    EXPECT_FALSE(live(target).has_status(c.mark));
    const Json laid = first(result.events, "status");
    if (!*c.laid) {
      EXPECT_EQ(laid, nullptr);
      // With no status laid there are no turns, dose or reach to compare, so the pass ends here.
      continue;
    }
    ASSERT_NE(laid, nullptr);
    EXPECT_EQ(laid["name"], c.laid);
    EXPECT_EQ(laid["turns"], c.turns);
    EXPECT_EQ(laid["dose"], c.dose);
    EXPECT_EQ(laid["hero_range"], c.hero_range);
    EXPECT_EQ(live(target).status.at(c.laid), c.stored);
    EXPECT_EQ(live(target).dose.count(c.laid), c.dose > 0 ? 1u : 0u) << "a status without a dose keeps none";
    // The status is laid after the blow's damage and posture.
    EXPECT_EQ(kinds(result.events).back() == "status" || first(result.events, "counter") != nullptr, true);
  }
}

TEST_F(DamageTest, SoakedMarkRaisesTheBlow) {
  begin();
  UnitRecord s = plain("击");
  s.element = "thunder";
  s.dmg = {0, 0, 6};
  const int me = put(0, "front", 1, s);
  UnitRecord t = plain("靶");
  t.status["soaked"] = 2;
  const int target = put(1, "front", 1, t);
  load();
  const ApplyResult result = attack(me, target, Json::array({15}));
  EXPECT_EQ(first(result.events, "attack")["amount"], 9);  // 6 x 1.5
  // Paralyzed by the mark, the target cannot answer.
  EXPECT_EQ(first(result.events, "counter"), nullptr);
  // The tally of links is kept by side; the combo counts for the striker's side, index 0.
  EXPECT_EQ(battle.state().tally.counters.at("links")[0], 1);
}

TEST_F(DamageTest, FrostWardTurnsAFreezeIntoPostureLoss) {
  begin();
  UnitRecord s = plain("击");
  s.element = "wind";
  const int me = put(0, "front", 1, s);
  UnitRecord t = plain("靶");
  t.status["chilled"] = 2;
  // Wind on a chilled unit would freeze it. The ward stops the status before it is laid, so no
  // status event is told, and takes posture instead.
  t.status["ward"] = 1;
  // The maximum is raised along with the value, which keeps the start of 8 within its limit and
  // leaves room for both losses, down to 3.
  t.posture = t.max_posture = 8;
  const int target = put(1, "front", 1, t);
  load();
  const ApplyResult result = attack(me, target, Json::array({15, 1}));
  EXPECT_EQ(first(result.events, "status"), nullptr);
  EXPECT_NE(first(result.events, "ward"), nullptr);
  EXPECT_FALSE(live(target).has_status("frozen"));
  EXPECT_EQ(live(target).posture, 8 - 2 - 3);  // the hit's loss, then the ward's
}

TEST_F(DamageTest, PoisonLayersStopAtStacks) {
  // Stacks 3: a laying adds a layer up to 3.
  for (const auto& [before, after] : {std::pair{1, 2}, std::pair{3, 3}}) {
    SCOPED_TRACE(before);
    begin();
    UnitRecord s = plain("击");
    s.element = "wood";
    const int me = put(0, "front", 1, s);
    UnitRecord t = plain("靶");
    t.status["venom"] = 2;
    t.status["poisoned"] = 1;
    t.poison = before;
    // The held dose of 9 is higher than the 3 this blow works out, so the case shows that a weaker
    // laying adds its layer and renews the turns from 1 to 2 without lowering the dose.
    t.dose["poisoned"] = 9;
    const int target = put(1, "front", 1, t);
    load();
    const ApplyResult result = attack(me, target, Json::array({15, 1}));
    const Json laid = first(result.events, "status");
    ASSERT_NE(laid, nullptr);
    EXPECT_EQ(laid["layers"], after);
    EXPECT_EQ(laid["applied_dose"], 3);  // 0.5 x 5 x 12 / 10 = 3
    EXPECT_EQ(laid["dose"], 9);          // the highest laying is kept
    EXPECT_EQ(laid["turns"], 2);
    EXPECT_EQ(live(target).status.at("poisoned"), 2);
    EXPECT_EQ(live(target).poison, after);
  }
}

TEST_F(DamageTest, PoisonLayersRunOutWithTheStatus) {
  begin();
  UnitRecord t = plain("靶");
  // One turn left means that this tick is also the last: it still deals 1 x 2 = 2, and then the
  // status goes together with its layers and its dose.
  t.status["poisoned"] = 1;
  t.poison = 2;
  t.dose["poisoned"] = 1;
  const int target = put(1, "front", 1, t);
  state.active = 1;
  load();
  const ApplyResult result = must({{"kind", "end"}});
  EXPECT_EQ(first(result.events, "damage")["amount"], 2);  // the dose times the layers
  EXPECT_FALSE(live(target).has_status("poisoned"));
  EXPECT_EQ(live(target).poison, 0);
  EXPECT_EQ(live(target).dose.count("poisoned"), 0u);
}

TEST_F(DamageTest, HeldBuffsAreSpentByTheirOwnOccasion) {
  begin();
  UnitRecord s = plain("击");
  // Two named buffs wait for their occasion. The unnamed one, with its flag false, must show up
  // neither among the held nor among the running ones.
  s.buffs = {Buff{"atk", 2, 0, true, "激将"}, Buff{"ac", 3, 0, true, "坚守"}, Buff{"dmg", 1, 0, false, ""}};
  const int me = put(0, "front", 1, s);
  UnitRecord t = plain("靶");
  t.status["paralyzed"] = 1;  // no counter-blow to spend the striker's armour
  t.buffs = {Buff{"ac", 1, 1, true, "铁壁"}, Buff{"atk", 1, 1, true, "怒"}};
  const int target = put(1, "front", 1, t);
  load();
  using Stats = std::map<std::string, std::map<std::string, int>>;
  EXPECT_EQ(battle.held(live(me)), (Stats{{"激将", {{"atk", 2}}}, {"坚守", {{"ac", 3}}}}));
  EXPECT_EQ(battle.running(live(me)), Stats{});
  const ApplyResult result = attack(me, target, Json::array({15}));
  std::vector<std::string> used;
  for (const auto& e : result.events)
    if (json::str(e, "e") == "buff_used") used.push_back(json::str(e, "name"));
  // The struck unit's armour first, then the striker's blow.
  EXPECT_EQ(used, (std::vector<std::string>{"铁壁", "激将"}));
  EXPECT_EQ(battle.held(live(me)), (Stats{{"坚守", {{"ac", 3}}}}));
  // A spent buff of the striker moves from held to running with its value. The armour buff stays
  // held, because nobody struck this unit.
  EXPECT_EQ(battle.running(live(me)), (Stats{{"激将", {{"atk", 2}}}}));
  // Being struck spends the target's armour buff alone; its attack buff waits for a blow of its
  // own.
  EXPECT_EQ(battle.held(live(target)), (Stats{{"怒", {{"atk", 1}}}}));
}

TEST_F(DamageTest, HealScaleAndDifficulty) {
  begin();
  UnitRecord healer = plain("医", "hero");
  healer.role = "healer";
  healer.max_hp = 30;
  // The scale is the maximum over this base, 30 / 20 = 1.5.
  healer.heal_base = 20;
  const int h = put(0, "back", 0, healer);
  UnitRecord sage = plain("谋", "hero");
  sage.role = "control";
  sage.fate = 3;
  sage.branch = "archer";
  sage.abilities.scores[3] = 15;  // int
  sage.heal_base = 10;            // only a healer's heals grow with its hit points
  const int s = put(0, "back", 1, sage);
  // An absent base and a base of 0 both give a scale of 1, so there is no division by zero and the
  // heal stays as written.
  UnitRecord unwritten = healer;  // an enemy healer has no written hit points
  unwritten.heal_base.reset();
  const int u = put(0, "back", 2, unwritten);
  UnitRecord zero = healer;
  zero.heal_base = 0;
  const int z = put(0, "front", 0, zero);
  load();
  EXPECT_DOUBLE_EQ(BattleTestAccess::heal_scale(battle, &live(u)), 1.0);
  EXPECT_DOUBLE_EQ(BattleTestAccess::heal_scale(battle, &live(z)), 1.0);
  EXPECT_DOUBLE_EQ(BattleTestAccess::heal_scale(battle, &live(h)), 1.5);
  EXPECT_EQ(battle.heal_amount(&live(h), 5), 8);  // 7.5 rounds away from zero
  // A healer's heal is raised to at least 1, even when the dice give 0.
  EXPECT_EQ(battle.heal_amount(&live(h), 0), 1);
  // By the healers' rule a base of 10 would double this hero's heals; its role is control, so 5
  // stays 5. No healer at all, the null on the next line, also leaves the amount unchanged.
  EXPECT_EQ(battle.heal_amount(&live(s), 5), 5);
  EXPECT_EQ(battle.heal_amount(nullptr, 5), 5);
  // 8 + int 15 (+2) + 2 + the post's dc 1 + ceil(3 / 2)
  EXPECT_EQ(BattleTestAccess::_difficulty(battle, 0, &live(s)), 15);
  // Without an owner: the best int of the side's party (lin, 14: +2).
  EXPECT_EQ(BattleTestAccess::_difficulty(battle, 0, nullptr), 12);
}

}  // namespace

namespace {

class OwnTurnStatusTest : public CombatFixture {};

TEST_F(OwnTurnStatusTest, CountsLaidInTheHoldersOwnTurn) {
  struct Case {
    const char* what;
    const char* name;
    int turns;
    // A next-action status such as frozen gets one turn more when the unit has acted or is fresh,
    // so 1 is stored as 2. On a unit still to act it stays 1, since its next action is still in
    // this turn.
    bool acted, fresh;
    int held;  // 0: not held before
    // Sleep gains a turn whether or not the unit has acted, while frightened keeps its count. The
    // result is then weighed against what is held: 2 + 1 = 3 does not replace 5, and no count
    // replaces -1.
    int stored;
  };
  const Case cases[] = {
      {"next-action status on a unit still to act", "frozen", 1, false, false, 0, 1},
      {"next-action status on a unit that acted", "frozen", 1, true, false, 0, 2},
      {"next-action status on a fresh unit", "paralyzed", 1, false, true, 0, 2},
      {"disabling timed status", "asleep", 1, false, false, 0, 2},
      {"other timed status", "frightened", 1, true, false, 0, 1},
      {"a status that is no ailment keeps a count past the ailments' cap", "frightened", 5, true, false, 0, 5},
      {"a lasting status laid in its own turn stays lasting", "frozen", -1, true, false, 0, -1},
      {"a count never replaces a lasting status", "paralyzed", 2, true, false, -1, -1},
      {"the longer count is kept", "asleep", 2, false, false, 5, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    begin();
    UnitRecord caster = plain("令", "hero");
    // A free skill aimed at a friend lays the status in the player's own turn, which is also the
    // turn of the unit that gets it.
    caster.skill = SkillRecord(SkillDef::from_json(
        Json{{"name", "号令"},
             {"target", "friendly_unit"},
             {"free", true},
             {"ops", Json::array({Json{{"op", "status"}, {"to", "target"}, {"name", c.name}, {"turns", c.turns}}})}}));
    const int me = put(0, "back", 0, caster);
    UnitRecord t = plain("受");
    t.acted = c.acted;
    t.fresh = c.fresh;
    if (c.held) t.status[c.name] = c.held;
    const int target = put(0, "front", 1, t);
    load();
    // Stays null unless the battle itself offers this skill on this target. Taking the command
    // from the legal ones keeps its exact form, and the fatal check below stops a null from being
    // sent.
    Json chosen;
    for (const auto& option : battle.legal_commands())
      if (json::str(option, "kind") == "skill" && json::integer(option, "unit") == me &&
          json::integer(option, "target") == target)
        chosen = option;
    ASSERT_FALSE(chosen.is_null());
    const ApplyResult result = must(chosen);
    ASSERT_NE(first(result.events, "status"), nullptr);
    EXPECT_EQ(live(target).status.at(c.name), c.stored);
  }
}

}  // namespace

namespace {

class HealTest : public CombatFixture {};

TEST_F(HealTest, LuckyHealerLiftsTheCeiling) {
  struct Case {
    const char* what;
    const char* role;
    // Dice forced for the case. An empty list goes with the cases that must not draw: no healer's
    // role, or a heal that ends at 20 or below.
    Json rolls;
    int hp_before;
    // Over is what lies above the maximum: 18 + 10 = 28 of 20 is 8 over when lucky, while the
    // unlucky heal stops at 20. A roll equal to the need of 4 is lucky.
    int hp_after, over;
    bool rolled;
    bool burning = true;
  };
  // Heal of 10 on 18 of 20; a healer of fate 2 needs 4 or less on its d20.
  const Case cases[] = {
      {"lucky", "healer", Json::array({3}), 18, 28, 8, true},
      {"a roll of the need itself is lucky", "healer", Json::array({4}), 18, 28, 8, true},
      {"unlucky", "healer", Json::array({15}), 18, 20, 0, true},
      {"no healer fate, no roll", "damage", Json::array(), 18, 20, 0, false},
      {"a heal that fits draws no luck", "healer", Json::array(), 5, 15, 0, false},
      {"a heal that just reaches the maximum draws no luck", "healer", Json::array(), 10, 20, 0, false},
      {"nothing to cure: no cure is said", "healer", Json::array(), 5, 15, 0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    begin();
    UnitRecord healer = plain("医", "hero");
    healer.role = c.role;
    healer.fate = 2;
    healer.skill = SkillRecord(SkillDef::from_json(Json{
        {"name", "疗伤"},
        {"target", "friendly_unit"},
        {"free", true},
        {"ops", Json::array({Json{
                    {"op", "heal"}, {"to", "target"}, {"dice", Json::array({0, 0, 10})}, {"element", "water"}}})}}));
    put(0, "back", 0, healer);
    UnitRecord t = plain("伤");
    // Only the current hit points are lowered; the maximum stays 20 and is the ceiling that the
    // heal meets.
    t.hp = c.hp_before;
    if (c.burning) {
      t.status["burning"] = 2;
      t.dose["burning"] = 3;
    }
    const int target = put(0, "front", 1, t);
    load();
    // The dice are forced on the battle that load has just built, before the command that uses
    // them.
    battle.force_rolls(c.rolls);
    Json chosen;
    for (const auto& option : battle.legal_commands())
      if (json::str(option, "kind") == "skill" && json::integer(option, "target") == target) chosen = option;
    ASSERT_FALSE(chosen.is_null());
    const ApplyResult result = must(chosen);
    const Json heal = first(result.events, "heal");
    ASSERT_NE(heal, nullptr);
    EXPECT_EQ(heal["hp"], c.hp_after);
    // The amount is what the unit really gained, so the unlucky heal of 10 on 18 is told as 2.
    EXPECT_EQ(heal["amount"], c.hp_after - c.hp_before);
    EXPECT_EQ(heal["over"], c.over);
    // Roll and need are absent, not zero, when no luck was drawn, so a reader has to test for them
    // first.
    EXPECT_EQ(heal.contains("roll"), c.rolled);
    EXPECT_EQ(heal.contains("need"), c.rolled);
    // Water cures the burn of the fire it beats.
    const Json cured = first(result.events, "status_end");
    if (!c.burning) {
      EXPECT_EQ(cured, nullptr);
      continue;
    }
    ASSERT_NE(cured, nullptr);
    EXPECT_EQ(cured["name"], "burning");
    EXPECT_EQ(cured["by"], "water");
    EXPECT_FALSE(live(target).has_status("burning"));
    // The dose goes with the burn; a leftover would otherwise outlive the status it belongs to.
    EXPECT_EQ(live(target).dose.count("burning"), 0u);
  }
}

}  // namespace

namespace {

class SaveTest : public CombatFixture {};

TEST_F(SaveTest, SavesAgainstTheCastersDifficulty) {
  struct Case {
    const char* what;
    bool drunk;
    bool proficient;
    // One entry for each save. A save with two dice takes a nested array, as for the drunk unit,
    // whose 18 and 3 are both shown although just the 3 counts.
    Json rolls;
    Json shown;
    // The total is the kept die plus 2 for con, plus 2 more if proficient: 7 + 2 + 2 = 11. Equal
    // to the difficulty is a pass, so 11 passes and 10 fails.
    int total;
    bool passed;
  };
  // The caster's difficulty: 8 + int 12 (+1) + 2 = 11. The target's con is 14 (+2).
  const Case cases[] = {
      {"plain pass", false, false, Json::array({9}), Json::array({9}), 11, true},
      {"plain fail", false, false, Json::array({8}), Json::array({8}), 10, false},
      {"proficient", false, true, Json::array({7}), Json::array({7}), 11, true},
      {"drunk keeps the lower die", true, false, Json::array({Json::array({18, 3})}), Json::array({18, 3}), 5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    begin();
    UnitRecord caster = plain("谋", "hero");
    caster.abilities.scores[3] = 12;  // int
    caster.skill = SkillRecord(SkillDef::from_json(Json{
        {"name", "乱心"},
        {"target", "enemy_unit"},
        {"free", true},
        {"ops", Json::array({Json{
                    {"op", "status"}, {"to", "target"}, {"name", "frightened"}, {"turns", 1}, {"save", "con"}}})}}));
    put(0, "back", 0, caster);
    UnitRecord t = plain("敌");
    t.abilities.scores[2] = 14;  // con
    if (c.drunk) t.status["drunk"] = 2;
    if (c.proficient) t.saves = {"con"};
    const int target = put(1, "front", 1, t);
    load();
    battle.force_rolls(c.rolls);
    Json chosen;
    for (const auto& option : battle.legal_commands())
      if (json::str(option, "kind") == "skill" && json::integer(option, "target") == target) chosen = option;
    ASSERT_FALSE(chosen.is_null());
    const ApplyResult result = must(chosen);
    const Json save = first(result.events, "save");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save["roll"]["rolls"], c.shown);
    EXPECT_EQ(save["dc"], 11);
    EXPECT_EQ(save["total"], c.total);
    EXPECT_EQ(save["passed"], c.passed);
    // The status is laid exactly when the save fails; the save event is told either way.
    EXPECT_EQ(live(target).has_status("frightened"), !c.passed);
    // The first index is the side of the unit that saves, not the caster's.
    EXPECT_EQ(battle.state().tally.rolls[1][1], 1);  // tallied for the saving side
  }
}

}  // namespace

namespace {

class RelicTest : public CombatFixture {};

TEST_F(RelicTest, DamageAuraOncePerBlowAndWardOncePerBattle) {
  begin();
  // Both sides carry the same relic, so one fight shows the aura that raises the striker's damage
  // and the ward that protects the struck hero.
  state.sides[0].relic.id = "seal";
  state.sides[1].relic.id = "seal";
  const int me = put(0, "front", 1);
  UnitRecord foe = plain("foe", "hero");
  foe.hp = foe.max_hp = 10;
  const int target = put(1, "front", 1, foe);
  const int other = put(1, "front", 0, foe);
  load();
  EXPECT_EQ(battle.armor(live(target)), 11);  // the "ac" aura
  // 5 + the "dmg" aura 2 (the leader-only aura does not apply): 7 of 10.
  ApplyResult result = attack(me, target, Json::array({15, 1}));
  EXPECT_EQ(first(result.events, "attack")["amount"], 7);
  EXPECT_EQ(live(target).hp, 3);
  // The next deadly blow meets the enemy's ward: it keeps 3 hit points.
  state = battle.snapshot();
  state.units.at(me).acted = false;
  // Twenty before the aura is far beyond the 3 hit points left, so the blow is deadly. The target
  // has 3 before and after it, and only the event and the used flag show the ward at work.
  state.units.at(me).dmg = {0, 0, 20};
  load();
  result = attack(me, target, Json::array({15, 1}));
  const Json ward = first(result.events, "relic_ward");
  ASSERT_NE(ward, nullptr);
  EXPECT_EQ(ward["card"], "seal");
  EXPECT_EQ(live(target).hp, 3);
  EXPECT_TRUE(battle.side(1).relic.used);
  // Once used, the ward saves nobody else.
  state = battle.snapshot();
  state.units.at(me).acted = false;
  load();
  result = attack(me, other, Json::array({15}));
  EXPECT_EQ(first(result.events, "relic_ward"), nullptr);
  EXPECT_NE(first(result.events, "defeat"), nullptr);
}

TEST_F(RelicTest, DamageAuraByTheAttackersColumnAndTheStruckKind) {
  struct Case {
    const char* what;
    int col;  // the attacker's
    const char* kind;
    // The amount told by the attack event, auras included: 5 + 3 + 4 = 12 for column 0 on a troop,
    // 5 + 4 = 9 from column 1. Where the blow is turned or stopped, the bare 5 is told.
    int amount;
    const char* status = "";  // the target's
    int blow = 5;
  };
  // The banner: +3 for an attacker in column 0, +4 on troops and guards.
  const Case cases[] = {
      {"column 0 on a troop: both", 0, "troop", 12},
      {"column 1 on a troop: the kind's", 1, "troop", 9},
      {"column 0 on a hero: the column's", 0, "hero", 8},
      {"column 2 on a hero: none", 2, "hero", 5},
      {"a blow of nothing gets none", 1, "troop", 0, "", 0},
      {"a turned blow gets none", 1, "troop", 5, "reflect"},
      {"nor one on a shield", 1, "troop", 5, "shielded"},
      {"nor one on an untouchable unit", 1, "troop", 5, "untouchable"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    begin();
    state.sides[0].relic.id = "banner";
    UnitRecord striker = plain("击");
    striker.dmg = {0, 0, c.blow};
    const int me = put(0, "front", c.col, striker);
    UnitRecord t = plain("靶", c.kind);
    if (*c.status) t.status[c.status] = 1;
    const int target = put(1, "front", 1, t);
    load();
    const ApplyResult result = attack(me, target, Json::array({15, 1}));
    EXPECT_EQ(first(result.events, "attack")["amount"], c.amount);
  }
}

TEST_F(RelicTest, AnEffectGivesTheAuraToAStruckUnitOnce) {
  begin();
  state.sides[0].relic.id = "banner";
  UnitRecord caster = plain("谋", "hero");
  Json ops = Json::array();
  // The zero comes first to show that a blow of nothing does not use up the aura: the next one
  // gets it, 5 + 4 = 9, and the last is a bare 5.
  for (int amount : {0, 5, 5})
    ops.push_back(Json{{"op", "damage"}, {"to", "target"}, {"dice", Json::array({0, 0, amount})}});
  caster.skill =
      SkillRecord(SkillDef::from_json(Json{{"name", "连击"}, {"target", "enemy_unit"}, {"free", true}, {"ops", ops}}));
  // Column 1 keeps the banner's bonus for column 0 out of the sum, so the 4 for a troop is the one
  // bonus to be seen.
  const int me = put(0, "back", 1, caster);
  const int target = put(1, "front", 1);
  load();
  Json chosen;
  for (const auto& option : battle.legal_commands())
    if (json::str(option, "kind") == "skill" && json::integer(option, "unit") == me &&
        json::integer(option, "target") == target)
      chosen = option;
  ASSERT_FALSE(chosen.is_null());
  const ApplyResult result = must(chosen);
  // No aura on nothing; the troop's +4 comes with the first blow that deals something, once.
  std::vector<int> amounts;
  for (const auto& e : result.events)
    if (json::str(e, "e") == "damage") amounts.push_back(json::integer(e, "amount"));
  EXPECT_EQ(amounts, (std::vector<int>{0, 9, 5}));
}

}  // namespace

namespace {

class DisarrayTest : public CombatFixture {
 protected:
  // Lays "disarrayed" on the unit by a free skill of a caster in the player's back row.
  ApplyResult disarray(int target) {
    UnitRecord caster = plain("乱", "hero");
    caster.skill = SkillRecord(SkillDef::from_json(
        Json{{"name", "乱阵"},
             {"target", "enemy_unit"},
             {"free", true},
             {"ops", Json::array({Json{{"op", "status"}, {"to", "target"}, {"name", "disarrayed"}, {"turns", 1}}})}}));
    const int me = put(0, "back", 2, caster);
    load();
    for (const auto& option : battle.legal_commands())
      if (json::str(option, "kind") == "skill" && json::integer(option, "unit") == me &&
          json::integer(option, "target") == target)
        return must(option);
    // This records a failure without stopping the test; the empty result lets the caller go on to
    // its own checks.
    ADD_FAILURE() << "no disarray option on " << target;
    return {};
  }
};

TEST_F(DisarrayTest, PushedToTheFirstFreeSquare) {
  struct Case {
    const char* what;
    std::string row;
    int col;
    const char* branch;
    // Squares are tried in order: the other row of the same column, then left, then right, each
    // skipped when held or off the board. From column 2 with the back and the left square held
    // nothing is left, and the unit stays.
    std::vector<std::pair<std::string, int>> taken;  // other squares of its side held
    std::string to_row;
    int to_col;
  };
  const Case cases[] = {
      {"the other row of its column first", "front", 1, "", {}, "back", 1},
      {"from the back row forward", "back", 1, "", {}, "front", 1},
      {"then the square to its left", "front", 1, "", {{"back", 1}}, "front", 0},
      {"then the one to its right", "front", 1, "", {{"back", 1}, {"front", 0}}, "front", 2},
      {"past the board's edge is no square", "front", 0, "", {{"back", 0}}, "front", 1},
      {"nowhere free: it stays", "front", 2, "", {{"back", 2}, {"front", 1}}, "front", 2},
      {"a back-only branch never goes forward", "back", 1, "archer", {}, "back", 0},
      {"a camp unit stays", "camp", 0, "", {}, "camp", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    begin();
    UnitRecord messy = plain("靶");
    // The archer branch rules out the front row, so from the back middle the first try is skipped
    // and the square to the left is taken.
    messy.branch = c.branch;
    const int target = put(1, c.row, c.col, messy);
    for (const auto& [row, col] : c.taken) put(1, row, col);
    const ApplyResult result = disarray(target);
    // The status is laid even where the unit cannot be moved, as in the camp.
    EXPECT_TRUE(live(target).has_status("disarrayed"));
    EXPECT_EQ(live(target).row, c.to_row);
    EXPECT_EQ(live(target).col, c.to_col);
    // The side's square and the unit's own row and column record the same place twice, and a move
    // has to change both.
    EXPECT_EQ(battle.side(1).at(c.to_row, c.to_col), target);
    EXPECT_EQ(first(result.events, "move") != nullptr, c.to_row != c.row || c.to_col != c.col);
  }
}

TEST_F(DisarrayTest, CutsTheGuardLinksOfTheDisarrayedUnitOnly) {
  begin();
  const int target = put(1, "front", 1);
  const int its_guard = put(1, "front", 0);
  const int guarded_by_it = put(1, "back", 0);
  const int other = put(1, "back", 2);
  const int other_guard = put(1, "front", 2);
  // Three links cover both directions and a bystander: the one that protects the disarrayed unit
  // and the one by which it protects another are cut, the third must keep its guard.
  unit(target).guarded_by = GuardLink{its_guard, 1};
  unit(guarded_by_it).guarded_by = GuardLink{target, 1};
  unit(other).guarded_by = GuardLink{other_guard, 1};
  disarray(target);
  EXPECT_FALSE(live(target).guarded_by.has_value());
  EXPECT_FALSE(live(guarded_by_it).guarded_by.has_value());
  ASSERT_TRUE(live(other).guarded_by.has_value());
  EXPECT_EQ(live(other).guarded_by->uid, other_guard);
}

}  // namespace
