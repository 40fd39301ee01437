// The kit's widgets drawn offscreen on one canvas, written as test-output/kit-gallery.png for a
// person to look at, with their sizes and key pixels checked.
#include <gtest/gtest.h>

#include "kit_fixture.h"
#include "platform/gfx/offscreen_fixture.h"
#include "platform/gfx/scene_tree.h"
#include "ui/game_plates.h"
#include "ui/sound.h"
#include "ui/text_layout.h"
#include "ui/widgets.h"

using namespace UiKit;

namespace {

class KitGallery : public OffscreenTest {
 protected:
  void SetUp() override {
    kit.set_up();
    OffscreenTest::SetUp();
  }
  void TearDown() override {
    OffscreenTest::TearDown();
    kit.tear_down();
  }
  // The rows of `area` that hold a pixel of `ink`: first and last, or (-1, -1).
  static std::pair<int, int> ink_rows(const Image& img, const Rect2& area, const Color& ink) {
    int first = -1, last = -1;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.bottom()); ++y)
      for (int x = static_cast<int>(area.x); x < static_cast<int>(area.right()); ++x)
        if (near(rgb8(img.pixel(x, y)), rgb8(ink))) {
          if (first < 0) first = y;
          last = y;
        }
    return {first, last};
  }
  KitPackage kit;
};

TEST_F(KitGallery, WidgetsDrawWhereAndAsTheySay) {
  SceneTree tree;
  Control& root = tree.root();
  root.set_size({640, 360});
  UiKit::theme();

  // Row one: frames of every look, the flat fallback and buttons.
  frame(root, {8, 8, 120, 70}, "paper");
  frame(root, {136, 8, 60, 34}, "wood");
  frame(root, {204, 8, 40, 30}, "no_such_frame");
  button(root, {252, 8, 120, 26}, "出征", "jade");
  button(root, {380, 8, 120, 26}, "撤退", "red", false);
  button(root, {508, 8, 96, 26}, "买下", "gold");
  button(root, {252, 42, 60, 18}, "小", "jade");
  box(root, {320, 42, 60, 18}, "是", SHADE, LINE);
  plaque(root, 470, 44, "军帐");

  // Row two: a centred label, pips with cracks, icons, the drawn die, plates.
  panel(root, {8, 100, 80, 22}, SLIP, SLIP_EDGE);
  label(root, {8, 100, 80, 22}, "中", INK, HAlign::center, VAlign::center);
  ColorRect* bar = pips(root, {100, 104, 15, 5}, 2, 3, RED);
  cracks(*bar, INK);
  float x = 130;
  for (const IconSpec& spec : ICONS) {
    picture(root, {x, 100, static_cast<float>(spec.width), static_cast<float>(spec.height)}, icon(spec.name));
    picture(root, {x, 114, static_cast<float>(spec.width), static_cast<float>(spec.height)}, icon(spec.name, true));
    x += static_cast<float>(spec.width) + 3;
  }
  picture(root, {320, 130, 32, 32}, Texture::from_image(die_fallback_image()));
  star_plaque(root, 400, 134, 5);
  level_plate(root, {440, 134, 50, 13}, 7, 0.5);
  element_chip(root, {500, 134}, "fire");
  shifted_stat(root, {520, 132}, "sword", "5", 2);
  shift_mark(root, {560, 136}, -1);
  name_bar(root, {580, 132, 52, 14}, "宋江", TEXT, HAlign::center, "water");

  // Row three: a marked paragraph, a scroll and a card.
  panel(root, {8, 180, 150, 60}, SLIP, SLIP_EDGE);
  marked(root, {12, 184, 146, 56}, "甲乙**丙丁戊**己，庚辛**壬癸**", 96, INK, {"hp"});
  scroll(root, {170, 180}, "点将");
  element_card(root, {380, 180, 60, 80}, "fire");
  face(root, {460, 190, 44, 44}, "no_such_person");

  Canvas canvas;
  tree.draw(canvas);
  Image img = shoot(canvas, "kit-gallery", BACKDROP);
  ASSERT_EQ(img.width(), 640);
  ASSERT_EQ(img.height(), 360);

  // The flat fallback frame: its edge and fill.
  EXPECT_EQ(rgb8(img.pixel(204, 8)), rgb8(LINE));
  EXPECT_EQ(rgb8(img.pixel(220, 20)), rgb8(FALLBACK_FILL));
  // The centred label's glyph rows sit in the middle of its 22 rows: 106 to 116.
  EXPECT_EQ(ink_rows(img, {8, 100, 80, 22}, INK), std::make_pair(106, 116));
  // Pips: framing ground, a lit pip, an unlit one, a crack dot.
  EXPECT_EQ(rgb8(img.pixel(100, 104)), rgb8(PIP_GROUND));
  EXPECT_EQ(rgb8(img.pixel(101, 106)), rgb8(RED));
  EXPECT_EQ(rgb8(img.pixel(112, 106)), rgb8(PIP_OFF));
  EXPECT_EQ(rgb8(img.pixel(103, 104)), rgb8(INK));
  // The first icon ("relic") at 1x: its gold rim on the top row.
  EXPECT_EQ(rgb8(img.pixel(132, 100)), rgb8(rgb(0xe3bd60)));
  // The drawn die: rim at the top, the shaded lower face.
  EXPECT_EQ(rgb8(img.pixel(335, 130)), rgb8(rgb(0x8a6a3a)));
  EXPECT_EQ(rgb8(img.pixel(335, 149)), rgb8(rgb(0xd9c79c)));
  EXPECT_EQ(rgb8(img.pixel(335, 148)), rgb8(rgb(0xf2e4c0)));
  // The star plaque: 65 wide centred on 400 → 368 to 432, edge b79458.
  EXPECT_EQ(rgb8(img.pixel(368, 140)), rgb8(STAR_PLAQUE_EDGE));
  EXPECT_EQ(rgb8(img.pixel(367, 140)), rgb8(BACKDROP));
  EXPECT_EQ(rgb8(img.pixel(432, 140)), rgb8(STAR_PLAQUE_EDGE));
  // The level plate's half-filled bar: trough at 463, fill from 464 for 11 pixels.
  EXPECT_EQ(rgb8(img.pixel(464, 139)), rgb8(XP_GREEN));
  EXPECT_EQ(rgb8(img.pixel(474, 139)), rgb8(XP_GREEN));
  EXPECT_EQ(rgb8(img.pixel(475, 139)), rgb8(rgb(0xd9c9a0)));
  // The element chip's parchment and its fire icon's bottom row.
  EXPECT_EQ(rgb8(img.pixel(500, 134)), rgb8(rgb(0x8a6a3a)));
  EXPECT_EQ(rgb8(img.pixel(503, 141)), rgb8(rgb(0xe2562b)));
  // A raised value's wash behind it.
  EXPECT_EQ(rgb8(img.pixel(530, 135)), rgb8(RAISED_WASH));
  // The accent runs are overdrawn in their colours, and the plain text in ink.
  EXPECT_NE(ink_rows(img, {12, 184, 146, 17}, JADE_INK).first, -1);
  EXPECT_NE(ink_rows(img, {12, 201, 146, 17}, CINNABAR).first, -1);
  EXPECT_NE(ink_rows(img, {12, 184, 146, 17}, INK).first, -1);
}

}  // namespace

namespace {

// The fullscreen setting switches a real (offscreen) window, except in touch mode.
using KitWindowSettings = KitGallery;

TEST_F(KitWindowSettings, FullscreenFollowsTheSettingOutsideTouchMode) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Audio::get().reopen();
  for (bool touch : {false, true}) {
    SCOPED_TRACE(touch);
    process::set_features_override(touch ? std::vector<std::string>{"mobile"} : std::vector<std::string>{});
    MobileMode::reset();
    window->set_fullscreen(false);
    SceneTree tree;
    auto made = std::make_unique<Sound>();
    made->settings_path.clear();
    made->set_window(window.get());
    Sound& sound = *tree.root().add_child(std::move(made));
    sound.fullscreen = true;
    sound.save();
    EXPECT_EQ(window->fullscreen(), !touch);
    sound.fullscreen = false;
    sound.save();
    EXPECT_FALSE(window->fullscreen());
  }
  unsetenv("SDL_AUDIODRIVER");
  Audio::get().reopen();
}

}  // namespace
