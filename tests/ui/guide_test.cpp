// The guide overlay's geometry: the veil's painted bands, where arrows and their words stand,
// the coach panel's sizes and the search for its place; and the marks' tags and pulse.
#include "ui/guide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gfx/scene_tree.h"
#include "platform/gfx/sprite_strip.h"
#include "strips_fixture.h"
#include "ui/fx.h"
#include "ui/text_layout.h"
#include "ui/text_measure.h"
#include "ui/widgets.h"

namespace {

using Guide::SCREEN;

class GuideTest : public KitTest {};

TEST(GuideVeil, PaintedRectsOverlapNothingAndTileTheRest) {
  struct Case {
    const char* name;
    std::vector<Rect2> holes;
  };
  const std::vector<Case> cases = {
      {"none", {}},
      {"side by side", {{100, 100, 50, 40}, {200, 100, 50, 40}}},
      {"overlapping", {{100, 100, 80, 60}, {150, 130, 80, 60}, {120, 90, 20, 200}}},
      {"touching", {{100, 100, 50, 50}, {150, 100, 50, 50}, {100, 150, 100, 20}}},
      {"past the edges", {{-30, -20, 100, 80}, {600, 300, 100, 100}}},
      {"off screen", {{700, 100, 50, 50}, {-90, 200, 40, 40}, {100, 400, 30, 30}}},
      {"without area", {{100, 100, 0, 50}, {200, 200, 40, -5}}},
      {"nested", {{50, 50, 300, 200}, {100, 100, 20, 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Rect2> painted = Guide::shade_rects(c.holes);
    std::vector<int> cover(640 * 360, 0);
    for (const Rect2& r : painted) {
      ASSERT_FALSE(r.empty());
      for (int y = static_cast<int>(r.y); y < static_cast<int>(r.bottom()); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.right()); ++x) ++cover[y * 640 + x];
    }
    int faults = 0;
    for (int y = 0; y < 360 && faults < 5; ++y)
      for (int x = 0; x < 640 && faults < 5; ++x) {
        bool in_hole = false;
        for (const Rect2& h : c.holes) in_hole = in_hole || (!h.empty() && h.contains({x + 0.5f, y + 0.5f}));
        const int want = in_hole ? 0 : 1;
        if (cover[y * 640 + x] != want) {
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") painted " << cover[y * 640 + x] << " times";
          ++faults;
        }
      }
  }
  EXPECT_EQ(Guide::shade_rects({}), std::vector<Rect2>{Rect2(0, 0, 640, 360)});
}

TEST_F(GuideTest, PanelSizesForEachFormCountLines) {
  struct Case {
    const char* form;
    const char* words;
    Vec2 size;
  };
  for (const Case& c : {Case{"wide", "甲乙", {308, 62}}, Case{"wide", "甲\n乙\n丙", {308, 90}},
                        Case{"mid", "甲乙", {262, 64}}, Case{"mid", "甲\n乙\n丙", {262, 98}},
                        Case{"narrow", "甲乙", {162, 108}}, Case{"narrow", "甲\n乙\n丙", {162, 142}}}) {
    SCOPED_TRACE(std::string(c.form) + " " + c.words);
    EXPECT_EQ(Guide::panel_size(c.words, c.form), c.size);
  }
  // English counts at most eight lines.
  english();
  const std::string ten = "a\nb\nc\nd\ne\nf\ng\nh\ni\nj";
  EXPECT_EQ(Guide::panel_size(ten, "wide"), Vec2(308, 30 + 8 * 17 + 9));
  EXPECT_EQ(Guide::panel_size(ten, "narrow"), Vec2(162, 82 + 8 * 17 + 9));
}

TEST_F(GuideTest, ArrowsStandOverWithRoomElseUnder) {
  EXPECT_EQ(Guide::stands({100, 47, 40, 20}), "over");
  EXPECT_EQ(Guide::stands({100, 46, 40, 20}), "under");
  EXPECT_EQ(Guide::stands({100, 46, 40, 20}, "left"), "left");
  EXPECT_EQ(Guide::stands({100, 200, 40, 20}, "sideways"), "over");
  EXPECT_EQ(Guide::side_of_line({400, 100, 132, 20}), "right");  // 532 + 108 = 640
  EXPECT_EQ(Guide::side_of_line({400, 100, 133, 20}), "left");

  const Rect2 target(101, 101, 40, 21);
  struct Case {
    const char* side;
    Vec2 tip;
    Rect2 area;
  };
  // Tips sit 6 off the middle of an edge (rounded); each arrow is 32 broad and 38 long.
  for (const Case& c : {Case{"over", {121, 95}, {105, 57, 32, 38}}, Case{"under", {121, 128}, {105, 128, 32, 38}},
                        Case{"right", {147, 112}, {147, 96, 38, 32}}, Case{"left", {95, 112}, {57, 96, 38, 32}}}) {
    SCOPED_TRACE(c.side);
    EXPECT_EQ(Guide::arrow_tip(target, c.side), c.tip);
    EXPECT_EQ(Guide::arrow_area(target, "", c.side), c.area);
  }
}

TEST_F(GuideTest, WordPlatesBesideTheArrowAndFlipAtTheEdge) {
  const float w = static_cast<float>(UiKit::text_width("出牌") + 12);
  const Rect2 target(100, 100, 40, 20);
  EXPECT_EQ(Guide::word_rect(target, "出牌", "right"), Rect2(146 + 40, 102, w, 16));
  EXPECT_EQ(Guide::word_rect(target, "出牌", "left"), Rect2(94 - 40 - w, 102, w, 16));
  EXPECT_EQ(Guide::word_rect(target, "出牌", "over"), Rect2(132, 60, w, 16));
  EXPECT_EQ(Guide::word_rect(target, "出牌", "under"), Rect2(132, 144, w, 16));
  // With a word the area holds the arrow and the plate.
  EXPECT_EQ(Guide::arrow_area(target, "出牌", "right"), Rect2(146, 94, 40 + w, 32));

  // Over a target near the right edge: the plate's right edge may reach 638, not pass it.
  const float fits = 638 - w - 12;  // the tip x at which the plate just fits
  const Rect2 at_edge(fits - 20, 100, 40, 20);
  EXPECT_EQ(Guide::word_rect(at_edge, "出牌").x, fits + 12);
  const Rect2 past(fits - 19, 100, 40, 20);
  EXPECT_EQ(Guide::word_rect(past, "出牌").right(), fits + 1 - 12);
}

TEST_F(GuideTest, ClearSideTakesTheFirstSideOnScreenAndFree) {
  const Rect2 target(300, 150, 40, 20);
  EXPECT_EQ(Guide::clear_side(target, "", {}), "over");
  // Something over the target: under is next.
  EXPECT_EQ(Guide::clear_side(target, "", {{290, 100, 60, 30}}), "under");
  // A rectangle 4 away from the over arrow touches its grown edge only: still clear.
  const Rect2 over = Guide::arrow_area(target, "");
  EXPECT_EQ(Guide::clear_side(target, "", {{over.x, over.y - 4 - 10, 32, 10}}), "over");
  EXPECT_EQ(Guide::clear_side(target, "", {{over.x, over.y - 4 - 9, 32, 10}}), "under");
  // A target filling the screen leaves no arrow on it; others around a small one block all.
  EXPECT_EQ(Guide::clear_side({0, 0, 640, 360}, "", {}), "");
  EXPECT_EQ(Guide::clear_side(target, "", {{200, 50, 240, 260}}), "");
}

TEST_F(GuideTest, PanelPlacement) {
  const Vec2 middle = SCREEN / 2;
  // Nothing to keep or avoid: the grid spot nearest the centre, the upper-left among equals.
  Guide::PanelPlacement free = Guide::place({308, 62}, {}, {}, middle);
  EXPECT_EQ(free.at, Vec2(164, 148));
  EXPECT_NEAR(free.cost, std::sqrt(5.0) * 1.6, 1e-4);
  // Larger than the screen less its margins: centred, at infinite cost.
  Guide::PanelPlacement big = Guide::place({640, 100}, {}, {}, middle);
  EXPECT_EQ(big.at, Vec2(0, 130));
  EXPECT_TRUE(std::isinf(big.cost));
  // A kept rectangle over the middle pushes the panel clear of it, 3 pixels apart at least.
  const Rect2 kept(200, 100, 240, 160);
  Guide::PanelPlacement clear = Guide::place({308, 62}, {kept}, {}, middle);
  EXPECT_LT(clear.cost, Guide::BLOCKED);
  EXPECT_FALSE(Rect2(clear.at, {308, 62}).grown(3).intersects(kept));
  // Kept rectangles everywhere: the best of the blocked, flagged by its cost.
  Guide::PanelPlacement forced = Guide::place({308, 62}, {{0, 0, 640, 360}}, {}, middle);
  EXPECT_GE(forced.cost, Guide::BLOCKED);
  // Rather-not rectangles weigh lightly: the panel leaves the dice area when it can.
  const Rect2 dice(100, 120, 440, 120);
  Guide::PanelPlacement aside = Guide::place({308, 62}, {}, {dice}, middle);
  EXPECT_FALSE(Rect2(aside.at, {308, 62}).intersects(dice));
}

TEST_F(GuideTest, MarksCarryTheirKindAndPulse) {
  SceneTree tree;
  Guide::Mark* act = Guide::mark(tree.root(), {10, 10, 40, 40}, "act", true);
  Guide::Mark* next = Guide::mark(tree.root(), {60, 10, 40, 40}, "next", false);
  Guide::Mark* pick = Guide::picked(tree.root(), {110, 10, 40, 40}, true, "HallPick");
  EXPECT_EQ(act->tag("guide"), "act");
  EXPECT_EQ(act->z_index(), Guide::ABOVE_MENUS);
  EXPECT_EQ(act->mouse_filter(), MouseFilter::ignore);
  EXPECT_EQ(next->tag("guide"), "next");
  EXPECT_EQ(next->z_index(), 0);
  EXPECT_EQ(pick->name(), "HallPick");
  EXPECT_EQ(pick->tag("guide"), "picked");
  EXPECT_EQ(pick->reach, 0.0f);
  tree.advance(0.45);
  EXPECT_NEAR(act->beat(), 0.5, 1e-6);  // 0.9 s a beat
  EXPECT_NEAR(pick->beat(), 0.45 / 1.4, 1e-6);
  EXPECT_EQ(next->beat(), 0.0);  // not lively: still
  tree.advance(0.9);
  EXPECT_NEAR(act->beat(), 0.5, 1e-6);  // and again, for ever

  Guide::Veil* veil = Guide::veil(tree.root(), {{10, 10, 40, 40}});
  EXPECT_EQ(veil->name(), "GuideVeil");
  EXPECT_EQ(veil->size(), SCREEN);
  EXPECT_EQ(veil->mouse_filter(), MouseFilter::ignore);
  EXPECT_EQ(tree.control_at({20, 20}), nullptr);
}

}  // namespace

namespace {

class GuideArrowTest : public GuideTest {
 protected:
  void SetUp() override {
    GuideTest::SetUp();
    Fx::reset();
  }
  void TearDown() override {
    Fx::reset();
    GuideTest::TearDown();
  }
  void shipped_strips() { use_shipped_strips(package_); }
};

TEST_F(GuideArrowTest, TheArrowPointsAtTheTargetFromEachSide) {
  shipped_strips();
  const StripSpec& spec = Fx::specs().at("guide_arrow");
  ASSERT_TRUE(spec.anchor);
  const Rect2 target(200, 150, 60, 40);
  for (std::string_view side : Guide::SIDES) {
    SCOPED_TRACE(side);
    SceneTree tree;
    Guide::arrow(tree.root(), target, "", true, side);
    auto* strip = tree.root().find_as<SpriteStrip>("GuideArrow");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->z_index(), Guide::ABOVE_MENUS);
    EXPECT_TRUE(strip->playing());
    EXPECT_EQ(tree.root().find("GuideWord"), nullptr);
    // The centre of the tip pixel, in the strip's own drawing, lands on the tip's pixel.
    const float w = static_cast<float>(spec.w), h = static_cast<float>(spec.h);
    const Vec2 off = strip->offset();
    const float row = side == "under" ? h - 1 - spec.anchor->y : spec.anchor->y;
    const Vec2 tip_pixel(-w / 2 + off.x + spec.anchor->x + 0.5f, -h / 2 + off.y + row + 0.5f);
    const Vec2 landed = strip->global_transform().apply(tip_pixel);
    const Vec2 tip = Guide::arrow_tip(target, side) + Vec2(0.5f, 0.5f);
    EXPECT_NEAR(landed.x, tip.x, 1e-3);
    EXPECT_NEAR(landed.y, tip.y, 1e-3);
  }
}

TEST_F(GuideArrowTest, AStillArrowAndItsWord) {
  shipped_strips();
  SceneTree tree;
  const Rect2 target(200, 150, 60, 40);
  Guide::arrow(tree.root(), target, "出牌", false);
  auto* strip = tree.root().find_as<SpriteStrip>("GuideArrow");
  ASSERT_NE(strip, nullptr);
  EXPECT_FALSE(strip->playing());
  EXPECT_EQ(strip->frame(), 0);
  auto* word = tree.root().find_as<Control>("GuideWord");
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(word->rect(), Guide::word_rect(target, "出牌"));
  EXPECT_EQ(word->tag("guide_word"), "出牌");
  EXPECT_EQ(word->z_index(), Guide::ABOVE_MENUS);
}

TEST_F(GuideArrowTest, WithoutItsStripTheWordStillShows) {
  SceneTree tree;  // no strip table in this package
  Guide::arrow(tree.root(), {200, 150, 60, 40}, "出牌", true, "right");
  EXPECT_EQ(tree.root().find("GuideArrow"), nullptr);
  EXPECT_NE(tree.root().find("GuideWord"), nullptr);
}

}  // namespace

namespace {

// The coach's overlay over a few controls, drawn offscreen for a person to look at: the veil
// with two holes, the three marks, an arrow with its word and a panel placed clear of them.
using GuideShot = StripsShot;

TEST_F(GuideShot, VeilMarksArrowAndPanel) {
  SceneTree tree;
  Control& root = tree.root();
  root.set_size({640, 360});
  UiKit::theme();
  UiKit::panel(root, {0, 0, 640, 360}, UiKit::GROUND_OUT, UiKit::LINE_DIM);
  for (int col = 0; col < 3; ++col)
    UiKit::panel(root, {180.0f + col * 96, 60, 84, 60}, UiKit::GROUND_OURS, UiKit::LINE);
  const Rect2 card(120, 282, 48, 66), end_turn(520, 320, 96, 26), seat(276, 60, 84, 60);
  UiKit::frame(root, card, "card");
  UiKit::button(root, end_turn, "结束回合", "red");

  Guide::veil(root, {card.grown(4), seat.grown(4)});
  Guide::mark(root, card, "act", true);
  Guide::mark(root, seat, "next", true);
  Guide::picked(root, end_turn, true);
  Guide::arrow(root, card, "拖这张牌", true);

  const std::string words = "把这张牌拖到前军中间的空位上。出牌要花令，每回合的令会慢慢多起来。";
  const Vec2 size = Guide::panel_size(words, "wide");
  const std::vector<Rect2> keep = {card, seat, Guide::arrow_area(card, "拖这张牌")};
  const Guide::PanelPlacement at = Guide::place(size, keep, {end_turn}, card.center());
  ASSERT_LT(at.cost, Guide::BLOCKED);
  const Rect2 panel(at.at, size);
  UiKit::frame(root, panel, "paper");
  UiKit::face(root, {panel.x + 10, panel.y + 9, Guide::HEAD.x, Guide::HEAD.y}, "wuyong");
  UiKit::marked(root, {panel.x + 64, panel.y + 12, 228 + UiKit::HANG, size.y - 20}, words, 228);

  tree.advance(0.3);
  Canvas canvas;
  tree.draw(canvas);
  Image img = shoot(canvas, "guide", UiKit::BACKDROP);
  for (const Rect2& k : keep) EXPECT_FALSE(panel.grown(3).intersects(k));
  // Inside a hole the ground shows undimmed; outside, the shade darkens it.
  EXPECT_TRUE(near(rgb8(img.pixel(300, 62)), rgb8(UiKit::GROUND_OURS)));
  EXPECT_FALSE(near(rgb8(img.pixel(204, 62)), rgb8(UiKit::GROUND_OURS)));
}

}  // namespace
