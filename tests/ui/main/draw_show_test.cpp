// The draw show on a manual clock: the drop, the flip and the reveal, the star count, the clicks
// that skip and close, the joiners' queue and the demo end, the fast setting, and a show closed
// while it counts.
#include <gtest/gtest.h>

#include "core/stars.h"
#include "main_fixture.h"
#include "main_test_access.h"
#include "ui/main/main_layout.h"
#include "ui/sound.h"
#include "ui/ui_kit.h"

namespace {

using Draw = Market::RecruitDraw;

// The tests step the clock to just before and just after an expected moment. The show reveals
// itself 1.35 s after it opens, or after 0.68 s for a named star, and then counts its stars in.
class DrawShowTest : public MainTest {
 protected:
  // A loaded campaign on the map.
  void open_map() {
    write_save(save_of());
    start();
    ASSERT_TRUE(MainTestAccess::load_game(*main));
    frame();
  }
  // Advances in small frames, as the game would.
  void run(double seconds) {
    // The small margin absorbs the rounding of repeated additions, so 1.33 s takes 133 steps and
    // not 134. A time between two steps is rounded up.
    for (double t = 0; t < seconds - 1e-9; t += 0.01) tree->advance(0.01);
  }
  // The first click reveals the card and the next one closes the show. The frame afterwards lets
  // replaced nodes go before the next lookup. A failed assertion here leaves only this helper, not
  // the test.
  void click() {
    Button* catcher = button("DrawCatcher");
    ASSERT_NE(catcher, nullptr);
    ASSERT_TRUE(catcher->press());
    frame();
  }
  // Null without a plaque or past its last star, which is what ends the loop in lit().
  Control* star(int index) const {
    Node* plaque = at("DrawStarPlaque");
    return plaque ? plaque->find_as<Control>("Star_" + std::to_string(index)) : nullptr;
  }
  // The plaque's stars, true for each one shown.
  std::vector<bool> lit() const {
    std::vector<bool> out;
    // The result has one entry per star on the plaque, so comparing it with a vector checks the
    // number of stars as well as which are shown.
    for (int i = 0; star(i); ++i) out.push_back(star(i)->modulate().a > 0.5f);
    return out;
  }
  std::string hero() const { return Content::player_setup().roster[3]; }
};

TEST_F(DrawShowTest, TwoQuickClicksRevealWithEveryStarLitThenGoOn) {
  open_map();
  // A recruit's show goes back to recruiting, never to a joiner waiting in the queue.
  MainTestAccess::_draw_queue(*main) = {Content::player_setup().roster[4]};
  // The last argument is true for a show opened from recruiting and false for a joiner's, and
  // decides where the closing click leads.
  MainTestAccess::show_draw(*main, {hero(), "joined", 3, 0, false, 1}, true);
  run(0.2);
  EXPECT_FALSE(MainTestAccess::_draw_up(*main));
  ASSERT_NE(at("DrawBack"), nullptr);
  EXPECT_EQ(text_of("DrawHint"), "点一下翻开");
  click();
  EXPECT_TRUE(MainTestAccess::_draw_up(*main));
  EXPECT_NE(at("DrawFace"), nullptr);
  EXPECT_EQ(at("DrawBack"), nullptr);
  EXPECT_EQ(at<Control>("DrawCard")->position(), main_layout::DRAW_AT);
  EXPECT_EQ(text_of("DrawHeading"), "入伙");
  EXPECT_EQ(lit(), std::vector<bool>(3, true));
  EXPECT_EQ(text_of("DrawHint"), "点一下继续");
  // The flip that was still to come never happens.
  run(1.5);
  // By now 1.7 s have passed, beyond the 1.35 s at which the flip would have ended; a flip still
  // running would have changed the scale.
  EXPECT_EQ(at<Control>("DrawCard")->scale(), (Vec2{1, 1}));
  click();
  EXPECT_EQ(at("DrawShow"), nullptr);
  EXPECT_EQ(at("DrawShow_old"), nullptr);
  // The waiting joiner is still queued: closing a recruit's show does not take from the queue.
  EXPECT_EQ(MainTestAccess::_draw_queue(*main).size(), 1u);
}

TEST_F(DrawShowTest, AJoinerRevealsAfterTheFlipAndCountsHisStarsIn) {
  open_map();
  MainTestAccess::show_draw(*main, {hero(), "joined", 3, 0, false, 1}, false);
  // The reveal is caught between 1.33 s and 1.37 s. The stars are then read at 1.47 s (none), 1.55
  // s (the first) and 1.85 s (all three).
  run(1.33);
  EXPECT_FALSE(MainTestAccess::_draw_up(*main));
  run(0.04);
  ASSERT_TRUE(MainTestAccess::_draw_up(*main));
  EXPECT_EQ(text_of("DrawName").find(Content::heroes().get(hero()).name) != std::string::npos, true);
  ASSERT_NE(at("DrawWords"), nullptr);
  EXPECT_EQ(lit(), std::vector<bool>(3, false));
  run(0.1);
  EXPECT_EQ(lit(), std::vector<bool>(3, false));
  run(0.08);
  EXPECT_EQ(lit(), (std::vector<bool>{true, false, false}));
  run(0.3);
  EXPECT_EQ(lit(), std::vector<bool>(3, true));
}

TEST_F(DrawShowTest, ThreeJoinersInTurnThenThePendingDemoEnd) {
  open_map();
  const auto& roster = Content::player_setup().roster;
  const std::vector<std::string> came = {roster[3], roster[4], roster[5]};
  // The demo end has to wait for the queue: the closing click opens the next joiner's show while
  // one is left, and only the last click reaches the end screen.
  MainTestAccess::campaign(*main)._demo_end_pending = true;
  MainTestAccess::_show_came(*main, came);
  for (const std::string& id : came) {
    SCOPED_TRACE(id);
    ASSERT_NE(at("DrawShow"), nullptr);
    EXPECT_EQ(MainTestAccess::_draw_drawn(*main).hero, id);
    EXPECT_EQ(MainTestAccess::_draw_drawn(*main).outcome, "joined");
    EXPECT_EQ(MainTestAccess::_draw_drawn(*main).star, Stars::of(MainTestAccess::campaign(*main).stars, id));
    // Long enough for the reveal to come by itself, so the single click below closes the show
    // instead of revealing it.
    run(1.5);
    ASSERT_TRUE(MainTestAccess::_draw_up(*main));
    click();
  }
  EXPECT_EQ(screen().name(), "DemoEnd");
  EXPECT_TRUE(MainTestAccess::_draw_queue(*main).empty());
}

TEST_F(DrawShowTest, ANamedStarStartsFaceUpAndCountsOnlyTheNewStar) {
  open_map();
  MainTestAccess::show_draw(*main, {hero(), "star", 4, 0, true, 2}, true);
  EXPECT_NE(at("DrawFace"), nullptr);
  EXPECT_EQ(at("DrawBack"), nullptr);
  EXPECT_EQ(text_of("DrawHint"), "点一下跳过");
  // Without a flip the reveal comes at 0.68 s, between the readings at 0.66 s and 0.70 s. The
  // three stars he had are lit at once; the fourth is still dark at 1.00 s and lit by 1.08 s.
  run(0.66);
  EXPECT_FALSE(MainTestAccess::_draw_up(*main));
  run(0.04);
  ASSERT_TRUE(MainTestAccess::_draw_up(*main));
  EXPECT_EQ(text_of("DrawHeading"), "指名升到四星");
  EXPECT_EQ(lit(), (std::vector<bool>{true, true, true, false}));
  run(0.3);
  EXPECT_EQ(lit(), (std::vector<bool>{true, true, true, false}));
  run(0.08);
  EXPECT_EQ(lit(), std::vector<bool>(4, true));
}

TEST_F(DrawShowTest, ARefundIsSilveryAndCountsNoStar) {
  open_map();
  MainTestAccess::show_draw(*main, {hero(), "refund", 5, 40, false, 1}, true);
  // Only 0.05 s after the reveal all five stars are already lit, which a count could not have
  // reached.
  run(1.4);
  ASSERT_TRUE(MainTestAccess::_draw_up(*main));
  EXPECT_EQ(text_of("DrawHeading"), "折成金银");
  EXPECT_EQ(at<Label>("DrawHeading")->font_color(), main_layout::DRAW_SILVER);
  EXPECT_EQ(lit(), std::vector<bool>(5, true));
  EXPECT_NE(text_of("DrawWords").find("40"), std::string::npos);
}

TEST_F(DrawShowTest, FastRevealsSoonerButCountsAtTheSamePace) {
  open_map();
  MainTestAccess::sound(*main)->fast = true;
  MainTestAccess::sound(*main)->save();
  struct Case {
    Draw drawn;
    double reveal;  // at pace 1
    double step;
  };
  const Case cases[] = {
      {{hero(), "joined", 3, 0, false, 1}, 1.35, main_layout::DRAW_JOINED_STEP},
      {{hero(), "star", 5, 0, false, 1}, 1.35, main_layout::DRAW_STAR_STEP},
      {{hero(), "star", 4, 0, true, 2}, 0.68, main_layout::DRAW_STAR_STEP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawn.outcome + (c.drawn.named ? " named" : ""));
    MainTestAccess::show_draw(*main, c.drawn, false);
    // The fast setting divides only the time to the reveal: 1.35 s becomes about 0.844 s and 0.68
    // s becomes 0.425 s. The star steps below are used undivided.
    const double reveal = c.reveal / 1.6;
    run(reveal - 0.03);
    EXPECT_FALSE(MainTestAccess::_draw_up(*main));
    run(0.04);
    ASSERT_TRUE(MainTestAccess::_draw_up(*main));
    const int last = c.drawn.star - 1;
    EXPECT_FALSE(lit()[static_cast<size_t>(last)]);
    // The first counted star: the joiner's first, the star's new one.
    const size_t first = c.drawn.outcome == "joined" ? 0 : static_cast<size_t>(last);
    // The clock already stands up to 0.02 s past the reveal, so stopping 0.04 s short of a step
    // keeps this reading before the star, even when the time is rounded up. The next 0.08 s carry
    // it past.
    run(c.step - 0.04);
    EXPECT_FALSE(lit()[first]);
    run(0.08);
    EXPECT_TRUE(lit()[first]);
  }
}

TEST_F(DrawShowTest, AShowClosedMidCountLeavesNoTweenOrTimer) {
  open_map();
  run(0.1);
  // Counted after the map has settled, since the map may run tweens and timers of its own; the
  // show has to bring both counts back to these values.
  const int tweens = tree->running_tweens(), timers = tree->running_timers();
  MainTestAccess::show_draw(*main, {hero(), "joined", 3, 0, false, 1}, false);
  // Just after the reveal, with the third star still to come, so the click closes the show in the
  // middle of its count.
  run(1.4);
  ASSERT_TRUE(MainTestAccess::_draw_up(*main));
  ASSERT_FALSE(lit()[2]);
  click();
  EXPECT_EQ(at("DrawShow"), nullptr);
  frame();
  EXPECT_EQ(tree->running_tweens(), tweens);
  EXPECT_EQ(tree->running_timers(), timers);
  // A show replaced before its reveal leaves nothing running either.
  MainTestAccess::show_draw(*main, {hero(), "joined", 3, 0, false, 1}, false);
  run(0.5);
  // Replaces the first show 0.5 s in. A reveal left over from it would come 0.85 s into the new
  // one, within the run below.
  MainTestAccess::show_draw(*main, {hero(), "refund", 5, 40, false, 1}, false);
  EXPECT_EQ(screen().children_named("DrawShow").size(), 1u);
  run(1.4);
  EXPECT_EQ(text_of("DrawHeading"), "折成金银");
  click();
  frame();
  EXPECT_EQ(tree->running_tweens(), tweens);
}

TEST_F(DrawShowTest, AHeroWithoutFigureArtShowsHisPortrait) {
  open_map();
  MainTestAccess::show_draw(*main, {hero(), "joined", 3, 0, false, 1}, false);
  // Clicking at once skips the drop and the flip, so the face can be checked without running the
  // clock.
  click();
  EXPECT_NE(at("DrawFigure"), nullptr);
  EXPECT_EQ(at("DrawPortrait"), nullptr);
  // A record the data does not know: no figure, a portrait in its place, one line of words.
  MainTestAccess::show_draw(*main, {"nobody", "joined", 3, 0, false, 1}, false);
  click();
  EXPECT_EQ(at("DrawFigure"), nullptr);
  EXPECT_NE(at("DrawPortrait"), nullptr);
  EXPECT_NE(at("DrawWords"), nullptr);
  EXPECT_EQ(at("DrawSource"), nullptr);
}

TEST_F(DrawShowTest, TheBackActionAdvancesTheShowAsAClickWould) {
  open_map();
  MainTestAccess::show_draw(*main, {hero(), "joined", 3, 0, false, 1}, false);
  run(0.2);
  // Back at 0.2 s reveals, as a first click would, and the second back closes.
  MainTestAccess::mobile_back(*main);
  EXPECT_TRUE(MainTestAccess::_draw_up(*main));
  MainTestAccess::mobile_back(*main);
  frame();
  EXPECT_EQ(at("DrawShow"), nullptr);
}

TEST_F(DrawShowTest, TheTitlesResetForgetsTheShowAndItsQueue) {
  open_map();
  // The first of the two is on show and the second still waits, so the title has both a running
  // show and a queue to forget.
  MainTestAccess::_show_came(*main, {hero(), Content::player_setup().roster[4]});
  run(0.5);
  MainTestAccess::show_title(*main);
  frame();
  EXPECT_TRUE(MainTestAccess::_draw_queue(*main).empty());
  EXPECT_FALSE(MainTestAccess::_draw_up(*main));
  EXPECT_EQ(MainTestAccess::_draw_drawn(*main), Draw{});
  // The handle must not outlive the screen it pointed into, or later code would reach a freed
  // show.
  EXPECT_FALSE(MainTestAccess::_draw_show(*main).alive());
}

}  // namespace
