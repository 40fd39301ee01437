// Strikes and counters: one blow of a unit at another (d20 against armour, four tiers, dice,
// element, marks, posture, momentum, reflection) and the struck unit's answer. Every draw
// comes from the battle's dice in the order the blow is resolved.
#include <algorithm>

#include "core/ailments.h"
#include "core/battle/battle.h"
#include "core/battle/battle_combat.h"
#include "core/content/content.h"
#include "core/elements.h"
#include "i18n/game_text.h"
#include "platform/base/num.h"

using combat::contains;

namespace {

// Copies any range of names into the vector of strings that _use_held takes.
std::vector<std::string> _names(const auto& list) { return {list.begin(), list.end()}; }

// Crit from a high natural roll, else hit or graze against armour; then the struck unit's
// tank fate dodges anything short of a crit, a feint of 2 or more turns a hit into a crit
// (a counter-blow passes 0), and last `no_crit` armour turns any crit into a hit.
std::string _tier(int natural, int total, int armour, int crit_from, int dodge_fate, int feint, bool no_crit) {
  // The order of these four checks decides the result. With natural 3, total 12, armour 11 and
  // dodge_fate 3 the hit becomes a dodge, so a feint no longer applies. A high natural roll is a
  // crit whatever the armour, and no_crit comes last so that it also undoes a crit made by a
  // feint.
  std::string tier = natural >= crit_from ? "crit" : (total >= armour ? "hit" : "graze");
  if (tier != "crit" && natural <= dodge_fate) tier = "dodge";
  if (tier == "hit" && feint >= 2) tier = "crit";
  if (tier == "crit" && no_crit) tier = "hit";
  return tier;
}

}  // namespace

// Spends one action of a unit. Extra actions go first: with extra at 1 the unit loses that one and
// is still free to act, and the next call sets acted. Either way its movement is locked, it counts
// as having done something, and it comes out of stealth. A missing uid does nothing.
void Battle::_used_action(int uid) {
  UnitRecord* unit = _unit(uid);
  if (!unit) return;
  unit->movement_locked = true;
  if (unit->extra > 0)
    --unit->extra;
  else
    unit->acted = true;
  unit->did = true;
  unit->status.erase("stealth");
}

// Adds up reasons for and against and keeps only the sign, as the mode for the d20. Reasons are
// counted, not cancelled outright: a fated attacker with a feint who is frightened has 1 + 1 - 1 =
// 1 and keeps the better roll. Three reasons for give no more than one.
int Battle::_attack_mode(const UnitRecord& attacker, const UnitRecord& target) const {
  int mode = 0;
  if (fated(attacker)) ++mode;
  if (target.has_status("asleep") || target.has_status("bound")) ++mode;
  if (attacker.has_status("drunk")) ++mode;
  if (attacker.has_status("feint")) ++mode;
  if (attacker.has_status("frightened")) --mode;
  if (attacker.has_status("drugged")) --mode;
  // The branch matchup enters the roll only when the content table turns it on; counter_strength
  // uses it regardless.
  if (Content::formation().counter.branch_roll) mode += branch_relation(&attacker, &target);
  return std::clamp(mode, -1, 1);
}

// Posture lost by the target: the elemental relation scales the base first, and a fracture then
// works on the scaled number.
int Battle::_posture_taken(const UnitRecord& target, int base, int rel) const {
  int takes = Elements::scaled_posture(base, rel);
  if (target.has_status("fractured")) takes = Ailments::fractured_posture(takes);
  return takes;
}

// Resolves one blow from roll to consequences and returns its tier, or "reflect" when the blow was
// thrown back. "dodge" is also the answer when a unit is missing at the start or vanishes on the
// way; in that case no attack event is sent. The dice are drawn as d20, blow dice, crit dice, then
// the helpers' dice in list order; moving a draw changes the later results of the same battle.
std::string Battle::_strike(int attacker_uid, int target_uid, const DiceSpec& dice, const std::string& why,
                            const std::string& kind_of, int posture_base, double blunt, const UniteBlow& unite,
                            std::set<int>* hit_targets) {
  const UnitRecord* target = find_unit(target_uid);
  const UnitRecord* attacker = find_unit(attacker_uid);
  if (!target || !attacker) return "dodge";
  // Armour is read before the held effects below, so what they change does not move the number
  // this roll is compared with.
  const int armour = armor(*target);
  // The roll has to come before fate, feint and drugged are cleared further down, because
  // _attack_mode reads all three.
  const D20Roll roll = dice_.d20(_attack_mode(*attacker, *target));
  const int index = attacker->side;
  _rolled(index, roll);

  _use_held(target_uid, _names(HELD_STRUCK));
  // Held effects for striking are used only on the active side's blows; the struck unit's are used
  // on any blow.
  if (index == state_.active) {
    _use_held(attacker_uid, _names(HELD_BLOW));
    for (int helper : unite.helpers) _use_held(helper, _names(HELD_BLOW));
  }
  // Held effects can change the field, so both units are looked up again by uid instead of keeping
  // the old pointers.
  attacker = find_unit(attacker_uid);
  target = find_unit(target_uid);
  if (!attacker || !target) return "dodge";
  // Fate is spent by this one blow, whatever tier it reaches.
  if (fated(*attacker)) {
    state_.sides[static_cast<size_t>(index)].fated = false;
    _emit(make_event("fate_used", {{"unit", attacker_uid}}));
  }

  const Json& unite_table = unite_rules();
  const int bonus = attack_bonus(*attacker) + static_cast<int>(unite.helpers.size()) *
                                                  static_cast<int>(json::integer(unite_table, "bonus_per_helper"));
  const int natural = roll.value;
  const int total = natural + bonus;
  // The iterator is read while the tier is worked out and must not be used after the erase below.
  // A feint of 1 only helps the roll; from 2 it also turns a hit into a crit.
  const auto feint = attacker->status.find("feint");
  const std::string tier =
      _tier(natural, total, armour, crit_from(*attacker), role_fate(target, "tank"),
            feint == attacker->status.end() ? 0 : feint->second, _equipment_has(*target, "no_crit"));
  {
    // Feint and drugged are used up even by a dodged blow, unlike braced and poised, which are
    // spent only when the blow lands.
    UnitRecord* striker = _unit(attacker_uid);
    striker->status.erase("feint");
    striker->status.erase("drugged");
  }

  // An explicit kind_of replaces the attacker's own element for lighting, relation and marks.
  const std::string element = kind_of.empty() ? attacker->element : kind_of;
  _light(index, element);
  for (int helper_uid : unite.helpers)
    if (const UnitRecord* helper = find_unit(helper_uid)) _light(helper->side, helper->element);
  attacker = find_unit(attacker_uid);
  target = find_unit(target_uid);
  if (!attacker || !target) return "dodge";

  // A dodged blow carries relation 0, so its event reports neither advantage nor disadvantage.
  const int rel = tier == "dodge" ? 0 : relation(target, element);
  const bool crit = tier == "crit";
  int amount = 0;
  int own = 0;
  int takes = 0;
  std::string combo;
  if (tier != "dodge") {
    amount = dice_.roll(dice, crit ? 2 : 1);
    if (crit) amount += dice_.roll(crit_dice(*attacker));
    // Keeps the lead's own part apart from the helpers' dice. If a joint blow is reflected, only
    // this part comes back.
    own = amount;
    if (unite.plan) {
      for (int helper_uid : unite.helpers)
        if (const UnitRecord* helper = find_unit(helper_uid)) amount += dice_.roll(damage_dice(*helper), crit ? 2 : 1);
      // The pooled dice are scaled once and rounded down: lead 8 plus helper 7 is 15, and with
      // share 0.5 and damage 1.5 that gives 11.25, so 11.
      amount = static_cast<int>(num::floor_real(amount * unite.plan->share * unite.plan->damage));
    }
    // A graze halves the total but never below 1; the lead's own part is halved the same way so
    // that a reflection stays in step.
    if (tier == "graze") {
      amount = std::max(1, amount / 2);
      own = std::max(1, own / 2);
    }
    {
      // These come after the halving, so a graze does not shrink them, and braced comes before
      // poised, so its 3 is doubled too: 5 becomes 8, then 16. Neither enters own.
      UnitRecord* striker = _unit(attacker_uid);
      if (striker->has_status("braced")) {
        striker->status.erase("braced");
        amount += 3;
      }
      if (striker->has_status("poised")) {
        striker->status.erase("poised");
        amount *= 2;
      }
    }
    // A negative posture_base asks for the table value of the tier, which already has its own
    // graze entry. A base given by the caller is halved here on a graze, to at least 1: 3 becomes
    // 1.
    int base = posture_base;
    if (base < 0) {
      const ElementTable& table = Content::elements();
      base = crit ? table.posture_crit : tier == "hit" ? table.posture_hit : table.posture_graze;
    } else if (tier == "graze")
      base = std::max(1, base / 2);
    takes = _posture_taken(*target, base, rel) + (unite.plan ? unite.plan->posture : 0);
    // Worn items add posture only to plain and joint attacks, and only the striker's own items
    // count, not those of the helpers.
    if (why == "attack" || why == "unite")
      for (const auto& [slot, worn] : attacker->equip) takes += _mods(*attacker, worn.id).posture;

    const auto& marks = Content::elements().marks;
    std::string mark;
    if (unite.plan && !unite.plan->link.empty()) {
      // A joint attack's link goes off by itself: the mark need not be on the target.
      mark = unite.plan->link;
      _note("links", combat::foe(index));
      _emit(make_event("combo", {{"unit", target_uid}, {"mark", mark}, {"name", marks.get(mark).combo}}));
    } else {
      // Without a link from the plan, _combo decides whether this element sets off a mark on the
      // target; an empty answer means no mark effect below.
      combo = _combo(target_uid, element, takes > 0);
      mark = combo;
    }
    // Looked up again because handling the mark can affect the target.
    target = find_unit(target_uid);
    if (!target) return "dodge";

    // The factors apply one after another and round down on the way, so their order changes the
    // result. Blunt 0.75 turns 10 into 7, and a mark factor of 1.5 then gives 10 instead of the 11
    // that a single rounding would give.
    amount = Elements::scaled_damage(amount, rel);
    if (blunt < 1.0) amount = std::max(1, static_cast<int>(num::floor_real(amount * blunt)));
    if (const MarkDef* record = mark.empty() ? nullptr : marks.find(mark)) {
      if (record->damage) amount = static_cast<int>(num::floor_real(amount * *record->damage));
      if (record->posture) takes += *record->posture;
    }
    if (target->broken > 0) amount = Elements::broken_damage(amount);
    // Passes the plan's link on as the combo, so that _linked at the end treats it like a mark
    // that went off on the target.
    if (unite.plan && !unite.plan->link.empty()) combo = unite.plan->link;
  }

  // Decided before the relic bonus and the event. A screened blow or a dodge does not use up the
  // reflection.
  const bool reflected = tier != "dodge" && target->has_status("reflect") && !screened(*attacker, *target);
  // A caller that strikes several targets can share one set between the blows; otherwise the relic
  // bonus works with an empty set for this blow alone.
  std::set<int> fresh;
  std::set<int>* hit_set = hit_targets ? hit_targets : &fresh;
  // Added after all the scaling above, so relation, blunt and marks do not multiply it.
  if (amount > 0 && !reflected && !target->has_status("shielded") && !target->has_status("untouchable"))
    amount += _relic_hit_bonus(index, *target, attacker, *hit_set);

  _emit(make_event("attack", {{"unit", attacker_uid},
                              {"target", target_uid},
                              {"roll", roll.to_json()},
                              {"bonus", bonus},
                              {"side", index},
                              {"row", attacker->row},
                              {"range_kind", weapon_range_kind(*attacker)},
                              {"total", total},
                              {"ac", armour},
                              {"tier", tier},
                              {"amount", amount},
                              {"why", why},
                              {"element", element},
                              {"relation", rel},
                              {"posture", takes}}));
  // The dodge leaves only now, so that its event has been sent; damage, posture and momentum are
  // skipped.
  if (tier == "dodge") return tier;

  if (reflected) {
    _unit(target_uid)->status.erase("reflect");
    // A joint blow returns the lead's own dice scaled by the relation, without helpers, plan
    // factors, blunt or mark. Any other blow returns the full amount. The target loses no posture,
    // because the method returns before that step.
    const int back = unite.plan ? Elements::scaled_damage(own, rel) : amount;
    _emit(make_event("reflect", {{"unit", target_uid}, {"to", attacker_uid}, {"amount", back}}));
    DamageContext context;
    context.why = "reflect";
    context.element = element;
    context.source_side = target->side;
    context.source_uid = target_uid;
    _damage(attacker_uid, back, context);
    _gain(attacker_uid, "hurt");
    return "reflect";
  }

  DamageContext context;
  context.why = why;
  context.element = element;
  context.relation = rel;
  context.source_side = index;
  context.source_uid = attacker_uid;
  context.capture = contains(keywords(*attacker), "capture");
  context.aura_counted = true;
  _damage(target_uid, amount, context);
  _gain(attacker_uid, "hit");
  _gain(target_uid, "hurt");
  _hit_posture(target_uid, takes, attacker_uid);
  _linked(target_uid, combo, attacker_uid);
  return tier;
}

// Carries out an attack order: spends the action, lets an ambush go off, strikes, then lets the
// struck unit answer. False means the blow never fell; the action stays spent.
bool Battle::_attack_command(int attacker_uid, int target_uid) {
  _used_action(attacker_uid);
  const UnitRecord* attacker = find_unit(attacker_uid);
  const UnitRecord* target = find_unit(target_uid);
  if (!attacker || !target) return false;
  // The squares are copied as values before the ambush, to be compared with where both units stand
  // afterwards.
  const std::pair<std::string, int> attacker_at{attacker->row, attacker->col};
  const std::pair<std::string, int> target_at{target->row, target->col};
  const int index = attacker->side;
  if (_spring_ambush(combat::foe(index), "enemy_attack", attacker_uid)) return false;
  attacker = find_unit(attacker_uid);
  if (!attacker || !combat::on_square(*this, attacker_uid) || std::pair{attacker->row, attacker->col} != attacker_at)
    return false;
  // An ambush that removed or moved the target ends the attack as well.
  target = find_unit(target_uid);
  if (!target || !combat::on_square(*this, target_uid) || std::pair{target->row, target->col} != target_at)
    return false;

  const int struck = _redirected(target_uid, attacker_uid);
  const UnitRecord* final_target = find_unit(struck);
  // Blunt is taken against the unit that will really be struck, so a redirect onto a higher-level
  // guard weakens the blow by the guard's level, not by that of the chosen target.
  const double blunt = counter_strength(*attacker, *final_target).blunt;
  const std::string tier = _strike(attacker_uid, struck, blow_dice(*attacker, *final_target), "attack", "", -1, blunt);
  // The unit that took the blow answers, not the one first aimed at. A dodged blow is answered
  // too; a reflected one is not.
  if (tier != "reflect" && !_over()) _counter(struck, attacker_uid);
  return true;
}

// Tells who would take the blow, without events or changes. Cover is settled first and then the
// guard of whoever stands there: if B covers A and C guards B, the answer is C. The chain stops
// there; a guard of C is not looked at. A disarrayed unit gets no guard.
int Battle::struck_by(int target_uid, int attacker_uid) const {
  const UnitRecord* target = find_unit(target_uid);
  if (!target) return target_uid;
  if (const UnitRecord* cover = cover_for(*target, find_unit(attacker_uid))) target = cover;
  if (target->guarded_by && !target->has_status("disarrayed")) {
    const int guard_uid = target->guarded_by->uid;
    const UnitRecord* guard = find_unit(guard_uid);
    if (guard && combat::on_square(*this, guard_uid) && can_cover(guard)) return guard_uid;
  }
  return target->uid;
}

// Gets the same answer as struck_by and reports the way there, one event per step: A to B for the
// cover, B to C for the guard. Nothing is sent when the blow stays on its target.
int Battle::_redirected(int target_uid, int attacker_uid) {
  const UnitRecord* target = find_unit(target_uid);
  if (!target) return target_uid;
  const int struck = struck_by(target_uid, attacker_uid);
  int at = target_uid;
  if (const UnitRecord* cover = cover_for(*target, find_unit(attacker_uid))) {
    _emit(make_event("guard_redirect", {{"from", target_uid}, {"to", cover->uid}, {"camp", true}}));
    at = cover->uid;
  }
  if (struck != at) _emit(make_event("guard_redirect", {{"from", at}, {"to", struck}}));
  return struck;
}

// Weighs both units for two numbers: share, the part of its damage the defender deals back, and
// blunt, the factor on the attacker's own blow. The reasons are texts for the player and travel in
// the counter event.
CounterForecast Battle::counter_strength(const UnitRecord& attacker, const UnitRecord& defender) const {
  const auto& table = Content::formation().counter;
  CounterForecast out;
  int steps = 0;
  int weaker = 0;
  // Seen from the attacker: 1 takes a step off the counter, while -1 adds a step and also blunts
  // the blow.
  const int b = branch_relation(&attacker, &defender);
  if (b != 0) {
    steps -= b;
    if (b == -1) ++weaker;
    out.reasons.push_back(b == 1 ? "兵种克制" : "兵种被克");
  }
  // The element moves only the share; the blow itself already gets its relation scaling in
  // _strike.
  const int e = relation(&defender, blow_element(attacker.element));
  if (e != 0) {
    steps -= e;
    out.reasons.push_back(e == 1 ? "克制" : "受制");
  }
  const int level_steps = table.level_steps;
  // Positive when the defender is of higher level. With level_steps 2, a defender of level 5
  // against level 1 gets 2, not 4: two steps for the counter and two for the blunting.
  int g = std::clamp(unit_level(&defender) - unit_level(&attacker), -level_steps, level_steps);
  // A crossbow defender does not lose share for being of lower level, but still gains from being
  // higher.
  if (g < 0 && contains(keywords(defender), "crossbow")) g = 0;
  if (g != 0) {
    steps += g;
    weaker += std::max(0, g);
    out.reasons.push_back(g > 0 ? GameText::format_id("G:src/core/battle:924:0", "对方高%d级", {int64_t{g}})
                                : GameText::format_id("G:src/core/battle:924:1", "高对方%d级", {int64_t{-g}}));
  }
  if (defender.role == "tank") {
    steps += table.tank_step;
    out.reasons.push_back("铁壁");
  }
  // With base 0.5, step 0.25 and one step the share is 0.75, held between 0 and the table's
  // maximum. A share of 0 makes _counter hold back. Blunt falls in the same manner but stops at
  // blunt_min.
  out.share = num::clamp_real(table.base + table.step * steps, 0.0, table.max);
  out.blunt = std::max(table.blunt_min, 1.0 - table.blunt_step * weaker);
  return out;
}

// Tells whether the defender may answer this attacker: both on the field, the defender unbroken
// and able to act, and the attacker within its reach. It changes nothing.
bool Battle::can_counter(const UnitRecord& defender, const UnitRecord& attacker) const {
  if (!combat::on_square(*this, defender.uid) || !combat::on_square(*this, attacker.uid)) return false;
  if (seated(defender) || defender.broken > 0) return false;
  for (const char* name : {"paralyzed", "asleep", "bound", "routed", "frozen", "reloading"})
    if (defender.has_status(name)) return false;
  const std::vector<std::string> words = keywords(defender);
  // Both keywords are needed; riposte on a unit that is not ranged has no effect here.
  const bool riposte = contains(words, "ranged") && contains(words, "riposte");
  if (column_cover()) {
    if (defender.row == "camp" || defender.side == attacker.side) return false;
    // Under column cover a riposte answers whatever the reach; otherwise even a riposte must find
    // the attacker among its own targets below.
    if (riposte) return true;
  }
  if (screened(attacker, defender) && !riposte) return false;
  const std::vector<int> reach = attack_targets(defender);
  return std::find(reach.begin(), reach.end(), attacker.uid) != reach.end();
}

// The answer to a blow. It follows _strike in small, without feint, posture, marks or reflection,
// and it calls no further counter, so an exchange ends here.
void Battle::_counter(int defender_uid, int attacker_uid) {
  const UnitRecord* defender = find_unit(defender_uid);
  const UnitRecord* attacker = find_unit(attacker_uid);
  if (!defender || !attacker || !can_counter(*defender, *attacker)) return;
  const CounterForecast strength = counter_strength(*attacker, *defender);
  // A counter without strength is reported as held and returns before the d20, so it draws no
  // dice.
  if (strength.share <= 0.0) {
    _emit(make_event("counter", {{"unit", defender_uid},
                                 {"target", attacker_uid},
                                 {"held", true},
                                 {"amount", 0},
                                 {"share", 0.0},
                                 {"reasons", strength.reasons}}));
    return;
  }
  // can_counter lets a screened attacker through only for a riposte, so being screened is enough
  // to mark one.
  const bool riposte = screened(*attacker, *defender);
  const int index = defender->side;
  const D20Roll roll = dice_.d20(_attack_mode(*defender, *attacker));
  _rolled(index, roll);
  _use_held(attacker_uid, _names(HELD_STRUCK));
  defender = find_unit(defender_uid);
  attacker = find_unit(attacker_uid);
  if (!defender || !attacker) return;
  // Read after the held effects, unlike in _strike, so a change they make to the attacker's armour
  // counts here.
  const int armour = armor(*attacker);
  const int bonus = attack_bonus(*defender);
  const int natural = roll.value;
  const int total = natural + bonus;
  // The roles are swapped: the attacker's tank fate may dodge and the attacker's armour may forbid
  // the crit.
  const std::string tier = _tier(natural, total, armour, crit_from(*defender), role_fate(attacker, "tank"), 0,
                                 _equipment_has(*attacker, "no_crit"));
  const std::string element = defender->element;
  _light(index, element);
  defender = find_unit(defender_uid);
  attacker = find_unit(attacker_uid);
  if (!defender || !attacker) return;
  const int rel = tier == "dodge" ? 0 : relation(attacker, element);
  int amount = 0;
  if (tier != "dodge") {
    const bool crit = tier == "crit";
    amount = dice_.roll(blow_dice(*defender, *attacker), crit ? 2 : 1);
    if (crit) amount += dice_.roll(crit_dice(*defender));
    if (tier == "graze") amount = std::max(1, amount / 2);
    // The share comes after the graze and before the relation: 9 grazes to 4, and a share of 0.5
    // leaves 2. Before relation scaling a landed counter is worth at least 1.
    amount = std::max(1, static_cast<int>(num::floor_real(amount * strength.share)));
    amount = Elements::scaled_damage(amount, rel);
    if (!attacker->has_status("shielded") && !attacker->has_status("untouchable")) {
      std::set<int> fresh;
      amount += _relic_hit_bonus(index, *attacker, defender, fresh);
    }
  }
  _emit(make_event("counter", {{"unit", defender_uid},
                               {"target", attacker_uid},
                               {"held", false},
                               {"roll", roll.to_json()},
                               {"bonus", bonus},
                               {"total", total},
                               {"ac", armour},
                               {"tier", tier},
                               {"amount", amount},
                               {"share", strength.share},
                               {"reasons", strength.reasons},
                               {"element", element},
                               {"relation", rel},
                               {"riposte", riposte}}));
  if (tier != "dodge") {
    DamageContext context;
    context.why = "counter";
    context.element = element;
    context.relation = rel;
    context.source_side = index;
    context.source_uid = defender_uid;
    context.aura_counted = true;
    _damage(attacker_uid, amount, context);
    _gain(attacker_uid, "hurt");
    _gain(defender_uid, "hit");
  }
  defender = find_unit(defender_uid);
  // A crossbow has to reload after a counter, even a dodged one, and can_counter refuses while
  // that status lasts. The defender is looked up again since the damage step may have changed the
  // field.
  if (defender && combat::on_square(*this, defender_uid) && contains(keywords(*defender), "crossbow"))
    _add_status(defender_uid, "reloading", -1);
}
