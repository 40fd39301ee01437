// Helpers the effect slices of the battle engine share: which operations act on a side rather
// than on units, and the boosted copy of one operation. Pure functions over written records;
// the data is never changed.
#pragma once

#include <array>
#include <string_view>

#include "platform/base/json.h"

namespace effects {

// Operations that act on a side at once; every other name is a unit operation.
inline constexpr std::array<std::string_view, 9> SIDE_OPS = {"light",    "draw", "stall",   "pilfer",       "command",
                                                             "discount", "mend", "all_out", "reveal_ambush"};

bool is_side_op(std::string_view name);

// The operation as it runs: with `boosted`, a copy with every key of its `boost` record
// replacing its own; otherwise (or without a boost record) the operation itself.
Json boosted_op(const Json& op, bool boosted);

}  // namespace effects
