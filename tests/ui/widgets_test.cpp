/*
 * Pins the exact geometry, frames and colours that the UiKit builders give their controls. Each
 * test builds widgets under a plain Control and reads back rectangles, tags, styles and child
 * order, without drawing a picture. Hover is played by emitting the button's signals by hand. Many
 * checks reach children by index, so the order in which a builder adds its parts is fixed here
 * too.
 */
#include "ui/widgets.h"

#include <gtest/gtest.h>

#include "kit_fixture.h"
#include "ui/text_layout.h"

using namespace UiKit;

namespace {

class KitWidgets : public KitTest {
 protected:
  Control root;
};

// The ornate frame needs all three: at least 96 wide, exactly 26 high, and the ornament flag. One
// pixel less in width or more in height falls back to the thin frame.
TEST_F(KitWidgets, ButtonsTakeTheOrnateFormOnlyAtLacquerHeightAndWidth) {
  const struct {
    float w, h;
    bool ornament;
    const char* frame;
  } cases[] = {
      {96, 26, true, "lacquer_jade"}, {95, 26, true, "jade_thin"},     {120, 27, true, "jade_thin"},
      {120, 26, false, "jade_thin"},  {200, 26, true, "lacquer_jade"},
  };
  for (auto c : cases) {
    Button* b = button(root, {0, 0, c.w, c.h}, "出征", "jade", true, c.ornament);
    EXPECT_EQ(b->tag("frame"), c.frame) << c.w << "x" << c.h;
    EXPECT_EQ(b->focus_mode(), FocusMode::none);
    EXPECT_EQ(b->mouse_filter(), MouseFilter::stop);
  }
}

TEST_F(KitWidgets, DisabledButtonsTurnGreyWithoutHoverFrame) {
  Button* off = button(root, {0, 0, 120, 26}, "出征", "red", false);
  // The disabled state overrides the asked colour: "red" still gets the grey frame.
  EXPECT_EQ(off->tag("frame"), "lacquer_grey");
  EXPECT_TRUE(off->disabled());
  EXPECT_EQ(off->font_color(ButtonState::normal), FAINT);
  EXPECT_EQ(off->font_color(ButtonState::disabled), FAINT);
  // Without a HoverFrame child there is nothing for a passing mouse to light up.
  EXPECT_EQ(off->find("HoverFrame"), nullptr);

  Button* gold = button(root, {0, 0, 60, 20}, "买", "gold");
  EXPECT_EQ(gold->tag("frame"), "gold_thin");
  // Gold buttons carry dark ink in both states, while the jade one below brightens its text on
  // hover.
  EXPECT_EQ(gold->font_color(ButtonState::normal), INK);
  EXPECT_EQ(gold->font_color(ButtonState::hover), INK);
  ASSERT_NE(gold->find("HoverFrame"), nullptr);

  Button* jade = button(root, {0, 0, 60, 20}, "买", "jade");
  EXPECT_EQ(jade->font_color(ButtonState::normal), TEXT);
  EXPECT_EQ(jade->font_color(ButtonState::hover), rgb(0xfffbe6));
  Control* ring = jade->find_as<Control>("HoverFrame");
  ASSERT_NE(ring, nullptr);
  EXPECT_FALSE(ring->visible());
  ASSERT_EQ(ring->child_count(), 2);
  // The ring is two nested rectangles lying outside the 60 × 20 button, by 3 and by 2 pixels on
  // every side: 60 + 6 by 20 + 6, then 60 + 4 by 20 + 4.
  EXPECT_EQ(static_cast<Control*>(ring->child(0))->rect(), Rect2(-3, -3, 66, 26));
  EXPECT_EQ(static_cast<Control*>(ring->child(1))->rect(), Rect2(-2, -2, 64, 24));
  jade->mouse_entered.emit();
  EXPECT_TRUE(ring->visible());
  jade->mouse_exited.emit();
  EXPECT_FALSE(ring->visible());

  // An enabled grey button works but never lights up.
  Button* grey = button(root, {0, 0, 60, 20}, "关", "grey");
  EXPECT_FALSE(grey->disabled());
  EXPECT_EQ(grey->find("HoverFrame"), nullptr);
}

TEST_F(KitWidgets, OrnateCaptionsBalanceAgainstTheKnot) {
  // Chinese glyphs are 12 wide: captions of 36, 72 and 84 pixels on a 120-pixel button.
  const struct {
    // The left margin stays at the knot and only the right one gives way: 28 for a caption of 36
    // pixels, 18 for 72, and no less than 10 however long the caption gets, as 84 and 108 show.
    const char* caption;
    float right;
  } cases[] = {{"中中中", 28}, {"中中中中中中", 18}, {"中中中中中中中", 10}, {"中中中中中中中中中", 10}};
  for (auto c : cases) {
    Button* b = button(root, {0, 0, 120, 26}, c.caption, "jade");
    // All states need the same margins, or the caption would jump when the button is hovered or
    // pressed.
    for (ButtonState s : {ButtonState::normal, ButtonState::hover, ButtonState::pressed, ButtonState::disabled}) {
      EXPECT_EQ(b->style(s)->content.left, LACQUER_KNOT) << c.caption;
      EXPECT_EQ(b->style(s)->content.right, c.right) << c.caption;
    }
  }
  // The shared lacquer style itself keeps its margins.
  EXPECT_EQ(_textured("lacquer_jade")->content.right, LACQUER_END);
  // A thin button's margins stay as they are.
  EXPECT_EQ(button(root, {0, 0, 120, 20}, "中", "jade")->style(ButtonState::normal)->content.right, 2);
}

TEST_F(KitWidgets, CentredLabelsArePlacedNotAligned) {
  Label* l = label(root, {10, 100, 80, 22}, "**兵**粮", TEXT, HAlign::center, VAlign::center);
  // Glyphs fill 11 rows, so a height of 22 leaves (22 − 11) / 2 = 5.5 above them. The label is
  // then moved up by GLYPH_TOP, the empty rows above the glyphs inside it.
  EXPECT_EQ(l->position().y, 100 + 6 - GLYPH_TOP);  // round(5.5) = 6
  EXPECT_EQ(l->size().y, 16);
  // The centring is already in the position, so the label must stay top-aligned or it would be
  // applied twice.
  EXPECT_EQ(l->v_align(), VAlign::top);
  // The ** marks are taken out of the shown text.
  EXPECT_EQ(l->text(), "兵粮");
  EXPECT_EQ(l->mouse_filter(), MouseFilter::ignore);
  // Halves round away from zero; odd spare rows and a rectangle smaller than the glyphs.
  EXPECT_EQ(centred_label_top(0, 22), 6 - GLYPH_TOP);
  // (12 − 11) / 2 = 0.5 goes to 1, and in the next line (10 − 11) / 2 = −0.5 goes to −1, where
  // rounding halves upwards would give 0.
  EXPECT_EQ(centred_label_top(0, 12), 1 - GLYPH_TOP);
  EXPECT_EQ(centred_label_top(0, 10), -1 - GLYPH_TOP);
  Label* top = label(root, {0, 40, 50, 30}, "上");
  // With no vertical centring asked for, the label keeps its rectangle as given.
  EXPECT_EQ(top->rect(), Rect2(0, 40, 50, 30));
}

TEST_F(KitWidgets, PipsAreSpacedByRoundedPitch) {
  ColorRect* bar = pips(root, {0, 0, 15, 5}, 2, 3, RED);
  ASSERT_EQ(bar->child_count(), 3);
  // The pitch is (15 − 1) / 3 = 4.67, so pips start at 1, 5.67 and 10.33, rounded to 1, 6 and 10.
  // Each ends one pixel before the next start, or before 15, which gives widths 4, 3 and 4.
  const float xs[] = {1, 6, 10}, ws[] = {4, 3, 4};
  for (int i = 0; i < 3; ++i) {
    auto* pip = static_cast<ColorRect*>(bar->child(i));
    EXPECT_EQ(pip->position().x, xs[i]) << i;
    EXPECT_EQ(pip->size().x, ws[i]) << i;
    // One pixel of the bar's 5 rows stays free above and below.
    EXPECT_EQ(pip->size().y, 3);
    EXPECT_EQ(pip->color(), i < 2 ? RED : PIP_OFF);
  }
  // More lit than there are pips lights them all; none at all draws no pips.
  ColorRect* full = pips(root, {0, 0, 15, 5}, 9, 3, RED);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(static_cast<ColorRect*>(full->child(i))->color(), RED);
  EXPECT_EQ(pips(root, {0, 0, 15, 5}, 0, 0, RED)->child_count(), 0);

  cracks(*bar, INK);
  EXPECT_EQ(bar->tag("cracked"), true);
  Node* lines = bar->find("Cracks");
  ASSERT_NE(lines, nullptr);
  ASSERT_EQ(lines->child_count(), 10);  // two columns of five rows
  // 0.25 × 15 → column 3: even rows at 3, odd rows at 4; 0.6 × 15 → column 9.
  EXPECT_EQ(static_cast<Control*>(lines->child(0))->position(), Vec2(3, 0));
  EXPECT_EQ(static_cast<Control*>(lines->child(1))->position(), Vec2(4, 1));
  // Children are added column by column, so index 5 is the top row of the second column.
  EXPECT_EQ(static_cast<Control*>(lines->child(5))->position(), Vec2(9, 0));
}

TEST_F(KitWidgets, PlaqueWidthFollowsItsText) {
  const struct {
    const char* text;
    // Each glyph adds 24 pixels, twice its 12, to a base of 36, with 96 as the least: three glyphs
    // give 72 + 36 = 108, and two would give 84 but get 96.
    float width;
  } cases[] = {{"中", 96}, {"中中", 96}, {"中中中", 108}, {"中中中中中", 156}};
  for (auto c : cases) {
    Control holder;
    plaque(holder, 320, 2, c.text);
    ASSERT_GE(holder.child_count(), 2);
    auto* frame_panel = static_cast<Control*>(holder.child(0));
    EXPECT_EQ(frame_panel->size(), Vec2(c.width, 34)) << c.text;
    // 320 is the plaque's centre, not its left edge: at width 108 it starts at 320 − 54 = 266.
    EXPECT_EQ(frame_panel->position(), Vec2(std::round(320 - c.width / 2), 2)) << c.text;
    EXPECT_EQ(frame_panel->tag("frame"), "wood");
  }
}

TEST_F(KitWidgets, FlatBoxesShadeTheirFillByState) {
  const Color fill{0.5f, 0.4f, 0.2f, 1};
  Button* b = box(root, {0, 0, 40, 16}, "是", fill, LINE, GOLD);
  // Hover multiplies the fill by 1.1, pressed by 0.85 and disabled by 0.7: 0.5 becomes 0.55 and
  // 0.425, and the green 0.4 becomes 0.28.
  EXPECT_FLOAT_EQ(b->style(ButtonState::hover)->fill.r, 0.55f);
  EXPECT_FLOAT_EQ(b->style(ButtonState::pressed)->fill.r, 0.425f);
  EXPECT_FLOAT_EQ(b->style(ButtonState::disabled)->fill.g, 0.28f);
  EXPECT_EQ(b->style(ButtonState::disabled)->edge, LINE);
  EXPECT_EQ(b->font_color(ButtonState::pressed), GOLD);
  EXPECT_EQ(b->style(ButtonState::normal)->content.left, 1);
}

TEST_F(KitWidgets, FacesMountTheirCropAndBigTextScalesAboutTheCentre) {
  Picture* p = face(root, {20, 20, 44, 44}, "no_such_person");
  ASSERT_EQ(root.child_count(), 2);
  // The frame is added first, so it lies behind the picture, and it shows one pixel beyond it on
  // each side.
  EXPECT_EQ(static_cast<Control*>(root.child(0))->rect(), Rect2(19, 19, 46, 46));
  EXPECT_EQ(p->texture(), nullptr);  // a missing portrait shows nothing

  Label* l = big(root, {0, 0, 140, 44}, "标题", CINNABAR);
  EXPECT_EQ(l->scale(), Vec2(2, 2));
  // The doubled label's centre stays on the rectangle's centre.
  const Rect2 g = l->global_rect();
  // Scaling about the top left corner would shift the centre away from 140 / 2 = 70.
  EXPECT_FLOAT_EQ(g.x + g.w / 2, 70);
  EXPECT_EQ(l->font_color(), CINNABAR);
}

TEST_F(KitWidgets, EnglishScrollTitlesTooWideAreDrawnSingle) {
  english();
  Control holder;
  scroll(holder, {0, 0}, "Campaign of the Marsh");  // wider than 70 pixels
  // The loop keeps the last Label among the children, which is taken as the title.
  Label* title = nullptr;
  for (const auto& c : holder.children())
    if (auto* l = dynamic_cast<Label*>(c.get())) title = l;
  ASSERT_NE(title, nullptr);
  // Guards the test's own premise: a narrower font would make the single-size check below
  // meaningless.
  ASSERT_GT(text_width("Campaign of the Marsh"), 70);
  EXPECT_EQ(title->scale(), Vec2(1, 1));
  Control holder2;
  scroll(holder2, {0, 0}, "Camp");
  for (const auto& c : holder2.children())
    if (auto* l = dynamic_cast<Label*>(c.get())) title = l;
  // If the second scroll had no label, `title` would still be the first one at scale 1, and this
  // check would fail.
  EXPECT_EQ(title->scale(), Vec2(2, 2));
}

}  // namespace
