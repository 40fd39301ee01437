/*
 * Tells whether a unit stands where its record says by looking for its uid on its side's board at
 * the recorded row and column, so a missing unit or an invalid square yields false.
 */
#include "core/battle/battle_combat.h"

namespace combat {

bool on_square(const Battle& battle, int uid) {
  const UnitRecord* unit = battle.find_unit(uid);
  if (!unit) return false;
  const int row = row_index(unit->row);
  if (row < 0 || unit->col < 0 || unit->col > 2) return false;
  return battle.side(unit->side).board[static_cast<size_t>(row)][static_cast<size_t>(unit->col)] == uid;
}

std::pair<std::string, int> square_of(const UnitRecord& unit) { return {unit.row, unit.col}; }

bool still_at(const Battle& battle, int uid, const std::pair<std::string, int>& square) {
  const UnitRecord* unit = battle.find_unit(uid);
  return unit && on_square(battle, uid) && square_of(*unit) == square;
}

}  // namespace combat
