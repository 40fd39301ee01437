// Start of a battle, the making of units and the board lookups.
#include <algorithm>
#include <set>

#include "core/battle/battle.h"
#include "core/content/content.h"
#include "core/growth.h"
#include "core/stars.h"
#include "platform/base/log.h"
#include "platform/base/num.h"

namespace {

bool contains(const std::vector<std::string>& values, std::string_view value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

// Elements that are not strings are dropped, so a malformed list comes out shorter instead of
// failing the start.
std::vector<std::string> strings_of(const Json& value, std::string_view key) {
  std::vector<std::string> out;
  for (const auto& v : json::arr(value, key)) {
    if (v.is_string()) out.push_back(v.get<std::string>());
  }
  return out;
}

std::string card_type(std::string_view card_id) { return Content::cards().get(card_id).type; }

}  // namespace

// Sets up a whole battle from its arguments, or returns false and leaves state, record and dice as
// they were. After the checks the order of steps matters: seeding comes first, then the deck
// shuffles, the board, initiative and the opening draws, all fed by the same dice. Moving a step
// that rolls changes what a given seed produces.
bool Battle::start(const std::string& encounter_id, const std::vector<std::string>& party, int64_t seed_value,
                   const Json& levels, const Json& pack) {
  if (state_.started()) return false;
  const EncounterDef* found = Content::encounters().find(encounter_id);
  if (!found || party.size() != 3) return false;
  std::set<std::string> seen;
  for (const auto& id : party) {
    // `insert` reports whether the id was new, so the same hero named twice is refused along with
    // an unknown one.
    if (!Content::heroes().contains(id) || !seen.insert(id).second) return false;
  }
  const EncounterDef& enc = *found;
  // Anything that is not an object becomes an empty one, so the lookups below fall back to their
  // defaults.
  const Json pack_in = pack.is_object() ? pack : Json::object();
  const Json levels_in = levels.is_object() ? levels : Json::object();

  dice_.seed_with(static_cast<uint64_t>(seed_value));
  record_ = BattleRecord{};
  record_.encounter = encounter_id;
  record_.party = party;
  record_.seed = seed_value;
  // The record keeps the levels as they were passed in, while `state_.levels` below holds them
  // clamped and for the party alone.
  record_.levels = levels_in;
  record_.pack = pack_in;

  state_ = BattleState{};
  state_.seed = seed_value;
  state_.encounter = encounter_id;
  state_.phase = "mulligan";
  // Hard mode is ignored in tutorials and drills even when the pack asks for it; `hard_rule` then
  // answers 0 for every name.
  state_.hard = json::boolean(pack_in, "hard") && !enc.tutorial && !enc.drill;
  state_.win_on_defeat = enc.win_on_defeat;
  state_.pack.cards = strings_of(pack_in, "cards");
  state_.pack.boons = json::obj(pack_in, "boons");
  state_.pack.limited = strings_of(pack_in, "limited");
  for (const auto& [id, count] : json::obj(pack_in, "stars").items()) {
    state_.pack.stars[id] = static_cast<int>(json::as_int(count));
  }
  state_.replay = json::boolean(pack_in, "replay");
  // Creates each counter with one zero for each side, so the keys exist even if nothing is ever
  // counted.
  for (const char* key : {"turns", "bare", "orders", "unspent", "links", "unites"}) {
    state_.tally.counters[key] = {0, 0};
  }
  const int top = Growth::max_level();
  for (const auto& id : party) {
    // A hero without a level entry starts at 1. With a top level of 10, an entry of 0 becomes 1
    // and an entry of 14 becomes 10.
    state_.levels[id] = static_cast<int>(num::clamp(json::integer(levels_in, id, 1), 1, top));
  }

  // The player's deck list: heroes' cards, the general deck, the pack's cards and limited
  // cards, each id once where it first occurs.
  std::vector<std::string> deck_list;
  auto add_card = [&deck_list](const std::string& id) {
    if (!contains(deck_list, id)) deck_list.push_back(id);
  };
  for (const auto& id : party) {
    for (const auto& card : Content::heroes().get(id).cards) add_card(card);
  }
  for (const auto& card : Content::player_setup().general) add_card(card);
  for (const auto& card : state_.pack.cards) {
    // Pack ids the card catalogue does not know are skipped here, so they never reach the deck.
    if (Content::cards().contains(card)) add_card(card);
  }
  std::vector<std::string> limited_left;
  for (const auto& card : state_.pack.limited) {
    if (!Content::cards().contains(card)) continue;
    add_card(card);
    // Each limited id is kept once, which later lets exactly one copy in the deck be marked for
    // it.
    if (!contains(limited_left, card)) limited_left.push_back(card);
  }
  // An encounter's own deck replaces the whole list, pack and limited cards included. It is taken
  // as written, so repeated ids stay repeated.
  if (enc.player_deck) deck_list = *enc.player_deck;

  // Side 0 is built before side 1 because both take uids and, unless the order is fixed, dice for
  // the shuffle. Swapping the two lines would change both decks for the same seed.
  state_.sides[0] = _new_side(Content::player_setup().leader, party, deck_list, enc.fixed_order);
  state_.sides[1] = _new_side(enc.leader, enc.heroes, enc.deck, enc.fixed_order);

  // Treasures travel beside the deck, since `_new_side` leaves them out of it. An id of another
  // card type is ignored, and a drill carries none.
  const std::string carried[2] = {json::str(pack_in, "treasure"), enc.treasure};
  for (int i = 0; i < 2; ++i) {
    if (!carried[i].empty() && card_type(carried[i]) == "treasure" && !enc.drill) {
      state_.sides[static_cast<size_t>(i)].carried_treasure = carried[i];
    }
  }

  SideRecord& player = state_.sides[0];
  // Marks are set on the card instances after shuffling. Each match is struck off `limited_left`,
  // so one instance is marked for each limited id; a deck fixed by the encounter gets no marks.
  if (!enc.player_deck) {
    for (auto& card : player.deck) {
      auto it = std::find(limited_left.begin(), limited_left.end(), card.id);
      if (it == limited_left.end()) continue;
      card.limited = true;
      limited_left.erase(it);
    }
  }
  // A drill grants fate calls only if it lists "fate" as live; other battles always get the
  // formation's number.
  if (!enc.drill || enc.is_live("fate")) player.fate_calls = Content::formation().fate_call_uses;
  // Moves heroes from the reserve to the wounded, adding one wrath for each. An id that is not in
  // the reserve is passed over, so naming a hero twice adds wrath once.
  for (const auto& id : enc.start_wounded) {
    auto it = std::find(player.reserve.begin(), player.reserve.end(), id);
    if (it == player.reserve.end()) continue;
    player.reserve.erase(it);
    player.wounded.push_back(id);
    if (!contains(player.fell, id)) player.fell.push_back(id);
    player.wrath += 1;
  }
  if (enc.command_start) player.command_max = *enc.command_start;
  // These stars are lit directly and not through `_light`, so no "star" event is made for them.
  for (const auto& kind : enc.kinds_lit) player.kinds[kind] = true;
  player.duel_barred = json::boolean(pack_in, "leader_grounded");

  // Camps go up before other pieces because `_new_unit` refuses a taken square: leaders and guards
  // get theirs first, then the start board, and the party fills what is still free.
  _raise_camp(0);
  _raise_camp(1);
  for (const auto& placed : enc.start_board) _place_at_start(placed);
  _party_at_start(enc.party_start_count, enc.party_start_status);

  // Enemy opening troops, front middle first, each the topmost troop card of the deck.
  SideRecord& enemy = state_.sides[1];
  // The larger count wins; they are not added. An encounter opening of 1 with a hard rule of 2
  // gives 2 troops, and outside hard mode the rule counts as 0.
  int troops = std::max(enc.opening, static_cast<int>(hard_rule("opening")));
  for (int col : {1, 0, 2}) {
    if (troops <= 0) break;
    // A taken square is skipped without using up a troop. With two troops and the middle occupied,
    // columns 0 and 2 are filled.
    if (enemy.at("front", col) != 0) continue;
    // The back of the vector is the top of the deck, so the search runs downwards. Testing before
    // decrementing keeps the unsigned index from wrapping at 0.
    for (size_t k = enemy.deck.size(); k-- > 0;) {
      const CardDef& def = Content::cards().get(enemy.deck[k].id);
      if (def.type != "troop") continue;
      // The card is copied before the erase, which would otherwise leave nothing to attach to the
      // unit.
      CardInstance card = enemy.deck[k];
      enemy.deck.erase(enemy.deck.begin() + static_cast<std::ptrdiff_t>(k));
      const int uid = _new_unit(1, "troop", card.id, def.unit.value_or(UnitDef{}), def.name, "front", col);
      if (UnitRecord* unit = _unit(uid)) {
        unit->card = card;
        unit->fresh = false;
      }
      --troops;
      break;
    }
  }
  int ambushes = enc.opening_ambush;
  // The loop goes on after an erase without skipping a card: only cards above `k` shift down, and
  // those have been looked at already.
  for (size_t k = enemy.deck.size(); k-- > 0 && ambushes > 0;) {
    if (card_type(enemy.deck[k].id) != "ambush") continue;
    enemy.ambush.push_back(enemy.deck[k]);
    enemy.deck.erase(enemy.deck.begin() + static_cast<std::ptrdiff_t>(k));
    --ambushes;
  }

  // Drops whatever was gathered so far, so the event list opens with "initiative".
  events_.clear();
  // Both dice are rolled even when the encounter gives the player the first turn, so the event can
  // still show the totals.
  const D20Roll roll0 = dice_.d20(0);
  const D20Roll roll1 = dice_.d20(0);
  const int totals[2] = {roll0.value + Content::modifier(side(0).leader.abilities.get("dex")),
                         roll1.value + Content::modifier(side(1).leader.abilities.get("dex"))};
  // A tie goes to the player: totals of 14 and 14 make side 0 first, 13 against 14 makes it side
  // 1.
  state_.first = (enc.player_first || totals[0] >= totals[1]) ? 0 : 1;
  _emit(make_event("initiative", {{"totals", Json::array({totals[0], totals[1]})}, {"first", state_.first}}));
  _draw(state_.first, 4);
  // The side that goes second draws one card more, 5 against 4.
  _draw(1 - state_.first, 5);
  // Saved after the last roll of the setup; taken any earlier, the stored state would lag behind
  // the dice.
  state_.rng = dice_.state();
  return true;
}

// Makes the side's record alone: leader data, deck and reserve, with nothing on the board.
// `_raise_camp` later turns the leader into a unit.
SideRecord Battle::_new_side(const std::string& leader_id, const std::vector<std::string>& hero_ids,
                             const std::vector<std::string>& deck_ids, bool in_order) {
  SideRecord side;
  const LeaderDef& leader = Content::leaders().get(leader_id);
  side.leader.id = leader_id;
  side.leader.name = leader.name;
  side.leader.abilities = AbilityScores(leader.abilities);
  side.leader.fate = leader.fate;
  side.leader.face = leader.face.empty() ? leader_id : leader.face;
  for (const auto& id : deck_ids) {
    if (card_type(id) == "treasure") continue;
    side.deck.push_back(CardInstance{_next_uid(), id, false});
  }
  if (in_order) {
    // The top card is the last element, so a fixed list is reversed: A, B, C is stored as C, B, A
    // and A lies on top. No dice are used in this case.
    std::reverse(side.deck.begin(), side.deck.end());
  } else {
    dice_.shuffle(side.deck);
  }
  side.party = hero_ids;
  side.reserve = hero_ids;
  return side;
}

// Places the leader, in the camp's middle unless the encounter moves the enemy's, and then any
// guards in camp columns 0 and 2. The side's leader record must be filled in already, and for side
// 0 the party levels too.
void Battle::_raise_camp(int i) {
  SideRecord& side = state_.sides[static_cast<size_t>(i)];
  const LeaderDef& leader = Content::leaders().get(side.leader.id);
  const EncounterDef& enc = _encounter();
  std::string row = "camp";
  int col = 1;
  if (i == 1 && enc.leader_at) {
    row = enc.leader_at->row.empty() ? "camp" : enc.leader_at->row;
    col = enc.leader_at->col;
  }
  int level = 1;
  if (i == 1) {
    level = enc.level;
  } else {
    // The player's leader takes the highest party level: 2, 5 and 3 give 5. The enemy's takes the
    // encounter's level.
    for (const auto& [id, l] : state_.levels) level = std::max(level, l);
  }
  const std::string name = leader.short_name.empty() ? leader.name : leader.short_name;
  const int leader_uid = _new_unit(i, "leader", side.leader.id, leader, name, row, col);
  if (UnitRecord* unit = _unit(leader_uid)) {
    unit->face = side.leader.face;
    unit->fresh = false;
    unit->level = level;
    if (!leader.orders.empty()) {
      unit->orders.emplace();
      for (const auto& order : leader.orders) unit->orders->push_back(SkillRecord(order));
      // The first order also serves as the leader's skill, so the same record is held twice;
      // `star_sources` compares records to avoid listing it twice.
      unit->skill = unit->orders->front();
    }
  }

  if (!leader.guards || (i == 1 && enc.unguarded)) return;
  const GuardsDef& guards = *leader.guards;
  // Level 1 adds nothing. With a rule of 2 hp per level, level 4 adds 2 * 3 = 6.
  const int extra_hp = camp_rule("guard_hp_per_level") * (level - 1);
  for (int guard_col : {0, 2}) {
    const UnitDef& record = guards.unit(guard_col);
    // Both guards share this id; their uids and columns tell them apart.
    const int uid = _new_unit(i, "guard", side.leader.id + "_guard", record, record.name, "camp", guard_col);
    if (UnitRecord* unit = _unit(uid)) {
      unit->face = record.face;
      unit->fresh = false;
      unit->hp += extra_hp;
      unit->max_hp = unit->hp;
    }
  }
}

// Makes a unit and enters it both on the board and in `state_.units`, which must agree. Returns
// its uid, or 0 with a logged error if the square does not exist or is taken, so callers have to
// test for 0. It emits no event and leaves level, card and heal base to the caller. `hero` is
// given for heroes, whose skills come from it instead of from the raw record.
int Battle::_new_unit(int i, const std::string& kind, const std::string& id, const UnitDef& source,
                      const std::string& name, const std::string& row, int col, const HeroDef* hero) {
  const int r = row_index(row);
  if (r < 0 || col < 0 || col > 2) {
    Log::error("battle: no square " + row + " " + std::to_string(col) + " for " + id);
    return 0;
  }
  SideRecord& side = state_.sides[static_cast<size_t>(i & 1)];
  int& square = side.board[static_cast<size_t>(r)][static_cast<size_t>(col)];
  if (square != 0) {
    Log::error("battle: square " + row + " " + std::to_string(col) + " of side " + std::to_string(i) + " is taken; " +
               id + " not placed");
    return 0;
  }
  UnitRecord u;
  // The uid is taken after the checks, so a refused placement does not use up a number.
  u.uid = _next_uid();
  u.kind = kind;
  u.id = id;
  u.name = name;
  u.side = i & 1;
  u.row = row;
  u.col = col;
  u.hp = source.hp;
  u.max_hp = u.hp;
  u.ac = source.ac;
  u.atk = source.atk;
  u.dmg = source.dmg;
  u.abilities = AbilityScores(source.abilities);
  u.saves = source.saves;
  u.keywords = source.keywords;
  u.branch = source.branch.empty() ? "troop" : source.branch;
  u.role = source.role;
  u.bonds = source.bonds;
  u.fate = source.fate;
  u.element = blow_element(source.attack_element);
  u.guard = source.guard;
  u.weak = source.weak;
  const ElementTable& elements = Content::elements();
  // Without a posture of its own a hero gets the hero default; every other kind, leaders and
  // guards included, gets the troop default.
  u.max_posture = source.posture.value_or(kind == "hero" ? elements.posture_hero : elements.posture_troop);
  u.posture = u.max_posture;
  const bool player_hero = u.side == 0 && kind == "hero";
  if (player_hero) u.momentum = source.momentum_start;
  if (hero) {
    // Heroes of side 1 get their skill but neither ultimate nor orders. `star_sources` follows the
    // same split for the reserve, so the two have to change together.
    if (u.side == 0 && hero->ultimate) u.ultimate = SkillRecord(*hero->ultimate);
    if (hero->skill) u.skill = SkillRecord(*hero->skill);
    if (player_hero && !hero->orders.empty()) {
      u.orders.emplace();
      for (const auto& order : hero->orders) u.orders->push_back(SkillRecord(order));
    }
  } else if (const Json* skill = json::find(source.raw, "skill"); skill && skill->is_object()) {
    u.skill = SkillRecord(SkillDef::from_json(*skill));
  }
  u.missile = source.missile;
  if (!source.face.empty()) u.face = source.face;
  if (source.actions > 1) {
    u.actions = source.actions;
    // `extra` counts the actions beyond the first: 3 actions give 2.
    u.extra = source.actions - 1;
  }
  u.duel_edge = source.duel_first_round_advantage;
  // A unit arrives fresh unless it has the "charge" keyword; pieces placed during setup have the
  // flag cleared by their callers.
  u.fresh = !contains(u.keywords, "charge");
  square = u.uid;
  // The uid is copied out because `u` is moved from on the next line, where reading `u.uid` as the
  // other argument would depend on evaluation order.
  const int uid = u.uid;
  state_.units.emplace(uid, std::move(u));
  return uid;
}

// Puts one scripted piece on the board without cost, event or `_arrive`. A piece that names
// neither hero nor card, or an unknown one, is ignored; a hero name takes precedence over a card.
void Battle::_place_at_start(const StartPiece& placed) {
  const int i = placed.side == 0 ? 0 : 1;
  SideRecord& side = state_.sides[static_cast<size_t>(i)];
  int uid = 0;
  if (!placed.hero.empty()) {
    const HeroDef* def = Content::heroes().find(placed.hero);
    if (!def) return;
    // Two versions of the hero are in use: `source` with growth and stars makes the unit, while
    // `def` keeps the written hp for `heal_base`.
    const HeroDef source = hero_source(i, placed.hero);
    uid = _new_unit(i, "hero", placed.hero, source, source.name, placed.row, placed.col, &source);
    if (uid == 0) return;
    auto it = std::find(side.reserve.begin(), side.reserve.end(), placed.hero);
    // A hero who is not in the reserve is still placed; one who is must leave it, or the same hero
    // could be deployed again.
    if (it != side.reserve.end()) side.reserve.erase(it);
    UnitRecord& unit = *_unit(uid);
    if (i == 1) {
      _prepare_enemy_hero(unit);
    } else {
      auto level = state_.levels.find(placed.hero);
      unit.level = level == state_.levels.end() ? 1 : level->second;
      unit.heal_base = def->hp;
      if (!contains(state_.fielded, placed.hero)) state_.fielded.push_back(placed.hero);
    }
  } else if (!placed.card.empty()) {
    const CardDef* def = Content::cards().find(placed.card);
    if (!def) return;
    uid = _new_unit(i, "troop", placed.card, def->unit.value_or(UnitDef{}), def->name, placed.row, placed.col);
    if (uid == 0) return;
    // The card instance gets a uid of its own, different from that of the unit it became.
    _unit(uid)->card = CardInstance{_next_uid(), placed.card, false};
  } else {
    return;
  }
  UnitRecord& unit = *_unit(uid);
  unit.fresh = false;
  // The maximum is settled before the current hp, which is clamped against it: a maximum of 20
  // with hp 25 starts at 20, and hp 0 starts at 1.
  if (placed.max_hp) {
    unit.max_hp = *placed.max_hp;
    unit.hp = unit.max_hp;
  }
  if (placed.hp) unit.hp = static_cast<int>(num::clamp(*placed.hp, 1, unit.max_hp));
  if (placed.momentum) unit.momentum = *placed.momentum;
  for (const auto& [name, turns] : placed.status.items()) unit.status[name] = static_cast<int>(json::as_int(turns));
}

// Places the first heroes of the party, in party order, up to the wanted count. A count above the
// party's size is cut to it, and zero or less places nobody.
void Battle::_party_at_start(int count_wanted, const Json& status) {
  const std::vector<std::string> party = side(0).party;
  const int count = std::min(count_wanted, static_cast<int>(party.size()));
  for (int k = 0; k < count; ++k) {
    const std::string& id = party[static_cast<size_t>(k)];
    // A hero the start board already placed stays where it is.
    if (hero_unit(0, id)) continue;
    const HeroDef& def = Content::heroes().get(id);
    const std::string branch = def.branch.empty() ? "troop" : def.branch;
    // Looked up anew for each hero, since the one placed before has taken a square.
    auto candidates = slots_for(0, branch);
    if (candidates.empty()) return;
    // The first free square is the fallback; the loop replaces it with the first one whose post
    // suits the hero's branch.
    auto chosen = candidates.front();
    for (const auto& square : candidates) {
      if (contains(post(square.first, square.second).branch, branch)) {
        chosen = square;
        break;
      }
    }
    StartPiece piece;
    piece.side = 0;
    piece.hero = id;
    piece.row = chosen.first;
    piece.col = chosen.second;
    piece.status = status.is_object() ? status : Json::object();
    _place_at_start(piece);
  }
}

// Gives an enemy hero the encounter's level, and adds the target bonuses only to the hero whose
// defeat wins the battle. It works on a unit `_new_unit` has just made, as it refills posture and
// adds to the numbers already there.
void Battle::_prepare_enemy_hero(UnitRecord& unit) const {
  const EncounterDef& enc = _encounter();
  unit.level = enc.level;
  if (state_.win_on_defeat.empty() || unit.id != state_.win_on_defeat) return;
  unit.max_posture += enc.target_bonus_posture;
  unit.posture = unit.max_posture;
  unit.hp += enc.target_bonus_hp;
  unit.max_hp += enc.target_bonus_hp;
  unit.atk += enc.target_bonus_atk;
  unit.dmg.bonus += enc.target_bonus_dmg;
}

// Brings a hero from the reserve into play and pays for it. Nothing is paid or changed if the
// square is refused. Whether the side can afford the cost is not tested here.
void Battle::_deploy(int i, const std::string& hero_id, const std::string& row, int col) {
  SideRecord& side = state_.sides[static_cast<size_t>(i)];
  // Read before the discount is cleared below; the discount covers this one deployment.
  const int cost = hero_cost(i, hero_id);
  const HeroDef source = hero_source(i, hero_id);
  const int uid = _new_unit(i, "hero", hero_id, source, source.name, row, col, &source);
  if (uid == 0) return;
  side.command -= cost;
  side.discount = 0;
  auto it = std::find(side.reserve.begin(), side.reserve.end(), hero_id);
  if (it != side.reserve.end()) side.reserve.erase(it);
  UnitRecord& unit = *_unit(uid);
  if (i == 0) {
    auto level = state_.levels.find(hero_id);
    unit.level = level == state_.levels.end() ? 1 : level->second;
    unit.heal_base = Content::heroes().get(hero_id).hp;
    if (!contains(state_.fielded, hero_id)) state_.fielded.push_back(hero_id);
  } else {
    _prepare_enemy_hero(unit);
  }
  // Damage carried over is subtracted once and then forgotten, and it cannot kill: 30 hp with 12
  // carried gives 18, with 40 carried gives 1.
  if (auto hurt = side.hurt.find(hero_id); hurt != side.hurt.end()) {
    unit.hp = std::max(1, unit.hp - hurt->second);
    side.hurt.erase(hurt);
  }
  const bool back = contains(side.mended, hero_id);
  if (back) {
    // A mended hero comes back with capped hp, while `max_hp` stays whole. At a share of 0.5 a
    // maximum of 25 gives 12.5, rounded up to 13. Carried damage is already off, so a hero at 9
    // stays at 9.
    const double share = json::num(mend_rules(), "hp", 0.5);
    const int cap = std::max<int>(1, static_cast<int>(num::ceil_real(unit.max_hp * share)));
    unit.hp = std::min(unit.hp, cap);
    unit.status["scarred"] = -1;
  }
  _emit(make_event(
      "deploy",
      {{"side", i}, {"unit", uid}, {"hero", hero_id}, {"row", row}, {"col", col}, {"cost", cost}, {"back", back}}));
  // Comes after the event, so that whatever the arrival reports follows the "deploy" it belongs
  // to.
  _arrive(uid);
}

// ---- board lookups -------------------------------------------------------------------------

std::vector<const UnitRecord*> Battle::units(int i) const {
  // Units come out in board order, row by row and column by column. The pointers lead into
  // `state_.units` and must not be used once their unit is removed.
  std::vector<const UnitRecord*> out;
  const SideRecord& s = side(i);
  for (const auto& row : s.board) {
    for (int uid : row) {
      if (uid == 0) continue;
      auto it = state_.units.find(uid);
      if (it != state_.units.end()) out.push_back(&it->second);
    }
  }
  return out;
}

const UnitRecord* Battle::find_unit(int uid) const {
  auto it = state_.units.find(uid);
  return it == state_.units.end() ? nullptr : &it->second;
}

UnitRecord* Battle::_unit(int uid) {
  auto it = state_.units.find(uid);
  return it == state_.units.end() ? nullptr : &it->second;
}

const UnitRecord* Battle::unit_at(int i, std::string_view row, int col) const {
  const int uid = side(i).at(row, col);
  return uid == 0 ? nullptr : find_unit(uid);
}

// Erases the unit altogether, so pointers and references to it are dead afterwards; keep the uid
// and look it up again.
void Battle::_remove_from_board(int uid) {
  auto it = state_.units.find(uid);
  if (it == state_.units.end()) return;
  const UnitRecord& unit = it->second;
  const int r = row_index(unit.row);
  if (r >= 0 && unit.col >= 0 && unit.col <= 2) {
    int& square =
        state_.sides[static_cast<size_t>(unit.side & 1)].board[static_cast<size_t>(r)][static_cast<size_t>(unit.col)];
    // Cleared only while it still holds this unit, so a newcomer on the square is not wiped.
    if (square == uid) square = 0;
  }
  state_.units.erase(it);
}

// The kind is compared as well as the id, so a unit of another kind with the same id does not
// match. Null means the hero is not on the board.
const UnitRecord* Battle::hero_unit(int i, std::string_view hero_id) const {
  for (const UnitRecord* unit : units(i)) {
    if (unit->kind == "hero" && unit->id == hero_id) return unit;
  }
  return nullptr;
}

std::vector<std::pair<std::string, int>> Battle::free_slots(int i) const {
  std::vector<std::pair<std::string, int>> out;
  for (auto row : FIELD) {
    for (int col = 0; col < 3; ++col) {
      if (side(i).at(row, col) == 0) out.emplace_back(std::string(row), col);
    }
  }
  return out;
}

std::vector<std::pair<std::string, int>> Battle::slots_for(int i, std::string_view branch) const {
  auto out = free_slots(i);
  if (contains(Content::formation().back_only, branch)) {
    out.erase(std::remove_if(out.begin(), out.end(), [](const auto& s) { return s.first == "front"; }), out.end());
  }
  return out;
}

const PostRecord& Battle::post(std::string_view row, int col) const { return Content::formation().post(row, col); }

bool Battle::on_post(const UnitRecord& unit) const {
  if (unit.stand_in) return false;
  return contains(post(unit.row, unit.col).branch, unit.branch);
}

// A null unit or one off its post gives 0, so the result can be added without a test.
int Battle::_post_mod(const UnitRecord* unit, std::string_view stat) const {
  if (!unit || !on_post(*unit)) return 0;
  return post(unit->row, unit->col).mod(stat);
}

// Works out a hero's numbers afresh from the written definition, so raises never pile up. The
// player's hero is grown by level and boons first and then raised by stars, which therefore act on
// the grown numbers. An enemy is grown by the encounter's level alone, and in a drill stays as
// written.
HeroDef Battle::hero_source(int i, const std::string& hero_id) const {
  const HeroDef& written = Content::heroes().get(hero_id);
  if (i == 1) return _drill() ? written : Growth::grown(written, _encounter().level);
  auto level = state_.levels.find(hero_id);
  const HeroDef grown =
      Growth::grown(written, level == state_.levels.end() ? 1 : level->second, json::obj(state_.pack.boons, hero_id));
  return Stars::raised(grown, Stars::of(state_.pack.stars, hero_id));
}

int Battle::hero_cost(int i, const std::string& hero_id) const {
  // Cannot fall below 0: a cost of 2 with a discount of 3 is free.
  return std::max(0, Content::heroes().get(hero_id).cost - side(i).discount);
}

double Battle::hard_rule(std::string_view name) const {
  if (!state_.hard) return 0.0;
  return json::num(Content::hard_rules().raw, name, 0.0);
}

const EncounterDef& Battle::_encounter() const { return Content::encounters().get(state_.encounter); }
