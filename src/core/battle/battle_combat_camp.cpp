// Camp and guards: the grace at the start, the wall of own units before the camp, the ward
// bought by holding the middle squares, the rout of a line without heroes, camp cover by the
// guards, and the drill switches that turn these rules off.
#include <algorithm>

#include "core/battle/battle.h"
#include "core/battle/battle_combat.h"
#include "core/content/content.h"
#include "platform/base/num.h"

using combat::contains;

bool Battle::_drill() const { return _encounter().drill; }

// True only in a drill that does not list the rule as live. Outside drills no rule is ever spared.
bool Battle::_spared(std::string_view rule) const { return _drill() && !contains(_encounter().live, rule); }

// Rules asked for through here read as 0 in a drill, which turns off the grace and the rout
// together.
int Battle::camp_rule(std::string_view name) const {
  if (_drill()) return 0;
  return Content::formation().camp_rule(name);
}

// One round is two turns, one for each side.
int Battle::grace_turns() const { return 2 * camp_rule("grace_rounds"); }

int Battle::grace_left() const {
  if (state_.turn == 0) return camp_rule("grace_rounds");
  // Rounds left, with the current one counted. With 2 grace rounds, turns 1 and 2 give 2, turns 3
  // and 4 give 1, and turn 5 gives 0.
  return std::max(0, static_cast<int>(num::ceil_real((grace_turns() - state_.turn + 1) / 2.0)));
}

// Names the row that shuts the camp, or returns an empty string when nothing does. Under column
// cover the blocker of the middle column decides; otherwise it is either any unit in the front row
// or a completely filled row.
std::string Battle::camp_wall(int i) const {
  if (column_cover()) {
    if (line_broken(i)) return "";
    const UnitRecord* blocker = column_blocker(i, "camp", 1);
    return blocker ? blocker->row : "";
  }
  // Read straight from the data, also in drills.
  if (Content::formation().camp_rules.whole_row <= 0) return _row_empty(i, "front") ? "" : "front";
  for (const char* row : {"front", "back"})
    if (_row_full(i, row)) return row;
  return "";
}

bool Battle::camp_shut(int i) const { return !camp_wall(i).empty(); }

// Even a standing wall does not help a broken line, but the grace turns must have passed in both
// cases.
bool Battle::camp_open(int i) const { return state_.turn > grace_turns() && (!camp_shut(i) || line_broken(i)); }

bool Battle::line_broken(int i) const {
  // Only side 1 can be routed. It must have started with a party, have an empty reserve and have
  // no hero unit left; remaining troops do not prevent the rout.
  if (i != 1 || camp_rule("rout") <= 0) return false;
  const SideRecord& record = side(i);
  if (record.party.empty() || !record.reserve.empty()) return false;
  for (const UnitRecord* unit : units(i))
    if (unit->kind == "hero") return false;
  return true;
}

int Battle::middles_held(int i) const {
  return (side(i).at("front", 1) != 0 ? 1 : 0) + (side(i).at("back", 1) != 0 ? 1 : 0);
}

int Battle::worth_in_middle(bool is_hero, std::string_view role, const std::vector<std::string>& words) const {
  const auto& rules = Content::formation().camp_rules;
  // Being a tank hero is tested first, so a tank that also has the guard word gets the tank value.
  if (is_hero && role == "tank") return rules.middle_worth_tank;
  if (contains(words, "guard")) return rules.middle_worth_guard;
  return rules.middle_worth_other;
}

int Battle::middle_worth(const UnitRecord* unit) const {
  return unit ? worth_in_middle(unit->kind == "hero", unit->role, keywords(*unit)) : 0;
}

int Battle::middles_worth(int i) const {
  return middle_worth(unit_at(i, "front", 1)) + middle_worth(unit_at(i, "back", 1));
}

int Battle::camp_ward(int i) const {
  if (_spared("camp_ward")) return 0;
  if (column_cover() && !Content::formation().column_rules.middle_ward) return 0;
  const std::vector<int>& ward = Content::formation().camp_rules.ward;
  if (ward.empty()) return 0;
  // A worth beyond the table uses its last entry: with three entries, a worth of 5 reads index 2.
  const int64_t index = num::clamp(middles_worth(i), 0, static_cast<int64_t>(ward.size()) - 1);
  return ward[static_cast<size_t>(index)];
}

int Battle::warded(const UnitRecord& unit, int amount) const {
  if (unit.row != "camp" || amount <= 0) return amount;
  const int ward = camp_ward(unit.side);
  if (ward <= 0) return amount;
  // A hit of 5 under a ward of 30 becomes 3.5 and rounds to 4. At least 1 always gets through, so
  // a ward alone never cancels a hit.
  return static_cast<int>(std::max<int64_t>(1, num::round_half_away(amount * (100 - ward) / 100.0)));
}

const UnitRecord* Battle::cover_for(const UnitRecord& target, const UnitRecord* attacker) const {
  if (target.kind != "leader" || target.row != "camp") return nullptr;
  const UnitRecord* left = unit_at(target.side, "camp", 0);
  const UnitRecord* right = unit_at(target.side, "camp", 2);
  // An attacker in column 2 meets the right guard first and one in column 0 the left. From the
  // middle, or without an enemy attacker, the guard with more hit points goes first.
  bool right_first = false;
  if (attacker && attacker->side != target.side && attacker->col == 2) {
    right_first = true;
  } else if (!attacker || attacker->side == target.side || attacker->col == 1) {
    // On equal hit points the guard in column 0 stays first.
    right_first = right && right->kind == "guard" && (!left || right->hp > left->hp);
  }
  for (const UnitRecord* guard : right_first ? std::array{right, left} : std::array{left, right})
    if (guard && guard->kind == "guard" && can_cover(guard)) return guard;
  return nullptr;
}
