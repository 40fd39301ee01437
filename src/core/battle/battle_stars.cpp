// Seven stars and fate calls: the strip of element stars a side lights by using each kind,
// the ways a dark star can still be lit, the once-a-battle seven-star strike, the draw that
// leans towards cards lighting wanted stars, and the player's fate calls. Lighting is never
// undone, and a side whose leader has no seven-star rule has no stars at all.
#include <algorithm>

#include "core/battle/battle.h"
#include "core/content/content.h"
#include "core/elements.h"
#include "platform/base/num.h"

namespace {

bool has_word(const std::vector<std::string>& words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

bool in_order(std::string_view kind) { return has_word(Content::elements().order, kind); }

// Collects the kinds a list of ops names, without repeats, adding to what `out` already holds.
// Damage counts as its own element, else the owner's, else metal; healing and cures count only
// with an element of their own, and a mark counts as the kind its definition gives.
void add_named(const Json& ops, std::string_view owner_kind, std::vector<std::string>& out) {
  if (!ops.is_array()) return;
  auto add = [&out](const std::string& kind) {
    if (!kind.empty() && !has_word(out, kind)) out.push_back(kind);
  };
  for (const auto& op : ops) {
    const std::string name = json::str(op, "op");
    const std::string element = json::str(op, "element");
    if (name == "damage") {
      add(!element.empty() ? element : owner_kind.empty() ? std::string("metal") : std::string(owner_kind));
    } else if (name == "heal" || name == "cure") {
      add(element);
    } else if (name == "mark") {
      add(Content::elements().marks.get(json::str(op, "name")).kind);
    }
    // The alternative branch is collected too, so the result covers what the ops may do, not what
    // one run does.
    add_named(json::arr(op, "else"), owner_kind, out);
  }
}

}  // namespace

// Ranks where a star source lies, the lower the nearer: hand and board 0, reserve seat 1, deck 2.
// The keys are the `where` values `star_sources` writes.
const std::map<std::string, int>& Battle::SOURCE_NEAR() {
  static const std::map<std::string, int> near = {{"hand", 0}, {"board", 0}, {"seat", 1}, {"deck", 2}};
  return near;
}

// Returns a copy, and an empty object means the leader has no such rule, which the functions below
// use as their test.
Json Battle::seven_rule(int index) const {
  const LeaderDef& leader = Content::leaders().get(side(index).leader.id);
  Json rule = leader.seven ? leader.seven->raw : Json::object();
  // Changes the copy alone. An empty rule has to be left out, because adding a key would make it
  // look like a real one.
  if (!rule.empty() && !column_cover()) rule["target"] = "enemy_row";
  return rule;
}

// Listed in the order of the elements table, not the order of lighting.
std::vector<std::string> Battle::kinds_lit(int index) const {
  std::vector<std::string> out;
  const auto& kinds = side(index).kinds;
  for (const auto& kind : Content::elements().order) {
    auto it = kinds.find(kind);
    if (it != kinds.end() && it->second) out.push_back(kind);
  }
  return out;
}

// Needs the rule, a leader still on the board, an unused strike and every kind of the elements
// table lit.
bool Battle::seven_ready(int index) const {
  if (seven_rule(index).empty() || !leader_unit(index) || side(index).seven_used) return false;
  return kinds_lit(index).size() == Content::elements().order.size();
}

// Gathers a definition's own element, then its ops, then its boost ops when boosted. The gathered
// list can hold kinds outside the elements table, so a second pass drops those and any repeats: a
// metal record with a metal damage op yields metal once.
std::vector<std::string> Battle::kinds_named(const Json& definition, std::string_view owner_kind, bool boosted) {
  std::vector<std::string> named;
  const std::string element = json::str(definition, "element");
  if (!element.empty()) named.push_back(element);
  add_named(json::arr(definition, "ops"), owner_kind, named);
  if (boosted) add_named(json::arr(definition, "boost_ops"), owner_kind, named);
  std::vector<std::string> out;
  for (const auto& kind : named) {
    if (in_order(kind) && !has_word(out, kind)) out.push_back(kind);
  }
  return out;
}

// Lists, for every kind, what could light it: units on the board, heroes in reserve, then hand and
// deck. Each kind has an entry even when nothing lights it, and kinds already lit are listed as
// well; callers filter those out.
std::map<std::string, std::vector<StarSource>> Battle::star_sources(int index) const {
  std::map<std::string, std::vector<StarSource>> out;
  for (const auto& kind : Content::elements().order) out[kind];
  auto add = [&out](const std::string& kind, StarSource source) {
    auto it = out.find(kind);
    if (it == out.end()) return;
    for (const auto& seen : it->second) {
      if (seen.what == source.what && seen.name == source.name && seen.who == source.who &&
          seen.where == source.where) {
        return;
      }
    }
    it->second.push_back(std::move(source));
  };
  auto add_record = [&](const SkillDef& record, const std::string& owner_kind, const std::string& what,
                        const std::string& who, const std::string& where) {
    // A once-only record that has been used can light nothing more, so it is no source.
    if (record.once && has_word(side(index).orders_used, record.name)) return;
    for (const auto& kind : kinds_named(record.raw, owner_kind, false)) add(kind, {what, record.name, who, where});
  };

  for (const UnitRecord* unit : units(index)) {
    const std::string element = blow_element(unit->element);
    // A guard in camp is listed by its answer and a seated unit has no blow; the skills of both
    // are still listed below.
    if (unit->kind == "guard" && unit->row == "camp") {
      add(element, {"answer", "", unit->name, "board"});
    } else if (!seated(*unit)) {
      add(element, {"blow", "", unit->name, "board"});
    }
    const std::string what = unit->kind == "leader" ? "order" : "skill";
    std::vector<const SkillRecord*> records;
    if (unit->skill) records.push_back(&*unit->skill);
    if (unit->orders) {
      for (const auto& order : *unit->orders) {
        bool seen = false;
        // An order may be the same record as the skill, as with leaders, so equal ones are left
        // out.
        for (const SkillRecord* r : records) seen = seen || *r == order;
        if (!seen) records.push_back(&order);
      }
    }
    for (const SkillRecord* record : records) add_record(record->def(), element, what, unit->name, "board");
    if (unit->ultimate) add_record(unit->ultimate->def(), element, "great", unit->name, "board");
  }

  for (const auto& hero_id : side(index).reserve) {
    // Reserve heroes are read with growth and stars applied, as they would be if deployed now.
    const HeroDef hero = hero_source(index, hero_id);
    const std::string element = blow_element(hero.attack_element);
    add(element, {"blow", "", hero.name, "seat"});
    std::vector<const SkillDef*> records;
    if (hero.skill) records.push_back(&*hero.skill);
    // Matches `_new_unit`, which gives orders and ultimates to heroes of side 0 alone.
    if (index == 0) {
      for (const auto& order : hero.orders) {
        bool seen = false;
        for (const SkillDef* r : records) seen = seen || r->raw == order.raw;
        if (!seen) records.push_back(&order);
      }
    }
    for (const SkillDef* record : records) add_record(*record, element, "skill", hero.name, "seat");
    if (index == 0 && hero.ultimate) add_record(*hero.ultimate, element, "great", hero.name, "seat");
  }

  auto add_cards = [&](const std::vector<CardInstance>& cards, const std::string& where) {
    for (const auto& card : cards) {
      const CardDef& def = Content::cards().get(card.id);
      const std::string what = def.type == "troop" ? "troop" : "card";
      for (const auto& kind : card_kinds(index, card.id)) add(kind, {what, def.name, "", where});
    }
  };
  add_cards(side(index).hand, "hand");
  add_cards(side(index).deck, "deck");
  return out;
}

// Splits the unlit kinds into those with at least one source and those with none.
StarsAhead Battle::stars_ahead(int index) const {
  StarsAhead out;
  const auto sources = star_sources(index);
  const auto& lit = side(index).kinds;
  for (const auto& kind : Content::elements().order) {
    // Being in the map is enough to count as lit, since `_light` and `start` store nothing but
    // true.
    if (lit.count(kind)) continue;
    auto it = sources.find(kind);
    (it != sources.end() && !it->second.empty() ? out.can : out.cannot).push_back(kind);
  }
  return out;
}

// Names the unlit kinds that nothing outside the deck can light, for `_draw_at` to lean towards. A
// kind with sources in both hand and deck is not wanted. One without any source is, since `all_of`
// holds for an empty list, but then no card in the deck matches it.
std::vector<std::string> Battle::wanted_stars(int index) const {
  std::vector<std::string> out;
  if (seven_rule(index).empty() || side(index).seven_used) return out;
  const auto sources = star_sources(index);
  const auto& lit = side(index).kinds;
  for (const auto& kind : Content::elements().order) {
    if (lit.count(kind)) continue;
    auto it = sources.find(kind);
    const bool only_deck = it == sources.end() || std::all_of(it->second.begin(), it->second.end(),
                                                              [](const StarSource& s) { return s.where == "deck"; });
    if (only_deck) out.push_back(kind);
  }
  return out;
}

// A troop lights the single kind of its blow. Other cards depend on the present board: the owner
// and the boost come from `signature`, and without an owner plain damage counts as metal.
std::vector<std::string> Battle::card_kinds(int index, const std::string& card_id) const {
  const CardDef& def = Content::cards().get(card_id);
  if (def.type == "troop") {
    const std::string element = def.unit ? def.unit->attack_element : "";
    return {blow_element(element)};
  }
  const CardSignature sig = signature(index, def.raw, nullptr);
  const UnitRecord* owner = sig.owner ? find_unit(sig.owner) : nullptr;
  std::vector<std::string> out = kinds_named(def.raw, owner ? owner->element : "metal", sig.boosted);
  if (!def.element.empty() && in_order(def.element) && !has_word(out, def.element)) out.push_back(def.element);
  return out;
}

// Picks the deck index to draw from, normally the last, which is the top. An empty deck gives -1.
int Battle::_draw_at(int index) {
  const SideRecord& s = side(index);
  const int top = static_cast<int>(s.deck.size()) - 1;
  const Json rule = seven_rule(index);
  // Weights are compared with the one tolerance of num.h; a weight of 1 is no leaning.
  const double weight = json::num(rule, "draw", 1.0);
  // These exits come before the roll, so a draw without leaning uses no dice and leaves later
  // rolls unchanged.
  if (rule.empty() || weight <= 1.0 + num::EPSILON || s.deck.size() <= 1 || _spared("star_draw") || s.seven_used ||
      _encounter().fixed_order) {
    return top;
  }
  const std::vector<std::string> wanted = wanted_stars(index);
  if (wanted.empty()) return top;
  std::vector<bool> leans(s.deck.size(), false);
  int leaning = 0;
  for (size_t k = 0; k < s.deck.size(); ++k) {
    for (const auto& kind : card_kinds(index, s.deck[k].id)) {
      if (has_word(wanted, kind)) {
        leans[k] = true;
        break;
      }
    }
    leaning += leans[k] ? 1 : 0;
  }
  if (leaning == 0) return top;
  // Each leaning card counts `weight`, each other card 1. Five cards of which the top two lean at
  // weight 3 give 3 + 6 = 9; a roll of 0.5 leaves 4.5, the top card takes it to 1.5 and the next
  // to -1.5, so index 3 is drawn.
  const double total = static_cast<double>(s.deck.size() - static_cast<size_t>(leaning)) + weight * leaning;
  double left = dice_.real() * total;
  for (int k = top; k >= 0; --k) {
    left -= leans[static_cast<size_t>(k)] ? weight : 1.0;
    if (left < 0.0) return k;
  }
  // Reached only if rounding keeps `left` from dropping below zero; the top card is then drawn.
  return top;
}

// Unlike `wanted_stars`, this does not ask for sources: a fate call may light any kind still dark,
// as long as the strike is unused.
std::vector<std::string> Battle::fate_stars(int index) const {
  std::vector<std::string> out;
  if (seven_rule(index).empty() || side(index).seven_used || Content::formation().fate_call_star <= 0) return out;
  const auto& lit = side(index).kinds;
  for (const auto& kind : Content::elements().order) {
    if (!lit.count(kind)) out.push_back(kind);
  }
  return out;
}

// The call helps only during its own side's turn, not when that side strikes back in the other's.
bool Battle::fated(const UnitRecord& attacker) const {
  return side(attacker.side).fated && state_.active == attacker.side;
}

// May be called freely: an unknown kind, a star already lit or a side without the rule changes
// nothing and emits nothing.
void Battle::_light(int index, const std::string& kind) {
  SideRecord& s = state_.sides[static_cast<size_t>(index & 1)];
  if (kind.empty() || !in_order(kind) || seven_rule(index).empty() || s.kinds.count(kind)) return;
  // Set before the event is built, so its "lit" count includes this star: the third one reports 3.
  s.kinds[kind] = true;
  _emit(make_event("star", {{"side", index & 1},
                            {"kind", kind},
                            {"lit", kinds_lit(index).size()},
                            {"of", Content::elements().order.size()}}));
}

// With a row, returns its units from left to right, and nothing for an unknown row. Without one,
// returns the whole enemy side with the leader first.
std::vector<int> Battle::seven_targets(int index, const Command& command) const {
  std::vector<int> out;
  const int enemy = 1 - (index & 1);
  const std::string row = json::str(command, "row");
  if (!row.empty()) {
    if (row_index(row) < 0) return out;
    for (int col = 0; col < 3; ++col) {
      if (const UnitRecord* u = unit_at(enemy, row, col)) out.push_back(u->uid);
    }
    return out;
  }
  // With 2 grace turns the camp is left out on turns 1 and 2 and included from turn 3.
  const bool grace = state_.turn <= grace_turns();
  for (const UnitRecord* u : units(enemy)) {
    if (grace && u->row == "camp") continue;
    if (u->kind == "leader") {
      out.insert(out.begin(), u->uid);
    } else {
      out.push_back(u->uid);
    }
  }
  return out;
}

// Carries out the strike. Readiness is expected to be settled beforehand with `seven_ready`: here
// only the leader's presence is tested, and the rule is read without a check.
void Battle::_seven(int index, const Command& command) {
  const UnitRecord* leader = leader_unit(index);
  if (!leader) return;
  // The uid is kept because the leader pointer would not outlive the unit's removal.
  const int leader_uid = leader->uid;
  const SevenDef& rule = *Content::leaders().get(side(index).leader.id).seven;
  _unit(leader_uid)->movement_locked = true;
  state_.sides[static_cast<size_t>(index)].seven_used = true;

  const std::string row = json::str(command, "row");
  const bool whole = row.empty();
  // Targets are fixed before any damage, so units that appear during the strike are not hit.
  const std::vector<int> targets = seven_targets(index, command);
  BattleEvent seven = make_event("seven", {{"side", index}, {"unit", leader_uid}, {"name", rule.name}});
  if (whole) {
    Json uids = Json::array();
    for (int uid : targets) uids.push_back(uid);
    seven["targets"] = std::move(uids);
  } else {
    seven["row"] = row;
  }
  _emit(std::move(seven));
  _note("sevens", index);

  const int enemy = 1 - index;
  // Noted now because a defeated hero can no longer be found afterwards; the last line needs to
  // know it was among the targets.
  const bool objective_there =
      index == 0 && !state_.win_on_defeat.empty() && std::any_of(targets.begin(), targets.end(), [&](int uid) {
        const UnitRecord* u = find_unit(uid);
        return u && u->kind == "hero" && u->id == state_.win_on_defeat;
      });
  std::set<int> hit_targets;
  for (int aimed : targets) {
    // An earlier hit may have ended the battle or removed this target, so both are tested again
    // each time.
    if (_over() || !find_unit(aimed)) continue;
    int uid = aimed;
    if (const UnitRecord* target = find_unit(aimed); target->kind == "leader") {
      if (const UnitRecord* guard = cover_for(*target, find_unit(leader_uid))) {
        _emit(make_event("guard_redirect", {{"from", aimed}, {"to", guard->uid}, {"camp", true}}));
        uid = guard->uid;
      }
    }
    const UnitRecord* unit = find_unit(uid);
    int amount = 0;
    int loss = 0;
    // Rolls once for each kind and scales each roll by the target's relation to that kind before
    // adding; posture loss is summed the same way.
    for (const auto& kind : Content::elements().order) {
      const int rel = relation(unit, kind);
      amount += Elements::scaled_damage(dice_.roll(rule.dice), rel);
      loss += _posture_taken(*unit, rule.posture, rel);
    }
    // Applied once to the sum, after the scaling by kind.
    if (unit->broken > 0) amount = Elements::broken_damage(amount);
    DamageContext hit;
    hit.why = "seven";
    hit.source_side = index;
    hit.source_uid = leader_uid;
    // A strike on the whole side puts off the verdict until all targets are hit; it is settled
    // after the loop.
    hit.defer_victory = whole;
    hit.hit_targets = &hit_targets;
    // `unit` must not be read from here on, as the damage may remove it; the later calls take the
    // uid.
    _damage(uid, amount, hit);
    _gain(uid, "hurt");
    _hit_posture(uid, loss, leader_uid);
  }
  if (!whole) return;
  // The enemy leader is tested first, so if both leaders are gone side 0 wins.
  if (!leader_unit(1)) {
    _finish(0, "leader");
  } else if (!leader_unit(0)) {
    _finish(1, "leader");
  }
  if (objective_there && !_over() && !hero_unit(enemy, state_.win_on_defeat)) _finish(0, "target_defeated");
}

// Spends one call and marks the side as fated. An empty star is a plain call, and a star that may
// not be lit is ignored though the call is spent. The calls left are not tested here.
void Battle::_fate_call(int index, const std::string& star) {
  SideRecord& s = state_.sides[static_cast<size_t>(index)];
  const std::vector<std::string> may = fate_stars(index);
  s.fate_calls -= 1;
  s.fated = true;
  _emit(make_event("fate_call", {{"side", index}, {"left", s.fate_calls}, {"star", star}}));
  if (!star.empty() && has_word(may, star)) _light(index, star);
}
