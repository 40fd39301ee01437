// Suspension points of tasks. A `WaitNode` is the awaiter a task is suspended in: its source (a
// tween, a timer, a signal, the next frame, a registry) wakes it exactly once, with true when
// the thing happened and false when it was released or killed. A wait never outlives its
// coroutine: destroying a suspended task unhooks its wait from the source. A `WaitRegistry`
// holds the pending waits of one owner so it can release them all at once.
#pragma once

#include <coroutine>
#include <vector>

class WaitRegistry;

class WaitNode {
 public:
  WaitNode() = default;
  WaitNode(const WaitNode& o) : _registry(o._registry) {}  // a copy is not hooked anywhere yet
  WaitNode& operator=(const WaitNode&) = delete;
  virtual ~WaitNode();

  bool await_ready() const noexcept { return _woken; }
  // Hooks the wait; answers false (no suspension) when the source has already ended.
  bool await_suspend(std::coroutine_handle<> handle);
  // True when the awaited thing happened, false when the wait was released or its source killed.
  bool await_resume() const noexcept { return _result; }

  // Resumes the waiting task now (once; later calls do nothing). The wait may be gone when this
  // returns.
  void wake(bool ok);
  // Resumes it at the next safe point (the tree's next frame): for sources that die inside a
  // destructor, where running the task's code would be unsafe.
  void wake_later(bool ok);
  bool woken() const { return _woken; }
  // Puts the wait in an owner's registry; set before the task suspends.
  void set_registry(WaitRegistry* registry) { _registry = registry; }
  // Unhooks the wait for good without resuming its task: for a tree being torn down, where
  // nothing the task would touch is left. The task stays suspended until it is destroyed.
  void abandon();

  // Resumes every wait queued by `wake_later`; the tree calls it each frame.
  static void run_deferred_wakes();

 protected:
  // Hooks the wait to its source; answers false when the source has already ended, with the
  // result in `ended_ok`. Called once, when the task suspends.
  virtual bool _hook(bool& ended_ok) = 0;
  // Unhooks it from its source (the source must not wake it any more).
  virtual void _unhook() = 0;
  // Stops what the wait waits for when the wait is released (an animation is killed).
  virtual void _stop_source() {}

 private:
  friend class WaitRegistry;
  // Marks the wait woken with its result and unhooks it; false when it already was.
  bool _settle(bool ok);
  // Marks the wait woken with its result, unhooks it and leaves its registry.
  void _end(bool ok);

  std::coroutine_handle<> _handle;
  WaitRegistry* _registry = nullptr;
  bool _hooked = false;
  bool _woken = false;
  bool _result = false;
};

// The pending waits of one owner (a screen). `release_all` resumes every one with false and
// stops the animations behind them; waits made afterwards are ordinary again.
class WaitRegistry {
 public:
  WaitRegistry() = default;
  WaitRegistry(const WaitRegistry&) = delete;
  WaitRegistry& operator=(const WaitRegistry&) = delete;
  ~WaitRegistry();

  int pending() const { return static_cast<int>(_waits.size()); }
  // Answers how many waits were released.
  int release_all();

 private:
  friend class WaitNode;
  void _add(WaitNode* wait) { _waits.push_back(wait); }
  void _remove(WaitNode* wait);
  std::vector<WaitNode*> _waits;
  std::vector<WaitNode*> _releasing;  // unhooked, not yet resumed
};
