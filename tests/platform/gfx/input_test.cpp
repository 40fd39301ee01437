/*
 * Feeds hand-made SDL events to the input mapper and checks the game's own events that come out.
 * Mouse and finger positions pass through the window size and a window-to-canvas function, while
 * keys and app events are translated by kind. The mapper keeps state between calls, namely which
 * fingers are down and the last tap, so the order and the times of the calls within a test matter.
 */
#include "platform/gfx/input.h"

#include <SDL_events.h>
#include <SDL_keyboard.h>
#include <SDL_touch.h>
#include <gtest/gtest.h>

namespace {

// SDL gives finger positions as fractions of the window, not as pixels. The device id stays at
// zero from the initialiser.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// `which` names the mouse; SDL_TOUCH_MOUSEID there marks an event SDL made up from a touch.
SDL_Event mouse_button(Uint32 type, int x, int y, Uint8 clicks, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  e.button.clicks = clicks;
  e.button.which = which;
  return e;
}

// The window shows the canvas at twice its size with a 40-pixel bar on the left.
InputMapper mapper() {
  // Window pixel (240, 100) becomes ((240 - 40) / 2, 100 / 2) = (100, 50) on the canvas. The
  // window size is needed for touches, whose fractions must first become window pixels.
  InputMapper m([](Vec2 p) { return Vec2{(p.x - 40) / 2, p.y / 2}; });
  m.set_window_size({1360, 720});
  return m;
}

TEST(InputMapper, MouseInCanvasPixelsWithDoubleClicks) {
  InputMapper m = mapper();
  auto down = m.map(mouse_button(SDL_MOUSEBUTTONDOWN, 240, 100, 2), 0);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->kind, InputKind::mouse_button);
  EXPECT_EQ(down->position, (Vec2{100, 50}));
  EXPECT_TRUE(down->is_left_press());
  EXPECT_TRUE(down->double_click);
  auto up = m.map(mouse_button(SDL_MOUSEBUTTONUP, 240, 100, 2), 0);
  ASSERT_TRUE(up);
  EXPECT_TRUE(up->is_left_release());
  // The release carries the same click count of 2, but only the press reports a double click, so
  // one gesture is not counted twice.
  EXPECT_FALSE(up->double_click);
  // SDL's own mouse events made from touches are dropped: the tree emulates the mouse itself.
  EXPECT_FALSE(m.map(mouse_button(SDL_MOUSEBUTTONDOWN, 240, 100, 1, SDL_TOUCH_MOUSEID), 0));
}

TEST(InputMapper, KeysEchoAndTheBackRequest) {
  InputMapper m = mapper();
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_ESCAPE;
  // A held key repeats: it still counts as a press, and only `echo` tells it from the first one.
  k.key.repeat = 1;
  auto e = m.map(k, 0);
  ASSERT_TRUE(e);
  EXPECT_TRUE(e->is_key_press(Key::escape));
  EXPECT_TRUE(e->echo);
  // The system's back key comes out as an app request and not as a key event.
  k.key.keysym.sym = SDLK_AC_BACK;
  k.key.repeat = 0;
  e = m.map(k, 0);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->kind, InputKind::app);
  EXPECT_EQ(e->app, AppRequest::back);
  SDL_Event bg{};
  bg.type = SDL_APP_WILLENTERBACKGROUND;
  EXPECT_EQ(m.map(bg, 0)->app, AppRequest::pause);
  bg.type = SDL_APP_DIDENTERFOREGROUND;
  EXPECT_EQ(m.map(bg, 0)->app, AppRequest::resume);
}

// SDL's keys become ours, any key the game does not read becomes `other`, and the modifiers
// of either hand fold into one bit each.
TEST(InputMapper, KeysAndModifiersAreOurOwn) {
  struct Case {
    SDL_Keycode sdl;
    Key key;
  };
  const Case cases[] = {{SDLK_ESCAPE, Key::escape}, {SDLK_RETURN, Key::enter}, {SDLK_KP_ENTER, Key::keypad_enter},
                        {SDLK_SPACE, Key::space},   {SDLK_LEFT, Key::left},    {SDLK_RIGHT, Key::right},
                        {SDLK_UP, Key::up},         {SDLK_DOWN, Key::down},    {SDLK_F8, Key::f8},
                        {SDLK_a, Key::other},       {SDLK_F7, Key::other}};
  InputMapper m = mapper();
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.sdl));
    SDL_Event k{};
    k.type = SDL_KEYUP;
    k.key.keysym.sym = c.sdl;
    auto e = m.map(k, 0);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind, InputKind::key);
    EXPECT_EQ(e->key, c.key);
    EXPECT_FALSE(e->pressed);
  }
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_F8;
  // Num Lock is set as well and has to vanish: the comparison below is exact, so a leftover bit
  // would fail it.
  k.key.keysym.mod = KMOD_RSHIFT | KMOD_LCTRL | KMOD_NUM;
  auto e = m.map(k, 0);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->mods, KeyMod::shift | KeyMod::ctrl);
  EXPECT_TRUE(e->has_mod(KeyMod::ctrl));
  EXPECT_FALSE(e->has_mod(KeyMod::alt));
  k.key.keysym.mod = KMOD_RALT;
  EXPECT_EQ(m.map(k, 0)->mods, KeyMod::alt);
}

TEST(InputMapper, TouchIndicesAndDoubleTaps) {
  InputMapper m = mapper();
  // Normalised window coordinates: (0.5, 0.5) of 1360 x 720 is (680, 360), canvas (320, 180).
  auto a = m.map(finger(SDL_FINGERDOWN, 9001, 0.5f, 0.5f), 1.0);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->kind, InputKind::touch);
  EXPECT_EQ(a->index, 0);
  EXPECT_EQ(a->position, (Vec2{320, 180}));
  EXPECT_FALSE(a->double_click);
  // SDL's finger ids are arbitrary numbers; the index is the lowest free slot, here 1 because
  // finger 9001 still holds 0.
  auto b = m.map(finger(SDL_FINGERDOWN, 42, 0.1f, 0.1f), 1.05);
  EXPECT_EQ(b->index, 1);  // a second finger while the first is down
  auto drag = m.map(finger(SDL_FINGERMOTION, 9001, 0.5f, 0.6f), 1.1);
  EXPECT_EQ(drag->kind, InputKind::touch_drag);
  EXPECT_EQ(drag->index, 0);
  // Both fingers have to lift before the taps below, or those would not get slot 0.
  m.map(finger(SDL_FINGERUP, 9001, 0.5f, 0.6f), 1.15);
  m.map(finger(SDL_FINGERUP, 42, 0.1f, 0.1f), 1.15);

  struct Case {
    const char* what;
    double at;
    float x;
    bool twice;
  };
  // Each tap follows the one before; taps are at (320, 216) unless moved.
  const Case taps[] = {
      {"first tap", 2.0, 0.5f, false},
      {"quick and near: double", 2.3, 0.5f, true},
      {"a third tap starts afresh", 2.5, 0.5f, false},
      {"too late", 3.0, 0.5f, false},
      {"quick but far", 3.1, 0.7f, false},
  };
  // The gaps between presses are 0.3, 0.2, 0.5 and 0.1 seconds. The tap at 2.5 is quick and near
  // but single, because the tap at 2.3 already closed a pair. The last one is quick, but x = 0.7
  // is canvas 456, 136 pixels away from 320.
  for (const Case& c : taps) {
    SCOPED_TRACE(c.what);
    auto down = m.map(finger(SDL_FINGERDOWN, 7, c.x, 0.6f), c.at);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->index, 0);  // the lowest free slot again
    EXPECT_EQ(down->double_click, c.twice);
    m.map(finger(SDL_FINGERUP, 7, c.x, 0.6f), c.at + 0.05);
  }
}

}  // namespace
