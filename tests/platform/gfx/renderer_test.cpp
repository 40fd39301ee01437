/*
 * Records drawing commands on a canvas, renders them into an offscreen frame and compares single
 * pixels with the expected colours. Samples sit on both sides of an edge, so a shape that is off
 * by one pixel fails. Pixels that nothing covers are expected to be black, except where a test
 * passes its own background colour. State set on the canvas applies to the commands recorded after
 * it, so the order of calls within a test matters. The last test looks at the renderer's counters
 * instead of the picture.
 */
#include "platform/gfx/renderer.h"

#include <gtest/gtest.h>

#include "offscreen_fixture.h"
#include "platform/gfx/texture.h"

namespace {

using RendererTest = OffscreenTest;

TEST_F(RendererTest, FilledAndOutlinedRectsCoverExactPixels) {
  Canvas c;
  // A rectangle covers its left and top edges but not its right and bottom ones: this one fills x
  // 10 to 13 and y 10 to 12.
  c.rect({10, 10, 4, 3}, Color(1, 0, 0));
  // The border takes columns 20, 21, 24 and 25 and the same offsets in the rows, which leaves a
  // hole of 2 × 2 pixels at (22, 12).
  c.rect({20, 10, 6, 6}, Color(0, 1, 0), false, 2);
  Image img = shoot(c, "rects");
  EXPECT_EQ(rgb8(img.pixel(10, 10)), Rgb8(255, 0, 0));
  EXPECT_EQ(rgb8(img.pixel(13, 12)), Rgb8(255, 0, 0));
  EXPECT_EQ(rgb8(img.pixel(14, 12)), Rgb8(0, 0, 0));
  EXPECT_EQ(rgb8(img.pixel(13, 13)), Rgb8(0, 0, 0));
  EXPECT_EQ(rgb8(img.pixel(9, 10)), Rgb8(0, 0, 0));
  // A 2-pixel border inside the rectangle, hollow in the middle.
  EXPECT_EQ(rgb8(img.pixel(20, 10)), Rgb8(0, 255, 0));
  EXPECT_EQ(rgb8(img.pixel(21, 14)), Rgb8(0, 255, 0));
  EXPECT_EQ(rgb8(img.pixel(25, 15)), Rgb8(0, 255, 0));
  EXPECT_EQ(rgb8(img.pixel(22, 12)), Rgb8(0, 0, 0));
  EXPECT_EQ(rgb8(img.pixel(23, 13)), Rgb8(0, 0, 0));
  EXPECT_EQ(rgb8(img.pixel(26, 12)), Rgb8(0, 0, 0));
}

}  // namespace

namespace {

// No two of these colours are equal and none is black or white, so a pixel taken from the wrong
// part of a source cannot pass by chance.
const Color RED(1, 0, 0), GREEN(0, 1, 0), BLUE(0, 0, 1), YELLOW(1, 1, 0), CYAN(0, 1, 1), MAGENTA(1, 0, 1),
    GREY(0.5f, 0.5f, 0.5f), ORANGE(1, 0.5f, 0);

// A 6 × 6 nine-patch source with 2-pixel margins, each of its nine parts in its own colour.
TextureHandle _patch_texture() {
  Image img(6, 6);
  // Maps a pixel index to its third: 0 and 1 give 0, 2 and 3 give 1, 4 and 5 give 2. The table
  // below is indexed by row first, then column.
  auto part = [](int v) { return v < 2 ? 0 : v < 4 ? 1 : 2; };
  const Color parts[3][3] = {{RED, YELLOW, GREEN}, {MAGENTA, ORANGE, GREY}, {BLUE, CYAN, WHITE}};
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) img.set_pixel(x, y, parts[part(y)][part(x)]);
  return Texture::from_image(std::move(img));
}

TEST_F(RendererTest, NinePatchKeepsCornersAndStretchesEdges) {
  Canvas c;
  draw::NinePatchCmd p;
  p.texture = _patch_texture();
  // With margins of 2 the corners keep their size of 2 × 2, and the centre stretches over x 12 to
  // 27 and y 22 to 29.
  p.dest = {10, 20, 20, 12};
  p.margin_left = p.margin_top = p.margin_right = p.margin_bottom = 2;
  p.modulate = WHITE;
  c.nine_patch(p);
  // The second patch reuses the command, so texture, margins and modulate carry over from the
  // first.
  p.dest = {40, 20, 10, 10};
  p.draw_center = false;
  c.nine_patch(p);
  Image img = shoot(c, "nine_patch");
  const struct {
    int x, y;
    Color want;
  } cases[] = {
      {10, 20, RED},
      {11, 21, RED},
      {12, 20, YELLOW},
      {27, 21, YELLOW},
      {28, 20, GREEN},
      {29, 21, GREEN},
      {10, 22, MAGENTA},
      {11, 29, MAGENTA},
      {20, 26, ORANGE},
      {12, 22, ORANGE},
      {27, 29, ORANGE},
      {28, 25, GREY},
      {10, 30, BLUE},
      {11, 31, BLUE},
      {20, 31, CYAN},
      {28, 30, WHITE},
      {29, 31, WHITE},
      {9, 20, BLACK},
      {30, 31, BLACK},
      {20, 32, BLACK},
      // Without its centre the middle shows what lies below.
      {40, 20, RED},
      {45, 25, BLACK},
      {49, 29, WHITE},
      {41, 25, MAGENTA},
  };
  // The coordinates are added to the message because all cases share this one line.
  for (const auto& k : cases) EXPECT_EQ(rgb8(img.pixel(k.x, k.y)), rgb8(k.want)) << k.x << ", " << k.y;
}

TEST_F(RendererTest, ClipAndTransformFollowTheRecordedState) {
  Canvas c;
  CanvasState s;
  s.clip = Rect2(10, 10, 5, 5);
  c.set_state(s);
  c.rect({0, 0, 40, 40}, RED);
  // The state object is reused, so the old clip has to go or it would cut away the green
  // rectangle, which lands far outside it.
  s.clip.reset();
  // The right-hand factor applies first: (1, 1) is scaled to (3, 2) and then moved to (103, 52).
  // In the other order it would land on (303, 102).
  s.transform = Transform2D::translation({100, 50}) * Transform2D::scaling({3, 2});
  c.set_state(s);
  c.rect({1, 1, 2, 2}, GREEN);  // lands on (103, 52) .. (109, 56)
  s.transform = Transform2D{};
  // An empty rectangle differs from a reset clip: the first lets nothing through, the second does
  // not clip at all.
  s.clip = Rect2(0, 0, 0, 0);  // an empty clip hides everything
  c.set_state(s);
  c.rect({0, 0, 640, 360}, BLUE);
  Image img = shoot(c, "clip_transform");
  EXPECT_EQ(rgb8(img.pixel(10, 10)), rgb8(RED));
  EXPECT_EQ(rgb8(img.pixel(14, 14)), rgb8(RED));
  EXPECT_EQ(rgb8(img.pixel(15, 14)), rgb8(BLACK));
  EXPECT_EQ(rgb8(img.pixel(9, 12)), rgb8(BLACK));
  EXPECT_EQ(rgb8(img.pixel(12, 15)), rgb8(BLACK));
  EXPECT_EQ(rgb8(img.pixel(103, 52)), rgb8(GREEN));
  EXPECT_EQ(rgb8(img.pixel(108, 55)), rgb8(GREEN));
  EXPECT_EQ(rgb8(img.pixel(109, 55)), rgb8(BLACK));
  EXPECT_EQ(rgb8(img.pixel(102, 52)), rgb8(BLACK));
  EXPECT_EQ(rgb8(img.pixel(105, 56)), rgb8(BLACK));
  EXPECT_EQ(rgb8(img.pixel(300, 300)), rgb8(BLACK));
}

TEST_F(RendererTest, AdditiveAddsAndMixBlends) {
  Canvas c;
  // A base strip of green 0.4 lies under all the blends, so each sample shows both what was there
  // and what was drawn.
  c.rect({0, 0, 40, 10}, Color(0, 0.4f, 0));
  CanvasState s;
  s.blend = BlendMode::additive;
  c.set_state(s);
  c.rect({0, 0, 10, 10}, Color(0.6f, 0.2f, 0));
  // Half alpha adds (0.3, 0.1, 0) to the strip's 0.4 green, giving (0.3, 0.5, 0).
  c.rect({10, 0, 10, 10}, Color(0.6f, 0.2f, 0, 0.5f));  // alpha scales what is added
  c.rect({20, 0, 10, 10}, Color(1, 1, 1));              // saturates, never wraps
  s.blend = BlendMode::mix;
  c.set_state(s);
  // Mixing keeps half of the strip: red becomes 0.5, about 128, and green 0.4 × 0.5 = 0.2, which
  // is 51.
  c.rect({30, 0, 10, 10}, Color(1, 0, 0, 0.5f));
  Image img = shoot(c, "blend");
  EXPECT_PRED2(near, rgb8(img.pixel(5, 5)), rgb8(Color(0.6f, 0.6f, 0)));
  EXPECT_PRED2(near, rgb8(img.pixel(15, 5)), rgb8(Color(0.3f, 0.5f, 0)));
  EXPECT_EQ(rgb8(img.pixel(25, 5)), rgb8(Color(1, 1, 1)));
  Rgb8 mixed = rgb8(img.pixel(35, 5));
  EXPECT_NEAR(mixed.r, 128, 1);
  EXPECT_NEAR(mixed.g, 51, 1);
  EXPECT_EQ(img.pixel(35, 5).a, 1.0f);  // the frame stays opaque
}

TEST_F(RendererTest, TexturesSampleNearestWithFlipsModulateAndRegions) {
  Image src(2, 2);
  src.set_pixel(0, 0, RED);
  src.set_pixel(1, 0, GREEN);
  src.set_pixel(0, 1, BLUE);
  src.set_pixel(1, 1, WHITE);
  TextureHandle tex = Texture::from_image(std::move(src));
  Canvas c;
  c.texture(tex, {0, 0, 8, 8});                                         // scaled 4×, no smoothing
  c.texture(tex, {10, 0, 8, 8}, std::nullopt, WHITE, true, false);      // mirrored left to right
  c.texture(tex, {20, 0, 4, 4}, Rect2(1, 1, 1, 1), Color(1, 0.5f, 1));  // one texel, tinted
  Image img = shoot(c, "textures");
  EXPECT_EQ(rgb8(img.pixel(0, 0)), rgb8(RED));
  EXPECT_EQ(rgb8(img.pixel(3, 3)), rgb8(RED));
  // At 4× each texel fills four pixels, so columns 3 and 4 show different texels with no blend
  // between them.
  EXPECT_EQ(rgb8(img.pixel(4, 3)), rgb8(GREEN));
  EXPECT_EQ(rgb8(img.pixel(3, 4)), rgb8(BLUE));
  EXPECT_EQ(rgb8(img.pixel(7, 7)), rgb8(WHITE));
  // The mirrored copy swaps columns only: its top left shows the source's top right, and its
  // bottom right the source's bottom left.
  EXPECT_EQ(rgb8(img.pixel(10, 0)), rgb8(GREEN));
  EXPECT_EQ(rgb8(img.pixel(17, 7)), rgb8(BLUE));
  EXPECT_EQ(rgb8(img.pixel(21, 2)), rgb8(Color(1, 0.5f, 1)));
}

TEST_F(RendererTest, PolygonsArcsAndLines) {
  Canvas c;
  // A concave L-shaped polygon: its notch stays empty.
  c.polygon({{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}, {RED});
  // A textured quad with pixel coordinates picking the source's right half.
  Image src(4, 1);
  src.set_pixel(2, 0, GREEN);
  src.set_pixel(3, 0, GREEN);
  c.textured_polygon({{30, 0}, {40, 0}, {40, 10}, {30, 10}}, Texture::from_image(std::move(src)),
                     {{2, 0}, {4, 0}, {4, 1}, {2, 1}});
  // With radius 8 the pixel at (60, 3) lies about 6.5 from the centre, while (53, 3) is inside the
  // bounding square but about 9 away.
  c.circle({60, 10}, 8, BLUE, 32);
  // A line one pixel wide centred on y 40.5 spans 40 to 41 and so fills row 40 alone.
  c.line({0, 40.5f}, {20, 40.5f}, WHITE, 1);
  Image img = shoot(c, "polygons");
  EXPECT_EQ(rgb8(img.pixel(2, 2)), rgb8(RED));
  EXPECT_EQ(rgb8(img.pixel(18, 8)), rgb8(RED));
  EXPECT_EQ(rgb8(img.pixel(5, 18)), rgb8(RED));
  EXPECT_EQ(rgb8(img.pixel(15, 15)), rgb8(BLACK));
  EXPECT_EQ(rgb8(img.pixel(35, 5)), rgb8(GREEN));
  EXPECT_EQ(rgb8(img.pixel(60, 10)), rgb8(BLUE));
  EXPECT_EQ(rgb8(img.pixel(60, 3)), rgb8(BLUE));
  EXPECT_EQ(rgb8(img.pixel(53, 3)), rgb8(BLACK));
  EXPECT_EQ(rgb8(img.pixel(10, 40)), rgb8(WHITE));
  EXPECT_EQ(rgb8(img.pixel(10, 39)), rgb8(BLACK));
  EXPECT_EQ(rgb8(img.pixel(10, 41)), rgb8(BLACK));
}

TEST_F(RendererTest, CaptureCropsTheLastFrame) {
  Canvas c;
  c.rect({100, 200, 3, 2}, RED);
  c.rect({103, 200, 1, 2}, GREEN);
  renderer->render(c, BLUE);
  // The result has its own origin: its pixel (x, y) is canvas pixel (100 + x, 199 + y), so the
  // green at (103, 200) is found at (3, 1).
  Image part = renderer->capture(Rect2(100, 199, 5, 4));
  ASSERT_EQ(part.width(), 5);
  ASSERT_EQ(part.height(), 4);
  EXPECT_EQ(rgb8(part.pixel(0, 0)), rgb8(BLUE));  // the row above the red
  EXPECT_EQ(rgb8(part.pixel(0, 1)), rgb8(RED));
  EXPECT_EQ(rgb8(part.pixel(2, 2)), rgb8(RED));
  EXPECT_EQ(rgb8(part.pixel(3, 1)), rgb8(GREEN));
  EXPECT_EQ(rgb8(part.pixel(4, 1)), rgb8(BLUE));
  EXPECT_EQ(rgb8(part.pixel(0, 3)), rgb8(BLUE));
  // The canvas is 640 × 360, so only 10 columns and 10 rows of this region lie on it. A region
  // wholly outside gives an empty image.
  Image edge = renderer->capture(Rect2(630, 350, 20, 20));  // clipped to the canvas
  EXPECT_EQ(edge.width(), 10);
  EXPECT_EQ(edge.height(), 10);
  EXPECT_TRUE(renderer->capture(Rect2(700, 0, 5, 5)).empty());
}

TEST_F(RendererTest, AFullScreenIsAHandfulOfDrawCalls) {
  std::vector<TextureHandle> textures;
  for (int i = 0; i < 6; ++i) textures.push_back(Texture::from_image(Image(4, 4, Color(i / 6.0f, 0, 1))));
  Canvas c;
  // 500 cells in 20 columns and 25 rows, each with its own clip, one of six textures and sometimes
  // another blend mode. The renderer has to batch across all these changes to stay within two draw
  // calls.
  for (int i = 0; i < 500; ++i) {
    CanvasState s;
    s.clip = Rect2(static_cast<float>(i % 20) * 32, static_cast<float>(i / 20) * 14, 32, 14);
    s.blend = i % 7 == 0 ? BlendMode::additive : BlendMode::mix;
    c.set_state(s);
    c.rect(*s.clip, Color(0.2f, 0.2f, 0.2f));
    c.texture(textures[static_cast<size_t>(i) % textures.size()], s.clip->grown(-2));
  }
  renderer->render(c);
  EXPECT_LE(renderer->stats().draw_calls, 2);
  // Each cell records one rectangle and one texture, so 500 cells make 1000 commands.
  EXPECT_EQ(renderer->stats().commands, 1000);
}

}  // namespace
