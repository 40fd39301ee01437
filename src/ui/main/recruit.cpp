// The recruiting sheet: rights and costs, the company's balance of roles, the pool's heads a
// page at a time, the said line, and the two spends (a draw, a named star), each applied and
// saved before its draw show starts.
#include <algorithm>
#include <cmath>

#include "core/campaign/campaign_reads.h"
#include "core/content/content.h"
#include "core/market.h"
#include "core/stars.h"
#include "i18n/game_text.h"
#include "i18n/text_entry.h"
#include "platform/base/clock.h"
#include "ui/game_plates.h"
#include "ui/guide.h"
#include "ui/main/main.h"
#include "ui/mobile_pointer.h"
#include "ui/sound.h"
#include "ui/text_layout.h"
#include "ui/ui_kit.h"
#include "ui/widgets.h"

namespace {

// A page is two full rows of eight heads. Eight cells of 64 make 512, which is exactly the
// narrower sheet's 560 less a margin of 24 on each side, so a wider cell or a longer row needs a
// wider sheet.
constexpr int RECRUIT_PAGE = 16, RECRUIT_ROW = 8;
constexpr float RECRUIT_WIDE = 560, RECRUIT_WIDE_EN = 620;
constexpr float RECRUIT_TOP = 43;  // the heading's 13 + 30
constexpr float RECRUIT_GRID_GAP = 6;
constexpr float RECRUIT_CELL = 64, RECRUIT_HEAD = 46;
// The least pitch still clears the words under a head: they start at 46, the head's own height,
// and are 15 tall, so they end at 61, just before the next row at 62.
constexpr float RECRUIT_PITCH = 64, RECRUIT_PITCH_LEAST = 62;
constexpr float RECRUIT_SAID_LINES = 2;
constexpr float RECRUIT_BUTTON_GAP = 8, RECRUIT_FOOT = 17;
constexpr float RECRUIT_TALLEST = 356;
constexpr float RECRUIT_SPEND_WIDE = 148, RECRUIT_CLOSE_WIDE = 96, RECRUIT_BUTTON_SPACE = 12;
constexpr float RECRUIT_TURN_WIDE = 56;
constexpr Color RECRUIT_DIM{0.55f, 0.55f, 0.55f, 1};

constexpr int64_t SEED_MODULUS = 1000000007;

std::string _words(const Json& entry) { return TextEntry::render(entry); }

// Counts line breaks and adds one, so empty text still takes one line and a text with two breaks
// takes three. The label heights below rest on this count.
float _lines(const std::string& text) { return 1 + static_cast<float>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

// Rebuilds the whole sheet from the campaign's present state; picking a head and turning a page
// both come back through here. A negative page asks for the page that holds the drawn hero, or the
// first page when the pool has no such hero. What must outlive a rebuild sits in _recruit_page,
// _recruit_drawn and _recruit_pick.
void Main::show_recruit(const Market::RecruitDraw& drawn, int page) {
  const bool english = GameText::is_english();
  const float wide = english ? RECRUIT_WIDE_EN : RECRUIT_WIDE;
  const int wrap = static_cast<int>(wide) - 48;
  const std::vector<std::string> pool = Market::pool();
  const std::vector<std::string> everyone = campaign.company();
  const int count = static_cast<int>(pool.size());
  // Rounds up: 16 heads give 31 / 16 = 1 page and 17 give 32 / 16 = 2. An empty pool still counts
  // as one page, which keeps the clamp below valid with 0 as its upper bound.
  const int pages = std::max(1, (count + RECRUIT_PAGE - 1) / RECRUIT_PAGE);
  if (page < 0) {
    auto at = std::find(pool.begin(), pool.end(), drawn.hero);
    page = drawn.hero.empty() || at == pool.end() ? 0 : static_cast<int>(at - pool.begin()) / RECRUIT_PAGE;
  }
  _recruit_page = std::clamp(page, 0, pages - 1);
  // When _pick_recruit or _turn_recruit calls, drawn refers to this very member, so the line
  // assigns it to itself and drawn can still be read further down.
  _recruit_drawn = drawn;
  // A pick lasts across rebuilds only while the hero is both in the company and in the pool;
  // otherwise it is dropped here, before the words and the buttons are built from it.
  if (!campaign_read::has(everyone, _recruit_pick) || !campaign_read::has(pool, _recruit_pick)) _recruit_pick.clear();
  const std::string pick = _recruit_pick;

  const Json said = campaign.recruit_words(drawn);
  const std::string resting = _words(campaign.recruit_resting(said, pick));
  const Color resting_ink = !pick.empty() ? UiKit::INK : !_words(said).empty() ? UiKit::CINNABAR : UiKit::INK_SOFT;
  std::string costs = _words(campaign.costs_words());
  std::string roles = _words(campaign.lean_words());
  if (english) {
    costs = UiKit::wrap_lines(costs, wrap, true);
    roles = UiKit::wrap_lines(roles, wrap, true);
  }
  const float cost_h = _lines(costs) * UiKit::LINE_HEIGHT, role_h = _lines(roles) * UiKit::LINE_HEIGHT;
  // Counted from a full page, not from the page shown, so the sheet keeps its height when pages
  // turn: with 20 heads, the second page's four still get the room of two rows.
  const int rows = (std::min(count, RECRUIT_PAGE) + RECRUIT_ROW - 1) / RECRUIT_ROW;
  const float turns = pages > 1 ? UiKit::LINE_HEIGHT : 0;
  const float fixed = RECRUIT_TOP + UiKit::LINE_HEIGHT + cost_h + role_h + RECRUIT_GRID_GAP + turns +
                      RECRUIT_SAID_LINES * UiKit::LINE_HEIGHT + RECRUIT_BUTTON_GAP + UiKit::LACQUER_HEIGHT +
                      RECRUIT_FOOT;
  // The grid gives way first when wrapped English lines would push the sheet off the window.
  float pitch = RECRUIT_PITCH;
  // With two rows and 230 of fixed height, 230 + 128 = 358 passes 356, so the pitch becomes
  // floor(126 / 2) = 63. The least pitch wins over the height limit, and the test on rows keeps an
  // empty pool from dividing by zero.
  if (rows > 0 && fixed + static_cast<float>(rows) * pitch > RECRUIT_TALLEST)
    pitch = std::max(RECRUIT_PITCH_LEAST, std::floor((RECRUIT_TALLEST - fixed) / static_cast<float>(rows)));
  const float tall = fixed + static_cast<float>(rows) * pitch;

  auto [layer, frame] = _sheet("Recruit", GameText::lookup("G:src/ui/main:850:0", "招贤"), wide, tall);
  if (!layer) return;
  _purse(*layer, frame);
  const float x = frame.x + 24;
  float y = frame.y + RECRUIT_TOP;
  UiKit::shown_label(*layer, {x, y, wide - 48, UiKit::LINE_HEIGHT}, _words(campaign.rights_words()), UiKit::INK)
      ->set_name("Rights");
  y += UiKit::LINE_HEIGHT;
  UiKit::shown_label(*layer, {x, y, wide - 48 + UiKit::HANG, cost_h}, costs, UiKit::INK_SOFT)->set_name("Costs");
  y += cost_h;
  UiKit::shown_label(*layer, {x, y, wide - 48 + UiKit::HANG, role_h}, roles, UiKit::JADE_INK)->set_name("Roles");
  y += role_h + RECRUIT_GRID_GAP;

  // The said line comes first so the heads can write on it.
  const float said_y = y + static_cast<float>(rows) * pitch + turns;
  Label* said_label =
      UiKit::shown_label(*layer, {x, said_y, wide - 48 + UiKit::HANG, RECRUIT_SAID_LINES * UiKit::LINE_HEIGHT},
                         UiKit::wrap(resting, wrap), resting_ink);
  said_label->set_name("Said");
  NodeRef<Label> said_ref(said_label);

  const int first = _recruit_page * RECRUIT_PAGE;
  const int on_page = std::min(RECRUIT_PAGE, count - first);
  const bool lively = sound && sound->motion;
  for (int i = 0; i < on_page; ++i) {
    const std::string id = pool[static_cast<size_t>(first + i)];
    const int row = i / RECRUIT_ROW, column = i % RECRUIT_ROW;
    const int in_row = std::min(RECRUIT_ROW, on_page - row * RECRUIT_ROW);
    // Each row is centred by its own number of heads. On the 560 sheet a full row starts 24 in,
    // and a last row of three starts (560 - 192) / 2 = 184 in.
    const float left = frame.x + std::round((wide - static_cast<float>(in_row) * RECRUIT_CELL) / 2);
    const float cell_x = left + static_cast<float>(column) * RECRUIT_CELL;
    const float cell_y = y + static_cast<float>(row) * pitch;
    const Rect2 head(cell_x + (RECRUIT_CELL - RECRUIT_HEAD) / 2, cell_y, RECRUIT_HEAD, RECRUIT_HEAD);
    const bool joined = campaign_read::has(everyone, id);
    Button* button = UiKit::plate(*layer, head, "paper_plain");
    button->set_name("Pool_" + id);
    button->set_tag(MobilePointer::INSPECT_HERO, id);
    Picture* face = UiKit::face(*button, {1, 1, RECRUIT_HEAD - 2, RECRUIT_HEAD - 2}, id);
    if (!joined) face->set_modulate(RECRUIT_DIM);
    // The pick's mark takes precedence: a hero who is both picked and just drawn gets no gold
    // outline.
    if (id == pick) {
      Guide::picked(*layer, head, lively);
    } else if (id == drawn.hero) {
      UiKit::outline_box(*layer, {head.x - 2, head.y - 2, head.w + 4, head.h + 4}, UiKit::GOLD, 2)
          ->set_name("DrawnMark");
    }
    const float under = head.bottom() + 2;
    if (joined) {
      UiKit::star_plaque(*layer, head.x + head.w / 2, under, Stars::of(campaign.stars, id))
          ->set_name("PoolStars_" + id);
    } else {
      UiKit::label(*layer, {cell_x, under - 2, RECRUIT_CELL, 15}, GameText::lookup("G:src/ui/main:851:0", "未入伙"),
                   UiKit::INK_SOFT, HAlign::center, VAlign::center);
    }
    const std::string hover = UiKit::wrap(_words(campaign.pool_words(id)), wrap);
    button->mouse_entered.connect(*button, [said_ref, hover] {
      if (Label* l = said_ref.get()) {
        l->set_text(hover);
        l->set_font_color(UiKit::INK);
      }
    });
    const std::string rest = UiKit::wrap(resting, wrap);
    // Leaving a head puts back both the text and the ink of the resting line, since entering it
    // changed both. The handlers hold their own copies because the locals here are gone by the
    // time they run.
    button->mouse_exited.connect(*button, [said_ref, rest, resting_ink] {
      if (Label* l = said_ref.get()) {
        l->set_text(rest);
        l->set_font_color(resting_ink);
      }
    });
    button->pressed.connect(*button, [this, id] { _pick_recruit(id); });
  }

  if (pages > 1) _recruit_turns(*layer, frame.x + wide / 2, y + static_cast<float>(rows) * pitch, pages);
  _recruit_buttons(*layer, frame, said_y + RECRUIT_SAID_LINES * UiKit::LINE_HEIGHT + RECRUIT_BUTTON_GAP, pick);
}

void Main::_recruit_turns(Control& layer, float cx, float ty, int pages) {
  Button* prev = UiKit::button(layer, {cx - 40 - RECRUIT_TURN_WIDE, ty, RECRUIT_TURN_WIDE, UiKit::LINE_HEIGHT - 1},
                               GameText::lookup("G:src/ui/main:803:0", "上一页"), "jade", _recruit_page > 0);
  prev->set_name("RecruitPrev");
  // The click is joined under the same test that lights the button. So _turn_recruit is not
  // reached from page 0 with -1, which show_recruit would take as a request to find the drawn
  // hero.
  if (_recruit_page > 0) prev->pressed.connect(*prev, [this] { _turn_recruit(-1); });
  UiKit::shown_label(
      layer, {cx - 40, ty, 80, UiKit::LINE_HEIGHT - 1},
      GameText::format_id("G:src/ui/main:803:1", "%d / %d 页", {int64_t{_recruit_page + 1}, int64_t{pages}}),
      UiKit::INK, HAlign::center, VAlign::center)
      ->set_name("RecruitPage");
  Button* next = UiKit::button(layer, {cx + 40, ty, RECRUIT_TURN_WIDE, UiKit::LINE_HEIGHT - 1},
                               GameText::lookup("G:src/ui/main:803:2", "下一页"), "jade", _recruit_page < pages - 1);
  next->set_name("RecruitNext");
  if (_recruit_page < pages - 1) next->pressed.connect(*next, [this] { _turn_recruit(1); });
}

void Main::_recruit_buttons(Control& layer, const Rect2& frame, float by, const std::string& pick) {
  // The three buttons and two gaps come to 296 + 96 + 24 = 416, so on the 560 sheet the row starts
  // 72 in from the frame.
  const float row_w = 2 * RECRUIT_SPEND_WIDE + RECRUIT_CLOSE_WIDE + 2 * RECRUIT_BUTTON_SPACE;
  float bx = frame.x + std::round((frame.w - row_w) / 2);
  _button(
      layer, {bx, by, RECRUIT_SPEND_WIDE, UiKit::LACQUER_HEIGHT},
      GameText::format_id("G:src/ui/main:852:0", "招一位 · %d 金银", {int64_t{Market::recruit_cost()}}),
      [this] { _recruit(); }, "red", campaign.can_recruit())
      ->set_name("Draw");
  bx += RECRUIT_SPEND_WIDE + RECRUIT_BUTTON_SPACE;
  // Lit when a head is picked and name_block returns an empty text for it; the empty pick is ruled
  // out before name_block is asked.
  _button(
      layer, {bx, by, RECRUIT_SPEND_WIDE, UiKit::LACQUER_HEIGHT}, _words(campaign.name_button_text(pick)),
      [this] { _name_star(); }, "gold", !pick.empty() && campaign.name_block(pick).empty())
      ->set_name("NameStar");
  bx += RECRUIT_SPEND_WIDE + RECRUIT_BUTTON_SPACE;
  _close_button(layer, {bx, by, RECRUIT_CLOSE_WIDE, UiKit::LACQUER_HEIGHT});
}

// The first click on a company member picks them. A second click on the same head, or a click on
// someone who has not joined, opens the hero's own sheet and leaves the pick as it was.
void Main::_pick_recruit(const std::string& hero_id) {
  if (!campaign_read::has(campaign.company(), hero_id) || hero_id == _recruit_pick) {
    Sound::play("click");
    (void)_open_sheet(hero_id);
    return;
  }
  Sound::play("click");
  _recruit_pick = hero_id;
  show_recruit(_recruit_drawn, _recruit_page);
}

void Main::_turn_recruit(int by) {
  Sound::play("click");
  show_recruit(_recruit_drawn, _recruit_page + by);
}

// The clock's microseconds, cut down by SEED_MODULUS, seed the draw. An empty result means no draw
// took place: the error sound plays and the sheet stays. Otherwise show_map runs first, since it
// rebuilds the screen and writes the save, and the show starts after it.
void Main::_recruit() {
  // The rule is asked again now: the button may be older than the state.
  const std::optional<Market::RecruitDraw> drawn = campaign.spend_draw(Clock::usec() % SEED_MODULUS);
  if (!drawn) {
    Sound::play("error");
    return;
  }
  show_map();
  show_draw(*drawn, true);
}

// With no pick the campaign is not asked at all, and the empty result ends in the same error sound
// as a refused spend. Success follows the same order as _recruit.
void Main::_name_star() {
  const std::optional<Market::RecruitDraw> named =
      _recruit_pick.empty() ? std::nullopt : campaign.spend_name_star(_recruit_pick);
  if (!named) {
    Sound::play("error");
    return;
  }
  show_map();
  show_draw(*named, true);
}

Market::RecruitDraw Main::apply_draw(const Market::RecruitDraw& drawn) { return campaign.apply_draw(drawn); }
