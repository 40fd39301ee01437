/*
 * Checks which text Content gives for cards, heroes, leaders and elements in Chinese and in
 * English. The fixture writes two small catalogues into a package folder of its own, points the
 * file layer at it and resets GameText so that they are read. Each test goes through its table in
 * Chinese, calls english() and asks again, which also shows that texts follow the language of the
 * moment. The entries left out of the catalogues matter as much as those present, because they
 * force the fallbacks.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "content_fixture.h"
#include "i18n/game_text.h"
#include "platform/base/files.h"
#include "platform/base/process.h"

namespace {

// The data of the "text" fixture with a small catalogue pair in a throw-away package.
class ContentText : public ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    use("text");
    // One folder for each test, named after it and emptied first, so that nothing from an earlier
    // run is read.
    package_ = test_paths::output() / "content_text" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(package_);
    const Json zh = {{"stage", "source"},
                     {"strings",
                      {{"D:cards:blade:name", "戒刀"},
                       {"D:cards:trap:name", "陷坑"},
                       {"D:cards:trap:short", "坑"},
                       {"D:cards:trap:text", "敌攻时发动"},
                       {"D:cards:pike:name", "长枪手"},
                       {"D:heroes:wusong:name", "武松"},
                       {"D:heroes:wusong:skill.text", "连打两下"},
                       {"D:heroes:wusong:stars.5.text", "再攻一次"},
                       {"D:heroes:leaders.gao.orders.0.text", "全军出击"},
                       {"D:elements:names.fire", "火"}}},
                     {"demo_ids", Json::array()}};
    // The short names of blade and pike have no Chinese counterpart. Pike's is also listed as
    // nameplate-only, which keeps it out of captions.
    const Json en = {{"stage", "reviewed"},
                     {"strings",
                      {{"D:cards:blade:name", "Monk's Blade"},
                       {"D:cards:blade:short", "Blade"},
                       {"D:cards:trap:name", "Pitfall"},
                       {"D:cards:trap:short", "Pit"},
                       {"D:cards:trap:text", "Springs on an attack"},
                       {"D:cards:pike:name", "Pikemen"},
                       {"D:cards:pike:short", "Pikes"},
                       {"D:heroes:wusong:name", "Wu Song"},
                       {"D:heroes:wusong:skill.text", "Strikes twice"},
                       {"D:heroes:wusong:stars.5.text", "Strikes again"},
                       {"D:heroes:leaders.gao.orders.0.text", "All out"},
                       {"D:elements:names.fire", "Fire"}}},
                     {"nameplate_only_cards", Json::array({"D:cards:pike:short"})}};
    // A fatal failure here ends SetUp and skips the test body, so no test runs on half a package.
    // TearDown still runs.
    ASSERT_TRUE(files::make_dirs(package_ / "i18n"));
    ASSERT_TRUE(files::write(package_ / "i18n" / "zh_CN.json", json::dump_pretty(zh)));
    ASSERT_TRUE(files::write(package_ / "i18n" / "en.json", json::dump_pretty(en)));
    files::set_package_root(package_);
    files::set_user_dir(package_ / "user");
    process::set_features_override(std::vector<std::string>{});
    // Comes last, so that the next text is looked up with the new folders and features in force.
    GameText::reset();
  }
  // The overrides are global. GameText is reset after they are lifted, so that this package's
  // catalogue does not stay loaded for the next test.
  void TearDown() override {
    process::set_features_override(std::nullopt);
    files::set_package_root({});
    files::set_user_dir({});
    GameText::reset();
    ContentFixture::TearDown();
  }
  // The feature selects the English catalogue, but GameText has to be reset to notice it. If the
  // switch fails, its own errors are printed.
  void english() {
    process::set_features_override(std::vector<std::string>{"intl_demo"});
    GameText::reset();
    ASSERT_TRUE(GameText::is_english()) << ::testing::PrintToString(GameText::errors());
  }

  std::filesystem::path package_;
};

TEST_F(ContentText, FieldsByDottedPathInEitherLanguage) {
  struct Case {
    const char* kind;
    const char* id;
    const char* path;
    const char* chinese;
    const char* english;
  };
  // A path walks down one field per dot: stars.5.text is the text under "5" in the hero's stars.
  // Leaders share the heroes' catalogue section under the prefix leaders. An unknown id, an
  // unknown field and a value that is not a text all give an empty string.
  const Case cases[] = {
      {"card", "trap", "text", "敌攻时发动", "Springs on an attack"},
      {"hero", "wusong", "skill.text", "连打两下", "Strikes twice"},
      {"hero", "wusong", "stars.5.text", "再攻一次", "Strikes again"},
      {"leader", "gao", "orders.0.text", "全军出击", "All out"},
      {"leader", "gao", "name", "高俅", "高俅"},  // no English entry: the Chinese field
      {"hero", "wusong", "skill.missing", "", ""},
      {"hero", "nobody", "name", "", ""},
      {"card", "odd", "name", "", ""},  // not a text
  };
  auto text = [](const Case& c) {
    std::string_view kind = c.kind;
    if (kind == "card") return Content::card_text(c.id, c.path);
    if (kind == "hero") return Content::hero_text(c.id, c.path);
    return Content::leader_text(c.id, c.path);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.id) + ":" + c.path);
    EXPECT_EQ(text(c), c.chinese);
  }
  english();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.id) + ":" + c.path + " in English");
    EXPECT_EQ(text(c), c.english);
  }
}

TEST_F(ContentText, ElementNames) {
  EXPECT_EQ(Content::element_text("fire"), "火");
  EXPECT_EQ(Content::element_text("metal"), "");
  english();
  EXPECT_EQ(Content::element_text("fire"), "Fire");
  // Wind is in neither catalogue, so English shows the Chinese name from the data. Metal is
  // unknown there too and stays empty.
  EXPECT_EQ(Content::element_text("wind"), "风");
  EXPECT_EQ(Content::element_text("metal"), "");
}

TEST_F(ContentText, CardCaptions) {
  struct Case {
    const char* card;
    const char* chinese;
    const char* english;
  };
  // In English, blade must give "Blade" and not its full name "Monk's Blade", while pike must give
  // "Pikemen" although the catalogue holds the shorter "Pikes".
  const Case cases[] = {
      {"trap", "坑", "Pit"},          // its own short field, by the short id
      {"blade", "戒刀", "Blade"},     // no short field: the English-only caption
      {"pike", "长枪手", "Pikemen"},  // nameplate-only: its name
      {"nobody", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.card);
    EXPECT_EQ(Content::card_caption(c.card), c.chinese);
  }
  english();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.card) + " in English");
    EXPECT_EQ(Content::card_caption(c.card), c.english);
  }
}

}  // namespace
