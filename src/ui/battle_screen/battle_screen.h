// The battle screen: one object that fights one battle from the first hand to the last panel of
// the result. It owns the engine (`battle`) and the AI's own generator (`rng`), draws the board
// from the engine's state at every change (never patching it), turns the player's input into the
// engine's legal commands, runs the enemy's turns, shows every batch of events and ends on the
// result or the drill's end panel. The root screen creates it, hands it the battle's inputs
// (`setup`, `guests`, `journal_folder`, `coach_on`, `teach`), connects its three signals and adds
// it; it is freed with its container.
//
// Guarantees: every command goes through the engine; a refusal changes nothing but the hint; no
// show routine touches the screen after it has been removed from the display (every wait goes
// through `_playback_waits`, which leaving releases); the global time scale is 1 whenever no
// hit-stop runs; with a headless display (or `driven`) nothing suspends and no animation starts.
//
// One class, its body split by concern: shell (setup, lifecycle, language), pacing (waits,
// hit-stops, floaters), flow (commands, enemy turn), board (the redraw), pieces (tokens, badges,
// card faces), status_bar, and the files of the input, menus, forecasts, reach frames, info
// panels, seven-star strip, event player and shows, parley, coach, log and results.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/battle/battle.h"
#include "core/growth.h"
#include "core/rewards.h"
#include "platform/base/json.h"
#include "platform/base/rng.h"
#include "platform/gfx/button.h"
#include "platform/gfx/control.h"
#include "platform/gfx/label.h"
#include "platform/gfx/signal.h"
#include "platform/gfx/task.h"
#include "platform/gfx/texture.h"
#include "platform/gfx/timer.h"
#include "platform/gfx/tween.h"
#include "platform/gfx/wait.h"
#include "ui/battle_report/report.h"
#include "ui/guide.h"
#include "ui/mobile_pointer.h"

class Aim;
class Canvas;
namespace Journal {
class Writer;
}
namespace battle_layout {
struct ActionRow;
struct LookRow;
}  // namespace battle_layout

// One clickable area of the last board redraw. A lookup walks `_zones` from the last drawn to the
// first, so the card drawn on top wins where hand cards overlap.
struct HitZone {
  Rect2 rect;
  std::string kind;  // "unit", "slot", "reserve", "seat", "card"; "" for none
  int uid = 0;       // unit and card zones: the unit's or the hand card's uid
  std::string hero;  // reserve and seat zones: the hero id
  int side = 0;      // unit, slot and seat zones (a seat is side 0)
  std::string row;   // slot zones
  int col = -1;      // slot zones
  bool empty() const { return kind.empty(); }
};

// What the player has picked: a piece with its action mode, a hand card or a reserve hero.
struct Selection {
  std::string kind;  // "unit", "play", "deploy"; "" for nothing selected
  int unit = 0;
  std::string mode;  // "attack", "any", "seven", "unite", "duel", "skill", "ultimate", "guard", "move", "retreat",
                     // "fate"
  bool menu = true;
  std::optional<Vec2> at;  // the action menu's anchor
  std::string hand;        // drags only: "left", "right", "touch"
  int order = 0;
  std::vector<int> with;  // mode "unite": the partners, ascending, at most 2
  int card = 0;
  std::string hero;
  bool empty() const { return kind.empty(); }
};

// The open choice panel: a move confirmation or a choice among options.
struct AskRecord {
  std::string kind;  // "move", "choose"; "" for no panel
  std::vector<Command> options;
  std::vector<std::string> labels;
  Vec2 at;
  Json title_entry;  // a deferred text, worded again at every redraw
  std::string title;
  bool mend = false;
  bool star = false;
  int columns = 0;  // 2 for the star choice, else 0
  std::optional<Rect2> clear;
  bool empty() const { return kind.empty(); }
};

// One number of an info record: a kit icon name or a one-character word, its text, its ink.
struct InfoStat {
  std::string icon;
  std::string text;
  std::optional<Color> ink;
};
// One element row of an info record: its label and its kinds.
struct InfoKinds {
  std::string label;
  std::vector<std::string> kinds;
};
// The hero whose sheet the info box can open.
struct SheetRef {
  std::string id;
  int side = 0;
};

// What the info box shows about one thing; the empty record is the how-to-play help.
struct InfoRecord {
  std::string name;
  std::string sub;
  std::string body;  // paragraphs; "**" spans accented by `roles`
  std::vector<std::string> roles;
  std::string art;       // a portrait path
  std::string card_art;  // a card picture path
  std::vector<InfoStat> stats;
  std::vector<InfoKinds> kinds;
  int level = 0;
  std::optional<SheetRef> sheet;
  // Builds the same record again in the current language; holds ids and copies, never pointers.
  std::function<InfoRecord()> refresh_text;
  bool empty() const {
    return name.empty() && sub.empty() && body.empty() && art.empty() && card_art.empty() && stats.empty() &&
           kinds.empty() && level == 0 && !sheet;
  }
};

// A press that may become a drag.
struct Grab {
  std::string kind;  // "card", "reserve", "unit"; "" for none
  int uid = 0;       // card or unit
  std::string hero;  // reserve
  Vec2 at;
  std::string hand;     // "left", "right"
  bool waited = false;  // moved to a drag while a show was still running
  bool empty() const { return kind.empty(); }
};

// The drag under way.
struct DragRecord {
  std::string kind;  // "card", "reserve", "unit"; "" for none
  int uid = 0;       // card or unit
  std::string hero;  // reserve
  bool aimed = false;
  std::string hand;  // "left", "right", "touch"
  bool empty() const { return kind.empty(); }
};

// One reach frame: a rectangle and its colour.
struct AreaFrame {
  Rect2 rect;
  Color color;
};

// Where the guide overlay put the adviser's panel; empty (no panel) while none stands.
struct GuideLayout {
  std::optional<Rect2> panel;
  std::optional<Rect2> act;
  std::string word;
  std::string side;
  std::vector<Rect2> next;
  std::vector<Rect2> look;
  std::string form;
  int at = 0;
  int steps = 0;
  bool clear = true;
  std::optional<Rect2> shown;
  std::optional<Rect2> arrow;
  bool empty() const { return !panel.has_value(); }
};

// What a tip or a drill step gives the guide: the adviser, the words (already worded), the
// command to guide (null for none), focus names and extra rectangles to look at, and the panel's
// buttons ("" next: no button, the words "照着做" instead).
struct GuideSpec {
  std::string coach_id;
  std::string coach_name;
  std::string words;
  std::string then;
  std::string count;
  Json command;
  std::vector<std::string> look;
  std::vector<Rect2> also;
  std::string next;
  std::function<void()> next_call;
  std::string next_name;
  std::string stop;
  std::function<void()> stop_call;
  bool told = false;
};

// One place of the guide's chain and the arrow's word there (already worded); no place when
// the thing to act on is not on screen.
struct GuideStep {
  std::optional<Rect2> place;
  std::string word;
};

// The hero sheet opened from the info box.
struct OpenHero {
  std::string id;
  int side = 0;
  NodeRef<Control> panel;
};

// One hero's row of the result panel's experience bars.
struct XpRow {
  Growth::GrowthChange change;
  bool guest = false;
  NodeRef<Control> fill;
  NodeRef<Label> level_label;
  Rect2 face;
  int shown_level = 1;
  NodeRef<Control> ring;
  NodeRef<Control> arrows;
};

// The level badge of a risen hero: its plate (tagged "level_badge" with its words, "pulsing"
// once it pulses), halo, shine, glint and words.
struct LevelBadge {
  NodeRef<Control> plate;
  NodeRef<Control> halo;
  NodeRef<Control> shine;
  NodeRef<Control> glint;
  NodeRef<Label> label;
  std::shared_ptr<Tween> pop;
};

// One row of the level-up panel.
struct LevelUpRow {
  NodeRef<Control> row;
  Vec2 centre;  // of the face, in screen pixels
  LevelBadge badge;
};

// One cell of a hero's stat changes: its words, x offset, line and width.
struct ChangeCell {
  std::string words;
  float x = 0;
  int line = 0;
  float width = 0;
};

// One column of the reward amounts.
struct RewardColumn {
  std::string_view key;  // "renown", "silver", "xp"
  std::string caption;
  float offset = 0;
  Color ink;
};

// The hint line's stored value: a function (worded from the drop target at each read), a deferred
// text record, or a Chinese text ("" for no hint).
struct HintEntry {
  Json text = "";
  std::function<std::string()> fn;
};

// The duel stage of a parley: both fighters (index 0 the challenger) and the centre lines.
struct StageParts {
  std::array<int, 2> uids{0, 0};
  std::array<int, 2> hp{0, 0};
  std::array<int, 2> max{0, 0};
  std::array<std::string, 2> names;  // Chinese, worded when shown
  std::array<NodeRef<Control>, 2> portrait;
  std::array<Vec2, 2> home;
  std::array<NodeRef<Control>, 2> fill;
  std::array<NodeRef<Label>, 2> health, rolls;
  NodeRef<Label> round, score, verdict;
  bool empty() const { return uids[0] == 0 && uids[1] == 0; }
};

class BattleScreen : public Control, public ReportSource, public MobileBoard {
 public:
  BattleScreen();
  ~BattleScreen() override;

  // ---- signals --------------------------------------------------------------------------------
  // Once, when the player leaves the after-battle panels (or a drill's end): won, side 0's
  // captured heroes, the reward.
  Signal<bool, std::vector<std::string>, Json> finished;
  // The player turned the adviser off from its panel.
  Signal<> coach_closed;
  // A tip was shown and is learned: its id.
  Signal<std::string> tip_learned;

  // ---- entry points of the root screen --------------------------------------------------------
  // Starts the battle; false (and the screen stays inert) when the engine refuses to start or
  // the screen was set up already.
  [[nodiscard]] bool setup(const std::string& encounter, const std::vector<std::string>& heroes, int64_t seed_value,
                           const Json& experience = Json::object(), const Json& gathered = Json::object());
  // Marks tips as learned; outside tutorials and drills keeps only the tips usable in any battle.
  void teach(const std::vector<std::string>& seen);
  // The victory condition of an encounter, as the battle report words it.
  static std::string aim_words(const EncounterDef& encounter);
  // A card face (66 × 74) at a point; needs no battle.
  static Button* _card_face(Node& parent, Vec2 at, const std::string& card_id, const Color& mark = TRANSPARENT,
                            std::string_view stamp = "", bool foot = true);
  // The text cut with "…" to fit the width in the 12-pixel font; unchanged when it fits.
  static std::string _cut_to(const std::string& text, int width);
  // How a seven-star source is worded in the strip's info.
  static std::string source_words(const StarSource& source);
  // Switches the battle's language (F8, the log heading, the root screen's back confirmation).
  void battle_language() { _battle_language(); }
  // Closes the shortage dialog (the touch back key).
  void close_order_dialog() { _close_order_dialog(); }

  // ---- set by Main ----------------------------------------------------------------------------
  // The guests fighting with the party, by hero id.
  std::vector<std::string> guests;
  // Where the battle's journal is written; "" for none.
  std::string journal_folder;
  // Whether the adviser gives tips.
  bool coach_on = true;
  // Driven from outside (the self-check, tests): instant, and no enemy timer. Set before the
  // screen is first added.
  bool driven = false;

  // ---- driven play (the self-check, the movie tool) -------------------------------------------
  // The engine, read-only: the phase, whose turn, the state.
  const Battle& engine() const { return battle; }
  // Whether the screen was added after a successful setup and built its board.
  bool ready() const { return _built(); }
  // Whether a command would be taken now: not busy and no batch of events being shown.
  bool idle() const { return !busy && !_playing; }
  // Sends one player command as the board would (nothing while busy, left or not built).
  void issue(const Command& command) { _issue(command); }
  // Sends one player command past the busy mark (the self-check's driver).
  void issue_now(const Command& command) {
    busy = false;
    _issue(command);
  }
  // The AI's command for a side, capped per turn as the enemy's own.
  Command ai_choice(int side) { return _ai_choice(side); }
  // Commands given by the active side in this side-turn.
  int given_this_turn() const { return _given_this_turn(); }
  // Ends the opening hand or the player's turn, as the end button does.
  void end_turn() { _end_turn(); }
  // The enemy's next command after the gap.
  void enemy_step() { _enemy_step(); }
  // The log lines written so far.
  const std::vector<std::string>& shown_log() const { return log_lines; }
  // Whether the result panel has come up.
  bool result_shown() const { return _continue_button.exists(); }
  // Whether the spoils panel stands and waits for a pick.
  bool spoils_open() const { return _spoils.exists() && !_spoils_done; }
  // Takes the spoil at that index.
  void take_spoil(int index) { _take_spoil(index); }
  // The after-battle panels' one way forward (hurries a reveal or moves on).
  void result_pressed() { _result_pressed(); }
  // Whether the player has left the after-battle panels.
  bool left() const { return _left; }

  // ---- the touch layer's view of the board ----------------------------------------------------
  // The control the touch layer turns pointer events into.
  Control* board_control() override { return this; }
  // The side of a unit on the board, none for another uid.
  std::optional<int> unit_side(int uid) const override;
  // Whether a drag is under way.
  bool is_dragging() const override { return !drag.empty(); }
  // Starts a touch drag of a hand card (uid), a reserve hero (id) or an own unit (uid).
  void drag_begin(std::string_view kind, const Json& id) override;
  // The drag follows the pointer.
  void drag_move(Vec2 at) override { _drag_move(at); }
  // Drops the drag at the point; the drag is over afterwards whatever happens.
  void drag_drop(Vec2 at) override;
  // Whether a batch of events is being shown.
  bool is_playing() const override { return _playing; }
  // Whether the shortage dialog stands.
  bool order_dialog_open() const override { return _dialog_open(); }
  // Hurries the show under way.
  void hurry() override { _rush = true; }
  // Whether a choice panel is open.
  bool is_asking() const override { return !ask.empty(); }
  // Whether something is selected.
  bool has_pending() const override { return !pending.empty(); }
  // The adviser's panel as it stands, empty for none.
  Rect2 guide_panel() const override;
  // A double tap at the point on one of the player's units; answers whether it acted.
  bool double_click(Vec2 at) override { return _double_click(at); }
  // Drops the drag, the choice panel, the selection and the hint.
  void cancel_choice() override { _cancel(); }

  // ---- what the battle report reads of the screen ---------------------------------------------
  // The hero id whose defeat wins this battle, "" when the enemy leader is the aim.
  std::string aim_id() const override;
  // {"id": the name's text id or "", "source": the remembered Chinese name}.
  Json _report_actor(int uid) const override;
  // What the log says of a unit that is tamed: its leader's own words, else the default.
  std::string _tamed_words(int uid) const override;
  // The engine the report words.
  const Battle& report_battle() const override { return battle; }

 protected:
  void on_enter_tree() override;
  void on_exit_tree() override;
  void on_language_changed() override;
  void on_input(InputEvent& event) override;
  void on_unhandled_input(InputEvent& event) override;

 private:
  friend struct BattleScreenTestAccess;

  // Rows per column of the action menu: 7 on a desktop, 6 on a touch device.
  static int MENU_ROWS();
  // How the player won, "" unless the battle is over and won.
  std::string won_words() const;

  // ---- engine ---------------------------------------------------------------------------------
  Battle battle;
  Rng rng;

  // ---- battle inputs --------------------------------------------------------------------------
  std::string encounter_id;
  std::string encounter_name;
  std::vector<std::string> party;
  Json xp = Json::object();
  Json pack = Json::object();
  bool tutorial = false;

  // ---- flow flags -----------------------------------------------------------------------------
  bool busy = false;
  bool instant = false;
  bool _playing = false;
  bool _rush = false;
  bool _leaving_battle = false;
  std::shared_ptr<Timer> _timer;

  // ---- pacing ---------------------------------------------------------------------------------
  using PlaybackWait = WaitNode;
  WaitRegistry _playback_waits;
  int _holds = 0;

  // ---- layers ---------------------------------------------------------------------------------
  NodeRef<Control> _layer, _glow_layer, _area_layer, _info_layer, _sheet_layer, _coach_layer, _fx;

  // ---- board view -----------------------------------------------------------------------------
  std::vector<HitZone> _zones;
  std::map<int, NodeRef<Control>> _unit_nodes;
  std::map<int, NodeRef<Label>> _hp_labels;
  std::map<int, NodeRef<Button>> _card_nodes;
  std::string _drawn_locale;
  NodeRef<Label> _bar_label;

  // ---- token record (kept for the whole battle) -----------------------------------------------
  std::map<int, Rect2> _unit_rects;
  std::map<int, int> _unit_sides;
  std::map<int, std::vector<std::string>> _words;
  std::map<int, int> _max_hp;

  // ---- selection and input --------------------------------------------------------------------
  Selection pending;
  DragRecord drag;
  AskRecord ask;
  NodeRef<Label> ask_title;
  NodeRef<Control> ask_veil;
  std::vector<NodeRef<Button>> ask_buttons;
  std::vector<int> mulligan_marks;
  Grab _grab;
  NodeRef<Control> _ghost;
  NodeRef<Aim> _arrow;
  NodeRef<Control> _order_dialog;
  int _dialog_cost = 0;
  int _dialog_balance = 0;

  // ---- status text ----------------------------------------------------------------------------
  HintEntry _hint_entry;
  InfoRecord info;
  // A batch of events was shown since the last redraw: the info box's record is built again.
  bool _info_stale = false;
  OpenHero _open_hero;
  // The hint as shown now (worded at every read); "" for none.
  std::string hint_text() const;
  // Stores a hint unchanged: a Chinese text, a deferred text record, or a function.
  void set_hint(Json value);
  void set_hint(std::function<std::string()> words);
  void clear_hint() { set_hint(Json("")); }

  // ---- log and journal ------------------------------------------------------------------------
  std::map<int, std::string> names;
  std::map<int, std::string> _actor_ids;
  std::map<int, std::string> _card_ids;
  std::vector<Json> _report_events;
  std::vector<Json> _unsaved_report;
  Json _last_roll = Json::object();
  std::vector<std::string> log_lines;
  std::string dice_text;
  std::shared_ptr<Journal::Writer> _journal;
  NodeRef<Label> _log_label;
  NodeRef<Control> _log_heading;
  NodeRef<Control> _log_frame;
  NodeRef<Control> _log_rule;

  // ---- seven stars ----------------------------------------------------------------------------
  std::map<std::string, NodeRef<Control>> star_chips;
  NodeRef<Control> star_tag;
  NodeRef<Control> _seven_notice;
  bool _seven_notice_seen = false;

  // ---- shows ----------------------------------------------------------------------------------
  Json _cast = Json::object();
  std::vector<int> _duel;
  bool _after_attack = false;
  int _fx_count = 0;
  NodeRef<Control> _stage;
  StageParts _stage_parts;
  NodeRef<Control> _parley_box;
  HitZone _area_focus;
  // Every sound of the shows is also written to `_heard` while `_keep_heard` is on (tests).
  bool _keep_heard = false;
  std::vector<std::pair<std::string, double>> _heard;

  // ---- coach ----------------------------------------------------------------------------------
  std::vector<TipRecord> _tips;
  int _tip_index = -1;
  std::map<std::string, bool> _tips_seen;
  int _tip_turn = -1;
  GuideLayout guide;
  Json drill = Json::array();
  int drill_step = -1;
  NodeRef<Control> _drill_end;
  // The drill's end has run (the panel may since have gone with the screen).
  bool _drill_done = false;
  // Why the drill cannot go on from its current step ("" while it can); acted on after the redraw.
  std::string _drill_stuck;
  // What was logged once: unknown focus names (per battle), unknown conditions (per tip), the
  // adviser record without a name.
  std::set<std::string> _focus_logged;
  std::set<std::string> _when_logged;
  bool _coach_logged = false;

  // ---- results --------------------------------------------------------------------------------
  BattleReward reward;
  NodeRef<Control> _result;
  std::shared_ptr<Tween> _result_tween;
  bool _result_done = false;
  std::vector<NodeRef<Control>> _result_lines;
  std::vector<NodeRef<Label>> _count_labels;
  bool _counted = false;
  int _count_step = -1;
  std::vector<Growth::GrowthChange> _growth;
  std::vector<Growth::GrowthChange> _level_ups;
  std::vector<XpRow> _xp_rows;
  NodeRef<Button> _continue_button;
  NodeRef<Control> _levelup;
  std::vector<LevelUpRow> _levelup_rows;
  std::shared_ptr<Tween> _levelup_tween;
  bool _levelup_ready = false;
  NodeRef<Button> _levelup_button;
  NodeRef<Control> _spoils;
  int _spoil_pick = -1;
  bool _spoils_done = false;
  std::vector<NodeRef<Button>> _spoil_cards;
  NodeRef<Button> _spoil_take;
  NodeRef<Button> _spoil_leave;
  bool _left = false;

  // ==== shell ===================================================================================
  // The language switch (F8, the log heading, Main's back confirmation).
  void _battle_language();
  // Re-words the board, the shortage dialog and an open hero sheet after a language change.
  void _refresh_language();
  // The pack as the screen keeps it: the known keys, each of its type, else its default.
  static Json _normalised_pack(const Json& gathered);
  // Whether the layers exist (the screen was added once after a successful setup).
  bool _built() const { return _layer.exists(); }
  // In the tree and not being left.
  bool _on_display() const { return is_inside_tree() && !_leaving_battle; }
  // The engine's grace test: turn + ahead within the grace turns.
  bool _in_grace(int ahead = 0) const;
  // A panel's rectangle with its top kept within 2 and 358 − its height.
  static Rect2 _clamp_panel(Rect2 rect);
  // A deferred text of a catalogue id, its Chinese the fallback: worded again at every showing.
  static Json _said(std::string_view id, std::string_view chinese, const Json& args = Json::array());
  // Why a drill refuses a command: the words of a step with a "do" pattern, or of a talk step.
  static Json _drill_gate_words(bool asks);

  // ==== pacing ==================================================================================
  double _pace() const;
  // A tween owned by the screen at the pace of its making.
  std::shared_ptr<Tween> _tween();
  Tween::Wait _playback_completion(std::shared_ptr<Tween> source);
  Timer::Wait _playback_completion(std::shared_ptr<Timer> source);
  template <class... Args>
  typename Signal<Args...>::Wait _playback_completion(Signal<Args...>& source) {
    return wait_for(source, &_playback_waits);
  }
  // `seconds` of show time at the pace of now; `_wait_real` takes real seconds.
  Tween::Wait _wait(double seconds);
  Tween::Wait _wait_real(double seconds);
  // A hit-stop of `HIT_STOP` seconds, or of `seconds`.
  Task<> _hit_stop();
  Task<> _hit_stop(double seconds);
  // Keeps a routine that has not finished yet until it ends or the screen is freed.
  void _run(Task<> task);
  // Wakes every wait, stops its animation, restores the time scale.
  void _release_waits();
  Rect2 _rect_of(int uid) const;
  static std::string _tier_word(std::string_view tier);
  void _floater(const Rect2& rect, std::string_view text, const Color& color, double times = 1, float lift = 0);
  void _flash(Control* node, const Color& color);
  void _shake(float strength);
  void _sparks(Vec2 at, const Color& color, int amount = 16, float fall = 90, Control* layer = nullptr);
  void _draw_bar_text(const Rect2& bar, const std::string& first, const Color& first_ink, const std::string& second,
                      const Color& second_ink);
  void _set_bar_line(Label* label, const std::string& text);
  void _hover_card(NodeRef<Button> node, const std::string& card_id, float y);

  // ==== flow ====================================================================================
  // Sends one player command (the drill gate first); nothing while busy, left or not built.
  void _issue(const Command& command);
  // The enemy's next command after the gap; `chooser` picks it (the AI by default).
  void _enemy_step();
  using Chooser = std::function<Command(BattleScreen&)>;
  void _enemy_step(const Chooser& chooser);
  // The AI's command for a side, capped per turn so a free command is not chosen for ever.
  Command _ai_choice(int side);
  Task<> _present(std::vector<BattleEvent> events);
  void _after_events();
  void _end_turn();
  void _end_turn_pressed();
  // Starts (or restarts) the one enemy timer; stops it with `_stop_timer`.
  void _arm_timer();
  void _stop_timer();
  // Commands given by the active side in this side-turn.
  int _given_this_turn() const;

  // ==== board ===================================================================================
  void _refresh();
  // The last zone of one of the kinds that holds the point, or an empty zone.
  HitZone _zone_at(Vec2 at, const std::vector<std::string>& kinds) const;
  bool _my_turn() const;
  // What the selection and the player's turn offer, gathered once per redraw.
  struct BoardOffers {
    std::vector<Command> options;  // the selection's candidates
    std::vector<Command> legal;    // on the player's free turn only
    std::set<int> targets;
    std::set<std::pair<std::string, int>> squares;  // side 0
    std::set<std::string> rows;                     // whole rows of side 1
    std::set<std::string> together;                 // own rows a column move enters
    std::set<int> actors;
    std::set<int> playable;
    std::set<std::string> deployable;
    bool more_to_do = false;
    bool free_turn = false;
    std::string placing;  // the branch being placed
  };
  BoardOffers _offers() const;
  void _draw_square(int side, std::string_view row, int col, const BoardOffers& offers);
  void _draw_log_page();
  void _draw_seats(const BoardOffers& offers);
  void _draw_command_plate();
  void _draw_end_button(const BoardOffers& offers);
  // The end button's caption by the phase and whose turn it is.
  std::string _end_caption() const;
  void _draw_hand(const BoardOffers& offers);
  // The branch of what is being placed: a pending deploy's hero, a card's troop, the pending unit.
  std::string _placing_branch() const;

  // ==== pieces ==================================================================================
  Control* _unit_token(const Rect2& rect, const UnitRecord& unit, int index);
  bool _is_aim(const UnitRecord& unit) const;
  void _aim_badge(Control& token);
  static std::string _unit_short_id(const UnitRecord& unit);
  void _piece_seal(Control& token, const Rect2& area, std::string_view word, std::string_view symbol, const Color& ink);
  void _order_marks(Control& token, const Rect2& rect, const Rect2& seal);
  void _ready_glow(Control& token, const Rect2& rect);
  static bool _near_death(int hp, int max_hp);
  void _piece_marks(Control& piece, const Rect2& portrait, const std::map<std::string, int>& status, bool dying);
  Rect2 _leader_rect(int index) const;
  void _relic_slots();
  void _set_highlights_off();
  void _fold_menus();
  // The first mark of a unit's mark list: its mark, badge, ink, and how many there are.
  struct Mark {
    std::string mark;
    std::string badge;
    Color ink;
  };
  std::vector<Mark> _marks_of(const UnitRecord& unit) const;
  // A looping effect strip on a piece; none when the strip is missing.
  void _status_strip(Control& piece, std::string_view strip, Vec2 at);

  // ==== status bar ==============================================================================
  struct BarLine {
    std::string text;
    Color ink;
  };
  BarLine _bar_first() const;
  BarLine _bar_second(const BoardOffers& offers) const;

  // ==== input (pointer, drag and drop) ==========================================================
  Grab _grab_at(Vec2 at, std::string_view hand = "left");
  // A batch of our own turn is being shown; a drag tried meanwhile is told to wait.
  bool _showing_ours() const;
  void _say_showing();
  // Starts a drag of a hand card (uid), a reserve hero (id) or an own unit (uid) with a hand;
  // true when it started, else the refusal is the hint.
  bool drag_begin(std::string_view kind, const Json& id, std::string_view hand);
  void _drag_move(Vec2 at);
  // The ghost and the aimed arrow follow the pointer of a drag.
  void _aim_at(Vec2 at);
  // The adviser's arrow keeps clear of the forecast plate the aimed arrow shows (its figures are
  // what the player weighs): when the plate comes up or moves, the guide is placed again.
  void _guide_follows_plate();
  void _end_drag();
  void _cancel();
  bool _double_click(Vec2 at);
  void _self_cast(int uid);
  bool _right_click(Vec2 at);
  bool _hit_unit(int uid);
  bool _hit_slot(int side, const std::string& row, int col);
  std::vector<Command> _candidates() const;
  Command _option_for_unit(int uid) const;
  Command _option_for_slot(int side, const std::string& row, int col) const;
  Command _zone_option(const HitZone& zone) const;
  std::optional<CardInstance> _hand_card(int uid) const;
  bool _hostile(const Command& option) const;
  bool _moves_together(const Command& option) const;
  std::vector<Command> _friendly_options(int actor, int target) const;
  int _short_drag_cost(const UnitRecord& unit, std::string_view hand, const HitZone& zone = {}) const;
  Control* _token_picture(const std::string& hero_id);
  // The device-mode switch is on and the touch layer sits over the screen's container.
  bool _touch_layer_drives() const;

  // ==== selection, clicks and choice panels =====================================================
  void _pick_unit(int uid);
  // On a desktop a hostile option of a picked unit belongs to the right hand: a left click on it
  // is refused with `words`. Answers whether it was.
  bool _left_hand_refused(const Command& option, const Json& words);
  void _pick_slot(int side, const std::string& row, int col);
  void _pick_card(int uid);
  void _pick_reserve(const std::string& hero);
  void _pick_wounded(const std::string& hero);
  // Refuses with a reason (a text or a deferred text record): journal line, hint, error sound,
  // redraw; the shortage dialog when the cost is above the points left on the player's turn.
  void _refuse(const Json& reason, int cost = 0);
  void _show_order_dialog(int cost, int left);
  void _close_order_dialog();
  void _end_from_order_dialog();
  // The shortage dialog stands (alive and not being freed).
  bool _dialog_open() const { return _order_dialog.alive(); }
  void _ask_move(const Command& option, Vec2 at);
  void _ask_choose(const std::vector<Command>& options, int target, Vec2 at);
  void _ask_mend(const std::vector<Command>& options, Vec2 at);
  void _answer(int index);
  void _ask_panel();
  float _menu_y(float proposed, float tall, Vec2 anchor) const;
  std::vector<int> unite_mates() const;
  std::string _option_caption(const Command& option) const;
  // The hover info of a choice panel's button.
  void _ask_hover(Button& button, const Command& option, const std::string& caption);
  // The hint of a piece just selected by a click: why it cannot attack, when it cannot.
  Json _selected_hint(const UnitRecord& unit) const;
  // The joint attack's hint: click partners, or who attacks together.
  Json _unite_hint() const;
  // A refused deploy: the points missing, or no post to stand on.
  void _refuse_deploy(const std::string& hero);
  // A deferred text that takes its touch wording on a touch device.
  static Json _device_said(std::string_view id, std::string_view chinese, const Json& args = Json::array());
  // A card's name as a deferred text of the catalogue.
  static Json _card_name(const std::string& card_id);
  static std::string _hero_name(const std::string& hero_id);
  int _mend_health(const std::string& hero) const;
  InfoRecord _mend_info(const std::string& hero) const;
  Vec2 _click_point(int uid) const;

  // ==== forecasts and refusal words =============================================================
  std::string _preview(const Command& option) const;
  std::string unite_words(const Command& option, bool short_form = false) const;
  // Why the zone takes no option of the selection and the drag (the current ones by default).
  std::string _why_not(const HitZone& zone) const;
  std::string _why_not(const HitZone& zone, const Selection& picked, const DragRecord& held) const;
  std::string _slot_why(int side, const std::string& row, int col) const;
  std::string _slot_why(int side, const std::string& row, int col, const Selection& picked,
                        const DragRecord& held) const;
  bool _onto_itself(const HitZone& zone) const;
  std::string _drag_words(int uid) const;
  // Why a piece cannot be dragged, as a deferred text.
  Json _no_drag_words(const UnitRecord* unit, std::string_view hand) const;
  std::string _hover_block_reason(const UnitRecord& target) const;
  std::string _answer_words(const UnitRecord& unit, const UnitRecord& target) const;
  std::string _heal_words(const Json& ops, const UnitRecord* owner, bool doubled) const;
  std::string _aim_notes(const Json& ops, const UnitRecord* target, std::string_view kind_of = "metal") const;
  void _relation_words(const Rect2& where, const BattleEvent& event);
  std::string _target_words(const Json& move, const HitZone& zone, const UnitRecord* owner) const;
  // The unit a blow of the attacker at the target lands on, and who takes it in words ("" for the
  // target itself).
  std::pair<const UnitRecord*, std::string> _struck_words(const UnitRecord& attacker, const UnitRecord& target) const;
  // A card's record as a move: its written fields with its name and target kind.
  static Json _card_move(const CardDef& def);

  // ==== reach frames ============================================================================
  std::vector<AreaFrame> _frames_for(const Command& option) const;
  void _draw_frames(const std::vector<AreaFrame>& frames);
  void _flash_frames(const std::vector<AreaFrame>& frames);
  void _hover_area(const HitZone& zone);
  void _show_reach();
  void _preview_reach(const std::string& kind, int order = 0);
  Rect2 _row_rect(int side, std::string_view row) const;
  Rect2 _side_rect(int side) const;
  std::vector<AreaFrame> _area_frames(const Json& move, const UnitRecord* owner, int side, const Command& option) const;
  Control* _frame_box(Node& parent, const Rect2& rect, const Color& colour, bool flashing);
  void _unite_hover(const HitZone& zone);

  // ==== info panels =============================================================================
  InfoRecord _unit_info(const UnitRecord& unit) const;
  std::string camp_words() const;
  bool _camp_bare() const;
  void _show_info(const InfoRecord& what);
  InfoRecord _card_info(const std::string& card_id) const;
  InfoRecord _post_info(int index, const std::string& row, int col) const;
  InfoRecord _hero_info(const std::string& hero_id) const;
  void _show_hero_sheet(const std::string& hero_id, int whose);
  void _open_sheet(const std::string& hero_id, int whose);
  // A skill's record and its one-line paragraph, priced at what its next use costs `side`.
  InfoRecord _skill_info(const Json& skill, const std::string& text_id = "", int side = 0) const;
  Json _skill_line(const Json& skill, const std::string& text_id, int side = 0) const;
  int _next_cost(const Json& skill, int side) const;
  static std::string _skill_id(const UnitRecord& unit, int order = 0);
  std::string _status_words(const UnitRecord& unit, const std::string& status) const;
  std::string middles_words(int index) const;
  std::string middle_role(const UnitRecord& unit) const;
  std::string camp_state_words(int index) const;
  std::string wall_words(int index, bool opposing = false) const;
  // info: when a held buff (stat -> amount) is spent; a count of actions in words; the name of a
  // middle post's role.
  static std::string _held_words(const std::map<std::string, int>& stats);
  static std::string _action_count(int actions);
  static std::string middle_role_name(std::string_view role);
  // info: the lines and rows shared by the records.
  static std::string _branch_line(const std::string& branch, const std::string& weapon, bool placed);
  static std::string _nick_and_role(const HeroDef& hero);
  static std::vector<Json> _moves_of(const UnitRecord& unit);
  static std::vector<Json> _moves_of(const HeroDef& hero);
  static std::vector<InfoKinds> _kinds_row(const std::string& blow, const std::vector<Json>& moves,
                                           const std::string& guard, const std::vector<std::string>& weak);
  static std::string _kind_name(std::string_view kind);
  static std::string _reach_words(const Json& definition);
  static std::string _move_element(const Json& definition);
  static std::vector<std::string> _ailment_notes(const Json& definition);
  // info: the width of one element chip with its name, and the element rows laid out in lines.
  struct KindPlace {
    float x = 0;
    std::string label;
    std::vector<std::string> kinds;
  };
  static float _kind_step(const std::string& kind);
  static std::vector<std::vector<KindPlace>> _kinds_flow(const std::vector<InfoKinds>& entries, float wide);

  // ==== seven-star strip ========================================================================
  static Rect2 seven_strip_rect();
  void _seven_strip();
  // The dark kinds a card would light.
  std::vector<std::string> card_stars(const CardInstance& card) const;
  static int _source_rank(const StarSource& source);
  void _star_tag(const std::string& kind);
  std::string star_tag_words(const std::string& kind) const;
  void _ask_star(const std::vector<Command>& options, Vec2 at);
  std::string star_rarity(const std::string& kind) const;
  int _star_rank(const std::string& kind) const;
  InfoRecord _star_info(const std::string& kind) const;
  // seven-star strip: the lighting wave of a lit chip, the strip's words (appending the accent
  // roles), and a kind's sources by rank.
  void _star_alive(Control& chip, const std::string& kind, int place, int lit_count);
  std::string seven_words(std::vector<std::string>& roles) const;
  std::vector<StarSource> _sorted_sources(const std::string& kind) const;
  InfoRecord _seven_info() const;
  void _star_lit(const BattleEvent& event);
  Task<> _seven_falls(BattleEvent event);

  // ==== action menu =============================================================================
  void _draw_action_menu();
  void _pick_mode(const std::string& mode, int order = 0);
  bool order_waiting() const;
  bool _can_all_out() const;
  void _refuse_numbed(const std::string& who);
  Json _pending_skill(const UnitRecord& unit) const;
  static const battle_layout::ActionRow* _action_row(std::string_view mode);
  // A row's caption and its plain hover info (name, "行动", help), in the current language.
  static std::string _action_caption(std::string_view mode);
  static InfoRecord _action_info(std::string_view mode);
  // The hover info of a piece's menu row (an order by number, or a mode), rebuilt from the piece.
  InfoRecord _menu_row_info(const UnitRecord& unit, const std::string& mode, int order) const;

  // ==== event player and shows ==================================================================
  // The row of a table with that key, or null.
  template <size_t N>
  static const battle_layout::LookRow* _look(const std::array<battle_layout::LookRow, N>& table, std::string_view key) {
    for (const auto& row : table)
      if (row.key == key) return &row;
    return nullptr;
  }

  // Shows one event and returns when its show is over.
  Task<> _play_event(BattleEvent event);
  Task<> _great_impact(UnitRecord used, Json move, std::vector<AreaFrame> frames);
  // The order the great impact strikes its squares in: row by row from the top (tops within 4 px
  // count as one row), each row from the left.
  static void _impact_order(std::vector<Rect2>& hits);
  // The uid of the live token drawn at exactly that rect, else of the last one recorded there, else 0.
  int _uid_at(const Rect2& rect) const;
  // The drawn token of a uid while it is alive, else null (looked up afresh after every await).
  Control* _token(int uid) const;
  // A uid read from an event key, 0 when the key is missing or not a number.
  static int _uid_of(const Json& event, std::string_view key);
  Vec2 _centre_of(int uid) const { return _rect_of(uid).center(); }
  static Color _side_colour(int side);
  void _sound(std::string_view name, double pitch = 1.0);
  // -- the event player's arms: one per kind of event, found by kind in `_event_arm`'s table --
  // One event as its arm starts: the event, its kind, and whether a strike's show just ran.
  struct EventCue {
    const BattleEvent& event;
    const std::string& kind;
    bool after_strike = false;
  };
  using EventArm = Task<> (BattleScreen::*)(const EventCue& cue);
  // A show on the duel's stage: true when it took the event, false to show it on the board.
  using StageArm = Task<bool> (BattleScreen::*)(const BattleEvent& event, StageParts& parts);
  struct EventArmRow {
    std::string_view kind;
    EventArm arm = nullptr;  // null: the kind shows nothing
    StageArm stage = nullptr;
  };
  // The row of that kind, or null for a kind outside the catalogue.
  static const EventArmRow* _event_arm(std::string_view kind);
  // The leader's uid of a side (0 when it has none on the board) and its name.
  int _leader_uid(int side) const;
  std::string _leader_name(int side) const;
  Task<> _attack_arm(const EventCue& cue);
  Task<> _counter_arm(const EventCue& cue);
  Task<> _damage_arm(const EventCue& cue);
  Task<> _status_arm(const EventCue& cue);
  Task<> _skill_arm(const EventCue& cue);
  Task<> _duel_start_arm(const EventCue& cue);
  Task<> _parley_arm(const EventCue& cue);
  Task<> _challenge_arm(const EventCue& cue);
  // Redraws the board (a pass, a mulligan).
  Task<> _redraw_arm(const EventCue& cue);
  Task<> _accept_arm(const EventCue& cue);
  Task<> _decline_arm(const EventCue& cue);
  Task<> _turn_start_arm(const EventCue& cue);
  Task<> _stall_arm(const EventCue& cue);
  Task<> _stalled_arm(const EventCue& cue);
  Task<> _over_arm(const EventCue& cue);
  Task<> _play_arm(const EventCue& cue);
  Task<> _equip_arm(const EventCue& cue);
  Task<> _ambush_set_arm(const EventCue& cue);
  Task<> _ambush_arm(const EventCue& cue);
  Task<> _scout_arm(const EventCue& cue);
  Task<> _pilfer_arm(const EventCue& cue);
  Task<> _command_gain_arm(const EventCue& cue);
  Task<> _mended_arm(const EventCue& cue);
  Task<> _deploy_arm(const EventCue& cue);
  Task<> _move_arm(const EventCue& cue);
  Task<> _seated_arm(const EventCue& cue);
  Task<> _retreat_arm(const EventCue& cue);
  Task<> _retreat_tick_arm(const EventCue& cue);
  Task<> _fled_arm(const EventCue& cue);
  Task<> _leader_free_arm(const EventCue& cue);
  Task<> _all_out_arm(const EventCue& cue);
  Task<> _last_stand_arm(const EventCue& cue);
  Task<> _reflect_arm(const EventCue& cue);
  Task<> _defeat_arm(const EventCue& cue);
  Task<> _save_arm(const EventCue& cue);
  Task<> _duel_round_arm(const EventCue& cue);
  Task<> _duel_end_arm(const EventCue& cue);
  Task<> _unite_arm(const EventCue& cue);
  Task<> _combo_arm(const EventCue& cue);
  Task<> _heal_arm(const EventCue& cue);
  Task<> _status_end_arm(const EventCue& cue);
  Task<> _ward_arm(const EventCue& cue);
  Task<> _buff_arm(const EventCue& cue);
  Task<> _buff_used_arm(const EventCue& cue);
  Task<> _guard_arm(const EventCue& cue);
  Task<> _guard_redirect_arm(const EventCue& cue);
  Task<> _rescue_arm(const EventCue& cue);
  Task<> _shield_arm(const EventCue& cue);
  Task<> _immune_arm(const EventCue& cue);
  Task<> _stood_fast_arm(const EventCue& cue);
  Task<> _share_arm(const EventCue& cue);
  Task<> _camp_ward_arm(const EventCue& cue);
  Task<> _morale_arm(const EventCue& cue);
  Task<> _guards_lost_arm(const EventCue& cue);
  Task<> _line_broken_arm(const EventCue& cue);
  Task<> _wrath_arm(const EventCue& cue);
  Task<> _posture_arm(const EventCue& cue);
  Task<> _break_arm(const EventCue& cue);
  Task<> _recover_arm(const EventCue& cue);
  Task<> _momentum_arm(const EventCue& cue);
  Task<> _refresh_arm(const EventCue& cue);
  Task<> _star_arm(const EventCue& cue);
  Task<> _seven_arm(const EventCue& cue);
  Task<> _fate_call_arm(const EventCue& cue);
  Task<> _fate_used_arm(const EventCue& cue);
  Task<bool> _stage_round(const BattleEvent& event, StageParts& parts);
  Task<bool> _stage_damage(const BattleEvent& event, StageParts& parts);
  Task<bool> _stage_defeat(const BattleEvent& event, StageParts& parts);
  Task<bool> _stage_end(const BattleEvent& event, StageParts& parts);
  // -- the info box's parts --
  std::vector<std::string> _unit_traits(const UnitRecord& unit, const std::vector<std::string>& words) const;
  Json _skills_line(const UnitRecord& unit, const LeaderDef* leader_def) const;
  // A leader's kind line, with its words added to the body: how it fights and falls, the camp,
  // its morale and fate, and the other side's points and cards.
  std::string _leader_lines(const UnitRecord& unit, const LeaderDef* leader_def, Json& body) const;
  // The box with nothing picked: how to play, scrolled when it does not fit.
  void _show_how_to(Control& layer);
  // The head's stats in two columns from `top`: an icon or a letter, then the value.
  static void _info_stats(Control& layer, const std::vector<InfoStat>& stats, float column, float column_wide,
                          float top);
  static void _info_kinds(Control& layer, const std::vector<std::vector<KindPlace>>& flow, float left, float top);
  // -- the result panel's parts --
  struct ResultFace {
    std::string hero;
    std::string mark;
    bool dim = false;
    bool ours = true;
  };
  // The rewards, loot, first treasure and experience, worked out as the result opens; guests
  // gain nothing and count as fielded.
  void _award_battle();
  // The party, then the heroes we took.
  std::vector<ResultFace> _result_faces() const;
  void _draw_result_faces(Control& paper, const std::vector<ResultFace>& faces, float width, float step);
  // The reward rows and their totals from `y`, each hidden until revealed; the y under them.
  float _result_rows(Control& paper, float width, float y, float line);
  // The reveal at the platform's own speed: the verdict, the rows one by one, the count, the bars.
  void _reveal_result(Label& title);
  // -- the action menu's parts --
  // One row of the menu as it is drawn.
  struct MenuRow;
  std::vector<MenuRow> _order_rows(const UnitRecord& unit, const std::set<int>& order_numbers) const;
  void _menu_buttons(Control& menu, const std::vector<MenuRow>& rows, const std::vector<int>& column_sizes,
                     const std::vector<float>& widths, float pitch, const std::string& who);
  // -- the piece's parts --
  // The seal on a piece's top edge: the leader's (or its retreat count, or its waiting orders),
  // the guard's, or the aim's badge.
  void _top_seal(Control& token, const Rect2& rect, const UnitRecord& unit, int index);
  // The numbers' slip: hit points, attack, armour and a damage shift; returns the hit points.
  Label* _token_numbers(Control& token, const UnitRecord& unit);
  // -- the preview's words, one per kind of command (its unit and target null when missing) --
  using PreviewWords = std::string (BattleScreen::*)(const Command& option, const UnitRecord* unit,
                                                     const UnitRecord* target) const;
  std::string _attack_preview(const Command& option, const UnitRecord* unit, const UnitRecord* target) const;
  std::string _skill_preview(const Command& option, const UnitRecord* unit, const UnitRecord* target) const;
  std::string _ultimate_preview(const Command& option, const UnitRecord* unit, const UnitRecord* target) const;
  std::string _unite_preview(const Command& option, const UnitRecord* unit, const UnitRecord* target) const;
  std::string _move_preview(const Command& option, const UnitRecord* unit, const UnitRecord* target) const;
  std::string _play_preview(const Command& option, const UnitRecord* unit, const UnitRecord* target) const;
  // -- the guide's chains, one way per kind of command --
  struct GuideChain;
  using GuideSteps = GuideChain (BattleScreen::*)(const Json& command) const;
  struct GuideRow {
    std::string_view kind;
    GuideSteps steps;
  };
  // The rect of a piece on the board, none when it is not there.
  std::optional<Rect2> _guide_piece(int uid) const;
  // Whether that piece is the one picked or being dragged.
  bool _guide_picked(int uid) const;
  // The end (or mulligan) button.
  GuideChain _guide_press(const Json& command) const;
  GuideChain _guide_parley(const Json& command) const;
  GuideChain _guide_deploy(const Json& command) const;
  GuideChain _guide_play(const Json& command) const;
  GuideChain _guide_attack(const Json& command) const;
  GuideChain _guide_move(const Json& command) const;
  // The other kinds: a friendly drag, a double press on itself, or by the action menu.
  GuideChain _guide_by_hand(const Json& command) const;
  // The places a tip has the player look at: its extra rectangles and its focus, once each, none
  // where a step of the path stands.
  std::vector<Rect2> _guide_looks(const GuideSpec& spec, const std::vector<Command>& legal,
                                  const std::vector<Rect2>& path);
  // -- end of the split parts --
  // The move named by a skill event: the unit's ultimate, skill or one of its orders; null when none.
  Json _move_named(const UnitRecord& unit, const std::string& name, bool ultimate) const;

  // Dice strip, banners, the seven notice, kind looks.
  struct DieFace {
    NodeRef<Control> die;
    NodeRef<Label> number;
    int step = -1;
  };
  Task<> _banner(std::string text, Color color, double hold);
  Task<> _roll_dice(std::string caption, Json groups, std::string tail, std::string verdict, Color verdict_color);
  void _tumble(double progress, std::vector<DieFace>& dice);
  void _maybe_show_seven_notice();
  void _finish_seven_notice();
  void _hide_seven_notice();
  void _kind_fx(const std::string& kind, Vec2 at, Vec2 toward = {0, -1}, double times = 1);

  // Strikes, cards and effects.
  Rect2 _body_at(Vec2 at) const;
  void _ours_fx(std::string_view name, const Rect2& body, bool great = false);
  void _ailment_fx(std::string_view name, const Rect2& body);
  void _burn(const Rect2& body);
  void _strip(std::string_view name, Vec2 at, double pace_times = 1, bool flip_h = false, bool flip_v = false,
              int times = 1);
  Task<> _ignite_row(int index, std::string row);
  Task<> _melee(int uid, int side, Rect2 target, std::string tier);
  Task<> _smash(int uid, Rect2 target);
  Task<> _shoot(Vec2 from, Vec2 to, std::string tier, std::string strip = "arrow", Color tint = WHITE, int shooter = 0);
  Task<> _lance(Vec2 from, Vec2 to);
  bool _pierces(const Json& move) const;
  Task<> _duel_clash(int winner);
  Task<TextureHandle> _snapshot(Rect2 rect);
  Task<> _break_piece(int uid, Rect2 rect);
  Task<> _fly_card(BattleEvent event);
  void _patch_hp(Label* label, int hp, bool hurt = true);
  Task<> _card_opening(BattleEvent event);
  Task<> _unite_in(BattleEvent event);
  Task<> _charge(BattleEvent event);

  // Parley dialog and duel stage.
  void _draw_parley();
  // What the parley dialog shows, kept so that a new language can word it again while the duel it
  // led to is being shown.
  struct ParleyView {
    std::array<UnitRecord, 2> fighters;
    std::array<std::string, 2> leaders;  // each side's leader's name, for a stand-in
    std::array<int, 2> bonus{0, 0};
    DuelOdds odds;
    bool answering = false;
    int caller = 1;
    bool deciding = false;
  };
  std::optional<ParleyView> _parley_seen;
  std::string _parley_locale;
  void _draw_parley(const ParleyView& view);
  void _parley_word(const std::string& kind);
  Task<> _open_stage(BattleEvent event);
  void _close_stage();
  // True when the open stage showed the event (also when the screen was left meanwhile).
  Task<bool> _stage_event(BattleEvent event);

  // ==== coach ===================================================================================
  void _tip_pick(const std::vector<Command>& legal);
  void _tip_draw(const std::vector<Command>& legal);
  void _tip_finish();
  void _tip_event(const BattleEvent& event);
  bool _drill_on() const;
  Command _drill_expected() const;
  bool _drill_panel_up() const;
  void _drill_finish();
  void _drill_next();
  void _drill_quit();
  void _drill_draw(const std::vector<Command>& legal);
  std::string tip_words(const TipRecord& tip) const;
  void _tip_pressed();
  void _coach_stop();
  // Whether a tip's condition holds; an unknown one is false (logged once for the tip).
  bool _tip_when(const TipRecord& tip, const std::vector<Command>& legal);
  // The uids of a unit list of `TIP_UNITS`.
  std::vector<int> _tip_units(std::string_view list, const std::vector<Command>& legal) const;
  // The command a tip guides, null for none.
  Json _tip_command(const TipRecord& tip, const std::vector<Command>& legal) const;
  // A tip's after-words for the command guided ("" for none).
  std::string _then_words(const TipRecord& tip, const Json& command) const;
  // The catalogue id of a tip's field ("text", "then"): by its place in the tutorial data.
  static std::string _tip_field_id(const TipRecord& tip, std::string_view key);
  // The placeholders "{aim}", "{bound}", "{guest}" filled.
  std::string _fill_names(std::string words) const;
  // The adviser of the panel: the drill script's, else the tutorial data's.
  std::pair<std::string, std::string> _coach();

  // The guide chain.
  struct GuideChain {
    std::vector<GuideStep> steps;
    int at = 0;
  };
  GuideChain _guide_chain(const Json& command) const;
  void _guide_show(const GuideSpec& spec, const std::vector<Command>& legal);
  std::vector<Rect2> _focus_rects(const std::string& name, const std::vector<Command>& legal);
  std::optional<Rect2> _seat_rect(const std::string& hero) const;
  std::optional<Rect2> _card_rect(int uid) const;
  static Rect2 _slot_rect(int side, std::string_view row, int col);
  std::optional<Rect2> _menu_rect(const std::string& kind, int order) const;
  std::optional<Rect2> _parley_rect(const std::string& kind) const;
  std::vector<Rect2> _menu_panels() const;
  std::vector<Rect2> _open_panels() const;
  std::optional<Rect2> _command_target(const Json& command) const;
  // Two rectangles overlap by at least 60 % of the smaller one's area (none without area).
  static bool _same_place(const Rect2& a, const Rect2& b);
  // Draws the panel in a form at a place on the coach layer.
  void _guide_panel(const GuideSpec& spec, const Guide::Form& form, const Rect2& at, const std::string& words);

  // Drills.
  // [shown steps before the current one + 1, all shown steps]: a shown step has "say" and no
  // "enemy".
  std::pair<int, int> _drill_progress() const;
  // Why the current step cannot be played on the player's free turn, "" when it can.
  std::string _drill_stuck_cause(const std::vector<Command>& legal) const;
  // The step's words in the current language, under its catalogue id.
  std::string _drill_words(const Json& step, int index, std::string_view key) const;

  // ==== log and journal =========================================================================
  void _remember_names();
  void _note_events(const std::vector<BattleEvent>& events);
  void _add_report(const Json& entry);
  void _journal_step();
  // Writes a refusal line when a journal is open.
  void _journal_refusal(const Json& reason);
  std::string _command_words(const Command& command) const;
  void _refresh_report_language();
  // The last `fits` log lines, in English wrapped to `width` and cut to `fits` page lines.
  std::string _visible_log(int fits, int width) const;
  // Fits the log page above an info frame whose top is at `top`: 0 to LOG_LINES lines.
  void _fit_log(float top);
  // Whether a log line fits the page (170 px in the 12-pixel font).
  static bool log_holds(const std::string& line);
  // A unit's name: "主帅" for uid -1, a unit on the board as it stands, else as remembered, "?".
  std::string _name(int uid) const;
  // The names, card and move name a command is worded with.
  Json _command_context(const Command& command) const;
  void _show_report(const ReportLines& shown);

  // ==== results =================================================================================
  // The result panel, built once when a campaign battle is over: reward, journal end, loot,
  // treasure, experience, music, and the panel revealed (at once in instant mode).
  void _show_result();
  static std::vector<RewardColumn> _columns();
  // One row's amounts (renown, silver, experience); answers the three count labels, none where
  // the amount is 0.
  std::vector<NodeRef<Label>> _reward_cells(Control& row, float left, float y, const std::array<int, 3>& amounts);
  std::string _advice() const;
  // The one line of advice after a defeat: the first rule that holds.
  static std::string advice_for(const SideRecord& me, const BattleReview& seen, const std::vector<std::string>& taken,
                                bool grounded, const std::string& reason, bool leader_down);
  void _reveal_line(int index);
  void _set_counts(double progress);
  void _count_up(double progress);
  void _count_done();
  void _fill_xp(double progress, bool lively = false);
  void _result_finish();
  // The panel's notes, each a line (or wrapped lines) with an optional element name.
  struct ResultNote {
    std::string text;
    std::string name;
    Color ink;
  };
  std::vector<ResultNote> _result_notes(const std::string& treasure, bool first_treasure) const;
  static float _faces_width(int faces);

  // The one way forward: hurries the panel's reveal or moves on to the next panel, and at the
  // end emits `finished` once.
  void _result_pressed();
  bool _spoils_due() const;
  std::pair<std::string, std::string> _spoil_words(const std::string& card_id) const;
  std::vector<std::string> _spoil_options() const;
  void _show_spoils();
  void _pick_spoil(int index);
  void _take_spoil(int index);

  void _show_level_up();
  static std::vector<ChangeCell> _change_cells(const std::vector<Growth::StatChangeRow>& changes, float wide);
  void _reveal_level_up(int index);
  LevelBadge _level_badge(Control& row, Vec2 right_top, const std::string& words);
  void _pulse_level_badge(LevelBadge& badge);
  void _level_up_finish();
  // Hides every element of the result layer but its dimming.
  void _hide_result_panels();
  // A paper panel centred on the screen, with the rosette on its top edge.
  Control* _result_paper(float width, float height, std::string_view name = "");
  // The treasure won and whether it is the campaign's first, worked out by `_show_result`.
  std::string _treasure;
  bool _first_treasure = false;
  bool _spoils_dealt = false;

  // The first entry: theme, instant mode, background, layers, timer, music, first drawing.
  void _build();
  bool _set_up = false;
  bool _inert = false;
};
