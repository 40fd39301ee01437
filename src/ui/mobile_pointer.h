// MobilePointer: the touch layer. In touch mode one finger drives screens laid out for a mouse:
// the layer sees every pointer event before the controls (and marks it handled), picks the
// control a fingertip means among enlarged hit areas, and turns gestures into the screens' own
// operations: a tap presses a button or cancels a pending choice, a hold of 0.4 s inspects, a
// move beyond 6 pixels drags a piece or card on the battle board, a double tap casts on one's
// own unit, a drag over a scrollable paragraph scrolls it. One touch at a time. The layer keeps
// no control alive: the source, the scrolled box, the preview and the board are weak handles,
// checked again after every call into a screen (a press may replace the screen). Screens tell
// it what their controls are by tags (see TOUCH_* below); the root screen and the battle screen
// implement the interfaces it calls.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/base/json.h"
#include "platform/gfx/control.h"
#include "platform/gfx/scroll_box.h"

class Timer;

// What the touch layer asks of the battle screen.
class MobileBoard {
 public:
  // The battle screen as a control: the layer's weak handle to the board, and what "inside the
  // board" means.
  virtual Control* board_control() = 0;
  // The side of the unit of that uid on either board, or none.
  virtual std::optional<int> unit_side(int uid) const = 0;
  virtual bool is_dragging() const = 0;
  // Starts a drag of a hand card (card uid), a reserve hero (hero id) or a unit (uid); a refusal
  // is the screen's own business.
  virtual void drag_begin(std::string_view kind, const Json& id) = 0;
  virtual void drag_move(Vec2 at) = 0;
  virtual void drag_drop(Vec2 at) = 0;
  // A batch of events is being shown.
  virtual bool is_playing() const = 0;
  virtual bool order_dialog_open() const = 0;
  // Hurries the current show.
  virtual void hurry() = 0;
  // A choice panel is open.
  virtual bool is_asking() const = 0;
  // Something is selected.
  virtual bool has_pending() const = 0;
  // The adviser panel's rectangle, empty when none is shown.
  virtual Rect2 guide_panel() const = 0;
  // A double tap at the point on one of the player's units; answers whether it acted.
  virtual bool double_click(Vec2 at) = 0;
  // Drops the drag, the choice panel, the selection and the hint.
  virtual void cancel_choice() = 0;

 protected:
  ~MobileBoard() = default;
};

// What the touch layer asks of the root screen.
class MobileRoot {
 public:
  // The control every screen and overlay is built under.
  virtual Control* current_screen() = 0;
  // The battle screen when it is the current screen's first child, else null.
  virtual MobileBoard* mobile_board() = 0;
  // The long-press inspection: the hero sheet of an `inspect_hero` tag, else the tooltip in a
  // paper tip (`MobilePointer::inspection_tip`), else nothing.
  virtual void mobile_inspect(Control& target) = 0;
  // Removes the inspection tip, if any.
  virtual void mobile_clear_inspection() = 0;

 protected:
  ~MobileRoot() = default;
};

class MobilePointer : public Node {
 public:
  static constexpr double HOLD_SECONDS = 0.4;
  static constexpr double SLOP = 6.0;
  static constexpr int IDLE = -2;
  static constexpr int MOUSE = -1;
  static constexpr float MIN_TARGET = 28.0f;
  static constexpr float ACTION_HEIGHT = 26.0f;
  static constexpr float LIFT = 4.0f;
  // Hit-area heights by touch role ("covered_card" takes its `exposed` tag instead).
  static constexpr std::array<std::pair<std::string_view, float>, 3> SMALL_TARGETS = {
      {{"hall_word", 17.0f}, {"setting", 27.0f}, {"own_relic", 21.0f}}};
  static constexpr Vec2 CANVAS{640, 360};

  // The tags screens put on their controls.
  static constexpr std::string_view TOUCH_ROLE = "touch_role";          // "seven", "own_relic", "covered_card", ...
  static constexpr std::string_view EXPOSED = "exposed";                // a covered card's uncovered height
  static constexpr std::string_view DRAG_SOURCE = "drag_source";        // ["unit" | "card" | "reserve", id]
  static constexpr std::string_view ACTION = "action";                  // buttons of the action menu and choices
  static constexpr std::string_view TOUCH_MENU = "touch_menu";          // buttons of the choice panel
  static constexpr std::string_view ACTION_MENU = "action_menu";        // the action menu and the choice panel
  static constexpr std::string_view INSPECT_HERO = "inspect_hero";      // a hero id to inspect on hold
  static constexpr std::string_view MOBILE_POINTER = "mobile_pointer";  // on screens: leave pointers to us

  // The paper tip of an inspection.
  static constexpr float TIP_WIDTH = 292;
  static constexpr int TIP_WRAP = 276;

  explicit MobilePointer(MobileRoot& root);
  ~MobilePointer() override;

  // The gesture steps (the input hook calls them; the left mouse button is finger -1).
  void begin(int finger, Vec2 at, bool twice = false);
  void move(int finger, Vec2 at);
  void end(int finger, Vec2 at);
  void hold();
  // Drops the current touch and clears the preview and the inspection.
  void cancel();

  int finger() const { return _finger; }
  bool held() const { return _held; }
  bool moved() const { return _moved; }
  // The control under the fingertip at a canvas point: the best button among the enlarged hit
  // areas, else the control that stops the pointer there, else null.
  Control* target_at(Vec2 at);
  // A button's hit area on the canvas.
  static Rect2 hit_rect(const Control& button);
  // The paper tip "InspectionTip" with the target's tooltip, over (or under) it, added to `parent`.
  static Control* inspection_tip(Node& parent, const Control& target);

 protected:
  void on_enter_tree() override;
  void on_exit_tree() override;
  void on_input(InputEvent& event) override;

 private:
  MobileBoard* _board_now();
  // The scroll box a touch on the target at that point scrolls, or null.
  ScrollBox* _paragraph_at(Control& target, Vec2 at) const;
  void _clear_preview();
  void _start_hold();
  void _stop_hold();

  MobileRoot& _root;
  int _finger = IDLE;
  Vec2 _origin;
  bool _held = false, _moved = false, _doubled = false;
  NodeRef<Control> _source;
  NodeRef<ScrollBox> _paragraph;
  bool _scrolling = false;  // the touch scrolls `_paragraph` (its box may be gone)
  int _scroll_origin = 0;
  NodeRef<Control> _preview;
  bool _lifted = false;
  int _lifted_z = 0;
  MobileBoard* _board = nullptr;
  NodeRef<Control> _board_ref;
  std::shared_ptr<Timer> _hold_timer;
  bool _previous_emulation = true;
  bool _previous_back = true;
};
