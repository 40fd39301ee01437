// The command flow: the mulligan, the end button where it must do nothing, refusals, the drill
// gate and the drill's enemy steps, the enemy's chooser when the engine refuses it, the one
// enemy timer, and the grace test the screen shares with the engine.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/log.h"
#include "platform/gfx/color_rect.h"
#include "screen_fixture.h"
#include "ui/battle_screen/battle_screen_test_access.h"
#include "ui/battle_screen/layout.h"

namespace {

using FlowTest = ScreenTest;

// Marks cards by uid, ends the turn and compares the single recorded command. Picks 3 and 1 must
// arrive in that order and not sorted by their place in the hand; with no marks the command is
// still sent, with an empty list.
TEST_F(FlowTest, TheMulliganSendsTheMarkedCardsInMarkingOrder) {
  struct Case {
    const char* name;
    std::vector<int> picks;  // indices into the hand
  };
  const Case cases[] = {{"no marks", {}}, {"two marks", {3, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleScreen& screen = start("skirmish", true);
    Json cards = Json::array();
    for (int i : c.picks) {
      const int uid = screen.engine().side(0).hand[static_cast<size_t>(i)].uid;
      BattleScreenTestAccess::mulligan_marks(screen).push_back(uid);
      cards.push_back(uid);
    }
    screen.end_turn();
    ASSERT_EQ(screen.engine().record().commands.size(), 1u);
    EXPECT_EQ(screen.engine().record().commands[0], (Json{{"kind", "mulligan"}, {"cards", cards}}));
    // The marks must be gone once they are sent, so that they cannot be carried into a later
    // command.
    EXPECT_TRUE(BattleScreenTestAccess::mulligan_marks(screen).empty());
  }
}

// Puts the screen into situations in which the player has no say, then presses the end button.
// Both the command record and the whole engine state must stay as they were, so a refusal may not
// leave a partial change either.
TEST_F(FlowTest, TheEndButtonAndIssueDoNothingWhenThePlayerMayNotAct) {
  struct Case {
    const char* name;
    std::function<void(BattleScreen&)> situation;
  };
  const Case cases[] = {
      {"the enemy acts",
       [](BattleScreen& s) {
         edit(s, [](BattleState& st) { st.active = 1; });
         BattleScreenTestAccess::busy(s) = true;
       }},
      {"mid-show",
       [](BattleScreen& s) {
         // Both flags are set, as the screen counts as busy while it plays a batch.
         BattleScreenTestAccess::_playing(s) = true;
         BattleScreenTestAccess::busy(s) = true;
       }},
      {"the parley", [](BattleScreen& s) { edit(s, [](BattleState& st) { st.phase = "parley"; }); }},
      {"the shortage dialog",
       [](BattleScreen& s) { BattleScreenTestAccess::_order_dialog(s) = s.make_child<ColorRect>("CommandShortage"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleScreen& screen = start("skirmish", true);
    screen.end_turn();  // the mulligan
    // Starts from the player's own main phase, where ending the turn would be allowed, so that the
    // situation alone is what stops it.
    edit(screen, [](BattleState& st) {
      st.phase = "main";
      st.active = 0;
    });
    c.situation(screen);
    const BattleState before = screen.engine().snapshot();
    const size_t commands = screen.engine().record().commands.size();
    screen.end_turn();
    // The direct command is tried only where busy blocks it, which the first two situations set.
    // In the parley and under the dialog, only the end button is under test.
    if (BattleScreenTestAccess::busy(screen)) screen.issue(Json{{"kind", "end"}});
    EXPECT_EQ(screen.engine().record().commands.size(), commands);
    EXPECT_EQ(screen.engine().snapshot(), before);
  }
}

// Sends the same mulligan before the screen enters the tree, after it has left and once it is
// back. Only the last one may reach the record, so the earlier two are dropped and not stored for
// later.
TEST_F(FlowTest, IssueWaitsForTheBuiltScreenAndStopsOnceItLeaves) {
  BattleScreen& screen = make("skirmish");
  screen.issue(Json{{"kind", "mulligan"}, {"cards", Json::array()}});
  EXPECT_TRUE(screen.engine().record().commands.empty()) << "before the screen is built";
  add(screen, true);
  auto kept = tree->root().remove_child(screen);
  screen.issue(Json{{"kind", "mulligan"}, {"cards", Json::array()}});
  EXPECT_TRUE(screen.engine().record().commands.empty()) << "after it has left";
  tree->root().add_child(std::move(kept));
  screen.issue(Json{{"kind", "mulligan"}, {"cards", Json::array()}});
  EXPECT_EQ(screen.engine().record().commands.size(), 1u);
}

TEST_F(FlowTest, ARefusalKeepsTheSelectionAndSaysWhy) {
  BattleScreen& screen = start("skirmish", true);
  screen.end_turn();
  Selection picked;
  picked.kind = "play";
  picked.card = screen.engine().side(0).hand.front().uid;
  BattleScreenTestAccess::pending(screen) = picked;
  const size_t commands = screen.engine().record().commands.size();
  // No unit has these uids, so the engine refuses the attack. The record must not grow, and the
  // pending card must survive so that the player can go on with it.
  screen.issue(Json{{"kind", "attack"}, {"unit", 99999}, {"target", 12345}});
  EXPECT_EQ(screen.engine().record().commands.size(), commands);
  EXPECT_EQ(BattleScreenTestAccess::pending(screen).kind, "play");
  EXPECT_EQ(BattleScreenTestAccess::pending(screen).card, picked.card);
  EXPECT_FALSE(BattleScreenTestAccess::hint_text(screen).empty());
}

// Walks the lesson from step 0 to 4: a talk step blocks everything, a do step lets only its own
// command through, and each accepted command moves the drill on by one. The deploy, the end and
// the enemy's move add three commands to those already recorded at the start.
TEST_F(FlowTest, TheDrillGateAndAnEnemyStepThatMatchesNothing) {
  BattleScreen& screen = start("lesson", true);
  ASSERT_EQ(BattleScreenTestAccess::drill_step(screen), 0);
  const size_t opened = screen.engine().record().commands.size();  // the lesson's own mulligan
  const Json deploy = {{"kind", "deploy"}, {"hero", "lin"}, {"row", "front"}, {"col", 0}};
  screen.issue(deploy);
  EXPECT_EQ(BattleScreenTestAccess::hint_text(screen), "先听吴用说完，点「明白」")
      << "a talk step refuses every command";
  EXPECT_EQ(screen.engine().record().commands.size(), opened);
  BattleScreenTestAccess::drill_step(screen) = 1;  // the player pressed "明白"
  screen.issue(Json{{"kind", "end"}});
  EXPECT_EQ(BattleScreenTestAccess::hint_text(screen), "先照吴用说的做") << "a do step refuses another command";
  EXPECT_EQ(BattleScreenTestAccess::drill_step(screen), 1);
  screen.issue(deploy);
  EXPECT_EQ(BattleScreenTestAccess::drill_step(screen), 2);
  EXPECT_EQ(screen.engine().record().commands.size(), opened + 1);
  screen.issue(Json{{"kind", "end"}});
  ASSERT_EQ(BattleScreenTestAccess::drill_step(screen), 3);
  ASSERT_EQ(screen.engine().state().active, 1);
  EXPECT_TRUE(BattleScreenTestAccess::busy(screen));
  screen.enemy_step();
  EXPECT_EQ(BattleScreenTestAccess::drill_step(screen), 4) << "the step is passed";
  ASSERT_EQ(screen.engine().record().at.size(), opened + 3) << "the AI chose the enemy's command";
  EXPECT_EQ(json::as_int(screen.engine().record().at.back()[1]), 1);
}

// Gives the enemy step a chooser whose command the engine always refuses. The step must then fall
// back to the first legal command and log one error, so that a bad choice cannot leave the battle
// standing still.
TEST_F(FlowTest, TheEnemyChooserRefusedOnceOrAlways) {
  quiet();
  BattleScreen& screen = start("skirmish", true);
  screen.end_turn();
  edit(screen, [](BattleState& st) {
    st.phase = "main";
    st.active = 1;
  });
  const std::vector<Command> legal = screen.engine().legal_commands();
  ASSERT_FALSE(legal.empty());
  const auto refused = [](BattleScreen&) { return Json{{"kind", "attack"}, {"unit", -5}, {"target", -6}}; };
  // The copy is made before the step and applies the expected command itself, so equal snapshots
  // prove which command stood in.
  Battle twin = screen.engine();
  ASSERT_TRUE(twin.apply(legal.front()).ok);
  BattleScreenTestAccess::_enemy_step(screen, refused);
  EXPECT_EQ(screen.engine().snapshot(), twin.snapshot()) << "the first legal command stands in";
  EXPECT_EQ(errors.size(), 1u);

  // Refused every time: each step still moves the battle on, and says so.
  errors.clear();
  int steps = 0;
  // Stops when the enemy's turn or the main phase ends; the cap of 30 keeps a turn that never ends
  // from looping forever.
  for (; steps < 30 && screen.engine().state().active == 1 && screen.engine().state().phase == "main"; ++steps) {
    const BattleState before = screen.engine().snapshot();
    BattleScreenTestAccess::_enemy_step(screen, refused);
    EXPECT_NE(screen.engine().snapshot(), before) << "step " << steps;
  }
  EXPECT_GT(steps, 0);
  EXPECT_EQ(errors.size(), static_cast<size_t>(steps));
}

// Arms the enemy timer repeatedly and through different phases, and there must never be more than
// one running. A second timer would make the enemy act twice in one gap.
TEST_F(FlowTest, OneEnemyTimerRestartedAndStopped) {
  BattleScreen& screen = start("skirmish");
  screen.end_turn();
  edit(screen, [](BattleState& st) {
    st.phase = "main";
    st.active = 1;
  });
  BattleScreenTestAccess::_after_events(screen);
  ASSERT_NE(BattleScreenTestAccess::_timer(screen), nullptr);
  // Arming again restarts the running timer, so the count stays at 1 and the full gap is left.
  BattleScreenTestAccess::_arm_timer(screen);
  EXPECT_EQ(tree->running_timers(), 1);
  EXPECT_NEAR(BattleScreenTestAccess::_timer(screen)->time_left(), battle_layout::ENEMY_GAP_SECONDS, 1e-9);
  edit(screen, [](BattleState& st) { st.phase = "over"; });
  BattleScreenTestAccess::_after_events(screen);
  EXPECT_EQ(tree->running_timers(), 0) << "stopped at the end";
  edit(screen, [](BattleState& st) { st.phase = "main"; });
  BattleScreenTestAccess::_after_events(screen);
  EXPECT_EQ(tree->running_timers(), 1);
  screen.queue_free();
  frame();
  EXPECT_EQ(tree->running_timers(), 0) << "stopped on leave";
}

// Compares the screen's own grace test with the engine for turns 0 to 6, so the two cannot drift
// apart unnoticed.
TEST_F(FlowTest, GraceMatchesTheEnginesCampRefusals) {
  BattleScreen& screen = start("lone", true);
  screen.end_turn();
  for (int turn = 0; turn <= 6; ++turn) {
    SCOPED_TRACE("turn " + std::to_string(turn));
    edit(screen, [turn](BattleState& st) {
      st.phase = "main";
      st.turn = turn;
    });
    EXPECT_EQ(BattleScreenTestAccess::_in_grace(screen), !screen.engine().camp_open(1));
    // The second argument looks ahead by that many turns. If grace_turns() were 2, this would hold
    // on turn 1, as 2 <= 2, and no longer on turn 2.
    EXPECT_EQ(BattleScreenTestAccess::_in_grace(screen, 1), turn + 1 <= screen.engine().grace_turns());
  }
}

}  // namespace
