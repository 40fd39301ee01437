// Shared helpers of the engine's combat slices (unit numbers, reach, camp, movement, strikes,
// joint attacks, damage): small tests over the public engine. Internal to src/core/battle;
// nothing here changes a battle.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/battle/battle.h"

namespace combat {

// A whole number of an effect operation or rule table, kept within the data bound.
inline int data_int(const Json& record, std::string_view key, int64_t fallback = 0) {
  return data_bounded(json::integer(record, key, fallback));
}

// True when the unit with `uid` still stands on its own square of its side's board.
bool on_square(const Battle& battle, int uid);
// The unit's square as (row, column), to see afterwards whether something moved it.
std::pair<std::string, int> square_of(const UnitRecord& unit);
// True when the unit with `uid` still stands on `square`.
bool still_at(const Battle& battle, int uid, const std::pair<std::string, int>& square);

template <class List>
bool contains(const List& list, std::string_view word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

// The other side.
inline int foe(int side) { return 1 - (side & 1); }

}  // namespace combat
