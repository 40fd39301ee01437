// Drills on the battle screen: the six shipped drills played to their end through the screen,
// and small scripts for the gate's refusals, the end after the last words, steps that cannot be
// played (the drill ends as lost instead of waiting for ever), the quit button and the end
// panel's button reporting once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/battle/battle_test_access.h"
#include "core/drill.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/gfx/button.h"
#include "platform/gfx/label.h"
#include "screen_fixture.h"
#include "test_paths.h"
#include "ui/battle_screen/battle_screen_test_access.h"

namespace {

// One record for each time the screen reports its end. Tests check how many there are as well as
// what they hold.
struct Finish {
  bool won = false;
  std::vector<std::string> captured;
  Json reward;
};

// The tests run a drill script on the screen by issuing commands and pressing the coach's buttons,
// then check the step reached, the panels and the reports gathered in `finishes`. scripted() must
// write the script before the screen starts, as it takes its drill from Content. Tests that use
// several screens clear `finishes` between them, because the list belongs to the fixture.
class DrillScreenTest : public ScreenTest {
 protected:
  void listen(BattleScreen& screen) {
    // The slot keeps `this`, so the screen must not report after the fixture is gone. Reports from
    // every screen listened to land in the same list.
    screen.finished.connect([this](bool won, std::vector<std::string> captured, Json reward) {
      finishes.push_back({won, std::move(captured), std::move(reward)});
    });
  }
  // The fixture lesson played to one of the small scripts of coach/drills.json.
  BattleScreen& scripted(const std::string& name) {
    const std::optional<std::string> text = files::read(test_paths::fixtures() / "battle_screen/coach/drills.json");
    EXPECT_TRUE(text.has_value());
    const Json scripts = Json::parse(text.value_or("{}"));
    EXPECT_TRUE(scripts.contains(name)) << name;
    // The chosen script is stored under the id "lesson", so the fixture's own stage picks it up in
    // place of its usual drill.
    EXPECT_TRUE(files::write(package.package / "data/drill.json", json::dump(Json{{"lesson", scripts[name]}})));
    // Content must forget what it has read between writing the file and starting the screen, or
    // the old drill could still be used.
    Content::reset();
    BattleScreen& screen = start("lesson", true);
    listen(screen);
    return screen;
  }
  static Button* button(BattleScreen& screen, const std::string& name) {
    // The coach's panel is searched first and the end panel after it. The end panel is reached
    // through a handle that may be empty, so it is checked before use; the answer is null when
    // neither has the button.
    if (Button* b = BattleScreenTestAccess::_coach_layer(screen)->find_as<Button>(name)) return b;
    return BattleScreenTestAccess::_drill_end(screen).alive()
               ? BattleScreenTestAccess::_drill_end(screen)->find_as<Button>(name)
               : nullptr;
  }
  static std::string text_of(Node* node) {
    // A null node and one that is not a Label both give an empty string, so callers may pass on
    // the result of find() unchecked.
    const Label* label = dynamic_cast<Label*>(node);
    return label ? label->text() : "";
  }

  std::vector<Finish> finishes;
};

TEST_F(DrillScreenTest, ThePanelsStepsAndRefusalsOfAScript) {
  BattleScreen& screen = scripted("talk_last");
  ASSERT_TRUE(BattleScreenTestAccess::_drill_panel_up(screen));
  EXPECT_EQ(text_of(BattleScreenTestAccess::_coach_layer(screen)->find("GuideCount")), "1/2");
  EXPECT_EQ(button(screen, "DrillNext"), nullptr) << "a do step has no button";
  EXPECT_NE(BattleScreenTestAccess::_coach_layer(screen)->find("GuideDo"), nullptr) << "it says 照着做 instead";
  EXPECT_EQ(button(screen, "GuideStop")->text(), "退出演练");
  EXPECT_EQ(BattleScreenTestAccess::guide(screen).word, "左键拖") << "the seat to drag from";
  // Ending the turn is not what the step asks for. The gate answers with a hint, and the step
  // stays at 0.
  screen.issue(Json{{"kind", "end"}});
  EXPECT_EQ(BattleScreenTestAccess::hint_text(screen), "先照吴用说的做");
  EXPECT_EQ(BattleScreenTestAccess::drill_step(screen), 0);
  // _drill_expected gives the very command the step wants, so issuing it passes the gate and moves
  // to the second step.
  screen.issue(BattleScreenTestAccess::_drill_expected(screen));
  ASSERT_EQ(BattleScreenTestAccess::drill_step(screen), 1);
  EXPECT_EQ(text_of(BattleScreenTestAccess::_coach_layer(screen)->find("GuideCount")), "2/2");
  quiet();
  button(screen, "DrillNext")->pressed.emit();
  // The script has two steps, 0 and 1, so 2 means that it has run out.
  EXPECT_EQ(BattleScreenTestAccess::drill_step(screen), 2);
  EXPECT_TRUE(BattleScreenTestAccess::guide(screen).empty()) << "no panel after the last words";
  EXPECT_EQ(BattleScreenTestAccess::_coach_layer(screen)->find("GuidePanel"), nullptr);
  EXPECT_NE(BattleScreenTestAccess::_layer(screen)->find("LogPage"), nullptr);
  frame();
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_FALSE(BattleScreenTestAccess::_drill_end(screen).exists()) << "it waits for the next command";
  // The end panel does not follow the last words by itself. It comes after one more command, which
  // is no longer held back by a step.
  screen.issue(Json{{"kind", "end"}});
  ASSERT_TRUE(BattleScreenTestAccess::_drill_end(screen).exists());
  EXPECT_EQ(text_of(BattleScreenTestAccess::_drill_end(screen)->find("DrillTitle")), "以弱胜强")
      << "the default title of a won drill";
  EXPECT_TRUE(finishes.empty());
  button(screen, "DrillBack")->pressed.emit();
  // The second press must add nothing: one drill gives one report, however often the button is
  // used.
  button(screen, "DrillBack")->pressed.emit();
  ASSERT_EQ(finishes.size(), 1u);
  EXPECT_TRUE(finishes[0].won);
  EXPECT_TRUE(finishes[0].captured.empty());
  EXPECT_EQ(finishes[0].reward, (Json{{"drill", true}}));
}

TEST_F(DrillScreenTest, AStepThatCannotBePlayedEndsTheDrillAsLost) {
  struct Case {
    const char* script;
    int talks;  // "明白" presses before the step
  };
  // The number of talks is also the index of the bad step, since each press passes one step from 0
  // on. The error text is checked for that number below.
  const Case cases[] = {{"empty_step", 1}, {"silent_enemy", 1}, {"unmatched_do", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    errors.clear();
    // Both lists are shared by the rounds of the loop, so without clearing them the counts of one
    // would include those of the case before.
    finishes.clear();
    quiet();
    BattleScreen& screen = scripted(c.script);
    for (int i = 0; i < c.talks; ++i) button(screen, "DrillNext")->pressed.emit();
    frame();
    ASSERT_TRUE(BattleScreenTestAccess::_drill_end(screen).exists()) << "no waiting for ever";
    EXPECT_EQ(text_of(BattleScreenTestAccess::_drill_end(screen)->find("DrillTitle")), "再演一遍");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("lesson"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("step " + std::to_string(c.talks)), std::string::npos) << errors[0];
    EXPECT_TRUE(BattleScreenTestAccess::guide(screen).empty());
    // Another redraw meets the same ended drill and must not log the error again.
    BattleScreenTestAccess::_refresh(screen);
    frame();
    EXPECT_EQ(errors.size(), 1u) << "once";
    button(screen, "DrillBack")->pressed.emit();
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_FALSE(finishes[0].won) << "a lesson not learned";
  }
}

TEST_F(DrillScreenTest, QuittingReportsALostDrillOnce) {
  BattleScreen& screen = scripted("talk_last");
  Button* quit = button(screen, "GuideStop");
  ASSERT_NE(quit, nullptr);
  quit->pressed.emit();
  quit->pressed.emit();
  // Finishing after the quit must neither open the end panel nor report a second time.
  BattleScreenTestAccess::_drill_finish(screen);
  EXPECT_FALSE(BattleScreenTestAccess::_drill_end(screen).exists()) << "the screen has been left";
  ASSERT_EQ(finishes.size(), 1u);
  EXPECT_FALSE(finishes[0].won);
  EXPECT_EQ(finishes[0].reward, (Json{{"drill", true}}));
}

TEST_F(DrillScreenTest, AnAdviserWithoutANameIsLoggedOnce) {
  // This has to come before scripted(), because the missing name can already be logged while the
  // screen starts and draws its first panel. The refresh then checks that drawing again adds no
  // second error.
  quiet();
  BattleScreen& screen = scripted("nameless_coach");
  BattleScreenTestAccess::_refresh(screen);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_NE(BattleScreenTestAccess::_coach_layer(screen)->find("GuideHead"), nullptr);
}

TEST_F(DrillScreenTest, ADoStepWithoutWordsLeavesTheLogPage) {
  BattleScreen& screen = start("lesson", true);
  BattleScreenTestAccess::drill_step(screen) = 2;  // the fixture's {"do": end}, without words
  BattleScreenTestAccess::_refresh(screen);
  EXPECT_FALSE(BattleScreenTestAccess::_drill_panel_up(screen));
  EXPECT_EQ(BattleScreenTestAccess::_coach_layer(screen)->find("GuidePanel"), nullptr);
  EXPECT_NE(BattleScreenTestAccess::_layer(screen)->find("LogPage"), nullptr);
  // The step has no words and no panel, yet its command still counts: the right one moves the
  // drill from step 2 to 3.
  screen.issue(Json{{"kind", "end"}});
  EXPECT_EQ(BattleScreenTestAccess::drill_step(screen), 3) << "the command it asked for";
}

class ShippedDrillTest : public DrillScreenTest {
 protected:
  bool shipped_data() const override { return true; }
};

TEST_F(ShippedDrillTest, EveryShippedDrillPlaysToItsWonEnd) {
  // The loop goes over whatever drills the data holds, so an added drill is tested without a
  // change here.
  for (const auto& [id, script] : Content::drill().items()) {
    SCOPED_TRACE(id);
    finishes.clear();
    const EncounterDef& encounter = Content::encounters().get(id);
    ASSERT_EQ(encounter.party.size(), 3u);
    bool ok = false;
    BattleScreen& screen = add(make(id, encounter.party, 16, Json::object(), &ok), true);
    ASSERT_TRUE(ok);
    listen(screen);
    const int steps = static_cast<int>(BattleScreenTestAccess::drill(screen).size());
    std::string last_count;
    bool ended_by_command = false;
    // The limit of 80 rounds keeps a drill that makes no progress from looping for ever. The check
    // after the loop then fails for want of an end panel.
    for (int guard = 0; guard < 80 && !BattleScreenTestAccess::_drill_end(screen).exists(); ++guard) {
      const BattleState& st = screen.engine().state();
      ASSERT_NE(st.phase, "over") << "the battle ended before the script";
      // The enemy's turn is handled before the script is looked at, as its steps are played by
      // enemy_step and not by a command of ours.
      if (st.active == 1) {
        screen.enemy_step();
        continue;
      }
      // Off the drill but without an end panel means that the last words are over. Ending the turn
      // is the one further command that brings the panel up.
      if (!BattleScreenTestAccess::_drill_on(screen)) {
        ASSERT_EQ(BattleScreenTestAccess::drill_step(screen), steps);
        screen.issue(Json{{"kind", "end"}});
        ended_by_command = true;
        continue;
      }
      const Json& step =
          BattleScreenTestAccess::drill(screen)[static_cast<size_t>(BattleScreenTestAccess::drill_step(screen))];
      if (step.contains("do")) {
        const Command asked = BattleScreenTestAccess::_drill_expected(screen);
        ASSERT_FALSE(asked.empty()) << "step " << BattleScreenTestAccess::drill_step(screen) << " matches no command";
        screen.issue(asked);
        // A refused command would leave a hint, so an empty one shows that the gate let it
        // through.
        EXPECT_EQ(BattleScreenTestAccess::hint_text(screen), "")
            << "step " << BattleScreenTestAccess::drill_step(screen);
      } else {
        ASSERT_TRUE(BattleScreenTestAccess::_drill_panel_up(screen))
            << "step " << BattleScreenTestAccess::drill_step(screen);
        // Overwritten at each step with words, so after the loop it holds the count shown on the
        // last of them.
        last_count = text_of(BattleScreenTestAccess::_coach_layer(screen)->find("GuideCount"));
        Button* next = button(screen, "DrillNext");
        ASSERT_NE(next, nullptr) << "step " << BattleScreenTestAccess::drill_step(screen);
        next->pressed.emit();
      }
    }
    ASSERT_TRUE(BattleScreenTestAccess::_drill_end(screen).exists());
    EXPECT_TRUE(ended_by_command) << "the last words, then one command";
    const auto [at, of] = BattleScreenTestAccess::_drill_progress(screen);
    EXPECT_EQ(last_count, std::to_string(of) + "/" + std::to_string(of)) << "n/n on the last words";
    (void)at;
    EXPECT_EQ(text_of(BattleScreenTestAccess::_drill_end(screen)->find("DrillTitle")), json::str(script, "end_title"));
    button(screen, "DrillBack")->pressed.emit();
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_TRUE(finishes[0].won);
    EXPECT_TRUE(finishes[0].captured.empty());
    EXPECT_EQ(finishes[0].reward, (Json{{"drill", true}}));
  }
}

TEST_F(DrillScreenTest, AnEnemyStepThatMatchesNothingQueuesNoRolls) {
  BattleScreen& screen = start("lesson", true);
  edit(screen, [](BattleState& st) {
    st.phase = "main";
    st.active = 1;
  });
  // The enemy is told to attack from a square where nobody stands, with a roll of 20 prepared. The
  // words after it give the drill a step to move on to.
  BattleScreenTestAccess::drill(screen) = Json::array(
      {Json{{"enemy", {{"kind", "attack"}, {"unit", "at:1:back:2"}, {"target", "at:0:back:2"}}}, {"rolls", {20}}},
       Json{{"say", "说完了"}}});
  BattleScreenTestAccess::drill_step(screen) = 0;
  // Makes sure that the step really resolves to no command, as the test would otherwise follow the
  // ordinary path.
  ASSERT_TRUE(Drill::resolve(screen.engine(), BattleScreenTestAccess::drill(screen)[0]["enemy"]).empty())
      << "the squares are empty";
  BattleScreenTestAccess::_enemy_step(screen, [](BattleScreen&) { return Command{{"kind", "end"}}; });
  EXPECT_EQ(BattleScreenTestAccess::drill_step(screen), 1) << "the step is passed";
  // A 20 left in the queue would still be waiting for a later throw that has nothing to do with
  // this step.
  EXPECT_TRUE(BattleTestAccess::dice(screen.engine()).queue().empty()) << "its rolls went with it";
}

}  // namespace
