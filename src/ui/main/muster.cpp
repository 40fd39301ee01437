// The muster: the party of three chosen from hero cards in pages, the bound heroes sealed in
// their seats, guests first, the top line of the road ahead, the muster line that hovering
// rewrites, and the treasure carried into battle. Every press rebuilds the screen from the
// campaign, except a refused toggle of a bound hero.
#include <algorithm>
#include <cmath>

#include "core/campaign/campaign_reads.h"
#include "core/campaign/campaign_texts.h"
#include "core/content/content.h"
#include "core/growth.h"
#include "core/stars.h"
#include "core/words.h"
#include "i18n/game_text.h"
#include "i18n/text_entry.h"
#include "platform/base/text_util.h"
#include "ui/game_plates.h"
#include "ui/guide.h"
#include "ui/main/main.h"
#include "ui/mobile_pointer.h"
#include "ui/sound.h"
#include "ui/text_layout.h"
#include "ui/text_measure.h"
#include "ui/ui_kit.h"
#include "ui/widgets.h"

namespace {

// Tint laid over the card of a hero who is not in the party. Chosen cards get no tint, so they
// stand out as the brighter ones.
constexpr Color UNCHOSEN{0.88f, 0.88f, 0.88f, 1};
constexpr float MUSTER_VEIL = 0.3f;
// The sheet holds two 180 px options side by side at offsets 18 and 202. The right one ends at
// 382, which leaves the same 18 px margin on both sides of 400. Rows 35 px apart leave 5 px
// between options 30 px tall.
constexpr float TREASURE_WIDE = 400, TREASURE_ROW = 35;
constexpr Vec2 TREASURE_OPTION{180, 30};

// The muster's places: cards stand 4 by 2 in Chinese, 2 by 2 in English.
struct MusterLayout {
  Rect2 treasure{8, 4, 184, 28};
  Rect2 heading_en{198, 4, 120, 26};
  float top_line_y = 34, top_line_y_en = 31;
  // A Chinese top line of two rows stands higher and closer, clear of the first cards' stars.
  float top_two_y = 29, top_two_pitch = 14;
  int top_wrap = 620;
  // Card size, first corner and step belong together. In Chinese the fourth column ends at 8 + 3 *
  // 158 + 150 = 632 and the second row at 64 + 117 + 115 = 296, exactly where the muster line
  // begins. In English the ends are 628 and 294. A taller card or a longer step would run into
  // that line.
  Vec2 card{150, 115}, card_en{304, 110};
  Vec2 first{8, 64}, first_en{12, 70};
  Vec2 step{158, 117}, step_en{312, 114};
  Rect2 line{10, 296, 620, 16};
  Rect2 page_prev{24, 322, 96, 26}, page_next{520, 322, 96, 26};
  Rect2 back_to_map{260, 322, 120, 26};
  Rect2 back_to_title{194, 322, 120, 26}, depart{326, 322, 120, 26};
};
constexpr MusterLayout MUSTER{};

// The places inside a hero card, from its top left. Words keep inside the paper's double rule
// (9 px in) and clear of the corner chips: from 10 px on the left to 11 px short of the right.
struct CardPlaces {
  Rect2 face{6, 12, 44, 44};
  // Text starts 6 px to the right of the face, which ends at 6 + 44 = 50.
  float text_x = 56, left_in = 10, right_in = 11;
  float name_y = 8, nick_y = 24, role_y = 40;
  float stats_y = 59, elements_y = 75;
  // The skill's row stands this far above the card's bottom, its descenders clear of the rule.
  float skill_up = 23, skill_x = 12;
  Vec2 detail{30, 15};
  // Offsets from x = 6 for hit points, armour, attack and damage dice, in the order of the values
  // array in _hero_card.
  float stat_steps[4] = {0, 30, 56, 86};
  float stat_steps_en[4] = {0, 44, 84, 132};
  float guard_x = 76, guard_x_en = 150;
};
constexpr CardPlaces CARD{};

}  // namespace

// Builds the whole screen afresh for one of two uses: changing the party from the map, or choosing
// the first one from the title. The mode is kept in _changing so that the handlers that rebuild
// the screen later stay in the same use.
void Main::show_party(bool changing) {
  _changing = changing;
  // Must come before anything below reads the party, since the cards, the count line, the star
  // plate and the ready test all draw on it.
  campaign._seat_the_bound();
  const bool english = GameText::is_english();
  Control* screen = _fresh("bg_title", MUSTER_VEIL);
  screen->set_name(changing ? "PartyChange" : "NewParty");
  if (changing) {
    screen->set_tag_function("back", [this] { show_map(); });
  } else {
    screen->set_tag("new_party", true);
    screen->set_tag_function("back", [this] { show_title(); });
  }

  const std::string heading =
      changing ? GameText::lookup("G:src/ui/main:700:0", "换将") : GameText::lookup("G:src/ui/main:700:1", "点将");
  if (english) {
    UiKit::frame(*screen, MUSTER.heading_en, "wood")->set_name("HeadingFrame");
    UiKit::label(*screen, MUSTER.heading_en, heading, UiKit::GOLD, HAlign::center, VAlign::center)->set_name("Heading");
  } else {
    _heading(*screen, heading);
  }

  const std::string carried = campaign.carried_treasure.empty()
                                  ? GameText::lookup("G:src/ui/main:701:1", "未携带")
                                  : TextEntry::render(campaign_text::card_name(campaign.carried_treasure));
  // The last argument is true only when the campaign owns at least one treasure, so with none
  // there is no choice to open.
  _button(
      *screen, MUSTER.treasure, GameText::format_id("G:src/ui/main:701:0", "随身宝物 · %s", {carried}),
      [this] { _treasure_sheet(); }, "jade", !campaign.treasures.empty())
      ->set_name("CarriedTreasure");

  const std::vector<std::string> heroes = campaign.muster_heroes();
  const int size = Campaign::muster_page_size();
  const int pages = campaign.muster_pages();
  // The page outlives each rebuild, so it is brought back into range here, both after _turn_page
  // steps it unchecked and when the list of heroes has become shorter. std::clamp needs its low
  // bound not above its high one, so muster_pages() has to be at least 1 even with no heroes.
  _muster_page = std::clamp(_muster_page, 0, pages - 1);

  std::string top = TextEntry::render(campaign.muster_top_line(changing));
  // The text is wrapped before its rows are counted, because the count decides the pitch, the top
  // and the height of the label.
  top = UiKit::wrap_lines(top, MUSTER.top_wrap, true);
  const int top_rows = line_count(top);
  // Only Chinese text of more than one row is tightened. Two rows then run from 29 to 29 + 2 * 14
  // = 57, which leaves 7 px above the first cards at 64.
  const bool tight = !english && top_rows > 1;
  const float pitch = tight ? MUSTER.top_two_pitch : UiKit::LINE_HEIGHT;
  const float top_y = english ? MUSTER.top_line_y_en : tight ? MUSTER.top_two_y : MUSTER.top_line_y;
  Label* top_label =
      UiKit::shown_label(*screen, {10, top_y, 620, pitch * float(top_rows)}, top, UiKit::TEXT, HAlign::center);
  top_label->set_line_height(pitch);
  UiKit::outline(*top_label);
  top_label->set_name("TopLine");

  const int columns = english ? 2 : 4;
  const Vec2 card = english ? MUSTER.card_en : MUSTER.card;
  const Vec2 first = english ? MUSTER.first_en : MUSTER.first;
  const Vec2 step = english ? MUSTER.step_en : MUSTER.step;
  const int start = _muster_page * size;
  // The last page may be short, hence the smaller of the two ends. Cards fill row by row: in
  // Chinese, k = 5 gives column 1 and row 1, so the card stands at x = 8 + 158 = 166 and y = 64 +
  // 117 = 181.
  for (int i = start; i < std::min(int(heroes.size()), start + size); ++i) {
    const int k = i - start;
    const Rect2 rect(first.x + step.x * float(k % columns), first.y + step.y * float(k / columns), card.x, card.y);
    _hero_card(*screen, rect, heroes[size_t(i)]);
  }

  Label* line = UiKit::shown_label(*screen, MUSTER.line, TextEntry::render(campaign.muster_count_line()), UiKit::TEXT,
                                   HAlign::center);
  UiKit::outline(*line);
  line->set_name("MusterLine");
  // Kept so that hovering and a refused bound hero can rewrite this line in place, without a
  // rebuild. Each rebuild points it at the new label.
  _muster_label = line;

  _star_plate(*screen);

  if (pages > 1) {
    _button(
        *screen, MUSTER.page_prev, GameText::lookup("G:src/ui/main:702:0", "上一页"), [this] { _turn_page(-1); },
        "jade", _muster_page > 0)
        ->set_name("PagePrev");
    _button(
        *screen, MUSTER.page_next, GameText::lookup("G:src/ui/main:702:1", "下一页"), [this] { _turn_page(1); }, "jade",
        _muster_page < pages - 1)
        ->set_name("PageNext");
    // The page number stands between the first page button and the way back.
    const float left = MUSTER.page_prev.x + MUSTER.page_prev.w;
    // The way back starts at 260 when changing and at 194 otherwise, so the page number is centred
    // in a gap of 140 px or of only 74 px.
    const float right = changing ? MUSTER.back_to_map.x : MUSTER.back_to_title.x;
    Label* page_of = UiKit::label(
        *screen, {left, MUSTER.page_prev.y, right - left, MUSTER.page_prev.h},
        GameText::format_id("G:src/ui/main:702:2", "%d / %d 页", {int64_t{_muster_page + 1}, int64_t{pages}}),
        UiKit::DIM, HAlign::center, VAlign::center);
    page_of->set_name("PageOf");
  }

  // One test gates both ways onto the map, returning to it and setting out. The way back to the
  // title is not gated, since no party is needed there.
  const bool ready = campaign.party_ready();
  if (changing) {
    _button(
        *screen, MUSTER.back_to_map, GameText::lookup("G:src/ui/main:703:0", "回地图"), [this] { show_map(); }, "red",
        ready)
        ->set_name("BackToMap");
  } else {
    _button(*screen, MUSTER.back_to_title, GameText::lookup("G:src/ui/main:115:0", "回主菜单"), [this] {
      show_title();
    })->set_name("BackToTitle");
    _button(
        *screen, MUSTER.depart, GameText::lookup("G:src/ui/main:703:1", "下山"), [this] { show_map(); }, "red", ready)
        ->set_name("Depart");
  }
}

// Draws one hero as a pressable card. Everything inside is placed from the card's own top left, so
// the same code serves both card sizes. The parts for chosen heroes come last, after an early
// return.
void Main::_hero_card(Control& screen, const Rect2& rect, const std::string& id) {
  const bool english = GameText::is_english();
  const HeroDef& plain = Content::heroes().get(id);
  const int64_t xp = campaign.xp_shown(id);
  const int level = Growth::level_for(xp);
  const int star = Stars::of(campaign.stars, id);
  // When changing, the card shows the hero as he stands now, with level and boons applied first
  // and stars raised on top of that result. For a new party it shows the plain definition,
  // although the star plaque is drawn either way.
  const HeroDef shown = _changing ? Stars::raised(Growth::grown(plain, level, campaign.boons.of(id)), star) : plain;
  const std::string blow = blow_element(shown.attack_element);
  const bool guest = campaign_read::has(campaign.guests_ahead(), id);
  const bool chosen = campaign_read::has(campaign.party, id);
  // A bound hero who is not in the party is not held, so the seal can only appear on a chosen
  // card.
  const bool held = chosen && campaign_read::has(campaign.bound_ahead(), id);

  Button* card = UiKit::element_card(screen, rect, blow);
  card->set_name("Hero_" + id);
  card->set_tag(MobilePointer::INSPECT_HERO, id);
  // The id is captured by value because the parameter refers to an element of show_party's local
  // list, which is gone by the time the card is pressed.
  card->pressed.connect(*card, [this, id] { _toggle_hero(id); });
  card->mouse_entered.connect(*card, [this, id] { _muster_line(id); });
  if (!chosen) card->set_modulate(UNCHOSEN);
  Control& c = *card;
  const float w = rect.w;

  UiKit::face(c, CARD.face, id, UiKit::FACE);
  // Raised by half its height, the plaque straddles the card's top edge and reaches above it,
  // which is why the top line and the first row need room between them.
  UiKit::star_plaque(c, w / 2, -std::floor(UiKit::STAR_PLAQUE_HEIGHT / 2), star);

  // Width left for words beside the face: 150 - 56 - 11 = 83 in Chinese and 304 - 56 - 11 = 237 in
  // English.
  const float text_w = w - CARD.text_x - CARD.right_in;
  const std::string cost = GameText::format_id("G:src/ui/main:704:0", "%d令", {int64_t{shown.cost}});
  // The cost is measured first and set against the right edge. The name gets what remains, less a
  // 2 px gap, so the two cannot overlap.
  const float cost_w = float(UiKit::text_width(cost));
  UiKit::label(c, {CARD.text_x, CARD.name_y, text_w - cost_w - 2, 16}, Content::hero_text(id, "name"), UiKit::CINNABAR)
      ->set_name("Name");
  UiKit::label(c, {w - CARD.right_in - cost_w, CARD.name_y, cost_w, 16}, cost, UiKit::GOLD_INK, HAlign::right)
      ->set_name("Cost");

  // The row of the nickname carries one mark at most. Being a guest takes precedence over the
  // level, and the level is shown only when changing. With no mark its width is 0 and the nickname
  // gets the room.
  std::string mark;
  Color mark_ink = UiKit::JADE_INK;
  std::string mark_name;
  if (guest) {
    mark = GameText::lookup("G:src/ui/main:704:1", "助战");
    mark_ink = UiKit::CINNABAR;
    mark_name = "Guest";
  } else if (_changing) {
    mark = GameText::format_id("G:src/ui/main:704:2", "%d级", {int64_t{level}});
    mark_name = "Level";
  }
  const float mark_w = mark.empty() ? 0 : float(UiKit::text_width(mark));
  if (!plain.nick.empty())
    UiKit::label(c, {CARD.text_x, CARD.nick_y, text_w - mark_w - 2, 16}, Content::hero_text(id, "nick"),
                 UiKit::INK_SOFT)
        ->set_name("Nick");
  if (!mark.empty())
    UiKit::label(c, {w - CARD.right_in - mark_w, CARD.nick_y, mark_w, 16}, mark, mark_ink, HAlign::right)
        ->set_name(mark_name);
  UiKit::label(c, {CARD.text_x, CARD.role_y, text_w, 16},
               GameText::format_id("G:src/ui/main:704:3:fmt", "%s·%s",
                                   {Words::role_text(shown.role), Words::branch_text(shown.branch)}),
               UiKit::INK);

  // Attack and the damage bonus carry their sign even when not negative: attack 5 reads +5, and
  // one eight-sided die with bonus 0 reads 1d8+0.
  const std::string values[4] = {
      std::to_string(shown.hp),
      std::to_string(shown.ac),
      GameText::format_id("G:src/ui/main:704:4:fmt", "%+d", {int64_t{shown.atk}}),
      GameText::format_id("G:src/ui/main:704:5:fmt", "%dd%d%+d",
                          {int64_t{shown.dmg.count}, int64_t{shown.dmg.sides}, int64_t{shown.dmg.bonus}}),
  };
  // The damage dice have no icon, and the blank entry sends them to a plain label in the loop
  // below.
  const std::string_view icons[4] = {"heart", "shield", "sword", ""};
  const float* steps = english ? CARD.stat_steps_en : CARD.stat_steps;
  for (int k = 0; k < 4; ++k) {
    const Vec2 at(6 + steps[k], CARD.stats_y);
    if (icons[k].empty())
      UiKit::label(c, {at.x, at.y, 44, 16}, values[k], UiKit::INK);
    else
      UiKit::stat(c, at, icons[k], values[k], UiKit::INK);
  }

  const float guard_x = english ? CARD.guard_x_en : CARD.guard_x;
  // Draws a caption, then the element's chip and its name in the element's colour. A hero without
  // that element gets the word for none and no chip. The places follow from the measured caption,
  // so translated captions of other lengths still fit together.
  auto element_part = [&](float x, std::string_view caption, const std::string& element) {
    const float caption_w = float(UiKit::text_width(caption));
    UiKit::label(c, {x, CARD.elements_y, caption_w, 16}, caption, UiKit::INK_SOFT);
    if (element.empty()) {
      UiKit::label(c, {x + caption_w + 3, CARD.elements_y, 40, 16}, GameText::lookup("G:src/ui/main:704:8", "无"),
                   UiKit::INK);
      return;
    }
    UiKit::element_chip(c, {x + caption_w + 2, CARD.elements_y + 4}, element);
    UiKit::label(c, {x + caption_w + 13, CARD.elements_y, 60, 16}, Content::element_text(element),
                 UiKit::element_rim(element));
  };
  element_part(CARD.left_in, GameText::lookup("G:src/ui/main:704:6", "交锋"), blow);
  element_part(guard_x, GameText::lookup("G:src/ui/main:704:7", "护势"), shown.guard);

  // The skill's label stops 4 px before the detail button: on a Chinese card it runs from 12 to
  // 110 and the button starts at 114.
  if (shown.skill)
    UiKit::label(c, {CARD.skill_x, rect.h - CARD.skill_up, w - CARD.skill_x - 6 - CARD.detail.x - 4, 16},
                 GameText::format_id("G:src/ui/main:704:9:fmt", "「%s」", {Content::hero_text(id, "skill.name")}),
                 UiKit::JADE_INK)
        ->set_name("Skill");

  Button* detail =
      UiKit::box(c, {w - 6 - CARD.detail.x, rect.h - 6 - CARD.detail.y, CARD.detail.x, CARD.detail.y},
                 GameText::lookup("G:src/ui/main:704:10", "详情"), UiKit::NAME_PLATE, UiKit::NAME_EDGE, UiKit::TEXT);
  detail->set_name("Detail");
  detail->pressed.connect(*detail, [this, id] {
    Sound::play("click");
    (void)_open_sheet(id);
  });

  if (!chosen) return;
  // Without a sound service the motion flag counts as false, so the pointer is tested before it is
  // read.
  Guide::picked(c, {0, 0, rect.w, rect.h}, sound && sound->motion);
  const std::string seal =
      held ? GameText::lookup("G:src/ui/main:705:0", "必出") : GameText::lookup("G:src/ui/main:705:1", "已选");
  // 5 px of padding on either side of the word. The stamp hangs from the right corner and starts 5
  // px above the card's edge.
  const float seal_w = float(UiKit::text_width(seal)) + 10;
  const Color fill = held ? UiKit::rgb(0x3a2616) : UiKit::CINNABAR;
  Button* stamp = UiKit::box(c, {w - seal_w - 4, -5, seal_w, 15}, seal, fill, held ? UiKit::GOLD : UiKit::TEXT,
                             held ? UiKit::GOLD : UiKit::TEXT);
  // The stamp is a button only for its looks. Ignoring the mouse lets presses and hovering on it
  // reach the card beneath.
  stamp->set_mouse_filter(MouseFilter::ignore);
  stamp->set_name(held ? "Held" : "Chosen");
}

// The campaign decides whether the hero may join or leave; this only answers with a sound and a
// redraw. A held hero returns early, because a rebuild would replace the label that has just been
// given the reason. A plain refusal changes no words, so it falls through to the rebuild.
void Main::_toggle_hero(const std::string& hero_id) {
  switch (campaign._toggle_hero(hero_id)) {
    case Toggle::held:
      Sound::play("error");
      if (Label* line = _muster_label.get()) {
        line->set_text(TextEntry::render(campaign.held_words(hero_id)));
        line->set_font_color(UiKit::GOLD);
      }
      return;
    case Toggle::out:
      Sound::play("click");
      break;
    case Toggle::in:
      Sound::play("deploy", 1.3);
      break;
    case Toggle::refused:
      Sound::play("error");
      break;
  }
  show_party(_changing);
}

// Sets the colour back as well as the words, since refusing to release a bound hero leaves the
// line gold. Nothing restores the count when the pointer leaves a card; it returns with the next
// rebuild.
void Main::_muster_line(const std::string& hero_id) {
  Label* line = _muster_label.get();
  if (!line) return;
  line->set_font_color(UiKit::TEXT);
  line->set_text(TextEntry::render(campaign.hero_line(hero_id, _changing)));
}

// Steps without a range check and relies on the clamp in show_party, which must therefore run
// before the page is used.
void Main::_turn_page(int by) {
  _muster_page += by;
  Sound::play("click");
  show_party(_changing);
}

// Offers every owned treasure plus the choice of none, which stands first as a blank id. That same
// blank id goes to _carry_treasure, and every caption, name and tooltip below tests for it.
void Main::_treasure_sheet() {
  std::vector<std::string> options = {""};
  for (const auto& id : campaign.treasures) options.push_back(id);
  // Two options to a row, rounded up: four treasures and the choice of none make 5 options, so 3
  // rows and a sheet 70 + 3 * 35 = 175 px tall.
  const int rows = int(options.size() + 1) / 2;
  auto [layer, frame] = _sheet("ChooseTreasure", GameText::lookup("G:src/ui/main:706:0", "随身宝物"), TREASURE_WIDE,
                               70 + float(rows) * TREASURE_ROW);
  if (!layer) return;
  for (size_t i = 0; i < options.size(); ++i) {
    const std::string id = options[i];
    // Even indexes stand on the left and odd ones on the right. Index 3 lands at x offset 202 and
    // y offset 48 + 35 = 83.
    const Rect2 rect(frame.x + (i % 2 == 0 ? 18.0f : 202.0f), frame.y + 48 + float(i / 2) * TREASURE_ROW,
                     TREASURE_OPTION.x, TREASURE_OPTION.y);
    const std::string caption = id.empty() ? GameText::lookup("G:src/ui/main:706:1", "不带宝物")
                                           : TextEntry::render(campaign_text::card_name(id));
    // The option carried now is red. With nothing carried, the comparison marks the choice of
    // none.
    Button* option = _button(
        *layer, rect, caption, [this, id] { _carry_treasure(id); }, id == campaign.carried_treasure ? "red" : "jade");
    option->set_name(id.empty() ? "Treasure_none" : "Treasure_" + id);
    option->set_tooltip(id.empty() ? GameText::lookup("G:src/ui/main:706:2", "空出本阵的宝物位。")
                                   : Content::card_text(id, "text"));
  }
}

// When the campaign declines the choice, nothing is saved and the sheet stays as it is. Otherwise
// the save is written before the screen is rebuilt with the new caption, and the rebuild does not
// wait on the save's result.
void Main::_carry_treasure(const std::string& card_id) {
  if (!campaign._carry_treasure(card_id)) return;
  (void)campaign._write_save();
  show_party(_changing);
}
