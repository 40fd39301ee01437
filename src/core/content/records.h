// The typed records of the game's data files, as the rules read them. Each record is parsed
// once from its JSON with the defaults the data shapes give, and keeps its JSON object as
// `raw` for dotted field paths, effect operations and keys no rule types. Parsing never
// throws: a missing key or a value of the wrong type takes the field's default.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/dice.h"
#include "platform/base/json.h"

// A sum kept within int, for numbers that come from outside data.
// The element a blow strikes with: "metal" where the record names none.
inline std::string blow_element(std::string_view element) {
  return element.empty() ? std::string("metal") : std::string(element);
}

inline int clamped_sum(int64_t a, int64_t b, int64_t c = 0) {
  int64_t total = a + b + c;  // each fits in int, so the sum fits in int64
  if (total > INT32_MAX) return INT32_MAX;
  if (total < INT32_MIN) return INT32_MIN;
  return int(total);
}

// Hashing that lets string_view keys find std::string ones without a copy.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// Records keyed by id in file order, with constant-time lookup. Unknown ids answer nullptr
// (`find`) or a shared empty record (`get`).
template <class T>
class Table {
 public:
  void add(std::string id, T record) {
    if (index_.count(id)) return;  // a repeated key keeps its first place
    index_.emplace(id, records_.size());
    ids_.push_back(std::move(id));
    records_.push_back(std::move(record));
  }
  const T* find(std::string_view id) const {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : &records_[it->second];
  }
  const T& get(std::string_view id) const {
    static const T empty{};
    const T* found = find(id);
    return found ? *found : empty;
  }
  bool contains(std::string_view id) const { return find(id) != nullptr; }
  // The record's position in file order.
  std::optional<size_t> index_of(std::string_view id) const {
    auto it = index_.find(id);
    if (it == index_.end()) return std::nullopt;
    return it->second;
  }
  const std::vector<std::string>& ids() const { return ids_; }
  size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }
  const T& operator[](size_t i) const { return records_[i]; }
  auto begin() const { return records_.begin(); }
  auto end() const { return records_.end(); }

 private:
  std::vector<std::string> ids_;
  std::vector<T> records_;
  std::unordered_map<std::string, size_t, TextHash, std::equal_to<>> index_;
};

// The six ability scores, 10 when not written.
struct Abilities {
  static constexpr std::array<std::string_view, 6> IDS = {"str", "dex", "con", "int", "wis", "cha"};
  std::array<int, 6> scores = {10, 10, 10, 10, 10, 10};
  // 10 for an unknown ability id.
  int score(std::string_view ability) const;
  static Abilities from_json(const Json& value);
};

// Integer stat changes of a star passive, a boon or a growth step; 0 when absent.
struct StatMods {
  int hp = 0;
  int ac = 0;
  int atk = 0;
  int dmg = 0;
  int posture = 0;
  int fate = 0;
  bool operator==(const StatMods&) const = default;
  static StatMods from_json(const Json& value);
};

// A hero's skill or ultimate, a leader's order, a five-star unlock.
struct SkillDef {
  std::string name;
  std::string text;
  std::string kind;
  int cost = 0;
  int dearer = 0;
  bool once = false;
  bool free = false;
  std::string element;  // "" when none
  std::string target = "none";
  Json ops = Json::array();  // effect operations as written
  Json raw = Json::object();
  static SkillDef from_json(const Json& value);
};

// The four-star unlock.
struct StarPassive {
  std::string name;
  std::string text;
  StatMods mods;
  std::vector<std::string> keywords;
  int momentum = 0;
  Json raw = Json::object();
  static StarPassive from_json(const Json& value);
};

// The fields every piece on the board is built from: heroes, leaders, guards, troops.
struct UnitDef {
  std::string name;
  int hp = 0;
  int ac = 0;
  int atk = 0;
  DiceSpec dmg;
  std::optional<DiceSpec> missile;
  Abilities abilities;
  std::vector<std::string> saves;
  std::vector<std::string> keywords;
  std::vector<std::string> bonds;
  std::string branch;
  std::string role;
  std::string attack_element = "metal";
  std::string guard;  // "" when none
  std::vector<std::string> weak;
  std::optional<int> posture;  // default from the element table, by unit kind
  int actions = 1;
  int momentum_start = 0;
  bool duel_first_round_advantage = false;
  std::string face;  // "" when none (a leader's defaults to its id)
  int fate = 0;
  Json raw = Json::object();

  bool has_keyword(std::string_view word) const;
  // Reads the unit fields of `value`; `branch_default` for a record without "branch".
  static UnitDef from_json(const Json& value, std::string_view branch_default = "");
};

struct HeroWords {
  std::string text;
  int chapter = 0;
};

struct HeroDef : UnitDef {
  std::string id;
  std::string nick;
  std::string star;  // the star the hero answers to, "" when none
  std::optional<HeroWords> words;
  int cost = 0;
  std::vector<std::string> cards;
  std::optional<SkillDef> skill;
  std::optional<SkillDef> ultimate;
  std::optional<StarPassive> passive;  // "stars" "4"
  std::optional<SkillDef> active;      // "stars" "5"
  // Set on grown and raised copies only: the level grown to, and the numbered orders
  // (order 0 the skill, order 1 the five-star skill).
  std::optional<int> level;
  std::vector<SkillDef> orders;

  static HeroDef from_json(std::string id, const Json& value);
};

// The camp guards of a leader: the left guard stands in column 0, the right in column 2.
struct GuardsDef {
  UnitDef left;
  UnitDef right;
  std::string face;
  std::string of = "亲兵";
  Json raw = Json::object();
  // 0 the left guard, anything else the right.
  const UnitDef& unit(int which) const { return which == 0 ? left : right; }
  static GuardsDef from_json(const Json& value);
};

struct SevenDef {
  std::string name;
  DiceSpec dice;
  int posture = 1;
  double draw = 1.0;
  std::string target;
  Json raw = Json::object();
  static SevenDef from_json(const Json& value);
};

struct LeaderDef : UnitDef {
  std::string id;
  std::string short_name;  // the piece's name: "short", else "name"
  std::vector<SkillDef> orders;
  std::optional<GuardsDef> guards;
  std::optional<SevenDef> seven;
  bool beast = false;

  static LeaderDef from_json(std::string id, const Json& value);
};

// Changes while a card is worn.
struct EquipMods {
  std::vector<std::pair<std::string, int>> stats;  // integer stat changes in file order
  std::vector<std::string> keywords;
  std::vector<std::string> immune;
  bool no_crit = false;
  int posture = 0;
  Json raw = Json::object();
  // 0 when the stat is not changed.
  int stat(std::string_view name) const;
  static EquipMods from_json(const Json& value);
};

struct CardDef {
  std::string id;
  std::string type;
  std::string name;
  std::optional<std::string> short_name;
  std::string text;
  int cost = 0;
  std::string target = "none";
  std::string element;
  std::string kind;
  std::string fx;
  bool needs_action = false;
  Json ops = Json::array();
  std::string hero;
  std::string boost_when;  // "target" for equipment, else "present", unless written
  Json boost_ops = Json::array();
  std::optional<UnitDef> unit;  // troops; branch defaults to "troop"
  std::string slot;
  EquipMods mods;
  std::optional<EquipMods> boost_mods;
  DiceSpec crit;
  std::string trigger;
  int conceal = 12;
  Json relic = Json::object();  // a treasure's hooks as written
  int unlock = 1;
  bool special = false;
  Json raw = Json::object();

  // The mods worn by `wearer`: "boost_mods" on the card's own hero, else "mods".
  const EquipMods& mods_for(std::string_view wearer) const;
  static CardDef from_json(std::string id, const Json& value);
};

struct RewardAmounts {
  int renown = 0;
  int silver = 0;
  int xp = 0;
  static RewardAmounts from_json(const Json& value);
};

struct StartPiece {
  int side = 1;
  std::string hero;
  std::string card;
  std::string row;
  int col = 0;
  std::optional<int> max_hp;
  std::optional<int> hp;
  std::optional<int> momentum;
  Json status = Json::object();  // status name to turns
  Json raw = Json::object();
};

struct EncounterDef {
  std::string id;
  std::string name;
  int chapter = 0;
  std::string leader;
  std::vector<std::string> heroes;
  std::vector<std::string> deck;
  int level = 1;
  std::string ai = "greedy";
  RewardAmounts reward;
  std::string reward_treasure;  // "reward" "treasure": won at the first clear
  std::string treasure;         // carried by the enemy
  bool tutorial = false;
  bool drill = false;
  std::vector<std::string> live;
  std::vector<std::string> party;
  std::string win_on_defeat;
  int target_bonus_hp = 0;
  int target_bonus_atk = 0;
  int target_bonus_dmg = 0;
  int target_bonus_posture = 0;
  std::optional<std::vector<std::string>> player_deck;
  bool fixed_order = false;
  std::vector<std::string> start_wounded;
  std::optional<int> command_start;
  int command = 0;
  std::vector<std::string> kinds_lit;
  std::vector<StartPiece> start_board;
  int party_start_count = 0;
  Json party_start_status = Json::object();
  int opening = 0;
  int opening_ambush = 0;
  bool player_first = false;
  struct Square {
    std::string row;
    int col = 1;
  };
  std::optional<Square> leader_at;  // none: in camp
  bool unguarded = false;
  bool no_parley = false;
  bool no_retreat = false;
  std::vector<std::string> bound;
  std::vector<std::string> joins;
  std::string recruit;
  std::string background;  // defaults to the encounter id
  Json raw = Json::object();

  bool is_live(std::string_view rule) const;
  static EncounterDef from_json(std::string id, const Json& value);
};

struct ChapterDef {
  int index = 0;  // the chapter's place on the full road, from 0
  std::string title;
  std::vector<std::string> stages;
  std::string intro;  // defaults to the title
  Json raw = Json::object();
  static ChapterDef from_json(int index, const Json& value);
};

struct PlayerSetup {
  std::string leader;
  std::vector<std::string> roster;
  std::vector<std::string> general;
  Json raw = Json::object();
  static PlayerSetup from_json(const Json& value);
};

struct RewardRules {
  double fled = 0.5;
  RewardAmounts capture;
  RewardAmounts no_wounded;
  RewardAmounts leader_unhurt;
  RewardAmounts loss;
  RewardAmounts quick_loss;
  int quick_loss_rounds = 0;
  double duel_won = 0.0;
  double duel_comeback = 0.0;
  std::optional<RewardAmounts> duel_proud;
  double replay_renown = 0.0;
  double replay_silver = 0.0;
  double replay_xp = 0.0;
  Json raw = Json::object();
  static RewardRules from_json(const Json& value);
};

struct HardRules {
  bool present = false;  // the encounters file has a "hard" entry
  std::string name = "恶战";
  double reward = 0.0;
  int opening = 0;
  int command = 0;
  std::string plain;
  std::string text;
  std::vector<std::string> log;
  Json raw = Json::object();
  static HardRules from_json(const Json& value);
};

// What reaching one level adds.
struct GrowthStep {
  int hp = 0;
  int ac = 0;
  int atk = 0;
  int dmg = 0;
  bool operator==(const GrowthStep&) const = default;
  GrowthStep& operator+=(const GrowthStep& other);
  static GrowthStep from_json(const Json& value);
};

struct GrowthRules {
  std::vector<int64_t> xp_to_reach;
  // role to level to step; levels below 2 are never read
  std::unordered_map<std::string, std::unordered_map<int, GrowthStep>> by_role;
  double bench_share = 1.0;
  double home_share = 0.0;
  Json raw = Json::object();
  static GrowthRules from_json(const Json& value);
};

struct RecruitRules {
  bool open = false;
  std::vector<std::string> pool;
  int cost = 0;
  int milestone_step = 1;
  double role_lean = 0.0;
  double weight_new = 1.0;
  int base_stars = 3;
  int max_stars = 5;
  int refund = 0;
  std::vector<std::pair<std::string, int>> name_rights;  // star as text to rights
  std::string currency = "silver";
  Json raw = Json::object();
  static RecruitRules from_json(const Json& value);
};

struct WareDef {
  int price = 0;
  int uses = 0;
};

struct WaresRules {
  bool open = false;
  Table<WareDef> cards;
  int max_uses = 99;
  std::string currency = "silver";
  Json raw = Json::object();
  static WaresRules from_json(const Json& value);
};

struct MarketRules {
  RecruitRules recruit;
  WaresRules wares;
  Json raw = Json::object();
  static MarketRules from_json(const Json& value);
};

struct BoonDef {
  std::string id;
  std::string name;
  std::string text;
  StatMods gives;  // hp, atk, ac, fate
  Json raw = Json::object();
  static BoonDef from_json(std::string id, const Json& value);
};

struct LootRules {
  double rare_base = 0.0;
  double rare_per_fate = 0.0;
  double rare_cap = 0.0;
  Table<BoonDef> rare;
  std::vector<std::string> common;
  int copies_cap = 0;
  int choices = 3;
  std::string treasure_tip = "出阵前可在点将时选一件随身宝物。";
  Json raw = Json::object();
  static LootRules from_json(const Json& value);
};

struct TipRecord {
  std::string id;
  std::string when;
  std::string done;
  std::string text;
  std::string text_mobile;  // "" when the tip has no touch wording
  Json then;                // null when absent
  Json focus;
  Json any;
  Json raw = Json::object();
  static TipRecord from_json(const Json& value);
};

struct TutorialDef {
  std::string coach_id;
  std::string coach_name;
  std::vector<TipRecord> tips;
  std::vector<TipRecord> mobile_tips;
  Json raw = Json::object();
  static TutorialDef from_json(const Json& value);
};

struct DemoRules {
  int chapters = 0;
  std::vector<std::string> pool;
  std::string end_title;
  std::string end_body;
  Json raw = Json::object();
  static DemoRules from_json(const Json& value);
};

struct ReleaseInfo {
  std::string version;
  Json raw = Json::object();
  static ReleaseInfo from_json(const Json& value);
};

struct Multiplier {
  double damage = 1.0;
  double posture = 1.0;
};

struct MarkDef {
  std::string id;
  std::string with;
  std::string kind;
  std::string name;
  std::string combo;
  std::string gain;
  std::string status;  // "" when none
  int turns = 1;
  std::optional<double> damage;
  std::optional<int> posture;
  Json raw = Json::object();
  static MarkDef from_json(std::string id, const Json& value);
};

struct ElementTable {
  std::vector<std::string> order;
  Table<std::string> names;
  Table<std::string> colors;
  Table<std::string> counters;  // the key beats its value; file order matters
  Multiplier advantage;
  Multiplier neutral;
  Multiplier disadvantage;
  double break_damage_taken = 1.0;
  Table<MarkDef> marks;
  std::vector<std::string> mark_order;
  int mark_turns = 0;
  int momentum_full = 0;
  int momentum_hit = 0;
  int momentum_hurt = 0;
  int momentum_break = 0;
  int posture_hero = 0;
  int posture_troop = 0;
  int posture_card = 0;
  int posture_crit = 0;
  int posture_hit = 0;
  int posture_graze = 0;
  Json unite = Json::object();  // the joint-attack table as written
  Json raw = Json::object();
  static ElementTable from_json(const Json& value);
};

struct AilmentDef {
  std::string id;
  std::string name;
  std::string element;
  int turns = 0;
  std::string tick;
  double rate = 0.0;
  int stacks = 0;
  double defence_cut = 0.0;
  double posture_taken = 0.0;
  Json raw = Json::object();
  static AilmentDef from_json(std::string id, const Json& value);
};

struct StatusTable {
  std::vector<std::string> order;
  Table<AilmentDef> ailments;
  int max_turns = 0;
  double power_base = 0.0;
  double power_defence_ref = 0.0;
  int ward_turns = 0;
  int ward_posture = 0;
  std::string ward_who;
  Json raw = Json::object();
  static StatusTable from_json(const Json& value);
};

// A board square's post.
struct PostRecord {
  std::string name;
  std::string short_name;
  std::vector<std::string> branch;  // branches at home there
  Json mods = Json::object();       // stat to change
  Json raw = Json::object();
  int mod(std::string_view stat) const;
  static PostRecord from_json(const Json& value);
};

struct RangeTable {
  int melee = 1;
  int reach = 0;
  int ranged = 0;
  // The range of a range kind ("melee", "reach", "ranged"); 0 for another word.
  int of(std::string_view kind) const;
  static RangeTable from_json(const Json& value);
};

struct FormationRules {
  // row name to the posts of its three columns (empty records where none is written)
  Table<std::array<PostRecord, 3>> posts;
  Table<std::string> branches;
  std::vector<std::string> back_only;
  Table<std::string> home;
  RangeTable ranges;
  struct ColumnRules {
    bool enabled = false;
    RangeTable ranges;
    bool melee_camp = false;
    bool middle_ward = false;
    int mount_moves = 0;
  } column_rules;
  struct CampRules {
    int grace_rounds = 0;
    int guard_hp_per_level = 0;
    int whole_row = 1;
    int through_gap = 1;
    int rout = 0;
    int guards_morale = 0;
    int middle_worth_tank = 1;
    int middle_worth_guard = 1;
    int middle_worth_other = 1;
    std::vector<int> ward = {0, 0, 0};
  } camp_rules;
  struct CounterRules {
    double base = 0.0;
    double step = 0.0;
    double max = 0.0;
    int level_steps = 0;
    int tank_step = 0;
    double blunt_min = 0.0;
    double blunt_step = 0.0;
    bool branch_roll = false;
  } counter;
  int fate_call_uses = 0;
  int fate_call_star = 0;
  int last_stand_on = 0;
  bool has_mend = false;
  double mend_hp = 0.5;
  int mend_atk = 0;
  Table<std::string> triangle;  // branch to the branch it beats
  int wrath_atk = 0;
  int wrath_dmg = 0;
  Json raw = Json::object();

  // The post of a square; an empty record off the field rows.
  const PostRecord& post(std::string_view row, int col) const;
  // A camp rule by name as an integer: 0 when absent, except the defaults of 1.
  int camp_rule(std::string_view name) const;
  static FormationRules from_json(const Json& value);
};
