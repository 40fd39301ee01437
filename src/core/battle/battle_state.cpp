/*
 * Converts the records of a battle to JSON and back, and supplies the small lookups those records
 * declare. Conversion nests: a BattleState writes its sides, units and parley through their own
 * converters, which in turn use the card, dice, ability and skill helpers, and reading walks the
 * same tree in the opposite direction. The two halves agree only through key names and defaults,
 * so a writer that omits a key relies on the reader to restore the same value when it is absent.
 * Nothing here keeps state between calls apart from one constant empty skill.
 */
#include "core/battle/battle_state.h"

#include <algorithm>

namespace {

// Narrows the integer to int, so it suits counters, columns and uids. The 64-bit seed calls
// json::integer directly, because this cast would lose its upper bits.
int to_int(const Json& value, std::string_view key, int def = 0) {
  return static_cast<int>(json::integer(value, key, def));
}

// Starts from an explicit array so that an empty list is written as [] and not as null.
Json strings_json(const std::vector<std::string>& values) {
  Json out = Json::array();
  for (const auto& v : values) out.push_back(v);
  return out;
}

// Entries that are not strings are skipped and later ones move up: ["a", 3, "b"] reads as {"a",
// "b"}. Positions in the result therefore need not match positions in the JSON.
std::vector<std::string> strings_from(const Json& value, std::string_view key) {
  std::vector<std::string> out;
  for (const auto& v : json::arr(value, key)) {
    if (v.is_string()) out.push_back(v.get<std::string>());
  }
  return out;
}

// The explicit object makes an empty map come out as {} and not null.
Json int_map_json(const std::map<std::string, int>& values) {
  Json out = Json::object();
  for (const auto& [k, v] : values) out[k] = v;
  return out;
}

// Keeps only the entries whose value is a number; {"a": 2, "b": "x"} reads as just a = 2, so one
// bad entry does not cost the rest.
std::map<std::string, int> int_map_from(const Json& value, std::string_view key) {
  std::map<std::string, int> out;
  for (const auto& [k, v] : json::obj(value, key).items()) {
    if (json::is_number(v)) out[k] = static_cast<int>(json::as_int(v));
  }
  return out;
}

Json dice_json(const DiceSpec& dice) { return dice.to_json(); }

DiceSpec dice_from(const Json& value) { return DiceSpec::from_json(value); }

// Writes scores under their ability names instead of by position. This relies on scores[i]
// belonging to Abilities::IDS[i], the same pairing that AbilityScores::get uses.
Json abilities_json(const AbilityScores& abilities) {
  Json out = Json::object();
  for (size_t i = 0; i < Abilities::IDS.size(); ++i) out[std::string(Abilities::IDS[i])] = abilities.scores[i];
  return out;
}

AbilityScores abilities_from(const Json& value) { return AbilityScores(Abilities::from_json(value)); }

Json cards_json(const std::vector<CardInstance>& cards) {
  Json out = Json::array();
  for (const auto& c : cards) out.push_back(to_json(c));
  return out;
}

// Unlike strings_from, this skips no entry, so the cards keep their number and order. That matters
// for a deck, whose top is its last element.
std::vector<CardInstance> cards_from(const Json& value, std::string_view key) {
  std::vector<CardInstance> out;
  for (const auto& c : json::arr(value, key)) out.push_back(card_from_json(c));
  return out;
}

// Writes each skill's raw record, not its parsed fields, so the reader can parse it again with
// SkillDef::from_json.
Json skills_json(const std::vector<SkillRecord>& skills) {
  Json out = Json::array();
  for (const auto& s : skills) out.push_back(s.json());
  return out;
}

}  // namespace

// A default-constructed SkillRecord holds no definition. Returning a shared constant empty one
// lets json(), name(), target() and cost() work without a null check, and because it is static the
// returned reference stays valid.
const SkillDef& SkillRecord::def() const {
  static const SkillDef empty{};
  return def_ ? *def_ : empty;
}

// Matches the exact name against Abilities::IDS. The fallback of 10 equals the initial score, so
// an unknown name cannot be told apart from an untouched ability.
int AbilityScores::get(std::string_view name) const {
  for (size_t i = 0; i < Abilities::IDS.size(); ++i) {
    if (Abilities::IDS[i] == name) return scores[i];
  }
  return 10;
}

bool UnitRecord::has_keyword(std::string_view word) const {
  return std::find(keywords.begin(), keywords.end(), word) != keywords.end();
}

// The pointer refers into this unit's own equip vector. Adding or removing equipment, or
// destroying the unit, can invalidate it, so use it at once or copy the card. If a slot were
// listed twice, the first entry would win.
const CardInstance* UnitRecord::worn(std::string_view slot) const {
  for (const auto& [worn_slot, worn_card] : equip) {
    if (worn_slot == slot) return &worn_card;
  }
  return nullptr;
}

// A unit's row can also be "reserve", which is not a board row and gives -1, so check the result
// before using it as an index.
int row_index(std::string_view row) {
  for (size_t i = 0; i < BOARD_ROWS.size(); ++i) {
    if (BOARD_ROWS[i] == row) return static_cast<int>(i);
  }
  return -1;
}

// Returns 0 both for an empty square and for one off the board, so callers can probe neighbouring
// squares without range checks. For example, at("front", 3) and at("reserve", 0) both give 0.
int SideRecord::at(std::string_view row, int col) const {
  int r = row_index(row);
  // The signed checks must come before the casts below, since -1 converted to size_t would become
  // a huge index.
  if (r < 0 || col < 0 || col > 2) return 0;
  return board[static_cast<size_t>(r)][static_cast<size_t>(col)];
}

Json to_json(const CardInstance& card) {
  Json out{{"uid", card.uid}, {"id", card.id}};
  // Written only when true; the reader takes a missing key as false, which keeps ordinary cards
  // short.
  if (card.limited) out["limited"] = true;
  return out;
}

CardInstance card_from_json(const Json& value) {
  return CardInstance{to_int(value, "uid"), json::str(value, "id"), json::boolean(value, "limited")};
}

// Plain values are written every time. Optional members and several flags appear only when set, so
// for those the absence of a key is itself the stored value.
Json to_json(const UnitRecord& u) {
  Json out{{"uid", u.uid},
           {"kind", u.kind},
           {"id", u.id},
           {"name", u.name},
           {"side", u.side},
           {"row", u.row},
           {"col", u.col},
           {"hp", u.hp},
           {"max_hp", u.max_hp},
           {"ac", u.ac},
           {"atk", u.atk},
           {"dmg", dice_json(u.dmg)},
           {"abilities", abilities_json(u.abilities)},
           {"saves", strings_json(u.saves)},
           {"keywords", strings_json(u.keywords)},
           {"branch", u.branch},
           {"role", u.role},
           {"bonds", strings_json(u.bonds)},
           {"status", int_map_json(u.status)}};
  Json buffs = Json::array();
  for (const auto& b : u.buffs) {
    Json buff{{"stat", b.stat}, {"amount", b.amount}, {"expire_side", b.expire_side}};
    if (b.held) buff["held"] = true;
    if (!b.name.empty()) buff["name"] = b.name;
    buffs.push_back(std::move(buff));
  }
  out["buffs"] = std::move(buffs);
  Json equip = Json::object();
  // Equipment becomes an object keyed by slot, so each slot can hold one card in the JSON.
  for (const auto& [slot, card] : u.equip) equip[slot] = to_json(card);
  out["equip"] = std::move(equip);
  out["acted"] = u.acted;
  // Has to be written even when false, because the reader treats a missing "fresh" as true.
  out["fresh"] = u.fresh;
  out["rescued"] = u.rescued;
  out["fate"] = u.fate;
  out["element"] = u.element;
  out["guard"] = u.guard;
  out["weak"] = strings_json(u.weak);
  out["posture"] = u.posture;
  out["max_posture"] = u.max_posture;
  out["broken"] = u.broken;
  out["steady"] = u.steady;
  out["poison"] = u.poison;
  out["momentum"] = u.momentum;
  out["dose"] = int_map_json(u.dose);
  if (u.ultimate) out["ultimate"] = u.ultimate->json();
  if (u.skill) out["skill"] = u.skill->json();
  if (u.orders) out["orders"] = skills_json(*u.orders);
  if (u.missile) out["missile"] = dice_json(*u.missile);
  if (u.face) out["face"] = *u.face;
  // One action is the default on reading too, so only larger counts need a key.
  if (u.actions > 1) out["actions"] = u.actions;
  out["extra"] = u.extra;
  if (u.duel_edge) out["duel_edge"] = true;
  if (u.level) out["level"] = *u.level;
  if (u.heal_base) out["heal_base"] = *u.heal_base;
  if (u.card) out["card"] = to_json(*u.card);
  if (u.guarded_by) out["guarded_by"] = Json{{"uid", u.guarded_by->uid}, {"side", u.guarded_by->side}};
  if (u.movement_locked) out["movement_locked"] = true;
  if (u.moves_this_turn) out["moves_this_turn"] = *u.moves_this_turn;
  if (u.did) out["did"] = true;
  if (u.out) out["out"] = true;
  if (u.stand_in) out["stand_in"] = true;
  return out;
}

// Starts from a default UnitRecord and fills it key by key. Defaults passed explicitly, such as
// "troop", "metal" and true for fresh, repeat the initial values in the struct; change both
// together.
UnitRecord unit_from_json(const Json& v) {
  UnitRecord u;
  u.uid = to_int(v, "uid");
  u.kind = json::str(v, "kind");
  u.id = json::str(v, "id");
  u.name = json::str(v, "name");
  u.side = to_int(v, "side");
  u.row = json::str(v, "row");
  u.col = to_int(v, "col");
  u.hp = to_int(v, "hp");
  u.max_hp = to_int(v, "max_hp");
  u.ac = to_int(v, "ac");
  u.atk = to_int(v, "atk");
  // Dice are stored as a JSON array, hence json::arr here and the is_array test for "missile"
  // below.
  u.dmg = dice_from(json::arr(v, "dmg"));
  u.abilities = abilities_from(json::obj(v, "abilities"));
  u.saves = strings_from(v, "saves");
  u.keywords = strings_from(v, "keywords");
  u.branch = json::str(v, "branch", "troop");
  u.role = json::str(v, "role");
  u.bonds = strings_from(v, "bonds");
  u.status = int_map_from(v, "status");
  for (const auto& b : json::arr(v, "buffs")) {
    // Aggregate initialisation goes by position, so these values must stay in the order in which
    // Buff declares its fields.
    u.buffs.push_back(Buff{json::str(b, "stat"), to_int(b, "amount"), to_int(b, "expire_side"),
                           json::boolean(b, "held"), json::str(b, "name")});
  }
  for (const auto& [slot, card] : json::obj(v, "equip").items()) u.equip.emplace_back(slot, card_from_json(card));
  u.acted = json::boolean(v, "acted");
  u.fresh = json::boolean(v, "fresh", true);
  u.rescued = json::boolean(v, "rescued");
  u.fate = to_int(v, "fate");
  u.element = json::str(v, "element", "metal");
  u.guard = json::str(v, "guard");
  u.weak = strings_from(v, "weak");
  u.posture = to_int(v, "posture");
  u.max_posture = to_int(v, "max_posture");
  u.broken = to_int(v, "broken");
  u.steady = to_int(v, "steady");
  u.poison = to_int(v, "poison");
  u.momentum = to_int(v, "momentum");
  u.dose = int_map_from(v, "dose");
  // The optional is filled only when the key holds an object. A missing or mistyped value leaves
  // it empty, which differs from holding a blank skill.
  if (const Json* s = json::find(v, "ultimate"); s && s->is_object()) u.ultimate = SkillRecord(SkillDef::from_json(*s));
  if (const Json* s = json::find(v, "skill"); s && s->is_object()) u.skill = SkillRecord(SkillDef::from_json(*s));
  if (const Json* s = json::find(v, "orders"); s && s->is_array()) {
    // Created before the loop so that an empty array loads as a present but empty list. Without
    // this, "orders": [] would be indistinguishable from having no orders key.
    u.orders.emplace();
    for (const auto& o : *s) u.orders->push_back(SkillRecord(SkillDef::from_json(o)));
  }
  if (const Json* m = json::find(v, "missile"); m && m->is_array()) u.missile = dice_from(*m);
  // A present empty string is kept as a value, so it stays distinct from a unit that has no face
  // set.
  if (const Json* f = json::find(v, "face"); f && f->is_string()) u.face = f->get<std::string>();
  // Clamped so that a unit has at least one action: a stored 0 or -2 loads as 1, while 3 stays 3.
  u.actions = std::max(1, to_int(v, "actions", 1));
  u.extra = to_int(v, "extra");
  u.duel_edge = json::boolean(v, "duel_edge");
  // Tests the type first so that a missing level stays unset and is not turned into 0. The same
  // holds for heal_base and moves_this_turn.
  if (const Json* l = json::find(v, "level"); l && json::is_number(*l)) u.level = static_cast<int>(json::as_int(*l));
  if (const Json* h = json::find(v, "heal_base"); h && json::is_number(*h)) {
    u.heal_base = static_cast<int>(json::as_int(*h));
  }
  if (const Json* c = json::find(v, "card"); c && c->is_object()) u.card = card_from_json(*c);
  if (const Json* g = json::find(v, "guarded_by"); g && g->is_object()) {
    u.guarded_by = GuardLink{to_int(*g, "uid"), to_int(*g, "side")};
  }
  u.movement_locked = json::boolean(v, "movement_locked");
  if (const Json* m = json::find(v, "moves_this_turn"); m && json::is_number(*m)) {
    u.moves_this_turn = static_cast<int>(json::as_int(*m));
  }
  u.did = json::boolean(v, "did");
  u.out = json::boolean(v, "out");
  u.stand_in = json::boolean(v, "stand_in");
  return u;
}

// Nearly every field is written whatever its value; just carried_treasure and guards_lost are left
// out when unset.
Json to_json(const SideRecord& s) {
  Json out = Json::object();
  out["leader"] = Json{{"id", s.leader.id},
                       {"name", s.leader.name},
                       {"abilities", abilities_json(s.leader.abilities)},
                       {"fate", s.leader.fate},
                       {"face", s.leader.face}};
  out["command"] = s.command;
  out["command_max"] = s.command_max;
  out["deck"] = cards_json(s.deck);
  out["hand"] = cards_json(s.hand);
  out["discard"] = cards_json(s.discard);
  out["party"] = strings_json(s.party);
  out["reserve"] = strings_json(s.reserve);
  out["wounded"] = strings_json(s.wounded);
  out["captured"] = strings_json(s.captured);
  out["ambush"] = cards_json(s.ambush);
  Json relic = Json::object();
  // A side without a treasure writes {}. The id alone decides this, so used, turn and kills are
  // not stored when it is empty.
  if (!s.relic.empty()) {
    relic = Json{{"id", s.relic.id}, {"used", s.relic.used}, {"turn", s.relic.turn}, {"kills", s.relic.kills}};
  }
  out["relic"] = std::move(relic);
  out["discount"] = s.discount;
  out["retreat"] = s.retreat;
  out["morale"] = s.morale;
  out["duel_barred"] = s.duel_barred;
  out["hurt"] = int_map_json(s.hurt);
  out["fate_calls"] = s.fate_calls;
  out["fated"] = s.fated;
  out["stalled"] = s.stalled;
  Json kinds = Json::object();
  for (const auto& [k, lit] : s.kinds) kinds[k] = lit;
  out["kinds"] = std::move(kinds);
  out["seven_used"] = s.seven_used;
  out["mended"] = strings_json(s.mended);
  out["mend_used"] = s.mend_used;
  out["fell"] = strings_json(s.fell);
  out["wrath"] = s.wrath;
  out["orders_used"] = strings_json(s.orders_used);
  out["orders_given"] = int_map_json(s.orders_given);
  out["all_out"] = s.all_out;
  out["stood"] = strings_json(s.stood);
  Json board = Json::object();
  for (size_t r = 0; r < BOARD_ROWS.size(); ++r) {
    Json row = Json::array();
    // Empty squares are written as null, not as uid 0: a row {0, 7, 0} becomes [null, 7, null].
    // Position gives the column, so empty squares cannot be left out.
    for (int uid : s.board[r]) row.push_back(uid == 0 ? Json(nullptr) : Json(uid));
    board[std::string(BOARD_ROWS[r])] = std::move(row);
  }
  out["board"] = std::move(board);
  if (s.carried_treasure) out["carried_treasure"] = *s.carried_treasure;
  if (s.guards_lost) out["guards_lost"] = true;
  return out;
}

// Rebuilds the side from its defaults. The board holds only uids; the units themselves are loaded
// by state_from_json from its own list.
SideRecord side_from_json(const Json& v) {
  SideRecord s;
  const Json& leader = json::obj(v, "leader");
  s.leader.id = json::str(leader, "id");
  s.leader.name = json::str(leader, "name");
  s.leader.abilities = abilities_from(json::obj(leader, "abilities"));
  s.leader.fate = to_int(leader, "fate");
  // The face falls back to the leader's id, so the id has to be read before this line.
  s.leader.face = json::str(leader, "face", s.leader.id);
  s.command = to_int(v, "command");
  // The default of 1 matches the struct's initial value; to_int alone would give 0.
  s.command_max = to_int(v, "command_max", 1);
  s.deck = cards_from(v, "deck");
  s.hand = cards_from(v, "hand");
  s.discard = cards_from(v, "discard");
  s.party = strings_from(v, "party");
  s.reserve = strings_from(v, "reserve");
  s.wounded = strings_from(v, "wounded");
  s.captured = strings_from(v, "captured");
  s.ambush = cards_from(v, "ambush");
  const Json& relic = json::obj(v, "relic");
  // Positional again, in the field order of RelicState. The {} written for no treasure gives an
  // empty id here, so empty() is true.
  s.relic =
      RelicState{json::str(relic, "id"), json::boolean(relic, "used"), to_int(relic, "turn"), to_int(relic, "kills")};
  s.discount = to_int(v, "discount");
  s.retreat = to_int(v, "retreat");
  s.morale = to_int(v, "morale");
  s.duel_barred = json::boolean(v, "duel_barred");
  s.hurt = int_map_from(v, "hurt");
  s.fate_calls = to_int(v, "fate_calls");
  s.fated = json::boolean(v, "fated");
  s.stalled = json::boolean(v, "stalled");
  for (const auto& [k, lit] : json::obj(v, "kinds").items()) s.kinds[k] = json::as_bool(lit);
  s.seven_used = json::boolean(v, "seven_used");
  s.mended = strings_from(v, "mended");
  s.mend_used = json::boolean(v, "mend_used");
  s.fell = strings_from(v, "fell");
  s.wrath = to_int(v, "wrath");
  s.orders_used = strings_from(v, "orders_used");
  s.orders_given = int_map_from(v, "orders_given");
  s.all_out = json::str(v, "all_out");
  s.stood = strings_from(v, "stood");
  const Json& board = json::obj(v, "board");
  for (size_t r = 0; r < BOARD_ROWS.size(); ++r) {
    const Json& row = json::arr(board, BOARD_ROWS[r]);
    // Both limits are needed: a short row leaves its remaining squares at 0, and columns past the
    // third are ignored, keeping the write inside the board array.
    for (size_t c = 0; c < 3 && c < row.size(); ++c) {
      s.board[r][c] = static_cast<int>(json::as_int(row[c]));
    }
  }
  if (const Json* t = json::find(v, "carried_treasure"); t && t->is_string())
    s.carried_treasure = t->get<std::string>();
  s.guards_lost = json::boolean(v, "guards_lost");
  return s;
}

Json to_json(const ParleyState& p) {
  Json stand_ins = Json::object();
  // JSON object keys must be strings, so side 1 is stored under "1". The whole unit is nested here
  // because a substitute duelist stands off the board.
  for (const auto& [side, unit] : p.stand_ins) stand_ins[std::to_string(side)] = to_json(unit);
  Json out{{"step", p.step}, {"side", p.side}, {"stand_ins", std::move(stand_ins)}};
  if (p.caller) out["caller"] = *p.caller;
  return out;
}

ParleyState parley_from_json(const Json& v) {
  ParleyState p;
  p.step = json::str(v, "step", "call");
  p.side = to_int(v, "side");
  for (const auto& [side, unit] : json::obj(v, "stand_ins").items()) {
    // Just "1" maps to side 1 and every other key to side 0, so the result is a valid side index
    // whatever the key says.
    p.stand_ins[side == "1" ? 1 : 0] = unit_from_json(unit);
  }
  if (const Json* c = json::find(v, "caller"); c && json::is_number(*c)) p.caller = static_cast<int>(json::as_int(*c));
  return p;
}

// Writes the full state, including the generator value in rng, so a loaded battle carries the same
// one on.
Json to_json(const BattleState& st) {
  Json out = Json::object();
  out["seed"] = st.seed;
  out["encounter"] = st.encounter;
  out["turn"] = st.turn;
  out["active"] = st.active;
  out["phase"] = st.phase;
  out["winner"] = st.winner;
  if (!st.reason.empty()) out["reason"] = st.reason;
  out["hard"] = st.hard;
  out["uid"] = st.uid;
  out["win_on_defeat"] = st.win_on_defeat;
  out["sides"] = Json::array({to_json(st.sides[0]), to_json(st.sides[1])});
  Json units = Json::array();
  // The map is walked in ascending uid order, so equal states give the same list. The map key is
  // not written separately, because each unit carries its uid.
  for (const auto& [uid, unit] : st.units) units.push_back(to_json(unit));
  out["units"] = std::move(units);
  out["levels"] = int_map_json(st.levels);
  out["fielded"] = strings_json(st.fielded);
  Json duels = Json::array();
  for (const auto& d : st.duels) duels.push_back(Json{{"side", d.side}, {"result", d.result}, {"foe", d.foe}});
  out["duels"] = std::move(duels);
  out["pack"] = Json{{"cards", strings_json(st.pack.cards)},
                     {"boons", st.pack.boons},
                     {"limited", strings_json(st.pack.limited)},
                     {"stars", int_map_json(st.pack.stars)}};
  out["replay"] = st.replay;
  out["limited_played"] = strings_json(st.limited_played);
  Json tally = Json::object();
  tally["rolls"] = Json::array({Json::array({st.tally.rolls[0][0], st.tally.rolls[0][1]}),
                                Json::array({st.tally.rolls[1][0], st.tally.rolls[1][1]})});
  // Counters share one object with "rolls" and "unblooded", so no counter may take either name.
  for (const auto& [key, pair] : st.tally.counters) tally[key] = Json::array({pair[0], pair[1]});
  // Json::array is required here. A plain brace list of two-element string arrays would be taken
  // for key and value pairs: [["a","b"],["c","d"]] would turn into {"a":"b","c":"d"}.
  tally["unblooded"] = Json::array({strings_json(st.tally.unblooded[0]), strings_json(st.tally.unblooded[1])});
  out["tally"] = std::move(tally);
  out["first"] = st.first;
  out["rng"] = st.rng;
  if (st.parley) out["parley"] = to_json(*st.parley);
  return out;
}

// Fills a default BattleState. A missing phase reads as "", which started() reports as a battle
// not yet begun.
BattleState state_from_json(const Json& v) {
  BattleState st;
  st.seed = json::integer(v, "seed");
  st.encounter = json::str(v, "encounter");
  st.turn = to_int(v, "turn");
  st.active = to_int(v, "active");
  st.phase = json::str(v, "phase");
  // The explicit -1 restores the struct's initial value; without it a missing winner would load as
  // 0.
  st.winner = to_int(v, "winner", -1);
  st.reason = json::str(v, "reason");
  st.hard = json::boolean(v, "hard");
  st.uid = to_int(v, "uid");
  st.win_on_defeat = json::str(v, "win_on_defeat");
  const Json& sides = json::arr(v, "sides");
  // Exactly two sides exist. Further entries are ignored, and a missing one keeps its default
  // SideRecord.
  for (size_t i = 0; i < 2 && i < sides.size(); ++i) st.sides[i] = side_from_json(sides[i]);
  for (const auto& u : json::arr(v, "units")) {
    UnitRecord unit = unit_from_json(u);
    // Keys the table by the uid inside the record, so the two agree. If a uid occurs twice, the
    // later unit replaces the earlier one. std::move is only a cast, so unit.uid is still intact
    // when the index is evaluated.
    st.units[unit.uid] = std::move(unit);
  }
  st.levels = int_map_from(v, "levels");
  st.fielded = strings_from(v, "fielded");
  for (const auto& d : json::arr(v, "duels")) {
    st.duels.push_back(DuelEntry{to_int(d, "side"), json::str(d, "result"), json::str(d, "foe")});
  }
  const Json& pack = json::obj(v, "pack");
  st.pack.cards = strings_from(pack, "cards");
  // The boons stay as raw JSON and are not converted into a typed record.
  st.pack.boons = json::obj(pack, "boons");
  st.pack.limited = strings_from(pack, "limited");
  st.pack.stars = int_map_from(pack, "stars");
  st.replay = json::boolean(v, "replay");
  st.limited_played = strings_from(v, "limited_played");
  const Json& tally = json::obj(v, "tally");
  // The two fixed names are tested before the general case because their values are also arrays of
  // two and would otherwise be stored as counters. Any other pair is a counter: "x": [3, 1] gives
  // counters["x"] = {3, 1}. Values of another shape are skipped.
  for (const auto& [key, value] : tally.items()) {
    if (key == "rolls") {
      for (size_t i = 0; i < 2 && i < value.size(); ++i) {
        st.tally.rolls[i] = {json::integer(value[i], "0"), json::integer(value[i], "1")};
      }
    } else if (key == "unblooded") {
      for (size_t i = 0; i < 2 && i < value.size(); ++i) {
        for (const auto& id : value[i]) st.tally.unblooded[i].push_back(json::as_str(id));
      }
    } else if (value.is_array() && value.size() == 2) {
      st.tally.counters[key] = {json::as_int(value[0]), json::as_int(value[1])};
    }
  }
  st.first = to_int(v, "first");
  // The generator value uses all 64 bits. Reading it as unsigned first keeps values of 2^63 and
  // above, which do not fit a signed 64-bit integer.
  if (const Json* r = json::find(v, "rng"); r && r->is_number_unsigned()) {
    st.rng = r->get<uint64_t>();
  } else {
    // Covers a value held as a signed number and a missing key. The cast keeps the bit pattern, so
    // -1 becomes 2^64 - 1.
    st.rng = static_cast<uint64_t>(json::integer(v, "rng"));
  }
  // An absent parley leaves the optional empty, which means that none is open.
  if (const Json* p = json::find(v, "parley"); p && p->is_object()) st.parley = parley_from_json(*p);
  return st;
}

// Commands and their moments are two parallel lists: at[i] belongs to commands[i]. Both are copied
// in order with nothing filtered, since dropping an entry from one would shift every later pair.
Json to_json(const BattleRecord& r) {
  Json commands = Json::array();
  for (const auto& c : r.commands) commands.push_back(c);
  Json at = Json::array();
  for (const auto& a : r.at) at.push_back(a);
  return Json{{"encounter", r.encounter}, {"party", strings_json(r.party)},  {"seed", r.seed},     {"levels", r.levels},
              {"pack", r.pack},           {"commands", std::move(commands)}, {"at", std::move(at)}};
}

BattleRecord record_from_json(const Json& v) {
  BattleRecord r;
  r.encounter = json::str(v, "encounter");
  r.party = strings_from(v, "party");
  r.seed = json::integer(v, "seed");
  // Levels and pack stay as raw JSON objects, unlike in BattleState, where they are typed, so keys
  // this code does not know survive a load and save.
  r.levels = json::obj(v, "levels");
  r.pack = json::obj(v, "pack");
  for (const auto& c : json::arr(v, "commands")) r.commands.push_back(c);
  for (const auto& a : json::arr(v, "at")) r.at.push_back(a);
  return r;
}
