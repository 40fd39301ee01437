/*
 * Builds steps of tracks and plays them against elapsed time. _advance feeds time to _run_step,
 * which updates the tracks of one step and hands back what the step did not use, and that
 * remainder goes to the next step or loop. Callbacks and setters run in the middle of this and may
 * kill the tween, so _ended is checked after each of them. Natural ends and kills both pass
 * through _end, which wakes the waiters.
 */
#include "platform/gfx/tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Sums of frame times are not exact: a track this close to its end has ended.
constexpr double TIME_EPSILON = 1e-9;

double _ease_in(double t, Trans trans) {
  constexpr double C1 = 1.70158, C3 = C1 + 1;
  switch (trans) {
    case Trans::linear:
      return t;
    case Trans::sine:
      return 1 - std::cos(t * std::numbers::pi / 2);
    case Trans::quad:
      return t * t;
    case Trans::cubic:
      return t * t * t;
    case Trans::back:
      // Dips below zero first: t = 0.5 gives about -0.088.
      return C3 * t * t * t - C1 * t * t;
  }
  return t;
}

// The ease-in curve turned half round: quad at 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
double _ease_out(double t, Trans trans) { return 1 - _ease_in(1 - t, trans); }

template <class V>
V _lerp(const V& a, const V& b, double k) {
  return a + (b - a) * static_cast<float>(k);
}
template <>
double _lerp(const double& a, const double& b, double k) {
  return a + (b - a) * k;
}
template <>
Color _lerp(const Color& a, const Color& b, double k) {
  float f = static_cast<float>(k);
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

TweenValue _interpolate(const TweenValue& from, const TweenValue& to, double k) {
  // Values of different types cannot be blended, so the result jumps to the end value.
  if (from.index() != to.index()) return to;
  return std::visit(
      [&](const auto& a) -> TweenValue {
        using V = std::decay_t<decltype(a)>;
        return _lerp<V>(a, std::get<V>(to), k);
      },
      from);
}

TweenValue _add_values(const TweenValue& a, const TweenValue& b) {
  if (a.index() != b.index()) return b;
  if (auto* x = std::get_if<double>(&a)) return *x + std::get<double>(b);
  if (auto* x = std::get_if<Vec2>(&a)) return *x + std::get<Vec2>(b);
  const Color& c = std::get<Color>(a);
  const Color& d = std::get<Color>(b);
  return Color(c.r + d.r, c.g + d.g, c.b + d.b, c.a + d.a);
}

}  // namespace

double ease_value(double t, Trans trans, Ease ease) {
  t = std::clamp(t, 0.0, 1.0);
  if (trans == Trans::linear) return t;
  switch (ease) {
    case Ease::in:
      return _ease_in(t, trans);
    case Ease::out:
      return _ease_out(t, trans);
    case Ease::in_out:
      // Each half runs a full curve at half height: quad at 0.75 is 0.5 + 0.75 / 2 = 0.875.
      return t < 0.5 ? _ease_in(2 * t, trans) / 2 : 0.5 + _ease_out(2 * t - 1, trans) / 2;
    case Ease::out_in:
      return t < 0.5 ? _ease_out(2 * t, trans) / 2 : 0.5 + _ease_in(2 * t - 1, trans) / 2;
  }
  return t;
}

// A speed that is zero, negative or not finite becomes 1.
Tween::Tween(Node* owner, double speed) : _owner(owner), _speed(speed > 0 && std::isfinite(speed) ? speed : 1.0) {}

Tween::~Tween() {
  // Only reached once the tree has let go, which it does after the tween ended; a tween
  // dropped while running still lets its waiters go.
  for (WaitNode* w : std::exchange(_waiters, {})) w->wake_later(false);
}

Tweener& Tween::_add(std::unique_ptr<Tweener> t) {
  t->_trans = _trans;
  t->_ease = _ease;
  // A pending chain beats both forms of parallel, and the first track opens a step in any case.
  // The two one-shot flags are then cleared, while _all_parallel stays.
  bool join = !_steps.empty() && !_chain_next && (_join_next || _all_parallel);
  _join_next = _chain_next = false;
  if (!join) _steps.emplace_back();
  _steps.back().push_back(std::move(t));
  // Tracks are held by pointer, so this reference stays valid when more are added.
  return *_steps.back().back();
}

Tweener& Tween::_add_property(Node* target, std::function<TweenValue()> get, std::function<void(const TweenValue&)> set,
                              TweenValue to, double seconds) {
  auto t = std::make_unique<Tweener>();
  t->_kind = Tweener::Kind::property;
  if (target) {
    t->_target = NodeRef<Node>(target);
    // Tells a track whose target has gone from one that never had a target, as with tween_method.
    t->_has_target = true;
  }
  t->_get = std::move(get);
  t->_set = std::move(set);
  t->_to = std::move(to);
  t->_duration = std::max(0.0, seconds);
  return _add(std::move(t));
}

Tweener& Tween::tween_interval(double seconds) {
  auto t = std::make_unique<Tweener>();
  t->_kind = Tweener::Kind::interval;
  t->_duration = std::max(0.0, seconds);
  return _add(std::move(t));
}

Tweener& Tween::tween_callback(std::function<void()> fn) {
  auto t = std::make_unique<Tweener>();
  t->_kind = Tweener::Kind::callback;
  t->_callback = std::move(fn);
  return _add(std::move(t));
}

void Tween::kill() {
  if (!_ended) _end(false);
}

void Tween::_end(bool finished_ok) {
  // The state is settled before anything is emitted, so a kill from a handler does nothing.
  _ended = true;
  _killed = !finished_ok;
  if (finished_ok) finished.emit();
  // One at a time from the live list: a resumed task may destroy another waiter.
  while (!_waiters.empty()) {
    WaitNode* w = _waiters.back();
    _waiters.pop_back();
    w->wake(finished_ok);
  }
}

double Tween::_run_step(size_t index, double seconds) {
  _step_time += seconds;
  bool all_done = true;
  double length = 0;
  for (size_t i = 0; i < _steps[index].size(); ++i) {
    Tweener& t = *_steps[index][i];
    // Finished tracks count as well: the leftover is measured from the end of the longest track,
    // delay included.
    length = std::max(length, t._delay + t._duration);
    if (t._done) continue;
    double local = _step_time - t._delay;
    if (local < 0) {
      all_done = false;
      continue;
    }
    switch (t._kind) {
      case Tweener::Kind::interval:
        t._done = local >= t._duration - TIME_EPSILON;
        break;
      case Tweener::Kind::callback:
        t._done = true;
        if (t._callback) t._callback();
        if (_ended) return -1;
        break;
      case Tweener::Kind::property:
      case Tweener::Kind::method: {
        bool gone = t._has_target && !t._target.exists();
        if (gone) {
          t._done = true;
          break;
        }
        if (!t._started) {
          t._started = true;
          // Read when the track first runs, after its delay, so it continues from what earlier
          // steps left behind.
          t._start = t._from ? *t._from : (t._get ? t._get() : t._to);
        }
        double k = t._duration > 0 && local < t._duration - TIME_EPSILON ? local / t._duration : 1.0;
        TweenValue end = t._relative ? _add_values(t._start, t._to) : t._to;
        // At the end the exact end value is written, free of rounding; a track of zero duration
        // gets there on its first run.
        TweenValue v = k >= 1.0 ? end : _interpolate(t._start, end, ease_value(k, t._trans, t._ease));
        if (t._set) t._set(v);
        if (_ended) return -1;
        t._done = k >= 1.0;
        break;
      }
    }
    if (!t._done) all_done = false;
  }
  // -1 means that the step needs more time; 0 means that it ended with nothing to spare.
  if (!all_done) return -1;
  return std::max(0.0, _step_time - length);
}

bool Tween::_advance(double seconds) {
  if (_ended) return false;
  if (_steps.empty()) {
    _end(true);
    return false;
  }
  // With steps of 0.1 s and 0.2 s, an advance of 0.15 s at speed 1 ends the first and gives the
  // second about 0.05 s at once.
  double left = seconds * _speed;
  bool loop_took_time = false;
  while (!_ended) {
    double leftover = _run_step(_step, left);
    if (_ended) break;
    if (leftover < 0) break;
    if (left - leftover > 0) loop_took_time = true;
    left = leftover;
    _step_time = 0;
    if (++_step < _steps.size()) continue;
    ++_loops_done;
    // An endless loop whose steps take no time would spin here for good, so it ends as finished.
    if ((_loops > 0 && _loops_done >= _loops) || (_loops <= 0 && !loop_took_time)) {
      _end(true);
      break;
    }
    _step = 0;
    loop_took_time = false;
    for (auto& step : _steps)
      for (auto& t : step) t->_done = t->_started = false;
    // With no time left, the next loop waits for the next advance, and so do callbacks at its
    // start.
    if (left <= 0) break;
  }
  return !_ended;
}

Tween::Wait::Wait(std::shared_ptr<Tween> tween, WaitRegistry* registry) : _tween(std::move(tween)) {
  set_registry(registry);
}

bool Tween::Wait::_hook(bool& ended_ok) {
  if (!_tween || _tween->_ended) {
    // A tween that has already ended does not suspend the task: the answer is true if it finished,
    // false if it was killed or is null.
    ended_ok = _tween && !_tween->_killed;
    return false;
  }
  _tween->_waiters.push_back(this);
  return true;
}

void Tween::Wait::_unhook() {
  if (_tween) std::erase(_tween->_waiters, this);
}

void Tween::Wait::_stop_source() {
  // Kills the whole tween, so its other waiters also resume with false.
  if (_tween) _tween->kill();
}
