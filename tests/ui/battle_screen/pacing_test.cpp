// Playback pacing: waits that leaving releases, a killed animation that wakes its routine,
// hit-stops that overlap or do not happen, the pace a wait keeps, and the shared primitives.
#include <gtest/gtest.h>

#include <string>

#include "platform/gfx/label.h"
#include "screen_fixture.h"
#include "ui/battle_screen/battle_screen_test_access.h"
#include "ui/battle_screen/layout.h"

namespace {

// Steps the scene tree by hand and watches how the battle screen's waits, holds and time scale
// respond. Small coroutines run detached on the tree and report through counters and flags kept on
// the fixture, so a test can tell whether a routine is still waiting, went on or was released. The
// tests start from a screen with instant playback turned off, since it is the waits that are being
// measured.
class PacingTest : public ScreenTest {
 protected:
  // A shown screen: in the tree, not instant.
  BattleScreen& shown(const std::string& encounter = "skirmish") {
    BattleScreen& screen = start(encounter);
    BattleScreenTestAccess::instant(screen) = false;
    return screen;
  }
  // What the routines below count; they may be released after a test's body has returned.
  int shown_beats = 0, slow = 0, fast = 0;
  // The result starts as true so that the false from a killed tween can be told from a value
  // nobody wrote.
  bool released = false, ignored = false, woke = false, result = true, timer_woke = false;
};

// A show of two beats: counts what it showed and whether it was released.
Task<> two_beats(BattleScreen& screen, int& shown, bool& released) {
  // A wait can resume because its time is up or because the screen is leaving, so the flag is
  // checked after each one and before the beat is counted. Without that check a released wait
  // would count as a beat shown.
  for (int beat = 0; beat < 2; ++beat) {
    co_await BattleScreenTestAccess::_wait(screen, 0.5);
    if (BattleScreenTestAccess::_leaving_battle(screen)) {
      released = true;
      co_return;
    }
    ++shown;
  }
}

Task<> await_tween(BattleScreen& screen, std::shared_ptr<Tween> tween, bool& woke, bool& result) {
  // The result is stored before woke is set, so a test that sees woke can rely on the result.
  result = co_await BattleScreenTestAccess::_playback_completion(screen, std::move(tween));
  woke = true;
}

TEST_F(PacingTest, LeavingMidShowReleasesEveryWaitAndReAddingGoesOn) {
  BattleScreen& screen = shown();
  // Ending the turn starts playback of its own, which has to finish before waits are counted. The
  // loop below allows at most 600 frames of 1/60 s, or 10 seconds, so a stuck show cannot hang the
  // test.
  screen.end_turn();
  // The mulligan's batch is shown first.
  for (int i = 0; i < 600 && BattleScreenTestAccess::_playing(screen); ++i) frame(1.0 / 60);
  // This routine and the hit-stop after it account for the two pending waits asserted below. Both
  // last 0.5 s, so neither is over after the 0.1 s frame.
  tree->run_detached(screen, two_beats(screen, shown_beats, released));
  tree->run_detached(screen, BattleScreenTestAccess::_hit_stop(screen, 0.5));
  // The flags are set by hand to pose as a batch cut in the middle. Adding the screen back must
  // clear _playing and set busy again from whose turn it is.
  BattleScreenTestAccess::_playing(screen) = true;
  BattleScreenTestAccess::busy(screen) = true;
  frame(0.1);
  ASSERT_EQ(BattleScreenTestAccess::_playback_waits(screen).pending(), 2);
  ASSERT_DOUBLE_EQ(tree->time_scale(), battle_layout::STOP_SCALE);
  const size_t commands = screen.engine().record().commands.size();

  // The returned pointer owns the screen and keeps it alive outside the tree, so the reference
  // stays valid and the same screen can be added back. No frame runs before the checks, so the
  // release must happen during the removal itself.
  auto kept = tree->root().remove_child(screen);
  EXPECT_TRUE(released) << "the routine resumed and saw the screen leave";
  EXPECT_EQ(shown_beats, 0);
  EXPECT_EQ(BattleScreenTestAccess::_playback_waits(screen).pending(), 0);
  EXPECT_EQ(BattleScreenTestAccess::_holds(screen), 0);
  EXPECT_DOUBLE_EQ(tree->time_scale(), 1.0);
  // Two seconds is longer than both beats together, so a wait that had survived the removal would
  // show up here.
  frame(2.0);
  EXPECT_EQ(shown_beats, 0) << "nothing more is shown";
  EXPECT_EQ(screen.engine().record().commands.size(), commands) << "no enemy move";
  EXPECT_EQ(tree->running_tweens(), 0) << "the animations behind the waits stopped";

  tree->root().add_child(std::move(kept));
  EXPECT_FALSE(BattleScreenTestAccess::_leaving_battle(screen));
  EXPECT_FALSE(BattleScreenTestAccess::_playing(screen)) << "the cut batch is over";
  const BattleState& st = screen.engine().state();
  EXPECT_EQ(BattleScreenTestAccess::busy(screen), st.active == 1) << "the flow goes on from the state";
}

TEST_F(PacingTest, AKilledTweenOrStoppedTimerWakesItsRoutine) {
  BattleScreen& screen = shown();
  std::shared_ptr<Tween> tween = BattleScreenTestAccess::_tween(screen);
  // The interval is far longer than the 0.1 s frame, so the kill is the only thing that can wake
  // the routine. It must do so at once, as no frame follows.
  tween->tween_interval(5.0);
  tree->run_detached(screen, await_tween(screen, tween, woke, result));
  frame(0.1);
  EXPECT_FALSE(woke);
  tween->kill();
  EXPECT_TRUE(woke);
  EXPECT_FALSE(result);
  EXPECT_EQ(BattleScreenTestAccess::_playback_waits(screen).pending(), 0);

  std::shared_ptr<Timer> timer = screen.create_timer(5.0);
  // The lambda captures nothing and takes all it needs as parameters, because parameters are
  // copied into the coroutine's frame while captures live in the closure, a temporary that is gone
  // once this statement ends.
  tree->run_detached(screen, [](BattleScreen& s, std::shared_ptr<Timer> t, bool& flag) -> Task<> {
    co_await BattleScreenTestAccess::_playback_completion(s, std::move(t));
    flag = true;
  }(screen, timer, timer_woke));
  timer->stop();
  EXPECT_TRUE(timer_woke);
}

TEST_F(PacingTest, OverlappingHitStopsFreezeUntilTheLastEnds) {
  BattleScreen& screen = shown();
  // The first stop runs from 0 to 0.07 s and the second from 0.03 to 0.13 s. The count of holds
  // keeps the board slowed through the overlap, and the scale returns to 1 when the last hold
  // goes.
  tree->run_detached(screen, BattleScreenTestAccess::_hit_stop(screen, 0.07));
  frame(0.03);
  tree->run_detached(screen, BattleScreenTestAccess::_hit_stop(screen, 0.1));
  EXPECT_EQ(BattleScreenTestAccess::_holds(screen), 2);
  frame(0.05);  // 0.08 s: the first has ended
  EXPECT_EQ(BattleScreenTestAccess::_holds(screen), 1);
  EXPECT_DOUBLE_EQ(tree->time_scale(), battle_layout::STOP_SCALE);
  frame(0.06);  // 0.14 s: the second too
  EXPECT_EQ(BattleScreenTestAccess::_holds(screen), 0);
  EXPECT_DOUBLE_EQ(tree->time_scale(), 1.0);
}

TEST_F(PacingTest, NoHitStopWhileRushingInstantOrOffTheDisplay) {
  struct Case {
    const char* name;
    bool rush, instant, leaving;
  };
  const Case cases[] = {
      {"rushing", true, false, false}, {"instant", false, true, false}, {"leaving", false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleScreen& screen = shown();
    BattleScreenTestAccess::_rush(screen) = c.rush;
    BattleScreenTestAccess::instant(screen) = c.instant;
    BattleScreenTestAccess::_leaving_battle(screen) = c.leaving;
    // The task is not handed to the tree, so being done already means it ended without waiting.
    // Each case has a fresh screen, so one condition at a time is tested.
    Task<> stop = BattleScreenTestAccess::_hit_stop(screen);
    EXPECT_TRUE(stop.done());
    EXPECT_EQ(BattleScreenTestAccess::_holds(screen), 0);
    EXPECT_DOUBLE_EQ(tree->time_scale(), 1.0);
  }
}

TEST_F(PacingTest, AWaitKeepsThePaceOfItsMaking) {
  BattleScreen& screen = shown();
  tree->run_detached(screen, two_beats(screen, slow, ignored));
  // The rush begins after the first routine has made its wait and before the second makes one, so
  // the two run at different paces side by side.
  BattleScreenTestAccess::_rush(screen) = true;
  EXPECT_DOUBLE_EQ(BattleScreenTestAccess::_pace(screen), 3.0);
  tree->run_detached(screen, two_beats(screen, fast, ignored));
  frame(0.2);  // the rushed beat of 0.5 show seconds lasts 0.1667 s
  EXPECT_EQ(slow, 0);
  EXPECT_EQ(fast, 1);
  // The second fast beat, begun in the 0.2 s frame, is due by about 0.37 s and is counted as well.
  // The slow routine's second wait only starts once its first has ended, so it is still running at
  // 0.55 s.
  frame(0.35);  // 0.55 s: the first beat made before the rush has ended at 0.5 s
  EXPECT_EQ(slow, 1);
  EXPECT_EQ(fast, 2);
}

TEST_F(PacingTest, SharedPrimitives) {
  BattleScreen& screen = shown();
  EXPECT_EQ(BattleScreenTestAccess::_rect_of(screen, 123456), Rect2(276, 100, 88, 50)) << "a uid never drawn";
  // The rect starts at y 0, so a floater placed by it alone would break the upper limit checked
  // below.
  BattleScreenTestAccess::_floater(screen, Rect2{200, 0, 88, 20}, "命中", WHITE, 2, 10);
  Label* floater = BattleScreenTestAccess::_fx(screen)->find_as<Label>("Floater");
  ASSERT_NE(floater, nullptr);
  EXPECT_GE(floater->position().y, 16) << "never above y 16";
  frame(1.0);
  frame();
  EXPECT_EQ(BattleScreenTestAccess::_fx(screen)->find("Floater"), nullptr) << "the floater frees itself";
  EXPECT_EQ(BattleScreenTestAccess::_tier_word("crit"), "暴击！");
  EXPECT_EQ(BattleScreenTestAccess::_tier_word("graze"), "擦伤");
  // The board must be off its place after 0.1 s and back at exactly zero after 0.2 s, so a shake
  // may leave no offset behind.
  BattleScreenTestAccess::_shake(screen, 4);
  frame(0.1);
  EXPECT_NE(BattleScreenTestAccess::_layer(screen)->position(), Vec2());
  frame(0.1);
  EXPECT_EQ(BattleScreenTestAccess::_layer(screen)->position(), Vec2()) << "the board comes back";
}

}  // namespace
