/*
 * Draws text through a canvas, renders it offscreen and compares the picture pixel by pixel with
 * the font's own glyph masks. `ink` is the reference: it says whether a mask covers a cell pixel,
 * and the tests shift or double its coordinates to find the matching pixel on the canvas. Glyphs
 * drawn at size 12 match the mask one to one, and at size 24 each mask pixel becomes a 2 × 2
 * block. Outlines, the overflow of the glyph atlas and tinting are checked on the same basis.
 */
#include <gtest/gtest.h>

#include "offscreen_fixture.h"
#include "platform/base/files.h"
#include "platform/base/text_util.h"
#include "platform/gfx/font.h"

namespace {

class TextRenderTest : public OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    // The root has to be set before `package_path` resolves the font. It is global state, so
    // `TearDown` clears it again.
    files::set_package_root(test_paths::output().parent_path());
    font = Font::load(files::package_path(Font::GAME_FONT_PATH));
    ASSERT_NE(font, nullptr);
  }
  void TearDown() override {
    files::set_package_root({});
    OffscreenTest::TearDown();
  }
  // Whether the glyph's ink covers cell pixel (x, y) at the font's own size.
  bool ink(char32_t cp, int x, int y) {
    const Font::Glyph& g = font->glyph(cp);
    // Coordinates outside the mask count as no ink, so callers may probe around a glyph without
    // checking bounds themselves.
    if (x < 0 || y < 0 || x >= g.width || y >= g.height) return false;
    return g.mask[static_cast<size_t>(y) * g.width + x] != 0;
  }
  FontHandle font;
};

TEST_F(TextRenderTest, GlyphsLandPixelForPixelAndScaleInWholeBlocks) {
  Canvas c;
  c.text(font, {10.2f, 20.4f}, "中A", 12, WHITE);  // rounded to (10, 20)
  c.text(font, {100, 20}, "中A", 24, WHITE);
  Image img = shoot(c, "text_crisp");
  const int han = font->glyph(U'中').advance;
  for (int y = 0; y < font->line_height(); ++y)
    for (int x = 0; x < han + font->glyph(U'A').advance; ++x) {
      // `x` runs over both cells: below `han` it belongs to the first glyph, and from there on to
      // the second, whose own column is `x - han`.
      bool want = x < han ? ink(U'中', x, y) : ink(U'A', x - han, y);
      // Crisp: only full white or the black clear colour, never a blend.
      ASSERT_EQ(rgb8(img.pixel(10 + x, 20 + y)), want ? Rgb8(255, 255, 255) : Rgb8(0, 0, 0)) << x << ", " << y;
      // `k % 2` and `k / 2` step through (0, 0), (1, 0), (0, 1) and (1, 1), the four canvas pixels
      // of one doubled mask pixel.
      for (int k = 0; k < 4; ++k)
        ASSERT_EQ(rgb8(img.pixel(100 + 2 * x + k % 2, 20 + 2 * y + k / 2)), want ? Rgb8(255, 255, 255) : Rgb8(0, 0, 0))
            << "scaled " << x << ", " << y;
    }
}

TEST_F(TextRenderTest, OutlineSurroundsTheInkAndStaysUnderIt) {
  for (int width : {2, 4, 7}) {
    SCOPED_TRACE(width);
    Canvas c;
    c.text(font, {20, 20}, "中中", 12, WHITE, width, Color(1, 0, 0));
    Image img = shoot(c, "text_outline_" + std::to_string(width));
    const int han = font->glyph(U'中').advance;
    auto ink_at = [&](int x, int y) {  // canvas pixel covered by either glyph's ink
      return ink(U'中', x - 20, y - 20) || ink(U'中', x - 20 - han, y - 20);
    };
    int red = 0;
    // The scan goes two pixels past the outline's reach on each side, so an outline that spreads
    // too far is caught.
    for (int y = 20 - width - 2; y < 20 + font->line_height() + width + 2; ++y)
      for (int x = 20 - width - 2; x < 20 + 2 * han + width + 2; ++x) {
        Rgb8 got = rgb8(img.pixel(x, y));
        if (ink_at(x, y)) {
          ASSERT_EQ(got, Rgb8(255, 255, 255)) << x << ", " << y;
          continue;
        }
        ASSERT_TRUE(got == Rgb8(255, 0, 0) || got == Rgb8(0, 0, 0)) << got;
        bool near_ink = false, next_to_ink = false;
        for (int dy = -width; dy <= width; ++dy)
          for (int dx = -width; dx <= width; ++dx) {
            if (!ink_at(x + dx, y + dy)) continue;
            // width² + width is (width + 0.5)² rounded down, a disc with half a pixel of
            // tolerance. For width 2 the limit is 6: an offset of (2, 1) gives 5 and is near, (2,
            // 2) gives 8 and is not.
            if (dx * dx + dy * dy <= width * width + width) near_ink = true;
            if (std::abs(dx) + std::abs(dy) == 1) next_to_ink = true;
          }
        if (got == Rgb8(255, 0, 0)) ++red;
        // Only the two extremes are fixed: pixels sharing an edge with ink must be red, and pixels
        // beyond the disc must be black. Those in between may be either.
        if (next_to_ink) {
          ASSERT_EQ(got, Rgb8(255, 0, 0)) << x << ", " << y;
        }
        if (!near_ink) {
          ASSERT_EQ(got, Rgb8(0, 0, 0)) << x << ", " << y;
        }
      }
    EXPECT_GT(red, 0);
  }
}

TEST_F(TextRenderTest, GlyphsQueuedBeforeAFullAtlasStartsOverStillDraw) {
  // Big outlined glyphs take big cells: a few hundred different ones overflow the atlas in one frame.
  auto glyphs = [](int first, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += utf8_text::encode(static_cast<char32_t>(0x4E00 + first + i));
    return s;
  };
  Canvas c;
  c.text(font, {0, 0}, glyphs(0, 6), 24, WHITE, 7, Color(1, 0, 0));
  // These 300 glyphs, offsets 6 to 305, share none with the two groups checked below and are drawn
  // well away from them. They only fill the atlas between the first group and the last.
  for (int row = 0; row < 30; ++row) c.text(font, {0, 1000}, glyphs(6 + row * 10, 10), 48, WHITE, 7, Color(1, 0, 0));
  c.text(font, {0, 200}, glyphs(400, 6), 24, WHITE, 7, Color(1, 0, 0));
  Image img = shoot(c, "text_atlas_overflow");
  for (int group = 0; group < 2; ++group) {
    const int first = group == 0 ? 0 : 400, top = group == 0 ? 0 : 200;
    for (int k = 0; k < 6; ++k) {
      const char32_t cp = static_cast<char32_t>(0x4E00 + first + k);
      const Font::Glyph& g = font->glyph(cp);
      // Size 24 doubles the advance. Taking `k` times one glyph's advance relies on all six having
      // the same one.
      const int left = k * g.advance * 2;
      int checked = 0;
      for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
          if (!ink(cp, x, y)) continue;
          ++checked;
          ASSERT_EQ(rgb8(img.pixel(left + 2 * x, top + 2 * y)), Rgb8(255, 255, 255)) << group << " " << k;
        }
      // Guards against a glyph with an empty mask, for which the loop above would check nothing.
      EXPECT_GT(checked, 0);
    }
  }
}

TEST_F(TextRenderTest, ModulateTintsAndANullFontDrawsNothing) {
  Canvas c;
  CanvasState s;
  s.modulate = Color(1, 0.5f, 0, 1);
  c.set_state(s);
  c.text(font, {0, 0}, "中", 12, WHITE);
  c.text(nullptr, {50, 0}, "中", 12, WHITE);
  Image img = shoot(c, "text_modulate");
  // One ink pixel of the right tint is enough. Half of 255 is 127.5, expected as 128.
  bool tinted = false;
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 12; ++x)
      if (ink(U'中', x, y)) tinted = tinted || rgb8(img.pixel(x, y)) == Rgb8(255, 128, 0);
  EXPECT_TRUE(tinted);
  for (int y = 0; y < 15; ++y)
    for (int x = 50; x < 62; ++x) ASSERT_EQ(rgb8(img.pixel(x, y)), Rgb8(0, 0, 0));
}

}  // namespace
