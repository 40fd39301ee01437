/*
 * Reads the system clocks unless a fake is installed; each read checks its own global fake first.
 */
#include "platform/base/clock.h"

#include <chrono>
#include <ctime>

namespace {
std::function<int64_t()> g_fake_usec;
std::function<LocalDateTime()> g_fake_local;
}  // namespace

int64_t Clock::usec() {
  if (g_fake_usec) return g_fake_usec();
  using namespace std::chrono;
  // The steady clock's epoch is arbitrary: only differences between readings mean something.
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

LocalDateTime Clock::local_now() {
  if (g_fake_local) return g_fake_local();
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// Sets both, so leaving out `local` drops an earlier fake date.
void Clock::set_fake(std::function<int64_t()> usec, std::function<LocalDateTime()> local) {
  g_fake_usec = std::move(usec);
  g_fake_local = std::move(local);
}
