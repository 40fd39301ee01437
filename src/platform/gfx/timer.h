// One-shot timers. A timer belongs to a node and dies with it; it counts the tree's scaled time,
// or real time when asked, and stops while the tree is paused unless asked to run on. It ends
// once: on expiry it emits `timeout` and wakes its waiters with true; stopped or killed with its
// owner, it wakes them with false.
#pragma once

#include <memory>
#include <vector>

#include "platform/gfx/node.h"
#include "platform/gfx/signal.h"
#include "platform/gfx/wait.h"

class SceneTree;

struct TimerOptions {
  bool real_time = false;     // ignores the global time scale
  bool while_paused = false;  // runs while the tree is paused
};

class Timer {
 public:
  // Made by `SceneTree::create_timer`.
  Timer(Node* owner, double seconds, TimerOptions options);
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  ~Timer();

  double time_left() const { return _left; }
  bool is_running() const { return !_ended; }
  bool timed_out() const { return _ended && !_stopped; }
  const TimerOptions& options() const { return _options; }
  // Ends it without a timeout; waiting tasks resume with false.
  void stop();

  Signal<> timeout;

  class Wait : public WaitNode {
   public:
    Wait(std::shared_ptr<Timer> timer, WaitRegistry* registry);
    ~Wait() override { _unhook(); }

   protected:
    bool _hook(bool& ended_ok) override;
    void _unhook() override;
    void _stop_source() override;

   private:
    std::shared_ptr<Timer> _timer;
  };

 private:
  friend class SceneTree;
  // Answers false once ended.
  bool _advance(double scaled, double real, bool paused);
  void _end(bool ok);

  NodeRef<Node> _owner;
  double _left;
  TimerOptions _options;
  std::vector<WaitNode*> _waiters;
  bool _ended = false;
  bool _stopped = false;
};
