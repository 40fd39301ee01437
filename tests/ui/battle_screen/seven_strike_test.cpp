// The seven-star strike on the shipped data, loosed from its action menu row: one command for the
// whole enemy side, every enemy struck, the camp row only once the lines are formed, and the
// lesson of the strike played through the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/drill.h"
#include "platform/gfx/button.h"
#include "screen_fixture.h"

namespace {

class SevenStrikeTest : public ScreenTest {
 protected:
  bool shipped_data() const override { return true; }

  // A road stage played by the AI on both sides until the enemy stands on the field.
  BattleScreen& fought() {
    BattleScreen& screen = add(make("wagunsi", {"wusong", "liutang", "ruanxiaoqi"}, 3), true);
    screen._end_turn();
    for (int step = 0; step < 80 && field_foes(screen) < 3; ++step) {
      if (screen.battle.state().phase == "over") break;
      if (screen.battle.state().active == 0) {
        screen.busy = false;
        screen._issue(screen._ai_choice(0));
      } else {
        screen._enemy_step();
      }
    }
    return screen;
  }
  static int field_foes(const BattleScreen& screen) {
    int n = 0;
    for (const UnitRecord* unit : screen.battle.units(1)) n += unit->row != "camp" ? 1 : 0;
    return n;
  }
  // Our turn, every star lit, the strike unused, at `turn`.
  static void ready(BattleScreen& screen, int turn) {
    edit(screen, [turn](BattleState& st) {
      st.phase = "main";
      st.active = 0;
      st.turn = turn;
      for (const std::string& kind : Content::elements().order) st.sides[0].kinds[kind] = true;
      st.sides[0].seven_used = false;
      for (auto& [uid, unit] : st.units)
        if (unit.side == 0) unit.acted = false;
    });
    screen.busy = false;
    screen._refresh();
  }
  // Presses the strike's row of our leader's action menu.
  static void loose(BattleScreen& screen) {
    const UnitRecord* leader = screen.battle.leader_unit(0);
    ASSERT_NE(leader, nullptr);
    screen._pick_unit(leader->uid);
    auto* row = dynamic_cast<Button*>(screen._layer->find("Action_seven"));
    ASSERT_NE(row, nullptr) << "the strike's menu row";
    row->pressed.emit();
  }
  // The units the last batch damaged.
  static std::set<int> struck(const BattleScreen& screen) {
    std::set<int> out;
    for (const BattleEvent& event : screen.battle.events())
      if (json::str(event, "e") == "damage") out.insert(static_cast<int>(json::integer(event, "unit")));
    return out;
  }
};

TEST_F(SevenStrikeTest, OneCommandStrikesTheWholeEnemySideAndTheCampOnlyAfterTheGrace) {
  for (const bool graced : {true, false}) {
    SCOPED_TRACE(graced ? "within the grace" : "after the grace");
    BattleScreen& screen = fought();
    ASSERT_GE(field_foes(screen), 3) << "foes on the field";
    const int turn = graced ? 1 : screen.battle.grace_turns() + 1;
    ready(screen, turn);
    ASSERT_TRUE(screen.battle.seven_ready(0));
    std::vector<Command> sevens;
    for (const Command& option : screen.battle.legal_commands())
      if (json::str(option, "kind") == "seven") sevens.push_back(option);
    ASSERT_EQ(sevens.size(), 1u) << "one strike, not one per row";
    EXPECT_FALSE(sevens[0].contains("row"));
    std::set<int> field, camp;
    const UnitRecord* their_leader = screen.battle.leader_unit(1);
    for (const UnitRecord* unit : screen.battle.units(1)) (unit->row == "camp" ? camp : field).insert(unit->uid);
    ASSERT_FALSE(camp.empty());
    loose(screen);
    EXPECT_TRUE(screen.battle.side(0).seven_used) << "the row loosed the strike at once";
    const std::set<int> hit = struck(screen);
    for (int uid : field) EXPECT_TRUE(hit.count(uid)) << "field unit " << uid;
    for (int uid : camp) {
      const bool covered_leader = their_leader && uid == their_leader->uid;
      if (graced) {
        EXPECT_FALSE(hit.count(uid)) << "camp unit " << uid;
      } else if (!covered_leader) {
        EXPECT_TRUE(hit.count(uid)) << "camp unit " << uid;
      }
    }
    if (!graced) {
      bool redirected = false;
      for (const BattleEvent& event : screen.battle.events())
        redirected = redirected || json::str(event, "e") == "guard_redirect";
      EXPECT_TRUE(redirected) << "a guard takes the blow at the leader";
    }
    EXPECT_EQ(screen.hint_text(), "");
  }
}

TEST_F(SevenStrikeTest, TheLessonLoosesTheStrikeFromTheMenuOnEveryFoe) {
  const EncounterDef& encounter = Content::encounters().get("qixing");
  bool ok = false;
  BattleScreen& screen = add(make("qixing", encounter.party, 16, Json::object(), &ok), true);
  ASSERT_TRUE(ok);
  for (int guard = 0; guard < 20 && screen._drill_on(); ++guard) {
    const Json& step = screen.drill[static_cast<size_t>(screen.drill_step)];
    if (!step.contains("do")) {
      screen._drill_next();
      continue;
    }
    if (json::str(step, "do.kind") != "seven") {
      const Command asked = screen._drill_expected();
      ASSERT_FALSE(asked.empty()) << "step " << screen.drill_step;
      screen._issue(asked);
      continue;
    }
    std::set<int> foes;
    for (const UnitRecord* unit : screen.battle.units(1)) foes.insert(unit->uid);
    const UnitRecord* their_leader = screen.battle.leader_unit(1);
    ASSERT_GE(foes.size(), 3u);
    loose(screen);
    ASSERT_TRUE(screen.battle.side(0).seven_used) << "the lesson took the menu's strike";
    const std::set<int> hit = struck(screen);
    for (int uid : foes) {
      if (!their_leader || uid != their_leader->uid) {
        EXPECT_TRUE(hit.count(uid)) << "foe " << uid;
      }
    }
    return;
  }
  FAIL() << "the lesson has no strike step";
}

}  // namespace
