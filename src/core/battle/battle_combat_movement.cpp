// Movement, seats and guarding: squares changing hands, a leader's seat and the all-out exit
// with its guards, mounted moves of the column model, and guard links between neighbours.
#include <algorithm>

#include "core/battle/battle.h"
#include "core/battle/battle_combat.h"
#include "core/content/content.h"

using combat::contains;

// The middle camp square is tried before the scan, so a leader on it wins over the order of
// units(i). The scan finds a leader standing anywhere else on that side. The result is null when
// the side has no leader, so callers must test it.
const UnitRecord* Battle::leader_unit(int i) const {
  if (const UnitRecord* seat = unit_at(i, "camp", 1); seat && seat->kind == "leader") return seat;
  for (const UnitRecord* unit : units(i))
    if (unit->kind == "leader") return unit;
  return nullptr;
}

// Counts guards standing on camp squares. A guard that has left with the leader no longer counts,
// and that is what turns seated() false.
int Battle::guards_left(int i) const {
  int count = 0;
  for (int col = 0; col < 3; ++col)
    if (const UnitRecord* unit = unit_at(i, "camp", col); unit && unit->kind == "guard") ++count;
  return count;
}

// A leader in camp without a guard beside him does not count as seated, so the rules tied to the
// seat lapse with the last camp guard.
bool Battle::seated(const UnitRecord& unit) const {
  return unit.kind == "leader" && unit.row == "camp" && guards_left(unit.side) > 0;
}

bool Battle::may_sortie(int) const { return false; }

bool Battle::out_to_fight(const UnitRecord& unit) const { return unit.kind == "guard" && unit.out; }

// An empty all_out is required, so both "ready" and "out" rule out a second order. With a
// grace_turns() of 4, turn 5 is the first that qualifies.
bool Battle::may_all_out(int i) const {
  const UnitRecord* leader = leader_unit(i);
  return leader && seated(*leader) && !_spared("all_out") && state_.turn > grace_turns() && side(i).all_out.empty();
}

std::vector<std::string> Battle::formation_rows(int i) const {
  std::vector<std::string> out;
  const UnitRecord* leader = leader_unit(i);
  if (!leader || !seated(*leader) || side(i).all_out != "ready") return out;
  // The whole row must be empty because the guards keep their own columns when they follow the
  // leader into it.
  for (auto row : FIELD)
    if (_row_empty(i, row)) out.emplace_back(row);
  return out;
}

// Membership is worked out from position: a guard belongs while it is out and shares the leader's
// row. A leader in camp has no formation.
std::vector<const UnitRecord*> Battle::formation_guards(const UnitRecord& chief) const {
  std::vector<const UnitRecord*> out;
  if (chief.kind != "leader" || chief.row == "camp") return out;
  for (const UnitRecord* unit : units(chief.side))
    if (unit->kind == "guard" && unit->out && unit->row == chief.row) out.push_back(unit);
  return out;
}

std::vector<std::string> Battle::formation_moves(int i) const {
  const UnitRecord* leader = leader_unit(i);
  if (!leader || formation_guards(*leader).empty()) return {};
  const std::string other = leader->row == "front" ? "back" : "front";
  if (!_row_empty(i, other)) return {};
  return {other};
}

int Battle::_mount_move_limit(const UnitRecord& unit) const {
  if (!column_cover() || !unit.worn("mount")) return 0;
  return Content::formation().column_rules.mount_moves;
}

int Battle::mount_moves_left(const UnitRecord& unit) const {
  if (unit.movement_locked || !can_act(unit) || unit.has_status("paralyzed")) return 0;
  // An unset counter means no moves yet. With a limit of 2 and one move made, 1 is left; the floor
  // at 0 covers a limit that drops during the turn.
  return std::max(0, _mount_move_limit(unit) - unit.moves_this_turn.value_or(0));
}

void Battle::_relocate(int uid, const std::string& row, int col) {
  UnitRecord* unit = _unit(uid);
  const int to_row = row_index(row);
  // A bad uid, row or column changes nothing and emits nothing. The destination's occupant is not
  // tested here, so the caller must pass a free square.
  if (!unit || to_row < 0 || col < 0 || col > 2) return;
  auto& board = state_.sides[static_cast<size_t>(unit->side)].board;
  const int from_row = row_index(unit->row);
  // The old square is cleared only while it still holds this uid, so a unit that has since taken
  // it is not wiped off the board.
  if (from_row >= 0 && unit->col >= 0 && unit->col <= 2 &&
      board[static_cast<size_t>(from_row)][static_cast<size_t>(unit->col)] == uid)
    board[static_cast<size_t>(from_row)][static_cast<size_t>(unit->col)] = 0;
  unit->row = row;
  unit->col = col;
  board[static_cast<size_t>(to_row)][static_cast<size_t>(col)] = uid;
  _emit(make_event("move", {{"unit", uid}, {"row", row}, {"col", col}}));
}

void Battle::_to_back_row(int uid) {
  const UnitRecord* unit = find_unit(uid);
  if (!unit || unit->row != "front") return;
  // The unit's own column comes first, then left to right. If the back row is full, the unit stays
  // in front.
  for (int col : {unit->col, 0, 1, 2}) {
    if (side(unit->side).at("back", col) == 0) {
      _relocate(uid, "back", col);
      return;
    }
  }
}

void Battle::_move_command(int uid, const std::string& row, int col) {
  UnitRecord* unit = _unit(uid);
  if (!unit) return;
  // A mounted move is counted in moves_this_turn and leaves the action unspent, while any other
  // move goes through _used_action. Stealth ends either way.
  if (_mount_move_limit(*unit) > 0) {
    unit->moves_this_turn = unit->moves_this_turn.value_or(0) + 1;
    unit->did = true;
    unit->status.erase("stealth");
  } else {
    _used_action(uid);
  }
  unit = _unit(uid);
  const bool leader = unit->kind == "leader";
  const bool from_seat = leader && unit->row == "camp";
  const int index = unit->side;
  std::vector<int> guards;
  // The guards are noted before the leader moves, because formation_guards matches them by his
  // current row.
  for (const UnitRecord* guard : formation_guards(*unit)) guards.push_back(guard->uid);
  // _go_out relocates the leader and guards and emits its own event, so the plain move below must
  // not run as well.
  if (from_seat && row != "camp" && side(index).all_out == "ready") {
    _go_out(uid, row);
    return;
  }
  const bool into_camp = leader && !from_seat && row == "camp";
  _relocate(uid, row, col);
  for (int guard_uid : guards)
    if (const UnitRecord* guard = find_unit(guard_uid)) _relocate(guard_uid, row, guard->col);
  if (!leader || guards_left(index) == 0) return;
  if (from_seat && row != "camp") _emit(make_event("sortie", {{"side", index}, {"unit", uid}}));
  if (into_camp) _emit(make_event("seated", {{"side", index}, {"unit", uid}}));
}

void Battle::_go_out(int chief_uid, const std::string& row) {
  const UnitRecord* chief = find_unit(chief_uid);
  if (!chief) return;
  const int index = chief->side;
  std::vector<int> guards;
  // Column 1 is left out because the leader lands there. The guards keep columns 0 and 2, so the
  // three never collide.
  for (int col : {0, 2})
    if (const UnitRecord* found = unit_at(index, "camp", col); found && found->kind == "guard") {
      UnitRecord* guard = _unit(found->uid);
      guard->out = true;
      guard->fresh = false;
      guard->acted = false;
      guards.push_back(guard->uid);
    }
  _relocate(chief_uid, row, 1);
  for (int guard_uid : guards) _relocate(guard_uid, row, find_unit(guard_uid)->col);
  // Leaving "ready" empties formation_rows, and any non-empty value keeps may_all_out false.
  state_.sides[static_cast<size_t>(index)].all_out = "out";
  _emit(
      make_event("all_out", {{"step", "out"}, {"side", index}, {"units", guards}, {"unit", chief_uid}, {"row", row}}));
}

void Battle::_guard_command(int uid, int target_uid) {
  _used_action(uid);
  UnitRecord* unit = _unit(uid);
  UnitRecord* target = _unit(target_uid);
  if (!unit || !target) return;
  // The link is stored on the protected unit, so a later guard replaces an earlier one.
  target->guarded_by = GuardLink{uid, unit->side};
  _emit(make_event("guard", {{"unit", uid}, {"target", target_uid}}));
}
