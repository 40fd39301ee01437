/*
 * Places a control through a chain of local transforms and hit-tests by inverting that chain, next
 * to guards for size, hover and focus. global_transform() walks the ancestor controls on each call
 * and caches nothing, so a moved parent counts at once. Size and hover are stored before their
 * hooks run, so a hook sees the new values.
 */
#include "platform/gfx/control.h"

#include <algorithm>

#include "platform/gfx/scene_tree.h"

Theme& theme() {
  static Theme t;
  return t;
}

Control::Control(std::string name) : Node(std::move(name)) {}

Control::~Control() = default;

void Control::set_size(Vec2 s) {
  Vec2 m = _min_size;
  Vec2 clamped{std::max(s.x, m.x), std::max(s.y, m.y)};
  if (clamped == _size) return;
  _size = clamped;
  on_resized();
}

void Control::set_custom_minimum_size(Vec2 s) {
  _min_size = s;
  // set_size() clamps against the new minimum: a 40 x 20 control given a minimum of 60 x 10
  // becomes 60 x 20. A lower minimum leaves the size alone.
  if (_size.x < s.x || _size.y < s.y) set_size(_size);
}

Vec2 Control::minimum_size() const {
  Vec2 c = content_minimum_size();
  return {std::max(c.x, _min_size.x), std::max(c.y, _min_size.y)};
}

Control* Control::parent_control() const {
  for (Node* p = parent(); p; p = p->parent())
    if (auto* c = dynamic_cast<Control*>(p)) return c;
  return nullptr;
}

Transform2D Control::local_transform() const {
  // Points pass through the product right to left: pivot to the origin, scale, rotate, move back.
  // With position (100, 50), pivot (10, 10) and scale 2, local (0, 0) lands on (90, 40) while the
  // pivot stays at (110, 60).
  Transform2D t = Transform2D::translation(_position + _pivot);
  if (_rotation != 0) t = t * Transform2D::rotation(_rotation);
  if (_scale != Vec2{1, 1}) t = t * Transform2D::scaling(_scale);
  return t * Transform2D::translation(-_pivot);
}

Transform2D Control::global_transform() const {
  Transform2D t = local_transform();
  for (Control* p = parent_control(); p; p = p->parent_control()) t = p->local_transform() * t;
  return t;
}

Vec2 Control::to_local(Vec2 canvas_point) const {
  auto inv = global_transform().inverse();
  return inv ? inv->apply(canvas_point) : Vec2{-1e9f, -1e9f};
}

bool Control::has_point(Vec2 canvas_point) const {
  auto inv = global_transform().inverse();
  if (!inv) return false;
  return Rect2({}, _size).contains(inv->apply(canvas_point));
}

void Control::notify_mouse_enter() {
  if (_hovered) return;
  _hovered = true;
  on_mouse_enter();
  mouse_entered.emit();
}

void Control::notify_mouse_exit() {
  if (!_hovered) return;
  _hovered = false;
  on_mouse_exit();
  mouse_exited.emit();
}

bool Control::grab_focus() {
  if (_focus_mode == FocusMode::none || !tree() || is_being_freed()) return false;
  tree()->_set_focus(this);
  return true;
}

bool Control::has_focus() const { return tree() && tree()->focused() == this; }

void Control::set_focus_neighbour(Side side, Control* neighbour) {
  _neighbours[static_cast<size_t>(side)] = NodeRef<Control>(neighbour);
}

Control* Control::focus_neighbour(Side side) const {
  const auto& r = _neighbours[static_cast<size_t>(side)];
  return r.alive() ? r.get() : nullptr;
}

void Control::draw_into(Canvas& canvas) {
  on_draw(canvas);
  if (_draw_routine) {
    // The routine starts from the base state, whatever on_draw() left set.
    canvas.set_state(canvas.base_state());
    _draw_routine(*this, canvas);
  }
}

void Control::_deliver(InputEvent& event) {
  gui_input.emit(event);
  if (!event.handled) on_gui_input(event);
}
