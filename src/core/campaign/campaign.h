// Campaign: everything the player carries from battle to battle, and its save file. One object
// holds the party, the place on the road, the purse, experience, stars and boons, spoils,
// lessons and the journal notes; the root screen owns it for the whole run and builds every
// screen from it. Nothing here draws: the road arithmetic, the pay of a win, the pack handed to
// a battle, the taking in of a battle's outcome, the bound seats of the muster, the sentences
// the screens show and the seven-star outlook are plain state and rules, tested headless.
//
// Notes and sentences are deferred texts (TextEntry records), worded when shown, so a change of
// language words them again. Failures are returned or logged, never thrown. The bodies are split
// by concern: campaign_save (state, save file, company, notes), campaign_road (road, hard
// setting, pay), campaign_battle (a battle's start and outcome, lessons), campaign_seats (the
// muster's seats), campaign_words (the sentences), campaign_stars (the outlook), campaign_hall
// (the hall's words), campaign_recruit (recruit draws, named stars and their sentences),
// campaign_wares (buying wares and using the pack's items), campaign_draw (the draw show's words).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/battle/battle.h"
#include "core/content/records.h"
#include "core/growth.h"
#include "core/loot.h"
#include "core/market.h"
#include "core/stars.h"
#include "platform/base/json.h"

// The hard setting's words: its name, the word when it is off, the line that explains it.
struct HardWords {
  std::string name;
  std::string plain;
  std::string text;
};

// What a press on a stage plate does.
enum class StagePick { ignored, start, picked };

// What a press on a hero card of the muster did.
enum class Toggle {
  held,     // bound to the stage ahead: stays, nothing changed
  out,      // taken out of the party
  in,       // seated
  refused,  // the party is full, or the hero is not offered
};

// Everything a battle of the road is started with.
struct BattlePlan {
  int index = -1;  // road index of the stage
  std::string stage;
  bool replay = false;
  std::vector<std::string> party;
  std::vector<std::string> guests;  // visitors of the stage standing in the party
  Growth::XpTable experience;       // the campaign's, visitors raised to the stage's level
  Json pack = Json::object();       // the BattlePack
  int64_t seed = 0;
};

// A captured recruit's throw against the recruit's difficulty.
struct RecruitRoll {
  int roll = 0;
  int bonus = 0;
  int total = 0;
  bool joins = false;
};

// What follows a battle's outcome on the screens.
struct Outcome {
  bool won = false;
  bool replay = false;
  std::string stage;
  std::vector<std::string> came;  // heroes who joined, for their draw shows
  bool demo_end_due = false;      // the last demo stage was won just now
};

// Which element kinds the chosen three can light: "own" by a sure source, "cards" only by
// cards or the guards' return blows, "none" not at all; each in element order. `by` holds the
// sources behind each kind's group.
struct StarOutlook {
  std::vector<std::string> own;
  std::vector<std::string> cards;
  std::vector<std::string> none;
  std::map<std::string, std::vector<StarSource>> by;
  bool empty() const { return own.empty() && cards.empty() && none.empty(); }
};

// One line of the next-stage panel, and whether it is a warning (cinnabar).
struct AheadLine {
  Json text;
  bool warn = false;
};

// One row of a hero's words in the hall: label, name and text as deferred texts, whether his
// stars reach it, and its kind ("skill", "ultimate", "passive", "active" or "signature").
struct HallWord {
  Json label;
  Json name;
  Json text;
  bool reached = true;
  std::string kind;
};

class Campaign {
 public:
  static constexpr int SAVE_VERSION = 1;
  static constexpr int EIGHT = 3;  // the current revision of the starting roster
  static constexpr std::string_view DRILL = "huangnigang";
  static constexpr int RECRUIT_DC = 12;
  static constexpr std::string_view SAVE_FILE = "save.json";
  // What a save may hold, far above a real one (a few kilobytes, a list of a few hundred at
  // most): a file, a list or a map, or a text beyond these is damaged.
  static constexpr size_t SAVE_MAX_BYTES = size_t(8) << 20;
  static constexpr size_t SAVE_MAX_ENTRIES = 20000;
  static constexpr size_t SAVE_MAX_TEXT = 4096;

  // The hero who held a seat of the starting roster before a revision.
  struct Predecessor {
    int revision;
    std::string_view now;
    std::string_view before;
  };
  static constexpr std::array<Predecessor, 3> EIGHT_PREDECESSORS = {
      {{2, "wusong", "linchong"}, {3, "andaoquan", "zhangshun"}, {3, "taozongwang", "zhangqing"}}};

  // The lessons in order: encounter id and the lesson's word with its text id.
  struct Lesson {
    std::string_view encounter;
    std::string_view word_id;
    std::string_view word;
  };
  static constexpr std::array<Lesson, 6> DRILLS = {{
      {"xiaochang", "G:src/core/campaign:500:0", "两只手"},
      {"huangnigang", "G:src/core/campaign:500:1", "以弱胜强"},
      {"caoliaochang", "G:src/core/campaign:500:2", "属性相克"},
      {"shuibo", "G:src/core/campaign:500:3", "主帅"},
      {"baozhusi", "G:src/core/campaign:500:4", "合击"},
      {"qixing", "G:src/core/campaign:500:5", "天罡北斗"},
  }};

  // The source kinds that light a star for sure.
  static constexpr std::array<std::string_view, 5> STAR_SURE = {"blow", "skill", "order", "great", "troop"};

  // ---- the state (saved unless marked) -----------------------------------------------------
  std::vector<std::string> party;  // seat order, three for a battle
  int node_index = 0;              // road index of the next stage to win; road size when done
  std::vector<std::string> notes;  // the journal, oldest first, as worded when added
  std::vector<std::string> recruited;
  std::vector<std::pair<std::string, std::string>> lent;  // [came, stood] seats lent to bound heroes
  std::string lent_for;                                   // the stage they were lent for
  int renown = 0;
  int silver = 0;
  Growth::XpTable xp;
  std::vector<std::string> pool;   // loot cards
  std::vector<std::string> items;  // rare boons not yet given
  Loot::BoonTable boons;
  bool drill_done = false;
  std::vector<std::string> drills_done;
  bool grounded = false;
  bool hard = false;
  Market::ChargeTable charges;
  Stars::StarTable stars;  // only stars above the base
  int rights_used = 0;
  std::vector<std::string> tips_seen;
  std::vector<std::string> treasures;
  std::string carried_treasure;  // "" or one of `treasures`
  bool _demo_end_pending = false;
  int _saved_road_index = 0;           // not saved: the loaded index before the demo cut it
  Json _prior_notes = Json::array();   // not saved: notes of stages the demo cuts, written back
  int _replay = -1;                    // not saved: the cleared stage picked for a replay
  std::string _stood_down;             // not saved: the hero last taken out on the muster
  int _fighting = -1;                  // not saved: the road index of the battle in progress
  bool _replaying = false;             // not saved: that battle is a replay
  std::vector<std::string> _visitors;  // not saved: the guests that battle was given

  // Where the save is written; "" turns saving and loading off.
  std::string save_path;
  // A notice for the title after this run's first read moved a bad save aside or had to turn
  // saving off (a deferred text; null when there is none), and where the old file is now.
  Json save_notice;
  std::string save_kept_at;

  // save.json in the user's data folder.
  static std::string default_save_path();

  // ---- state and save ---------------------------------------------------------------------
  // The title's reset: a new game from the empty state; lessons won stay won.
  void reset();
  // Three distinct known heroes: the party may fight and be saved.
  bool party_ready() const;
  bool has_save();
  // The save's record, or an empty object for no save. A file that is not a save of ours,
  // is over the bounds, or holds a key that does not read as its type is rejected; the run's
  // first read moves a rejected file aside (save.json.bad, .bad.2 ...) and leaves a notice;
  // when that fails, saving is off for the run.
  Json _read_save();
  // Why a parsed record is not a save this version can take, "" when it is; `newer` tells a
  // save of a later version.
  static std::string save_refusal(const Json& saved, bool& newer);
  // The record `_write_save` writes.
  Json _save_record() const;
  // Writes the state through a temporary file; false when skipped (saving off, party not
  // ready) or failed (logged; memory and the old file stay).
  [[nodiscard]] bool _write_save();
  // Loads the save with its fix-ups; false, and nothing changed, without one.
  bool _take_save();
  // From a save record, for the title's glosses: the stage number reached (1 and up, never
  // past the road's last stage) and the size of the company.
  static int saved_stage_number(const Json& saved);
  static int saved_company_size(const Json& saved);

  // The starting roster, then each known recruit not yet listed.
  std::vector<std::string> company() const;
  static std::vector<std::string> _eight_at(int revision);
  // The save's recruits, widened by an older roster: known heroes outside the current roster.
  static std::vector<std::string> recruited_of(const Json& saved);
  void _greet_the_eight(const Json& saved);
  // The known heroes an encounter brings ("joins", a list or one id).
  static std::vector<std::string> joiners(std::string_view encounter_id);
  void _catch_up_joiners();
  // Takes in the encounter's joiners not yet in the company at the encounter's level.
  std::vector<std::string> _take_in(std::string_view encounter_id);

  void _append_note(Json entry, std::string_view encounter_id = "");
  Json _note_entry(size_t i) const;
  Json _saved_notes() const;
  // Note i worded in the current language.
  std::string note_text(size_t i) const;

  // ---- the road ------------------------------------------------------------------------------
  // Flattened stage ids, chapter by chapter.
  static std::vector<std::string> road();
  static int road_size();
  static bool on_road(int index);
  // The stage at a road index, "" off the road; the stage after it, "" after the last.
  static std::string stage_at(int index);
  static std::string next_stage(int index);
  // Chapters by their place on the road (the first is 0); none on an empty road. An index
  // past the end is in the last chapter; a chapter outside the road has no start.
  static std::optional<int> chapter_of(int index);
  static std::optional<int> chapter_start(int chapter);
  std::optional<int> chapter_reached() const;
  // The chapter the map shows: the turned one while it is reached, else the target's.
  std::optional<int> map_chapter(int turned) const;
  int target_index() const;
  bool replay_picked() const;
  // The stage the next battle is fought on, "" when the road is done.
  std::string fight_ahead() const;
  StagePick pick_stage(int index);

  HardWords hard_words() const;
  bool hard_allowed() const;
  bool hard_now() const;
  // What a win on the stage would pay now.
  RewardAmounts pay_ahead(std::string_view encounter_id) const;

  // ---- battles ------------------------------------------------------------------------------
  Json battle_pack() const;
  // The battle of the target stage; none off the road or without a ready party. The seed is
  // the clock's when negative. Changes nothing.
  std::optional<BattlePlan> battle_plan(int64_t seed_value = -1) const;
  // Marks the planned battle as fought, once its screen was set up.
  void _battle_begun(const BattlePlan& plan);
  bool battle_in_progress() const { return _fighting >= 0; }
  // Takes a battle's outcome in, once: none, with a log line, when no battle is in progress.
  // `roll` is the captured recruit's d20.
  std::optional<Outcome> take_outcome(bool won, const std::vector<std::string>& captured, const Json& reward, int roll);
  static Json victory_entry(const Json& reward);
  static RecruitRoll recruit_outcome(int roll);
  void _tip_learned(const std::string& id);

  int drills_left() const;
  // The lesson can be fought: a known encounter with a party of three distinct known heroes.
  static bool lesson_ready(std::string_view lesson);
  // A won lesson: counted once, its joiners taken in with a note each; the heroes who came.
  std::vector<std::string> _lesson_won(const std::string& lesson);

  // ---- muster and seats -----------------------------------------------------------------------
  std::vector<std::string> bound_ahead() const;
  std::vector<std::string> guests_ahead() const;
  // Guests of the stage ahead, then the company.
  std::vector<std::string> muster_heroes() const;
  static int muster_page_size();
  int muster_pages() const;
  int64_t xp_shown(std::string_view hero_id) const;
  void _seat_the_bound();
  void _give_back_seats(const std::vector<std::string>& staying = {});
  Toggle _toggle_hero(const std::string& hero_id);
  // A won treasure or "" becomes the carried one; false (ignored) for anything else.
  bool _carry_treasure(const std::string& card_id);
  std::string bound_until(std::string_view hero_id) const;

  // ---- sentences (deferred texts) ------------------------------------------------------------
  static Json _names(const std::vector<std::string>& hero_ids);
  // [full, middle, short]; empty when the stage ahead binds nobody.
  std::vector<Json> bound_words() const;
  static Json foes_line(std::string_view encounter_id);
  static Json match_line(std::string_view hero_id, std::string_view encounter_id);
  static Json _with_guard(const Json& name, std::string_view guard);
  Json muster_top_line(bool changing) const;
  Json muster_count_line() const;
  Json hero_line(std::string_view hero_id, bool changing) const;
  Json held_words(std::string_view hero_id) const;
  // The next-stage panel: its head, pay and lines (the victory condition given by the caller,
  // null to leave it out), and the words when the road is done.
  Json ahead_head() const;
  Json pay_words() const;
  std::vector<AheadLine> ahead_lines(const Json& aim, bool coach_on) const;
  std::pair<Json, Json> road_end_words() const;
  Json way_words() const;

  // ---- the seven-star outlook ------------------------------------------------------------------
  // Asks a throw-away engine (seed 1) on the road's current stage; changes nothing.
  StarOutlook star_outlook(const std::vector<std::string>& chosen) const;
  StarOutlook star_outlook() const { return star_outlook(party); }
  // Data names of company heroes outside `chosen` whose blow, skill or ultimate names the kind.
  std::vector<std::string> star_bringers(std::string_view kind, const std::vector<std::string>& chosen) const;
  std::vector<std::string> star_bringers(std::string_view kind) const { return star_bringers(kind, party); }

  // ---- hall and recruiting ---------------------------------------------------------------------
  // The stars of the company as the market reads them.
  Market::StarMap star_map() const;
  // The hall's count line, with the pool heroes still to recruit while recruiting is open.
  Json hall_count_words() const;
  // The rows of a hero's words: skill, ultimate, the openings of his fourth and fifth star
  // (locked ones marked and not reached), his own cards.
  std::vector<HallWord> hall_words(std::string_view hero_id) const;
  // An outcome taken in: its rights (at least 1) and the fee spent, silver never below 0; then
  // the hero joins at the road's level, gains his star or is paid out, with a note. Answers the
  // outcome as applied; an empty record, nothing changed, without a known hero and outcome.
  Market::RecruitDraw apply_draw(const Market::RecruitDraw& drawn);
  // The two spends, each checking its rule on the state as it is now (never on what a button
  // showed): a draw from the pool, or the picked hero's next star named. None, and nothing
  // changed, when the rule refuses.
  std::optional<Market::RecruitDraw> spend_draw(int64_t seed_value);
  std::optional<Market::RecruitDraw> spend_name_star(std::string_view hero_id);
  // Why naming the hero's star is refused now; "" when it is allowed.
  std::string name_block(std::string_view hero_id) const;
  std::string recruit_block() const;
  bool can_recruit() const;
  // The recruiting sheet's sentences (deferred texts).
  Json rights_words() const;
  Json costs_words() const;
  Json lean_words() const;
  Json name_button_text(std::string_view pick) const;
  Json pool_words(std::string_view hero_id) const;
  Json recruit_words(const Market::RecruitDraw& drawn) const;
  Json recruit_resting(const Json& said, std::string_view pick) const;
  // "一" to "五"; "" outside 1 to 5.
  static Json star_numeral(int star);
  // ---- wares, pack and draw show -----------------------------------------------------------------
  // Why the card cannot be bought now, "" when it can: the market's rule on the purse and charges
  // as they are at the call.
  std::string buy_block(std::string_view card_id) const;
  // One purchase: silver down by the price, the charges up by the card's uses, a note. Answers
  // the refusal, with nothing changed, when buying is refused now.
  [[nodiscard]] std::string buy_ware(std::string_view card_id);
  // Gives the item at `index` to a party hero, only while that item is still `item_id`: his
  // boons grow by it, it leaves the pack, a note. False, with nothing changed, otherwise.
  [[nodiscard]] bool use_item(size_t index, std::string_view item_id, std::string_view hero_id);
  // The draw show's lines under the name: one, or two (the second a source).
  static std::vector<Json> draw_words(const Market::RecruitDraw& drawn);

 private:
  struct KeptNote {
    Json entry;
    std::string text;
  };
  std::vector<KeptNote> _kept_notes;
  bool _save_read = false;  // the run's first read happened

  void _move_aside(const std::string& why, bool newer);
};
