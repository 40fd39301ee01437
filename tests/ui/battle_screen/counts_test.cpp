// Redraws leave nothing behind: whole battles played through the screen and many redraws of one
// state keep the screen's widgets, running tweens and timers and detached routines level.
#include <gtest/gtest.h>

#include "screen_fixture.h"
#include "ui/battle_screen/battle_screen_test_access.h"

namespace {

// Plays a battle headlessly by stepping whichever side is active, then counts what the tree still
// holds after a forced redraw. The tests compare node, tween, timer and detached routine counts
// taken after a frame, because nodes queued for deletion go away only then.
class CountsTest : public ScreenTest {
 protected:
  // One step of a driven battle, as the self-check takes it.
  static void step(BattleScreen& screen) {
    if (screen.engine().state().active == 0) {
      // The issue method drops commands while busy is set, so the flag is cleared before the AI's
      // choice for side 0 is sent.
      BattleScreenTestAccess::busy(screen) = false;
      screen.issue(screen.ai_choice(0));
    } else {
      screen.enemy_step();
    }
  }
};

TEST_F(CountsTest, AHundredRebuildsInHeadlessPlayKeepEverythingLevel) {
  BattleScreen* screen = &start("skirmish", true);
  screen->end_turn();
  frame();
  int battles = 1;
  for (int steps = 0; steps < 100; ++steps) {
    SCOPED_TRACE("step " + std::to_string(steps));
    if (screen->engine().state().phase == "over") {
      // The old screen goes in the next frame, so the pointer is replaced straight after it. The
      // argument 7 + battles++ is 8 for the second battle and 9 for the third.
      screen->queue_free();
      frame();
      screen = &add(make("skirmish", {"lin", "hua", "lu"}, 7 + battles++), true);
      screen->end_turn();
    } else {
      step(*screen);
    }
    frame();
    const int drawn = descendants(*screen);
    BattleScreenTestAccess::_refresh(*screen);
    frame();
    EXPECT_EQ(descendants(*screen), drawn) << "a redraw leaves nothing of the last one";
    EXPECT_EQ(tree->running_tweens(), 0);
    EXPECT_EQ(tree->running_timers(), 0) << "a driven battle arms no timer";
    EXPECT_EQ(tree->detached_count(*screen), 0) << "nothing suspends when driven";
    const BattleState& st = screen->engine().state();
    EXPECT_EQ(BattleScreenTestAccess::busy(*screen), st.active == 1 && (st.phase == "main" || st.phase == "parley"))
        << "busy while the enemy acts";
  }
  // Finished battles must have left the root, so just the current screen remains.
  EXPECT_EQ(tree->root().child_count(), 1);
}

TEST_F(CountsTest, AHundredRedrawsOfOneStateInShownModeKeepEverythingLevel) {
  BattleScreen& screen = start("skirmish");
  BattleScreenTestAccess::instant(screen) = false;
  screen.end_turn();
  // The mulligan's batch is shown first.
  for (int i = 0; i < 600 && BattleScreenTestAccess::_playing(screen); ++i) frame();
  frame(2.0);
  BattleScreenTestAccess::_refresh(screen);
  frame();
  // The baseline is taken after one redraw, not assumed to be zero, since a shown screen may keep
  // tweens running while idle.
  const int widgets = descendants(screen), tweens = tree->running_tweens(), timers = tree->running_timers();
  for (int i = 0; i < 100; ++i) {
    BattleScreenTestAccess::_refresh(screen);
    frame();
  }
  EXPECT_EQ(descendants(screen), widgets);
  EXPECT_EQ(tree->running_tweens(), tweens);
  EXPECT_EQ(tree->running_timers(), timers);
  EXPECT_EQ(tree->detached_count(screen), 0);
}

}  // namespace
