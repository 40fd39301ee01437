// Integer rounding as the rules use it. Real products are floored and ceiled with one
// tolerance, EPSILON, so that 0.1 * 30 floors to 3 and not 2.
#pragma once

#include <cmath>
#include <cstdint>

namespace num {

inline constexpr double EPSILON = 1e-9;

// Floor division of integers (rounds toward minus infinity); 0 when b is 0.
int64_t floor_div(int64_t a, int64_t b);
// Floor and ceiling of a real, forgiving float error of up to EPSILON.
int64_t floor_real(double x);
int64_t ceil_real(double x);
// Rounds halves away from zero (2.5 -> 3, -2.5 -> -3).
int64_t round_half_away(double x);
// Truncation toward zero.
int64_t trunc_real(double x);
// Clamp that tolerates inverted bounds (answers lo).
int64_t clamp(int64_t v, int64_t lo, int64_t hi);
double clamp_real(double v, double lo, double hi);

}  // namespace num
