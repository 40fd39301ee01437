// The clock: monotonic micro- and milliseconds and the local date and time. Tests replace it
// with a fake through `set_fake`.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct LocalDateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  bool operator==(const LocalDateTime&) const = default;
};

class Clock {
 public:
  static int64_t usec();
  static int64_t msec() { return usec() / 1000; }
  static LocalDateTime local_now();
  // Replaces the clock for tests; pass empty functions to restore the real one.
  static void set_fake(std::function<int64_t()> usec, std::function<LocalDateTime()> local = {});
};
