/*
 * Checks strip animation from cutting the sheet to the recorded draw command. A grid of regions
 * goes into a sprite, `advance` moves a playing sprite through its frames, and `draw` records
 * which region lands where. The fixture's `add` hooks every sprite it makes to one shared counter,
 * so the tests can tell how often an animation ended. Time passes only through explicit `advance`
 * calls.
 */
#include "platform/gfx/sprite_strip.h"

#include <gtest/gtest.h>

#include "platform/gfx/scene_tree.h"

namespace {

TextureHandle _sheet() { return Texture::from_image(Image(64, 48, WHITE)); }

TEST(StripFrames, GridCutsRowByRow) {
  StripFramesHandle row = StripFrames::grid(_sheet(), 8, 8, 16, 0, 10, false);
  ASSERT_EQ(row->count(), 8);
  EXPECT_EQ(row->regions[7], Rect2(56, 0, 8, 16));
  // With three columns, frame 7 sits in column 7 % 3 = 1 and row 7 / 3 = 2. The 0 passed above
  // keeps all the frames in one row.
  StripFramesHandle grid = StripFrames::grid(_sheet(), 8, 8, 16, 3, 10, false);
  EXPECT_EQ(grid->regions[7], Rect2(8, 32, 8, 16));  // column 1, row 2
  EXPECT_EQ(grid->regions[3], Rect2(0, 16, 8, 16));
  EXPECT_DOUBLE_EQ(StripFrames::grid(_sheet(), 2, 8, 8, 0, 0.2, false)->frame_seconds(),
                   1.0);  // below 1 fps counts as 1
}

class SpriteStripTest : public ::testing::Test {
 protected:
  SpriteStrip* add(bool loop) {
    auto* s = tree.root().make_child<SpriteStrip>(StripFrames::grid(_sheet(), 3, 8, 16, 0, 10, loop));
    s->finished.connect([this] { ++finished; });
    return s;
  }
  SceneTree tree;
  int finished = 0;
};

TEST_F(SpriteStripTest, PlaysAtItsRateAndFinishesOnceAfterTheLastFrame) {
  SpriteStrip* s = add(false);
  s->play();
  tree.advance(0.05);
  EXPECT_EQ(s->frame(), 0);
  tree.advance(0.1);
  EXPECT_EQ(s->frame(), 1);
  tree.advance(0.1);
  EXPECT_EQ(s->frame(), 2);
  EXPECT_EQ(finished, 0);
  tree.advance(0.06);  // the last frame has had its 0.1 s
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(s->frame(), 2);
  EXPECT_FALSE(s->playing());
  tree.advance(1.0);
  EXPECT_EQ(finished, 1);
}

TEST_F(SpriteStripTest, LoopsSpeedScaleFramesAndFreeing) {
  SpriteStrip* looped = add(true);
  looped->set_speed_scale(2.0);
  looped->play();
  tree.advance(0.16);  // 0.32 s at double speed: frames 0, 1, 2, then 0 again
  EXPECT_EQ(looped->frame(), 0);
  tree.advance(10);
  EXPECT_EQ(finished, 0);
  // Indices wrap in both directions over the three frames: -1 becomes 2, and 16 % 3 gives 1.
  looped->set_frame(-1);
  EXPECT_EQ(looped->frame(), 2);
  looped->set_frame(16);
  EXPECT_EQ(looped->frame(), 1);

  SpriteStrip* once = add(false);
  once->set_free_when_finished(true);
  NodeRef<Node> ref = once->ref();
  once->play();
  // Three frames at 10 fps last 0.3 s, so this step passes the end.
  tree.advance(0.31);
  tree.advance(0.01);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(ref.exists());
}

TEST_F(SpriteStripTest, DrawsTheFrameCentredWithItsOffsetAndFlip) {
  SpriteStrip* s = add(false);
  s->set_position({100, 50});
  s->set_scale({2, 2});
  s->set_offset({1, -2});
  s->set_flip_h(true);
  s->set_frame(1);
  Canvas canvas;
  tree.draw(canvas);
  auto cmds = canvas.all_of<draw::TextureCmd>();
  ASSERT_EQ(cmds.size(), 1u);
  EXPECT_EQ(cmds[0]->source, Rect2(8, 0, 8, 16));
  // Centring an 8 × 16 frame puts its corner at (-4, -8); the offset (1, -2) then moves it to (-3,
  // -10).
  EXPECT_EQ(cmds[0]->dest, Rect2(-3, -10, 8, 16));
  EXPECT_TRUE(cmds[0]->flip_h);
  // The node's scale doubles the frame and its offset about the node's position.
  const Transform2D& xf = canvas.commands()[0].state.transform;
  EXPECT_EQ(xf.apply(Vec2(-3, -10)), Vec2(94, 30));
  EXPECT_EQ(xf.apply(Vec2(1, -2)), Vec2(102, 46));
}

}  // namespace
