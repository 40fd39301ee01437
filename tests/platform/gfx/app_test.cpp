#include "platform/gfx/app.h"

#include <SDL_events.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "offscreen_fixture.h"
#include "platform/gfx/frame_capture.h"
#include "platform/gfx/shader_rect.h"

namespace {

class AppTest : public ::testing::Test {
 protected:
  void TearDown() override { unsetenv("SDL_VIDEODRIVER"); }
  static App::Options hidden() {
    App::Options o;
    o.window.hidden = true;
    o.window.scale = 1;
    o.idle_fps = 0;
    return o;
  }
};

// A control that paints its rectangle.
class Swatch : public Control {
 public:
  explicit Swatch(Color c) : _c(c) {}
  int ticks = 0;

 protected:
  void on_draw(Canvas& canvas) override { canvas.rect(Rect2({}, size()), _c); }
  void on_enter_tree() override { set_ticking(true); }
  void on_tick(double) override { ++ticks; }

 private:
  Color _c;
};

TEST_F(AppTest, HeadlessRunsTheTreeAndDrawsNothing) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  App app(hidden());
  EXPECT_TRUE(app.headless());
  EXPECT_EQ(App::current(), &app);
  auto* s = app.tree().root().make_child<Swatch>(WHITE);
  app.tree().create_timer(*s, 0.05)->timeout.connect([&] { app.quit(3); });
  EXPECT_EQ(app.run(), 3);
  EXPECT_GT(s->ticks, 0);
  EXPECT_TRUE(app.canvas().commands().empty());  // nothing was recorded for a display
  EXPECT_FALSE(frame_capture::image().has_value());
  EXPECT_EQ(frame_capture::texture(), nullptr);
}

TEST_F(AppTest, QuitEventEndsTheLoop) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  App app(hidden());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(app.run(), 0);
  EXPECT_TRUE(app.tree().quit_requested());
}

TEST_F(AppTest, OffscreenFrameIsDrawnAndCaptured) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  App app(hidden());
  ASSERT_FALSE(app.headless()) << "no offscreen GL context";
  auto* s = app.tree().root().make_child<Swatch>(Color(1, 0, 0));
  s->set_rect({10, 20, 30, 40});
  auto* quad = app.tree().root().make_child<ShaderRect>(
      Shader::from_source("app_test_green", "vec4 shade() { return vec4(0.0, 1.0, 0.0, 1.0); }"));
  quad->set_rect({50, 20, 4, 4});
  app.step(1.0 / 60);
  std::optional<Image> frame = frame_capture::image();
  ASSERT_TRUE(frame.has_value());
  ASSERT_TRUE(frame->save_png(test_paths::output() / "app_frame.png"));
  EXPECT_EQ(frame->width(), 640);
  EXPECT_EQ(rgb8(frame->pixel(10, 20)), Rgb8(255, 0, 0));
  EXPECT_EQ(rgb8(frame->pixel(39, 59)), Rgb8(255, 0, 0));
  EXPECT_EQ(rgb8(frame->pixel(40, 59)), Rgb8(0, 0, 0));
  EXPECT_EQ(rgb8(frame->pixel(53, 23)), Rgb8(0, 255, 0));
  std::optional<Image> part = frame_capture::image(Rect2(38, 58, 4, 4));
  ASSERT_TRUE(part.has_value());
  EXPECT_EQ(rgb8(part->pixel(1, 1)), Rgb8(255, 0, 0));
  EXPECT_EQ(rgb8(part->pixel(2, 1)), Rgb8(0, 0, 0));
  TextureHandle tex = frame_capture::texture(Rect2(10, 20, 30, 40));
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->size(), Vec2(30, 40));
  EXPECT_FALSE(frame_capture::image(Rect2(700, 0, 5, 5)).has_value());
}

}  // namespace
