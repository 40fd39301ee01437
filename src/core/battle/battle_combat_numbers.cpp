// Unit numbers: effective stats, armour, dice, fate, element relations, marks, posture and
// momentum of the units on the board.
#include <algorithm>

#include "core/ailments.h"
#include "core/battle/battle.h"
#include "core/battle/battle_combat.h"
#include "core/content/content.h"
#include "core/elements.h"
#include "platform/base/num.h"

using combat::contains;

// The unit's own words come first, then those from worn equipment that are not yet listed. Stealth
// is derived from the status at each call, so it disappears from the list once the status is
// erased, unless the unit or its equipment carries the word.
std::vector<std::string> Battle::keywords(const UnitRecord& unit) const {
  std::vector<std::string> out = unit.keywords;
  for (const auto& [slot, worn] : unit.equip)
    for (const auto& word : _mods(unit, worn.id).keywords)
      if (!contains(out, word)) out.push_back(word);
  if (unit.has_status("stealth") && !contains(out, "stealth")) out.push_back("stealth");
  return out;
}

const EquipMods& Battle::_mods(const UnitRecord& unit, const std::string& card_id) const {
  return Content::cards().get(card_id).mods_for(unit.id);
}

// Works in two modes. Without a value, the key must hold a true flag; with one, the key must hold
// an array containing that string. One matching item is enough.
bool Battle::_equipment_has(const UnitRecord& unit, std::string_view key, std::string_view value) const {
  for (const auto& [slot, worn] : unit.equip) {
    const Json& mods = _mods(unit, worn.id).raw;
    auto it = mods.find(std::string(key));
    if (it == mods.end()) continue;
    if (value.empty()) {
      if (json::as_bool(*it)) return true;
    } else if (it->is_array()) {
      for (const auto& entry : *it)
        if (entry.is_string() && entry.get<std::string>() == value) return true;
    }
  }
  return false;
}

// Only "atk" and "ac" have a base value here. For "dmg" the result is the sum of modifiers alone,
// which damage_dice adds to the bonus already in the unit's dice.
int Battle::_stat(const UnitRecord& unit, std::string_view stat) const {
  int total = 0;
  if (stat == "atk") total = unit.atk;
  if (stat == "ac") total = unit.ac;
  for (const auto& [slot, worn] : unit.equip) total += _mods(unit, worn.id).stat(stat);
  for (const auto& buff : unit.buffs)
    if (buff.stat == stat) total += buff.amount;
  // The amount is added as it stands, so the content data decides whether a scar raises or lowers
  // attack.
  if (stat == "atk" && unit.has_status("scarred")) total += Content::formation().mend_atk;
  return total + _post_mod(&unit, stat);
}

int Battle::armor(const UnitRecord& unit) const {
  int total = _stat(unit, "ac") + _relic_aura(unit.side, "ac", unit, nullptr);
  // The cut is taken from the total with the relic aura included, so it has to come after the sum.
  if (unit.has_status("fractured")) total -= Ailments::defence_cut(total);
  return total;
}

int Battle::attack_bonus(const UnitRecord& unit) const {
  return _stat(unit, "atk") + side(unit.side).morale + wrath_bonus(unit, "atk");
}

DiceSpec Battle::damage_dice(const UnitRecord& unit) const {
  // Works on a copy, so repeated calls do not pile bonuses onto the unit's own dice.
  DiceSpec dice = unit.dmg;
  dice.bonus += _stat(unit, "dmg") + wrath_bonus(unit, "dmg");
  return dice;
}

DiceSpec Battle::blow_dice(const UnitRecord& attacker, const UnitRecord& target) const {
  const DiceSpec full = damage_dice(attacker);
  if (!attacker.missile || !contains(keywords(attacker), "dual")) return full;
  // Under the column model the back row shoots. Under the depth model an occupied row ahead of
  // either fighter, on its own side, makes the blow a shot.
  const bool shoots = column_cover() ? attacker.row == "back" : (!depth(attacker).empty() || !depth(target).empty());
  if (!shoots) return full;
  DiceSpec shot = *attacker.missile;
  // The subtraction isolates the modifiers. If the own dice have +2 and full has +5, the 3 gained
  // is added to missile dice of +1, giving +4.
  shot.bonus += full.bonus - attacker.dmg.bonus;
  return shot;
}

DiceSpec Battle::crit_dice(const UnitRecord& unit) const {
  const CardInstance* weapon = unit.worn("weapon");
  if (!weapon) return {};
  return Content::cards().get(weapon->id).crit;
}

// A "damage" unit with fate 2 crits from 18; other roles stay at 20.
int Battle::crit_from(const UnitRecord& unit) const { return 20 - role_fate(&unit, "damage"); }

double Battle::status_power(const UnitRecord* owner) const {
  if (!owner) return -1.0;
  const DiceSpec dice = damage_dice(*owner);
  // This is the average roll plus bonus: 2d6+3 gives 2 * 7 / 2 + 3 = 10. A null owner yields -1.0
  // instead.
  return dice.count * (dice.sides + 1.0) / 2.0 + dice.bonus;
}

bool Battle::can_cover(const UnitRecord* unit) const {
  if (!unit) return false;
  for (const char* name : {"asleep", "bound", "routed", "frozen", "paralyzed", "disarrayed"})
    if (unit->has_status(name)) return false;
  return true;
}

int Battle::fate(const UnitRecord* unit) const { return unit ? unit->fate : 0; }

int Battle::role_fate(const UnitRecord* unit, std::string_view role) const {
  return unit && unit->role == role ? fate(unit) : 0;
}

int Battle::relation(const UnitRecord* unit, std::string_view element) const {
  return unit ? Elements::relation(element, unit->guard, unit->weak) : 0;
}

// Returns 1 when the attacker's branch beats the defender's, -1 for the reverse and 0 when neither
// holds or a unit is null. A branch absent from the table beats nothing.
int Battle::branch_relation(const UnitRecord* attacker, const UnitRecord* defender) const {
  if (!attacker || !defender) return 0;
  const auto& triangle = Content::formation().triangle;
  auto beats = [&](const std::string& a, const std::string& b) {
    const std::string* beaten = triangle.find(a);
    return beaten && *beaten == b;
  };
  if (beats(attacker->branch, defender->branch)) return 1;
  if (beats(defender->branch, attacker->branch)) return -1;
  return 0;
}

int Battle::unit_level(const UnitRecord* unit) const { return unit && unit->level ? *unit->level : 1; }

int Battle::wrath(int i) const { return _spared("wrath") ? 0 : side(i).wrath; }

int Battle::wrath_bonus(const UnitRecord& unit, std::string_view stat) const {
  if (unit.kind != "hero" && unit.kind != "leader") return 0;
  // A hero listed in the side's fell has one point taken off, so the hero does not profit from
  // that point. With wrath 3 and wrath_atk 2, such a hero gets (3 - 1) * 2 = 4, others 6.
  const int own = unit.kind == "hero" && contains(side(unit.side).fell, unit.id) ? 1 : 0;
  const FormationRules& rules = Content::formation();
  const int value = stat == "atk" ? rules.wrath_atk : stat == "dmg" ? rules.wrath_dmg : 0;
  return std::max(0, wrath(unit.side) - own) * value;
}

// Limited to heroes of side 0, and refused once the hero's id is in that side's stood list. A
// last_stand_on of 0 switches the rule off.
bool Battle::last_stand_ready(const UnitRecord& unit) const {
  return unit.kind == "hero" && unit.side == 0 && !_spared("last_stand") && Content::formation().last_stand_on > 0 &&
         !contains(side(0).stood, unit.id);
}

bool Battle::stands_fast(const UnitRecord& unit) const { return unit.has_status("last_stand"); }

std::string Battle::linkage(const UnitRecord& unit, std::string_view element, bool takes_posture) const {
  if (element.empty()) return "";
  const ElementTable& table = Content::elements();
  // The first match in mark_order wins, so the order of that table decides between several marks
  // answering to the same element.
  for (const auto& mark : table.mark_order) {
    const MarkDef* record = table.marks.find(mark);
    if (!record || !unit.has_status(mark) || record->with != element) continue;
    // Posture marks are passed over for steady or broken units, the same states in which
    // _hit_posture takes nothing.
    if (record->posture && (!takes_posture || unit.steady > 0 || unit.broken > 0)) continue;
    return mark;
  }
  return "";
}

bool Battle::ultimate_ready(const UnitRecord& unit) const {
  return unit.ultimate && unit.momentum >= Content::elements().momentum_full;
}

// Half the maximum, rounded up: 15 hit points give 8.
int Battle::overheal_room(const UnitRecord& unit) const { return static_cast<int>(num::ceil_real(unit.max_hp / 2.0)); }

std::string Battle::_combo(int uid, std::string_view element, bool takes_posture) {
  UnitRecord* unit = _unit(uid);
  if (!unit) return "";
  const std::string mark = linkage(*unit, element, takes_posture);
  if (mark.empty()) return "";
  // The mark is used up here, so a second hit needs a new mark to link again.
  unit->status.erase(mark);
  _note("links", combat::foe(unit->side));
  _emit(make_event("combo", {{"unit", uid}, {"mark", mark}, {"name", Content::elements().marks.get(mark).combo}}));
  return mark;
}

void Battle::_linked(int uid, const std::string& combo, int source_uid) {
  // A unit that has left its square gets no status, which matters when the blow itself removed it.
  if (combo.empty() || !combat::on_square(*this, uid)) return;
  const MarkDef* mark = Content::elements().marks.find(combo);
  if (!mark || mark->status.empty()) return;
  _add_status(uid, mark->status, mark->turns, source_uid);
}

void Battle::_hit_posture(int uid, int loss, int by_uid) {
  UnitRecord* unit = _unit(uid);
  if (!unit || loss <= 0 || unit->steady > 0 || unit->broken > 0 || !combat::on_square(*this, uid)) return;
  unit->posture = std::max(0, unit->posture - loss);
  _emit(make_event("posture", {{"unit", uid}, {"loss", loss}, {"posture", unit->posture}}));
  if (unit->posture > 0) return;
  // Broken with no action left this turn (or outside its turn): it also loses its next turn.
  unit->broken = unit->side == state_.active && unit->acted ? 2 : 1;
  // Breaking a unit with several actions cuts it to one and drops its extras. The event carries
  // the flag so the change can be shown.
  const bool tamed = unit->actions > 1;
  if (tamed) {
    unit->actions = 1;
    unit->extra = 0;
  }
  _emit(make_event("break", {{"unit", uid}, {"tamed", tamed}}));
  _gain(by_uid, "break");
}

void Battle::_gain(int uid, std::string_view what) {
  UnitRecord* unit = _unit(uid);
  if (!unit || !unit->ultimate) return;
  const ElementTable& table = Content::elements();
  const int full = table.momentum_full;
  const int gain = what == "hit"     ? table.momentum_hit
                   : what == "hurt"  ? table.momentum_hurt
                   : what == "break" ? table.momentum_break
                                     : 0;
  // Momentum stops at full: 95 plus 10 with a full of 100 gives 100. A gain that changes nothing
  // emits no event.
  const int value = std::min(full, unit->momentum + gain);
  if (value == unit->momentum) return;
  unit->momentum = value;
  _emit(make_event("momentum", {{"unit", uid}, {"value", value}, {"full", full}}));
}
