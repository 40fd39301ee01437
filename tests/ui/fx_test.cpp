/*
 * Tests Fx, which reads strip records from JSON data, cuts sprite sheets into frames, and puts
 * strips, lights, particle bursts and torn pictures into a scene tree. The strip cases write data
 * and sheets through the fixture first and call Fx afterwards, since a table that has found a
 * record is kept and later writes go unseen. Effects that live in time are stepped with run and
 * then looked at again. Where a node may free itself in between, a NodeRef holds it, because that
 * can still be asked once the node is gone.
 */
#include "ui/fx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/base/log.h"
#include "platform/gfx/textured_polygon.h"
#include "vfx_fixture.h"

namespace {

// A record of `frames` frames of w × h, with extra JSON fields.
std::string record(int frames, int w, int h, const std::string& extra = "") {
  // The extra fields come last, so an extra "loop" repeats a key already written. The looping
  // cases rely on the later value being the one read.
  return R"({"frames": )" + std::to_string(frames) + R"(, "fps": 10, "loop": false, "w": )" + std::to_string(w) +
         R"(, "h": )" + std::to_string(h) + extra + "}";
}

// Collects error lines logged during a test, so that cases can check both that a bad record is
// reported and that an ordinary miss stays quiet. The capture holds `this`, so TearDown replaces
// it with an empty one; otherwise a later error would be written through a dead object.
class FxStrips : public VfxTest {
 protected:
  void SetUp() override {
    VfxTest::SetUp();
    Log::set_capture([this](Log::Channel c, std::string_view line) {
      if (c == Log::Channel::error) errors.emplace_back(line);
    });
  }
  void TearDown() override {
    Log::set_capture({});
    VfxTest::TearDown();
  }
  std::vector<std::string> errors;
};

TEST_F(FxStrips, ANameInBothFilesKeepsTheMainRecordWhole) {
  // Only the baked record carries an anchor and cols, so a field-by-field merge would leak them
  // into the main one. The entry that is a bare 5 must make no spec, which leaves two names.
  vfx.write_data("fx", R"({"both": )" + record(4, 8, 8) + R"(, "not_a_record": 5})");
  vfx.write_data("fx_baked", R"({"both": )" + record(9, 16, 16, R"(, "loop": true, "anchor": [1, 2], "cols": 3)") +
                                 R"(, "baked_only": )" + record(2, 4, 4) + "}");
  const auto& table = Fx::specs();
  ASSERT_EQ(table.size(), 2u);
  const StripSpec& both = table.at("both");
  EXPECT_EQ(both.frames, 4);
  EXPECT_EQ(both.w, 8);
  EXPECT_FALSE(both.loop);
  EXPECT_FALSE(both.anchor.has_value());
  EXPECT_EQ(both.cols, 4);  // no cols: one row
  EXPECT_EQ(table.at("baked_only").frames, 2);
  EXPECT_TRUE(errors.empty());  // the files are read quietly
}

TEST_F(FxStrips, AnEmptyTableIsReadAgainAndAFilledOneIsNot) {
  // Unreadable data gives an empty table, and that result must not stick: the next call finds
  // "first". From then on the table is fixed, so the rewrite that adds "second" still counts one.
  vfx.write_data("fx", "not json");
  EXPECT_TRUE(Fx::specs().empty());
  vfx.write_data("fx", R"({"first": )" + record(2, 4, 4) + "}");
  EXPECT_EQ(Fx::specs().size(), 1u);
  vfx.write_data("fx", R"({"first": )" + record(2, 4, 4) + R"(, "second": )" + record(2, 4, 4) + "}");
  EXPECT_EQ(Fx::specs().size(), 1u);
  EXPECT_TRUE(errors.empty());
}

TEST_F(FxStrips, FramesAreCutRowByRowAndBadRecordsCountAsMissing) {
  // Each bad record breaks one rule: no frames, no width, a negative height, more frames than the
  // sheet can hold, or too many rows. For "too_tall", one column of 8 frames 3 high needs 24 rows
  // of pixels where the sheet has 9. A cols of 0 is no fault and means one row, as if it were left
  // out.
  vfx.write_data("fx", R"({"row": )" + record(8, 4, 3) + R"(, "grid": )" + record(8, 4, 3, R"(, "cols": 3)") +
                           R"(, "no_cols": )" + record(8, 4, 3, R"(, "cols": 0)") + R"(, "no_frames": )" +
                           record(0, 4, 3) + R"(, "no_width": )" + record(8, 0, 3) + R"(, "no_height": )" +
                           record(8, 4, -2) + R"(, "too_many": )" + record(1000000000, 4, 3) + R"(, "too_tall": )" +
                           record(8, 4, 3, R"(, "cols": 1)") + R"(, "no_sheet": )" + record(2, 4, 4) + "}");
  vfx.write_sheet("row", 32, 3);
  // Three columns of 4 make 12 pixels across, and 8 frames need three rows of 3, so 9 down. The
  // last cell stays unused.
  vfx.write_sheet("grid", 12, 9);
  vfx.write_sheet("no_cols", 32, 3);
  for (const char* name : {"no_frames", "no_width", "no_height", "too_many", "too_tall"}) vfx.write_sheet(name, 32, 9);

  StripFramesHandle row = Fx::frames("row");
  ASSERT_TRUE(row);
  ASSERT_EQ(row->count(), 8);
  EXPECT_EQ(row->regions[7], Rect2(28, 0, 4, 3));
  StripFramesHandle grid = Fx::frames("grid");
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->regions[7], Rect2(4, 6, 4, 3));  // column 1, row 2
  ASSERT_TRUE(Fx::frames("no_cols"));
  EXPECT_EQ(Fx::frames("no_cols")->regions[7], Rect2(28, 0, 4, 3));

  // Three calls for each of five names make fifteen failures but five log lines, so the report
  // belongs to the name and not to the call.
  for (const char* name : {"no_frames", "no_width", "no_height", "too_many", "too_tall"}) {
    EXPECT_EQ(Fx::frames(name), nullptr) << name;
    EXPECT_EQ(Fx::spawn(tree.root(), name, {10, 10}), nullptr) << name;
    EXPECT_EQ(Fx::still(tree.root(), name, 0, {10, 10}), nullptr) << name;
  }
  EXPECT_EQ(errors.size(), 5u) << "each bad record is logged once";
  // A name without a record or without a sheet is skipped silently.
  EXPECT_EQ(Fx::spawn(tree.root(), "no_sheet", {0, 0}), nullptr);
  EXPECT_EQ(Fx::spawn(tree.root(), "no_record", {0, 0}), nullptr);
  EXPECT_EQ(errors.size(), 5u);
  // Failed spawns and stills must leave no half-made node behind in the parent.
  EXPECT_EQ(tree.root().child_count(), 0);
}

TEST_F(FxStrips, StillsWrapTheirIndexAndSpawnedStripsLandTheirAnchor) {
  vfx.write_data("fx", R"({"sixteen": )" + record(16, 4, 4) + R"(, "anchored": )" +
                           record(3, 8, 6, R"(, "anchor": [1, 5])") + "}");
  vfx.write_sheet("sixteen", 64, 4);
  vfx.write_sheet("anchored", 24, 6);
  // Negative indexes wrap from the end, which a plain C++ remainder would not do: -17 % 16 is -1,
  // while the frame shown must be 15. The position is rounded to whole pixels, 10.4 to 10 and 20.6
  // to 21.
  for (auto [index, shown] : {std::pair{16, 0}, {-1, 15}, {5, 5}, {-17, 15}}) {
    SpriteStrip* s = Fx::still(tree.root(), "sixteen", index, {10.4f, 20.6f});
    ASSERT_TRUE(s);
    EXPECT_EQ(s->frame(), shown) << index;
    EXPECT_EQ(s->position(), Vec2(10, 21));
  }

  // This layer is in no tree, so the strip is drawn by hand. Its global transform goes into the
  // canvas state first, because the recorded command keeps that state and the anchor check below
  // reads it back.
  Control layer;
  SpriteStrip* s = Fx::spawn(layer, "anchored", {100.3f, 50.2f}, 1.0, 2);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->scale(), Vec2(2, 2));
  Canvas canvas;
  CanvasState state;
  state.transform = s->global_transform();
  canvas.set_state(state);
  s->draw_into(canvas);
  const auto textures = canvas.all_of<draw::TextureCmd>();
  ASSERT_EQ(textures.size(), 1u);
  // The anchor pixel (1, 5) of the doubled frame lands on the rounded spawn point.
  const Vec2 anchor = canvas.commands()[0].state.transform.apply(textures[0]->dest.position() + Vec2(1, 5));
  // At scale 2 the anchor (1, 5) lies (2, 10) from the frame's corner, so the corner must be at
  // (98, 40) for the anchor to meet (100, 50). An unscaled anchor would miss by (1, 5).
  EXPECT_EQ(anchor, Vec2(100, 50));
}

TEST_F(FxStrips, OneShotStripsFreeThemselvesEvenAtPaceZero) {
  vfx.write_data("fx",
                 R"({"quick": )" + record(2, 4, 4) + R"(, "looping": )" + record(2, 4, 4, R"(, "loop": true)") + "}");
  vfx.write_sheet("quick", 8, 4);
  vfx.write_sheet("looping", 8, 4);
  // A pace of 0 would never reach the last frame, and the strip would stay in the tree for good.
  // It is raised to MIN_PACE instead.
  NodeRef<SpriteStrip> once = Fx::spawn(tree.root(), "quick", {0, 0}, 0.0);
  NodeRef<SpriteStrip> loop = Fx::spawn(tree.root(), "looping", {0, 0}, 4.0);
  ASSERT_TRUE(once.alive());
  EXPECT_DOUBLE_EQ(once->speed_scale(), Fx::MIN_PACE);
  run(3.9, 0.05);
  EXPECT_TRUE(once.alive());
  run(0.2, 0.05);  // 2 frames at 10 fps at pace 0.05: 4 s
  EXPECT_FALSE(once.exists());
  EXPECT_TRUE(loop.alive());
  // The length is that of the record at normal pace, 2 frames / 10 fps, whatever pace a strip was
  // spawned with.
  EXPECT_DOUBLE_EQ(Fx::seconds("quick"), 0.2);
  EXPECT_DOUBLE_EQ(Fx::seconds("no_record"), 0.0);
}

// Each heading spans 22.5 degrees and is centred on its direction, with y pointing down. 20
// degrees is 0.89 of a step and rounds to 1; -20 rounds to -1 and wraps to 15. The last case lies
// just short of -180 degrees, where -8 must wrap to 8. A zero vector gives 0.
TEST(FxHeading, SixteenHeadingsClockwiseFromTheRight) {
  const double a = 20 * std::numbers::pi / 180;
  const struct {
    Vec2 dir;
    int heading;
  } cases[] = {
      {{1, 0}, 0},
      {{0, 1}, 4},
      {{-1, 0}, 8},
      {{0, -1}, 12},
      {{static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))}, 1},
      {{static_cast<float>(std::cos(a)), static_cast<float>(-std::sin(a))}, 15},
      {{0, 0}, 0},
      {{-1, -0.0001f}, 8},
  };
  for (const auto& c : cases) EXPECT_EQ(Fx::heading(c.dir), c.heading) << c.dir.x << "," << c.dir.y;
}

class FxLights : public VfxTest {};

TEST_F(FxLights, TheSoftLightFallsOffFromTheCentre) {
  // The fall-off is in the alpha, while red stays at 1 so that a tint shows unchanged. Pixel 41
  // has its centre 9.5 from the middle, about 0.3 of the 32 radius. The corner lies some 44.5
  // away, outside the circle, and must be exactly clear. Repeated calls return one shared texture.
  const Image& light = Fx::_light()->image();
  ASSERT_EQ(light.width(), 64);
  // Sampled at pixel centres: the centre pixel lies 0.7 pixels off the middle.
  EXPECT_NEAR(light.pixel(32, 32).a, 0.93, 0.02);
  EXPECT_NEAR(light.pixel(32 + 9, 32).a, 0.5, 0.05);  // 0.3 of the radius
  EXPECT_EQ(light.pixel(0, 0).a, 0.0f);
  EXPECT_LT(light.pixel(63, 32).a, 0.02f);
  EXPECT_EQ(light.pixel(32, 32).r, 1.0f);
  EXPECT_EQ(Fx::_light(), Fx::_light());
}

TEST_F(FxLights, AGlowSwellsToItsRadiusAndFreesItselfEvenWhenMadeOutsideTheTree) {
  auto holder = std::make_unique<Control>();
  // The light picture has a radius of 32, so a radius of 64 means a full scale of 2, and the glow
  // starts at 0.35 of that, 0.7. It is made while the holder is outside the tree, and its life has
  // to run once the holder joins.
  NodeRef<LightSprite> g = Fx::glow(*holder, {30, 40}, Color(1, 0.5f, 0, 0.8f), 64, 1.0, 2.0);
  ASSERT_TRUE(g.get());
  EXPECT_EQ(g->blend(), Fx::additive());
  EXPECT_NEAR(g->scale().x, 0.7, 1e-6);
  EXPECT_EQ(g->position(), Vec2(30, 40));
  tree.root().add_child(std::move(holder));
  run(0.15, 0.01);  // 0.3 s of its clock at pace 2: full scale
  ASSERT_TRUE(g.alive());
  EXPECT_NEAR(g->scale().x, 2.0, 1e-3);
  EXPECT_NEAR(g->self_modulate().a, 0.8, 1e-3);
  // 0.52 s in all at pace 2 is 1.04 s of the glow's clock, just past its length of 1.
  run(0.37, 0.01);
  EXPECT_FALSE(g.exists());

  // The last argument stretches the width alone: radius 32 gives scale 1, and x ends at 3.
  LightSprite* wide = Fx::glow(tree.root(), {0, 0}, WHITE, 32, 1.0, 1.0, 3.0);
  run(0.3, 0.01);
  EXPECT_NEAR(wide->scale().x, 3.0, 1e-3);
  EXPECT_NEAR(wide->scale().y, 1.0, 1e-3);
}

TEST_F(FxLights, AnEmberLightBreathesForEver) {
  // Radius 16 gives scale 0.5, and the alpha starts at the strength of 0.5. At the low point it
  // has sunk to 0.45 of that, 0.225. Ten seconds is many breaths of 0.4 s, so an effect that ended
  // by itself would be gone.
  LightSprite* e = Fx::ember_light(tree.root(), {5, 5}, Color(1, 0.6f, 0.2f), 16, 0.5, 0.4);
  EXPECT_NEAR(e->scale().x, 0.5, 1e-6);
  EXPECT_NEAR(e->self_modulate().a, 0.5, 1e-6);
  run(0.22, 0.01);  // 0.55 × breath: the low point
  EXPECT_NEAR(e->self_modulate().a, 0.225, 0.01);
  run(10, 0.05);
  EXPECT_TRUE(e->is_inside_tree());
  EXPECT_FALSE(e->is_being_freed());
}

TEST_F(FxLights, AurasAndBurstsFollowTheirRecipes) {
  // The emitter sits at the centre of the rect, (10 - 4, 20 + 15), even when the width is
  // negative. Only the half-extent is held at 0.
  ParticleEmitter* a = Fx::aura(tree.root(), {10, 20, -8, 30}, Color(1, 0.6f, 0), 16);
  EXPECT_EQ(a->sim().settings().amount, 16);
  EXPECT_EQ(*a->sim().settings().emission_rect, Vec2(0, 15));  // a negative half-extent counts as 0
  EXPECT_EQ(a->position(), Vec2(6, 35));
  EXPECT_FALSE(a->sim().settings().one_shot);
  EXPECT_TRUE(a->sim().settings().additive);

  // Scale multiplies the recipe's amount, but at least one particle is left: 14 × 0.01 is 0.14 and
  // still gives 1.
  const struct {
    const char* recipe;
    double scale;
    int amount;
    double explosiveness;
  } cases[] = {
      {"chips", 1.0, 14, 0.9}, {"chips", 0.5, 7, 0.9}, {"chips", 0.01, 1, 0.9},
      {"swirl", 1.0, 16, 0.5}, {"snow", 2.0, 44, 0.9}, {"bolts", 0.99, 11, 0.9},
  };
  for (const auto& c : cases) {
    ParticleEmitter* b = Fx::burst(tree.root(), c.recipe, {50, 60}, WHITE, {0, 0}, c.scale);
    ASSERT_TRUE(b) << c.recipe;
    const ParticleSettings& s = b->sim().settings();
    EXPECT_EQ(s.amount, c.amount) << c.recipe << " × " << c.scale;
    EXPECT_DOUBLE_EQ(s.explosiveness, c.explosiveness) << c.recipe;
    EXPECT_EQ(s.direction, Vec2(0, -1)) << "a zero direction goes straight up";
    EXPECT_TRUE(s.one_shot);
  }
  // The direction is brought to unit length: (3, 4) has length 5, so x becomes 0.6.
  ParticleEmitter* sideways = Fx::burst(tree.root(), "streaks", {0, 0}, WHITE, {3, 4});
  EXPECT_NEAR(sideways->sim().settings().direction.x, 0.6, 1e-6);
  const ParticleSettings& shards = Fx::burst(tree.root(), "shards", {0, 0}, WHITE)->sim().settings();
  EXPECT_DOUBLE_EQ(shards.damping_min, 112);
  EXPECT_FALSE(shards.additive);
  const ParticleSettings& swirl = Fx::burst(tree.root(), "swirl", {0, 0}, WHITE)->sim().settings();
  EXPECT_NEAR(swirl.orbit_min, 0.96, 1e-9);
  EXPECT_EQ(*Fx::burst(tree.root(), "snow", {0, 0}, WHITE)->sim().settings().emission_rect, Vec2(40, 6));
  EXPECT_EQ(Fx::burst(tree.root(), "confetti", {0, 0}, WHITE), nullptr);

  NodeRef<ParticleEmitter> once = Fx::burst(tree.root(), "bolts", {0, 0}, WHITE);
  run(0.3);
  EXPECT_FALSE(once.exists());
}

TEST_F(FxLights, ATearIsTheSameForOneSquareAndPartsGreyHalves) {
  EXPECT_EQ(Fx::tear_line(88, 50, 7 * 110 + 60), Fx::tear_line(88, 50, 7 * 110 + 60));
  EXPECT_NE(Fx::tear_line(88, 50, 1), Fx::tear_line(88, 50, 2));
  // The tear runs from top to bottom, starting and ending on the middle of the 88 width. In
  // between it strays at most 4 pixels to either side, on whole pixels.
  const auto tear = Fx::tear_line(88, 50, 3);
  EXPECT_EQ(tear.front(), Vec2(44, 0));
  EXPECT_EQ(tear.back(), Vec2(44, 50));
  for (const Vec2& p : tear) {
    EXPECT_GE(p.x, 40);
    EXPECT_LE(p.x, 48);
    EXPECT_EQ(p.x, std::round(p.x));
  }

  Image pic(4, 4, Color(1, 0, 0, 1));
  TextureHandle shot = Texture::from_image(pic);
  // The returned length is the same at each pace, while the real time is divided by it. Pace 0.01
  // counts as 0.05, so that round has to run for about 17.6 s.
  for (double pace : {1.0, 2.0, 0.01}) {
    SCOPED_TRACE(pace);
    Control& layer = *tree.root().make_child<Control>();
    EXPECT_DOUBLE_EQ(Fx::rend(layer, shot, {100, 200, 4, 4}, pace), 0.88);
    ASSERT_EQ(layer.child_count(), 4);  // two coloured halves, two grey ones
    auto* grey = dynamic_cast<TexturedPolygon*>(layer.child(1));
    ASSERT_TRUE(grey);
    // Pure red turns to grey by its luminance weight, 0.2126. The tolerance leaves room for
    // rounding to 8 bits.
    EXPECT_NEAR(grey->texture()->image().pixel(0, 0).r, 0.2126, 0.005);
    EXPECT_EQ(grey->self_modulate().a, 0.0f);
    EXPECT_EQ(grey->position(), Vec2(100, 200));
    run(0.88 / std::max(0.05, pace) + 0.05, 0.02);
    EXPECT_EQ(layer.child_count(), 0);
    layer.queue_free();
  }
  // Without a picture the length is still returned, so a caller that waits for it keeps its
  // timing.
  EXPECT_DOUBLE_EQ(Fx::rend(tree.root(), nullptr, {0, 0, 4, 4}), 0.88);
}

TEST_F(FxLights, TheGreyHalvesPartOutward) {
  TextureHandle shot = Texture::from_image(Image(8, 8, WHITE));
  Fx::rend(tree.root(), shot, {10, 10, 8, 8});
  // At 0.55 s of 0.88 the coloured halves have gone and the grey ones are still moving, so the
  // children left are the grey left and right, in that order.
  run(0.25 + 0.3, 0.01);
  auto* left = dynamic_cast<TexturedPolygon*>(tree.root().child(0));
  auto* right = dynamic_cast<TexturedPolygon*>(tree.root().child(1));
  ASSERT_TRUE(left && right);
  EXPECT_EQ(tree.root().child_count(), 2) << "the coloured copies are gone";
  // Both halves are measured from x = 10, the picture's left edge: one must have passed 4, the
  // other 16. They also tilt in opposite directions.
  EXPECT_LT(left->position().x, 10 - 6);
  EXPECT_GT(right->position().x, 10 + 6);
  EXPECT_LT(left->rotation(), 0);
  EXPECT_GT(right->rotation(), 0);
}

}  // namespace
