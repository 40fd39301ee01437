// Cards that act out of turn: ambushes set face down that spring on the enemy's deployment
// or attack, scouts that find them, and a side's treasure with its auras, its start and
// turn-start effects and its kill hook. The ward itself is spent by the damage pipeline.
#include <algorithm>

#include "core/battle/battle.h"
#include "core/battle/battle_combat.h"
#include "core/content/content.h"
#include "platform/base/num.h"

namespace {

bool kind_listed(const Json& kinds, std::string_view kind) {
  for (const auto& k : kinds) {
    if (json::as_str(k) == kind) return true;
  }
  return false;
}

}  // namespace

// Springs at most one ambush per call, the first in the list with this trigger. The result says
// whether its operations cancelled the act that set it off, not whether a card sprang.
bool Battle::_spring_ambush(int owner_side, const std::string& trigger, int uid) {
  SideRecord& s = state_.sides[static_cast<size_t>(owner_side & 1)];
  auto it = std::find_if(s.ambush.begin(), s.ambush.end(),
                         [&](const CardInstance& c) { return Content::cards().get(c.id).trigger == trigger; });
  if (it == s.ambush.end()) return false;
  // Copied before the erase, which invalidates the iterator. The card is already in the discard
  // when its operations run, so they cannot find it still lying in ambush.
  CardInstance card = *it;
  s.ambush.erase(it);
  s.discard.push_back(card);

  const CardDef& def = Content::cards().get(card.id);
  const CardSignature sig = signature(owner_side, def.raw, nullptr);
  _emit(make_event("ambush", {{"side", owner_side}, {"card", card.id}, {"unit", uid}, {"boosted", sig.boosted}}));
  OpContext context;
  context.side = owner_side & 1;
  context.owner = sig.owner;
  // The unit that set off the ambush is reached by operations written to "trigger"; no chosen
  // target is set.
  context.trigger = uid;
  context.boosted = sig.boosted;
  context.name = def.name;
  _run_ops(def.ops, context);
  // These extra operations follow in the same context, so dodges and covers from the first list
  // still hold.
  if (sig.boosted) _run_ops(def.boost_ops, context);
  return context.cancel;
}

void Battle::_arrive(int uid) {
  const UnitRecord* unit = find_unit(uid);
  if (!unit) return;
  const int foe = 1 - unit->side;
  const std::vector<std::string> words = keywords(*unit);
  // Scouting comes before the ambush, so a card found now can no longer spring on this arrival.
  // The unit is then looked up afresh.
  if (std::find(words.begin(), words.end(), "scout") != words.end()) _scout(uid);
  if (find_unit(uid)) (void)_spring_ambush(foe, "enemy_deploy", uid);
}

// Rolls once for each hidden card, so one scout may find several or none.
void Battle::_scout(int uid) {
  const UnitRecord* unit = find_unit(uid);
  if (!unit) return;
  const int wis = Content::modifier(unit->abilities.get("wis"));
  SideRecord& enemy = state_.sides[static_cast<size_t>(1 - unit->side)];
  std::vector<CardInstance> kept;
  for (const CardInstance& card : enemy.ambush) {
    const D20Roll roll = dice_.d20(0);
    const int total = roll.value + wis + PROFICIENCY;
    const int dc = Content::cards().get(card.id).conceal;
    // Meeting the number is enough: a roll of 10 with a modifier of 2 and a proficiency of 2 finds
    // conceal 14 but not 15.
    const bool found = total >= dc;
    // A miss leaves the card id empty, so the event does not give away what is still hidden.
    _emit(make_event("scout", {{"unit", uid},
                               {"roll", roll_json(roll)},
                               {"total", total},
                               {"dc", dc},
                               {"found", found},
                               {"card", found ? card.id : ""}}));
    if (found) {
      enemy.discard.push_back(card);
    } else {
      kept.push_back(card);
    }
  }
  enemy.ambush = std::move(kept);
}

// A side without a treasure gets an empty object, so callers can look up keys without a check of
// their own.
const Json& Battle::relic_rules(int index) const {
  const RelicState& relic = side(index).relic;
  if (relic.empty()) return json::empty_object();
  return Content::cards().get(relic.id).relic;
}

// The side must have a treasure, since its id is looked up unchecked; the callers here test that
// first.
OpContext Battle::_relic_context(int index, int killer_uid, int target_uid) const {
  OpContext context;
  context.side = index & 1;
  context.owner = killer_uid;
  context.target = target_uid;
  context.name = Content::cards().get(side(index).relic.id).name;
  return context;
}

// Adds up the auras for one stat. A filter counts only if written: "col" must match the unit's
// column, and "vs" needs a target of a listed kind, so such an aura gives nothing when no target
// is passed.
int Battle::_relic_aura(int index, std::string_view stat, const UnitRecord& unit, const UnitRecord* target) const {
  int64_t total = 0;  // a sum of bounded amounts, one per aura: no overflow in int64
  for (const auto& aura : json::arr(relic_rules(index), "aura")) {
    if (json::str(aura, "stat") != stat) continue;
    if (aura.contains("col") && json::integer(aura, "col", -1) != unit.col) continue;
    if (aura.contains("vs") && (!target || !kind_listed(json::arr(aura, "vs"), target->kind))) continue;
    total += combat::data_int(aura, "amount");
  }
  return data_bounded(total);
}

// Owner and target are 0 here, so operations written to "self" or "target" reach nobody; rows,
// allies and side operations still work.
void Battle::_relic_start(int index) {
  if (side(index).relic.empty()) return;
  OpContext context = _relic_context(index, 0, 0);
  _run_ops(json::arr(relic_rules(index), "start"), context);
}

void Battle::_relic_turn_start(int index) {
  if (side(index).relic.empty()) return;
  // Two turns make one round: turns 1 and 2 are round 1, turns 3 and 4 round 2.
  const int64_t round = num::ceil_real(state_.turn / 2.0);
  Json due = Json::array();
  for (const auto& op : json::arr(relic_rules(index), "turn_start")) {
    // The floor of 1 also keeps the modulo below from dividing by zero. With 2, the operation runs
    // in rounds 2, 4 and so on.
    const int64_t every = std::max<int64_t>(1, json::integer(op, "every", 1));  // below 1 runs every turn
    if (round % every == 0) due.push_back(op);
  }
  if (due.empty()) return;
  OpContext context = _relic_context(index, 0, 0);
  _run_ops(due, context);
}

// Pays only for a real unit felled by the opposing side, and the run is counted only after every
// condition of the hook has passed.
void Battle::_kill_reward(const UnitRecord& defeated, const DamageContext& context) {
  if (defeated.stand_in) return;
  const int killer_side = 1 - defeated.side;
  if (context.source_side != killer_side) return;
  SideRecord& s = state_.sides[static_cast<size_t>(killer_side)];
  if (s.relic.empty()) return;
  const Json* hook = json::find(relic_rules(killer_side), "on_kill");
  if (!hook || !hook->is_object()) return;
  if (json::boolean(*hook, "own_turn") && state_.active != killer_side) return;
  const UnitRecord* killer = context.source_uid ? find_unit(context.source_uid) : nullptr;
  const std::string by = json::str(*hook, "by");
  // A hook that names a kind needs a killer still on the field; without "by", a kill with no known
  // unit behind it also pays.
  if (!by.empty() && (!killer || killer->kind != by)) return;
  // The count belongs to the turn stored beside it, so a count from an older turn reads as 0 and
  // needs no reset.
  const int runs = s.relic.turn == state_.turn ? s.relic.kills : 0;
  const int64_t per_turn = json::integer(*hook, "per_turn", -1);
  // A missing limit reads as -1 and means no limit, while a written 0 blocks the hook entirely.
  if (per_turn >= 0 && runs >= per_turn) return;
  // Recorded before the operations run, so a further kill they cause already meets the raised
  // count.
  s.relic.turn = state_.turn;
  s.relic.kills = runs + 1;
  const int killer_uid = killer ? killer->uid : 0;
  OpContext ops_context = _relic_context(killer_side, killer_uid, json::str(*hook, "to") == "killer" ? killer_uid : 0);
  _run_ops(json::arr(*hook, "ops"), ops_context);
}
