// The market's wares and the pack: two sheets over the map. Every spend runs the campaign's own
// rule at the press (never what the button showed), then shows the map, which saves, and only
// then the sheet again. A fresh "Use_" ignores presses for its first USE_ARM real seconds and
// carries the item it was drawn for, so a double click never gives the next item unseen.
#include <algorithm>
#include <memory>

#include "core/campaign/campaign_texts.h"
#include "core/content/content.h"
#include "core/loot.h"
#include "i18n/game_text.h"
#include "i18n/text_entry.h"
#include "platform/base/text_util.h"
#include "platform/gfx/scene_tree.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/main/main.h"
#include "ui/main/main_layout.h"
#include "ui/sound.h"
#include "ui/text_layout.h"
#include "ui/text_measure.h"
#include "ui/ui_kit.h"
#include "ui/widgets.h"

using namespace main_layout;

namespace {

constexpr size_t WARES_ROW = 8;                    // faces in a row; more start a second row
constexpr float WARES_SIDE = 31;                   // room beside the widest row of faces
// The sum is 116. show_wares places the two lines with WARE_FACE_TALL and UiKit::LINE_HEIGHT, not
// with these literals, so a change to either of those has to be carried over here.
constexpr float WARE_PITCH = 74 + 2 + 2 * 17 + 6;  // a face, its two lines, the gap
constexpr float SHEET_INSET = 24;                  // text from the paper's edge
constexpr float SHEET_TOP = 48;                    // the first line under the heading
constexpr float BUY_WIDE = 148, CLOSE_WIDE = 96, SHEET_BUTTON_GAP = 12, SHEET_FOOT = 14;
constexpr float BUY_ROOM = 46;  // a lacquer button's ornament and margins beside its caption
constexpr float PURSE_WIDE = 96, PURSE_TALL = 18, PURSE_RIGHT = 22, PURSE_TOP = 18;
constexpr float PACK_WIDE = 440;
constexpr float PACK_MARGIN = 2;  // the least room above and below the pack
constexpr float USE_FACE = 36, USE_GAP = 4, PACK_ROW_GAP = 6;

constexpr Color COIN{0.94f, 0.78f, 0.38f, 1};
constexpr Color COIN_HOLE{0.23f, 0.16f, 0.11f, 1};

// What a pick says: its name with cost and uses, then its text.
std::string ware_words(const std::string& card, int wrap) {
  const CardDef& def = Content::cards().get(card);
  const std::string head =
      GameText::format_id("G:src/ui/main:951:0", "%s　费 %d 令 · 特殊牌 · 买一次可打 %d 次",
                          {Content::card_text(card, "name"), int64_t{def.cost}, int64_t{Market::uses_of(card)}});
  // Name line and text are wrapped apart, so the text starts on a line of its own. The breaks are
  // already in the result, which lets show_wares count its lines before the sheet exists.
  return UiKit::wrap(head, wrap) + "\n" + UiKit::wrap(Content::card_text(card, "text"), wrap);
}

}  // namespace

// Closing only queues the sheet for deletion; it neither redraws the map nor changes the campaign.
// The reference turns a press on a sheet that is already gone into nothing.
Control* Main::_close_button(Control& layer, const Rect2& rect) {
  NodeRef<Control> sheet(&layer);
  Button* close = _button(layer, rect, GameText::lookup("G:src/ui/main:121:0", "合上"), [sheet] {
    if (Control* s = sheet.get()) s->queue_free();
  });
  close->set_name("Close");
  return close;
}

// The amount is read once, when the plaque is built, and is not updated afterwards. A purchase
// shows the new sum because _buy_ware builds the sheet again.
Label* Main::_purse(Control& layer, const Rect2& frame) {
  const Rect2 rect(frame.right() - PURSE_RIGHT - PURSE_WIDE, frame.y + PURSE_TOP, PURSE_WIDE, PURSE_TALL);
  Panel* plaque = UiKit::frame(layer, rect, "wood_thin");
  plaque->set_name("Purse");
  Control* coin = plaque->make_child<Control>("Coin");
  coin->set_rect({7, 4, 10, 10});
  coin->set_mouse_filter(MouseFilter::ignore);
  // Later shapes cover earlier ones: the dark disc of radius 5 leaves a rim of 1 around the coin
  // of radius 4, and the 2 by 2 square at (4, 4) puts the hole around the centre (5, 5).
  coin->set_draw_routine([](Control&, Canvas& canvas) {
    canvas.circle({5, 5}, 5, COIN_HOLE);
    canvas.circle({5, 5}, 4, COIN);
    canvas.rect({4, 4, 2, 2}, COIN_HOLE);
  });
  Label* silver = UiKit::label(*plaque, {21, 0, PURSE_WIDE - 25, PURSE_TALL},
                               GameText::format_id("G:src/ui/main:950:0", "金银 %d", {int64_t{campaign.silver}}),
                               UiKit::GOLD, HAlign::left, VAlign::center);
  silver->set_name("PurseSilver");
  return silver;
}

// Measures everything first and places it second, because _sheet needs the final width and height.
// The values ending in _top are distances from the top of the sheet, and frame.y is added only
// where a control is placed.
void Main::show_wares() {
  const std::vector<std::string> stock = Market::stock();
  // The pick outlives a single sheet, so one that has left the stock is dropped before its words
  // or price are asked for.
  if (std::find(stock.begin(), stock.end(), _ware_pick) == stock.end()) _ware_pick.clear();
  const bool english = GameText::is_english();
  const size_t per_row = std::min(stock.size(), WARES_ROW);
  // Rounds up: 8 cards give (8 + 7) / 8 = 1 row, 9 give 2, and an empty stock gives 0.
  const size_t rows = (stock.size() + WARES_ROW - 1) / WARES_ROW;
  // There is one gap fewer than there are faces. Zero faces are handled apart, since the formula
  // would give a negative width.
  auto row_wide = [](size_t faces) {
    return faces == 0 ? 0.0f : static_cast<float>(faces) * (WARE_FACE_WIDE + WARE_GAP) - WARE_GAP;
  };
  // The widest row sets the width within the limits. English gets its own lower limit, and an
  // empty stock falls back to that limit.
  const float wide =
      std::clamp(row_wide(per_row) + 2 * WARES_SIDE, english ? WARES_WIDE_EN : WARES_WIDE, WARES_WIDE_MAX);
  const int wrap = static_cast<int>(wide - 2 * SHEET_INSET);

  const std::string intro = UiKit::wrap(GameText::lookup("G:src/ui/main:952:0", "特殊牌限次使用，打完即止。"), wrap);
  const std::string hint = UiKit::wrap(
      GameText::lookup("G:src/ui/main:953:0", "点一张，看它的本事。买来的牌编进牌组，每打出一次少一次。"), wrap);
  // Fitted to the tallest words of the whole stock, so a pick never resizes the sheet.
  float words_lines = line_count(hint);
  for (const std::string& card : stock)
    words_lines = std::max(words_lines, static_cast<float>(line_count(ware_words(card, wrap))));
  const float intro_h = line_count(intro) * UiKit::LINE_HEIGHT;
  const float faces_top = SHEET_TOP + intro_h + 6;
  const float words_top = faces_top + static_cast<float>(rows) * WARE_PITCH;
  const float buttons_top = words_top + words_lines * UiKit::LINE_HEIGHT + 8;
  const float tall = buttons_top + UiKit::LACQUER_HEIGHT + SHEET_FOOT;

  auto [layer, frame] = _sheet("Wares", GameText::lookup("G:src/ui/main:954:0", "集市"), wide, tall);
  if (!layer) return;
  _purse(*layer, frame);
  const float left = frame.x + SHEET_INSET;
  UiKit::shown_label(*layer, {left, frame.y + SHEET_TOP, wide - 2 * SHEET_INSET + UiKit::HANG, intro_h}, intro,
                     UiKit::INK_SOFT)
      ->set_name("WaresRule");

  for (size_t i = 0; i < stock.size(); ++i) {
    const std::string& card = stock[i];
    const size_t row = i / WARES_ROW, col = i % WARES_ROW;
    // The last row may be short: with 11 cards the second row holds min(8, 11 - 8) = 3. Each row
    // is centred by its own count.
    const size_t in_row = std::min(WARES_ROW, stock.size() - row * WARES_ROW);
    const float x =
        std::round(frame.x + (wide - row_wide(in_row)) / 2) + static_cast<float>(col) * (WARE_FACE_WIDE + WARE_GAP);
    const float y = frame.y + faces_top + static_cast<float>(row) * WARE_PITCH;
    const bool picked = card == _ware_pick;
    Button* face = BattleScreen::_card_face(*layer, {x, y}, card, picked ? UiKit::GOLD : TRANSPARENT);
    face->set_name("Ware_" + card);
    // The card id is captured by value, since stock is a local that is gone by the time of the
    // press.
    face->pressed.connect(*face, [this, card] { _pick_ware(card); });
    // Half a gap is added on each side, which makes the label exactly as wide as the step between
    // columns. Neighbouring labels touch but do not overlap.
    const Rect2 under(x - WARE_GAP / 2, y + WARE_FACE_TALL + 2, WARE_FACE_WIDE + WARE_GAP, UiKit::LINE_HEIGHT);
    UiKit::label(*layer, under,
                 GameText::format_id("G:src/ui/main:955:0", "%d 金银", {int64_t{Market::price_of(card)}}),
                 UiKit::GOLD_INK, HAlign::center, VAlign::center)
        ->set_name("WarePrice_" + card);
    // With charges left the line tells how many remain; with none it tells how many uses a
    // purchase brings.
    const int held = campaign.charges.charges(card);
    const std::string uses =
        held > 0 ? GameText::format_id("G:src/ui/main:955:1", "已有 %d 次", {int64_t{held}})
                 : GameText::format_id("G:src/ui/main:955:2", "可打 %d 次", {int64_t{Market::uses_of(card)}});
    UiKit::label(*layer, under.moved({0, UiKit::LINE_HEIGHT}), uses, held > 0 ? UiKit::JADE_INK : UiKit::INK_SOFT,
                 HAlign::center, VAlign::center)
        ->set_name("WareUses_" + card);
  }

  const float words_h = words_lines * UiKit::LINE_HEIGHT;
  const Rect2 words_rect(left, frame.y + words_top, wide - 2 * SHEET_INSET + UiKit::HANG, words_h);
  UiKit::shown_label(*layer, words_rect, _ware_pick.empty() ? hint : ware_words(_ware_pick, wrap),
                     _ware_pick.empty() ? UiKit::INK_SOFT : UiKit::INK)
      ->set_name("WareWords");

  std::string caption = GameText::lookup("G:src/ui/main:956:0", "买下");
  bool can_buy = false;
  // An empty answer from buy_block means the card can be bought. Otherwise the answer is the
  // reason, which becomes the caption of the disabled button. With no pick the plain caption stays
  // and the button is disabled as well.
  if (!_ware_pick.empty()) {
    const std::string refused = campaign.buy_block(_ware_pick);
    can_buy = refused.empty();
    caption =
        can_buy ? GameText::format_id("G:src/ui/main:956:1", "买下 · %d 金银", {int64_t{Market::price_of(_ware_pick)}})
                : refused;
  }
  // A long refusal (English) widens the button rather than being cut.
  const float buy_wide =
      std::max(BUY_WIDE, static_cast<float>(UiKit::text_width(GameText::display(caption))) + BUY_ROOM);
  const float row_x = frame.x + std::round((wide - buy_wide - SHEET_BUTTON_GAP - CLOSE_WIDE) / 2);
  const float button_y = frame.y + buttons_top;
  _button(
      *layer, {row_x, button_y, buy_wide, UiKit::LACQUER_HEIGHT}, caption, [this] { _buy_ware(); }, "red", can_buy)
      ->set_name("Buy");
  _close_button(*layer, {row_x + buy_wide + SHEET_BUTTON_GAP, button_y, CLOSE_WIDE, UiKit::LACQUER_HEIGHT});
}

// A second press on the same card takes the pick back, and the sheet is rebuilt with the hint in
// place of the words.
void Main::_pick_ware(const std::string& card) {
  _ware_pick = _ware_pick == card ? std::string() : card;
  Sound::play("card_pick");
  show_wares();
}

void Main::_buy_ware() {
  // The purchase itself happens inside this condition: buy_ware returns an empty string on success
  // and a reason on refusal. The test for a pick must stay first, so that buy_ware is not called
  // with an empty id. A refusal leaves the sheet as it stands.
  if (_ware_pick.empty() || !campaign.buy_ware(_ware_pick).empty()) {
    Sound::play("error");
    return;
  }
  Sound::play("coin");
  show_map();
  show_wares();
}

// Works in two passes: the first wraps all texts and adds up the heights, the second places the
// rows in the sheet of that size. Text width, row height and face positions in both passes must
// come from the same constants.
void Main::show_pack() {
  const float wide = PACK_WIDE;
  const int wrap = static_cast<int>(wide - 2 * SHEET_INSET);
  std::string pool;
  if (campaign.pool.empty()) {
    pool =
        GameText::lookup("G:src/ui/main:960:1", "还没有战利品牌。每打赢一阵，可从三张牌里取一张，或得一件稀有道具。");
  } else {
    std::vector<std::string> names;
    for (const std::string& card : campaign.pool) names.push_back(Content::card_text(card, "name"));
    pool = GameText::format_id("G:src/ui/main:960:0", "卡牌池：%s。已编入牌组，下一阵起能抽到。",
                               {GameText::list_text(names)});
  }
  pool = UiKit::wrap(pool, wrap);
  const float pool_h = line_count(pool) * UiKit::LINE_HEIGHT;

  // Each listed item: its words left, a face per party hero right.
  const size_t shown = std::min(campaign.items.size(), PACK_ITEMS);
  // Three heroes take 3 * 40 - 4 = 116. Of the wrap width 440 - 48 = 392 that leaves 392 - 116 - 8
  // = 268 for the words, so a larger party makes the texts narrower and the rows taller.
  const float faces_wide = static_cast<float>(campaign.party.size()) * (USE_FACE + USE_GAP) - USE_GAP;
  const int item_wrap = static_cast<int>(static_cast<float>(wrap) - faces_wide - 8);
  struct ItemRow {
    std::string head, text, hint;
    float tall;
  };
  std::vector<ItemRow> item_rows;
  for (size_t i = 0; i < shown; ++i) {
    const std::string& item = campaign.items[i];
    // The loot definition supplies the fallback for both lookups, so an item without an entry
    // under this key still shows its own name and text.
    const std::string key = "D:loot:rare." + item + ".";
    const BoonDef& boon = Content::loot().rare.get(item);
    ItemRow row;
    row.head = UiKit::wrap(
        GameText::format_id("G:src/ui/main:961:0", "稀有 · %s", {GameText::lookup(key + "name", boon.name)}),
        item_wrap);
    row.text = UiKit::wrap(GameText::lookup(key + "text", boon.text), item_wrap);
    row.hint = UiKit::wrap(GameText::lookup("G:src/ui/main:961:1", "点右边的头像，给他用"), item_wrap);
    const float lines = line_count(row.head) + line_count(row.text) + line_count(row.hint);
    // A row is at least 36 + 2 + 6 = 44 tall, so short words never let the faces run into the next
    // row.
    row.tall = std::max(lines * UiKit::LINE_HEIGHT, USE_FACE + 2) + PACK_ROW_GAP;
    item_rows.push_back(std::move(row));
  }
  const std::string none =
      UiKit::wrap(GameText::lookup("G:src/ui/main:960:2", "暂无稀有道具。全队天命越高，战利品里越容易出。"), wrap);
  const float items_top = SHEET_TOP + pool_h + 8;
  // The same sum that is added below for the buttons; the two must agree, or the fitting loop
  // would test another height than the sheet gets.
  const float rest = 8 + UiKit::LACQUER_HEIGHT + SHEET_FOOT;
  float items_h = 0;
  for (const ItemRow& row : item_rows) items_h += row.tall;
  // Never taller than the window: rows that would not fit wait for the next opening.
  while (item_rows.size() > 1 && items_top + items_h + rest > UiKit::CANVAS_HEIGHT - 2 * PACK_MARGIN) {
    // Rows are dropped from the end only, so row i still belongs to campaign.items[i] when the
    // buttons are made. One row is kept however tall it is.
    items_h -= item_rows.back().tall;
    item_rows.pop_back();
  }
  // The loop above keeps one row, so the list is empty only when there was no item to show.
  if (item_rows.empty()) items_h = line_count(none) * UiKit::LINE_HEIGHT;
  const float buttons_top = items_top + items_h + 8;
  const float tall = buttons_top + UiKit::LACQUER_HEIGHT + SHEET_FOOT;

  auto [layer, frame] = _sheet("Pack", GameText::lookup("G:src/ui/main:962:0", "行囊"), wide, tall);
  if (!layer) return;
  const float left = frame.x + SHEET_INSET;
  const float text_wide = wide - 2 * SHEET_INSET + UiKit::HANG;
  UiKit::shown_label(*layer, {left, frame.y + SHEET_TOP, text_wide, pool_h}, pool, UiKit::INK)->set_name("PackPool");
  float y = frame.y + items_top;
  if (item_rows.empty()) {
    UiKit::shown_label(*layer, {left, y, text_wide, items_h}, none, UiKit::INK_SOFT)->set_name("PackNone");
  }
  // Presses on a fresh sheet's faces wait out the double-click time: a second click of a double
  // lands on the rebuilt sheet, where the same place may hold another item.
  std::shared_ptr<Timer> arm;
  // One timer serves all the faces of this sheet, and each handler shares ownership of it. Without
  // a scene tree there is no timer, and presses count at once.
  if (SceneTree* now = tree()) arm = now->create_timer(*layer, USE_ARM, {.real_time = true});
  for (size_t i = 0; i < item_rows.size(); ++i) {
    const ItemRow& row = item_rows[i];
    const std::string item = campaign.items[i];
    const float item_w = static_cast<float>(item_wrap) + UiKit::HANG;
    float line_y = y;
    for (const auto& [text, ink] : {std::pair{row.head, UiKit::GOLD_INK}, std::pair{row.text, UiKit::INK},
                                    std::pair{row.hint, UiKit::INK_SOFT}}) {
      const float h = line_count(text) * UiKit::LINE_HEIGHT;
      UiKit::shown_label(*layer, {left, line_y, item_w, h}, text, ink);
      line_y += h;
    }
    // The faces are aligned to the right edge and start at the same x in every row, so a hero
    // keeps the same column.
    float x = frame.right() - SHEET_INSET - faces_wide;
    for (const std::string& hero : campaign.party) {
      const Rect2 rect(x, y + 1, USE_FACE, USE_FACE);
      Button* use = UiKit::plate(*layer, rect, "paper_thin");
      use->set_name("Use_" + std::to_string(i) + "_" + hero);
      use->set_tooltip(TextEntry::render(campaign_text::hero_name(hero)));
      UiKit::picture(*use, {2, 2, USE_FACE - 4, USE_FACE - 4}, UiKit::portrait(hero), UiKit::FACE);
      // Index, item id and hero are copied, because the locals are gone when the press comes. A
      // press during the wait is dropped silently, without a sound.
      use->pressed.connect(*use, [this, arm, i, item, hero] {
        if (arm && arm->is_running()) return;
        Sound::play("click");
        _use_item(i, item, hero);
      });
      x += USE_FACE + USE_GAP;
    }
    y += row.tall;
  }
  _close_button(*layer, {frame.x + std::round((wide - CLOSE_WIDE) / 2), frame.y + buttons_top, CLOSE_WIDE,
                         UiKit::LACQUER_HEIGHT});
}

// The position in the list can come to mean another item once the list changes, so the id of the
// item that was drawn goes along with it. A false answer plays the error sound and leaves the
// sheet standing.
void Main::_use_item(size_t index, const std::string& item_id, const std::string& hero) {
  if (!campaign.use_item(index, item_id, hero)) {
    Sound::play("error");
    return;
  }
  Sound::play("heal");
  show_map();
  show_pack();
}
