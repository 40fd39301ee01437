// After the result: the spoils panel, where the player takes one card of a won battle's drop or
// declines them all, and the one way forward through the panels back to the campaign.
#include <algorithm>
#include <cmath>

#include "core/content/content.h"
#include "core/loot.h"
#include "i18n/game_text.h"
#include "platform/base/log.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/battle_screen/layout.h"
#include "ui/battle_screen/result_text.h"
#include "ui/sound.h"
#include "ui/text_layout.h"
#include "ui/ui_kit.h"
#include "ui/widgets.h"

using namespace battle_layout;

namespace {

// A press on the result screen moves one step on: it completes a running show, opens or completes
// the level-up panel, opens the spoils panel, and at last hands the outcome to the owner through
// finished. While spoils are due and their panel is open, further presses change nothing, so the
// way on leads through taking a card or declining. Picking a card rebuilds the panel from
// _spoil_pick; taking or declining replaces reward.loot, sets _spoils_done and presses on. The
// loot must be settled before the last step, because that step writes reward to JSON.
constexpr int SPOILS_WIDE = 292;

constexpr float PANEL_WIDTH = 340;
constexpr float CARD_GAP = 22;
// Must not exceed the four entries of COUNT_WORDS, which _show_spoils indexes by the number of
// cards shown.
constexpr size_t MOST_SPOILS = 4;

using result_text::lines_of;
using result_text::unaccented;

}  // namespace

void BattleScreen::_result_pressed() {
  if (!_result.exists()) return;
  // A press during the result show completes it and goes no further, so it can't also skip the
  // panel that follows. A tween still running is killed before _result_finish sets the end state.
  if (!_result_done) {
    if (_result_tween && _result_tween->is_running()) _result_tween->kill();
    _result_finish();
    return;
  }
  // _level_ups isn't emptied here: once the level-up panel exists and is ready, both inner tests
  // fail and the press falls through to the spoils.
  if (!_level_ups.empty()) {
    if (!_levelup.exists()) {
      _show_level_up();
      return;
    }
    if (!_levelup_ready) {
      _level_up_finish();
      return;
    }
  }
  if (_spoils_due()) {
    // With the panel already up this returns without effect. _take_spoil makes _spoils_due false
    // and then calls back in here to go on.
    if (!_spoils.exists()) _show_spoils();
    return;
  }
  if (_left) return;
  _left = true;
  Sound::play("click");
  const bool won = reward.won;
  // Copies, not references into battle and reward, so the arguments stay valid if a listener
  // destroys this object during the emit.
  const std::vector<std::string> captured = battle.side(0).captured;
  const Json handed = reward.to_json();
  // The owner may replace the whole screen here: nothing of this object is touched afterwards.
  finished.emit(won, captured, handed);
}

bool BattleScreen::_spoils_due() const {
  // Loot of another kind, or with no options, opens no panel and the press leads straight on to
  // the exit.
  return !_spoils_done && reward.loot && reward.loot->kind == "card" && !reward.loot->options.empty();
}

std::vector<std::string> BattleScreen::_spoil_options() const {
  std::vector<std::string> options;
  if (!reward.loot) return options;
  // Cutting the tail keeps the first four in their order, so an index into this list is also an
  // index into reward.loot->options. _take_spoil relies on that.
  options = reward.loot->options;
  if (options.size() > MOST_SPOILS) options.resize(MOST_SPOILS);
  return options;
}

std::pair<std::string, std::string> BattleScreen::_spoil_words(const std::string& card_id) const {
  const InfoRecord card_info = _card_info(card_id);
  // The card's own text stands in while the card_info box has no words for it.
  std::string body = GameText::display(card_info.body.empty() ? Content::card_text(card_id, "text") : card_info.body);
  // Duplicates are kept, because the count is of copies: a card once in the general set, once in
  // the pack and once among a party hero's own cards gives 3.
  std::vector<std::string> deck = Content::player_setup().general;
  if (pack.contains("cards") && pack["cards"].is_array())
    for (const Json& card : pack["cards"])
      if (card.is_string()) deck.push_back(card.get<std::string>());
  for (const std::string& hero : party) {
    const std::vector<std::string>& own = Content::heroes().get(hero).cards;
    deck.insert(deck.end(), own.begin(), own.end());
  }
  const int held = static_cast<int>(std::count(deck.begin(), deck.end(), card_id));
  const CardDef& card = Content::cards().get(card_id);
  if (card.type == "troop" && card.unit) {
    const UnitDef& unit = *card.unit;
    // A zero bonus leaves the string empty, so damage reads 1d6 and not 1d6+0; a bonus of 2 gives
    // 1d6+2.
    const std::string bonus =
        unit.dmg.bonus != 0 ? GameText::format_id("G:src/ui/battle_screen:7003:0:fmt", "%+d", {int64_t{unit.dmg.bonus}})
                            : std::string();
    const std::string numbers =
        GameText::format_id("G:src/ui/battle_screen:7041:0", "生命 %d", {int64_t{unit.hp}}) + "\u3000" +
        GameText::format_id("G:src/ui/battle_screen:7041:1", "防 %d", {int64_t{unit.ac}}) + "\u3000" +
        GameText::format_id("G:src/ui/battle_screen:7041:2", "攻击 %+d", {int64_t{unit.atk}}) + "\u3000" +
        GameText::format_id("G:src/ui/battle_screen:7041:3", "伤害 %dd%d%s",
                            {int64_t{unit.dmg.count}, int64_t{unit.dmg.sides}, bonus});
    body = numbers + (body.empty() ? "" : "\n" + body);
  }
  const std::string count =
      held > 0 ? GameText::format_id("G:src/ui/battle_screen:7041:4", "牌组里已有 %d 张", {int64_t{held}})
               : GameText::lookup("G:src/ui/battle_screen:7041:5", "牌组里还没有");
  const std::string sub = GameText::display(card_info.sub);
  return {sub.empty() ? count : sub + "\u3000" + count, UiKit::wrap(unaccented(body), SPOILS_WIDE)};
}

void BattleScreen::_show_spoils() {
  if (!_result.alive()) return;
  if (_spoils.alive()) _spoils->queue_free();
  _hide_result_panels();
  const std::vector<std::string> options = _spoil_options();
  if (reward.loot && reward.loot->options.size() > options.size())
    Log::error("battle screen: " + std::to_string(reward.loot->options.size()) + " spoils offered, the first " +
               std::to_string(options.size()) + " shown");
  const int n = static_cast<int>(options.size());
  const std::string prompt =
      UiKit::wrap(GameText::input_text("G:src/ui/battle_screen:7040:7",
                                       "点一张，看它的用处。都不合用就都不要：牌组薄些，要紧的牌来得快。"),
                  SPOILS_WIDE);
  // The panel is sized for the longest text it may have to show, the prompt or a card's head line
  // plus body, so its height stays the same as the pick changes.
  int text_lines = lines_of(prompt);
  for (const std::string& id : options) {
    const auto [head, body] = _spoil_words(id);
    text_lines = std::max(text_lines, 1 + lines_of(body));
  }
  const float card_h = LAYOUT.card.y;
  const float text_top = 62 + card_h + 10;
  // 15 pixels a line, then a 10 gap, the 26 button row and a 12 margin, capped at 356. A longest
  // body of 3 lines makes text_lines 4, which is 60 pixels of text under text_top. The buttons sit
  // at height - 38, the last two terms together.
  const float height = std::min(356.0f, text_top + text_lines * 15.0f + 10 + 26 + 12);
  Control* paper = _result_paper(PANEL_WIDTH, height, "SpoilsFrame");
  _spoils = NodeRef<Control>(paper);

  Label* title = UiKit::big(*paper, {0, 10, PANEL_WIDTH, 32},
                            GameText::lookup("G:src/ui/battle_screen:7040:0", "战利品"), UiKit::CINNABAR, 2);
  title->set_name("SpoilsTitle");
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> COUNT_WORDS = {{
      {"G:src/ui/battle_screen:7040:2", "一"},
      {"G:src/ui/battle_screen:7040:3", "两"},
      {"G:src/ui/battle_screen:7040:4", "三"},
      {"G:src/ui/battle_screen:7040:5", "四"},
  }};
  std::string sub;
  if (n > 1) {
    // The index is n - 1: three cards pick entry 2. The word is looked up by its own id before it
    // goes into the sentence, so both parts can be translated.
    const auto& [id, word] = COUNT_WORDS[static_cast<size_t>(std::clamp(n, 1, 4) - 1)];
    sub =
        GameText::format_id("G:src/ui/battle_screen:7040:1", "%s张里取一张，编入卡牌池", {GameText::lookup(id, word)});
  } else {
    sub = GameText::lookup("G:src/ui/battle_screen:7040:6", "只有这一张，取不取随你");
  }
  UiKit::shown_label(*paper, {12, 40, PANEL_WIDTH - 24, 16}, sub, UiKit::INK_SOFT, HAlign::center);

  // One gap fewer than there are cards: three cards have two gaps, 44 pixels. Rounding left keeps
  // the faces on whole pixels.
  const float row_w = n * LAYOUT.card.x + std::max(0, n - 1) * CARD_GAP;
  const float left = std::round((PANEL_WIDTH - row_w) / 2);
  _spoil_cards.clear();
  // The dealing animation belongs to the first showing. _pick_spoil rebuilds the panel through
  // here, and without _spoils_dealt the cards would fly in again at each pick.
  const bool deal = !_spoils_dealt && !instant;
  for (int i = 0; i < n; ++i) {
    const Vec2 at(left + i * (LAYOUT.card.x + CARD_GAP), 60);
    const Color mark = i == _spoil_pick ? UiKit::GOLD : TRANSPARENT;
    Button* face = _card_face(*paper, at, options[static_cast<size_t>(i)], mark);
    face->set_name("Spoil_" + std::to_string(i));
    face->pressed.connect(*this, [this, i] { _pick_spoil(i); });
    _spoil_cards.push_back(NodeRef<Button>(face));
    if (!deal) continue;
    face->set_position(at + Vec2{0, 10});
    face->set_modulate(WHITE.with_alpha(0));
    std::shared_ptr<Tween> in = face->create_tween();
    // The cards come in one after another: card 0 waits 0.2 s, card 1 waits 0.32 s and plays its
    // sound at pitch 1.08.
    in->tween_interval(0.2 + 0.12 * i);
    in->tween_callback([i] { Sound::play("card_pick", 1 + 0.08 * i); });
    in->tween_property(*face, &Control::modulate, &Control::set_modulate, WHITE, 0.12);
    in->parallel()
        .tween_property(*face, &Control::position, &Control::set_position, at, 0.16)
        .set_trans(Trans::back)
        .set_ease(Ease::out);
  }

  if (_spoil_pick >= 0 && _spoil_pick < n) {
    const auto [head, body] = _spoil_words(options[static_cast<size_t>(_spoil_pick)]);
    UiKit::shown_label(*paper, {24, text_top, SPOILS_WIDE, 15}, head, UiKit::INK_SOFT, HAlign::left)
        ->set_name("SpoilHead");
    Label* words =
        UiKit::shown_label(*paper, {24, text_top + 15, SPOILS_WIDE, 15.0f * lines_of(body)}, body, UiKit::INK);
    words->set_line_height(15);
    words->set_name("SpoilBody");
  } else {
    Label* words =
        UiKit::shown_label(*paper, {24, text_top, SPOILS_WIDE, 15.0f * lines_of(prompt)}, prompt, UiKit::INK);
    words->set_line_height(15);
    words->set_name("SpoilPrompt");
  }

  // Matters for the take button: its handler passes _spoil_pick on, and with no pick that is -1,
  // the value that declines.
  const bool picked = _spoil_pick >= 0 && _spoil_pick < n;
  Button* take = UiKit::button(*paper, {PANEL_WIDTH / 2 - 128, height - 38, 120, 26},
                               GameText::lookup("G:src/ui/battle_screen:7040:8", "收下这一张"), "jade", picked);
  UiKit::centre_caption(*take);
  take->set_name("TakeSpoil");
  take->pressed.connect(*this, [this] { _take_spoil(_spoil_pick); });
  _spoil_take = NodeRef<Button>(take);
  Button* leave = UiKit::button(*paper, {PANEL_WIDTH / 2 + 8, height - 38, 120, 26},
                                GameText::lookup("G:src/ui/battle_screen:7040:9", "都不要"), "red");
  UiKit::centre_caption(*leave);
  leave->set_name("LeaveSpoils");
  leave->pressed.connect(*this, [this] { _take_spoil(-1); });
  _spoil_leave = NodeRef<Button>(leave);

  if (deal) {
    Sound::play("card_play");
    title->set_scale({3, 3});
    title->create_tween()
        ->tween_property(*title, &Control::scale, &Control::set_scale, Vec2{2, 2}, 0.32)
        .set_trans(Trans::back)
        .set_ease(Ease::out);
  }
  _spoils_dealt = true;
}

void BattleScreen::_pick_spoil(int index) {
  if (_spoils_done || !_spoils.exists()) return;
  if (index < 0 || index >= static_cast<int>(_spoil_options().size())) return;
  // Pressing the picked card again clears the pick and brings the prompt back: with pick 2,
  // another press on card 2 gives -1.
  _spoil_pick = _spoil_pick == index ? -1 : index;
  Sound::play("card_pick");
  _show_spoils();
}

void BattleScreen::_take_spoil(int index) {
  if (_spoils_done || !_spoils.exists() || !_spoils_due()) return;
  const int shown = static_cast<int>(_spoil_options().size());
  // An index outside the shown cards becomes -1, the same value the decline button sends, so a
  // card that wasn't shown can't be taken.
  reward.loot = Loot::taken(*reward.loot, index >= 0 && index < shown ? index : -1);
  // Set before _result_pressed, which would otherwise ask _spoils_due again and could stop at the
  // spoils step.
  _spoils_done = true;
  // An unset declined counts as a card taken, so the sound plays then too.
  if (!reward.loot->declined.value_or(false)) Sound::play("deploy", 1.2);
  _result_pressed();
}
