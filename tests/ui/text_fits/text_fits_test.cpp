// Every text of every screen fits its place: each screen built in the states its screenshots
// show, on the shipped data, in Chinese and in English, on a desktop and on a touch device, and
// every drawn line checked by the text-fit walk (nothing cut, past its box or caption, off the
// canvas, ellipsised, over a frame or over another text). A state that fails is drawn to
// test-output/fits-<state>.png for a person to look at.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/campaign/campaign_texts.h"
#include "core/loot.h"
#include "i18n/text_entry.h"
#include "text_fits_fixture.h"
#include "ui/battle_screen/battle_screen_test_access.h"
#include "ui/main/main_test_access.h"

namespace {

// --- the campaign screens, as their screenshots show them ---

TEST_P(TextFits, TitleAndSettings) {
  // Written before launch so that the save is already on disk when the title is built.
  write_save();
  launch();
  run(0.5);
  fits("title");
  MainTestAccess::show_settings(*main);
  run(0.1);
  fits("settings");
}

TEST_P(TextFits, LessonsAndDemoEnd) {
  launch();
  MainTestAccess::campaign(*main).party = {"wusong", "chaijin", "andaoquan"};
  MainTestAccess::campaign(*main).drills_done = {"xiaochang"};
  MainTestAccess::show_map(*main);
  MainTestAccess::start_drill(*main);
  run(0.1);
  fits("lessons");
  // Switched only after the lessons have been checked, so that screen is measured before the
  // content is changed.
  Content::set_demo_override(true);
  Content::set_data_dir(test_paths::source_root() / "data");
  MainTestAccess::show_demo_end(*main);
  run(0.1);
  fits("demo-end");
}

TEST_P(TextFits, MusterAndOutlook) {
  launch();
  Campaign& c = MainTestAccess::campaign(*main);
  // The reset has to come before the fields below are filled, or it could undo them.
  c.reset();
  c.recruited = {"luzhishen"};
  c.node_index = 1;
  c.party = {"wusong", "chaijin", "andaoquan"};
  c.xp = {{"wusong", 700}, {"chaijin", 300}, {"andaoquan", 120}};
  c.treasures = {"xingqi"};
  c.carried_treasure = "xingqi";
  MainTestAccess::show_party(*main, true);
  run(0.2);
  fits("muster");
  auto* plate = screen().find_as<Button>("StarPlate");
  ASSERT_NE(plate, nullptr);
  // Sends the hover straight to the plate, so no pointer position is needed; the short run after
  // it gives the outlook time to appear.
  plate->notify_mouse_enter();
  run(0.1);
  fits("outlook");
}

TEST_P(TextFits, MapWithNotesAndTheFiveStageChapter) {
  launch();
  Campaign& c = MainTestAccess::campaign(*main);
  c.party = {"wusong", "chaijin"};
  c.node_index = 1;
  c.hard = true;
  c.renown = 35;
  c.silver = 71;
  c.xp = {{"wusong", 160}, {"chaijin", 40}};
  c.recruited = {"luzhishen"};
  // One entry made of two sentences. The first takes other texts as arguments, the stage name and
  // the kind of win, so the line is measured with its parts put together.
  c._append_note(TextEntry::sentences(Json::array(
      {campaign_text::note(campaign_text::WIN, Json::array({"", campaign_text::stage_name("taohuacun"),
                                                            campaign_text::note(campaign_text::PLAIN_WIN)})),
       campaign_text::note(campaign_text::PAY, Json::array({30, 60, 100, ""}))})));
  c._append_note(campaign_text::note(campaign_text::CAME, Json::array({campaign_text::hero_name("luzhishen")})));
  MainTestAccess::show_map(*main);
  run(0.1);
  fits("map");
  const int last = static_cast<int>(Content::road().size()) - 1;
  // Two nodes past the start of the last chapter, so its third stage: a chapter starting at index
  // 15 would give 17. The map is shown again below to pick up the new index.
  c.node_index = *Campaign::chapter_start(last) + 2;
  MainTestAccess::show_map(*main);
  run(0.1);
  fits("map-five");
}

TEST_P(TextFits, HallAndRecruit) {
  launch();
  party_of_three();
  MainTestAccess::campaign(*main).recruited = {"linchong", "shijin"};
  MainTestAccess::campaign(*main).xp["wusong"] = 260;
  MainTestAccess::campaign(*main).renown = 90;
  MainTestAccess::show_hall(*main, false, "wusong");
  MainTestAccess::_pick_word(*main, 2);
  run(0.3);
  fits("hall");
  // The list is replaced, not extended, while the party and the xp set for the hall carry over to
  // this screen.
  MainTestAccess::campaign(*main).recruited = {"linchong", "zhangshun", "huarong"};
  MainTestAccess::campaign(*main).stars["linchong"] = 4;
  MainTestAccess::campaign(*main).renown = 200;
  MainTestAccess::campaign(*main).rights_used = 1;
  MainTestAccess::campaign(*main).silver = 180;
  MainTestAccess::show_map(*main);
  // The pick is set before the screen is shown, and it names a different hero from the one in the
  // result passed to show_recruit.
  MainTestAccess::_recruit_pick(*main) = "linchong";
  MainTestAccess::show_recruit(*main, {"zhangshun", "star", 4, 0}, -1);
  run(0.3);
  fits("recruit");
}

TEST_P(TextFits, WaresPackAndDrawShow) {
  // These keys are merged over the fixture's save, so node_index becomes 1 instead of 2. The item
  // list holds "hupi" twice, which puts a duplicate in the pack.
  write_save({{"node_index", 1},
              {"silver", 75},
              {"charges", {{"leigu", 2}}},
              {"pool", {"huogong", "leigu"}},
              {"items", {"hupi", "jinguo", "hujingjing", "jixing", "hupi"}}});
  launch();
  // Everything below works on the loaded campaign, so a failed load ends the test.
  ASSERT_TRUE(MainTestAccess::load_game(*main));
  tree->advance(0.01);
  MainTestAccess::show_wares(*main);
  MainTestAccess::_pick_ware(*main, "banmasuo");
  run(0.2);
  fits("wares");
  MainTestAccess::_pick_ware(*main, "yanlingjia");
  run(0.2);
  fits("wares-refused");
  MainTestAccess::show_pack(*main);
  run(0.2);
  fits("pack");
  MainTestAccess::show_draw(*main, {"linchong", "joined", 3, 0, false, 1}, false);
  // At 30 steps a second this is 66 steps. The last draw below gets 12, so it is checked much
  // earlier in its show.
  run(2.2);
  fits("draw-show");
  MainTestAccess::show_draw(*main, {"linchong", "refund", 5, 40, false, 1}, true);
  run(2.2);
  fits("draw-show-refund");
  MainTestAccess::show_draw(*main, {"linchong", "joined", 3, 0, false, 1}, true);
  run(0.4);
  fits("draw-show-back");
}

// --- the battle screen, as its screenshots show it ---

TEST_P(TextFits, BoardWithHandReserveAndHint) {
  board();
  fits("board");
}

TEST_P(TextFits, MenuAndMoveConfirmation) {
  BattleScreen& screen = board();
  const int wusong = board_scene::field_wusong(*tree, screen, 3);
  ASSERT_GT(wusong, 0);
  // The snapshot is edited and restored before the unit is picked, so the menu opens on a unit
  // that already has the status.
  BattleState st = screen.engine().snapshot();
  st.units.at(wusong).status["paralyzed"] = 2;
  BattleScreenTestAccess::battle(screen).restore(st);
  BattleScreenTestAccess::_pick_unit(screen, wusong);
  tree->advance(0.1);
  auto* skill = BattleScreenTestAccess::_layer(screen)->find_as<Button>("Action_skill");
  ASSERT_NE(skill, nullptr);
  skill->press();
  tree->advance(0.5);
  fits("menu");

  // Building a second board replaces the tree and destroys the first one; `screen` and `skill`
  // must not be used from here on.
  BattleScreen& again = board();
  const int mover = board_scene::field_wusong(*tree, again, 3);
  ASSERT_GT(mover, 0);
  BattleScreenTestAccess::_pick_unit(again, mover);
  // Takes the first legal move of this unit and stops, so exactly one slot is picked. With no
  // legal move nothing is picked, and the check on the ask below fails.
  for (const Command& option : again.engine().legal_commands())
    if (json::str(option, "kind") == "move" && json::integer(option, "unit") == mover) {
      BattleScreenTestAccess::_pick_slot(again, 0, json::str(option, "row"),
                                         static_cast<int>(json::integer(option, "col")));
      break;
    }
  ASSERT_EQ(BattleScreenTestAccess::ask(again).kind, "move");
  tree->advance(0.5);
  fits("ask");
}

TEST_P(TextFits, Forecast) {
  BattleScreen& screen = board();
  const int wusong = board_scene::field_wusong(*tree, screen);
  ASSERT_GT(wusong, 0);
  // Zero means no target found. The loop does not break, so the last legal attack wins: targets 4
  // and then 7 leave 7.
  int target = 0;
  for (const Command& option : screen.engine().legal_commands())
    if (json::str(option, "kind") == "attack" && json::integer(option, "unit") == wusong)
      target = static_cast<int>(json::integer(option, "target"));
  ASSERT_GT(target, 0);
  ASSERT_TRUE(BattleScreenTestAccess::drag_begin(screen, "unit", wusong, "right"));
  // Copied out as a point, so both drag moves use the same spot even if the rects are rebuilt in
  // between.
  const Vec2 at = BattleScreenTestAccess::_unit_rects(screen).at(target).center();
  screen.drag_move(at);
  tree->advance(0.5);
  // Repeated at the same point after the half second, so the last thing before the check is a drag
  // event and not a frame.
  screen.drag_move(at);
  fits("forecast");
}

TEST_P(TextFits, TipAndDrill) {
  BattleScreen& screen = opened("wagunsi", {"wusong", "liutang", "ruanxiaoqi"});
  BattleScreenTestAccess::tutorial(screen) = true;
  BattleScreenTestAccess::_tips(screen) = Content::tutorial().tips;
  // Refreshed after the tutorial flag and the tips are set, so the screen is rebuilt with both.
  BattleScreenTestAccess::_refresh(screen);
  tree->advance(0.2);
  fits("tip");

  tree = std::make_unique<SceneTree>();
  const EncounterDef& lesson = Content::encounters().get("xiaochang");
  auto made = std::make_unique<BattleScreen>();
  // The reference is taken before the pointer is moved into the tree; the object stays where it is
  // and only its owner changes.
  BattleScreen& drill = *made;
  ASSERT_TRUE(drill.setup("xiaochang", lesson.party, 16));
  drill.driven = true;
  tree->root().add_child(std::move(made));
  BattleScreenTestAccess::_drill_next(drill);
  // Plays the very command the drill is waiting for, so the lesson moves on as it would for a
  // player who follows it.
  drill.issue(BattleScreenTestAccess::_drill_expected(drill));
  tree->advance(0.5);
  ASSERT_TRUE(BattleScreenTestAccess::_drill_panel_up(drill));
  fits("drill");
}

TEST_P(TextFits, StrikeParleyAndDuel) {
  {
    BattleScreen& screen = quiet_board();
    // `first` gives 0 when no living node matches, which is why both ids are tested before use.
    const int ours = first(screen, 0, "troop"), theirs = first(screen, 1, "hero");
    ASSERT_TRUE(ours && theirs);
    // A hand-written event with numbers that agree: advantage keeps 17 of 17 and 6, the bonus of 3
    // makes 20, and 20 against 13 is a hit.
    const Json attack{{"e", "attack"},    {"unit", ours},
                      {"target", theirs}, {"roll", {{"rolls", {17, 6}}, {"value", 17}, {"mode", "advantage"}}},
                      {"bonus", 3},       {"total", 20},
                      {"ac", 13},         {"tier", "hit"}};
    tree->run_detached(screen, BattleScreenTestAccess::_play_event(screen, attack));
    // 27 frames at 60 a second is 0.45 seconds, which catches the strike while its show is
    // running.
    for (int i = 0; i < 27; ++i) tree->advance(1.0 / 60);
    fits("strike");
  }
  {
    BattleScreen& screen = quiet_board();
    BattleState st = screen.engine().snapshot();
    st.phase = "parley";
    // The optional must hold a value before its fields are written through the arrow.
    st.parley = ParleyState{};
    st.parley->step = "answer";
    st.parley->caller = 1;
    // Side 1 calls and side 0 answers, so the accept button looked for below belongs to the
    // player.
    st.parley->side = 0;
    st.active = 0;
    BattleScreenTestAccess::battle(screen).restore(st);
    BattleScreenTestAccess::busy(screen) = false;
    BattleScreenTestAccess::_refresh(screen);
    run(0.2);
    ASSERT_NE(BattleScreenTestAccess::_sheet_layer(screen)->find("Parley_accept"), nullptr);
    fits("parley");
  }
  {
    BattleScreen& screen = quiet_board();
    tree->run_detached(screen, BattleScreenTestAccess::_present(screen, leaders_duel_opening(screen.engine())));
    for (int i = 0; i < 130; ++i) tree->advance(1.0 / 60);
    // Proves that the duel is still on stage after 130 frames, about 2.2 seconds; otherwise the
    // check could pass on a plain board.
    ASSERT_TRUE(BattleScreenTestAccess::_stage(screen).alive());
    fits("duel");
  }
}

TEST_P(TextFits, ResultLevelUpAndSpoils) {
  const std::vector<std::string> party = {"wusong", "liutang", "ruanxiaoqi"};
  const std::string stage = "yezhulin";
  const int luck = Loot::luck(Content::player_setup().leader, party);
  // Looks for the lowest seed whose roll offers at least three spoils, giving up at 400, so the
  // spoils screen is measured with a full choice.
  int64_t seed = 1;
  while (seed < 400 && Loot::roll(seed, luck, {}, Loot::chapter_for(stage)).options.size() < 3) ++seed;
  tree = std::make_unique<SceneTree>();
  auto made = std::make_unique<BattleScreen>();
  BattleScreen& screen = *made;
  const Json xp{{"wusong", 2690}, {"liutang", 95}, {"ruanxiaoqi", 300}};
  ASSERT_TRUE(screen.setup(stage, party, seed, xp, Json::object()));
  BattleScreenTestAccess::xp(screen) = xp;
  tree->root().add_child(std::move(made));
  BattleState st = screen.engine().snapshot();
  st.phase = "over";
  st.winner = 0;
  st.reason = "leader";
  st.turn = 9;
  // The seed found above goes into the state as well as into setup, so the two agree.
  st.seed = seed;
  // Only two of the three party members are fielded, so the result covers a hero who stayed out.
  st.fielded = {"wusong", "liutang"};
  BattleScreenTestAccess::battle(screen).restore(st);
  BattleScreenTestAccess::_after_events(screen);
  for (int i = 0; i < 300; ++i) tree->advance(1.0 / 60);
  fits("result");
  // Each press leads one screen on, from the result to the level-up and then to the spoils, with
  // frames run in between to let it settle.
  screen.result_pressed();
  for (int i = 0; i < 120; ++i) tree->advance(1.0 / 60);
  fits("levelup");
  screen.result_pressed();
  for (int i = 0; i < 60; ++i) tree->advance(1.0 / 60);
  // Index 1 is the second spoil, which the seed search above makes sure of when it succeeds.
  BattleScreenTestAccess::_pick_spoil(screen, 1);
  tree->advance(0);
  fits("spoils");
}

// Every test runs four times, once per language and device; Device{true, false} is named
// EnglishDesktop.
INSTANTIATE_TEST_SUITE_P(EveryDevice, TextFits,
                         ::testing::Values(Device{false, false}, Device{true, false}, Device{false, true},
                                           Device{true, true}),
                         device_name);

}  // namespace
