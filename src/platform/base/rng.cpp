/*
 * Derives integers and reals from one 32-bit step, `next_u32`, so a sequence depends only on the
 * state and the order of calls. The cosmetic generator is a separate object, and its draws leave
 * seeded sequences untouched.
 */
#include "platform/base/rng.h"

#include <chrono>

namespace {
constexpr uint64_t MULTIPLIER = 6364136223846793005ULL;
constexpr uint64_t INCREMENT = 1442695040888963407ULL;
}  // namespace

void Rng::reseed(uint64_t seed) {
  state_ = 0;
  next_u32();
  state_ += seed;
  next_u32();
}

uint32_t Rng::next_u32() {
  uint64_t old = state_;
  state_ = old * MULTIPLIER + INCREMENT;
  auto xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
  auto rot = uint32_t(old >> 59u);
  // The mask turns a shift by 32, undefined when `rot` is 0, into a shift by 0.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int64_t Rng::range(int64_t a, int64_t b) {
  if (b <= a) return a;
  uint64_t span = uint64_t(b) - uint64_t(a);  // count - 1, fits even for the full int64 range
  if (span < 0xFFFFFFFFULL) {
    auto count = uint32_t(span + 1);
    // Reject the low values that would make some results more likely than others.
    uint32_t threshold = uint32_t(-count) % count;
    for (;;) {
      // For a count of 6 the threshold is 2^32 mod 6 = 4: draws 0 to 3 are repeated, leaving a
      // multiple of 6.
      uint32_t r = next_u32();
      if (r >= threshold) return a + int64_t(r % count);
    }
  }
  for (;;) {
    uint64_t r = (uint64_t(next_u32()) << 32) | next_u32();
    // Here `span + 1` would wrap to 0 and the modulo would divide by zero.
    if (span == UINT64_MAX) return int64_t(uint64_t(a) + r);
    uint64_t count = span + 1;
    uint64_t threshold = (0 - count) % count;
    if (r >= threshold) return int64_t(uint64_t(a) + r % count);
  }
}

double Rng::real() { return next_u32() * (1.0 / 4294967296.0); }

uint64_t fnv1a64(std::string_view bytes) {
  uint64_t h = 14695981039346656037ULL;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return h;
}

uint64_t seed_hash(const Json& values) { return fnv1a64(json::canonical_dump(values)); }

Rng& cosmetic_rng() {
  static Rng rng(uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
  return rng;
}
