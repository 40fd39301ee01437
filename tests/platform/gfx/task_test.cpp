/*
 * Exercises coroutine tasks and the waits they suspend on: seconds, timers, tweens, signals and
 * the next frame. A task runs inside the call that creates it until its first real wait, and is
 * resumed later by `advance`, `emit`, `kill`, `stop` or a registry's release. Most waits yield a
 * bool, true when the awaited thing happened and false when it was cut short, and the routines
 * write that outcome to a log. Coroutine frames hold references to that log, to nodes and to
 * lambda captures, so all of these must outlive the tasks.
 */
#include "platform/gfx/task.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/control.h"
#include "platform/gfx/scene_tree.h"

namespace {

// `tree` must stay declared before `screen`, whose initializer uses it. Tasks are locals of the
// test bodies, so they are destroyed before the log and tree they refer to.
class TaskTest : public testing::Test {
 protected:
  SceneTree tree;
  Control* screen = tree.root().make_child<Control>("screen");
  std::vector<std::string> log;
};

// With nothing to wait on, a chain of tasks finishes inside the call that starts it.
Task<int> leaf(std::vector<std::string>& log, int n) {
  log.push_back("leaf " + std::to_string(n));
  co_return n * 2;
}
Task<> middle(std::vector<std::string>& log) {
  // Awaiting a `Task<int>` gives an optional-like result, hence `value_or` below. The two leaves
  // return 2 and 4, which makes "sum 6".
  auto a = co_await leaf(log, 1);
  auto b = co_await leaf(log, 2);
  log.push_back("sum " + std::to_string(a.value_or(0) + b.value_or(0)));
}
Task<> top(std::vector<std::string>& log) {
  log.push_back("top");
  for (int i = 0; i < 3; ++i) co_await middle(log);
  log.push_back("end");
}

TEST_F(TaskTest, ChainWithoutWaitsCompletesSynchronously) {
  Task<> t = top(log);
  EXPECT_TRUE(t.done());
  // One "top", three rounds of two leaves and a sum, and one "end" make 11 entries. The first sum
  // is at index 3, after "top" and two leaves.
  ASSERT_EQ(log.size(), 1u + 3 * 3 + 1);
  EXPECT_EQ(log.back(), "end");
  EXPECT_EQ(log[3], "sum 6");
}

// The reference parameters are stored in the coroutine frame as references, so the owner and the
// log must live as long as the task can still resume.
Task<> waits_then_logs(Node& owner, std::vector<std::string>& log, double s, WaitRegistry* reg = nullptr) {
  log.push_back("start");
  bool ok = co_await wait_seconds(owner, s, {}, reg);
  log.push_back(ok ? "woke" : "released");
}

TEST_F(TaskTest, StartsAtOnceAndRunsToItsFirstWait) {
  Task<> t = waits_then_logs(*screen, log, 0.5);
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));
  EXPECT_FALSE(t.done());
  tree.advance(0.3);
  EXPECT_FALSE(t.done());
  tree.advance(0.2);
  EXPECT_TRUE(t.done());
  EXPECT_EQ(log.back(), "woke");
}

TEST_F(TaskTest, SecondsFollowTheTimeScaleUnlessReal) {
  Task<> scaled = waits_then_logs(*screen, log, 0.1);
  // The lambda captures nothing and takes what it needs as parameters: captures live in the
  // closure object, not in the coroutine frame.
  auto real_wait = [](Node& owner, bool& done) -> Task<> {
    co_await wait_seconds(owner, 0.1, TimerOptions{.real_time = true, .while_paused = true});
    done = true;
  };
  bool real_done = false;
  Task<> real = real_wait(*screen, real_done);
  // The scale and the pause hold back only the scaled wait; the real-time one, also allowed to run
  // while paused, gets its full 0.1 s.
  tree.set_time_scale(0.02);
  tree.set_paused(true);
  tree.advance(0.1);
  EXPECT_TRUE(real_done);
  EXPECT_FALSE(scaled.done());
  tree.set_paused(false);
  tree.advance(4.0);  // 0.08 of scaled time
  EXPECT_FALSE(scaled.done());
  // This second adds 1.0 × 0.02 = 0.02 to the earlier 0.08 and completes the 0.1 s wait.
  tree.advance(1.0);
  EXPECT_TRUE(scaled.done());
}

Task<> waits_tween(std::shared_ptr<Tween> t, std::vector<std::string>& log, WaitRegistry* reg = nullptr) {
  bool ok = co_await wait_for(std::move(t), reg);
  log.push_back(ok ? "finished" : "killed");
}

TEST_F(TaskTest, TweenWakesItsWaitersWhenItEndsOrIsKilled) {
  auto a = tree.create_tween(*screen);
  a->tween_interval(0.2);
  Task<> w1 = waits_tween(a, log);
  Task<> w2 = waits_tween(a, log);
  tree.advance(0.2);
  EXPECT_EQ(log, (std::vector<std::string>{"finished", "finished"}));

  log.clear();
  auto b = tree.create_tween(*screen);
  b->tween_interval(5);
  Task<> w3 = waits_tween(b, log);
  // `kill` resumes the waiter before it returns: the log is checked with no `advance` in between.
  b->kill();
  EXPECT_EQ(log, (std::vector<std::string>{"killed"}));
  EXPECT_TRUE(w3.done());

  // Awaiting an ended tween does not suspend.
  log.clear();
  Task<> late_ok = waits_tween(a, log);
  Task<> late_killed = waits_tween(b, log);
  EXPECT_EQ(log, (std::vector<std::string>{"finished", "killed"}));
}

TEST_F(TaskTest, FreeingTheOwnerWakesTweenAndTimerWaiters) {
  Control* layer = screen->make_child<Control>("fx");
  auto t = tree.create_tween(*layer);
  t->tween_interval(10);
  Task<> on_tween = waits_tween(t, log);
  Task<> on_timer = waits_then_logs(*layer, log, 10);
  // Freeing is deferred to the `advance` below. Both waits then end with false, the tween's waiter
  // first. The leading "start" comes from the timer routine's creation.
  layer->queue_free();
  tree.advance(0.016);
  EXPECT_TRUE(on_tween.done());
  EXPECT_TRUE(on_timer.done());
  EXPECT_EQ(log, (std::vector<std::string>{"start", "killed", "released"}));
}

// A show waiting through its screen's registry: leaving the screen releases every wait at once,
// the animations behind them stop, and each routine returns without going on.
TEST_F(TaskTest, ReleasingAllWaitsMidRoutine) {
  // Declared before the tasks, so it is destroyed after them, and a task still waiting at the end
  // of the test can leave it.
  WaitRegistry waits;
  bool leaving = false;
  int steps = 0;
  // The closure holds the captured references for the whole run of the coroutine, so it has to be
  // a named object that outlives the task; calling a temporary lambda would leave them dangling.
  auto show = [&](Node& owner) -> Task<> {
    for (int i = 0; i < 5; ++i) {
      auto t = owner.create_tween();
      t->tween_property(*screen, &Control::position, &Control::set_position, Vec2{100, 0}, 1.0);
      bool ok = co_await wait_for(t, &waits);
      // `leaving` is tested as well as the result, so a tween that ends normally during the exit
      // does not start another step.
      if (!ok || leaving) co_return;
      ++steps;
    }
  };
  auto stop = [&](Node& owner) -> Task<> {
    auto timer = tree.create_timer(owner, 0.05, {.real_time = true, .while_paused = true});
    co_await wait_for(timer, &waits);
    log.push_back("stop over");
  };
  Task<> a = show(*screen);
  Task<> b = stop(*screen);
  Task<> c = waits_then_logs(*screen, log, 3, &waits);
  // The show's tween, the stop's timer and the 3 s wait.
  EXPECT_EQ(waits.pending(), 3);
  tree.advance(1.0);  // the first step of the show and the stop end normally
  EXPECT_EQ(steps, 1);
  // The show has already queued up on its second tween, and the 3 s wait is still open; the stop
  // routine is gone.
  EXPECT_EQ(waits.pending(), 2);
  tree.advance(0.5);

  leaving = true;
  EXPECT_EQ(waits.release_all(), 2);
  EXPECT_TRUE(a.done());
  EXPECT_TRUE(c.done());
  EXPECT_EQ(waits.pending(), 0);
  EXPECT_EQ(log.back(), "released");
  EXPECT_EQ(tree.running_tweens(), 0);  // the animation behind the released wait stopped
  float x = screen->position().x;
  tree.advance(1.0);
  EXPECT_EQ(screen->position().x, x);
  EXPECT_EQ(steps, 1);

  // The registry works again afterwards.
  leaving = false;
  // A new call starts with its own `i` at 0, while `steps` carries on from 1.
  Task<> d = show(*screen);
  EXPECT_EQ(waits.pending(), 1);
  tree.advance(1.0);
  EXPECT_EQ(steps, 2);
}

TEST_F(TaskTest, ReleaseSurvivesRoutinesThatEndOtherRoutines) {
  WaitRegistry waits;
  // Optional, so that another routine can destroy the task while it is suspended.
  std::optional<Task<>> victim;
  auto killer = [&]() -> Task<> {
    bool ok = co_await wait_seconds(*screen, 5, {}, &waits);
    if (!ok) victim.reset();  // a released routine tears down another one still in the batch
    log.push_back("killer out");
  };
  victim.emplace(waits_then_logs(*screen, log, 5, &waits));
  Task<> other = waits_then_logs(*screen, log, 5, &waits);
  Task<> k = killer();
  EXPECT_EQ(waits.pending(), 3);
  // The killer is resumed first and destroys the victim before its turn: the victim is never
  // resumed (it would be a resumption of a destroyed frame).
  EXPECT_EQ(waits.release_all(), 3);
  EXPECT_TRUE(k.done());
  EXPECT_TRUE(other.done());
  EXPECT_FALSE(victim);
  EXPECT_EQ(waits.pending(), 0);
  // The two "start" entries are from the victim and `other`. A single "released" shows that only
  // `other` was resumed after the killer.
  EXPECT_EQ(log, (std::vector<std::string>{"start", "start", "killer out", "released"}));

  // A task destroyed while waiting leaves the registry.
  {
    Task<> brief = waits_then_logs(*screen, log, 5, &waits);
    EXPECT_EQ(waits.pending(), 1);
  }
  EXPECT_EQ(waits.pending(), 0);
  EXPECT_EQ(waits.release_all(), 0);
}

TEST_F(TaskTest, SignalAndNextFrameWaits) {
  Signal<int> ready;
  auto on_signal = [&]() -> Task<> {
    bool ok = co_await wait_for(ready);
    log.push_back(ok ? "signal" : "gone");
  };
  auto frames = [&]() -> Task<> {
    // A frame is one `advance` call, whatever its length, so a step of 0 is enough to wake this.
    co_await tree.next_frame();
    log.push_back("frame 1");
    co_await tree.next_frame();
    log.push_back("frame 2");
  };
  Task<> s = on_signal();
  Task<> f = frames();
  EXPECT_EQ(ready.connection_count(), 0);  // a wait is not a handler
  tree.advance(0);
  EXPECT_EQ(log, (std::vector<std::string>{"frame 1"}));
  ready.emit(3);
  ready.emit(4);  // the wait was one-shot
  tree.advance(0);
  EXPECT_EQ(log, (std::vector<std::string>{"frame 1", "signal", "frame 2"}));
}

TEST_F(TaskTest, SignalDyingWakesItsWaitersNextFrame) {
  auto sig = std::make_unique<Signal<>>();
  auto on_signal = [&](Signal<>& s) -> Task<> {
    bool ok = co_await wait_for(s);
    log.push_back(ok ? "signal" : "gone");
  };
  Task<> t = on_signal(*sig);
  // Destroying the signal ends the wait with false, but the routine is resumed only by the next
  // `advance`.
  sig.reset();
  EXPECT_TRUE(log.empty());  // not from inside the destructor
  tree.advance(0);
  EXPECT_EQ(log, (std::vector<std::string>{"gone"}));
}

TEST_F(TaskTest, DestroyingASuspendedTaskUnhooksItsWait) {
  auto t = tree.create_tween(*screen);
  t->tween_interval(0.1);
  {
    Task<> gone = waits_tween(t, log);
    EXPECT_FALSE(gone.done());
  }
  // A hook left behind by the destroyed task would make the tween resume a dead coroutine frame
  // here.
  tree.advance(0.2);  // the tween ends with no waiter left to resume
  EXPECT_TRUE(log.empty());
}

TEST_F(TaskTest, DetachedTasksLiveUntilDoneOrOwnerFreed) {
  Control* owner = screen->make_child<Control>("owner");
  tree.run_detached(*owner, waits_then_logs(*owner, log, 0.1));
  // The wait belongs to `screen` but the task is tied to `owner`, so freeing `owner` destroys the
  // routine instead of waking it with "released".
  tree.run_detached(*owner, waits_then_logs(*screen, log, 10));
  tree.run_detached(*owner, middle(log));  // already over: not kept
  EXPECT_EQ(tree.detached_count(*owner), 2);
  tree.advance(0.1);
  EXPECT_EQ(tree.detached_count(*owner), 1);
  owner->queue_free();
  tree.advance(0.016);
  EXPECT_EQ(tree.detached_count(*owner), 0);
  // The second routine died with its owner and never logs.
  tree.advance(20);
  EXPECT_EQ(std::count(log.begin(), log.end(), "woke"), 1);
}

TEST_F(TaskTest, WaitsThatCannotHappenResumeAtOnce) {
  // A node outside the tree cannot run a timer, so the wait gives false without suspending. A null
  // tween likewise counts as killed.
  Control loose("loose");
  Task<> t = waits_then_logs(loose, log, 1);
  EXPECT_TRUE(t.done());
  EXPECT_EQ(log.back(), "released");
  Task<> u = waits_tween(nullptr, log);
  EXPECT_TRUE(u.done());
  EXPECT_EQ(log.back(), "killed");
}

TEST(Timer, FiresOnceAndStopWakesWithFalse) {
  SceneTree tree;
  Node* owner = tree.root().make_child<Node>("o");
  auto t = tree.create_timer(*owner, 0.35);
  int fired = 0;
  t->timeout.connect([&] { ++fired; });
  tree.advance(0.2);
  EXPECT_NEAR(t->time_left(), 0.15, 1e-9);
  tree.advance(0.15);
  tree.advance(1);
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(t->timed_out());

  auto s = tree.create_timer(*owner, 1);
  std::vector<std::string> log;
  auto waiter = [&]() -> Task<> { log.push_back(co_await wait_for(s) ? "timeout" : "stopped"); };
  Task<> w = waiter();
  // Stopping resumes the waiter inside the call, with false, and `timed_out` stays false.
  s->stop();
  EXPECT_EQ(log, (std::vector<std::string>{"stopped"}));
  EXPECT_FALSE(s->timed_out());
  EXPECT_EQ(tree.running_timers(), 0);
}

}  // namespace
