/*
 * Plays the full-screen picture shown for a hero's move and checks its length, words, figures,
 * streaks, flashes and hold on the mouse. A test starts one on the tree's root, runs the clock,
 * and then looks at the node itself or at the commands recorded by drawing the tree onto a canvas.
 * The node must be fetched right after it is started, because it is found as the root's newest
 * child. It frees itself when its time is up, so a test that outlives it needs a NodeRef and not a
 * plain pointer.
 */
#include "ui/cut_in.h"

#include <gtest/gtest.h>

#include "i18n/game_text.h"
#include "platform/base/text_util.h"
#include "platform/gfx/button.h"
#include "vfx_fixture.h"

namespace {

class CutIns : public VfxTest {
 protected:
  // Null when the newest child is of another type; the root must have at least one child.
  CutIn* last() { return dynamic_cast<CutIn*>(tree.root().child(tree.root().child_count() - 1)); }
  // Drawing doesn't move the clock, so what is recorded belongs to the time reached by the last
  // run.
  Canvas drawn() {
    Canvas c;
    tree.draw(c);
    return c;
  }
};

TEST_F(CutIns, ItLastsItsClockAtItsPaceAndThenFreesItself) {
  // The length is 1.65 s divided by the speed: 1.65 / 1.6 = 1.03125. Speeds are held at 0.1 or
  // more, so 0.05 gives 1.65 / 0.1 = 16.5 and not 33, and a speed of 0 further down gives the same
  // instead of dividing by zero.
  for (auto [speed, length] : {std::pair{1.6, 1.03125}, {0.05, 16.5}, {1.0, 1.65}}) {
    SCOPED_TRACE(speed);
    EXPECT_DOUBLE_EQ(CutIn::play_style(tree.root(), "vfx_hero", "天罡", "晁盖", 0, speed, CutIn::Style::ULTIMATE),
                     length);
    NodeRef<CutIn> cut = last();
    EXPECT_EQ(cut->rect(), Rect2(0, 0, 640, 360));
    // Stops 0.05 s short of the end, then goes 0.01 s past it, which pins the moment of removal
    // closely from both sides.
    run(length - 0.05, 0.01);
    EXPECT_TRUE(cut.alive());
    run(0.06, 0.01);
    EXPECT_FALSE(cut.exists());
  }
  EXPECT_DOUBLE_EQ(CutIn::play_team(tree.root(), {"vfx_hero"}, {}, "合击", "甲", 1, 0.0), 16.5);
  // The last argument chooses the style: the known caption turns into the commander's style, while
  // an unknown one falls to OTHER and is kept as written.
  EXPECT_DOUBLE_EQ(CutIn::play(tree.root(), "vfx_hero", "阵前单挑", "晁盖", 0, 2.0, "主帅出马"), 0.825);
  EXPECT_EQ(last()->style, CutIn::Style::COMMANDER);
  CutIn::play(tree.root(), "vfx_hero", "阵前单挑", "晁盖", 0, 2.0, "夜袭");
  EXPECT_EQ(last()->style, CutIn::Style::OTHER);
  EXPECT_EQ(last()->custom_caption, "夜袭");
}

TEST_F(CutIns, TheMovesNameSizeFollowsItsLengthAndWidth) {
  // Five Han characters still get 36, six get 30 and eight get 24. Latin letters count for less,
  // so twelve of them also get 24.
  EXPECT_EQ(CutIn::caption_size("智取生辰纲"), 36);
  EXPECT_EQ(CutIn::caption_size("天罡北斗诛邪"), 30);
  EXPECT_EQ(CutIn::caption_size("七星聚义夺取生辰"), 24);
  EXPECT_EQ(CutIn::caption_size("Raging Tiger"), 24);
  EXPECT_EQ(CutIn::caption_size("Five"), 36);
  EXPECT_EQ(CutIn::caption_size("The Heavenly Dipper Strikes Down Every Evil Spirit Under The Whole Wide Sky"),
            12);  // too wide at 2×
  EXPECT_EQ(Font::scale_for(30), 3);

  // Drawn at its size, its line box standing on the baseline middle + 0.3 × size.
  CutIn::play_style(tree.root(), "vfx_hero", "智取生辰纲", "吴用", 0, 1.0, CutIn::Style::ULTIMATE);
  run(0.6);
  Canvas c = drawn();
  const auto texts = c.all_of<draw::TextCmd>();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->text, "智取生辰纲");
  EXPECT_EQ(texts[0]->size, 36);
  EXPECT_EQ(texts[0]->outline, 6);
  const FontHandle font = Font::game_font();
  // The middle of the 360-high screen is 180, so the baseline is round(180 + 10.8) = 191; text is
  // placed by the top of its line box, hence the ascent is taken off. Sideways, the name ends 40
  // from the right edge, at 600.
  EXPECT_EQ(texts[0]->position.y, std::round(180 + 0.3f * 36) - font->ascent(36));
  EXPECT_EQ(texts[0]->position.x, 640 - 40 - font->width("智取生辰纲", 36));
  EXPECT_EQ(texts[1]->text, "吴用 · 绝技");
  EXPECT_EQ(texts[1]->size, 12);
  // Right-aligned with the name.
  EXPECT_EQ(texts[1]->position.x + font->width(texts[1]->text, 12),
            texts[0]->position.x + font->width("智取生辰纲", 36));
}

TEST_F(CutIns, KindWordsAreShownInTheCurrentLanguage) {
  const struct {
    CutIn::Style style;
    const char* chinese;
  } cases[] = {{CutIn::Style::ULTIMATE, "绝技"},
               {CutIn::Style::COMBINED, "合击"},
               {CutIn::Style::COMMANDER, "主帅出马"},
               {CutIn::Style::SUBSTITUTE, "代战出马"}};
  // Needs no tree, as the word depends on the style and the current language alone.
  CutIn cut;
  for (const auto& c : cases) {
    cut.style = c.style;
    EXPECT_EQ(cut.kind_word(), c.chinese);
  }
  vfx.kit.english();
  for (const auto& c : cases) {
    cut.style = c.style;
    EXPECT_FALSE(utf8_text::has_han(cut.kind_word())) << c.chinese << " → " << cut.kind_word();
  }
}

// The middle id has no picture, so three names give two figures. Elements belong to the original
// places: "water" goes with the dropped figure and the third has none, so the ally must end up
// with an empty element and not inherit "water".
TEST_F(CutIns, AJointAttackShowsTheFiguresItHasClosedUp) {
  CutIn::play_team(tree.root(), {"vfx_hero", "vfx_nobody", "vfx_ally"}, {"fire", "water"}, "三才阵", "甲、乙、丙", 0);
  CutIn* cut = last();
  ASSERT_EQ(cut->team.size(), 2u);
  EXPECT_EQ(cut->team[1], (std::pair<std::string, std::string>{"vfx_ally", ""}));
  EXPECT_EQ(cut->element, "fire");
  run(0.5, 0.05);
  EXPECT_EQ(cut->figure_count(), 2);
  Canvas c = drawn();
  std::vector<float> lefts;
  for (const auto* t : c.all_of<draw::TextureCmd>())
    if (t->modulate.r > 0.5f) lefts.push_back(t->dest.x);  // the figures, not their shadows
  ASSERT_EQ(lefts.size(), 2u);
  // The second figure stands 104 to the right of the first, with no gap left for the missing one.
  EXPECT_EQ(lefts[0], 12);
  EXPECT_EQ(lefts[1], 116);
  // Every picture stays between the bars.
  const Rect2 stage = CutIn::stage(72, 288);
  EXPECT_EQ(stage, Rect2(0, 74, 640, 212));
  for (const auto* t : c.all_of<draw::TextureCmd>()) EXPECT_TRUE(stage.encloses(t->dest));
}

TEST_F(CutIns, StreaksRepeatForOneHeroAndCrossTheBand) {
  // The streaks are derived from the hero's id, so two calls must agree and another hero must
  // differ.
  const auto a = CutIn::streaks_of("chaogai");
  ASSERT_EQ(a.size(), 34u);
  const auto b = CutIn::streaks_of("chaogai");
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].y, b[i].y);
    EXPECT_EQ(a[i].speed, b[i].speed);
    EXPECT_GE(a[i].y, 78);
    EXPECT_LE(a[i].y, 282);
    EXPECT_GE(a[i].length, 30);
    EXPECT_LE(a[i].length, 150);
    EXPECT_TRUE(a[i].thick == 1 || a[i].thick == 2);
  }
  EXPECT_NE(CutIn::streaks_of("wuyong")[0].y, a[0].y);
  // Side 1 runs them leftward and wraps them into [−length, 640).
  CutIn::play_style(tree.root(), "chaogai", "天罡", "晁盖", 1, 1.0, CutIn::Style::COMMANDER);
  run(1.0, 0.05);
  int streaks = 0;
  const Canvas c = drawn();
  for (const auto* r : c.all_of<draw::RectCmd>())
    if (r->rect.h <= 2 && r->rect.w >= 30 && r->rect.w <= 150 && r->color == Color(1, 1, 1, r->color.a)) {
      ++streaks;
      EXPECT_GE(r->rect.x, -r->rect.w);
      EXPECT_LT(r->rect.x, 640);
    }
  EXPECT_EQ(streaks, 34);
}

TEST_F(CutIns, ClicksStopAtItWhileItLives) {
  // Added before the cut-in, so the cut-in lies above it. The click at (320, 180) is the middle of
  // the button and would press it if nothing were in the way.
  auto* button = tree.root().make_child<Button>();
  button->set_rect({300, 160, 40, 40});
  int pressed = 0;
  button->pressed.connect([&] { ++pressed; });
  auto click = [&] {
    tree.dispatch(InputEvent::mouse_button({320, 180}, MouseButton::left, true));
    tree.dispatch(InputEvent::mouse_button({320, 180}, MouseButton::left, false));
  };
  CutIn::play_style(tree.root(), "vfx_hero", "天罡", "晁盖", 0, 1.0, CutIn::Style::ULTIMATE);
  run(0.2);
  click();
  EXPECT_EQ(pressed, 0);
  // Brings the total to 1.7 s, past the 1.65 s life, so the same click now reaches the button.
  run(1.5);
  click();
  EXPECT_EQ(pressed, 1);
}

TEST_F(CutIns, FlashesOpenAndCloseIt) {
  CutIn::play_style(tree.root(), "", "天罡", "晁盖", 0, 1.0, CutIn::Style::ULTIMATE);
  // The last rectangle drawn lies on top. It counts as the flash if it fills the screen with red
  // at 1; otherwise the flash is taken as 0.
  auto flash = [&] {
    const Canvas c = drawn();
    const auto rects = c.all_of<draw::RectCmd>();
    const auto* top = rects.back();
    return top->rect == Rect2(0, 0, 640, 360) && top->color.r == 1 ? top->color.a : 0.0f;
  };
  tree.advance(0.1);
  EXPECT_NEAR(flash(), 0.75, 1e-4);
  run(0.7, 0.1);
  EXPECT_EQ(flash(), 0.0f);
  run(0.69, 0.01);  // 1.49
  EXPECT_NEAR(flash(), 0.75, 0.06);
  const Canvas c = drawn();
  EXPECT_TRUE(c.all_of<draw::TextureCmd>().empty()) << "an empty hero id draws no picture";
}

}  // namespace
