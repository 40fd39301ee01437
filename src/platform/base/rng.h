// Randomness. `Rng` is PCG32 (XSH-RR output, fixed stream), whose whole state is one 64-bit
// integer that can be read and restored; its draws are our own and never change between
// builds or standard libraries, since replays and saved battles depend on them.
#pragma once

#include <cstdint>

#include "platform/base/json.h"

class Rng {
 public:
  explicit Rng(uint64_t seed = 0) { reseed(seed); }

  void reseed(uint64_t seed);
  uint32_t next_u32();
  // A uniform integer from a to b inclusive, unbiased. When b < a it answers a and draws nothing.
  int64_t range(int64_t a, int64_t b);
  // A uniform real in [0, 1).
  double real();
  // A uniform real in [a, b).
  double real_range(double a, double b) { return a + (b - a) * real(); }

  uint64_t state() const { return state_; }
  void set_state(uint64_t state) { state_ = state; }

 private:
  uint64_t state_ = 0;
};

// FNV-1a 64 over the canonical dump of a JSON value, e.g. seed_hash(Json::array({seed, "loot"})).
uint64_t seed_hash(const Json& values);
uint64_t fnv1a64(std::string_view bytes);

// An unseeded generator for cosmetic randomness (tumbling dice faces, pitch, jitter).
Rng& cosmetic_rng();
