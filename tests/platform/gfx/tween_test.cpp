/*
 * Checks the easing curves and the tweens that use them. A tween is a list of steps filled right
 * after creation: tracks for properties, methods and intervals, plus callbacks, run one after
 * another unless marked parallel. The tree drives it through `advance`, and time left over from
 * one step flows into the next. Tweens end by finishing, by `kill` or with their owner, and the
 * tests tell these apart through `is_running`, `was_killed` and the `finished` signal.
 */
#include "platform/gfx/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/base/log.h"
#include "platform/gfx/control.h"
#include "platform/gfx/scene_tree.h"

namespace {

TEST(Ease, KnownPoints) {
  struct Case {
    Trans trans;
    Ease ease;
    double t, want;
  };
  const double c1 = 1.70158, c3 = c1 + 1;
  // The combined modes squeeze two half-size curves together. For quad `in_out`, t = 0.25 is
  // halfway through the `in` half: 0.25 / 2 = 0.125. For `out_in` it is halfway through the `out`
  // half: 0.75 / 2 = 0.375.
  const Case cases[] = {
      {Trans::linear, Ease::in, 0.3, 0.3},
      {Trans::linear, Ease::out, 0.3, 0.3},
      {Trans::quad, Ease::in, 0.5, 0.25},
      {Trans::quad, Ease::out, 0.5, 0.75},
      {Trans::quad, Ease::in_out, 0.25, 0.125},
      {Trans::quad, Ease::in_out, 0.75, 0.875},
      {Trans::cubic, Ease::in, 0.5, 0.125},
      {Trans::cubic, Ease::out, 0.5, 0.875},
      {Trans::sine, Ease::in, 0.5, 1 - std::cos(M_PI / 4)},
      {Trans::sine, Ease::out, 0.5, std::sin(M_PI / 4)},
      {Trans::sine, Ease::in_out, 0.5, 0.5},
      {Trans::back, Ease::in, 0.5, c3 * 0.125 - c1 * 0.25},         // dips below 0
      {Trans::back, Ease::out, 0.5, 1 - (c3 * 0.125 - c1 * 0.25)},  // overshoots 1
      {Trans::quad, Ease::out_in, 0.25, 0.375},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.trans) << "/" << int(c.ease) << " t=" << c.t);
    EXPECT_NEAR(ease_value(c.t, c.trans, c.ease), c.want, 1e-9);
  }
  // Each pairing must start at 0 and end at 1, including `back`, which leaves that range on the
  // way.
  for (Trans tr : {Trans::linear, Trans::sine, Trans::quad, Trans::cubic, Trans::back})
    for (Ease e : {Ease::in, Ease::out, Ease::in_out, Ease::out_in}) {
      EXPECT_NEAR(ease_value(0, tr, e), 0, 1e-9);
      EXPECT_NEAR(ease_value(1, tr, e), 1, 1e-9);
    }
  EXPECT_LT(ease_value(0.2, Trans::back, Ease::in), 0);
}

class TweenTest : public testing::Test {
 protected:
  SceneTree tree;
  Control* c = tree.root().make_child<Control>("c");
};

TEST_F(TweenTest, PropertySequenceThenParallelStep) {
  auto t = tree.create_tween(*c);
  t->tween_property(*c, &Control::position, &Control::set_position, Vec2{10, 0}, 1.0);
  t->tween_property(*c, &Control::position, &Control::set_position, Vec2{10, 20}, 1.0);
  // `parallel` joins this track to the step before it, so the fade starts together with the second
  // move, not after it.
  t->parallel().tween_property(*c, &Control::modulate, &Control::set_modulate, Color(0, 0, 0, 0), 0.5);
  tree.advance(0.5);
  EXPECT_FLOAT_EQ(c->position().x, 5);
  EXPECT_EQ(c->modulate(), WHITE);  // its step has not begun
  tree.advance(0.5);
  EXPECT_EQ(c->position(), (Vec2{10, 0}));
  // A quarter into the second step, y is 20 × 0.25 = 5, and the 0.5 s fade is half done.
  tree.advance(0.25);
  EXPECT_FLOAT_EQ(c->position().y, 5);
  EXPECT_FLOAT_EQ(c->modulate().a, 0.5f);
  tree.advance(0.25);
  EXPECT_FLOAT_EQ(c->modulate().a, 0.0f);
  // The fade is over, but the step lasts as long as its longest track, 1.0 s.
  EXPECT_TRUE(t->is_running());
  tree.advance(0.5);
  EXPECT_EQ(c->position(), (Vec2{10, 20}));
  EXPECT_FALSE(t->is_running());
  EXPECT_FALSE(t->was_killed());
}

TEST_F(TweenTest, LeftoverTimeCarriesIntoNextStepAndCallbacksRunInOrder) {
  std::vector<std::string> log;
  auto t = tree.create_tween(*c);
  t->tween_interval(0.3);
  t->tween_callback([&] { log.push_back("a"); });
  t->tween_property(*c, &Control::rotation, &Control::set_rotation, 1.0f, 0.4);
  t->tween_callback([&] { log.push_back("b"); });
  tree.advance(0.5);  // 0.3 interval, then 0.2 of the rotation
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  EXPECT_NEAR(c->rotation(), 0.5, 1e-6);
  // The rotation ends exactly here, and the callback after it runs in the same frame.
  tree.advance(0.2);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(t->is_running());
}

TEST_F(TweenTest, SpeedFactorFixedAtCreationAndTimeScale) {
  auto fast = tree.create_tween(*c, 3.0);
  fast->tween_property(*c, &Control::position, &Control::set_position, Vec2{30, 0}, 1.0);
  tree.set_time_scale(0.5);
  tree.advance(0.2);  // 0.2 * 0.5 * 3 = 0.3 of the way
  EXPECT_NEAR(c->position().x, 9, 1e-4);
  EXPECT_DOUBLE_EQ(fast->speed(), 3.0);
  // A scale of 0 freezes the tween, however much real time passes.
  tree.set_time_scale(0);
  tree.advance(10);
  EXPECT_NEAR(c->position().x, 9, 1e-4);
}

TEST_F(TweenTest, RelativeFromAndEasing) {
  c->set_position({100, 0});
  auto t = tree.create_tween(*c);
  // Relative means the target is the start value plus this one: (100, 0) + (0, -14) = (100, -14).
  // Quad `out` at half time has covered 0.75 of the way, so y is -10.5.
  t->tween_property(*c, &Control::position, &Control::set_position, Vec2{0, -14}, 1.0)
      .as_relative()
      .set_trans(Trans::quad)
      .set_ease(Ease::out);
  tree.advance(0.5);
  EXPECT_NEAR(c->position().y, -14 * 0.75, 1e-4);
  EXPECT_FLOAT_EQ(c->position().x, 100);
  tree.advance(0.5);
  EXPECT_EQ(c->position(), (Vec2{100, -14}));

  auto f = tree.create_tween(*c);
  // `from` replaces the current value as the start. Halfway from 2.2 to 1 is 1.6, so colours above
  // 1 must not be clamped.
  f->tween_property(*c, &Control::self_modulate, &Control::set_self_modulate, WHITE, 1.0)
      .from(Color(2.2f, 2.2f, 2.2f, 1));
  tree.advance(0.5);
  EXPECT_NEAR(c->self_modulate().r, 1.6, 1e-5);
}

TEST_F(TweenTest, LoopsRepeatAndForeverStopsOnKill) {
  int calls = 0;
  auto t = tree.create_tween(*c);
  t->set_loops(3);
  t->tween_interval(0.1);
  t->tween_callback([&] { ++calls; });
  // Three loops need 0.3 s; the remaining steps show that no fourth one starts.
  for (int i = 0; i < 10; ++i) tree.advance(0.1);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(t->is_running());

  int forever = 0;
  auto f = tree.create_tween(*c);
  // A count of 0 repeats until the tween is killed.
  f->set_loops(0);
  f->tween_interval(0.1);
  f->tween_callback([&] { ++forever; });
  tree.advance(0.35);  // several loops in one frame
  EXPECT_EQ(forever, 3);
  f->kill();
  tree.advance(1);
  EXPECT_EQ(forever, 3);

  // A loop with no length would never end: it plays once.
  int zero = 0;
  auto z = tree.create_tween(*c);
  z->set_loops(0);
  z->tween_callback([&] { ++zero; });
  tree.advance(0.1);
  EXPECT_EQ(zero, 1);
  EXPECT_FALSE(z->is_running());
}

TEST_F(TweenTest, SeveralTweensDriveOnePropertyTogether) {
  // Two overlapping shakes: each writes its own value; the later-made one wins the frame, and
  // once both end the position is back at rest.
  auto shake = [&](float s) {
    auto t = tree.create_tween(*c);
    // For s = 4 the path is (4, 0), (-4, 2), (2, -2), (0, 0). The last point is what brings the
    // node back to rest.
    for (Vec2 p : {Vec2{s, 0}, Vec2{-s, s / 2}, Vec2{s / 2, -s / 2}, Vec2{0, 0}})
      t->tween_property(*c, &Control::position, &Control::set_position, p, 0.04);
    return t;
  };
  auto a = shake(4);
  tree.advance(0.04);
  EXPECT_EQ(c->position(), (Vec2{4, 0}));
  auto b = shake(12);
  // In this frame `a` reaches (-4, 2) and `b` reaches (12, 0); `b` was made later, so its value
  // remains.
  tree.advance(0.04);
  EXPECT_EQ(c->position(), (Vec2{12, 0}));
  for (int i = 0; i < 6; ++i) tree.advance(0.04);
  EXPECT_FALSE(a->is_running());
  EXPECT_FALSE(b->is_running());
  EXPECT_EQ(c->position(), (Vec2{0, 0}));
}

TEST_F(TweenTest, DiesWithItsOwnerAndSkipsAFreedTarget) {
  Control* owner = tree.root().make_child<Control>("owner");
  Control* target = tree.root().make_child<Control>("target");
  auto t = tree.create_tween(*owner);
  int after = 0;
  // The tween belongs to `owner` but moves `target`, so the two can be freed separately: losing
  // the target ends only this track, while losing the owner kills the tween.
  t->tween_property(*target, &Control::position, &Control::set_position, Vec2{10, 0}, 1.0);
  t->tween_callback([&] { ++after; });
  tree.advance(0.5);
  target->queue_free();
  tree.advance(0.1);  // freed at the end of this frame
  tree.advance(1.0);  // the track ends quietly, the tween goes on
  EXPECT_EQ(after, 1);

  auto u = tree.create_tween(*owner);
  u->tween_interval(5);
  int finished = 0;
  u->finished.connect([&] { ++finished; });
  owner->queue_free();
  tree.advance(0.1);
  EXPECT_FALSE(u->is_running());
  EXPECT_TRUE(u->was_killed());
  // A killed tween does not emit `finished`, so code that relies on that signal does not run after
  // a kill.
  EXPECT_EQ(finished, 0);
}

TEST_F(TweenTest, MethodTrackAndFinishedSignal) {
  std::vector<double> seen;
  auto t = tree.create_tween(*c);
  t->tween_method<double>([&](double v) { seen.push_back(v); }, 10.0, 20.0, 1.0);
  int done = 0;
  t->finished.connect([&] { ++done; });
  tree.advance(0.25);
  tree.advance(0.75);
  // The method gets one value per `advance`: 10 + 10 × 0.25 = 12.5, then exactly the end value.
  // The start value itself is not passed.
  EXPECT_EQ(seen, (std::vector<double>{12.5, 20.0}));
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, OwnerOutsideTreeGivesDeadTween) {
  Control loose("loose");
  std::vector<std::string> errors;
  Log::set_capture([&](Log::Channel, std::string_view line) { errors.emplace_back(line); });
  auto t = tree.create_tween(loose);
  auto u = loose.create_tween();
  // The capture refers to the local `errors`, so it must be removed before that vector goes out of
  // scope.
  Log::set_capture({});
  EXPECT_EQ(errors.size(), 2u);
  // Both calls still return a tween object, one that is not running and is not counted by the
  // tree, so the result can be used without a null check.
  EXPECT_FALSE(u->is_running());
  EXPECT_FALSE(t->is_running());
  EXPECT_EQ(tree.running_tweens(), 0);
}

}  // namespace
