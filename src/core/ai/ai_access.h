// The engine internals the AI needs beyond the engine's public queries: the units an effect
// operation reaches, a board move on a what-if copy (whose events are thrown away with it), and
// the planning reads of hand room, free squares, camp worth, levels, the all-out order and the
// star calls.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/battle/battle.h"

struct AiAccess {
  static constexpr int HAND_LIMIT = Battle::HAND_LIMIT;

  static std::vector<int> op_units(const Battle& battle, const Json& op, const OpContext& context) {
    return battle._op_units(op, context);
  }
  static void relocate(Battle& battle, int uid, const std::string& row, int col) { battle._relocate(uid, row, col); }
  static std::vector<std::pair<std::string, int>> free_slots(const Battle& battle, int side) {
    return battle.free_slots(side);
  }
  static int worth_in_middle(const Battle& battle, bool is_hero, std::string_view role,
                             const std::vector<std::string>& words) {
    return battle.worth_in_middle(is_hero, role, words);
  }
  static int unit_level(const Battle& battle, const UnitRecord* unit) { return battle.unit_level(unit); }
  static bool may_all_out(const Battle& battle, int side) { return battle.may_all_out(side); }
  static std::vector<std::string> fate_stars(const Battle& battle, int side) { return battle.fate_stars(side); }
  static std::vector<int> seven_targets(const Battle& battle, int side, const Command& command) {
    return battle.seven_targets(side, command);
  }
};
