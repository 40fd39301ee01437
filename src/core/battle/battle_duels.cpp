// Duels: who duels for a side at the parley (its leader, or the best reserve hero standing in
// for a leader who is no fighter), the odds shown before a duel, the three opposed rounds,
// the rout of a loser, the wounds and capture of a substitute, and the morale a parley duel
// settles. A leader is never knocked out in a duel.
#include <algorithm>
#include <cmath>

#include "core/battle/battle.h"
#include "core/content/content.h"
#include "platform/base/num.h"

std::optional<UnitRecord> Battle::_stand_in(int index, const std::string& hero_id) const {
  const auto at = Content::heroes().index_of(hero_id);
  if (!at) return std::nullopt;
  const HeroDef source = hero_source(index, hero_id);
  UnitRecord u;
  u.uid = STAND_IN_UID + index * 1000 + static_cast<int>(*at);
  u.kind = "hero";
  u.id = hero_id;
  u.name = source.name;
  u.side = index;
  u.row = "reserve";
  u.col = -1;
  u.hp = source.hp;
  u.max_hp = source.hp;
  u.ac = source.ac;
  u.atk = source.atk;
  u.dmg = source.dmg;
  u.branch = source.branch.empty() ? "troop" : source.branch;
  u.role = source.role;
  u.fate = source.fate;
  u.element = blow_element(source.attack_element);
  if (index == 0) {
    auto level = state_.levels.find(hero_id);
    u.level = level == state_.levels.end() ? 1 : level->second;
  } else {
    u.level = _encounter().level;
  }
  if (!source.face.empty()) u.face = source.face;
  u.stand_in = true;
  u.fresh = false;
  if (index == 1 && !state_.win_on_defeat.empty() && hero_id == state_.win_on_defeat) {
    const EncounterDef& enc = _encounter();
    u.hp += enc.target_bonus_hp;
    u.max_hp += enc.target_bonus_hp;
    u.atk += enc.target_bonus_atk;
    u.dmg.bonus += enc.target_bonus_dmg;
  }
  return u;
}

std::optional<UnitRecord> Battle::duelist(int index) const {
  if (index == 0 && side(0).duel_barred) return std::nullopt;
  const UnitRecord* leader = leader_unit(index);
  if (!leader) return std::nullopt;
  if (leader->branch != "specialist") return *leader;
  if (state_.parley) {
    auto kept = state_.parley->stand_ins.find(index);
    if (kept != state_.parley->stand_ins.end()) return kept->second;
  }
  std::optional<UnitRecord> best;
  std::pair<int, int> best_pair;
  for (const auto& hero : side(index).reserve) {
    const std::optional<UnitRecord> candidate = _stand_in(index, hero);
    if (!candidate || candidate->branch == "specialist") continue;
    const std::pair<int, int> pair{attack_bonus(*candidate), candidate->hp};
    if (!best || pair > best_pair) {
      best = candidate;
      best_pair = pair;
    }
  }
  return best;
}

bool Battle::parley_possible() const {
  if (_drill() || _encounter().no_parley) return false;
  return duelist(0).has_value() && duelist(1).has_value();
}

int Battle::morale(int index) const { return side(index).morale; }

DuelOdds Battle::duel_odds(const UnitRecord& challenger, const UnitRecord& defender) const {
  const int gap = attack_bonus(challenger) - attack_bonus(defender);
  double win = 0.0;
  double tie = 0.0;
  for (int k = -19; k <= 19; ++k) {
    const double p = (20 - std::abs(k)) / 400.0;
    if (k + gap > 0) win += p;
    if (k + gap == 0) tie += p;
  }
  const double lose = std::max(0.0, 1.0 - win - tie);
  DuelOdds odds;
  odds.win = win * win * (1 + 2 * lose + 2 * tie);
  odds.lose = lose * lose * (1 + 2 * win + 2 * tie);
  odds.draw = std::max(0.0, 1.0 - odds.win - odds.lose);
  return odds;
}

int Battle::duel_record() const {
  int score = 0;
  for (const auto& duel : state_.duels) {
    const bool player_won = (duel.side == 0 && duel.result == "won") || (duel.side == 1 && duel.result == "lost");
    const bool player_lost = (duel.side == 0 && duel.result == "lost") || (duel.side == 1 && duel.result == "won");
    score += player_won ? 1 : player_lost ? -1 : 0;
  }
  return score;
}

int Battle::_duel_mode(const UnitRecord& fighter, int round) const {
  int mode = fated(fighter) ? 1 : 0;
  if (fighter.has_status("drunk")) ++mode;
  if (fighter.has_status("feint")) ++mode;
  if (fighter.has_status("frightened")) --mode;
  if (fighter.has_status("drugged")) --mode;
  if (round == 1 && fighter.duel_edge) ++mode;
  return std::clamp(mode, -1, 1);
}

void Battle::_rout(int uid) {
  _add_status(uid, "routed", 1);
  _to_back_row(uid);
}

void Battle::_hurt_stand_in(UnitRecord& unit, int amount, const UnitRecord& source) {
  unit.hp -= amount;
  _emit(make_event("damage", {{"unit", unit.uid},
                              {"side", unit.side},
                              {"row", "reserve"},
                              {"amount", amount},
                              {"hp", unit.hp},
                              {"why", "duel"},
                              {"source_side", source.side},
                              {"hero_range", source.kind == "hero" ? weapon_range_kind(source) : ""},
                              {"element", ""},
                              {"relation", 0}}));
  if (unit.hp > 0) return;
  const int i = unit.side;
  SideRecord& own = state_.sides[static_cast<size_t>(i)];
  auto seat = std::find(own.reserve.begin(), own.reserve.end(), unit.id);
  if (seat != own.reserve.end()) own.reserve.erase(seat);
  state_.sides[static_cast<size_t>(1 - i)].captured.push_back(unit.id);
  _emit(make_event("defeat", {{"unit", unit.uid}, {"side", i}, {"id", unit.id}, {"captured", true}, {"kind", "hero"}}));
  own.wrath += 1;
  if (wrath(i) > 0) {
    const FormationRules& rules = Content::formation();
    _emit(make_event("wrath", {{"side", i}, {"value", wrath(i)}, {"atk", rules.wrath_atk}, {"dmg", rules.wrath_dmg}}));
  }
  if (i == 1 && !state_.win_on_defeat.empty() && unit.id == state_.win_on_defeat) _finish(0, "target_defeated");
}

void Battle::_duel(const UnitRecord& challenger, const UnitRecord& defender) {
  const bool parley = state_.phase == "parley";
  if (!parley) {
    state_.sides[static_cast<size_t>(challenger.side)].command -= 1;
    _used_action(challenger.uid);
    _use_held(challenger.uid, {std::string(HELD_BLOW[0]), std::string(HELD_BLOW[1])});
  }

  // A fighter is a board unit, a substitute kept by the parley, or a substitute of this duel.
  std::array<UnitRecord, 2> own_copy = {challenger, defender};
  auto fighter = [&](int k) -> UnitRecord* {
    UnitRecord& copy = own_copy[static_cast<size_t>(k)];
    if (!copy.stand_in) return _unit(copy.uid);
    if (state_.parley) {
      auto kept = state_.parley->stand_ins.find(copy.side);
      if (kept != state_.parley->stand_ins.end() && kept->second.uid == copy.uid) return &kept->second;
    }
    return &copy;
  };

  BattleEvent start =
      make_event("duel_start", {{"challenger", challenger.uid}, {"defender", defender.uid}, {"leader", parley}});
  if (parley) {
    const UnitRecord* a = fighter(0);
    const UnitRecord* b = fighter(1);
    if (!a || !b) return;
    start["names"] = Json::array({a->name, b->name});
    start["faces"] = Json::array({a->face.value_or(a->id), b->face.value_or(b->id)});
    start["hp"] = Json::array({a->hp, b->hp});
    start["max_hp"] = Json::array({a->max_hp, b->max_hp});
    start["bonus"] = Json::array({attack_bonus(*a), attack_bonus(*b)});
    start["sides"] = Json::array({challenger.side, 1 - challenger.side});
  }
  _emit(std::move(start));

  static constexpr std::array<const char*, 2> ROLE = {"challenger", "defender"};
  std::array<int, 2> wins = {0, 0};
  std::array<bool, 2> aura_given = {false, false};
  std::string result = "draw";
  bool decided = false;
  for (int round = 1; round <= 3 && !decided; ++round) {
    std::array<D20Roll, 2> rolls;
    std::array<int, 2> totals = {0, 0};
    for (int k = 0; k < 2; ++k) {
      UnitRecord* f = fighter(k);
      if (!f) return;
      rolls[static_cast<size_t>(k)] = dice_.d20(_duel_mode(*f, round));
      _rolled(f->side, rolls[static_cast<size_t>(k)]);
      totals[static_cast<size_t>(k)] = rolls[static_cast<size_t>(k)].value + attack_bonus(*f);
      f = fighter(k);
      f->status.erase("feint");
      f->status.erase("drugged");
    }
    const int winner = totals[0] == totals[1] ? -1 : totals[0] > totals[1] ? 0 : 1;
    int amount = 0;
    if (winner >= 0) {
      const int loser = 1 - winner;
      wins[static_cast<size_t>(winner)] += 1;
      UnitRecord* w = fighter(winner);
      amount = std::max(1, dice_.roll(damage_dice(*w)) / 2);
      if (w->has_status("braced")) {
        w->status.erase("braced");
        amount += 3;
      }
      if (w->has_status("poised")) {
        w->status.erase("poised");
        amount *= 2;
      }
      const UnitRecord* l = fighter(loser);
      if (!aura_given[static_cast<size_t>(winner)]) {
        aura_given[static_cast<size_t>(winner)] = true;
        amount += _relic_aura(w->side, "dmg", *w, l);
      }
      if (l->kind == "leader") amount = std::min(amount, std::max(0, l->hp - 1));
    }
    _emit(make_event("duel_round", {{"round", round},
                                    {"rolls", Json::array({roll_json(rolls[0]), roll_json(rolls[1])})},
                                    {"totals", Json::array({totals[0], totals[1]})},
                                    {"winner", winner},
                                    {"amount", amount}}));
    if (winner < 0) continue;
    const int loser = 1 - winner;
    const UnitRecord winner_now = *fighter(winner);
    if (amount > 0) {
      UnitRecord* l = fighter(loser);
      if (l->stand_in) {
        _hurt_stand_in(*l, amount, winner_now);
      } else {
        DamageContext hit;
        hit.why = "duel";
        hit.duel = true;
        hit.source_side = winner_now.side;
        if (winner_now.stand_in)
          hit.stand_in = &winner_now;
        else
          hit.source_uid = winner_now.uid;
        _damage(l->uid, amount, hit);
      }
    }
    const UnitRecord* l = fighter(loser);
    if (!l || l->hp <= 0) {
      result = ROLE[static_cast<size_t>(winner)];
      _emit(make_event("duel_end", {{"result", result}, {"captured", true}}));
      decided = true;
    } else if (wins[static_cast<size_t>(winner)] >= 2) {
      result = ROLE[static_cast<size_t>(winner)];
      if (!l->stand_in) _rout(l->uid);
      _emit(make_event("duel_end", {{"result", result}, {"captured", false}}));
      decided = true;
    }
  }
  if (!decided) {
    for (int k = 0; k < 2; ++k) {
      const UnitRecord* f = fighter(k);
      if (f && !f->stand_in) _add_status(f->uid, "routed", 1);
    }
    _emit(make_event("duel_end", {{"result", "draw"}, {"captured", false}}));
  }
  if (parley) _duel_settles(challenger, defender, result);
}

void Battle::_duel_settles(const UnitRecord& challenger, const UnitRecord& defender, const std::string& result) {
  const std::string outcome = result == "challenger" ? "won" : result == "defender" ? "lost" : "draw";
  state_.duels.push_back(DuelEntry{challenger.side, outcome, defender.id});
  if (outcome == "draw" || _over()) return;
  const int winner = outcome == "won" ? challenger.side : 1 - challenger.side;
  for (const auto& [i, change] : {std::pair{winner, 1}, std::pair{1 - winner, -1}}) {
    SideRecord& s = state_.sides[static_cast<size_t>(i)];
    const int value = static_cast<int>(num::clamp(int64_t{s.morale} + change, -MAX_MORALE, MAX_MORALE));
    if (value == s.morale) continue;
    s.morale = value;
    _emit(make_event("morale", {{"side", i}, {"change", change}, {"value", value}}));
  }
}

void Battle::_parley_duel() {
  if (!state_.parley || !state_.parley->caller) return;
  const int caller = *state_.parley->caller;
  const std::optional<UnitRecord> challenger = duelist(caller);
  const std::optional<UnitRecord> defender = duelist(1 - caller);
  if (!challenger || !defender) return;
  _duel(*challenger, *defender);
}
