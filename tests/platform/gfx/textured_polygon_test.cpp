/*
 * Checks a polygon node that stretches part of a texture over its points, first in rendered pixels
 * and then in the recorded draw commands. Points are local to the node, while texture coordinates
 * count picture pixels and pair up with the points by index. The sample picture has two flat
 * colours, so one pixel tells which part of it landed there.
 */
#include "platform/gfx/textured_polygon.h"

#include <gtest/gtest.h>

#include <numbers>

#include "offscreen_fixture.h"
#include "platform/gfx/scene_tree.h"

namespace {

// A 4 × 2 picture: red on the left half, blue on the right.
TextureHandle _halves() {
  Image img(4, 2, Color(1, 0, 0));
  for (int y = 0; y < 2; ++y)
    for (int x = 2; x < 4; ++x) img.set_pixel(x, y, Color(0, 0, 1));
  return Texture::from_image(std::move(img));
}

// Both lists go round the corners in the same order. Over this shape one picture pixel covers 10 ×
// 10 units, and the colour changes at x = 20.
const std::vector<Vec2> SQUARE{{0, 0}, {40, 0}, {40, 20}, {0, 20}};
const std::vector<Vec2> WHOLE{{0, 0}, {4, 0}, {4, 2}, {0, 2}};

class TexturedPolygonTest : public OffscreenTest {};

TEST_F(TexturedPolygonTest, DrawsItsPictureByPixelCoordinatesTurnedAboutItsPosition) {
  SceneTree tree;
  auto* plain = tree.root().make_child<TexturedPolygon>(_halves(), SQUARE, WHOLE);
  plain->set_position({100, 100});
  auto* turned = tree.root().make_child<TexturedPolygon>(_halves(), SQUARE, WHOLE);
  turned->set_position({300, 100});
  turned->set_rotation(static_cast<float>(std::numbers::pi));
  auto* faded = tree.root().make_child<TexturedPolygon>(_halves(), SQUARE, WHOLE);
  faded->set_position({400, 200});
  // Zero alpha must leave the black background untouched at (410, 210).
  faded->set_self_modulate(Color(1, 1, 1, 0));
  // Only the left half of the picture, stretched over the square.
  auto* part =
      tree.root().make_child<TexturedPolygon>(_halves(), SQUARE, std::vector<Vec2>{{0, 0}, {2, 0}, {2, 2}, {0, 2}});
  part->set_position({100, 200});
  EXPECT_EQ(plain->mouse_filter(), MouseFilter::ignore);

  Canvas canvas;
  tree.draw(canvas);
  Image img = shoot(canvas, "textured-polygon");
  EXPECT_EQ(rgb8(img.pixel(110, 110)), Rgb8(255, 0, 0));
  EXPECT_EQ(rgb8(img.pixel(130, 110)), Rgb8(0, 0, 255));
  EXPECT_EQ(rgb8(img.pixel(290, 90)), Rgb8(255, 0, 0));  // local (10, 10) turned half round
  EXPECT_EQ(rgb8(img.pixel(270, 90)), Rgb8(0, 0, 255));
  // Inside the square only if the rotation were ignored.
  EXPECT_EQ(rgb8(img.pixel(310, 110)), Rgb8(0, 0, 0));
  EXPECT_EQ(rgb8(img.pixel(410, 210)), Rgb8(0, 0, 0));
  // Local x 35 maps to 35 × 2 / 40 = 1.75 in the picture, still red; with the whole picture it
  // would be 3.5, blue.
  EXPECT_EQ(rgb8(img.pixel(135, 210)), Rgb8(255, 0, 0));
}

TEST(TexturedPolygon, DrawsNothingWithoutAPictureOrWithUnmatchedCoordinates) {
  SceneTree tree;
  // The three nodes here fail for different reasons: no texture, two coordinates for four points,
  // and only two points.
  tree.root().make_child<TexturedPolygon>(nullptr, SQUARE, WHOLE);
  tree.root().make_child<TexturedPolygon>(_halves(), SQUARE, std::vector<Vec2>{{0, 0}, {4, 0}});
  tree.root().make_child<TexturedPolygon>(_halves(), std::vector<Vec2>{{0, 0}, {4, 0}},
                                          std::vector<Vec2>{{0, 0}, {4, 0}});
  auto* good = tree.root().make_child<TexturedPolygon>(_halves(), SQUARE, WHOLE);
  good->set_position({5, 6});
  Canvas canvas;
  tree.draw(canvas);
  const auto polys = canvas.all_of<draw::PolygonCmd>();
  ASSERT_EQ(polys.size(), 1u);
  EXPECT_EQ(polys[0]->uvs, WHOLE);
  // The skipped nodes record nothing, so command 0 is the good one: (40, 20) + (5, 6) = (45, 26).
  EXPECT_EQ(canvas.commands()[0].state.transform.apply(polys[0]->points[2]), Vec2(45, 26));
}

}  // namespace
