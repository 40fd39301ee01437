// The effect interpreter: every list of effect operations (cards, skills, orders, ultimates,
// ambushes, treasure hooks, the ailments of a joint attack) runs here against one OpContext.
// A boosted operation runs as a merged copy; the data record is never changed. Units are
// looked up again by uid after every call that may move or fell them.
#include "core/battle/battle_effects.h"

#include <algorithm>

#include "core/battle/battle.h"
#include "core/battle/battle_combat.h"
#include "core/content/content.h"
#include "core/elements.h"
#include "platform/base/num.h"

namespace effects {

// The merge is shallow: a key in the boost replaces the operation's value whole or adds a new one,
// and keys it does not name stay. An operation with amount 1 and a boost of amount 2 and turns 3
// runs with amount 2 and turns 3.
Json boosted_op(const Json& op, bool boosted) {
  if (!boosted) return op;
  const Json* boost = json::find(op, "boost");
  // An operation without a usable boost runs as written even on a boosted card, so one list may
  // mix both sorts.
  if (!boost || !boost->is_object() || boost->empty()) return op;
  Json copy = op;
  for (const auto& [key, value] : boost->items()) copy[key] = value;
  return copy;
}

// A new side operation must be listed in SIDE_OPS. Otherwise it is sent to the unit path, where an
// unknown name changes nothing.
bool is_side_op(std::string_view name) {
  for (std::string_view side_op : SIDE_OPS) {
    if (side_op == name) return true;
  }
  return false;
}

}  // namespace effects

// Operations run in written order and share one context, so covers, dodges and a cancel left by an
// earlier one are seen by the later ones. _status_op comes back in here for its "else" list with
// that same context.
void Battle::_run_ops(const Json& ops, OpContext& context) {
  if (!ops.is_array()) return;
  for (const auto& written : ops) {
    // Checked before each operation, so once the battle is over the rest of the list is dropped.
    if (_over()) return;
    const Json op = effects::boosted_op(written, context.boosted);
    const std::string name = json::str(op, "op");
    if (effects::is_side_op(name)) {
      _side_op(op, context);
      continue;
    }
    // The receivers are fixed before the first of them is acted on. One that falls meanwhile is
    // skipped, and nobody who steps into its place is added.
    for (int uid : _op_units(op, context)) {
      if (find_unit(uid)) _run_unit_op(op, uid, context);
    }
  }
}

// Turns the "to" word into uids. A missing or unknown word means the chosen target, and an empty
// list makes the operation do nothing. A uid of 0 stands for no unit.
std::vector<int> Battle::_op_units(const Json& op, const OpContext& context) const {
  std::vector<int> out;
  const std::string to = json::str(op, "to", "target");
  const int own = context.side & 1;
  const int enemy = 1 - own;
  auto row_of = [&](int i, std::string_view row) {
    for (int col = 0; col < 3; ++col) {
      if (const UnitRecord* u = unit_at(i, row, col)) out.push_back(u->uid);
    }
  };
  const UnitRecord* target = context.target ? find_unit(context.target) : nullptr;
  if (to == "self") {
    if (context.owner && find_unit(context.owner)) out.push_back(context.owner);
  } else if (to == "trigger") {
    if (context.trigger && find_unit(context.trigger)) out.push_back(context.trigger);
  } else if (to == "row") {
    // The row comes from the context here, whereas "ally_row" reads it from the target's own
    // place. An unknown row name gives no units.
    if (row_index(context.row) >= 0) row_of(enemy, context.row);
  } else if (to == "ally_row") {
    if (target && target->side == own && row_index(target->row) >= 0) row_of(own, target->row);
  } else if (to == "allies") {
    for (auto row : ROWS) row_of(own, row);
  } else if (to == "field") {
    for (auto row : FIELD) row_of(enemy, row);
  } else if (to == "column") {
    // The target comes first, then the unit behind it on the same side. A target at front column 1
    // also brings in back column 1; a target in the back row is taken alone.
    if (target) {
      out.push_back(target->uid);
      if (target->row == "front") {
        if (const UnitRecord* behind = unit_at(target->side, "back", target->col)) out.push_back(behind->uid);
      }
    }
  } else if (target) {
    out.push_back(target->uid);
  }
  return out;
}

// Redirects an operation aimed at an enemy leader to its guard. The answer is kept per leader in
// the context, so all operations of one list meet the same guard and the redirect is announced
// once.
int Battle::_covered(int uid, OpContext& context) {
  const UnitRecord* unit = find_unit(uid);
  if (!unit || unit->kind != "leader" || unit->side == context.side) return uid;
  auto kept = context.covers.find(uid);
  if (kept == context.covers.end()) {
    const UnitRecord* guard = cover_for(*unit, context.owner ? find_unit(context.owner) : nullptr);
    // A 0 is stored when nobody covers, so the question is not asked again within this context.
    kept = context.covers.emplace(uid, guard ? guard->uid : 0).first;
    if (guard) _emit(make_event("guard_redirect", {{"from", uid}, {"to", guard->uid}, {"camp", true}}));
  }
  // If the chosen guard has since fallen, the leader is hit directly; no second guard is sought.
  if (kept->second != 0 && find_unit(kept->second)) return kept->second;
  return uid;
}

// Lengthens a timed status on an enemy by half the owner's control fate, rounded toward zero: 2
// turns with a fate of 3 become 3. Statuses on the own side, those listed in NEXT_ACTION and those
// with no turns keep their written length.
int Battle::_control_lift(const UnitRecord& unit, const std::string& status, int turns,
                          const OpContext& context) const {
  if (unit.side == context.side || turns <= 0) return turns;
  const bool timed = std::find(TIMED.begin(), TIMED.end(), status) != TIMED.end();
  const bool next_action = std::find(NEXT_ACTION.begin(), NEXT_ACTION.end(), status) != NEXT_ACTION.end();
  if (!timed || next_action) return turns;
  const UnitRecord* owner = context.owner ? find_unit(context.owner) : nullptr;
  return turns + role_fate(owner, "control") / 2;
}

bool Battle::_status_landed(int uid, const std::string& name, int turns, int source_uid) {
  // A status lands when its event comes out; immunity says nothing and a ward says "ward".
  const size_t before = events_.size();
  _add_status(uid, name, turns, source_uid);
  // Only events added by the call above are scanned, so an older status event for the same unit
  // and name cannot count as a landing.
  for (size_t k = before; k < events_.size(); ++k) {
    const BattleEvent& e = events_[k];
    if (json::str(e, "e") == "status" && json::integer(e, "unit") == uid && json::str(e, "name") == name) return true;
  }
  return false;
}

// Every unit operation passes through _covered first, so side, dodge and effect are all judged on
// the unit that really receives it.
void Battle::_run_unit_op(const Json& op, int aimed_uid, OpContext& context) {
  const int uid = _covered(aimed_uid, context);
  const UnitRecord* found = find_unit(uid);
  if (!found) return;
  const std::string name = json::str(op, "op");
  const bool hostile = found->side != context.side;
  const bool dodged = hostile && std::find(context.dodged.begin(), context.dodged.end(), uid) != context.dodged.end();
  const UnitRecord* owner = context.owner ? find_unit(context.owner) : nullptr;
  // The uid is copied now because the owner pointer may not outlive the calls below.
  const int owner_uid = owner ? owner->uid : 0;

  if (name == "damage") {
    _damage_op(op, uid, context);
  } else if (name == "heal") {
    const std::string element = json::str(op, "element");
    const int rolled = dice_.roll(DiceSpec::from_json(json::arr(op, "dice")));
    const int amount = heal_amount(owner, rolled) + (owner ? _post_mod(owner, "heal") : 0);
    _heal(uid, amount, owner_uid);
    // The star is lit for the acting side whoever is healed, while the cure that goes with the
    // element is kept for its own units.
    _light(context.side, element);
    if (!hostile && !element.empty()) _cure(uid, element);
  } else if (name == "cure") {
    const std::string element = json::str(op, "element");
    _light(context.side, element);
    if (!hostile && !element.empty()) _cure(uid, element);
  } else if (name == "momentum") {
    UnitRecord* unit = _unit(uid);
    // Only units of the acting side that have an ultimate can gain momentum.
    if (hostile || !unit->ultimate) return;
    const int full = Content::elements().momentum_full;
    const int before = unit->momentum;
    // The event reports the real gain, not the written amount: with a full value of 5, going from
    // 4 by 2 stops at 5 and reports 1. A unit already full emits nothing.
    unit->momentum = std::min(full, unit->momentum + combat::data_int(op, "amount"));
    if (unit->momentum != before) {
      _emit(make_event("momentum",
                       {{"unit", uid}, {"value", unit->momentum}, {"full", full}, {"gain", unit->momentum - before}}));
    }
  } else if (name == "refresh") {
    UnitRecord* unit = _unit(uid);
    unit->acted = false;
    unit->fresh = false;
    _emit(make_event("refresh", {{"unit", uid}}));
  } else if (name == "mark") {
    // A dodged mark also lights no star, since the return comes before _light.
    if (dodged) return;
    const std::string mark = json::str(op, "name");
    _add_status(uid, mark, Content::elements().mark_turns, 0);
    _light(context.side, Content::elements().marks.get(mark).kind);
  } else if (name == "posture") {
    UnitRecord* unit = _unit(uid);
    // A broken unit is left alone: this operation does not end the break early.
    if (unit->broken > 0) return;
    unit->posture = unit->max_posture;
    _emit(make_event("recover", {{"unit", uid}, {"posture", unit->posture}}));
  } else if (name == "cleanse") {
    for (const auto& status : json::arr(op, "names")) {
      const std::string status_name = json::as_str(status);
      const UnitRecord* unit = find_unit(uid);
      // Statuses the unit does not carry are passed over, so each status_end event matches one
      // that was really cleared.
      if (!unit || !unit->has_status(status_name)) continue;
      _clear_status(uid, status_name);
      _emit(make_event("status_end", {{"unit", uid}, {"name", status_name}, {"cured", true}}));
    }
  } else if (name == "status") {
    _status_op(op, uid, context);
  } else if (name == "push") {
    const std::string save = json::str(op, "save");
    // Without a "save" key the push cannot be resisted; with one, a successful save stops it.
    if (!save.empty() && _save(uid, save, _difficulty(context.side, owner))) return;
    _to_back_row(uid);
  } else if (name == "guard") {
    if (!owner) return;
    _unit(uid)->guarded_by = GuardLink{owner_uid, context.side};
    _emit(make_event("guard", {{"unit", owner_uid}, {"target", uid}}));
  } else if (name == "buff") {
    const std::string stat = json::str(op, "stat");
    const int amount = combat::data_int(op, "amount");
    int lift = amount;
    // Only a positive buff on the own side is raised by control fate: amount 2 with a fate of 4
    // becomes 4. Penalties and anything put on an enemy keep the written amount.
    if (!hostile && amount > 0) lift += role_fate(owner, "control") / 2;
    Buff buff{stat, lift, context.side, false, ""};
    const bool held = json::str(op, "until") == "used";
    if (held) {
      buff.held = true;
      buff.name = context.name;
      // A held buff replaces an earlier one with the same name and stat, so playing its source
      // again does not stack it. Different stats from one source stay side by side, and nameless
      // buffs are simply added.
      if (!buff.name.empty()) {
        auto& buffs = _unit(uid)->buffs;
        buffs.erase(std::remove_if(buffs.begin(), buffs.end(),
                                   [&](const Buff& b) { return b.name == buff.name && b.stat == stat; }),
                    buffs.end());
      }
    }
    _unit(uid)->buffs.push_back(buff);
    _emit(make_event("buff", {{"unit", uid}, {"stat", stat}, {"amount", amount}, {"held", held}, {"name", buff.name}}));
  }
}

// The dodge is checked first, then the save, and only then is the status tried. A unit of the
// acting side never rolls a save here.
void Battle::_status_op(const Json& op, int uid, OpContext& context) {
  const UnitRecord* unit = find_unit(uid);
  if (!unit) return;
  const bool hostile = unit->side != context.side;
  if (hostile && std::find(context.dodged.begin(), context.dodged.end(), uid) != context.dodged.end()) return;
  const UnitRecord* owner = context.owner ? find_unit(context.owner) : nullptr;
  const std::string save = json::str(op, "save");
  if (!save.empty() && hostile && _save(uid, save, _difficulty(context.side, owner))) {
    // The "else" operations run only when the save succeeds, and they replace the status rather
    // than join it.
    if (const Json* otherwise = json::find(op, "else"); otherwise && otherwise->is_array()) {
      _run_ops(*otherwise, context);
    }
    return;
  }
  unit = find_unit(uid);
  if (!unit) return;
  const std::string name = json::str(op, "name");
  const int turns = _control_lift(*unit, name, combat::data_int(op, "turns"), context);
  const bool landed = _status_landed(uid, name, turns, owner ? owner->uid : 0);
  // The cancel needs a status that really landed; after a save, immunity or a ward the flag stays
  // as it was. _spring_ambush hands it on to its caller.
  if (landed && json::boolean(op, "cancel_on_fail")) context.cancel = true;
}

// Mode "attack" becomes a full strike by the owner. The other modes deal rolled damage in a fixed
// order: save, elemental scaling, mark combination, broken state. The rounding at each step makes
// that order part of the result.
void Battle::_damage_op(const Json& op, int uid, OpContext& context) {
  const UnitRecord* owner = context.owner ? find_unit(context.owner) : nullptr;
  const std::string written = json::str(op, "element");
  // The written element wins, then the owner's, and "metal" serves an operation that has neither.
  const std::string element = !written.empty() ? written : owner ? owner->element : "metal";
  const DiceSpec dice = DiceSpec::from_json(json::arr(op, "dice"));
  const std::string mode = json::str(op, "mode", "flat");

  if (mode == "attack") {
    if (!owner) return;
    _card_strike(op, uid, context);
    return;
  }

  _light(context.side, element);
  int amount = dice_.roll(dice);
  bool held = false;
  if (mode == "save") {
    held = _save(uid, json::str(op, "ability"), _difficulty(context.side, owner));
    // Integer halving rounds down, so 7 becomes 3. The held flag also keeps fail_status away
    // further down.
    if (held) amount /= 2;
  }
  const UnitRecord* unit = find_unit(uid);
  if (!unit) return;
  const int rel = relation(unit, element);
  const Json* posture = json::find(op, "posture");
  // A written posture of 0 counts and means no base loss; only a missing or non-numeric value
  // falls back to the common card value.
  const int base = posture && json::is_number(*posture) ? static_cast<int>(json::as_int(*posture))
                                                        : Content::elements().posture_card;
  int loss = _posture_taken(*unit, base, rel);
  // The combination learns whether the hit costs posture before any mark bonus is added to the
  // loss.
  const std::string combo = _combo(uid, element, loss > 0);
  amount = Elements::scaled_damage(amount, rel);
  if (!combo.empty()) {
    const MarkDef& mark = Content::elements().marks.get(combo);
    // The mark multiplies damage already scaled by element and rounds down: 7 with a factor of 1.5
    // gives 10.
    if (mark.damage) amount = static_cast<int>(num::floor_real(amount * *mark.damage));
    if (mark.posture) loss += *mark.posture;
  }
  unit = find_unit(uid);
  if (!unit) return;
  if (unit->broken > 0) amount = Elements::broken_damage(amount);

  DamageContext hit;
  hit.why = "card";
  hit.element = element;
  hit.source_side = context.side;
  hit.source_uid = owner ? owner->uid : 0;
  hit.relation = rel;
  hit.hit_targets = &context.hit_targets;
  // From here on the calls take the uid, because this damage may fell the unit and leave the
  // pointer stale.
  _damage(uid, amount, hit);
  _gain(uid, "hurt");
  _hit_posture(uid, loss, hit.source_uid);
  if (!combo.empty()) _linked(uid, combo, hit.source_uid);

  const Json* fail = json::find(op, "fail_status");
  // In a mode without a save the held flag stays false, so the status follows the damage directly.
  // The lookup also covers a unit felled by the hit, which the next lines would otherwise
  // dereference.
  if (fail && fail->is_object() && !held && find_unit(uid)) {
    const std::string name = json::str(*fail, "name");
    const int turns = _control_lift(*find_unit(uid), name, combat::data_int(*fail, "turns"), context);
    _add_status(uid, name, turns, hit.source_uid);
  }
}

void Battle::_card_strike(const Json& op, int uid, OpContext& context) {
  const UnitRecord* owner = find_unit(context.owner);
  if (!owner) return;
  DiceSpec dice = DiceSpec::from_json(json::arr(op, "dice"));
  // The owner's own dice bonus and wrath stay out: a card strikes with its own dice.
  dice.bonus += _stat(*owner, "dmg");
  const Json* posture = json::find(op, "posture");
  // Here -1 tells _strike that no posture was written, which keeps it apart from a written 0.
  const int base = posture && json::is_number(*posture) ? static_cast<int>(json::as_int(*posture)) : -1;
  const std::string tier =
      _strike(owner->uid, uid, dice, "card", json::str(op, "element"), base, 1.0, UniteBlow{}, &context.hit_targets);
  // Remembered for the rest of the list, so later marks and statuses aimed at this unit miss as
  // well.
  if (tier == "dodge") context.dodged.push_back(uid);
}

void Battle::_side_op(const Json& op, OpContext& context) {
  const std::string name = json::str(op, "op");
  const int own = context.side & 1;
  const int enemy = 1 - own;
  SideRecord& mine = state_.sides[static_cast<size_t>(own)];
  SideRecord& theirs = state_.sides[static_cast<size_t>(enemy)];

  if (name == "light") {
    // Needs a leader with a seven-star rule, as _light would refuse the star otherwise.
    if (json::str(op, "pick") != "random_dark" || seven_rule(own).empty()) return;
    std::vector<std::string> dark;
    for (const auto& kind : Content::elements().order) {
      if (!mine.kinds.count(kind)) dark.push_back(kind);
    }
    // The count is capped by the dark kinds left: asking for 5 with 2 dark lights 2. This also
    // keeps the dice range below from being asked about an empty list.
    const int64_t count = std::min<int64_t>(json::integer(op, "count", 1), static_cast<int64_t>(dark.size()));
    for (int64_t k = 0; k < count; ++k) {
      const auto at = static_cast<size_t>(dice_.range(0, static_cast<int64_t>(dark.size()) - 1));
      const std::string kind = dark[at];
      // Removing the drawn kind means no star is picked twice.
      dark.erase(dark.begin() + static_cast<std::ptrdiff_t>(at));
      _light(own, kind);
    }
  } else if (name == "draw") {
    _draw(own, combat::data_int(op, "n"));
  } else if (name == "stall") {
    theirs.stalled = true;
    _emit(make_event("stall", {{"side", enemy}}));
  } else if (name == "pilfer") {
    // With nothing to take, the acting side draws one card instead.
    if (theirs.hand.empty()) {
      _emit(make_event("pilfer", {{"side", enemy}, {"card", ""}}));
      _draw(own, 1);
      return;
    }
    size_t best = 0;
    for (size_t k = 1; k < theirs.hand.size(); ++k) {
      // The strict comparison leaves ties with the earliest card: costs 2, 4, 4 pick the second.
      if (Content::cards().get(theirs.hand[k].id).cost > Content::cards().get(theirs.hand[best].id).cost) best = k;
    }
    CardInstance taken = theirs.hand[best];
    theirs.hand.erase(theirs.hand.begin() + static_cast<std::ptrdiff_t>(best));
    _emit(make_event("pilfer", {{"side", enemy}, {"card", taken.id}}));
    // The card goes to its owner's discard, not to the acting side's hand. The move comes last
    // because the event still reads its id.
    theirs.discard.push_back(std::move(taken));
  } else if (name == "command") {
    const int amount = combat::data_int(op, "amount");
    // The sum is widened to 64 bits so that it is bounded before it could overflow an int.
    mine.command = data_bounded(int64_t{mine.command} + amount);
    _emit(make_event("command_gain", {{"side", own}, {"amount", amount}}));
  } else if (name == "discount") {
    mine.discount = data_bounded(int64_t{mine.discount} + combat::data_int(op, "amount"));
  } else if (name == "mend") {
    const std::vector<std::string> can = mendable(own);
    // Besides enforcing the rules, this check guarantees that the hero is in the wounded list, so
    // the erase below gets a valid position.
    if (std::find(can.begin(), can.end(), context.hero) == can.end()) return;
    mine.wounded.erase(std::find(mine.wounded.begin(), mine.wounded.end(), context.hero));
    // Once listed here, a hero is not offered by mendable again, even if wounded anew.
    mine.mended.push_back(context.hero);
    mine.reserve.push_back(context.hero);
    mine.mend_used = true;
    _emit(make_event("mended", {{"side", own}, {"hero", context.hero}}));
  } else if (name == "all_out") {
    // Only a seated leader is made ready; one already out is never called back.
    if (mine.all_out.empty()) {
      mine.all_out = "ready";
      const UnitRecord* leader = leader_unit(own);
      _emit(make_event("all_out", {{"step", "ready"}, {"side", own}, {"unit", leader ? leader->uid : 0}}));
    }
    const int change = combat::data_int(op, "morale");
    // Morale and healing below apply even when the leader was already out. The event carries the
    // written change beside the clamped value, and is left out when the clamp allows no movement.
    const int morale_now = static_cast<int>(num::clamp(int64_t{mine.morale} + change, -MAX_MORALE, MAX_MORALE));
    if (change != 0 && morale_now != mine.morale) {
      mine.morale = morale_now;
      _emit(make_event("morale", {{"side", own}, {"change", change}, {"value", morale_now}}));
    }
    const int heal = combat::data_int(op, "heal");
    if (heal > 0) {
      // Uids are gathered first so that healing does not run while the unit list is being walked.
      std::vector<int> heroes;
      for (const UnitRecord* u : units(own)) {
        if (u->kind == "hero" && u->hp < u->max_hp) heroes.push_back(u->uid);
      }
      for (int uid : heroes) {
        const UnitRecord* u = find_unit(uid);
        // Healing is cut to what is missing: 5 on a hero at 7 of 10 restores 3.
        if (u) _heal(uid, std::min(heal, u->max_hp - u->hp), 0);
      }
    }
  } else if (name == "reveal_ambush") {
    if (theirs.ambush.empty()) return;
    // Only the first card in the list is exposed, and it is discarded without its operations
    // running.
    CardInstance card = theirs.ambush.front();
    theirs.ambush.erase(theirs.ambush.begin());
    _emit(make_event("ambush_revealed", {{"side", enemy}, {"card", card.id}}));
    theirs.discard.push_back(std::move(card));
  }
}
