// Dice of one battle: d20 rolls with advantage and disadvantage, damage dice and deck shuffles,
// all drawn from one seeded generator so that a battle is decided by its seed and its commands.
// Forced d20 results (a drill's scripted dice) wait in a queue and take the place of draws,
// oldest first; a forced result draws nothing from the generator. Nothing here throws.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/base/json.h"
#include "platform/base/rng.h"

// The largest size of a number the rules read from data, and of one roll: far below the int
// limit, so that the sums and products of a blow, a heal or a treasure's auras cannot overflow
// however absurd the data.
inline constexpr int64_t DATA_BOUND = 1'000'000;
// `n` kept within -DATA_BOUND .. DATA_BOUND.
inline int data_bounded(int64_t n) {
  return static_cast<int>(n < -DATA_BOUND ? -DATA_BOUND : n > DATA_BOUND ? DATA_BOUND : n);
}

// A damage dice triple [count, sides, bonus]: count dice of `sides` faces, plus the bonus.
struct DiceSpec {
  int count = 0;
  int sides = 0;
  int bonus = 0;

  bool operator==(const DiceSpec&) const = default;

  // From [count, sides, bonus]; missing or non-numeric entries count 0.
  static DiceSpec from_json(const Json& value);
  Json to_json() const;
  // "1d8+2", "2d6+0": the form the screens show.
  std::string text() const;
};

// A d20 result: the die or dice shown, the kept value and the mode asked for
// (0 plain, above 0 advantage, below 0 disadvantage).
struct D20Roll {
  std::vector<int> rolls;
  int value = 0;
  int mode = 0;

  bool operator==(const D20Roll&) const = default;
  // {"rolls", "value", "mode"}: the `roll` of an event.
  Json to_json() const;
};

class Dice {
 public:
  Dice() = default;
  explicit Dice(uint64_t seed) { seed_with(seed); }

  void seed_with(uint64_t value);
  // A uniform integer from 1 to `sides`; 1 for fewer than one side, with no draw.
  int d(int sides);
  D20Roll d20(int mode = 0);
  // The bonus plus (count x times) draws of d(sides): a critical blow asks times 2,
  // doubling the dice and not the bonus.
  int roll(const DiceSpec& dice, int times = 1);
  // Fisher-Yates from the end: n - 1 draws for n elements.
  template <class T>
  void shuffle(std::vector<T>& values) {
    for (size_t i = values.size(); i-- > 1;) {
      size_t j = size_t(rng_.range(0, int64_t(i)));
      std::swap(values[i], values[j]);
    }
  }
  // Json arrays are shuffled the same way; anything else is left alone.
  void shuffle(Json& values);

  // Appends forced d20 results: integers, or pairs [a, b] for advantage and disadvantage.
  // An array of values is appended entry by entry; a lone value is one entry.
  void force_rolls(const Json& values);
  const std::deque<Json>& queue() const { return queue_; }

  // A uniform real in [0, 1) and a uniform integer in [a, b], for the rules' other draws.
  double real() { return rng_.real(); }
  int64_t range(int64_t a, int64_t b) { return rng_.range(a, b); }

  uint64_t state() const { return rng_.state(); }
  void set_state(uint64_t state) { rng_.set_state(state); }
  Rng& rng() { return rng_; }

 private:
  Rng rng_;
  std::deque<Json> queue_;
};
