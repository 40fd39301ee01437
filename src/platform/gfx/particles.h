// Particles: a CPU-simulated emitter of small sprites. `ParticleSim` is the simulation alone
// (emission timing, motion, colour over life); `ParticleEmitter` is the node that advances it
// with the tree's frame time and draws it. Particles live in the emitter's own coordinates, so
// moving the emitter moves them. A one-shot emitter emits each particle once and reports
// `finished` once, in the frame its last particle dies; a continuous one keeps `amount`
// particles cycling for ever. Every random draw comes from the emitter's own generator.
#pragma once

#include <optional>
#include <vector>

#include "platform/base/rng.h"
#include "platform/gfx/control.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/image.h"
#include "platform/gfx/signal.h"
#include "platform/gfx/texture.h"

struct ParticleSettings {
  int amount = 8;
  double lifetime = 1.0;
  // Each particle's life is shortened by a random share of up to this (0..1).
  double life_randomness = 0.0;
  bool one_shot = false;
  // Share of the particles that leave together at the start of a cycle (0: spread evenly over
  // the lifetime, 1: all at once).
  double explosiveness = 0.0;
  // How far each particle's start is jittered within its share of the cycle (0..1).
  double randomness = 0.0;
  Vec2 direction{0, -1};         // normalised when used; a zero direction means straight up
  double spread_degrees = 45.0;  // half-angle around the direction
  Vec2 gravity;                  // pixels per second squared, y down
  double speed_min = 0, speed_max = 0;
  double orbit_min = 0, orbit_max = 0;            // turns per second about the emitter's origin
  double damping_min = 0, damping_max = 0;        // pixels per second of speed lost per second
  double tangential_min = 0, tangential_max = 0;  // sideways acceleration, pixels per second squared
  double size_min = 1, size_max = 1;              // side in pixels of a square, or the texture's scale
  // Where particles start: the origin, anywhere in a rectangle of these half-extents about it, or
  // at given points leaving along their normals.
  std::optional<Vec2> emission_rect;
  std::vector<Vec2> emission_points, emission_normals;
  // Colour over a particle's life (0 at birth, 1 at death), times `color`.
  std::vector<GradientStop> color_ramp;
  Color color = WHITE;
  TextureHandle texture;  // none: plain squares
  bool additive = false;
};

struct Particle {
  Vec2 position, velocity;
  double age = 0, life = 1;
  float size = 1;
  double orbit = 0, damping = 0, tangential = 0;
  bool alive = false;
};

class ParticleSim {
 public:
  ParticleSim(ParticleSettings settings, uint64_t seed);

  // Advances by `seconds` of emitter time (already multiplied by the speed scale).
  void advance(double seconds);
  // Starts over: nothing alive, the clock at 0.
  void restart();
  // One-shot: every particle was emitted and has died. Never true for a continuous emitter.
  bool done() const;
  int alive_count() const;
  int emitted_count() const { return _emitted_total; }
  const std::vector<Particle>& particles() const { return _particles; }
  const ParticleSettings& settings() const { return _s; }
  double time() const { return _time; }
  Color color_of(const Particle& p) const;

 private:
  void _emit(size_t slot, double late);
  void _step(Particle& p, double dt) const;

  ParticleSettings _s;
  Rng _rng;
  std::vector<Particle> _particles;
  std::vector<double> _phase;    // start of each slot within a cycle
  std::vector<int64_t> _cycles;  // cycles each slot has been emitted in
  double _time = 0;
  int _emitted_total = 0;
};

class ParticleEmitter : public Control {
 public:
  explicit ParticleEmitter(ParticleSettings settings, std::string name = {});

  ParticleSim& sim() { return _sim; }
  // Multiplies the frame time; at least 0.
  void set_speed_scale(double scale) { _speed_scale = scale < 0 ? 0 : scale; }
  double speed_scale() const { return _speed_scale; }
  // Whether the emitter frees itself after `finished`.
  void set_free_when_finished(bool on) { _free_when_finished = on; }

  // A one-shot emitter's last particle died.
  Signal<> finished;

 protected:
  void on_enter_tree() override;
  void on_tick(double seconds) override;
  void on_draw(Canvas& canvas) override;

 private:
  ParticleSim _sim;
  double _speed_scale = 1.0;
  bool _free_when_finished = false;
  bool _finished_sent = false;
};
