/*
 * Converts reals to int64 with saturation, and divides and clamps with a defined answer for
 * awkward input.
 */
#include "platform/base/num.h"

namespace num {

namespace {
int64_t to_int(double x) {
  if (!std::isfinite(x)) return 0;
  if (x >= 9.2e18) return INT64_MAX;
  if (x <= -9.2e18) return INT64_MIN;
  return int64_t(x);
}
}  // namespace

int64_t floor_div(int64_t a, int64_t b) {
  if (b == 0) return 0;
  // The true quotient is 2^63, one past INT64_MAX, and the division would overflow.
  if (b == -1 && a == INT64_MIN) return INT64_MAX;
  int64_t q = a / b;
  // C++ division truncates: -7 / 2 gives -3, remainder -1, signs differ, so -4.
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

int64_t floor_real(double x) { return to_int(std::floor(x + EPSILON)); }
int64_t ceil_real(double x) { return to_int(std::ceil(x - EPSILON)); }
int64_t round_half_away(double x) {
  return to_int(x < 0 ? -std::floor(-x + 0.5 + EPSILON) : std::floor(x + 0.5 + EPSILON));
}
int64_t trunc_real(double x) { return to_int(std::trunc(x)); }

int64_t clamp(int64_t v, int64_t lo, int64_t hi) {
  if (hi < lo) return lo;
  return v < lo ? lo : (v > hi ? hi : v);
}

double clamp_real(double v, double lo, double hi) {
  // Written negated so that a NaN bound also answers `lo`.
  if (!(hi >= lo)) return lo;
  if (std::isnan(v)) return lo;
  return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace num
