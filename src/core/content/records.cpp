/*
 * Turns parsed JSON objects into the typed records that the rest of the game reads. Each from_json
 * starts from a default-built record and fills it through the small readers at the top, which put
 * a default in place of a missing value, so bad data gives a usable record and not an error.
 * Larger records build their parts by calling the from_json of the smaller ones, and heroes,
 * leaders, guards and card units all go through UnitDef. Many records also keep their source
 * object in raw, for fields that have no typed member. The few other methods are lookups that
 * answer a neutral value for an unknown name.
 */
#include "core/content/records.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

// Accepts numbers only: a boolean or a text gives def, which is returned as it stands, while a
// number from the data also passes through data_bounded. Keys may be dotted paths such as
// "duel.won".
int _int(const Json& v, std::string_view key, int def = 0) {
  const Json* found = json::find(v, key);
  if (!found || !found->is_number()) return def;
  return data_bounded(json::as_int(*found, def));
}

// Keeps "not written" apart from a written 0: {"hp": 0} gives 0, while a missing or non-numeric hp
// gives nullopt.
std::optional<int> _opt_int(const Json& v, std::string_view key) {
  const Json* found = json::find(v, key);
  if (!found || !found->is_number()) return std::nullopt;
  return _int(v, key);
}

// A switch written as a number or a boolean.
int _flag(const Json& v, std::string_view key, int def = 0) {
  // The boolean must be tested first, because _int would take true for a non-number and answer
  // def. So true gives 1, false gives 0 even where def is 1, and a number keeps its value.
  const Json* found = json::find(v, key);
  if (found && found->is_boolean()) return found->get<bool>() ? 1 : 0;
  return _int(v, key, def);
}

double _real(const Json& v, std::string_view key, double def = 0.0) { return json::num(v, key, def); }
std::string _str(const Json& v, std::string_view key, std::string_view def = "") { return json::str(v, key, def); }
bool _bool(const Json& v, std::string_view key, bool def = false) { return json::boolean(v, key, def); }

// The texts of an array; entries of another type are skipped.
std::vector<std::string> _strings(const Json& v, std::string_view key) {
  std::vector<std::string> out;
  for (const Json& item : json::arr(v, key)) {
    if (item.is_string()) out.push_back(item.get<std::string>());
  }
  return out;
}

// Returned by value, so the record owns its copy of the JSON and does not depend on the document
// it was read from.
Json _array(const Json& v, std::string_view key) { return json::arr(v, key); }
Json _object(const Json& v, std::string_view key) { return json::obj(v, key); }

// Unlike _strings, this skips no entry: every key is added, with its value turned to text by
// as_str.
Table<std::string> _text_table(const Json& v, std::string_view key) {
  Table<std::string> out;
  for (const auto& [k, value] : json::obj(v, key).items()) out.add(k, json::as_str(value));
  return out;
}

// Reads a whole text as a decimal int: "10" gives 10 and "-1" gives -1, while "", "+3", "10a" and
// a number too large for int give nullopt.
std::optional<int> _parse_int(std::string_view text) {
  int n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // from_chars stops without an error at the first character it can't use, so "10a" would pass as
  // 10 if the end position were not compared too.
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return n;
}

// The counterpart of _int for a value already in hand, such as an array entry or the value of a
// key being walked.
int _int_of(const Json& value) { return data_bounded(json::as_int(value, 0)); }

}  // namespace

// An unknown ability scores 10, the same as one left out of the data, and 10 is the score whose
// modifier is 0: floor((10 - 10) / 2).
int Abilities::score(std::string_view ability) const {
  for (size_t i = 0; i < IDS.size(); ++i) {
    if (IDS[i] == ability) return scores[i];
  }
  return 10;
}

Abilities Abilities::from_json(const Json& value) {
  Abilities out;
  // IDS and scores run in parallel: the score at index i belongs to the name at index i, and
  // score() relies on the same pairing.
  for (size_t i = 0; i < IDS.size(); ++i) out.scores[i] = _int(value, IDS[i], 10);
  return out;
}

// Stats left out are 0, so a record needs to name only what it changes, and an empty object
// changes nothing.
StatMods StatMods::from_json(const Json& value) {
  StatMods out;
  out.hp = _int(value, "hp");
  out.ac = _int(value, "ac");
  out.atk = _int(value, "atk");
  out.dmg = _int(value, "dmg");
  out.posture = _int(value, "posture");
  out.fate = _int(value, "fate");
  return out;
}

// Shared by hero skills, ultimates, five-star actives and the orders of heroes and leaders. The
// ops stay as JSON here; nothing in them is checked at this point.
SkillDef SkillDef::from_json(const Json& value) {
  SkillDef out;
  out.name = _str(value, "name");
  out.text = _str(value, "text");
  out.kind = _str(value, "kind");
  out.cost = _int(value, "cost");
  out.dearer = _int(value, "dearer");
  out.once = _bool(value, "once");
  out.free = _bool(value, "free");
  out.element = _str(value, "element");
  out.target = _str(value, "target", "none");
  out.ops = _array(value, "ops");
  // raw ends up an object whatever the input was, so code that looks up keys in it needs no type
  // test of its own.
  out.raw = value.is_object() ? value : Json::object();
  return out;
}

StarPassive StarPassive::from_json(const Json& value) {
  StarPassive out;
  out.name = _str(value, "name");
  out.text = _str(value, "text");
  out.mods = StatMods::from_json(json::obj(value, "mods"));
  out.keywords = _strings(value, "keywords");
  out.momentum = _int(value, "momentum");
  out.raw = value.is_object() ? value : Json::object();
  return out;
}

bool UnitDef::has_keyword(std::string_view word) const {
  return std::find(keywords.begin(), keywords.end(), word) != keywords.end();
}

// branch_default is used when the data names no branch; units on cards pass "troop". The optional
// posture stays unset when it is not written, so a written 0 can be told from no value.
UnitDef UnitDef::from_json(const Json& value, std::string_view branch_default) {
  UnitDef out;
  out.name = _str(value, "name");
  out.hp = _int(value, "hp");
  out.ac = _int(value, "ac");
  out.atk = _int(value, "atk");
  out.dmg = DiceSpec::from_json(json::arr(value, "dmg"));
  // Without an array here, missile keeps the default from its declaration and is not filled with
  // dice parsed from an empty list.
  if (json::find(value, "missile") && json::find(value, "missile")->is_array()) {
    out.missile = DiceSpec::from_json(json::arr(value, "missile"));
  }
  out.abilities = Abilities::from_json(json::obj(value, "abilities"));
  out.saves = _strings(value, "saves");
  out.keywords = _strings(value, "keywords");
  out.bonds = _strings(value, "bonds");
  out.branch = _str(value, "branch", branch_default);
  out.role = _str(value, "role");
  out.attack_element = _str(value, "attack_element", "metal");
  out.guard = _str(value, "guard");
  out.weak = _strings(value, "weak");
  out.posture = _opt_int(value, "posture");
  out.actions = _int(value, "actions", 1);
  out.momentum_start = _int(value, "momentum_start");
  out.duel_first_round_advantage = _bool(value, "duel_first_round_advantage");
  out.face = _str(value, "face");
  out.fate = _int(value, "fate");
  out.raw = value.is_object() ? value : Json::object();
  return out;
}

HeroDef HeroDef::from_json(std::string id, const Json& value) {
  HeroDef out;
  // Assigns just the UnitDef part of the hero, raw included. raw therefore holds the hero's whole
  // object, which is what lets hero_text find paths such as "skill.text". Do this before setting
  // hero fields, so that nothing from the unit part overwrites them.
  static_cast<UnitDef&>(out) = UnitDef::from_json(value);
  out.id = std::move(id);
  out.nick = _str(value, "nick");
  out.star = _str(value, "star");
  // The hero's optional parts are set only when the data holds an object for them; a missing one,
  // or one of another type, stays unset and does not become a record full of blanks.
  if (const Json* words = json::find(value, "words"); words && words->is_object()) {
    out.words = HeroWords{_str(*words, "text"), _int(*words, "chapter")};
  }
  out.cost = _int(value, "cost");
  out.cards = _strings(value, "cards");
  if (const Json* skill = json::find(value, "skill"); skill && skill->is_object())
    out.skill = SkillDef::from_json(*skill);
  if (const Json* ult = json::find(value, "ultimate"); ult && ult->is_object())
    out.ultimate = SkillDef::from_json(*ult);
  // The keys are star counts written as text: "4" holds a passive and "5" an active skill. A hero
  // with only "4" gets a passive and no active; other star keys stay reachable through raw alone.
  const Json& stars = json::obj(value, "stars");
  if (const Json* four = json::find(stars, "4"); four && four->is_object()) out.passive = StarPassive::from_json(*four);
  if (const Json* five = json::find(stars, "5"); five && five->is_object()) out.active = SkillDef::from_json(*five);
  if (std::optional<int> level = _opt_int(value, "level")) out.level = level;
  for (const Json& order : json::arr(value, "orders")) {
    if (order.is_object()) out.orders.push_back(SkillDef::from_json(order));
  }
  return out;
}

// Builds two units from one record: the fields outside "pair" are common to both, and each entry
// of "pair" overrides them for one side. With {"hp": 10, "ac": 12, "pair": [{"hp": 14}]} the left
// guard has hp 14 and ac 12, the right one hp 10 and ac 12.
GuardsDef GuardsDef::from_json(const Json& value) {
  GuardsDef out;
  Json base = value.is_object() ? value : Json::object();
  // Removed from the working copy so that the raw of each guard describes a single unit; the full
  // record, pair included, is kept in the raw of GuardsDef.
  base.erase("pair");
  const Json& pair = json::arr(value, "pair");
  // Always two passes, so a pair that is missing or short still gives both guards, and entries
  // past the second are not read.
  for (size_t i = 0; i < 2; ++i) {
    Json merged = base;
    if (i < pair.size() && pair[i].is_object()) {
      // The override is shallow: an "abilities" object in a pair entry replaces the common one
      // whole, and abilities it leaves out fall back to 10, not to the common scores.
      for (const auto& [k, v] : pair[i].items()) merged[k] = v;
    }
    (i == 0 ? out.left : out.right) = UnitDef::from_json(merged);
  }
  out.face = _str(value, "face");
  out.of = _str(value, "of", "亲兵");
  out.raw = value.is_object() ? value : Json::object();
  return out;
}

SevenDef SevenDef::from_json(const Json& value) {
  SevenDef out;
  out.name = _str(value, "name");
  out.dice = DiceSpec::from_json(json::arr(value, "dice"));
  out.posture = _int(value, "posture", 1);
  out.draw = _real(value, "draw", 1.0);
  out.target = _str(value, "target");
  out.raw = value.is_object() ? value : Json::object();
  return out;
}

LeaderDef LeaderDef::from_json(std::string id, const Json& value) {
  LeaderDef out;
  static_cast<UnitDef&>(out) = UnitDef::from_json(value);
  out.id = std::move(id);
  // The fallbacks need the order above: face falls back to the id, and short to the name that the
  // unit part has just read. The unit part left face as "" when it was not written, so it is set
  // again here.
  out.face = _str(value, "face", out.id);
  out.short_name = _str(value, "short", out.name);
  for (const Json& order : json::arr(value, "orders")) {
    if (order.is_object()) out.orders.push_back(SkillDef::from_json(order));
  }
  if (const Json* g = json::find(value, "guards"); g && g->is_object()) out.guards = GuardsDef::from_json(*g);
  if (const Json* s = json::find(value, "seven"); s && s->is_object()) out.seven = SevenDef::from_json(*s);
  out.beast = _bool(value, "beast");
  return out;
}

// A stat the item does not list counts as 0. Posture is not kept in this list, so read it from the
// posture field; asking for it here gives 0.
int EquipMods::stat(std::string_view name) const {
  for (const auto& [k, v] : stats) {
    if (k == name) return v;
  }
  return 0;
}

EquipMods EquipMods::from_json(const Json& value) {
  EquipMods out;
  if (!value.is_object()) return out;
  for (const auto& [k, v] : value.items()) {
    // Every numeric field except posture becomes a stat, with no fixed list of names, so a new
    // stat in the data needs no change here. Flags and word lists drop out because they are not
    // numbers: {"atk": 2, "posture": 3, "no_crit": true} leaves just atk 2 in stats.
    if (k == "posture" || !v.is_number()) continue;
    out.stats.emplace_back(k, _int_of(v));
  }
  out.keywords = _strings(value, "keywords");
  out.immune = _strings(value, "immune");
  out.no_crit = _bool(value, "no_crit");
  out.posture = _int(value, "posture");
  out.raw = value;
  return out;
}

// For the card's own hero, boost_mods replaces mods and is not added to it: with mods {"atk": 1}
// and boost_mods {"ac": 2}, that hero gets ac 2 and no atk. The empty test keeps a card without a
// hero from matching an empty wearer id. The result refers into the card, so it lives no longer
// than the card does.
const EquipMods& CardDef::mods_for(std::string_view wearer) const {
  if (boost_mods && !hero.empty() && wearer == hero) return *boost_mods;
  return mods;
}

CardDef CardDef::from_json(std::string id, const Json& value) {
  CardDef out;
  out.id = std::move(id);
  out.type = _str(value, "type");
  out.name = _str(value, "name");
  // Left unset when there is no text, which is how card_caption knows to use the name instead.
  if (const Json* s = json::find(value, "short"); s && s->is_string()) out.short_name = s->get<std::string>();
  out.text = _str(value, "text");
  out.cost = _int(value, "cost");
  out.target = _str(value, "target", "none");
  out.element = _str(value, "element");
  out.kind = _str(value, "kind");
  out.fx = _str(value, "fx");
  out.needs_action = _bool(value, "needs_action");
  out.ops = _array(value, "ops");
  out.hero = _str(value, "hero");
  // The default depends on the card type, so type has to be read before this line: equipment gets
  // "target", any other type "present".
  out.boost_when = _str(value, "boost_when", out.type == "equipment" ? "target" : "present");
  out.boost_ops = _array(value, "boost_ops");
  if (const Json* u = json::find(value, "unit"); u && u->is_object()) out.unit = UnitDef::from_json(*u, "troop");
  out.slot = _str(value, "slot");
  out.mods = EquipMods::from_json(json::obj(value, "mods"));
  // An empty object still counts as set, and mods_for then gives the card's hero no modifiers at
  // all. Leave the key out to let the hero use the plain mods.
  if (const Json* b = json::find(value, "boost_mods"); b && b->is_object()) out.boost_mods = EquipMods::from_json(*b);
  out.crit = DiceSpec::from_json(json::arr(value, "crit"));
  out.trigger = _str(value, "trigger");
  out.conceal = _int(value, "conceal", 12);
  out.relic = _object(value, "relic");
  out.unlock = _int(value, "unlock", 1);
  out.special = _bool(value, "special");
  out.raw = value.is_object() ? value : Json::object();
  return out;
}

RewardAmounts RewardAmounts::from_json(const Json& value) {
  // Filled by position, so this order must match the order in which the fields are declared;
  // swapping two of them would still compile.
  return RewardAmounts{_int(value, "renown"), _int(value, "silver"), _int(value, "xp")};
}

bool EncounterDef::is_live(std::string_view rule) const {
  return std::find(live.begin(), live.end(), rule) != live.end();
}

EncounterDef EncounterDef::from_json(std::string id, const Json& value) {
  EncounterDef out;
  out.id = std::move(id);
  out.name = _str(value, "name");
  out.chapter = _int(value, "chapter");
  out.leader = _str(value, "leader");
  out.heroes = _strings(value, "heroes");
  out.deck = _strings(value, "deck");
  out.level = _int(value, "level", 1);
  out.ai = _str(value, "ai", "greedy");
  // Two separate treasure fields exist: the one inside "reward" goes to reward_treasure, and the
  // one at the top level of the encounter to treasure.
  const Json& reward = json::obj(value, "reward");
  out.reward = RewardAmounts::from_json(reward);
  out.reward_treasure = _str(reward, "treasure");
  out.treasure = _str(value, "treasure");
  out.tutorial = _bool(value, "tutorial");
  out.drill = _bool(value, "drill");
  out.live = _strings(value, "live");
  out.party = _strings(value, "party");
  out.win_on_defeat = _str(value, "win_on_defeat");
  out.target_bonus_hp = _int(value, "target_bonus_hp");
  out.target_bonus_atk = _int(value, "target_bonus_atk");
  out.target_bonus_dmg = _int(value, "target_bonus_dmg");
  out.target_bonus_posture = _int(value, "target_bonus_posture");
  if (const Json* deck = json::find(value, "player_deck"); deck && deck->is_array()) {
    out.player_deck = _strings(value, "player_deck");
  }
  out.fixed_order = _bool(value, "fixed_order");
  out.start_wounded = _strings(value, "start_wounded");
  // Optional, unlike command below: a written 0 is a value of its own, while a missing key leaves
  // it unset.
  out.command_start = _opt_int(value, "command_start");
  out.command = _int(value, "command");
  out.kinds_lit = _strings(value, "kinds_lit");
  for (const Json& item : json::arr(value, "start_board")) {
    if (!item.is_object()) continue;
    StartPiece piece;
    piece.side = _int(item, "side", 1);
    piece.hero = _str(item, "hero");
    piece.card = _str(item, "card");
    piece.row = _str(item, "row");
    piece.col = _int(item, "col");
    // These three stay unset unless written, so a piece can leave its numbers to whoever sets up
    // the board, and a written 0 is not mistaken for "not given".
    piece.max_hp = _opt_int(item, "max_hp");
    piece.hp = _opt_int(item, "hp");
    piece.momentum = _opt_int(item, "momentum");
    piece.status = _object(item, "status");
    piece.raw = item;
    out.start_board.push_back(std::move(piece));
  }
  out.party_start_count = _int(value, "party_start.count");
  out.party_start_status = _object(json::obj(value, "party_start"), "status");
  out.opening = _int(value, "opening");
  out.opening_ambush = _int(value, "opening_ambush");
  out.player_first = _bool(value, "player_first");
  // An empty object counts as no position. Once one key is there the other gets its default:
  // {"col": 2} gives row "camp", column 2.
  if (const Json* at = json::find(value, "leader_at"); at && at->is_object() && !at->empty()) {
    out.leader_at = Square{_str(*at, "row", "camp"), _int(*at, "col", 1)};
  }
  out.unguarded = _bool(value, "unguarded");
  out.no_parley = _bool(value, "no_parley");
  out.no_retreat = _bool(value, "no_retreat");
  out.bound = _strings(value, "bound");
  out.joins = _strings(value, "joins");
  out.recruit = _str(value, "recruit");
  // Falls back to the encounter's id, which must already be in out at this point.
  out.background = _str(value, "background", out.id);
  out.raw = value.is_object() ? value : Json::object();
  return out;
}

// The index comes from the caller and is not read from the data. The intro falls back to the
// title, so the title is read first.
ChapterDef ChapterDef::from_json(int index, const Json& value) {
  ChapterDef out;
  out.index = index;
  out.title = _str(value, "title");
  out.stages = _strings(value, "stages");
  out.intro = _str(value, "intro", out.title);
  out.raw = value.is_object() ? value : Json::object();
  return out;
}

PlayerSetup PlayerSetup::from_json(const Json& value) {
  PlayerSetup out;
  out.leader = _str(value, "leader");
  out.roster = _strings(value, "roster");
  out.general = _strings(value, "general");
  out.raw = value.is_object() ? value : Json::object();
  return out;
}

RewardRules RewardRules::from_json(const Json& value) {
  RewardRules out;
  // A missing "fled" gives 0.5, while the duel and replay values below give 0 when they are
  // missing.
  out.fled = _real(value, "fled", 0.5);
  out.capture = RewardAmounts::from_json(json::obj(value, "capture"));
  out.no_wounded = RewardAmounts::from_json(json::obj(value, "no_wounded"));
  out.leader_unhurt = RewardAmounts::from_json(json::obj(value, "leader_unhurt"));
  out.loss = RewardAmounts::from_json(json::obj(value, "loss"));
  out.quick_loss = RewardAmounts::from_json(json::obj(value, "quick_loss"));
  out.quick_loss_rounds = _int(value, "quick_loss_rounds");
  out.duel_won = _real(value, "duel.won");
  out.duel_comeback = _real(value, "duel.comeback");
  if (const Json* proud = json::find(value, "duel.proud"); proud && proud->is_object()) {
    out.duel_proud = RewardAmounts::from_json(*proud);
  }
  out.replay_renown = _real(value, "replay.renown");
  out.replay_silver = _real(value, "replay.silver");
  out.replay_xp = _real(value, "replay.xp");
  out.raw = value.is_object() ? value : Json::object();
  return out;
}

HardRules HardRules::from_json(const Json& value) {
  HardRules out;
  // Set by the type alone: an empty object counts as present, with reward, opening and command at
  // 0. When the value is no object, the fields still get their defaults, so callers have to test
  // present.
  out.present = value.is_object();
  out.name = _str(value, "name", "恶战");
  out.reward = _real(value, "reward");
  out.opening = _int(value, "opening");
  out.command = _int(value, "command");
  out.plain = _str(value, "plain");
  out.text = _str(value, "text");
  out.log = _strings(value, "log");
  out.raw = value.is_object() ? value : Json::object();
  return out;
}

// Each stat is summed through clamped_sum because steps may be added up over many levels, and
// overflow in a plain int sum is undefined behaviour.
GrowthStep& GrowthStep::operator+=(const GrowthStep& other) {
  hp = clamped_sum(hp, other.hp);
  ac = clamped_sum(ac, other.ac);
  atk = clamped_sum(atk, other.atk);
  dmg = clamped_sum(dmg, other.dmg);
  return *this;
}

GrowthStep GrowthStep::from_json(const Json& value) {
  return GrowthStep{_int(value, "hp"), _int(value, "ac"), _int(value, "atk"), _int(value, "dmg")};
}

GrowthRules GrowthRules::from_json(const Json& value) {
  GrowthRules out;
  for (const Json& entry : json::arr(value, "xp_to_reach")) {
    // Entries that are not numbers are dropped and the later ones move up, so [0, "x", 300] gives
    // two thresholds, 0 and 300. These values do not pass through data_bounded, unlike the fields
    // read by _int.
    if (entry.is_number()) out.xp_to_reach.push_back(json::as_int(entry));
  }
  for (const auto& [role, steps] : json::obj(value, "by_role").items()) {
    // Creates the role's entry before its steps are checked, so a role whose value is not an
    // object is still known, with no levels.
    auto& levels = out.by_role[role];
    if (!steps.is_object()) continue;
    for (const auto& [level, step] : steps.items()) {
      // Level keys are text in JSON; one that is not a whole number, such as "note", is skipped.
      // emplace keeps the first entry when two keys mean the same level, as "2" and "02" do.
      if (std::optional<int> n = _parse_int(level)) levels.emplace(*n, GrowthStep::from_json(step));
    }
  }
  out.bench_share = _real(value, "bench_share", 1.0);
  out.home_share = _real(value, "home_share", 0.0);
  out.raw = value.is_object() ? value : Json::object();
  return out;
}

RecruitRules RecruitRules::from_json(const Json& value) {
  RecruitRules out;
  out.open = _bool(value, "open");
  out.pool = _strings(value, "pool");
  out.cost = _int(value, "cost");
  out.milestone_step = _int(value, "milestone_step", 1);
  out.role_lean = _real(value, "role_lean");
  out.weight_new = _real(value, "weight_new", 1.0);
  out.base_stars = _int(value, "base_stars", 3);
  out.max_stars = _int(value, "max_stars", 5);
  out.refund = _int(value, "refund");
  for (const auto& [star, rights] : json::obj(value, "name_rights").items()) {
    // The star key stays as text here, unlike the level keys of GrowthRules, so callers must
    // compare it with a text such as "4".
    out.name_rights.emplace_back(star, _int_of(rights));
  }
  out.currency = _str(value, "currency", "silver");
  out.raw = value.is_object() ? value : Json::object();
  return out;
}

WaresRules WaresRules::from_json(const Json& value) {
  WaresRules out;
  out.open = _bool(value, "open");
  // The key is the card id. A ware that lacks its price or uses gets 0 for it.
  for (const auto& [id, ware] : json::obj(value, "cards").items()) {
    out.cards.add(id, WareDef{_int(ware, "price"), _int(ware, "uses")});
  }
  out.max_uses = _int(value, "max_uses", 99);
  out.currency = _str(value, "currency", "silver");
  out.raw = value.is_object() ? value : Json::object();
  return out;
}

// A market without one of its two halves still gets a full record for it, with open false and the
// other defaults in place.
MarketRules MarketRules::from_json(const Json& value) {
  MarketRules out;
  out.recruit = RecruitRules::from_json(json::obj(value, "recruit"));
  out.wares = WaresRules::from_json(json::obj(value, "wares"));
  out.raw = value.is_object() ? value : Json::object();
  return out;
}

BoonDef BoonDef::from_json(std::string id, const Json& value) {
  BoonDef out;
  out.id = std::move(id);
  out.name = _str(value, "name");
  out.text = _str(value, "text");
  out.gives = StatMods::from_json(json::obj(value, "gives"));
  out.raw = value.is_object() ? value : Json::object();
  return out;
}

LootRules LootRules::from_json(const Json& value) {
  LootRules out;
  out.rare_base = _real(value, "rare_base");
  out.rare_per_fate = _real(value, "rare_per_fate");
  out.rare_cap = _real(value, "rare_cap");
  // The id is passed twice on purpose: once as the table key and once into the boon, so a boon
  // handed around on its own still knows its id.
  for (const auto& [id, boon] : json::obj(value, "rare").items()) out.rare.add(id, BoonDef::from_json(id, boon));
  out.common = _strings(value, "common");
  out.copies_cap = _int(value, "copies_cap");
  out.choices = _int(value, "choices", 3);
  // Passes the member's own initial text back as the default, so that text is written in one
  // place, at its declaration.
  out.treasure_tip = _str(value, "treasure_tip", out.treasure_tip);
  out.raw = value.is_object() ? value : Json::object();
  return out;
}

TipRecord TipRecord::from_json(const Json& value) {
  TipRecord out;
  out.id = _str(value, "id");
  out.when = _str(value, "when");
  out.done = _str(value, "done");
  out.text = _str(value, "text");
  out.text_mobile = _str(value, "text_mobile");
  // These three are copied as they are, whatever their JSON type, so the code that reads a tip has
  // to check their shape. A missing one keeps the member's initial value.
  if (const Json* v = json::find(value, "then")) out.then = *v;
  if (const Json* v = json::find(value, "focus")) out.focus = *v;
  if (const Json* v = json::find(value, "any")) out.any = *v;
  out.raw = value.is_object() ? value : Json::object();
  return out;
}

TutorialDef TutorialDef::from_json(const Json& value) {
  TutorialDef out;
  out.coach_id = _str(value, "coach.id");
  out.coach_name = _str(value, "coach.name");
  for (const Json& tip : json::arr(value, "tips")) {
    if (tip.is_object()) out.tips.push_back(TipRecord::from_json(tip));
  }
  // Parsed like the tips above but kept as a list of its own; the two are not merged here.
  for (const Json& tip : json::arr(value, "mobile_tips")) {
    if (tip.is_object()) out.mobile_tips.push_back(TipRecord::from_json(tip));
  }
  out.raw = value.is_object() ? value : Json::object();
  return out;
}

DemoRules DemoRules::from_json(const Json& value) {
  DemoRules out;
  out.chapters = _int(value, "chapters");
  out.pool = _strings(value, "pool");
  out.end_title = _str(value, "end.title");
  out.end_body = _str(value, "end.body");
  out.raw = value.is_object() ? value : Json::object();
  return out;
}

ReleaseInfo ReleaseInfo::from_json(const Json& value) {
  ReleaseInfo out;
  out.version = _str(value, "version");
  out.raw = value.is_object() ? value : Json::object();
  return out;
}

MarkDef MarkDef::from_json(std::string id, const Json& value) {
  MarkDef out;
  out.id = std::move(id);
  out.with = _str(value, "with");
  out.kind = _str(value, "kind");
  out.name = _str(value, "name");
  out.combo = _str(value, "combo");
  out.gain = _str(value, "gain");
  out.status = _str(value, "status");
  out.turns = _int(value, "turns", 1);
  // Overwrites the member's initial value only when the data gives a number, so a missing damage
  // is not turned into 0. The posture below is optional for the same reason.
  if (const Json* d = json::find(value, "damage"); d && d->is_number()) out.damage = json::as_num(*d);
  out.posture = _opt_int(value, "posture");
  out.raw = value.is_object() ? value : Json::object();
  return out;
}

ElementTable ElementTable::from_json(const Json& value) {
  ElementTable out;
  out.order = _strings(value, "order");
  out.names = _text_table(value, "names");
  out.colors = _text_table(value, "colors");
  out.counters = _text_table(value, "counters");
  // Reads one row of "multipliers". A missing row or cell becomes 1.0, which changes nothing in a
  // product: with {"advantage": {"damage": 1.5}}, advantage is 1.5 for damage and 1.0 for posture,
  // and the other two rows are 1.0 throughout.
  auto multiplier = [&](std::string_view row) {
    const Json& m = json::obj(json::obj(value, "multipliers"), row);
    return Multiplier{_real(m, "damage", 1.0), _real(m, "posture", 1.0)};
  };
  out.advantage = multiplier("advantage");
  out.neutral = multiplier("neutral");
  out.disadvantage = multiplier("disadvantage");
  out.break_damage_taken = _real(value, "break.damage_taken", 1.0);
  for (const auto& [id, mark] : json::obj(value, "marks").items()) out.marks.add(id, MarkDef::from_json(id, mark));
  // Read apart from the marks table and not checked against it, so an id may stand in one and not
  // in the other.
  out.mark_order = _strings(value, "mark_order");
  out.mark_turns = _int(value, "mark_turns");
  out.momentum_full = _int(value, "momentum.full");
  out.momentum_hit = _int(value, "momentum.hit");
  out.momentum_hurt = _int(value, "momentum.hurt");
  out.momentum_break = _int(value, "momentum.break");
  out.posture_hero = _int(value, "posture.hero");
  out.posture_troop = _int(value, "posture.troop");
  out.posture_card = _int(value, "posture.card");
  // These sit one level deeper than the posture values above, under "posture.hit".
  out.posture_crit = _int(value, "posture.hit.crit");
  out.posture_hit = _int(value, "posture.hit.hit");
  out.posture_graze = _int(value, "posture.hit.graze");
  out.unite = _object(value, "unite");
  out.raw = value.is_object() ? value : Json::object();
  return out;
}

AilmentDef AilmentDef::from_json(std::string id, const Json& value) {
  AilmentDef out;
  out.id = std::move(id);
  out.name = _str(value, "name");
  out.element = _str(value, "element");
  out.turns = _int(value, "turns");
  out.tick = _str(value, "tick");
  out.rate = _real(value, "rate");
  out.stacks = _int(value, "stacks");
  out.defence_cut = _real(value, "defence_cut");
  out.posture_taken = _real(value, "posture_taken");
  out.raw = value.is_object() ? value : Json::object();
  return out;
}

// The order list and the ailments table are read independently. Dotted keys flatten the small
// "power" and "ward" groups into plain members, each 0 or "" when its group is missing.
StatusTable StatusTable::from_json(const Json& value) {
  StatusTable out;
  out.order = _strings(value, "order");
  for (const auto& [id, ail] : json::obj(value, "ailments").items())
    out.ailments.add(id, AilmentDef::from_json(id, ail));
  out.max_turns = _int(value, "max_turns");
  out.power_base = _real(value, "power.base");
  out.power_defence_ref = _real(value, "power.defence_ref");
  out.ward_turns = _int(value, "ward.turns");
  out.ward_posture = _int(value, "ward.posture");
  out.ward_who = _str(value, "ward.who");
  out.raw = value.is_object() ? value : Json::object();
  return out;
}

// The modifiers stay as JSON and are looked up by name on each call, so any stat name works; one
// that is not there, or is not a number, gives 0.
int PostRecord::mod(std::string_view stat) const { return _int(mods, stat); }

PostRecord PostRecord::from_json(const Json& value) {
  PostRecord out;
  out.name = _str(value, "name");
  out.short_name = _str(value, "short");
  // The data may write one branch as a plain text or several as an array; both end as a list, so
  // "a" and ["a"] give the same record. A missing branch gives an empty list.
  if (const Json* b = json::find(value, "branch"); b && b->is_string()) {
    out.branch = {b->get<std::string>()};
  } else {
    out.branch = _strings(value, "branch");
  }
  out.mods = _object(value, "mods");
  out.raw = value.is_object() ? value : Json::object();
  return out;
}

// An unknown kind has range 0, the same answer as a known kind whose range is 0.
int RangeTable::of(std::string_view kind) const {
  if (kind == "melee") return melee;
  if (kind == "reach") return reach;
  if (kind == "ranged") return ranged;
  return 0;
}

RangeTable RangeTable::from_json(const Json& value) {
  // Filled by position in the order melee, reach, ranged. An empty table still gives melee a range
  // of 1 and the other two 0.
  return RangeTable{_int(value, "melee", 1), _int(value, "reach"), _int(value, "ranged")};
}

const PostRecord& FormationRules::post(std::string_view row, int col) const {
  // Static because the function returns a reference: the blank post has to outlive the call. An
  // unknown row or a column outside 0 to 2 gets this one.
  static const PostRecord empty{};
  const auto* cols = posts.find(row);
  if (!cols || col < 0 || col > 2) return empty;
  return (*cols)[size_t(col)];
}

// The named rules come from the parsed fields and not from raw, since those carry the defaults and
// accept booleans. With no "whole_row" in the data the field gives 1 where raw would give 0, and
// "rout": true gives 1 where _int on raw would give 0. A new rule that needs either of these has
// to be added to this list.
int FormationRules::camp_rule(std::string_view name) const {
  if (name == "grace_rounds") return camp_rules.grace_rounds;
  if (name == "guard_hp_per_level") return camp_rules.guard_hp_per_level;
  if (name == "whole_row") return camp_rules.whole_row;
  if (name == "through_gap") return camp_rules.through_gap;
  if (name == "rout") return camp_rules.rout;
  if (name == "guards_morale") return camp_rules.guards_morale;
  return _int(json::obj(raw, "camp_rules"), name);
}

FormationRules FormationRules::from_json(const Json& value) {
  FormationRules out;
  for (const auto& [row, cols] : json::obj(value, "posts").items()) {
    std::array<PostRecord, 3> record{};
    // columns may be written as an array of three or as an object keyed "0", "1", "2"
    for (size_t c = 0; c < 3; ++c) {
      // Array entries are found by position and object entries by the key "0", "1" or "2". Columns
      // not given, or not objects, stay blank posts: an array of two fills columns 0 and 1 and
      // leaves 2 blank.
      const Json* p = cols.is_array() ? (c < cols.size() ? &cols[c] : nullptr) : json::find(cols, std::to_string(c));
      if (p && p->is_object()) record[c] = PostRecord::from_json(*p);
    }
    out.posts.add(row, record);
  }
  out.branches = _text_table(value, "branches");
  out.back_only = _strings(value, "back_only");
  out.home = _text_table(value, "home");
  out.ranges = RangeTable::from_json(json::obj(value, "ranges"));
  const Json& column = json::obj(value, "column_rules");
  out.column_rules.enabled = _bool(column, "enabled");
  // A table of its own, with no fallback to the ranges read above: when it is missing, melee is 1
  // and reach and ranged are 0.
  out.column_rules.ranges = RangeTable::from_json(json::obj(column, "ranges"));
  out.column_rules.melee_camp = _bool(column, "melee_camp");
  out.column_rules.middle_ward = _bool(column, "middle_ward");
  out.column_rules.mount_moves = _int(column, "mount_moves");
  const Json& camp = json::obj(value, "camp_rules");
  out.camp_rules.grace_rounds = _int(camp, "grace_rounds");
  out.camp_rules.guard_hp_per_level = _int(camp, "guard_hp_per_level");
  // whole_row and through_gap are on unless the data turns them off with 0 or false; rout is off
  // unless the data turns it on.
  out.camp_rules.whole_row = _flag(camp, "whole_row", 1);
  out.camp_rules.through_gap = _flag(camp, "through_gap", 1);
  out.camp_rules.rout = _flag(camp, "rout");
  out.camp_rules.guards_morale = _int(camp, "guards_morale");
  out.camp_rules.middle_worth_tank = _int(camp, "middle_worth.tank", 1);
  out.camp_rules.middle_worth_guard = _int(camp, "middle_worth.guard", 1);
  out.camp_rules.middle_worth_other = _int(camp, "middle_worth.other", 1);
  if (const Json* ward = json::find(camp, "ward"); ward && ward->is_array()) {
    // The member may start with default entries, and push_back would add to them. A written list
    // therefore replaces the default whole, an empty list leaves no entries, and a missing one
    // keeps the default.
    out.camp_rules.ward.clear();
    for (const Json& w : *ward) out.camp_rules.ward.push_back(_int_of(w));
  }
  const Json& counter = json::obj(value, "counter");
  out.counter.base = _real(counter, "base");
  out.counter.step = _real(counter, "step");
  out.counter.max = _real(counter, "max");
  out.counter.level_steps = _int(counter, "level_steps");
  out.counter.tank_step = _int(counter, "tank_step");
  out.counter.blunt_min = _real(counter, "blunt_min");
  out.counter.blunt_step = _real(counter, "blunt_step");
  out.counter.branch_roll = _bool(counter, "branch_roll");
  out.fate_call_uses = _int(value, "fate_call.uses");
  out.fate_call_star = _flag(value, "fate_call.star");
  out.last_stand_on = _flag(value, "last_stand.on");
  // The object itself is the switch: an empty "mend" still sets has_mend, with hp 0.5 and atk 0.
  // Without it the mend members keep their initial values.
  if (const Json* mend = json::find(value, "mend"); mend && mend->is_object()) {
    out.has_mend = true;
    out.mend_hp = _real(*mend, "hp", 0.5);
    out.mend_atk = _int(*mend, "atk");
  }
  out.triangle = _text_table(value, "triangle");
  out.wrath_atk = _int(value, "wrath.atk");
  out.wrath_dmg = _int(value, "wrath.dmg");
  // Needed beyond plain record keeping: camp_rule looks up the rules it has no field for in this
  // copy.
  out.raw = value.is_object() ? value : Json::object();
  return out;
}
