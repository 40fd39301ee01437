// The effect operations one unit at a time, on the combat data: the scopes, the cover of a
// hostile leader, the control lift, what a dodge spares, and the unit and side operations.
#include <functional>
#include <map>

#include "combat_fixture.h"

namespace {

// Runs operations written as JSON along the path of a real skill command. A test calls begin,
// places units and calls cast, which adds the caster, loads and acts; live then reads the outcome.
// ScopesReachTheirUnits skips cast and asks _op_units directly.
class OpsTest : public CombatFixture {
 protected:
  // Runs `ops` as a free skill of a hero of the player's side, aimed at `target` (0: none)
  // with the target kind `aim`.
  ApplyResult cast(const Json& ops, const std::string& aim, int target, const std::string& role = "", int fate = 0) {
    // Role and fate belong to the caster, so an operation that scales with its owner's fate sees
    // these values. The defaults, no role and fate 0, keep such scaling out of tests that do not
    // ask for it.
    UnitRecord caster = plain("谋", "hero");
    caster.role = role;
    caster.fate = fate;
    caster.skill =
        SkillRecord(SkillDef::from_json(Json{{"name", "计"}, {"target", aim}, {"free", true}, {"ops", ops}}));
    // The caster takes column 2 of the player's back row, so a test must leave that place free.
    // The load after it is what puts the caster, and state edits made since the last load, into
    // the battle that legal_commands reads.
    const int me = put(0, "back", 2, caster);
    load();
    // The command is looked up among the legal ones and not written by hand, so a target the rules
    // do not offer fails the test instead of being forced through.
    for (const auto& option : battle.legal_commands())
      if (json::str(option, "kind") == "skill" && json::integer(option, "unit") == me &&
          json::integer(option, "target") == target)
        return must(option);
    // ADD_FAILURE does not stop the test: the caller goes on with an empty result, and its later
    // checks may fail as a consequence of this one.
    ADD_FAILURE() << "no skill option at " << target;
    return {};
  }
  static Json damage(int amount, const std::string& to = "target") {
    // With no dice in the first two places the third number is the whole amount, so damage(4)
    // deals 4 before modifiers and nothing depends on a roll.
    return Json{{"op", "damage"}, {"to", to}, {"dice", Json::array({0, 0, amount})}};
  }
  // Static, so that the check lambdas without a capture can call it with no fixture object at
  // hand.
  static int count(const std::vector<BattleEvent>& events, const std::string& kind) {
    int n = 0;
    for (const auto& e : events) n += json::str(e, "e") == kind ? 1 : 0;
    return n;
  }
};

TEST_F(OpsTest, ScopesReachTheirUnits) {
  begin();
  const int a = put(0, "front", 0);
  const int b = put(0, "front", 1);
  const int c = put(0, "back", 1);
  const int e0 = put(1, "front", 0);
  const int e1 = put(1, "front", 1);
  const int e2 = put(1, "back", 1);
  load();
  // The rows are filled by position. Owner and trigger come last and default to 0, so a row that
  // needs neither leaves them out, and one that needs only a trigger writes 0 for the owner.
  struct Case {
    const char* what;
    const char* to;
    int target;
    const char* row;
    std::vector<int> units;
    int owner = 0;
    int trigger = 0;
  };
  const int gone = 999;  // a uid nobody holds: a unit that has fallen
  const Case cases[] = {
      {"self", "self", 0, "", {a}, a},
      {"self of a fallen owner", "self", 0, "", {}, gone},
      {"trigger", "trigger", 0, "", {e0}, 0, e0},
      {"a fallen trigger", "trigger", 0, "", {}, 0, gone},
      {"ally_row of a friend in front", "ally_row", a, "", {a, b}},
      {"ally_row of a friend behind", "ally_row", c, "", {c}},
      {"ally_row of a foe: nobody", "ally_row", e1, "", {}},
      {"column from the front", "column", e1, "", {e1, e2}},
      {"column from the back", "column", e2, "", {e2}},
      {"row", "row", 0, "front", {e0, e1}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    // A fresh context for each row keeps the target, owner or trigger of one case from leaking
    // into the next.
    OpContext context;
    context.side = 0;
    context.target = row.target;
    context.row = row.row;
    context.owner = row.owner;
    context.trigger = row.trigger;
    // The vectors are compared in order, so the rows fix more than membership: a column aimed at
    // from the front gives the front unit before the one behind it, {e1, e2}, while from the back
    // it gives e2 alone.
    EXPECT_EQ(BattleTestAccess::_op_units(battle, Json{{"to", row.to}}, context), row.units);
  }
}

TEST_F(OpsTest, AHostileLeaderIsReachedThroughItsCoveringGuardOncePerRun) {
  // The redirect count is kept apart from the damage, because two blows on the guard still
  // announce one redirect.
  struct Case {
    const char* what;
    int first, second;  // the two blows
    bool guards;
    int redirects;
    int guard_takes, leader_takes;
  };
  // The caster stands in column 2: the guard in column 2 covers. Guards have 6 hit points.
  const Case cases[] = {
      {"both blows on the guard, one redirect", 1, 1, true, 1, 2, 0},
      {"the guard falls: the next blow finds the leader", 6, 1, true, 1, 6, 1},
      {"no guard left: the leader itself", 1, 1, false, 0, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    begin();
    const int leader = at(1, "camp", 1);
    const int guard = at(1, "camp", 2);
    // Both neighbours of the leader go, not just the one in column 2, or the other could step in
    // and cover.
    if (!c.guards) {
      clear(1, "camp", 0);
      clear(1, "camp", 2);
    }
    // Read before the cast: unit gives the prepared record, live the one in the battle afterwards,
    // and the difference is the damage taken.
    const int leader_hp = unit(leader).hp;
    // Both blows belong to one skill and run in order. In the second case 6 takes the guard from 6
    // to 0, so the following 1 has no cover to meet and lands on the leader.
    const ApplyResult result = cast(Json::array({damage(c.first), damage(c.second)}), "enemy_unit", leader);
    EXPECT_EQ(count(result.events, "guard_redirect"), c.redirects);
    EXPECT_EQ(leader_hp - live(leader).hp, c.leader_takes);
    // A fallen guard has no live record to read, so its hit points are compared only below 6; at
    // exactly 6 the check is that find_unit gives null.
    if (c.guards && c.guard_takes < 6) {
      EXPECT_EQ(6 - live(guard).hp, c.guard_takes);
    }
    if (c.guard_takes == 6) {
      EXPECT_EQ(battle.find_unit(guard), nullptr);
    }
  }
  // The player's own leader is nobody's to cover.
  begin();
  // Both guards still stand in this camp, so the missing redirect comes from the blow being a
  // friendly one and not from a lack of cover.
  const int own = at(0, "camp", 1);
  const int own_hp = unit(own).hp;
  const ApplyResult result = cast(Json::array({damage(1)}), "friendly_unit", own);
  EXPECT_EQ(count(result.events, "guard_redirect"), 0);
  EXPECT_EQ(own_hp - live(own).hp, 1);
}

TEST_F(OpsTest, ControlFateLengthensAHostileTimedStatus) {
  // The stored number is what the status map holds after the cast, before any turn has passed to
  // count it down.
  struct Case {
    const char* what;
    int side;          // of the target
    const char* role;  // the caster's, fate 3
    const char* name;
    int turns, stored;
  };
  // Half of fate 3 is 1 after rounding down, so 1 turn becomes 2 in the first row. The other rows
  // each change one condition, and the number is stored as given.
  const Case cases[] = {
      {"a timed status on a foe: half the fate more", 1, "control", "frightened", 1, 2},
      {"one that acts on the next action: none", 1, "control", "frozen", 1, 1},
      {"one that is not timed: none", 1, "control", "soaked", 1, 1},
      {"on a friend: none", 0, "control", "frightened", 1, 1},
      {"no turns: none", 1, "control", "frightened", 0, 0},
      {"lasting: none", 1, "control", "frightened", -1, -1},
      {"an owner of another role: none", 1, "damage", "frightened", 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    begin();
    const int target = put(c.side, "front", 1);
    const ApplyResult result =
        cast(Json::array({Json{{"op", "status"}, {"to", "target"}, {"name", c.name}, {"turns", c.turns}}}),
             c.side == 0 ? "friendly_unit" : "enemy_unit", target, c.role, 3);
    // A status stored with 0 or -1 turns still counts as held, so presence is checked apart from
    // the number.
    ASSERT_TRUE(live(target).has_status(c.name));
    EXPECT_EQ(live(target).status.at(c.name), c.stored);
  }
}

TEST_F(OpsTest, AFoeThatDodgedTheCardsStrikeGetsNeitherMarkNorStatus) {
  // The struck run is the control: without it, a mark and status that failed for some other reason
  // would pass as a dodge.
  for (const bool dodges : {false, true}) {
    SCOPED_TRACE(dodges ? "dodged" : "struck");
    begin();
    UnitRecord t = plain("靶");
    t.role = "tank";
    t.fate = 3;  // dodges a natural 3
    const int target = put(1, "front", 1, t);
    // Set ahead of cast, which loads and acts in one call and leaves no later place for it. A 3
    // falls within the tank's dodge, a 15 does not.
    battle.force_rolls(Json::array({dodges ? 3 : 15}));
    // The strike comes first in the list because the two operations after it depend on its
    // outcome. Its attack mode is what brings in the roll.
    cast(Json::array({Json{{"op", "damage"}, {"to", "target"}, {"mode", "attack"}, {"dice", Json::array({0, 0, 1})}},
                      Json{{"op", "mark"}, {"to", "target"}, {"name", "soaked"}},
                      Json{{"op", "status"}, {"to", "target"}, {"name", "frightened"}, {"turns", 1}}}),
         "enemy_unit", target);
    EXPECT_EQ(live(target).has_status("soaked"), !dodges);
    EXPECT_EQ(live(target).has_status("frightened"), !dodges);
  }
}

TEST_F(OpsTest, CuresMomentumPostureCleansingPushesAndBuffsByWhomTheyReach) {
  // The before function shapes the target while it is still a loose record; check gets the live
  // unit and the events of the cast. The op is stored as JSON, so one loop serves operations with
  // quite different fields.
  struct Case {
    const char* what;
    int side;  // of the target
    Json op;
    std::function<void(UnitRecord&)> before;
    std::function<void(const UnitRecord&, const std::vector<BattleEvent>&)> check;
  };
  // Status and dose are two maps under the same key, and a burn is set up in both.
  auto burning = [](UnitRecord& u) {
    u.status["burning"] = 2;
    u.dose["burning"] = 3;
  };
  const Json heal{{"op", "heal"}, {"to", "target"}, {"dice", Json::array({0, 0, 1})}, {"element", "water"}};
  const Json cure{{"op", "cure"}, {"to", "target"}, {"element", "water"}};
  const Json gain{{"op", "momentum"}, {"to", "target"}, {"amount", 3}};
  // A name is enough here: momentum asks whether the unit has an ultimate, and the skill itself is
  // not used. The lambdas hold it by reference, so it must outlive the loop over the cases.
  const SkillRecord great(SkillDef::from_json(Json{{"name", "绝技"}}));
  auto buff = [](int amount) { return Json{{"op", "buff"}, {"to", "target"}, {"stat", "atk"}, {"amount", amount}}; };
  const Case cases[] = {
      {"a heal cures a friend's burn", 0, heal, burning,
       [](const UnitRecord& u, const auto&) { EXPECT_FALSE(u.has_status("burning")); }},
      {"but never a foe's", 1, heal, burning,
       [](const UnitRecord& u, const auto&) { EXPECT_TRUE(u.has_status("burning")); }},
      {"nor does a cure", 1, cure, burning,
       [](const UnitRecord& u, const auto&) { EXPECT_TRUE(u.has_status("burning")); }},
      {"momentum for a friend with an ultimate", 0, gain,
       [&](UnitRecord& u) {
         u.ultimate = great;
         u.momentum = 2;
       },
       [](const UnitRecord& u, const auto& events) {
         EXPECT_EQ(u.momentum, 5);
         // An ASSERT inside a lambda leaves the lambda only. That is enough to keep the next line
         // from reading the gain of an event that is not there; the loop goes on with the next
         // case.
         ASSERT_EQ(count(events, "momentum"), 1);
         EXPECT_EQ(first(events, "momentum")["gain"], 3);
       }},
      {"none for a friend without one", 0, gain, [](UnitRecord& u) { u.momentum = 2; },
       [](const UnitRecord& u, const auto& events) {
         EXPECT_EQ(u.momentum, 2);
         EXPECT_EQ(count(events, "momentum"), 0);
       }},
      {"none for a foe", 1, gain,
       [&](UnitRecord& u) {
         u.ultimate = great;
         u.momentum = 2;
       },
       [](const UnitRecord& u, const auto&) { EXPECT_EQ(u.momentum, 2); }},
      {"nothing said at full momentum", 0, gain,
       [&](UnitRecord& u) {
         u.ultimate = great;
         u.momentum = 10;
       },
       [](const UnitRecord& u, const auto& events) {
         // 10 is the ceiling: a gain of 3 changes nothing, and with no change there is no event.
         EXPECT_EQ(u.momentum, 10);
         EXPECT_EQ(count(events, "momentum"), 0);
       }},
      {"posture comes back whole", 0, Json{{"op", "posture"}, {"to", "target"}}, [](UnitRecord& u) { u.posture = 1; },
       [](const UnitRecord& u, const auto& events) {
         EXPECT_EQ(u.posture, 5);
         EXPECT_EQ(count(events, "recover"), 1);
       }},
      {"but not to a broken unit", 0, Json{{"op", "posture"}, {"to", "target"}},
       [](UnitRecord& u) {
         // Broken is set together with posture 0, so the operation is refused by the break and not
         // because there was nothing to restore.
         u.posture = 0;
         u.broken = 1;
       },
       [](const UnitRecord& u, const auto& events) {
         EXPECT_EQ(u.posture, 0);
         EXPECT_EQ(count(events, "recover"), 0);
       }},
      {"a cleanse ends only what is held", 0,
       Json{{"op", "cleanse"}, {"to", "target"}, {"names", Json::array({"asleep", "frightened"})}},
       [](UnitRecord& u) { u.status["frightened"] = 2; },
       [](const UnitRecord& u, const auto& events) {
         EXPECT_FALSE(u.has_status("frightened"));
         // Two names are asked for but only frightened is held, so asleep must not produce an end
         // event of its own.
         ASSERT_EQ(count(events, "status_end"), 1);
         EXPECT_EQ(first(events, "status_end")["name"], "frightened");
       }},
      {"a push moves only a front unit", 1, Json{{"op", "push"}, {"to", "target"}}, [](UnitRecord&) {},
       [](const UnitRecord& u, const auto& events) {
         EXPECT_EQ(u.row, "back");
         EXPECT_EQ(u.col, 1);
         EXPECT_EQ(count(events, "move"), 0);
       }},
      {"a friend's +1 grows by half the control fate", 0, buff(1), [](UnitRecord&) {},
       [](const UnitRecord& u, const auto&) { EXPECT_EQ(u.buffs.at(0).amount, 2); }},
      {"a friend's -1 does not", 0, buff(-1), [](UnitRecord&) {},
       [](const UnitRecord& u, const auto&) { EXPECT_EQ(u.buffs.at(0).amount, -1); }},
      {"nor a friend's 0", 0, buff(0), [](UnitRecord&) {},
       [](const UnitRecord& u, const auto&) { EXPECT_EQ(u.buffs.at(0).amount, 0); }},
      {"nor a foe's", 1, buff(-1), [](UnitRecord&) {},
       [](const UnitRecord& u, const auto&) { EXPECT_EQ(u.buffs.at(0).amount, -1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    begin();
    UnitRecord t = plain("靶");
    // Must run before put, so that the unit enters the state already burning, broken or charged.
    c.before(t);
    // The push case stands in the back row; every other target in front.
    const bool pushed = json::str(c.op, "op") == "push";
    // Column 1 keeps the target clear of the caster, who takes column 2 of the player's back row.
    const int target = put(c.side, pushed ? "back" : "front", 1, t);
    // The caster is a control hero of fate 3 in all the rows, yet the lift shows only in a
    // friend's +1: 1 plus half of 3, rounded down, is 2. Heals, momentum and the other buffs must
    // come out unlifted.
    const ApplyResult result =
        cast(Json::array({c.op}), c.side == 0 ? "friendly_unit" : "enemy_unit", target, "control", 3);
    c.check(live(target), result.events);
  }
}

TEST_F(OpsTest, CardDamageOnABrokenUnitAndThePostureMarks) {
  // The first two rows differ in the break alone, 4 against 4 x 1.5 = 6. The last two differ in
  // the op's posture alone, 1 against 0, which decides whether the held mark gives a combo.
  struct Case {
    const char* what;
    int posture;  // the op's base
    int broken;
    bool kindled;  // the target holds the wind mark that works on posture
    int amount;
    bool combo;
  };
  // A wind blow of 4.
  const Case cases[] = {
      {"a whole unit", 1, 0, false, 4, false},
      {"a broken one takes half again", 1, 1, false, 6, false},
      {"a blow that takes posture sets off the posture mark", 1, 0, true, 4, true},
      {"one that takes none does not", 0, 0, true, 4, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    begin();
    UnitRecord t = plain("靶");
    t.broken = c.broken;
    if (c.kindled) t.status["kindled"] = 2;
    const int target = put(1, "front", 1, t);
    Json op = damage(4);
    op["element"] = "wind";
    // Written even when it is 0, so the last case states outright that the blow takes no posture
    // and does not lean on a default.
    op["posture"] = c.posture;
    const ApplyResult result = cast(Json::array({op}), "enemy_unit", target);
    EXPECT_EQ(first(result.events, "damage")["amount"], c.amount);
    // first gives a null value when no such event exists, so comparing with nullptr tests for
    // presence.
    EXPECT_EQ(first(result.events, "combo") != nullptr, c.combo);
  }
}

TEST_F(OpsTest, SideOperations) {
  // A mend brings a wounded hero back to the reserve, once.
  begin();
  state.sides[0].wounded = {"lin"};
  // Emptied so that the reserve can be compared as a whole afterwards: lin must be its one entry.
  state.sides[0].reserve.clear();
  load();
  // Built by hand because cast picks its option by unit uid, while a wounded hero is off the board
  // and is named by its id.
  UnitRecord healer = plain("医", "hero");
  healer.skill = SkillRecord(SkillDef::from_json(Json{
      {"name", "回春"}, {"target", "wounded_hero"}, {"free", true}, {"ops", Json::array({Json{{"op", "mend"}}})}}));
  const int me = put(0, "back", 2, healer);
  load();
  ApplyResult result = must({{"kind", "skill"}, {"unit", me}, {"hero", "lin"}});
  EXPECT_EQ(count(result.events, "mended"), 1);
  EXPECT_TRUE(battle.side(0).wounded.empty());
  // The hero leaves the wounded list and enters two others: the reserve, where it waits, and
  // mended, which keeps the record. mend_used is the side's own flag.
  EXPECT_EQ(battle.side(0).mended, (std::vector<std::string>{"lin"}));
  EXPECT_EQ(battle.side(0).reserve, (std::vector<std::string>{"lin"}));
  EXPECT_TRUE(battle.side(0).mend_used);

  // The oldest set ambush of the enemy is revealed and discarded.
  begin();
  // No load is needed here, since cast loads after placing the caster. The first entry is the
  // older ambush, so pit goes and volley stays.
  state.sides[1].ambush = {CardInstance{990, "pit"}, CardInstance{991, "volley"}};
  result = cast(Json::array({Json{{"op", "reveal_ambush"}}}), "none", 0);
  ASSERT_EQ(count(result.events, "ambush_revealed"), 1);
  EXPECT_EQ(first(result.events, "ambush_revealed")["card"], "pit");
  ASSERT_EQ(battle.side(1).ambush.size(), 1u);
  EXPECT_EQ(battle.side(1).ambush[0].id, "volley");
  EXPECT_EQ(battle.side(1).discard.back().id, "pit");
}

TEST_F(OpsTest, AllOutMoraleAndHealing) {
  struct Case {
    const char* what;
    int morale_before, change;
    bool morale_said;
    int heal;
  };
  // The morale rows heal 0 and the healing row changes morale by 0, so an event of either kind can
  // be traced to its own half of the operation.
  const Case cases[] = {
      {"morale rises", 0, 1, true, 0},
      {"at the top it says nothing", 2, 1, false, 0},
      {"heroes below their maximum are healed", 0, 0, false, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    begin();
    state.sides[0].morale = c.morale_before;
    UnitRecord hurt = plain("伤", "hero");
    // Two heroes and a troop separate the two conditions for healing: being a hero and being below
    // the maximum. The caster is a hero as well, but unhurt, so it adds no heal event.
    hurt.hp = 10;
    const int wounded = put(0, "front", 0, hurt);
    const int whole = put(0, "front", 1, plain("全", "hero"));
    UnitRecord soldier = plain("兵");
    soldier.hp = 10;
    const int troop = put(0, "front", 2, soldier);
    const ApplyResult result =
        cast(Json::array({Json{{"op", "all_out"}, {"morale", c.change}, {"heal", c.heal}}}), "none", 0);
    EXPECT_EQ(count(result.events, "morale"), c.morale_said ? 1 : 0);
    // Morale stops at 2. From 2 a change of 1 would make 3, is held at 2 and raises no event.
    EXPECT_EQ(battle.side(0).morale, std::min(2, c.morale_before + c.change));
    EXPECT_EQ(count(result.events, "heal"), c.heal > 0 ? 1 : 0) << "the wounded hero only";
    EXPECT_EQ(live(wounded).hp, 10 + c.heal);
    EXPECT_EQ(live(whole).hp, 20);
    EXPECT_EQ(live(troop).hp, 10);
  }
}

}  // namespace
