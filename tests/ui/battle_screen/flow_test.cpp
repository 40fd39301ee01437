// The command flow: the mulligan, the end button where it must do nothing, refusals, the drill
// gate and the drill's enemy steps, the enemy's chooser when the engine refuses it, the one
// enemy timer, and the grace test the screen shares with the engine.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/log.h"
#include "platform/gfx/color_rect.h"
#include "screen_fixture.h"

namespace {

using FlowTest = ScreenTest;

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
      const int uid = screen.battle.side(0).hand[static_cast<size_t>(i)].uid;
      screen.mulligan_marks.push_back(uid);
      cards.push_back(uid);
    }
    screen._end_turn();
    ASSERT_EQ(screen.battle.record().commands.size(), 1u);
    EXPECT_EQ(screen.battle.record().commands[0], (Json{{"kind", "mulligan"}, {"cards", cards}}));
    EXPECT_TRUE(screen.mulligan_marks.empty());
  }
}

TEST_F(FlowTest, TheEndButtonAndIssueDoNothingWhenThePlayerMayNotAct) {
  struct Case {
    const char* name;
    std::function<void(BattleScreen&)> situation;
  };
  const Case cases[] = {
      {"the enemy acts",
       [](BattleScreen& s) {
         edit(s, [](BattleState& st) { st.active = 1; });
         s.busy = true;
       }},
      {"mid-show",
       [](BattleScreen& s) {
         s._playing = true;
         s.busy = true;
       }},
      {"the parley", [](BattleScreen& s) { edit(s, [](BattleState& st) { st.phase = "parley"; }); }},
      {"the shortage dialog", [](BattleScreen& s) { s._order_dialog = s.make_child<ColorRect>("CommandShortage"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleScreen& screen = start("skirmish", true);
    screen._end_turn();  // the mulligan
    edit(screen, [](BattleState& st) {
      st.phase = "main";
      st.active = 0;
    });
    c.situation(screen);
    const BattleState before = screen.battle.snapshot();
    const size_t commands = screen.battle.record().commands.size();
    screen._end_turn();
    if (screen.busy) screen._issue(Json{{"kind", "end"}});
    EXPECT_EQ(screen.battle.record().commands.size(), commands);
    EXPECT_EQ(screen.battle.snapshot(), before);
  }
}

TEST_F(FlowTest, IssueWaitsForTheBuiltScreenAndStopsOnceItLeaves) {
  BattleScreen& screen = make("skirmish");
  screen._issue(Json{{"kind", "mulligan"}, {"cards", Json::array()}});
  EXPECT_TRUE(screen.battle.record().commands.empty()) << "before the screen is built";
  add(screen, true);
  auto kept = tree->root().remove_child(screen);
  screen._issue(Json{{"kind", "mulligan"}, {"cards", Json::array()}});
  EXPECT_TRUE(screen.battle.record().commands.empty()) << "after it has left";
  tree->root().add_child(std::move(kept));
  screen._issue(Json{{"kind", "mulligan"}, {"cards", Json::array()}});
  EXPECT_EQ(screen.battle.record().commands.size(), 1u);
}

TEST_F(FlowTest, ARefusalKeepsTheSelectionAndSaysWhy) {
  BattleScreen& screen = start("skirmish", true);
  screen._end_turn();
  Selection picked;
  picked.kind = "play";
  picked.card = screen.battle.side(0).hand.front().uid;
  screen.pending = picked;
  const size_t commands = screen.battle.record().commands.size();
  screen._issue(Json{{"kind", "attack"}, {"unit", 99999}, {"target", 12345}});
  EXPECT_EQ(screen.battle.record().commands.size(), commands);
  EXPECT_EQ(screen.pending.kind, "play");
  EXPECT_EQ(screen.pending.card, picked.card);
  EXPECT_FALSE(screen.hint_text().empty());
}

TEST_F(FlowTest, TheDrillGateAndAnEnemyStepThatMatchesNothing) {
  BattleScreen& screen = start("lesson", true);
  ASSERT_EQ(screen.drill_step, 0);
  const size_t opened = screen.battle.record().commands.size();  // the lesson's own mulligan
  const Json deploy = {{"kind", "deploy"}, {"hero", "lin"}, {"row", "front"}, {"col", 0}};
  screen._issue(deploy);
  EXPECT_EQ(screen.hint_text(), "先听吴用说完，点「明白」") << "a talk step refuses every command";
  EXPECT_EQ(screen.battle.record().commands.size(), opened);
  screen.drill_step = 1;  // the player pressed "明白"
  screen._issue(Json{{"kind", "end"}});
  EXPECT_EQ(screen.hint_text(), "先照吴用说的做") << "a do step refuses another command";
  EXPECT_EQ(screen.drill_step, 1);
  screen._issue(deploy);
  EXPECT_EQ(screen.drill_step, 2);
  EXPECT_EQ(screen.battle.record().commands.size(), opened + 1);
  screen._issue(Json{{"kind", "end"}});
  ASSERT_EQ(screen.drill_step, 3);
  ASSERT_EQ(screen.battle.state().active, 1);
  EXPECT_TRUE(screen.busy);
  screen._enemy_step();
  EXPECT_EQ(screen.drill_step, 4) << "the step is passed";
  ASSERT_EQ(screen.battle.record().at.size(), opened + 3) << "the AI chose the enemy's command";
  EXPECT_EQ(json::as_int(screen.battle.record().at.back()[1]), 1);
}

TEST_F(FlowTest, TheEnemyChooserRefusedOnceOrAlways) {
  quiet();
  BattleScreen& screen = start("skirmish", true);
  screen._end_turn();
  edit(screen, [](BattleState& st) {
    st.phase = "main";
    st.active = 1;
  });
  const std::vector<Command> legal = screen.battle.legal_commands();
  ASSERT_FALSE(legal.empty());
  const auto refused = [](BattleScreen&) { return Json{{"kind", "attack"}, {"unit", -5}, {"target", -6}}; };
  Battle twin = screen.battle;
  ASSERT_TRUE(twin.apply(legal.front()).ok);
  screen._enemy_step(refused);
  EXPECT_EQ(screen.battle.snapshot(), twin.snapshot()) << "the first legal command stands in";
  EXPECT_EQ(errors.size(), 1u);

  // Refused every time: each step still moves the battle on, and says so.
  errors.clear();
  int steps = 0;
  for (; steps < 30 && screen.battle.state().active == 1 && screen.battle.state().phase == "main"; ++steps) {
    const BattleState before = screen.battle.snapshot();
    screen._enemy_step(refused);
    EXPECT_NE(screen.battle.snapshot(), before) << "step " << steps;
  }
  EXPECT_GT(steps, 0);
  EXPECT_EQ(errors.size(), static_cast<size_t>(steps));
}

TEST_F(FlowTest, OneEnemyTimerRestartedAndStopped) {
  BattleScreen& screen = start("skirmish");
  screen._end_turn();
  edit(screen, [](BattleState& st) {
    st.phase = "main";
    st.active = 1;
  });
  screen._after_events();
  ASSERT_NE(screen._timer, nullptr);
  screen._arm_timer();
  EXPECT_EQ(tree->running_timers(), 1);
  EXPECT_NEAR(screen._timer->time_left(), BattleScreen::ENEMY_GAP_SECONDS, 1e-9);
  edit(screen, [](BattleState& st) { st.phase = "over"; });
  screen._after_events();
  EXPECT_EQ(tree->running_timers(), 0) << "stopped at the end";
  edit(screen, [](BattleState& st) { st.phase = "main"; });
  screen._after_events();
  EXPECT_EQ(tree->running_timers(), 1);
  screen.queue_free();
  frame();
  EXPECT_EQ(tree->running_timers(), 0) << "stopped on leave";
}

TEST_F(FlowTest, GraceMatchesTheEnginesCampRefusals) {
  BattleScreen& screen = start("lone", true);
  screen._end_turn();
  for (int turn = 0; turn <= 6; ++turn) {
    SCOPED_TRACE("turn " + std::to_string(turn));
    edit(screen, [turn](BattleState& st) {
      st.phase = "main";
      st.turn = turn;
    });
    EXPECT_EQ(screen._in_grace(), !screen.battle.camp_open(1));
    EXPECT_EQ(screen._in_grace(1), turn + 1 <= screen.battle.grace_turns());
  }
}

}  // namespace
