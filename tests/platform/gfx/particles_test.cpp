/*
 * Steps a particle simulation through chosen amounts of time and checks counts, positions,
 * velocities and colours, then runs the node that wraps it inside a scene tree. The tests start
 * from one burst preset and change the settings they measure, so the preset's values take part in
 * the expectations. Each simulation gets a fixed seed, which makes its random draws repeatable. A
 * simulation emits only when advanced, so even a check of launch values needs one tiny step first.
 */
#include "platform/gfx/particles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/gfx/scene_tree.h"

namespace {

// With explosiveness 1 the whole burst leaves on the first step, and zero spread takes the
// randomness out of the direction. Settings not assigned here keep their defaults.
ParticleSettings _burst(int amount, double life) {
  ParticleSettings s;
  s.amount = amount;
  s.lifetime = life;
  s.one_shot = true;
  s.explosiveness = 1.0;
  s.spread_degrees = 0;
  return s;
}

TEST(ParticleSim, OneShotEmitsEachParticleOnceThenIsDone) {
  ParticleSim sim(_burst(12, 0.5), 7);
  EXPECT_FALSE(sim.done());
  sim.advance(0.01);
  EXPECT_EQ(sim.emitted_count(), 12);
  EXPECT_EQ(sim.alive_count(), 12);
  // The clock stands at 0.49 s here, just short of the 0.5 s life, and the next step takes it to
  // 0.51 s, past the end.
  sim.advance(0.48);
  EXPECT_FALSE(sim.done());
  sim.advance(0.02);
  EXPECT_EQ(sim.alive_count(), 0);
  EXPECT_TRUE(sim.done());
  sim.advance(5);
  EXPECT_EQ(sim.emitted_count(), 12);  // never again
}

TEST(ParticleSim, ExplosivenessAndContinuousCycling) {
  // Spread evenly: four particles of a 1 s life leave at 0, 0.25, 0.5 and 0.75 s.
  ParticleSettings s = _burst(4, 1.0);
  s.explosiveness = 0;
  ParticleSim even(s, 1);
  // 0.3 s has passed the departures at 0 and 0.25 s; the next step reaches 0.8 s and passes those
  // at 0.5 and 0.75 s.
  even.advance(0.3);
  EXPECT_EQ(even.emitted_count(), 2);
  even.advance(0.5);
  EXPECT_EQ(even.emitted_count(), 4);

  // 90 % together: ten particles leave within the first tenth of the life.
  s = _burst(10, 1.0);
  s.explosiveness = 0.9;
  ParticleSim mostly(s, 1);
  mostly.advance(0.099);
  EXPECT_EQ(mostly.emitted_count(), 10);

  // Continuous: the same number alive at any time, each slot re-emitted every life.
  s.one_shot = false;
  s.explosiveness = 0;
  s.randomness = 1.0;
  ParticleSim steady(s, 3);
  // 3.5 s is three and a half lives of ten slots, so about 35 emissions. Randomness shifts the
  // departures within a cycle, hence the range of 30 to 40.
  for (int i = 0; i < 350; ++i) steady.advance(0.01);
  EXPECT_EQ(steady.alive_count(), 10);
  EXPECT_GE(steady.emitted_count(), 30);
  EXPECT_LE(steady.emitted_count(), 40);
  EXPECT_FALSE(steady.done());
}

TEST(ParticleSim, LifeRandomnessShortensWithinItsShare) {
  ParticleSettings s = _burst(200, 2.0);
  s.life_randomness = 0.4;
  ParticleSim sim(s, 11);
  sim.advance(0.001);
  // The start values lie outside the possible lives, so the first particle replaces both. A share
  // of 0.4 allows lives from 2.0 × (1 − 0.4) = 1.2 s up to 2.0 s.
  double shortest = 9, longest = 0;
  for (const Particle& p : sim.particles()) {
    shortest = std::min(shortest, p.life);
    longest = std::max(longest, p.life);
  }
  EXPECT_GE(shortest, 1.2);
  EXPECT_LE(longest, 2.0);
  EXPECT_LT(shortest, 1.4);  // the share is used, not ignored
  EXPECT_GT(longest, 1.8);
}

TEST(ParticleSim, DirectionSpreadAndSpeedRange) {
  ParticleSettings s = _burst(300, 1.0);
  s.direction = {3, 0};  // normalised
  s.spread_degrees = 30;
  s.speed_min = 50;
  s.speed_max = 110;
  ParticleSim sim(s, 5);
  // A step this short emits the burst but leaves velocities practically as launched.
  sim.advance(1e-6);
  for (const Particle& p : sim.particles()) {
    float speed = p.velocity.length();
    EXPECT_GE(speed, 49.9f);
    EXPECT_LE(speed, 110.1f);
    EXPECT_LE(std::abs(std::atan2(p.velocity.y, p.velocity.x)), 30 * std::numbers::pi / 180 + 1e-3);
  }
  s.direction = {0, 0};  // no direction: straight up
  s.spread_degrees = 0;
  ParticleSim up(s, 5);
  up.advance(1e-6);
  EXPECT_NEAR(up.particles()[0].velocity.x, 0, 1e-3);
  // The y axis points down, so moving up means a negative y velocity.
  EXPECT_LT(up.particles()[0].velocity.y, 0);
}

TEST(ParticleSim, GravityDampingOrbitAndTangentialMotion) {
  const double dt = 0.001;
  // Plays one particle in small steps and returns a copy, since the simulation ends with the call.
  // The 1e-9 margin keeps rounding in t from adding an extra step.
  auto run = [&](ParticleSettings s, double seconds) {
    ParticleSim sim(s, 2);
    for (double t = 0; t < seconds - 1e-9; t += dt) sim.advance(dt);
    return sim.particles()[0];
  };
  ParticleSettings s = _burst(1, 10.0);
  s.gravity = {0, 100};
  Particle fall = run(s, 1.0);
  EXPECT_NEAR(fall.position.y, 50, 0.5);  // ½ g t²
  EXPECT_NEAR(fall.velocity.y, 100, 0.5);

  s = _burst(1, 10.0);
  s.direction = {1, 0};
  s.speed_min = s.speed_max = 100;
  s.damping_min = s.damping_max = 50;
  EXPECT_NEAR(run(s, 1.0).velocity.x, 50, 0.5);
  // Damping of 50 uses up a speed of 100 in 2 s, after 100 × 2 − ½ × 50 × 2² = 100 units; the
  // third second must change nothing.
  Particle stopped = run(s, 3.0);
  EXPECT_NEAR(stopped.velocity.x, 0, 1e-3);  // slows to rest, never turns back
  EXPECT_NEAR(stopped.position.x, 100, 1.0);

  // Orbit: one turn a second about the emitter keeps the radius and turns the position.
  s = _burst(1, 10.0);
  s.emission_points = {{20, 0}};
  s.emission_normals = {{1, 0}};
  s.orbit_min = s.orbit_max = 1.0;
  Particle quarter = run(s, 0.25);
  EXPECT_NEAR(quarter.position.length(), 20, 0.05);
  EXPECT_NEAR(quarter.position.x, 0, 0.2);
  EXPECT_NEAR(quarter.position.y, 20, 0.2);  // clockwise on screen, y down

  // Tangential acceleration pushes sideways to the line from the emitter.
  s = _burst(1, 10.0);
  s.emission_points = {{10, 0}};
  s.tangential_min = s.tangential_max = 40;
  Particle side = run(s, 0.1);
  // 40 units/s² over 0.1 s gives about 4 units/s along y.
  EXPECT_GT(side.velocity.y, 3.5f);
  EXPECT_NEAR(side.velocity.x, 0, 1.0);
}

TEST(ParticleSim, EmissionShapesAndColourRamp) {
  ParticleSettings s = _burst(100, 1.0);
  s.emission_rect = Vec2(40, 6);
  ParticleSim box(s, 9);
  box.advance(1e-6);
  for (const Particle& p : box.particles()) {
    EXPECT_LE(std::abs(p.position.x), 40.01f);
    EXPECT_LE(std::abs(p.position.y), 6.01f);
  }

  s = _burst(50, 1.0);
  s.emission_points = {{10, 0}, {0, -5}};
  s.emission_normals = {{1, 0}, {0, -1}};
  s.speed_min = s.speed_max = 10;
  ParticleSim ring(s, 4);
  ring.advance(1e-6);
  for (const Particle& p : ring.particles()) {
    // Points and normals pair up by index: a particle from (10, 0) must fly right and one from (0,
    // -5) up. A crossed pair satisfies neither test.
    bool right = std::abs(p.position.x - 10) < 0.01f && std::abs(p.velocity.x - 10) < 0.01f;
    bool up = std::abs(p.position.y + 5) < 0.01f && std::abs(p.velocity.y + 10) < 0.01f;
    EXPECT_TRUE(right || up);
  }

  s = _burst(1, 1.0);
  s.color = Color(1, 0.5f, 0.5f, 1);
  s.color_ramp = {{0, WHITE}, {0.6f, Color(1, 0, 0)}, {1, Color(1, 0, 0, 0)}};
  ParticleSim ramp(s, 1);
  ramp.advance(1e-6);
  EXPECT_NEAR(ramp.color_of(ramp.particles()[0]).g, 0.5f, 1e-3);
  ramp.advance(0.6);
  EXPECT_NEAR(ramp.color_of(ramp.particles()[0]).g, 0, 1e-3);
  // At 0.9 of the life the ramp is three quarters of the way from 0.6 to 1, so alpha has fallen
  // from 1 to 0.25.
  ramp.advance(0.3);
  EXPECT_NEAR(ramp.color_of(ramp.particles()[0]).a, 0.25f, 0.01f);
}

TEST(ParticleSim, SameSeedSameParticles) {
  ParticleSettings s = _burst(20, 1.0);
  s.spread_degrees = 180;
  s.speed_max = 50;
  // Positions are compared without tolerance, because equal seeds and equal steps must repeat the
  // very same arithmetic.
  ParticleSim a(s, 42), b(s, 42);
  a.advance(0.3);
  b.advance(0.3);
  for (size_t i = 0; i < a.particles().size(); ++i) EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
}

TEST(ParticleEmitter, FinishesOnceFreesItselfAndDrawsItsParticles) {
  SceneTree tree;
  ParticleSettings s = _burst(6, 0.4);
  s.additive = true;
  auto* e = tree.root().make_child<ParticleEmitter>(s);
  e->set_position({100, 50});
  e->set_speed_scale(2.0);  // lives 0.2 s of tree time
  e->set_free_when_finished(true);
  int finished = 0;
  e->finished.connect([&] { ++finished; });
  // The emitter frees itself during a later advance, after which the raw pointer must not be used;
  // the reference can still be asked whether the node exists.
  NodeRef<Node> ref = e->ref();

  tree.advance(0.05);
  Canvas canvas;
  tree.draw(canvas);
  auto rects = canvas.all_of<draw::RectCmd>();
  EXPECT_EQ(rects.size(), 6u);
  for (const DrawCommand& c : canvas.commands()) EXPECT_EQ(c.state.blend, BlendMode::additive);
  EXPECT_EQ(finished, 0);
  tree.advance(0.1);
  EXPECT_EQ(finished, 0);
  // Tree time is now 0.21 s, which at double speed is 0.42 s of simulation, past the 0.4 s life.
  // The check before it stood at 0.3 s.
  tree.advance(0.06);
  EXPECT_EQ(finished, 1);
  tree.advance(0.1);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(ref.exists());
}

}  // namespace
