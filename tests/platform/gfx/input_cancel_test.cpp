// Touches whose release never comes: the mapper cancels them when the window loses the focus or
// the app goes to the background, and frees the slots of fingers their device no longer lists.
#include <SDL_events.h>
#include <SDL_touch.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/gfx/input.h"

namespace {

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 3) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event window_event(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

SDL_Event app_event(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

InputMapper mapper() {
  InputMapper m;
  m.set_window_size({640, 360});
  return m;
}

TEST(InputMapperCancel, LeavingTheWindowCancelsEveryFingerStillDown) {
  struct Case {
    const char* what;
    SDL_Event event;
    bool then_pause;
  };
  for (const Case& c : {Case{"focus lost", window_event(SDL_WINDOWEVENT_FOCUS_LOST), false},
                        Case{"going to the background", app_event(SDL_APP_WILLENTERBACKGROUND), true},
                        Case{"in the background", app_event(SDL_APP_DIDENTERBACKGROUND), false}}) {
    SCOPED_TRACE(c.what);
    InputMapper m = mapper();
    m.map_all(finger(SDL_FINGERDOWN, 10, 0.25f, 0.5f), 1.0);
    m.map_all(finger(SDL_FINGERDOWN, 11, 0.75f, 0.5f), 1.0);
    m.map_all(finger(SDL_FINGERMOTION, 10, 0.5f, 0.5f), 1.1);
    const std::vector<InputEvent> out = m.map_all(c.event, 1.2);
    ASSERT_EQ(out.size(), c.then_pause ? 3u : 2u);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(out[i].kind, InputKind::touch);
      EXPECT_EQ(out[i].index, i);
      EXPECT_TRUE(out[i].cancelled);
      EXPECT_FALSE(out[i].pressed);
    }
    EXPECT_EQ(out[0].position, Vec2(320, 180));  // where the finger was last seen
    if (c.then_pause) {
      EXPECT_EQ(out[2].app, AppRequest::pause);
    }
    // The slots are free: the next press takes slot 0, its later release cancels nothing.
    EXPECT_EQ(m.map_all(finger(SDL_FINGERDOWN, 12, 0.5f, 0.5f), 2.0).back().index, 0);
    EXPECT_TRUE(m.map_all(window_event(SDL_WINDOWEVENT_FOCUS_GAINED), 2.1).empty());
  }
}

TEST(InputMapperCancel, APressFreesFingersTheDeviceNoLongerLists) {
  InputMapper m = mapper();
  std::vector<int64_t> listed = {10};
  m.set_finger_lister([&](int64_t device) -> std::optional<std::vector<int64_t>> {
    if (device != 3) return std::nullopt;
    return listed;
  });
  m.map_all(finger(SDL_FINGERDOWN, 10, 0.25f, 0.5f), 1.0);  // its release will be lost
  listed = {11};
  const std::vector<InputEvent> out = m.map_all(finger(SDL_FINGERDOWN, 11, 0.75f, 0.5f), 1.5);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_TRUE(out[0].cancelled);
  EXPECT_EQ(out[0].index, 0);
  EXPECT_EQ(out[1].index, 0);  // the freed slot
  EXPECT_TRUE(out[1].pressed);

  // A device the lister does not know frees nothing.
  const std::vector<InputEvent> other = m.map_all(finger(SDL_FINGERDOWN, 20, 0.5f, 0.5f, 9), 2.0);
  ASSERT_EQ(other.size(), 1u);
  EXPECT_EQ(other[0].index, 1);
}

}  // namespace
