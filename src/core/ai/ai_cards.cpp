// Scores of skills and cards, and the worth of setting off or laying element marks.
#include <algorithm>

#include "core/ai/ai.h"
#include "core/ai/ai_access.h"
#include "core/ailments.h"
#include "core/content/content.h"

namespace Ai {

namespace {

// A missing key reads as 0, which stands for no unit: _score_card looks a target up only when its
// uid is above 0.
int _uid(const Command& c, std::string_view key) { return int(json::integer(c, key, 0)); }
// A unit without an element, or no unit at all, counts as metal, so the result is never empty.
std::string _element_of(const UnitRecord* unit) { return unit && !unit->element.empty() ? unit->element : "metal"; }
const Json& _ops_of(const Json& definition) { return json::arr(definition, "ops"); }
// A definition without ops gives an empty object, so callers read an empty op name instead of
// indexing past the end. The scorers below judge a skill or card mainly by this first op, which
// makes the order of ops in the content matter.
const Json& _first_op(const Json& definition) {
  const Json& ops = _ops_of(definition);
  return ops.empty() ? json::empty_object() : ops[0];
}
// The share of health lost: 3 hp of 10 gives 0.7. A max_hp of 0 gives 0 rather than a division by
// zero.
double _need(const UnitRecord& u) { return u.max_hp > 0 ? 1.0 - double(u.hp) / u.max_hp : 0.0; }
// Only the front and back rows count; units in the camp are left out.
int _field_count(const Battle& battle, int side) {
  int n = 0;
  for (const UnitRecord* u : battle.units(side)) n += (u->row == "front" || u->row == "back") ? 1 : 0;
  return n;
}

// Scores a card whose first op lays a status. On a foe it is worth 5, plus 2.5 for a hero, plus 1
// if the foe can act or is fresh and minus 1 otherwise: a fresh hero gives 8.5, a spent troop 4.
// On the card's own side each status has its own test of use. The parameter own is the caller's
// 1.5 bonus for a card that belongs to its target.
double _score_status_card(const Battle& battle, const Json& definition, const Json& op, const UnitRecord* target,
                          int index, double own) {
  if (!target) return -1;
  std::string name = json::str(op, "name");
  if (target->side != index) {
    if (target->has_status(name)) return -1;
    if (name == "frozen" && target->has_status("ward")) return 1.5;
    return 5 + (target->kind == "hero" ? 2.5 : 0) + ((battle.can_act(*target) || target->fresh) ? 1 : -1);
  }
  // A card may cure an ailment besides laying its status. That cure is worth 3 by itself, so
  // rally_or_never still returns 3 when the status would be wasted, and -1 when there is nothing
  // to cure either.
  double rally = _cures(_ops_of(definition), target) ? 3 : 0;
  auto rally_or_never = [&] { return rally > 0 ? rally : -1.0; };
  if (name == "feint" || name == "poised" || name == "braced") {
    // A feint needs somebody to strike, so a unit with no attack target gets only the value of the
    // cure.
    if (name == "feint" && battle.attack_targets(*target).empty()) return rally_or_never();
    if (battle.can_act(*target) && !target->has_status(name)) return 3.5 + own + rally;
    return rally_or_never();
  }
  if (name == "reflect") {
    // Worth playing only when some foe can attack this unit now and the unit has already lost
    // health; a unit at full health scores -1 even when it is aimed at.
    bool aimed_at = false;
    for (const UnitRecord* foe : battle.units(1 - index)) {
      auto targets = battle.attack_targets(*foe);
      aimed_at = aimed_at || std::find(targets.begin(), targets.end(), target->uid) != targets.end();
    }
    return aimed_at && target->hp < target->max_hp ? 3 + (target->kind == "hero" ? 2 : 0) : -1;
  }
  // Runs from 2 at full health towards 6 as the health runs out.
  if (name == "shielded") return target->has_status("shielded") ? -1 : 2 + 4 * _need(*target);
  return 2;
}

}  // namespace

// Only the first damage op counts. Its element comes from the op, then from the definition, then
// from the actor, and with no actor it ends as metal. An empty result means that the definition
// deals no damage, and callers test for that before they ask about a linkage.
std::string _blow_kind(const Json& definition, const UnitRecord* actor) {
  for (const auto& op : _ops_of(definition)) {
    if (json::str(op, "op") != "damage") continue;
    std::string element = json::str(op, "element");
    if (element.empty()) element = json::str(definition, "element");
    return element.empty() ? _element_of(actor) : element;
  }
  return "";
}

std::vector<std::string> _marks_of(const Json& definition) {
  std::vector<std::string> out;
  for (const auto& op : _ops_of(definition))
    if (json::str(op, "op") == "mark") out.push_back(json::str(op, "name"));
  return out;
}

// A heal or cure op helps when the ailment tied to its element is on the subject; a cleanse op
// helps when the subject has one of its listed names. One match in any op is enough. A null
// subject or ops that are not an array give false.
bool _cures(const Json& ops, const UnitRecord* subject) {
  if (!subject || !ops.is_array()) return false;
  for (const auto& op : ops) {
    std::string kind = json::str(op, "op");
    if (kind == "heal" || kind == "cure") {
      std::string ailment = Ailments::cured_by(json::str(op, "element"));
      if (!ailment.empty() && subject->has_status(ailment)) return true;
    } else if (kind == "cleanse") {
      for (const auto& name : json::arr(op, "names"))
        if (name.is_string() && subject->has_status(name.get<std::string>())) return true;
    }
  }
  return false;
}

// Tells whether a mark laid now could be set off by the same side: by a unit that can act, has the
// trigger element and reaches the target, or by a card in hand that costs no more than left. The
// spender is skipped because its action goes into laying the mark; with no acting unit the callers
// pass 0.
bool _follows(const Battle& battle, int index, const UnitRecord* target, std::string_view mark, int spender, int left) {
  if (!target) return false;
  const MarkDef* def = Content::elements().marks.find(mark);
  std::string trigger = def ? def->with : "";
  for (const UnitRecord* u : battle.units(index)) {
    if (u->uid == spender || !battle.can_act(*u) || _element_of(u) != trigger) continue;
    auto targets = battle.attack_targets(*u);
    if (std::find(targets.begin(), targets.end(), target->uid) != targets.end()) return true;
  }
  for (const CardInstance& card : battle.side(index).hand) {
    const CardDef* c = Content::cards().find(card.id);
    // These types are passed over before their blow is looked at.
    if (!c || c->cost > left || c->type == "troop" || c->type == "equipment" || c->type == "ambush") continue;
    if (_blow_kind(c->raw, nullptr) == trigger) return true;
  }
  return false;
}

// Adds LINK_USES when the blow sets off a mark already on the subject, and LINK_SETS when it lays
// a new one that _follows can use. With both the worth is 3 + 6 = 9, which is the most it can be.
// A missing subject or one on the active side gives 0.
double _link_worth(const Battle& battle, const Json& definition, const UnitRecord* actor, const UnitRecord* subject,
                   int left) {
  int index = battle.state().active;
  if (!subject || subject->side == index) return 0;
  double worth = 0;
  std::string kind = _blow_kind(definition, actor);
  if (!kind.empty() && !battle.linkage(*subject, kind).empty()) worth += LINK_USES;
  for (const auto& mark : _marks_of(definition)) {
    // A mark already on the subject gains nothing by being laid again.
    if (subject->has_status(mark)) continue;
    if (_follows(battle, index, subject, mark, actor ? actor->uid : 0, left)) {
      worth += LINK_SETS;
      // Several usable marks count once, so a skill that lays two does not score 12.
      break;
    }
  }
  return worth;
}

// Each hero on the side adds 1 to a base of 4, so three heroes give 7.
double _score_all_out(const Battle& battle, int index, const Command&) {
  if (!AiAccess::may_all_out(battle, index)) return -1;
  int heroes = 0;
  for (const UnitRecord* u : battle.units(index)) heroes += u->kind == "hero" ? 1 : 0;
  return 4 + heroes;
}

// Picks the first rule that fits, so the order matters: the first op is tested before the skill's
// kind, and the two ops that may come without a target, all_out and mend, are settled before the
// check that rejects a missing subject. The branches after that check use subject freely.
double _score_skill(const Battle& battle, const Command& command, std::string_view policy) {
  const UnitRecord* actor = battle.find_unit(_uid(command, "unit"));
  if (!actor) return -1;
  const SkillRecord* skill = battle.skill_of(*actor, command);
  if (!skill) return -1;
  const Json& def = skill->json();
  int index = battle.state().active;
  const UnitRecord* subject = command.contains("target") ? battle.find_unit(_uid(command, "target")) : nullptr;
  const Json& first = _first_op(def);
  std::string first_op = json::str(first, "op");
  std::string kind = skill->def().kind;
  if (first_op == "all_out") return _score_all_out(battle, index, command);
  if (subject && battle.stands_fast(*subject) && subject->side != index && (kind == "melee" || kind == "ranged"))
    return -1;
  // The dearer the hero named in the command, the higher the score: a cost of 4 gives 11.
  if (first_op == "mend") return 7 + Content::heroes().get(json::str(command, "hero")).cost;
  // A buff that lasts until used is not laid again while the subject still holds one from the same
  // skill.
  if (subject && first_op == "buff" && json::str(first, "until") == "used") {
    auto held = battle.held(*subject);
    if (held.count(skill->name())) return -1;
  }
  if (first_op == "buff" && json::str(first, "stat") == "atk" && subject) {
    // More attack helps only a unit of the active side that can still act and has a target in
    // reach; guards are left out.
    if (subject->side != index || !battle.can_act(*subject) || battle.attack_targets(*subject).empty() ||
        subject->kind == "guard")
      return -1;
    return 3 + (subject->kind == "hero" ? 1.5 : 0);
  }
  if (!subject) {
    // The only skill scored without a subject is one that draws, and only with five cards or fewer
    // in hand.
    return skill->target() == "none" && first_op == "draw" && battle.side(index).hand.size() <= 5 ? 3 : -1;
  }
  // The command left after paying, which limits the follow-up cards _link_worth may count on. A
  // negative cost is taken as 0, so it adds no command.
  int left = battle.side(index).command - std::max(0, skill->cost());
  if (kind == "heal") {
    double missing = subject->max_hp - subject->hp;
    double ailing = _cures(_ops_of(def), subject) ? 3 : 0;
    // One lost point of health is not worth a heal unless it also cures. With 4 missing and an
    // ailment to cure the score is 4 + 3 + 1 = 8.
    return missing >= 2 || ailing > 0 ? missing + ailing + 1 : -1;
  }
  if (kind == "melee" || kind == "ranged") {
    if (subject->has_status("reflect") && json::str(first, "mode") == "attack") return -1;
    // The skill brings its own dice, so only the part of the actor's bonus that goes beyond its
    // basic dmg bonus is added; the basic bonus is not counted.
    double damage =
        _average(DiceSpec::from_json(json::arr(first, "dice"))) + (battle.damage_dice(*actor).bonus - actor->dmg.bonus);
    double hp = subject->hp;
    // Damage beyond the target's health earns nothing, while a kill earns 4. An average of 6 on a
    // hero with 5 hp gives 4.5 + 5 + 4 + 1.5 = 15.
    double score = 4.5 + std::min(damage, hp) + (damage >= hp ? 4 : 0) + (subject->kind == "hero" ? 1.5 : 0);
    // A blow down the column earns 3 more when a second unit stands behind the front target.
    if (json::str(first, "to") == "column" && subject->row == "front" &&
        battle.unit_at(subject->side, "back", subject->col))
      score += 3;
    if (policy == "defensive") score -= 1;
    return score + _link_worth(battle, def, actor, subject, left);
  }
  if (kind == "guard") {
    if (subject->has_status("shielded")) return -1;
    double need = _need(*subject);
    // Below 30 percent health lost it is not used; at exactly 0.3 it scores 3, or 5 under the
    // defensive policy.
    return need >= 0.3 ? 1.5 + 5 * need + (policy == "defensive" ? 2 : 0) : -1;
  }
  if (kind == "control") {
    // Any one of these three already holds the subject, so a second control would add little.
    if (subject->has_status("bound") || subject->has_status("asleep") || subject->has_status("routed")) return -1;
    return 4.5 + (subject->kind == "hero" ? 2.5 : 0) + ((battle.can_act(*subject) || subject->fresh) ? 1 : -1) +
           _link_worth(battle, def, actor, subject, left);
  }
  return 1;
}

// Scores playing a card from hand. The rules run from the narrow to the general and the first
// match returns, so a special case must stay above the rule that would swallow it: ally_row buffs
// come before plain buffs, and cards aimed at a whole field or row come before single-target
// damage.
double _score_card(const Battle& battle, const Command& command, std::string_view policy, int index,
                   const SideRecord& me) {
  const CardInstance* instance = nullptr;
  for (const CardInstance& c : me.hand)
    if (c.uid == _uid(command, "card")) instance = &c;
  if (!instance) return -1;
  const CardDef* card = Content::cards().find(instance->id);
  if (!card) return -1;
  const Json& def = card->raw;
  int target_uid = _uid(command, "target");
  const UnitRecord* target = target_uid > 0 ? battle.find_unit(target_uid) : nullptr;
  // A card tied to a hero is worth 1.5 more when played on that very hero.
  double own = target && !card->hero.empty() && card->hero == target->id ? 1.5 : 0;
  int momentum_full = Content::elements().momentum_full;
  int left = me.command - card->cost;

  if (card->id == "zifu") {
    // Needs a target that can act, at least two cards in the deck and room in the hand.
    if (!target || !battle.can_act(*target) || me.deck.size() < 2 || me.hand.size() >= size_t(AiAccess::HAND_LIMIT))
      return -1;
    if (target->kind == "hero" && target->momentum >= momentum_full) return -1;
    auto targets = battle.attack_targets(*target);
    for (int uid : targets) {
      const UnitRecord* t = battle.find_unit(uid);
      // If an average blow from this unit would kill something in reach, the card is refused and
      // the unit stays free to strike.
      if (t && t->hp <= _average(battle.blow_dice(*target, *t))) return -1;
    }
    // A short hand makes the card worth more and a unit with targets makes it worth less: three
    // cards in hand and a hero who has targets give 8 - 4 - 1 = 3.
    double value = me.hand.size() <= 3 ? 8 : 5;
    if (!targets.empty()) value -= 4;
    if (target->kind == "hero" || target->kind == "leader") value -= 1;
    return value;
  }
  std::string row = json::str(command, "row");
  int col = int(json::integer(command, "col"));
  if (card->type == "troop") {
    std::vector<std::string> words = card->unit ? card->unit->keywords : std::vector<std::string>{};
    // Troops are given an empty role, so their keywords alone decide the row.
    bool wish = _wants_front("", words, battle.column_cover());
    std::string branch = card->unit ? card->unit->branch : "troop";
    // Sturdy means the guard keyword or at least 7 hp; _keeps_camp pays extra for that in the
    // middle column.
    bool sturdy = std::find(words.begin(), words.end(), "guard") != words.end() || (card->unit && card->unit->hp >= 7);
    // A troop of cost 3 in its wished row and home column scores 5 + 3 + 1 + 2 = 11 before any
    // worth for the camp.
    return 5 + card->cost + (((row == "front") == wish) ? 1 : -2) + (policy == "defensive" ? 1 : 0) +
           _home(branch, row, col) +
           _keeps_camp(battle, index, row, col, sturdy, AiAccess::worth_in_middle(battle, false, "", words));
  }
  if (card->type == "equipment") {
    if (!target || target->worn(card->slot)) return -1;
    // A guard that is not out to fight and a seated leader gain only from armor, and only while
    // they are exposed or the camp is open.
    if ((target->kind == "guard" && !battle.out_to_fight(*target)) ||
        (target->kind == "leader" && battle.seated(*target))) {
      return card->slot == "armor" && (battle.exposed(*target) || battle.camp_open(index)) ? 3 : -1;
    }
    return 4 + (target->kind == "hero" ? 2 : 0) + (target->role == "damage" || target->role == "tank" ? 1 : 0) +
           (card->hero == target->id ? 2 : 0);
  }
  if (card->type == "ambush") return 3.5;

  const Json& op = _first_op(def);
  std::string kind = json::str(op, "op");
  std::string name = json::str(op, "name");
  // Counts the units the op would reach that can still act, at 3 points each: two ready units give
  // 7. For a feint, units that already have it or have nobody to attack do not count.
  if (json::str(op, "to") == "ally_row" && (kind == "buff" || (kind == "status" && name == "feint"))) {
    OpContext context;
    context.side = index;
    context.target = target ? target->uid : 0;
    int ready = 0;
    for (int uid : AiAccess::op_units(battle, op, context)) {
      const UnitRecord* u = battle.find_unit(uid);
      if (!u || !battle.can_act(*u)) continue;
      if (kind == "status" && (u->has_status("feint") || battle.attack_targets(*u).empty())) continue;
      ++ready;
    }
    return ready > 0 ? 1 + 3.0 * ready : -1;
  }
  if (kind == "stall") {
    int foes = _field_count(battle, 1 - index);
    // Needs three foes outside the camp; three give 4 + 7.5 = 11.5.
    return foes >= 3 ? 4 + 2.5 * foes : -1;
  }
  if (kind == "pilfer") return battle.side(1 - index).hand.size() >= 3 ? 3 : -1;
  if (kind == "command") {
    for (const CardInstance& c : me.hand) {
      // The card being played must not count as the dear card that the extra command would pay
      // for.
      if (c.uid == instance->uid) continue;
      if (const CardDef* other = Content::cards().find(c.id); other && other->cost > me.command) return 4.5;
    }
    return -1;
  }
  if (kind == "status" && name == "untouchable") {
    return target && target->kind == "hero" && target->row == "front" && target->hp <= 0.6 * target->max_hp ? 7 : -1;
  }
  if (kind == "mend") return me.command >= card->cost ? 7 + Content::heroes().get(json::str(command, "hero")).cost : -1;
  if (kind == "refresh") return target && !battle.attack_targets(*target).empty() ? 6 + own : -1;
  std::string blow = _blow_kind(def, nullptr);
  if (card->target == "enemy_field") {
    int standing = 0, marked = 0;
    for (const UnitRecord* u : battle.units(1 - index)) {
      if (u->row != "front" && u->row != "back") continue;
      ++standing;
      if (!blow.empty() && !battle.linkage(*u, blow).empty()) ++marked;
    }
    // One foe is never worth a card for the whole field and two are worth only 1. Each foe whose
    // mark the blow sets off counts twice, so three foes with one marked give 2 + 2.2 * 4 = 10.8.
    if (standing < 2) return -1;
    return standing >= 3 ? 2 + 2.2 * (standing + marked) : 1;
  }
  if (card->target == "enemy_row") {
    double count = 0, linked = 0;
    for (const UnitRecord* u : battle.units(1 - index)) {
      if (u->row != row) continue;
      // A foe that already has the status adds nothing, while one whose mark the damage sets off
      // adds a second point. Only the best single link worth in the row is added, not the sum.
      if (!(kind == "status" && u->has_status(name))) count += 1;
      if (kind == "damage" && !blow.empty() && !battle.linkage(*u, blow).empty()) count += 1;
      linked = std::max(linked, _link_worth(battle, def, nullptr, u, left));
    }
    return count >= 2 ? 2 + 2.5 * count + linked : 1 + linked;
  }
  if (kind == "damage")
    return 5.5 + (target && target->kind == "hero" ? 2 : 0) + _link_worth(battle, def, nullptr, target, left);
  if (kind == "momentum") {
    if (!target || !target->ultimate || battle.ultimate_ready(*target)) return -1;
    // A boosted signature doubles the amount, so the same card may fill the meter of one hero and
    // not of another; filling it earns 3 more.
    double amount = json::num(op, "amount") * (battle.signature(index, def, target).boosted ? 2 : 1);
    return 3 + own + (target->momentum + amount >= momentum_full ? 3 : 0);
  }
  if (kind == "buff") {
    if (json::str(op, "to") == "allies") {
      int mine = int(battle.units(index).size());
      return mine >= 2 ? 1 + 0.9 * mine : -1;
    }
    return 1;
  }
  if (kind == "mark") {
    if (!target || target->side == index || target->has_status(name)) return -1;
    return 3 + (target->kind == "hero" ? 2 : 0) + _link_worth(battle, def, nullptr, target, left);
  }
  if (kind == "strike") return 7;
  if (kind == "heal") {
    if (!target) return -1;
    double missing = target->max_hp - target->hp;
    double curing = _cures(_ops_of(def), target) ? 3 : 0;
    // A card asks for 3 missing health where the heal skill asks for 2, unless it cures.
    return missing >= 3 || curing > 0 ? missing + own + curing + (policy == "defensive" ? 2 : 0) : -1;
  }
  if (kind == "status") return _score_status_card(battle, def, op, target, index, own);
  if (kind == "push") return 3 + (target && target->kind == "hero" ? 2 : 0);
  if (kind == "guard") return target ? 2 + 4 * _need(*target) : -1;
  if (kind == "draw") return me.hand.size() <= 5 ? 3 : 0.5;
  // Needs a unit in reserve and a free square to put it on.
  if (kind == "discount") return !me.reserve.empty() && !AiAccess::free_slots(battle, index).empty() ? 2.5 : -1;
  if (kind == "reveal_ambush") return !battle.side(1 - index).ambush.empty() ? 4 : 1;
  return 1;
}

}  // namespace Ai
