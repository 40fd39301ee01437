// Input events in canvas coordinates (640 x 360): mouse buttons, motion and wheel, keys, touch
// presses, releases and drags, and the app's pause, resume and back requests. Keys and modifiers
// are our own (`Key`, `KeyMod`), so no header above this one sees SDL. `InputMapper` turns SDL
// events into them (window pixels mapped to the canvas by the window's letterbox, SDL's keys to
// ours), flags double clicks and double taps, and drops SDL's own mouse events made from
// touches: mouse emulation from touch is the tree's, and can be switched off.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/gfx/geometry.h"

enum class InputKind : uint8_t { mouse_button, mouse_motion, wheel, key, touch, touch_drag, app };
enum class MouseButton : uint8_t { none = 0, left = 1, middle = 2, right = 3 };
enum class AppRequest : uint8_t { none, pause, resume, back, quit };

// The keys the game reads; any other key arrives as `other`.
enum class Key : uint8_t { none, other, escape, enter, keypad_enter, space, left, right, up, down, f8 };
// Modifier bits of a key event (left and right alike).
enum class KeyMod : uint8_t { none = 0, shift = 1, ctrl = 2, alt = 4 };
constexpr KeyMod operator|(KeyMod a, KeyMod b) {
  return static_cast<KeyMod>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}

union SDL_Event;

struct InputEvent {
  InputKind kind = InputKind::mouse_motion;
  Vec2 position;                           // canvas pixels (pointer and touch events)
  Vec2 relative;                           // motion and drags
  MouseButton button = MouseButton::none;  // mouse buttons
  int button_mask = 0;                     // buttons held during motion (bit b - 1 for button b)
  bool pressed = false;                    // buttons, keys, touches
  bool double_click = false;               // a double click, or a double tap
  float wheel = 0;                         // wheel steps, positive away from the user
  Key key = Key::none;
  KeyMod mods = KeyMod::none;  // modifiers held with a key
  bool echo = false;           // a key repeat
  int index = 0;               // finger of a touch
  bool cancelled = false;      // a touch the platform took away
  bool emulated = false;       // a mouse event made from a touch
  AppRequest app = AppRequest::none;
  bool handled = false;

  void accept() { handled = true; }
  bool is_pointer() const {
    return kind == InputKind::mouse_button || kind == InputKind::mouse_motion || kind == InputKind::wheel;
  }
  bool is_left_press() const { return kind == InputKind::mouse_button && button == MouseButton::left && pressed; }
  bool is_left_release() const { return kind == InputKind::mouse_button && button == MouseButton::left && !pressed; }
  bool is_key_press(Key k) const { return kind == InputKind::key && pressed && key == k; }
  bool has_mod(KeyMod m) const { return (static_cast<uint8_t>(mods) & static_cast<uint8_t>(m)) != 0; }

  static InputEvent mouse_button(Vec2 at, MouseButton b, bool pressed, bool double_click = false);
  static InputEvent mouse_motion(Vec2 at, Vec2 relative = {}, int button_mask = 0);
  static InputEvent wheel_at(Vec2 at, float steps);
  static InputEvent key_event(Key key, bool pressed, bool echo = false, KeyMod mods = KeyMod::none);
  static InputEvent touch(int index, Vec2 at, bool pressed, bool double_tap = false);
  static InputEvent touch_drag(int index, Vec2 at, Vec2 relative = {});
  static InputEvent app_request(AppRequest request);
};

// Maps SDL events to input events. `to_canvas` maps window pixels to canvas pixels; touch
// positions come normalised (0..1 of the window) and are scaled by `window_size` first.
class InputMapper {
 public:
  using ToCanvas = std::function<Vec2(Vec2 window_pixels)>;
  InputMapper() = default;
  explicit InputMapper(ToCanvas to_canvas) : _to_canvas(std::move(to_canvas)) {}
  void set_mapping(ToCanvas to_canvas) { _to_canvas = std::move(to_canvas); }
  void set_window_size(Vec2 size) { _window = size; }

  // The input event of an SDL event, or nullopt for an event that is none of ours.
  // `now_seconds` times double taps. The touches `map_all` would cancel are dropped here.
  std::optional<InputEvent> map(const SDL_Event& event, double now_seconds);
  // Every input event of an SDL event, in order. SDL has no touch-cancel: when the window loses
  // the focus or the app goes to the background, every finger still down is released as a
  // touch flagged `cancelled` (its last position) before the event itself, and its slot freed.
  std::vector<InputEvent> map_all(const SDL_Event& event, double now_seconds);
  // Releases every finger still down as a cancelled touch and frees the slots.
  std::vector<InputEvent> cancel_touches();

  // The fingers a touch device still lists, or nullopt when it is not known. A finger press
  // frees the slots of the fingers its device no longer lists (their release was lost). By
  // default SDL is asked.
  using FingerLister = std::function<std::optional<std::vector<int64_t>>(int64_t touch_device)>;
  void set_finger_lister(FingerLister lister) { _lister = std::move(lister); }

  // Two taps within this time and distance make a double tap.
  static constexpr double DOUBLE_TAP_SECONDS = 0.4;
  static constexpr float DOUBLE_TAP_DISTANCE = 12;

 private:
  Vec2 _map(Vec2 window) const { return _to_canvas ? _to_canvas(window) : window; }
  // Touch indices are the lowest free slot, held from press to release.
  int _finger_index(int64_t id, bool down);
  // Frees the slots of fingers the device no longer lists, except `pressing`.
  void _forget_unlisted(int64_t device, int64_t pressing);
  static constexpr int64_t FREE_FINGER = INT64_MIN;
  std::vector<int64_t> _fingers;
  std::vector<Vec2> _finger_at;      // the last position of each slot's finger
  std::vector<InputEvent> _pending;  // cancelled touches of the event being mapped
  FingerLister _lister;
  ToCanvas _to_canvas;
  Vec2 _window{640, 360};
  double _last_tap_time = -1e9;
  Vec2 _last_tap_at;
};
