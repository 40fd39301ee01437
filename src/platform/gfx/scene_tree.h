// The scene tree: the root of every screen and the frame loop. `advance(seconds)` runs one frame:
// waits deferred from destructors, ticking nodes, tweens and timers (on time scaled by the global
// time scale; real-time timers on the seconds given), tasks waiting for the next frame, deferred
// calls, then the deletion of queued nodes (with their tweens, timers and detached tasks). Input
// is dispatched to the nodes' input hooks (last in tree order first), then to the controls from
// the top down honouring their mouse filters, then to the unhandled hooks. Drawing records the
// visible controls into a canvas in z order. Everything runs headless with a manual clock.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/canvas.h"
#include "platform/gfx/control.h"
#include "platform/gfx/input.h"
#include "platform/gfx/node.h"
#include "platform/gfx/task.h"
#include "platform/gfx/timer.h"
#include "platform/gfx/tween.h"
#include "platform/gfx/wait.h"

inline constexpr float CANVAS_WIDTH = 640;
inline constexpr float CANVAS_HEIGHT = 360;

class SceneTree {
 public:
  SceneTree();
  SceneTree(const SceneTree&) = delete;
  SceneTree& operator=(const SceneTree&) = delete;
  ~SceneTree();

  // A canvas-sized control that lets pointer input through; screens are built under it.
  Control& root() { return *_root; }

  // --- time ---
  void advance(double seconds);
  double time_scale() const { return _time_scale; }
  // Negative scales count as 0.
  void set_time_scale(double scale) { _time_scale = scale < 0 ? 0 : scale; }
  bool paused() const { return _paused; }
  // While paused nothing ticks and only tweens and timers asked to run on do.
  void set_paused(bool paused) { _paused = paused; }
  uint64_t frame() const { return _frame; }
  // Runs `fn` at the end of the current frame (of the next one outside `advance`), in order.
  void call_deferred(std::function<void()> fn);

  std::shared_ptr<Tween> create_tween(Node& owner, double speed = 1.0);
  std::shared_ptr<Timer> create_timer(Node& owner, double seconds, TimerOptions options = {});
  // Keeps a task that is still running until it ends or its owner is freed (which destroys it).
  void run_detached(Node& owner, Task<> task);
  int detached_count(const Node& owner) const;
  int running_tweens() const;
  int running_timers() const;

  // Awaiting the next frame: resumes true at the next `advance`.
  class FrameWait : public WaitNode {
   public:
    FrameWait(SceneTree& tree, WaitRegistry* registry);
    ~FrameWait() override { _unhook(); }

   protected:
    bool _hook(bool& ended_ok) override;
    void _unhook() override;

   private:
    SceneTree* _tree;
  };
  FrameWait next_frame(WaitRegistry* registry = nullptr) { return FrameWait(*this, registry); }

  // --- groups and broadcasts ---
  // Members of a group inside the tree and not being freed, in tree order.
  std::vector<Node*> nodes_in_group(std::string_view group) const;
  // Tells every node in the tree, parents first.
  void notify_language_changed();

  // --- drawing ---
  // Records every visible control (z order, then tree order) into the canvas, after clearing it.
  void draw(Canvas& canvas);

  // --- input ---
  // Answers whether someone handled the event.
  bool dispatch(InputEvent event);
  // While on (the default), a touch press, drag and release also arrive as left-button mouse
  // events flagged `emulated`.
  void set_mouse_from_touch(bool on) { _mouse_from_touch = on; }
  bool mouse_from_touch() const { return _mouse_from_touch; }
  // Whether the back request quits the game (the main loop reads `quit_requested`).
  void set_quit_on_back(bool on) { _quit_on_back = on; }
  bool quit_on_back() const { return _quit_on_back; }
  bool quit_requested() const { return _quit_requested; }
  void request_quit() { _quit_requested = true; }
  // The control a pointer event at `at` goes to first, or null.
  Control* control_at(Vec2 at);
  // The control under the mouse (entered and not yet left), or null.
  Control* hovered() const;
  // The control holding keyboard focus, or null.
  Control* focused() const;

  // Tooltips: once the mouse has rested TOOLTIP_SECONDS (real time) on a control with a tooltip
  // text, the maker builds the tip, which the tree shows above everything near the mouse, kept on
  // the canvas, until the mouse leaves the control or presses. Without a maker a plain dark box
  // with the text is used.
  static constexpr double TOOLTIP_SECONDS = 0.5;
  using TooltipMaker = std::function<std::unique_ptr<Control>(Control& owner, const std::string& text)>;
  void set_tooltip_maker(TooltipMaker maker) { _tooltip_maker = std::move(maker); }
  // The tip on screen, or null.
  Control* tooltip() const { return _tip.alive() ? _tip.get() : nullptr; }
  Vec2 mouse_position() const { return _mouse; }

 private:
  friend class Control;
  friend class Node;

  struct Detached {
    NodeRef<Node> owner;
    Task<> task;
  };
  struct DrawItem {
    Control* control;
    int z;
    CanvasState state;
  };

  void _free_queued();
  void _queue_for_free(Node* node);
  void _sweep_owners();
  void _node_exiting(Node& node);
  void _collect(Control& c, const Transform2D& parent, const std::optional<Rect2>& clip, const Color& modulate,
                int parent_z, std::vector<DrawItem>& out);
  const std::vector<DrawItem>& _draw_list();
  void _dispatch_gui(InputEvent& event);
  static void _bubble(Control* start, InputEvent& event);
  void _set_hovered(Control* c);
  void _set_focus(Control* c);
  bool _focus_step(InputEvent& event);
  void _update_tooltip(double real_seconds);
  void _close_tooltip();

  std::unique_ptr<Control> _root;
  double _time_scale = 1.0;
  bool _paused = false;
  uint64_t _frame = 0;
  std::vector<std::function<void()>> _deferred;
  std::vector<NodeRef<Node>> _free_list;
  std::vector<std::shared_ptr<Tween>> _tweens;
  std::vector<std::shared_ptr<Timer>> _timers;
  std::vector<Detached> _detached;
  std::vector<WaitNode*> _frame_waiters;
  std::vector<WaitNode*> _due_frame_waiters;
  std::vector<DrawItem> _items;
  std::deque<std::vector<DrawItem>> _nested_items;
  int _list_depth = 0;
  bool _any_z = false;

  bool _mouse_from_touch = true;
  bool _quit_on_back = true;
  bool _quit_requested = false;
  Vec2 _mouse;
  NodeRef<Control> _hovered;
  NodeRef<Control> _focus;
  NodeRef<Control> _mouse_grab;  // the control that took a press gets its release
  MouseButton _grab_button = MouseButton::none;
  TooltipMaker _tooltip_maker;
  NodeRef<Control> _tip;
  double _hover_time = 0;
};
