// A hidden window drawn with no X server (SDL's offscreen driver through Mesa and EGL), and the
// renderer on it. Screenshot tests fail, never skip, when it cannot be made: CI must run them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/window.h"
#include "test_paths.h"

class OffscreenTest : public ::testing::Test {
 protected:
  void SetUp() override { open(Window::CANVAS_WIDTH, Window::CANVAS_HEIGHT); }
  void open(int width, int height) {
    renderer.reset();
    window.reset();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Window::Options o;
    o.hidden = true;
    o.width = width;
    o.height = height;
    window = Window::open(o);
    ASSERT_FALSE(window->headless()) << "no offscreen GL context (Mesa EGL missing?)";
    renderer = Renderer::create(*window);
    ASSERT_NE(renderer, nullptr);
  }
  void TearDown() override {
    renderer.reset();
    window.reset();
    unsetenv("SDL_VIDEODRIVER");
  }

  // Draws the canvas over `clear`, captures the frame and writes it for a person to look at.
  Image shoot(const Canvas& canvas, const std::string& name, const Color& clear = BLACK) {
    renderer->render(canvas, clear);
    Image img = renderer->capture();
    EXPECT_TRUE(img.save_png(test_paths::output() / (name + ".png")));
    return img;
  }

  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
};

// Channels in 8-bit steps, for exact pixel comparisons.
struct Rgb8 {
  int r = 0, g = 0, b = 0;
  // Written out for clang 14, which takes no parentheses for an aggregate.
  constexpr Rgb8() = default;
  constexpr Rgb8(int red, int green, int blue) : r(red), g(green), b(blue) {}
  bool operator==(const Rgb8&) const = default;
};
inline Rgb8 rgb8(const Color& c) {
  auto q = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
  return {q(c.r), q(c.g), q(c.b)};
}
// Within one 8-bit step per channel (blending rounds).
inline bool near(const Rgb8& a, const Rgb8& b) {
  return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
}
inline std::ostream& operator<<(std::ostream& os, const Rgb8& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}
