// The effects drawn offscreen for a person to look at: vfx-sheet.png (every strip mid-play, the
// lights, aura, bursts, tear, shader looks, a lantern and an idle figure) and cutin.png (an
// ultimate's cut-in as its figure arrives), with a few pixels checked.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "platform/gfx/offscreen_fixture.h"
#include "ui/cut_in.h"
#include "ui/figure_idle.h"
#include "ui/lantern.h"
#include "ui/widgets.h"
#include "vfx_fixture.h"

namespace {

class VfxGallery : public VfxShotTest {
 protected:
  void SetUp() override {
    VfxShotTest::SetUp();
    tree.root().set_size({640, 360});
  }
  // Runs the clock to `until` in 1/60-s frames, doing each job when its time comes.
  void play(double until, std::multimap<double, std::function<void()>> jobs) {
    double t = 0;
    for (;;) {
      while (!jobs.empty() && jobs.begin()->first <= t + 1e-9) {
        jobs.begin()->second();
        jobs.erase(jobs.begin());
      }
      if (t >= until - 1e-9) break;
      tree.advance(1.0 / 60);
      t += 1.0 / 60;
    }
  }
  void caption(const Rect2& r, const std::string& text) {
    UiKit::shown_label(tree.root(), r, text, UiKit::DIM, HAlign::center);
  }

  SceneTree tree;
};

TEST_F(VfxGallery, EveryEffectOnOneSheet) {
  vfx.ship("fx");
  vfx.ship("idle");
  constexpr double SHOT = 9.0;
  std::multimap<double, std::function<void()>> jobs;
  Control& root = tree.root();

  // Every strip, mid-play, in a grid of 7 × 4 on the left.
  int i = 0;
  for (const auto& [name, spec] : Fx::specs()) {
    const float cx = 36.0f + static_cast<float>(i % 7) * 73, cy = 22.0f + static_cast<float>(i / 7) * 54;
    const std::string shown = name.starts_with("px_") ? name.substr(3) : name;
    caption({cx - 36, cy + 22, 72, 14}, shown);
    const double half = spec.frames / 2.0 / std::max(1.0, spec.fps);
    jobs.emplace(SHOT - half, [&root, n = name, cx, cy] { Fx::spawn(root, n, {cx, cy}); });
    ++i;
  }
  // A lantern swaying on the right, a glow and a breathing light beside it, the idle figure under.
  jobs.emplace(0, [&] { Lantern::hang(root, {516, 2}, 3.2, 3.7, 0.0); });
  jobs.emplace(SHOT - 0.3, [&] { Fx::glow(root, {606, 30}, Color::hex("ffc04a"), 24, 1.0); });
  caption({578, 52, 56, 14}, "glow");
  jobs.emplace(0, [&] { Fx::ember_light(root, {606, 96}, Color::hex("ff7a2a"), 22); });
  caption({578, 116, 56, 14}, "ember");
  jobs.emplace(0, [&] { FigureIdle::stand(root, {512, 136, 128, 224}, "wusong"); });

  // The five shader looks over pieces.
  struct Look {
    const char* name;
    Rect2 piece;
    std::function<void(const Rect2&)> make;
    double ahead = 0.45;  // seconds before the shot
  };
  const std::vector<Look> looks = {
      {"fire",
       {8, 246, 70, 36},
       [&](const Rect2& r) {
         Vfx::flames(root, r, 24);
         Vfx::embers(root, r, 24);
       }},
      {"fire row",
       {88, 246, 150, 36},
       [&](const Rect2& r) {
         Vfx::flames(root, r, 24, 1.0, r.center().x);
         Vfx::embers(root, r, 24);
       }},
      {"great fire",
       {248, 246, 90, 36},
       [&](const Rect2& r) {
         Vfx::flames(root, r, 24, 1.0, r.center().x, 3);
         Vfx::embers(root, r, 24, 1.0, 1.5);
       }},
      {"poison",
       {348, 246, 70, 36},
       [&](const Rect2& r) {
         Vfx::drips(root, r, 18);
         Vfx::spatter(root, r);
       }},
      {"healing",
       {428, 246, 70, 36},
       [&](const Rect2& r) {
         Vfx::mend(root, r);
         Vfx::motes(root, r);
       }},
  };
  for (const Look& look : looks) {
    UiKit::panel(root, look.piece, UiKit::rgb(0x3a3036), UiKit::LINE_DIM);
    caption({look.piece.x, look.piece.y - 20, look.piece.w, 14}, look.name);
    jobs.emplace(SHOT - look.ahead, [look] { look.make(look.piece); });
  }

  // The nine bursts, an aura and a tear along the bottom.
  for (size_t b = 0; b < Fx::BURSTS.size(); ++b) {
    const Vec2 at{24.0f + static_cast<float>(b) * 46, 324};
    caption({at.x - 23, 342, 46, 14}, std::string(Fx::BURSTS[b].name));
    const double before = Fx::BURSTS[b].life * 0.4;
    jobs.emplace(SHOT - before, [&root, b, at] {
      const Vec2 toward = Fx::BURSTS[b].name == "streaks" ? Vec2(1, -0.4f) : Vec2(0, -1);
      Fx::burst(root, Fx::BURSTS[b].name, at, Color::hex(b % 2 ? "ffb040" : "80d8ff"), toward);
    });
  }
  jobs.emplace(0, [&] { Fx::aura(root, {420, 318, 24, 18}, Color::hex("ffa000"), 16); });
  caption({404, 342, 56, 14}, "aura");
  TextureHandle face = UiKit::portrait("vfx_hero");
  ASSERT_TRUE(face);
  TextureHandle piece = Texture::from_image(face->image().crop(8, 4, 48, 44));
  const Rect2 torn{462, 296, 48, 44};
  jobs.emplace(SHOT - 0.45, [&] { Fx::rend(root, piece, torn, 1.0, 7 * 462 + 296); });
  caption({torn.x - 8, 342, torn.w + 16, 14}, "rend");

  play(SHOT, jobs);
  Canvas canvas;
  tree.draw(canvas);
  Image img = shoot(canvas, "vfx-sheet", UiKit::BACKDROP);

  // Something of every strip is on screen, and the lantern's candle lights its silk.
  EXPECT_EQ(i, static_cast<int>(Fx::specs().size()));
  EXPECT_GE(i, 12);
  int lit_cells = 0;
  for (int k = 0; k < i; ++k) {
    const int cx = 36 + (k % 7) * 73, cy = 24 + (k / 7) * 56;
    bool lit = false;
    for (int y = cy - 20; y < cy + 20 && !lit; ++y)
      for (int x = cx - 24; x < cx + 24 && !lit; ++x) lit = rgb8(img.pixel(x, y)) != rgb8(UiKit::BACKDROP);
    lit_cells += lit;
  }
  EXPECT_GE(lit_cells, i - 2) << "a strip may sit between two visible frames";
  const Rgb8 candle = rgb8(img.pixel(516 + 28, 2 + 51));
  EXPECT_GT(candle.r, 150);
}

TEST_F(VfxGallery, AnUltimatesCutInAsItsFigureArrives) {
  vfx.ship("heroes");
  vfx.ship("elements");
  CutIn::play_style(tree.root(), "wusong", "景阳冈打虎", "武松", 0, 1.0, CutIn::Style::ULTIMATE, "metal");
  for (int f = 0; f < 24; ++f) tree.advance(1.0 / 60);  // 0.4 s
  Canvas canvas;
  tree.draw(canvas);
  Image img = shoot(canvas, "cutin", UiKit::BACKDROP);
  // Black bars nearly closed in, the gold rule under the top bar.
  EXPECT_EQ(rgb8(img.pixel(320, 10)), Rgb8(0, 0, 0));
  const auto texts = canvas.all_of<draw::TextCmd>();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->size, 36);
  EXPECT_GT(texts[0]->position.x, 640 - 40 - Font::game_font()->width("景阳冈打虎", 36));  // still sliding in
  EXPECT_LT(texts[0]->position.x, 640);
  EXPECT_EQ(texts[1]->text, "武松 · 绝技");
}

}  // namespace
