/*
 * Keeps a tree of owned nodes and carries each one through entering, becoming ready in and leaving
 * a SceneTree. Ownership runs down through `_children`, while `_parent` and `_tree` are plain back
 * pointers that adding and removing must keep in step with it. A child added under a node inside a
 * tree enters with its whole subtree and then gets the ready pass; a removed child runs the exit
 * pass before it is detached. Freeing sets `_queued`, which the lookups honour at once, and leaves
 * the deletion to the tree.
 */
#include "platform/gfx/node.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/gfx/scene_tree.h"

Node::Node(std::string name) : _name(std::move(name)) {}

Node::~Node() {
  // Children go first, last child first, so no child outlives its parent's state.
  while (!_children.empty()) _children.pop_back();
}

// The node keeps the strong reference and handles keep weak ones, so they all expire with the
// node's members. While the destructor body is still popping children, handles to this node have
// not expired yet.
const std::shared_ptr<node_detail::Anchor>& Node::_anchor_ptr() {
  if (!_anchor) _anchor = std::make_shared<node_detail::Anchor>(node_detail::Anchor{this});
  return _anchor;
}

Node* Node::child(int index) const {
  if (index < 0 || index >= child_count()) return nullptr;
  return _children[static_cast<size_t>(index)].get();
}

int Node::index() const {
  if (!_parent) return -1;
  const auto& sib = _parent->_children;
  for (size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == this) return static_cast<int>(i);
  return -1;
}

void Node::_add_child(std::unique_ptr<Node> child) {
  if (!child || child.get() == this || child->_parent) return;
  Node* raw = child.get();
  raw->_parent = this;
  _children.push_back(std::move(child));
  if (_tree) {
    // The whole subtree enters before any `on_ready` runs, so a ready handler finds its
    // descendants inside the tree.
    raw->_enter(_tree);
    raw->_ready_pass();
  }
}

std::unique_ptr<Node> Node::remove_child(Node& child) {
  if (child._parent != this) return nullptr;
  // Exit runs while the child is still linked, so `on_exit_tree` can reach its parent and
  // siblings.
  if (child._tree) child._exit();
  // Searched only after the exit pass, because an exit handler may have changed the sibling list.
  auto it = std::find_if(_children.begin(), _children.end(),
                         [&](const std::unique_ptr<Node>& c) { return c.get() == &child; });
  if (it == _children.end()) return nullptr;
  std::unique_ptr<Node> out = std::move(*it);
  _children.erase(it);
  out->_parent = nullptr;
  return out;
}

void Node::move_child(Node& child, int to) {
  if (child._parent != this) return;
  int from = child.index();
  int last = child_count() - 1;
  if (to < 0 || to > last) to = last;
  if (from == to) return;
  auto moving = std::move(_children[static_cast<size_t>(from)]);
  _children.erase(_children.begin() + from);
  // `to` is the final index, counted after the erase: moving A to 2 in A B C D leaves B C D, then
  // gives B C A D.
  _children.insert(_children.begin() + to, std::move(moving));
}

bool Node::is_ancestor_of(const Node& other) const {
  for (const Node* p = other._parent; p; p = p->_parent)
    if (p == this) return true;
  return false;
}

bool Node::reparent(Node& new_parent) {
  // Moving a node below itself would make a cycle of owners cut off from the tree.
  if (!_parent || &new_parent == this || is_ancestor_of(new_parent)) return false;
  if (_parent == &new_parent) {
    new_parent.move_child(*this, -1);
    return true;
  }
  // Inside a tree this runs the exit and enter handlers again, but not `on_ready`, since
  // `_was_ready` stays set.
  std::unique_ptr<Node> self = _parent->remove_child(*this);
  new_parent._add_child(std::move(self));
  return true;
}

// Tests the direct children before descending, so a direct child wins over a deeper match under an
// earlier sibling.
Node* Node::find(std::string_view name, bool recursive) const {
  for (const auto& c : _children) {
    if (c->_queued) continue;
    if (c->_name == name) return c.get();
  }
  if (!recursive) return nullptr;
  for (const auto& c : _children) {
    if (c->_queued) continue;
    if (Node* hit = c->find(name, true)) return hit;
  }
  return nullptr;
}

std::vector<Node*> Node::children_named(std::string_view name) const {
  std::vector<Node*> out;
  for (const auto& c : _children)
    if (!c->_queued && c->_name == name) out.push_back(c.get());
  return out;
}

void Node::queue_free() {
  if (_queued) return;
  _queued = true;
  if (_tree) _tree->_queue_for_free(this);
}

bool Node::is_being_freed() const {
  for (const Node* n = this; n; n = n->_parent)
    if (n->_queued) return true;
  return false;
}

bool Node::has_tag(std::string_view key) const {
  return std::any_of(_tags.begin(), _tags.end(), [&](const Tag& t) { return t.key == key; });
}

// A found value is a reference into `_tags`, so adding or removing tags may invalidate it.
const Json& Node::tag(std::string_view key) const {
  static const Json none;
  for (const Tag& t : _tags)
    if (t.key == key) return t.value;
  return none;
}

void Node::set_tag(std::string_view key, Json value) {
  for (Tag& t : _tags)
    if (t.key == key) {
      t.value = std::move(value);
      t.fn = nullptr;
      return;
    }
  _tags.push_back(Tag{std::string(key), std::move(value), nullptr});
}

void Node::set_tag_function(std::string_view key, TagFunction fn) {
  for (Tag& t : _tags)
    if (t.key == key) {
      t.value = nullptr;
      t.fn = std::move(fn);
      return;
    }
  _tags.push_back(Tag{std::string(key), nullptr, std::move(fn)});
}

TagFunction Node::tag_function(std::string_view key) const {
  for (const Tag& t : _tags)
    if (t.key == key) return t.fn;
  return nullptr;
}

void Node::remove_tag(std::string_view key) {
  std::erase_if(_tags, [&](const Tag& t) { return t.key == key; });
}

void Node::add_to_group(std::string_view group) {
  if (!is_in_group(group)) _groups.emplace_back(group);
}

void Node::remove_from_group(std::string_view group) {
  std::erase_if(_groups, [&](const std::string& g) { return g == group; });
}

bool Node::is_in_group(std::string_view group) const {
  return std::find(_groups.begin(), _groups.end(), group) != _groups.end();
}

bool Node::is_visible_in_tree() const {
  for (const Node* n = this; n; n = n->_parent)
    if (!n->_visible) return false;
  return true;
}

std::shared_ptr<Tween> Node::create_tween(double speed) {
  if (_tree) return _tree->create_tween(*this, speed);
  Log::error("create_tween: the owner is not in a tree; the tween is dead");
  auto t = std::make_shared<Tween>(this, speed);
  t->kill();
  return t;
}

std::shared_ptr<Timer> Node::create_timer(double seconds) { return create_timer(seconds, TimerOptions{}); }

std::shared_ptr<Timer> Node::create_timer(double seconds, const TimerOptions& options) {
  if (_tree) return _tree->create_timer(*this, seconds, options);
  Log::error("create_timer: the owner is not in a tree; the timer is stopped");
  auto t = std::make_shared<Timer>(this, seconds, options);
  t->stop();
  return t;
}

void Node::_enter(SceneTree* tree) {
  // Set before the handler: a child added inside `on_enter_tree` then enters through `_add_child`,
  // and the loop below skips it.
  _tree = tree;
  // A node queued while outside a tree had nowhere to register, so it does so here.
  if (_queued) tree->_queue_for_free(this);
  on_enter_tree();
  // By index: a child's enter handler may add siblings after it.
  for (size_t i = 0; i < _children.size(); ++i)
    if (_children[i]->_tree != tree) _children[i]->_enter(tree);
}

void Node::_ready_pass() {
  for (size_t i = 0; i < _children.size(); ++i) _children[i]->_ready_pass();
  if (!_was_ready && _tree) {
    // Set first, so a ready pass started from within `on_ready` cannot call it twice.
    _was_ready = true;
    on_ready();
  }
}

// Goes backwards and checks the index again, because an exit handler may shrink the list.
void Node::_exit() {
  for (size_t i = _children.size(); i-- > 0;)
    if (i < _children.size() && _children[i]->_tree) _children[i]->_exit();
  SceneTree* tree = _tree;
  on_exit_tree();
  if (tree) tree->_node_exiting(*this);
  _tree = nullptr;
}
