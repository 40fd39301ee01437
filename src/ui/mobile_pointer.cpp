/*
 * Turns touches and the left mouse button into taps, holds, scrolls and board drags, following one
 * pointer at a time. begin chooses the control and starts the hold timer; after that the timer's
 * hold, or a move past SLOP, decides what the gesture becomes, and end carries out a tap or a
 * drop. _finger names the pointer in charge and is IDLE between gestures, while _held, _moved and
 * _scrolling record the decision. Calls into controls or the board may cancel the gesture or free
 * nodes, so the methods check _finger and their node references again after such calls.
 */
#include "ui/mobile_pointer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/button.h"
#include "platform/gfx/panel.h"
#include "platform/gfx/scene_tree.h"
#include "platform/gfx/timer.h"
#include "ui/text_layout.h"
#include "ui/widgets.h"

namespace {

// A control's drag source: the kind and the id, or none for a missing or malformed tag.
struct DragSource {
  std::string kind;
  Json id;
};

// Accepts exactly two elements: "unit" or "card" with an integer id, or "reserve" with a non-empty
// string. So ["unit", 3] is a source, while ["unit", "3"] gives none. Callers rely on this when
// they read the id as an int.
std::optional<DragSource> _drag_source(const Control& c) {
  const Json& tag = c.tag(MobilePointer::DRAG_SOURCE);
  if (!tag.is_array() || tag.size() != 2 || !tag[0].is_string()) return std::nullopt;
  const std::string kind = tag[0].get<std::string>();
  const Json& id = tag[1];
  if ((kind == "unit" || kind == "card") && id.is_number_integer()) return DragSource{kind, id};
  if (kind == "reserve" && id.is_string() && !id.get<std::string>().empty()) return DragSource{kind, id};
  return std::nullopt;
}

bool _is_card(const Control& c) {
  const std::optional<DragSource> source = _drag_source(c);
  return source && source->kind == "card";
}

std::string _role(const Control& c) {
  const Json& role = c.tag(MobilePointer::TOUCH_ROLE);
  return role.is_string() ? role.get<std::string>() : std::string();
}

bool _menu_button(const Control& c) {
  return (c.has_tag(MobilePointer::ACTION) && !c.tag(MobilePointer::ACTION).is_null()) ||
         c.tag(MobilePointer::TOUCH_MENU) == true;
}

// These controls win in target_at without a comparison of distances.
bool _chosen_at_once(const Control& c) {
  const std::string role = _role(c);
  return role == "seven" || role == "own_relic" || _menu_button(c);
}

bool _canvas_sized(const Control& c) { return c.size() == MobilePointer::CANVAS; }

float _small_height(std::string_view role) {
  for (const auto& [name, height] : MobilePointer::SMALL_TARGETS)
    if (name == role) return height;
  // Zero means that the role has no small height; hit_rect tests for it.
  return 0;
}

// True when the node or an ancestor up to `top` matches.
bool _within(const Node* node, const Node* top, const std::function<bool(const Node&)>& test) {
  // The test runs before the comparison with top, so top itself can match. A null node gives
  // false.
  for (; node; node = node->parent()) {
    if (test(*node)) return true;
    if (node == top) return false;
  }
  return false;
}

}  // namespace

MobilePointer::MobilePointer(MobileRoot& root) : Node("MobilePointer"), _root(root) {}

MobilePointer::~MobilePointer() = default;

void MobilePointer::on_enter_tree() {
  SceneTree* t = tree();
  // The old settings are saved before they are changed, and on_exit_tree puts them back. With
  // emulation left on, a touch could also come in as a mouse event, and on_input handles both
  // kinds.
  _previous_emulation = t->mouse_from_touch();
  _previous_back = t->quit_on_back();
  t->set_mouse_from_touch(false);
  t->set_quit_on_back(false);
  set_input_hook(true);
}

void MobilePointer::on_exit_tree() {
  _stop_hold();
  SceneTree* t = tree();
  t->set_mouse_from_touch(_previous_emulation);
  t->set_quit_on_back(_previous_back);
}

// Touch events are accepted even when they belong to a second finger, and mouse motion even when
// no button is down; begin, move and end sort those out by _finger. Buttons other than the left
// one pass on unaccepted.
void MobilePointer::on_input(InputEvent& event) {
  switch (event.kind) {
    case InputKind::touch:
      if (event.cancelled) {
        if (event.index == _finger) cancel();
      } else if (event.pressed) {
        begin(event.index, event.position, event.double_click);
      } else {
        end(event.index, event.position);
      }
      event.accept();
      return;
    case InputKind::touch_drag:
      move(event.index, event.position);
      event.accept();
      return;
    case InputKind::mouse_button:
      if (event.button != MouseButton::left) return;
      if (event.pressed)
        begin(MOUSE, event.position, event.double_click);
      else
        end(MOUSE, event.position);
      event.accept();
      return;
    case InputKind::mouse_motion:
      move(MOUSE, event.position);
      event.accept();
      return;
    default:
      return;
  }
}

// The area that answers to a touch, which may be larger than the drawn control. A relic keeps only
// a strip at its lower edge, and a covered card grows from its top left corner, with its height
// limited to the exposed part. The rest grow around their centre. The menu height is set last and
// overrides a role's height.
Rect2 MobilePointer::hit_rect(const Control& button) {
  const Rect2 own = button.global_rect();
  const std::string role = _role(button);
  if (role == "own_relic") {
    const float h = _small_height(role);
    return {own.x, own.bottom() - h, own.w, h};
  }
  float w = std::max(own.w, MIN_TARGET), h = std::max(own.h, MIN_TARGET);
  if (role == "covered_card") {
    const Json& exposed = button.tag(EXPOSED);
    return {own.x, own.y, w, exposed.is_number() ? exposed.get<float>() : h};
  }
  // A small role's height, never shorter than the control itself (a word row wrapped to two lines).
  if (const float small = _small_height(role); small > 0) h = std::max(own.h, small);
  if (_menu_button(button)) h = ACTION_HEIGHT;
  // An area 40 wide around a centre at x 5 would start at -15 and is moved to 0; its size does not
  // change.
  const Vec2 centre = own.center();
  // Kept on the canvas as far as the size allows; an area larger than the canvas starts at 0.
  const float x = std::max(0.0f, std::min(centre.x - w / 2, CANVAS.x - w));
  const float y = std::max(0.0f, std::min(centre.y - h / 2, CANVAS.y - h));
  return {x, y, w, h};
}

// Walks the tree to collect the buttons whose touch area holds the point, then picks one of them.
// If there is none, the control that stopped the walk is returned, then the screen itself.
Control* MobilePointer::target_at(Vec2 at) {
  Control* screen = _root.current_screen();
  if (!screen || screen->is_being_freed()) return nullptr;
  std::vector<Control*> buttons;
  Control* blocker = nullptr;
  // Top-most first: children from last to first, each before its parent. True ends the walk.
  std::function<bool(Node&)> walk = [&](Node& node) {
    if (node.is_queued_for_deletion() || !node.visible()) return false;
    auto* control = dynamic_cast<Control*>(&node);
    // A child of a clipping control can't be touched where it is cut off, so the whole branch is
    // skipped.
    if (control && control->clip_contents() && !control->has_point(at)) return false;
    for (int i = node.child_count() - 1; i >= 0; --i)
      if (walk(*node.child(i))) return true;
    if (!control) return false;
    if (auto* button = dynamic_cast<Button*>(control); button && button->mouse_filter() != MouseFilter::ignore) {
      if (!hit_rect(*button).contains(at)) return false;
      buttons.push_back(button);
      // An ordinary button does not end the walk, because enlarged areas overlap and the better
      // match may lie further down. A button the size of the canvas covers all that is below it.
      if (!_canvas_sized(*button)) return false;
      blocker = button;
      return true;
    }
    if (control->mouse_filter() == MouseFilter::stop && control->has_point(at)) {
      blocker = control;
      return true;
    }
    return false;
  };
  walk(*screen);

  Control* best = nullptr;
  float best_distance = 0;
  for (Control* button : buttons) {
    // A parent button does not take the touch from a button inside it, and a canvas-sized one
    // counts only when nothing was found above it.
    if (best && (button->is_ancestor_of(*best) || _canvas_sized(*button))) continue;
    if (_chosen_at_once(*button)) return button;
    if (best && _is_card(*best) && _is_card(*button)) continue;  // of stacked cards the top-most stays
    // Measured to the drawn centre, not to the centre of the touch area. At 12 from one button and
    // 18 from another, 144 beats 324. On a tie the top-most stays, since the comparison is strict.
    const float distance = (at - button->global_rect().center()).length_squared();
    if (!best || distance < best_distance) {
      best = button;
      best_distance = distance;
    }
  }
  if (best) return best;
  if (blocker) return blocker;
  // Where every layer lets the pointer through (the battle ground), the screen itself is touched.
  return screen->has_point(at) ? screen : nullptr;
}

Control* MobilePointer::inspection_tip(Node& parent, const Control& target) {
  const std::string text = UiKit::wrap(target.tooltip(), TIP_WRAP);
  const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  const float h = static_cast<float>(lines * UiKit::LINE_HEIGHT + 12);
  const Rect2 over = target.global_rect();
  // Above the control when its top leaves the tip's height and the gap, else below it.
  float top = over.y >= h + 3 ? over.y - 3 - h : over.bottom() + 3;
  top = std::max(2.0f, std::min(top, CANVAS.y - 2 - h));
  // std::clamp needs its lower bound not to exceed the upper one, so TIP_WIDTH may be at most
  // CANVAS.x - 4.
  const float left = std::clamp(over.center().x - TIP_WIDTH / 2, 2.0f, CANVAS.x - 2 - TIP_WIDTH);
  Panel* tip = UiKit::frame(parent, {left, top, TIP_WIDTH, h}, "paper_thin");
  tip->set_name("InspectionTip");
  UiKit::shown_label(*tip, {8, 6, static_cast<float>(TIP_WRAP), static_cast<float>(lines * UiKit::LINE_HEIGHT)}, text,
                     UiKit::INK);
  return tip;
}

// Looks first at the target and its ancestors, then at boxes inside the target.
ScrollBox* MobilePointer::_paragraph_at(Control& target, Vec2 at) const {
  SceneTree* t = tree();
  if (!t) return nullptr;
  const std::vector<Node*> boxes = t->nodes_in_group(UiKit::SCROLLABLE_GROUP);
  if (boxes.empty()) return nullptr;
  for (Node* n = &target; n; n = n->parent()) {
    auto* box = dynamic_cast<ScrollBox*>(n);
    if (box && box->is_in_group(UiKit::SCROLLABLE_GROUP)) return box;
  }
  // A box that lets the pointer through (the battle bar's) is never the target: the one under the
  // finger inside the target.
  for (Node* n : boxes) {
    auto* box = dynamic_cast<ScrollBox*>(n);
    if (box && !box->is_queued_for_deletion() && box->is_visible_in_tree() && target.is_ancestor_of(*box) &&
        box->has_point(at))
      return box;
  }
  return nullptr;
}

// _board is a plain pointer and can't tell whether the board still exists; _board_ref watches the
// board's control in its place. Read the board through this method after any call that may have
// removed it.
MobileBoard* MobilePointer::_board_now() {
  if (_board && _board_ref.alive()) return _board;
  _board = nullptr;
  _board_ref.reset();
  return nullptr;
}

void MobilePointer::_start_hold() {
  _stop_hold();
  if (!is_inside_tree()) return;
  // Real time: a hit-stop's time scale must not stretch the hold.
  _hold_timer = create_timer(HOLD_SECONDS, TimerOptions{.real_time = true});
  _hold_timer->timeout.connect(*this, [this] { hold(); });
}

void MobilePointer::_stop_hold() {
  if (_hold_timer) _hold_timer->stop();
  _hold_timer.reset();
}

// The members are emptied before the control is notified, so a nested call from the leave handler
// finds nothing left to undo. The lift is taken back relative to the present position, which keeps
// any other movement made meanwhile.
void MobilePointer::_clear_preview() {
  const NodeRef<Control> preview = _preview;
  const bool lifted = std::exchange(_lifted, false);
  _preview.reset();
  if (preview.alive()) {
    if (lifted) {
      preview->set_position(preview->position() + Vec2(0, LIFT));
      preview->set_z_index(_lifted_z);
    }
    if (preview->is_visible_in_tree()) preview->notify_mouse_exit();
  }
  _root.mobile_clear_inspection();
}

void MobilePointer::begin(int finger, Vec2 at, bool twice) {
  if (_finger != IDLE) {
    if (finger != _finger) return;  // one finger at a time
    cancel();                       // the same finger again: its release was lost
  }
  // Runs before target_at, so a card lifted by the last touch is back in its place when the new
  // point is tested.
  _clear_preview();

  _finger = finger;
  _origin = at;
  _held = _moved = _scrolling = false;
  _doubled = twice;
  Control* source = target_at(at);
  _source = source;
  // A touch on a scroll box scrolls it once it passes the slop; until then it is a tap or a hold.
  _paragraph.reset();
  if (ScrollBox* box = source ? _paragraph_at(*source, at) : nullptr) {
    _paragraph = box;
    _scroll_origin = box->scroll();
  }
  _board = nullptr;
  _board_ref.reset();
  if (MobileBoard* board = _root.mobile_board())
    if (Control* control = board->board_control()) {
      _board = board;
      _board_ref = control;
    }
  // The card stays lifted after end; the next begin or cancel lowers it again.
  if (source && _source.alive() && _is_card(*source)) {
    source->set_position(source->position() - Vec2(0, LIFT));
    _lifted_z = source->z_index();
    source->set_z_index(_lifted_z + 1);
    _lifted = true;
    _preview = source;
  }
  if (_finger == finger) _start_hold();
}

void MobilePointer::hold() {
  _stop_hold();
  if (_finger == IDLE || _moved || _scrolling) return;
  // Set even if the control is gone by now, so that the release after a long press does not count
  // as a tap.
  _held = true;
  if (!_source.alive() || !_source->is_visible_in_tree()) return;
  Control* source = _source.get();
  // A card lifted by begin is already the preview and must not be lowered here.
  if (_preview != source) {
    _clear_preview();
    _preview = source;
  }
  source->notify_mouse_enter();
  if (_source.alive()) _root.mobile_inspect(*_source.get());
}

void MobilePointer::move(int finger, Vec2 at) {
  if (_finger == IDLE || finger != _finger) return;
  if (!_scrolling && !_moved && _paragraph.alive() && (at - _origin).length() > SLOP) {
    // Past the slop on a scroll box: the finger scrolls it, also after a pause that inspected.
    _scrolling = _moved = true;
    _stop_hold();
    if (std::exchange(_held, false)) _clear_preview();
    if (_finger != finger) return;  // cancelled by what the leave notification called
  }
  if (_scrolling) {
    // Counted from the start of the touch: moving up from y 200 to 170 adds 30 to the first scroll
    // value, and returning to 200 restores it.
    if (_paragraph.alive()) _paragraph->set_scroll(_scroll_origin + static_cast<int>(std::lround(_origin.y - at.y)));
    return;
  }
  if (_held) return;
  if (!_moved) {
    if ((at - _origin).length() <= SLOP) return;
    _moved = true;
    _stop_hold();
    MobileBoard* board = _board_now();
    const std::optional<DragSource> source = _source.alive() ? _drag_source(*_source.get()) : std::nullopt;
    if (board && source) {
      // A unit can be dragged only if its side is 0; cards and reserves have no such test.
      const bool ours = source->kind != "unit" || board->unit_side(source->id.get<int>()) == 0;
      if (ours) board->drag_begin(source->kind, source->id);
    }
    if (_finger != finger) return;  // cancelled meanwhile
  }
  if (MobileBoard* board = _board_now(); board && board->is_dragging()) board->drag_move(at);
}

void MobilePointer::end(int finger, Vec2 at) {
  if (_finger == IDLE || finger != _finger) return;
  // The release point is handled as a last move, so a quick swipe without any move event in
  // between still scrolls or drags and does not become a tap.
  move(finger, at);
  if (_finger != finger) return;  // cancelled by what the move called
  _stop_hold();
  // The gesture is closed before the board or a button is called, so whatever they trigger finds
  // the pointer idle.
  _finger = IDLE;
  _paragraph.reset();
  const NodeRef<Control> source = std::exchange(_source, {});
  if (std::exchange(_scrolling, false)) return;
  if (_held) return;  // the inspection stays until the next touch
  if (_moved) {
    if (MobileBoard* board = _board_now(); board && board->is_dragging()) board->drag_drop(at);
    return;
  }
  // A tap.
  if (!source.alive()) return;
  Control* screen = _root.current_screen();
  // The screen may have changed during the touch; a control that no longer belongs to the current
  // one gets no tap.
  if (!screen || !(source == screen || screen->is_ancestor_of(*source.get()))) return;
  MobileBoard* board = _board_now();
  // While the board is playing, a tap anywhere hurries it and presses nothing, unless the order
  // dialog is open.
  if (board && board->is_playing() && !board->order_dialog_open()) {
    board->hurry();
    return;
  }
  if (board && _doubled && !board->is_asking()) {
    const std::optional<DragSource> drag = _drag_source(*source.get());
    if (drag && drag->kind == "unit" && board->double_click(_origin)) return;
    if (!source.alive()) return;
    // double_click may have removed the board even when it returned false.
    board = _board_now();
  }
  if (auto* button = dynamic_cast<Button*>(source.get())) {
    // A disabled button still uses up the tap, so it does not fall through to cancel_choice.
    if (!button->disabled()) button->press();
    return;
  }
  // From here on the tap hit no button. It takes back a pending choice, but only on the screen or
  // the board, and not inside an action menu, the hero sheet or the guide panel.
  if (!board || board->order_dialog_open() || !(board->has_pending() || board->is_asking())) return;
  Control* board_control = _board_ref.get();
  const Control* tapped = source.get();
  if (tapped != screen && tapped != board_control && !board_control->is_ancestor_of(*tapped)) return;
  if (_within(tapped, screen, [](const Node& n) { return n.tag(ACTION_MENU) == true || n.name() == "HeroSheet"; }))
    return;
  if (board->guide_panel().contains(_origin)) return;
  board->cancel_choice();
}

void MobilePointer::cancel() {
  _finger = IDLE;
  _paragraph.reset();
  _scrolling = false;
  _source.reset();
  _held = _moved = false;
  _stop_hold();
  // The board is fetched before the members are cleared, and it is called only after the gesture
  // state is reset, so a nested cancel finds nothing to repeat.
  MobileBoard* board = _board_now();
  _board = nullptr;
  _board_ref.reset();
  if (board && board->is_dragging()) board->cancel_choice();
  _clear_preview();
}
