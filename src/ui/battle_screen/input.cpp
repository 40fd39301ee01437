// Pointer input: the screen's own mouse and key handling, hit zones, grabs, drags and drops,
// right clicks and double clicks, and the filters that say which of the engine's options the
// current selection allows. On a touch device the touch layer calls the same entry points.
#include <algorithm>
#include <cmath>

#include "core/content/content.h"
#include "i18n/game_text.h"
#include "i18n/mobile_mode.h"
#include "platform/gfx/scene_tree.h"
#include "ui/aim.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/battle_screen/layout.h"
#include "ui/game_plates.h"
#include "ui/mobile_pointer.h"
#include "ui/sound.h"
#include "ui/text_layout.h"
#include "ui/widgets.h"

using namespace battle_layout;

namespace {

// Distance in canvas units that a held pointer must pass before its grab becomes a drag. The test
// is strictly greater: a move of (3, 4) measures exactly 5 and is still a click, while (4, 4)
// measures about 5.7 and starts the drag.
constexpr double DRAG_THRESHOLD = 5.0;
// Preference among options that share one target, earliest first: an attack (0) beats a skill (2)
// on the same unit. _option_for_unit ranks a kind missing from this list as -1, so it wins over
// all the listed ones.
constexpr std::array<std::string_view, 6> DROP_ORDER = {"attack", "guard", "skill", "play", "deploy", "move"};

// A key that is present but null counts as absent, so callers can treat both forms of "no target"
// alike.
bool _has(const Command& option, const char* key) { return option.contains(key) && !option[key].is_null(); }

int _int(const Command& option, const char* key) { return static_cast<int>(json::integer(option, key)); }

// A whole-row option: a row and no column, no target.
bool _whole_row(const Command& option) {
  return _has(option, "row") && !_has(option, "col") && !_has(option, "target");
}

// The mouse button a drag or grab is held with.
int _button_bit(std::string_view hand) {
  // The mask bit is the button's number less one. Any hand other than "right", so "touch" as well,
  // is read as the left button.
  const MouseButton button = hand == "right" ? MouseButton::right : MouseButton::left;
  return 1 << (static_cast<int>(button) - 1);
}

// Sorting makes the comparison in _candidates independent of order: [7, 3] and [3, 7] both give
// [3, 7]. Entries that are not numbers are skipped, and a value that is not an array gives an
// empty list.
std::vector<int> _sorted_uids(const Json& list) {
  std::vector<int> out;
  if (list.is_array())
    for (const Json& item : list)
      if (item.is_number()) out.push_back(static_cast<int>(json::as_int(item)));
  std::sort(out.begin(), out.end());
  return out;
}

// A widget and everything on it let the pointer through.
void _let_through(Node& node) {
  // Nodes that are not controls have no filter to set, but their children are still visited, since
  // a control may sit below one.
  if (auto* control = dynamic_cast<Control*>(&node)) control->set_mouse_filter(MouseFilter::ignore);
  for (const auto& child : node.children()) _let_through(*child);
}

// The far edges are outside: x = 0 is on the canvas, x = CANVAS_WIDTH is not.
bool _on_canvas(Vec2 at) {
  return at.x >= 0 && at.y >= 0 && at.x < static_cast<float>(UiKit::CANVAS_WIDTH) &&
         at.y < static_cast<float>(UiKit::CANVAS_HEIGHT);
}

}  // namespace

// ---- input handling -----------------------------------------------------------------------------

bool BattleScreen::_touch_layer_drives() const {
  if (!MobileMode::enabled()) return false;
  const Node* holder = parent();
  return holder && holder->has_tag(MobilePointer::MOBILE_POINTER);
}

// The checks run in order of precedence, and each early return keeps the later ones from seeing
// the event. Events that are not accepted here pass on. A press records a grab, motion past the
// threshold turns it into a drag, and the release drops it.
void BattleScreen::on_input(InputEvent& event) {
  if (!_built() || !_on_display()) return;
  // 1. The language switch, on every device.
  if (event.is_key_press(Key::f8) && !event.echo && GameText::available()) {
    // The echo test above keeps a held key from switching the language over and over.
    event.accept();
    _battle_language();
    return;
  }
  // 2. The touch layer drives the board.
  if (_touch_layer_drives()) return;
  // 3. The shortage dialog takes everything; the cancel key closes it.
  if (_dialog_open()) {
    if (event.is_key_press(Key::escape)) {
      event.accept();
      _close_order_dialog();
    }
    return;
  }
  // True for both press and release; event.pressed tells them apart below.
  const bool button = event.kind == InputKind::mouse_button;
  const Vec2 at = event.position;
  // 4. The log heading switches the language itself.
  if (button && GameText::available() && _log_heading.alive() &&
      Rect2(_log_heading->global_position(), _log_heading->size()).contains(at))
    return;
  // 5. The adviser's panel takes its own presses.
  if (button && drag.empty() && guide.panel && guide.panel->contains(at)) {
    // Forgetting the grab keeps a press made on the board from becoming a drag after the button
    // came up over the panel. With a drag under way this branch is skipped, so the release still
    // reaches drag_drop.
    _grab = {};
    return;
  }
  if (button && event.pressed) {
    // Any press during a drag cancels it, and goes no further.
    if (!drag.empty()) {
      event.accept();
      _grab = {};
      _cancel();
      return;
    }
    if (event.button == MouseButton::left) {
      if (_playing) _rush = true;
      if (event.double_click && ask.empty() && _double_click(at)) {
        _grab = {};
        event.accept();
        return;
      }
      _grab = _grab_at(at, "left");
    } else if (event.button == MouseButton::right) {
      _grab = _grab_at(at, "right");
    }
    // A plain press is left unaccepted: at this point it is no more than a possible drag.
    return;
  }
  if (button && !event.pressed) {
    if (event.button == MouseButton::left) {
      // Copied before the grab is cleared, because the waited branch still needs its kind, id and
      // hand.
      const Grab taken = _grab;
      _grab = {};
      // A drag that waited for a show: let go while it still runs, it is refused with words; after
      // its end, it is dropped where it was let go.
      if (taken.waited && drag.empty()) {
        event.accept();
        if (busy) {
          _say_showing();
          return;
        }
        // A reserve is known by its hero's string, a card or unit by its number; drag_begin reads
        // the id in the form that fits the kind.
        const Json id = taken.kind == "reserve" ? Json(taken.hero) : Json(taken.uid);
        // drag_begin makes its checks again here, as the show may have changed what is allowed
        // since the press. A grab held by the right button is begun but not dropped, because it is
        // the left button that came up.
        if (drag_begin(taken.kind, id, taken.hand)) {
          _drag_move(at);
          if (taken.hand == "left") drag_drop(at);
        }
        return;
      }
      if (!drag.empty() && (drag.hand == "left" || drag.hand == "touch")) {
        event.accept();
        drag_drop(at);
      }
    } else if (event.button == MouseButton::right) {
      // The right button acts on release, which lets one button serve both uses: a release that
      // ends a drag drops it, and one with no drag counts as a right click.
      _grab = {};
      if (!drag.empty()) {
        event.accept();
        if (drag.hand == "right")
          drag_drop(at);
        else
          _cancel();
      } else if (_right_click(at)) {
        event.accept();
      }
    }
    return;
  }
  if (event.kind == InputKind::mouse_motion) {
    if (!drag.empty()) {
      // The button that holds the drag came up where we did not see it.
      if (!(event.button_mask & _button_bit(drag.hand))) {
        _grab = {};
        _cancel();
        return;
      }
      _drag_move(at);
      return;
    }
    if (_grab.empty()) return;
    // The release was missed, so the grab is stale; without this test a later motion with no
    // button down would start a drag.
    if (!(event.button_mask & _button_bit(_grab.hand))) {
      _grab = {};
      return;
    }
    if ((at - _grab.at).length() > DRAG_THRESHOLD) {
      if (busy) {
        // The grab is kept while the show runs. Either the first motion after it ends begins the
        // drag below, or the release handler settles it.
        _grab.waited = true;
        return;
      }
      // Cleared before drag_begin is tried, so a refusal is spoken once and not again on each
      // further motion.
      const Grab taken = _grab;
      _grab = {};
      const Json id = taken.kind == "reserve" ? Json(taken.hero) : Json(taken.uid);
      if (drag_begin(taken.kind, id, taken.hand)) _drag_move(at);
    }
  }
}

// The cancel key arrives here when nothing before has accepted it, so an open dialog closes first
// and leaves the selection alone.
void BattleScreen::on_unhandled_input(InputEvent& event) {
  if (!_built() || !_on_display() || _touch_layer_drives()) return;
  if (event.is_key_press(Key::escape)) {
    event.accept();
    _cancel();
  }
}

// ---- the touch layer's view of the board ----------------------------------------------------

std::optional<int> BattleScreen::unit_side(int uid) const {
  if (const UnitRecord* unit = battle.find_unit(uid)) return unit->side;
  return std::nullopt;
}

// Stands for the main button; in mobile mode the full overload turns "left" into "touch" for
// units.
void BattleScreen::drag_begin(std::string_view kind, const Json& id) { drag_begin(kind, id, "left"); }

// With no panel open this gives a default rectangle, so callers need not handle a missing value.
Rect2 BattleScreen::guide_panel() const { return guide.panel.value_or(Rect2{}); }

// ---- grabs and drags --------------------------------------------------------------------------

bool BattleScreen::_showing_ours() const {
  const BattleState& st = battle.state();
  return _playing && st.phase == "main" && st.active == 0;
}

void BattleScreen::_say_showing() {
  Sound::play("error");
  if (_bar_label.alive())
    _set_bar_line(_bar_label.get(), GameText::lookup("G:src/ui/battle_screen:3131:0", "这一手还在演，演完再出手"));
}

Grab BattleScreen::_grab_at(Vec2 at, std::string_view hand) {
  // A press while our own batch is shown is kept: the drag begins once the show is over.
  if ((!_my_turn() && !_showing_ours()) || !ask.empty()) return {};
  // The right hand picks up units alone, while the left also takes cards and reserves. The result
  // just records the press; nothing is selected until drag_begin.
  const HitZone zone = hand == "right" ? _zone_at(at, {"unit"}) : _zone_at(at, {"card", "reserve", "unit"});
  if (zone.empty() || (zone.kind == "unit" && zone.side != 0)) return {};
  return Grab{zone.kind, zone.uid, zone.hero, at, std::string(hand)};
}

// Sets `pending` first, since _candidates reads it, then refuses or fills `drag` and builds either
// an arrow (when `from` is set) or a picture that follows the pointer. Returns false with no drag
// begun. The two early refusals leave the selection as it was; a refused card, reserve or unit
// clears it.
bool BattleScreen::drag_begin(std::string_view kind, const Json& id, std::string_view hand) {
  if (_built() && _showing_ours() && ask.empty() && drag.empty()) {
    _say_showing();
    return false;
  }
  if (!_built() || !_my_turn() || !ask.empty() || !drag.empty()) return false;
  std::string held(hand);
  // A finger has no second button, so "touch" stands for both hands: _candidates lets it reach
  // friends and enemies alike.
  if (MobileMode::enabled() && kind == "unit" && held == "left") held = "touch";
  // Kept because a joint attack takes its partners from the earlier selection, and an unknown kind
  // puts it back unchanged.
  const Selection earlier = pending;
  pending = {};
  std::optional<Vec2> from;
  Control* picture = nullptr;
  DragRecord made;
  made.kind = std::string(kind);
  made.hand = held;
  if (kind == "card") {
    const int uid = id.is_number() ? static_cast<int>(json::as_int(id)) : 0;
    const std::optional<CardInstance> card = _hand_card(uid);
    const CardDef* def = card ? Content::cards().find(card->id) : nullptr;
    const std::string reason = !card ? GameText::lookup("G:src/ui/battle_screen:3000:0", "这张牌不在手里")
                                     : battle.play_block_reason(0, *card);
    // A card whose definition is not found is refused too, even with no reason given; its cost is
    // then passed as 0.
    if (!reason.empty() || !def) {
      _refuse(Json(reason), def ? def->cost : 0);
      return false;
    }
    pending.kind = "play";
    pending.card = uid;
    // An empty list does not stop a card, unlike a reserve or a unit: the card is lifted as a
    // picture and the drop does the refusing. This happens in a drill that expects another
    // command.
    const std::vector<Command> options = _candidates();
    // One option with a target or a whole row is enough to give the card an arrow; otherwise its
    // picture follows the pointer.
    const bool aimed = std::any_of(options.begin(), options.end(),
                                   [](const Command& option) { return _has(option, "target") || _whole_row(option); });
    const Json name = _card_name(card->id);
    // With a single option there is no seat to choose, so the hint stays the general one.
    if (def->target == "wounded_hero" && options.size() > 1)
      set_hint(_said("G:src/ui/battle_screen:3001:2", "把「%s」拖到要救的负伤好汉座位上", name));
    else if (aimed)
      set_hint(_said("G:src/ui/battle_screen:3001:0", "把「%s」拖到目标身上松手", name));
    else
      set_hint(_said("G:src/ui/battle_screen:3001:1", "把「%s」拖到阵上松手就出牌", name));
    // The arrow starts near the card's top centre, 33 being half the layout's card width of 66. If
    // the card's node is gone, it starts from the middle of the hand area.
    if (aimed) {
      auto node = _card_nodes.find(uid);
      from = node != _card_nodes.end() && node->second.alive() ? node->second->global_position() + Vec2{33, 2}
                                                               : LAYOUT.hand.center();
    } else {
      picture = _card_face(*_fx.get(), {}, card->id, UiKit::GOLD);
    }
    made.uid = uid;
  } else if (kind == "reserve") {
    const std::string hero = id.is_string() ? id.get<std::string>() : std::string();
    pending.kind = "deploy";
    pending.hero = hero;
    if (_candidates().empty()) {
      pending = {};
      _refuse_deploy(hero);
      return false;
    }
    set_hint(_said("G:src/ui/battle_screen:3002:0", "把%s拖到一个空阵位上阵", Json::array({_hero_name(hero)})));
    picture = _token_picture(hero);
    made.hero = hero;
  } else if (kind == "unit") {
    const int uid = id.is_number() ? static_cast<int>(json::as_int(id)) : 0;
    const UnitRecord* unit = battle.find_unit(uid);
    // A joint attack goes on only if this same unit was already selected in "unite" mode with
    // partners chosen. Any other unit drag starts afresh in "any" mode.
    const bool joint = (held == "right" || held == "touch") && earlier.kind == "unit" && earlier.unit == uid &&
                       earlier.mode == "unite" && !earlier.with.empty();
    pending.kind = "unit";
    pending.unit = uid;
    pending.mode = joint ? "unite" : "any";
    pending.hand = held;
    if (joint) pending.with = earlier.with;
    const bool none = !unit || unit->side != 0 || _candidates().empty();
    // A unit with no allowed option can still be picked up if a skill is merely short of command,
    // so that the drop can say how much is missing. A joint attack gets no such allowance.
    if (!unit || unit->side != 0 || (none && (joint || _short_drag_cost(*unit, held) == 0))) {
      pending = {};
      _refuse(_no_drag_words(unit && unit->side == 0 ? unit : nullptr, held));
      return false;
    }
    // Passed as a function, so the words are made when the hint is read and follow later changes
    // of state or language.
    set_hint([this, uid] { return _drag_words(uid); });
    from = _rect_of(uid).center();
    made.uid = uid;
  } else {
    // An unknown kind must not cost the player the selection cleared above.
    pending = earlier;
    return false;
  }
  made.aimed = from.has_value();
  drag = made;
  if (picture) {
    // The picture sits under the pointer, so it must not catch pointer events meant for what lies
    // beneath.
    _let_through(*picture);
    picture->set_modulate(WHITE.with_alpha(0.8f));
    _ghost = NodeRef<Control>(picture);
  }
  Sound::play("card_pick");
  _refresh();
  if (from) {
    Aim* arrow = _fx->make_child<Aim>();
    arrow->from = *from;
    // Both ends start at the same point; the arrow gets its length from the first _drag_move.
    arrow->to = *from;
    _arrow = NodeRef<Aim>(arrow);
  }
  return true;
}

// A 44-unit portrait inside a 48-unit frame leaves a border of 2 on each side. The caller owns the
// placing: the token starts at (0, 0) and _aim_at centres it on the pointer.
Control* BattleScreen::_token_picture(const std::string& hero_id) {
  Panel* frame = UiKit::frame(*_fx.get(), {0, 0, 48, 48}, "wood_thin");
  frame->set_name("DragToken");
  UiKit::face(*frame, {2, 2, 44, 44}, hero_id, UiKit::FACE_TALL, UiKit::GROUND_OURS);
  return frame;
}

// Redraws the guide's tip when the arrow's plate has moved. The last rectangle is kept as a tag on
// the coach layer, so motions that leave the plate in place cost no redraw. A missing or hidden
// plate counts as an empty rectangle, so hiding it redraws once as well.
void BattleScreen::_guide_follows_plate() {
  if (guide.empty() || !_arrow.alive() || !_coach_layer.alive()) return;
  const Control* plate = _arrow->plate();
  const Rect2 now = plate && plate->is_visible_in_tree() ? plate->global_rect() : Rect2();
  Control& layer = *_coach_layer.get();
  const Json seen = Json::array({now.x, now.y, now.w, now.h});
  if (layer.has_tag("plate") && layer.tag("plate") == seen) return;
  layer.set_tag("plate", seen);
  _tip_draw(_my_turn() ? battle.legal_commands() : std::vector<Command>{});
}

void BattleScreen::_drag_move(Vec2 at) {
  if (drag.empty()) return;
  _aim_at(at);
  _guide_follows_plate();
}

// Shows what a drop would do and issues nothing. It uses the same _onto_itself and _zone_option as
// drag_drop, so preview and result agree over units and squares.
void BattleScreen::_aim_at(Vec2 at) {
  if (_ghost.alive()) {
    const Vec2 size = _ghost->size();
    // Centred on the pointer and rounded to whole units: a 48-wide picture at x = 100.5 would
    // stand at 76.5 and is put at 77.
    _ghost->set_position({std::round(at.x - size.x / 2), std::round(at.y - size.y / 2)});
  }
  if (!_arrow.alive()) return;
  Aim& arrow = *_arrow.get();
  const HitZone zone = _zone_at(at, {"unit", "slot"});
  const bool itself = _onto_itself(zone);
  const Command option = itself ? Command(Json::object()) : _zone_option(zone);
  const bool has_option = option.is_object() && !option.empty();
  _draw_frames(has_option ? _frames_for(option) : std::vector<AreaFrame>{});
  if (drag.kind == "unit" && zone.kind == "unit" && zone.side == 0 && !itself) {
    const std::vector<Command> friendly = _friendly_options(drag.uid, zone.uid);
    // With several choices the drop opens a question, so the plate lists their names instead of
    // previewing one.
    if (friendly.size() > 1) {
      std::vector<std::string> captions;
      for (const Command& each : friendly) {
        std::string caption = _option_caption(each);
        // Keeps the part before the separator: "A · B" becomes "A".
        if (const size_t cut = caption.find(" · "); cut != std::string::npos) caption.resize(cut);
        captions.push_back(caption);
      }
      std::string joined;
      for (const std::string& caption : captions) joined += (joined.empty() ? "" : " / ") + caption;
      arrow.aim(zone.rect.center(), Aim::FRIENDLY, zone.rect,
                GameText::format_id("G:src/ui/battle_screen:3003:0", "松手选：%s", {joined}));
      return;
    }
  }
  if (has_option) {
    // A whole-row option locks onto the full enemy row, not just the square or unit under the
    // pointer.
    const Rect2 lock = _whole_row(option) ? _row_rect(1, json::str(option, "row")) : zone.rect;
    arrow.aim(lock.center(), zone.side == 0 ? Aim::FRIENDLY : Aim::HOSTILE, lock, _preview(option));
  } else if (zone.kind == "unit" && !itself) {
    // Reasons are given over a unit and, in a unit drag, over our own squares. An enemy square
    // with no option falls through to the plain gold arrow.
    arrow.aim(at, Aim::BLOCKED, {}, _why_not(zone));
  } else if (zone.kind == "slot" && zone.side == 0 && drag.kind == "unit") {
    arrow.aim(at, Aim::BLOCKED, {}, drag.hand == "right" ? _why_not(zone) : _slot_why(zone.side, zone.row, zone.col));
  } else if (itself) {
    arrow.aim(at, Aim::GOLD, {}, GameText::lookup("G:src/ui/battle_screen:3003:1", "松手取消"));
  } else {
    arrow.aim(at, Aim::GOLD);
  }
}

// Zone and option are worked out while `drag` is still set, because the lookups depend on it. Then
// the drag ends, and the drop is refused, turned into a question or issued.
void BattleScreen::drag_drop(Vec2 at) {
  if (drag.empty()) return;
  // Let go off the window: nothing is played there.
  if (!_on_canvas(at)) {
    _cancel();
    return;
  }
  const HitZone zone = _zone_at(at, {"unit", "slot", "seat"});
  if (_onto_itself(zone)) {
    _cancel();
    return;
  }
  Command option = _zone_option(zone);
  bool has_option = option.is_object() && !option.empty();
  // The refusal, held unworded: worded at each read from the selection and drag of the drop.
  Json words = _said("G:src/ui/battle_screen:3004:0", "不能放在那里");
  // The functions below carry copies of `pending` and `drag`, as both are emptied before the hint
  // is read.
  std::function<std::string()> why;
  if (!has_option && !zone.empty()) {
    if (zone.kind == "seat")
      words = _said("G:src/ui/battle_screen:3004:1", "他不是这张牌的目标");
    else if (zone.kind == "slot" && !(drag.hand == "right" && zone.side == 0))
      why = [this, zone, picked = pending, held = drag] {
        return _slot_why(zone.side, zone.row, zone.col, picked, held);
      };
    else
      why = [this, zone, picked = pending, held = drag] { return _why_not(zone, picked, held); };
  }
  // A card that needs no target may be let go anywhere left of x = 455, provided exactly one
  // option exists and it names neither target nor row. At 455 itself the drop does not count.
  if (!has_option && drag.kind == "card" && at.x < LAYOUT.hand_edge) {
    const std::vector<Command> options = _candidates();
    if (options.size() == 1 && !_has(options.front(), "target") && !_has(options.front(), "row")) {
      option = options.front();
      has_option = true;
    }
  }
  // _end_drag empties `drag`, so the later steps work from this copy. The selection in `pending`
  // outlives the call.
  const DragRecord dropped = drag;
  _end_drag();
  if (!has_option && dropped.kind == "unit" && !zone.empty() && pending.mode == "any") {
    if (const UnitRecord* unit = battle.find_unit(dropped.uid)) {
      // Asked for the very zone of the drop, so a skill that could not be aimed there does not
      // count. A cost of 3 with 1 command left reports 2 missing.
      const int cost = _short_drag_cost(*unit, dropped.hand, zone);
      if (cost > 0) {
        const int left = battle.side(0).command;
        _refuse(_said("G:src/ui/battle_screen:3005:0", "令不够，还差 %d", Json::array({cost - left})), cost);
        return;
      }
    }
  }
  if (!has_option) {
    pending = {};
    if (!zone.empty()) {
      if (why)
        set_hint(why);
      else
        set_hint(words);
      Sound::play("error");
    } else {
      clear_hint();
    }
    _refresh();
    return;
  }
  // A move is not issued straight from the drop; it goes through a question placed at the square.
  if (json::str(option, "kind") == "move") {
    _ask_move(option, zone.rect.center());
    return;
  }
  if (dropped.kind == "unit" && zone.kind == "unit" && zone.side == 0) {
    const std::vector<Command> friendly = _friendly_options(dropped.uid, zone.uid);
    // A lone friendly option needs no question and falls through to _issue.
    if (friendly.size() > 1) {
      _ask_choose(friendly, zone.uid, zone.rect.center());
      return;
    }
  }
  _issue(option);
}

// Takes down the frames, picture and arrow but leaves `pending` alone, as drag_drop still needs
// it. The references are reset at once because queue_free removes the nodes later.
void BattleScreen::_end_drag() {
  drag = {};
  _draw_frames({});
  if (_ghost.alive()) _ghost->queue_free();
  if (_arrow.alive()) _arrow->queue_free();
  _ghost.reset();
  _arrow.reset();
}

// Returns to a state with no grab, drag, question, selection or hint. It may be called with
// nothing held, since _end_drag checks its nodes first.
void BattleScreen::_cancel() {
  _grab = {};
  _end_drag();
  ask = {};
  pending = {};
  clear_hint();
  _refresh();
}

// ---- clicks of the other buttons --------------------------------------------------------------

bool BattleScreen::_right_click(Vec2 at) {
  // An open question is closed before anything else, so this click cannot also strike a target
  // behind it.
  if (!ask.empty()) {
    _cancel();
    return true;
  }
  const HitZone zone = _zone_at(at, {"unit", "slot"});
  if (pending.kind == "unit" && zone.side == 1 && !zone.empty() && _my_turn()) {
    if (zone.kind == "unit" && _hit_unit(zone.uid)) return true;
    if (zone.kind == "slot" && _hit_slot(zone.side, zone.row, zone.col)) return true;
    // An enemy unit that cannot be hit keeps the selection and explains why; an enemy square with
    // no option falls through and cancels it.
    if (zone.kind == "unit") {
      set_hint([this, zone] { return _why_not(zone); });
      Sound::play("error");
      _refresh();
      return true;
    }
  }
  if (!pending.empty() || !drag.empty()) {
    _cancel();
    return true;
  }
  return false;
}

// Issues the selected unit's option on this target if it is hostile. False means nothing was done,
// which lets _right_click go on to its next case.
bool BattleScreen::_hit_unit(int uid) {
  if (busy || battle.state().phase != "main" || pending.kind != "unit") return false;
  const Command option = _option_for_unit(uid);
  if (!option.is_object() || option.empty() || !_hostile(option)) return false;
  _issue(option);
  return true;
}

bool BattleScreen::_hit_slot(int side, const std::string& row, int col) {
  if (busy || battle.state().phase != "main" || pending.kind != "unit") return false;
  const Command option = _option_for_slot(side, row, col);
  if (!option.is_object() || option.empty() || !_hostile(option)) return false;
  _issue(option);
  return true;
}

bool BattleScreen::_double_click(Vec2 at) {
  if (!_my_turn()) return false;
  const HitZone zone = _zone_at(at, {"unit"});
  if (zone.empty() || zone.side != 0) return false;
  // Counts as handled even if the unit has nothing to cast, because _self_cast then gives its own
  // hint; the press must not become a grab too.
  _self_cast(zone.uid);
  return true;
}

void BattleScreen::_self_cast(int uid) {
  if (!_my_turn()) return;
  const UnitRecord* unit = battle.find_unit(uid);
  if (!unit) return;
  // Actor and target are the same unit. None gives a hint, one is issued at once, and several open
  // a choice.
  const std::vector<Command> own = _friendly_options(uid, uid);
  if (own.empty()) {
    set_hint(_said("G:src/ui/battle_screen:3006:0", "%s没有能对自己用的招数", Json::array({unit->name})));
    Sound::play("error");
    _refresh();
    return;
  }
  if (own.size() == 1) {
    _issue(own.front());
    return;
  }
  auto rect = _unit_rects.find(uid);
  // If the unit has no known rectangle, the choice opens at a fixed point on the board.
  _ask_choose(own, uid, rect != _unit_rects.end() ? rect->second.center() : Vec2{300, 200});
}

// ---- what the selection allows ------------------------------------------------------------------

std::vector<Command> BattleScreen::_candidates() const {
  // The result is a subset of the engine's legal commands, in the engine's order; the filters here
  // narrow that list and add nothing.
  std::vector<Command> out;
  if (pending.empty()) return out;
  std::string expected;
  if (_drill_on()) {
    const Command asked = _drill_expected();
    // In a drill with no expected command nothing is allowed, so the empty list goes back before
    // `expected` could be mistaken for "no limit".
    if (!asked.is_object() || asked.empty()) return out;
    expected = Battle::command_key(asked);
  }
  for (const Command& option : battle.legal_commands()) {
    const std::string kind = json::str(option, "kind");
    if (pending.kind == "unit") {
      if (!_has(option, "unit") || _int(option, "unit") != pending.unit) continue;
      const std::string& mode = pending.mode;
      const bool any = mode == "any";
      // The hand splits a unit's options: right takes hostile attacks and skills, left takes
      // moves, guards and skills that are not hostile, and touch takes all four kinds on either
      // side.
      if (any && !pending.hand.empty()) {
        const std::string& hand = pending.hand;
        if (hand == "touch" && kind != "attack" && kind != "move" && kind != "skill" && kind != "guard") continue;
        if (hand == "right" && !((kind == "attack" || kind == "skill") && _hostile(option))) continue;
        if (hand == "left" && !((kind == "move" || kind == "guard" || kind == "skill") && !_hostile(option))) continue;
      }
      if (kind == "skill") {
        const int order = _int(option, "order");
        // Friendly skills of each order pass for left and touch, since a drop can ask which one is
        // meant. Elsewhere one order passes: pending.order in "skill" mode, otherwise 0, so a
        // right drag drops a hostile skill of order 1.
        const bool every_order = any && (pending.hand == "left" || (pending.hand == "touch" && !_hostile(option)));
        if (!every_order && order != (mode == "skill" ? pending.order : 0)) continue;
      }
      // The partners must match exactly, which requires pending.with to be held sorted.
      if (kind == "unite" && (mode != "unite" || _sorted_uids(option.value("with", Json())) != pending.with)) continue;
      // "any" leaves out duels, ultimates and fates, which need their own mode; the line above has
      // already kept unite out of it.
      if (!(kind == mode || (any && kind != "duel" && kind != "ultimate" && kind != "fate"))) continue;
    } else if (pending.kind == "play") {
      if (kind != "play" || _int(option, "card") != pending.card) continue;
    } else if (pending.kind == "deploy") {
      if (kind != "deploy" || json::str(option, "hero") != pending.hero) continue;
    } else {
      continue;
    }
    if (!expected.empty() && Battle::command_key(option) != expected) continue;
    out.push_back(option);
  }
  return out;
}

Command BattleScreen::_option_for_unit(int uid) const {
  const std::vector<Command> options = _candidates();
  auto rank = [](const std::string& kind) {
    const auto at = std::find(DROP_ORDER.begin(), DROP_ORDER.end(), kind);
    return at == DROP_ORDER.end() ? -1 : static_cast<int>(at - DROP_ORDER.begin());
  };
  // Points into the local `options`, which must stay unchanged until the chosen command is copied
  // out.
  const Command* best = nullptr;
  for (const Command& option : options) {
    if (!_has(option, "target") || _int(option, "target") != uid) continue;
    // Strictly lower rank wins, so of two options with equal rank the one listed first is kept.
    if (!best || rank(json::str(option, "kind")) < rank(json::str(*best, "kind"))) best = &option;
  }
  if (best) return *best;
  const UnitRecord* unit = battle.find_unit(uid);
  // With no option aimed at the unit itself, an enemy also stands for its row: a whole-row option
  // on that row applies.
  if (unit && unit->side != 0)
    for (const Command& option : options)
      if (_whole_row(option) && json::str(option, "row") == unit->row) return option;
  return Json::object();
}

Command BattleScreen::_option_for_slot(int side, const std::string& row, int col) const {
  for (const Command& option : _candidates()) {
    if (_has(option, "target") || json::str(option, "row") != row) continue;
    if (side == 0) {
      // On our side the column must match, except for a leader moving with others, where any
      // square of the row will do. On the enemy side only options without a column apply.
      if ((_has(option, "col") && _int(option, "col") == col) || _moves_together(option)) return option;
    } else if (!_has(option, "col")) {
      return option;
    }
  }
  return Json::object();
}

// An empty object means no option; callers test for that. A seat matches plays and skills by the
// hero they name.
Command BattleScreen::_zone_option(const HitZone& zone) const {
  if (zone.kind == "unit") return _option_for_unit(zone.uid);
  if (zone.kind == "slot") return _option_for_slot(zone.side, zone.row, zone.col);
  if (zone.kind == "seat") {
    for (const Command& option : _candidates()) {
      const std::string kind = json::str(option, "kind");
      if ((kind == "play" || kind == "skill") && json::str(option, "hero") == zone.hero) return option;
    }
  }
  return Json::object();
}

std::optional<CardInstance> BattleScreen::_hand_card(int uid) const {
  for (const CardInstance& card : battle.side(0).hand)
    if (card.uid == uid) return card;
  return std::nullopt;
}

bool BattleScreen::_hostile(const Command& option) const {
  if (json::str(option, "kind") == "duel") return true;
  if (_has(option, "target")) {
    const UnitRecord* target = battle.find_unit(_int(option, "target"));
    // A target that is no longer found counts as hostile.
    return !target || target->side != 0;
  }
  return _whole_row(option);
}

bool BattleScreen::_moves_together(const Command& option) const {
  if (json::str(option, "kind") != "move") return false;
  const UnitRecord* mover = battle.find_unit(_int(option, "unit"));
  if (!mover || mover->kind != "leader") return false;
  // A leader takes others along if he has formation guards, or if he is seated and his side's
  // all_out is "ready".
  return !battle.formation_guards(*mover).empty() ||
         (battle.seated(*mover) && battle.side(mover->side).all_out == "ready");
}

std::vector<Command> BattleScreen::_friendly_options(int actor, int target) const {
  std::vector<Command> out;
  std::string expected;
  bool gated = false;
  if (_drill_on()) {
    // Needs drill_step to be a valid index whenever _drill_on() holds. A step marked "choose"
    // lifts the limit, so the player sees the whole choice.
    const Json& step = drill[static_cast<size_t>(drill_step)];
    if (!json::boolean(step, "choose")) {
      gated = true;
      const Command asked = _drill_expected();
      if (asked.is_object() && !asked.empty()) expected = Battle::command_key(asked);
    }
  }
  for (const Command& option : battle.legal_commands()) {
    const std::string kind = json::str(option, "kind");
    if ((kind != "skill" && kind != "guard") || _int(option, "unit") != actor || !_has(option, "target") ||
        _int(option, "target") != target)
      continue;
    // `gated` is kept apart from `expected` because an empty key alone could mean either no limit
    // or nothing expected; when gated, it rejects everything.
    if (gated && (expected.empty() || Battle::command_key(option) != expected)) continue;
    out.push_back(option);
  }
  return out;
}

int BattleScreen::_short_drag_cost(const UnitRecord& unit, std::string_view hand, const HitZone& zone) const {
  // 0 stands for "no skill is short of command here", so costs of 0 or less are passed over below:
  // costs 4, 2 and 0 give 2.
  int best = 0;
  for (const Command& option : battle.unfunded_unit_options(unit)) {
    if (json::str(option, "kind") != "skill") continue;
    if (!_has(option, "target") && !_has(option, "row") && !_has(option, "hero")) continue;
    const bool hostile = _hostile(option);
    if (hand == "right" && !hostile) continue;
    if (hand == "left" && hostile) continue;
    // Matches _candidates, where a hostile skill in a drag must have order 0.
    if (hostile && _int(option, "order") != 0) continue;
    if (zone.kind == "unit" && (!_has(option, "target") || _int(option, "target") != zone.uid)) continue;
    // On squares only a hostile whole-row skill on that enemy row counts; our own squares rule out
    // every option.
    if (zone.kind == "slot" &&
        (zone.side != 1 || !hostile || !_whole_row(option) || json::str(option, "row") != zone.row))
      continue;
    if (zone.kind == "seat" && json::str(option, "hero") != zone.hero) continue;
    const int cost = _int(option, "cost");
    if (cost > 0 && (best == 0 || cost < best)) best = cost;
  }
  return best;
}
