/*
 * Checks the drawing kit from its colour palette up to the pixel font: icon grids and their dimmed
 * copies, the fallback die picture, texture and frame lookup, portrait paths and glyph metrics.
 * Pictures built in memory are read pixel by pixel, with colours rounded to 8-bit channels by a
 * shared helper so that failures print readable numbers. The KitFoundation tests run on the shared
 * kit fixture; the plain ones need only the kit's tables and image builders. Several fixture tests
 * ask for the same thing twice, because the second answer shows what the kit remembers from the
 * first.
 */
#include "ui/ui_kit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "kit_fixture.h"

using namespace UiKit;

namespace {

struct Rgb8 {
  int r, g, b, a;
  bool operator==(const Rgb8&) const = default;
};
Rgb8 rgb8(const Color& c) {
  // Rounds instead of truncating: a channel stored as 58/255 may come back a hair under 58 and
  // would otherwise read as 57.
  auto q = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
  return {q(c.r), q(c.g), q(c.b), q(c.a)};
}
// GoogleTest finds this by argument lookup and prints the channels; without it a failed comparison
// would show raw bytes.
std::ostream& operator<<(std::ostream& os, const Rgb8& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

using KitFoundation = KitTest;

TEST(KitPalette, ColoursAreOpaqueAndExact) {
  EXPECT_EQ(rgb8(INK), (Rgb8{0x3a, 0x2a, 0x22, 255}));
  EXPECT_EQ(rgb8(CINNABAR), (Rgb8{0xa8, 0x35, 0x2e, 255}));
  EXPECT_EQ(rgb8(BACKDROP), (Rgb8{0x1d, 0x1a, 0x1e, 255}));
  EXPECT_EQ(rgb8(type_ink("stratagem")), rgb8(JADE_INK));
  EXPECT_EQ(rgb8(type_ink("treasure")), rgb8(GOLD_INK));
}

TEST(KitIcons, GridsMatchTheirSizesAndKeys) {
  std::set<std::string_view> names;
  for (const IconSpec& spec : ICONS) {
    SCOPED_TRACE(std::string(spec.name));
    names.insert(spec.name);
    // Visits all eleven row slots, not just the icon's height, so that stray text below the last
    // row is caught as well.
    for (int y = 0; y < 11; ++y) {
      std::string_view row = spec.rows[static_cast<size_t>(y)];
      if (y >= spec.height) {
        EXPECT_TRUE(row.empty());
        continue;
      }
      ASSERT_EQ(static_cast<int>(row.size()), spec.width) << "row " << y;
      for (char c : row) {
        if (c == '.') continue;
        bool known = false;
        // A zero character never counts as known, even if a key entry holds zero.
        for (const IconKey& k : spec.keys) known = known || (k.key == c && c != 0);
        EXPECT_TRUE(known) << "key " << c << " in row " << y;
      }
    }
  }
  // The set holds distinct names, so an icon entered twice under one name does not raise the
  // count.
  EXPECT_EQ(names.size(), 17u);
  for (std::string_view element : ELEMENT_ICONS) EXPECT_NE(icon_spec(element), nullptr) << element;
  const struct {
    std::string_view name;
    int w, h;
  } sizes[] = {{"relic", 9, 7}, {"pip", 7, 7}, {"star", 11, 11}, {"glint", 5, 5}, {"water", 7, 7}, {"heart", 9, 9}};
  // The relic, 9 by 7, is the one that would reveal swapped width and height.
  for (auto s : sizes) {
    Image img = icon_image(s.name);
    EXPECT_EQ(img.width(), s.w) << s.name;
    EXPECT_EQ(img.height(), s.h) << s.name;
  }
}

TEST(KitIcons, DimmedPixelsFollowTheBrownRamp) {
  const IconSpec* glint = icon_spec("glint");
  ASSERT_NE(glint, nullptr);
  // The glint's centre is its white key: it dims to the light end of the ramp.
  Image dim = icon_image("glint", true);
  // White has luminance 1, which gives 0.42 + 0.2, 0.35 + 0.2 and 0.27 + 0.18.
  EXPECT_EQ(rgb8(dim.pixel(2, 2)), rgb8(Color{0.62f, 0.55f, 0.45f, 1}));
  EXPECT_EQ(rgb8(dim.pixel(0, 0)).a, 0);
  // A mid colour lands between the ends by its luminance.
  Image plain_star = icon_image("star"), dim_star = icon_image("star", true);
  const Color c = plain_star.pixel(5, 0);  // the dark outline 4a2c0c
  EXPECT_EQ(rgb8(c), (Rgb8{0x4a, 0x2c, 0x0c, 255}));
  const float lum = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
  // The outline's luminance is about 0.19, so the expected colour is roughly 0.458, 0.388, 0.304,
  // near the dark end of the ramp.
  const Color want{0.42f + 0.2f * lum, 0.35f + 0.2f * lum, 0.27f + 0.18f * lum, 1};
  EXPECT_EQ(rgb8(dim_star.pixel(5, 0)), rgb8(want));
}

TEST_F(KitFoundation, IconsAreCachedPerNameAndDimFlag) {
  TextureHandle star = icon("star"), again = icon("star"), dim = icon("star", true);
  ASSERT_NE(star, nullptr);
  // Handles are compared, not pixels: a second picture with the same content would fail.
  EXPECT_EQ(star, again);
  EXPECT_NE(star, dim);
  EXPECT_EQ(dim, icon("star", true));
  EXPECT_EQ(icon("no_such_icon"), nullptr);
}

TEST(KitDie, FallbackHexagonHasRimFaceAndShade) {
  Image die = die_fallback_image();
  ASSERT_EQ(die.width(), 32);
  ASSERT_EQ(die.height(), 32);
  const Rgb8 rim{0x8a, 0x6a, 0x3a, 255}, face{0xf2, 0xe4, 0xc0, 255}, low{0xd9, 0xc7, 0x9c, 255};
  // An even width has no middle column, so the top corner is two pixels wide, at 15 and 16.
  EXPECT_EQ(rgb8(die.pixel(15, 0)), rim);
  EXPECT_EQ(rgb8(die.pixel(16, 0)), rim);
  EXPECT_EQ(rgb8(die.pixel(0, 15)).a, 0);
  EXPECT_EQ(rgb8(die.pixel(15, 18)), face);
  // The shade starts exactly one row below the last face row checked above.
  EXPECT_EQ(rgb8(die.pixel(15, 19)), low);
  EXPECT_EQ(rgb8(die.pixel(0, 0)).a, 0);
}

TEST_F(KitFoundation, MissingPicturesAreRememberedAsMissing) {
  const std::string rel = "assets/ui/kit_test_late.png";
  // Must run before the file is copied in: this miss is what the second lookup has to repeat.
  EXPECT_EQ(texture(rel), nullptr);
  // A file that appears later is not looked for again.
  std::filesystem::path real = test_paths::output().parent_path() / rel;
  std::filesystem::copy_file(files::package_root() / "assets/ui/slot.png", real,
                             std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(texture(rel), nullptr);
  // A failed EXPECT does not end the test, so the copy is removed even when the lookup above goes
  // wrong.
  std::filesystem::remove(real);
  TextureHandle slot = ui("slot");
  ASSERT_NE(slot, nullptr);
  // The short name and the full path lead to one shared texture.
  EXPECT_EQ(slot, texture("assets/ui/slot.png"));
}

TEST_F(KitFoundation, FramesUseTheirMarginsOrTheFlatFallback) {
  StyleHandle paper = _textured("paper");
  ASSERT_NE(paper, nullptr);
  // Stops here on a flat fallback, since the margins below are those of a nine-patch.
  ASSERT_EQ(paper->kind, Style::Kind::nine_patch);
  EXPECT_EQ(paper->patch.left, 20);
  EXPECT_EQ(paper->content.left, 2);
  EXPECT_EQ(paper, _textured("paper"));  // cached
  StyleHandle lacquer = _textured("lacquer_red", Color{0.86f, 0.86f, 0.86f, 1});
  ASSERT_EQ(lacquer->kind, Style::Kind::nine_patch);
  EXPECT_EQ(lacquer->patch.left, 30);
  EXPECT_EQ(lacquer->patch.right, 10);
  EXPECT_EQ(lacquer->patch.top, 6);
  EXPECT_EQ(lacquer->content.left, LACQUER_KNOT);
  EXPECT_EQ(lacquer->content.right, LACQUER_END);
  EXPECT_FLOAT_EQ(lacquer->tint.r, 0.86f);
  // The tint is part of what identifies a cached frame: the same kind untinted is another style.
  EXPECT_NE(lacquer, _textured("lacquer_red"));
  // Every kind of the table has its picture in the package; a kind without one falls back
  // flat whatever the tint.
  StyleHandle missing = _textured("no_such_frame", Color{1.2f, 0.5f, 0.5f, 1});
  ASSERT_EQ(missing->kind, Style::Kind::flat);
  // Had the tint been applied, the red channel 58 would have become about 70.
  EXPECT_EQ(rgb8(missing->fill), (Rgb8{0x3a, 0x2a, 0x22, 255}));
  EXPECT_EQ(rgb8(missing->edge), (Rgb8{0xb7, 0x94, 0x58, 255}));
  EXPECT_EQ(missing->edge_width.left, 1);
  EXPECT_EQ(missing->content.left, 1);
}

TEST(KitFrames, EveryKindHasItsPictureAndMargins) {
  EXPECT_EQ(FRAMES.size(), 22u);
  const FrameKind* slot = frame_kind("slot");
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->picture, "slot");
  EXPECT_EQ(slot->left, 5);
  // A kind and its picture can have different names, so the table has to be asked for the picture.
  EXPECT_EQ(frame_kind("teal_thin")->picture, "thin_teal");
  EXPECT_EQ(frame_kind("paper_fret")->bottom, 22);
  EXPECT_EQ(frame_kind("nothing"), nullptr);
}

TEST_F(KitFoundation, PortraitPathsPreferTheLeadersFace) {
  const std::filesystem::path data = package_ / "data";
  ASSERT_TRUE(files::write(data / "heroes.json", R"({
    "heroes": {"song": {"name": "宋", "face": "song_hero"}, "wu": {"name": "吴"}},
    "leaders": {"song": {"name": "宋", "face": "song_leader"}}
  })"));
  // Comes after the write and before the lookups, so that they see the new data and not content
  // loaded earlier.
  Content::reset();
  // This id is both a hero and a leader, each with a face; the leader's is taken. The next two ids
  // have no face entry and use the id itself as file name.
  EXPECT_EQ(portrait_path("song"), "assets/art/portraits/song_leader.png");
  EXPECT_EQ(portrait_path("wu"), "assets/art/portraits/wu.png");
  EXPECT_EQ(portrait_path("card_x"), "assets/art/portraits/card_x.png");
  EXPECT_EQ(UiKit::figure("no_such_person"), nullptr);
}

// The 15-pixel line box of the pixel font puts Chinese glyphs GLYPH_TOP rows below a label's top
// and GLYPH_HEIGHT rows high: vertical centring of labels rests on this.
TEST_F(KitFoundation, FontMetricsMatchTheCentringConstants) {
  FontHandle font = Font::game_font();
  // Start values outside any real glyph row: if no pixel were set they would stay, and both checks
  // below would fail.
  int top = 99, bottom = -1;
  for (char32_t cp : {U'中', U'级', U'国', U'的', U'战'}) {
    const Font::Glyph& g = font->glyph(cp);
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x)
        if (g.mask[static_cast<size_t>(y * g.width + x)]) {
          // The extent is taken over all five glyphs together, as a single character need not
          // touch both the top and the bottom row.
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
  }
  EXPECT_EQ(top, GLYPH_TOP);
  EXPECT_EQ(bottom - top + 1, GLYPH_HEIGHT);
  EXPECT_EQ(font->width("中"), 12);
}

}  // namespace
