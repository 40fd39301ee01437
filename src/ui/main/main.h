// Main: the root screen, the one object the game starts. A full-window container that lives for
// the whole run: it owns the campaign (`campaign`), the sound service and, in touch mode, the
// touch layer; it builds every screen outside battle whole into `_screen` and hosts the battle
// screen there while a battle runs. Every screen goes through `_fresh`, which discards the one
// before it with all its sheets (at the end of the frame, so a press may replace the screen
// that holds it); sheets are named layers over the screen, a sheet of a name replacing the one
// before at once. A screen records its way back in its "back" tag; the back action (touch back,
// Esc with the touch layer on a desktop) runs it, closes a sheet or asks before leaving.
//
// The body is split by screen: main.cpp (start-up, screens, sheets, the back action and the
// touch hooks), title.cpp (title and its movie), settings.cpp, hall.cpp, recruit.cpp, lessons.cpp (lessons, the
// queue of draw shows and the demo end), self_check.cpp (the "--smoke" run), round_trip.cpp (a battle's start and its
// outcome taken in), draw_show.cpp (the show of a hero who came), wares.cpp (the market's wares and the pack),
// muster.cpp (the muster and its seats), outlook.cpp (the muster's seven-star plate and sheet), road_map.cpp.
// Each file keeps its own layout numbers at its top; the ones shared or checked by tests are in
// main_layout.h. Tests reach the private members through `MainTestAccess`.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/campaign/campaign.h"
#include "platform/gfx/button.h"
#include "platform/gfx/control.h"
#include "platform/gfx/label.h"
#include "platform/gfx/signal.h"
#include "platform/gfx/task.h"
#include "platform/gfx/tween.h"
#include "ui/mobile_pointer.h"

class BattleScreen;
class Sound;

class Main : public Control, public MobileRoot {
 public:
  // An empty root; it builds itself on ready.
  Main();
  ~Main() override;

  // The control the current screen is built in.
  Control* current_screen() override;
  // The battle screen while a battle runs, else null.
  MobileBoard* mobile_board() override;
  // A long press: the hero sheet of an inspected hero, else the target's tip.
  void mobile_inspect(Control& target) override;
  // Takes the inspection tip away.
  void mobile_clear_inspection() override;

 protected:
  // The start-up: theme, backdrop, touch layer, sound service, save path and the title ("--smoke" runs the check).
  void on_ready() override;
  // The app's back, pause and resume; Esc as the back action in touch mode; F8 on the settings.
  void on_input(InputEvent& event) override;

 private:
  friend struct MainTestAccess;

  // ---- shell ----------------------------------------------------------------------------------
  Sound* sound = nullptr;
  MobilePointer* mobile_pointer = nullptr;
  NodeRef<Control> _screen;
  NodeRef<Control> _mobile_tip;
  std::string journal_folder;
  // The campaign: its `save_path` is where the game is saved ("" = off).
  Campaign campaign;

  // Discards the current screen and starts a new one on a background picture ("" = none) with
  // a dark veil of that opacity.
  Control* _fresh(std::string_view picture = "bg_title", float veil = 0.0f);
  // A kit button; when enabled a press plays "click" and runs the action.
  Button* _button(Node& screen, const Rect2& rect, std::string_view text, std::function<void()> action,
                  std::string_view kind = "jade", bool enabled = true);
  // A modal sheet over the current screen: its layer and its paper's rectangle.
  std::pair<Control*, Rect2> _sheet(std::string_view node_name, std::string_view heading, float wide, float tall);
  void _heading(Node& screen, std::string_view text);
  // The hero sheet of a company hero with the campaign's level, experience, boons and star.
  Control* _open_sheet(const std::string& hero_id);

  // The back action: frees or closes the topmost layer, else runs the screen's way back or asks first.
  void mobile_back();
  void _mobile_confirm(bool leaving);
  // The app's requests (back, pause, resume) and the cancel key.
  void _app_request(AppRequest request);
  void _quit(int code = 0);

  // ---- campaign state and save ----------------------------------------------------------------
  // Loads the save and shows the demo end or the map; false, and nothing changed, without one.
  bool load_game();
  // The title's reset: the campaign and the screens' own memory of it.
  void _reset();

  // ---- title and settings ---------------------------------------------------------------------
  void show_title();
  void _movie(Control& screen);
  // The notice of a save set aside: its words and where the old file is now.
  void _save_notice(const std::string& said, const std::string& kept_at);
  // A file's place as the notice shows it: under the home folder from "~/", cut into lines
  // of at most `width` pixels, after a "/" where it can.
  static std::vector<std::string> place_lines(const std::string& path, int width);
  void show_settings();
  void _toggle_setting(std::string_view key);
  void _toggle_language();
  // The gloss line of the title, or null.
  NodeRef<Label> _gloss;

  // ---- lessons and demo end -------------------------------------------------------------------
  void start_drill();
  int drills_left() const { return campaign.drills_left(); }
  void start_lesson(const std::string& lesson);
  void _drill_finished(bool won, const std::vector<std::string>& captured, const Json& reward = Json::object(),
                       const std::string& lesson = std::string(Campaign::DRILL));
  std::vector<std::string> _take_in(const std::string& encounter) { return campaign._take_in(encounter); }
  void _show_came(const std::vector<std::string>& came);
  // After a draw show: the next queued draw, else (the show closed) the demo end when it is due.
  void _after_draw();
  // A hero who came after a battle or a lesson, as the draw show shows him.
  Market::RecruitDraw _joiner_draw(const std::string& hero_id) const {
    return {hero_id, "joined", Stars::of(campaign.stars, hero_id), 0, false, 1};
  }
  void show_demo_end();
  void _close_demo_end();
  // Who came and is still to be shown, in order.
  std::vector<std::string> _draw_queue;

  // ---- self-check -----------------------------------------------------------------------------
  // The packaged files the run looks for, named as their loaders name them, in its order.
  static std::vector<std::string> smoke_files();
  // Starts the run as a task of this screen; it ends by quitting.
  void _start_self_check();
  Task<> _self_check();
  // The demo edition's part after the battle: the draw shows, the end and the way back to the map.
  Task<> _smoke_demo_end();
  // The problems found so far, in the order they were found.
  std::vector<std::string> _smoke_problems;
  // The code the run quit with; -1 until it ends.
  int _smoke_exit = -1;
  // ---- draw show -------------------------------------------------------------------------------
  // Starts the show of one outcome over the current screen, replacing a show before it; with
  // then_sheet its last click reopens the recruiting sheet, else the next joiner or the demo end.
  void show_draw(const Market::RecruitDraw& drawn, bool then_sheet = true);
  // A click on the show (or the back action): before the reveal it skips, after it it closes.
  void _draw_click();
  void _draw_skip();
  static Color _draw_glow(const Market::RecruitDraw& drawn);
  void _draw_back(Control& card);
  void _draw_face(Control& card);
  void _draw_reveal(bool lively);
  static void _draw_rays(Node& parent, Vec2 centre, const Color& colour, float strength);
  // Stops the show's tweens and takes its layer off the screen (freed at the frame's end).
  void _draw_close();
  Market::RecruitDraw _draw_drawn;
  NodeRef<Control> _draw_show;
  std::weak_ptr<Tween> _draw_run;    // the drop and flip
  std::weak_ptr<Tween> _draw_count;  // the stars counted in
  bool _draw_up = false;
  bool _draw_then_sheet = false;

  // ---- wares and pack -------------------------------------------------------------------------
  void show_wares();
  void show_pack();
  // The sheet's "Close" button, which frees the sheet.
  Control* _close_button(Control& layer, const Rect2& rect);
  // The purse plaque "Purse" at a sheet's top right; answers its silver label.
  Label* _purse(Control& layer, const Rect2& frame);
  void _pick_ware(const std::string& card);
  // Buys the picked card once when the market allows it now, else plays "error".
  void _buy_ware();
  // Gives the pack's item at `index` to a party hero, while that item is still `item_id`.
  void _use_item(size_t index, const std::string& item_id, const std::string& hero);
  std::string _ware_pick;

  // ---- the screens' own memory, emptied by the title's reset ----------------------------------
  int _map_chapter = -1;
  int _muster_page = 0;
  int _hall_page = 0;
  std::string _hall_pick;
  bool _hall_from_title = false;

  // ---- battle round trip ---------------------------------------------------------------------
  // The battle of the target stage on a new battle screen, seeded by the clock when negative;
  // nothing off the road, the party change when the party is not three known heroes, the map
  // again when the battle screen refuses the setup.
  void start_battle(int64_t seed_value = -1);
  // The battle screen's `finished`: the outcome taken in once (a call with no battle in
  // progress is logged and ignored), then the map and the draw shows or the demo end.
  void _battle_finished(bool won, const std::vector<std::string>& captured, const Json& reward = Json::object());
  void _tip_learned(const std::string& id);
  void _coach_off();
  Connection _finished_link;

  // ---- road map -------------------------------------------------------------------------------
  void show_map();
  // The chapter shown: the turned one while it is reached, else the target's; none on an empty
  // road.
  std::optional<int> map_chapter() const;
  int target_index() const { return campaign.target_index(); }
  void _turn_chapter(int chapter);
  void _pick_stage(int index);
  void _toggle_hard();
  // The plates of a chapter of that many stages: four at full width, more narrowed evenly.
  static std::vector<Rect2> stage_plates(int stages);
  void _map_heading(Control& screen, const ChapterDef& chapter);
  void _purse_bar(Control& screen);
  // A plate's words wrapped to its width, and the rows they take.
  struct PlateWords {
    std::string title, chapter, status;
    float rows = 0;
  };
  PlateWords _plate_words(int index, int wrap) const;
  void _stage_plate(Control& screen, const Rect2& rect, int index, float thumb_h);
  // The party's faces with names and levels; answers the x where they end.
  float _party_heads(Control& screen);
  // The panel of the stage ahead, or of the road's end.
  void _ahead(Control& screen, const Rect2& frame);
  // The newest notes, two lines at most.
  void _behind(Control& screen, float y);

  // ---- muster ---------------------------------------------------------------------------------

  void show_party(bool changing = false);
  void _toggle_hero(const std::string& hero_id);
  // Hovering a hero card: his match against the stage ahead, or what he carries.
  void _muster_line(const std::string& hero_id);
  void _treasure_sheet();
  void _carry_treasure(const std::string& card_id);
  void _turn_page(int by);
  std::string fight_ahead() const { return campaign.fight_ahead(); }
  int64_t xp_shown(std::string_view hero_id) const { return campaign.xp_shown(hero_id); }
  void _hero_card(Control& screen, const Rect2& rect, const std::string& hero_id);
  bool _changing = false;
  NodeRef<Label> _muster_label;

  // ---- seven-star outlook ---------------------------------------------------------------------
  static constexpr float STAR_SHEET_TEXT = 228.0f;
  // How wide a text is shown, in pixels: the theme font unless a test says otherwise.
  using TextMeasure = std::function<float(std::string_view)>;
  static float font_width(std::string_view text);
  // One kind's words as clauses, in the current language; the card-name form fits `fit`.
  std::vector<std::string> _star_clauses(const std::string& kind, const StarOutlook& outlook,
                                         const std::vector<std::string>& chosen,
                                         const TextMeasure& measure = font_width, float fit = STAR_SHEET_TEXT) const;
  // The clauses on one line when they fit, else each wrapped at `text_wide`.
  std::vector<std::string> star_lines(const std::string& kind, const StarOutlook& outlook,
                                      const std::vector<std::string>& chosen, float text_wide = STAR_SHEET_TEXT,
                                      const TextMeasure& measure = font_width) const;
  void _star_plate(Control& screen);
  void _star_sheet(Control& screen, bool up);
  // The outlook of the muster on screen, asked once per build.
  StarOutlook _outlook;

  // ---- hall -----------------------------------------------------------------------------------
  // The hall; a hero of the company given becomes the pick and his page is shown.
  void show_hall(bool from_title = false, const std::string& hero_id = "");
  // Loads the save, then the hall; without a readable save, "error", a log line and the title.
  void hall_from_title();
  void _hall_detail(Control& screen);
  // The picked hero's paper at a content width, and the height it takes.
  std::pair<Control*, float> _hall_page_of(Control& screen, const HeroDef& numbers, const std::vector<HallWord>& rows,
                                           float width);
  void _pick_seat(const std::string& hero_id);
  void _pick_word(int index);
  void _turn_hall(int by);
  int _hall_word = 0;

  // ---- recruiting -----------------------------------------------------------------------------
  // The sheet "Recruit" over the current screen; a page below 0 is the drawn hero's.
  void show_recruit(const Market::RecruitDraw& drawn = {}, int page = -1);
  // The page turns under the pool, centred on cx.
  void _recruit_turns(Control& layer, float cx, float ty, int pages);
  // The two spends and the close, in a row at by.
  void _recruit_buttons(Control& layer, const Rect2& frame, float by, const std::string& pick);
  void _pick_recruit(const std::string& hero_id);
  // The two spends: applied, the map shown (which saves), then the draw show.
  void _recruit();
  void _name_star();
  void _turn_recruit(int by);
  Market::RecruitDraw apply_draw(const Market::RecruitDraw& drawn);
  int _recruit_page = 0;
  Market::RecruitDraw _recruit_drawn;
  std::string _recruit_pick;

  // The battle screen when it is the current screen's first child.
  BattleScreen* _battle_screen() const;
  // The current screen's children, then the battle screen's, topmost first, not being freed.
  std::vector<Node*> _back_layers() const;
};
