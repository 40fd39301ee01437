/*
 * Checks the small plates built from kit widgets: star plaques, level plates, shift marks, element
 * chips and cards, name plates and rising arrows. Each builder adds its nodes to a parent, and the
 * tests read back rects, tags, colours and child order, so a change of layout or of the order of
 * adding shows up here. Layout cases use a bare Control, while those that need time build a
 * SceneTree and advance it. The cases that call english() cover wording whose width depends on the
 * font, so they measure the text instead of fixing numbers.
 */
#include "ui/game_plates.h"

#include <gtest/gtest.h>

#include "kit_fixture.h"
#include "platform/gfx/picture.h"
#include "platform/gfx/scene_tree.h"
#include "ui/text_layout.h"
#include "ui/widgets.h"

using namespace UiKit;

namespace {

// Holds a root outside any tree, enough for layout. `at` casts without a check, so the caller must
// know that the child at that index exists and is a Control.
class KitPlates : public KitTest {
 protected:
  Control root;
  static Control* at(Node& n, int i) { return static_cast<Control*>(n.child(i)); }
};

TEST_F(KitPlates, StarPlaquesAreSizedByTheirStars) {
  // The width is 5 + 12 per star, with no stars counted as one: 17, 17 and 65.
  EXPECT_EQ(star_width(0), 17);
  EXPECT_EQ(star_width(1), 17);
  EXPECT_EQ(star_width(5), 65);
  Panel* three = star_plaque(root, 100, 4, 3);
  EXPECT_EQ(three->name(), "StarPlaque");
  // The x passed in is the centre: 100 - 41 / 2 is 79.5, which lands on pixel 80.
  EXPECT_EQ(three->rect(), Rect2(80, 4, 41, 13));
  EXPECT_TRUE(three->clip_contents());
  Control* row = three->find_as<Control>("Stars");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->tag("count"), 3);
  auto* last = row->find_as<Picture>("Star_2");
  ASSERT_NE(last, nullptr);
  // Star names count from 0, so Star_2 is the third, at 3 + 2 × 12 = 27.
  EXPECT_EQ(last->rect(), Rect2(27, 1, 11, 11));
  EXPECT_EQ(last->texture(), icon("star"));
  EXPECT_EQ(three->find("Gleam"), nullptr);
  // An empty plaque keeps the width of one star.
  EXPECT_EQ(star_plaque(root, 100, 4, 0)->size().x, 17);
}

TEST_F(KitPlates, FiveStarsShimmerAndTheGlintVisitsEachStar) {
  SceneTree tree;
  Panel* five = star_plaque(tree.root(), 100, 0, 5);
  EXPECT_EQ(star_plaque(tree.root(), 100, 20, 4)->find("Gleam"), nullptr);
  auto* gleam = five->find_as<Control>("Gleam");
  auto* glint = five->find_as<Control>("Glint");
  ASSERT_NE(gleam, nullptr);
  ASSERT_NE(glint, nullptr);
  EXPECT_EQ(gleam->blend(), BlendMode::additive);
  // Until time passes the glint must not show, since nothing has placed it on a star yet.
  EXPECT_EQ(glint->modulate().a, 0);
  tree.advance(0.35);  // half the sweep, the first star's glint fading out
  EXPECT_GT(gleam->position().x, -10);
  EXPECT_LT(gleam->position().x, 65 + 2);
  // The glint sits 7 to the right of its star's left edge: 3 + 7 = 10 for the first star, and 12
  // further, 22, for the second.
  EXPECT_EQ(glint->position(), Vec2(10, 0));
  tree.advance(0.5);  // the second star
  EXPECT_EQ(glint->position(), Vec2(22, 0));
  tree.advance(1.2);  // the band rests past the row's end
  EXPECT_FLOAT_EQ(gleam->position().x, 65 + 2);
}

TEST_F(KitPlates, LevelPlateInChinese) {
  // The fill is the part of a 22 pixel bar, held between empty and full: 1.7 gives 22 and -1 gives
  // 0.
  const struct {
    double part;
    float fill;
  } cases[] = {{0.5, 11}, {1.7, 22}, {0, 0}, {-1, 0}};
  for (auto c : cases) {
    Control holder;
    ColorRect* fill = level_plate(holder, {10, 20, 50, 13}, 3, c.part);
    ASSERT_EQ(holder.child_count(), 4);
    // Children are read by the order of adding: the caption is second and the trough third. The
    // caption starts 3 in from the plate's edge and takes its minimum width of 20, so the trough
    // begins at 33. The trough is 1 pixel larger than the full bar on each side, 24 by 5.
    auto* caption = static_cast<Label*>(at(holder, 1));
    EXPECT_EQ(caption->text(), "3级");
    EXPECT_EQ(caption->position().x, 13);
    EXPECT_EQ(caption->size().x, 20);
    EXPECT_EQ(at(holder, 2)->rect(), Rect2(33, 24, 24, 5));
    EXPECT_EQ(fill->rect(), Rect2(34, 25, c.fill, 3)) << c.part;
    EXPECT_EQ(fill->color(), XP_GREEN);
  }
}

TEST_F(KitPlates, LevelPlateInEnglishFallsBackToTheBareNumber) {
  english();
  Control wide;
  level_plate(wide, {0, 0, 80, 13}, 3, 0.5);
  auto* caption = static_cast<Label*>(at(wide, 1));
  EXPECT_EQ(caption->text(), "Lv 3");
  const float label_w = std::max(20.0f, std::ceil(measured_width("Lv 3")));
  EXPECT_EQ(caption->size().x, label_w);
  // The 8 is a margin of 3 at either end plus the trough's two border pixels. The plate of 50
  // above gives 50 - 8 - 20 = 22, a full bar; a longer caption shortens the bar, down to 0.
  const float bar = std::clamp(80 - 8 - label_w, 0.0f, 22.0f);
  EXPECT_EQ(at(wide, 2)->size().x, bar + 2);

  Control narrow;
  // Confirms that the longer caption really is too wide for this plate. With a narrower font the
  // test would otherwise pass over the fallback to the bare number.
  ASSERT_GT(text_width("Lv 12"), 30 - 13);
  ColorRect* fill = level_plate(narrow, {0, 0, 30, 13}, 12, 1);
  auto* bare = static_cast<Label*>(at(narrow, 1));
  EXPECT_EQ(bare->text(), "12");
  EXPECT_EQ(bare->size().x, std::ceil(measured_width("12")));
  // The room left for the bar can be small or negative on so narrow a plate, so the fill is
  // checked against its limits.
  EXPECT_GE(fill->size().x, 0);
  EXPECT_LE(fill->size().x, 22);
}

TEST_F(KitPlates, ShiftsInkWashAndPoint) {
  Control up;
  Control* mark = shift_mark(up, {0, 0}, 2);
  EXPECT_EQ(mark->size(), Vec2(7, 4));
  EXPECT_EQ(mark->tag("shift"), 2);
  // Row by row the upward mark widens by 2 and starts 1 further left, which keeps the point
  // centred on x = 3.
  const float up_widths[] = {1, 3, 5, 7}, up_x[] = {3, 2, 1, 0};
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(at(*mark, r)->size().x, up_widths[r]);
    EXPECT_EQ(at(*mark, r)->position(), Vec2(up_x[r], static_cast<float>(r)));
    EXPECT_EQ(static_cast<ColorRect*>(at(*mark, r))->color(), RAISED);
  }
  // A delta of 0 takes the downward shape as well, and only its ink colour tells it from a drop.
  for (int delta : {-1, 0}) {
    Control down;
    Control* m = shift_mark(down, {0, 0}, delta);
    EXPECT_EQ(at(*m, 0)->size().x, 7) << delta;
    EXPECT_EQ(at(*m, 3)->size().x, 1) << delta;
    EXPECT_EQ(at(*m, 3)->position().x, 3) << delta;
    EXPECT_EQ(static_cast<ColorRect*>(at(*m, 0))->color(), delta < 0 ? LOWERED : INK);
  }

  Control flat;
  Label* same = shifted_stat(flat, {0, 0}, "sword", "4", 0);
  EXPECT_EQ(flat.child_count(), 2);  // icon and value, no wash
  EXPECT_EQ(same->font_color(), INK);
  Control raised;
  Label* more = shifted_stat(raised, {5, 6}, "shield", "12", 3);
  ASSERT_EQ(raised.child_count(), 3);
  // The wash is the first child, so that it is drawn behind the icon and the value. It starts at 5
  // + 10, one pixel left of the text at 5 + 11, and its extra 2 of width leave one pixel on the
  // right too.
  EXPECT_EQ(at(raised, 0)->rect(), Rect2(15, 9, static_cast<float>(text_width("12") + 2), 11));
  EXPECT_EQ(at(raised, 0)->tag("shift"), 3);
  EXPECT_EQ(more->font_color(), RAISED);
  EXPECT_EQ(at(raised, 1)->rect(), Rect2(5, 10, 9, 9));
  EXPECT_EQ(more->rect(), Rect2(16, 6, 22, 14));
}

TEST_F(KitPlates, ElementColoursComeFromTheData) {
  EXPECT_EQ(element_colour("fire"), rgb(0xe2562b));
  EXPECT_EQ(element_colour("thunder"), rgb(0x9a8a62));
  // Plate and rim are both worked out from the element's own colour, so changing that colour in
  // the data changes them with it.
  EXPECT_EQ(element_plate("fire"), darkened(rgb(0xe2562b), 0.6f));
  EXPECT_EQ(element_rim("water"), darkened(rgb(0x3f8fd0), 0.25f));
  Panel* chip = element_chip(root, {4, 5}, "water");
  EXPECT_EQ(chip->rect(), Rect2(4, 5, 9, 9));
  EXPECT_EQ(chip->tag("element"), "water");
  EXPECT_EQ(static_cast<Picture*>(chip->child(0))->texture(), icon("water"));
}

TEST_F(KitPlates, ElementCardsAreTintedAndTrimmed) {
  Button* card = element_card(root, {0, 0, 60, 80}, "fire");
  EXPECT_EQ(card->tag("element"), "fire");
  EXPECT_EQ(card->tag("frame"), "paper");
  // The tint goes 18% of the way from white to the element's colour: green, 0x56 or 0.337, becomes
  // 1 - 0.18 × 0.663 = 0.88. Hover multiplies its own tint by this one, so a hovered card keeps
  // its element. Both must be set on copies of the paper style, or other paper frames would take
  // the colour.
  const Color tint = WHITE.lerp(rgb(0xe2562b), 0.18f);
  EXPECT_EQ(card->style(ButtonState::normal)->tint, tint);
  EXPECT_EQ(card->style(ButtonState::hover)->tint, HOVER_TINT * tint);
  auto* stripe = card->find_as<Control>("ElementStripe");
  ASSERT_NE(stripe, nullptr);
  // The stripe is inset by 4 at the sides and 5 at top and bottom: 60 - 8 by 80 - 10.
  EXPECT_EQ(stripe->rect(), Rect2(4, 5, 52, 70));
  int chips = 0;
  // Counted by tag, because the card has other children too. The chip added last sits in the lower
  // right corner.
  for (const auto& c : card->children()) chips += c->tag("element") == "fire";
  EXPECT_EQ(chips, 4);
  EXPECT_EQ(static_cast<Control*>(card->child(card->child_count() - 1))->position(), Vec2(50, 69));
  // The shared paper style is untouched.
  EXPECT_EQ(_textured("paper")->tint, WHITE);
}

TEST_F(KitPlates, ChineseNamePlatesNeverNarrow) {
  // In Chinese the plate keeps the full 80 although the name is far shorter, and the caption takes
  // that width less 3 on each side. The name_caption tag belongs to narrowed plates, so it must be
  // absent here.
  Label* caption = name_bar(root, {10, 0, 80, 14}, "宋江", TEXT, HAlign::center, "fire", "short_song");
  EXPECT_EQ(at(root, 0)->rect(), Rect2(10, 0, 80, 14));
  EXPECT_TRUE(at(root, 0)->tag("name_plate").get<bool>());
  EXPECT_EQ(at(root, 0)->tag("element"), "fire");
  EXPECT_EQ(caption->rect().x, 13);
  EXPECT_EQ(caption->size().x, 74);
  EXPECT_FALSE(caption->has_tag("name_caption"));
  // Fitting: the full name when it fits the narrower of the room and the plate maximum.
  EXPECT_EQ(fitted_name("宋江宋江", "short_song", 60), "宋江宋江");           // 48 wide
  EXPECT_EQ(fitted_name("宋江宋江宋江", "short_song", 100), "宋江宋江宋江");  // no English in Chinese
}

TEST_F(KitPlates, EnglishNamePlatesFitAndNarrow) {
  english();
  const std::string full = "Song Jiang the Timely Rain";
  // The name has to exceed the plate maximum, or keeping it whole below would prove nothing about
  // the missing short text.
  ASSERT_GT(text_width(full), NAMEPLATE_MAX);
  // Without an English short text the full name stays.
  EXPECT_EQ(fitted_name(full, "G:kit_test:no_short", 200), full);
  EXPECT_EQ(fitted_name("Wu", "G:kit_test:no_short", 200), "Wu");
  Label* caption = name_bar(root, {0, 0, 100, 14}, "Wu", GOLD, HAlign::center, "", "G:kit_test:no_short");
  // The plate shrinks to the text plus 4 and is centred in its room, floored to a whole pixel. A
  // text 13 wide would give 17, and (100 - 17) / 2 = 41.5 becomes 41. The name is also kept in a
  // tag and in the tooltip.
  const float narrow = static_cast<float>(text_width("Wu") + 4);
  EXPECT_EQ(at(root, 0)->rect(), Rect2(std::floor((100 - narrow) / 2), 0, narrow, 14));
  EXPECT_EQ(caption->tag("name_caption"), "Wu");
  EXPECT_EQ(caption->tooltip(), "Wu");
  EXPECT_EQ(caption->font_color(), GOLD);
}

TEST_F(KitPlates, RisingArrowsRiseAndFade) {
  SceneTree tree;
  Control* holder = rising_arrows(tree.root(), {0, 0, 50, 40}, XP_GREEN, 5, true);
  EXPECT_EQ(holder->tag("arrows"), 5);
  std::vector<Picture*> arrows;
  // Picks out the pictures alone, so that any helper child of a moving holder does not upset the
  // indexes.
  for (const auto& c : holder->children())
    if (auto* p = dynamic_cast<Picture*>(c.get())) arrows.push_back(p);
  ASSERT_EQ(arrows.size(), 5u);
  // At g = 0.3 the first arrow is 0.3 of the way from its foot (31) to 8 above the top.
  EXPECT_EQ(arrows[0]->position(), Vec2(std::round(0.5f * 10 - 4.5f), std::round(31 + (-8 - 31) * 0.3f)));
  EXPECT_FLOAT_EQ(arrows[0]->self_modulate().a, 1);
  // Alpha is set to 1 before comparing, so the colour is checked apart from the fade.
  EXPECT_EQ(arrows[0]->self_modulate().with_alpha(1), lightened(XP_GREEN, 0.2f));
  // Moving, the arrows run round every 0.9 s; one just past its foot is faint.
  tree.advance(0.09);
  // 0.09 of a 0.9 s round puts the first arrow at g = 0.1, lower than its resting 0.3: the motion
  // starts from the foot. Another 0.27 s brings it to 0.4, higher up and fully opaque.
  const float low = arrows[0]->position().y;
  EXPECT_NEAR(arrows[0]->self_modulate().a, 0.6f, 0.01f);
  tree.advance(0.27);
  EXPECT_LT(arrows[0]->position().y, low);
  EXPECT_FLOAT_EQ(arrows[0]->self_modulate().a, 1);
  // The arrow picture: white shape, dark green rim, clear corners.
  const Image& img = arrows[0]->texture()->image();
  EXPECT_EQ(img.width(), 9);
  EXPECT_EQ(img.height(), 11);
  // The shape is white so that self_modulate alone gives the arrow its colour.
  EXPECT_EQ(img.pixel(4, 1), WHITE);
  EXPECT_NEAR(img.pixel(4, 0).g, 0.25f, 0.01f);
  EXPECT_EQ(img.pixel(0, 10).a, 0);

  Control still;
  // A still holder must contain its three arrows and nothing else.
  Control* fixed = rising_arrows(still, {0, 0, 50, 40}, RED, 3, false);
  EXPECT_EQ(fixed->child_count(), 3);
}

}  // namespace
