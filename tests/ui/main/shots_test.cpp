// The campaign screens drawn offscreen for a person to look at, with a few pixels checked.
#include <gtest/gtest.h>

#include "main_shot_fixture.h"
#include "main_test_access.h"
#include "platform/gfx/video_player.h"
#include "ui/ui_kit.h"

namespace {

using MainShot = MainShotTest;

TEST_F(MainShot, TitleWithASaveAndTheLoadRowHovered) {
  const auto& roster = Content::player_setup().roster;
  ASSERT_TRUE(files::write(
      package.kit.user / "save.json",
      json::canonical_dump(
          {{"version", 1}, {"eight", 3}, {"party", {roster[0], roster[1], roster[2]}}, {"node_index", 2}})));
  launch();
  auto* row = screen().find_as<Button>("Menu_1");
  ASSERT_NE(row, nullptr);
  row->notify_mouse_enter();
  run(2.0);
  Image img = shot("title");
  // Two seconds into the movie: it is drawn over the still, which shows a plain night sky there.
  auto* movie = screen().find_as<VideoPlayer>("TitleMovie");
  ASSERT_NE(movie, nullptr);
  ASSERT_TRUE(movie->playing());
  EXPECT_GE(movie->decoder().frame_number(), 30);
  const auto still = Image::load(files::package_path("assets/art/backgrounds/bg_title.png"));
  ASSERT_TRUE(still.has_value());
  int differ = 0;
  for (int x = 200; x < 440; x += 8) differ += rgb8(img.pixel(x, 20)) != rgb8(still->pixel(x, 20)) ? 1 : 0;
  EXPECT_GT(differ, 10);
  // The red first row and the jade second one are drawn where the menu stands.
  const Rgb8 first = rgb8(img.pixel(320, 157)), second = rgb8(img.pixel(320, 189));
  EXPECT_GT(first.r, first.g) << first;
  EXPECT_GT(second.g, second.r) << second;

  package.kit.english();
  MainTestAccess::show_title(*main);
  run(0.5);
  Image en = shot("title-en");
  // The English title stands in cinnabar on the scroll's paper.
  bool cinnabar = false;
  for (int x = 200; x < 440 && !cinnabar; ++x) {
    const Rgb8 p = rgb8(en.pixel(x, 72));
    cinnabar = p.r > 130 && p.g < 90 && p.b < 90;
  }
  EXPECT_TRUE(cinnabar);
}

TEST_F(MainShot, TheNoticeOfASaveSetAsideInBothLanguages) {
  ASSERT_TRUE(files::write(package.kit.user / "save.json", "{\"version\": 1, \"party\": ["));
  launch();
  run(0.5);
  Image zh = shot("title-save-notice");
  auto* paper = screen().find_as<Control>("Paper");
  ASSERT_NE(paper, nullptr);
  // The paper stands over the menu: its light ground beside the words, where a row would be.
  const Rgb8 ground = rgb8(zh.pixel(static_cast<int>(paper->position().x) + 14, 189));
  EXPECT_GT(ground.r, 150) << ground;
  EXPECT_GT(ground.g, 130) << ground;

  tree.reset();
  package.kit.english();
  ASSERT_TRUE(files::write(package.kit.user / "save.json", "{\"version\": 2}"));
  launch();
  run(0.5);
  (void)shot("title-save-notice-en");
  EXPECT_NE(screen().find_as<Label>("NoticeWords")->text().find("newer version"), std::string::npos);
}

TEST_F(MainShot, SettingsInBothLanguages) {
  process::set_features_override(std::vector<std::string>{"editor"});
  GameText::reset();
  launch();
  MainTestAccess::show_settings(*main);
  run(0.1);
  Image zh = shot("settings");
  // The paper frame is light behind the rows.
  const Rgb8 paper = rgb8(zh.pixel(100, 280));
  EXPECT_GT(paper.r, 150) << paper;
  package.kit.english();
  MainTestAccess::show_settings(*main);
  run(0.1);
  Image en = shot("settings-en");
  EXPECT_GT(rgb8(en.pixel(20, 280)).r, 150);
}

TEST_F(MainShot, LessonsSheetAndDemoEnd) {
  launch();
  MainTestAccess::campaign(*main).party = {"wusong", "chaijin", "andaoquan"};
  MainTestAccess::campaign(*main).drills_done = {"xiaochang"};
  MainTestAccess::show_map(*main);
  MainTestAccess::start_drill(*main);
  run(0.1);
  shot("lessons");
  Content::set_demo_override(true);
  Content::set_data_dir(test_paths::source_root() / "data");
  MainTestAccess::show_demo_end(*main);
  run(0.1);
  shot("demo-end");
  package.kit.english();
  MainTestAccess::show_map(*main);
  MainTestAccess::start_drill(*main);
  run(0.1);
  shot("lessons-en");
}

}  // namespace
