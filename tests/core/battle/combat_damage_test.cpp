#include <algorithm>

#include "combat_fixture.h"

namespace {

class DamageTest : public CombatFixture {
 protected:
  static std::vector<std::string> order(const std::vector<BattleEvent>& events) {
    std::vector<std::string> out = kinds(events);
    out.erase(std::remove(out.begin(), out.end(), "star"), out.end());
    return out;
  }
  // A striker of the player's side with fixed damage.
  int striker(int amount, const std::string& row = "front", int col = 1) {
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
    for (int uid : {leader, left, right}) shift(uid, "front", unit(uid).col);
    unit(left).out = unit(right).out = true;
    unit(left).hp = c.left_hp;
    unit(right).hp = c.right_hp;
    state.sides[1].all_out = "out";
    const int me = striker(c.hit);
    load();
    const ApplyResult result = attack(me, leader, Json::array({15, 1}));
    const Json share = first(result.events, "share");
    if (c.parts.empty()) {
      EXPECT_EQ(share, nullptr);
    } else {
      ASSERT_NE(share, nullptr);
      EXPECT_EQ(share["parts"], Json(c.parts));
      EXPECT_EQ(share["guards"][0], c.right_hp > c.left_hp ? right : left);
    }
    EXPECT_EQ(live(leader).max_hp - live(leader).hp, c.leader_takes);
  }
}

TEST_F(DamageTest, BondedFriendTakesTheDeadlyBlow) {
  begin();
  const int me = striker(25);
  const int second = striker(25, "front", 0);
  UnitRecord saved = plain("宋", "hero");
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
  EXPECT_EQ(live(rescuer).hp, 5);
  EXPECT_EQ(live(target).hp, 20);
  EXPECT_TRUE(live(rescuer).rescued);

  // The friend has covered once this turn: the next deadly blow falls on the bonded hero.
  result = attack(second, target, Json::array({15}));
  EXPECT_EQ(first(result.events, "rescue"), nullptr);
  EXPECT_NE(first(result.events, "defeat"), nullptr);

  // A disarrayed hero is not rescued.
  begin();
  const int third = striker(25);
  UnitRecord messy = saved;
  messy.status["disarrayed"] = 1;
  const int lost = put(1, "front", 1, messy);
  put(1, "back", 1, friend_hero);
  load();
  result = attack(third, lost, Json::array({15}));
  EXPECT_EQ(first(result.events, "rescue"), nullptr);
}

TEST_F(DamageTest, OnlyADeadlyBlowIsRescuedOrStoodAgainst) {
  struct Case {
    const char* what;
    int blow;  // against 20 hit points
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
    EXPECT_EQ(live(hero).hp, 1);
    EXPECT_EQ(battle.side(0).stood.empty(), !c.stood);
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
  EXPECT_EQ(first(result.events, "damage")["amount"], 19);
  EXPECT_EQ(live(hero).hp, 1);
  EXPECT_TRUE(battle.stands_fast(live(hero)));
  EXPECT_EQ(battle.side(0).stood, (std::vector<std::string>{"lin"}));

  result = attack(enemy2, hero, Json::array({15, 1}));
  EXPECT_NE(first(result.events, "stood_fast"), nullptr);
  EXPECT_EQ(live(hero).hp, 1);

  // Once stood, a later deadly blow fells it; enemy heroes never stand.
  state = battle.snapshot();
  state.units.at(hero).status.erase("last_stand");
  state.units.at(enemy).acted = false;
  load();
  result = attack(enemy, hero, Json::array({15}));
  EXPECT_NE(first(result.events, "defeat"), nullptr);
}

TEST_F(DamageTest, HeroDeathWithItsAfterEffects) {
  begin();
  state.sides[1].reserve.clear();
  const int me = striker(30);
  const int foe = put(1, "front", 1, plain("史文恭", "hero"));
  load();
  const ApplyResult result = attack(me, foe, Json::array({15}));
  EXPECT_EQ(order(result.events), (std::vector<std::string>{"attack", "damage", "defeat", "wrath", "line_broken"}));
  const Json defeat = first(result.events, "defeat");
  EXPECT_EQ(defeat["why"], "attack");
  EXPECT_EQ(defeat["captured"], false);
  EXPECT_EQ(battle.find_unit(foe), nullptr);
  EXPECT_EQ(battle.side(1).wrath, 1);
  EXPECT_TRUE(battle.line_broken(1));
}

TEST_F(DamageTest, FellingTheLeaderEndsTheBattleBeforeMomentum) {
  begin();
  const int leader = at(1, "camp", 1);
  shift(leader, "front", 1);
  clear(1, "camp", 0);
  clear(1, "camp", 2);
  UnitRecord killer = plain("击", "hero");
  killer.dmg = {0, 0, 40};
  killer.ultimate = SkillRecord(SkillDef::from_json(Json{{"name", "绝技"}}));
  const int me = put(0, "front", 1, killer);
  load();
  const ApplyResult result = attack(me, leader, Json::array({15}));
  std::vector<std::string> got = order(result.events);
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
  EXPECT_EQ(battle.side(0).captured, (std::vector<std::string>{"foe"}));
}

TEST_F(DamageTest, MarksLayTheirStatus) {
  struct Case {
    const char* what;
    const char* element;
    const char* mark;
    const char* held;  // a status already held, with -1 turns
    bool mail;
    const char* laid;
    int turns;   // in the event
    int stored;  // on the unit afterwards
    int dose;
  };
  // The striker deals [0, 0, 5]: power 5; the target's armour 10 (12 in mail).
  const Case cases[] = {
      {"a mark lays its status", "thunder", "soaked", "", false, "paralyzed", 1, 1, 0},
      {"an ailment is cut to max_turns, with its dose", "fire", "oiled", "", false, "burning", 3, 3, 4},
      {"a lasting status is never shortened", "thunder", "soaked", "paralyzed", false, "paralyzed", 1, -1, 0},
      {"immune armour takes nothing", "fire", "oiled", "", true, "", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    begin();
    UnitRecord s = plain("击");
    s.element = c.element;
    const int me = put(0, "front", 1, s);
    UnitRecord t = plain("靶");
    t.status[c.mark] = 2;
    if (*c.held) t.status[c.held] = -1;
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
      continue;
    }
    ASSERT_NE(laid, nullptr);
    EXPECT_EQ(laid["name"], c.laid);
    EXPECT_EQ(laid["turns"], c.turns);
    EXPECT_EQ(laid["dose"], c.dose);
    EXPECT_EQ(live(target).status.at(c.laid), c.stored);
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
  EXPECT_EQ(battle.state().tally.counters.at("links")[0], 1);
}

TEST_F(DamageTest, FrostWardTurnsAFreezeIntoPostureLoss) {
  begin();
  UnitRecord s = plain("击");
  s.element = "wind";
  const int me = put(0, "front", 1, s);
  UnitRecord t = plain("靶");
  t.status["chilled"] = 2;
  t.status["ward"] = 1;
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
  begin();
  UnitRecord s = plain("击");
  s.element = "wood";
  const int me = put(0, "front", 1, s);
  UnitRecord t = plain("靶");
  t.status["venom"] = 2;
  t.status["poisoned"] = 1;
  t.poison = 3;
  t.dose["poisoned"] = 9;
  const int target = put(1, "front", 1, t);
  load();
  const ApplyResult result = attack(me, target, Json::array({15, 1}));
  const Json laid = first(result.events, "status");
  ASSERT_NE(laid, nullptr);
  EXPECT_EQ(laid["layers"], 3);
  EXPECT_EQ(laid["applied_dose"], 3);  // 0.5 x 5 x 12 / 10 = 3
  EXPECT_EQ(laid["dose"], 9);          // the highest laying is kept
  EXPECT_EQ(laid["turns"], 2);
  EXPECT_EQ(live(target).status.at("poisoned"), 2);
  EXPECT_EQ(live(target).poison, 3);
}

TEST_F(DamageTest, HealScaleAndDifficulty) {
  begin();
  UnitRecord healer = plain("医", "hero");
  healer.role = "healer";
  healer.max_hp = 30;
  healer.heal_base = 20;
  const int h = put(0, "back", 0, healer);
  UnitRecord sage = plain("谋", "hero");
  sage.role = "control";
  sage.fate = 3;
  sage.branch = "archer";
  sage.abilities.scores[3] = 15;  // int
  const int s = put(0, "back", 1, sage);
  load();
  EXPECT_DOUBLE_EQ(BattleTestAccess::heal_scale(battle, &live(h)), 1.5);
  EXPECT_EQ(battle.heal_amount(&live(h), 5), 8);  // 7.5 rounds away from zero
  EXPECT_EQ(battle.heal_amount(&live(h), 0), 1);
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
    bool acted, fresh;
    int held;  // 0: not held before
    int stored;
  };
  const Case cases[] = {
      {"next-action status on a unit still to act", "frozen", 1, false, false, 0, 1},
      {"next-action status on a unit that acted", "frozen", 1, true, false, 0, 2},
      {"next-action status on a fresh unit", "paralyzed", 1, false, true, 0, 2},
      {"disabling timed status", "asleep", 1, false, false, 0, 2},
      {"other timed status", "frightened", 1, true, false, 0, 1},
      {"a lasting status laid in its own turn stays lasting", "frozen", -1, true, false, 0, -1},
      {"a count never replaces a lasting status", "paralyzed", 2, true, false, -1, -1},
      {"the longer count is kept", "asleep", 2, false, false, 5, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    begin();
    UnitRecord caster = plain("令", "hero");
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
    Json rolls;
    int hp_before;
    int hp_after, over;
    bool rolled;
  };
  // Heal of 10 on 18 of 20; a healer of fate 2 needs 4 or less on its d20.
  const Case cases[] = {
      {"lucky", "healer", Json::array({3}), 18, 28, 8, true},
      {"unlucky", "healer", Json::array({15}), 18, 20, 0, true},
      {"no healer fate, no roll", "damage", Json::array(), 18, 20, 0, false},
      {"a heal that fits draws no luck", "healer", Json::array(), 5, 15, 0, false},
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
    t.hp = c.hp_before;
    t.status["burning"] = 2;
    t.dose["burning"] = 3;
    const int target = put(0, "front", 1, t);
    load();
    battle.force_rolls(c.rolls);
    Json chosen;
    for (const auto& option : battle.legal_commands())
      if (json::str(option, "kind") == "skill" && json::integer(option, "target") == target) chosen = option;
    ASSERT_FALSE(chosen.is_null());
    const ApplyResult result = must(chosen);
    const Json heal = first(result.events, "heal");
    ASSERT_NE(heal, nullptr);
    EXPECT_EQ(heal["hp"], c.hp_after);
    EXPECT_EQ(heal["amount"], c.hp_after - c.hp_before);
    EXPECT_EQ(heal["over"], c.over);
    EXPECT_EQ(heal.contains("roll"), c.rolled);
    EXPECT_EQ(heal.contains("need"), c.rolled);
    // Water cures the burn of the fire it beats.
    const Json cured = first(result.events, "status_end");
    ASSERT_NE(cured, nullptr);
    EXPECT_EQ(cured["name"], "burning");
    EXPECT_EQ(cured["by"], "water");
    EXPECT_FALSE(live(target).has_status("burning"));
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
    Json rolls;
    Json shown;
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
    EXPECT_EQ(live(target).has_status("frightened"), !c.passed);
    EXPECT_EQ(battle.state().tally.rolls[1][1], 1);  // tallied for the saving side
  }
}

}  // namespace

namespace {

class RelicTest : public CombatFixture {};

TEST_F(RelicTest, DamageAuraOncePerBlowAndWardOncePerBattle) {
  begin();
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

}  // namespace
