/*
 * Checks the timed shader quads and particle emitters of Vfx, mostly without drawing, by stepping
 * a scene tree and reading back beats, shader parameters, child order and emitter settings. Tracks
 * are sampled by calling their functions for a run of beats, so a whole curve is compared without
 * waiting for it to play. Effects that start later are checked by advancing the clock and counting
 * the emitters in a layer. The last test needs a real renderer, because it compiles the shaders
 * and looks at pixels.
 */
#include "vfx/vfx.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/gfx/offscreen_fixture.h"
#include "vfx_fixture.h"

namespace {

// A missing parameter or one of another type gives NaN, which equals nothing and is not below
// anything, so the comparing check fails instead of passing on a default.
float _float(const draw::ShaderParam* p) { return p && std::holds_alternative<float>(*p) ? std::get<float>(*p) : NAN; }

// A track's values at beats 0 to n − 1.
std::vector<float> _values(const Vfx::Quad& q, std::string_view key, int n) {
  for (const auto& [name, track] : q.keys)
    if (name == key) {
      std::vector<float> out;
      // Only function tracks can be sampled here: std::get throws on a track given as an array.
      const auto& fn = std::get<std::function<draw::ShaderParam(int)>>(track);
      for (int beat = 0; beat < n; ++beat) out.push_back(std::get<float>(fn(beat)));
      return out;
    }
  // An unknown key gives no values, so the size check in _expect_values fails.
  return {};
}

void _expect_values(const std::vector<float>& got, const std::vector<float>& want) {
  // This stops only the helper, not the test that called it, and it keeps the loop from reading
  // past the end of `got`.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-4) << "beat " << i;
}

class VfxQuads : public VfxTest {};

TEST_F(VfxQuads, AQuadShowsEveryBeatOnceAndLivesItsBeatsAtItsPace) {
  // A quad's own life is 16 beats × 0.05 s = 0.8 s, and pace divides it: 0.8 / 2 = 0.4 s. A pace
  // of 0.01 is raised to 0.05, so it lasts 0.8 / 0.05 = 16 s.
  for (auto [pace, counted, lasts] : {std::tuple{2.0, 2.0, 0.4}, {0.01, 0.05, 16.0}}) {
    SCOPED_TRACE(pace);
    NodeRef<Vfx::Quad> q = Vfx::quad(tree.root(), "flame", {10.4f, 20.6f, 30.2f, 40.5f}, 16, {}, {}, pace);
    EXPECT_DOUBLE_EQ(q->pace, counted);
    EXPECT_DOUBLE_EQ(q->life, 0.8);
    // Position and size are each rounded to whole pixels: 10.4 to 10, 20.6 to 21, 30.2 to 30, 40.5
    // to 41.
    EXPECT_EQ(q->rect(), Rect2(10, 21, 30, 41));
    EXPECT_EQ(q->mouse_filter(), MouseFilter::ignore);
    EXPECT_EQ(q->beat(), 0);
    std::vector<int> beats{q->beat()};
    double t = 0;
    // The bound on t ends the loop if the quad never goes away.
    while (q.exists() && t < 100) {
      tree.advance(1.0 / 60);
      t += 1.0 / 60;
      // The quad may go during the advance, so the reference is asked again before the beat is
      // read.
      if (q.alive() && q->beat() != beats.back()) beats.push_back(q->beat());
    }
    // The end can only be noticed on a frame, hence one frame of tolerance.
    EXPECT_NEAR(t, lasts, 1.0 / 60 + 1e-9);
    ASSERT_EQ(beats.size(), 16u);
    // Even at pace 2 a beat lasts 0.025 s, longer than a frame of 1/60 s, so stepping by frames
    // cannot jump over one.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(beats[static_cast<size_t>(i)], i);
  }
  EXPECT_DOUBLE_EQ(Vfx::seconds(16, 2.0), 0.4);
  EXPECT_DOUBLE_EQ(Vfx::seconds(16, 0.0), 16.0);
}

TEST_F(VfxQuads, ArrayTracksHoldTheirLastValueAndEmptyOnesSetNothing) {
  Vfx::Tracks keys;
  keys.emplace_back("three", std::vector<draw::ShaderParam>{1.0f, 2.0f, 3.0f});
  keys.emplace_back("none", std::vector<draw::ShaderParam>{});
  keys.emplace_back("beat", [](int beat) -> draw::ShaderParam { return static_cast<float>(beat * 10); });
  Vfx::Quad* q = Vfx::quad(tree.root(), "flame", {0, 0, 8, 8}, 10, {{"given", 7.0f}}, keys);
  EXPECT_EQ(q->param("size") ? std::get<Vec2>(*q->param("size")) : Vec2(), Vec2(8, 8));
  EXPECT_EQ(_float(q->param("given")), 7.0f);
  std::vector<float> three;
  for (int beat = 0; beat < 10; ++beat) {
    ASSERT_EQ(q->beat(), beat);
    three.push_back(_float(q->param("three")));
    EXPECT_EQ(_float(q->param("beat")), beat * 10.0f);
    EXPECT_NEAR(_float(q->param("t")), beat * 0.05, 1e-6);
    EXPECT_EQ(q->param("none"), nullptr);
    // The beat is read before the clock moves. The tenth run takes the quad to the end of its 0.5
    // s, and q is not used after that.
    run(0.05);
  }
  EXPECT_EQ(three, (std::vector<float>{1, 2, 3, 3, 3, 3, 3, 3, 3, 3}));
}

TEST_F(VfxQuads, FlamesSpreadFromTheLitPointOverTheBand) {
  const Rect2 band{100, 200, 268, 50};
  Vfx::Quad* lit = Vfx::flames(tree.root(), band, 16, 1.0, band.center().x);
  // The far end lies 134 pixels from the centre plus 14, so 148, and each beat adds a fifth of it,
  // 29.6, to the first 16: beat 4 gives 134.4, and beat 5 would give 164 but is held at 148.
  _expect_values(_values(*lit, "reach", 7), {16, 45.6f, 75.2f, 104.8f, 134.4f, 148, 148});
  // Growth starts at 0.3 and gains 0.24 a beat up to 1, then falls as (16 − beat) / 5 at the end:
  // beat 12 gives 0.8 and beat 15 gives 0.2.
  _expect_values(_values(*lit, "grow", 16), {0.3f, 0.54f, 0.78f, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0.8f, 0.6f, 0.4f, 0.2f});
  _expect_values(_values(*lit, "keep", 16), {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0.6f});
  EXPECT_EQ(_float(lit->param("front")), 136.0f);  // 234 − (100 − 2)
  EXPECT_EQ(_float(lit->param("foot")), 56.0f);
  EXPECT_EQ(_float(lit->param("right")), 270.0f);
  // A lit point outside 100 to 368 counts as none, and a reach of 999 covers the whole band from
  // the first beat.
  for (double at : {-1.0, 99.9, 368.1}) {
    SCOPED_TRACE(at);
    Vfx::Quad* unlit = Vfx::flames(tree.root(), band, 16, 1.0, at);
    _expect_values(_values(*unlit, "reach", 4), {999, 999, 999, 999});
  }
  EXPECT_LT(_float(Vfx::flames(tree.root(), band)->param("front")), 0.0f);
  // The edge itself still counts as lit: the far end is then 268 + 14 = 282 pixels away, so beat 1
  // adds 56.4.
  _expect_values(_values(*Vfx::flames(tree.root(), band, 16, 1.0, band.x), "reach", 2), {16, 16 + 282 / 5.0f});
}

TEST_F(VfxQuads, EachLookHasItsQuadAndItsGlowTwinBehindIt) {
  const Rect2 piece{100, 100, 88, 50};
  const struct {
    const char* shader;
    std::function<Vfx::Quad*(Node&)> make;
    Rect2 quad, twin;
  } cases[] = {
      {"mend", [&](Node& n) { return Vfx::mend(n, piece); }, {92, 92, 104, 66}, {77, 77, 134, 96}},
      {"drip", [&](Node& n) { return Vfx::drips(n, piece); }, {98, 98, 92, 54}, {86, 86, 116, 78}},
      {"flame", [&](Node& n) { return Vfx::flames(n, piece); }, {98, 94, 92, 57}, {80, 76, 128, 93}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shader);
    Control& layer = *tree.root().make_child<Control>();
    Vfx::Quad* main = c.make(layer);
    ASSERT_EQ(layer.child_count(), 2);
    // The twin must be the first child, since children are drawn in order and the glow belongs
    // behind.
    auto* twin = dynamic_cast<Vfx::Quad*>(layer.child(0));
    ASSERT_TRUE(twin);
    EXPECT_EQ(layer.child(1), main);
    EXPECT_EQ(main->rect(), c.quad);
    EXPECT_EQ(twin->rect(), c.twin);
    EXPECT_EQ(twin->name(), std::string(c.shader) + "_glow");
    // The margin is taken from the widths because the flame's twin is not even in height: it goes
    // 14 pixels above its quad but 18 below.
    const float reach = (c.twin.w - c.quad.w) / 2;
    EXPECT_EQ(std::get<Vec2>(*twin->param("origin")), Vec2(reach, reach));
    EXPECT_EQ(_float(twin->param("glow_reach")), reach);
    EXPECT_TRUE(twin->param("glow_tint") && twin->param("glow_hot") && twin->param("glow_power"));
    EXPECT_EQ(main->param("glow_tint"), nullptr);
    EXPECT_EQ(main->param("origin"), nullptr);
    EXPECT_TRUE(main->param("core"));
    // Both show the same beat.
    run(0.3);
    EXPECT_EQ(main->beat(), twin->beat());
    layer.queue_free();
  }
  Vfx::Quad* poison = Vfx::drips(tree.root(), piece, 14);
  // The card rectangle travels in a Color's four floats, measured from the quad's corner: 100 − 98
  // = 2. For the healing quad it is 100 − 92 = 8.
  EXPECT_EQ(std::get<Color>(*poison->param("card")), Color(2, 2, 88, 50));
  _expect_values(_values(*poison, "run", 12),
                 {0.05f, 0.15f, 0.25f, 0.35f, 0.45f, 0.55f, 0.65f, 0.75f, 0.85f, 0.95f, 1, 1});
  // The fade is (14 − beat) / 3 held at 1, so only beats 12 and 13 fall below it.
  _expect_values(_values(*poison, "keep", 14), {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2 / 3.0f, 1 / 3.0f});
  Vfx::Quad* heal = Vfx::mend(tree.root(), piece);
  EXPECT_EQ(std::get<Color>(*heal->param("card")), Color(8, 8, 88, 50));
  EXPECT_EQ(heal->param("dark"), nullptr);
  // The ring waits at −1 until beat 6, then counts beat − 6 and stays at 5.
  _expect_values(_values(*heal, "ring", 14), {-1, -1, -1, -1, -1, -1, 0, 1, 2, 3, 4, 5, 5, 5});
  // The wipe is 0.16 × (beat + 1), held at 1.6 from beat 9 on.
  _expect_values(_values(*heal, "wipe", 11),
                 {0.16f, 0.32f, 0.48f, 0.64f, 0.8f, 0.96f, 1.12f, 1.28f, 1.44f, 1.6f, 1.6f});
  _expect_values(_values(*heal, "keep", 14), {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0.75f, 0.5f, 0.25f});
}

// The particle counts of the emitters a layer holds, in order.
std::vector<int> _counts(const Node& layer) {
  std::vector<int> out;
  for (const auto& child : layer.children())
    if (auto* e = dynamic_cast<ParticleEmitter*>(child.get())) out.push_back(e->sim().settings().amount);
  return out;
}

TEST_F(VfxQuads, EmbersScaleWithTheBandAndTheMoveMotesRingTheCard) {
  // Counts grow with width / 88 and `much`, are cut to whole numbers and never fall below one: 12
  // × 268 / 88 × 1.5 = 54.8 gives 54, while a 4-pixel band would give 0.5 and gets 1.
  const struct {
    float width;
    double much;
    std::vector<int> counts;
  } cases[] = {{88, 1.0, {12, 10, 26}}, {268, 1.0, {36, 30, 79}}, {268, 1.5, {54, 45, 118}}, {4, 1.0, {1, 1, 1}}};
  for (const auto& c : cases) {
    Control& layer = *tree.root().make_child<Control>();
    Vfx::embers(layer, {20, 40, c.width, 50}, 24, 1.0, c.much);
    EXPECT_EQ(_counts(layer), c.counts) << c.width << " × " << c.much;
    auto* sparks = dynamic_cast<ParticleEmitter*>(layer.child(0));
    EXPECT_EQ(sparks->position(), Vec2(20 + c.width / 2, 85));
    // Matters for the 4-pixel band, where an inset from both sides could turn the half width
    // negative.
    EXPECT_GE(sparks->sim().settings().emission_rect->x, 0.0f);
    EXPECT_DOUBLE_EQ(dynamic_cast<ParticleEmitter*>(layer.child(2))->sim().settings().lifetime, 1.2);
    layer.queue_free();
  }
  Control& layer = *tree.root().make_child<Control>();
  Vfx::motes(layer, {100, 100, 88, 50});
  EXPECT_EQ(_counts(layer), (std::vector<int>{16, 10}));
  run(0.3);
  ASSERT_EQ(_counts(layer).size(), 3u);
  const ParticleSettings& ring = dynamic_cast<ParticleEmitter*>(layer.child(layer.child_count() - 1))->sim().settings();
  EXPECT_EQ(ring.amount, 24);
  // The points go round the card's edge, relative to its centre: the first is half of 88 to the
  // right, and the eighth, a quarter of the way round 28, is half of 50 down.
  ASSERT_EQ(ring.emission_points.size(), 28u);
  EXPECT_EQ(ring.emission_points[0], Vec2(44, 0));
  EXPECT_NEAR(ring.emission_points[7].y, 25, 1e-3);  // straight down: on the bottom edge
  EXPECT_EQ(ring.emission_normals[0], Vec2(1, 0));
}

TEST_F(VfxQuads, TheDribbleFollowsTheSplashUnlessItsLayerGoes) {
  // 7 beats: 0.35 s (21 frames) at pace 1, 0.175 s (the 11th frame) at pace 2.
  for (auto [pace, frames] : {std::pair{1.0, 21}, {2.0, 11}}) {
    SCOPED_TRACE(pace);
    Control& layer = *tree.root().make_child<Control>();
    Vfx::spatter(layer, {100, 100, 88, 50}, pace);
    EXPECT_EQ(_counts(layer), (std::vector<int>{12, 14}));
    // Stops one frame short, so the next two checks pin the dribble to its exact frame and not
    // merely to some time before it.
    for (int i = 1; i < frames; ++i) tree.advance(1.0 / 60);
    EXPECT_EQ(_counts(layer).size(), 2u);
    tree.advance(1.0 / 60);
    ASSERT_EQ(_counts(layer), (std::vector<int>{12, 14, 10}));
    EXPECT_EQ(dynamic_cast<ParticleEmitter*>(layer.child(layer.child_count() - 1))->position(), Vec2(144, 135));
    layer.queue_free();
  }
  // A layer freed first, or a target that is gone, cancels it.
  NodeRef<Control> gone = tree.root().make_child<Control>();
  Vfx::spatter(*gone.get(), {0, 0, 88, 50});
  run(0.1);
  gone->queue_free();
  // Counted while the freed layer is still a child, so one less afterwards means that the layer
  // went and no dribble was put on the root in its place.
  const int before = tree.root().child_count();
  run(0.5);
  EXPECT_FALSE(gone.exists());
  EXPECT_EQ(tree.root().child_count(), before - 1);
  int calls = 0;
  Control& target = *tree.root().make_child<Control>();
  // Both calls are due after 2 beats, 0.1 s, and share the counter. The one whose target is freed
  // must not run, while a null target means there is nothing to wait on, so the total is 1.
  NodeRef<Vfx::Later> later = Vfx::later(tree.root(), 2, 1.0, &target, [&] { ++calls; });
  Vfx::later(tree.root(), 2, 1.0, nullptr, [&] { ++calls; });
  target.queue_free();
  run(0.2);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(later.exists());
}

TEST(VfxBits, TheParticlePictureHasAWhiteCoreInADarkRim) {
  const Image one = Vfx::bit_image(1);
  // The picture is the core plus one pixel of rim on each side, with its corners left clear.
  ASSERT_EQ(one.width(), 3);
  EXPECT_EQ(one.pixel(1, 1), WHITE);
  EXPECT_EQ(one.pixel(0, 0).a, 0.0f);
  EXPECT_EQ(one.pixel(1, 0).a, 1.0f);
  EXPECT_NEAR(one.pixel(1, 0).r, 0.3, 0.01);
  const Image two = Vfx::bit_image(2);
  ASSERT_EQ(two.width(), 4);
  EXPECT_EQ(two.pixel(2, 2), WHITE);
  EXPECT_EQ(two.pixel(3, 3).a, 0.0f);
  EXPECT_EQ(Vfx::bit(2), Vfx::bit(2));
}

// Every shader file compiles on a real context and paints something of its own.
class VfxShaders : public VfxShotTest {};

TEST_F(VfxShaders, TheSixShadersCompileAndPaintTheirLooks) {
  // Being local, the tree and its nodes are gone before the fixture closes the renderer and
  // empties the caches.
  SceneTree tree;
  const Rect2 piece{40, 100, 88, 50};
  Vfx::flames(tree.root(), piece, 16, 1.0, piece.center().x);
  Vfx::drips(tree.root(), piece.moved({140, 0}));
  Vfx::mend(tree.root(), piece.moved({280, 0}));
  Vfx::flames(tree.root(), {40, 230, 268, 50}, 24, 1.0, 174);
  // Half a second in, the 16-beat flames are at beat 10, full grown and not yet fading.
  for (int i = 0; i < 10; ++i) tree.advance(0.05);
  Canvas canvas;
  tree.draw(canvas);
  Image img = shoot(canvas, "vfx-shaders");
  for (const char* name : {"flame", "flame_glow", "drip", "drip_glow", "mend", "mend_glow"}) {
    SCOPED_TRACE(name);
    ShaderHandle s = Vfx::shader(name);
    ASSERT_TRUE(s);
    EXPECT_NE(s->program(), nullptr) << s->error();
  }
  // Each look paints inside its piece.
  for (float x0 : {40.0f, 180.0f, 320.0f}) {
    int lit = 0;
    for (int y = 100; y < 150; ++y)
      for (int x = static_cast<int>(x0); x < static_cast<int>(x0) + 88; ++x)
        if (rgb8(img.pixel(x, y)) != Rgb8(0, 0, 0)) ++lit;
    EXPECT_GT(lit, 200) << x0;
  }
  // An unknown name gives a null handle, so callers can test for it.
  EXPECT_EQ(Vfx::shader("no_such_look"), nullptr);
}

}  // namespace
