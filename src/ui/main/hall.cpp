// The hall of heroes: the company nine seats a page, and the picked hero's figure, his paper of
// numbers and skills, and the strip of the picked row's words.
#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>

#include "core/campaign/campaign_reads.h"
#include "core/content/content.h"
#include "core/growth.h"
#include "core/market.h"
#include "core/stars.h"
#include "core/words.h"
#include "i18n/game_text.h"
#include "i18n/text_entry.h"
#include "platform/base/log.h"
#include "platform/gfx/scroll_box.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/figure_idle.h"
#include "ui/game_plates.h"
#include "ui/guide.h"
#include "ui/main/main.h"
#include "ui/main/main_layout.h"
#include "ui/sound.h"
#include "ui/text_layout.h"
#include "ui/text_measure.h"
#include "ui/ui_kit.h"
#include "ui/widgets.h"

using namespace main_layout;

namespace {

// Builds the whole hall anew each time it is shown, from the campaign and a few members: the
// picked hero, the page, the picked row and where the player came from. A click on a seat, a row
// or a page button changes one or two of these and calls show_hall again, so nothing on screen is
// updated in place. show_hall checks the pick and the page, lays out the seats and then calls
// _hall_detail for the right half. That method has _hall_page_of lay out the paper and decides
// from the height it returns whether the paper must scroll.
constexpr float HALL_VEIL = 0.3f;
constexpr Rect2 HALL_COUNT{24, 38, 524, 16};
// The recruit button grows to the left from this fixed right edge, which is also the strip's: 256
// + 360 = 616.
constexpr float HALL_DOOR_RIGHT = 616, HALL_DOOR_Y = 39, HALL_DOOR_TALL = 18, HALL_DOOR_MIN = 60;
constexpr Vec2 HALL_SEAT_FIRST{24, 64};
// A seat is 68 by 70, so the pitch leaves 8 pixels between seats. Three columns end at 24 + 2 x 76
// + 68 = 244 and three rows at 64 + 2 x 78 + 70 = 290, just above the page buttons at 298.
constexpr Vec2 HALL_SEAT_PITCH{76, 78};
constexpr Vec2 HALL_SEAT{68, 70};
constexpr Rect2 HALL_FACE{12, 8, 44, 44};
constexpr Rect2 HALL_NAME_BAR{3, 54, 62, 13};
// Negative, so the stars stand 6 pixels out over the seat's upper edge.
constexpr float HALL_STARS_TOP = -6;
constexpr float HALL_OPEN_FADE = 0.55f;
constexpr Rect2 HALL_PREV{24, 298, 60, 18};
constexpr Rect2 HALL_PAGE{88, 298, 72, 18};
constexpr Rect2 HALL_NEXT{164, 298, 60, 18};
constexpr Rect2 HALL_BACK{70, 322, 120, 26};
constexpr Rect2 HALL_FIGURE{258, 62, 128, 224};
constexpr float HALL_INFO_PAD = 9, HALL_INFO_TOP = 4;
constexpr float HALL_LINE = 14, HALL_ROW = 14, HALL_ROW_TEXT_TOP = -1;
constexpr Vec2 HALL_SHEET_BOX{36, 17};
constexpr float HALL_LEVEL_PLATE = 52;
constexpr Rect2 HALL_STRIP{256, 292, 360, 56};
constexpr Color HALL_PICKED_ROW{0.96f, 0.89f, 0.64f, 1};

std::string _words(const Json& entry) { return TextEntry::render(entry); }

// The six abilities, each a word and its score; broken only between abilities, so that a score
// never parts from its word.
std::string _ability_line(const HeroDef& hero, int wrap) {
  std::vector<std::string> parts;
  for (const Words::Word& word : Words::ABILITIES)
    parts.push_back(
        GameText::format_id("G:src/ui/main:806:0:fmt", "%s%d",
                            {GameText::lookup(word.id, word.word), int64_t{hero.abilities.score(word.key)}}));
  return UiKit::wrap_items("", parts, " ", wrap);
}

// A hero's experience, level and stars in this campaign.
std::tuple<int64_t, int, int> _standing(const Campaign& campaign, const std::string& id) {
  // A hero with no entry yet has 0 experience, and the level follows from that.
  auto own = campaign.xp.find(id);
  const int64_t xp = own == campaign.xp.end() ? 0 : own->second;
  return {xp, Growth::level_for(xp), Stars::of(campaign.stars, id)};
}

}  // namespace

// Shows the hall, with the given hero picked if he is in the company. An empty or unknown id
// leaves the former pick in place, provided that hero is still in the company; if he is not, the
// first one takes his place. The pick, page and row members are put right here before anything is
// drawn, which is why the click handlers can set them without checks of their own.
void Main::show_hall(bool from_title, const std::string& hero_id) {
  _hall_from_title = from_title;
  const std::vector<std::string> everyone = campaign.company();
  auto at = std::find(everyone.begin(), everyone.end(), hero_id);
  if (!hero_id.empty() && at != everyone.end()) {
    _hall_pick = hero_id;
    // Turns to the page that holds the hero. With nine seats a page, the hero at index 11 is on
    // page 11 / 9 = 1, the second one.
    _hall_page = static_cast<int>(at - everyone.begin()) / HALL_SEATS;
    // The row number belongs to the former hero's list, so a new pick starts again at the first
    // row.
    _hall_word = 0;
  } else if (!campaign_read::has(everyone, _hall_pick)) {
    // An empty company leaves no pick at all, and _hall_detail then draws nothing.
    _hall_pick = everyone.empty() ? "" : everyone.front();
    _hall_word = 0;
  }
  // Rounds up, so ten heroes at nine a page give (10 + 8) / 9 = 2 pages. An empty company still
  // has one page, of open seats, which also keeps the clamp below in a valid range.
  const int pages = std::max(1, (static_cast<int>(everyone.size()) + HALL_SEATS - 1) / HALL_SEATS);
  // Needed on each showing: _turn_hall changes the page unchecked, and the company may have become
  // smaller since the last time.
  _hall_page = std::clamp(_hall_page, 0, pages - 1);

  Sound::music("title");
  Control* screen = _fresh("bg_title", HALL_VEIL);
  screen->set_name("Hall");
  // Shared by the screen's "back" tag and the button at the bottom, so the two always lead to the
  // same place.
  auto back = [this] {
    if (_hall_from_title) {
      show_title();
    } else {
      show_map();
    }
  };
  screen->set_tag_function("back", back);
  _heading(*screen, GameText::lookup("G:src/ui/main:800:0", "聚义厅"));

  const bool recruiting = Market::open("recruit");
  UiKit::outline(*UiKit::shown_label(*screen, HALL_COUNT, _words(campaign.hall_count_words()), UiKit::TEXT,
                                     HAlign::center, VAlign::center))
      .set_name("HallCount");
  if (recruiting) {
    const int64_t rights = Market::rights_left(campaign.renown, campaign.rights_used);
    // With rights left the button is gold and shows their number, such as "招贤 ×2"; with none it
    // keeps the plain word on paper.
    const std::string caption = rights > 0 ? GameText::format_id("G:src/ui/main:801:0", "招贤 ×%d", {rights})
                                           : GameText::lookup("G:src/ui/main:801:1", "招贤");
    // The caption rounded up plus 16 for the edges, but never under 60: a text of 30.4 gives 47
    // and so 60, a text of 50 gives 66 and a left edge at 550.
    const float wide = std::max(HALL_DOOR_MIN, std::ceil(static_cast<float>(UiKit::text_width(caption))) + 16);
    Button* door = _button(
        *screen, {HALL_DOOR_RIGHT - wide, HALL_DOOR_Y, wide, HALL_DOOR_TALL}, caption,
        [this] {
          show_map();
          show_recruit();
        },
        rights > 0 ? "gold" : "paper");
    door->set_name("HallRecruit");
    // The paper style gets ink lettering in the normal, hover and pressed states alike, so the
    // colour does not change under the pointer.
    if (rights <= 0)
      for (ButtonState state : {ButtonState::normal, ButtonState::hover, ButtonState::pressed})
        door->set_font_color(state, UiKit::INK);
  }

  // The seats of the page.
  for (int seat = 0; seat < HALL_SEATS; ++seat) {
    // On the second page seat 4 is hero 9 + 4 = 13. It lies in column 1 of row 1, at x 24 + 76 =
    // 100 and y 64 + 78 = 142.
    const size_t index = static_cast<size_t>(_hall_page * HALL_SEATS + seat);
    const Rect2 rect(HALL_SEAT_FIRST.x + static_cast<float>(seat % 3) * HALL_SEAT_PITCH.x,
                     HALL_SEAT_FIRST.y + static_cast<float>(seat / 3) * HALL_SEAT_PITCH.y, HALL_SEAT.x, HALL_SEAT.y);
    // Seats past the end of the company are plain panels with no handler, so a click there picks
    // nobody.
    if (index >= everyone.size()) {
      Panel* open = UiKit::frame(*screen, rect, "paper_plain");
      open->set_name("OpenSeat_" + std::to_string(seat));
      open->set_modulate(Color(1, 1, 1, HALL_OPEN_FADE));
      UiKit::label(*open, {0, 0, rect.w, rect.h}, GameText::lookup("G:src/ui/main:802:0", "虚位"), UiKit::INK_SOFT,
                   HAlign::center, VAlign::center);
      continue;
    }
    const std::string id = everyone[index];
    const HeroDef& hero = Content::heroes().get(id);
    Button* plate = UiKit::plate(*screen, rect, "paper_plain");
    plate->set_name("Seat_" + id);
    plate->set_tag(MobilePointer::INSPECT_HERO, id);
    // The id is captured by value, as this loop's copy is gone by the time the seat is clicked.
    plate->pressed.connect(*plate, [this, id] { _pick_seat(id); });
    UiKit::face(*plate, HALL_FACE, id);
    const bool recruited = campaign_read::has(campaign.recruited, id);
    const std::string full = Content::hero_text(id, "name");
    // English names are often wider than the 62 pixel bar, so they are fitted and then cut to 62 -
    // 4 = 58 pixels. Other languages show the name as it is.
    const std::string shown =
        GameText::is_english()
            ? BattleScreen::_cut_to(UiKit::fitted_name(full, "D:heroes:" + id + ":short", HALL_NAME_BAR.w - 4),
                                    static_cast<int>(HALL_NAME_BAR.w) - 4)
            : full;
    Label* name = UiKit::name_bar(*plate, HALL_NAME_BAR, shown, recruited ? UiKit::GOLD : UiKit::TEXT, HAlign::center,
                                  hero.attack_element);
    // A shortened name keeps its full form in the tooltip.
    if (shown != full) name->set_tooltip(full);
    UiKit::star_plaque(*plate, rect.w / 2, HALL_STARS_TOP, Stars::of(campaign.stars, id));
    // The mark appears only while the picked hero is on this page; turning pages does not change
    // the pick. Without a sound object the mark is asked for without motion.
    if (id == _hall_pick) Guide::picked(*screen, rect, sound && sound->motion);
  }

  // A single page needs no buttons and no page number.
  if (pages > 1) {
    Button* prev =
        UiKit::button(*screen, HALL_PREV, GameText::lookup("G:src/ui/main:803:0", "上一页"), "jade", _hall_page > 0);
    prev->set_name("HallPrev");
    // Connected only when there is a page to go to, matching the enabled flag passed above. On the
    // first page of three just the next button works, on the last just the previous one.
    if (_hall_page > 0) prev->pressed.connect(*prev, [this] { _turn_hall(-1); });
    // Pages count from 0 in the code and from 1 for the player.
    UiKit::outline(*UiKit::shown_label(*screen, HALL_PAGE,
                                       GameText::format_id("G:src/ui/main:803:1", "%d / %d 页",
                                                           {int64_t{_hall_page + 1}, int64_t{pages}}),
                                       UiKit::TEXT, HAlign::center, VAlign::center))
        .set_name("HallPage");
    Button* next = UiKit::button(*screen, HALL_NEXT, GameText::lookup("G:src/ui/main:803:2", "下一页"), "jade",
                                 _hall_page < pages - 1);
    next->set_name("HallNext");
    if (_hall_page < pages - 1) next->pressed.connect(*next, [this] { _turn_hall(1); });
  }

  _button(*screen, HALL_BACK,
          _hall_from_title ? GameText::lookup("G:src/ui/main:115:0", "回主菜单")
                           : GameText::lookup("G:src/ui/main:131:0", "回地图"),
          back)
      ->set_name("HallBack");
  _hall_detail(*screen);
}

// Draws the right half for the picked hero: figure, paper and strip. It relies on show_hall having
// settled the pick, and still returns early if there is none or the content has no such hero. The
// paper is laid out before it is known whether it fits, so it may be built twice.
void Main::_hall_detail(Control& screen) {
  if (_hall_pick.empty() || !Content::heroes().contains(_hall_pick)) return;
  const std::string id = _hall_pick;
  const HeroDef& record = Content::heroes().get(id);
  const bool english = GameText::is_english();
  const auto [xp, level, star] = _standing(campaign, id);
  // The hero's numbers in this campaign: level and boons are applied to the record first, and the
  // stars then raise the result. The paper is given these and not the plain record for its combat
  // line.
  const HeroDef numbers = Stars::raised(Growth::grown(record, level, campaign.boons.of(id)), star);
  const std::string element = blow_element(record.attack_element);
  const Color tint = UiKit::element_colour(element);

  // The figure on its ground.
  UiKit::panel(screen, HALL_FIGURE, UiKit::GROUND.lerp(tint, 0.1f), UiKit::element_rim(element))
      ->set_name("FigureGround");
  // The scene is optional; when there is no picture for the element, the tinted ground stays
  // visible.
  if (TextureHandle scene = UiKit::ui("hall_" + element))
    UiKit::picture(screen, HALL_FIGURE, scene)->set_name("FigureScene");
  const Rect2 stand(HALL_FIGURE.x, HALL_FIGURE.y, UiKit::FIGURE_SIZE.x, UiKit::FIGURE_SIZE.y);
  // Stands still if motion is switched off or there is no sound object to ask. When no standing
  // figure can be had, the portrait is centred on the same ground under the same name.
  if (Control* figure = FigureIdle::stand(screen, stand, id, !sound || !sound->motion)) {
    figure->set_name("Figure");
  } else {
    UiKit::picture(screen,
                   {HALL_FIGURE.x + (HALL_FIGURE.w - HALL_PORTRAIT) / 2,
                    HALL_FIGURE.y + (HALL_FIGURE.h - HALL_PORTRAIT) / 2, HALL_PORTRAIT, HALL_PORTRAIT},
                   UiKit::portrait(id))
        ->set_name("Figure");
  }

  // The paper; its page scrolls when the words do not fit (always in English).
  Panel* paper = UiKit::frame(screen, HALL_INFO, "paper_plain");
  paper->set_name("HallInfo");
  paper->set_self_modulate(WHITE.lerp(tint, 0.12f));
  const std::vector<HallWord> rows = campaign.hall_words(id);
  // The row kept from the last showing may lie past the end of this list, so it is clamped here.
  // The paper's highlight and the strip's lookup below both depend on it.
  _hall_word = rows.empty() ? 0 : std::clamp(_hall_word, 0, static_cast<int>(rows.size()) - 1);
  const Rect2 inner(HALL_INFO.x + 2, HALL_INFO.y + 2, HALL_INFO.w - 4, HALL_INFO.h - 4);
  const float full = HALL_INFO.w - 2 * HALL_INFO_PAD;
  // English is laid out with room for the scroll bar from the start, because it always scrolls.
  auto [page, bottom] = _hall_page_of(screen, numbers, rows, english ? full - ScrollBox::BAR_WIDTH : full);
  // Other languages try the full width first. If the page is too tall it is thrown away and laid
  // out again narrower, since box widths and right-aligned parts depend on the width. Taking the
  // old page off the screen first also frees its name.
  if (!english && bottom > inner.h) {
    std::shared_ptr<Node> gone(screen.remove_child(*page));
    std::tie(page, bottom) = _hall_page_of(screen, numbers, rows, full - ScrollBox::BAR_WIDTH);
  }
  if (english || bottom > inner.h) {
    // The window keeps inside the paper's rules (6 px in at the top and the bottom), so that a
    // line scrolled under them is hidden, not drawn over them.
    const Rect2 window(inner.x, HALL_INFO.y + 6, inner.w, HALL_INFO.h - 12);
    ScrollBox* scroll = screen.make_child<ScrollBox>("HallDetailsScroll");
    scroll->set_rect(window);
    scroll->set_mouse_filter(MouseFilter::stop);
    scroll->add_to_group(UiKit::SCROLLABLE_GROUP);
    page->reparent(*scroll);
    // The page was never given a size of its own, so the scroll box learns the height of its
    // content from this.
    page->set_custom_minimum_size({0, bottom});
    // The picked row stays in view.
    if (auto* picked = page->find_as<Control>("Word_" + std::to_string(_hall_word)))
      scroll->set_scroll(static_cast<int>(std::ceil(picked->rect().bottom() + HALL_INFO_TOP - window.h)));
  } else {
    page->set_rect(inner);
  }

  // With no rows there is nothing to explain, so the strip is left out and the lookup below never
  // meets an empty list.
  if (rows.empty()) return;
  const HallWord& row = rows[static_cast<size_t>(_hall_word)];
  UiKit::frame(screen, HALL_STRIP, "paper_plain")->set_name("HallStrip");
  const std::string text = _words(row.text);
  // Words the hero has not reached yet can still be read, but in a paler ink.
  const Color ink = row.reached ? UiKit::INK : UiKit::INK_SOFT;
  const Rect2 area(HALL_STRIP.x + 6, HALL_STRIP.y + 3, HALL_STRIP.w - 10, HALL_STRIP.h - 6);
  const int strip_wrap = static_cast<int>(area.w) - UiKit::HANG;
  const std::string lines = UiKit::wrap(text, strip_wrap);
  // One line more than there are line breaks, so text without a break counts as one.
  const float n = 1 + static_cast<float>(std::count(lines.begin(), lines.end(), '\n'));
  const Vec2 size(area.w - ScrollBox::BAR_WIDTH, n * UiKit::LINE_HEIGHT);
  // The words scroll if they are taller than the strip's inner 56 - 6 = 50 pixels, and in English
  // in any case.
  if (english || size.y > area.h) {
    // Wrapped to the box less its bar, so the words never run under it.
    const int narrower = static_cast<int>(size.x) - UiKit::HANG;
    const std::string wrapped = UiKit::wrap(text, narrower);
    // Counted again because the narrower wrap can give more lines than n. The holder's height must
    // come from the same wrap width that is passed to marked below, or the last lines could not be
    // scrolled to.
    const float count = 1 + static_cast<float>(std::count(wrapped.begin(), wrapped.end(), '\n'));
    ScrollBox* scroll = screen.make_child<ScrollBox>("HallWordsScroll");
    scroll->set_rect(area);
    scroll->set_mouse_filter(MouseFilter::stop);
    scroll->add_to_group(UiKit::SCROLLABLE_GROUP);
    Control* holder = scroll->make_child<Control>();
    holder->set_mouse_filter(MouseFilter::pass);
    holder->set_custom_minimum_size({size.x, count * UiKit::LINE_HEIGHT});
    holder->set_size({size.x, count * UiKit::LINE_HEIGHT});
    UiKit::marked(*holder, {0, 0, size.x, count * UiKit::LINE_HEIGHT}, text, narrower, ink)->set_name("HallWords");
  } else {
    UiKit::marked(screen, {area.x, area.y, area.w, n * UiKit::LINE_HEIGHT}, text, strip_wrap, ink)
        ->set_name("HallWords");
  }
}

// Lays out the paper's content from top to bottom and returns the page with its full height,
// padding included. A running y is moved down after each block, so a block that is left out lets
// the rest move up. The page is made as a child of the screen without a place of its own; the
// caller either sets its rectangle or moves it into a scroll box. It changes no members, which
// lets the caller run it a second time with another width.
std::pair<Control*, float> Main::_hall_page_of(Control& screen, const HeroDef& numbers,
                                               const std::vector<HallWord>& rows, float width) {
  const std::string id = _hall_pick;
  const HeroDef& record = Content::heroes().get(id);
  const bool english = GameText::is_english();
  const auto [xp, level, star] = _standing(campaign, id);
  const std::string element = blow_element(record.attack_element);
  Control* page = screen.make_child<Control>("HallPaper");
  page->set_mouse_filter(MouseFilter::pass);
  // Two less than the padding, because the page itself is placed 2 pixels inside the paper: 2 + 7
  // = 9.
  const float x = HALL_INFO_PAD - 2;
  const int wrap = static_cast<int>(width) - UiKit::HANG;
  float y = HALL_INFO_TOP;
  // A line of text, wrapped in English; answers the y below it.
  auto line = [&](const std::string& text, const Color& colour, std::string_view name = "") {
    const std::string lines = english ? UiKit::wrap_lines(text, wrap, true) : text;
    const float n = 1 + static_cast<float>(std::count(lines.begin(), lines.end(), '\n'));
    Label* l = UiKit::shown_label(*page, {x, y, english ? width + UiKit::HANG : width, HALL_LINE * n}, lines, colour);
    l->set_line_height(HALL_LINE);
    if (!name.empty()) l->set_name(std::string(name));
    y += HALL_LINE * n;
    // The label goes back to the caller, while the move downwards stays in the captured y.
    return l;
  };

  // The name's box stops 4 pixels short of the details button, which shares this line at the right
  // edge.
  UiKit::big(*page, {x, y, width - HALL_SHEET_BOX.x - 4, 26}, Content::hero_text(id, "name"), UiKit::CINNABAR, 2,
             HAlign::left)
      ->set_name("HallName");
  _button(*page, {x + width - HALL_SHEET_BOX.x, y + 2, HALL_SHEET_BOX.x, HALL_SHEET_BOX.y},
          GameText::lookup("G:src/ui/main:804:0", "详情"), [this, id] { (void)_open_sheet(id); })
      ->set_name("HallSheet");
  y += 28;
  std::string nick = Content::hero_text(id, "nick");
  // Nickname and star share one line. With both, a separator stands between them; with the star
  // alone the line is just that part; with neither, no line is written and no height is used.
  if (!record.star.empty()) {
    const std::string star_name =
        GameText::format_id("G:src/ui/main:804:1", "上应%s", {Content::hero_text(id, "star")});
    nick = nick.empty() ? star_name : nick + (english ? " · " : "　") + star_name;
  }
  if (!nick.empty()) line(nick, UiKit::INK_SOFT);

  // The plaque is placed by its middle, so half its width is added to bring its left edge to x.
  // For a plaque 40 wide and x 7 the middle is 27, the level plate starts at 7 + 40 + 6 = 53 and
  // the experience text at 53 + 52 + 4 = 109.
  Panel* plaque = UiKit::star_plaque(*page, x + static_cast<float>(UiKit::star_width(star)) / 2, y + 1, star);
  plaque->set_name("HallStarPlaque");
  const float plate_x = x + static_cast<float>(UiKit::star_width(star)) + 6;
  UiKit::level_plate(*page, {plate_x, y, HALL_LEVEL_PLATE, 14}, level, Growth::progress(xp));
  const int64_t next = Growth::next_at(level);
  // A negative threshold means there is no further level, so the word for the top level replaces
  // the "experience/next" pair.
  const std::string amount = next < 0 ? GameText::lookup("G:src/ui/main:804:2", "满级")
                                      : GameText::format_id("G:src/ui/main:804:3:fmt", "%d/%d", {xp, next});
  UiKit::shown_label(*page, {plate_x + HALL_LEVEL_PLATE + 4, y, width - (plate_x - x) - HALL_LEVEL_PLATE - 4, 15},
                     amount, UiKit::INK, HAlign::left, VAlign::center);
  y += HALL_LINE + 2;

  const bool fielded = campaign_read::has(campaign.party, id);
  const std::string fielded_word = GameText::lookup("G:src/ui/main:805:1", "出战中");
  // Zero for a hero who is not in the party, which gives the role text the whole width; otherwise
  // it stops where the word at the right begins.
  const float fielded_w = fielded ? static_cast<float>(UiKit::text_width(fielded_word)) + 4 : 0;
  {
    const std::string role =
        GameText::format_id("G:src/ui/main:805:0", "%s · %s · 上阵 %d 令",
                            {Words::role_text(record.role), Words::branch_text(record.branch), int64_t{record.cost}});
    UiKit::shown_label(*page, {x, y, width - fielded_w, HALL_LINE}, role, UiKit::INK);
    if (fielded)
      UiKit::shown_label(*page, {x + width - fielded_w, y, fielded_w, HALL_LINE}, fielded_word, UiKit::CINNABAR,
                         HAlign::right)
          ->set_name("HallFielded");
    y += HALL_LINE;
  }
  // The attack bonus always carries its sign, and damage is written as dice: 2 dice of 6 sides
  // with a bonus of 3 read "2d6+3".
  line(GameText::format_id("G:src/ui/main:805:2", "体力 %d 防 %d 攻击 %s 伤害 %dd%d%+d",
                           {int64_t{numbers.hp}, int64_t{numbers.ac},
                            GameText::format_id("G:src/ui/main:805:3:fmt", "%+d", {int64_t{numbers.atk}}),
                            int64_t{numbers.dmg.count}, int64_t{numbers.dmg.sides}, int64_t{numbers.dmg.bonus}}),
       UiKit::INK);

  // The two elements, each with its chip.
  {
    float ex = x;
    // Writes a caption, a chip and a name, moving ex along by the measured widths, so the second
    // part starts 12 pixels after the first whatever the language. An empty kind gets no chip and
    // the word for none.
    auto element_part = [&](const std::string& caption, const std::string& kind) {
      const std::string head = caption + " ";
      UiKit::shown_label(*page, {ex, y, 60, HALL_LINE}, head, UiKit::INK);
      ex += static_cast<float>(UiKit::text_width(head));
      if (!kind.empty()) {
        UiKit::element_chip(*page, {ex, y + 4}, kind);
        ex += 11;
      }
      const std::string name =
          kind.empty() ? GameText::lookup("G:src/ui/main:805:6", "无") : Content::element_text(kind);
      UiKit::shown_label(*page, {ex, y, 60, HALL_LINE}, name, UiKit::INK);
      ex += static_cast<float>(UiKit::text_width(name)) + 12;
    };
    element_part(GameText::lookup("G:src/ui/main:805:4", "交锋"), element);
    element_part(GameText::lookup("G:src/ui/main:805:5", "护势"), record.guard);
    y += HALL_LINE;
  }
  // A hero without a posture of his own uses the common value for heroes.
  const int posture = numbers.posture.value_or(Content::elements().posture_hero);
  line(GameText::format_id("G:src/ui/main:805:7", "天命 %d　架势 %d", {int64_t{numbers.fate}, int64_t{posture}}),
       UiKit::GOLD_INK);
  // These scores come from the plain record, unlike the combat numbers above, which include level,
  // boons and stars.
  line(_ability_line(record, wrap), UiKit::INK, "HallSix");
  {
    std::vector<std::string> good;
    for (const auto& keyword : numbers.keywords) good.push_back(Words::keyword_text(keyword));
    line(
        GameText::format_id("G:src/ui/main:805:8", "特长 %s",
                            {good.empty() ? GameText::lookup("G:src/ui/main:805:9", "无") : GameText::list_text(good)}),
        UiKit::INK, "HallGoodAt");
  }

  // The rows of his words.
  y += 2;
  for (size_t i = 0; i < rows.size(); ++i) {
    const HallWord& row = rows[i];
    const bool picked = static_cast<int>(i) == _hall_word;
    // A signature row puts a wide space between label and name; other kinds set the name in corner
    // brackets.
    const std::string caption =
        row.kind == "signature"
            ? GameText::format_id("G:src/ui/main:807:1:fmt", "%s　%s", {_words(row.label), _words(row.name)})
            : GameText::format_id("G:src/ui/main:807:0:fmt", "%s「%s」", {_words(row.label), _words(row.name)});
    // The picked colour wins over the pale ink, so a row not yet reached looks the same as others
    // while it is picked.
    const Color ink = picked ? UiKit::CINNABAR : (row.reached ? UiKit::INK : UiKit::INK_SOFT);
    const std::string shown = english ? UiKit::wrap_lines(caption, static_cast<int>(width) - 10, true) : caption;
    const float n = 1 + static_cast<float>(std::count(shown.begin(), shown.end(), '\n'));
    // The first line takes the row height and each further one a line height: three lines give 14
    // + 2 x 14 = 42.
    const float tall = HALL_ROW + (n - 1) * HALL_LINE;
    // Rows that are not picked are buttons too, with a fully transparent box, so the whole width
    // can be clicked.
    Button* press = picked ? UiKit::box(*page, {x, y, width, tall}, "", HALL_PICKED_ROW, UiKit::CINNABAR)
                           : UiKit::box(*page, {x, y, width, tall}, "", Color(1, 1, 1, 0), Color(1, 1, 1, 0));
    // _hall_detail finds the picked row by this name to scroll it into view, so the two must stay
    // in step.
    press->set_name("Word_" + std::to_string(i));
    press->set_tag(MobilePointer::TOUCH_ROLE, "hall_word");
    const int index = static_cast<int>(i);
    press->pressed.connect(*press, [this, index] { _pick_word(index); });
    UiKit::shown_label(*press, {5, HALL_ROW_TEXT_TOP, width - 6, tall}, shown, ink)->set_line_height(HALL_LINE);
    y += tall;
  }
  // The lower padding is part of the height, as the caller compares it with the inside of the
  // paper to decide on scrolling.
  return {page, y + HALL_INFO_TOP};
}

void Main::_pick_seat(const std::string& hero_id) {
  Sound::play("click");
  // Stored before the hall is rebuilt, because hero_id refers to a string held by the clicked
  // seat's handler. show_hall is then called without an id, so the page stays where it is.
  _hall_pick = hero_id;
  _hall_word = 0;
  show_hall(_hall_from_title);
}

// The index is stored as it comes; _hall_detail clamps it against the hero's rows while redrawing.
void Main::_pick_word(int index) {
  Sound::play("click");
  _hall_word = index;
  show_hall(_hall_from_title);
}

void Main::_turn_hall(int by) {
  Sound::play("click");
  // May step past either end, which show_hall corrects by clamping. The picked hero stays the
  // same, so the right half can show someone who is not on the page.
  _hall_page += by;
  show_hall(_hall_from_title);
}

// Opens the hall from the title. The save has to be taken in first, since show_hall reads the
// company from the campaign; if that fails, the player hears the error sound and is back at the
// title, and the hall is not opened.
void Main::hall_from_title() {
  if (!campaign._take_save()) {
    Sound::play("error");
    Log::error("The hall was asked for from the title, but the save could not be read; the title is shown again");
    show_title();
    return;
  }
  show_hall(true);
}
