// The shows drawn offscreen on a busy board for a person to judge, in Chinese and English:
// test-output/battle-show.png (a strike mid-play: the dice landed with tail and verdict, a
// number rising), battle-parley.png (the dialog: portraits, odds, stakes, buttons) and
// battle-duel.png (the duel stage after a round); the English ones end in "-en".
#include <gtest/gtest.h>

#include <string>

#include "board_scene.h"
#include "i18n/game_text.h"
#include "opened_stage.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/offscreen_fixture.h"
#include "shot_fixture.h"
#include "ui/battle_screen/battle_screen_test_access.h"
#include "ui/ui_kit.h"

namespace {

// Draws three moments of the battle shows into image files, each in two languages. Every shot
// builds the busy board, sets an event or a state going, runs the scene up to a chosen moment,
// checks that the expected widget is there and writes the tree out. The running times decide what
// the picture catches, so a change in the shows' pace may call for new ones. The images themselves
// are not compared with anything.
class ShowShot : public ShotTest {
 protected:
  BattleScreen& board() {
    bool ok = false;
    BattleScreen& screen = board_scene::make(*tree, &ok);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(BattleScreenTestAccess::instant(screen));
    screen.driven = true;
    // Works on a copy of the state and restores it into the battle; busy, hint and widgets are
    // then brought into line with our main phase.
    BattleState st = screen.engine().snapshot();
    st.phase = "main";
    st.active = 0;
    BattleScreenTestAccess::battle(screen).restore(st);
    BattleScreenTestAccess::busy(screen) = false;
    BattleScreenTestAccess::set_hint(screen, Json(""));
    BattleScreenTestAccess::_refresh(screen);
    return screen;
  }
  // Answers 0 when no drawn unit fits, which is why strike() asserts both uids before it builds
  // the event.
  int first(BattleScreen& screen, int side, const std::string& kind) {
    for (const auto& [uid, node] : BattleScreenTestAccess::_unit_nodes(screen))
      if (node.alive() && screen.engine().find_unit(uid)->side == side && screen.engine().find_unit(uid)->kind == kind)
        return uid;
    return 0;
  }
  void run(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) tree->advance(1.0 / 60);
  }

  void strike(const std::string& name) {
    BattleScreen& screen = board();
    const int ours = first(screen, 0, "troop"), theirs = first(screen, 1, "hero");
    ASSERT_TRUE(ours && theirs);
    // The numbers agree with each other: advantage keeps the 17 out of 17 and 6, the bonus of 3
    // makes 20, and that is above the ac of 13, hence the tier "hit".
    const Json attack{{"e", "attack"},    {"unit", ours},
                      {"target", theirs}, {"roll", {{"rolls", {17, 6}}, {"value", 17}, {"mode", "advantage"}}},
                      {"bonus", 3},       {"total", 20},
                      {"ac", 13},         {"tier", "hit"}};
    tree->run_detached(screen, BattleScreenTestAccess::_play_event(screen, attack));
    run(0.45);
    EXPECT_NE(BattleScreenTestAccess::_fx(screen)->find("DiceStrip", false), nullptr);
    shoot_tree(name);
  }
  void parley(const std::string& name) {
    BattleScreen& screen = board();
    BattleState st = screen.engine().snapshot();
    st.phase = "parley";
    st.parley = ParleyState{};
    st.parley->step = "answer";
    // The enemy called and our side is to answer, so the sheet must offer the accept button
    // checked below.
    st.parley->caller = 1;
    st.parley->side = 0;
    st.active = 0;
    BattleScreenTestAccess::battle(screen).restore(st);
    BattleScreenTestAccess::busy(screen) = false;
    BattleScreenTestAccess::_refresh(screen);
    run(0.2);
    EXPECT_NE(BattleScreenTestAccess::_sheet_layer(screen)->find("Parley_accept"), nullptr);
    shoot_tree(name);
  }
  void duel(const std::string& name) {
    BattleScreen& screen = board();
    tree->run_detached(screen, BattleScreenTestAccess::_present(screen, leaders_duel_opening(screen.engine())));
    run(1.9);
    ASSERT_TRUE(BattleScreenTestAccess::_stage(screen).alive());
    // The stage must stand before its parts can be read; this further quarter of a second gives
    // the verdict time to appear.
    run(0.25);
    ASSERT_TRUE(BattleScreenTestAccess::_stage_parts(screen).verdict.alive());
    EXPECT_FALSE(BattleScreenTestAccess::_stage_parts(screen).verdict->text().empty());
    shoot_tree(name);
  }
};

TEST_F(ShowShot, AStrike) { strike("battle-show"); }
TEST_F(ShowShot, AStrikeInEnglish) {
  package.english();
  strike("battle-show-en");
}
TEST_F(ShowShot, TheParley) { parley("battle-parley"); }
TEST_F(ShowShot, TheParleyInEnglish) {
  package.english();
  parley("battle-parley-en");
}
TEST_F(ShowShot, TheDuelStage) { duel("battle-duel"); }
TEST_F(ShowShot, TheDuelStageInEnglish) {
  package.english();
  duel("battle-duel-en");
}

}  // namespace
