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
  // ---- shell ----------------------------------------------------------------------------------
  static constexpr std::string_view BACKGROUNDS = "assets/art/backgrounds/%s.png";
  static constexpr Color SHADE{0.07f, 0.045f, 0.035f, 1};  // the veils' near-black brown
  static constexpr float SHEET_VEIL = 0.6f;
  static constexpr float TIP_GAP = 3;
  static constexpr int CONFIRM_WRAP = 320;
  static constexpr float CONFIRM_WIDE = 344, CONFIRM_TALL = 118, CONFIRM_TALL_LANGUAGE = 154;
  static constexpr float MORE_LINE = 17;
  // The layers the back action knows, topmost first among the screen's children.
  static constexpr std::array<std::string_view, 3> BACK_FREES = {"MobileConfirm", "ChooseTreasure", "SaveNotice"};
  static constexpr std::array<std::string_view, 5> BACK_CLOSES = {"HeroSheet", "Recruit", "Drills", "Wares", "Pack"};

  // ---- title and settings ---------------------------------------------------------------------
  struct MenuRow {
    std::string_view id, caption;
    std::string_view gloss_id, gloss;
    bool needs_save;
  };
  static constexpr std::array<MenuRow, 5> MENU = {{
      {"G:src/ui/main:102:0", "初上梁山", "G:src/ui/main:103:0", "开始游戏", false},
      {"G:src/ui/main:102:1", "再聚好汉", "G:src/ui/main:103:1", "载入进度", true},
      {"G:src/ui/main:102:2", "聚义厅上", "G:src/ui/main:103:2", "聚义厅：入伙的好汉", true},
      {"G:src/ui/main:102:3", "校定军令", "G:src/ui/main:103:3", "设置", false},
      {"G:src/ui/main:102:4", "归隐江湖", "G:src/ui/main:103:4", "退出", false},
  }};
  static constexpr Rect2 MENU_FIRST{252, 144, 136, 26};
  static constexpr float MENU_PITCH = 32;
  static constexpr Rect2 GLOSS{170, 302, 300, 16};
  static constexpr Rect2 MOTTO{170, 114, 300, 16};
  static constexpr Rect2 FOOT{170, 340, 300, 16};
  static constexpr Rect2 TITLE_SCROLL_EN{181, 36, 278, 74};
  static constexpr Vec2 TITLE_SCROLL{220, 36};
  static constexpr float MOVIE_SHADE = 0.2f;
  struct LanternSpot {
    std::string_view name;
    Vec2 at;
    double swing, period, phase;
  };
  static constexpr std::array<LanternSpot, 2> LANTERNS = {{
      {"LanternLeft", {14, 0}, 3.2, 3.7, 0.0},
      {"LanternRight", {570, 0}, 2.4, 4.6, 1.9},
  }};
  static constexpr std::string_view MOVIE = "assets/video/title.ogv";
  // The notice of a save set aside: a sheet of its words, the old file's place and one button.
  static constexpr std::string_view NOTICE = "SaveNotice";
  static constexpr float NOTICE_WIDE = 440;
  static constexpr int NOTICE_WRAP = 392;
  static constexpr float NOTICE_TOP = 48, NOTICE_LINE = 17, NOTICE_GAP = 8, NOTICE_FOOT = 14;
  static constexpr Vec2 NOTICE_BUTTON{120, 28};

  // A settings row: the sound service's member, its caption, its words on and off and the line
  // that explains it.
  struct SettingRow {
    std::string_view key;
    bool Sound::*member;
    std::string_view caption_id, caption;
    std::string_view on_id, on;
    std::string_view off_id, off;
    std::string_view text_id, text;
  };
  static const std::array<SettingRow, 6> SETTINGS;
  static constexpr Rect2 SETTINGS_PAPER{88, 82, 464, 214};
  static constexpr Rect2 SETTINGS_PAPER_EN{12, 82, 616, 214};
  static constexpr Vec2 SETTINGS_SCROLL{220, 4};
  static constexpr float SETTINGS_TOP = 116, SETTINGS_PITCH = 27;
  static constexpr Vec2 SETTING_BUTTON{64, 22};
  static constexpr int SETTING_WRAP_EN = 396;
  static constexpr Rect2 SETTINGS_BACK{260, 302, 120, 26};
  static constexpr Vec2 LANGUAGE_AT{402, 302};
  static constexpr float LANGUAGE_WIDE = 138, LANGUAGE_WIDE_EN = 182;

  // ---- road map -------------------------------------------------------------------------------
  static constexpr float MAP_VEIL = 0.3f;
  static constexpr float CORNER_LEFT = 24, CORNER_RIGHT = 558, CORNER_WIDE = 58, CORNER_TALL = 14;
  static constexpr float TURN_Y = 10, TURN_PAD = 8, TURN_GAP = 6;
  static constexpr Rect2 HEADING_WOOD{104, 2, 432, 34};
  static constexpr int HEADING_WIDE_EN = 412;
  static constexpr float DOORS_Y = 38;
  static constexpr float MAP_PURSE_TALL = 18, MAP_PURSE_END = 12, MAP_PURSE_GAP = 18, MAP_COIN = 12, MAP_COIN_ROOM = 14;
  static constexpr Rect2 PLATE{24, 62, 136, 126};
  static constexpr float PLATE_GAP = 16, PLATES_RIGHT = 616, PLATE_PAD = 4, PLATE_TEXT_GAP = 1;
  static constexpr int PLATES_AT_FULL_WIDTH = 4;
  static constexpr Vec2 THUMB{128, 64};
  static constexpr float HEADS_X = 26, HEADS_Y = 200, HEAD_PITCH = 54, HEAD_PITCH_EN = 64, HEAD_SIZE = 44;
  static constexpr float NAME_BAR = 50, NAME_BAR_EN = 60, NAME_BAR_Y = 245, NAME_BAR_TALL = 14, LEVEL_Y = 260;
  static constexpr float AHEAD_GAP = 4, AHEAD_Y = 194, AHEAD_TALL = 78, AHEAD_RIGHT = 612;
  static constexpr Vec2 ENEMY_FACE{10, 6};
  static constexpr float ENEMY_BAR_Y = 53, NAME_ROOM = 4;
  static constexpr size_t ENEMY_NAME_LONG = 4;
  static constexpr float AHEAD_COLUMN = 66, AHEAD_COLUMN_END = 8, PAY_LEAST = 212;
  static constexpr float HEAD_TALL_EN = 23, PAY_GAP_EN = 4, AHEAD_WORDS_BELOW_EN = 16;
  static constexpr float BEHIND_Y = 276, BEHIND_X = 24, BEHIND_WIDE = 592, BEHIND_TEXT = 66;
  static constexpr int BEHIND_WRAP = 530;
  static constexpr size_t BEHIND_LINES = 2;
  static constexpr float BOTTOM_X = 24, BOTTOM_Y = 322, BOTTOM_WIDE = 112, BOTTOM_PITCH = 120;

  // ---- lessons and demo end -------------------------------------------------------------------
  static constexpr float DRILLS_WIDE = 360, DRILLS_WIDE_EN = 600;
  static constexpr float LESSON_PITCH = 34;
  static constexpr int LESSON_SEED = 16;
  static constexpr Rect2 DEMO_PAPER{120, 68, 400, 224};
  static constexpr int DEMO_WRAP = 336;
  static constexpr Rect2 DEMO_BACK{260, 242, 120, 28};
  static constexpr float DEMO_VEIL = 0.3f;

  // ---- self-check -----------------------------------------------------------------------------
  static constexpr int SMOKE_DEMO_SEED = 51;
  static constexpr int SMOKE_AI_SEED = 1;
  static constexpr int SMOKE_STEPS = 3000;
  static constexpr int SMOKE_PRESSES = 6;
  static constexpr double SMOKE_HOLD = 0.25;  // real seconds between the last line and the quit
  // Pins the full edition's battle seed (the demo's is fixed), so a failed run can be replayed.
  static constexpr std::string_view SMOKE_SEED_VARIABLE = "CORVALEN_SMOKE_SEED";
  static constexpr std::array<std::string_view, 2> SMOKE_PARTY = {"wusong", "chaijin"};
  // ---- draw show -------------------------------------------------------------------------------
  static constexpr Vec2 DRAW_CARD{136, 232};  // the token
  static constexpr Vec2 DRAW_AT{252, 44};     // its resting top-left
  static constexpr Vec2 DRAW_CENTRE{320, 160};
  static constexpr float DRAW_START_Y = -240;
  static constexpr Color DRAW_VEIL{0.02f, 0.015f, 0.015f, 0.97f};
  static constexpr Color DRAW_BACK{0.45f, 0.09f, 0.08f, 1}, DRAW_BACK_EDGE{0.08f, 0.04f, 0.04f, 1};
  static constexpr std::array<float, 3> DRAW_BACK_TOPS = {66, 102, 138};
  static constexpr Rect2 DRAW_FIGURE{4, 4, 128, 224}, DRAW_PORTRAIT{36, 84, 64, 64};
  static constexpr Color DRAW_SILVER{0xdf / 255.0f, 0xe3 / 255.0f, 0xea / 255.0f, 1};
  static constexpr Color DRAW_PAPER{0xd9 / 255.0f, 0xc7 / 255.0f, 0x9c / 255.0f, 1};
  static constexpr Vec2 DRAW_CHIPS_AT{320, 276};
  static constexpr Rect2 DRAW_PLAQUE{168, 2, 304, 34};
  static constexpr float DRAW_STARS_TOP = 38, DRAW_NAME_Y = 282, DRAW_NAME_TALL = 15, DRAW_WORDS_TOP = 301;
  static constexpr int DRAW_WRAP = 520;
  static constexpr float DRAW_HINT_Y = 341;
  static constexpr Vec2 DRAW_HINT_SIDE{400, 220};  // x and width of the hint beside the name bar
  // Show seconds, divided by the pace (1.6 with the fast setting).
  static constexpr double DRAW_DROP = 0.38, DRAW_NAMED_WAIT = 0.3, DRAW_WAIT = 0.35, DRAW_FLIP = 0.13;
  static constexpr double DRAW_CHARGE = 0.9, DRAW_CHARGE_RADIUS = 150;
  // The reveal's own seconds, whatever the pace.
  static constexpr double DRAW_GLOW = 1.4, DRAW_GLOW_RADIUS = 220;
  static constexpr double DRAW_EMBER_RADIUS = 180, DRAW_EMBER_STRENGTH = 0.7, DRAW_EMBER_BREATH = 1.4;
  static constexpr float DRAW_RAYS = 0.16f, DRAW_RAYS_DIM = 0.08f, DRAW_MOTES_ABOVE = 60;
  static constexpr int DRAW_RAY_COUNT = 16;
  static constexpr double DRAW_RAYS_IN = 0.4, DRAW_RAYS_TURN = 40;
  static constexpr double DRAW_JOINED_STEP = 0.14, DRAW_STAR_STEP = 0.35;

  // ---- wares and pack -------------------------------------------------------------------------
  static constexpr float WARES_WIDE = 444, WARES_WIDE_EN = 600, WARES_WIDE_MAX = 632;
  static constexpr size_t WARES_ROW = 8;  // faces in a row; more start a second row
  static constexpr float WARE_FACE_WIDE = 66, WARE_FACE_TALL = 74, WARE_GAP = 6;
  static constexpr float WARES_SIDE = 31;                   // room beside the widest row of faces
  static constexpr float WARE_PITCH = 74 + 2 + 2 * 17 + 6;  // a face, its two lines, the gap
  static constexpr float SHEET_INSET = 24;                  // text from the paper's edge
  static constexpr float SHEET_TOP = 48;                    // the first line under the heading
  static constexpr float BUY_WIDE = 148, CLOSE_WIDE = 96, SHEET_BUTTON_GAP = 12, SHEET_FOOT = 14;
  static constexpr float BUY_ROOM = 46;  // a lacquer button's ornament and margins beside its caption
  static constexpr float PURSE_WIDE = 96, PURSE_TALL = 18, PURSE_RIGHT = 22, PURSE_TOP = 18;
  static constexpr float PACK_WIDE = 440;
  static constexpr size_t PACK_ITEMS = 4;  // items listed
  static constexpr float PACK_MARGIN = 2;  // the least room above and below the pack
  static constexpr float USE_FACE = 36, USE_GAP = 4, PACK_ROW_GAP = 6;
  static constexpr double USE_ARM = 0.4;  // real seconds before a fresh "Use_" takes presses

  // ---- hall -----------------------------------------------------------------------------------
  static constexpr int HALL_SEATS = 9;
  static constexpr float HALL_VEIL = 0.3f;
  static constexpr Rect2 HALL_COUNT{24, 38, 524, 16};
  static constexpr float HALL_DOOR_RIGHT = 616, HALL_DOOR_Y = 39, HALL_DOOR_TALL = 18, HALL_DOOR_MIN = 60;
  static constexpr Vec2 HALL_SEAT_FIRST{24, 64};
  static constexpr Vec2 HALL_SEAT_PITCH{76, 78};
  static constexpr Vec2 HALL_SEAT{68, 70};
  static constexpr Rect2 HALL_FACE{12, 8, 44, 44};
  static constexpr Rect2 HALL_NAME_BAR{3, 54, 62, 13};
  static constexpr float HALL_STARS_TOP = -6;
  static constexpr float HALL_OPEN_FADE = 0.55f;
  static constexpr Rect2 HALL_PREV{24, 298, 60, 18};
  static constexpr Rect2 HALL_PAGE{88, 298, 72, 18};
  static constexpr Rect2 HALL_NEXT{164, 298, 60, 18};
  static constexpr Rect2 HALL_BACK{70, 322, 120, 26};
  static constexpr Rect2 HALL_FIGURE{258, 62, 128, 224};
  static constexpr float HALL_PORTRAIT = 64;
  static constexpr Rect2 HALL_INFO{394, 60, 222, 228};
  static constexpr float HALL_INFO_PAD = 9, HALL_INFO_TOP = 4;
  static constexpr float HALL_LINE = 14, HALL_ROW = 14, HALL_ROW_TEXT_TOP = -1;
  static constexpr Vec2 HALL_SHEET_BOX{36, 17};
  static constexpr float HALL_LEVEL_PLATE = 52;
  static constexpr Rect2 HALL_STRIP{256, 292, 360, 56};
  static constexpr Color HALL_PICKED_ROW{0.96f, 0.89f, 0.64f, 1};

  // ---- recruiting -----------------------------------------------------------------------------
  static constexpr int RECRUIT_PAGE = 16, RECRUIT_ROW = 8;
  static constexpr float RECRUIT_WIDE = 560, RECRUIT_WIDE_EN = 620;
  static constexpr float RECRUIT_TOP = 43;  // the heading's 13 + 30
  static constexpr float RECRUIT_GRID_GAP = 6;
  static constexpr float RECRUIT_CELL = 64, RECRUIT_HEAD = 46;
  static constexpr float RECRUIT_PITCH = 64, RECRUIT_PITCH_LEAST = 62;
  static constexpr float RECRUIT_SAID_LINES = 2;
  static constexpr float RECRUIT_BUTTON_GAP = 8, RECRUIT_FOOT = 17;
  static constexpr float RECRUIT_TALLEST = 356;
  static constexpr float RECRUIT_SPEND_WIDE = 148, RECRUIT_CLOSE_WIDE = 96, RECRUIT_BUTTON_SPACE = 12;
  static constexpr float RECRUIT_TURN_WIDE = 56;
  static constexpr Color RECRUIT_DIM{0.55f, 0.55f, 0.55f, 1};

  Main();
  ~Main() override;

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

  // The touch layer's hooks.
  Control* current_screen() override;
  MobileBoard* mobile_board() override;
  void mobile_inspect(Control& target) override;
  void mobile_clear_inspection() override;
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
  static constexpr Color UNCHOSEN{0.88f, 0.88f, 0.88f, 1};
  static constexpr float MUSTER_VEIL = 0.3f;
  static constexpr float TREASURE_WIDE = 400, TREASURE_ROW = 35;
  static constexpr Vec2 TREASURE_OPTION{180, 30};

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
  struct StarGroup {
    std::string_view key, word_id, word;
  };
  static constexpr std::array<StarGroup, 3> STAR_GROUPS = {{
      {"own", "G:src/ui/main:750:0", "自带"},
      {"cards", "G:src/ui/main:750:1", "靠牌"},
      {"none", "G:src/ui/main:750:2", "缺"},
  }};
  static constexpr float STAR_PLATE_RIGHT = 632.0f;
  static constexpr float STAR_SHEET_WIDE = 300.0f;
  static constexpr float STAR_CHIP_STEP = 11.0f;
  static constexpr float STAR_SHEET_TEXT = 228.0f;
  static constexpr float STAR_PLATE_TOP = 9, STAR_PLATE_TALL = 20, STAR_SHEET_TOP = 29;
  static constexpr float STAR_SHEET_EXTRA_EN = 100;
  static constexpr Color STAR_MISSING{0.94f, 0.66f, 0.63f, 1};
  static constexpr Color STAR_DIM{0.45f, 0.45f, 0.45f, 1};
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
  void _pick_recruit(const std::string& hero_id);
  // The two spends: applied, the map shown (which saves), then the draw show.
  void _recruit();
  void _name_star();
  void _turn_recruit(int by);
  Market::RecruitDraw apply_draw(const Market::RecruitDraw& drawn);
  int _recruit_page = 0;
  Market::RecruitDraw _recruit_drawn;
  std::string _recruit_pick;

 protected:
  void on_ready() override;
  void on_input(InputEvent& event) override;

 private:
  // The battle screen when it is the current screen's first child.
  BattleScreen* _battle_screen() const;
  // The current screen's children, then the battle screen's, topmost first, not being freed.
  std::vector<Node*> _back_layers() const;
};
