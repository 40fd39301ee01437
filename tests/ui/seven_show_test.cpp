/*
 * Plays SevenShow in a scene tree and checks it by the sounds and shakes its callbacks record, by
 * the drawing commands its paint methods leave in a canvas, and by frames rendered offscreen. The
 * SevenShows fixture brings a show to a given time in one frame and runs a single paint method on
 * an empty canvas. Its recording vectors are shared by the shows of a test, so a second show's
 * cues are compared only after clearing them. The SevenShowShots tests go through SevenShow::play
 * and draw the whole tree.
 */
#include "ui/seven_show.h"

#include <gtest/gtest.h>

#include <cmath>

#include "i18n/game_text.h"
#include "platform/base/log.h"
#include "platform/gfx/offscreen_fixture.h"
#include "platform/gfx/textured_polygon.h"
#include "ui/widgets.h"
#include "vfx_fixture.h"

namespace {

struct Heard {
  std::string name;
  double pitch;
  bool operator==(const Heard&) const = default;
};

class SevenShows : public VfxTest {
 protected:
  void SetUp() override {
    VfxTest::SetUp();
    vfx.ship("elements");
    vfx.ship("heroes");
  }
  // A show with recording stubs, added to the tree.
  SevenShow* show(const std::string& leader = "chaogai", bool with_shake = true) {
    // The tree takes the show over, so the returned pointer is borrowed and dangles once the show
    // is freed; a test that looks past a show's end holds a NodeRef.
    auto made = std::make_unique<SevenShow>();
    made->leader_id = leader;
    made->who = "晁盖";
    made->sound = [this](std::string_view name, double pitch) { sounds.push_back({std::string(name), pitch}); };
    if (with_shake) made->shake = [this](double strength) { shakes.push_back(strength); };
    return tree.root().add_child(std::move(made));
  }
  // A show at show time t, reached in one frame.
  SevenShow* at(double t, const std::string& leader = "chaogai") {
    // The advance moves the whole tree, so a show left over from an earlier call ages by t as
    // well; the loops below free each show before making the next.
    SevenShow* s = show(leader);
    tree.advance(t);
    return s;
  }
  template <class F>
  Canvas painted(F paint) {
    Canvas c;
    paint(c);
    return c;
  }
  std::vector<Heard> sounds;
  std::vector<double> shakes;
};

const std::vector<Heard> CUE_SOUNDS = {{"zx_rise", 1.0}, {"zx_slash", 1.0}, {"drums", 1.15}, {"zx_crack", 1.0},
                                       {"shatter", 1.0}, {"zx_fall", 1.0},  {"crit", 0.7}};
// Three rising beats, seven landings of 3, one for each star, and the blast of 12, which falls
// between 2.9 and 3.0 seconds.
const std::vector<double> CUE_SHAKES = {4, 6, 9, 3, 3, 3, 3, 3, 3, 3, 12};

TEST_F(SevenShows, ItLastsFourSecondsAtItsPace) {
  // The length is 4 / speed: 4 / 1.6 is 2.5. For 0.05 plain division would give 80, but the
  // expected 40 equals 4 / 0.1, so a very slow pace is held at 0.1.
  for (auto [speed, length] : {std::pair{1.0, 4.0}, {1.6, 2.5}, {0.05, 40.0}}) {
    SCOPED_TRACE(speed);
    EXPECT_DOUBLE_EQ(SevenShow::play(tree.root(), "chaogai", "晁盖", {320, 355}, {110, 116, 420, 50}, speed), length);
    NodeRef<SevenShow> s = dynamic_cast<SevenShow*>(tree.root().child(tree.root().child_count() - 1));
    ASSERT_TRUE(s.alive());
    EXPECT_EQ(s->rect(), Rect2(0, 0, 640, 360));
    run(length - 0.05, 0.05);
    EXPECT_TRUE(s.alive());
    run(0.1, 0.05);
    EXPECT_FALSE(s.exists());
  }
}

TEST_F(SevenShows, CuesFireOnceInOrderHoweverTheFramesFall) {
  show();
  tree.advance(3.0);
  EXPECT_EQ(sounds, CUE_SOUNDS);
  EXPECT_EQ(shakes, CUE_SHAKES);

  sounds.clear();
  shakes.clear();
  // The first show is still in the tree at 3.0 and plays on to its end beside this one. Its cues
  // are spent; a repeat from it would stand in the vectors as an extra entry.
  show();
  for (int f = 0; f < 180; ++f) tree.advance(1.0 / 60);
  EXPECT_EQ(sounds, CUE_SOUNDS);
  EXPECT_EQ(shakes, CUE_SHAKES);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), Heard{"zx_rise", 1.0}), 1);
}

TEST_F(SevenShows, TheFrameThatEndsItFiresNothing) {
  NodeRef<SevenShow> s = show();
  // At 2.9 the blast is still to come. The next frame goes to 4.1, past both the blast and the end
  // at 4.0, and a show that ends in a frame drops the cues that frame passed over.
  tree.advance(2.9);
  const auto heard = sounds;
  const auto shaken = shakes;
  EXPECT_EQ(shaken.back(), 3);  // the last landing, not yet the blast
  tree.advance(1.2);
  EXPECT_EQ(sounds, heard);
  EXPECT_EQ(shakes, shaken);
  EXPECT_FALSE(s.exists());
  // Without a shake routine the beats jolt only the show.
  NodeRef<SevenShow> quiet = show("chaogai", false);
  // Small steps matter here: one frame of 4.1 would end the show without firing a beat, and the
  // case of no shake callback would go untried.
  run(4.1, 0.05);
  EXPECT_FALSE(quiet.exists());
}

TEST_F(SevenShows, StarsSpreadOverTheStruckPieces) {
  // Seven stars are dealt to n pieces from left to right in unbroken groups: 3 and 4 for two
  // pieces, 2, 3 and 2 for three, one each for seven.
  const struct {
    int n;
    std::vector<int> index;
  } cases[] = {
      {1, {0, 0, 0, 0, 0, 0, 0}}, {2, {0, 0, 0, 1, 1, 1, 1}}, {3, {0, 0, 1, 1, 1, 2, 2}}, {7, {0, 1, 2, 3, 4, 5, 6}}};
  for (const auto& c : cases)
    for (int i = 0; i < 7; ++i) EXPECT_EQ(SevenShow::landing_index(i, c.n), c.index[static_cast<size_t>(i)]) << c.n;
  SevenShow* s = show();
  // With no impacts given, the row is cut into seven equal parts and each star lands in the middle
  // of its own: star 0 at 110 + 420 * 0.5 / 7 = 140, star 3 at 320, star 6 at 500. Each sets out
  // above the canvas and to the right of its landing: star 0 from (310, -70), star 6 from (622,
  // -106).
  for (int i = 0; i < 7; ++i) {
    EXPECT_NEAR(s->_landing(i).x, 110 + 420 * (i + 0.5) / 7, 1e-3);
    EXPECT_EQ(s->_landing(i).y, 141);
    EXPECT_EQ(s->_sky(i), s->_landing(i) + Vec2(170.0f - 8 * i, -141.0f - 70 - 6 * i));
  }
  s->impacts = {{180, 141}, {320, 141}, {460, 141}};
  EXPECT_EQ(s->_landing(1), Vec2(180, 141));
  EXPECT_EQ(s->_landing(4), Vec2(320, 141));
  EXPECT_EQ(s->_landing(5), Vec2(460, 141));
}

TEST_F(SevenShows, EveryShowCracksTheSameWay) {
  SevenShow* a = show();
  // A second leader, one without pictures, must get equal cracks, so the pattern may depend
  // neither on the leader nor on which show came first.
  SevenShow* b = show("vfx_nobody");
  tree.advance(0.5);  // b's generator has drawn nothing beyond its cracks either way
  ASSERT_EQ(a->rays().size(), 13u);
  EXPECT_EQ(a->rings(), b->rings());
  for (size_t i = 0; i < 13; ++i) {
    EXPECT_EQ(a->rays()[i].angle, b->rays()[i].angle);
    EXPECT_EQ(a->rays()[i].points, b->rays()[i].points);
    EXPECT_EQ(a->rays()[i].points.front(), SevenShow::CRACK_AT);
    // A ray ends at least 759 away from CRACK_AT. The canvas diagonal is about 734, so from any
    // point on the canvas the ray reaches beyond its edge.
    EXPECT_GE((a->rays()[i].points.back() - SevenShow::CRACK_AT).length(), 759.0f);
  }
  EXPECT_GE(a->rings()[0], 34);
  EXPECT_LE(a->rings()[2], 240);
  EXPECT_EQ(a->rings()[3], 900);
}

// The full-screen rectangles a canvas holds, by colour.
std::vector<Color> _washes(const Canvas& c) {
  std::vector<Color> out;
  for (const auto* r : c.all_of<draw::RectCmd>())
    if (r->rect == Rect2(0, 0, 640, 360)) out.push_back(r->color);
  return out;
}
std::vector<float> _radii(const Canvas& c) {
  std::vector<float> out;
  for (const auto* a : c.all_of<draw::ArcCmd>()) out.push_back(a->radius);
  return out;
}

// Each case pairs a moment with a check that takes the show as its argument, because the loop
// below makes a new show for each. The times therefore need not rise: 0.84 can follow 3.07.
TEST_F(SevenShows, TheLightsKeepTheirTimes) {
  const struct {
    double t;
    std::function<void(SevenShow&)> check;
  } cases[] = {
      {1.67,
       [&](SevenShow& s) {
         const auto w = _washes(painted([&](Canvas& into) { s._paint_light(into); }));
         ASSERT_EQ(w.size(), 1u);
         EXPECT_NEAR(w[0].a, 0.6, 1e-5);
       }},
      {2.26,
       [&](SevenShow& s) {
         const auto w = _washes(painted([&](Canvas& into) { s._paint_light(into); }));
         ASSERT_EQ(w.size(), 1u);
         EXPECT_NEAR(w[0].a, 0.6, 1e-5);
       }},
      {2.95,
       [&](SevenShow& s) {
         const Canvas c = painted([&](Canvas& into) { s._paint_light(into); });
         const auto radii = _radii(c);
         EXPECT_NE(std::find(radii.begin(), radii.end(), 20.0f), radii.end());
         EXPECT_NE(std::find(radii.begin(), radii.end(), 10.0f), radii.end());
         const auto w = _washes(c);
         ASSERT_EQ(w.size(), 1u);
         EXPECT_NEAR(w[0].a, 0.35, 1e-5);
       }},
      {3.07, [&](SevenShow& s) { EXPECT_TRUE(_washes(painted([&](Canvas& into) { s._paint_light(into); })).empty()); }},
      {0.84,
       [&](SevenShow& s) { EXPECT_TRUE(painted([&](Canvas& into) { s._paint_words(into); }).commands().empty()); }},
      {1.0,
       [&](SevenShow& s) {
         const Canvas c = painted([&](Canvas& into) { s._paint_words(into); });
         ASSERT_EQ(c.all_of<draw::TextCmd>().size(), 2u);  // no motto in Chinese
         EXPECT_EQ(c.commands()[0].state.transform, Transform2D{});
         EXPECT_EQ(c.all_of<draw::TextCmd>()[0]->color.a, 1.0f);
         EXPECT_EQ(c.all_of<draw::TextCmd>()[0]->size, 36);
       }},
      {3.0,
       [&](SevenShow& s) {
         const auto w = _washes(painted([&](Canvas& into) { s._paint_self(into); }));
         ASSERT_EQ(w.size(), 1u);
         EXPECT_NEAR(w[0].a, 0.5, 1e-5);
       }},
      {3.85,
       [&](SevenShow& s) { EXPECT_TRUE(painted([&](Canvas& into) { s._paint_self(into); }).commands().empty()); }},
      {2.22,
       [&](SevenShow& s) {
         // A star that has not set out counts as gone too, and here none has. By 2.26 star 0 is
         // falling while star 1 still waits, so the starts are staggered.
         for (int i = 0; i < 7; ++i) EXPECT_TRUE(s._star_at(i).gone) << i;
       }},
      {2.26,
       [&](SevenShow& s) {
         EXPECT_FALSE(s._star_at(0).gone);
         EXPECT_GT(s._star_at(0).falling, 0.0f);
         EXPECT_TRUE(s._star_at(1).gone);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    SevenShow* s = at(c.t);
    EXPECT_NEAR(s->clock(), c.t, 1e-9);
    c.check(*s);
    s->queue_free();
  }
}

TEST_F(SevenShows, NoStarNoBeamOutsideTheirTimes) {
  for (double t : {2.16, 2.18, 2.199}) {
    SevenShow* s = at(t);
    const Canvas front = painted([&](Canvas& into) { s->_paint_front(into); });
    // Each part that does not glow accounts for two rectangles. When the count comes to exactly
    // that, none is left over for a star before the fall begins.
    const auto squares = std::count_if(s->parts().begin(), s->parts().end(), [](const auto& p) { return !p.glow; });
    EXPECT_EQ(static_cast<long>(front.all_of<draw::RectCmd>().size()), 2 * squares) << t;
    s->queue_free();
  }
  for (double t : {1.67, 2.06}) {
    SevenShow* s = at(t);
    EXPECT_TRUE(painted([&](Canvas& into) { s->_paint_beam(into); }).commands().empty()) << t;
    s->queue_free();
  }
  SevenShow* s = at(1.86);
  const Canvas beam = painted([&](Canvas& into) { s->_paint_beam(into); });
  const auto lines = beam.all_of<draw::LineCmd>();
  ASSERT_EQ(lines.size(), 14u);  // seven segments, each a line under a white core
  EXPECT_EQ(lines.back()->to, SevenShow::PLOUGH[2]);
  // Lines come in pairs, the wide one before its white core, so index 0 belongs to the first
  // segment and index 2 to the second.
  EXPECT_EQ(lines[0]->width, 10);
  EXPECT_EQ(lines[2]->width, 5);
}

TEST_F(SevenShows, StancesFollowThePicturesTheLeaderHas) {
  SevenShow* hand = show("chaogai");
  ASSERT_TRUE(hand->charge_picture() && hand->roar_picture());
  EXPECT_NE(hand->charge_picture(), hand->roar_picture());
  EXPECT_EQ(*hand->stance_of(hand->charge_picture()), SevenShow::STANCES().at("chaogai_charge"));
  EXPECT_EQ(*hand->stance_of(hand->roar_picture()), SevenShow::STANCES().at("chaogai_roar"));

  SevenShow* lone = show("vfx_lone");
  ASSERT_TRUE(lone->charge_picture());
  EXPECT_EQ(lone->charge_picture(), lone->roar_picture());

  SevenShow* measured = show("vfx_measured");
  const SevenShow::Stance* m = measured->stance_of(measured->charge_picture());
  ASSERT_TRUE(m);
  EXPECT_EQ(m->head, 12);
  EXPECT_EQ(m->pole_top, Vec2(44, 12));
  EXPECT_EQ(m->pole_low, Vec2(44, 52));
  EXPECT_EQ(m->head_at, 104);
  EXPECT_EQ(m->face, Vec2(64, 36));

  // Two ways to have no charge picture: vfx_face still draws one 192 by 192 texture, set 40 below
  // the pose's corner, while vfx_nobody draws no figure and must yet play to its end.
  SevenShow* face = show("vfx_face");
  EXPECT_FALSE(face->charge_picture());
  SevenShow* nobody = show("vfx_nobody");
  tree.advance(1.0);
  const SevenShow::Pose pose = face->_pose();
  const Canvas c = painted([&](Canvas& into) { face->_draw_figure(into, pose, WHITE); });
  ASSERT_EQ(c.all_of<draw::TextureCmd>().size(), 1u);
  EXPECT_EQ(c.all_of<draw::TextureCmd>()[0]->dest, Rect2(pose.corner + Vec2(0, 40), {192, 192}));
  EXPECT_TRUE(painted([&](Canvas& into) { nobody->_draw_figure(into, nobody->_pose(), WHITE); }).commands().empty());
  NodeRef<SevenShow> gone = nobody;
  run(3.1, 0.05);
  EXPECT_FALSE(gone.exists());
}

TEST_F(SevenShows, WithoutAFigureTheRoarStandsOnTheDefaultFace) {
  SevenShow* s = at(1.7, "vfx_nobody");
  const SevenShow::Pose pose = s->_pose();
  EXPECT_FALSE(pose.picture);
  const Canvas c = painted([&](Canvas& into) { s->_paint_light(into); });
  for (const auto* t : c.all_of<draw::TextureCmd>()) EXPECT_EQ(t->texture, Fx::_light()) << "no afterimage";
  // Without a picture the face is taken at (64, 40) within the stance, scaled and added to the
  // pose's corner. The ring there has a radius of 20 + 300 * 0.05 = 35, and both are compared
  // exactly.
  const Vec2 face = pose.corner + Vec2(64, 40) * pose.scale;
  bool roar = false;
  for (const auto* a : c.all_of<draw::ArcCmd>()) roar = roar || (a->center == face && a->radius == 20 + 300 * 0.05f);
  EXPECT_TRUE(roar);
  // With a figure, three afterimages follow the strike.
  SevenShow* f = at(1.7, "chaogai");
  const Canvas lit = painted([&](Canvas& into) { f->_paint_light(into); });
  const auto pictures = lit.all_of<draw::TextureCmd>();
  EXPECT_EQ(
      std::count_if(pictures.begin(), pictures.end(), [&](const auto* t) { return t->texture == f->roar_picture(); }),
      3);
}

TEST_F(SevenShows, TheClothCountsItsCellsByTheStance) {
  SevenShow* s = at(1.8);  // raised: the roar stance, cloth factor 1.5
  const SevenShow::Pose roar = s->_pose();
  // 66 by 45 is 1.5 times the 44 by 30 cells the charge stance gives at 1.0 below.
  EXPECT_EQ(s->_cells(roar), Vec2(66, 45));
  const Canvas c = painted([&](Canvas& into) { s->_draw_banner(into, roar, WHITE); });
  const auto rects = c.all_of<draw::RectCmd>();
  const auto ink =
      std::count_if(rects.begin(), rects.end(), [](const auto* r) { return r->color == Color(0.03f, 0.02f, 0.05f); });
  EXPECT_EQ(ink, 66 + 1);  // one outline strip a column, and the finial's base
  SevenShow* early = at(1.0);
  const SevenShow::Pose charge = early->_pose();
  EXPECT_EQ(early->_cells(charge), Vec2(44, 30));
  EXPECT_EQ(charge.scale, 2.0f);
  EXPECT_EQ(early->_cloth_wave(0, 44, 1, 0), 0.0);
  // A count of 0 must give the same wave as 1, which keeps any division by the number of columns
  // away from zero.
  EXPECT_EQ(early->_cloth_wave(3, 0, 0, 1), early->_cloth_wave(3, 1, 0, 1)) << "at least one column";
}

TEST_F(SevenShows, TheMottoShowsOnTheBannerAndInEnglishUnderTheCaption) {
  SevenShow* s = at(1.8);
  EXPECT_FALSE(painted([&](Canvas& into) { s->_paint_inscription(into); }).commands().empty());
  EXPECT_EQ(painted([&](Canvas& into) { s->_paint_words(into); }).all_of<draw::TextCmd>().size(), 2u);
  s->queue_free();
  vfx.kit.english();
  SevenShow* e = at(1.8);
  const Canvas words = painted([&](Canvas& into) { e->_paint_words(into); });
  const auto texts = words.all_of<draw::TextCmd>();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[2]->color.r, UiKit::GOLD.r);
  // The motto is set flush right: its left edge plus its width at size 12 comes to 610, which
  // leaves 30 of the canvas's 640 free on that side.
  EXPECT_EQ(texts[2]->position.x + Font::game_font()->width(texts[2]->text, 12), 610);
  for (const auto* t : texts) EXPECT_LE(t->position.x + Font::game_font()->width(t->text, t->size), 610) << t->text;
  for (const auto* t : texts) EXPECT_GE(t->position.x, 30) << t->text;
}

bool _finite(const DrawCommand& d) {
  // A sum stands for all its terms: one NaN or infinity among them makes it non-finite, even where
  // infinities of opposite sign meet, since that gives NaN.
  bool ok = std::isfinite(d.state.transform.tx) && std::isfinite(d.state.transform.a);
  std::visit(
      [&](const auto& s) {
        using T = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<T, draw::RectCmd>)
          ok = ok && std::isfinite(s.rect.x + s.rect.y + s.rect.w + s.rect.h);
        if constexpr (std::is_same_v<T, draw::TextureCmd>)
          ok = ok && std::isfinite(s.dest.x + s.dest.y + s.dest.w + s.dest.h);
        if constexpr (std::is_same_v<T, draw::LineCmd>) ok = ok && std::isfinite(s.from.x + s.from.y + s.to.x + s.to.y);
        if constexpr (std::is_same_v<T, draw::ArcCmd>) ok = ok && std::isfinite(s.center.x + s.center.y + s.radius);
      },
      d.shape);
  return ok;
}

TEST_F(SevenShows, WithoutTheMottoPictureTheBannerGoesBare) {
  const std::filesystem::path ui = vfx.package / "assets/ui";
  // The ui folder is rebuilt without the motto picture, and the package told to forget, before the
  // first show is made; later, a show could already hold the picture.
  std::filesystem::remove(ui);
  VfxPackage::mirror(test_paths::output().parent_path() / "assets/ui", ui, {"banner_motto.png"});
  VfxPackage::forget();
  for (double t : {1.7, 1.8, 2.0}) {
    SevenShow* s = at(t);
    EXPECT_TRUE(painted([&](Canvas& into) { s->_paint_inscription(into); }).commands().empty());
    Canvas all;
    tree.draw(all);
    for (const DrawCommand& d : all.commands()) ASSERT_TRUE(_finite(d));
    EXPECT_FALSE(all.commands().empty());
    s->queue_free();
  }
}

// The show over a stand-in board, drawn frame by frame so that the shatter has its frame.
class SevenShowShots : public VfxShotTest {
 protected:
  void SetUp() override {
    VfxShotTest::SetUp();
    vfx.ship("elements");
    vfx.ship("heroes");
  }
};

TEST_F(SevenShowShots, TheStrikeAtItsThreeMoments) {
  SceneTree tree;
  Control& root = tree.root();
  root.set_size({640, 360});
  UiKit::panel(root, {0, 0, 640, 360}, UiKit::GROUND, UiKit::LINE);
  const Rect2 row{90, 116, 460, 50};
  std::vector<Vec2> centres;
  for (int i = 0; i < 3; ++i) {
    const Rect2 piece{112.0f + static_cast<float>(i) * 150, 116, 88, 50};
    UiKit::panel(root, piece, UiKit::GROUND_THEIRS, UiKit::CINNABAR);
    UiKit::panel(root, piece.moved({0, 70}), UiKit::GROUND_OURS, UiKit::JADE_INK);
    centres.push_back(piece.center());
  }
  UiKit::panel(root, {220, 330, 200, 24}, UiKit::SHADE, UiKit::LINE);
  std::vector<double> shakes;
  SevenShow::play(
      root, "chaogai", "晁盖", {320, 342}, row, 1.0, "天罡北斗·诛邪", [&](double s) { shakes.push_back(s); }, centres);
  auto* show = dynamic_cast<SevenShow*>(root.child(root.child_count() - 1));
  ASSERT_TRUE(show);
  Canvas canvas;
  double t = 0;
  for (const auto& [when, name] : {std::pair{1.80, "seven-show-1"}, {2.62, "seven-show-2"}, {3.02, "seven-show-3"}}) {
    // Frames are 1/60 long except the last before each moment, which is cut to land on it: 1.80 to
    // 2.62 takes 49 whole frames and a rest of about 0.003. The tolerance keeps rounding in t from
    // adding one more, vanishingly short frame.
    while (t < when - 1e-9) {
      const double step = std::min(1.0 / 60, when - t);
      tree.advance(step);
      t += step;
      tree.draw(canvas);
      renderer->render(canvas);
    }
    Image img = shoot(canvas, name);
    EXPECT_NEAR(show->clock(), when, 1e-6);
    if (std::string(name) == "seven-show-2") {
      EXPECT_FALSE(show->shards().empty()) << "the shatter had a frame to break";
      EXPECT_LE(show->shards().size(), 52u);
    }
  }
  EXPECT_FALSE(SevenShow::sky_shader()->failed()) << SevenShow::sky_shader()->error();
  EXPECT_EQ(shakes, (std::vector<double>{4, 6, 9, 3, 3, 3, 3, 3, 3, 3, 12}));
}

TEST_F(SevenShowShots, AFailedSkyIsAFlatNight) {
  // The order counts: the cache is emptied first, then a source that uses an undeclared sky goes
  // in under the shader's name, so the show meets this failed shader instead of a working one. The
  // log is captured beforehand to keep the expected error out of the output.
  Shader::clear_cache();
  Log::set_capture([](Log::Channel, std::string_view) {});
  Shader::from_source("seven_sky", "vec4 shade() { return sky; }");
  SceneTree tree;
  tree.root().set_size({640, 360});
  UiKit::panel(tree.root(), {0, 0, 640, 360}, UiKit::GROUND, UiKit::LINE);
  SevenShow::play(tree.root(), "chaogai", "晁盖", {320, 342}, {90, 116, 460, 50});
  Canvas canvas;
  for (int f = 0; f < 30; ++f) {
    tree.advance(1.0 / 60);
    tree.draw(canvas);
    renderer->render(canvas);
  }
  Image img = shoot(canvas, "seven-show-flat-sky");
  Log::set_capture({});
  EXPECT_TRUE(SevenShow::sky_shader()->failed());
  // The ground's top colour at 0.97, over the dimmed board.
  const Rgb8 sky = rgb8(img.pixel(620, 320)), flat = rgb8(Color(0.035f, 0.045f, 0.14f));
  // At 0.97 a little of the board still shows through and shifts the colour, so the three channel
  // differences together may reach 6.
  EXPECT_LE(std::abs(sky.r - flat.r) + std::abs(sky.g - flat.g) + std::abs(sky.b - flat.b), 6) << sky;
}

}  // namespace
