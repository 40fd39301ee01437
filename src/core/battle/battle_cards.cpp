// Cards, skills, orders and ultimates: who owns a card and whether it is boosted, what each
// card type does when played, what a skill or order costs and how often it may be used, and
// mending a fallen hero back into the reserve. The effects themselves run through the
// effect interpreter.
#include <algorithm>

#include "core/battle/battle.h"
#include "core/content/content.h"

namespace {

bool has_word(const std::vector<std::string>& words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// Target words that count as aiming at the other side. _play uses this list to decide whether
// playing a card costs its owner the right to move.
constexpr std::array<std::string_view, 6> AIMED_AT_ENEMY = {"enemy_unit",  "enemy_front_unit", "enemy_row",
                                                            "enemy_field", "attack_target",    "attack_unit"};

bool aimed_at_enemy(std::string_view target) {
  return std::find(AIMED_AT_ENEMY.begin(), AIMED_AT_ENEMY.end(), target) != AIMED_AT_ENEMY.end();
}

// Looks at the operations of this one list only. An operation nested inside another is not
// searched for a column target.
bool scope_reaches_column(const Json& ops) {
  for (const auto& op : ops) {
    if (json::str(op, "to") == "column") return true;
  }
  return false;
}

}  // namespace

// With no hero named on the card, no such unit on side `index`, or that hero asleep, the signature
// stays at its defaults, so the card has neither owner nor boost.
CardSignature Battle::signature(int index, const Json& definition, const UnitRecord* target) const {
  CardSignature out;
  const std::string hero = json::str(definition, "hero");
  if (hero.empty()) return out;
  const UnitRecord* owner = hero_unit(index, hero);
  if (!owner || owner->has_status("asleep")) return out;
  out.owner = owner->uid;
  const std::string type = json::str(definition, "type");
  // Without its own "boost_when", equipment is boosted only when laid on its owner, while other
  // card types are boosted as soon as the owner is there and awake. Any word other than "present"
  // acts like "target".
  const std::string when = json::str(definition, "boost_when", type == "equipment" ? "target" : "present");
  out.boosted = when == "present" || (target && target->uid == owner->uid);
  return out;
}

// A numeric "order" picks from the unit's orders by index, and an index out of range gives null
// rather than falling back to the skill. The pointer leads into the unit's own record, so a caller
// that runs effects must copy it first, as _skill does.
const SkillRecord* Battle::skill_of(const UnitRecord& unit, const Command& command) const {
  if (const Json* order = json::find(command, "order"); order && json::is_number(*order)) {
    const int64_t n = json::as_int(*order);
    if (!unit.orders || n < 0 || n >= static_cast<int64_t>(unit.orders->size())) return nullptr;
    return &(*unit.orders)[static_cast<size_t>(n)];
  }
  return unit.skill ? &*unit.skill : nullptr;
}

// Each earlier use on the same side adds `dearer` to the price: a cost of 2 with dearer 1 comes to
// 4 after two uses.
int Battle::skill_cost(int index, const SkillRecord& skill) const {
  const auto& given = side(index).orders_given;
  auto it = given.find(skill.name());
  return skill.cost() + skill.def().dearer * (it == given.end() ? 0 : it->second);
}

bool Battle::order_ready(int index, const SkillRecord& order) const {
  return !(order.def().once && has_word(side(index).orders_used, order.name()));
}

// In a drill that does not list "mend" among its live rules this is an empty object, which
// mendable reads as mending being switched off.
const Json& Battle::mend_rules() const {
  if (_spared("mend")) return json::empty_object();
  return json::obj(Content::file("formation"), "mend");
}

// Keeps the order of the wounded list and leaves out those already mended, so nobody is offered
// twice.
std::vector<std::string> Battle::mendable(int index) const {
  std::vector<std::string> out;
  if (mend_rules().empty()) return out;
  const SideRecord& s = side(index);
  for (const auto& id : s.wounded) {
    if (!has_word(s.mended, id)) out.push_back(id);
  }
  return out;
}

// Returns true when the shield took the effect, and the caller must then skip that effect. A uid
// of 0 means no target, and a unit of the acting side keeps its shield, so friendly cards pass
// through.
bool Battle::_spend_shield(int uid, int side_of) {
  const UnitRecord* unit = uid ? find_unit(uid) : nullptr;
  if (!unit || unit->side == side_of || !unit->has_status("shielded")) return false;
  _clear_status(uid, "shielded");
  _emit(make_event("shield", {{"unit", uid}}));
  return true;
}

// The card leaves the hand, is paid for and announced with "play" before its effect happens, so
// listeners see the cause first. The cost is subtracted unconditionally here, so whether it can be
// paid must be settled before the call.
void Battle::_play(int index, const Command& command) {
  SideRecord& s = state_.sides[static_cast<size_t>(index)];
  const int uid = static_cast<int>(json::integer(command, "card"));
  auto it = std::find_if(s.hand.begin(), s.hand.end(), [uid](const CardInstance& c) { return c.uid == uid; });
  if (it == s.hand.end()) return;
  // Copied before the erase, which destroys the element in the hand. From here on this copy must
  // end up somewhere: on a unit, in the ambush list or in a discard pile.
  CardInstance card = *it;
  s.hand.erase(it);
  if (card.limited && index == 0) state_.limited_played.push_back(card.id);

  const CardDef& def = Content::cards().get(card.id);
  const int target_uid = static_cast<int>(json::integer(command, "target"));
  const UnitRecord* target = target_uid > 0 ? find_unit(target_uid) : nullptr;
  const int target_id = target ? target->uid : 0;
  const CardSignature sig = signature(index, def.raw, target);
  // An owner who lends a hand against the enemy gives up moving for it, whether or not the card is
  // boosted.
  if (sig.owner && aimed_at_enemy(def.target)) _unit(sig.owner)->movement_locked = true;
  s.command -= def.cost;
  _light(index, def.element);

  const std::string row = json::str(command, "row");
  const int col = static_cast<int>(json::integer(command, "col", -1));
  BattleEvent play = make_event("play", {{"side", index},
                                         {"uid", card.uid},
                                         {"card", card.id},
                                         {"target", json::integer(command, "target")},
                                         {"row", row},
                                         {"col", col},
                                         {"hero", json::str(command, "hero")},
                                         {"owner", sig.owner},
                                         {"boosted", sig.boosted}});
  // The struck units are worked out before any operation runs, so the event names those standing
  // in the column now and not those left after the damage. Boost operations count only when the
  // card is boosted.
  if (def.fx == "fire" && target) {
    Json fire = Json::array();
    if (scope_reaches_column(def.ops) || (sig.boosted && scope_reaches_column(def.boost_ops))) {
      OpContext probe;
      probe.side = index;
      probe.target = target_id;
      for (int reached : _op_units(Json{{"to", "column"}}, probe)) fire.push_back(reached);
    } else {
      fire.push_back(target_id);
    }
    play["fire_targets"] = std::move(fire);
  }
  _emit(std::move(play));
  // The action spent is that of the targeted unit, not of the card's owner.
  if (def.needs_action && target) _used_action(target_id);

  if (def.type == "troop") {
    const UnitDef source = def.unit.value_or(UnitDef{});
    const std::string name = source.name.empty() ? def.name : source.name;
    const int troop = _new_unit(index, "troop", card.id, source, name, row, col);
    // A result of 0 means no troop was placed. The card then goes to the discard pile, and its
    // cost stays spent.
    if (troop == 0) {
      state_.sides[static_cast<size_t>(index)].discard.push_back(std::move(card));
      return;
    }
    // The troop carries its card with it, which is why this branch puts nothing in the discard
    // pile.
    _unit(troop)->card = card;
    _emit(make_event("deploy",
                     {{"side", index}, {"unit", troop}, {"hero", ""}, {"row", row}, {"col", col}, {"cost", def.cost}}));
    _arrive(troop);
    return;
  }
  if (def.type == "equipment") {
    UnitRecord* wearer = target ? _unit(target_id) : nullptr;
    if (!wearer) {
      state_.sides[static_cast<size_t>(index)].discard.push_back(std::move(card));
      return;
    }
    auto slot = std::find_if(wearer->equip.begin(), wearer->equip.end(),
                             [&](const auto& worn) { return worn.first == def.slot; });
    // One card per slot: the piece worn before goes to the discard pile of the wearer's side,
    // which need not be the side that played the card.
    if (slot != wearer->equip.end()) {
      state_.sides[static_cast<size_t>(wearer->side)].discard.push_back(slot->second);
      slot->second = card;
    } else {
      wearer->equip.emplace_back(def.slot, card);
    }
    const EquipMods& mods = def.mods_for(wearer->id);
    // Charge takes effect at once by ending the fresh state of a unit that has just arrived.
    if (has_word(mods.keywords, "charge")) wearer->fresh = false;
    if (has_word(mods.keywords, "scout")) _scout(target_id);  // the finds come before the "equip" event
    _emit(make_event("equip", {{"unit", target_id}, {"card", card.id}, {"boosted", sig.boosted}}));
    return;
  }
  if (def.type == "ambush") {
    state_.sides[static_cast<size_t>(index)].ambush.push_back(std::move(card));
    _emit(make_event("ambush_set", {{"side", index}}));
    return;
  }
  // An enemy shield swallows the whole card, boost included, yet the card is still discarded and
  // paid for.
  if (!_spend_shield(target_id, index)) {
    OpContext context;
    context.side = index;
    context.owner = sig.owner;
    context.target = target_id;
    context.row = row;
    context.boosted = sig.boosted;
    context.hero = json::str(command, "hero");
    context.name = def.name;
    _run_ops(def.ops, context);
    // The boost comes on top of the normal operations and after them, so it acts on whatever they
    // left behind.
    if (sig.boosted) _run_ops(def.boost_ops, context);
  }
  state_.sides[static_cast<size_t>(index)].discard.push_back(std::move(card));
}

void Battle::_skill(int uid, const Command& command) {
  const UnitRecord* unit = find_unit(uid);
  if (!unit) return;
  const SkillRecord* found = skill_of(*unit, command);
  if (!found) return;
  const SkillRecord record = *found;  // the unit may fall while its skill runs
  const SkillDef& def = record.def();
  const int index = unit->side;
  const bool leader = unit->kind == "leader";
  SideRecord& s = state_.sides[static_cast<size_t>(index)];
  // Priced before the use is counted below, so the first use pays the base cost and only later
  // ones pay the surcharge.
  const int paid = skill_cost(index, record);
  s.command -= paid;
  if (!def.free) _used_action(uid);
  _light(index, def.element);
  if (leader) _note("orders", index);
  if (def.dearer > 0) s.orders_given[def.name] += 1;
  // The name is entered once per side, and order_ready then refuses any further use by that side.
  if (def.once && !has_word(s.orders_used, def.name)) s.orders_used.push_back(def.name);

  const int target_uid = static_cast<int>(json::integer(command, "target"));
  const std::string row = json::str(command, "row");
  _emit(make_event(
      "skill",
      {{"unit", uid}, {"name", def.name}, {"kind", def.kind}, {"target", target_uid}, {"cost", paid}, {"row", row}}));
  // Only skills of the "control" kind are stopped by a shield at this point. The command, the
  // action and the use count are already spent by then.
  if (def.kind == "control" && _spend_shield(target_uid, index)) return;
  OpContext context;
  context.side = index;
  context.owner = uid;
  context.target = target_uid;
  context.row = row;
  context.hero = json::str(command, "hero");
  context.name = def.name;
  _run_ops(def.ops, context);
}

// Paid with the unit's momentum, which drops to 0, instead of command points. The event is the
// ordinary "skill" one with cost 0 and an "ultimate" mark.
void Battle::_ultimate(int uid, const Command& command) {
  UnitRecord* unit = _unit(uid);
  if (!unit || !unit->ultimate) return;
  // Copied because the operations below may defeat the unit that holds the record.
  const SkillRecord record = *unit->ultimate;
  const SkillDef& def = record.def();
  const int index = unit->side;
  unit->momentum = 0;
  _used_action(uid);
  _light(index, def.element);
  const int target_uid = static_cast<int>(json::integer(command, "target"));
  const std::string row = json::str(command, "row");
  _emit(make_event("skill", {{"unit", uid},
                             {"name", def.name},
                             {"kind", def.kind},
                             {"target", target_uid},
                             {"cost", 0},
                             {"ultimate", true},
                             {"row", row}}));
  OpContext context;
  context.side = index;
  context.owner = uid;
  context.target = target_uid;
  context.row = row;
  context.name = def.name;
  _run_ops(def.ops, context);
}
