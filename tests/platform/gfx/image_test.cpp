/*
 * Exercises pictures in memory (pixel access, cropping, gradients, PNG files) and the caches that
 * load them from the package. The picture tests stand alone and compare against values worked out
 * by hand. The cache test works on process-wide state, the package root and the texture cache, so
 * it clears the cache after each change of root and puts both back at the end.
 */
#include "platform/gfx/image.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/base/files.h"
#include "platform/gfx/texture.h"
#include "test_paths.h"

namespace {

// The default tolerance is one 8-bit step, because a channel such as 0.25 falls between 63/255 and
// 64/255 and cannot come back exactly.
void expect_color_near(const Color& got, const Color& want, float tol = 1.0f / 255) {
  EXPECT_NEAR(got.r, want.r, tol);
  EXPECT_NEAR(got.g, want.g, tol);
  EXPECT_NEAR(got.b, want.b, tol);
  EXPECT_NEAR(got.a, want.a, tol);
}

TEST(Image, PixelsRoundTripAndOutsideIsHarmless) {
  Image img(3, 2);
  EXPECT_EQ(img.pixel(0, 0), TRANSPARENT);
  img.set_pixel(2, 1, Color(1, 0.5f, 0, 0.25f));
  expect_color_near(img.pixel(2, 1), Color(1, 0.5f, 0, 0.25f));
  img.set_pixel(3, 0, WHITE);
  img.set_pixel(-1, 0, WHITE);
  img.set_pixel(0, 0, Color(2, -1, 0.5f, 1));  // out-of-range channels clamp
  expect_color_near(img.pixel(0, 0), Color(1, 0, 0.5f, 1));
  EXPECT_EQ(img.pixel(3, 0), TRANSPARENT);
  EXPECT_EQ(img.pixel(0, -1), TRANSPARENT);
  EXPECT_TRUE(Image(0, 5).empty());
  // A 2 by 2 RGBA picture needs 2 * 2 * 4 = 16 bytes; with 15 the result is an empty image, not a
  // partly filled one.
  EXPECT_TRUE(Image::from_rgba(2, 2, std::vector<uint8_t>(15)).empty());
}

TEST(Image, CropIsClippedToThePicture) {
  Image img(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) img.set_pixel(x, y, Color(x / 3.0f, y / 3.0f, 0, 1));
  // Columns 2 to 6 are asked for but the picture ends at column 3, so the width shrinks from 5 to
  // 2. Rows 1 and 2 both exist, so the height stays.
  Image part = img.crop(2, 1, 5, 2);
  ASSERT_EQ(part.width(), 2);
  ASSERT_EQ(part.height(), 2);
  EXPECT_EQ(part.pixel(0, 0), img.pixel(2, 1));
  EXPECT_EQ(part.pixel(1, 1), img.pixel(3, 2));
  EXPECT_TRUE(img.crop(4, 0, 2, 2).empty());
  EXPECT_TRUE(img.crop(-3, -3, 2, 2).empty());
}

TEST(Image, GradientsSampleAtPixelCentres) {
  Image h = Image::horizontal_gradient(4, 1, {{0, BLACK}, {1, WHITE}});
  // Samples fall at 0.125, 0.375, 0.625 and 0.875, so neither end pixel is pure black or pure
  // white.
  for (int x = 0; x < 4; ++x) expect_color_near(h.pixel(x, 0), BLACK.lerp(WHITE, (x + 0.5f) / 4));

  // The soft light: white, alpha 0.95 at the centre falling to 0 at a radius of 32.
  const std::vector<GradientStop> ramp = {{0, WHITE.with_alpha(0.95f)},
                                          {0.3f, WHITE.with_alpha(0.5f)},
                                          {0.65f, WHITE.with_alpha(0.14f)},
                                          {1, WHITE.with_alpha(0)}};
  Image light = Image::radial_gradient(64, 64, ramp, {32, 32}, 32);
  // The centre (32, 32) is the corner shared by four pixels. The middle of pixel (32, 32) is half
  // a pixel off both ways, a distance of sqrt(0.5), so it falls slightly short of 0.95.
  EXPECT_NEAR(light.pixel(32, 32).a, gradient_color(ramp, std::sqrt(0.5f) / 32).a, 0.01f);
  EXPECT_GT(light.pixel(32, 32).a, 0.9f);
  // The middle of pixel 41 is 9.5 right of the centre; the half pixel down adds too little to
  // matter within the tolerance.
  EXPECT_NEAR(light.pixel(32 + 9, 32).a, gradient_color(ramp, 9.5f / 32).a, 0.01f);
  EXPECT_EQ(light.pixel(0, 0).a, 0);                    // beyond the radius
  EXPECT_LT(light.pixel(63, 32).a, 0.02f);              // just inside it
  EXPECT_EQ(light.pixel(31, 31), light.pixel(32, 32));  // symmetric about the centre
  // Mirrored through the centre, x becomes 63 - x and y becomes 63 - y: (10, 20) pairs with (53,
  // 43).
  EXPECT_EQ(light.pixel(10, 20), light.pixel(53, 43));
}

TEST(Image, PngRoundTrip) {
  Image img(5, 3, Color(0.2f, 0.4f, 0.6f, 1));
  img.set_pixel(4, 2, Color(1, 0, 0, 0.5f));
  auto path = test_paths::output() / "image_round_trip.png";
  ASSERT_TRUE(img.save_png(path));
  std::optional<Image> back = Image::load(path);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, img);
  EXPECT_FALSE(Image::load(test_paths::output() / "no_such.png").has_value());
  EXPECT_FALSE(Image().save_png(test_paths::output() / "empty.png"));
}

TEST(ImageCache, MissingPictureIsRememberedUntilCleared) {
  auto root = test_paths::output() / "image_cache_pkg";
  // A late.png left by an earlier run would make the first load succeed, so the folder starts out
  // empty.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "assets");
  files::set_package_root(root);
  Texture::clear_cache();

  EXPECT_EQ(load_packaged_image("assets/late.png"), nullptr);
  EXPECT_EQ(Texture::load("assets/late.png"), nullptr);
  // From here the file is really there, so a null can only come from the remembered miss.
  ASSERT_TRUE(Image(2, 2, WHITE).save_png(root / "assets/late.png"));
  EXPECT_EQ(load_packaged_image("assets/late.png"), nullptr);  // the miss is not retried
  EXPECT_EQ(Texture::load("assets/late.png"), nullptr);

  Texture::clear_cache();
  TextureHandle tex = Texture::load("assets/late.png");
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->width(), 2);
  EXPECT_EQ(Texture::load("assets/late.png"), tex);  // shared, not reloaded
  EXPECT_EQ(Texture::load("../outside.png"), nullptr);

  files::set_package_root({});
  Texture::clear_cache();
}

TEST(Texture, WorksWithoutAContext) {
  TextureHandle tex = Texture::from_image(Image(3, 2, WHITE));
  EXPECT_EQ(tex->size(), Vec2(3, 2));
  EXPECT_EQ(tex->gl_name(), 0u);  // no GL context in this process yet
  tex->set_image(Image(1, 1, BLACK));
  EXPECT_EQ(tex->image().pixel(0, 0), BLACK);
}

}  // namespace
