/*
 * Turns JSON triples into dice and draws rolls, d20 results and shuffles from one generator. A d20
 * looks in the forced queue first and reaches the generator only when that queue is empty, so
 * scripted results must be queued before the roll they replace. Damage rolls and shuffles do not
 * consult the queue.
 */
#include "core/dice.h"

#include <algorithm>
#include <limits>

#include "platform/base/text_util.h"

namespace {

int _to_int(const Json& value) { return data_bounded(json::as_int(value, 0)); }

// The most dice one roll throws: a bound for broken data, far above any real roll.
constexpr int64_t MAX_DRAWS = 1000;

}  // namespace

DiceSpec DiceSpec::from_json(const Json& value) {
  DiceSpec out;
  if (!value.is_array()) return out;
  if (value.size() > 0) out.count = _to_int(value[0]);
  if (value.size() > 1) out.sides = _to_int(value[1]);
  if (value.size() > 2) out.bonus = _to_int(value[2]);
  return out;
}

Json DiceSpec::to_json() const { return Json::array({count, sides, bonus}); }

std::string DiceSpec::text() const { return format_text("%dd%d%+d", {int64_t(count), int64_t(sides), int64_t(bonus)}); }

Json D20Roll::to_json() const {
  Json shown = Json::array();
  for (int r : rolls) shown.push_back(r);
  return Json{{"rolls", shown}, {"value", value}, {"mode", mode}};
}

void Dice::seed_with(uint64_t value) { rng_.reseed(value); }

int Dice::d(int sides) { return int(rng_.range(1, std::max(1, sides))); }

D20Roll Dice::d20(int mode) {
  D20Roll out;
  out.mode = mode;
  if (!queue_.empty()) {
    // Moved out before pop_front, which destroys the front element.
    Json forced = std::move(queue_.front());
    queue_.pop_front();
    if (forced.is_array() && forced.size() >= 2) {
      int a = _to_int(forced[0]);
      int b = _to_int(forced[1]);
      // A pair [5, 17] gives 5 in plain mode, with 17 dropped, 17 with advantage and 5 with
      // disadvantage.
      if (mode == 0) {
        out.rolls = {a};
        out.value = a;
      } else {
        out.rolls = {a, b};
        out.value = mode > 0 ? std::max(a, b) : std::min(a, b);
      }
    } else {
      // anything else counts as a plain result, whatever the mode
      int v = forced.is_array() && !forced.empty() ? _to_int(forced[0]) : _to_int(forced);
      out.rolls = {v};
      out.value = v;
    }
    return out;
  }
  int first = d(20);
  if (mode == 0) {
    out.rolls = {first};
    out.value = first;
    return out;
  }
  int second = d(20);
  out.rolls = {first, second};
  out.value = mode > 0 ? std::max(first, second) : std::min(first, second);
  return out;
}

int Dice::roll(const DiceSpec& dice, int times) {
  int64_t total = dice.bonus;  // at most 1000 draws of a bounded die: no overflow in int64
  // Widened before multiplying; a negative count or times gives no draws. 2d6+3 with times 2 makes
  // 4 draws, so 7 to 27.
  int64_t draws = int64_t(std::max(0, dice.count)) * std::max(0, times);
  if (dice.sides < 1) draws = 0;  // a die without faces adds nothing
  draws = std::min(draws, MAX_DRAWS);
  for (int64_t i = 0; i < draws; ++i) total += d(dice.sides);
  return data_bounded(total);
}

void Dice::shuffle(Json& values) {
  if (!values.is_array()) return;
  // The test compares, then decrements: the body sees n - 1 down to 1, and an empty array never
  // enters it.
  for (size_t i = values.size(); i-- > 1;) {
    size_t j = size_t(rng_.range(0, int64_t(i)));
    std::swap(values[i], values[j]);
  }
}

void Dice::force_rolls(const Json& values) {
  if (values.is_array()) {
    // One level is unwrapped: [5, 17] queues two plain results, [[5, 17]] one pair.
    for (const Json& v : values) queue_.push_back(v);
  } else if (!values.is_null()) {
    queue_.push_back(values);
  }
}
