// Tweens: animations of properties and methods made of steps that run one after another, each
// step a set of tracks (property, method, interval, callback) that run together. A tween belongs
// to a node and dies with it; it runs at a speed factor fixed when it is made, on the tree's
// scaled time. It ends once (finished after its last loop, or killed) and then wakes every task
// that waits on it, so nothing is left hanging. Several tweens may drive one property; each
// writes it every frame and the one processed last wins that frame. A property track whose target
// node is gone ends quietly without touching it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/gfx/node.h"
#include "platform/gfx/signal.h"
#include "platform/gfx/wait.h"

class SceneTree;

enum class Trans : uint8_t { linear, sine, quad, cubic, back };
enum class Ease : uint8_t { in, out, in_out, out_in };

// The eased fraction of t in [0, 1] (back overshoots outside [0, 1] on its way).
double ease_value(double t, Trans trans, Ease ease);

using TweenValue = std::variant<double, Vec2, Color>;

// One track of a tween. Options apply to that track and return it for chaining.
class Tweener {
 public:
  Tweener& set_trans(Trans trans) {
    _trans = trans;
    return *this;
  }
  Tweener& set_ease(Ease ease) {
    _ease = ease;
    return *this;
  }
  Tweener& set_delay(double seconds) {
    _delay = seconds;
    return *this;
  }
  // A property track starts from this value instead of the one it finds when it starts.
  template <class V>
  Tweener& from(V value) {
    if constexpr (std::is_floating_point_v<V>)
      _from = TweenValue(static_cast<double>(value));
    else
      _from = TweenValue(value);
    return *this;
  }
  // A property track's end value is added to the value it starts from.
  Tweener& as_relative() {
    _relative = true;
    return *this;
  }

 private:
  friend class Tween;
  enum class Kind : uint8_t { property, method, interval, callback };
  Kind _kind = Kind::interval;
  double _delay = 0, _duration = 0;
  Trans _trans = Trans::linear;
  Ease _ease = Ease::in_out;
  NodeRef<Node> _target;
  bool _has_target = false;
  std::function<TweenValue()> _get;
  std::function<void(const TweenValue&)> _set;
  std::function<void()> _callback;
  std::optional<TweenValue> _from;
  TweenValue _to = 0.0;
  TweenValue _start = 0.0;
  bool _relative = false;
  bool _started = false;
  bool _done = false;
};

class Tween {
  // Reals of any width are animated as double.
  template <class V>
  using Stored = std::conditional_t<std::is_floating_point_v<V>, double, V>;

 public:
  // Made by `SceneTree::create_tween`.
  Tween(Node* owner, double speed);
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;
  ~Tween();

  // A property of a node through its getter and setter, e.g.
  // tween_property(label, &Control::position, &Control::set_position, Vec2{0, -14}, 0.55).
  template <class T, class N, class V>
  Tweener& tween_property(T& target, V (N::*get)() const, void (N::*set)(V), std::type_identity_t<V> to,
                          double seconds) {
    static_assert(std::is_base_of_v<N, T> && std::is_base_of_v<Node, T>);
    using S = Stored<V>;
    N* n = &target;
    return _add_property(
        &target, [n, get] { return TweenValue(static_cast<S>((n->*get)())); },
        [n, set](const TweenValue& v) { (n->*set)(static_cast<V>(std::get<S>(v))); }, TweenValue(static_cast<S>(to)),
        seconds);
  }
  // A property through functions; they are not called once `target` is gone.
  template <class V>
  Tweener& tween_property(Node& target, std::function<V()> get, std::function<void(V)> set, V to, double seconds) {
    using S = Stored<V>;
    return _add_property(
        &target, [get] { return TweenValue(static_cast<S>(get())); },
        [set](const TweenValue& v) { set(static_cast<V>(std::get<S>(v))); }, TweenValue(static_cast<S>(to)), seconds);
  }
  // Calls `fn` every frame with the value eased from `from` to `to`.
  template <class V>
  Tweener& tween_method(std::function<void(V)> fn, V from, V to, double seconds) {
    using S = Stored<V>;
    Tweener& t = _add_property(
        nullptr, nullptr, [fn](const TweenValue& v) { fn(static_cast<V>(std::get<S>(v))); },
        TweenValue(static_cast<S>(to)), seconds);
    t._kind = Tweener::Kind::method;
    t._from = TweenValue(static_cast<S>(from));
    return t;
  }
  Tweener& tween_interval(double seconds);
  Tweener& tween_callback(std::function<void()> fn);

  // The next track joins the step of the previous one.
  Tween& parallel() {
    _join_next = true;
    return *this;
  }
  // Every later track joins the current step (until `set_parallel(false)` or `chain`).
  Tween& set_parallel(bool on = true) {
    _all_parallel = on;
    return *this;
  }
  // The next track starts a new step even under `set_parallel`.
  Tween& chain() {
    _chain_next = true;
    return *this;
  }
  // Plays the steps `loops` times; 0 loops forever.
  Tween& set_loops(int loops = 0) {
    _loops = loops;
    return *this;
  }
  // Defaults for tracks added afterwards.
  Tween& set_trans(Trans trans) {
    _trans = trans;
    return *this;
  }
  Tween& set_ease(Ease ease) {
    _ease = ease;
    return *this;
  }
  // Keeps running while the tree is paused.
  Tween& set_run_while_paused(bool on = true) {
    _while_paused = on;
    return *this;
  }

  // Stops at once; waiting tasks resume with false. Does nothing on an ended tween.
  void kill();
  bool is_running() const { return !_ended; }
  bool was_killed() const { return _killed; }
  double speed() const { return _speed; }
  Node* owner() const { return _owner.get(); }

  // Emitted once when the last loop ends (not when killed).
  Signal<> finished;

  // Awaiting: `co_await tween->wait()` resumes true when it finishes, false when killed.
  class Wait : public WaitNode {
   public:
    Wait(std::shared_ptr<Tween> tween, WaitRegistry* registry);
    ~Wait() override { _unhook(); }

   protected:
    bool _hook(bool& ended_ok) override;
    void _unhook() override;
    void _stop_source() override;

   private:
    std::shared_ptr<Tween> _tween;
  };

 private:
  friend class SceneTree;
  Tweener& _add_property(Node* target, std::function<TweenValue()> get, std::function<void(const TweenValue&)> set,
                         TweenValue to, double seconds);
  Tweener& _add(std::unique_ptr<Tweener> t);
  // Advances by scaled seconds; answers false once ended.
  bool _advance(double seconds);
  // Runs the tracks of one step; answers the time left over once the step ends, else -1.
  double _run_step(size_t index, double seconds);
  void _end(bool finished);

  NodeRef<Node> _owner;
  double _speed;
  std::vector<std::vector<std::unique_ptr<Tweener>>> _steps;
  std::vector<WaitNode*> _waiters;
  size_t _step = 0;
  double _step_time = 0;
  int _loops = 1;
  int _loops_done = 0;
  Trans _trans = Trans::linear;
  Ease _ease = Ease::in_out;
  bool _join_next = false;
  bool _all_parallel = false;
  bool _chain_next = false;
  bool _while_paused = false;
  bool _ended = false;
  bool _killed = false;
};
