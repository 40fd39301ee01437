// Reach and blocking: who may attack whom under the column model or the depth model, and the
// reason when not. The formation data switches one model on for the whole game.
#include <algorithm>

#include "core/battle/battle.h"
#include "core/battle/battle_combat.h"
#include "core/content/content.h"
#include "i18n/game_text.h"

using combat::contains;

bool Battle::column_cover() const { return Content::formation().column_rules.enabled; }

std::string Battle::range_kind(const std::vector<std::string>& words) {
  // The order sets the priority: "ranged" or "dual" outranks "reach", and a unit with none of the
  // three words is melee.
  if (contains(words, "ranged") || contains(words, "dual")) return "ranged";
  if (contains(words, "reach")) return "reach";
  return "melee";
}

std::string Battle::weapon_range_kind(const UnitRecord& unit) const { return range_kind(keywords(unit)); }

// Each model has its own range table, so the same weapon kind may reach differently under the two.
int Battle::attack_range(const UnitRecord& unit) const {
  const FormationRules& rules = Content::formation();
  return (column_cover() ? rules.column_rules.ranges : rules.ranges).of(weapon_range_kind(unit));
}

bool Battle::_row_empty(int i, std::string_view row) const {
  for (int col = 0; col < 3; ++col)
    if (side(i).at(row, col) != 0) return false;
  return true;
}

// Not the opposite of _row_empty: a row holding one or two units is neither full nor empty.
bool Battle::_row_full(int i, std::string_view row) const {
  for (int col = 0; col < 3; ++col)
    if (side(i).at(row, col) == 0) return false;
  return true;
}

// Lists the field rows before the unit's own that hold anybody on its side. One unit in any column
// is enough, since this model looks at whole rows.
std::vector<std::string> Battle::depth(const UnitRecord& unit) const {
  std::vector<std::string> out;
  const int own = row_index(unit.row);
  for (int r = 0; r < own && r < 2; ++r) {
    const std::string row(BOARD_ROWS[static_cast<size_t>(r)]);
    if (!_row_empty(unit.side, row)) out.push_back(row);
  }
  return out;
}

const UnitRecord* Battle::column_blocker(int i, std::string_view row, int col) const {
  if (row == "front") return nullptr;
  // A broken line uncovers the camp even where units still stand in the column.
  if (row == "camp" && line_broken(i)) return nullptr;
  // The front is checked first, so a camp square covered twice reports the foremost unit.
  if (const UnitRecord* front = unit_at(i, "front", col)) return front;
  if (row == "camp") return unit_at(i, "back", col);
  return nullptr;
}

bool Battle::exposed(const UnitRecord& unit) const {
  if (column_cover()) {
    // The grace period protects camp squares even when their column is empty.
    if (unit.row == "camp" && state_.turn <= grace_turns()) return false;
    return column_blocker(unit.side, unit.row, unit.col) == nullptr;
  }
  return unit.row != "camp" || camp_open(unit.side);
}

std::vector<int> Battle::attack_targets(const UnitRecord& unit) const {
  std::vector<int> out;
  if (seated(unit)) return out;
  const int enemy = combat::foe(unit.side);
  const int range = attack_range(unit);
  if (column_cover()) {
    // A back-row fighter needs a range of at least 2 in this model, and nobody attacks from the
    // camp.
    if (unit.row == "camp" || (unit.row == "back" && range < 2)) return out;
    // Camp squares can be struck from the front row alone, by a range above 1 or by any weapon
    // when melee_camp is set.
    const bool hits_camp = unit.row == "front" && (range > 1 || Content::formation().column_rules.melee_camp);
    for (const UnitRecord* target : units(enemy)) {
      if (target->row == "camp" && !hits_camp) continue;
      if (exposed(*target) && !contains(keywords(*target), "stealth")) out.push_back(target->uid);
    }
    return out;
  }
  // Each occupied row ahead of the attacker costs one point of range. Range 2 behind a held front
  // leaves 1, enough for a target with no occupied row ahead of it (0 + 1 <= 1) but not for one
  // behind another row.
  const int reach = range - static_cast<int>(depth(unit).size());
  const bool camp_reached = camp_open(enemy) && reach >= 1;
  const bool through = camp_rule("through_gap") > 0;
  for (const UnitRecord* target : units(enemy)) {
    if (contains(keywords(*target), "stealth")) continue;
    const bool near = static_cast<int>(depth(*target).size()) + 1 <= reach;
    // A camp target needs an open camp and reach to spare, and then one of three: the through_gap
    // rule, a broken line, or being near enough by the ordinary count.
    if (target->row != "camp" ? near : camp_reached && (through || line_broken(enemy) || near))
      out.push_back(target->uid);
  }
  return out;
}

bool Battle::screened(const UnitRecord& attacker, const UnitRecord& defender) const {
  const std::vector<std::string> words = keywords(attacker);
  if (!contains(words, "ranged") && !contains(words, "dual")) return false;
  // Only a friend directly ahead in the same column counts here, while the depth model below looks
  // at whole rows on both sides.
  if (column_cover()) return attacker.row == "back" && side(attacker.side).at("front", attacker.col) != 0;
  return !depth(attacker).empty() || !depth(defender).empty();
}

std::string Battle::blocker_words(const UnitRecord& target) const {
  if (!column_cover()) return "";
  const UnitRecord* blocker = column_blocker(target.side, target.row, target.col);
  if (!blocker) return "";
  return GameText::format_id(
      "G:src/core/battle:1149:0", "被%s%s的%s挡住",
      {std::string(blocker->row == "front" ? "前军" : "后军"), post(blocker->row, blocker->col).name, blocker->name});
}

std::string Battle::attack_block_reason(const UnitRecord& unit, const UnitRecord& target) const {
  const std::vector<int> targets = attack_targets(unit);
  // Asking attack_targets first keeps the two in step: an empty string means the attack is
  // allowed. The checks that follow merely pick the wording and run in order of precedence.
  if (std::find(targets.begin(), targets.end(), target.uid) != targets.end()) return "";
  if (seated(unit))
    return GameText::format_id("G:src/core/battle:1157:0",
                               "%s坐镇帅帐时不交锋；第 3 回合起可下令「全军出击」，和亲卫一齐出帐", {unit.name});
  const bool column = column_cover();
  if (column && unit.row == "camp")
    return GameText::format_id("G:src/core/battle:1159:0", "%s守在帅帐，出帐后才能交锋", {unit.name});
  if (contains(keywords(target), "stealth"))
    return GameText::format_id("G:src/core/battle:866:0", "%s潜行着，看不见", {target.name});
  // The message names the first round after the grace period, so a grace_rounds of 2 shows round
  // 3.
  if (target.row == "camp" && state_.turn <= grace_turns())
    return GameText::format_id("G:src/core/battle:868:0", "两军列阵未毕：第 %d 回合起才打得到帅帐",
                               {int64_t{camp_rule("grace_rounds") + 1}});
  if (column) {
    // The blocking unit is named before the attacker's own position is considered, so a covered
    // target always gives the cover as the reason.
    const std::string words = blocker_words(target);
    if (!words.empty()) return words;
    if (unit.row == "back" && target.row == "camp")
      return GameText::format_id("G:src/core/battle:1170:0:v0510", "%s在后军，交锋打帅帐要先调到前军", {unit.name});
    if (unit.row == "back" && weapon_range_kind(unit) == "melee")
      return GameText::format_id("G:src/core/battle:1172:0", "%s是近战，站在后军打不到人，先调到前军", {unit.name});
    return "此目标无法交锋";
  }
  if (target.row == "camp" && !camp_open(target.side))
    return GameText::format_id("G:src/core/battle:1175:0", "对方%s三格站满，打不到帅帐；两排都有空位才打得到",
                               {std::string(camp_wall(target.side) == "front" ? "前军" : "后军")});
  const int range = attack_range(unit);
  if (static_cast<int>(depth(unit).size()) >= range) {
    if (range == 1)
      return GameText::format_id("G:src/core/battle:873:0", "%s是近战，站在后军够不着，先调到前军", {unit.name});
    return GameText::format_id("G:src/core/battle:873:1", "%s在后军，只够得着对方最前一排", {unit.name});
  }
  return GameText::format_id("G:src/core/battle:874:0", "对方前军还在，%s够不着后军", {unit.name});
}

// Neighbours are the squares left and right in the same row, then the same column in the other
// field row. A middle unit has up to three, an edge unit up to two, and the camp none.
std::vector<const UnitRecord*> Battle::_adjacent(const UnitRecord& unit) const {
  std::vector<const UnitRecord*> out;
  if (unit.row == "camp") return out;
  for (int col : {unit.col - 1, unit.col + 1})
    if (col >= 0 && col <= 2)
      if (const UnitRecord* next = unit_at(unit.side, unit.row, col)) out.push_back(next);
  if (const UnitRecord* other = unit_at(unit.side, unit.row == "front" ? "back" : "front", unit.col))
    out.push_back(other);
  return out;
}
