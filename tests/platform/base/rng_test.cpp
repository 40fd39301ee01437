/*
 * Pins the random generator to exact numbers and checks its ranges, its spread and the hash that
 * makes seeds. A generator's whole position is its state, so tests save, restore or compare that
 * to show which calls draw.
 */
#include "platform/base/rng.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Replays and shipped content depend on these numbers never changing.
TEST(Rng, GoldenSequence) {
  Rng rng(42);
  const uint32_t expected[] = {0xc2f57bd6, 0x6b07c4a9, 0x72b7b29b, 0x44215383, 0xf5af5ead, 0x68beb632};
  for (uint32_t e : expected) EXPECT_EQ(rng.next_u32(), e);
  // The state is pinned as well, since saved ones must continue alike.
  EXPECT_EQ(rng.state(), 0x4c7301d07b23bdfaULL);

  Rng dice(16);
  std::vector<int64_t> rolls;
  for (int i = 0; i < 10; ++i) rolls.push_back(dice.range(1, 20));
  EXPECT_EQ(rolls, (std::vector<int64_t>{13, 1, 5, 18, 4, 10, 15, 8, 6, 14}));
}

TEST(Rng, StateRestoreRepeatsTheDraws) {
  Rng rng(7);
  rng.range(1, 6);
  uint64_t saved = rng.state();
  std::vector<int64_t> first;
  for (int i = 0; i < 20; ++i) first.push_back(rng.range(-3, 1000));
  // A different seed shows that set_state replaces the whole position.
  Rng other(999);
  other.set_state(saved);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(other.range(-3, 1000), first[i]);
}

TEST(Rng, RangeEdges) {
  Rng rng(1);
  uint64_t before = rng.state();
  EXPECT_EQ(rng.range(5, 5), 5);
  EXPECT_EQ(rng.range(0, -1), 0);  // an empty range answers its start and draws nothing
  EXPECT_EQ(rng.state(), before);
  for (int i = 0; i < 1000; ++i) {
    // Here the count of values, 2^64, does not fit in 64 bits; any result is in range, so only
    // returning matters.
    int64_t v = rng.range(INT64_MIN, INT64_MAX);
    (void)v;
    int64_t w = rng.range(-(int64_t(1) << 40), int64_t(1) << 40);
    ASSERT_GE(w, -(int64_t(1) << 40));
    ASSERT_LE(w, int64_t(1) << 40);
    double r = rng.real();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
  }
}

TEST(Rng, RangeIsUniform) {
  Rng rng(2024);
  std::map<int64_t, int> counts;
  const int n = 60000;
  for (int i = 0; i < n; ++i) counts[rng.range(1, 6)]++;
  ASSERT_EQ(counts.size(), 6u);
  for (auto [face, count] : counts) {
    SCOPED_TRACE(face);
    // Each face expects 10,000 with a standard deviation near 91, so 400 is a wide margin.
    EXPECT_NEAR(count, n / 6, 400);
  }
}

TEST(SeedHash, IsStableFnv1aOverTheCanonicalDump) {
  EXPECT_EQ(fnv1a64(""), 14695981039346656037ULL);
  EXPECT_EQ(fnv1a64("a"), 12638187200555641996ULL);
  EXPECT_EQ(seed_hash(Json::array({7, "loot"})), 15006410256825267906ULL);
  EXPECT_NE(seed_hash(Json::array({7, "loot"})), seed_hash(Json::array({7, "recruit"})));
}

}  // namespace
