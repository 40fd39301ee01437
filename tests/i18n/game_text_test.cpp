#include "i18n/game_text.h"

#include "text_fixture.h"

namespace {

using GameTextChinese = TextFixture;

TEST_F(GameTextChinese, ChineseBuildAnswersTheCallersText) {
  write_catalogs(Json::parse(R"({"stage":"source","strings":{"G:a:1:0":"目录里的字"},"demo_ids":[]})"),
                 Json::parse(R"({"stage":"reviewed","strings":{"G:a:1:0":"Catalogue"}})"));
  EXPECT_EQ(GameText::lookup("G:a:1:0", "调用者的字"), "调用者的字");
  EXPECT_EQ(GameText::format_id("G:a:2:0", "攻击%+d，%s", {int64_t{2}, std::string("武松")}), "攻击+2，武松");
  EXPECT_EQ(GameText::locale(), GameText::CHINESE);
  EXPECT_FALSE(GameText::available());
  EXPECT_EQ(GameText::source("G:a:1:0"), "目录里的字");
  EXPECT_EQ(GameText::source("G:none:1:0"), "G:none:1:0");
}

}  // namespace
