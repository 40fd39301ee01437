// The seven-star strike on the shipped data, loosed from its action menu row: one command for the
// whole enemy side, every enemy struck, the camp row only once the lines are formed, and the
// lesson of the strike played through the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/drill.h"
#include "platform/gfx/button.h"
#include "screen_fixture.h"
#include "ui/battle_screen/battle_screen_test_access.h"

namespace {

// Brings a real stage to a crowded field, looses the strike through the button a player would
// press, and compares the units damaged with those that stood there before. fought() plays until
// enemies have left their camp, ready() then rewrites the state so that the strike is legal,
// loose() presses the row and struck() reads the uids from the engine's events. Uids must be
// gathered before loose(), and struck() must be read before another command is issued. The second
// test reaches the strike by walking a lesson instead.
class SevenStrikeTest : public ScreenTest {
 protected:
  bool shipped_data() const override { return true; }

  // A road stage played by the AI on both sides until the enemy stands on the field.
  BattleScreen& fought() {
    BattleScreen& screen = add(make("wagunsi", {"wusong", "liutang", "ruanxiaoqi"}, 3), true);
    screen.end_turn();
    // Stops at three enemies out of camp, at the end of the battle or after 80 steps, whichever
    // comes first, so the caller must still check that enough foes are on the field.
    for (int step = 0; step < 80 && field_foes(screen) < 3; ++step) {
      if (screen.engine().state().phase == "over") break;
      if (screen.engine().state().active == 0) {
        BattleScreenTestAccess::busy(screen) = false;
        screen.issue(screen.ai_choice(0));
      } else {
        screen.enemy_step();
      }
    }
    return screen;
  }
  static int field_foes(const BattleScreen& screen) {
    int n = 0;
    for (const UnitRecord* unit : screen.engine().units(1)) n += unit->row != "camp" ? 1 : 0;
    return n;
  }
  // Our turn, every star lit, the strike unused, at `turn`.
  static void ready(BattleScreen& screen, int turn) {
    // The conditions are written straight into the state instead of being earned in play. Only our
    // units are made able to act again; the enemy's stay as the fight left them.
    edit(screen, [turn](BattleState& st) {
      st.phase = "main";
      st.active = 0;
      st.turn = turn;
      for (const std::string& kind : Content::elements().order) st.sides[0].kinds[kind] = true;
      st.sides[0].seven_used = false;
      for (auto& [uid, unit] : st.units)
        if (unit.side == 0) unit.acted = false;
    });
    BattleScreenTestAccess::busy(screen) = false;
    BattleScreenTestAccess::_refresh(screen);
  }
  // Presses the strike's row of our leader's action menu.
  static void loose(BattleScreen& screen) {
    // A failed ASSERT in here ends only this helper, not the test that called it, so the callers
    // check seven_used afterwards to know that the press took effect.
    const UnitRecord* leader = screen.engine().leader_unit(0);
    ASSERT_NE(leader, nullptr);
    BattleScreenTestAccess::_pick_unit(screen, leader->uid);
    auto* row = dynamic_cast<Button*>(BattleScreenTestAccess::_layer(screen)->find("Action_seven"));
    ASSERT_NE(row, nullptr) << "the strike's menu row";
    row->pressed.emit();
  }
  // The units the last batch damaged.
  static std::set<int> struck(const BattleScreen& screen) {
    std::set<int> out;
    for (const BattleEvent& event : screen.engine().events())
      if (json::str(event, "e") == "damage") out.insert(static_cast<int>(json::integer(event, "unit")));
    return out;
  }
};

TEST_F(SevenStrikeTest, OneCommandStrikesTheWholeEnemySideAndTheCampOnlyAfterTheGrace) {
  for (const bool graced : {true, false}) {
    SCOPED_TRACE(graced ? "within the grace" : "after the grace");
    BattleScreen& screen = fought();
    ASSERT_GE(field_foes(screen), 3) << "foes on the field";
    // Turn 1 lies within the grace; the other pass takes the first turn beyond it, so a grace of 2
    // turns would give turn 3.
    const int turn = graced ? 1 : screen.engine().grace_turns() + 1;
    ready(screen, turn);
    ASSERT_TRUE(screen.engine().seven_ready(0));
    std::vector<Command> sevens;
    // Searches all legal commands, so a strike offered once per enemy row would show up as several
    // entries.
    for (const Command& option : screen.engine().legal_commands())
      if (json::str(option, "kind") == "seven") sevens.push_back(option);
    ASSERT_EQ(sevens.size(), 1u) << "one strike, not one per row";
    EXPECT_FALSE(sevens[0].contains("row"));
    std::set<int> field, camp;
    const UnitRecord* their_leader = screen.engine().leader_unit(1);
    for (const UnitRecord* unit : screen.engine().units(1)) (unit->row == "camp" ? camp : field).insert(unit->uid);
    ASSERT_FALSE(camp.empty());
    loose(screen);
    EXPECT_TRUE(screen.engine().side(0).seven_used) << "the row loosed the strike at once";
    const std::set<int> hit = struck(screen);
    for (int uid : field) EXPECT_TRUE(hit.count(uid)) << "field unit " << uid;
    for (int uid : camp) {
      // After the grace the leader is left out of the check, because a guard may take the blow
      // meant for him; the redirect event below confirms that one did.
      const bool covered_leader = their_leader && uid == their_leader->uid;
      if (graced) {
        EXPECT_FALSE(hit.count(uid)) << "camp unit " << uid;
      } else if (!covered_leader) {
        EXPECT_TRUE(hit.count(uid)) << "camp unit " << uid;
      }
    }
    if (!graced) {
      bool redirected = false;
      for (const BattleEvent& event : screen.engine().events())
        redirected = redirected || json::str(event, "e") == "guard_redirect";
      EXPECT_TRUE(redirected) << "a guard takes the blow at the leader";
    }
    EXPECT_EQ(BattleScreenTestAccess::hint_text(screen), "");
  }
}

TEST_F(SevenStrikeTest, TheLessonLoosesTheStrikeFromTheMenuOnEveryFoe) {
  const EncounterDef& encounter = Content::encounters().get("qixing");
  bool ok = false;
  BattleScreen& screen = add(make("qixing", encounter.party, 16, Json::object(), &ok), true);
  ASSERT_TRUE(ok);
  // At most 20 passes, so a lesson that stops advancing ends in the failure below instead of
  // looping for ever.
  for (int guard = 0; guard < 20 && BattleScreenTestAccess::_drill_on(screen); ++guard) {
    const Json& step =
        BattleScreenTestAccess::drill(screen)[static_cast<size_t>(BattleScreenTestAccess::drill_step(screen))];
    // A step that asks for nothing is passed with _drill_next; one that asks for a command other
    // than the strike is passed by issuing the command the lesson expects.
    if (!step.contains("do")) {
      BattleScreenTestAccess::_drill_next(screen);
      continue;
    }
    if (json::str(step, "do.kind") != "seven") {
      const Command asked = BattleScreenTestAccess::_drill_expected(screen);
      ASSERT_FALSE(asked.empty()) << "step " << BattleScreenTestAccess::drill_step(screen);
      screen.issue(asked);
      continue;
    }
    std::set<int> foes;
    for (const UnitRecord* unit : screen.engine().units(1)) foes.insert(unit->uid);
    const UnitRecord* their_leader = screen.engine().leader_unit(1);
    ASSERT_GE(foes.size(), 3u);
    loose(screen);
    ASSERT_TRUE(screen.engine().side(0).seven_used) << "the lesson took the menu's strike";
    const std::set<int> hit = struck(screen);
    // Field and camp are not told apart here: every foe but the leader must be hit.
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
