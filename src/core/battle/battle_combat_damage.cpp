// Damage, healing, statuses and saves: the one pipeline every loss of hit points passes
// through, heals, the laying and clearing of statuses, disarray, cures, save difficulty and
// saving throws, and held buffs. Anything here may defeat a unit, and a defeat may run
// effects that deal more damage, so units are looked up again by uid after every such call.
#include <algorithm>

#include "core/ailments.h"
#include "core/battle/battle.h"
#include "core/battle/battle_combat.h"
#include "core/content/content.h"
#include "core/elements.h"
#include "platform/base/num.h"

using combat::contains;

// `hit_targets` remembers who has already received the bonus, so several hits that share one set
// add it once per unit.
int Battle::_relic_hit_bonus(int index, const UnitRecord& unit, const UnitRecord* attacker,
                             std::set<int>& hit_targets) const {
  if (hit_targets.count(unit.uid) || side(index).relic.empty()) return 0;
  int64_t total = 0;
  for (const auto& aura : json::arr(relic_rules(index), "aura")) {
    if (json::str(aura, "stat") != "dmg") continue;
    // An aura bound to a column needs an attacker standing there, so damage without an attacker
    // never earns it.
    if (aura.contains("col") && (!attacker || json::integer(aura, "col", -1) != attacker->col)) continue;
    if (aura.contains("vs")) {
      bool listed = false;
      for (const auto& kind : json::arr(aura, "vs")) listed = listed || json::as_str(kind) == unit.kind;
      if (!listed) continue;
    }
    total += combat::data_int(aura, "amount");
  }
  // Entered only when a bonus was really given, so a later hit that does match an aura can still
  // earn it.
  if (total != 0) hit_targets.insert(unit.uid);
  return data_bounded(total);
}

// The order of the steps matters: immunity and shield, relic bonus, camp ward, sharing with
// guards, rescue, last stands, and only then the loss. Returns the amount taken by this unit, or
// by its rescuer, without what the guards took; 0 means the hit was absorbed or the unit was gone.
int Battle::_damage(int uid, int amount, const DamageContext& context) {
  if (!combat::on_square(*this, uid)) return 0;
  UnitRecord* unit = _unit(uid);
  if (unit->has_status("untouchable")) {
    _emit(make_event("immune", {{"unit", uid}}));
    return 0;
  }
  // One shield stops one hit of whatever size. As this comes before the sharing, the guards of a
  // shielded unit are spared too, and a guard's own shield can swallow its part.
  if (unit->has_status("shielded")) {
    unit->status.erase("shielded");
    _emit(make_event("shield", {{"unit", uid}}));
    return 0;
  }
  const int index = unit->side;
  const bool hostile = context.source_side == combat::foe(index);
  const UnitRecord* source = context.source_uid ? find_unit(context.source_uid) : context.stand_in;
  const std::string hero_range = source && source->kind == "hero" ? weapon_range_kind(*source) : "";
  DamageContext carried = context;
  if (amount > 0 && hostile && !context.tick && !context.duel && !context.aura_counted) {
    std::set<int> fresh;
    amount += _relic_hit_bonus(context.source_side, *unit, source, context.hit_targets ? *context.hit_targets : fresh);
  }
  // Parts handed to guards or a rescuer come back through this method, and without this mark the
  // relic bonus would be added to them again.
  carried.aura_counted = true;

  // The ward weakens only direct enemy hits; ticking damage and duels reach the camp at full
  // strength.
  if (unit->row == "camp" && hostile && !context.tick && !context.duel) {
    const int after = warded(*unit, amount);
    if (after < amount) {
      _emit(make_event("camp_ward", {{"unit", uid},
                                     {"side", index},
                                     {"from", amount},
                                     {"to", after},
                                     {"share", camp_ward(index)},
                                     {"middles", middles_held(index)}}));
      amount = after;
    }
  }

  if (!context.shared) {
    std::vector<const UnitRecord*> guards = formation_guards(*unit);
    if (!guards.empty() && amount >= 2) {
      // Half the hit, rounded down, goes to the guards. A hit of 7 with two guards leaves 4 here
      // and hands out 3 as parts of 2 and 1. A hit of 1 is not split.
      const int share = amount / 2;
      amount -= share;
      // Guards with the most hit points come first, because the leftover points of an uneven split
      // go to the front of the list.
      std::stable_sort(guards.begin(), guards.end(),
                       [](const UnitRecord* a, const UnitRecord* b) { return a->hp > b->hp; });
      const int n = static_cast<int>(guards.size());
      // Uids are noted down because damaging one guard may set off effects that remove others,
      // which would leave the pointers stale.
      std::vector<int> uids;
      std::vector<int> parts;
      for (int k = 0; k < n; ++k) {
        uids.push_back(guards[static_cast<size_t>(k)]->uid);
        parts.push_back(share / n + (k < share % n ? 1 : 0));
      }
      _emit(make_event("share", {{"unit", uid}, {"guards", uids}, {"parts", parts}}));
      DamageContext shared = carried;
      // Stops a guard from passing its part on to guards of its own, which could otherwise go
      // round in circles.
      shared.shared = true;
      for (int k = 0; k < n; ++k)
        if (parts[static_cast<size_t>(k)] > 0)
          _damage(uids[static_cast<size_t>(k)], parts[static_cast<size_t>(k)], shared);
      // The guards' losses may have removed this unit or ended the battle. If not, it is fetched
      // afresh, since the old pointer can no longer be relied on.
      if (!combat::on_square(*this, uid) || _over()) return 0;
      unit = _unit(uid);
    }
  }

  // A blow that would fell a hero can be taken over by a bonded hero of the same side who is able
  // to cover and has not rescued before. A disarrayed hero gets no such help.
  if (unit->kind == "hero" && amount >= unit->hp && !context.duel && !context.no_rescue &&
      !unit->has_status("disarrayed")) {
    for (const UnitRecord* friend_unit : units(index)) {
      if (friend_unit->kind != "hero" || friend_unit->uid == uid || !contains(unit->bonds, friend_unit->id) ||
          friend_unit->rescued || !can_cover(friend_unit))
        continue;
      const int rescuer = friend_unit->uid;
      // Marked before the damage is dealt, so nothing set off by that damage can call on the same
      // rescuer again.
      _unit(rescuer)->rescued = true;
      _emit(make_event("rescue", {{"unit", rescuer}, {"saved", uid}}));
      DamageContext taken = carried;
      // The rescuer takes all that remains of the hit and cannot be rescued in turn, so the blow
      // does not travel along a chain of bonds.
      taken.no_rescue = true;
      return _damage(rescuer, amount, taken);
    }
  }

  // While this status lasts the unit loses nothing at all, not even from small hits.
  if (unit->has_status("last_stand")) {
    _emit(make_event("stood_fast", {{"unit", uid}}));
    return 0;
  }
  bool stood = false;
  if (amount >= unit->hp && !context.duel && last_stand_ready(*unit)) {
    // Leaves exactly 1 hit point. The status is set only after the damage event below, so this hit
    // is still reported.
    amount = unit->hp - 1;
    state_.sides[0].stood.push_back(unit->id);
    stood = true;
  } else if (amount >= unit->hp && !side(index).relic.empty() && !side(index).relic.used) {
    const Json& rules = relic_rules(index);
    const Json* ward = json::find(rules, "ward");
    if (ward && ward->is_object() && !ward->empty() && unit->kind == json::str(*ward, "who", "hero")) {
      // The relic leaves the unit at the ward's hit points, at least 1, but never heals it. With 9
      // hit points and a ward of 3 the loss is 6; with 2 hit points it is 0. It works once per
      // relic.
      amount = std::max(0, unit->hp - std::max(1, combat::data_int(*ward, "hp")));
      state_.sides[static_cast<size_t>(index)].relic.used = true;
      _emit(make_event("relic_ward", {{"side", index}, {"unit", uid}, {"card", side(index).relic.id}}));
    }
  }

  unit->hp -= amount;
  _emit(make_event("damage", {{"unit", uid},
                              {"side", index},
                              {"row", unit->row},
                              {"amount", amount},
                              {"hp", unit->hp},
                              {"why", context.why},
                              {"source_side", context.source_side},
                              {"hero_range", hero_range},
                              {"element", context.element},
                              {"relation", context.relation}}));
  if (stood) {
    unit->status["last_stand"] = 1;
    _emit(make_event("last_stand", {{"unit", uid}, {"id", unit->id}}));
  }
  // Any hit that gets this far wakes the sleeper, even one reduced to 0.
  if (unit->has_status("asleep")) {
    unit->status.erase("asleep");
    _emit(make_event("status_end", {{"unit", uid}, {"name", "asleep"}}));
  }
  // Comes last because a defeat may run further effects; `unit` must not be used after it.
  if (unit->hp <= 0) _defeat(uid, context);
  return amount;
}

// A healer grown beyond the base heals in proportion: 30 maximum hit points on a base of 20 give
// 1.5. Anyone else, or a missing base, gives 1.
double Battle::heal_scale(const UnitRecord* owner) const {
  if (!owner || owner->role != "healer" || !owner->heal_base || *owner->heal_base <= 0) return 1.0;
  return static_cast<double>(owner->max_hp) / *owner->heal_base;
}

int Battle::heal_amount(const UnitRecord* owner, int rolled) const {
  const double factor = heal_scale(owner);
  // An unscaled heal is returned as rolled, so a roll of 0 stays 0. A scaled one is rounded and is
  // at least 1: a roll of 5 at 1.5 gives 8.
  if (std::abs(factor - 1.0) < num::EPSILON) return rolled;
  return data_bounded(std::max<int64_t>(1, num::round_half_away(rolled * factor)));
}

void Battle::_heal(int uid, int amount, int healer_uid) {
  UnitRecord* unit = _unit(uid);
  if (!unit) return;
  int64_t ceiling = unit->max_hp;  // sums of hit points in int64, so that no heal overflows
  Json event = {{"unit", uid}};
  const int luck = role_fate(healer_uid ? find_unit(healer_uid) : nullptr, "healer");
  // The die is cast only when the heal would spill over the maximum and the healer has luck, so
  // other heals use up no random number.
  if (int64_t{unit->hp} + amount > ceiling && luck > 0) {
    const D20Roll roll = dice_.d20();
    // A luck of 3 needs a roll of 6 or less, and success raises the ceiling by the overheal room.
    const int64_t need = 2 * int64_t{luck};
    event["roll"] = roll.to_json();
    event["need"] = need;
    if (roll.value <= need) ceiling += overheal_room(*unit);
  }
  const int before = unit->hp;
  // Never lowers hit points. A unit already at 24 of 20 keeps its 24 when healed without a raised
  // ceiling, and the event reports an amount of 0.
  unit->hp = static_cast<int>(std::max<int64_t>(before, std::min(ceiling, int64_t{before} + amount)));
  event["amount"] = unit->hp - before;
  event["hp"] = unit->hp;
  event["over"] = std::max(0, unit->hp - unit->max_hp);
  _emit(make_event("heal", std::move(event)));
}

void Battle::_add_status(int uid, const std::string& name, int turns, int source_uid) {
  UnitRecord* unit = _unit(uid);
  if (!unit || _equipment_has(*unit, "immune", name)) return;
  const bool ailment = Ailments::is_ailment(name);
  int value = turns;
  // Only counted ailments are capped; a lasting -1 passes unchanged. The extra turn added further
  // down comes after this cap and may exceed it by one.
  if (ailment && value > 0) value = std::min(value, Ailments::max_turns());
  const UnitRecord* source = source_uid ? find_unit(source_uid) : nullptr;
  // A warded unit does not freeze but takes a blow to its posture instead. The ward is not removed
  // here.
  if (name == "frozen" && unit->has_status("ward")) {
    _emit(make_event("ward", {{"unit", uid}}));
    _hit_posture(uid, Content::statuses().ward_posture, source_uid);
    return;
  }
  // Laid in the holder's own turn, a count would lose one at that very turn's end. A lasting
  // status (-1) has no count to lose.
  if (unit->side == state_.active && value > 0) {
    if (combat::contains(NEXT_ACTION, name)) {
      // A status tied to the next action needs the extra turn only if the unit has already acted
      // or is still fresh; otherwise that action can still come this turn.
      if (unit->acted || unit->fresh) ++value;
    } else if (combat::contains(TIMED, name) && combat::contains(DISABLING, name)) {
      ++value;
    }
  }
  // Repeated laying never shortens a status: 3 turns held and 1 laid stay 3, and a lasting -1
  // replaces any count and is not replaced by one.
  auto held = unit->status.find(name);
  if (held == unit->status.end())
    unit->status[name] = value;
  else if (held->second != -1)
    held->second = value == -1 ? -1 : std::max(held->second, value);
  // Each laying of poison adds a layer up to the stack limit, while the dose below is not added up
  // but keeps its strongest value.
  if (name == "poisoned") unit->poison = std::min(Ailments::spec("poisoned").stacks, unit->poison + 1);
  const int dose = Ailments::dose(name, status_power(source), armor(*unit));
  if (dose > 0) unit->dose[name] = std::max(dose, unit->dose.count(name) ? unit->dose[name] : 0);
  const auto stored = unit->dose.find(name);
  _emit(make_event("status",
                   {{"unit", uid},
                    {"name", name},
                    {"turns", value},
                    {"dose", stored != unit->dose.end() ? stored->second : 0},
                    {"applied_dose", dose},
                    {"layers", name == "poisoned" ? unit->poison : 1},
                    {"hero_range", dose > 0 && source && source->kind == "hero" ? weapon_range_kind(*source) : ""}}));
  if (name == "disarrayed") _disarray(uid);
}

// Pushes the unit to the first free square, trying the other row of its column and then the
// columns to the left and right. With none free it stays put, and a unit in the camp is never
// pushed.
void Battle::_disarray(int uid) {
  const UnitRecord* unit = find_unit(uid);
  if (!unit) return;
  if (unit->row != "camp") {
    const bool back_only = contains(Content::formation().back_only, unit->branch);
    const std::string other = unit->row == "front" ? "back" : "front";
    const std::pair<std::string, int> tries[] = {
        {other, unit->col}, {unit->row, unit->col - 1}, {unit->row, unit->col + 1}};
    for (const auto& [row, col] : tries) {
      if (col < 0 || col > 2 || side(unit->side).at(row, col) != 0) continue;
      // Branches bound to the back row are not driven to the front, even when that square is free.
      if (row == "front" && back_only) continue;
      _relocate(uid, row, col);
      break;
    }
  }
  // Guarding ends both ways: the unit loses its own guard, and everyone it was guarding loses it.
  // This happens even if it could not be moved.
  if (UnitRecord* pushed = _unit(uid)) pushed->guarded_by.reset();
  for (auto& [other_uid, other] : state_.units)
    if (other.guarded_by && other.guarded_by->uid == uid) other.guarded_by.reset();
}

// The dose and the poison layers go too, or the next laying would build on the old ones. No event
// is sent, so callers announce the change themselves.
void Battle::_clear_status(int uid, const std::string& name) {
  UnitRecord* unit = _unit(uid);
  if (!unit) return;
  unit->status.erase(name);
  unit->dose.erase(name);
  if (name == "poisoned") unit->poison = 0;
}

bool Battle::_warded_kind(const UnitRecord& unit) const {
  return Content::statuses().ward_who != "hero" || unit.kind == "hero";
}

void Battle::_cure(int uid, const std::string& element) {
  const UnitRecord* unit = find_unit(uid);
  const std::string ailment = Ailments::cured_by(element);
  if (!unit || ailment.empty() || !unit->has_status(ailment)) return;
  _clear_status(uid, ailment);
  _emit(make_event("status_end", {{"unit", uid}, {"name", ailment}, {"cured", true}, {"by", element}}));
}

int Battle::_difficulty(int i, const UnitRecord* owner) const {
  // -5 stands for nobody found. An empty party, or one where no hero does better, falls back to
  // the leader.
  int best = -5;
  if (owner) {
    best = Content::modifier(owner->abilities.get("int"));
  } else {
    for (const auto& id : side(i).party)
      best = std::max(best, Content::modifier(Content::heroes().get(id).abilities.score("int")));
    if (best == -5) best = Content::modifier(side(i).leader.abilities.get("int"));
  }
  const int control = role_fate(owner, "control");
  // Half the control value is added, rounded up, so 3 adds 2.
  return 8 + best + PROFICIENCY + _post_mod(owner, "dc") + static_cast<int>(num::ceil_real(control / 2.0));
}

// A missing unit fails without a roll. A total equal to the difficulty passes.
bool Battle::_save(int uid, const std::string& ability, int dc) {
  const UnitRecord* unit = find_unit(uid);
  if (!unit) return false;
  const D20Roll roll = dice_.d20(unit->has_status("drunk") ? -1 : 0);
  _rolled(unit->side, roll);
  const int total =
      roll.value + Content::modifier(unit->abilities.get(ability)) + (contains(unit->saves, ability) ? PROFICIENCY : 0);
  const bool passed = total >= dc;
  _emit(make_event("save", {{"unit", uid},
                            {"ability", ability},
                            {"roll", roll.to_json()},
                            {"total", total},
                            {"dc", dc},
                            {"passed", passed}}));
  return passed;
}

// Sums by buff name and stat, so two held buffs of one name giving 1 and 2 to the same stat show
// as 3.
std::map<std::string, std::map<std::string, int>> Battle::held(const UnitRecord& unit) const {
  std::map<std::string, std::map<std::string, int>> out;
  for (const auto& buff : unit.buffs)
    if (buff.held) out[buff.name][buff.stat] += buff.amount;
  return out;
}

// The counterpart of held: buffs already in force. Those without a name are left out, as they have
// nothing to be listed under.
std::map<std::string, std::map<std::string, int>> Battle::running(const UnitRecord& unit) const {
  std::map<std::string, std::map<std::string, int>> out;
  for (const auto& buff : unit.buffs)
    if (!buff.held && !buff.name.empty()) out[buff.name][buff.stat] += buff.amount;
  return out;
}

// Releasing a buff only clears its held mark, which moves it from held to running. A name gets one
// event even when several of its stats are released together.
void Battle::_use_held(int uid, const std::vector<std::string>& stats) {
  UnitRecord* unit = _unit(uid);
  if (!unit) return;
  std::vector<std::string> released;
  for (auto& buff : unit->buffs) {
    if (!buff.held || !contains(stats, buff.stat)) continue;
    buff.held = false;
    if (!contains(released, buff.name)) released.push_back(buff.name);
  }
  for (const auto& name : released)
    _emit(make_event("buff_used", {{"unit", uid}, {"name", name}, {"side", unit->side}}));
}

// Uses a fixed power of -1.0 in place of a source's status power, so only the ailment and the
// holder's armor change the result.
int Battle::_plain_dose(const UnitRecord& unit, const std::string& ailment) const {
  return Ailments::dose(ailment, -1.0, armor(unit));
}
