// Scores of single commands on a real fixture battle, with the board adjusted per case.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/ai/ai.h"
#include "core/ai/ai_access.h"
#include "core/battle/battle_fixture.h"
#include "core/battle/combat_fixture.h"
#include "core/battle/effects_fixture.h"

namespace {

// Keeps one battle state, taken in the main phase, as a starting point. Each test copies base_,
// edits the copy and has it scored through a battle built from that copy, so no edit reaches
// another case.
class AiScoreTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    Battle battle = started("skirmish", 7);
    to_main(battle);
    base_ = battle.state();
  }
  // The first unit of `kind` on `side`.
  int first(int side, std::string_view kind) const {
    // Returns 0 when the side has no such unit. Tests that depend on the unit compare with 0 or
    // fall back to another kind.
    for (const auto& [uid, unit] : base_.units)
      if (unit.side == side && unit.kind == kind) return uid;
    return 0;
  }
  // Builds a new Battle from the state on each call and only scores the command, without applying
  // it, so the same state can be scored repeatedly under different policies.
  double score(const BattleState& state, const Json& command, std::string_view policy = "greedy") const {
    Battle battle = over(state);
    return Ai::_score(battle, command, policy);
  }
  BattleState base_;
};

TEST_F(AiScoreTest, KindsWithFixedScores) {
  EXPECT_EQ(score(base_, Json{{"kind", "end"}}), 0.0);
  EXPECT_EQ(score(base_, Json{{"kind", "mulligan"}, {"cards", Json::array()}}), 0.0);
  EXPECT_EQ(score(base_, Json{{"kind", "ultimate"}, {"unit", 1}}), 20.0);
  int foe = first(1, "leader");
  ASSERT_NE(foe, 0);
  // The same ultimate is worth 20 without a target, 5 against a leader with "reflect" and -1
  // against one with "last_stand". Separate copies keep the two statuses from mixing.
  BattleState reflecting = base_;
  reflecting.units[foe].status["reflect"] = 1;
  EXPECT_EQ(score(reflecting, Json{{"kind", "ultimate"}, {"unit", 1}, {"target", foe}}), 5.0);
  BattleState standing = base_;
  standing.units[foe].status["last_stand"] = 1;
  EXPECT_EQ(score(standing, Json{{"kind", "ultimate"}, {"unit", 1}, {"target", foe}}), -1.0);
}

TEST_F(AiScoreTest, DuelEdgeAndPolicy) {
  int a = first(0, "leader"), b = first(1, "leader");
  ASSERT_TRUE(a && b);
  BattleState s = base_;
  s.units[a].atk = 3;
  s.units[b].atk = 3;
  s.sides[0].morale = s.sides[1].morale = 0;
  Battle probe = over(s);
  // The attack gap is measured, not assumed to be 0: attack and morale are levelled above, but
  // attack_bonus may still differ between the two leaders for other reasons.
  const int gap = probe.attack_bonus(*probe.find_unit(a)) - probe.attack_bonus(*probe.find_unit(b));
  struct Case {
    int hp_gap;
    const char* policy;
    double expected;
  };
  // edge = attack gap + hp gap / 4
  const Case cases[] = {
      {1, "greedy", 0.5},              // edge gap + 0.25
      {4, "greedy", 6.5 + gap + 1.0},  // edge gap + 1
      {1, "duelist", 12 + gap + 0.25},
      {-8, "duelist", 12 + gap - 2.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.policy) + " " + std::to_string(c.hp_gap));
    BattleState t = s;
    t.units[b].hp = 10;
    t.units[a].hp = 10 + c.hp_gap;
    double edge = gap + c.hp_gap / 4.0;
    // A duelist always scores 12 + edge. Greedy scores 6.5 + edge once the edge reaches 0.5, and a
    // flat 0.5 below that. With an attack gap of 0, an hp gap of 1 gives edge 0.25 and score 0.5,
    // an hp gap of 4 gives 1 and 7.5, and a duelist at -8 gives -2 and 10.
    double want = std::string(c.policy) == "duelist" ? 12 + edge : (edge >= 0.5 ? 6.5 + edge : 0.5);
    EXPECT_DOUBLE_EQ(score(t, Json{{"kind", "duel"}, {"unit", a}, {"target", b}}, c.policy), want);
  }
}

TEST_F(AiScoreTest, GuardingTheWeakAndHealers) {
  int ward = first(0, "hero");
  // Without a hero on the side, the leader serves as the ward, so the arithmetic below always has
  // a unit to work on.
  if (ward == 0) ward = first(0, "leader");
  BattleState s = base_;
  s.units[ward].max_hp = 20;
  s.units[ward].hp = 5;
  s.units[ward].role = "healer";
  const Json guard = {{"kind", "guard"}, {"unit", first(0, "leader")}, {"target", ward}};
  // The ward has lost 15 of 20 hp, a share of 0.75, so the sum is 1 + 3 + 2 for a healer = 6. The
  // defensive policy adds 2 more. At full health and in another role, only the base of 1 is left.
  EXPECT_DOUBLE_EQ(score(s, guard), 1 + 4 * 0.75 + 2);
  EXPECT_DOUBLE_EQ(score(s, guard, "defensive"), 1 + 4 * 0.75 + 2 + 2);
  s.units[ward].role = "damage";
  s.units[ward].hp = 20;
  EXPECT_DOUBLE_EQ(score(s, guard), 1.0);
}

TEST_F(AiScoreTest, NoRetreatBeforeTheSixthTurn) {
  BattleState s = base_;
  s.turn = 5;
  // Calls the retreat helper directly, so the result does not depend on retreat being among the
  // legal commands.
  EXPECT_EQ(Ai::_score_retreat(over(s), 1), -1.0);
}

TEST_F(AiScoreTest, AttackOnALeaderOutsideTheCamp) {
  int attacker = first(0, "leader"), target = first(1, "leader");
  BattleState s = base_;
  // Stand the enemy leader in the field, lift every cover.
  SideRecord& foe = s.sides[1];
  // The board stores unit ids, with 0 for an empty square. The leader has to leave its old square
  // before it gets a new one, or it would stand in two places.
  for (auto& row : foe.board)
    for (int& sq : row)
      if (sq == target) sq = 0;
  for (auto& [uid, unit] : s.units)
    if (unit.side == 1 && unit.kind == "guard") unit.hp = 1;
  s.units[target].row = "front";
  s.units[target].col = 1;
  int& square = foe.board[0][1];
  // The unit that held the square is removed from the unit map as well. Otherwise it would remain
  // in play with a position that the board no longer agrees with. Square [0][1] must match the row
  // "front" and column 1 set on the leader.
  if (square && square != target) s.units.erase(square);
  square = target;
  Battle probe = over(s);
  // Both references point into the probe battle, which must therefore outlive them.
  const UnitRecord& a = *probe.find_unit(attacker);
  const UnitRecord& t = *probe.find_unit(target);
  if (probe.cover_for(t, &a) != nullptr) GTEST_SKIP() << "the fixture still covers the leader";
  const double damage = Ai::_average(probe.blow_dice(a, t));
  const Json attack = {{"kind", "attack"}, {"unit", attacker}, {"target", target}};
  BattleState lethal = s;
  lethal.units[target].hp = 1;
  lethal.units[target].status.clear();
  double got = score(lethal, attack);
  // 6 + damage + 4 (lethal) + 30 (a leader), plus the link bonus when a mark waits there.
  EXPECT_GE(got, 6 + damage + 4 + 30 - 1e-9);
  EXPECT_LE(got, 6 + damage + 4 + 30 + Ai::LINK_USES + 8 + 1e-9);
}

TEST_F(AiScoreTest, ASevenStarStrikeCountsTheGuardThatTakesTheLeadersBlow) {
  BattleState s = base_;
  s.turn = 9;  // past the camp grace: the camp row is struck too
  s.active = 0;
  const int leader = first(1, "leader");
  for (auto& [uid, unit] : s.units)
    if (unit.side == 1 && unit.kind == "guard") unit.hp = 3;
  // The hp values are set far apart, 3 for guards and 40 for the leader, so that counting the
  // wrong unit changes the sum visibly.
  s.units[leader].hp = 40;
  Battle probe = over(s);
  const UnitRecord* striker = probe.find_unit(first(0, "leader"));
  const UnitRecord* cover = probe.cover_for(*probe.find_unit(leader), striker);
  ASSERT_NE(cover, nullptr) << "a guard covers the camp leader";
  const Json seven = {{"kind", "seven"}, {"unit", striker->uid}};
  const std::vector<int> targets = AiAccess::seven_targets(probe, 0, seven);
  // The target list still names the leader itself. The swap for the covering guard happens in the
  // scoring, and the loop below repeats it for the leader alone; the other targets count as
  // themselves.
  ASSERT_NE(std::find(targets.begin(), targets.end(), leader), targets.end());
  double expected = 12;
  for (int uid : targets) {
    const UnitRecord* hit = uid == leader ? cover : probe.find_unit(uid);
    expected +=
        std::min(17, hit->hp) + (hit->hp <= 17 ? 4 : 0) + (hit->kind == "hero" || hit->kind == "leader" ? 2 : 0);
  }
  // The leader's own numbers would have given min(17, 40) + 2 = 19 in place of the guard's 3 + 4.
  EXPECT_DOUBLE_EQ(score(s, seven), expected);
}

}  // namespace

namespace {

class AiFateTest : public CombatFixture {};

}  // namespace

TEST_F(AiFateTest, AFateCallScoresTheBestBlowOnAHeroOrLeaderPlusAHalf) {
  struct Case {
    const char* what;
    const char* target_kind;
    bool expect_blow;
  };
  const Case cases[] = {
      {"a hero in reach", "hero", true},
      {"only a troop in reach", "troop", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The order matters: begin sets up the battle state, the lines after it edit that state, and
    // load comes last, before the battle is queried.
    begin("depth", 1);  // the enemy camp still closed: its leader is out of reach
    state.sides[0].fate_calls = 1;
    state.sides[0].fated = false;
    put(0, "front", 1, plain("甲", "hero"));
    put(1, "front", 1, plain("乙", c.target_kind));
    load();
    double best = 0.0;
    const Json* fate = nullptr;
    // Kept in a local vector because `fate` points into it until the final check.
    const std::vector<Command> options = battle.legal_commands();
    for (const Command& option : options) {
      const std::string kind = json::str(option, "kind");
      if (kind == "fate" && !option.contains("star")) fate = &option;
      if (kind != "attack" && kind != "ultimate") continue;
      const UnitRecord* aimed = battle.find_unit(static_cast<int>(json::integer(option, "target")));
      // Blows on troops are left out of the best score. In the troop case it therefore stays 0,
      // and the fate call is expected to score -1 instead of 0.5.
      if (aimed && (aimed->kind == "hero" || aimed->kind == "leader"))
        best = std::max(best, Ai::_score(battle, option, "greedy"));
    }
    ASSERT_NE(fate, nullptr) << "the player's leader may call on fate";
    for (const Command& option : options)
      ASSERT_FALSE(option.contains("star")) << "no seven-star rule here, so no star to name";
    EXPECT_EQ(best > 0, c.expect_blow);
    EXPECT_DOUBLE_EQ(Ai::_score(battle, *fate, "greedy"), c.expect_blow ? best + 0.5 : -1.0);
  }
}

namespace {

class AiCardTest : public EffectsFixture {};

}  // namespace

TEST_F(AiCardTest, CardScoresByTypeAndFirstOperation) {
  struct Case {
    const char* what;
    const char* card;
    const char* aim;  // "lin", "hua" (own heroes), "foe" (enemy hero), "grunt" (enemy troop), "" none
    int foe_hand;     // cards in the enemy's hand
    bool lin_in_armour;
    double score;
  };
  // Neighbouring cases differ in one respect, which isolates one term. Aiming at a hero instead of
  // a troop adds 2, both for damage (7.5 against 5.5) and for a push (5 against 3). Armour falls
  // from 9 on its own hero to 7 on another and 6 on a control hero. A pilfer drops from 3 to -1
  // when the enemy hand shrinks from three cards to two.
  const Case cases[] = {
      {"an ambush", "snare", "", 5, false, 3.5},
      {"a pilfer with three cards to take", "steal", "", 3, false, 3.0},
      {"and with two", "steal", "", 2, false, -1.0},
      {"damage at a hero", "lin_spear", "foe", 5, false, 7.5},
      {"damage at a troop", "lin_spear", "grunt", 5, false, 5.5},
      {"a push at a hero", "push", "foe", 5, false, 5.0},
      {"a push at a troop", "push", "grunt", 5, false, 3.0},
      {"a plain buff", "hua_cheer", "lin", 5, false, 1.0},
      {"armour for its own hero, a damage dealer", "helm", "lin", 5, false, 9.0},
      {"armour for another hero", "helm2", "lin", 5, false, 7.0},
      {"armour for a control hero", "helm2", "hua", 5, false, 6.0},
      {"the slot already filled", "helm2", "lin", 5, true, -1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Battle battle = main_phase();
    const int card = give(battle, 0, c.card);
    const std::map<std::string, int> aims = {{"lin", uid_at(battle, 0, "front", 0)},
                                             {"hua", uid_at(battle, 0, "front", 1)},
                                             {"foe", uid_at(battle, 1, "front", 1)},
                                             {"grunt", uid_at(battle, 1, "front", 0)}};
    edit(battle, [&](BattleState& st) {
      auto& hand = st.sides[1].hand;
      hand.clear();
      // Each card made here takes a fresh id from the state's counter, so it cannot share one with
      // a card or unit numbered from it earlier.
      for (int k = 0; k < c.foe_hand; ++k) hand.push_back(CardInstance{++st.uid, "grunt", false});
      if (c.lin_in_armour)
        st.units.at(aims.at("lin")).equip.push_back({"armor", CardInstance{++st.uid, "helm", false}});
    });
    Json command{{"kind", "play"}, {"card", card}};
    // A card without an aim is sent with no "target" key at all, not with an empty or zero one.
    if (*c.aim) command["target"] = aims.at(c.aim);
    EXPECT_DOUBLE_EQ(Ai::_score(battle, command, "greedy"), c.score);
  }
}

// Traced sums: a free hero gives 4.5 + 2.5 + 1 = 8, a free troop 4.5 + 1 = 5.5, and a hero that
// has acted 4.5 + 2.5 - 1 = 6. A subject already bound gets -1 outright, while "frightened" costs
// nothing.
TEST_F(AiCardTest, ControlSkillScores) {
  struct Case {
    const char* what;
    bool at_hero;
    const char* status;  // laid on the subject first
    double score;
  };
  // Hua's skill binds an enemy: 4.5, + 2.5 for a hero, + 1 when the subject can act (- 1 when not).
  const Case cases[] = {
      {"a hero that can act", true, "", 8.0},        {"a troop that can act", false, "", 5.5},
      {"a hero already bound", true, "bound", -1.0}, {"a frightened hero still acts", true, "frightened", 8.0},
      {"a hero that has acted", true, "acted", 6.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Battle battle = main_phase();
    const int hua = uid_at(battle, 0, "front", 1);
    const int subject = c.at_hero ? uid_at(battle, 1, "front", 1) : uid_at(battle, 1, "front", 0);
    edit(battle, [&](BattleState& st) {
      // "acted" is a flag on the unit and not an entry in its status map, so it needs its own
      // branch.
      if (std::string(c.status) == "acted")
        st.units.at(subject).acted = true;
      else if (*c.status)
        st.units.at(subject).status[c.status] = 2;
    });
    EXPECT_DOUBLE_EQ(Ai::_score(battle, Json{{"kind", "skill"}, {"unit", hua}, {"target", subject}}, "greedy"),
                     c.score);
  }
}
