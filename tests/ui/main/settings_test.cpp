// The settings screen: its rows on a desktop and in touch mode, the toggles and the settings
// file, the English lines' room, the language switch and F8.
#include <gtest/gtest.h>

#include "i18n/game_text.h"
#include "i18n/mobile_mode.h"
#include "main_fixture.h"
#include "main_test_access.h"
#include "platform/base/process.h"
#include "ui/main/main_layout.h"
#include "ui/sound.h"
#include "ui/text_measure.h"

namespace {

// Counts direct children whose names begin with "Setting_", so the language switch is left out.
int rows_shown(const Control& screen) {
  int rows = 0;
  for (const auto& child : screen.children())
    if (child->name().rfind("Setting_", 0) == 0) ++rows;
  return rows;
}

TEST_F(MainTest, SixRowsOnADesktopFiveInTouchModeEachTwentySevenApart) {
  struct Case {
    std::vector<std::string> features;
    int rows;
  };
  for (const Case& c : {Case{{}, 6}, Case{{"mobile"}, 5}}) {
    SCOPED_TRACE(c.rows);
    // The features are set first and the cached mode reset after them, both before the start, so
    // that the screen is built for this case's device.
    process::set_features_override(c.features);
    MobileMode::reset();
    start();
    MainTestAccess::show_settings(*main);
    frame();
    EXPECT_EQ(rows_shown(screen()), c.rows);
    EXPECT_EQ(button("Setting_fullscreen") != nullptr, c.rows == 6);
    EXPECT_EQ(button("Setting_music_on")->position().y, 116);
    EXPECT_EQ(button("Setting_sfx_on")->position().y, 143);
    // Motion stays the last row in both modes: 116 + 27 * 5 = 251 with six rows and 116 + 27 * 4 =
    // 224 with five, so the missing fullscreen row leaves no gap.
    EXPECT_EQ(button("Setting_motion")->position().y, 116 + 27 * (c.rows - 1));
    EXPECT_EQ(button("Setting_coach")->tag(MobilePointer::TOUCH_ROLE), Json("setting"));
  }
}

TEST_F(MainTest, AToggleFlipsTheSettingWritesTheFileAndRebuilds) {
  start();
  MainTestAccess::show_settings(*main);
  frame();
  EXPECT_EQ(button("Setting_fast")->text(), "常速");
  press("Setting_fast");
  EXPECT_TRUE(MainTestAccess::sound(*main)->fast);
  // The button is looked up afresh, since the press rebuilds the rows and an earlier pointer could
  // be stale.
  EXPECT_EQ(button("Setting_fast")->text(), "加快");
  const auto written = files::read(package.kit.user / "settings.cfg");
  ASSERT_TRUE(written.has_value());
  // Checks only that the key is in the file, not which value it has.
  EXPECT_NE(written->find("fast"), std::string::npos);
  // Back is the title.
  MainTestAccess::mobile_back(*main);
  frame();
  EXPECT_EQ(screen().name(), "Title");
}

TEST_F(MainTest, EnglishExplanationsFitOneLineOfTheirColumn) {
  package.kit.english();
  for (const main_layout::SettingRow& row : main_layout::SETTINGS) {
    SCOPED_TRACE(row.key);
    const std::string text = GameText::lookup(row.text_id, row.text);
    // Text equal to the row's own would mean that no translation was found, and the width check
    // would then measure the wrong language.
    EXPECT_NE(text, row.text);
    EXPECT_LE(UiKit::text_width(text), main_layout::SETTING_WRAP_EN);
  }
}

TEST_F(MainTest, TheLanguageSwitchAndF8TurnTheSettingsOver) {
  // The feature and the reset after it are what make the second language available here; the last
  // test starts without them and finds no switch.
  process::set_features_override(std::vector<std::string>{"editor"});
  GameText::reset();
  ASSERT_TRUE(GameText::available());
  start();
  // F8 does nothing on the title.
  tree->dispatch(InputEvent::key_event(Key::f8, true));
  EXPECT_FALSE(GameText::is_english());
  MainTestAccess::show_settings(*main);
  frame();
  EXPECT_EQ(button("LanguageSwitch")->text(), "中文 → English");
  EXPECT_EQ(button("LanguageSwitch")->size().x, 138);
  press("LanguageSwitch");
  ASSERT_TRUE(GameText::is_english());
  EXPECT_EQ(button("LanguageSwitch")->text(), "English → 中文");
  // The button grows from 138 to 182 with the language, so its size has to be set again on each
  // rebuild.
  EXPECT_EQ(button("LanguageSwitch")->size().x, 182);
  EXPECT_EQ(button("LanguageSwitch")->tooltip(), "F8 · zh-CN / English");
  // A key repeat does nothing; a fresh press switches back.
  tree->dispatch(InputEvent::key_event(Key::f8, true, true));
  EXPECT_TRUE(GameText::is_english());
  tree->dispatch(InputEvent::key_event(Key::f8, true));
  frame();
  EXPECT_FALSE(GameText::is_english());
  // The switch by key redraws the settings and does not leave them.
  EXPECT_EQ(screen().name(), "Settings");
}

TEST_F(MainTest, WithoutASecondLanguageThereIsNoSwitch) {
  start();
  MainTestAccess::show_settings(*main);
  frame();
  EXPECT_EQ(button("LanguageSwitch"), nullptr);
}

}  // namespace
