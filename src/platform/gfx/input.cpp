/*
 * Translates SDL events one at a time while tracking fingers and taps between them. map() gives at
 * most one event, but a finger press can also leave cancelled touches in _pending; map_all()
 * collects those and puts them ahead of the event, whereas after a bare map() the next call clears
 * them. _fingers and _finger_at run in parallel, and their shared index is the touch index that
 * callers see. A slot stays with its finger until release or cancellation.
 */
#include "platform/gfx/input.h"

#include <SDL_events.h>
#include <SDL_keycode.h>
#include <SDL_mouse.h>
#include <SDL_touch.h>

#include <algorithm>
#include <utility>

InputEvent InputEvent::mouse_button(Vec2 at, MouseButton b, bool pressed, bool double_click) {
  InputEvent e;
  e.kind = InputKind::mouse_button;
  e.position = at;
  e.button = b;
  e.pressed = pressed;
  e.double_click = double_click && pressed;
  // Button b sets bit b - 1, so right (3) gives 1 << 2 = 4. A release leaves the mask at 0.
  if (pressed && b != MouseButton::none) e.button_mask = 1 << (static_cast<int>(b) - 1);
  return e;
}

InputEvent InputEvent::mouse_motion(Vec2 at, Vec2 relative, int button_mask) {
  InputEvent e;
  e.kind = InputKind::mouse_motion;
  e.position = at;
  e.relative = relative;
  e.button_mask = button_mask;
  return e;
}

InputEvent InputEvent::wheel_at(Vec2 at, float steps) {
  InputEvent e;
  e.kind = InputKind::wheel;
  e.position = at;
  e.wheel = steps;
  return e;
}

InputEvent InputEvent::key_event(Key key, bool pressed, bool echo, KeyMod mods) {
  InputEvent e;
  e.kind = InputKind::key;
  e.key = key;
  e.pressed = pressed;
  e.echo = echo;
  e.mods = mods;
  return e;
}

InputEvent InputEvent::touch(int index, Vec2 at, bool pressed, bool double_tap) {
  InputEvent e;
  e.kind = InputKind::touch;
  e.index = index;
  e.position = at;
  e.pressed = pressed;
  e.double_click = double_tap && pressed;
  return e;
}

InputEvent InputEvent::touch_drag(int index, Vec2 at, Vec2 relative) {
  InputEvent e;
  e.kind = InputKind::touch_drag;
  e.index = index;
  e.position = at;
  e.relative = relative;
  return e;
}

InputEvent InputEvent::app_request(AppRequest request) {
  InputEvent e;
  e.kind = InputKind::app;
  e.app = request;
  return e;
}

// Further buttons, such as the side ones, become `none`, which map() drops.
static MouseButton _button_of(uint8_t sdl) {
  switch (sdl) {
    case SDL_BUTTON_LEFT:
      return MouseButton::left;
    case SDL_BUTTON_MIDDLE:
      return MouseButton::middle;
    case SDL_BUTTON_RIGHT:
      return MouseButton::right;
    default:
      return MouseButton::none;
  }
}

static Key _key_of(SDL_Keycode sdl) {
  switch (sdl) {
    case SDLK_ESCAPE:
      return Key::escape;
    case SDLK_RETURN:
      return Key::enter;
    case SDLK_KP_ENTER:
      return Key::keypad_enter;
    case SDLK_SPACE:
      return Key::space;
    case SDLK_LEFT:
      return Key::left;
    case SDLK_RIGHT:
      return Key::right;
    case SDLK_UP:
      return Key::up;
    case SDLK_DOWN:
      return Key::down;
    case SDLK_F8:
      return Key::f8;
    default:
      return Key::other;
  }
}

// Each KMOD mask covers the left and the right key, so a nonzero result for either one is enough.
static KeyMod _mods_of(uint16_t sdl) {
  KeyMod mods = KeyMod::none;
  if (sdl & KMOD_SHIFT) mods = mods | KeyMod::shift;
  if (sdl & KMOD_CTRL) mods = mods | KeyMod::ctrl;
  if (sdl & KMOD_ALT) mods = mods | KeyMod::alt;
  return mods;
}

// Looks for the finger's own slot first, then the lowest free one, and only then grows the list.
// If fingers A and B hold 0 and 1 and A lifts, a new finger C takes 0 while B keeps 1. Slots are
// freed but never removed, since removal would renumber the fingers still down.
int InputMapper::_finger_index(int64_t id, bool down) {
  for (size_t i = 0; i < _fingers.size(); ++i)
    if (_fingers[i] == id) return static_cast<int>(i);
  (void)down;  // a finger first seen moving (it went down before we had focus) gets a slot too
  for (size_t i = 0; i < _fingers.size(); ++i)
    if (_fingers[i] == FREE_FINGER) {
      _fingers[i] = id;
      return static_cast<int>(i);
    }
  _fingers.push_back(id);
  // Both vectors must stay the same length, because map() writes the position at the returned
  // index straight away.
  _finger_at.resize(_fingers.size());
  return static_cast<int>(_fingers.size() - 1);
}

// The fingers SDL lists for a touch device it knows.
static std::optional<std::vector<int64_t>> _sdl_fingers(int64_t device) {
  for (int i = 0, n = SDL_GetNumTouchDevices(); i < n; ++i) {
    if (static_cast<int64_t>(SDL_GetTouchDevice(i)) != device) continue;
    std::vector<int64_t> ids;
    for (int f = 0, m = SDL_GetNumTouchFingers(device); f < m; ++f)
      if (const SDL_Finger* finger = SDL_GetTouchFinger(device, f)) ids.push_back(static_cast<int64_t>(finger->id));
    return ids;
  }
  // An unknown device differs from one with an empty list: the empty list says that no finger is
  // down, while nullopt leaves the slots untouched.
  return std::nullopt;
}

// Shaped as a release (`pressed` false), so code that ends a touch on release ends this one too.
static InputEvent _cancelled_touch(int index, Vec2 at) {
  InputEvent e = InputEvent::touch(index, at, false);
  e.cancelled = true;
  return e;
}

void InputMapper::_forget_unlisted(int64_t device, int64_t pressing) {
  const std::optional<std::vector<int64_t>> listed = _lister ? _lister(device) : _sdl_fingers(device);
  if (!listed) return;
  for (size_t i = 0; i < _fingers.size(); ++i) {
    const int64_t id = _fingers[i];
    // The finger now going down keeps any slot it already has, whether or not the device lists it
    // yet.
    if (id == FREE_FINGER || id == pressing) continue;
    if (std::find(listed->begin(), listed->end(), id) != listed->end()) continue;
    _pending.push_back(_cancelled_touch(static_cast<int>(i), _finger_at[i]));
    _fingers[i] = FREE_FINGER;
  }
}

// Each slot is freed as its event is made, so a second call in a row returns nothing.
std::vector<InputEvent> InputMapper::cancel_touches() {
  std::vector<InputEvent> out;
  for (size_t i = 0; i < _fingers.size(); ++i) {
    if (_fingers[i] == FREE_FINGER) continue;
    out.push_back(_cancelled_touch(static_cast<int>(i), _finger_at[i]));
    _fingers[i] = FREE_FINGER;
  }
  return out;
}

std::vector<InputEvent> InputMapper::map_all(const SDL_Event& ev, double now_seconds) {
  const bool away = (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ||
                    ev.type == SDL_APP_WILLENTERBACKGROUND || ev.type == SDL_APP_DIDENTERBACKGROUND;
  // map() has to run before _pending is taken, because it clears and refills that list.
  std::optional<InputEvent> mapped = map(ev, now_seconds);
  std::vector<InputEvent> out = std::exchange(_pending, {});
  // Cancelled touches go out before the mapped event, so on the way to the background the touches
  // end before the pause request arrives.
  if (away)
    for (InputEvent& e : cancel_touches()) out.push_back(e);
  if (mapped) out.push_back(*mapped);
  return out;
}

std::optional<InputEvent> InputMapper::map(const SDL_Event& ev, double now_seconds) {
  _pending.clear();
  switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (ev.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;  // our own emulation does this
      MouseButton b = _button_of(ev.button.button);
      if (b == MouseButton::none) return std::nullopt;
      bool down = ev.type == SDL_MOUSEBUTTONDOWN;
      // SDL keeps counting quick clicks, so a third one is flagged as double as well, unlike a
      // third tap.
      return InputEvent::mouse_button(_map({static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)}), b, down,
                                      down && ev.button.clicks >= 2);
    }
    case SDL_MOUSEMOTION: {
      if (ev.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      Vec2 at = _map({static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)});
      // Both ends of the movement are mapped and then subtracted, so the letterbox offset cancels
      // out. With a scale of 0.5 and an offset of -20, moving from 100 to 110 maps to 30 and 35, a
      // movement of 5; mapping the difference 10 directly would give -15.
      Vec2 before =
          _map({static_cast<float>(ev.motion.x - ev.motion.xrel), static_cast<float>(ev.motion.y - ev.motion.yrel)});
      // The bits 1, 2 and 4 match the numbering mouse_button() uses for left, middle and right.
      int mask = 0;
      if (ev.motion.state & SDL_BUTTON_LMASK) mask |= 1;
      if (ev.motion.state & SDL_BUTTON_MMASK) mask |= 2;
      if (ev.motion.state & SDL_BUTTON_RMASK) mask |= 4;
      return InputEvent::mouse_motion(at, at - before, mask);
    }
    case SDL_MOUSEWHEEL: {
      // Purely horizontal scrolling has y = 0 and gives no event.
      if (ev.wheel.which == SDL_TOUCH_MOUSEID || ev.wheel.y == 0) return std::nullopt;
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      float steps = static_cast<float>(ev.wheel.y);
      // A flipped wheel reports the opposite sign; negating it keeps positive steps pointing away
      // from the user.
      if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      return InputEvent::wheel_at(_map({static_cast<float>(x), static_cast<float>(y)}), steps);
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // The system back key becomes a request on its press. Its release is swallowed, so one press
      // and release does not ask twice.
      if (ev.key.keysym.sym == SDLK_AC_BACK) {
        if (ev.type == SDL_KEYUP) return std::nullopt;
        return InputEvent::app_request(AppRequest::back);
      }
      return InputEvent::key_event(_key_of(ev.key.keysym.sym), ev.type == SDL_KEYDOWN, ev.key.repeat != 0,
                                   _mods_of(ev.key.keysym.mod));
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      Vec2 at = _map({ev.tfinger.x * _window.x, ev.tfinger.y * _window.y});
      const int64_t id = static_cast<int64_t>(ev.tfinger.fingerId);
      // Must come before the slot lookup, so that a slot whose release was lost can be reused by
      // this very press.
      if (ev.type == SDL_FINGERDOWN) _forget_unlisted(static_cast<int64_t>(ev.tfinger.touchId), id);
      int index = _finger_index(id, ev.type == SDL_FINGERDOWN);
      // Stored for each finger event, since a later cancellation has no position of its own and
      // reports this one.
      _finger_at[static_cast<size_t>(index)] = at;
      // The slot is freed only after the index is known, so the release still carries the number
      // its press had.
      if (ev.type == SDL_FINGERUP) _fingers[static_cast<size_t>(index)] = FREE_FINGER;
      if (ev.type == SDL_FINGERMOTION) {
        Vec2 before = _map({(ev.tfinger.x - ev.tfinger.dx) * _window.x, (ev.tfinger.y - ev.tfinger.dy) * _window.y});
        return InputEvent::touch_drag(index, at, at - before);
      }
      bool down = ev.type == SDL_FINGERDOWN;
      bool twice = false;
      if (down) {
        // Time is measured from press to press. Presses on one spot at 10.0, 10.3 and 10.5 seconds
        // give single, double, single: the double resets the stored time, so the third finds no
        // partner.
        twice =
            now_seconds - _last_tap_time <= DOUBLE_TAP_SECONDS && (at - _last_tap_at).length() <= DOUBLE_TAP_DISTANCE;
        _last_tap_time = twice ? -1e9 : now_seconds;  // a third tap starts afresh
        _last_tap_at = at;
      }
      return InputEvent::touch(index, at, down, twice);
    }
    // Only one event of each background and foreground pair makes a request, so a trip away gives
    // one pause and one resume.
    case SDL_APP_WILLENTERBACKGROUND:
      return InputEvent::app_request(AppRequest::pause);
    case SDL_APP_DIDENTERFOREGROUND:
      return InputEvent::app_request(AppRequest::resume);
    case SDL_QUIT:
      return InputEvent::app_request(AppRequest::quit);
    default:
      return std::nullopt;
  }
}
