// Nodes: the tree every screen is built of. A node owns its children (ordered; drawn and walked
// in that order), carries a name, tags (named values other objects read) and group names, and is
// told when it enters and leaves a tree, when it is ready, every frame while it ticks, and when
// the language changes. Freeing is deferred: `queue_free` marks the node, every lookup and hit
// test passes over it (and everything under it) at once, and the tree deletes it at the end of the
// frame, so a handler may free the very screen that holds it. `NodeRef` is a weak handle that
// knows when its node is gone or being freed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/json.h"

class SceneTree;
class Node;
class Tween;
class Timer;
struct InputEvent;
struct TimerOptions;

namespace node_detail {
// The one thing a weak handle shares with its node: it dies with the node.
struct Anchor {
  Node* node;
};
}  // namespace node_detail

// A weak handle to a node (or a node of a derived type).
template <class T = Node>
class NodeRef {
 public:
  NodeRef() = default;
  NodeRef(T* node);  // NOLINT: a handle is made from a pointer wherever one is kept
  // The node while it exists (also while it is queued for freeing), else null.
  T* get() const { return _anchor.expired() ? nullptr : _ptr; }
  // True while the node exists and neither it nor an ancestor is queued for freeing.
  bool alive() const;
  bool exists() const { return !_anchor.expired(); }
  T* operator->() const { return get(); }
  void reset() { *this = NodeRef(); }
  bool operator==(const NodeRef& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  template <class U>
  friend class NodeRef;
  std::weak_ptr<node_detail::Anchor> _anchor;
  T* _ptr = nullptr;
};

// A tag's function value (a screen's back action, a hint worded late).
using TagFunction = std::function<void()>;

class Node {
 public:
  explicit Node(std::string name = {});
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  const std::string& name() const { return _name; }
  void set_name(std::string name) { _name = std::move(name); }

  // --- tree structure ---
  Node* parent() const { return _parent; }
  SceneTree* tree() const { return _tree; }
  bool is_inside_tree() const { return _tree != nullptr; }
  const std::vector<std::unique_ptr<Node>>& children() const { return _children; }
  int child_count() const { return static_cast<int>(_children.size()); }
  Node* child(int index) const;
  // Position among the parent's children, -1 without a parent.
  int index() const;
  // Adds as the last child; answers the child. A null child is ignored (answers null).
  template <class T>
  T* add_child(std::unique_ptr<T> child) {
    T* raw = child.get();
    _add_child(std::unique_ptr<Node>(std::move(child)));
    return raw;
  }
  // Makes a node and adds it as the last child.
  template <class T, class... Args>
  T* make_child(Args&&... args) {
    return add_child(std::make_unique<T>(std::forward<Args>(args)...));
  }
  // Takes a child out (it leaves the tree); null when `child` is not a child of this node.
  std::unique_ptr<Node> remove_child(Node& child);
  // Moves a child to `index` among its siblings (clamped; -1 = last).
  void move_child(Node& child, int index);
  // Moves this node under another parent as its last child. Refused (false) for a node
  // without parent, or when `new_parent` is this node or lies under it.
  bool reparent(Node& new_parent);
  bool is_ancestor_of(const Node& other) const;

  // --- lookup (nodes being freed are passed over with everything under them) ---
  Node* find(std::string_view name, bool recursive = true) const;
  template <class T>
  T* find_as(std::string_view name, bool recursive = true) const {
    return dynamic_cast<T*>(find(name, recursive));
  }
  // Children with that name (direct children only), in order.
  std::vector<Node*> children_named(std::string_view name) const;

  // --- freeing ---
  // Marks the node for deletion at the end of the frame (idempotent). A node outside a tree is
  // deleted at the end of the first frame after it enters one, or with its owner.
  void queue_free();
  bool is_queued_for_deletion() const { return _queued; }
  // True when this node or an ancestor is queued for deletion.
  bool is_being_freed() const;

  // --- tags ---
  bool has_tag(std::string_view key) const;
  // The tag's value, or null JSON when absent.
  const Json& tag(std::string_view key) const;
  void set_tag(std::string_view key, Json value);
  // A function value; `tag` of the same key is null, `has_tag` is true.
  void set_tag_function(std::string_view key, TagFunction fn);
  // The function value, or an empty function.
  TagFunction tag_function(std::string_view key) const;
  void remove_tag(std::string_view key);

  // --- groups ---
  void add_to_group(std::string_view group);
  void remove_from_group(std::string_view group);
  bool is_in_group(std::string_view group) const;
  const std::vector<std::string>& groups() const { return _groups; }

  // --- visibility ---
  bool visible() const { return _visible; }
  void set_visible(bool visible) { _visible = visible; }
  void show() { _visible = true; }
  void hide() { _visible = false; }
  // Visible itself and every ancestor visible.
  bool is_visible_in_tree() const;

  // --- per-frame work ---
  // While ticking (and inside a tree), `on_tick` runs every frame with the scaled frame time.
  void set_ticking(bool on) { _ticking = on; }
  bool ticking() const { return _ticking; }
  // While on, `on_input` sees every input event before the controls do, and `on_unhandled_input`
  // sees those nobody handled after them.
  void set_input_hook(bool on) { _input_hook = on; }
  void set_unhandled_input_hook(bool on) { _unhandled_hook = on; }

  // A weak handle to this node.
  NodeRef<Node> ref() { return NodeRef<Node>(this); }

  // A tween or timer owned by this node (see SceneTree::create_tween and create_timer). Outside a
  // tree the tween comes back already killed and the timer already stopped, and an error is logged.
  std::shared_ptr<Tween> create_tween(double speed = 1.0);
  std::shared_ptr<Timer> create_timer(double seconds);
  std::shared_ptr<Timer> create_timer(double seconds, const TimerOptions& options);

 protected:
  // Notifications. Enter runs parent first, ready children first (once, on the first entry),
  // exit children first.
  virtual void on_enter_tree() {}
  virtual void on_ready() {}
  virtual void on_exit_tree() {}
  virtual void on_tick(double /*seconds*/) {}
  virtual void on_language_changed() {}
  virtual void on_input(InputEvent& /*event*/) {}
  virtual void on_unhandled_input(InputEvent& /*event*/) {}

 private:
  friend class SceneTree;
  template <class T>
  friend class NodeRef;

  void _add_child(std::unique_ptr<Node> child);
  void _enter(SceneTree* tree);
  void _exit();
  void _ready_pass();
  const std::shared_ptr<node_detail::Anchor>& _anchor_ptr();

  struct Tag {
    std::string key;
    Json value;
    TagFunction fn;
  };

  std::string _name;
  Node* _parent = nullptr;
  SceneTree* _tree = nullptr;
  std::vector<std::unique_ptr<Node>> _children;
  std::vector<Tag> _tags;
  std::vector<std::string> _groups;
  std::shared_ptr<node_detail::Anchor> _anchor;  // made on the first weak handle
  bool _queued = false;
  bool _visible = true;
  bool _ticking = false;
  bool _input_hook = false;
  bool _unhandled_hook = false;
  bool _was_ready = false;
};

template <class T>
NodeRef<T>::NodeRef(T* node) {
  if (!node) return;
  _anchor = static_cast<Node*>(node)->_anchor_ptr();
  _ptr = node;
}

template <class T>
bool NodeRef<T>::alive() const {
  T* p = get();
  return p && !static_cast<const Node*>(p)->is_being_freed();
}

// True while the node behind the pointer may be used: the handle's node exists and is not
// being freed. For a raw pointer known to be valid, `!node->is_being_freed()`.
template <class T>
bool is_alive(const NodeRef<T>& ref) {
  return ref.alive();
}
