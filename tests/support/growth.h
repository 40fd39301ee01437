// How a piece of work grows with its size, measured without a fixed time limit: the best of a
// few runs at a large size over the best at a size `factor` times smaller. Linear work gives
// about `factor`, quadratic work its square, whatever else the machine is doing.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>

inline double best_seconds(const std::function<void()>& work, int runs = 3) {
  double best = std::numeric_limits<double>::max();
  for (int i = 0; i < runs; ++i) {
    const auto began = std::chrono::steady_clock::now();
    work();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
  }
  return best;
}

// `work(n)` does the job at size n.
inline double growth(const std::function<void(int)>& work, int large, int factor) {
  const double small_time = best_seconds([&] { work(large / factor); });
  const double large_time = best_seconds([&] { work(large); });
  return large_time / std::max(small_time, 1e-6);
}
