// Tasks: C++20 coroutines for routines that wait (shows, pauses, hit-stops). A task starts at
// once and runs until its first wait that is not already over; a task that never has to wait has
// finished when the call returns, and a chain of such tasks completes synchronously. Awaiting a
// task resumes the caller when it ends. Destroying a suspended task destroys its frame and unhooks
// its wait, so a source never resumes a routine that is gone. Detached tasks are kept by the tree
// for their owner node and destroyed with it.
#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "platform/gfx/signal.h"
#include "platform/gfx/timer.h"
#include "platform/gfx/tween.h"
#include "platform/gfx/wait.h"

namespace task_detail {

struct PromiseBase {
  std::coroutine_handle<> continuation;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
      if (auto c = h.promise().continuation) return c;
      return std::noop_coroutine();
    }
    void await_resume() const noexcept {}
  };
  std::suspend_never initial_suspend() const noexcept { return {}; }
  FinalAwaiter final_suspend() const noexcept { return {}; }
  // Routines report failures by result, never by exception.
  void unhandled_exception() const noexcept { std::terminate(); }
};

template <class T>
struct Promise : PromiseBase {
  std::optional<T> value;
  void return_value(T v) { value = std::move(v); }
};
template <>
struct Promise<void> : PromiseBase {
  void return_void() const noexcept {}
};

}  // namespace task_detail

template <class T = void>
class [[nodiscard]] Task {
 public:
  struct promise_type : task_detail::Promise<T> {
    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  Task(Task&& o) noexcept : _h(std::exchange(o._h, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      _destroy();
      _h = std::exchange(o._h, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { _destroy(); }

  // True when the routine has run to its end (an empty task counts as done).
  bool done() const { return !_h || _h.done(); }
  // The result of a finished task returning a value.
  template <class U = T>
  requires(!std::is_void_v<U>) const std::optional<U>& result() const {
    static const std::optional<U> none;
    return _h ? _h.promise().value : none;
  }

  // Awaiting a task.
  bool await_ready() const noexcept { return done(); }
  void await_suspend(std::coroutine_handle<> caller) noexcept { _h.promise().continuation = caller; }
  auto await_resume() {
    if constexpr (std::is_void_v<T>) {
      return;
    } else {
      return _h ? std::move(_h.promise().value) : std::optional<T>{};
    }
  }

 private:
  explicit Task(Handle h) : _h(h) {}
  void _destroy() {
    if (_h) _h.destroy();
    _h = {};
  }
  Handle _h;
};

// Awaitables. Each resumes with true when the thing happened and false when the wait was
// released through its registry or its source was killed; a wait that can never happen (a
// missing tween, an owner outside a tree) resumes at once with false.
inline Tween::Wait wait_for(std::shared_ptr<Tween> tween, WaitRegistry* registry = nullptr) {
  return Tween::Wait(std::move(tween), registry);
}
inline Timer::Wait wait_for(std::shared_ptr<Timer> timer, WaitRegistry* registry = nullptr) {
  return Timer::Wait(std::move(timer), registry);
}
template <class... Args>
typename Signal<Args...>::Wait wait_for(Signal<Args...>& signal, WaitRegistry* registry = nullptr) {
  return typename Signal<Args...>::Wait(signal, registry);
}
// Seconds of the tree's scaled time (or real time) on a timer owned by `owner`.
Timer::Wait wait_seconds(Node& owner, double seconds, TimerOptions options = {}, WaitRegistry* registry = nullptr);
