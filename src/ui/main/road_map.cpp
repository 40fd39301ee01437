// The road map, the campaign's home screen: one chapter's stage plates, the purse, the party,
// the stage ahead with its foes and pay, the newest notes and the doors. Showing it seats the
// heroes bound ahead and saves.
#include <algorithm>
#include <cmath>

#include "core/campaign/campaign_texts.h"
#include "core/content/content.h"
#include "core/growth.h"
#include "core/market.h"
#include "core/muster.h"
#include "i18n/game_text.h"
#include "i18n/text_entry.h"
#include "platform/base/log.h"
#include "platform/base/text_util.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/color_rect.h"
#include "platform/gfx/scroll_box.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/game_plates.h"
#include "ui/main/main.h"
#include "ui/main/main_layout.h"
#include "ui/sound.h"
#include "ui/text_layout.h"
#include "ui/text_measure.h"
#include "ui/ui_kit.h"
#include "ui/widgets.h"

using namespace main_layout;

namespace {

constexpr float MAP_VEIL = 0.3f;
constexpr float CORNER_LEFT = 24, CORNER_RIGHT = 558, CORNER_WIDE = 58, CORNER_TALL = 14;
constexpr float TURN_Y = 10, TURN_PAD = 8, TURN_GAP = 6;
constexpr Rect2 HEADING_WOOD{104, 2, 432, 34};
constexpr int HEADING_WIDE_EN = 412;
constexpr float DOORS_Y = 38;
constexpr float MAP_PURSE_TALL = 18, MAP_PURSE_END = 12, MAP_PURSE_GAP = 18, MAP_COIN = 12, MAP_COIN_ROOM = 14;
// Four plates fill the row exactly: 4 * 136 + 3 * 16 = 592, from 24 to PLATES_RIGHT at 616. The
// corner buttons, the paper of the stage ahead and the bottom row end on that same 616, so these
// numbers move together.
constexpr Rect2 PLATE{24, 62, 136, 126};
constexpr float PLATE_GAP = 16, PLATES_RIGHT = 616, PLATE_PAD = 4, PLATE_TEXT_GAP = 1;
constexpr int PLATES_AT_FULL_WIDTH = 4;
constexpr Vec2 THUMB{128, 64};
// A party column stacks without overlap: the face runs from 200 to 244, the name bar from 245 to
// 259 and the level plate from 260 to 274, just above the notes at 276. In both languages the
// pitch is 4 more than the name bar's width, which keeps neighbouring names apart.
constexpr float HEADS_X = 26, HEADS_Y = 200, HEAD_PITCH = 54, HEAD_PITCH_EN = 64, HEAD_SIZE = 44;
constexpr float NAME_BAR = 50, NAME_BAR_EN = 60, NAME_BAR_Y = 245, NAME_BAR_TALL = 14, LEVEL_Y = 260;
constexpr float AHEAD_GAP = 4, AHEAD_Y = 194, AHEAD_TALL = 78, AHEAD_RIGHT = 612;
constexpr Vec2 ENEMY_FACE{10, 6};
constexpr float ENEMY_BAR_Y = 53, NAME_ROOM = 4;
constexpr size_t ENEMY_NAME_LONG = 4;
constexpr float AHEAD_COLUMN = 66, AHEAD_COLUMN_END = 8, PAY_LEAST = 212;
constexpr float HEAD_TALL_EN = 23, PAY_GAP_EN = 4, AHEAD_WORDS_BELOW_EN = 16;
constexpr float BEHIND_Y = 276, BEHIND_X = 24, BEHIND_WIDE = 592, BEHIND_TEXT = 66;
constexpr int BEHIND_WRAP = 530;
constexpr size_t BEHIND_LINES = 2;
// Five buttons 112 wide at a pitch of 120 end at 24 + 480 + 112 = 616; a sixth would need narrower
// ones.
constexpr float BOTTOM_X = 24, BOTTOM_Y = 322, BOTTOM_WIDE = 112, BOTTOM_PITCH = 120;

constexpr Color COIN_FACE = UiKit::rgb(0xe8b84a);
constexpr Color COIN_RIM = UiKit::rgb(0x8a5f1c);
constexpr Color UNREACHED = {0.42f, 0.42f, 0.42f, 1};
// Fully transparent, so that the button laid over a party face shows nothing until it is hovered
// or pressed.
constexpr Color HEAD_IDLE = {0, 0, 0, 0};

std::string _shown(const Json& text) { return TextEntry::render(text); }

// The purse's coin: a gold disc with a square hole.
class Coin : public Control {
 public:
  Coin() : Control("MapCoin") { set_mouse_filter(MouseFilter::ignore); }

 protected:
  // The discs are painted from the back forward. At the purse's size of 12 the rim has radius 6
  // and the gold 5, which leaves a one-pixel edge, and the hole is a 3 by 3 square in the rim's
  // colour.
  void on_draw(Canvas& canvas) override {
    const Vec2 centre = size() * 0.5f;
    const float radius = std::min(size().x, size().y) / 2;
    canvas.circle(centre, radius, COIN_RIM);
    canvas.circle(centre, radius - 1, COIN_FACE);
    canvas.rect({centre.x - 1.5f, centre.y - 1.5f, 3, 3}, COIN_RIM);
  }
};

}  // namespace

// ---- the road ---------------------------------------------------------------------------------

std::optional<int> Main::map_chapter() const { return campaign.map_chapter(_map_chapter); }

// Turns to a chapter from 0 up to the furthest one reached; any other number, or a road with
// nothing reached, is ignored without a sound.
void Main::_turn_chapter(int chapter) {
  const std::optional<int> reached = campaign.chapter_reached();
  if (chapter < 0 || !reached || chapter > *reached) return;
  Sound::play("click");
  _map_chapter = chapter;
  // A replay picked in the chapter being left must not stay the target. Stage indices start at 0,
  // so -1 matches no plate.
  campaign._replay = -1;
  show_map();
}

// The campaign decides what a click means and this method acts on the answer. A cleared stage is
// first picked, and the redrawn plate then asks for a second click to fight it again.
void Main::_pick_stage(int index) {
  switch (campaign.pick_stage(index)) {
    case StagePick::ignored:
      return;
    case StagePick::start:
      start_battle();
      return;
    case StagePick::picked:
      Sound::play("click");
      show_map();
      return;
  }
}

// The permission is asked again here although show_map joins the click only when it holds. The
// redraw through show_map also saves the new setting.
void Main::_toggle_hard() {
  if (!campaign.hard_allowed()) {
    Sound::play("error");
    return;
  }
  campaign.hard = !campaign.hard;
  Sound::play(campaign.hard ? "drums" : "click");
  show_map();
}

// Up to four stages keep the full plate and stay at the left. Beyond that the width is shared out:
// five stages give floor((592 - 64) / 5) = 105 at a pitch of 121, so the last plate ends at 613,
// inside the 616 limit. No stages give an empty list.
std::vector<Rect2> Main::stage_plates(int stages) {
  std::vector<Rect2> out;
  float wide = PLATE.w, pitch = PLATE.w + PLATE_GAP;
  if (stages > PLATES_AT_FULL_WIDTH) {
    wide =
        std::floor((PLATES_RIGHT - PLATE.x - PLATE_GAP * static_cast<float>(stages - 1)) / static_cast<float>(stages));
    pitch = wide + PLATE_GAP;
  }
  for (int k = 0; k < stages; ++k) out.emplace_back(PLATE.x + pitch * static_cast<float>(k), PLATE.y, wide, PLATE.h);
  return out;
}

// ---- the screen -------------------------------------------------------------------------------

void Main::show_map() {
  // Seating comes before the save and before anything is drawn, so that the file and the party row
  // below both hold the heroes bound to the stage ahead.
  campaign._seat_the_bound();
  (void)campaign._write_save();
  Sound::music("title");
  Control* screen = _fresh("bg_title", MAP_VEIL);
  screen->set_name("Map");
  screen->set_tag_function("back", [this] { show_title(); });

  const std::optional<int> shown = map_chapter();
  const std::optional<int> reached = campaign.chapter_reached();
  // Without a chapter the heading, the turners and the plates are left out, while the purse, the
  // doors and the bottom row are still built, so the player can leave the screen.
  if (!shown) Log::error("the road has no stages: the map shows none");
  if (shown) _map_heading(*screen, Content::road()[static_cast<size_t>(*shown)]);

  // The chapter turners.
  float turner_x = CORNER_LEFT;
  // Places a button at turner_x and moves turner_x past it. With both captions short, the first
  // sits at 24 and the second at 24 + 58 + 6 = 88; when there is no previous chapter, the next one
  // takes the left place. A long caption widens its own button and pushes the other along.
  auto turner = [&](std::string_view name, std::string_view id, std::string_view text, int chapter) {
    const std::string caption = GameText::lookup(id, text);
    const float wide = std::max(CORNER_WIDE, static_cast<float>(UiKit::text_width(caption)) + TURN_PAD);
    Button* button = UiKit::button(*screen, {turner_x, TURN_Y, wide, CORNER_TALL}, caption, "jade");
    button->set_name(std::string(name));
    button->pressed.connect(*button, [this, chapter] { _turn_chapter(chapter); });
    turner_x += wide + TURN_GAP;
  };
  // These tests match the bounds in _turn_chapter, so a turner that is shown leads to a chapter it
  // will accept.
  if (shown && *shown > 0) turner("PrevChapter", "G:src/ui/main:600:0", "上一章", *shown - 1);
  if (shown && reached && *shown < *reached) turner("NextChapter", "G:src/ui/main:600:1", "下一章", *shown + 1);

  _purse_bar(*screen);

  if (Market::open("recruit")) {
    // The count of rights left drives three things: the number in the caption, the gold of its
    // ink, and the breathing ring. At zero the door stays and still opens the sheet.
    const int64_t left = Market::rights_left(campaign.renown, campaign.rights_used);
    const std::string caption = left > 0 ? GameText::format_id("G:src/ui/main:602:0", "招贤 ×%d", {left})
                                         : GameText::lookup("G:src/ui/main:602:1", "招贤");
    const float wide = std::max(CORNER_WIDE, static_cast<float>(UiKit::text_width(caption)) + TURN_PAD);
    const Rect2 rect(CORNER_LEFT, DOORS_Y, wide, CORNER_TALL);
    // A dark plate like the purse's, so that the gold of a right left reads.
    Button* door =
        UiKit::box(*screen, rect, caption, UiKit::NAME_PLATE, UiKit::NAME_EDGE, left > 0 ? UiKit::GOLD : UiKit::TEXT);
    door->set_name("RecruitDoor");
    door->pressed.connect(*door, [this] {
      Sound::play("click");
      show_recruit();
    });
    if (left > 0) {
      // The ring lies two pixels outside the door on each side, so it frames the caption without
      // covering it.
      Panel* ring = UiKit::outline_box(*screen, rect.grown(2), UiKit::GOLD, 1);
      ring->set_name("RecruitCall");
      std::shared_ptr<Tween> breath = ring->create_tween();
      breath->set_loops(0);
      breath->tween_property(*ring, &Control::modulate, &Control::set_modulate, WHITE.with_alpha(0.15f), 0.6);
      breath->tween_property(*ring, &Control::modulate, &Control::set_modulate, WHITE, 0.5);
    }
  }
  if (Market::open("wares")) {
    _button(*screen, {CORNER_RIGHT, DOORS_Y, CORNER_WIDE, CORNER_TALL}, GameText::lookup("G:src/ui/main:603:0", "集市"),
            [this] { show_wares(); })
        ->set_name("WaresDoor");
  }

  if (shown) {
    const ChapterDef& chapter = Content::road()[static_cast<size_t>(*shown)];
    // Plates are numbered along the whole road, not within the chapter: plate k stands for stage
    // first + k, the same count that node_index and _replay use.
    const int first = Campaign::chapter_start(*shown).value_or(0);
    const std::vector<Rect2> plates = stage_plates(static_cast<int>(chapter.stages.size()));
    // The texts first: the more rows the wordiest plate needs, the shorter every thumbnail.
    float thumb_h = THUMB.y;
    for (size_t k = 0; k < plates.size(); ++k) {
      const float rows = _plate_words(first + static_cast<int>(k), static_cast<int>(plates[k].w - 2 * PLATE_PAD)).rows;
      // A plate of 126 less its padding leaves 118 for picture and words. Words up to 54 tall
      // leave the thumbnail its full 64, and taller ones eat into it, down to nothing at worst.
      // Taking the least over the chapter lines up the words of its plates.
      thumb_h = std::min(thumb_h, std::max(0.0f, plates[k].h - 2 * PLATE_PAD - rows * UiKit::LINE_HEIGHT));
    }
    for (size_t k = 0; k < plates.size(); ++k) _stage_plate(*screen, plates[k], first + static_cast<int>(k), thumb_h);
  }

  const float heads_end = _party_heads(*screen);
  // The paper takes what the party row leaves. Three heads in Chinese end at 26 + 3 * 54 = 188, so
  // it starts at 192, is 612 - 188 = 424 wide and ends at 616 whatever the party's size.
  _ahead(*screen, {heads_end + AHEAD_GAP, AHEAD_Y, AHEAD_RIGHT - heads_end, AHEAD_TALL});
  _behind(*screen, BEHIND_Y);

  // The bottom row.
  const bool on_road = Campaign::on_road(campaign.target_index());
  float x = BOTTOM_X;
  // Hands out the next place and moves x on, so the order of the calls below is the order on the
  // screen: 24, 144, 264, 384 and 504. Each button must call it exactly once.
  auto next_rect = [&x] {
    const Rect2 rect(x, BOTTOM_Y, BOTTOM_WIDE, UiKit::LACQUER_HEIGHT);
    x += BOTTOM_PITCH;
    return rect;
  };
  _button(
      *screen, next_rect(), GameText::lookup("G:src/ui/main:130:0", "兵法演练"), [this] { start_drill(); },
      drills_left() > 0 ? "gold" : "jade")
      ->set_name("DrillDoor");
  _button(
      *screen, next_rect(), GameText::lookup("G:src/ui/main:607:0", "换将"), [this] { show_party(true); }, "jade",
      on_road)
      ->set_name("Change");
  const bool hard = campaign.hard_now();
  Button* way =
      UiKit::button(*screen, next_rect(), _shown(campaign.way_words()), hard ? "red" : "jade", campaign.hard_allowed());
  way->set_name("Way");
  if (campaign.hard_allowed()) way->pressed.connect(*way, [this] { _toggle_hard(); });
  // The number counts the pool and the items together, but the gold below looks at the items
  // alone: three in the pool and no items give a count of 3 on a jade button.
  const int64_t carried = static_cast<int64_t>(campaign.pool.size() + campaign.items.size());
  _button(
      *screen, next_rect(),
      carried > 0 ? GameText::format_id("G:src/ui/main:607:1", "行囊 %d", {carried})
                  : GameText::lookup("G:src/ui/main:607:2", "行囊"),
      [this] { show_pack(); }, campaign.items.empty() ? "jade" : "gold")
      ->set_name("PackDoor");
  _button(*screen, next_rect(), GameText::lookup("G:src/ui/main:607:3", "聚义厅"), [this] {
    show_hall();
  })->set_name("HallDoor");

  _button(*screen, {CORNER_RIGHT, TURN_Y, CORNER_WIDE, CORNER_TALL},
          GameText::lookup("G:src/ui/main:115:0", "回主菜单"), [this] { show_title(); })
      ->set_name("ToTitle");
}

void Main::_map_heading(Control& screen, const ChapterDef& chapter) {
  const std::string title =
      _shown(campaign_text::data_text("D:encounters:road." + std::to_string(chapter.index) + ".title", chapter.title));
  // The title is measured at twice its width, so an English one wider than 206 passes the 412
  // limit and is written at the plain label size on its own piece of wood. Others go to _heading.
  if (GameText::is_english() && 2 * UiKit::text_width(title) > HEADING_WIDE_EN) {
    UiKit::frame(screen, HEADING_WOOD, "wood");
    UiKit::shown_label(screen, HEADING_WOOD, title, UiKit::GOLD, HAlign::center, VAlign::center)->set_name("MapTitle");
    return;
  }
  _heading(screen, title);
}

void Main::_purse_bar(Control& screen) {
  const std::string renown = GameText::format_id("G:src/ui/main:601:0", "声望 %d", {int64_t{campaign.renown}});
  const std::string silver = GameText::format_id("G:src/ui/main:601:1", "金银 %d", {int64_t{campaign.silver}});
  const float renown_w = static_cast<float>(UiKit::text_width(renown));
  const float silver_w = static_cast<float>(UiKit::text_width(silver));
  float wide = MAP_PURSE_END + renown_w + MAP_PURSE_GAP + MAP_COIN_ROOM + silver_w + MAP_PURSE_END;
  // An odd width is raised by one, so that half of it is a whole number: texts of 41 and 40 give
  // 56 + 81 = 137, which becomes 138 and centres with 69 on each side.
  wide += std::fmod(wide, 2.0f);
  const float left = std::round(UiKit::CANVAS_WIDTH / 2.0f - wide / 2);
  Panel* bar = UiKit::panel(screen, {left, DOORS_Y, wide, MAP_PURSE_TALL}, UiKit::NAME_PLATE, UiKit::NAME_EDGE);
  bar->set_name("PurseBar");
  float x = MAP_PURSE_END;
  UiKit::shown_label(*bar, {x, 0, renown_w + 2, MAP_PURSE_TALL}, renown, UiKit::CYAN, HAlign::left, VAlign::center)
      ->set_name("MapRenown");
  x += renown_w + MAP_PURSE_GAP;
  auto coin = std::make_unique<Coin>();
  // The coin's place is set before it moves into the bar, because the local pointer is empty
  // afterwards. Twelve in a bar of 18 puts it 3 down, in the bar's own coordinates.
  coin->set_rect({x, std::round((MAP_PURSE_TALL - MAP_COIN) / 2), MAP_COIN, MAP_COIN});
  bar->add_child(std::move(coin));
  x += MAP_COIN_ROOM;
  UiKit::shown_label(*bar, {x, 0, silver_w + 2, MAP_PURSE_TALL}, silver, UiKit::GOLD, HAlign::left, VAlign::center)
      ->set_name("MapSilver");
}

// Builds a plate's three wrapped texts and counts their rows. show_map calls it to size the
// thumbnails and _stage_plate calls it again to draw, so both must pass the same wrap width, or
// the words would not fit the room kept for them.
Main::PlateWords Main::_plate_words(int index, int wrap) const {
  const std::string stage = Campaign::stage_at(index);
  const EncounterDef& encounter = Content::encounters().get(stage);
  const bool picked = campaign.replay_picked() && campaign._replay == index;
  PlateWords words;
  words.title = UiKit::wrap_lines(_shown(campaign_text::stage_name(stage)), wrap, true);
  const std::vector<std::string> bound = Muster::bound(stage);
  std::string names;
  if (!bound.empty())
    names = GameText::format_id("G:src/ui/main:604:1:fmt", " · %s", {_shown(campaign_text::hero_list(bound))});
  words.chapter = UiKit::wrap_lines(
      GameText::format_id("G:src/ui/main:604:0", "原著第 %d 回%s", {int64_t{encounter.chapter}, names}), wrap, true);
  std::string status;
  // The position against node_index decides the status. With node_index at 5, stage 4 can be
  // replayed, or asks for the second click once picked, stage 5 is the one to fight and stage 6 is
  // not reached yet.
  if (index < campaign.node_index) {
    status = picked ? GameText::lookup("G:src/ui/main:605:0", "再点一次重打")
                    : GameText::lookup("G:src/ui/main:605:1", "已过 · 可重打");
  } else if (index == campaign.node_index) {
    status = GameText::format_id("G:src/ui/main:605:2", "点击出战", {}, true);
  } else {
    status = GameText::lookup("G:src/ui/main:605:3", "未到");
  }
  words.status = UiKit::wrap_lines(status, wrap, true);
  words.rows = line_count(words.title) + line_count(words.chapter) + line_count(words.status);
  return words;
}

void Main::_stage_plate(Control& screen, const Rect2& rect, int index, float thumb_h) {
  const std::string stage = Campaign::stage_at(index);
  const bool cleared = index < campaign.node_index;
  const bool current = index == campaign.node_index;
  const bool picked = campaign.replay_picked() && campaign._replay == index;
  const std::string name = "Stage_" + std::to_string(index);

  Control* plate = nullptr;
  // Cleared and current stages become buttons; a stage further on gets a plain frame on the same
  // paper with no click joined, so it cannot reach _pick_stage.
  if (cleared || current) {
    Button* button = UiKit::plate(screen, rect, "paper_plain");
    button->pressed.connect(*button, [this, index] { _pick_stage(index); });
    plate = button;
  } else {
    plate = UiKit::frame(screen, rect, "paper_plain");
  }
  plate->set_name(name);
  const float inner = rect.w - 2 * PLATE_PAD;
  const int wrap = static_cast<int>(inner);

  const PlateWords words = _plate_words(index, wrap);
  const std::string& title = words.title;
  const std::string& chapter = words.chapter;
  const std::string& status = words.status;

  const Rect2 thumb(PLATE_PAD, PLATE_PAD, inner, thumb_h);
  UiKit::panel(*plate, thumb, UiKit::SHADE, UiKit::SHADE)->set_name("ThumbPlace");
  // The shaded panel is laid first and stays visible as a placeholder when the texture handle is
  // empty.
  if (TextureHandle picture = UiKit::texture(format_text(BACKGROUNDS, {"thumb_bg_" + stage}))) {
    // Cut from the middle, never stretched.
    const float cut_w = std::min(THUMB.x, inner), cut_h = std::min(THUMB.y, thumb_h);
    // With five plates the inner width is 105 - 8 = 97, so the cut skips round(31 / 2) = 16 pixels
    // at the picture's left. A thumbnail lowered to 40 skips 12 at the top in the same way.
    const Rect2 region(std::round((THUMB.x - cut_w) / 2), std::round((THUMB.y - cut_h) / 2), cut_w, cut_h);
    Picture* shot =
        UiKit::picture(*plate, {PLATE_PAD + std::round((inner - cut_w) / 2), PLATE_PAD, cut_w, cut_h}, picture, region);
    shot->set_name("Thumb");
    if (!cleared && !current) shot->set_modulate(UNREACHED);
  }
  float y = PLATE_PAD + thumb_h + PLATE_TEXT_GAP;
  // Writes one text and moves y down by its rows, so the three calls below must stay in reading
  // order. The label is wider than the inner plate by HANG and starts half of that to the left,
  // which keeps its centre on the plate's.
  auto rows_of = [&](const std::string& text, const Color& ink, const std::string& label_name) {
    const float tall = line_count(text) * UiKit::LINE_HEIGHT;
    UiKit::shown_label(*plate, {PLATE_PAD - UiKit::HANG / 2.0f, y, inner + UiKit::HANG, tall}, text, ink,
                       HAlign::center)
        ->set_name(label_name);
    y += tall;
  };
  rows_of(title, current ? UiKit::CINNABAR : UiKit::INK, "StageName");
  rows_of(chapter, UiKit::INK_SOFT, "Chapter");
  rows_of(status, picked ? UiKit::CINNABAR : (cleared || current ? UiKit::JADE_INK : UiKit::INK_SOFT), "Status");

  // The gold outline marks the stage a fight would start from: the picked replay if there is one,
  // otherwise the current stage. The two cases exclude each other, so two plates are not marked at
  // once.
  if ((current && !campaign.replay_picked()) || picked)
    UiKit::outline_box(*plate, {0, 0, rect.w, rect.h}, UiKit::GOLD, 2)->set_name("StageMark");
}

// Draws the party from left to right and returns the x where another head would start, which
// show_map uses as the left limit for the paper of the stage ahead. An empty party returns
// HEADS_X.
float Main::_party_heads(Control& screen) {
  const bool english = GameText::is_english();
  const float pitch = english ? HEAD_PITCH_EN : HEAD_PITCH;
  const float bar_wide = english ? NAME_BAR_EN : NAME_BAR;
  const std::vector<std::string> guests = campaign.guests_ahead();
  float x = HEADS_X;
  for (const std::string& id : campaign.party) {
    const Rect2 face(x, HEADS_Y, HEAD_SIZE, HEAD_SIZE);
    UiKit::face(screen, face, id);
    // The clear button is added after the face and covers the same square, so it takes the clicks
    // while the face shows through. Hover and press each bring only a border.
    Button* head = UiKit::box(screen, face, "", HEAD_IDLE, HEAD_IDLE);
    head->set_name("Head_" + id);
    head->set_style(ButtonState::hover, UiKit::_flat(HEAD_IDLE, UiKit::HOVER, 2));
    head->set_style(ButtonState::pressed, UiKit::_flat(HEAD_IDLE, UiKit::GOLD, 2));
    head->set_tag(MobilePointer::INSPECT_HERO, id);
    head->pressed.connect(*head, [this, id] {
      Sound::play("click");
      (void)_open_sheet(id);
    });
    const float centre = x + HEAD_SIZE / 2;
    const bool recruited =
        std::find(campaign.recruited.begin(), campaign.recruited.end(), id) != campaign.recruited.end();
    UiKit::name_bar(screen, {std::round(centre - bar_wide / 2), NAME_BAR_Y, bar_wide, NAME_BAR_TALL},
                    _shown(campaign_text::hero_name(id)), recruited ? UiKit::GOLD : UiKit::TEXT, HAlign::center, "",
                    english ? "D:heroes:" + id + ":short" : "")
        ->set_name("HeadName_" + id);
    const Rect2 under(std::round(centre - NAME_BAR / 2), LEVEL_Y, NAME_BAR, NAME_BAR_TALL);
    // A hero listed among the guests ahead gets a plaque in the place where the others show their
    // level and progress.
    if (std::find(guests.begin(), guests.end(), id) != guests.end()) {
      Panel* guest = UiKit::panel(screen, under, UiKit::NAME_PLATE, UiKit::NAME_EDGE);
      guest->set_name("Guest_" + id);
      UiKit::label(*guest, {0, 0, under.w, under.h}, GameText::lookup("G:src/ui/main:606:0", "助战"), UiKit::GOLD,
                   HAlign::center, VAlign::center);
    } else {
      Control* holder = screen.make_child<Control>("Level_" + id);
      holder->set_rect(under);
      holder->set_mouse_filter(MouseFilter::ignore);
      // Level and progress are both worked out from this one value, so the number and its bar
      // cannot disagree.
      const int64_t xp = campaign.xp_shown(id);
      UiKit::level_plate(*holder, {0, 0, under.w, under.h}, Growth::level_for(xp), Growth::progress(xp));
    }
    x += pitch;
  }
  return x;
}

// ---- the stage ahead ----------------------------------------------------------------------------

void Main::_ahead(Control& screen, const Rect2& frame) {
  Panel* paper = UiKit::frame(screen, frame, "paper_thin");
  paper->set_name("Ahead");
  const bool english = GameText::is_english();
  const std::string ahead = campaign.fight_ahead();
  // An empty stage name means the road has no fight ahead; the closing words fill the paper, and
  // the lookups further down, which need a stage, are not reached.
  if (ahead.empty()) {
    const auto [title, body] = campaign.road_end_words();
    const std::string words = UiKit::wrap_lines(_shown(body), static_cast<int>(frame.w) - 16, true);
    // Each extra line of the body lifts the whole block by 8: one line leaves it at the paper's
    // middle and three raise it by 16. The title's box starts 34 above the body and is 30 tall, so
    // 4 stay between them.
    const float lift = 8 * (line_count(words) - 1);
    const float middle = frame.y + frame.h / 2 - lift;
    UiKit::big(screen, {frame.x, middle - 34, frame.w, 30}, _shown(title), UiKit::CINNABAR, 2)->set_name("RoadDone");
    UiKit::shown_label(screen,
                       {frame.x + 8, middle, frame.w - 16, static_cast<float>(line_count(words) * UiKit::LINE_HEIGHT)},
                       words, UiKit::INK, HAlign::center)
        ->set_name("RoadDoneWords");
    return;
  }
  const EncounterDef& encounter = Content::encounters().get(ahead);

  // The enemy leader.
  const LeaderDef& leader = Content::leaders().get(encounter.leader);
  UiKit::face(screen, {frame.x + ENEMY_FACE.x, frame.y + ENEMY_FACE.y, HEAD_SIZE, HEAD_SIZE}, encounter.leader)
      ->set_name("RoadEnemyPortrait");
  const float centre = frame.x + ENEMY_FACE.x + HEAD_SIZE / 2;
  const std::string leader_key = "D:heroes:leaders." + encounter.leader + ".";
  if (english) {
    // The full name or the short one, whichever fits; a name that fits in neither way takes two
    // rows of a bar widened up to the column's start.
    const std::string full = _shown(campaign_text::leader_name(encounter.leader));
    const std::string brief = GameText::optional_text(leader_key + "short");
    // The widest bar that stays centred under the face and still clears the column: 2 * (66 - 10 -
    // 22 - 2) = 64.
    const float most = 2 * (AHEAD_COLUMN - ENEMY_FACE.x - HEAD_SIZE / 2 - NAME_ROOM / 2);
    std::string name = full;
    // The full name stays if it fits in 60 - 4 = 56. The short one replaces it only when it exists
    // and is really narrower.
    if (UiKit::text_width(full) > NAME_BAR_EN - NAME_ROOM && !brief.empty() &&
        UiKit::text_width(brief) < UiKit::text_width(full))
      name = brief;
    std::vector<std::string> rows = {name};
    // Wrapping starts when the chosen name is wider than 64 - 4 = 60; a name from 57 to 60 keeps a
    // single row in a bar made wider to suit.
    if (UiKit::text_width(name) > most - NAME_ROOM)
      rows = split_lines(UiKit::wrap_lines(name, static_cast<int>(most - NAME_ROOM), true));
    if (rows.size() > 2) rows.resize(2);
    float widest = 0;
    for (const auto& row : rows) widest = std::max(widest, static_cast<float>(UiKit::text_width(row)));
    // std::clamp needs its lower bound to be no greater than the upper one. Here that is 60
    // against 64, so a change to the face, the column or NAME_BAR_EN has to keep most at 60 or
    // more.
    const float wide = std::clamp(widest + NAME_ROOM, NAME_BAR_EN, most);
    const Rect2 bar(std::round(centre - wide / 2), frame.y + ENEMY_BAR_Y, wide,
                    NAME_BAR_TALL * static_cast<float>(rows.size()));
    UiKit::panel(screen, bar, UiKit::NAME_PLATE, UiKit::NAME_EDGE)->set_name("RoadEnemyBar");
    // Each row centred on its ink, clear of the bar's edge.
    for (size_t r = 0; r < rows.size(); ++r) {
      const float row_top = bar.y + NAME_BAR_TALL * static_cast<float>(r);
      UiKit::shown_label(
          screen,
          {bar.x, UiKit::ink_centred_top(rows[r], row_top + 1, NAME_BAR_TALL - 2), bar.w, UiKit::CENTRED_LABEL_HEIGHT},
          rows[r], UiKit::TEXT, HAlign::center)
          ->set_name(r == 0 ? "RoadEnemyName" : "RoadEnemyName_1");
    }
  } else {
    std::string name = leader.name;
    const std::string short_name = json::str(leader.raw, "short");
    // The length is in characters, not bytes. Names of up to four characters are kept whole, and
    // longer ones give way to the short name if there is one. The bar then takes 12 a character
    // plus 8: four give 56, while three give 44 and are raised to 50.
    if (utf8_text::length(name) > ENEMY_NAME_LONG && !short_name.empty()) name = short_name;
    const float wide = std::max(NAME_BAR, 12.0f * static_cast<float>(utf8_text::length(name)) + 8);
    UiKit::name_bar(screen, {std::round(centre - wide / 2), frame.y + ENEMY_BAR_Y, wide, NAME_BAR_TALL}, name)
        ->set_name("RoadEnemyName");
  }

  // The column's lines.
  const float column_x = frame.x + AHEAD_COLUMN;
  // What remains beside the face: a paper 424 wide leaves 424 - 66 - 8 = 350 for the column. The
  // choice of lines, the wrapping and the place of the pay all depend on this width.
  const float column_w = frame.right() - AHEAD_COLUMN_END - column_x;
  const bool coach = sound ? sound->coach : true;
  std::vector<AheadLine> lines = campaign.ahead_lines(Json(BattleScreen::aim_words(encounter)), coach);
  const bool hard_replay = campaign.replay_picked() && campaign.hard_now();
  const std::vector<Json> forms = campaign.bound_words();
  auto fits = [column_w](const std::string& text) { return static_cast<float>(UiKit::text_width(text)) <= column_w; };
  // At most one of the bound words is shown, the first that fits the column on a single row. With
  // fewer than three lines it gets a line of its own, and as there are at most two lines then, the
  // insertion point is the end of the list. If none fits, the lines stay as they were.
  if (!forms.empty()) {
    if (lines.size() < 3) {
      for (const Json& form : forms) {
        if (!fits(_shown(form))) continue;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(2, lines.size())), {form});
        break;
      }
    } else if (!hard_replay) {
      // With three or more lines no further one is added: the form is joined to the second line,
      // and the joined text is what must fit. Index 1 exists because the list holds at least three
      // here. A hard replay keeps its second line untouched.
      for (const Json& form : forms) {
        const Json joined = campaign_text::semi({lines[1].text, form});
        if (!fits(_shown(joined))) continue;
        lines[1].text = joined;
        break;
      }
    }
  }
  const std::string head = _shown(campaign.ahead_head());
  const std::string pay = _shown(campaign.pay_words());
  // The pay is aligned to the column's right edge in a box at least 212 wide; a longer text widens
  // the box to the left, so its end stays in place.
  const float pay_w = std::max(PAY_LEAST, static_cast<float>(UiKit::text_width(pay)));

  if (english) {
    const float head_w = static_cast<float>(UiKit::text_width(head));
    // Heading and pay share a row when both and a gap of 4 fit the column. Otherwise the pay drops
    // by one line, and the words below follow, because their top is measured from pay_top.
    const bool together = head_w + PAY_GAP_EN + static_cast<float>(UiKit::text_width(pay)) <= column_w;
    UiKit::shown_label(screen, {column_x, frame.y + 2, column_w, HEAD_TALL_EN}, head, UiKit::CINNABAR, HAlign::left,
                       VAlign::center)
        ->set_name("AheadHeading");
    const float pay_top = together ? frame.y + 2 : frame.y + 2 + UiKit::LINE_HEIGHT;
    UiKit::shown_label(screen, {column_x + column_w - pay_w, pay_top, pay_w, HEAD_TALL_EN}, pay, UiKit::GOLD_INK,
                       HAlign::right, VAlign::center)
        ->set_name("Pay");
    // The English lines are joined into one paragraph with breaks between them and none at the
    // start, so an empty list gives empty text.
    std::string text;
    for (const AheadLine& line : lines) {
      if (!text.empty()) text += '\n';
      text += _shown(line.text);
    }
    const float top = pay_top + AHEAD_WORDS_BELOW_EN;
    // Whole lines only: the rest scrolls.
    const float tall = std::floor((frame.bottom() - 2 - top) / UiKit::LINE_HEIGHT) * UiKit::LINE_HEIGHT;
    UiKit::scroll_paragraph(screen, {column_x, top, column_w, tall}, text)->set_name("AheadWords");
    return;
  }

  // Chinese: a row for the head and the pay, then each line on its own rows, wrapped when it
  // is wider than the column.
  std::vector<std::vector<std::string>> rows_of_line;
  // Starts at one for the row that heading and pay share, which also means the division below
  // cannot be by zero.
  size_t rows = 1;
  for (const AheadLine& line : lines) {
    rows_of_line.push_back(split_lines(UiKit::wrap_lines(_shown(line.text), static_cast<int>(column_w), true)));
    rows += rows_of_line.back().size();
  }
  // Rows shrink so that the block fits the paper: six rows in 78 get at most 13 each. Fewer rows
  // stop at the normal line height, and the space left over is split above and below.
  const float row_h = std::min(static_cast<float>(UiKit::LINE_HEIGHT), std::floor(frame.h / static_cast<float>(rows)));
  float y = frame.y + std::round((frame.h - row_h * static_cast<float>(rows)) / 2);
  UiKit::shown_label(screen, {column_x, y, column_w - pay_w, row_h}, head, UiKit::CINNABAR, HAlign::left,
                     VAlign::center)
      ->set_name("AheadHeading");
  UiKit::shown_label(screen, {column_x + column_w - pay_w, y, pay_w, row_h}, pay, UiKit::GOLD_INK, HAlign::right,
                     VAlign::center)
      ->set_name("Pay");
  y += row_h;
  for (size_t n = 0; n < lines.size(); ++n) {
    const Color ink = lines[n].warn ? UiKit::CINNABAR : UiKit::INK;
    for (size_t r = 0; r < rows_of_line[n].size(); ++r) {
      // Built by appending: a prefix inserted here trips a false -Wrestrict in GCC 12's Release build.
      std::string name = "Ahead_";
      name += std::to_string(n);
      if (r > 0) {
        name += '_';
        name += std::to_string(r);
      }
      UiKit::shown_label(screen, {column_x, y, column_w + UiKit::HANG, row_h}, rows_of_line[n][r], ink, HAlign::left,
                         VAlign::center)
          ->set_name(name);
      y += row_h;
    }
  }
}

// Walks the notes from the newest back and gathers whole ones until two lines are filled, then
// draws them newest first. With no notes there is no strip at all.
void Main::_behind(Control& screen, float y) {
  if (campaign.notes.empty()) return;
  std::vector<std::vector<std::string>> taken;
  size_t lines = 0;
  for (size_t i = campaign.notes.size(); i-- > 0;) {
    std::vector<std::string> wrapped = split_lines(UiKit::wrap_lines(campaign.note_text(i), BEHIND_WRAP, true));
    // The newest note is shown even when it is too long: its first two lines are kept and it fills
    // the strip alone.
    if (taken.empty() && wrapped.size() > BEHIND_LINES) {
      wrapped.resize(BEHIND_LINES);
      taken.push_back(wrapped);
      lines = BEHIND_LINES;
      break;
    }
    // Stops at the first note that does not fit instead of trying an older, shorter one, so the
    // strip has no gap in time. If the newest takes one line and the one before it two, the newest
    // stands alone.
    if (lines + wrapped.size() > BEHIND_LINES) break;
    lines += wrapped.size();
    taken.push_back(wrapped);
  }
  // The height follows the lines gathered, with 3 spare above and 3 below, so a single short note
  // gets a lower strip.
  const Rect2 strip(BEHIND_X, y, BEHIND_WIDE, UiKit::LINE_HEIGHT * static_cast<float>(lines) + 6);
  UiKit::frame(screen, strip, "paper_thin")->set_name("Behind");
  UiKit::label(screen, {strip.x + 8, y + 3, BEHIND_TEXT - 8, UiKit::LINE_HEIGHT},
               GameText::lookup("G:src/ui/main:609:0", "来路"), UiKit::CINNABAR)
      ->set_name("BehindHead");
  float row = y + 3;
  for (size_t n = 0; n < taken.size(); ++n) {
    for (const std::string& text : taken[n]) {
      UiKit::shown_label(screen, {BEHIND_TEXT, row, static_cast<float>(BEHIND_WRAP) + UiKit::HANG, UiKit::LINE_HEIGHT},
                         text, n == 0 ? UiKit::INK : UiKit::INK_SOFT)
          ->set_name("Note_" + std::to_string(n) + (text == taken[n].front() ? "" : "_more"));
      row += UiKit::LINE_HEIGHT;
    }
  }
}
