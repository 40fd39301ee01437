#include "platform/gfx/app.h"

#include <SDL.h>
#include <SDL_events.h>
#include <SDL_video.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "offscreen_fixture.h"
#include "platform/base/clock.h"
#include "platform/gfx/frame_capture.h"
#include "platform/gfx/shader_rect.h"

namespace {

class AppTest : public ::testing::Test {
 protected:
  void TearDown() override {
    unsetenv("SDL_VIDEODRIVER");
    for (const auto& [name, value] : _kept) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }
  // Sets (or with null, removes) a variable until the test ends.
  void set_env(const std::string& name, const char* value) {
    if (!_kept.count(name)) {
      const char* was = std::getenv(name.c_str());
      _kept[name] = was ? std::optional<std::string>(was) : std::nullopt;
    }
    if (value)
      setenv(name.c_str(), value, 1);
    else
      unsetenv(name.c_str());
  }
  static App::Options hidden() {
    App::Options o;
    o.window.hidden = true;
    o.window.scale = 1;
    o.idle_fps = 0;
    return o;
  }
  // A window the loop sees as on screen (the offscreen driver shows nothing either way).
  static App::Options shown() {
    App::Options o = hidden();
    o.window.hidden = false;
    return o;
  }

 private:
  std::map<std::string, std::optional<std::string>> _kept;
};

// A control that paints its rectangle.
class Swatch : public Control {
 public:
  explicit Swatch(Color c) : _c(c) {}
  int ticks = 0, draws = 0;
  double seconds = 0;
  // When each draw began, in microseconds.
  std::vector<int64_t> drawn_at;

 protected:
  void on_draw(Canvas& canvas) override {
    ++draws;
    drawn_at.push_back(Clock::usec());
    canvas.rect(Rect2({}, size()), _c);
  }
  void on_enter_tree() override { set_ticking(true); }
  void on_tick(double dt) override {
    ++ticks;
    seconds += dt;
  }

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

// The loop runs `app` until `seconds` of the tree's time have passed; answers the wall time and
// the process's CPU time it took, in seconds.
struct Ran {
  double wall = 0, cpu = 0;
};
Ran _run_for(App& app, Node& owner, double seconds) {
  app.tree().create_timer(owner, seconds)->timeout.connect([&] { app.quit(); });
  const int64_t wall_from = Clock::usec();
  const std::clock_t cpu_from = std::clock();
  EXPECT_EQ(app.run(), 0);
  return {static_cast<double>(Clock::usec() - wall_from) / 1e6,
          static_cast<double>(std::clock() - cpu_from) / CLOCKS_PER_SEC};
}

// The offscreen driver waits for no display refresh: the loop sleeps out each frame to 60 a
// second, and the tree's clock keeps to the wall's.
TEST_F(AppTest, FramesComeNoFasterThanTheRefreshRate) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  App app(shown());
  ASSERT_FALSE(app.headless()) << "no offscreen GL context";
  ASSERT_FALSE(app.window().out_of_sight());
  EXPECT_EQ(app.window().refresh_rate(), 60);
  auto* s = app.tree().root().make_child<Swatch>(WHITE);
  s->set_rect({0, 0, 8, 8});
  const Ran ran = _run_for(app, *s, 1.5);
  const double fps = s->draws / ran.wall;
  std::printf("offscreen frames per second: %.1f\n", fps);
  // A busy machine can only make frames later, never sooner.
  EXPECT_LE(fps, 62.0);
  ASSERT_GE(s->drawn_at.size(), 10u);
  std::vector<double> gaps;
  double lost = 0;  // what frames longer than the loop's longest step take from the tree's clock
  for (size_t i = 1; i < s->drawn_at.size(); ++i) {
    gaps.push_back(static_cast<double>(s->drawn_at[i] - s->drawn_at[i - 1]) / 1e6);
    lost += std::max(0.0, gaps.back() - App::Options{}.max_frame_seconds);
  }
  std::sort(gaps.begin(), gaps.end());
  // A loop that slept a whole interval too long would space every frame 33 ms or more apart; on
  // a busy machine most frames still come at the refresh interval.
  EXPECT_LT(gaps[gaps.size() / 4], 0.025);
  EXPECT_NEAR(s->seconds, ran.wall - lost, 0.25);
}

// A hidden window draws nothing; the loop wakes a few times a second and the tree's clock still
// keeps to the wall's.
TEST_F(AppTest, OutOfSightDrawsNothingAndKeepsTheClock) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  App app(shown());
  ASSERT_FALSE(app.headless()) << "no offscreen GL context";
  auto* s = app.tree().root().make_child<Swatch>(WHITE);
  SDL_HideWindow(app.window().sdl_window());
  ASSERT_TRUE(app.window().out_of_sight());
  const Ran ran = _run_for(app, *s, 1.5);
  EXPECT_EQ(s->draws, 0);
  EXPECT_NEAR(s->seconds, ran.wall, 0.35);
  // Each wake advances the clock in frames no longer than the longest one.
  EXPECT_GE(s->ticks, 15);
  EXPECT_LE(s->ticks, 40);
  EXPECT_LT(ran.cpu, 0.1 * ran.wall) << "CPU " << ran.cpu << " s in " << ran.wall << " s";
}

// Headless only when asked for: the dummy driver, or the fallback (the self-check) when there is
// no display or no window to be had; otherwise making the app fails with SDL's reason.
TEST_F(AppTest, NoWindowFailsUnlessHeadlessWasAskedFor) {
  struct Case {
    const char* name;
    const char* driver;  // null: none set
    bool fallback;
    bool fails;
  };
  const Case cases[] = {
      {"dummy driver", "dummy", false, false},
      {"no display", nullptr, false, true},
      {"no display, fallback", nullptr, true, false},
      {"a driver SDL lacks", "no_such_driver", false, true},
      {"a driver SDL lacks, fallback", "no_such_driver", true, false},
  };
  set_env("DISPLAY", nullptr);
  set_env("WAYLAND_DISPLAY", nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SDL's video, once up (an earlier test in this process), answers whatever driver is named.
    while (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    set_env("SDL_VIDEODRIVER", c.driver);
    App::Options o = hidden();
    o.window.headless_fallback = c.fallback;
    if (c.fails) {
      try {
        App app(o);
        ADD_FAILURE() << "made an app with no window";
      } catch (const WindowError& error) {
        EXPECT_NE(std::string(error.what()), "") << "SDL's reason is missing";
        EXPECT_EQ(App::current(), nullptr);
      }
    } else {
      App app(o);
      EXPECT_TRUE(app.headless());
    }
  }
}

}  // namespace
