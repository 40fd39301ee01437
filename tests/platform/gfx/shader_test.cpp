/*
 * Draws rectangles through custom shaders into an offscreen frame and checks pixels, uniform
 * passing, clipping and the handling of failures. Shaders come from inline source or a package
 * file and are cached by name, so the fixture empties the cache around every test to keep one
 * test's shaders from answering for another's. Errors show up only once a shader has been used for
 * drawing, which is why the tests render before they ask whether it failed.
 */
#include "platform/gfx/shader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "offscreen_fixture.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/gfx/shader_rect.h"
#include "platform/gfx/texture.h"

namespace {

class ShaderTest : public OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    Shader::clear_cache();
  }
  // Undoes the global settings a test may have made. The log capture has to go because it can
  // refer to a local counter of the finished test. The base fixture is taken down last, mirroring
  // the set-up order.
  void TearDown() override {
    Shader::clear_cache();
    Log::set_capture({});
    files::set_package_root({});
    OffscreenTest::TearDown();
  }
};

TEST_F(ShaderTest, StandardInputsAndUniformsByName) {
  ShaderHandle s = Shader::from_source("probe", R"(#version 330 core
uniform float level;
uniform vec4 tint;
uniform sampler2D picture;
vec4 shade() {
  // Red: across the rectangle; green: the uniform; blue: the canvas row; alpha from the picture.
  vec4 p = texture(picture, vec2(0.5, 0.5));
  return vec4(local_pos.x / rect_size.x, level, screen_pos.y / 360.0, p.a) * tint;
})");
  Canvas c;
  c.shader_rect(s, {100, 180, 10, 4},
                {{"level", 0.5f}, {"tint", Color(1, 1, 1, 1)}, {"picture", Texture::from_image(Image(1, 1, WHITE))}});
  Image img = shoot(c, "shader_inputs");
  ASSERT_FALSE(s->failed()) << s->error();
  // Values are taken at pixel centres: the first column gives 0.5 / 10 = 0.05 in red, and row 180
  // gives 180.5 / 360 in blue.
  EXPECT_PRED2(near, rgb8(img.pixel(100, 180)), rgb8(Color(0.05f, 0.5f, 180.5f / 360)));
  EXPECT_PRED2(near, rgb8(img.pixel(109, 183)), rgb8(Color(0.95f, 0.5f, 183.5f / 360)));
  EXPECT_EQ(rgb8(img.pixel(110, 180)), Rgb8(0, 0, 0));  // nothing outside the rectangle
  EXPECT_EQ(rgb8(img.pixel(100, 184)), Rgb8(0, 0, 0));
}

TEST_F(ShaderTest, ClipAndModulateApplyToShaderRectangles) {
  ShaderHandle s = Shader::from_source("white", "vec4 shade() { return vec4(1.0); }");
  Canvas c;
  CanvasState st;
  st.clip = Rect2(0, 0, 5, 5);
  // The shader returns plain white, so the green result comes from modulate alone. The clip is
  // half as wide as the rectangle, so column 5 stays black.
  st.modulate = Color(0, 1, 0, 1);
  c.set_state(st);
  c.shader_rect(s, {0, 0, 10, 10});
  Image img = shoot(c, "shader_clip");
  EXPECT_EQ(rgb8(img.pixel(4, 4)), Rgb8(0, 255, 0));
  EXPECT_EQ(rgb8(img.pixel(5, 4)), Rgb8(0, 0, 0));
}

TEST_F(ShaderTest, MaterialDrawsTheNodesPictureRegionThroughTheShader) {
  // Swaps red and blue of the region shown, so the shader's hand is visible.
  ShaderMaterial m{Shader::from_source("swap", R"(
uniform sampler2D node_texture;
uniform vec2 node_texture_size;
uniform vec4 node_region;
uniform float gain;
vec4 shade() {
  vec2 px = node_region.xy + local_pos / rect_size * node_region.zw;
  vec4 c = texture(node_texture, px / node_texture_size);
  return vec4(c.b, c.g * gain, c.r, c.a);
})"),
                   {}};
  // Only the gain is set by hand; the node uniforms are filled in by draw_texture. Cyan (0, 1, 1)
  // therefore comes out as (1, 0.5, 0).
  m.set("gain", 0.5f);
  Image sheet(4, 2);
  // Only the top row is painted, with red on the left and cyan on the right; the bottom row keeps
  // the image's initial pixels.
  for (int x = 0; x < 4; ++x) sheet.set_pixel(x, 0, x < 2 ? Color(1, 0, 0) : Color(0, 1, 1));
  TextureHandle tex = Texture::from_image(std::move(sheet));
  Canvas c;
  m.draw_texture(c, tex, {10, 10, 4, 2}, Rect2(2, 0, 2, 1));  // the cyan half, doubled
  m.draw_texture(c, tex, {20, 10, 4, 2});
  Image img = shoot(c, "shader_material");
  EXPECT_PRED2(near, rgb8(img.pixel(10, 10)), Rgb8(255, 128, 0));
  EXPECT_PRED2(near, rgb8(img.pixel(13, 11)), Rgb8(255, 128, 0));
  EXPECT_PRED2(near, rgb8(img.pixel(20, 10)), Rgb8(0, 0, 255));  // the whole picture: red swapped to blue
  EXPECT_PRED2(near, rgb8(img.pixel(23, 10)), Rgb8(255, 128, 0));
  EXPECT_EQ(rgb8(img.pixel(20, 11)), Rgb8(0, 0, 0));  // transparent row
}

TEST_F(ShaderTest, FailuresAreRememberedAndDrawNothing) {
  int errors = 0;
  // The comparison adds 1 for a message on the error channel and 0 for others. It is installed
  // before the faulty shader is made so that no report is missed.
  Log::set_capture([&](Log::Channel ch, std::string_view) { errors += ch == Log::Channel::error; });
  ShaderHandle bad = Shader::from_source("bad", "vec4 shade() { return undefined_thing; }");
  Canvas c;
  c.shader_rect(bad, {0, 0, 10, 10});
  c.rect({20, 0, 5, 5}, WHITE);  // drawing goes on after a failed shader
  Image img = shoot(c, "shader_failed");
  // Renders the same canvas again, so that a report made per frame would raise the count to 2.
  shoot(c, "shader_failed_again");
  EXPECT_TRUE(bad->failed());
  EXPECT_FALSE(bad->error().empty());
  EXPECT_EQ(errors, 1);  // reported once, not every frame
  EXPECT_EQ(rgb8(img.pixel(5, 5)), Rgb8(0, 0, 0));
  EXPECT_EQ(rgb8(img.pixel(20, 0)), Rgb8(255, 255, 255));
  // The source given here is valid, yet the name is already taken, so the failed shader comes
  // back.
  EXPECT_EQ(Shader::from_source("bad", "vec4 shade() { return vec4(1.0); }"), bad);  // cached by name

  // A missing file loads as null, and stays so once it appears.
  auto root = test_paths::output() / "shader_pkg";
  // A shader file left by an earlier run would let the first load succeed, so the folder starts
  // empty.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "shaders");
  files::set_package_root(root);
  EXPECT_EQ(Shader::load("shaders/flame.glsl"), nullptr);
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // next load.
  std::ofstream(root / "shaders/flame.glsl") << "vec4 shade() { return vec4(1.0, 0.5, 0.0, 1.0); }\n";
  EXPECT_EQ(Shader::load("shaders/flame.glsl"), nullptr);
  // Clearing the cache also forgets the remembered null, so the next load reads the file.
  Shader::clear_cache();
  ShaderHandle flame = Shader::load("shaders/flame.glsl");
  ASSERT_NE(flame, nullptr);
  Canvas f;
  f.shader_rect(flame, {0, 0, 2, 2});
  EXPECT_PRED2(near, rgb8(shoot(f, "shader_file").pixel(1, 1)), Rgb8(255, 128, 0));
}

}  // namespace
