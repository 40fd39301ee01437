/*
 * Runs a tree of nodes that it owns through one root control. `advance` moves a frame on: frame
 * waits, ticks, tweens, timers, the tooltip and deferred calls, then the freeing of queued nodes.
 * Drawing and hit testing share one list built by `_collect`, so the pointer finds what is drawn
 * on top. `dispatch` offers an event to input hooks, then to the controls, then to unhandled
 * hooks. Since callbacks can free or move nodes midway, loops that call them hold `NodeRef`s and
 * check again before each call.
 */
#include "platform/gfx/scene_tree.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/gfx/control.h"
#include "platform/gfx/label.h"
#include "platform/gfx/panel.h"

namespace {

// Tips sit above every screen and overlay.
constexpr int TOOLTIP_Z = 4096;

// Pre-order walk that passes over nodes being freed with everything under them.
template <class F>
void _walk(Node& n, F&& f) {
  if (n.is_queued_for_deletion()) return;
  f(n);
  // The callers pass an `f` that just collects and act after the walk, because a callback that
  // changed a child list here would shift the indices under this loop.
  for (size_t i = 0; i < n.children().size(); ++i) _walk(*n.children()[i], f);
}

}  // namespace

// The root fills the canvas but ignores the mouse, so a point over no other control makes
// `control_at` answer null.
SceneTree::SceneTree() : _root(std::make_unique<Control>("root")) {
  _root->set_size({CANVAS_WIDTH, CANVAS_HEIGHT});
  _root->set_mouse_filter(MouseFilter::ignore);
  _root->_enter(this);
  _root->_ready_pass();
}

// Detached tasks are destroyed while the nodes still exist, because their frames can refer to
// them. The waiters left after that are abandoned, not woken. Each list is emptied by `exchange`
// before its loop, so a waiter that unhooks itself can't disturb the iteration.
SceneTree::~SceneTree() {
  WaitNode::run_deferred_wakes();
  _root->_exit();
  _detached.clear();
  _root.reset();
  for (auto& t : _tweens)
    for (WaitNode* w : std::exchange(t->_waiters, {})) w->abandon();
  for (auto& t : _timers)
    for (WaitNode* w : std::exchange(t->_waiters, {})) w->abandon();
  for (WaitNode* w : std::exchange(_frame_waiters, {})) w->abandon();
  for (WaitNode* w : std::exchange(_due_frame_waiters, {})) w->abandon();
}

// --- time ---

void SceneTree::advance(double seconds) {
  if (!(seconds >= 0)) seconds = 0;  // also NaN
  ++_frame;
  WaitNode::run_deferred_wakes();

  // Tasks that waited for this frame; waits made from here on wait for the next one.
  _due_frame_waiters = std::exchange(_frame_waiters, {});
  // Popped one by one because a wake can destroy another wait, whose `_unhook` erases it from this
  // same list. With A and B due, if waking A destroys B, the list is empty and the loop ends
  // without touching B. An entry leaves the list before its wake, so nothing here reads it
  // afterwards.
  while (!_due_frame_waiters.empty()) {
    WaitNode* w = _due_frame_waiters.front();
    _due_frame_waiters.erase(_due_frame_waiters.begin());
    w->wake(true);
  }

  // Ticks and tweens get scaled time: 0.016 s at a scale of 0.5 passes as 0.008. The tooltip gets
  // the unscaled value.
  double scaled = seconds * _time_scale;
  if (!_paused) {
    std::vector<NodeRef<Node>> tickers;
    _walk(*_root, [&](Node& n) {
      if (n._ticking) tickers.emplace_back(&n);
    });
    // A tick can free, move or silence a node later in the list, hence the second look at each.
    // Nodes added during this loop first tick in the next frame. The order is pre-order, so a
    // parent ticks before its children.
    for (auto& r : tickers) {
      Node* n = r.get();
      if (n && n->_ticking && n->_tree == this && !n->is_being_freed()) n->on_tick(scaled);
    }
  }

  // By index over a copy: a track's callback may make or kill tweens.
  std::vector<std::shared_ptr<Tween>> tweens = _tweens;
  // The copied pointers keep a tween alive even if a callback drops it from the tree, and tweens
  // made in this loop start advancing next frame. The owner is checked before the pause, so a
  // tween with no owner ends even while the game is paused.
  for (auto& t : tweens) {
    if (!t->is_running()) continue;
    if (!t->_owner.exists()) {
      t->kill();
      continue;
    }
    if (_paused && !t->_while_paused) continue;
    t->_advance(scaled);
  }
  std::vector<std::shared_ptr<Timer>> timers = _timers;
  for (auto& t : timers) {
    if (!t->is_running()) continue;
    if (!t->_owner.exists()) {
      t->stop();
      continue;
    }
    // The timer receives both clocks and the pause flag, since the choice between them is made per
    // timer and not here.
    t->_advance(scaled, seconds, _paused);
  }

  _update_tooltip(seconds);

  // Deferred calls, including those they defer in turn.
  for (int round = 0; !_deferred.empty() && round < 64; ++round) {
    // Swapping the list out sends newly deferred calls to the next round. A function that defers
    // itself again runs 64 times in this frame, then stays queued for the next, so it can't hang
    // the game.
    auto calls = std::exchange(_deferred, {});
    for (auto& fn : calls) fn();
  }
  // Comes last, so a node queued for freeing in a tick or a deferred call is removed in the same
  // frame, once the loops above are done with it.
  _free_queued();
}

void SceneTree::call_deferred(std::function<void()> fn) {
  if (fn) _deferred.push_back(std::move(fn));
}

// The result is never null: for an owner outside this tree it is a killed tween that isn't listed,
// so the caller can use it without a check.
std::shared_ptr<Tween> SceneTree::create_tween(Node& owner, double speed) {
  auto t = std::make_shared<Tween>(&owner, speed);
  if (owner.tree() != this || owner.is_being_freed()) {
    Log::error("create_tween: the owner is not in this tree; the tween is dead");
    t->kill();
    return t;
  }
  _tweens.push_back(t);
  return t;
}

std::shared_ptr<Timer> SceneTree::create_timer(Node& owner, double seconds, TimerOptions options) {
  auto t = std::make_shared<Timer>(&owner, seconds, options);
  if (owner.tree() != this || owner.is_being_freed()) {
    Log::error("create_timer: the owner is not in this tree; the timer is stopped");
    t->stop();
    return t;
  }
  _timers.push_back(t);
  return t;
}

// Takes over the task and keeps it until `_sweep_owners` finds it done or its owner gone. A
// finished task can therefore sit in the list for a while, which is why `detached_count` tests
// `done` too.
void SceneTree::run_detached(Node& owner, Task<> task) {
  if (task.done()) return;
  _detached.push_back(Detached{NodeRef<Node>(&owner), std::move(task)});
}

int SceneTree::detached_count(const Node& owner) const {
  int n = 0;
  for (const auto& d : _detached) n += d.owner.get() == &owner && !d.task.done();
  return n;
}

int SceneTree::running_tweens() const {
  return static_cast<int>(std::count_if(_tweens.begin(), _tweens.end(), [](auto& t) { return t->is_running(); }));
}

int SceneTree::running_timers() const {
  return static_cast<int>(std::count_if(_timers.begin(), _timers.end(), [](auto& t) { return t->is_running(); }));
}

void SceneTree::_queue_for_free(Node* node) { _free_list.emplace_back(node); }

void SceneTree::_free_queued() {
  // Destroying a batch can queue more nodes, which the next round takes; what remains after 16
  // rounds waits for the next frame. A node queued twice reads as null the second time. The root
  // has no parent and is skipped.
  for (int round = 0; !_free_list.empty() && round < 16; ++round) {
    auto batch = std::exchange(_free_list, {});
    for (auto& r : batch) {
      Node* n = r.get();
      if (!n || n->_tree != this || !n->parent()) continue;
      // Freed with a queued ancestor instead.
      bool under_queued = false;
      // If a panel and its button are both queued, the button is passed over here and destroyed
      // along with the panel, whichever was queued first.
      for (Node* p = n->parent(); p; p = p->parent()) under_queued |= p->_queued;
      if (under_queued) continue;
      std::unique_ptr<Node> gone = n->parent()->remove_child(*n);
      gone.reset();
    }
  }
  _sweep_owners();
}

// The first two loops go by index because a resumed waiter may create a tween or timer, and the
// growing vector would invalidate iterators. Stopped entries are erased only after those loops, so
// indices don't shift during them.
void SceneTree::_sweep_owners() {
  // Tweens and timers whose owner is gone end now: their waiters resume here, at a safe point.
  for (size_t i = 0; i < _tweens.size(); ++i)
    if (_tweens[i]->is_running() && !_tweens[i]->_owner.exists()) _tweens[i]->kill();
  for (size_t i = 0; i < _timers.size(); ++i)
    if (_timers[i]->is_running() && !_timers[i]->_owner.exists()) _timers[i]->stop();
  std::erase_if(_tweens, [](auto& t) { return !t->is_running(); });
  std::erase_if(_timers, [](auto& t) { return !t->is_running(); });
  // Tasks of gone owners are destroyed after they leave the list (their frames may run code).
  std::vector<Detached> dead;
  for (size_t i = 0; i < _detached.size();) {
    if (_detached[i].task.done() || !_detached[i].owner.exists()) {
      dead.push_back(std::move(_detached[i]));
      _detached.erase(_detached.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  dead.clear();
}

// Clears the tree's references to a control that is leaving. Neither the mouse exit callback nor
// the focus signals are sent from here.
void SceneTree::_node_exiting(Node& node) {
  auto* c = dynamic_cast<Control*>(&node);
  if (!c) return;
  c->_hovered = false;
  if (_hovered.get() == c) _hovered.reset();
  if (_focus.get() == c) _focus.reset();
  if (_mouse_grab.get() == c) _mouse_grab.reset();
}

SceneTree::FrameWait::FrameWait(SceneTree& tree, WaitRegistry* registry) : _tree(&tree) { set_registry(registry); }

bool SceneTree::FrameWait::_hook(bool&) {
  _tree->_frame_waiters.push_back(this);
  return true;
}

// The wait may be in either list: the first until its frame starts, the second while that frame's
// waits are being woken.
void SceneTree::FrameWait::_unhook() {
  std::erase(_tree->_frame_waiters, this);
  std::erase(_tree->_due_frame_waiters, this);
}

// --- groups and broadcasts ---

std::vector<Node*> SceneTree::nodes_in_group(std::string_view group) const {
  std::vector<Node*> out;
  _walk(*_root, [&](Node& n) {
    if (n.is_in_group(group)) out.push_back(&n);
  });
  return out;
}

// Nodes are collected first because a handler may rebuild its children, which would upset a walk
// in progress.
void SceneTree::notify_language_changed() {
  std::vector<NodeRef<Node>> all;
  _walk(*_root, [&](Node& n) { all.emplace_back(&n); });
  for (auto& r : all)
    if (Node* n = r.get(); n && n->_tree == this && !n->is_being_freed()) n->on_language_changed();
}

// --- drawing ---

void SceneTree::_collect(Control& c, const Transform2D& parent, const std::optional<Rect2>& clip, const Color& modulate,
                         int parent_z, std::vector<DrawItem>& out) {
  if (c.is_queued_for_deletion() || !c.visible()) return;
  // Layout runs before the size, transform and children are read, so its changes count in this
  // very list. Hit tests build the list too, so `on_layout` can run several times a frame.
  c.on_layout();
  Transform2D xf = parent * c.local_transform();
  // Under a parent at z 2, a control with `_z` 3 lands at 5 if relative and at 3 if not.
  int z = c._z_relative ? parent_z + c._z : c._z;
  _any_z |= z != 0;
  // `_modulate` passes down to the children, while `_self_modulate` is applied just to the
  // control's own item below.
  Color inherited = modulate * c._modulate;
  // Clipping contents clips the control's own drawing too, then its children's.
  std::optional<Rect2> child_clip = clip;
  if (c._clip) {
    Rect2 mine = xf.apply(Rect2({}, c._size));
    // Intersecting with the inherited clip means a child can narrow the visible area but not widen
    // it.
    child_clip = clip ? clip->intersection(mine) : mine;
  }
  out.push_back(DrawItem{&c, z, CanvasState{xf, child_clip, inherited * c._self_modulate, c._blend}});
  // Nodes that are not controls pass their children through unchanged.
  auto visit = [&](auto& self, Node& n) -> void {
    for (size_t i = 0; i < n.children().size(); ++i) {
      Node& ch = *n.children()[i];
      if (auto* cc = dynamic_cast<Control*>(&ch)) {
        _collect(*cc, xf, child_clip, inherited, z, out);
      } else if (!ch.is_queued_for_deletion() && ch.visible()) {
        self(self, ch);
      }
    }
  };
  visit(visit, c);
}

// Outside drawing, each call refills the same buffer, and the items hold raw pointers. Finish with
// the result before asking again or running code that can free controls.
const std::vector<SceneTree::DrawItem>& SceneTree::_draw_list() {
  // One buffer reused frame after frame; a nested call (a draw routine asking for a hit test)
  // gets a buffer of its own.
  std::vector<DrawItem>& items = _list_depth == 0 ? _items : _nested_items.emplace_back();
  items.clear();
  _any_z = false;
  _collect(*_root, Transform2D{}, std::nullopt, WHITE, 0, items);
  // The sort must be stable: equal z keeps tree order, with parents under their children. A, B, C
  // at z 0, 5, 0 become A, C, B. With every z at 0 the list is already in order.
  if (_any_z)
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) { return a.z < b.z; });
  return items;
}

void SceneTree::draw(Canvas& canvas) {
  canvas.clear();
  const std::vector<DrawItem>& items = _draw_list();
  // The raised depth makes a `control_at` call from a draw routine use another buffer, leaving the
  // list being iterated intact.
  ++_list_depth;
  for (const DrawItem& item : items) {
    canvas.set_state(item.state);
    item.control->draw_into(canvas);
  }
  --_list_depth;
  if (_list_depth == 0) _nested_items.clear();
  canvas.set_state(CanvasState{});
}

// --- input ---

Control* SceneTree::control_at(Vec2 at) {
  const std::vector<DrawItem>& items = _draw_list();
  // Backwards, so the control drawn last is tested first. A point outside an item's clip misses
  // it, and a transform with no inverse can't be hit.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    Control* c = it->control;
    if (c->_filter == MouseFilter::ignore) continue;
    if (it->state.clip && !it->state.clip->contains(at)) continue;
    const Transform2D& xf = it->state.transform;
    if (xf.is_axis_aligned()) {
      // The common case, without inverting: the control's box on the canvas.
      if (Rect2(xf.tx, xf.ty, c->_size.x * xf.a, c->_size.y * xf.d).contains(at)) return c;
    } else if (auto inv = xf.inverse(); inv && Rect2({}, c->_size).contains(inv->apply(at))) {
      return c;
    }
  }
  return nullptr;
}

Control* SceneTree::hovered() const { return _hovered.alive() ? _hovered.get() : nullptr; }

Control* SceneTree::focused() const { return _focus.alive() ? _focus.get() : nullptr; }

void SceneTree::_close_tooltip() {
  // The tip is queued, not deleted, so this can be called during event handling; it goes in the
  // frame's free pass.
  if (Control* tip = _tip.get()) tip->queue_free();
  _tip.reset();
}

void SceneTree::_update_tooltip(double real_seconds) {
  Control* owner = hovered();
  if (!owner || owner->tooltip().empty() || !owner->is_visible_in_tree()) {
    _close_tooltip();
    _hover_time = 0;
    return;
  }
  if (_tip.alive()) return;
  _hover_time += real_seconds;
  if (_hover_time < TOOLTIP_SECONDS) return;
  std::unique_ptr<Control> tip;
  if (_tooltip_maker) {
    tip = _tooltip_maker(*owner, owner->tooltip());
  } else {
    auto box = std::make_unique<Panel>("Tooltip");
    box->set_style(Style::flat(Color(0.1f, 0.08f, 0.07f, 0.95f), Color(0.6f, 0.5f, 0.3f, 1)));
    auto* text = box->make_child<Label>("Text", owner->tooltip());
    Vec2 need = text->minimum_size();
    // A text of 60 × 12 sits at (4, 2) in a box of 68 × 16, leaving an equal margin on opposite
    // sides.
    text->set_rect({4, 2, need.x, need.y});
    box->set_size({need.x + 8, need.y + 4});
    tip = std::move(box);
  }
  // A maker may decline by returning null. The hover time stays past the limit, so it is asked
  // again next frame.
  if (!tip) return;
  // Otherwise the tip could be hit in place of its owner, which would end the hover and close the
  // tip.
  tip->set_mouse_filter(MouseFilter::ignore);
  tip->set_z_relative(false);
  tip->set_z_index(TOOLTIP_Z);
  Vec2 size = tip->size();
  // For a 68 × 16 tip with the mouse at (600, 340), x would be 608 and overflow, so it becomes
  // 572; y would be 356, so the tip flips above the pointer to 320.
  Vec2 at = _mouse + Vec2{8, 16};
  if (at.x + size.x > CANVAS_WIDTH) at.x = std::max(0.0f, CANVAS_WIDTH - size.x);
  if (at.y + size.y > CANVAS_HEIGHT) at.y = std::max(0.0f, _mouse.y - size.y - 4);
  tip->set_position(at);
  _tip = NodeRef<Control>(_root->add_child(std::move(tip)));
}

void SceneTree::_set_hovered(Control* c) {
  Control* old = _hovered.get();
  if (old == c) return;
  _close_tooltip();
  _hover_time = 0;
  // Stored before the callbacks, so they see the new state. The exit handler may change the hover
  // again or free `c`, so the enter call first checks that `c` is still current.
  _hovered = NodeRef<Control>(c);
  if (old && !old->is_being_freed()) old->notify_mouse_exit();
  if (c && _hovered.get() == c && !c->is_being_freed()) c->notify_mouse_enter();
}

void SceneTree::_set_focus(Control* c) {
  Control* old = _focus.get();
  if (old == c) return;
  _focus = NodeRef<Control>(c);
  if (old) {
    old->on_focus_changed(false);
    old->focus_exited.emit();
  }
  if (c) {
    c->on_focus_changed(true);
    c->focus_entered.emit();
  }
}

// Delivers to `start` and then up through its parent controls until one handles the event. An
// ignoring control is passed over, but its parents still get their turn. A `stop` control ends the
// climb and marks the event handled even if it did nothing with it, which keeps it from the
// unhandled hooks.
void SceneTree::_bubble(Control* start, InputEvent& event) {
  NodeRef<Control> cur(start);
  while (Control* c = cur.get()) {
    if (c->is_being_freed()) break;
    if (c->mouse_filter() != MouseFilter::ignore) {
      c->_deliver(event);
      if (event.handled) break;
      Control* again = cur.get();
      if (!again) break;
      if (again->mouse_filter() == MouseFilter::stop) {
        event.accept();
        break;
      }
    }
    Control* now = cur.get();
    if (!now) break;
    cur = NodeRef<Control>(now->parent_control());
  }
}

// True only if focus really moved, so an arrow key with no usable neighbour stays unhandled and
// goes on to the unhandled hooks.
bool SceneTree::_focus_step(InputEvent& event) {
  Control* f = focused();
  if (!f || event.kind != InputKind::key || !event.pressed) return false;
  Side side;
  switch (event.key) {
    case Key::left:
      side = Side::left;
      break;
    case Key::right:
      side = Side::right;
      break;
    case Key::up:
      side = Side::top;
      break;
    case Key::down:
      side = Side::bottom;
      break;
    default:
      return false;
  }
  Control* next = f->focus_neighbour(side);
  if (!next || !next->is_visible_in_tree()) return false;
  return next->grab_focus();
}

void SceneTree::_dispatch_gui(InputEvent& event) {
  switch (event.kind) {
    case InputKind::mouse_button: {
      if (event.pressed) {
        _close_tooltip();
        _hover_time = -1e9;  // no tip again until the mouse moves to another control
      }
      Control* grab = _mouse_grab.alive() ? _mouse_grab.get() : nullptr;
      if (event.pressed) {
        Control* target = grab ? grab : control_at(event.position);
        if (!grab && target) {
          // The grab lasts until the same button is released. If left is held on a control and
          // right is clicked elsewhere, both right events go to that control and the grab stays
          // until left comes up.
          _mouse_grab = NodeRef<Control>(target);
          _grab_button = event.button;
        }
        if (target && event.button == MouseButton::left && target->focus_mode() != FocusMode::none)
          target->grab_focus();
        if (target) _bubble(target, event);
      } else {
        Control* target = grab ? grab : control_at(event.position);
        // Released before delivery, so a handler that opens or frees controls runs with no grab in
        // force; `target` already holds the receiver.
        if (grab && event.button == _grab_button) _mouse_grab.reset();
        if (target) _bubble(target, event);
        // A click can open a sheet over the control under the pointer, or free it: hover follows what now lies
        // there without waiting for the mouse to move.
        if (!_mouse_grab.alive()) _set_hovered(control_at(event.position));
      }
      break;
    }
    case InputKind::mouse_motion: {
      Control* under = control_at(event.position);
      // Hover follows the pointer even during a grab, while the motion event itself goes to the
      // grabbing control.
      _set_hovered(under);
      Control* grab = _mouse_grab.alive() ? _mouse_grab.get() : nullptr;
      Control* target = grab ? grab : under;
      if (target) _bubble(target, event);
      break;
    }
    case InputKind::wheel: {
      if (Control* target = control_at(event.position)) _bubble(target, event);
      break;
    }
    case InputKind::key: {
      // Keys go to the focused control alone and don't bubble to its parents; arrows it leaves
      // unhandled may then move the focus.
      if (Control* f = focused(); f && f->is_visible_in_tree()) {
        f->_deliver(event);
        if (!event.handled && _focus_step(event)) event.accept();
      }
      break;
    }
    default:
      break;
  }
}

bool SceneTree::dispatch(InputEvent event) {
  if (event.is_pointer()) _mouse = event.position;
  if (event.kind == InputKind::app && event.app == AppRequest::back && _quit_on_back) _quit_requested = true;
  if (event.kind == InputKind::app && event.app == AppRequest::quit) _quit_requested = true;

  std::vector<NodeRef<Node>> hooks;
  _walk(*_root, [&](Node& n) {
    if (n._input_hook || n._unhandled_hook) hooks.emplace_back(&n);
  });
  // Reverse pre-order gives children their turn before parents, and later siblings before earlier
  // ones. The same list serves the unhandled pass, so a node added while this event is handled
  // doesn't receive it.
  for (auto it = hooks.rbegin(); it != hooks.rend() && !event.handled; ++it) {
    Node* n = it->get();
    if (n && n->_input_hook && n->_tree == this && !n->is_being_freed()) n->on_input(event);
  }
  if (!event.handled) _dispatch_gui(event);
  for (auto it = hooks.rbegin(); it != hooks.rend() && !event.handled; ++it) {
    Node* n = it->get();
    if (n && n->_unhandled_hook && n->_tree == this && !n->is_being_freed()) n->on_unhandled_input(event);
  }
  bool handled = event.handled;

  // The first finger also drives the mouse, as a pointer would.
  if (_mouse_from_touch && event.index == 0 && !event.cancelled &&
      (event.kind == InputKind::touch || event.kind == InputKind::touch_drag)) {
    int left = 1 << (static_cast<int>(MouseButton::left) - 1);
    if (event.kind == InputKind::touch_drag) {
      InputEvent m = InputEvent::mouse_motion(event.position, event.relative, left);
      m.emulated = true;
      handled |= dispatch(m);
    } else {
      if (event.pressed) {
        // The motion comes before the press so that hover is already under the finger. Its result
        // isn't added to `handled`; only the button's is.
        InputEvent m = InputEvent::mouse_motion(event.position, event.position - _mouse, 0);
        m.emulated = true;
        dispatch(m);
      }
      InputEvent b = InputEvent::mouse_button(event.position, MouseButton::left, event.pressed, event.double_click);
      b.button_mask = event.pressed ? left : 0;
      b.emulated = true;
      // The nested call carries a mouse event, which doesn't meet the touch condition above, so
      // the recursion goes one level deep. It runs even if the touch itself was handled.
      handled |= dispatch(b);
    }
  }
  return handled;
}
