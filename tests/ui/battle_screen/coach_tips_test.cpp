// The adviser's tips on the battle screen: which tip shows and when it waits, how it is learned
// (its event, its button, any accepted command, at once on a touch device), the counter, turning
// the adviser off, conditions and focus names the screen does not know, and the seven-star tip
// held back by the notice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "i18n/mobile_mode.h"
#include "platform/base/log.h"
#include "platform/base/process.h"
#include "platform/gfx/button.h"
#include "platform/gfx/label.h"
#include "show_scene.h"
#include "ui/battle_screen/battle_screen_test_access.h"
#include "ui/battle_screen/layout.h"

namespace {

// Runs tips through a real battle screen and records what it announces: `learned` gathers the ids
// from tip_learned, and `closed` counts coach_closed. playing() forces the battle into the
// player's main phase, and with_tips() swaps in the tips under test, connects the recorders and
// refreshes. From there a test changes the state, sends an event or presses a button, and reads
// the result back through shown(), button() and count(). Choosing a tip is tied to refreshing, so
// several tests refresh before they look for the next one.
class CoachTipsTest : public ShowTest {
 protected:
  // The fixture stage on the player's free turn (no shows), with these tips and the adviser on.
  BattleScreen& with_tips(const Json& tips) {
    BattleScreen& screen = playing();
    BattleScreenTestAccess::_tips(screen).clear();
    for (const Json& tip : tips) BattleScreenTestAccess::_tips(screen).push_back(TipRecord::from_json(tip));
    // Connected before the refresh, because that refresh may already show a tip that is learned at
    // once, and its signal would be missed.
    listen(screen);
    BattleScreenTestAccess::_refresh(screen);
    return screen;
  }
  BattleScreen& playing(const std::string& encounter = "skirmish",
                        std::vector<std::string> party = {"lin", "hua", "lu"}) {
    BattleScreen& screen = start(encounter, true, std::move(party));
    screen.end_turn();
    // Whatever ending the turn led to, the state is set by hand to our main phase with no parley.
    // The turn is raised to 1 if it was lower and kept if it was already later.
    edit(screen, [](BattleState& st) {
      st.phase = "main";
      st.active = 0;
      st.turn = std::max(st.turn, 1);
      st.parley.reset();
    });
    // Cleared before the refresh, so the screen counts as free when it chooses a tip.
    BattleScreenTestAccess::busy(screen) = false;
    BattleScreenTestAccess::_refresh(screen);
    return screen;
  }
  void listen(BattleScreen& screen) {
    screen.tip_learned.connect([this](std::string id) { learned.push_back(id); });
    screen.coach_closed.connect([this] { ++closed; });
  }
  // An index below 0 means that no tip is shown, and it is answered as an empty string before the
  // list is indexed.
  static std::string shown(BattleScreen& screen) {
    if (BattleScreenTestAccess::_tip_index(screen) < 0) return "";
    return BattleScreenTestAccess::_tips(screen)[static_cast<size_t>(BattleScreenTestAccess::_tip_index(screen))].id;
  }
  static Button* button(BattleScreen& screen, const std::string& name) {
    return BattleScreenTestAccess::_coach_layer(screen)->find_as<Button>(name);
  }
  // A missing label and an empty one both come back as "", so a test for "" accepts either.
  static std::string count(BattleScreen& screen) {
    const Label* label = BattleScreenTestAccess::_coach_layer(screen)->find_as<Label>("GuideCount");
    return label ? label->text() : "";
  }
  // Turns are counted over both sides, so our next one is two further on, such as 3 after 1. The
  // active side is left as it is.
  static void next_side_turn(BattleScreen& screen) {
    edit(screen, [](BattleState& st) { st.turn += 2; });
  }

  std::vector<std::string> learned;
  int closed = 0;
};

// `any` and `now` are written only when true; otherwise the record lacks the key, as a tip without
// these flags would.
Json tip(const std::string& id, const std::string& when, const std::string& done, bool any = false, bool now = false) {
  Json record = {{"id", id}, {"when", when}, {"done", done}, {"text", "看这一处。"}};
  if (any) record["any"] = true;
  if (now) record["now"] = true;
  return record;
}

TEST_F(CoachTipsTest, AnAnyTipWaitsForTheNextSideTurnUnlessItComesNow) {
  struct Case {
    const char* name;
    bool now;
    bool second_at_once;
  };
  const Case cases[] = {{"plain", false, false}, {"now", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture's list outlives each case's screen, so the ids of the case before are dropped
    // here.
    learned.clear();
    BattleScreen& screen =
        with_tips(Json::array({tip("first", "my_turn", "ok", true), tip("second", "my_turn", "ok", true, c.now)}));
    ASSERT_EQ(shown(screen), "first");
    ASSERT_NE(button(screen, "TipNext"), nullptr);
    EXPECT_EQ(count(screen), "") << "an any tip has no counter";
    button(screen, "TipNext")->pressed.emit();
    EXPECT_EQ(learned, std::vector<std::string>{"first"});
    // Learning the first tip holds back the plain second one until the turn moves on by two. The
    // one marked `now` follows at once, and is still shown after the turn has changed.
    EXPECT_EQ(shown(screen), c.second_at_once ? "second" : "");
    next_side_turn(screen);
    EXPECT_EQ(shown(screen), "second");
  }
}

TEST_F(CoachTipsTest, ARevealedTipIsLearnedOnceByAnyAcceptedCommand) {
  // The second tip waits for the mulligan, which is over on this board, so it cannot take the
  // place of the first.
  BattleScreen& screen = with_tips(Json::array({tip("read", "my_turn", "ok"), tip("later", "mulligan", "mulligan")}));
  ASSERT_EQ(shown(screen), "read");
  EXPECT_EQ(button(screen, "TipNext")->text(), "明白");
  // The tip's own button is not touched: ending the turn is simply a command the engine accepts,
  // and that is enough to learn a tip that only asks to be read.
  screen.issue(Json{{"kind", "end"}});
  EXPECT_EQ(learned, std::vector<std::string>{"read"});
  EXPECT_TRUE(BattleScreenTestAccess::_tips_seen(screen)["read"]);
  EXPECT_EQ(shown(screen), "") << "the enemy acts: nothing new is chosen";
  BattleScreenTestAccess::_tip_finish(screen);
  EXPECT_EQ(learned.size(), 1u) << "with no tip shown, finishing does nothing";
}

TEST_F(CoachTipsTest, ATipOfADoneEventIsLearnedByItsEventAndSkippedByItsButton) {
  BattleScreen& screen = with_tips(Json::array({tip("end", "my_turn", "end"), tip("again", "my_turn", "attack")}));
  ASSERT_EQ(shown(screen), "end");
  EXPECT_EQ(button(screen, "TipNext")->text(), "跳过");
  EXPECT_EQ(count(screen), "1/2");
  // The event's side decides: 1 is the enemy, whose turn end leaves the tip standing, and 0 is the
  // player, whose turn end teaches it.
  BattleScreenTestAccess::_tip_event(screen, Json{{"e", "turn_end"}, {"side", 1}});
  EXPECT_EQ(shown(screen), "end") << "the enemy's end is not ours";
  BattleScreenTestAccess::_tip_event(screen, Json{{"e", "turn_end"}, {"side", 0}});
  EXPECT_EQ(learned, std::vector<std::string>{"end"});
  // The event marks the tip as learned; the refresh is what chooses the next one, and the counter
  // goes from 1/2 to 2/2.
  BattleScreenTestAccess::_refresh(screen);
  ASSERT_EQ(shown(screen), "again");
  EXPECT_EQ(count(screen), "2/2");
  // The second tip waits for an attack that does not come. Skipping it records it as learned all
  // the same, and with no tip left the panel is taken down.
  button(screen, "TipNext")->pressed.emit();
  EXPECT_EQ(learned, (std::vector<std::string>{"end", "again"}));
  EXPECT_EQ(BattleScreenTestAccess::_coach_layer(screen)->find("GuidePanel"), nullptr);
  EXPECT_TRUE(BattleScreenTestAccess::guide(screen).empty());
}

TEST_F(CoachTipsTest, NoMoreTipsTurnsTheAdviserOffOnce) {
  BattleScreen& screen = with_tips(Json::array({tip("a", "my_turn", "ok"), tip("b", "my_turn", "ok")}));
  ASSERT_EQ(shown(screen), "a");
  Button* stop = button(screen, "GuideStop");
  ASSERT_NE(stop, nullptr);
  EXPECT_EQ(stop->text(), "不用教了");
  stop->pressed.emit();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(screen.coach_on);
  EXPECT_TRUE(learned.empty()) << "turning the adviser off learns nothing";
  // A new turn of ours would normally bring a tip up, so the empty answer shows that the adviser
  // stays off and is not just waiting.
  next_side_turn(screen);
  EXPECT_EQ(shown(screen), "");
  EXPECT_EQ(BattleScreenTestAccess::_coach_layer(screen)->find("GuidePanel"), nullptr);
  EXPECT_NE(BattleScreenTestAccess::_layer(screen)->find("LogPage"), nullptr) << "the log page is back";
}

TEST_F(CoachTipsTest, TeachingDropsTheShownTip) {
  BattleScreen& screen = with_tips(Json::array({tip("a", "my_turn", "ok", true)}));
  ASSERT_EQ(shown(screen), "a");
  // Marks the tip as known from outside. The index drops to -1 at once, and the refresh that
  // follows must not choose the same tip again.
  screen.teach({"a"});
  EXPECT_EQ(BattleScreenTestAccess::_tip_index(screen), -1);
  BattleScreenTestAccess::_refresh(screen);
  EXPECT_EQ(shown(screen), "");
}

TEST_F(CoachTipsTest, AnUnknownConditionOrFocusIsLoggedOnceAndTheNextTipStillShows) {
  // Comes before the tips are set, because with_tips() already refreshes and so already logs.
  quiet();
  // Each "at" name is wrong in one part: side 2, row "middle", column 3. reserve:wusong is well
  // formed, but he is not in this party of lin, hua and lu.
  BattleScreen& screen =
      with_tips(Json::array({tip("odd", "moon_is_full", "ok"),
                             Json{{"id", "looks"},
                                  {"when", "my_turn"},
                                  {"done", "ok"},
                                  {"text", "看。"},
                                  {"focus", Json::array({"at:2:front:0", "at:1:middle:0", "at:0:front:3", "hero:nobody",
                                                         "card:nothing", "reserve:wusong", "moonlight", "end"})}}}));
  // A second draw on top of the one in with_tips(): if a name were logged at each draw, the count
  // below would come out higher.
  BattleScreenTestAccess::_refresh(screen);
  EXPECT_EQ(shown(screen), "looks");
  ASSERT_EQ(BattleScreenTestAccess::guide(screen).look.size(), 1u) << "only the end button is known";
  EXPECT_EQ(BattleScreenTestAccess::guide(screen).look[0], battle_layout::LAYOUT.end);
  // One line for the condition, one for each unknown focus name, however often it is drawn.
  EXPECT_EQ(errors.size(), 8u);
  for (const std::string& line : errors) SCOPED_TRACE(line);
  // The odd tip stands first in the list, so its condition is judged and logged before the focus
  // names of the tip after it.
  EXPECT_NE(errors[0].find("moon_is_full"), std::string::npos);
}

TEST_F(CoachTipsTest, OnATouchDeviceAMobileTipIsLearnedAtOnce) {
  // Set before the screen is built, with the reset after it, so that the mode is read from this
  // argument.
  process::set_args(std::vector<std::string>{"--mobile-controls"});
  MobileMode::reset();
  BattleScreen& screen =
      with_tips(Json::array({tip("mobile_menu", "mobile_menu_open", "ok"), tip("a", "mulligan", "ok")}));
  EXPECT_EQ(shown(screen), "");
  const UnitRecord* leader = screen.engine().leader_unit(0);
  ASSERT_NE(leader, nullptr);
  // Picking the leader opens his menu, which is the condition the tip was waiting for.
  BattleScreenTestAccess::_pick_unit(screen, leader->uid);
  ASSERT_EQ(BattleScreenTestAccess::pending(screen).kind, "unit");
  EXPECT_EQ(shown(screen), "mobile_menu");
  EXPECT_EQ(learned, std::vector<std::string>{"mobile_menu"}) << "learned the moment it shows";
  EXPECT_NE(BattleScreenTestAccess::_coach_layer(screen)->find("GuidePanel"), nullptr);
  // Cancelling closes the menu and the tip goes with it. Opening the menu again meets the same
  // condition, but the tip already counts as learned.
  screen.cancel_choice();
  EXPECT_EQ(shown(screen), "");
  BattleScreenTestAccess::_pick_unit(screen, leader->uid);
  EXPECT_EQ(shown(screen), "") << "never twice";
  EXPECT_EQ(learned.size(), 1u);
}

// Runs the same helpers on the shipped game data, which has the campaign stage, its party and the
// real tutorial tips that these tests name.
class CampaignTipsTest : public CoachTipsTest {
 protected:
  bool shipped_data() const override { return true; }
};

TEST_F(CampaignTipsTest, ACampaignBattleWithEveryAnyTipLearnedShowsNone) {
  BattleScreen& screen = playing("wagunsi", {"wusong", "liutang", "ruanxiaoqi"});
  std::vector<std::string> all;
  // `any` is kept as raw Json, so its type is tested first; get<bool>() throws on a value that is
  // not a boolean.
  for (const TipRecord& t : Content::tutorial().tips)
    if (t.any.is_boolean() && t.any.get<bool>()) all.push_back(t.id);
  ASSERT_FALSE(all.empty());
  edit(screen, [](BattleState& st) {
    for (const std::string& kind : Content::elements().order) st.sides[0].kinds[kind] = true;
  });
  // With nothing taught a tip does show on this very board. The empty answer after teach(all)
  // therefore comes from the learning and not from a condition that was unmet.
  screen.teach({});
  BattleScreenTestAccess::_refresh(screen);
  EXPECT_NE(shown(screen), "") << "an unlearned any tip shows";
  screen.teach(all);
  BattleScreenTestAccess::_refresh(screen);
  EXPECT_EQ(shown(screen), "");
  EXPECT_TRUE(BattleScreenTestAccess::guide(screen).empty());
}

TEST_F(CampaignTipsTest, TheSevenStarTipWaitsForTheNoticeAndHidesUnderIt) {
  BattleScreen& screen = playing("wagunsi", {"wusong", "liutang", "ruanxiaoqi"});
  BattleScreenTestAccess::_tips(screen).clear();
  for (const TipRecord& t : Content::tutorial().tips)
    if (t.id == "seven_full") BattleScreenTestAccess::_tips(screen).push_back(t);
  ASSERT_EQ(BattleScreenTestAccess::_tips(screen).size(), 1u);
  // With instant off the notice stands for a while, which gives the tip something to wait for.
  BattleScreenTestAccess::instant(screen) = false;
  edit(screen, [](BattleState& st) {
    for (const std::string& kind : Content::elements().order) st.sides[0].kinds[kind] = true;
  });
  ASSERT_TRUE(screen.engine().seven_ready(0));
  // The change that fills the seven brings up the notice and no tip. The next refresh chooses the
  // tip, but its layer stays hidden and the guide empty while the notice is there.
  EXPECT_EQ(shown(screen), "") << "not before the notice";
  ASSERT_TRUE(BattleScreenTestAccess::_seven_notice(screen).alive() &&
              BattleScreenTestAccess::_seven_notice(screen)->visible());
  BattleScreenTestAccess::_refresh(screen);
  EXPECT_EQ(shown(screen), "seven_full");
  EXPECT_FALSE(BattleScreenTestAccess::_coach_layer(screen)->visible()) << "the notice stands";
  EXPECT_TRUE(BattleScreenTestAccess::guide(screen).empty());
  // 2.1 seconds outlast the notice, and one more frame follows before the checks, which expect the
  // notice gone and the panel drawn.
  frame(2.1);
  frame();
  EXPECT_FALSE(BattleScreenTestAccess::_seven_notice(screen).exists());
  EXPECT_TRUE(BattleScreenTestAccess::_coach_layer(screen)->visible());
  EXPECT_NE(BattleScreenTestAccess::_coach_layer(screen)->find("GuidePanel"), nullptr);
  EXPECT_FALSE(BattleScreenTestAccess::guide(screen).empty());
}

TEST_F(CampaignTipsTest, AShownTipHidesTheMomentTheNoticeComes) {
  BattleScreen& screen = playing("wagunsi", {"wusong", "liutang", "ruanxiaoqi"});
  BattleScreenTestAccess::_tips(screen) = {TipRecord::from_json(tip("look", "my_turn", "ok"))};
  BattleScreenTestAccess::instant(screen) = false;
  BattleScreenTestAccess::_refresh(screen);
  ASSERT_NE(BattleScreenTestAccess::_coach_layer(screen)->find("GuidePanel"), nullptr);
  // The reverse order of the test above: here the panel already stands when the seven fill. No
  // separate refresh follows, so the change itself must hide the layer and empty the guide.
  edit(screen, [](BattleState& st) {
    for (const std::string& kind : Content::elements().order) st.sides[0].kinds[kind] = true;
  });
  ASSERT_TRUE(BattleScreenTestAccess::_seven_notice(screen).alive());
  EXPECT_FALSE(BattleScreenTestAccess::_coach_layer(screen)->visible());
  EXPECT_TRUE(BattleScreenTestAccess::guide(screen).empty()) << "no panel stands for the touch layer";
}

}  // namespace
