// Signals: a list of connections that `emit` calls in the order they were made. A connection
// may be one-shot (cut before it runs) and may name a receiving node: it is cut once that node
// is freed, so a handler never runs on a freed screen. Connecting or disconnecting inside a
// handler is safe; connections made during an emit wait for the next one. A task can await a
// signal; a signal that dies with waiters wakes them with false on the next frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/gfx/node.h"
#include "platform/gfx/wait.h"

struct Connection {
  uint64_t id = 0;
  bool valid() const { return id != 0; }
  bool operator==(const Connection&) const = default;
};

template <class... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

 private:
  // Declared before `Wait`, whose members name them.
  struct Slot {
    uint64_t id = 0;
    Handler fn;
    NodeRef<Node> receiver;
    bool has_receiver = false;
    bool one_shot = false;
    bool dead = false;
    WaitNode* waiter = nullptr;
  };
  struct State {
    std::vector<std::shared_ptr<Slot>> slots;
    uint64_t next_id = 0;
  };

 public:
  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  ~Signal() { _wake_waiters_later(); }

  Connection connect(Handler fn, bool one_shot = false) { return _connect(std::move(fn), nullptr, one_shot); }
  // Cut when `receiver` is freed.
  Connection connect(Node& receiver, Handler fn, bool one_shot = false) {
    return _connect(std::move(fn), &receiver, one_shot);
  }
  Connection connect_once(Handler fn) { return connect(std::move(fn), true); }
  void disconnect(Connection c) {
    if (!_state) return;
    for (auto& s : _state->slots)
      if (s->id == c.id) s->dead = true;
    _prune();
  }
  bool is_connected(Connection c) const {
    if (!_state) return false;
    for (auto& s : _state->slots)
      if (s->id == c.id && !s->dead && !_receiver_gone(*s)) return true;
    return false;
  }
  // Live handler connections (waits not counted).
  int connection_count() const {
    int n = 0;
    if (_state)
      for (auto& s : _state->slots) n += !s->dead && !s->waiter && !_receiver_gone(*s);
    return n;
  }

  void emit(Args... args) {
    if (!_state) return;
    auto state = _state;  // a handler may destroy the signal's owner
    std::vector<std::shared_ptr<Slot>> slots = state->slots;
    for (auto& s : slots) {
      if (s->dead) continue;
      if (_receiver_gone(*s)) {
        s->dead = true;
        continue;
      }
      if (s->waiter) {
        s->dead = true;
        WaitNode* w = s->waiter;
        s->waiter = nullptr;
        w->wake(true);
        continue;
      }
      if (s->one_shot) s->dead = true;
      s->fn(args...);
    }
    if (state.use_count() > 1) _prune_state(*state);
  }

  // Awaiting: `co_await signal.wait()` resumes true at the next emit.
  class Wait : public WaitNode {
   public:
    explicit Wait(Signal& signal, WaitRegistry* registry = nullptr) : _signal(signal._state_ptr()) {
      set_registry(registry);
    }
    ~Wait() override { _unhook(); }

   protected:
    bool _hook(bool& ended_ok) override {
      auto st = _signal.lock();
      if (!st) {
        ended_ok = false;
        return false;
      }
      auto slot = std::make_shared<Slot>();
      slot->id = ++st->next_id;
      slot->waiter = this;
      st->slots.push_back(slot);
      _slot = slot;
      return true;
    }
    void _unhook() override {
      if (auto slot = _slot.lock()) {
        slot->dead = true;
        slot->waiter = nullptr;
      }
      _slot.reset();
    }

   private:
    std::weak_ptr<State> _signal;
    std::weak_ptr<Slot> _slot;
  };
  Wait wait(WaitRegistry* registry = nullptr) { return Wait(*this, registry); }

 private:
  static bool _receiver_gone(const Slot& s) { return s.has_receiver && !s.receiver.exists(); }
  const std::shared_ptr<State>& _state_ptr() {
    if (!_state) _state = std::make_shared<State>();
    return _state;
  }
  Connection _connect(Handler fn, Node* receiver, bool one_shot) {
    auto& st = _state_ptr();
    _prune_state(*st);
    auto slot = std::make_shared<Slot>();
    slot->id = ++st->next_id;
    slot->fn = std::move(fn);
    if (receiver) {
      slot->receiver = NodeRef<Node>(receiver);
      slot->has_receiver = true;
    }
    slot->one_shot = one_shot;
    st->slots.push_back(std::move(slot));
    return Connection{st->next_id};
  }
  void _prune() {
    if (_state) _prune_state(*_state);
  }
  static void _prune_state(State& st) {
    std::erase_if(st.slots, [](const std::shared_ptr<Slot>& s) { return s->dead || _receiver_gone(*s); });
  }
  void _wake_waiters_later() {
    if (!_state) return;
    std::vector<WaitNode*> waiters;
    for (auto& s : _state->slots)
      if (s->waiter && !s->dead) waiters.push_back(s->waiter);
    _state.reset();
    for (WaitNode* w : waiters) w->wake_later(false);
  }

  std::shared_ptr<State> _state;
};
