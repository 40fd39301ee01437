// Effects, cards, duels and seven-star rules not yet written. Each definition here is either
// the whole rule where it is a line or two, or a plain stand-in marked "Stand-in"; the effects
// slices replace a definition by moving it into battle_effects*, battle_cards, battle_duels or
// battle_stars.cpp.
#include <algorithm>

#include "core/battle/battle.h"
#include "core/content/content.h"

namespace {

bool has_word(const std::vector<std::string>& words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

}  // namespace

const std::map<std::string, int>& Battle::SOURCE_NEAR() {
  static const std::map<std::string, int> near = {{"hand", 0}, {"board", 0}, {"seat", 1}, {"deck", 2}};
  return near;
}

// ---- cards, skills and orders -------------------------------------------------------------------

CardSignature Battle::signature(int /*index*/, const Json& /*definition*/, const UnitRecord* /*target*/) const {
  return CardSignature{};  // Stand-in: never boosted, no owner.
}

const SkillRecord* Battle::skill_of(const UnitRecord& unit, const Command& command) const {
  if (const Json* order = json::find(command, "order"); order && json::is_number(*order)) {
    const int64_t n = json::as_int(*order);
    if (!unit.orders || n < 0 || n >= static_cast<int64_t>(unit.orders->size())) return nullptr;
    return &(*unit.orders)[static_cast<size_t>(n)];
  }
  return unit.skill ? &*unit.skill : nullptr;
}

int Battle::skill_cost(int index, const SkillRecord& skill) const {
  const auto& given = side(index).orders_given;
  auto it = given.find(skill.name());
  return skill.cost() + skill.def().dearer * (it == given.end() ? 0 : it->second);
}

bool Battle::order_ready(int index, const SkillRecord& order) const {
  return !(order.def().once && has_word(side(index).orders_used, order.name()));
}

const Json& Battle::mend_rules() const {
  if (_spared("mend")) return json::empty_object();
  return json::obj(Content::file("formation"), "mend");
}

std::vector<std::string> Battle::mendable(int index) const {
  std::vector<std::string> out;
  if (mend_rules().empty()) return out;
  const SideRecord& s = side(index);
  for (const auto& id : s.wounded) {
    if (!has_word(s.mended, id)) out.push_back(id);
  }
  return out;
}

void Battle::_play(int index, const Command& command) {
  // Stand-in: the card is paid for, played and discarded; its effects do not run yet.
  SideRecord& s = state_.sides[static_cast<size_t>(index)];
  const int uid = static_cast<int>(json::integer(command, "card"));
  auto it = std::find_if(s.hand.begin(), s.hand.end(), [uid](const CardInstance& c) { return c.uid == uid; });
  if (it == s.hand.end()) return;
  CardInstance card = *it;
  s.hand.erase(it);
  s.command -= Content::cards().get(card.id).cost;
  if (card.limited && index == 0) state_.limited_played.push_back(card.id);
  _emit(make_event("play", {{"side", index},
                            {"uid", card.uid},
                            {"card", card.id},
                            {"target", json::integer(command, "target")},
                            {"row", json::str(command, "row")},
                            {"col", json::integer(command, "col", -1)},
                            {"hero", json::str(command, "hero")},
                            {"owner", 0},
                            {"boosted", false}}));
  s.discard.push_back(std::move(card));
}

void Battle::_skill(int uid, const Command& /*command*/) { _used_action(uid); }  // Stand-in.

void Battle::_ultimate(int uid, const Command& /*command*/) { _used_action(uid); }  // Stand-in.

// ---- effect operations ----------------------------------------------------------------------------

void Battle::_run_ops(const Json& /*ops*/, OpContext& /*context*/) {}  // Stand-in.

std::vector<int> Battle::_op_units(const Json& /*op*/, const OpContext& /*context*/) const { return {}; }

void Battle::_run_unit_op(const Json& /*op*/, int /*uid*/, OpContext& /*context*/) {}  // Stand-in.

// ---- ambushes and treasures -----------------------------------------------------------------------

bool Battle::_spring_ambush(int /*owner_side*/, const std::string& /*trigger*/, int /*uid*/) { return false; }

void Battle::_arrive(int /*uid*/) {}  // Stand-in: no scouting, no deployment ambush.

void Battle::_scout(int /*uid*/) {}  // Stand-in.

const Json& Battle::relic_rules(int index) const {
  const RelicState& relic = side(index).relic;
  if (relic.empty()) return json::empty_object();
  return Content::cards().get(relic.id).relic;
}

OpContext Battle::_relic_context(int index, int killer_uid, int target_uid) const {
  OpContext context;
  context.side = index;
  context.owner = killer_uid;
  context.target = target_uid;
  context.name = Content::cards().get(side(index).relic.id).name;
  return context;
}

int Battle::_relic_aura(int /*index*/, std::string_view /*stat*/, const UnitRecord& /*unit*/,
                        const UnitRecord* /*target*/) const {
  return 0;  // Stand-in.
}

void Battle::_relic_start(int /*index*/) {}  // Stand-in: the treasure's start operations.

void Battle::_relic_turn_start(int /*index*/) {}  // Stand-in: the treasure's turn-start operations.

void Battle::_kill_reward(const UnitRecord& /*defeated*/, const DamageContext& /*context*/) {}  // Stand-in.

// ---- duels ----------------------------------------------------------------------------------------

std::optional<UnitRecord> Battle::duelist(int index) const {
  // Stand-in: the leader duels; no substitute for a specialist leader yet.
  const UnitRecord* leader = leader_unit(index);
  if (!leader || leader->branch == "specialist") return std::nullopt;
  return *leader;
}

bool Battle::parley_possible() const {
  if (_drill() || _encounter().no_parley) return false;
  return duelist(0).has_value() && duelist(1).has_value();
}

int Battle::morale(int index) const { return side(index).morale; }

DuelOdds Battle::duel_odds(const UnitRecord& /*challenger*/, const UnitRecord& /*defender*/) const {
  return DuelOdds{0.0, 0.0, 1.0};  // Stand-in.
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

void Battle::_duel(const UnitRecord& /*challenger*/, const UnitRecord& /*defender*/) {}  // Stand-in.

void Battle::_parley_duel() {}  // Stand-in: the parley duel is fought as a draw that changes nothing.

// ---- seven stars and fate calls -----------------------------------------------------------------

Json Battle::seven_rule(int index) const {
  const LeaderDef& leader = Content::leaders().get(side(index).leader.id);
  Json rule = leader.seven ? leader.seven->raw : Json::object();
  if (!rule.empty() && !column_cover()) rule["target"] = "enemy_row";
  return rule;
}

std::vector<std::string> Battle::kinds_lit(int index) const {
  std::vector<std::string> out;
  const auto& kinds = side(index).kinds;
  for (const auto& kind : json::arr(Content::file("elements"), "order")) {
    auto it = kinds.find(json::as_str(kind));
    if (it != kinds.end() && it->second) out.push_back(it->first);
  }
  return out;
}

bool Battle::seven_ready(int index) const {
  if (seven_rule(index).empty() || !leader_unit(index) || side(index).seven_used) return false;
  return kinds_lit(index).size() == json::arr(Content::file("elements"), "order").size();
}

std::vector<std::string> Battle::kinds_named(const Json& definition, std::string_view /*owner_kind*/,
                                             bool /*boosted*/) {
  // Stand-in: the record's own element only.
  std::vector<std::string> out;
  const std::string element = json::str(definition, "element");
  if (!element.empty()) out.push_back(element);
  return out;
}

std::map<std::string, std::vector<StarSource>> Battle::star_sources(int /*index*/) const { return {}; }

StarsAhead Battle::stars_ahead(int /*index*/) const { return StarsAhead{}; }  // Stand-in.

std::vector<int> Battle::seven_targets(int /*index*/, const Command& /*command*/) const { return {}; }

std::vector<std::string> Battle::wanted_stars(int /*index*/) const { return {}; }  // Stand-in.

std::vector<std::string> Battle::card_kinds(int /*index*/, const std::string& /*card_id*/) const { return {}; }

int Battle::_draw_at(int index) const {
  // Stand-in: always the top; the star-weighted draw is not in yet.
  return static_cast<int>(side(index).deck.size()) - 1;
}

std::vector<std::string> Battle::fate_stars(int /*index*/) const { return {}; }  // Stand-in.

bool Battle::fated(const UnitRecord& attacker) const {
  return side(attacker.side).fated && state_.active == attacker.side;
}

void Battle::_light(int index, const std::string& kind) {
  const Json& order = json::arr(Content::file("elements"), "order");
  bool known = false;
  for (const auto& k : order) known = known || json::as_str(k) == kind;
  SideRecord& s = state_.sides[static_cast<size_t>(index)];
  if (kind.empty() || !known || seven_rule(index).empty() || s.kinds.count(kind)) return;
  s.kinds[kind] = true;
  _emit(make_event("star", {{"side", index},
                            {"kind", kind},
                            {"lit", kinds_lit(index).size()},
                            {"of", order.size()}}));
}

void Battle::_seven(int /*index*/, const Command& /*command*/) {}  // Stand-in.

void Battle::_fate_call(int /*index*/, const std::string& /*star*/) {}  // Stand-in.
