// The records of one battle: BattleState and its parts as plain typed structs with JSON
// conversion. Units live in one table by uid and board squares hold uids (0 for an empty
// square), so a fallen unit never dangles and copying a state is a cheap value copy. Data
// records a unit carries (skills, orders, ultimates) are shared read-only and compared by
// value. `to_json` / `from_json` round-trip every field; `from_json` never throws and reads
// a missing or mistyped key as its initial value.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/content/records.h"
#include "core/dice.h"
#include "platform/base/json.h"

// A skill, order or ultimate as a unit carries it: the data record, shared and never changed
// (a unit that needs a changed record gets a new one). Equal when the written records are.
class SkillRecord {
 public:
  SkillRecord() = default;
  explicit SkillRecord(SkillDef def) : def_(std::make_shared<const SkillDef>(std::move(def))) {}

  const SkillDef& def() const;
  const Json& json() const { return def().raw; }
  const std::string& name() const { return def().name; }
  const std::string& target() const { return def().target; }
  int cost() const { return def().cost; }

  friend bool operator==(const SkillRecord& a, const SkillRecord& b) {
    return a.def_ == b.def_ || a.json() == b.json();
  }

 private:
  std::shared_ptr<const SkillDef> def_;
};

// A card in a deck, hand, discard, ambush row, equipment slot or under a troop.
struct CardInstance {
  int uid = 0;
  std::string id;
  bool limited = false;
  bool operator==(const CardInstance&) const = default;
};

// The six ability scores of a unit, "str", "dex", "con", "int", "wis", "cha".
struct AbilityScores {
  std::array<int, 6> scores = {10, 10, 10, 10, 10, 10};

  AbilityScores() = default;
  explicit AbilityScores(const Abilities& written) : scores(written.scores) {}
  // 10 for a name that is not an ability.
  int get(std::string_view name) const;
  bool operator==(const AbilityScores&) const = default;
};

struct Buff {
  std::string stat;
  int amount = 0;
  int expire_side = 0;
  bool held = false;
  std::string name;
  bool operator==(const Buff&) const = default;
};

struct GuardLink {
  int uid = 0;
  int side = 0;
  bool operator==(const GuardLink&) const = default;
};

// A piece on a board (hero, troop, leader or guard), or a substitute duelist off the board.
struct UnitRecord {
  int uid = 0;
  std::string kind;  // "hero", "troop", "leader", "guard"
  std::string id;
  std::string name;
  int side = 0;
  std::string row;  // "front", "back", "camp"; "reserve" for a substitute duelist
  int col = 0;
  int hp = 0;
  int max_hp = 0;
  int ac = 0;
  int atk = 0;
  DiceSpec dmg;
  AbilityScores abilities;
  std::vector<std::string> saves;
  std::vector<std::string> keywords;
  std::string branch = "troop";
  std::string role;
  std::vector<std::string> bonds;
  std::map<std::string, int> status;  // name -> turns left (-1: lasting)
  std::vector<Buff> buffs;
  std::vector<std::pair<std::string, CardInstance>> equip;  // slot -> card, in order first filled
  bool acted = false;
  bool fresh = true;
  bool rescued = false;
  int fate = 0;
  std::string element = "metal";
  std::string guard;
  std::vector<std::string> weak;
  int posture = 0;
  int max_posture = 0;
  int broken = 0;
  int steady = 0;
  int poison = 0;
  int momentum = 0;
  std::map<std::string, int> dose;

  std::optional<SkillRecord> ultimate;
  std::optional<SkillRecord> skill;
  std::optional<std::vector<SkillRecord>> orders;
  std::optional<DiceSpec> missile;
  std::optional<std::string> face;
  int actions = 1;  // actions a turn; `extra` is what is left beyond the first
  int extra = 0;
  bool duel_edge = false;
  std::optional<int> level;
  std::optional<int> heal_base;
  std::optional<CardInstance> card;
  std::optional<GuardLink> guarded_by;
  bool movement_locked = false;
  std::optional<int> moves_this_turn;
  bool did = false;
  bool out = false;
  bool stand_in = false;

  bool has_status(std::string_view which) const { return status.find(std::string(which)) != status.end(); }
  bool has_keyword(std::string_view word) const;
  // The card worn in `slot`, or null.
  const CardInstance* worn(std::string_view slot) const;
  bool operator==(const UnitRecord&) const = default;
};

// A side's active treasure; `id` empty when it has none.
struct RelicState {
  std::string id;
  bool used = false;
  int turn = 0;
  int kills = 0;
  bool empty() const { return id.empty(); }
  bool operator==(const RelicState&) const = default;
};

// Board rows in board order, by index: front 0, back 1, camp 2.
inline constexpr std::array<std::string_view, 3> BOARD_ROWS = {"front", "back", "camp"};
// The row's index in board order, or -1 for a name that is not a row.
int row_index(std::string_view row);

struct SideRecord {
  struct Leader {
    std::string id;
    std::string name;
    AbilityScores abilities;
    int fate = 0;
    std::string face;
    bool operator==(const Leader&) const = default;
  };

  Leader leader;
  int command = 0;
  int command_max = 1;
  std::vector<CardInstance> deck;  // the top is the end
  std::vector<CardInstance> hand;
  std::vector<CardInstance> discard;
  std::vector<std::string> party;
  std::vector<std::string> reserve;
  std::vector<std::string> wounded;
  std::vector<std::string> captured;
  std::vector<CardInstance> ambush;
  RelicState relic;
  int discount = 0;
  int retreat = 0;
  int morale = 0;
  bool duel_barred = false;
  std::map<std::string, int> hurt;
  int fate_calls = 0;
  bool fated = false;
  bool stalled = false;
  std::map<std::string, bool> kinds;
  bool seven_used = false;
  std::vector<std::string> mended;
  bool mend_used = false;
  std::vector<std::string> fell;
  int wrath = 0;
  std::vector<std::string> orders_used;
  std::map<std::string, int> orders_given;
  std::string all_out;
  std::vector<std::string> stood;
  // Squares by row index then column; each holds a unit uid, 0 when empty.
  std::array<std::array<int, 3>, 3> board{};
  std::optional<std::string> carried_treasure;
  bool guards_lost = false;

  int at(std::string_view row, int col) const;
  bool operator==(const SideRecord&) const = default;
};

// The open parley before the fight.
struct ParleyState {
  std::string step = "call";  // "call" or "answer"
  int side = 0;
  std::map<int, UnitRecord> stand_ins;  // side -> its substitute duelist
  std::optional<int> caller;
  bool operator==(const ParleyState&) const = default;
};

// Per-side counters of the battle review; a counter is [player, enemy].
struct Tally {
  std::array<std::array<int64_t, 2>, 2> rolls{};  // per side: [sum, count]
  std::map<std::string, std::array<int64_t, 2>> counters;
  std::array<std::vector<std::string>, 2> unblooded;
  bool operator==(const Tally&) const = default;
};

// The parts of the campaign's BattlePack that the engine uses.
struct PackUse {
  std::vector<std::string> cards;
  Json boons = Json::object();  // hero id -> boon record
  std::vector<std::string> limited;
  std::map<std::string, int> stars;
  bool operator==(const PackUse&) const = default;
};

struct DuelEntry {
  int side = 0;
  std::string result;  // "won", "lost", "draw" for the challenger
  std::string foe;
  bool operator==(const DuelEntry&) const = default;
};

struct BattleState {
  int64_t seed = 0;
  std::string encounter;
  int turn = 0;
  int active = 0;
  std::string phase;  // "" until started, then "mulligan", "parley", "main", "over"
  int winner = -1;
  std::string reason;
  bool hard = false;
  int uid = 0;
  std::string win_on_defeat;
  std::array<SideRecord, 2> sides;
  std::map<int, UnitRecord> units;  // every unit on either board, by uid
  std::map<std::string, int> levels;
  std::vector<std::string> fielded;
  std::vector<DuelEntry> duels;
  PackUse pack;
  bool replay = false;
  std::vector<std::string> limited_played;
  Tally tally;
  int first = 0;
  uint64_t rng = 0;
  std::optional<ParleyState> parley;

  bool started() const { return !phase.empty(); }
  bool operator==(const BattleState&) const = default;
};

// What `start` was given and every accepted command with [turn, active side, phase] at the
// moment it was given. Commands are JSON because they cross into files.
struct BattleRecord {
  std::string encounter;
  std::vector<std::string> party;
  int64_t seed = 0;
  Json levels = Json::object();
  Json pack = Json::object();
  std::vector<Json> commands;
  std::vector<Json> at;
  bool empty() const { return encounter.empty(); }
};

Json to_json(const CardInstance& card);
Json to_json(const UnitRecord& unit);
Json to_json(const SideRecord& side);
Json to_json(const ParleyState& parley);
Json to_json(const BattleState& state);
Json to_json(const BattleRecord& record);

CardInstance card_from_json(const Json& value);
UnitRecord unit_from_json(const Json& value);
SideRecord side_from_json(const Json& value);
ParleyState parley_from_json(const Json& value);
BattleState state_from_json(const Json& value);
BattleRecord record_from_json(const Json& value);
