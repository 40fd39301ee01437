/*
 * Sends input events into small scene trees and checks who receives them, in what order and
 * whether they end up handled; further tests advance or draw a tree and inspect the outcome. An
 * event meets the input hooks first, then the controls under the pointer or the focused one, then
 * the unhandled hooks, and stops once it is handled. Two helper nodes write into a log owned by
 * the test, which turns delivery order into a comparison of string lists. Time passes only through
 * explicit advance calls, so delays and deferred calls are exact.
 */
#include "platform/gfx/scene_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/button.h"
#include "platform/gfx/color_rect.h"
#include "platform/gfx/control.h"
#include "platform/gfx/label.h"

namespace {

// A node with input hooks that logs what it sees and can mark events handled.
class Hook : public Node {
 public:
  // Opts the node in to both input stages. The log is held by reference and must outlive the node,
  // so the tests declare it before the tree.
  Hook(std::string name, std::vector<std::string>& log, bool eat) : Node(std::move(name)), _log(log), _eat(eat) {
    set_input_hook(true);
    set_unhandled_input_hook(true);
  }

 protected:
  void on_input(InputEvent& e) override {
    _log.push_back("input " + name());
    // Accepting marks the event as handled, which keeps it from later hooks, from the controls and
    // from the unhandled stage.
    if (_eat) e.accept();
  }
  // This stage never accepts, so the eat flag affects the first stage only.
  void on_unhandled_input(InputEvent&) override { _log.push_back("unhandled " + name()); }

 private:
  std::vector<std::string>& _log;
  bool _eat;
};

// A control that logs the events it receives.
class Target : public Control {
 public:
  Target(std::string name, std::vector<std::string>& log, MouseFilter f) : Control(std::move(name)), _log(log) {
    set_mouse_filter(f);
  }

 protected:
  // Logs without accepting, so the mouse filter alone decides whether the event travels on. The
  // log reference has the same lifetime rule as in the hook class.
  void on_gui_input(InputEvent&) override { _log.push_back("gui " + name()); }

 private:
  std::vector<std::string>& _log;
};

TEST(Dispatch, HooksThenControlsThenUnhandled) {
  std::vector<std::string> log;
  SceneTree tree;
  tree.root().make_child<Hook>("first", log, false);
  tree.root().make_child<Hook>("second", log, false);
  Target* t = tree.root().make_child<Target>("t", log, MouseFilter::pass);
  t->set_rect({0, 0, 100, 100});

  // Hooks from the last in tree order; the pass control takes the event without ending it.
  EXPECT_FALSE(tree.dispatch(InputEvent::mouse_button({5, 5}, MouseButton::left, true)));
  EXPECT_EQ(log,
            (std::vector<std::string>{"input second", "input first", "gui t", "unhandled second", "unhandled first"}));

  // A hook that marks the event handled keeps it from everyone after it.
  log.clear();
  // Being the last child it is asked first, so nothing else may appear in the log.
  Hook* eater = tree.root().make_child<Hook>("touch", log, true);
  EXPECT_TRUE(tree.dispatch(InputEvent::mouse_button({5, 5}, MouseButton::left, false)));
  EXPECT_EQ(log, (std::vector<std::string>{"input touch"}));

  // Keys pass the controls (no focus) and reach the unhandled hooks.
  eater->queue_free();
  log.clear();
  tree.dispatch(InputEvent::key_event(Key::f8, true));
  EXPECT_EQ(log, (std::vector<std::string>{"input second", "input first", "unhandled second", "unhandled first"}));
}

TEST(Dispatch, MouseFiltersFromTheTopDown) {
  // One row per filter combination: the expected log gives the receivers in order, and the flag is
  // what dispatch returns.
  struct Case {
    const char* what;
    MouseFilter top, parent;
    std::vector<std::string> want;
    bool handled;
  };
  const Case cases[] = {
      {"stop ends the way", MouseFilter::stop, MouseFilter::stop, {"gui top"}, true},
      {"pass goes on to the parent", MouseFilter::pass, MouseFilter::stop, {"gui top", "gui parent"}, true},
      {"pass through pass reaches nobody else", MouseFilter::pass, MouseFilter::pass, {"gui top", "gui parent"}, false},
      {"ignore lets the parent have it", MouseFilter::ignore, MouseFilter::stop, {"gui parent"}, true},
      {"ignore on both: the sibling below", MouseFilter::ignore, MouseFilter::ignore, {"gui below"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> log;
    SceneTree tree;
    // Added first, so it lies beneath the others, and it covers the clicked point to show whether
    // an event falls through.
    Target* below = tree.root().make_child<Target>("below", log, MouseFilter::stop);
    below->set_rect({0, 0, 200, 200});
    Target* parent = tree.root().make_child<Target>("parent", log, c.parent);
    parent->set_rect({10, 10, 100, 100});
    Target* top = parent->make_child<Target>("top", log, c.top);
    // The rectangle is relative to the parent at (10, 10), so it covers 20 to 40 on the canvas and
    // the click at (25, 25) is inside all three controls.
    top->set_rect({10, 10, 20, 20});
    bool handled = tree.dispatch(InputEvent::mouse_button({25, 25}, MouseButton::left, true));
    EXPECT_EQ(log, c.want);
    EXPECT_EQ(handled, c.handled);
  }
}

TEST(Dispatch, HitTestHonoursZOrderClipVisibilityAndFreeing) {
  std::vector<std::string> log;
  SceneTree tree;
  Target* a = tree.root().make_child<Target>("a", log, MouseFilter::stop);
  a->set_rect({0, 0, 50, 50});
  Target* b = tree.root().make_child<Target>("b", log, MouseFilter::stop);
  b->set_rect({0, 0, 50, 50});
  EXPECT_EQ(tree.control_at({10, 10}), b);  // later sibling is on top
  // A higher z index beats the order in the tree.
  a->set_z_index(1);
  EXPECT_EQ(tree.control_at({10, 10}), a);
  a->hide();
  EXPECT_EQ(tree.control_at({10, 10}), b);

  // A clipping parent hides its child outside its own rectangle.
  Target* clip = tree.root().make_child<Target>("clip", log, MouseFilter::ignore);
  clip->set_rect({100, 100, 20, 20});
  clip->set_clip_contents(true);
  Target* inner = clip->make_child<Target>("inner", log, MouseFilter::stop);
  // Placed at its parent's corner, it reaches from 100 to 200 on the canvas, while the parent ends
  // at 120. The parent ignores the mouse, so only the inner control can be the answer.
  inner->set_rect({0, 0, 100, 100});
  EXPECT_EQ(tree.control_at({110, 110}), inner);
  EXPECT_EQ(tree.control_at({150, 150}), nullptr);
  clip->set_clip_contents(false);
  EXPECT_EQ(tree.control_at({150, 150}), inner);

  // Right and bottom edges are outside.
  EXPECT_EQ(tree.control_at({50, 10}), nullptr);
  // The first control is still hidden, so the second one answers up to just inside its edge at 50.
  EXPECT_EQ(tree.control_at({49.5f, 49.5f}), b);

  // Hit tests pass over a control as soon as its freeing is queued, without waiting for the end of
  // the frame.
  b->queue_free();
  EXPECT_EQ(tree.control_at({10, 10}), nullptr);
}

TEST(Dispatch, HitTestFollowsScaleAndRotation) {
  SceneTree tree;
  Control* c = tree.root().make_child<Control>("c");
  c->set_rect({100, 100, 20, 10});
  // The pivot is in local coordinates, so scaling and rotation turn about (110, 105) on the
  // canvas.
  c->set_pivot({10, 5});
  c->set_scale({2, 2});  // covers 90..130 x 95..115
  EXPECT_EQ(tree.control_at({91, 96}), c);
  EXPECT_EQ(tree.control_at({89, 96}), nullptr);
  EXPECT_EQ(c->global_rect(), (Rect2{90, 95, 40, 20}));
  c->set_scale({1, 1});
  // A quarter turn makes the control cover x 105 to 115 and y 95 to 115. Unrotated it would miss
  // (110, 96) and contain (101, 105), so both checks depend on the rotation.
  c->set_rotation(static_cast<float>(M_PI / 2));  // now 10 wide, 20 high about (110, 105)
  EXPECT_EQ(tree.control_at({110, 96}), c);
  EXPECT_EQ(tree.control_at({101, 105}), nullptr);
}

TEST(Dispatch, HoverEnterAndLeave) {
  SceneTree tree;
  Control* a = tree.root().make_child<Control>("a");
  a->set_rect({0, 0, 50, 50});
  Control* b = tree.root().make_child<Control>("b");
  b->set_rect({100, 0, 50, 50});
  std::vector<std::string> log;
  a->mouse_entered.connect([&] { log.push_back("enter a"); });
  a->mouse_exited.connect([&] { log.push_back("leave a"); });
  b->mouse_entered.connect([&] { log.push_back("enter b"); });
  tree.dispatch(InputEvent::mouse_motion({10, 10}));
  // A second motion inside the same control must not log another enter.
  tree.dispatch(InputEvent::mouse_motion({20, 10}));
  tree.dispatch(InputEvent::mouse_motion({110, 10}));
  // The old control is left before the new one is entered.
  EXPECT_EQ(log, (std::vector<std::string>{"enter a", "leave a", "enter b"}));
  EXPECT_EQ(tree.hovered(), b);
  // Sent by code, as the touch layer does: once only.
  log.clear();
  a->notify_mouse_enter();
  a->notify_mouse_enter();
  a->notify_mouse_exit();
  EXPECT_EQ(log, (std::vector<std::string>{"enter a", "leave a"}));
}

TEST(Dispatch, AClickThatCoversTheButtonEndsItsHover) {
  SceneTree tree;
  Button* door = tree.root().make_child<Button>("door");
  door->set_rect({0, 0, 50, 50});
  std::vector<std::string> log;
  door->mouse_entered.connect([&] { log.push_back("enter door"); });
  door->mouse_exited.connect([&] { log.push_back("leave door"); });
  Control* sheet = nullptr;
  // The handler adds a control while the click is still being dispatched. As a later sibling the
  // sheet lies on top of the button, right under the resting mouse.
  door->pressed.connect([&] {
    sheet = tree.root().make_child<Control>("sheet");
    sheet->set_rect({0, 0, 200, 200});
  });
  // The hover has to begin with a motion, or there would be no leave to observe after the click.
  tree.dispatch(InputEvent::mouse_motion({10, 10}));
  tree.dispatch(InputEvent::mouse_button({10, 10}, MouseButton::left, true));
  tree.dispatch(InputEvent::mouse_button({10, 10}, MouseButton::left, false));
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"enter door", "leave door"})) << "the mouse has not moved";
  // No motion follows the click, so the tree itself has to look again at what lies under the
  // mouse.
  EXPECT_EQ(tree.hovered(), sheet);
  EXPECT_FALSE(door->is_hovered());
}

TEST(Dispatch, MouseFromTouchCanBeSwitchedOff) {
  SceneTree tree;
  Button* b = tree.root().make_child<Button>("b");
  b->set_rect({0, 0, 50, 50});
  int presses = 0;
  b->pressed.connect([&] { ++presses; });
  // Press, drag and release of finger 0 act as one mouse click on the button.
  tree.dispatch(InputEvent::touch(0, {10, 10}, true));
  tree.dispatch(InputEvent::touch_drag(0, {12, 10}));
  tree.dispatch(InputEvent::touch(0, {12, 10}, false));
  EXPECT_EQ(presses, 1);
  // A second finger drives no mouse.
  tree.dispatch(InputEvent::touch(1, {10, 10}, true));
  tree.dispatch(InputEvent::touch(1, {10, 10}, false));
  EXPECT_EQ(presses, 1);

  // From here the same touches still reach the tree but no longer press the button, so the count
  // stays at 1.
  tree.set_mouse_from_touch(false);
  tree.dispatch(InputEvent::touch(0, {10, 10}, true));
  tree.dispatch(InputEvent::touch(0, {10, 10}, false));
  EXPECT_EQ(presses, 1);
}

TEST(Dispatch, KeysGoToFocusAndNeighboursMoveIt) {
  SceneTree tree;
  Button* yes = tree.root().make_child<Button>("yes");
  Button* no = tree.root().make_child<Button>("no");
  yes->set_rect({0, 0, 40, 20});
  no->set_rect({50, 0, 40, 20});
  // No focus unless asked.
  EXPECT_FALSE(yes->grab_focus());
  tree.dispatch(InputEvent::mouse_button({5, 5}, MouseButton::left, true));
  tree.dispatch(InputEvent::mouse_button({5, 5}, MouseButton::left, false));
  EXPECT_EQ(tree.focused(), nullptr);

  int yes_n = 0, no_n = 0;
  yes->pressed.connect([&] { ++yes_n; });
  no->pressed.connect([&] { ++no_n; });
  yes->set_focus_mode(FocusMode::all);
  no->set_focus_mode(FocusMode::all);
  // Neighbours are set per side and in one direction. Only right from the first and left from the
  // second are wired, so a further right has nowhere to go.
  yes->set_focus_neighbour(Side::right, no);
  no->set_focus_neighbour(Side::left, yes);
  ASSERT_TRUE(yes->grab_focus());
  // A key goes to the focused control, where enter counts as a press.
  tree.dispatch(InputEvent::key_event(Key::enter, true));
  EXPECT_EQ(yes_n, 1);
  tree.dispatch(InputEvent::key_event(Key::right, true));
  EXPECT_EQ(tree.focused(), no);
  tree.dispatch(InputEvent::key_event(Key::right, true));  // no neighbour there: stays
  EXPECT_EQ(tree.focused(), no);
  // Of the two space events only the second is a fresh press, which is why the count ends at 1 and
  // not 2.
  tree.dispatch(InputEvent::key_event(Key::space, true, /*echo=*/true));  // repeats do not press
  tree.dispatch(InputEvent::key_event(Key::space, true));
  EXPECT_EQ(no_n, 1);
  // Queuing the focused control for freeing drops the focus at once, so no key can reach it
  // afterwards.
  no->queue_free();
  EXPECT_EQ(tree.focused(), nullptr);
}

TEST(Dispatch, BackRequestQuitsOnlyWhenAsked) {
  SceneTree tree;
  // The same request is sent twice and only this setting differs, so the setting alone decides
  // whether the tree asks to quit.
  tree.set_quit_on_back(false);
  tree.dispatch(InputEvent::app_request(AppRequest::back));
  EXPECT_FALSE(tree.quit_requested());
  tree.set_quit_on_back(true);
  tree.dispatch(InputEvent::app_request(AppRequest::back));
  EXPECT_TRUE(tree.quit_requested());
}

TEST(SceneTree, TooltipAfterRestingOnAControl) {
  SceneTree tree;
  tree.set_time_scale(0);  // tips count real time
  Control* c = tree.root().make_child<Control>("c");
  // Close to the bottom right corner of the canvas, where a tip placed beside the mouse could run
  // over the edge.
  c->set_rect({600, 340, 30, 15});
  c->set_tooltip("long enough tip text");
  Control* plain = tree.root().make_child<Control>("plain");
  plain->set_rect({0, 0, 30, 30});

  tree.dispatch(InputEvent::mouse_motion({610, 345}));
  // After 0.4 s of rest there is no tip yet; another 0.1 s brings the total to 0.5 s and it
  // appears.
  tree.advance(0.4);
  EXPECT_EQ(tree.tooltip(), nullptr);
  tree.advance(0.1);
  Control* tip = tree.tooltip();
  ASSERT_TRUE(tip);
  auto* text = tip->find_as<Label>("Text");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text(), "long enough tip text");
  Rect2 r = tip->global_rect();  // kept on the canvas
  EXPECT_LE(r.right(), CANVAS_WIDTH);
  EXPECT_LE(r.bottom(), CANVAS_HEIGHT);
  // The point lies just inside the tip's own corner, yet the hit test must find something other
  // than the tip.
  EXPECT_EQ(tree.control_at({r.x + 1, r.y + 1}) == tip, false);  // never in the way

  // Leaving closes it; a press closes it and keeps it closed while the mouse stays.
  tree.dispatch(InputEvent::mouse_motion({5, 5}));
  EXPECT_EQ(tree.tooltip(), nullptr);
  tree.advance(1);
  EXPECT_EQ(tree.tooltip(), nullptr);  // no tooltip text there
  // Returning starts the wait afresh, and 0.6 s is enough to show the tip again before the press
  // closes it.
  tree.dispatch(InputEvent::mouse_motion({610, 345}));
  tree.advance(0.6);
  ASSERT_TRUE(tree.tooltip());
  tree.dispatch(InputEvent::mouse_button({610, 345}, MouseButton::left, true));
  tree.advance(1);
  EXPECT_EQ(tree.tooltip(), nullptr);

  // A maker of the kit's own builds the tip instead.
  std::string asked;
  // The maker gets the control and its text and hands over ownership of the tip it builds. The
  // text is copied out so that it can be compared later.
  tree.set_tooltip_maker([&](Control&, const std::string& t) {
    asked = t;
    auto p = std::make_unique<Control>("Paper");
    p->set_size({292, 29});
    return p;
  });
  // The press above keeps the tip closed while the mouse stays, so it has to leave the control and
  // come back before a new tip can appear.
  tree.dispatch(InputEvent::mouse_motion({5, 5}));
  tree.dispatch(InputEvent::mouse_motion({610, 345}));
  tree.advance(0.6);
  ASSERT_TRUE(tree.tooltip());
  EXPECT_EQ(tree.tooltip()->name(), "Paper");
  EXPECT_EQ(asked, "long enough tip text");
}

TEST(SceneTree, DeferredCallsRunAtTheEndOfTheFrameInOrder) {
  SceneTree tree;
  std::vector<int> order;
  // The first call queues another while the queue is being run. That one goes behind the calls
  // already waiting and still runs in the same frame, hence 1, 2, 3.
  tree.call_deferred([&] {
    order.push_back(1);
    tree.call_deferred([&] { order.push_back(3); });
  });
  tree.call_deferred([&] { order.push_back(2); });
  EXPECT_TRUE(order.empty());
  // A step of zero seconds is enough, because the queue depends on the end of the frame and not on
  // time passing.
  tree.advance(0);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(SceneTree, DrawsInZOrderWithInheritedModulateAndClip) {
  SceneTree tree;
  auto* parent = tree.root().make_child<ColorRect>("parent", Color(1, 0, 0, 1));
  parent->set_rect({10, 20, 100, 50});
  parent->set_modulate(Color(2, 2, 2, 0.5f));       // brightens itself and its children
  parent->set_self_modulate(Color(0.5f, 1, 1, 1));  // only its own drawing
  parent->set_clip_contents(true);
  auto* child = parent->make_child<ColorRect>("child", Color(0, 1, 0, 1));
  // Deliberately wider than its parent. The drawing is not trimmed to fit; the overhang is left to
  // the clip recorded with the command.
  child->set_rect({5, 5, 200, 10});
  auto* over = tree.root().make_child<ColorRect>("over", Color(0, 0, 1, 1));
  over->set_rect({0, 0, 10, 10});
  child->set_z_index(1);  // above "over", which comes later in the tree
  auto* hidden = tree.root().make_child<ColorRect>("hidden");
  hidden->set_rect({0, 0, 5, 5});
  hidden->hide();

  Canvas canvas;
  tree.draw(canvas);
  const auto& cmds = canvas.commands();
  // The hidden rectangle records nothing, so three of the four nodes remain.
  ASSERT_EQ(cmds.size(), 3u);
  // Expects a rectangle: std::get throws if the command holds another shape.
  auto color_of = [](const DrawCommand& c) { return std::get<draw::RectCmd>(c.shape).color; };
  EXPECT_EQ(color_of(cmds[0]), Color(1, 0, 0, 1));
  EXPECT_EQ(color_of(cmds[1]), Color(0, 0, 1, 1));
  EXPECT_EQ(color_of(cmds[2]), Color(0, 1, 0, 1));
  // The parent's own drawing multiplies both colours, so red is 2 × 0.5 = 1. The child gets only
  // the inherited (2, 2, 2, 0.5).
  EXPECT_EQ(cmds[0].state.modulate, Color(1, 2, 2, 0.5f));
  EXPECT_EQ(cmds[2].state.modulate, Color(2, 2, 2, 0.5f));
  EXPECT_EQ(cmds[1].state.modulate, WHITE);
  // The child's origin adds up through its parent: (10 + 5, 20 + 5).
  EXPECT_EQ(cmds[2].state.transform.apply(Vec2{0, 0}), (Vec2{15, 25}));
  ASSERT_TRUE(cmds[2].state.clip);
  EXPECT_EQ(*cmds[2].state.clip, (Rect2{10, 20, 100, 50}));
  EXPECT_EQ(cmds[0].state.clip, cmds[2].state.clip);  // its own drawing is clipped too
  // The third rectangle is no child of the clipping node, so it carries no clip.
  EXPECT_FALSE(cmds[1].state.clip);
}

TEST(SceneTree, DrawRoutineRecordsInLocalCoordinates) {
  SceneTree tree;
  Control* c = tree.root().make_child<Control>("c");
  c->set_rect({100, 50, 20, 20});
  c->set_blend(BlendMode::additive);
  c->set_draw_routine([](Control&, Canvas& canvas) {
    canvas.line({0, 0}, {10, 0}, WHITE, 2);
    // Affects only the commands after it and combines with the node's own placement. The point (1,
    // 1) is doubled to (2, 2), moved to (6, 2) and lands at (106, 52) on the canvas.
    canvas.set_draw_transform(Transform2D::translation({4, 0}) * Transform2D::scaling({2, 2}));
    canvas.circle({1, 1}, 3, WHITE);
  });
  Canvas canvas;
  tree.draw(canvas);
  ASSERT_EQ(canvas.commands().size(), 2u);
  EXPECT_EQ(canvas.commands()[0].state.transform.apply(Vec2{10, 0}), (Vec2{110, 50}));
  EXPECT_EQ(canvas.commands()[1].state.transform.apply(Vec2{1, 1}), (Vec2{106, 52}));
  // The node's blend mode reaches the commands of its routine without the routine setting it.
  EXPECT_EQ(canvas.commands()[1].state.blend, BlendMode::additive);
}

}  // namespace
