// The root screen's title and shell: the menu and its glosses, the reset, the back action and
// its confirmations, sheets, the app's pause.
#include <gtest/gtest.h>

#include <cstdlib>

#include "i18n/game_text.h"
#include "i18n/mobile_mode.h"
#include "main_fixture.h"
#include "main_test_access.h"
#include "platform/base/log.h"
#include "platform/base/process.h"
#include "ui/sound.h"
#include "ui/text_measure.h"
#include "ui/widgets.h"

namespace {

// The two greyed rows still answer the pointer: hovering one puts the reason it is closed into the
// gloss line, and leaving it empties the line again.
TEST_F(MainTest, WithoutASaveTheLoadAndHallRowsAreGreyAndSaySo) {
  start();
  EXPECT_EQ(screen().name(), "Title");
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    Button* row = button("Menu_" + std::to_string(i));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->disabled(), i == 1 || i == 2);
    row->notify_mouse_enter();
    const std::string gloss = text_of("MenuMeaning");
    if (i == 1 || i == 2) {
      EXPECT_EQ(gloss, "还没有进度");
    }
    if (i == 0) {
      EXPECT_EQ(gloss, "开始游戏");
    }
    row->notify_mouse_exit();
    EXPECT_EQ(text_of("MenuMeaning"), "");
  }
  EXPECT_EQ(button("Menu_0")->text(), "初上梁山");
  EXPECT_FALSE(screen().has_tag("back"));
}

// The saved index counts from 0 and the gloss from 1, so 2 reads as stage 3. The result is held
// between 1 and the road's length: a finished road (index equal to size) still names the last
// stage, and -4 names the first.
TEST_F(MainTest, LoadGlossNamesTheStageReachedNeverPastTheLastOrBeforeTheFirst) {
  const int size = Campaign::road_size();
  ASSERT_GT(size, 1);
  struct Case {
    // Held as Json, not int, so that a case can carry 1e30, a number too large for an int. It must
    // come out as the last stage instead of overflowing on conversion.
    Json node_index;
    int shown;
  };
  const Case cases[] = {{0, 1}, {2, 3}, {size, size}, {size + 7, size}, {-4, 1}, {1e30, size}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node_index.dump());
    // The save has to be on disk before start(), because the title decides from it whether the
    // load row is open.
    write_save(save_of({{"node_index", c.node_index}}));
    start();
    Button* row = button("Menu_1");
    ASSERT_FALSE(row->disabled());
    row->notify_mouse_enter();
    EXPECT_EQ(text_of("MenuMeaning"), "载入进度：已到第 " + std::to_string(c.shown) + " 关");
    button("Menu_2")->notify_mouse_enter();
    const int company = static_cast<int>(Content::player_setup().roster.size());
    EXPECT_EQ(text_of("MenuMeaning"), "聚义厅：入伙的好汉 " + std::to_string(company) + " 位");
  }
}

// The exit of row 3 arrives after row 4 has been entered. A row may clear the gloss only while the
// line still holds its own words, or the late exit would wipe row 4's.
TEST_F(MainTest, AGlossLeftBehindByAnotherRowStays) {
  start();
  button("Menu_3")->notify_mouse_enter();
  button("Menu_4")->notify_mouse_enter();
  button("Menu_3")->notify_mouse_exit();
  EXPECT_EQ(text_of("MenuMeaning"), "退出");
}

TEST_F(MainTest, TheFootNamesTheStudioTheDemoAndTheVersion) {
  struct Case {
    bool demo;
    std::string middle;
  };
  for (const Case& c : {Case{false, ""}, Case{true, "试玩版 "}}) {
    SCOPED_TRACE(c.demo);
    Content::set_demo_override(c.demo);
    Content::set_data_dir(test_paths::source_root() / "data");
    start();
    // A release without a version is shown as a question mark, so the foot then ends in "v?".
    const std::string version = Content::release().version.empty() ? "?" : Content::release().version;
    EXPECT_EQ(text_of("Foot"), "梁山泊书坊 制 · " + c.middle + "v" + version);
  }
}

// The notice's lines joined again as one text.
std::string _unwrapped(std::string text, bool english) {
  std::string out;
  for (char c : text) {
    // English lines break at a space, which the newline replaced, so it is put back; Chinese
    // breaks between characters with nothing lost. "a\nb" gives "a b" in English and "ab"
    // otherwise.
    if (c != '\n')
      out += c;
    else if (english)
      out += ' ';
  }
  return out;
}

TEST_F(MainTest, ASaveSetAsideIsToldOverTheMenuUntilThePlayerClosesIt) {
  struct Case {
    const char* what;
    std::string text;
    bool english;
    std::string said;
  };
  // Three ways for a save to be refused: text that does not parse, a version above the one this
  // build reads, and a field of the wrong type. The first and third count as damage; the newer
  // version has its own wording.
  const Case cases[] = {
      {"broken", "{broken", false, "存档 save.json 已经损坏，读不出来，这一回从头开始。原档没有删去，挪到了："},
      {"newer", json::dump(save_of({{"version", 2}})), false,
       "存档 save.json 出自本游戏的新版本，这一版读不了，这一回从头开始。原档没有删去，挪到了："},
      {"mistyped, in English", json::dump(save_of({{"renown", "lots"}})), true,
       "The save save.json is damaged and cannot be read, so this run starts afresh. It was not deleted; it "
       "was moved to:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Nothing in the loop switches the language back, so the English case has to stay last.
    if (c.english) package.kit.english();
    // Clears the file left by the pass before, so that the one read back below can only have been
    // put there by this pass.
    std::filesystem::remove(package.kit.user / "save.json.bad");
    write_save_text(c.text);
    std::vector<std::string> logged;
    // Only lines that begin with the save's name are kept, so other logging during start-up does
    // not disturb the count of exactly one report.
    Log::set_capture([&](Log::Channel, std::string_view line) {
      if (line.starts_with("save.json")) logged.emplace_back(line);
    });
    start();
    // The capture holds a reference to this pass's local vector, so it must be taken off before
    // the vector goes out of scope.
    Log::set_capture({});
    ASSERT_EQ(logged.size(), 1u);
    ASSERT_NE(at("SaveNotice"), nullptr);
    EXPECT_EQ(_unwrapped(text_of("NoticeWords"), c.english), c.said);
    // Joined without spaces even in English: a path is cut between its characters, and an added
    // space would alter it.
    const std::string place = _unwrapped(text_of("NoticePlace"), false);
    EXPECT_TRUE(place.ends_with("/save.json.bad")) << place;
    // The file set aside keeps the player's text byte for byte, even where the game could not
    // parse it.
    EXPECT_EQ(files::read(package.kit.user / "save.json.bad"), c.text);
    EXPECT_TRUE(button("Menu_1")->disabled());
    // From the first frame on, and with the pointer over the menu, the gloss line stays empty
    // and the notice stands: the rows beneath it take no pointer.
    frame();
    EXPECT_EQ(text_of("MenuMeaning"), "");
    tree->dispatch(InputEvent::mouse_motion({320, 189}, {0, 4}, 0));
    frame();
    EXPECT_EQ(text_of("MenuMeaning"), "");
    EXPECT_NE(at("SaveNotice"), nullptr);
    press("Close");
    EXPECT_EQ(at("SaveNotice"), nullptr);
    // A fresh motion event almost on the same spot as the one above. With the notice gone it
    // reaches the greyed row beneath and the gloss appears, which shows that the notice was what
    // held the pointer back.
    tree->dispatch(InputEvent::mouse_motion({320, 190}, {0, 1}, 0));
    frame();
    EXPECT_EQ(text_of("MenuMeaning"), c.english ? GameText::lookup("G:src/ui/main:104:0", "") : "还没有进度");
    // It is told once.
    MainTestAccess::show_title(*main);
    frame();
    EXPECT_EQ(at("SaveNotice"), nullptr);
  }
}

TEST_F(MainTest, TheOldFilesPlaceIsShownFromTheHomeFolderInLinesThatFit) {
  const char* home = std::getenv("HOME");
  // Copied before setenv, since changing the variable may invalidate the pointer getenv returned.
  // The variable belongs to the whole process, so it is put back at the end for the tests that
  // follow.
  const std::string kept = home ? home : "";
  setenv("HOME", "/home/wu", 1);
  const std::string path = "/home/wu/.local/share/corvalen/save.json.bad";
  EXPECT_EQ(MainTestAccess::place_lines(path, 392),
            (std::vector<std::string>{"~/.local/share/corvalen/save.json.bad"}));
  // A path outside the home folder is shown in full, with no "~".
  EXPECT_EQ(MainTestAccess::place_lines("/var/games/save.json.bad", 392),
            (std::vector<std::string>{"/var/games/save.json.bad"}));
  // At 60 pixels the path has to be broken over several lines. Joined again they must give the
  // shortened path exactly, so a break neither drops a character nor adds a hyphen.
  const std::vector<std::string> narrow = MainTestAccess::place_lines(path, 60);
  EXPECT_GT(narrow.size(), 2u);
  std::string joined;
  for (const std::string& line : narrow) {
    EXPECT_LE(UiKit::text_width(line), 60) << line;
    joined += line;
  }
  EXPECT_EQ(joined, "~/.local/share/corvalen/save.json.bad");
  EXPECT_EQ(narrow[0], "~/.local/") << "a line ends after a \"/\" where it can";
  // The pointer is only compared with null here, not read. It tells a HOME that was unset from one
  // that was set but empty, which the copied string cannot.
  if (home)
    setenv("HOME", kept.c_str(), 1);
  else
    unsetenv("HOME");
}

// Returning to the title starts a new run on the same Main object, so both the campaign and what
// the screens remember must go back to their starting values. The finished drills belong to the
// player, not to the run, and survive.
TEST_F(MainTest, TheTitleEmptiesTheCampaignAndTheScreensMemoryButKeepsTheLessons) {
  Main& m = start();
  MainTestAccess::campaign(m).party = {"wusong", "chaijin", "andaoquan"};
  MainTestAccess::campaign(m).node_index = 3;
  MainTestAccess::campaign(m).silver = 40;
  MainTestAccess::campaign(m).drills_done = {"xiaochang", "huangnigang"};
  MainTestAccess::campaign(m).drill_done = true;
  MainTestAccess::_map_chapter(m) = 2;
  MainTestAccess::_muster_page(m) = 1;
  MainTestAccess::_hall_page(m) = 3;
  MainTestAccess::_hall_pick(m) = "wusong";
  MainTestAccess::_draw_queue(m) = {"liutang"};
  MainTestAccess::show_title(m);
  frame();
  EXPECT_TRUE(MainTestAccess::campaign(m).party.empty());
  EXPECT_EQ(MainTestAccess::campaign(m).node_index, 0);
  EXPECT_EQ(MainTestAccess::campaign(m).silver, 0);
  EXPECT_EQ(MainTestAccess::_map_chapter(m), -1);
  EXPECT_EQ(MainTestAccess::_muster_page(m), 0);
  EXPECT_EQ(MainTestAccess::_hall_page(m), 0);
  EXPECT_EQ(MainTestAccess::_hall_pick(m), "");
  EXPECT_TRUE(MainTestAccess::_draw_queue(m).empty());
  EXPECT_EQ(MainTestAccess::campaign(m).drills_done, (std::vector<std::string>{"xiaochang", "huangnigang"}));
  EXPECT_TRUE(MainTestAccess::campaign(m).drill_done);
}

TEST_F(MainTest, LoadRowGoesToTheMapAndAVanishedSaveRebuildsTheTitle) {
  // The negative silver checks the loading: -5 is raised to 0, while the valid index of 1 is kept.
  write_save(save_of({{"node_index", 1}, {"silver", -5}}));
  start();
  press("Menu_1");
  EXPECT_EQ(screen().name(), "Map");
  EXPECT_EQ(MainTestAccess::campaign(*main).node_index, 1);
  EXPECT_EQ(MainTestAccess::campaign(*main).silver, 0);

  MainTestAccess::show_title(*main);
  frame();
  // The file goes after the title was built, so the load row is still open when pressed. The
  // failed load must lead to a rebuilt title with the row greyed, not to a map without a campaign.
  std::filesystem::remove(package.kit.user / "save.json");
  press("Menu_1");
  EXPECT_EQ(screen().name(), "Title");
  EXPECT_TRUE(button("Menu_1")->disabled());
}

TEST_F(MainTest, ASaveWithTheDemoEndDueOpensOnIt) {
  Content::set_demo_override(true);
  Content::set_data_dir(test_paths::source_root() / "data");
  // An index equal to the road's length means every stage is behind the player; the flag then
  // sends the load to the end screen before the map.
  write_save(save_of({{"node_index", Campaign::road_size()}, {"demo_end_pending", true}}));
  start();
  press("Menu_1");
  EXPECT_EQ(screen().name(), "DemoEnd");
  EXPECT_EQ(text_of("EndTitle"), Content::demo().end_title);
  press("BackToMap");
  EXPECT_EQ(screen().name(), "Map");
  EXPECT_FALSE(MainTestAccess::campaign(*main)._demo_end_pending);
  // The map saved: the end is no longer due.
  const Json saved = *json::parse(*files::read(package.kit.user / "save.json"));
  // The fallback is true, so a save that lacks the key fails as well: the map must have written an
  // explicit false.
  EXPECT_EQ(saved.value("demo_end_pending", true), false);
}

// ---- the back action ------------------------------------------------------------------------

TEST_F(MainTest, BackOnTheTitleAsksToQuitWithTheReasonOnlyWhenASaveExists) {
  // The pass without a save comes first, because the save written in the second pass would
  // otherwise still be there.
  for (bool with_save : {false, true}) {
    SCOPED_TRACE(with_save);
    if (with_save) write_save(save_of());
    start();
    MainTestAccess::mobile_back(*main);
    Node* sheet = at("MobileConfirm");
    ASSERT_NE(sheet, nullptr);
    auto* paper = sheet->find_as<Control>("Paper");
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->size().y, 118);
    // The labels are told apart by their words, so all the sheet's children are searched. The
    // heading must appear in both passes, the reason only with a save to continue from.
    bool heading = false, reason = false;
    for (const auto& child : sheet->children()) {
      if (auto* label = dynamic_cast<Label*>(child.get())) {
        heading = heading || label->text() == "退出游戏？";
        reason = reason || label->text() == "下次可从「再聚好汉」继续。";
      }
    }
    EXPECT_TRUE(heading);
    EXPECT_EQ(reason, with_save);
    // Back again closes the confirmation; "Leave" quits.
    MainTestAccess::mobile_back(*main);
    frame();
    EXPECT_EQ(at("MobileConfirm"), nullptr);
    // The confirmation was closed just above, so a third back action opens it anew for "Leave" to
    // be pressed.
    MainTestAccess::mobile_back(*main);
    press("Leave");
    EXPECT_TRUE(tree->quit_requested());
  }
}

TEST_F(MainTest, BackOverNamedLayersActsOnTheTopmostItKnows) {
  struct Case {
    std::vector<std::string> layers;  // bottom first
    std::string gone;                 // the layer that goes, "" when none
    std::string pressed;              // the layer whose Close was pressed, ""
    bool to_title;                    // the screen's way back ran instead
  };
  // Three outcomes: some layers are removed directly without their Close being pressed, others are
  // closed through that button so its handlers run, and unknown names are passed over. So
  // "Unnamed" on top does not shield the treasure choice, and "Other" alone lets the screen's own
  // way back run.
  const std::vector<Case> cases = {
      {{"MobileConfirm"}, "MobileConfirm", "", false},
      {{"SaveNotice"}, "SaveNotice", "", false},
      {{"ChooseTreasure", "Unnamed"}, "ChooseTreasure", "", false},
      {{"Drills", "HeroSheet"}, "", "HeroSheet", false},
      {{"HeroSheet", "Wares"}, "", "Wares", false},
      {{"Pack"}, "", "Pack", false},
      {{"StarSheet"}, "StarSheet", "", false},
      {{"Other"}, "", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layers.back());
    start();
    // The settings' way back leads to the title, so the screen's name at the end tells whether it
    // ran.
    MainTestAccess::show_settings(*main);
    frame();
    std::string closed;
    for (const std::string& name : c.layers) {
      auto [layer, rect] = MainTestAccess::_sheet(*main, name, "", 200, 100);
      Button* close = UiKit::button(*layer, {rect.x, rect.y, 60, 20}, "合上");
      close->set_name("Close");
      // The handler only records the name and leaves the layer standing, so the test sees the
      // press itself. The name is captured by value because it changes with each turn of the loop.
      close->pressed.connect([&closed, name] { closed = name; });
    }
    MainTestAccess::mobile_back(*main);
    frame();
    EXPECT_EQ(closed, c.pressed);
    if (!c.gone.empty()) {
      EXPECT_EQ(at(c.gone), nullptr);
    }
    EXPECT_EQ(screen().name(), c.to_title ? "Title" : "Settings");
  }
}

TEST_F(MainTest, BackDoesNothingWhileTheMusterCannotLeave) {
  start();
  MainTestAccess::show_party(*main, true);
  frame();
  // A working way back is planted by hand, so that staying put can only come from the disabled
  // button and not from a missing action.
  screen().set_tag_function("back", [this] { MainTestAccess::show_map(*main); });
  MainTestAccess::mobile_back(*main);
  frame();
  EXPECT_EQ(at("MobileConfirm"), nullptr);
  EXPECT_NE(button("BackToMap"), nullptr);
  EXPECT_TRUE(button("BackToMap")->disabled());
}

TEST_F(MainTest, ASheetOfANameReplacesTheOneBefore) {
  start();
  auto first = MainTestAccess::_sheet(*main, "Wares", "货栈", 300, 200);
  auto second = MainTestAccess::_sheet(*main, "Wares", "货栈", 300, 200);
  // Checked before any frame has run: the name must belong to the new sheet at once, or a lookup
  // could still find the old one.
  EXPECT_EQ(screen().children_named("Wares").size(), 1u);
  EXPECT_NE(first.first, second.first);
  EXPECT_EQ(screen().find("Wares", false), second.first);
  // The paper is centred on the 640 by 360 screen: (640 - 300) / 2 = 170 and (360 - 200) / 2 = 80.
  EXPECT_EQ(second.second, Rect2(170, 80, 300, 200));
  frame();
  EXPECT_EQ(screen().children_named("Wares_old").size(), 0u);
}

TEST_F(MainTest, PausingSavesExceptOnTheNewPartyScreen) {
  process::set_features_override(std::vector<std::string>{"mobile"});
  // The mode is worked out again after the override and before start(), so that the screen is
  // built with its touch layer.
  MobileMode::reset();
  ASSERT_TRUE(MobileMode::enabled());
  start();
  ASSERT_NE(MainTestAccess::mobile_pointer(*main), nullptr);
  EXPECT_EQ(screen().tag(MobilePointer::MOBILE_POINTER), Json(true));
  MainTestAccess::campaign(*main).party = {"wusong", "chaijin", "andaoquan"};
  MainTestAccess::show_party(*main, false);
  frame();
  InputEvent pause = InputEvent::app_request(AppRequest::pause);
  tree->dispatch(pause);
  EXPECT_FALSE(save_exists());
  press("Depart");
  ASSERT_EQ(screen().name(), "Map");
  // Reaching the map saves by itself. That file is removed so that the one found below can only
  // come from the pause.
  std::filesystem::remove(package.kit.user / "save.json");
  tree->dispatch(InputEvent::app_request(AppRequest::pause));
  EXPECT_TRUE(save_exists());
}

TEST_F(MainTest, SmokeRunsReadNoSaveAndWriteNothing) {
  // A real save is laid down first, so that the empty path and the missing save below show it was
  // ignored, not absent.
  write_save(save_of());
  process::set_args(std::vector<std::string>{"--smoke"});
  start();
  EXPECT_EQ(MainTestAccess::campaign(*main).save_path, "");
  EXPECT_FALSE(MainTestAccess::campaign(*main).has_save());
  // The self-check starts once start-up is over; its first screen is the settings.
  EXPECT_EQ(screen().name(), "Settings");
  press("Setting_music_on");
  EXPECT_FALSE(std::filesystem::exists(package.kit.user / "settings.cfg"));
}

}  // namespace

namespace {

TEST_F(MainTest, ALongPressOpensAHerosSheetOrATipAndTheTipClears) {
  start();
  MainTestAccess::campaign(*main).xp["wusong"] = 400;
  Control& screen_now = screen();
  auto* hero = screen_now.make_child<Control>("Head");
  hero->set_rect({100, 100, 40, 40});
  hero->set_tag(MobilePointer::INSPECT_HERO, "wusong");
  main->mobile_inspect(*hero);
  EXPECT_NE(at("HeroSheet"), nullptr);

  auto* plain = screen_now.make_child<Control>("Plain");
  // The target ends at 10 + 20 = 30 and the tip is expected at 33, three pixels under it.
  plain->set_rect({300, 10, 40, 20});
  main->mobile_inspect(*plain);
  EXPECT_EQ(at("InspectionTip"), nullptr) << "no tooltip, no tip";
  plain->set_tooltip("一句说明");
  main->mobile_inspect(*plain);
  auto* tip = at<Control>("InspectionTip");
  ASSERT_NE(tip, nullptr);
  // Too near the top for the tip above: it stands below the target.
  EXPECT_EQ(tip->position().y, 33);
  main->mobile_clear_inspection();
  EXPECT_EQ(at("InspectionTip"), nullptr);
}

TEST_F(MainTest, InEnglishALongReasonWrapsAndTheConfirmationGrows) {
  package.kit.english();
  start();
  // The battle's reason takes two lines at 320 pixels.
  MainTestAccess::_mobile_confirm(*main, false);
  Node* sheet = at("MobileConfirm");
  ASSERT_NE(sheet, nullptr);
  const float tall = sheet->find_as<Control>("Paper")->size().y;
  const float stay_y = sheet->find_as<Control>("Stay")->position().y;
  const float paper_y = sheet->find_as<Control>("Paper")->position().y;
  // The second line of the reason adds 17 pixels to the paper, and the buttons beneath move down
  // by the same amount. With one line the values are 118 and 76.
  EXPECT_EQ(tall, 118 + 17);
  EXPECT_EQ(stay_y - paper_y, 76 + 17);
  EXPECT_EQ(sheet->find_as<Button>("Leave")->text(), "Main Menu");
}

}  // namespace

namespace {

// On a desktop Esc stands in for the back action once the touch controls are asked for. With the
// mobile feature the touch layer is there too, yet Esc does nothing.
TEST_F(MainTest, EscRunsTheBackActionOnlyWithTheTouchLayerOnADesktop) {
  struct Case {
    std::vector<std::string> args, features;
    bool asks;
  };
  const Case cases[] = {
      {{}, {}, false},
      {{"--mobile-controls"}, {}, true},
      {{}, {"mobile"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asks);
    process::set_args(c.args);
    process::set_features_override(c.features);
    MobileMode::reset();
    start();
    tree->dispatch(InputEvent::key_event(Key::escape, true));
    EXPECT_EQ(at("MobileConfirm") != nullptr, c.asks);
    // A key repeat is not a press.
    if (c.asks) {
      // A second back action would close the confirmation, so if repeats counted, holding Esc
      // would make it flicker open and shut.
      tree->dispatch(InputEvent::key_event(Key::escape, true, true));
      EXPECT_NE(at("MobileConfirm"), nullptr);
    }
  }
}

}  // namespace
