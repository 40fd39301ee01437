/*
 * Simulates a fixed pool of particle slots and draws the living ones as squares or scaled
 * textures. Each slot has its own phase and is born again one lifetime later, so `advance` first
 * moves what is alive and then emits the births that the clock has passed. The emitter node feeds
 * frame time into the simulation, draws its particles and signals once when a one-shot run is
 * over.
 */
#include "platform/gfx/particles.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double PI = 3.14159265358979323846;

Vec2 _normalised(Vec2 v) {
  float len = v.length();
  return len > 1e-6f ? v / len : Vec2(0, -1);
}

Vec2 _rotated(Vec2 v, double radians) {
  double c = std::cos(radians), s = std::sin(radians);
  return {static_cast<float>(v.x * c - v.y * s), static_cast<float>(v.x * s + v.y * c)};
}

}  // namespace

ParticleSim::ParticleSim(ParticleSettings settings, uint64_t seed) : _s(std::move(settings)), _rng(seed) {
  _s.amount = std::max(1, _s.amount);
  // Written as a negation so that NaN is caught too. A lifetime of 0 would keep the birth loop in
  // `advance` from ever ending.
  if (!(_s.lifetime > 0)) _s.lifetime = 0.001;
  restart();
}

// The generator is not seeded again, so a restart continues the random sequence instead of
// replaying it.
void ParticleSim::restart() {
  const size_t n = static_cast<size_t>(_s.amount);
  _particles.assign(n, Particle{});
  _cycles.assign(n, 0);
  _phase.assign(n, 0);
  const double window = _s.lifetime * (1.0 - std::clamp(_s.explosiveness, 0.0, 1.0));
  // With 4 particles, a lifetime of 1 and no explosiveness, the share is 0.25 and the phases are
  // 0, 0.25, 0.5 and 0.75 before jitter. Explosiveness 0.5 halves them, and 1 puts them all at 0.
  const double share = window / static_cast<double>(n);
  for (size_t i = 0; i < n; ++i)
    _phase[i] = share * (static_cast<double>(i) + std::clamp(_s.randomness, 0.0, 1.0) * _rng.real());
  _time = 0;
  _emitted_total = 0;
}

void ParticleSim::_emit(size_t slot, double late) {
  Particle p;
  p.alive = true;
  Vec2 dir = _normalised(_s.direction);
  // A rectangle takes precedence over points when both are set.
  if (!_s.emission_rect && !_s.emission_points.empty()) {
    size_t k = static_cast<size_t>(_rng.range(0, static_cast<int64_t>(_s.emission_points.size()) - 1));
    p.position = _s.emission_points[k];
    // A point without a matching normal keeps the general direction.
    if (k < _s.emission_normals.size()) dir = _normalised(_s.emission_normals[k]);
  } else if (_s.emission_rect) {
    p.position = {static_cast<float>(_rng.real_range(-_s.emission_rect->x, _s.emission_rect->x)),
                  static_cast<float>(_rng.real_range(-_s.emission_rect->y, _s.emission_rect->y))};
  }
  double spread = _s.spread_degrees * PI / 180.0;
  double angle = _rng.real_range(-spread, spread);
  double speed = _rng.real_range(_s.speed_min, _s.speed_max);
  p.velocity = _rotated(dir, angle) * static_cast<float>(speed);
  // A lifetime of 2 with randomness 0.5 and a draw of 0.5 gives 2 × (1 − 0.25) = 1.5.
  p.life = _s.lifetime * (1.0 - std::clamp(_s.life_randomness, 0.0, 1.0) * _rng.real());
  p.size = static_cast<float>(_rng.real_range(_s.size_min, _s.size_max));
  p.orbit = _rng.real_range(_s.orbit_min, _s.orbit_max);
  p.damping = _rng.real_range(_s.damping_min, _s.damping_max);
  p.tangential = _rng.real_range(_s.tangential_min, _s.tangential_max);
  _particles[slot] = p;
  ++_emitted_total;
  // A particle born part-way through the frame moves only for the rest of it.
  if (late > 0) _step(_particles[slot], late);
}

void ParticleSim::_step(Particle& p, double dt) const {
  if (!p.alive) return;
  p.age += dt;
  // A particle that reaches its life in this step dies without moving.
  if (p.age >= p.life) {
    p.alive = false;
    return;
  }
  const float t = static_cast<float>(dt);
  p.velocity += _s.gravity * t;
  float dist = p.position.length();
  if (p.tangential != 0 && dist > 1e-4f) {
    // The push is at right angles to the line from the origin, which has no direction at the
    // origin itself.
    Vec2 radial = p.position / dist;
    p.velocity += Vec2(-radial.y, radial.x) * static_cast<float>(p.tangential * dt);
  }
  if (p.damping > 0) {
    float speed = p.velocity.length();
    // Damping stops at 0 and never reverses the motion: speed 10 with damping 50 over 0.1 s
    // becomes 5, and after another such step 0.
    float slower = std::max(0.0f, speed - static_cast<float>(p.damping * dt));
    p.velocity = speed > 1e-6f ? p.velocity * (slower / speed) : Vec2();
  }
  p.position += p.velocity * t;
  // Turns the position only, not the velocity; 0.25 turns per second for one second is a quarter
  // circle.
  if (p.orbit != 0) p.position = _rotated(p.position, p.orbit * 2 * PI * dt);
}

void ParticleSim::advance(double seconds) {
  if (!(seconds > 0)) return;
  // Old particles move before the births, so a newborn is not stepped twice.
  for (Particle& p : _particles) _step(p, seconds);
  const double before = _time;
  _time += seconds;
  for (size_t i = 0; i < _particles.size(); ++i) {
    // Cycle k of slot i starts at phase + k × lifetime; a one-shot emitter has only cycle 0.
    for (;;) {
      const int64_t k = _cycles[i];
      if (_s.one_shot && k > 0) break;
      const double start = _phase[i] + static_cast<double>(k) * _s.lifetime;
      if (start >= _time) break;
      ++_cycles[i];
      // With phase 0.25 and the clock going from 0.2 to 0.3, the newborn moves for 0.05. A step
      // longer than a lifetime emits the slot repeatedly, each birth replacing the one before.
      _emit(i, _time - std::max(start, before));
    }
  }
}

// The cycle count tells a slot that is still waiting for its birth from one whose particle has
// died.
bool ParticleSim::done() const {
  if (!_s.one_shot) return false;
  for (size_t i = 0; i < _particles.size(); ++i)
    if (_cycles[i] == 0 || _particles[i].alive) return false;
  return true;
}

int ParticleSim::alive_count() const {
  return static_cast<int>(
      std::count_if(_particles.begin(), _particles.end(), [](const Particle& p) { return p.alive; }));
}

Color ParticleSim::color_of(const Particle& p) const {
  Color c = _s.color;
  if (!_s.color_ramp.empty())
    c = c * gradient_color(_s.color_ramp, static_cast<float>(std::clamp(p.age / p.life, 0.0, 1.0)));
  return c;
}

ParticleEmitter::ParticleEmitter(ParticleSettings settings, std::string name)
    : Control(std::move(name)), _sim(std::move(settings), cosmetic_rng().next_u32()) {
  set_mouse_filter(MouseFilter::ignore);
  if (_sim.settings().additive) set_blend(BlendMode::additive);
}

void ParticleEmitter::on_enter_tree() {
  Control::on_enter_tree();
  set_ticking(true);
}

void ParticleEmitter::on_tick(double seconds) {
  if (_finished_sent) return;
  _sim.advance(seconds * _speed_scale);
  if (_sim.done()) {
    _finished_sent = true;
    // Look up what to do before emitting: a handler may free this emitter.
    bool free_me = _free_when_finished;
    // `alive` is also false when a handler has already queued the emitter.
    NodeRef<Node> self = ref();
    finished.emit();
    if (free_me && self.alive()) queue_free();
  }
}

void ParticleEmitter::on_draw(Canvas& canvas) {
  const ParticleSettings& s = _sim.settings();
  for (const Particle& p : _sim.particles()) {
    if (!p.alive) continue;
    Color c = _sim.color_of(p);
    if (c.a <= 0) continue;
    if (s.texture) {
      Vec2 size = s.texture->size() * p.size;
      Vec2 top_left{std::round(p.position.x - size.x / 2), std::round(p.position.y - size.y / 2)};
      canvas.texture(s.texture, Rect2(top_left, size), std::nullopt, c);
    } else {
      // A size of 0.3 rounds to 0 but still draws one pixel.
      float side = std::max(1.0f, std::round(p.size));
      Vec2 top_left{std::round(p.position.x - side / 2), std::round(p.position.y - side / 2)};
      canvas.rect(Rect2(top_left, {side, side}), c);
    }
  }
}
