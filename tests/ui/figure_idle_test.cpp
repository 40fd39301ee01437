/*
 * Checks the idle motion of a standing figure from its record to its drawing. A JSON record is
 * read into a spec, the spec and a time give a pose, and the pose's rise and lean give a row map
 * that says which picture row each figure row shows and how far it is shifted. The first tests run
 * these steps as plain calculations without a tree. The later ones put figures into a tree and
 * look at the node they get and the commands it draws, and the last one holds the game's own
 * records to the limits of the picture.
 */
#include "ui/figure_idle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/content/content.h"
#include "platform/gfx/picture.h"
#include "vfx_fixture.h"

namespace {

// The text must be valid JSON, as the parse result is used without a check. Badly formed entries
// inside valid JSON are left to spec_from.
IdleSpec _spec(const char* json) { return FigureIdle::spec_from(*json::parse(json)); }

TEST(IdleRows, TheBreathStretchesTheChestAndTheLeanFadesToTheHip) {
  {
    // The defaults alone move nothing.
    const RowMap m = row_map(_spec("{}"), 224, 1, 0);
    for (int y = 0; y < 224; ++y) {
      ASSERT_EQ(m.source[static_cast<size_t>(y)], y);
      ASSERT_EQ(m.shift[static_cast<size_t>(y)], 0);
    }
  }
  {
    // With a rise of 1 the rows above the chest show the row below them and so move up by one,
    // while the rows from the hip down stay put. Between them, the 41 rows from 99 to 139 have to
    // show the 40 chest rows from 100 to 139, so one row appears twice and no gap opens.
    const RowMap m = row_map(_spec(R"({"chest": 100, "hip": 140})"), 224, 1, 0);
    for (int y = 0; y <= 98; ++y) ASSERT_EQ(m.source[static_cast<size_t>(y)], y + 1) << y;
    std::vector<int> chest(m.source.begin() + 99, m.source.begin() + 140);
    ASSERT_EQ(chest.size(), 41u);
    EXPECT_EQ(chest.front(), 100);
    EXPECT_EQ(chest.back(), 139);
    EXPECT_TRUE(std::is_sorted(chest.begin(), chest.end()));
    EXPECT_EQ(std::set<int>(chest.begin(), chest.end()).size(), 40u);  // each chest row, one twice
    for (int y = 140; y < 224; ++y) ASSERT_EQ(m.source[static_cast<size_t>(y)], y);
  }
  {
    // The lean is full down to the top row and fades evenly to nothing at the hip. Row 60 is
    // halfway between 10 and 110, so 2 becomes 1; at row 109 just 0.02 is left, which rounds to 0.
    const RowMap m = row_map(_spec(R"({"top": 10, "hip": 110})"), 224, 0, 2);
    for (int y = 0; y <= 10; ++y) EXPECT_EQ(m.shift[static_cast<size_t>(y)], 2) << y;
    EXPECT_EQ(m.shift[60], 1);
    EXPECT_EQ(m.shift[109], 0);
    for (int y = 110; y < 224; ++y) ASSERT_EQ(m.shift[static_cast<size_t>(y)], 0);
    EXPECT_EQ(row_map(_spec(R"({"top": 10, "hip": 110})"), 224, 0, -2).shift[0], -2);
  }
  // Source rows stay inside a picture shorter than the figure.
  const RowMap short_pic = row_map(_spec(R"({"chest": 8, "hip": 9})"), 12, 3, 0, 6);
  for (int src : short_pic.source) {
    EXPECT_GE(src, 0);
    EXPECT_LE(src, 5);
  }
}

TEST(IdlePoses, BlinksAndGlintsKeepTheirTimes) {
  // The first blink starts at 35 % of the 4 s cycle, 1.4 s, and lasts 0.12 s. The glint takes the
  // last 0.5 s of its 5 s cycle, 0.1 s for each of the five points: at 4.85 s it is 0.35 s in,
  // which is index 3. A place of -1 means no glint.
  const IdleSpec s = _spec(R"({"blink": {}, "glint": {"path": [[1, 1], [2, 2], [3, 3], [4, 4], [5, 5]]}})");
  const struct {
    double t;
    bool shut;
    int place;
  } cases[] = {
      {1.39, false, -1}, {1.4, true, -1},  {1.519, true, -1}, {1.52, false, -1}, {4.49, false, -1},
      {4.5, false, 0},   {4.61, false, 1}, {4.85, false, 3},  {4.99, false, 4},
  };
  for (const auto& c : cases) {
    const IdlePose p = FigureIdle::pose_at(s, c.t);
    EXPECT_EQ(p.shut, c.shut) << c.t;
    EXPECT_EQ(p.place, c.place) << c.t;
  }
  EXPECT_EQ(FigureIdle::pose_at(s, 9.55).place, 0);  // every cycle runs the path again
  // Every 4-s cycle holds one blink between 35 % and 75 % into it.
  for (int n = 0; n < 12; ++n) {
    int shut_frames = 0;
    // Samples 4 s in steps of 0.01 s, so a 0.12 s blink is seen about 12 times, give or take one
    // at its edges.
    for (int f = 0; f < 400; ++f) shut_frames += FigureIdle::pose_at(s, 4.0 * n + f * 0.01).shut;
    EXPECT_NEAR(shut_frames, 12, 1) << n;
  }
  const IdleSpec breathing = _spec(R"({"breath": 4.0, "rise": 2, "sway": 8.0, "lean": 3})");
  // The breath starts at rest and is fullest at half its period. The sway peaks at a quarter of
  // its 8 s to one side and at three quarters to the other.
  EXPECT_EQ(FigureIdle::pose_at(breathing, 0).rise, 0);
  EXPECT_EQ(FigureIdle::pose_at(breathing, 2.0).rise, 2);
  EXPECT_EQ(FigureIdle::pose_at(breathing, 2.0).lean, 3);
  EXPECT_EQ(FigureIdle::pose_at(breathing, 6.0).lean, -3);
  EXPECT_EQ(FigureIdle::pose_at(breathing, 0).place, -1);
}

TEST(IdleSpecs, MalformedEntriesAreSkipped) {
  const IdleSpec s = _spec(R"({"blink": {"cells": [[1, 2, 3], "x", [1, 2, 3, 4], [1, "a", 3, 4]], "skin": "e0b48c",
                                "lids": [[5, 6, 7, 8]]}, "glint": {"path": [[1], [2, 3], null, [4, 5]]}})");
  ASSERT_TRUE(s.blink && s.glint);
  // Of the four cells just the one with four numbers survives; a bad entry is dropped without
  // taking its neighbours along. The lid has no colour of its own here and takes the skin's.
  EXPECT_EQ(s.blink->cells, (std::vector<Rect2>{{1, 2, 3, 4}}));
  EXPECT_EQ(s.blink->lid, s.blink->skin);
  EXPECT_EQ(s.glint->path, (std::vector<Vec2>{{2, 3}, {4, 5}}));
  // A value that isn't an object gives no idle at all, whereas an empty object counts as present
  // and runs on the defaults.
  EXPECT_FALSE(FigureIdle::spec_from(Json("wusong")).present);
  EXPECT_TRUE(_spec("{}").present);
}

class IdleFigures : public VfxTest {};

TEST_F(IdleFigures, StandGivesAFigureAPlainPictureOrNothing) {
  // The idle records must be in place first, or "wusong" would get a plain picture too. The plain
  // flag overrides a record, a hero without a record gets the picture, and an id without a picture
  // gives null, which callers have to expect.
  vfx.ship("idle");
  Control* alive = FigureIdle::stand(tree.root(), {258, 62, 128, 224}, "wusong");
  ASSERT_TRUE(dynamic_cast<FigureIdle*>(alive));
  EXPECT_EQ(alive->rect(), Rect2(258, 62, 128, 224));
  EXPECT_EQ(alive->mouse_filter(), MouseFilter::ignore);
  EXPECT_TRUE(dynamic_cast<Picture*>(FigureIdle::stand(tree.root(), {0, 0, 128, 224}, "wusong", true)));
  EXPECT_TRUE(dynamic_cast<Picture*>(FigureIdle::stand(tree.root(), {0, 0, 128, 224}, "vfx_hero")));
  EXPECT_EQ(FigureIdle::stand(tree.root(), {0, 0, 128, 224}, "nobody_at_all"), nullptr);
}

TEST_F(IdleFigures, RowsAreDrawnInRunsAndTheBlinkPaintsItsCells) {
  const IdleSpec spec = _spec(R"({"breath": 4.0, "rise": 1, "top": 10, "chest": 60, "hip": 130, "lean": 1,
      "blink": {"every": 4.0, "cells": [[58, 38, 3, 2]], "lids": [[58, 38, 3, 1]], "skin": "e0b48c", "lid": "8a5a3c"}})");
  auto made = std::make_unique<FigureIdle>(spec, Texture::from_image(Image(128, 224, WHITE)));
  made->set_rect({100, 50, 128, 224});
  NodeRef<FigureIdle> ref = tree.root().add_child(std::move(made));
  auto textures = [&] {
    Canvas c;
    tree.draw(c);
    return c;
  };
  EXPECT_EQ(textures().all_of<draw::TextureCmd>().size(), 1u) << "at rest the figure is one copy";
  // Falls within the blink from 1.4 to 1.52 s, when the breath is also near its height, so one
  // drawing shows both.
  run(1.45);  // the breath has risen, the lean has begun, the eyes are shut
  ASSERT_EQ(ref->pose().rise, 1);
  ASSERT_TRUE(ref->pose().shut);
  Canvas c = textures();
  EXPECT_GT(c.all_of<draw::TextureCmd>().size(), 2u);
  const auto rects = c.all_of<draw::RectCmd>();
  // The skin covers the open eye first and the lid is painted over it, so their order matters.
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0]->color, Color::hex("e0b48c"));
  EXPECT_EQ(rects[1]->color, Color::hex("8a5a3c"));
  // Row 38 of the picture is drawn one row higher, shifted by the lean there.
  EXPECT_EQ(rects[0]->rect.y, 37);
  EXPECT_EQ(rects[0]->rect.x, 58 + ref->rows().shift[37]);
}

TEST(IdleData, TheShippedRecordsFitAFigurePicture) {
  const auto data = json::parse(*files::read(test_paths::source_root() / "data/idle.json"));
  ASSERT_TRUE(data && data->is_object());
  ASSERT_FALSE(data->empty());
  const Rect2 picture{0, 0, 128, 224};
  for (const auto& [id, rec] : data->items()) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(rec.is_object());
    const IdleSpec s = FigureIdle::spec_from(rec);
    EXPECT_LE(0, s.top);
    EXPECT_LE(s.top, s.chest);
    // Must be strictly less: the breath is stretched over the rows between chest and hip, so there
    // has to be at least one.
    EXPECT_LT(s.chest, s.hip);
    EXPECT_LE(s.hip, 224);
    EXPECT_GE(s.breath, 0.5);
    EXPECT_GE(s.sway, 0.5);
    if (s.blink) {
      // The parser drops bad entries silently, so comparing counts with the raw record is what
      // brings a mistyped one to light.
      EXPECT_EQ(s.blink->cells.size(), json::arr(rec, "blink.cells").size()) << "no malformed cell";
      for (const auto& list : {s.blink->cells, s.blink->lids})
        for (const Rect2& r : list) EXPECT_TRUE(picture.encloses(r)) << r.x << "," << r.y;
    }
    if (s.glint) {
      EXPECT_EQ(s.glint->path.size(), json::arr(rec, "glint.path").size());
      EXPECT_FALSE(s.glint->path.empty());
      for (const Vec2& p : s.glint->path) EXPECT_TRUE(picture.contains(p)) << p.x << "," << p.y;
      // A glint has to be over before its next cycle starts, with the cycle taken as at least 1 s.
      EXPECT_LE(s.glint->seconds, std::max(1.0, s.glint->every));
    }
  }
}

}  // namespace
