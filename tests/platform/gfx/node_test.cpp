/*
 * Covers the life of nodes in the scene tree: ownership and order of children, lookup,
 * notifications, tags, groups, visibility, ticking and deletion. Parents own their children, and
 * tests keep raw pointers or weak NodeRef handles to them. A queued node drops out of lookups at
 * once but stays in memory until the tree advances, so many tests check once before advance() and
 * once after. The handler test joins these rules with input dispatch, where a button destroys the
 * screen it sits on.
 */
#include "platform/gfx/node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/button.h"
#include "platform/gfx/control.h"
#include "platform/gfx/scene_tree.h"

namespace {

// Records the notifications it gets into a shared log.
class Probe : public Node {
 public:
  // The log is held by reference and must outlive the probe. Tests declare it before the tree,
  // since locals are destroyed in reverse order.
  Probe(std::string name, std::vector<std::string>& log) : Node(std::move(name)), _log(log) {}
  int ticks = 0;
  double ticked = 0;

 protected:
  void on_enter_tree() override { _log.push_back("enter " + name()); }
  void on_ready() override { _log.push_back("ready " + name()); }
  void on_exit_tree() override { _log.push_back("exit " + name()); }
  void on_tick(double s) override {
    ++ticks;
    ticked += s;
  }
  void on_language_changed() override { _log.push_back("lang " + name()); }

 private:
  std::vector<std::string>& _log;
};

std::vector<std::string> names_of(const Node& n) {
  std::vector<std::string> out;
  for (auto& c : n.children()) out.push_back(c->name());
  return out;
}

TEST(Node, ChildrenKeepOrderAndMoveAndReparent) {
  Node root("root");
  Node* a = root.make_child<Node>("a");
  Node* b = root.make_child<Node>("b");
  root.make_child<Node>("c");
  EXPECT_EQ(names_of(root), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(b->index(), 1);

  // The index is the place the node ends up in once it has been taken out: moving a from 0 to 2 in
  // a, b, c gives b, c, a. An index of -1, used below, means the last place.
  root.move_child(*a, 2);
  EXPECT_EQ(names_of(root), (std::vector<std::string>{"b", "c", "a"}));
  root.move_child(*a, 0);
  root.move_child(*b, -1);
  EXPECT_EQ(names_of(root), (std::vector<std::string>{"a", "c", "b"}));

  Node* deep = a->make_child<Node>("deep");
  EXPECT_TRUE(deep->reparent(*b));
  EXPECT_EQ(deep->parent(), b);
  EXPECT_EQ(a->child_count(), 0);
  // A node cannot go under itself or its own descendant.
  EXPECT_FALSE(b->reparent(*deep));
  // A refused move returns false and leaves the node where it was; otherwise a node could end up
  // owning itself.
  EXPECT_FALSE(b->reparent(*b));
  EXPECT_EQ(b->parent(), &root);

  // Removal hands ownership to the caller, so the node lives on without a parent. Removing it a
  // second time gives null, as it is no longer a child.
  std::unique_ptr<Node> taken = root.remove_child(*b);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->parent(), nullptr);
  EXPECT_EQ(root.remove_child(*taken), nullptr);
}

TEST(Node, FindSkipsNodesBeingFreed) {
  SceneTree tree;
  Node* screen = tree.root().make_child<Node>("screen");
  Node* panel = screen->make_child<Node>("panel");
  Node* close = panel->make_child<Node>("Close");
  EXPECT_EQ(screen->find("Close"), close);
  // With false the search stops at direct children, and Close is a grandchild of screen.
  EXPECT_EQ(screen->find("Close", false), nullptr);

  panel->queue_free();
  // Hidden at once, with everything under it, though not yet deleted.
  EXPECT_EQ(screen->find("Close"), nullptr);
  EXPECT_EQ(screen->find("panel"), nullptr);
  // Being freed also covers a node whose ancestor is queued, while queued for deletion is true
  // just for the node that was asked. Close goes because panel goes.
  EXPECT_TRUE(close->is_being_freed());
  EXPECT_FALSE(close->is_queued_for_deletion());
  NodeRef<Node> ref(close);
  // exists() asks whether the object is still in memory, alive() whether it is also not on its way
  // out. Code that wants to use a node later needs the second.
  EXPECT_TRUE(ref.exists());
  EXPECT_FALSE(ref.alive());

  Node* again = screen->make_child<Node>("Close");
  EXPECT_EQ(screen->find("Close"), again);
  // Even a step of zero seconds carries out the queued deletions.
  tree.advance(0);
  EXPECT_FALSE(ref.exists());
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_EQ(screen->child_count(), 1);
}

TEST(Node, WeakHandleOutlivesItsNode) {
  NodeRef<Node> ref;
  EXPECT_EQ(ref.get(), nullptr);
  {
    // The node is a local outside any tree, so this shows that its destructor alone empties the
    // handles.
    Node n("n");
    ref = NodeRef<Node>(&n);
    EXPECT_EQ(ref.get(), &n);
    EXPECT_TRUE(ref.alive());
    NodeRef<Node> copy = ref;
    EXPECT_EQ(copy, &n);
  }
  EXPECT_FALSE(ref.exists());
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_FALSE(ref.alive());
}

TEST(Node, NotificationsInTreeOrder) {
  std::vector<std::string> log;
  SceneTree tree;
  auto top = std::make_unique<Probe>("top", log);
  Probe* kid = top->make_child<Probe>("kid", log);
  kid->make_child<Probe>("leaf", log);
  EXPECT_TRUE(log.empty());  // outside a tree nothing is told

  // Ownership moves to the tree, and the returned raw pointer is what the test goes on using.
  // Entering runs from parent to child and ready from child to parent, so a node's children are
  // ready before it is.
  Probe* t = tree.root().add_child(std::move(top));
  EXPECT_EQ(log,
            (std::vector<std::string>{"enter top", "enter kid", "enter leaf", "ready leaf", "ready kid", "ready top"}));
  log.clear();

  // Ready runs once; moving re-enters without it.
  Node* other = tree.root().make_child<Node>("other");
  // The move exits the old place from the leaf up, then enters the new one from kid down.
  kid->reparent(*other);
  EXPECT_EQ(log, (std::vector<std::string>{"exit leaf", "exit kid", "enter kid", "enter leaf"}));
  log.clear();

  tree.notify_language_changed();
  EXPECT_EQ(log, (std::vector<std::string>{"lang top", "lang kid", "lang leaf"}));
  log.clear();

  t->queue_free();
  tree.advance(0);
  // Only top is reported: kid and leaf were moved under other and do not go with it.
  EXPECT_EQ(log, (std::vector<std::string>{"exit top"}));
}

TEST(Node, TagsHoldValuesAndFunctions) {
  Node n("n");
  EXPECT_FALSE(n.has_tag("drag_source"));
  // Reading a tag that was never set gives a null value, not an error, so callers can test the
  // result directly.
  EXPECT_TRUE(n.tag("drag_source").is_null());
  n.set_tag("drag_source", Json::array({"card", 12}));
  n.set_tag("exposed", 21.5);
  n.set_tag("mobile_pointer", true);
  n.set_tag("touch_role", "seven");
  EXPECT_EQ(n.tag("drag_source")[0], "card");
  EXPECT_EQ(n.tag("drag_source")[1], 12);
  EXPECT_DOUBLE_EQ(n.tag("exposed").get<double>(), 21.5);
  EXPECT_TRUE(n.tag("mobile_pointer").get<bool>());
  n.set_tag("touch_role", "setting");  // replaces
  EXPECT_EQ(n.tag("touch_role"), "setting");

  int backs = 0;
  // Function tags are read through tag_function(), but has_tag() and remove_tag() work on them by
  // the same names as on values. After removal the function comes back empty and must be tested
  // before it is called.
  n.set_tag_function("back", [&] { ++backs; });
  ASSERT_TRUE(n.tag_function("back"));
  n.tag_function("back")();
  EXPECT_EQ(backs, 1);
  EXPECT_TRUE(n.has_tag("back"));
  n.remove_tag("back");
  EXPECT_FALSE(n.has_tag("back"));
  EXPECT_FALSE(n.tag_function("back"));
}

TEST(Node, GroupsListOnlyLiveMembersInTree) {
  SceneTree tree;
  Node* a = tree.root().make_child<Node>("a");
  Node* b = a->make_child<Node>("b");
  // This node joins the group but belongs to no tree, so the tree must not list it.
  Node loose("loose");
  for (Node* n : {a, b, &loose}) n->add_to_group("scrollable_paragraph");
  a->add_to_group("scrollable_paragraph");  // once only
  EXPECT_EQ(a->groups().size(), 1u);
  EXPECT_EQ(tree.nodes_in_group("scrollable_paragraph"), (std::vector<Node*>{a, b}));
  // No advance() follows: a queued node leaves the group listing immediately.
  b->queue_free();
  EXPECT_EQ(tree.nodes_in_group("scrollable_paragraph"), (std::vector<Node*>{a}));
  a->remove_from_group("scrollable_paragraph");
  EXPECT_TRUE(tree.nodes_in_group("scrollable_paragraph").empty());
}

TEST(Node, VisibleInTreeFollowsAncestors) {
  Node a("a");
  Node* b = a.make_child<Node>("b");
  EXPECT_TRUE(b->is_visible_in_tree());
  a.hide();
  // Hiding a parent does not touch the child's own flag, so the child shows again as soon as the
  // parent does.
  EXPECT_TRUE(b->visible());
  EXPECT_FALSE(b->is_visible_in_tree());
}

TEST(Node, TickRunsOnlyWhileSwitchedOnWithScaledTime) {
  std::vector<std::string> log;
  SceneTree tree;
  Probe* p = tree.root().make_child<Probe>("p", log);
  // Ticking is off until it is switched on, so this step must not reach the probe.
  tree.advance(0.1);
  EXPECT_EQ(p->ticks, 0);
  p->set_ticking(true);
  tree.set_time_scale(0.5);
  tree.advance(0.1);
  tree.advance(0.1);
  EXPECT_EQ(p->ticks, 2);
  // Two steps of 0.1 at a scale of 0.5 add up to 2 * 0.1 * 0.5 = 0.1 seconds.
  EXPECT_NEAR(p->ticked, 0.1, 1e-9);
  tree.set_paused(true);
  tree.advance(0.1);
  EXPECT_EQ(p->ticks, 2);
  tree.set_paused(false);
  p->set_ticking(false);
  tree.advance(0.1);
  EXPECT_EQ(p->ticks, 2);
}

// A button's handler replaces the screen that holds the button: the old screen is out of every
// lookup and hit test at once, deleted at the end of the frame, and the handler runs safely.
TEST(Node, HandlerReplacesItsOwnScreen) {
  SceneTree tree;
  NodeRef<Control> old_screen;
  Control* holder = tree.root().make_child<Control>("holder");
  // Holder and screen both cover or enclose the button without taking the mouse themselves, so the
  // hit test below can end on the button.
  holder->set_mouse_filter(MouseFilter::ignore);
  // A named std::function is needed because the handler calls it again to build the next screen.
  // It is captured by reference and has to outlive the clicks.
  std::function<void()> build = [&] {
    auto* screen = holder->make_child<Control>("screen");
    screen->set_rect({0, 0, 640, 360});
    screen->set_mouse_filter(MouseFilter::ignore);
    auto* b = screen->make_child<Button>("go");
    b->set_rect({10, 10, 50, 20});
    // `screen` is captured by value: it is a local of build, which has returned by the time the
    // button is clicked. The handler queues the screen and does not delete it, because the button
    // whose signal is running lies inside.
    b->pressed.connect(*b, [&, screen] {
      screen->queue_free();
      build();
    });
    old_screen = NodeRef<Control>(screen);
  };
  build();
  // A copy is needed, since the handler runs build() again and that overwrites old_screen.
  NodeRef<Control> first = old_screen;
  Button* first_button = holder->find_as<Button>("go");
  ASSERT_TRUE(first_button);

  // (20, 15) lies within the button, which spans 10 to 60 across and 10 to 30 down.
  tree.dispatch(InputEvent::mouse_button({20, 15}, MouseButton::left, true));
  tree.dispatch(InputEvent::mouse_button({20, 15}, MouseButton::left, false));
  EXPECT_TRUE(first.exists());
  EXPECT_FALSE(first.alive());
  Button* second_button = holder->find_as<Button>("go");
  ASSERT_TRUE(second_button);
  EXPECT_NE(second_button, first_button);
  // Old and new button cover the same spot until the frame ends, so the hit test must pass over
  // the old one.
  EXPECT_EQ(tree.control_at({20, 15}), second_button);

  tree.advance(0.016);
  EXPECT_FALSE(first.exists());
  EXPECT_EQ(holder->child_count(), 1);

  // The new screen's button works the same way.
  tree.dispatch(InputEvent::mouse_button({20, 15}, MouseButton::left, true));
  tree.dispatch(InputEvent::mouse_button({20, 15}, MouseButton::left, false));
  tree.advance(0.016);
  EXPECT_EQ(holder->child_count(), 1);
  // The third button was made while the second was still in memory, so the two addresses must
  // differ although the second is deleted by now.
  EXPECT_NE(holder->find_as<Button>("go"), second_button);
}

TEST(Node, QueuedOutsideTreeIsFreedOnceItEnters) {
  SceneTree tree;
  auto n = std::make_unique<Node>("n");
  // With no tree to delete it, the node is merely marked. The mark survives add_child(), hides the
  // node from find(), and the first advance() acts on it.
  n->queue_free();
  NodeRef<Node> ref(n.get());
  tree.root().add_child(std::move(n));
  EXPECT_EQ(tree.root().find("n"), nullptr);
  tree.advance(0);
  EXPECT_FALSE(ref.exists());
}

}  // namespace
