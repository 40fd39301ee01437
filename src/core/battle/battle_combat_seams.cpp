// Combat rules not yet written: units' effective numbers, reach, camp cover, movement,
// strikes, joint attacks, damage and statuses. Each definition here is either the whole rule
// where it is a line or two, or a plain stand-in marked "Stand-in"; the combat slice replaces
// a definition by moving it into its own battle_combat*.cpp file.
#include <algorithm>
#include <cmath>

#include "core/battle/battle.h"
#include "core/content/content.h"
#include "i18n/game_text.h"
#include "platform/num.h"

namespace {

// Matches whole words exactly, so "guard" is not found inside a longer keyword.
bool has_word(const std::vector<std::string>& words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

}  // namespace

// ---- unit numbers ----------------------------------------------------------------------------

std::vector<std::string> Battle::keywords(const UnitRecord& unit) const {
  // Stand-in: no equipment keywords yet.
  std::vector<std::string> out = unit.keywords;
  // The status shows up as a keyword, which lets callers test one list. The check avoids a
  // duplicate when the unit has the word by nature.
  if (unit.has_status("stealth") && !has_word(out, "stealth")) out.push_back("stealth");
  return out;
}

int Battle::_stat(const UnitRecord& unit, std::string_view stat) const {
  // Stand-in: own value, buffs and post; no equipment or scar.
  int value = stat == "ac" ? unit.ac : stat == "atk" ? unit.atk : 0;
  // Buffs on the same stat add up, and negative amounts lower the total. For "dmg" the sum starts
  // at 0, because the base bonus lives in the unit's dice.
  for (const auto& buff : unit.buffs) {
    if (buff.stat == stat) value += buff.amount;
  }
  return value + _post_mod(&unit, stat);
}

int Battle::armor(const UnitRecord& unit) const { return _stat(unit, "ac"); }

int Battle::attack_bonus(const UnitRecord& unit) const {
  return _stat(unit, "atk") + morale(unit.side) + wrath_bonus(unit, "atk");
}

DiceSpec Battle::damage_dice(const UnitRecord& unit) const {
  // A copy is changed, so the unit's stored dice keep their base bonus between calls.
  DiceSpec dice = unit.dmg;
  dice.bonus += _stat(unit, "dmg") + wrath_bonus(unit, "dmg");
  return dice;
}

DiceSpec Battle::blow_dice(const UnitRecord& attacker, const UnitRecord& /*target*/) const {
  return damage_dice(attacker);  // Stand-in: no missile dice.
}

DiceSpec Battle::crit_dice(const UnitRecord& /*unit*/) const { return DiceSpec{}; }  // Stand-in.

// Each point of fate on a "damage" unit lowers the threshold by one, so fate 1 gives 19. Role
// mismatches yield 0 and leave 20.
int Battle::crit_from(const UnitRecord& unit) const { return 20 - role_fate(&unit, "damage"); }

double Battle::status_power(const UnitRecord* owner) const {
  // Real dice could average 0, so a missing owner is marked by a negative number.
  if (!owner) return -1.0;
  const DiceSpec dice = damage_dice(*owner);
  // Dividing by 2.0 keeps the half point: 1d8+2 averages 6.5, where integer division would give 6.
  return dice.count * (dice.sides + 1) / 2.0 + dice.bonus;
}

const Json& Battle::_mods(const UnitRecord& /*unit*/, const std::string& /*card_id*/) const {
  return json::empty_object();  // Stand-in.
}

bool Battle::_equipment_has(const UnitRecord& /*unit*/, std::string_view /*key*/, std::string_view /*value*/) const {
  return false;  // Stand-in.
}

bool Battle::can_cover(const UnitRecord* unit) const {
  if (!unit) return false;
  // Any one of these statuses is enough to stop a unit from covering another.
  for (const char* name : {"asleep", "bound", "routed", "frozen", "paralyzed", "disarrayed"}) {
    if (unit->has_status(name)) return false;
  }
  return true;
}

int Battle::fate(const UnitRecord* unit) const { return unit ? unit->fate : 0; }

int Battle::role_fate(const UnitRecord* unit, std::string_view role) const {
  return unit && unit->role == role ? fate(unit) : 0;
}

int Battle::relation(const UnitRecord* /*unit*/, std::string_view /*element*/) const { return 0; }  // Stand-in.

int Battle::branch_relation(const UnitRecord* /*attacker*/, const UnitRecord* /*defender*/) const {
  return 0;  // Stand-in.
}

int Battle::unit_level(const UnitRecord* unit) const { return unit && unit->level ? *unit->level : 1; }

// A drill that does not list "wrath" as live reads as 0, whatever the side has stored.
int Battle::wrath(int i) const { return _spared("wrath") ? 0 : side(i).wrath; }

int Battle::wrath_bonus(const UnitRecord& /*unit*/, std::string_view /*stat*/) const { return 0; }  // Stand-in.

bool Battle::last_stand_ready(const UnitRecord& /*unit*/) const { return false; }  // Stand-in.

bool Battle::stands_fast(const UnitRecord& unit) const { return unit.has_status("last_stand"); }

std::string Battle::linkage(const UnitRecord& /*unit*/, std::string_view /*element*/, bool /*takes_posture*/) const {
  return "";  // Stand-in.
}

bool Battle::ultimate_ready(const UnitRecord& unit) const {
  const int full = static_cast<int>(json::integer(json::obj(Content::file("elements"), "momentum"), "full"));
  // Both conditions matter: a unit without an ultimate is never ready, even with full momentum.
  return unit.ultimate.has_value() && unit.momentum >= full;
}

// Adding 1 before the integer division rounds up: 15 gives 8 and 14 gives 7.
int Battle::overheal_room(const UnitRecord& unit) const { return (unit.max_hp + 1) / 2; }

// ---- reach and blocking -----------------------------------------------------------------------

bool Battle::column_cover() const {
  return json::boolean(json::obj(Content::file("formation"), "column_rules"), "enabled");
}

std::string Battle::range_kind(const std::vector<std::string>& words) {
  // A "dual" weapon is classed with the ranged ones, and this test comes before "reach", so a unit
  // with both words counts as ranged.
  if (has_word(words, "ranged") || has_word(words, "dual")) return "ranged";
  if (has_word(words, "reach")) return "reach";
  return "melee";
}

std::string Battle::weapon_range_kind(const UnitRecord& unit) const { return range_kind(keywords(unit)); }

int Battle::attack_range(const UnitRecord& /*unit*/) const { return 1; }  // Stand-in.

// A board square holds a uid, and 0 means nobody stands there.
bool Battle::_row_empty(int i, std::string_view row) const {
  for (int col = 0; col < 3; ++col) {
    if (side(i).at(row, col) != 0) return false;
  }
  return true;
}

bool Battle::_row_full(int i, std::string_view row) const {
  for (int col = 0; col < 3; ++col) {
    if (side(i).at(row, col) == 0) return false;
  }
  return true;
}

std::vector<std::string> Battle::depth(const UnitRecord& /*unit*/) const { return {}; }  // Stand-in.

const UnitRecord* Battle::column_blocker(int /*i*/, std::string_view /*row*/, int /*col*/) const {
  return nullptr;  // Stand-in.
}

bool Battle::exposed(const UnitRecord& /*unit*/) const { return true; }  // Stand-in.

std::vector<int> Battle::attack_targets(const UnitRecord& /*unit*/) const { return {}; }  // Stand-in: no attacks.

bool Battle::screened(const UnitRecord& /*attacker*/, const UnitRecord& /*defender*/) const { return false; }

std::string Battle::blocker_words(const UnitRecord& /*target*/) const { return ""; }  // Stand-in.

std::string Battle::attack_block_reason(const UnitRecord& /*unit*/, const UnitRecord& /*target*/) const {
  // Stand-in: matches attack_targets listing nothing.
  return GameText::lookup("G:src/core/battle:2015:0", "没有合适的目标");
}

std::vector<const UnitRecord*> Battle::_adjacent(const UnitRecord& unit) const {
  std::vector<const UnitRecord*> out;
  // Camp units have no neighbours, which also keeps the row swap below limited to the two field
  // rows.
  if (unit.row == "camp") return out;
  for (int col : {unit.col - 1, unit.col + 1}) {
    if (const UnitRecord* u = unit_at(unit.side, unit.row, col)) out.push_back(u);
  }
  if (const UnitRecord* u = unit_at(unit.side, unit.row == "front" ? "back" : "front", unit.col)) out.push_back(u);
  return out;
}

// ---- camp and guards ---------------------------------------------------------------------------

bool Battle::_drill() const { return _encounter().drill; }

// Inside a drill a rule is suspended unless the encounter lists it as live. Outside a drill this
// is false for every rule.
bool Battle::_spared(std::string_view rule) const {
  return _drill() && !_encounter().is_live(rule);
}

// Every camp rule reads as 0 in a drill, so there is no grace period and line_broken stays false.
int Battle::camp_rule(std::string_view name) const {
  if (_drill()) return 0;
  return Content::formation().camp_rule(name);
}

// Rules are written in rounds but state_.turn counts turns, two to a round.
int Battle::grace_turns() const { return 2 * camp_rule("grace_rounds"); }

int Battle::grace_left() const {
  if (state_.turn == 0) return camp_rule("grace_rounds");
  // Rounds up, so a round in progress still counts. With two grace rounds, turns 1 and 2 give 2,
  // turns 3 and 4 give 1, and turn 5 gives 0.
  return std::max<int>(0, static_cast<int>(num::ceil_real((grace_turns() - state_.turn + 1) / 2.0)));
}

std::string Battle::camp_wall(int /*i*/) const { return ""; }  // Stand-in: camps never walled.

bool Battle::camp_shut(int i) const { return !camp_wall(i).empty(); }

// The grace period comes before everything else. After it, a broken line opens the camp even if a
// wall stands.
bool Battle::camp_open(int i) const { return state_.turn > grace_turns() && (!camp_shut(i) || line_broken(i)); }

bool Battle::line_broken(int i) const {
  // Only side 1 can break, and only while the rout rule is positive.
  if (i != 1 || camp_rule("rout") <= 0) return false;
  const SideRecord& s = side(1);
  // An empty party means the side never had heroes to lose, so it does not count as broken. Anyone
  // left in reserve also holds the line.
  if (s.party.empty() || !s.reserve.empty()) return false;
  for (const UnitRecord* u : units(1)) {
    if (u->kind == "hero") return false;
  }
  return true;
}

// Counts occupied middle squares in the field rows whoever stands there; middles_worth weighs the
// same squares by their occupant.
int Battle::middles_held(int i) const {
  int held = 0;
  for (auto row : FIELD) held += side(i).at(row, 1) != 0 ? 1 : 0;
  return held;
}

int Battle::worth_in_middle(bool is_hero, std::string_view role, const std::vector<std::string>& words) const {
  const Json& worth = json::obj(json::obj(Content::file("formation"), "camp_rules"), "middle_worth");
  // A tank hero is settled before the keyword test, so one who also has "guard" is still worth the
  // tank value. A non-hero with the tank role falls through to the lines below. Missing entries
  // count as 1.
  if (is_hero && role == "tank") return static_cast<int>(json::integer(worth, "tank", 1));
  if (has_word(words, "guard")) return static_cast<int>(json::integer(worth, "guard", 1));
  return static_cast<int>(json::integer(worth, "other", 1));
}

int Battle::middle_worth(const UnitRecord* unit) const {
  return unit ? worth_in_middle(unit->kind == "hero", unit->role, keywords(*unit)) : 0;
}

int Battle::middles_worth(int i) const {
  int sum = 0;
  // An empty square passes null to middle_worth and adds 0.
  for (auto row : FIELD) sum += middle_worth(unit_at(i, row, 1));
  return sum;
}

int Battle::camp_ward(int /*i*/) const { return 0; }  // Stand-in.

int Battle::warded(const UnitRecord& /*unit*/, int amount) const { return amount; }  // Stand-in.

const UnitRecord* Battle::cover_for(const UnitRecord& /*target*/, const UnitRecord* /*attacker*/) const {
  return nullptr;  // Stand-in.
}

// ---- movement, seats and guarding -------------------------------------------------------------

const UnitRecord* Battle::leader_unit(int i) const {
  // The seat in the middle of the camp is looked at first. The loop below covers a leader who has
  // left it.
  if (const UnitRecord* middle = unit_at(i, "camp", 1); middle && middle->kind == "leader") return middle;
  for (const UnitRecord* u : units(i)) {
    if (u->kind == "leader") return u;
  }
  return nullptr;
}

// All three camp columns are checked, since seated() asks whether any guard remains at all.
int Battle::guards_left(int i) const {
  int count = 0;
  for (int col = 0; col < 3; ++col) {
    const UnitRecord* u = unit_at(i, "camp", col);
    count += u && u->kind == "guard" ? 1 : 0;
  }
  return count;
}

// Being in the camp is not enough; the seat lasts as long as at least one guard is there too.
bool Battle::seated(const UnitRecord& unit) const {
  return unit.kind == "leader" && unit.row == "camp" && guards_left(unit.side) > 0;
}

bool Battle::may_sortie(int /*i*/) const { return false; }

bool Battle::out_to_fight(const UnitRecord& unit) const { return unit.kind == "guard" && unit.out; }

// Needs a seated leader, the grace period over and no all-out order recorded for the side. In a
// drill the rule must also be live.
bool Battle::may_all_out(int i) const {
  const UnitRecord* leader = leader_unit(i);
  return leader && seated(*leader) && !_spared("all_out") && state_.turn > grace_turns() && side(i).all_out.empty();
}

std::vector<std::string> Battle::formation_rows(int i) const {
  std::vector<std::string> out;
  const UnitRecord* leader = leader_unit(i);
  // The rows are offered only in the "ready" state, after the order and before the exit.
  if (!leader || !seated(*leader) || side(i).all_out != "ready") return out;
  for (auto row : FIELD) {
    if (_row_empty(i, row)) out.emplace_back(row);
  }
  return out;
}

std::vector<const UnitRecord*> Battle::formation_guards(const UnitRecord& chief) const {
  std::vector<const UnitRecord*> out;
  if (chief.kind != "leader" || chief.row == "camp") return out;
  // A guard still in the camp fails the row test, so just those who went out and stand beside the
  // leader are listed.
  for (const UnitRecord* u : units(chief.side)) {
    if (u->kind == "guard" && u->out && u->row == chief.row) out.push_back(u);
  }
  return out;
}

// A formation shifts as one body, so it may move only when the other field row is completely
// empty. Without guards beside the leader there is no formation and the list is empty.
std::vector<std::string> Battle::formation_moves(int i) const {
  const UnitRecord* leader = leader_unit(i);
  if (!leader || formation_guards(*leader).empty()) return {};
  const std::string other = leader->row == "front" ? "back" : "front";
  if (!_row_empty(i, other)) return {};
  return {other};
}

// A limit of 0 means no mounted moves, which is the result without a mount or outside the column
// model.
int Battle::_mount_move_limit(const UnitRecord& unit) const {
  if (!column_cover() || !unit.worn("mount")) return 0;
  return static_cast<int>(json::integer(json::obj(Content::file("formation"), "column_rules"), "mount_moves"));
}

int Battle::mount_moves_left(const UnitRecord& unit) const {
  // _used_action sets movement_locked, so a unit that has spent an action has no mounted moves
  // left.
  if (unit.movement_locked || !can_act(unit) || unit.has_status("paralyzed")) return 0;
  return std::max(0, _mount_move_limit(unit) - unit.moves_this_turn.value_or(0));
}

// ---- strikes, joint attacks -------------------------------------------------------------------

int Battle::_attack_mode(const UnitRecord& /*attacker*/, const UnitRecord& /*target*/) const { return 0; }

CounterForecast Battle::counter_strength(const UnitRecord& /*attacker*/, const UnitRecord& /*defender*/) const {
  return CounterForecast{};  // Stand-in.
}

bool Battle::can_counter(const UnitRecord& /*defender*/, const UnitRecord& /*attacker*/) const {
  return false;  // Stand-in.
}

const Json& Battle::unite_rules() { return json::obj(Content::file("elements"), "unite"); }

std::vector<Command> Battle::unite_options(int /*i*/, int /*budget*/) const { return {}; }  // Stand-in.

std::string Battle::unite_pairing(std::string_view /*lead_kind*/, std::string_view /*helper_kind*/) const {
  return "join";  // Stand-in.
}

std::string Battle::ailment_of(std::string_view kind) const {
  // Returns the first ailment whose element matches. If two shared an element, the order of
  // iteration would decide.
  for (const auto& [name, spec] : json::obj(Content::file("statuses"), "ailments").items()) {
    if (json::str(spec, "element") == kind) return name;
  }
  return "";
}

UnitePlan Battle::unite_plan(const UnitRecord& /*lead*/, const std::vector<const UnitRecord*>& /*helpers*/) const {
  return UnitePlan{};  // Stand-in.
}

// ---- damage, healing, statuses ----------------------------------------------------------------

double Battle::heal_scale(const UnitRecord* owner) const {
  // Scaling is for healers with a positive base, and everyone else gets the neutral 1.0. Testing
  // for a positive base also rules out a division by zero below.
  if (!owner || owner->role != "healer" || !owner->heal_base || *owner->heal_base <= 0) return 1.0;
  // A healer with 30 maximum hit points and a base of 20 heals at 1.5. The cast is needed because
  // integer division would give 1.
  return static_cast<double>(owner->max_hp) / *owner->heal_base;
}

int Battle::heal_amount(const UnitRecord* owner, int rolled) const {
  const double factor = heal_scale(owner);
  // A neutral factor returns the roll untouched, even a 0. The minimum of 1 applies to scaled
  // healing alone, where a roll of 5 at 1.5 gives 7.5 and rounds to 8.
  if (std::fabs(factor - 1.0) < num::EPSILON) return rolled;
  return std::max<int>(1, static_cast<int>(num::round_half_away(rolled * factor)));
}

std::map<std::string, std::map<std::string, int>> Battle::held(const UnitRecord& unit) const {
  std::map<std::string, std::map<std::string, int>> out;
  for (const auto& b : unit.buffs) {
    // Indexing creates a missing entry at 0, so buffs sharing a name and stat merge into one sum.
    if (b.held) out[b.name][b.stat] += b.amount;
  }
  return out;
}

std::map<std::string, std::map<std::string, int>> Battle::running(const UnitRecord& unit) const {
  std::map<std::string, std::map<std::string, int>> out;
  for (const auto& b : unit.buffs) {
    // The counterpart of held(): a buff passes from that map to this one when _use_held clears its
    // flag. Nameless buffs are left out.
    if (!b.held && !b.name.empty()) out[b.name][b.stat] += b.amount;
  }
  return out;
}

bool Battle::_warded_kind(const UnitRecord& unit) const {
  // With "who" absent or set to "hero", only heroes qualify; any other value admits every kind of
  // unit.
  return json::str(json::obj(Content::file("statuses"), "ward"), "who", "hero") != "hero" || unit.kind == "hero";
}

int Battle::_difficulty(int /*i*/, const UnitRecord* /*owner*/) const { return 8 + PROFICIENCY; }  // Stand-in.

std::string Battle::_combo(int /*uid*/, std::string_view /*element*/, bool /*takes_posture*/) { return ""; }

void Battle::_linked(int /*uid*/, const std::string& /*combo*/, int /*source_uid*/) {}

void Battle::_hit_posture(int /*uid*/, int /*loss*/, int /*by_uid*/) {}  // Stand-in.

void Battle::_gain(int /*uid*/, std::string_view /*what*/) {}  // Stand-in.

void Battle::_relocate(int uid, const std::string& row, int col) {
  UnitRecord* unit = _unit(uid);
  const int r = row_index(row);
  if (!unit || r < 0 || col < 0 || col > 2) return;
  SideRecord& s = state_.sides[static_cast<size_t>(unit->side)];
  int& to = s.board[static_cast<size_t>(r)][static_cast<size_t>(col)];
  // An occupied square refuses the move with no change and no event. The unit's own uid is let
  // through, so a move to its present square is accepted.
  if (to != 0 && to != uid) return;
  const int from_r = row_index(unit->row);
  if (from_r >= 0 && s.board[static_cast<size_t>(from_r)][static_cast<size_t>(unit->col)] == uid) {
    s.board[static_cast<size_t>(from_r)][static_cast<size_t>(unit->col)] = 0;
  }
  unit->row = row;
  unit->col = col;
  // Written after the old square is cleared. When both are the same square, the reverse order
  // would leave the unit off the board.
  to = uid;
  _emit(make_event("move", {{"unit", uid}, {"row", row}, {"col", col}}));
}

void Battle::_move_command(int uid, const std::string& row, int col) {
  // Stand-in: a plain move; no mounted moves, formation guards or all-out exit yet.
  _used_action(uid);
  _relocate(uid, row, col);
}

void Battle::_go_out(int /*chief_uid*/, const std::string& /*row*/) {}  // Stand-in.

void Battle::_guard_command(int uid, int target_uid) {
  const UnitRecord* unit = find_unit(uid);
  UnitRecord* target = _unit(target_uid);
  // Both units are looked up before the action is spent, so a missing one costs nothing.
  if (!unit || !target) return;
  const int side_of = unit->side;
  _used_action(uid);
  // A unit holds one link at a time, and the newest guard takes over.
  target->guarded_by = GuardLink{uid, side_of};
  _emit(make_event("guard", {{"unit", uid}, {"target", target_uid}}));
}

int Battle::_posture_taken(const UnitRecord& /*target*/, int /*base*/, int /*rel*/) const { return 0; }

void Battle::_used_action(int uid) {
  UnitRecord* unit = _unit(uid);
  if (!unit) return;
  // Set for extra actions as well, so spending any action ends the unit's mounted moves.
  unit->movement_locked = true;
  // Extra actions are used up before the regular one. With one extra, the first call lowers it to
  // 0 and leaves acted alone, and the second sets acted.
  if (unit->extra > 0) {
    unit->extra -= 1;
  } else {
    unit->acted = true;
  }
  unit->did = true;
  // Any action reveals a hidden unit, and keywords() stops adding stealth from then on.
  unit->status.erase("stealth");
}

bool Battle::_attack_command(int attacker_uid, int /*target_uid*/) {
  _used_action(attacker_uid);  // Stand-in: no blow is struck.
  return true;
}

void Battle::_counter(int /*defender_uid*/, int /*attacker_uid*/) {}  // Stand-in.

bool Battle::_unite_command(int lead_uid, const Command& /*command*/) {
  _used_action(lead_uid);  // Stand-in.
  return true;
}

int Battle::_damage(int uid, int amount, const DamageContext& context) {
  // Stand-in: hit points only; no ward, shield, rescue, share or last stand.
  UnitRecord* unit = _unit(uid);
  // Zero or negative amounts are ignored, so this path cannot be used to heal.
  if (!unit || amount <= 0) return 0;
  // The loss is not capped at what is left: 5 damage on 3 hit points leaves -2, and the full 5 is
  // returned.
  unit->hp -= amount;
  _emit(make_event("damage", {{"unit", uid},
                              {"side", unit->side},
                              {"row", unit->row},
                              {"amount", amount},
                              {"hp", unit->hp},
                              {"why", context.why},
                              {"source_side", context.source_side},
                              {"hero_range", ""},
                              {"element", context.element},
                              {"relation", context.relation}}));
  // Runs after the damage event, so the blow is reported before its consequences. The unit pointer
  // is not used again afterwards.
  if (unit->hp <= 0) _defeat(uid, context);
  return amount;
}

void Battle::_heal(int uid, int amount, int /*healer_uid*/) {
  UnitRecord* unit = _unit(uid);
  if (!unit || amount <= 0) return;  // Stand-in: no overheal.
  const int before = unit->hp;
  // Healing stops at the maximum, and the event reports the real gain: 5 healed at 18 of 20 is
  // reported as 2.
  unit->hp = std::min(unit->max_hp, unit->hp + amount);
  _emit(make_event("heal", {{"unit", uid}, {"amount", unit->hp - before}, {"hp", unit->hp}, {"over", 0}}));
}

void Battle::_add_status(int uid, const std::string& name, int turns, int /*source_uid*/) {
  UnitRecord* unit = _unit(uid);
  if (!unit) return;  // Stand-in: no immunity, dose or ward.
  // A repeated status overwrites the remaining turns; it neither adds to them nor keeps the longer
  // of the two.
  unit->status[name] = turns;
  _emit(make_event("status", {{"unit", uid}, {"name", name}, {"turns", turns}}));
}

void Battle::_disarray(int /*uid*/) {}  // Stand-in.

void Battle::_clear_status(int uid, const std::string& name) {
  UnitRecord* unit = _unit(uid);
  if (!unit) return;
  unit->status.erase(name);
  // The dose goes with the status, so the same ailment starts afresh if it returns. Poison has a
  // separate counter, reset below.
  unit->dose.erase(name);
  if (name == "poisoned") unit->poison = 0;
}

void Battle::_cure(int /*uid*/, const std::string& /*element*/) {}  // Stand-in.

bool Battle::_save(int /*uid*/, const std::string& /*ability*/, int /*dc*/) { return false; }  // Stand-in.

void Battle::_use_held(int uid, const std::vector<std::string>& stats) {
  UnitRecord* unit = _unit(uid);
  if (!unit) return;
  std::vector<std::string> names;
  for (auto& b : unit->buffs) {
    // Buffs already running, or held for other stats, are left as they are.
    if (!b.held || !has_word(stats, b.stat)) continue;
    b.held = false;
    // Names are gathered without repeats, so a buff that covers two matching stats is announced
    // once.
    if (!has_word(names, b.name)) names.push_back(b.name);
  }
  for (const auto& name : names) {
    _emit(make_event("buff_used", {{"unit", uid}, {"name", name}, {"side", unit->side}}));
  }
}

int Battle::_plain_dose(const UnitRecord& unit, const std::string& ailment) const {
  const Json& table = Content::file("statuses");
  const double rate = json::num(json::obj(json::obj(table, "ailments"), ailment), "rate");
  // An ailment with no positive rate deals no dose, and this early return keeps the minimum of 1
  // below from applying to it.
  if (rate <= 0.0) return 0;
  const Json& power = json::obj(table, "power");
  const double strength = json::num(power, "base");
  // The dose shrinks as armour grows: rate 0.5, base 8 and reference 12 against armour 16 give 48
  // / 16 = 3. Treating armour below 1 as 1 avoids dividing by zero or flipping the sign.
  const double value = rate * strength * json::num(power, "defence_ref") / std::max(1, armor(unit));
  return std::max<int>(1, static_cast<int>(num::round_half_away(value)));
}
