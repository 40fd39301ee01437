// The one door of a battle: the list of legal commands, their checking and dispatch, the
// command key, replay, snapshots and restore.
#include <algorithm>
#include <cmath>

#include "core/battle/battle.h"
#include "core/content/content.h"
#include "i18n/game_text.h"

namespace {

// Refusals and block reasons without placeholders are answered in their Chinese source text
// whatever the language, so that a journal keeps them as written; the screens word them when
// they show them. The id keeps the text in the catalogues, where that wording finds it.
std::string _source_text(std::string_view /*id*/, std::string_view chinese) { return std::string(chinese); }

Json with(Json base, const Json& fragment) {
  for (const auto& [key, value] : fragment.items()) base[key] = value;
  return base;
}

bool has_status(const UnitRecord& unit, std::string_view name) { return unit.has_status(name); }

bool words_have(const std::vector<std::string>& words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

const std::string& kind_of(const Command& command) {
  static const std::string none;
  if (!command.is_object()) return none;
  auto it = command.find("kind");
  return (it != command.end() && it->is_string()) ? it->get_ref<const std::string&>() : none;
}

// The uids a mulligan names, each a card of `hand` (whole reals count as integers); none when
// any is not. A mulligan without the key names no card.
std::optional<std::vector<int>> cards_in_hand(const Json* cards, const std::vector<CardInstance>& hand) {
  std::vector<int> uids;
  if (!cards) return uids;
  if (!cards->is_array()) return std::nullopt;
  for (const auto& c : *cards) {
    const Json whole = Battle::whole_numbers(c);
    if (!whole.is_number_integer()) return std::nullopt;
    const int64_t uid = whole.get<int64_t>();
    if (std::none_of(hand.begin(), hand.end(), [uid](const CardInstance& card) { return card.uid == uid; })) {
      return std::nullopt;
    }
    uids.push_back(static_cast<int>(uid));
  }
  return uids;
}

}  // namespace

bool Battle::can_act(const UnitRecord& unit) const {
  if (unit.acted || unit.fresh || unit.broken > 0) return false;
  if (unit.kind == "guard" && !out_to_fight(unit)) return false;
  if (unit.kind == "leader" && side(unit.side).retreat > 0) return false;
  for (auto name : DISABLING) {
    if (has_status(unit, name)) return false;
  }
  return true;
}

std::vector<Json> Battle::_card_targets(int index, const Json& definition, const UnitRecord* owner) const {
  std::vector<Json> out;
  const std::string target = json::str(definition, "target", "none");
  const int enemy = 1 - index;
  auto each_own = [&](auto&& keep) {
    for (const UnitRecord* u : units(index)) {
      if (keep(*u)) out.push_back(Json{{"target", u->uid}});
    }
  };
  if (target == "none") {
    out.push_back(Json::object());
  } else if (target == "slot") {
    const std::string branch = json::str(json::obj(definition, "unit"), "branch", "troop");
    for (const auto& [row, col] : slots_for(index, branch)) out.push_back(Json{{"row", row}, {"col", col}});
  } else if (target == "self") {
    if (owner) out.push_back(Json{{"target", owner->uid}});
  } else if (target == "all_out") {
    if (may_all_out(index)) out.push_back(Json::object());
  } else if (target == "wounded_hero") {
    for (const auto& hero : mendable(index)) out.push_back(Json{{"hero", hero}});
  } else if (target == "friendly_unit") {
    each_own([](const UnitRecord&) { return true; });
  } else if (target == "friendly_actor") {
    each_own([this](const UnitRecord& u) { return can_act(u); });
  } else if (target == "friendly_spent") {
    each_own([](const UnitRecord& u) { return u.acted; });
  } else if (target == "friendly_other_unit") {
    each_own([owner](const UnitRecord& u) { return !owner || u.uid != owner->uid; });
  } else if (target == "enemy_unit") {
    for (const UnitRecord* u : units(enemy)) {
      if (exposed(*u) && !words_have(keywords(*u), "stealth")) out.push_back(Json{{"target", u->uid}});
    }
  } else if (target == "enemy_front_unit") {
    for (const UnitRecord* u : units(enemy)) {
      if (u->row == "front" && !words_have(keywords(*u), "stealth")) out.push_back(Json{{"target", u->uid}});
    }
  } else if (target == "enemy_field") {
    for (const UnitRecord* u : units(enemy)) {
      if (u->row != "camp") {
        out.push_back(Json::object());
        break;
      }
    }
  } else if (target == "enemy_all") {
    if (!seven_targets(index, Json::object()).empty()) out.push_back(Json::object());
  } else if (target == "enemy_row") {
    for (auto row : ROWS) {
      if (_row_empty(enemy, row)) continue;
      if (row == "camp" && !camp_open(enemy)) continue;
      out.push_back(Json{{"row", std::string(row)}});
    }
  } else if (target == "attack_target" || target == "attack_unit") {
    if (owner) {
      for (int uid : attack_targets(*owner)) out.push_back(Json{{"target", uid}});
    }
  }
  return out;
}

std::string Battle::play_block_reason(int index, const CardInstance& card) const {
  const CardDef& card_def = Content::cards().get(card.id);
  const Json& def = card_def.raw;
  const SideRecord& s = side(index);
  const std::string& type = card_def.type;
  const std::string& target = card_def.target;
  if (type == "treasure") {
    return _source_text("G:src/core/battle:2010:0", "宝物在出阵时携带，开战即生效");
  }
  const int cost = card_def.cost;
  if (cost > s.command) {
    return GameText::format_id("G:src/core/battle:1060:0", "令不够，还差 %d", {int64_t{cost - s.command}});
  }
  if (type == "ambush" && static_cast<int>(s.ambush.size()) >= MAX_AMBUSH) {
    return GameText::format_id("G:src/core/battle:1062:0", "埋伏最多 %d 张", {int64_t{MAX_AMBUSH}});
  }
  if (target == "wounded_hero" && s.mend_used) {
    return GameText::format_id("G:src/core/battle:1064:0", "「%s」一阵只能用一次", {card_def.name});
  }
  if (_card_targets(index, def, nullptr).empty()) {
    if (target == "slot") return _source_text("G:src/core/battle:2011:0", "阵上没有空位");
    if (target == "friendly_actor") return _source_text("G:src/core/battle:2012:0", "没有还能行动的友军");
    if (target == "friendly_spent") return _source_text("G:src/core/battle:2013:0", "还没有友军行动过");
    if (target == "wounded_hero") return _source_text("G:src/core/battle:2014:0", "没有负伤下场的好汉");
    return _source_text("G:src/core/battle:2015:0", "没有合适的目标");
  }
  return "";
}

void Battle::_append_unit_actions(std::vector<Command>& out, int index, const UnitRecord& unit, int budget) const {
  if (!can_act(unit)) return;
  const Json base{{"unit", unit.uid}};
  for (int target : attack_targets(unit)) {
    out.push_back(Json{{"kind", "attack"}, {"unit", unit.uid}, {"target", target}});
  }
  if (unit.has_status("paralyzed")) return;

  if (unit.kind == "hero" && unit.branch != "specialist" && budget >= 1) {
    for (const UnitRecord* foe : units(1 - index)) {
      if (foe->kind == "hero" && foe->branch != "specialist" && !words_have(keywords(*foe), "stealth")) {
        out.push_back(Json{{"kind", "duel"}, {"unit", unit.uid}, {"target", foe->uid}});
      }
    }
  }

  const bool mount_spent = _mount_move_limit(unit) > 0 && mount_moves_left(unit) == 0;
  const bool guard_out = unit.kind == "guard" && out_to_fight(unit);
  if (!mount_spent && !guard_out) {
    auto move = [&](const std::string& row, int col) {
      out.push_back(Json{{"kind", "move"}, {"unit", unit.uid}, {"row", row}, {"col", col}});
    };
    if (unit.kind == "leader" && seated(unit)) {
      for (const auto& row : formation_rows(index)) move(row, 1);
    } else if (unit.kind == "leader" && !formation_guards(unit).empty()) {
      for (const auto& row : formation_moves(index)) move(row, unit.col);
    } else if (unit.row != "camp" || unit.kind == "leader") {
      for (const auto& [row, col] : slots_for(index, unit.branch)) move(row, col);
      if (unit.kind == "leader" && unit.row != "camp" && side(index).at("camp", 1) == 0 &&
          side(index).all_out != "out") {
        move("camp", 1);
      }
    }
  }

  if (words_have(keywords(unit), "guard") && unit.row == "front" && can_cover(&unit)) {
    for (const UnitRecord* mate : _adjacent(unit)) {
      if (!mate->has_status("disarrayed")) {
        out.push_back(Json{{"kind", "guard"}, {"unit", unit.uid}, {"target", mate->uid}});
      }
    }
  }

  if (unit.ultimate && ultimate_ready(unit)) {
    for (const auto& fragment : _card_targets(index, unit.ultimate->json(), &unit)) {
      out.push_back(with(Json{{"kind", "ultimate"}, {"unit", unit.uid}}, fragment));
    }
  }
  if (unit.skill && skill_cost(index, *unit.skill) <= budget && order_ready(index, *unit.skill)) {
    for (const auto& fragment : _card_targets(index, unit.skill->json(), &unit)) {
      out.push_back(with(Json{{"kind", "skill"}, {"unit", unit.uid}}, fragment));
    }
  }
  if (unit.orders) {
    for (size_t n = 1; n < unit.orders->size(); ++n) {
      const SkillRecord& order = (*unit.orders)[n];
      if (skill_cost(index, order) > budget || !order_ready(index, order)) continue;
      for (const auto& fragment : _card_targets(index, order.json(), &unit)) {
        out.push_back(with(Json{{"kind", "skill"}, {"unit", unit.uid}, {"order", static_cast<int>(n)}}, fragment));
      }
    }
  }
}

std::vector<Command> Battle::legal_commands() const {
  std::vector<Command> out;
  if (!state_.started() || _over()) return out;
  if (state_.phase == "mulligan") {
    out.push_back(Json{{"kind", "mulligan"}, {"cards", Json::array()}});
    return out;
  }
  if (state_.phase == "parley") {
    const bool call = !state_.parley || state_.parley->step == "call";
    out.push_back(Json{{"kind", call ? "challenge" : "accept"}});
    out.push_back(Json{{"kind", call ? "pass" : "decline"}});
    return out;
  }
  const int index = state_.active == 1 ? 1 : 0;
  const SideRecord& s = side(index);
  if (s.stalled) {
    out.push_back(Json{{"kind", "end"}});
    return out;
  }
  for (const auto& hero : s.reserve) {
    if (hero_cost(index, hero) > s.command) continue;
    const std::string& written = Content::heroes().get(hero).branch;
    const std::string branch = written.empty() ? "troop" : written;
    for (const auto& [row, col] : slots_for(index, branch)) {
      out.push_back(Json{{"kind", "deploy"}, {"hero", hero}, {"row", row}, {"col", col}});
    }
  }
  for (const auto& card : s.hand) {
    if (!play_block_reason(index, card).empty()) continue;
    for (const auto& fragment : _card_targets(index, Content::cards().get(card.id).raw, nullptr)) {
      out.push_back(with(Json{{"kind", "play"}, {"card", card.uid}}, fragment));
    }
  }
  if (index == 0 && s.fate_calls > 0 && !s.fated) {
    if (const UnitRecord* leader = leader_unit(0)) {
      out.push_back(Json{{"kind", "fate"}, {"unit", leader->uid}});
      for (const auto& star : fate_stars(0)) {
        out.push_back(Json{{"kind", "fate"}, {"unit", leader->uid}, {"star", star}});
      }
    }
  }
  for (const UnitRecord* unit : units(index)) _append_unit_actions(out, index, *unit, s.command);
  if (can_retreat(index)) {
    if (const UnitRecord* leader = leader_unit(index)) {
      out.push_back(Json{{"kind", "retreat"}, {"unit", leader->uid}});
    }
  }
  out.push_back(Json{{"kind", "end"}});
  for (auto& unite : unite_options(index)) out.push_back(std::move(unite));
  if (seven_ready(index)) {
    if (const UnitRecord* leader = leader_unit(index)) {
      for (const auto& fragment : _card_targets(index, seven_rule(index), nullptr)) {
        out.push_back(with(Json{{"kind", "seven"}, {"unit", leader->uid}}, fragment));
      }
    }
  }
  return out;
}

std::vector<Command> Battle::unfunded_unit_options(const UnitRecord& unit) const {
  std::vector<Command> out;
  const SideRecord& s = side(unit.side);
  if (!can_act(unit) || s.stalled) return out;
  int budget = 1;
  if (unit.orders && !unit.orders->empty()) {
    for (const auto& order : *unit.orders) budget = std::max(budget, skill_cost(unit.side, order));
  } else if (unit.skill) {
    budget = std::max(budget, skill_cost(unit.side, *unit.skill));
  }
  if (s.command >= budget) return out;
  std::vector<Command> options;
  _append_unit_actions(options, unit.side, unit, budget);
  for (auto& option : options) {
    int cost = 0;
    const std::string& kind = kind_of(option);
    if (kind == "skill") {
      const SkillRecord* skill = skill_of(unit, option);
      cost = skill ? skill_cost(unit.side, *skill) : 0;
    } else if (kind == "duel") {
      cost = 1;
    }
    if (cost > s.command) {
      option["cost"] = cost;
      out.push_back(std::move(option));
    }
  }
  return out;
}

std::map<std::string, int> Battle::unfunded_action_costs(const UnitRecord& unit) const {
  std::map<std::string, int> out;
  for (const auto& option : unfunded_unit_options(unit)) {
    const std::string& kind = kind_of(option);
    if (kind != "skill" || !unit.orders) out[kind] = static_cast<int>(json::integer(option, "cost"));
  }
  const SideRecord& s = side(unit.side);
  if (s.stalled) return out;
  const int per = static_cast<int>(json::integer(unite_rules(), "cost_per_helper", 1));
  if (s.command < per && unit.kind == "hero") {
    for (const auto& option : unite_options(unit.side, per)) {
      if (json::integer(option, "unit") == unit.uid) {
        out["unite"] = per;
        break;
      }
    }
  }
  return out;
}

std::string Battle::command_key(const Command& command) { return json::canonical_dump(command); }

Json Battle::whole_numbers(const Json& value) {
  if (value.is_number_float()) {
    const double d = value.get<double>();
    if (std::floor(d) == d && std::fabs(d) < 9000000000000000.0) return Json(static_cast<int64_t>(d));
    return value;
  }
  if (value.is_array()) {
    Json out = Json::array();
    for (const auto& v : value) out.push_back(whole_numbers(v));
    return out;
  }
  if (value.is_object()) {
    Json out = Json::object();
    for (const auto& [k, v] : value.items()) out[k] = whole_numbers(v);
    return out;
  }
  return value;
}

ApplyResult Battle::_refuse(std::string error) {
  events_.clear();
  return ApplyResult{false, std::move(error), {}};
}

ApplyResult Battle::apply(const Command& command) {
  events_.clear();
  if (!state_.started() || _over()) {
    return _refuse(_source_text("G:src/core/battle:2001:0", "对局已经结束"));
  }
  const std::string not_now = _source_text("G:src/core/battle:2002:0", "现在不能这样做");
  if (!command.is_object()) return _refuse(not_now);
  const Json given_at = Json::array({state_.turn, state_.active, state_.phase});
  const std::string kind = kind_of(command);

  if (kind == "mulligan") {
    if (state_.phase != "mulligan") return _refuse(_source_text("G:src/core/battle:2003:0", "现在不能换牌"));
    const auto uids = cards_in_hand(json::find(command, "cards"), side(0).hand);
    if (!uids) return _refuse(_source_text("G:src/core/battle:2004:0", "要换的牌不在手里"));
    _mulligan(*uids);
  } else if (state_.phase == "mulligan") {
    return _refuse(not_now);
  } else if (state_.phase == "parley") {
    bool offered = false;
    for (const auto& option : legal_commands()) offered = offered || kind_of(option) == kind;
    if (!offered) return _refuse(not_now);
    _parley(kind);
  } else {
    const std::string key = command_key(command);
    bool legal = false;
    for (const auto& option : legal_commands()) {
      if (kind_of(option) == kind && command_key(option) == key) {
        legal = true;
        break;
      }
    }
    if (!legal) return _refuse(not_now);
    _perform(command);
  }

  _check_leaders();
  state_.rng = dice_.state();
  if (!record_.empty()) {
    record_.commands.push_back(command);
    record_.at.push_back(given_at);
  }
  return ApplyResult{true, "", events_};
}

void Battle::_perform(const Command& command) {
  const std::string kind = kind_of(command);
  const int index = state_.active == 1 ? 1 : 0;
  const int actor = std::find(ACTIVE.begin(), ACTIVE.end(), kind) != ACTIVE.end()
                        ? static_cast<int>(json::integer(command, "unit"))
                        : 0;
  const bool has_actor = actor != 0 && find_unit(actor) != nullptr;
  bool done = true;
  const int target = static_cast<int>(json::integer(command, "target"));
  if (kind == "deploy") {
    _deploy(index, json::str(command, "hero"), json::str(command, "row"),
            static_cast<int>(json::integer(command, "col")));
  } else if (kind == "play") {
    _play(index, command);
  } else if (kind == "attack") {
    done = _attack_command(actor, target);
  } else if (kind == "unite") {
    done = _unite_command(actor, command);
  } else if (kind == "duel") {
    const UnitRecord* a = find_unit(actor);
    const UnitRecord* b = find_unit(target);
    if (a && b) {
      const UnitRecord challenger = *a;
      const UnitRecord defender = *b;
      _duel(challenger, defender);
    }
  } else if (kind == "move") {
    if (const UnitRecord* unit = find_unit(actor); unit && _mount_move_limit(*unit) > 0) done = false;
    _move_command(actor, json::str(command, "row"), static_cast<int>(json::integer(command, "col")));
  } else if (kind == "guard") {
    _guard_command(actor, target);
  } else if (kind == "skill") {
    _skill(actor, command);
  } else if (kind == "ultimate") {
    _ultimate(actor, command);
  } else if (kind == "retreat") {
    _retreat(actor);
  } else if (kind == "fate") {
    _fate_call(index, json::str(command, "star"));
  } else if (kind == "seven") {
    _seven(index, command);
  } else if (kind == "end") {
    _end_turn(index);
  }
  if (has_actor && done && !_over()) _bleed(actor);
}

std::optional<Battle> Battle::replay(const Json& record, int upto, const ReplaySeen& seen) {
  const Json whole = whole_numbers(record);
  std::vector<std::string> party;
  for (const auto& id : json::arr(whole, "party")) party.push_back(json::as_str(id));
  Battle engine;
  if (!engine.start(json::str(whole, "encounter"), party, json::integer(whole, "seed"), json::obj(whole, "levels"),
                    json::obj(whole, "pack"))) {
    return std::nullopt;
  }
  int count = 0;
  for (const auto& command : json::arr(whole, "commands")) {
    if (upto >= 0 && count >= upto) break;
    ApplyResult result = engine.apply(command);
    if (!result.ok) return std::nullopt;
    ++count;
    if (seen) seen(engine, count, command, result.events);
  }
  return engine;
}

void Battle::restore(const BattleState& saved) {
  state_ = saved;
  for (auto& [uid, unit] : state_.units) {
    if (!unit.movement_locked && (unit.acted || unit.extra < unit.actions - 1)) unit.movement_locked = true;
  }
  dice_.seed_with(state_.seed);
  dice_.set_state(state_.rng);
  events_.clear();
  record_ = BattleRecord{};
}

void Battle::force_rolls(const Json& values) { dice_.force_rolls(values); }
