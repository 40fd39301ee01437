// Scores of every command kind but skills and cards.
#include <algorithm>
#include <cmath>

#include "core/ai/ai.h"
#include "core/ai/ai_access.h"
#include "core/content/content.h"

namespace Ai {

namespace {

std::string _kind(const Command& c) { return json::str(c, "kind"); }
int _uid(const Command& c, std::string_view key) { return int(json::integer(c, key, 0)); }
bool _has(const std::vector<std::string>& list, std::string_view v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

// Values one attack by its average outcome: damage up to the target's health, a bonus for a kill,
// extras for leaders and marks, less the blow expected in return. _score_column_move also calls it
// on a what-if board, so all reads must go through the battle passed in.
double _attack_score(const Battle& battle, const UnitRecord& attacker, const UnitRecord& aimed,
                     std::string_view policy) {
  const UnitRecord* target = &aimed;
  // From here on everything is judged against the guard that would take the blow, not the unit
  // aimed at.
  if (const UnitRecord* guard = battle.cover_for(aimed, &attacker)) target = guard;
  double damage = _average(battle.blow_dice(attacker, *target)) * _ward_keeps(battle, target);
  // A reflecting target is refused, except under column cover when it is screened from this
  // attacker.
  if (target->has_status("reflect") && !(battle.column_cover() && battle.screened(attacker, *target))) return -1;
  if (battle.stands_fast(*target)) return -1;
  double hp = target->hp;
  double score;
  if (target->row == "camp" || target->kind == "leader") {
    // In the camp or on a leader the full damage counts, even past the remaining health. An
    // average of 8 on a leader with 7 hp gives 6 + 8 + 4, and the 30 for felling a leader lifts it
    // to 48.
    score = 6 + damage + (damage >= hp ? 4 : 0);
    if (target->kind == "leader" && damage >= hp) score += 30;
  } else {
    // Elsewhere damage past the remaining health is worth nothing: 8 on a hero with 5 hp gives 4 +
    // 5 + 4 + 1.5 = 14.5.
    score = 4 + std::min(damage, hp) + (damage >= hp ? 4 : 0) + (target->kind == "hero" ? 1.5 : 0);
  }
  // Leaders and guards of a side whose retreat count is running are worth 8 more.
  if ((target->kind == "leader" || target->kind == "guard") && battle.side(target->side).retreat > 0) score += 8;
  if (!battle.linkage(*target, blow_element(attacker.element)).empty()) score += LINK_USES;
  if (policy == "defensive") score -= 1;
  // A counter is expected only when the average blow does not kill. Its average is scaled by the
  // counter's share and by 0.7, and if even that would fell the attacker, 6 more is taken off.
  if (damage < hp && battle.can_counter(*target, attacker)) {
    double back =
        _average(battle.blow_dice(*target, attacker)) * battle.counter_strength(attacker, *target).share * 0.7;
    score -= back;
    if (back >= attacker.hp) score -= 6;
  }
  return score;
}

double _score_attack(const Battle& battle, const Command& command, std::string_view policy) {
  const UnitRecord* attacker = battle.find_unit(_uid(command, "unit"));
  const UnitRecord* target = battle.find_unit(_uid(command, "target"));
  if (!attacker || !target) return -1;
  return _attack_score(battle, *attacker, *target, policy);
}

// Values a joint blow as one attack with the summed averages of lead and helpers, scaled by the
// plan's share and damage. Each helper costs 4.5, so its part must bring more than that. With an
// average of 4 each, a scale of 1 and one helper, a troop with 7 hp gives 4 + 7 + 4 - 4.5 = 10.5.
double _score_unite(const Battle& battle, const Command& command) {
  const UnitRecord* lead = battle.find_unit(_uid(command, "unit"));
  const UnitRecord* target = battle.find_unit(_uid(command, "target"));
  if (!lead || !target) return -1;
  std::vector<const UnitRecord*> helpers;
  for (const auto& h : json::arr(command, "with")) {
    // A uid that finds no unit is dropped, so the plan and the cost per helper cover only the
    // units found.
    if (const UnitRecord* u = battle.find_unit(int(json::as_int(h)))) helpers.push_back(u);
  }
  UnitePlan plan = battle.unite_plan(*lead, helpers);
  double together = _average(battle.damage_dice(*lead));
  for (const UnitRecord* h : helpers) together += _average(battle.damage_dice(*h));
  together *= plan.share * plan.damage;
  const UnitRecord* struck = target;
  if (const UnitRecord* guard = battle.cover_for(*target, lead)) struck = guard;
  together *= _ward_keeps(battle, struck);
  // Unlike the single attack, there is no exception here for a screened target.
  if (struck->has_status("reflect") || battle.stands_fast(*struck)) return -1;
  double hp = struck->hp;
  double worth = 4 + std::min(together, hp) + (together >= hp ? 4 : 0);
  if (struck->kind == "hero") worth += 1.5;
  if (struck->kind == "leader" && together >= hp) worth += 30;
  worth += 1.5 * double(plan.ailments.size()) + (plan.link.empty() ? 0 : LINK_USES) + 0.5 * plan.posture;
  worth -= 4.5 * double(helpers.size());
  // Only the lead's counter is weighed; the helpers are not charged for one.
  if (together < hp && battle.can_counter(*struck, *lead))
    worth -= _average(battle.damage_dice(*struck)) * battle.counter_strength(*lead, *struck).share * 0.7;
  return worth;
}

// Rates the command by the best attack or ultimate now open against a hero or leader, plus 0.5 so
// that it ranks just ahead of that blow. Without such a blow it is refused.
double _score_fate(const Battle& battle, const Command& command, std::string_view policy) {
  double best_blow = 0;
  for (const Command& c : battle.legal_commands()) {
    std::string kind = _kind(c);
    // This filter also keeps the search finite: _score_plain leads back here for a fate command,
    // so fate commands must not pass.
    if (kind != "attack" && kind != "ultimate") continue;
    const UnitRecord* t = battle.find_unit(_uid(c, "target"));
    if (!t || (t->kind != "hero" && t->kind != "leader")) continue;
    best_blow = std::max(best_blow, _score_plain(battle, c, policy));
  }
  if (best_blow <= 0) return -1;
  int index = battle.state().active;
  std::vector<std::string> kinds = AiAccess::fate_stars(battle, index);
  if (kinds.empty()) return best_blow + 0.5;
  std::string star = json::str(command, "star");
  if (star.empty()) return -1;
  auto sources = battle.star_sources(index);
  std::string hardest;
  int least = 0;
  for (const auto& kind : kinds) {
    int weight = 0;
    auto it = sources.find(kind);
    if (it != sources.end()) {
      // Each source that is not a card weighs 101 and each card 1, so a kind fed by two cards (2)
      // weighs less than one with a single other source (101). A kind with no source weighs 0.
      for (const auto& s : it->second) weight += s.what != "card" ? 100 : 0;
      weight += int(it->second.size());
    }
    // Only a strictly lower weight replaces the choice, so the earliest of equal kinds wins and
    // exactly one star gets a good score.
    if (hardest.empty() || weight < least) {
      hardest = kind;
      least = weight;
    }
  }
  return star == hardest ? best_blow + 0.5 : -1;
}

double _score_duel(const Battle& battle, const Command& command, std::string_view policy) {
  const UnitRecord* challenger = battle.find_unit(_uid(command, "unit"));
  const UnitRecord* defender = battle.find_unit(_uid(command, "target"));
  if (!challenger || !defender) return -1;
  // The lead in attack bonus plus a quarter of the lead in health: 2 more bonus and 4 more hp make
  // an edge of 3. That scores 15 for the duelist policy and 9.5 for the others.
  double edge = double(battle.attack_bonus(*challenger) - battle.attack_bonus(*defender)) +
                double(challenger->hp - defender->hp) / 4.0;
  if (policy == "duelist") return 12 + edge;
  // A poor duel still scores 0.5, which is above TIE, so it can be taken when nothing better is
  // open.
  return edge >= 0.5 ? 6.5 + edge : 0.5;
}

double _score_guard(const Battle& battle, const Command& command, std::string_view policy) {
  const UnitRecord* ward = battle.find_unit(_uid(command, "target"));
  if (!ward) return -1;
  double need = ward->max_hp > 0 ? 1.0 - double(ward->hp) / ward->max_hp : 0.0;
  // A healer at half health gives 1 + 2 + 2 = 5, and 7 under the defensive policy.
  double score = 1 + 4 * need;
  if (ward->role == "healer" || ward->role == "control") score += 2;
  if (policy == "defensive") score += 2;
  return score;
}

double _score_seven(const Battle& battle, const Command& command) {
  double score = 12;
  const UnitRecord* striker = battle.find_unit(_uid(command, "unit"));
  for (int uid : AiAccess::seven_targets(battle, battle.state().active, command)) {
    const UnitRecord* u = battle.find_unit(uid);
    if (!u) continue;
    // A blow at a covered leader falls on the guard that covers him.
    if (const UnitRecord* guard = u->kind == "leader" ? battle.cover_for(*u, striker) : nullptr) u = guard;
    // Each target counts for at most 17 health, with 4 more if it has 17 or less. A hero with 10
    // hp adds 10 + 4 + 2 = 16.
    score += std::min(17, u->hp) + (u->hp <= 17 ? 4 : 0) + (u->kind == "hero" || u->kind == "leader" ? 2 : 0);
  }
  return score;
}

// An ultimate is worth a flat 20 with no single target or an open one. Reflect is tested before
// stands_fast, so a target with both scores 5, not -1.
double _score_ultimate(const Battle& battle, const Command& command) {
  int target = _uid(command, "target");
  const UnitRecord* aimed = target > 0 ? battle.find_unit(target) : nullptr;
  if (!aimed) return 20;
  if (aimed->has_status("reflect")) return 5;
  if (battle.stands_fast(*aimed)) return -1;
  return 20;
}

double _score_deploy(const Battle& battle, const Command& command) {
  const HeroDef& hero = Content::heroes().get(json::str(command, "hero"));
  std::string row = json::str(command, "row");
  int col = int(json::integer(command, "col"));
  int index = battle.state().active;
  bool wish = _wants_front(hero.role, hero.keywords, battle.column_cover());
  // The wrong row costs 3 where the right one gains 1. A hero of cost 4 in the wished row and home
  // column scores 9 + 4 + 1 + 2 = 16 before any worth for the camp.
  double score = 9 + hero.cost + (((row == "front") == wish) ? 1 : -3) + _home(hero.branch, row, col);
  score += _keeps_camp(battle, index, row, col, hero.role == "tank",
                       AiAccess::worth_in_middle(battle, true, hero.role, hero.keywords));
  return score;
}

// Sends each move to the rules that fit it. A leader leaving his seat is tested first, because
// under column rules the general move scorer would otherwise take him.
double _score_move(const Battle& battle, const Command& command, std::string_view policy) {
  const UnitRecord* mover = battle.find_unit(_uid(command, "unit"));
  if (!mover) return -1;
  int index = battle.state().active;
  bool rules = battle.column_cover();
  if (mover->kind == "leader" && (battle.seated(*mover) || (rules && mover->row == "camp")))
    return _score_going_out(battle, index, command);
  if (rules) return _score_column_move(battle, *mover, command, policy);
  std::string row = json::str(command, "row");
  // Without column rules the only move worth making is from back to front by a unit that has
  // nobody in reach while foes remain; healers and controllers stay behind.
  if (mover->row == "back" && row == "front" && battle.attack_targets(*mover).empty() &&
      !battle.units(1 - index).empty() && mover->role != "healer" && mover->role != "control")
    return 3 + _home(mover->branch, "front", int(json::integer(command, "col")));
  return -1;
}

}  // namespace

// The mean of the dice plus the bonus: two six-sided dice with a bonus of 1 give 2 * 7 / 2 + 1 =
// 8. Dividing by 2.0 keeps the half point of an odd product.
double _average(const DiceSpec& dice) { return dice.count * (dice.sides + 1) / 2.0 + dice.bonus; }

double _ward_keeps(const Battle& battle, const UnitRecord* target) {
  if (!target || target->row != "camp") return 1.0;
  // The ward is a percentage held back: a ward of 25 leaves 0.75 of the damage.
  return (100.0 - battle.camp_ward(target->side)) / 100.0;
}

double _home(std::string_view branch, std::string_view row, int col) {
  const auto* posts = Content::formation().posts.find(row);
  // The column check must come before the lookup, since the posts of a row are indexed by it.
  if (!posts || col < 0 || col > 2) return 0.0;
  return _has((*posts)[size_t(col)].branch, branch) ? 2.0 : 0.0;
}

// Under column rules the role is ignored and ranged, reach or dual units go behind. Otherwise
// ranged units, healers and controllers do.
bool _wants_front(std::string_view role, const std::vector<std::string>& words, bool column_rules) {
  if (column_rules) return !_has(words, "ranged") && !_has(words, "reach") && !_has(words, "dual");
  if (_has(words, "ranged")) return false;
  return role != "healer" && role != "control";
}

// The worth of a square for guarding the camp, asked before the unit is placed, so the square
// itself still counts as empty.
double _keeps_camp(const Battle& battle, int index, std::string_view row, int col, bool sturdy, double counts) {
  double worth = 0;
  if (col == 1) worth += 1.5 * counts + (sturdy ? 1.0 : 0.0);
  if (battle.column_cover()) {
    // An outer column earns 1 when a camp unit stands there with nobody of its side in front of
    // it.
    if ((col == 0 || col == 2) && battle.unit_at(index, "camp", col) && !battle.unit_at(index, "front", col) &&
        !battle.unit_at(index, "back", col))
      worth += 1.0;
    return worth;
  }
  if (!battle.camp_shut(index)) {
    int empty = 0;
    for (int c = 0; c < 3; ++c) empty += battle.unit_at(index, row, c) ? 0 : 1;
    // One empty square left means that this unit completes the row, worth 2.5 while the camp is
    // not shut.
    if (empty == 1) worth += 2.5;
  }
  return worth;
}

double _score(const Battle& battle, const Command& command, std::string_view policy) {
  return _score_plain(battle, command, policy);
}

// A kind with no scorer gives 0, which is below TIE and so not worth doing. _score_fate calls this
// too, for attacks and ultimates only.
double _score_plain(const Battle& battle, const Command& command, std::string_view policy) {
  std::string kind = _kind(command);
  if (kind == "ultimate") return _score_ultimate(battle, command);
  if (kind == "duel") return _score_duel(battle, command, policy);
  if (kind == "guard") return _score_guard(battle, command, policy);
  if (kind == "seven") return _score_seven(battle, command);
  if (kind == "deploy") return _score_deploy(battle, command);
  if (kind == "attack") return _score_attack(battle, command, policy);
  if (kind == "unite") return _score_unite(battle, command);
  if (kind == "fate") return _score_fate(battle, command, policy);
  if (kind == "retreat") return _score_retreat(battle, battle.state().active);
  if (kind == "move") return _score_move(battle, command, policy);
  if (kind == "skill") return _score_skill(battle, command, policy);
  if (kind == "play") {
    int index = battle.state().active;
    return _score_card(battle, command, policy, index, battle.side(index));
  }
  return 0;
}

// Either 25 or -1. Retreat is for a side with an open camp that is badly worn and far outmatched,
// but can still outlast the foes' next blows; each test below can refuse it.
double _score_retreat(const Battle& battle, int index) {
  const UnitRecord* leader = battle.leader_unit(index);
  if (!leader || !battle.camp_open(index) || battle.state().turn < 6) return -1;
  const LeaderDef& def = Content::leaders().get(battle.side(index).leader.id);
  double guard_hp = double(json::integer(def.raw, "guards.hp", 0)) +
                    battle.camp_rule("guard_hp_per_level") * (AiAccess::unit_level(battle, leader) - 1);
  // Full strength is the leader plus two guards, whose health grows with each level above the
  // first. Fallen guards thus count as lost: a leader of 20 and guards of 6 make 32, and the camp
  // must be down to 16 or less.
  double camp_full = leader->max_hp + 2 * guard_hp;
  double camp_now = 0;
  for (const UnitRecord* u : battle.units(index))
    if (u->kind == "leader" || u->kind == "guard") camp_now += u->hp;
  if (camp_now > 0.5 * camp_full) return -1;
  // Each reserve unit counts 15, and each unit outside the camp's own its health plus three
  // average blows. The threat adds only foes that have a target now.
  double mine = 15.0 * double(battle.side(index).reserve.size());
  double theirs = 15.0 * double(battle.side(1 - index).reserve.size());
  double threat = 0;
  for (const UnitRecord* u : battle.units(index))
    if (u->kind != "leader" && u->kind != "guard") mine += u->hp + 3 * _average(battle.damage_dice(*u));
  for (const UnitRecord* u : battle.units(1 - index)) {
    if (u->kind == "leader" || u->kind == "guard") continue;
    double avg = _average(battle.damage_dice(*u));
    theirs += u->hp + 3 * avg;
    if (!battle.attack_targets(*u).empty()) threat += avg;
  }
  // The other side must be at least 2.5 times as strong: with 40 here, 100 there.
  if (mine * 2.5 > theirs) return -1;
  return camp_now > 0.75 * threat ? 25 : -1;
}

double _score_going_out(const Battle& battle, int index, const Command& command) {
  std::string row = json::str(command, "row");
  if (battle.column_cover() && row == "back") {
    double score = 1;
    for (int col = 0; col < 3; ++col) {
      // Counts the columns where a camp unit and a front unit leave the back square between them
      // to fill. The middle is worth 3 and each side 1, so the most is 1 + 1 + 3 + 1 = 6.
      if (battle.unit_at(index, "camp", col) && battle.unit_at(index, "front", col)) score += col == 1 ? 3 : 1;
    }
    return score;
  }
  if (!battle.column_cover() && row == "back" && !battle._row_empty(index, "front")) return 6;
  return 1;
}

double _score_column_move(const Battle& battle, const UnitRecord& mover, const Command& command,
                          std::string_view policy) {
  bool riding = battle.mount_moves_left(mover) > 0;
  std::string row = json::str(command, "row");
  int col = int(json::integer(command, "col"));
  if (row == "camp") return -1;
  // Without a mount move left, the only step considered is from back to front.
  if (!riding && !(mover.row == "back" && row == "front")) return -1;
  int index = mover.side;

  // The what-if board: a copy of the state with the mover (and a leader's marching guards)
  // moved; the real battle is never touched and the copy's events are dropped with it.
  Battle what_if;
  what_if.restore(battle.state());
  AiAccess::relocate(what_if, mover.uid, row, col);
  if (mover.kind == "leader") {
    for (const UnitRecord* guard : battle.formation_guards(mover))
      AiAccess::relocate(what_if, guard->uid, row, guard->col);
  }
  // The mover's record still belongs to the real battle and holds the old square, so the copy's
  // own record is needed for scoring.
  const UnitRecord* moved = what_if.find_unit(mover.uid);
  if (!moved) return -1;

  std::vector<int> current = battle.attack_targets(mover);
  double best = 0;
  for (int uid : what_if.attack_targets(*moved)) {
    // On foot only targets newly brought into reach count; a rider looks at all of them and is
    // compared with staying put below.
    if (!riding && std::find(current.begin(), current.end(), uid) != current.end()) continue;
    if (const UnitRecord* t = what_if.find_unit(uid)) best = std::max(best, _attack_score(what_if, *moved, *t, policy));
  }
  if (best <= 0) return -1;
  double home = _home(mover.branch, row, col);
  bool opens_camp = !battle.camp_open(index) && what_if.camp_open(index);
  // A best attack of 10, a home square and a camp left open give 6 + 0.5 - 2.5 = 4.
  if (!riding) return 0.6 * best + 0.25 * home - (opens_camp ? 2.5 : 0);
  double standing = 0;
  for (int uid : current) {
    if (const UnitRecord* t = battle.find_unit(uid))
      standing = std::max(standing, _attack_score(battle, mover, *t, policy));
  }
  standing += 0.25 * _home(mover.branch, mover.row, mover.col);
  best += 0.25 * home - (opens_camp ? 2.5 : 0);
  // The new square must beat the present one by more than TIE. Without this a rider would spend
  // its moves going between equal squares.
  return best > standing + TIE ? best : -1;
}

}  // namespace Ai
