// The board redraw: every widget of the board view freed and built again from the engine's
// state and the selection, with the hit zones and the touch tags.
#include <algorithm>
#include <cmath>

#include "core/content/content.h"
#include "i18n/game_text.h"
#include "i18n/mobile_mode.h"
#include "platform/base/text_util.h"
#include "platform/gfx/scene_tree.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/battle_screen/layout.h"
#include "ui/game_plates.h"
#include "ui/sound.h"
#include "ui/text_layout.h"
#include "ui/widgets.h"

using namespace battle_layout;

namespace {

// Caps the pip row on the command plate. Pips sit 8 apart and are 6 wide, so ten of them take 78
// pixels.
constexpr int MAX_PIPS = 10;

// Laid over the face of a wounded or captured hero, while the seal and name bar on the same seat
// keep their own colours.
constexpr Color SEAT_DIM{0.45f, 0.45f, 0.45f, 1};
// Modulate for tokens, waiting heroes and cards that have nothing legal to do on a free turn.
constexpr Color GREYED{0.62f, 0.62f, 0.62f, 1};
constexpr Color GREEN_EDGE = UiKit::rgb(0x5ee07a);
constexpr Color RED_EDGE = UiKit::rgb(0xf0604f);
constexpr Color SQUARE_EDGE_FAINT{0.85f, 0.78f, 0.6f, 0.35f};
constexpr Color POST_DIM{0.77f, 0.71f, 0.59f, 0.75f};
constexpr Color PIP_LIT = UiKit::GOLD;
constexpr Color PIP_SPENT = UiKit::rgb(0x4a3a2c);

// Every child of a layer goes at the end of the frame; children already going are passed over.
void _clear(const NodeRef<Control>& layer) {
  // Queued children stay in the layer until the frame ends, so a second redraw in the same frame
  // meets them again, and new widgets briefly share the layer with the old ones.
  if (!layer.alive()) return;
  for (const auto& child : layer->children())
    if (!child->is_queued_for_deletion()) child->queue_free();
}

// A key that holds null counts as absent. An option with a null target therefore falls through to
// its row and column in _offers.
bool _has(const Command& option, const char* key) { return option.contains(key) && !option[key].is_null(); }

// A pulse of a widget's alpha, for ever, on the widget's own tween.
void _pulse(Control& node, float low, double down, double up) {
  // The tween owns the node's modulate from here on, so a tint set on the same node would be
  // overwritten. That is why callers pulse a separate ring or rim and not the token or card
  // itself.
  std::shared_ptr<Tween> loop = node.create_tween();
  loop->set_loops(0);
  loop->tween_property(node, &Control::modulate, &Control::set_modulate, WHITE.with_alpha(low), down);
  loop->tween_property(node, &Control::modulate, &Control::set_modulate, WHITE, up);
}

}  // namespace

// Side 0 is the player. While busy is set this is false even in the player's own main phase, which
// leaves the legal command list empty, switches off the greying and makes the end button read as
// the other side's move.
bool BattleScreen::_my_turn() const {
  const BattleState& st = battle.state();
  return st.phase == "main" && st.active == 0 && !busy;
}

// Returns a copy of the topmost zone of the wanted kinds under the point, or a default HitZone
// when there is none.
HitZone BattleScreen::_zone_at(Vec2 at, const std::vector<std::string>& kinds) const {
  // Zones are pushed in drawing order, so the walk runs backwards: where two hand cards overlap,
  // the one drawn later lies on top and must win.
  for (auto it = _zones.rbegin(); it != _zones.rend(); ++it)
    if (std::find(kinds.begin(), kinds.end(), it->kind) != kinds.end() && it->rect.contains(at)) return *it;
  return {};
}

// The branch of whatever is being placed: a waiting hero, a unit card from the hand or a unit
// already on the board. Empty means there is no branch to match, and _draw_square then marks no
// square as home.
std::string BattleScreen::_placing_branch() const {
  if (pending.kind == "deploy") return Content::heroes().get(pending.hero).branch;
  if (pending.kind == "play") {
    if (std::optional<CardInstance> card = _hand_card(pending.card))
      if (const CardDef* def = Content::cards().find(card->id); def && def->unit) return def->unit->branch;
    // Reached when the card has left the hand, has no definition, or is not a unit card.
    return "";
  }
  if (pending.kind == "unit")
    if (const UnitRecord* unit = battle.find_unit(pending.unit)) return unit->branch;
  return "";
}

// Gathers two different lists once per redraw so that the drawing methods agree: options follows
// from the current selection, legal from the whole turn. The sets are lookups built from them.
BattleScreen::BoardOffers BattleScreen::_offers() const {
  BoardOffers o;
  if (!pending.empty()) o.options = _candidates();
  for (const Command& option : o.options) {
    // The order of these tests matters, since each option lands in one set at most. A target
    // number wins, then row with column names a single square, and a row whose column is missing
    // or null stands for the whole row.
    if (_has(option, "target") && option["target"].is_number()) {
      o.targets.insert(static_cast<int>(json::as_int(option["target"])));
    } else if (_has(option, "row") && _has(option, "col")) {
      o.squares.insert({json::as_str(option["row"]), static_cast<int>(json::as_int(option["col"]))});
    } else if (_has(option, "row")) {
      o.rows.insert(json::as_str(option["row"]));
    }
    // Tested apart from the chain above, so one option can fill both a square and this set. A row
    // listed here opens each empty square of that row on the player's side.
    if (_moves_together(option)) o.together.insert(json::as_str(option["row"]));
  }
  // Outside a free turn legal stays empty, and so do actors, playable and deployable. Code that
  // greys things out must check free_turn as well, or the whole board would turn grey while the
  // other side acts.
  o.free_turn = _my_turn();
  if (o.free_turn) o.legal = battle.legal_commands();
  for (const Command& option : o.legal) {
    const std::string kind = json::str(option, "kind");
    // Moves do not count as acting: a unit that can only move gets no actor ring, and more_to_do
    // below ignores it too. With only moves and the end command left, the end button turns red.
    if (kind != "move" && _has(option, "unit")) o.actors.insert(static_cast<int>(json::as_int(option["unit"])));
    if (kind == "play") o.playable.insert(static_cast<int>(json::integer(option, "card")));
    if (kind == "deploy") o.deployable.insert(json::str(option, "hero"));
    if (kind != "end" && kind != "move") o.more_to_do = true;
  }
  o.placing = _placing_branch();
  return o;
}

void BattleScreen::_refresh() {
  // Leaving here keeps _info_stale set, so the pending rebuild of the info box waits for the first
  // redraw of a built screen.
  if (!_built()) return;
  // 1. A new language re-words the log and an open choice first; the info box's record is built
  // again from the state as it stands after a new language and after every batch of events.
  const std::string& locale = GameText::locale();
  // Copied before the flag is cleared below; a change of language can also turn it on.
  bool rebuild_info = _info_stale;
  if (locale != _drawn_locale) {
    // The first draw finds no earlier locale, so it only records the current one: nothing has been
    // worded in another language yet.
    if (!_drawn_locale.empty()) {
      _refresh_report_language();
      if (ask.kind == "choose")
        for (size_t i = 0; i < ask.options.size() && i < ask.labels.size(); ++i)
          ask.labels[i] = _option_caption(ask.options[i]);
      rebuild_info = true;
    }
    _drawn_locale = locale;
  }
  _info_stale = false;
  if (rebuild_info && info.refresh_text) {
    // The record built again keeps the builder that made it, for the next batch and language.
    const std::function<InfoRecord()> again = info.refresh_text;
    // The builder was copied first because this assignment replaces info along with its
    // refresh_text. Builders such as the one on the command plate return a record without one, so
    // it has to be put back or the next change of language would find nothing to call.
    info = again();
    info.refresh_text = again;
  }
  // 2. Clear.
  _clear(_layer);
  _clear(_sheet_layer);
  _clear(_glow_layer);
  // Handles and zones go together with the widgets they describe. The drawing methods below only
  // append to _zones, so without this the old hit areas would pile up and still answer to touches.
  star_tag.reset();
  star_chips.clear();
  _zones.clear();
  _unit_nodes.clear();
  _hp_labels.clear();
  _card_nodes.clear();
  _bar_label.reset();
  // 3-5. What the selection and the turn offer.
  const BoardOffers offers = _offers();
  // 6. The eighteen squares in board order.
  for (int side = 0; side < 2; ++side)
    for (std::string_view row : Battle::ROWS)
      for (int col = 0; col < 3; ++col) _draw_square(side, row, col, offers);
  // 7. Badges and the seven-star strip.
  _relic_slots();
  _seven_strip();
  // 8. The adviser, else the log page.
  _tip_pick(offers.legal);
  // The adviser and the drill panel take the place of the log page, so it is drawn only when
  // neither is up.
  if (_tip_index < 0 && !_drill_panel_up()) {
    _draw_log_page();
  } else {
    // The old log widgets were queued for deletion above and no new ones are made on this path, so
    // these handles must not be left pointing at them. The other path assigns them afresh.
    _log_label.reset();
    _log_heading.reset();
    _log_frame.reset();
    _log_rule.reset();
  }
  // 9-14. Seats, the status bar, the action menu, the command plate, the end button, the hand.
  _draw_seats(offers);
  UiKit::frame(*_layer.get(), LAYOUT.dice, "teal_thin")->set_name("StatusBar");
  const BarLine first = _bar_first(), second = _bar_second(offers);
  _draw_bar_text(LAYOUT.dice, first.text, first.ink, second.text, second.ink);
  // The menu belongs to a picked unit at rest; it stays away during a drag.
  if (pending.kind == "unit" && drag.empty() && pending.menu) _draw_action_menu();
  _draw_command_plate();
  _draw_end_button(offers);
  _draw_hand(offers);
  // 15-16. The parley, the choice panel, reach frames, the info box, the coach.
  if (battle.state().phase == "parley") _draw_parley();
  _ask_panel();
  _show_reach();
  _show_info(info);
  _tip_draw(offers.legal);
  _maybe_show_seven_notice();
}

// An empty square becomes a button with its post's name and a "slot" hit zone, and the method
// returns early. An occupied one gets the unit's token and at most one state mark, with the
// retreat ring as a separate extra.
void BattleScreen::_draw_square(int side, std::string_view row, int col, const BoardOffers& offers) {
  Control& board = *_layer.get();
  const Rect2 rect = LAYOUT.square(side, row, col);
  // An owned string, because the offer sets hold strings and the handlers below keep the name long
  // after this call has returned.
  const std::string row_name(row);
  const UnitRecord* unit = battle.unit_at(side, row, col);
  if (!unit) {
    const PostRecord& post = battle.post(row, col);
    // On the player's side a square opens through its own row and column or through a row that
    // moves together. On the enemy's side only a whole-row option can open it.
    const bool open = (side == 0 && (offers.squares.count({row_name, col}) || offers.together.count(row_name))) ||
                      (side == 1 && offers.rows.count(row_name));
    // Home is an open square whose post lists the branch being placed. It gets a stronger fill, a
    // thicker edge and the post's short text.
    const bool home = open && side == 0 && !offers.placing.empty() &&
                      std::find(post.branch.begin(), post.branch.end(), offers.placing) != post.branch.end();
    const Color ground = side == 0 ? UiKit::GROUND_OURS : UiKit::GROUND_THEIRS;
    const Color fill = ground.with_alpha(home ? 0.75f : open ? 0.6f : 0.3f);
    const Color edge = open ? (side == 0 ? UiKit::GOLD : RED_EDGE) : SQUARE_EDGE_FAINT;
    const bool english = GameText::is_english();
    const int room = static_cast<int>(rect.w) - 6;
    // Only English is wrapped to the square's width; other text keeps the post name on one line.
    std::string caption = english ? UiKit::wrap(post.name, room) : post.name;
    if (home && !post.short_name.empty()) {
      caption = english
                    ? caption + "\n" + UiKit::wrap(post.short_name, room)
                    : GameText::format_id("G:src/ui/battle_screen:1300:0:fmt", "%s %s", {post.name, post.short_name});
    }
    Button* square = UiKit::box(board, rect, "", fill, edge, UiKit::INK, home ? 2 : 1);
    square->set_name("Slot_" + std::to_string(side) + "_" + row_name + "_" + std::to_string(col));
    std::vector<std::string> lines = split_lines(caption);
    // A name wrapped to two lines plus a short text wrapped to two makes four, and the fourth is
    // dropped. Three lines use a pitch of 15, so the block is 45 high.
    if (lines.size() > 3) lines.resize(3);
    const float pitch = lines.size() > 2 ? 15.0f : static_cast<float>(UiKit::LINE_HEIGHT);
    std::string shown;
    for (const std::string& line : lines) shown += (shown.empty() ? "" : "\n") + line;
    const float text_h = pitch * static_cast<float>(lines.size());
    // Half the leftover height goes above the block, rounded so that the text starts on a whole
    // pixel.
    Label* words = UiKit::shown_label(*square, {2, std::round((rect.h - text_h) / 2), rect.w - 4, text_h}, shown,
                                      open ? UiKit::INK : POST_DIM, HAlign::center);
    words->set_line_height(pitch);
    words->set_name("PostName");
    const HitZone zone{rect, "slot", 0, "", side, row_name, col};
    _zones.push_back(zone);
    square->mouse_entered.connect(*this, [this, side, row_name, col, zone] {
      _show_info(_post_info(side, row_name, col));
      _hover_area(zone);
    });
    // The empty zone clears the area that entering the square had lit.
    square->mouse_exited.connect(*this, [this] { _hover_area({}); });
    square->pressed.connect(*this, [this, side, row_name, col] { _pick_slot(side, row_name, col); });
    return;
  }
  Control* token = _unit_token(rect, *unit, side);
  // Shown on the leader alone, as the retreat count belongs to the side and not to a unit. With
  // instant set the ring stays steady.
  if (unit->kind == "leader" && battle.side(side).retreat > 0) {
    Panel* going = UiKit::outline_box(board, rect, RED_EDGE, 2);
    going->set_name("RetreatRing");
    if (!instant) _pulse(*going, 0.3f, 0.4, 0.3);
  }
  // Only the player's units can be mates here; for the enemy the list is empty and the chain below
  // starts at the target test.
  const std::vector<int> mates = side == 0 ? unite_mates() : std::vector<int>{};
  const bool mate = std::find(mates.begin(), mates.end(), unit->uid) != mates.end();
  // The first match in this chain wins, so a unit that is both a target and able to act shows just
  // the target ring. The order is mate, target, selected, able to act, greyed.
  if (mate) {
    const bool joined = std::find(pending.with.begin(), pending.with.end(), unit->uid) != pending.with.end();
    UiKit::outline_box(board, rect, joined ? UiKit::GOLD : UiKit::HOVER, joined ? 2 : 1);
    // English text puts the plate 13 pixels lower on the token than other languages do.
    const float plate_y = rect.y + (GameText::is_english() ? 16 : 3);
    Panel* plate =
        UiKit::panel(board, {rect.x + 29, plate_y, 16, 16}, joined ? UiKit::GOLD : UiKit::NAME_PLATE, UiKit::GOLD);
    plate->set_name("UnitePlate_" + std::to_string(unit->uid));
    Label* badge = UiKit::shown_label(
        *plate, {0, 0, 16, 16}, GameText::is_english() ? "+" : GameText::lookup("G:src/ui/battle_screen:1301:0", "合"),
        joined ? UiKit::INK : UiKit::GOLD, HAlign::center, VAlign::center);
    badge->set_name("UniteBadge_" + std::to_string(unit->uid));
  } else if (offers.targets.count(unit->uid) || (side == 1 && offers.rows.count(unit->row))) {
    // Targets are matched by uid on either side, so the colour tells them apart: red for an enemy,
    // green for one of the player's own.
    UiKit::outline_box(board, rect, side == 1 ? RED_EDGE : GREEN_EDGE, 2)->set_name("TargetRing");
  } else if (pending.kind == "unit" && pending.unit == unit->uid) {
    UiKit::outline_box(board, rect, WHITE, 2)->set_name("SelectedRing");
  } else if (offers.actors.count(unit->uid)) {
    UiKit::outline_box(board, rect, UiKit::GOLD, 1)->set_name("ActorRing");
  } else if (offers.free_turn && pending.empty() && side == 0 && token) {
    // Greyed only while nothing is selected, so units outside the offered targets keep their
    // colour during a choice. The tag records the state on the node.
    token->set_modulate(GREYED);
    token->set_tag("greyed", true);
  }
}

void BattleScreen::_draw_log_page() {
  Control& board = *_layer.get();
  _log_frame = UiKit::frame(board, LAYOUT.log, "paper_plain");
  _log_frame->set_name("LogPage");
  std::string hard;
  if (battle.state().hard && !GameText::is_english())
    hard = GameText::format_id("G:src/ui/battle_screen:1302:0:fmt", " · %s", {Content::hard_rules().name});
  // The whole heading when it fits the page, else the stage's name without the word for the page,
  // then without the hard setting's name: never a cut name.
  std::string heading = GameText::format_id("G:src/ui/battle_screen:1303:0", "战报 · %s%s", {encounter_name, hard});
  // The limit of 168 is the width of the heading label below. Each shorter form is taken only if
  // the current one is still too wide. In English hard is empty, so both forms are the same text.
  for (const std::string& shorter : {GameText::display(encounter_name) + hard, GameText::display(encounter_name)})
    if (UiKit::text_width(heading) > 168) heading = shorter;
  Label* head = UiKit::shown_label(board, {10, 5, 168, 17}, heading, UiKit::CINNABAR);
  head->set_name("LogHeading");
  // The heading doubles as the language switch, but only when the texts are available and mobile
  // mode is off.
  if (GameText::available() && !MobileMode::enabled()) {
    // The label has to stop the mouse to receive the release that the handler waits for.
    head->set_mouse_filter(MouseFilter::stop);
    head->set_tooltip(GameText::is_english() ? "zh-CN / English (F8)" : "中文 / English (F8)");
    head->gui_input.connect(*this, [this](InputEvent& event) {
      if (!event.is_left_release()) return;
      event.accept();
      _battle_language();
    });
  }
  _log_heading = head;
  ColorRect* rule = board.make_child<ColorRect>("LogRule", UiKit::LINE);
  rule->set_rect({9, 23, 170, 1});
  rule->set_mouse_filter(MouseFilter::ignore);
  _log_rule = rule;
  // The wrap width passed to _visible_log equals the label's width, so lines broken there fit
  // here.
  Label* text = UiKit::shown_label(board, {10, 27, 170, 119}, _visible_log(LOG_LINES, 170), UiKit::INK);
  text->set_name("LogText");
  _log_label = text;
}

// Draws the heroes who are off the board: waiting, wounded or captured. Waiting and wounded heroes
// can be pressed, each through a handler and zone kind of its own; a captured one only shows its
// text.
void BattleScreen::_draw_seats(const BoardOffers& offers) {
  Control& board = *_layer.get();
  const SideRecord& ours = battle.side(0);
  const SideRecord& theirs = battle.side(1);
  const bool english = GameText::is_english();
  auto among = [](const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
  };
  for (size_t seat = 0; seat < party.size(); ++seat) {
    const std::string& hero = party[seat];
    const bool waiting = among(ours.reserve, hero);
    const bool wounded = among(ours.wounded, hero);
    // A captured hero is listed with the side that took him, hence the look at the enemy's record.
    const bool captured = among(theirs.captured, hero);
    if (!waiting && !wounded && !captured) continue;
    // The place comes from the hero's index in the party, not from a running count. If the second
    // of three heroes is on the board, the third still sits two steps from the left and the gap
    // stays open.
    const Rect2 rect(LAYOUT.reserve.x + static_cast<float>(seat) * LAYOUT.reserve_step, LAYOUT.reserve.y,
                     english ? static_cast<float>(UiKit::NAMEPLATE_MAX) : LAYOUT.reserve.w, LAYOUT.reserve.h);
    const HeroDef& def = Content::heroes().get(hero);
    const std::string element = blow_element(def.attack_element);
    Button* plate = UiKit::plate(board, rect, "wood_thin");
    plate->set_name("Seat_" + hero);
    Picture* face = UiKit::face(*plate, {(rect.w - 44) / 2, 2, 44, 44}, hero, UiKit::FACE_TALL, UiKit::GROUND_OURS);
    const std::string full = GameText::display(def.name);
    // English names are first fitted, with a short form on hand, and then cut to the plate's width
    // less 8.
    const std::string shown = english ? _cut_to(UiKit::fitted_name(full, "D:heroes:" + hero + ":short", rect.w - 8),
                                                static_cast<int>(rect.w) - 8)
                                      : def.name;
    UiKit::name_bar(*plate, {2, 48, rect.w - 4, 12}, shown, UiKit::TEXT, HAlign::center, element);
    const bool out = wounded || captured;
    const bool can_deploy = offers.deployable.count(hero) > 0;
    std::string cost;
    // Captured is tested before wounded, here and in the text below, so a hero found in both lists
    // reads as captured.
    if (captured)
      cost = english ? "C" : GameText::lookup("G:src/ui/battle_screen:1304:1", "擒");
    else if (wounded)
      cost = english ? "I" : GameText::lookup("G:src/ui/battle_screen:1304:0", "伤");
    else
      cost = std::to_string(battle.hero_cost(0, hero));
    // A dark seal means a waiting hero who cannot be deployed now. Wounded and captured heroes
    // keep a lit one, since it carries their mark and not a price.
    const bool lit = can_deploy || out;
    Panel* seal = UiKit::panel(*plate, {2, 2, 13, 13}, lit ? UiKit::CINNABAR : UiKit::darkened(UiKit::CINNABAR, 0.5f),
                               UiKit::GOLD_INK);
    seal->set_name("SeatCost");
    UiKit::shown_label(*seal, {0, 0, 13, 13}, cost, lit ? UiKit::TEXT : UiKit::DIM, HAlign::center, VAlign::center);
    if (out) {
      face->set_self_modulate(SEAT_DIM);
      // The mended list holds heroes already brought back once, so being wounded while on it means
      // a second wound. This has to be tested before mendable to give the final wording.
      const bool twice = among(ours.mended, hero);
      const std::vector<std::string> mendable = battle.mendable(0);
      std::string body;
      if (captured) {
        body = GameText::lookup("G:src/ui/battle_screen:1305:0",
                                "斗将里被对方拿下，这一阵不能再上，「请神医」也救不回。下一阵照常出战。");
      } else if (twice) {
        body = GameText::lookup("G:src/ui/battle_screen:1305:3", "第二次负伤，这一阵不能再上。下一阵照常出战。");
      } else if (among(mendable, hero)) {
        // A hero can be on the mendable list although the one rescue is spent; mend_used then
        // picks the text that says so.
        body = ours.mend_used ? GameText::lookup("G:src/ui/battle_screen:1305:2",
                                                 "负了伤，这一阵不能再上，本阵已经救回过一人。下一阵照常出战。")
                              : GameText::lookup("G:src/ui/battle_screen:1305:1",
                                                 "负伤下场，下一阵照常出战。每阵限一次，可用将令「请神医」救回候场"
                                                 "再上阵，只有**一半体力**、攻击 -2。");
      } else {
        body = GameText::lookup("G:src/ui/battle_screen:1305:4", "负了伤，这一阵不能再上。下一阵照常出战。");
      }
      InfoRecord record;
      record.name = Content::hero_text(hero, "name");
      record.sub = captured ? GameText::lookup("G:src/ui/battle_screen:1306:1", "被擒")
                            : GameText::lookup("G:src/ui/battle_screen:1306:0", "负伤");
      record.art = UiKit::portrait_path(hero);
      record.body = body;
      record.roles = {"hp"};
      // The finished record is copied into the handler, so its text stays as it was at this redraw
      // until the next one replaces the seat.
      plate->mouse_entered.connect(*this, [this, record] { _show_info(record); });
      // Past this point come the press handler and the hit zone, which a captured hero does not
      // get.
      if (captured) continue;
      // True when the current selection offers a card or skill that names this hero, which makes
      // the wounded seat a valid target and gives it a green edge.
      const bool named = std::any_of(offers.options.begin(), offers.options.end(), [&](const Command& option) {
        const std::string kind = json::str(option, "kind");
        return (kind == "play" || kind == "skill") && json::str(option, "hero") == hero;
      });
      if (named) UiKit::outline_box(board, rect, GREEN_EDGE, 2);
      plate->pressed.connect(*this, [this, hero] { _pick_wounded(hero); });
      _zones.push_back(HitZone{rect, "seat", 0, hero, 0, "", -1});
      continue;
    }
    if (among(ours.mended, hero)) {
      Panel* mark = UiKit::panel(*plate, {rect.w - 15, 2, 13, 13}, UiKit::SLIP, UiKit::CINNABAR);
      mark->set_name("RevivedMark");
      UiKit::shown_label(*mark, {0, 0, 13, 13}, english ? "I" : GameText::lookup("G:src/ui/battle_screen:1304:0", "伤"),
                         UiKit::CINNABAR, HAlign::center, VAlign::center);
    }
    // White for the hero being placed, gold for one who can be deployed, grey for the rest, and
    // grey only on a free turn.
    if (pending.kind == "deploy" && pending.hero == hero)
      UiKit::outline_box(board, rect, WHITE, 2);
    else if (can_deploy)
      UiKit::outline_box(board, rect, UiKit::GOLD, 1);
    else if (offers.free_turn)
      plate->set_modulate(GREYED);
    // Names the source as a kind and an id. Hand cards carry the same pair with "card" and their
    // uid.
    plate->set_tag("drag_source", Json::array({"reserve", hero}));
    plate->pressed.connect(*this, [this, hero] { _pick_reserve(hero); });
    plate->mouse_entered.connect(*this, [this, hero] { _show_info(_hero_info(hero)); });
    _zones.push_back(HitZone{rect, "reserve", 0, hero, 0, "", -1});
  }
}

void BattleScreen::_draw_command_plate() {
  Control& board = *_layer.get();
  const SideRecord& ours = battle.side(0);
  const Rect2 rect = LAYOUT.command;
  Button* plate = UiKit::plate(board, rect, "wood_thin");
  plate->set_name("CommandPlate");
  UiKit::shown_label(*plate, {0, 2, rect.w, 15},
                     GameText::format_id("G:src/ui/battle_screen:1307:0", "令 %d/%d",
                                         {int64_t{ours.command}, int64_t{ours.command_max}}),
                     UiKit::GOLD, HAlign::center);
  // The larger of the two numbers sets the count, so command above the ceiling still shows. With 3
  // of 5 there are five pips, three lit; with 6 of 5 there are six, all lit. Beyond ten only the
  // figures above tell the full amount.
  const int pips = std::clamp(std::max(ours.command, ours.command_max), 0, MAX_PIPS);
  // The last pip has no gap after it, hence the 2. Five pips are 5 * 8 - 2 = 38 wide, and half of
  // what remains of the plate goes on the left.
  const float start = std::round((rect.w - static_cast<float>(pips) * 8 + 2) / 2);
  for (int i = 0; i < pips; ++i) {
    ColorRect* pip = plate->make_child<ColorRect>("Pip", i < ours.command ? PIP_LIT : PIP_SPENT);
    pip->set_rect({start + static_cast<float>(i) * 8, 19, 6, 5});
    pip->set_mouse_filter(MouseFilter::ignore);
  }
  plate->mouse_entered.connect(*this, [this] {
    // The builder captures only the screen and reads the side when it runs. Kept as refresh_text,
    // it lets _refresh make the record again with current numbers and language while the box stays
    // open.
    auto build = [this] {
      const SideRecord& now = battle.side(0);
      const int command = now.command, ceiling = now.command_max;
      const int deck = static_cast<int>(now.deck.size()), discard = static_cast<int>(now.discard.size()),
                ambush = static_cast<int>(now.ambush.size());
      InfoRecord record;
      record.name = GameText::lookup("G:src/ui/battle_screen:1308:0", "令");
      record.sub = GameText::format_id("G:src/ui/battle_screen:1308:1", "这回合还有 %d，上限 %d",
                                       {int64_t{command}, int64_t{ceiling}});
      record.body = GameText::format_id("G:src/ui/battle_screen:1308:2",
                                        "上阵、出牌、斗将和将令都要花令。每回合开始回满，上限每回合加 1，最多 "
                                        "8。没用完的不会留到下回合。\n牌堆 %d · 弃牌 %d · 埋伏 %d",
                                        {int64_t{deck}, int64_t{discard}, int64_t{ambush}});
      return record;
    };
    InfoRecord record = build();
    record.refresh_text = build;
    _show_info(record);
  });
}

std::string BattleScreen::_end_caption() const {
  const BattleState& st = battle.state();
  if (st.phase == "mulligan") return GameText::lookup("G:src/ui/battle_screen:1309:0", "擂鼓开战");
  if (st.phase == "parley") return GameText::lookup("G:src/ui/battle_screen:1309:1", "阵前");
  // Mulligan and parley must be handled before this, because _my_turn() is false in any phase but
  // "main" and they would read as the other side's move.
  if (!_my_turn())
    return st.phase == "over" ? GameText::lookup("G:src/ui/battle_screen:1309:2", "战斗结束")
                              : GameText::lookup("G:src/ui/battle_screen:1309:3", "对方行动");
  return GameText::lookup("G:src/ui/battle_screen:1309:4", "鸣金收兵");
}

void BattleScreen::_draw_end_button(const BoardOffers& offers) {
  const BattleState& st = battle.state();
  const std::string caption = _end_caption();
  // Grey is left for times when the player cannot end anything. Jade means other commands remain;
  // red means the button is the natural next step, as it is in the mulligan.
  std::string look = "grey";
  if (st.phase == "mulligan")
    look = "red";
  else if (offers.free_turn)
    look = offers.more_to_do ? "jade" : "red";
  Button* end = UiKit::button(*_layer.get(), LAYOUT.end, caption, look);
  end->set_name("EndTurn");
  end->pressed.connect(*this, [this] {
    Sound::play("click");
    _end_turn_pressed();
  });
  end->mouse_entered.connect(*this, [this] {
    auto build = [this] {
      // Read inside the builder, so a record rebuilt after the battle has started gets the wording
      // for ending a turn.
      const bool mulligan = battle.state().phase == "mulligan";
      InfoRecord record;
      record.name = _end_caption();
      record.sub = mulligan ? GameText::lookup("G:src/ui/battle_screen:1310:0", "开始战斗")
                            : GameText::lookup("G:src/ui/battle_screen:1310:1", "结束回合");
      record.body = mulligan ? GameText::lookup("G:src/ui/battle_screen:1310:2", "换掉盖了红印的手牌，然后开战。")
                             : GameText::lookup("G:src/ui/battle_screen:1310:3",
                                                "结束本回合，没用完的令不留到下回合。按钮变红表示已无别的事可做。");
      return record;
    };
    InfoRecord record = build();
    record.refresh_text = build;
    _show_info(record);
  });
}

// Lays the hand out in two columns, left to right and then down, squeezing the rows over each
// other when they would not fit.
void BattleScreen::_draw_hand(const BoardOffers& offers) {
  Control& board = *_layer.get();
  const std::vector<CardInstance>& hand = battle.side(0).hand;
  const int count = static_cast<int>(hand.size());
  // Rounds up, so five cards take three rows; an empty hand still counts as one.
  const int rows = std::max(1, (count + 1) / 2);
  const float card_h = LAYOUT.card.y;
  float step = 76;
  // The last row needs its full height, so only the rest is shared out. In an area 300 high with
  // cards 100 tall, four rows give floor(200 / 3) = 66. A single row skips this, which also avoids
  // dividing by zero.
  if (rows > 1) step = std::min(step, std::floor((LAYOUT.hand.h - card_h) / static_cast<float>(rows - 1)));
  const float left = LAYOUT.hand.x + std::round((LAYOUT.hand.w - 2 * LAYOUT.card.x - LAYOUT.card_gap) / 2);
  const bool mulligan = battle.state().phase == "mulligan";
  for (int i = 0; i < count; ++i) {
    const CardInstance& card = hand[static_cast<size_t>(i)];
    Vec2 at{left + static_cast<float>(i % 2) * (LAYOUT.card.x + LAYOUT.card_gap),
            LAYOUT.hand.y + static_cast<float>(i / 2) * step};
    // The card below in the same column has index i + 2. With five squeezed cards, 0, 1 and 2 are
    // covered, while 3 and 4 end their columns and show in full.
    const bool covered = step < card_h && i + 2 < count;
    const bool marked =
        mulligan && std::find(mulligan_marks.begin(), mulligan_marks.end(), card.uid) != mulligan_marks.end();
    const bool picked = pending.kind == "play" && pending.card == card.uid;
    const bool dragged = drag.kind == "card" && drag.uid == card.uid;
    // The lift is applied before the position is used, so the face, its hover heights and its hit
    // zone all move together.
    if (dragged && drag.aimed) at.y -= 8;
    const Color mark = marked ? UiKit::rgb(0xd83a2e) : picked ? UiKit::GOLD : TRANSPARENT;
    const std::string stamp = marked ? GameText::lookup("G:src/ui/battle_screen:1311:0", "换掉") : "";
    Button* face = _card_face(board, at, card.id, mark, stamp, !covered);
    face->set_name("Card_" + std::to_string(card.uid));
    if (offers.free_turn && !offers.playable.count(card.uid)) face->set_modulate(GREYED);
    if (dragged) {
      // An aimed card is raised above its neighbours. One dragged without aim fades to a quarter,
      // and as this comes later it replaces any grey set above.
      if (drag.aimed)
        face->set_z_index(1);
      else
        face->set_modulate(WHITE.with_alpha(0.25f));
    }
    if (!mulligan) {
      // A card may have several stars, but the corner has room for one chip, so the first is
      // shown. The mulligan shows none.
      const std::vector<std::string> stars = card_stars(card);
      if (!stars.empty()) {
        Panel* rim = UiKit::outline_box(*face, {LAYOUT.card.x - 14, 2, 12, 12}, UiKit::GOLD, 1);
        rim->set_name("StarRim");
        UiKit::element_chip(*face, {LAYOUT.card.x - 13, 3}, stars.front())->set_name("StarMark");
        if (!instant) _pulse(*rim, 0.25f, 0.7, 0.5);
      }
    }
    face->set_tag("drag_source", Json::array({"card", card.uid}));
    if (covered) {
      face->set_tag("touch_role", "covered_card");
      // The height of the strip left visible above the next card in the column, which equals the
      // row step.
      face->set_tag("exposed", step);
    }
    // The handlers outlive this loop, so they take copies; card is a reference into the hand,
    // which can change before they run.
    const int uid = card.uid;
    const std::string id = card.id;
    const float y = at.y;
    NodeRef<Button> ref(face);
    face->pressed.connect(*this, [this, uid] { _pick_card(uid); });
    // Entering raises the card 4 pixels and passes its id; leaving passes an empty id and the
    // resting height, which already includes the lift of an aimed card.
    face->mouse_entered.connect(*this, [this, ref, id, y] { _hover_card(ref, id, y - 4); });
    face->mouse_exited.connect(*this, [this, ref, y] { _hover_card(ref, "", y); });
    _card_nodes[uid] = ref;
    // The zone spans the whole card even where it is covered. That works because the covering card
    // is pushed later and _zone_at looks from the back.
    _zones.push_back(HitZone{Rect2(at, LAYOUT.card), "card", uid, "", 0, "", -1});
  }
}
