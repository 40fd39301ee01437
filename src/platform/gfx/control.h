// Controls: nodes with a rectangle on the canvas. A control has a position relative to its parent
// control, a size, a pivot about which it scales and rotates, a mouse filter (stop takes pointer
// events and ends their way, pass takes them and lets them go on to the parent, ignore lets them
// through), clipping of its drawing and its children's to its rectangle, a tooltip text, a z-index (relative to
// the parent's or absolute), a modulate colour that tints it and its children (channels may
// exceed 1) and a self-modulate that tints only its own drawing. Its own drawing is recorded into
// a canvas by `on_draw` or by a draw routine, in its local coordinates. Keyboard focus is taken
// only by controls that ask for it; neighbours link focus where a dialog wants arrow keys.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/gfx/canvas.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/input.h"
#include "platform/gfx/node.h"
#include "platform/gfx/signal.h"

enum class MouseFilter : uint8_t { stop, pass, ignore };
enum class FocusMode : uint8_t { none, all };
enum class Side : uint8_t { left, top, right, bottom };

// What a control draws text with unless told otherwise: the game's one pixel font.
struct Theme {
  FontHandle font;
  int font_size = 12;
  float line_height = 17;
  Color font_color = WHITE;
  Color disabled_font_color{0.6f, 0.6f, 0.6f, 1};
};
// The process-wide theme; set once at start-up (tests may change it).
Theme& theme();

class Control : public Node {
 public:
  explicit Control(std::string name = {});
  ~Control() override;

  // --- rectangle (parent control's coordinates) ---
  Vec2 position() const { return _position; }
  void set_position(Vec2 p) { _position = p; }
  Vec2 size() const { return _size; }
  // The size never falls below the minimum size.
  void set_size(Vec2 s);
  Rect2 rect() const { return Rect2(_position, _size); }
  void set_rect(const Rect2& r) {
    set_position(r.position());
    set_size(r.size());
  }
  // Local (0, 0)-(size) to canvas pixels, through every ancestor control.
  Transform2D global_transform() const;
  // Local to the parent control's coordinates: position, then pivot, rotation and scale.
  Transform2D local_transform() const;
  Vec2 global_position() const { return global_transform().apply(Vec2{}); }
  // The axis-aligned bounds of the control on the canvas.
  Rect2 global_rect() const { return global_transform().apply(Rect2({}, _size)); }
  Vec2 to_local(Vec2 canvas_point) const;
  // True when the canvas point lies on the control (left and top edges in, right and bottom out).
  bool has_point(Vec2 canvas_point) const;

  Vec2 custom_minimum_size() const { return _min_size; }
  void set_custom_minimum_size(Vec2 s);
  // The larger of the custom minimum and what the content needs.
  Vec2 minimum_size() const;

  Vec2 pivot() const { return _pivot; }
  void set_pivot(Vec2 p) { _pivot = p; }
  Vec2 scale() const { return _scale; }
  void set_scale(Vec2 s) { _scale = s; }
  float rotation() const { return _rotation; }
  void set_rotation(float radians) { _rotation = radians; }

  // --- looks ---
  Color modulate() const { return _modulate; }
  void set_modulate(Color c) { _modulate = c; }
  Color self_modulate() const { return _self_modulate; }
  void set_self_modulate(Color c) { _self_modulate = c; }
  int z_index() const { return _z; }
  void set_z_index(int z) { _z = z; }
  bool z_relative() const { return _z_relative; }
  void set_z_relative(bool on) { _z_relative = on; }
  bool clip_contents() const { return _clip; }
  void set_clip_contents(bool on) { _clip = on; }
  BlendMode blend() const { return _blend; }
  void set_blend(BlendMode b) { _blend = b; }
  // Extra drawing after the control's own, in local coordinates.
  using DrawRoutine = std::function<void(Control&, Canvas&)>;
  void set_draw_routine(DrawRoutine fn) { _draw_routine = std::move(fn); }

  // --- pointer ---
  MouseFilter mouse_filter() const { return _filter; }
  void set_mouse_filter(MouseFilter f) { _filter = f; }
  const std::string& tooltip() const { return _tooltip; }
  void set_tooltip(std::string text) { _tooltip = std::move(text); }
  bool is_hovered() const { return _hovered; }
  // Pointer-enter and pointer-leave, as the tree sends them; code may send them too (the touch
  // layer). Repeated calls do nothing.
  void notify_mouse_enter();
  void notify_mouse_exit();
  Signal<> mouse_entered;
  Signal<> mouse_exited;
  // Every pointer or key event given to this control, before `on_gui_input`.
  Signal<InputEvent&> gui_input;

  // --- keyboard focus ---
  FocusMode focus_mode() const { return _focus_mode; }
  void set_focus_mode(FocusMode m) { _focus_mode = m; }
  // Refused (false) unless the focus mode allows it and the control is in a tree.
  bool grab_focus();
  bool has_focus() const;
  void set_focus_neighbour(Side side, Control* neighbour);
  Control* focus_neighbour(Side side) const;
  Signal<> focus_entered;
  Signal<> focus_exited;

  // The nearest ancestor that is a control, or null.
  Control* parent_control() const;

  // Records own drawing (the draw routine after it), with the canvas state already set.
  void draw_into(Canvas& canvas);

 protected:
  virtual void on_draw(Canvas& /*canvas*/) {}
  virtual void on_gui_input(InputEvent& /*event*/) {}
  virtual void on_mouse_enter() {}
  virtual void on_mouse_exit() {}
  virtual void on_focus_changed(bool /*focused*/) {}
  // What the content needs (text, a picture); zero by default.
  virtual Vec2 content_minimum_size() const { return {}; }
  // The size changed (after clamping to the minimum).
  virtual void on_resized() {}
  // Places children before they are drawn or hit-tested (containers); runs every frame.
  virtual void on_layout() {}

 private:
  friend class SceneTree;
  void _deliver(InputEvent& event);

  Vec2 _position, _size, _min_size;
  Vec2 _pivot, _scale{1, 1};
  float _rotation = 0;
  Color _modulate = WHITE, _self_modulate = WHITE;
  int _z = 0;
  bool _z_relative = true;
  bool _clip = false;
  bool _hovered = false;
  BlendMode _blend = BlendMode::mix;
  MouseFilter _filter = MouseFilter::stop;
  FocusMode _focus_mode = FocusMode::none;
  std::string _tooltip;
  DrawRoutine _draw_routine;
  std::array<NodeRef<Control>, 4> _neighbours;
};
