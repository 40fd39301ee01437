// The lessons sheet, a lesson's end and who it brings, the queue of draw shows and the demo end.
#include <gtest/gtest.h>

#include <functional>

#include "main_fixture.h"
#include "main_test_access.h"
#include "platform/base/log.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/battle_screen/battle_screen_test_access.h"

namespace {

TEST_F(MainTest, TheLessonsSheetListsEveryLessonWonOrNot) {
  start();
  // Set before the sheet is built, so one pass over the lessons meets both words: 演过 for
  // huangnigang and 未演 for the rest.
  MainTestAccess::campaign(*main).drills_done = {"huangnigang"};
  MainTestAccess::start_drill(*main);
  ASSERT_NE(at("Drills"), nullptr);
  for (const Campaign::Lesson& lesson : Campaign::DRILLS) {
    const std::string id(lesson.encounter);
    SCOPED_TRACE(id);
    Button* row = button("Lesson_" + id);
    ASSERT_NE(row, nullptr);
    // A lesson already won stays open to be fought again, so even the huangnigang row must be
    // enabled.
    EXPECT_FALSE(row->disabled());
    EXPECT_EQ(text_of("Done_" + id), id == "huangnigang" ? "演过" : "未演");
    const EncounterDef* encounter = Content::encounters().find(id);
    ASSERT_NE(encounter, nullptr);
    EXPECT_EQ(row->text(),
              "第 " + std::to_string(encounter->chapter) + " 回 " + encounter->name + " · " + std::string(lesson.word));
  }
  // Back presses its Close.
  MainTestAccess::mobile_back(*main);
  // The lookup below needs a finished frame, since a closed sheet leaves the tree when the frame
  // ends.
  frame();
  EXPECT_EQ(at("Drills"), nullptr);
}

TEST_F(MainTest, ALessonThatCannotBeFoughtIsAGreyRowAndLogged) {
  // A copy of the shipped data whose lesson "shuibo" has lost its party.
  edit_encounters(package.kit.package / "data", [](Json& e) { e["encounters"]["shuibo"].erase("party"); });
  start();
  std::vector<std::string> logged;
  // The capture holds `logged` by reference, so it must be taken off again before this test
  // returns. It spans only the building of the sheet, which keeps start-up lines out of the count
  // of one.
  Log::set_capture([&](Log::Channel, std::string_view line) { logged.emplace_back(line); });
  MainTestAccess::start_drill(*main);
  Log::set_capture({});
  EXPECT_TRUE(button("Lesson_shuibo")->disabled());
  // An untouched lesson as the control: one broken record must not grey the other rows.
  EXPECT_FALSE(button("Lesson_xiaochang")->disabled());
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("shuibo"), std::string::npos);
}

TEST_F(MainTest, ALostLessonChangesNothingAndShowsTheMap) {
  start();
  MainTestAccess::campaign(*main).party = {"wusong", "chaijin", "andaoquan"};
  MainTestAccess::show_map(*main);
  // Taken after the map has been shown once, so anything show_map itself writes to the record is
  // on both sides of the comparison.
  const Json before = MainTestAccess::campaign(*main)._save_record();
  // A reward is handed in along with the loss, so the unchanged record also shows that nothing of
  // it is paid out.
  MainTestAccess::_drill_finished(*main, false, {}, {{"drill", true}}, "caoliaochang");
  frame();
  EXPECT_EQ(screen().name(), "Map");
  Json after = MainTestAccess::campaign(*main)._save_record();
  EXPECT_EQ(after, before);
  EXPECT_EQ(at("DrawShow"), nullptr);
}

TEST_F(MainTest, ALessonWonTwiceCountsOnceAndItsJoinersComeOnce) {
  // The lesson brings two heroes in this copy of the data.
  edit_encounters(package.kit.package / "data", [](Json& e) {
    e["encounters"]["baozhusi"]["joins"] = {"luzhishen", "yangzhi"};
  });
  start();
  MainTestAccess::campaign(*main).party = {"wusong", "chaijin", "andaoquan"};
  const std::string lesson = "baozhusi";
  const size_t most = 2;
  // Round 0 is the first win and round 1 the repeat. Nothing is clicked in between, so the repeat
  // arrives while yangzhi's draw is still queued.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    MainTestAccess::_drill_finished(*main, true, {}, {}, lesson);
    frame();
    EXPECT_EQ(std::count(MainTestAccess::campaign(*main).drills_done.begin(),
                         MainTestAccess::campaign(*main).drills_done.end(), lesson),
              1);
    EXPECT_EQ(screen().name(), "Map");
    // The first win shows the first joiner's draw, with the others queued.
    EXPECT_EQ(at("DrawShow") != nullptr, round == 0 && most > 0);
    if (round == 0) {
      // luzhishen has left the queue because his draw is the one on screen, which leaves yangzhi
      // alone in it.
      EXPECT_EQ(MainTestAccess::_draw_queue(*main), (std::vector<std::string>{"yangzhi"}));
    }
    // Both joiners are recruited as soon as the lesson ends, before any draw is clicked. The
    // second round must leave this list as it is, without doubled names.
    EXPECT_EQ(MainTestAccess::campaign(*main).recruited, (std::vector<std::string>{"luzhishen", "yangzhi"}));
  }
  // Read back from disk, so the win is known to be written to the save and not just held in
  // memory.
  const Json saved = *json::parse(*files::read(package.kit.user / "save.json"));
  EXPECT_EQ(std::count(saved["drills_done"].begin(), saved["drills_done"].end(), Json(lesson)), 1);
}

TEST_F(MainTest, InTheDemoTheEndFollowsTheLastJoinersDraw) {
  // The override outlives this test's objects; MainPackage::tear_down clears it, so later tests do
  // not run in the demo.
  Content::set_demo_override(true);
  Content::set_data_dir(test_paths::source_root() / "data");
  start();
  MainTestAccess::campaign(*main).party = {"wusong", "chaijin", "andaoquan"};
  MainTestAccess::campaign(*main)._demo_end_pending = true;
  MainTestAccess::show_map(*main);
  // Two joiners take four clicks: linchong is revealed and closed, then zhangshun. The pending end
  // must wait for the fourth.
  MainTestAccess::_show_came(*main, {"linchong", "zhangshun"});
  frame();
  ASSERT_NE(at("DrawShow"), nullptr);
  // A click reveals, the next one closes.
  press("DrawCatcher");
  press("DrawCatcher");
  // The draw now up is zhangshun's, and the screen below it is still the map.
  EXPECT_NE(at("DrawShow"), nullptr);
  EXPECT_EQ(screen().name(), "Map");
  press("DrawCatcher");
  press("DrawCatcher");
  EXPECT_EQ(screen().name(), "DemoEnd");
  EXPECT_EQ(text_of("EndBody").empty(), false);
  MainTestAccess::mobile_back(*main);
  frame();
  EXPECT_EQ(screen().name(), "Map");
  EXPECT_FALSE(MainTestAccess::campaign(*main)._demo_end_pending);
}

}  // namespace

namespace {

TEST_F(MainTest, ALessonIsFoughtOnTheBattleScreenAndItsEndIsTakenOnce) {
  start();
  MainTestAccess::campaign(*main).party = {"wusong", "chaijin", "andaoquan"};
  MainTestAccess::start_drill(*main);
  press("Lesson_caoliaochang");
  ASSERT_EQ(screen().name(), "Lesson");
  auto* battle = dynamic_cast<BattleScreen*>(screen().child(0));
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(BattleScreenTestAccess::encounter_id(*battle), "caoliaochang");
  // The expected party comes from the encounter's record, not from the campaign party set above.
  EXPECT_EQ(BattleScreenTestAccess::party(*battle), Content::encounters().get("caoliaochang").party);
  EXPECT_TRUE(battle->coach_on);
  EXPECT_EQ(screen().find("Background", false), nullptr);
  // Back in a lesson with nothing pending asks before leaving it.
  MainTestAccess::mobile_back(*main);
  EXPECT_NE(at("MobileConfirm"), nullptr);
  // Emitting the signal ends the lesson as a win without playing it out, here with the leave
  // question still open.
  battle->finished.emit(true, {}, Json::object());
  const Json after_end = MainTestAccess::campaign(*main)._save_record();
  // Kept as a pointer because a second end, being a loss, would show a map too: the name would
  // still match, but the control would be a new one. No frame may run before the second emit, or
  // `battle` would dangle.
  Control* map = main->current_screen();
  // A second end from the same battle (in the same frame, before it is freed) is not taken.
  battle->finished.emit(false, {}, Json::object());
  EXPECT_EQ(main->current_screen(), map);
  frame();
  ASSERT_EQ(screen().name(), "Map");
  EXPECT_EQ(MainTestAccess::campaign(*main).drills_done, (std::vector<std::string>{"caoliaochang"}));
  EXPECT_EQ(MainTestAccess::campaign(*main)._save_record(), after_end);
}

TEST_F(MainTest, TheBackActionInBattleDropsTheSelectionAndItsHint) {
  start();
  MainTestAccess::campaign(*main).party = {"wusong", "chaijin", "andaoquan"};
  MainTestAccess::start_drill(*main);
  press("Lesson_caoliaochang");
  auto* battle = dynamic_cast<BattleScreen*>(screen().child(0));
  ASSERT_NE(battle, nullptr);
  const UnitRecord* leader = battle->engine().leader_unit(0);
  ASSERT_NE(leader, nullptr);
  // The selection is written straight into the pending state instead of being clicked together:
  // the leader picked, with attack as its mode. The refresh below brings the screen in line with
  // it before Back is pressed.
  BattleScreenTestAccess::pending(*battle).kind = "unit";
  BattleScreenTestAccess::pending(*battle).unit = leader->uid;
  BattleScreenTestAccess::pending(*battle).mode = "attack";
  BattleScreenTestAccess::set_hint(*battle, Json("晁盖：在菜单里选一项行动"));
  BattleScreenTestAccess::_refresh(*battle);
  MainTestAccess::mobile_back(*main);
  EXPECT_TRUE(BattleScreenTestAccess::pending(*battle).empty());
  EXPECT_EQ(BattleScreenTestAccess::hint_text(*battle), "") << "the hint goes with the selection";
  // With the selection gone, a further Back would find nothing pending and ask before leaving, as
  // in the lesson test above.
  EXPECT_EQ(at("MobileConfirm"), nullptr) << "a first back only drops the selection";
}

}  // namespace
