// The road map: its plates and the picked replay, the hard setting, the chapters, the panel of
// the stage ahead, the notes and the road's ends.
#include <gtest/gtest.h>

#include "core/campaign/campaign_texts.h"
#include "i18n/mobile_mode.h"
#include "i18n/text_entry.h"
#include "main_fixture.h"
#include "main_test_access.h"
#include "platform/base/log.h"
#include "platform/base/process.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/battle_screen/battle_screen_test_access.h"
#include "ui/text_layout.h"
#include "ui/text_measure.h"

namespace {

using Ids = std::vector<std::string>;

// Most tests go through show_at, which launches the program if needed, sets the campaign and draws
// the map; the small readers then take the texts off the current screen by control name.
class RoadMap : public MainTest {
 protected:
  // The map of a campaign with the first three heroes of the roster at a road index.
  void show_at(int node_index, const std::function<void(Campaign&)>& more = {}) {
    // A running program is kept. A test that wants a fresh one must drop the tree and clear main
    // before calling again, as the loops below do.
    if (!main) start();
    MainTestAccess::campaign(*main).party = {"wusong", "chaijin", "andaoquan"};
    MainTestAccess::campaign(*main).node_index = node_index;
    // Runs after the default party and index are set and before the map is drawn, so a test can
    // override either and the map shows the result.
    if (more) more(MainTestAccess::campaign(*main));
    MainTestAccess::show_map(*main);
    frame();
  }
  // The first rows of the next-stage panel's lines, in order.
  std::vector<std::string> ahead_lines() const {
    std::vector<std::string> out;
    // Stops at the first missing number. A line too wide for the column continues in rows with a
    // second underscore in their name, which this skips, so a returned text may be just the
    // beginning of its line.
    for (int n = 0; at<Label>("Ahead_" + std::to_string(n)); ++n) out.push_back(text_of("Ahead_" + std::to_string(n)));
    return out;
  }
  std::string status(int index) const {
    // The stage must belong to the chapter on show, since the found plate is used without a check.
    return screen().find("Stage_" + std::to_string(index))->find_as<Label>("Status")->text();
  }
  static std::string words(const Json& text) { return TextEntry::render(text); }
};

// Checks the plate geometry without a campaign. The row runs from 24 to 616, which is 592 pixels,
// and four plates of 136 with three gaps of 16 fill it exactly.
TEST_F(RoadMap, PlatesPastFourNarrowEvenlyWithinTheRow) {
  for (int stages : {1, 4, 5, 6}) {
    SCOPED_TRACE(stages);
    const std::vector<Rect2> plates = MainTestAccess::stage_plates(stages);
    ASSERT_EQ(plates.size(), size_t(stages));
    EXPECT_EQ(plates.front().x, 24);
    EXPECT_LE(plates.back().right(), 616);
    for (size_t k = 1; k < plates.size(); ++k) {
      EXPECT_EQ(plates[k].w, plates[0].w);
      EXPECT_EQ(plates[k].x - plates[k - 1].right(), 16);
    }
    if (stages <= 4) {
      EXPECT_EQ(plates[0].w, 136);
    } else {
      // Allows for widths rounded down to whole pixels, a loss of less than one per plate. Five
      // plates share 592 - 64 = 528, or 105.6 each; at 105 the row ends at 613, above the bound of
      // 611.
      EXPECT_GE(plates.back().right(), 616 - stages);
    }
  }
}

// With the road index at 1 the three plates show one state each: stage 0 is cleared, stage 1 is
// next and stage 2 is not reached.
TEST_F(RoadMap, PlatesByStageAndTheirPresses) {
  show_at(1, [](Campaign& c) {
    c.renown = 12;
    c.silver = 34;
  });
  EXPECT_EQ(screen().name(), "Map");
  EXPECT_TRUE(save_exists());
  EXPECT_EQ(text_of("MapRenown"), "声望 12");
  EXPECT_EQ(text_of("MapSilver"), "金银 34");
  const Control* purse = at<Control>("PurseBar");
  ASSERT_NE(purse, nullptr);
  // The middle of the bar is compared and not its edges. Rounding absorbs the half pixel that an
  // odd width gives.
  EXPECT_EQ(std::lround(purse->rect().x + purse->rect().w / 2), 320);
  EXPECT_EQ(status(0), "已过 · 可重打");
  EXPECT_EQ(status(1), "点击出战");
  EXPECT_EQ(status(2), "未到");
  // The first stage binds luzhishen: his name follows the novel's chapter.
  EXPECT_EQ(screen().find("Stage_0")->find_as<Label>("Chapter")->text(), "原著第 5 回 · 鲁智深");
  EXPECT_NE(screen().find("Stage_1")->find("StageMark"), nullptr);
  EXPECT_EQ(screen().find("Stage_0")->find("StageMark"), nullptr);
  EXPECT_EQ(text_of("AheadHeading"), "前路 · " + Content::encounters().get(Campaign::stage_at(1)).name);
  // The next chapter is not reached: no turner.
  EXPECT_EQ(at("NextChapter"), nullptr);
  EXPECT_EQ(at("PrevChapter"), nullptr);
  // A stage not reached is no button.
  EXPECT_EQ(dynamic_cast<Button*>(screen().find("Stage_2")), nullptr);
  EXPECT_EQ(at("Head_wusong") != nullptr, true);
  EXPECT_NE(at("Level_wusong"), nullptr);
}

TEST_F(RoadMap, TheNextStageAsksForATapOnATouchDevice) {
  // The flag is set before the mode is reset, so the mode is worked out from the new arguments.
  // Both come before show_at, because the status words are chosen when the map is built.
  process::set_args(std::vector<std::string>{"--mobile-controls"});
  MobileMode::reset();
  ASSERT_TRUE(MobileMode::enabled());
  show_at(1);
  EXPECT_EQ(status(1), "轻点出战");
  EXPECT_EQ(status(2), "未到");
}

// The first press picks the stage and redraws the map around it, the second starts the battle. In
// between, the mark, the heading, the pay and the lines must all have moved from the next stage to
// the picked one.
TEST_F(RoadMap, AClearedStageIsPickedByOnePressAndFoughtByTheNext) {
  show_at(2);
  // Kept for its address alone: the press replaces the screen, so nothing may be read through this
  // pointer afterwards.
  const Control* first_map = &screen();
  press("Stage_0");
  EXPECT_NE(&screen(), first_map);
  EXPECT_EQ(MainTestAccess::campaign(*main)._replay, 0);
  EXPECT_EQ(status(0), "再点一次重打");
  EXPECT_EQ(status(1), "已过 · 可重打");
  EXPECT_NE(screen().find("Stage_0")->find("StageMark"), nullptr);
  EXPECT_EQ(screen().find("Stage_2")->find("StageMark"), nullptr);
  const std::string stage = Campaign::stage_at(0);
  EXPECT_EQ(text_of("AheadHeading"), "重打 · " + Content::encounters().get(stage).name);
  // Asked after the pick, so these are the replay's amounts, with no renown. The label is then
  // compared with the same amounts, which keeps the test free of the data's actual numbers.
  const RewardAmounts pay = MainTestAccess::campaign(*main).pay_ahead(stage);
  EXPECT_EQ(pay.renown, 0);
  EXPECT_EQ(text_of("Pay"), format_text("胜后 声望 +%d 金银 +%d 经验 +%d",
                                        {int64_t{pay.renown}, int64_t{pay.silver}, int64_t{pay.xp}}));
  const std::vector<std::string> lines = ahead_lines();
  ASSERT_FALSE(lines.empty());
  // The comparison is with the whole sentence, so it also shows that this line fits in one row.
  EXPECT_EQ(lines.back(), "重打：不得声望，金银经验只得两成，没有战利品");

  press("Stage_0");
  ASSERT_EQ(screen().name(), "Battle");
  auto* battle = dynamic_cast<BattleScreen*>(screen().child(0));
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(BattleScreenTestAccess::encounter_id(*battle), stage);
  // The battle must be told that it is a replay; the stage's id alone would not set it apart from
  // a first fight.
  EXPECT_EQ(BattleScreenTestAccess::pack(*battle)["replay"], true);
}

TEST_F(RoadMap, TheRoadsEnd) {
  for (bool demo : {false, true}) {
    SCOPED_TRACE(demo ? "demo" : "full");
    // The content is chosen before show_at is called, because road_size() is worked out as its
    // argument, before the program is launched.
    Content::set_demo_override(demo);
    Content::set_data_dir(test_paths::source_root() / "data");
    // Stages count from 0, so an index equal to the road's size means that every stage is cleared
    // and none lies ahead. Hard is on to show that its button is disabled even then.
    show_at(Campaign::road_size(), [](Campaign& c) { c.hard = true; });
    EXPECT_TRUE(button("Change")->disabled());
    EXPECT_TRUE(button("Way")->disabled());
    EXPECT_EQ(text_of("RoadDone"), demo ? Content::demo().end_title : "这一章打完了");
    EXPECT_EQ(text_of("RoadDoneWords").find(demo ? "点已过的关卡可重打" : "后面的路还没修") != std::string::npos, true)
        << text_of("RoadDoneWords");
    // The last chapter is shown, its last stage cleared.
    EXPECT_EQ(status(Campaign::road_size() - 1), "已过 · 可重打");
    // Ends this program so that the next round launches its own. The pointer must be cleared as
    // well: show_at looks at it to decide whether to launch, and it would otherwise point into the
    // destroyed tree.
    tree.reset();
    main = nullptr;
  }
}

TEST_F(RoadMap, TheHardSettingOnAndOffAndOnATutorialStage) {
  // Marks the first chapter's third stage as a tutorial in the test's own copy of the data. This
  // has to happen before the first launch. The stage is reached at index 2, in the second half.
  edit_encounters(package.kit.package / "data",
                  [](Json& e) { e["encounters"][e["road"][0]["stages"][2].get<std::string>()]["tutorial"] = true; });
  show_at(1);
  EXPECT_EQ(button("Way")->text(), "阵势：寻常");
  press("Way");
  EXPECT_TRUE(MainTestAccess::campaign(*main).hard);
  EXPECT_EQ(button("Way")->text(), "阵势：恶战");
  // The hard text stands among the lines, in cinnabar.
  const std::string hard = MainTestAccess::campaign(*main).hard_words().text;
  const std::vector<std::string> lines = ahead_lines();
  bool found = false;
  for (size_t n = 0; n < lines.size(); ++n)
    if (hard.rfind(lines[n], 0) == 0) {
      found = true;
      EXPECT_EQ(at<Label>("Ahead_" + std::to_string(n))->font_color(), UiKit::CINNABAR);
    }
  EXPECT_TRUE(found);

  // The tutorial stage keeps the setting but does not apply it.
  tree.reset();
  main = nullptr;
  show_at(2, [](Campaign& c) { c.hard = true; });
  Button* way = button("Way");
  EXPECT_TRUE(way->disabled());
  EXPECT_EQ(way->text(), "阵势：寻常");
  // Calls the action behind the disabled button. The setting must stay on, ready for the stages
  // after the tutorial, while the battle pack for this stage says it is off.
  MainTestAccess::_toggle_hard(*main);
  EXPECT_TRUE(MainTestAccess::campaign(*main).hard);
  EXPECT_FALSE(MainTestAccess::campaign(*main).battle_pack()["hard"]);
  EXPECT_NE(std::find(ahead_lines().begin(), ahead_lines().end(), "教学关，敌方不强，军师吴用随行指点"),
            ahead_lines().end());
}

// With hard on, a replay's panel drops the victory condition and keeps the bound heroes' words
// off the foes line.
TEST_F(RoadMap, AHardReplayShowsNoVictoryLineAndNoJoinedWords) {
  struct Case {
    const char* what;
    bool hard;
  };
  // Both cases stand at index 3 and replay stage 0, which binds luzhishen. The hard setting is the
  // one difference between them.
  for (const Case& c : {Case{"plain replay", false}, Case{"hard replay", true}}) {
    SCOPED_TRACE(c.what);
    show_at(3, [&](Campaign& k) {
      k.hard = c.hard;
      k._replay = 0;
    });
    const std::string stage = Campaign::stage_at(0);
    const std::string aim = BattleScreen::aim_words(Content::encounters().get(stage));
    const std::vector<std::string> lines = ahead_lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), words(Campaign::foes_line(stage)));
    // Three lines or more: the bound hero's words join the second, unless this is a hard replay.
    const std::string bound = Content::heroes().get("luzhishen").name;
    if (c.hard) {
      for (const auto& line : lines) {
        // A line may not begin with the victory condition, and the hero's name may stand nowhere
        // in any line, the foes line included.
        EXPECT_NE(line.rfind(aim, 0), 0u) << line;
        EXPECT_EQ(line.find(bound), std::string::npos) << line;
      }
    } else {
      // The condition comes first, then a separator, then the words with the hero's name, all in
      // the second line.
      EXPECT_EQ(lines[1].rfind(aim + "；", 0), 0u) << lines[1];
      EXPECT_NE(lines[1].find(bound), std::string::npos) << lines[1];
    }
    tree.reset();
    main = nullptr;
  }
}

// A turned chapter is a passing choice of the player's: it lasts while the map is browsed and is
// dropped after a win, when the map follows the road again.
TEST_F(RoadMap, TurningBackAChapterThenWinningShowsTheNewTargetsChapter) {
  // The road must have a second chapter, as the result is used without a check. Its first stage is
  // the target here, which puts the cleared first chapter one turn back.
  const int second = *Campaign::chapter_start(1);
  show_at(second);
  EXPECT_NE(screen().find("Stage_" + std::to_string(second)), nullptr);
  ASSERT_NE(button("PrevChapter"), nullptr);
  press("PrevChapter");
  EXPECT_EQ(MainTestAccess::_map_chapter(*main), 0);
  EXPECT_NE(screen().find("Stage_0"), nullptr);
  EXPECT_EQ(screen().find("Stage_" + std::to_string(second)), nullptr);
  EXPECT_NE(button("NextChapter"), nullptr);
  EXPECT_EQ(button("PrevChapter"), nullptr);
  // A cleared stage of the turned chapter is picked, then the chapter turned on: the pick goes.
  press("Stage_0");
  EXPECT_EQ(MainTestAccess::campaign(*main)._replay, 0);
  press("NextChapter");
  // Here -1 means that no replay is picked. The pick has to go with its chapter, or the battle
  // below would be a replay and not the next stage.
  EXPECT_EQ(MainTestAccess::campaign(*main)._replay, -1);
  // Turned back once more, so that the win comes while the map is on the older chapter.
  press("PrevChapter");

  MainTestAccess::start_battle(*main, 3);
  frame();
  MainTestAccess::_battle_finished(*main, true, {}, {{"renown", 5}});
  frame();
  // The value -1 stands for no turned chapter. The win moves the target to the second chapter's
  // next stage, and the map must show that chapter and not the one turned to before.
  EXPECT_EQ(MainTestAccess::_map_chapter(*main), -1);
  EXPECT_NE(screen().find("Stage_" + std::to_string(second + 1)), nullptr);
  EXPECT_EQ(screen().find("Stage_0"), nullptr);
}

TEST_F(RoadMap, TheNotesStripShowsTwoLinesAtMost) {
  const std::string long_note(3 * 45, 'x');
  std::string chinese_long;
  // Each of the 110 characters takes three bytes in UTF-8, so a row of 44 is 132 bytes, which is
  // why the expected rows below are cut at 44 * 3. The note would need three rows (44, 44 and 22).
  for (int i = 0; i < 110; ++i) chinese_long += "梁";
  struct Case {
    const char* what;
    std::vector<std::string> notes;  // oldest first
    std::vector<std::string> shown;  // the strip's rows, top first
  };
  // Notes are given oldest first and shown newest first. With three short notes the oldest drops
  // out; a long newest note uses up both rows, so its own tail and the older note are left out.
  const Case cases[] = {
      {"none", {}, {}},
      {"two short", {"旧事一桩。", "新事一桩。"}, {"新事一桩。", "旧事一桩。"}},
      {"three short", {"最旧。", "旧事一桩。", "新事一桩。"}, {"新事一桩。", "旧事一桩。"}},
      {"a long newest",
       {"旧事一桩。", chinese_long},
       {chinese_long.substr(0, 44 * 3), chinese_long.substr(44 * 3, 44 * 3)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    show_at(1, [&](Campaign& k) {
      for (const auto& note : c.notes) k._append_note(note);
    });
    std::vector<std::string> rows;
    for (const auto& node : screen().children())
      if (node->name().rfind("Note_", 0) == 0) rows.push_back(static_cast<Label*>(node.get())->text());
    EXPECT_EQ(at("Behind") != nullptr, !c.notes.empty());
    EXPECT_EQ(rows.size(), c.shown.size());
    // Bounded by both lists, so a wrong number of rows is reported by the check above without
    // reading past the end of either.
    for (size_t i = 0; i < rows.size() && i < c.shown.size(); ++i) EXPECT_EQ(rows[i], c.shown[i]) << i;
    if (!c.notes.empty()) {
      // Each row takes 17 pixels and the strip 6 more: 23 for one row, 40 for two. With no notes
      // there is no strip to measure.
      EXPECT_EQ(at<Control>("Behind")->rect().h, 17 * float(c.shown.size()) + 6);
      EXPECT_EQ(at<Label>("Note_0")->font_color(), UiKit::INK);
    }
    tree.reset();
    main = nullptr;
  }
}

// The panel's text column runs from 258 to 608, 350 pixels. Each row is checked against it, and
// the rows wrapped from a long line are counted to be sure that wrapping took place.
TEST_F(RoadMap, TheNextStagePanelKeepsToItsColumn) {
  // Hard on: the hard text is wider than the column and wraps to further rows.
  show_at(1, [](Campaign& c) { c.hard = true; });
  const Control* paper = at<Control>("Ahead");
  ASSERT_NE(paper, nullptr);
  const Rect2 frame = paper->rect();
  EXPECT_EQ(frame.x + 66, 258);
  EXPECT_EQ(frame.right() - 8, 608);
  int wrapped = 0;
  for (const auto& node : screen().children()) {
    // The underscore in the prefix leaves out the panel itself and its heading, whose names begin
    // with the same word.
    if (node->name().rfind("Ahead_", 0) != 0) continue;
    auto* row = static_cast<Label*>(node.get());
    SCOPED_TRACE(row->name() + ": " + row->text());
    // A first row has one underscore in its name, a continuation row a second one.
    wrapped += std::count(row->name().begin(), row->name().end(), '_') > 1 ? 1 : 0;
    EXPECT_GE(row->rect().x, frame.x + 66);
    // The text may run past the column by the hanging allowance, so the bound is the column's
    // width plus that and not the width alone.
    EXPECT_LE(UiKit::text_width(row->text()), 608 - 258 + UiKit::HANG);
    EXPECT_GE(row->rect().y, frame.y);
    EXPECT_LE(row->rect().bottom(), frame.bottom() + 1);
  }
  EXPECT_GE(wrapped, 1);
  EXPECT_LE(at<Label>("AheadHeading")->rect().bottom(), at<Label>("Ahead_0")->rect().y + 1);
}

TEST_F(RoadMap, AnEmptyRoadShowsNoPlatesAndOneLogLine) {
  edit_encounters(package.kit.package / "data", [](Json& e) { e["road"] = Json::array(); });
  // Launched by hand and not through show_at, which would draw the map before the log is being
  // captured.
  start();
  MainTestAccess::campaign(*main).party = {"wusong", "chaijin", "andaoquan"};
  std::vector<std::string> lines;
  // The capture covers the drawing of the map alone, so lines logged at launch are not counted. It
  // writes into a local list and must be taken off before that list goes out of scope.
  Log::set_capture([&](Log::Channel, std::string_view line) { lines.emplace_back(line); });
  MainTestAccess::show_map(*main);
  Log::set_capture({});
  frame();
  EXPECT_EQ(lines.size(), 1u);
  for (const auto& node : screen().children()) EXPECT_NE(node->name().rfind("Stage_", 0), 0u) << node->name();
  EXPECT_TRUE(button("Change")->disabled());
  EXPECT_TRUE(button("Way")->disabled());
  EXPECT_EQ(at("PrevChapter"), nullptr);
  EXPECT_EQ(at("NextChapter"), nullptr);
  // Index 0 is already out of range on an empty road. Both calls must leave the map standing.
  MainTestAccess::_pick_stage(*main, 0);
  MainTestAccess::_turn_chapter(*main, 0);
  frame();
  EXPECT_EQ(screen().name(), "Map");
}

// At a renown of 40 the campaign has one recruiting right. Unused, it shows as a count and a call
// on the door; once used, the door stays but loses both.
TEST_F(RoadMap, TheRecruitDoorCallsWhileRightsAreLeft) {
  show_at(1, [](Campaign& c) { c.renown = 40; });
  ASSERT_NE(button("RecruitDoor"), nullptr);
  EXPECT_EQ(button("RecruitDoor")->text(), "招贤 ×1");
  EXPECT_NE(at("RecruitCall"), nullptr);
  EXPECT_NE(button("WaresDoor"), nullptr);
  tree.reset();
  main = nullptr;
  show_at(1, [](Campaign& c) {
    c.renown = 40;
    c.rights_used = 1;
  });
  EXPECT_EQ(button("RecruitDoor")->text(), "招贤");
  EXPECT_EQ(at("RecruitCall"), nullptr);
}

TEST_F(RoadMap, AVisitorStandsAsAGuest) {
  // Two heroes leave the third seat free. The override runs before the map is drawn, which is when
  // the visitor is seated.
  show_at(0, [](Campaign& c) { c.party = {"wusong", "chaijin"}; });
  // The map seated the first stage's bound visitor.
  ASSERT_NE(at("Guest_luzhishen"), nullptr);
  EXPECT_EQ(at("Level_luzhishen"), nullptr);
  EXPECT_NE(at("Level_wusong"), nullptr);
  // The head carries the hero's id as a tag for inspecting by pointer; a guest has it too, though
  // he shows no level.
  EXPECT_EQ(at<Control>("Head_luzhishen")->tag(MobilePointer::INSPECT_HERO), "luzhishen");
  press("Head_wusong");
  EXPECT_NE(at("HeroSheet"), nullptr);
}

}  // namespace
