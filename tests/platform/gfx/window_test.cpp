/*
 * Checks how a window fits the 640 × 360 canvas into its own size, and what still works with no
 * display. The first test covers the arithmetic alone. The headless tests steer the outcome
 * through environment variables, set before the window is asked. The offscreen test draws,
 * composes and reads the window back, then sends window points the other way through to_canvas.
 */
#include "platform/gfx/window.h"

#include <gtest/gtest.h>

#include "offscreen_fixture.h"
#include "platform/base/files.h"
#include "platform/gfx/font.h"

namespace {

// The scale is the smaller whole quotient of the two sides, at least 1. 1366 × 768 gives 2, so the
// left bar is (1366 − 1280) / 2 = 43. 1279 is one short of 2 × 640 and stays at 1; its spare 639
// halves to 319.
TEST(WindowScale, LargestWholeMultipleCentred) {
  const struct {
    int w, h;
    Rect2 want;
  } cases[] = {
      {640, 360, {0, 0, 640, 360}},       {1280, 720, {0, 0, 1280, 720}},   {1920, 1080, {0, 0, 1920, 1080}},
      {1366, 768, {43, 24, 1280, 720}},   {1400, 800, {60, 40, 1280, 720}}, {2560, 1080, {320, 0, 1920, 1080}},
      {1279, 2000, {319, 820, 640, 360}}, {600, 300, {-20, -30, 640, 360}},  // too small: 1×, cropped
  };
  for (const auto& c : cases) EXPECT_EQ(Window::viewport_for(c.w, c.h), c.want) << c.w << " x " << c.h;
}

TEST(WindowHeadless, DummyDriverDrawsNothingAndTheRestRuns) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  EXPECT_TRUE(Window::headless_environment());
  std::unique_ptr<Window> w = Window::open({});
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->headless());
  EXPECT_EQ(Renderer::create(*w), nullptr);
  EXPECT_EQ(Renderer::current(), nullptr);
  // Headless, a window point comes back unscaled and unshifted.
  EXPECT_EQ(w->to_canvas({12, 34}), Vec2(12, 34));
  w->set_fullscreen(true);  // harmless
  w->swap();
  // Text still measures.
  files::set_package_root(test_paths::output().parent_path());
  FontHandle font = Font::load(files::package_path(Font::GAME_FONT_PATH));
  ASSERT_NE(font, nullptr);
  EXPECT_GT(font->width("中文"), 0);
  files::set_package_root({});
  unsetenv("SDL_VIDEODRIVER");
}

TEST(WindowHeadless, NoDisplayMeansHeadless) {
  const struct {
    const char* driver;
    const char* display;
    bool headless;
  } cases[] = {{"", "", true}, {"", ":0", false}, {"dummy", ":0", true}, {"offscreen", "", false}, {"x11", "", true}};
  for (const auto& c : cases) {
    if (*c.driver)
      setenv("SDL_VIDEODRIVER", c.driver, 1);
    else
      unsetenv("SDL_VIDEODRIVER");
    if (*c.display)
      setenv("DISPLAY", c.display, 1);
    else
      unsetenv("DISPLAY");
    // Cleared for each row, so that a Wayland session on the machine running the tests cannot
    // count as a display.
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_EQ(Window::headless_environment(), c.headless) << c.driver << " / " << c.display;
  }
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("DISPLAY");
}

using WindowTest = OffscreenTest;

TEST_F(WindowTest, CanvasIsShownAtAWholeMultipleWithBars) {
  open(1400, 800);
  ASSERT_EQ(window->drawable_width(), 1400);
  Canvas c;
  c.rect({0, 0, 640, 360}, Color(0, 0, 1));
  c.rect({0, 0, 1, 1}, Color(1, 0, 0));
  c.rect({639, 359, 1, 1}, Color(0, 1, 0));
  renderer->render(c);
  renderer->compose();
  Image shown = renderer->window_pixels();
  ASSERT_TRUE(shown.save_png(test_paths::output() / "window_scaled.png"));
  ASSERT_EQ(shown.width(), 1400);
  // Scale 2 at (60, 40): every canvas pixel is a crisp 2 × 2 block; black bars around.
  EXPECT_EQ(rgb8(shown.pixel(59, 40)), Rgb8(0, 0, 0));
  EXPECT_EQ(rgb8(shown.pixel(60, 39)), Rgb8(0, 0, 0));
  EXPECT_EQ(rgb8(shown.pixel(60, 40)), Rgb8(255, 0, 0));
  EXPECT_EQ(rgb8(shown.pixel(61, 41)), Rgb8(255, 0, 0));
  EXPECT_EQ(rgb8(shown.pixel(62, 40)), Rgb8(0, 0, 255));
  // The last canvas pixel starts at 60 + 639 × 2 = 1338 across and 40 + 359 × 2 = 758 down.
  EXPECT_EQ(rgb8(shown.pixel(1338, 758)), Rgb8(0, 255, 0));
  EXPECT_EQ(rgb8(shown.pixel(1339, 759)), Rgb8(0, 255, 0));
  EXPECT_EQ(rgb8(shown.pixel(1337, 758)), Rgb8(0, 0, 255));
  EXPECT_EQ(rgb8(shown.pixel(1340, 759)), Rgb8(0, 0, 0));
  EXPECT_EQ(rgb8(shown.pixel(1339, 760)), Rgb8(0, 0, 0));
  // Input maps back through the same letterbox.
  EXPECT_EQ(window->to_canvas({60, 40}), Vec2(0, 0));
  // The fraction is kept: (1339 − 60) / 2 = 639.5.
  EXPECT_EQ(window->to_canvas({1339, 759}), Vec2(639.5f, 359.5f));
}

}  // namespace
