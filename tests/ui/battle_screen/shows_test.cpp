// The dice strip (kept and dropped dice, the landing sound and wait, bad groups), banners, and
// the seven-star notice (once, on a free turn only, hidden by a batch, nothing in instant mode).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/content/content.h"
#include "show_scene.h"
#include "ui/battle_screen/battle_screen_test_access.h"
#include "ui/ui_kit.h"

namespace {

// A missing value leaves the "value" key out altogether instead of writing null, which is how the
// case without a kept die is made.
Json group(std::vector<int> rolls, std::optional<int> value, const char* mode = "plain") {
  Json g{{"rolls", rolls}, {"mode", mode}};
  if (value) g["value"] = *value;
  return g;
}

// Adds one reader, dice(), to the show fixture. It looks at the strip standing at the moment of
// the call, so a test must call it while the strip's show still runs.
class ShowsTest : public ShowTest {
 protected:
  // The dice of the standing strip, left to right: their opacity and tint.
  struct Die {
    float alpha;
    Color tint;
  };
  // Returns an empty list both when no strip stands and when the strip has no dice, so a size
  // check alone can't tell these two apart.
  std::vector<Die> dice(BattleScreen& screen) {
    std::vector<Control*> found;
    if (Node* strip = BattleScreenTestAccess::_fx(screen)->find("DiceStrip", false))
      for (Node* d : strip->children_named("Die")) found.push_back(static_cast<Control*>(d));
    // The expectations are written left to right, so the dice are put in order by position and not
    // by their order as children.
    std::sort(found.begin(), found.end(), [](Control* a, Control* b) { return a->position().x < b->position().x; });
    std::vector<Die> out;
    for (Control* d : found) out.push_back({d->modulate().a, d->modulate()});
    return out;
  }
};

TEST_F(ShowsTest, TheDiceStripKeepsTheRightDieAndLandsByTheKeptOnes) {
  // kept has one entry per drawn die, across all groups of the throw. sound is the one heard after
  // "dice_roll", wait is the time in seconds from the landing to the end of the show, and gold
  // says whether some die is tinted.
  struct Case {
    const char* name;
    Json groups;
    std::vector<bool> kept;  // left to right
    const char* sound;
    double wait;
    bool gold;
  };
  // The landing follows the kept dice. A dropped 20 still lands with the plain sound and the 0.4 s
  // wait, while a kept 20 gives "dice_high" and 0.5 s, even beside a kept 1. For 11 and 11 both
  // dice match the value, yet just the first stays bright. An empty throw and a non-list must
  // still play through with the plain landing.
  const Case cases[] = {
      {"advantage: the lower is dimmed",
       Json::array({group({15, 8}, 15, "advantage")}),
       {true, false},
       "dice_land",
       0.4,
       false},
      {"disadvantage drops a natural 20",
       Json::array({group({20, 5}, 5, "disadvantage")}),
       {false, true},
       "dice_land",
       0.4,
       false},
      {"equal rolls keep the first",
       Json::array({group({11, 11}, 11, "advantage")}),
       {true, false},
       "dice_land",
       0.4,
       false},
      {"a duel of 1 against 20", Json::array({group({1}, 1), group({20}, 20)}), {true, true}, "dice_high", 0.5, true},
      {"a lone 1", Json::array({group({1}, 1)}), {true}, "dice_low", 0.4, false},
      {"no rolls at all", Json::array({group({}, 7)}), {}, "dice_land", 0.4, false},
      {"a value that is not rolled",
       Json::array({group({4, 9}, std::nullopt)}),
       {false, false},
       "dice_land",
       0.4,
       false},
      {"not a list", Json::object(), {}, "dice_land", 0.4, false},
  };
  BattleScreen& screen = shown();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // One screen serves all the cases, so time is run on here to let the last case's show settle
    // before the next throw.
    frame(2.0);
    // Called to discard what was heard so far; the comparison below expects exactly two sounds
    // from this throw.
    heard(screen);
    bool over = false;
    // The lambda takes what it needs as parameters and captures nothing: parameters live in the
    // coroutine's frame, whereas captures would belong to the temporary closure, which is gone
    // once this statement ends and before the task resumes.
    tree->run_detached(screen, [](BattleScreen& s, Json g, bool& done) -> Task<> {
      Task<> strip =
          BattleScreenTestAccess::_roll_dice(s, "林冲 交锋 王英", std::move(g), "+2=14 对防12", "命中", UiKit::TEXT);
      co_await strip;
      done = true;
    }(screen, k.groups, over));
    double spent = 0;
    const double step = 1.0 / 480;
    // The dice land at 0.32 s, so stopping just past 0.33 s looks at them after the landing but
    // well before the wait is over. Steps of 1/480 s keep the measured time fine enough for the
    // 0.02 s tolerance below.
    for (; spent < 0.33; spent += step) frame(step);
    const std::vector<Die> shown_dice = dice(screen);
    ASSERT_EQ(shown_dice.size(), k.kept.size());
    for (size_t i = 0; i < k.kept.size(); ++i) {
      // A dropped die stands at 0.35 opacity, so 0.5 parts it from a kept one; the exact 0.35 is
      // checked separately.
      EXPECT_EQ(shown_dice[i].alpha > 0.5f, k.kept[i]) << i;
      if (!k.kept[i]) {
        EXPECT_FLOAT_EQ(shown_dice[i].alpha, 0.35f);
      }
    }
    // Gold is recognised as little blue with plenty of green. An untinted white die has blue at 1
    // and fails the first test.
    const bool gilded = std::any_of(shown_dice.begin(), shown_dice.end(),
                                    [](const Die& d) { return d.tint.b < 0.5f && d.tint.g > 0.6f; });
    EXPECT_EQ(gilded, k.gold) << "only a kept 20 turns gold";
    const std::vector<std::string> sounds = heard(screen);
    EXPECT_EQ(sounds, (std::vector<std::string>{"dice_roll", k.sound}));
    // Carries on from the time already spent, so the sum covers the whole show: 0.32 + 0.4 = 0.72
    // s for a plain landing, 0.82 s for a kept 20. The 3 s cap turns a show that never ends into a
    // failure instead of a hang.
    for (; !over && spent < 3; spent += step) frame(step);
    EXPECT_TRUE(over);
    EXPECT_NEAR(spent, 0.32 + k.wait, 0.02);
    EXPECT_EQ(BattleScreenTestAccess::_fx(screen)->find("DiceStrip", false), nullptr) << "the strip goes with its show";
  }
}

// The event's task must not finish before the banner is gone. Of the 1.14 s, 0.9 s is the hold,
// which leaves 0.24 s for the rest of the banner's time; the final 0.2 s comes after it.
TEST_F(ShowsTest, ABannerOfTheLongestHoldKeepsTheEventWaiting) {
  BattleScreen& screen = shown();
  // The victory banner holds 0.9 s, then the end waits 0.2 s.
  const double took = play(screen, Json{{"e", "over"}, {"winner", 0}, {"reason", "target_defeated"}});
  EXPECT_NEAR(took, 1.14 + 0.2, 0.02);
  EXPECT_EQ(BattleScreenTestAccess::_fx(screen)->find("Banner", false), nullptr);
}

class SevenNoticeTest : public ShowsTest {
 protected:
  // A shipped stage, whose leader has a seven-star strike.
  bool shipped_data() const override { return true; }
  // Hides the base fixture's shown(), so the tests of this class get the stage with the needed
  // leader without naming it.
  BattleScreen& shown() { return ShowTest::shown("wagunsi", {"wusong", "liutang", "ruanxiaoqi"}); }
  // Every kind lit on the player's side.
  BattleScreen& ready() {
    BattleScreen& screen = shown();
    // Lighting the stars through edit() also brings the redraw that decides on the notice.
    // Anything meant to influence that decision has to be set on the screen before this call.
    edit(screen, [](BattleState& st) {
      for (const std::string& kind : Content::elements().order) st.sides[0].kinds[kind] = true;
    });
    return screen;
  }
  // Standing means alive and visible. A notice can be hidden and still exist until its fade ends,
  // so tests ask exists() separately when they mean removal.
  static bool standing(BattleScreen& screen) {
    return BattleScreenTestAccess::_seven_notice(screen).alive() &&
           BattleScreenTestAccess::_seven_notice(screen)->is_visible_in_tree();
  }
};

TEST_F(SevenNoticeTest, ShownOnceOnTheFirstFreeTurnRedraw) {
  BattleScreen& screen = ready();
  if (!screen.engine().seven_ready(0)) FAIL() << "the stage's leader has no seven-star strike";
  EXPECT_TRUE(BattleScreenTestAccess::_seven_notice_seen(screen));
  ASSERT_TRUE(standing(screen));
  EXPECT_NE(BattleScreenTestAccess::_seven_notice(screen)->find("SevenNoticeText"), nullptr);
  // Its own fade, in real seconds, whatever the pace.
  BattleScreenTestAccess::_rush(screen) = true;
  // Still there 1.7 s in and gone 2.1 s in, although the rush flag is set: its lifetime lies
  // between these two and isn't shortened by the pace.
  frame(1.7);
  EXPECT_TRUE(standing(screen));
  frame(0.3);
  frame(0.1);
  EXPECT_FALSE(BattleScreenTestAccess::_seven_notice(screen).exists());
  // The stars are still all lit here, so it's the seen flag that must keep this redraw from making
  // a second notice.
  BattleScreenTestAccess::_refresh(screen);
  EXPECT_FALSE(BattleScreenTestAccess::_seven_notice(screen).exists()) << "never twice a battle";
}

TEST_F(SevenNoticeTest, NeverWhileThePlayerIsBusyOrAPanelStands) {
  struct Case {
    const char* name;
    std::function<void(BattleScreen&)> set;
  };
  const Case cases[] = {
      {"a batch plays", [](BattleScreen& s) { BattleScreenTestAccess::_playing(s) = true; }},
      {"a unit is pending",
       [](BattleScreen& s) {
         BattleScreenTestAccess::pending(s).kind = "unit";
         BattleScreenTestAccess::pending(s).unit = ShowTest::drawn(s, 0);
       }},
      {"a card is pending", [](BattleScreen& s) { BattleScreenTestAccess::pending(s).kind = "play"; }},
      {"an ask panel stands", [](BattleScreen& s) { BattleScreenTestAccess::ask(s).kind = "move"; }},
      {"a drag is under way", [](BattleScreen& s) { BattleScreenTestAccess::drag(s).kind = "card"; }},
      {"the shortage dialog stands",
       [](BattleScreen& s) { BattleScreenTestAccess::_order_dialog(s) = s.make_child<Control>("OrderDialog"); }},
      {"the enemy's turn", [](BattleScreen& s) { BattleScreenTestAccess::busy(s) = true; }},
  };
  {
    // Proves first that this stage and these stars can bring up the notice. Without that, each
    // case below would pass for the wrong reason, simply because no strike was ready.
    BattleScreen& probe = ready();
    if (!probe.engine().seven_ready(0)) FAIL() << "the stage's leader has no seven-star strike";
    tree->root().remove_child(probe);
  }
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Each case gets a new screen, since both the blocking state and the seen flag would otherwise
    // carry over to the next one.
    BattleScreen& screen = shown();
    // Must come before the edit, whose redraw would otherwise find a free turn and show the
    // notice.
    k.set(screen);
    edit(screen, [](BattleState& st) {
      for (const std::string& kind : Content::elements().order) st.sides[0].kinds[kind] = true;
    });
    // The flag has to stay false as well: a redraw that was blocked must not use up the one
    // showing of the battle.
    EXPECT_FALSE(BattleScreenTestAccess::_seven_notice_seen(screen));
    EXPECT_FALSE(BattleScreenTestAccess::_seven_notice(screen).exists());
    tree->root().remove_child(screen);
  }
}

TEST_F(SevenNoticeTest, HiddenByABatchAndNeverAgain) {
  BattleScreen& screen = ready();
  if (!screen.engine().seven_ready(0)) FAIL() << "the stage's leader has no seven-star strike";
  ASSERT_TRUE(standing(screen));
  // The check that follows runs before any frame passes, so the batch must hide the notice in the
  // first stretch of its task, before it first waits.
  tree->run_detached(
      screen, BattleScreenTestAccess::_present(screen, std::vector<BattleEvent>{Json{{"e", "pass"}, {"side", 0}}}));
  EXPECT_FALSE(standing(screen)) << "a batch hides it";
  frame(0.1);
  BattleScreenTestAccess::_refresh(screen);
  EXPECT_FALSE(standing(screen));
  // Longer than the notice's whole life, so its fade has ended even though it was hidden part of
  // the way through.
  frame(2.5);
  EXPECT_FALSE(BattleScreenTestAccess::_seven_notice(screen).exists()) << "removed when its own fade ends";
}

TEST_F(SevenNoticeTest, InstantModeMarksItSeenAndDrawsNothing) {
  BattleScreen& screen = shown();
  // Set before the stars are lit; in the other order the redraw would already have put up the
  // notice.
  BattleScreenTestAccess::instant(screen) = true;
  edit(screen, [](BattleState& st) {
    for (const std::string& kind : Content::elements().order) st.sides[0].kinds[kind] = true;
  });
  if (!screen.engine().seven_ready(0)) FAIL() << "the stage's leader has no seven-star strike";
  EXPECT_TRUE(BattleScreenTestAccess::_seven_notice_seen(screen));
  EXPECT_FALSE(BattleScreenTestAccess::_seven_notice(screen).exists());
}

}  // namespace
