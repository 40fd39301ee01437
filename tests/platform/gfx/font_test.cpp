/*
 * Checks how the pixel font measures text, draws glyph masks, picks a scale and loads, using the
 * font file staged in the build folder. The game font and the package root are shared by the whole
 * process, so the fixture sets the root, drops the held font and fetches it anew before a test,
 * then undoes both afterwards. The load test does not use the fixture and has to move and restore
 * the same shared state by hand.
 */
#include "platform/gfx/font.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/base/files.h"
#include "test_paths.h"

namespace {

// The build folder is the package; the build copies the pixel font into its assets/fonts/.
class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The root has to be set before the fetch, and the reset has to come between them: a font or a
    // miss remembered from an earlier test would otherwise be handed back.
    files::set_package_root(test_paths::output().parent_path());
    Font::reset_game_font();
    font = Font::game_font();
    ASSERT_NE(font, nullptr) << "the build did not stage " << Font::GAME_FONT_PATH;
  }
  void TearDown() override {
    files::set_package_root({});
    Font::reset_game_font();
  }
  FontHandle font;
};

TEST_F(FontTest, MeasuresByGlyphAdvancesAndScalesByWholeMultiples) {
  const int han = font->glyph(U'中').advance;
  const int latin = font->glyph(U'A').advance;
  EXPECT_EQ(han, 12);  // the 12-pixel Chinese cell
  EXPECT_GT(latin, 0);
  EXPECT_LT(latin, han);
  EXPECT_EQ(font->width("中中A"), 2 * han + latin);
  EXPECT_EQ(font->width("中中A", 24), 2 * (2 * han + latin));
  // 40 / 12 is about 3.3, so the text is drawn at 3 times its own size, not stretched to 40.
  EXPECT_EQ(font->width("中中A", 40), 3 * (2 * han + latin));
  EXPECT_EQ(font->line_height(24), 2 * font->line_height(12));
  EXPECT_EQ(font->width(""), 0);
  // The widest line counts, not the sum of lines.
  EXPECT_EQ(font->width("中\n中中A\nA"), 2 * han + latin);
}

TEST_F(FontTest, GlyphMasksHaveNoSoftEdges) {
  for (char32_t cp : {U'中', U'文', U'A', U'g', U'，'}) {
    const Font::Glyph& g = font->glyph(cp);
    SCOPED_TRACE(static_cast<int>(cp));
    ASSERT_EQ(g.mask.size(), static_cast<size_t>(g.width) * g.height);
    EXPECT_EQ(g.height, font->line_height());
    int ink = 0;
    for (uint8_t v : g.mask) {
      EXPECT_TRUE(v == 0 || v == 255);
      ink += v == 255;
    }
    EXPECT_GT(ink, 0);
  }
  for (uint8_t v : font->glyph(U' ').mask) EXPECT_EQ(v, 0);
  EXPECT_GT(font->glyph(U' ').advance, 0);
}

// The font's own middle dot is a lone pixel two wide: "行动·士气" read as one word.
TEST_F(FontTest, TheMiddleDotIsADotWithRoomBesideIt) {
  const Font::Glyph& dot = font->glyph(U'\u00B7');
  EXPECT_EQ(dot.advance, 6);
  std::vector<std::pair<int, int>> ink;
  for (int y = 0; y < dot.height; ++y)
    for (int x = 0; x < dot.width; ++x)
      if (dot.mask[static_cast<size_t>(y * dot.width + x)]) ink.emplace_back(x, y);
  // The scan goes row by row, so front is the topmost ink and back the lowest. Four pixels
  // starting in column 2 and ending in column 3 one row down fit a 2 by 2 dot inside the advance
  // of 6.
  ASSERT_EQ(ink.size(), 4u);
  EXPECT_EQ(ink.front().first, 2);
  EXPECT_EQ(ink.back().first, 3);
  EXPECT_EQ(ink.back().second - ink.front().second, 1);
  EXPECT_EQ(font->width("甲·乙"), 2 * 12 + 6);
}

TEST(FontScale, WholeMultipleNearestTheSize) {
  const struct {
    int size, scale;
  } cases[] = {{0, 1}, {6, 1}, {12, 1}, {17, 1}, {18, 2}, {24, 2}, {36, 3}, {40, 3}, {48, 4}};
  // 17 / 12 is 1.42 and goes down to 1, 18 / 12 is exactly 1.5 and goes up to 2. Size 0 still
  // gives 1, so text never scales to nothing.
  for (auto c : cases) EXPECT_EQ(Font::scale_for(c.size), c.scale) << c.size;
}

TEST(FontLoad, MissingFontIsNullAndTheMissIsRemembered) {
  EXPECT_EQ(Font::load("/nonexistent/font.pcf"), nullptr);
  files::set_package_root("/nonexistent");
  Font::reset_game_font();
  EXPECT_EQ(Font::game_font(), nullptr);
  // The root is good again here, so only the remembered miss can explain the null that follows;
  // the reset is what allows a new try.
  files::set_package_root(test_paths::output().parent_path());
  EXPECT_EQ(Font::game_font(), nullptr);  // not tried again
  Font::reset_game_font();
  EXPECT_NE(Font::game_font(), nullptr);
  files::set_package_root({});
  Font::reset_game_font();
}

}  // namespace
