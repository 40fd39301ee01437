// The two engine internals the AI needs: the units an effect operation reaches, and a board
// move on a what-if copy (whose events are thrown away with it).
#pragma once

#include <string>
#include <vector>

#include "core/battle/battle.h"

struct AiAccess {
  static std::vector<int> op_units(const Battle& battle, const Json& op, const OpContext& context) {
    return battle._op_units(op, context);
  }
  static void relocate(Battle& battle, int uid, const std::string& row, int col) { battle._relocate(uid, row, col); }
};
