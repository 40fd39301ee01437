/*
 * Checks the integer and real rounding helpers and the clamps against tables of expected results,
 * with negative and zero operands among the cases.
 */
#include "platform/base/num.h"

#include <gtest/gtest.h>

namespace {

TEST(Num, FloorDivision) {
  struct Case {
    int64_t a, b, q;
  };
  // Quotients round towards minus infinity, so -7/2 gives -4 where the C++ operator gives -3; a
  // zero divisor must answer 0.
  for (auto c : {Case{7, 2, 3}, Case{-7, 2, -4}, Case{7, -2, -4}, Case{-7, -2, 3}, Case{-6, 3, -2}, Case{5, 0, 0}}) {
    SCOPED_TRACE(std::to_string(c.a) + "/" + std::to_string(c.b));
    EXPECT_EQ(num::floor_div(c.a, c.b), c.q);
  }
}

TEST(Num, RoundingOfReals) {
  struct Case {
    double x;
    int64_t floor, ceil, half_away, trunc;
  };
  const Case cases[] = {
      {2.5, 2, 3, 3, 2},    {-2.5, -3, -2, -3, -2}, {0.1 * 30, 3, 3, 3, 3},  {1.4999, 1, 2, 1, 1},
      {-0.5, -1, 0, -1, 0}, {0.0, 0, 0, 0, 0},      {7.0 * 1.1, 7, 8, 8, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(num::floor_real(c.x), c.floor);
    EXPECT_EQ(num::ceil_real(c.x), c.ceil);
    EXPECT_EQ(num::round_half_away(c.x), c.half_away);
    EXPECT_EQ(num::trunc_real(c.x), c.trunc);
  }
}

TEST(Num, ClampToleratesInvertedBounds) {
  EXPECT_EQ(num::clamp(5, 0, 3), 3);
  EXPECT_EQ(num::clamp(-1, 0, 3), 0);
  // With the bounds inverted the lower one wins: 4, not 1.
  EXPECT_EQ(num::clamp(2, 4, 1), 4);
  EXPECT_DOUBLE_EQ(num::clamp_real(0.5, 1.0, 0.0), 1.0);
}

}  // namespace
