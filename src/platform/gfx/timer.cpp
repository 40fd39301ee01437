/*
 * Counts time down and ends once, through _end, whether by expiry or by stop. Waits enter
 * themselves in the timer's list and leave it when unhooked.
 */
#include "platform/gfx/timer.h"

#include <algorithm>
#include <cmath>
#include <utility>

Timer::Timer(Node* owner, double seconds, TimerOptions options)
    : _owner(owner), _left(std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0), _options(options) {}

Timer::~Timer() {
  for (WaitNode* w : std::exchange(_waiters, {})) w->wake_later(false);
}

void Timer::stop() {
  if (_ended) return;
  // Set before _end, so a resumed task already reads timed_out as false.
  _stopped = true;
  _end(false);
}

void Timer::_end(bool ok) {
  _ended = true;
  if (ok) timeout.emit();
  // Each waiter leaves the list before it wakes, because a resumed task may destroy others, which
  // then erase themselves from it.
  while (!_waiters.empty()) {
    WaitNode* w = _waiters.back();
    _waiters.pop_back();
    w->wake(ok);
  }
}

bool Timer::_advance(double scaled, double real, bool paused) {
  if (_ended) return false;
  if (paused && !_options.while_paused) return true;
  _left -= _options.real_time ? real : scaled;
  // The tolerance absorbs rounding in summed frame times.
  if (_left <= 1e-12) {
    _left = 0;
    _end(true);
  }
  return !_ended;
}

Timer::Wait::Wait(std::shared_ptr<Timer> timer, WaitRegistry* registry) : _timer(std::move(timer)) {
  set_registry(registry);
}

bool Timer::Wait::_hook(bool& ended_ok) {
  if (!_timer || _timer->_ended) {
    ended_ok = _timer && _timer->timed_out();
    return false;
  }
  _timer->_waiters.push_back(this);
  return true;
}

void Timer::Wait::_unhook() {
  if (_timer) std::erase(_timer->_waiters, this);
}

void Timer::Wait::_stop_source() {
  // Stops the timer itself, so its other waiters also resume with false.
  if (_timer) _timer->stop();
}
