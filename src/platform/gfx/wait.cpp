/*
 * Ends suspended waits and resumes their coroutines, at once through wake(), from a queue through
 * wake_later(), or in bulk through release_all(). The queue and the registries hold plain
 * pointers, so a node takes itself out of them when it is destroyed. Resumed code may destroy
 * nodes or add new ones, which shapes the order of steps throughout.
 */
#include "platform/gfx/wait.h"

#include <algorithm>
#include <utility>

namespace {
// Waits woken from destructors, resumed by the tree at its next frame.
std::vector<WaitNode*>& _deferred() {
  static std::vector<WaitNode*> queue;
  return queue;
}
}  // namespace

WaitNode::~WaitNode() {
  if (_registry) _registry->_remove(this);
  std::erase(_deferred(), this);
}

bool WaitNode::await_suspend(std::coroutine_handle<> handle) {
  bool ended_ok = false;
  if (!_hook(ended_ok)) {
    _woken = true;
    _result = ended_ok;
    if (_registry) {
      _registry->_remove(this);
      _registry = nullptr;
    }
    return false;
  }
  _hooked = true;
  _handle = handle;
  if (_registry) _registry->_add(this);
  return true;
}

bool WaitNode::_settle(bool ok) {
  if (_woken) return false;
  _end(ok);
  return true;
}

// The flags change before _unhook(), so a wake() arriving from inside it finds the wait already
// settled.
void WaitNode::_end(bool ok) {
  _woken = true;
  _result = ok;
  if (_hooked) {
    _hooked = false;
    _unhook();
  }
  if (_registry) {
    _registry->_remove(this);
    _registry = nullptr;
  }
}

void WaitNode::wake(bool ok) {
  if (!_settle(ok)) return;
  // Resuming may destroy this node, so the handle is taken out first and no member is touched
  // afterwards.
  if (auto h = std::exchange(_handle, {})) h.resume();
}

void WaitNode::wake_later(bool ok) {
  if (!_settle(ok)) return;
  if (_handle) _deferred().push_back(this);
}

void WaitNode::abandon() {
  _end(false);
  std::erase(_deferred(), this);
  _handle = {};
}

void WaitNode::run_deferred_wakes() {
  auto& q = _deferred();
  // Reads the front afresh each round, since resumed code can change the queue; waits queued
  // meanwhile run in this same call.
  while (!q.empty()) {
    WaitNode* w = q.front();
    q.erase(q.begin());
    if (auto h = std::exchange(w->_handle, {})) h.resume();
  }
}

WaitRegistry::~WaitRegistry() {
  for (WaitNode* w : _waits) w->_registry = nullptr;
  for (WaitNode* w : _releasing) w->_registry = nullptr;
}

void WaitRegistry::_remove(WaitNode* wait) {
  std::erase(_waits, wait);
  std::erase(_releasing, wait);
}

int WaitRegistry::release_all() {
  // Unhook every wait first, so stopping one source (a tween that other tasks also wait on)
  // cannot resume a released wait twice; a wait destroyed meanwhile leaves `_releasing`.
  std::vector<WaitNode*> batch = std::move(_waits);
  _waits.clear();
  for (WaitNode* w : batch) {
    // Unlike _end(), this keeps `_registry` set, so that a node destroyed during the release still
    // removes itself from `_releasing`.
    w->_woken = true;
    w->_result = false;
    if (w->_hooked) {
      w->_hooked = false;
      w->_unhook();
    }
    _releasing.push_back(w);
  }
  int released = static_cast<int>(batch.size());
  // `batch` may hold dead pointers by now; they are only compared until found in `_releasing`.
  for (WaitNode* w : batch)
    if (std::find(_releasing.begin(), _releasing.end(), w) != _releasing.end()) w->_stop_source();
  // Goes from the back: waits added as 1, 2, 3 resume as 3, 2, 1.
  while (!_releasing.empty()) {
    WaitNode* w = _releasing.back();
    _releasing.pop_back();
    w->_registry = nullptr;
    if (auto h = std::exchange(w->_handle, {})) h.resume();
  }
  return released;
}
