// The battle engine: one `Battle` object plays one battle between the player (side 0) and the
// enemy (side 1). It owns the BattleState, the battle's seeded Dice, the events of its last
// operation and the BattleRecord of every accepted command. Every change goes through `apply`,
// which accepts only a command that `legal_commands` lists now; a refusal never throws and
// changes nothing (state, generator, record). Queries read only the state and the data files,
// so a second engine over a copied state answers the same questions. The uid order, the list
// order and the order of random draws are fixed: the same inputs and commands give the same
// states and events, which is what `replay` relies on.
//
// The public surface is what the screens and the other rules modules use: the whole-battle
// operations, the state reads and the queries behind forecasts and refusal words. The internal
// steps and reads are private; the AI reaches the few it needs through AiAccess, and the tests
// through BattleTestAccess.
//
// The object is one class split by concern over several source files: battle_state (records),
// battle_setup (start, units, board lookups), battle_commands (listing and apply),
// battle_turns (opening, parley, turns, falls, the end), battle_events, and the rule slices
// battle_combat* (strikes, movement, damage) and battle_effects*, battle_cards, battle_duels,
// battle_stars (effects, cards, duels, seven stars).
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/battle/battle_events.h"
#include "core/battle/battle_state.h"
#include "core/content/records.h"
#include "core/dice.h"
#include "platform/base/json.h"

// One option of the engine: {"kind", ...keys}. Units and cards by uid, squares by row and column.
using Command = Json;

struct ApplyResult {
  bool ok = false;
  std::string error;  // Chinese message, "" on success
  std::vector<BattleEvent> events;
};

// One side's tally of a battle, for the report, the result screen and the journal.
struct BattleReview {
  int turns = 0;
  int bare = 0;
  int orders = 0;
  int unspent = 0;
  int links = 0;
  std::vector<std::string> unblooded;
  int rolls = 0;
  double roll_mean = 0.0;
  bool operator==(const BattleReview&) const = default;
};

// A review as the report and the journal write it: every field under its own name.
Json to_json(const BattleReview& review);
// Reads a written review; a missing or mistyped field reads as its initial value.
BattleReview review_from_json(const Json& value);

// What a damage, a tick or a fall is dealt with.
struct DamageContext {
  std::string why;
  std::string element;
  int source_side = -1;
  int source_uid = 0;                    // the unit the damage comes from, 0 for none
  const UnitRecord* stand_in = nullptr;  // a substitute duelist it comes from (never on the board); not owned
  int relation = 0;
  bool no_rescue = false;
  bool tick = false;
  bool duel = false;
  bool capture = false;
  bool defer_victory = false;
  bool shared = false;                   // a guard's share of its leader's wound; not shared again
  bool aura_counted = false;             // the treasure's damage aura was already added, or must not be
  std::set<int>* hit_targets = nullptr;  // units that got the aura from this effect; not owned
};

// ---- combat records -------------------------------------------------------------------

struct CounterForecast {
  double share = 0.0;
  double blunt = 1.0;
  std::vector<std::string> reasons;
};

struct UnitePlan {
  std::string name;
  std::vector<std::string> names;
  std::vector<std::string> kinds;
  double share = 0.0;
  double damage = 1.0;
  int posture = 0;
  std::string link;
  Json ailments = Json::array();  // each [helper uid, ailment, turns, save]
};

// The helpers of a joint attack and its plan, as one strike carries them.
struct UniteBlow {
  std::vector<int> helpers;
  const UnitePlan* plan = nullptr;
};

// ---- effects, cards, duels, stars records -------------------------------------------------

// What a list of effect operations runs with; the run adds `hit_targets`, `dodged` and covers.
struct OpContext {
  int side = 0;
  int owner = 0;    // uid, 0 for none
  int target = 0;   // uid, 0 for none
  int trigger = 0;  // uid, 0 for none
  std::string row;
  bool cancel = false;
  bool boosted = false;
  std::string hero;
  std::string name;
  std::set<int> hit_targets;
  std::vector<int> dodged;
  std::map<int, int> covers;  // hostile leader uid -> covering guard uid (0 for none)
};

struct CardSignature {
  bool boosted = false;
  int owner = 0;  // uid of the card's hero on the board, 0 for none
};

struct DuelOdds {
  double win = 0.0;
  double lose = 0.0;
  double draw = 0.0;
};

struct StarSource {
  std::string what;  // "blow", "answer", "skill", "order", "great", "troop", "card"
  std::string name;
  std::string who;
  std::string where;
};

struct StarsAhead {
  std::vector<std::string> can;
  std::vector<std::string> cannot;
};

class Battle {
 public:
  // The row names in board order.
  static constexpr std::array<std::string_view, 3> ROWS = {"front", "back", "camp"};
  // The two field rows.
  static constexpr std::array<std::string_view, 2> FIELD = {"front", "back"};
  // Held-buff stats spent by striking a blow and by being struck.
  static constexpr std::array<std::string_view, 2> HELD_BLOW = {"atk", "dmg"};
  static constexpr std::array<std::string_view, 1> HELD_STRUCK = {"ac"};
  // How near each place of a star source is (hand and board now, seat soon, deck later).
  static const std::map<std::string, int>& SOURCE_NEAR();

  // An empty engine: no state, a fresh Dice, no events, no record.
  Battle() = default;

  // ---- the battle as a whole -------------------------------------------------------------------
  // Sets up a battle. False, with nothing changed, for an unknown encounter, a party that is
  // not three distinct known heroes, or an engine already started.
  [[nodiscard]] bool start(const std::string& encounter_id, const std::vector<std::string>& party, int64_t seed_value,
                           const Json& levels = Json::object(), const Json& pack = Json::object());
  // The commands the active side may give now, in the engine's order; [] when over.
  std::vector<Command> legal_commands() const;
  // Carries out a command that `legal_commands` lists; a refusal changes nothing.
  [[nodiscard]] ApplyResult apply(const Command& command);
  // The command as JSON with sorted keys; equal keys mean the same command.
  static std::string command_key(const Command& command);
  // The value with whole reals turned into integers, as a record read back from a file needs.
  static Json whole_numbers(const Json& value);
  // Queues forced d20 results (a number, or a pair for a roll of two dice) for the next rolls.
  void force_rolls(const Json& values);
  // A new engine that started from the record and applied its commands (the first `upto`
  // when 0 or more); none when the start or any command is refused.
  using ReplaySeen = std::function<void(const Battle&, int, const Command&, const std::vector<BattleEvent>&)>;
  static std::optional<Battle> replay(const Json& record, int upto = -1, const ReplaySeen& seen = {});
  // A copy of the whole state.
  BattleState snapshot() const { return state_; }
  // Loads a copied state; the generator follows the state's `rng`; events and record empty.
  void restore(const BattleState& saved);

  // ---- state reads -----------------------------------------------------------------------------
  // The whole state.
  const BattleState& state() const { return state_; }
  // The events of the last `start` or `apply`, in the order things happened.
  const std::vector<BattleEvent>& events() const { return events_; }
  // The start and every accepted command, for replays and the journal.
  const BattleRecord& record() const { return record_; }
  // A side's record: 0 the player, 1 the enemy.
  const SideRecord& side(int i) const { return state_.sides[static_cast<size_t>(i & 1)]; }
  // The side's units on the board, rows front, back, camp.
  std::vector<const UnitRecord*> units(int i) const;
  // The unit on the board with that uid, or null.
  const UnitRecord* find_unit(int uid) const;
  // The unit on a square of side `i`, or null.
  const UnitRecord* unit_at(int i, std::string_view row, int col) const;
  // The unit of a hero of side `i` on the board, or null.
  const UnitRecord* hero_unit(int i, std::string_view hero_id) const;
  // The side's tally for the report; none when the state keeps no tally.
  std::optional<BattleReview> review(int i) const;
  // The parley duel's outcome for the player: 1 won, -1 lost, 0 none or drawn.
  int duel_record() const;

  // ---- board and formation -------------------------------------------------------------------
  // The formation's post of a square.
  const PostRecord& post(std::string_view row, int col) const;
  // Whether the unit stands on a post that is home to its branch.
  bool on_post(const UnitRecord& unit) const;
  // The modifier of a stat from the unit's post when it stands on its home post, else 0.
  int _post_mod(const UnitRecord* unit, std::string_view stat) const;
  // The hero's record as it fights for side `i` (grown, boons and stars for the player).
  HeroDef hero_source(int i, const std::string& hero_id) const;
  // The hero's deploy cost for side `i` less the side's discount, at least 0.
  int hero_cost(int i, const std::string& hero_id) const;
  // Whether that row of the side holds no unit.
  bool _row_empty(int side, std::string_view row) const;
  // The unit standing before that square in its column, or null.
  const UnitRecord* column_blocker(int side, std::string_view row, int col) const;
  // Whether the formation switches on the column reach model.
  bool column_cover() const;
  // A camp rule of the formation as an integer (0 in drills).
  int camp_rule(std::string_view name) const;
  // The side-turns during which camps cannot be attacked.
  int grace_turns() const;
  // The grace rounds left before camps can be attacked.
  int grace_left() const;
  // Whether the side's camp is walled.
  bool camp_shut(int side) const;
  // Whether the side's camp can be struck now.
  bool camp_open(int side) const;
  // Whether the enemy's line is broken, its camp open (side 1 only).
  bool line_broken(int side) const;
  // What a unit in a middle post adds to its camp's ward; 0 for null.
  int middle_worth(const UnitRecord* unit) const;
  // The percentage by which damage into the side's camp is cut.
  int camp_ward(int side) const;
  // The amount less the camp's ward for a piece in the camp row, else the amount.
  int warded(const UnitRecord& unit, int amount) const;
  // The guard that would take a blow meant for a leader in its camp row, or null.
  const UnitRecord* cover_for(const UnitRecord& target, const UnitRecord* attacker = nullptr) const;
  // The uid a blow of the attacker aimed at the target lands on: its camp guard, then the guard
  // linked to whoever that is; the target itself when nothing covers it (or it is gone).
  int struck_by(int target_uid, int attacker_uid) const;
  // The side's leader unit, or null.
  const UnitRecord* leader_unit(int side) const;
  // The number of guards in the side's camp row.
  int guards_left(int side) const;
  // Whether the unit is a leader seated in its camp behind guards.
  bool seated(const UnitRecord& unit) const;
  // Whether a seated leader may leave its camp alone (never).
  bool may_sortie(int side) const;
  // Whether the unit is a guard that left the camp with its leader.
  bool out_to_fight(const UnitRecord& unit) const;
  // The guards out to fight in the leader's row.
  std::vector<const UnitRecord*> formation_guards(const UnitRecord& chief) const;
  // The moves a mounted unit may still make before acting this turn.
  int mount_moves_left(const UnitRecord& unit) const;

  // ---- what a unit may do, and why not ---------------------------------------------------------
  // Whether the unit may still act this turn.
  bool can_act(const UnitRecord& unit) const;
  // "" when the hand card may be played now, else the reason.
  std::string play_block_reason(int index, const CardInstance& card) const;
  // The unit's options that it could take with more command points, each with its "cost".
  std::vector<Command> unfunded_unit_options(const UnitRecord& unit) const;
  // Action kind to cost for the unit's actions that are too dear now.
  std::map<std::string, int> unfunded_action_costs(const UnitRecord& unit) const;
  // The order a command names by its "order" index, else the unit's skill.
  const SkillRecord* skill_of(const UnitRecord& unit, const Command& command) const;
  // A skill's cost for the side, raised each time the side gave it.
  int skill_cost(int index, const SkillRecord& skill) const;
  // False for a once-a-battle order the side has used.
  bool order_ready(int index, const SkillRecord& order) const;
  // The uids the unit can attack now.
  std::vector<int> attack_targets(const UnitRecord& unit) const;
  // The unit's reach in the active reach model (1 melee).
  int attack_range(const UnitRecord& unit) const;
  // "" when the target can be attacked, else the reason.
  std::string attack_block_reason(const UnitRecord& unit, const UnitRecord& target) const;
  // Whether nothing shields the unit from attack.
  bool exposed(const UnitRecord& unit) const;
  // The words naming the piece that blocks the way to the target, "" when none.
  std::string blocker_words(const UnitRecord& target) const;
  // Whether the unit has an ultimate and full momentum.
  bool ultimate_ready(const UnitRecord& unit) const;
  // The joint attacks possible now (`budget` below 0: the side's points).
  std::vector<Command> unite_options(int side, int budget = -1) const;
  // The joint attack's name, shares and the ailments its partners lay.
  UnitePlan unite_plan(const UnitRecord& lead, const std::vector<const UnitRecord*>& helpers) const;
  // The element table's joint-attack rules.
  static const Json& unite_rules();

  // ---- a unit's numbers ------------------------------------------------------------------------
  // The unit's keywords with its equipment's, and "stealth" while it has the status.
  std::vector<std::string> keywords(const UnitRecord& unit) const;
  // A stat with equipment, buffs, scar (attack) and post.
  int _stat(const UnitRecord& unit, std::string_view stat) const;
  // The armour class now.
  int armor(const UnitRecord& unit) const;
  // The attack bonus now, with morale and wrath.
  int attack_bonus(const UnitRecord& unit) const;
  // The damage dice with their bonuses.
  DiceSpec damage_dice(const UnitRecord& unit) const;
  // The dice of the unit's blow on that target (missile dice for a shot).
  DiceSpec blow_dice(const UnitRecord& attacker, const UnitRecord& target) const;
  // The d20 mode of an attack: 1 best of two, -1 worst of two, 0 plain.
  int _attack_mode(const UnitRecord& attacker, const UnitRecord& target) const;
  // 1, 0 or -1 for a blow of that element on that piece (0 for null).
  int relation(const UnitRecord* unit, std::string_view element) const;
  // 1 when the attacker's branch beats the defender's, -1 the reverse, else 0.
  int branch_relation(const UnitRecord* attacker, const UnitRecord* defender) const;
  // The wrath bonus to "atk" or "dmg" of a hero or leader.
  int wrath_bonus(const UnitRecord& unit, std::string_view stat) const;
  // Whether the unit holds its last stand.
  bool stands_fast(const UnitRecord& unit) const;
  // The first mark on the piece that links with the element, "" when none.
  std::string linkage(const UnitRecord& unit, std::string_view element, bool takes_posture = true) const;
  // "ranged", "reach" or "melee" from a keyword list.
  static std::string range_kind(const std::vector<std::string>& words);
  // The same from the unit's keywords.
  std::string weapon_range_kind(const UnitRecord& unit) const;
  // The share and blunting of the defender's answer to an attack, with reasons.
  CounterForecast counter_strength(const UnitRecord& attacker, const UnitRecord& defender) const;
  // Whether the defender answers an attack of the attacker.
  bool can_counter(const UnitRecord& defender, const UnitRecord& attacker) const;
  // Whether the attacker shoots from behind a piece of its own.
  bool screened(const UnitRecord& attacker, const UnitRecord& defender) const;
  // A rolled heal scaled by the owner's healing, at least 1.
  int heal_amount(const UnitRecord* owner, int rolled) const;
  // Buff name to stat to amount of the unit's held buffs.
  std::map<std::string, std::map<std::string, int>> held(const UnitRecord& unit) const;
  // The same for its named buffs that are not held.
  std::map<std::string, std::map<std::string, int>> running(const UnitRecord& unit) const;

  // ---- cards, duels, stars -------------------------------------------------------------------
  // Whether a card is boosted and which hero of the side owns it.
  CardSignature signature(int index, const Json& definition, const UnitRecord* target) const;
  // The formation's revival rules, {} when spared.
  const Json& mend_rules() const;
  // The side's wounded heroes that may still be revived.
  std::vector<std::string> mendable(int index) const;
  // The side's duellist: its leader, a stand-in, or none.
  std::optional<UnitRecord> duelist(int index) const;
  // The side's morale, -2 to +2.
  int morale(int index) const;
  // The chances of a best-of-three duel.
  DuelOdds duel_odds(const UnitRecord& challenger, const UnitRecord& defender) const;
  // The side leader's seven-star rule, {} when none.
  Json seven_rule(int index) const;
  // The side's lit element kinds in element order.
  std::vector<std::string> kinds_lit(int index) const;
  // Whether the side may loose the seven-star strike now.
  bool seven_ready(int index) const;
  // The element kinds a move or card names.
  static std::vector<std::string> kinds_named(const Json& definition, std::string_view owner_kind = "metal",
                                              bool boosted = false);
  // Per element kind, the side's sources of that star.
  std::map<std::string, std::vector<StarSource>> star_sources(int index) const;
  // The dark kinds that have a source and those that have none.
  StarsAhead stars_ahead(int index) const;

 private:
  // The AI reaches the effect scopes, the what-if board move and a few planning reads through
  // this; tests reach the internal steps through BattleTestAccess.
  friend struct AiAccess;
  friend struct BattleTestAccess;

  static constexpr int RETREAT_TURNS = 2;
  static constexpr int MAX_MORALE = 2;
  static constexpr int MAX_COMMAND = 8;
  static constexpr int HAND_LIMIT = 8;
  static constexpr int MAX_AMBUSH = 2;
  static constexpr int MAX_TURNS = 60;
  static constexpr int PROFICIENCY = 2;
  static constexpr std::array<std::string_view, 17> TIMED = {
      "asleep", "bound", "routed", "frightened", "poisoned", "burning",   "drunk",      "drugged", "wet",
      "gust",   "loose", "frozen", "paralyzed",  "bleeding", "fractured", "disarrayed", "ward"};
  static constexpr std::array<std::string_view, 4> DISABLING = {"asleep", "bound", "routed", "frozen"};
  static constexpr std::array<std::string_view, 3> NEXT_ACTION = {"frozen", "paralyzed", "disarrayed"};
  static constexpr std::array<std::string_view, 8> ACTIVE = {"attack", "duel",     "move",    "guard",
                                                             "skill",  "ultimate", "retreat", "unite"};
  // Uids of substitute duelists start here; board units stay below it.
  static constexpr int STAND_IN_UID = 900000;

  // ---- internal reads (setup, commands, combat, effects, stars) -----------------------------
  const Dice& dice() const { return dice_; }
  std::vector<Json> _card_targets(int index, const Json& definition, const UnitRecord* owner) const;
  void _append_unit_actions(std::vector<Command>& out, int index, const UnitRecord& unit, int budget) const;
  std::vector<std::pair<std::string, int>> free_slots(int i) const;
  std::vector<std::pair<std::string, int>> slots_for(int i, std::string_view branch) const;
  double hard_rule(std::string_view name) const;
  bool can_retreat(int i) const;
  DiceSpec crit_dice(const UnitRecord& unit) const;
  int crit_from(const UnitRecord& unit) const;
  double status_power(const UnitRecord* owner) const;
  const EquipMods& _mods(const UnitRecord& unit, const std::string& card_id) const;
  bool _equipment_has(const UnitRecord& unit, std::string_view key, std::string_view value = {}) const;
  bool can_cover(const UnitRecord* unit) const;
  int fate(const UnitRecord* unit) const;
  int role_fate(const UnitRecord* unit, std::string_view role) const;
  int unit_level(const UnitRecord* unit) const;
  int wrath(int side) const;
  bool last_stand_ready(const UnitRecord& unit) const;
  int overheal_room(const UnitRecord& unit) const;
  bool _row_full(int side, std::string_view row) const;
  std::vector<std::string> depth(const UnitRecord& unit) const;
  std::vector<const UnitRecord*> _adjacent(const UnitRecord& unit) const;
  bool _drill() const;
  bool _spared(std::string_view rule) const;
  std::string camp_wall(int side) const;
  int middles_held(int side) const;
  int worth_in_middle(bool is_hero, std::string_view role, const std::vector<std::string>& words) const;
  int middles_worth(int side) const;
  bool may_all_out(int side) const;
  std::vector<std::string> formation_rows(int side) const;
  std::vector<std::string> formation_moves(int side) const;
  int _mount_move_limit(const UnitRecord& unit) const;
  std::string unite_pairing(std::string_view lead_kind, std::string_view helper_kind) const;
  std::string ailment_of(std::string_view kind) const;
  double heal_scale(const UnitRecord* owner) const;
  bool _warded_kind(const UnitRecord& unit) const;
  int _difficulty(int side, const UnitRecord* owner) const;
  const Json& relic_rules(int index) const;
  int _relic_aura(int index, std::string_view stat, const UnitRecord& unit, const UnitRecord* target) const;
  bool parley_possible() const;
  std::vector<int> seven_targets(int index, const Command& command) const;
  std::vector<std::string> wanted_stars(int index) const;
  std::vector<std::string> card_kinds(int index, const std::string& card_id) const;
  std::vector<std::string> fate_stars(int index) const;
  bool fated(const UnitRecord& attacker) const;

  // ---- core: setup, commands, turns, events (battle_setup/commands/turns/events.cpp) ---------
  int _next_uid() { return ++state_.uid; }
  SideRecord _new_side(const std::string& leader_id, const std::vector<std::string>& hero_ids,
                       const std::vector<std::string>& deck_ids, bool in_order);
  void _raise_camp(int i);
  // Builds a unit on an empty square and returns its uid; 0 (nothing changed, an error
  // logged) when the square is taken or not a square. `hero` gives a hero's skill, ultimate
  // and orders.
  int _new_unit(int i, const std::string& kind, const std::string& id, const UnitDef& source, const std::string& name,
                const std::string& row, int col, const HeroDef* hero = nullptr);
  void _place_at_start(const StartPiece& placed);
  void _party_at_start(int count, const Json& status);
  void _prepare_enemy_hero(UnitRecord& unit) const;
  void _deploy(int i, const std::string& hero_id, const std::string& row, int col);
  UnitRecord* _unit(int uid);
  void _remove_from_board(int uid);
  const EncounterDef& _encounter() const;

  ApplyResult _refuse(std::string error);
  void _perform(const Command& command);

  void _mulligan(const std::vector<int>& uids);
  void _open_parley();
  void _parley(const std::string& word);
  void _close_parley();
  void _start_fight();
  void _draw(int side, int count);
  void _begin_turn(int i);
  void _end_turn(int i);
  void _tick(int uid, const std::string& name, int source_side);
  void _bleed(int uid);
  void _retreat(int leader_uid);
  void _defeat(int uid, const DamageContext& context);
  void _guards_lost(int i);
  void _finish(int winner, const std::string& reason);
  void _check_leaders();
  void _note(const std::string& key, int i, int64_t amount = 1);
  void _rolled(int i, const D20Roll& roll);
  bool _over() const { return state_.phase == "over"; }

  void _emit(BattleEvent event) { events_.push_back(std::move(event)); }

  // ---- combat handlers (battle_combat*.cpp) ------------------------------------------------
  std::string _combo(int uid, std::string_view element, bool takes_posture);
  void _linked(int uid, const std::string& combo, int source_uid);
  void _hit_posture(int uid, int loss, int by_uid);
  void _gain(int uid, std::string_view what);
  void _relocate(int uid, const std::string& row, int col);
  // A front-row unit goes to the back row: its own column, else the first free one; it stays
  // when the back row is full.
  void _to_back_row(int uid);
  void _move_command(int uid, const std::string& row, int col);
  void _go_out(int chief_uid, const std::string& row);
  void _guard_command(int uid, int target_uid);
  int _posture_taken(const UnitRecord& target, int base, int rel) const;
  // One blow; answers its tier, or "reflect" when it was turned back. `kind_of` overrides the
  // blow's element, a `posture_base` of 0 or more the tier's posture loss.
  std::string _strike(int attacker_uid, int target_uid, const DiceSpec& dice, const std::string& why,
                      const std::string& kind_of = "", int posture_base = -1, double blunt = 1.0,
                      const UniteBlow& unite = {}, std::set<int>* hit_targets = nullptr);
  // The unit that takes a blow aimed at the target: its camp guard, then its guard link,
  // emitting each redirection.
  int _redirected(int target_uid, int attacker_uid);
  // The attacking side's treasure damage aura for a hit on `unit`, once per unit of the set.
  int _relic_hit_bonus(int index, const UnitRecord& unit, const UnitRecord* attacker, std::set<int>& hit_targets) const;
  void _used_action(int uid);
  bool _attack_command(int attacker_uid, int target_uid);
  void _counter(int defender_uid, int attacker_uid);
  bool _unite_command(int lead_uid, const Command& command);
  int _damage(int uid, int amount, const DamageContext& context);
  void _heal(int uid, int amount, int healer_uid = 0);
  void _add_status(int uid, const std::string& name, int turns, int source_uid = 0);
  void _disarray(int uid);
  void _clear_status(int uid, const std::string& name);
  void _cure(int uid, const std::string& element);
  bool _save(int uid, const std::string& ability, int dc);
  void _use_held(int uid, const std::vector<std::string>& stats);
  // Damage of one tick of `ailment` on a unit that has no dose of it laid.
  int _plain_dose(const UnitRecord& unit, const std::string& ailment) const;

  // ---- effects, cards, duels, stars handlers (battle_effects*, cards, duels, stars.cpp) -----
  void _run_ops(const Json& ops, OpContext& context);
  std::vector<int> _op_units(const Json& op, const OpContext& context) const;
  void _run_unit_op(const Json& op, int uid, OpContext& context);
  void _play(int index, const Command& command);
  void _skill(int uid, const Command& command);
  void _ultimate(int uid, const Command& command);
  bool _spring_ambush(int owner_side, const std::string& trigger, int uid);
  void _arrive(int uid);
  void _scout(int uid);
  OpContext _relic_context(int index, int killer_uid, int target_uid) const;
  void _relic_start(int index);
  void _relic_turn_start(int index);
  void _kill_reward(const UnitRecord& defeated, const DamageContext& context);
  void _duel(const UnitRecord& challenger, const UnitRecord& defender);
  void _parley_duel();
  void _light(int index, const std::string& kind);
  void _seven(int index, const Command& command);
  void _fate_call(int index, const std::string& star);
  // The deck position the side's next draw takes; may draw one real from the dice.
  int _draw_at(int index);
  // Effect interpreter parts: side operations, the damage and status operations, a card
  // strike, the guard that covers a hostile leader for this run, the control lift of a
  // hostile status, and whether a laid status landed.
  void _side_op(const Json& op, OpContext& context);
  void _damage_op(const Json& op, int uid, OpContext& context);
  void _status_op(const Json& op, int uid, OpContext& context);
  void _card_strike(const Json& op, int uid, OpContext& context);
  int _covered(int uid, OpContext& context);
  int _control_lift(const UnitRecord& unit, const std::string& status, int turns, const OpContext& context) const;
  bool _status_landed(int uid, const std::string& name, int turns, int source_uid);
  // Spends the shield of a unit hostile to `side_of`; false when it has none.
  bool _spend_shield(int uid, int side_of);
  // Duel parts: a reserve hero built to stand in at the parley, a fighter's roll mode, the
  // rout of a loser, a substitute's wounds, and the morale a parley duel settles.
  std::optional<UnitRecord> _stand_in(int index, const std::string& hero_id) const;
  int _duel_mode(const UnitRecord& fighter, int round) const;
  void _rout(int uid);
  void _hurt_stand_in(UnitRecord& unit, int amount, const UnitRecord& source);
  void _duel_settles(const UnitRecord& challenger, const UnitRecord& defender, const std::string& result);

  BattleState state_;
  Dice dice_;
  std::vector<BattleEvent> events_;
  BattleRecord record_;
};
