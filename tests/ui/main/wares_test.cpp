// The wares and the pack over the map: the sheets' layout, buying and using, presses that come
// twice or land on a rebuilt sheet, and the save written before the sheet shows again.
#include <gtest/gtest.h>

#include "core/market.h"
#include "main_fixture.h"
#include "main_test_access.h"
#include "platform/gfx/input.h"
#include "ui/main/main_layout.h"

namespace {

class WaresTest : public MainTest {
 protected:
  // A loaded campaign on the map with this much silver and these items.
  void open_map(int silver, const Json& items = Json::array()) {
    write_save(save_of({{"silver", silver}, {"items", items}}));
    start();
    ASSERT_TRUE(MainTestAccess::load_game(*main));
    frame();
  }
  Json saved() const { return *json::parse(*files::read(package.kit.user / "save.json")); }
  std::string dump() const { return json::canonical_dump(MainTestAccess::campaign(*main)._save_record()); }
  Rect2 rect_of(std::string_view name) const { return at<Control>(name)->global_rect(); }
  void click(Vec2 point) {
    tree->dispatch(InputEvent::mouse_motion(point));
    tree->dispatch(InputEvent::mouse_button(point, MouseButton::left, true));
    tree->dispatch(InputEvent::mouse_button(point, MouseButton::left, false));
  }
};

TEST_F(WaresTest, TheWholeStockFitsOneSheetThatAPickNeverResizes) {
  const std::vector<std::string> stock = Market::stock();
  ASSERT_EQ(stock.size(), 8u);
  for (bool english : {false, true}) {
    SCOPED_TRACE(english ? "English" : "Chinese");
    if (english) package.kit.english();
    open_map(500);
    MainTestAccess::show_wares(*main);
    const Rect2 paper = rect_of("Paper");
    // Eight faces 6 px apart: the sheet widens to its widest.
    EXPECT_EQ(paper.w, main_layout::WARES_WIDE_MAX);
    for (const std::string& card : stock) {
      SCOPED_TRACE(card);
      ASSERT_NE(at("Ware_" + card), nullptr);
      EXPECT_TRUE(paper.encloses(rect_of("Ware_" + card)));
      EXPECT_TRUE(paper.encloses(rect_of("WareUses_" + card)));
    }
    EXPECT_EQ(rect_of("Ware_" + stock[1]).x - rect_of("Ware_" + stock[0]).right(), main_layout::WARE_GAP);
    EXPECT_TRUE(paper.encloses(rect_of("Purse")));
    EXPECT_EQ(button("Buy")->text(), english ? "Buy" : "买下");
    EXPECT_TRUE(button("Buy")->disabled());
    for (const std::string& card : stock) {
      MainTestAccess::_pick_ware(*main, card);
      EXPECT_EQ(rect_of("Paper"), paper) << card;
      EXPECT_TRUE(paper.encloses(rect_of("Buy")));
    }
    tree.reset();
  }
}

TEST_F(WaresTest, EachPressOnBuyBuysThePickedCardWhileSilverLasts) {
  open_map(100);
  const std::string card = "niurou";  // 40 silver for 2 plays
  ASSERT_EQ(Market::price_of(card), 40);
  MainTestAccess::show_wares(*main);
  press("Ware_" + card);
  EXPECT_EQ(button("Buy")->text(), "买下 · 40 金银");
  EXPECT_EQ(text_of("WareUses_" + card), "可打 2 次");
  press("Buy");
  // Saved by the map before the sheet came back.
  EXPECT_EQ(saved()["silver"], 60);
  EXPECT_EQ(saved()["charges"][card], 2);
  ASSERT_NE(at("Wares"), nullptr);
  EXPECT_EQ(text_of("PurseSilver"), "金银 60");
  EXPECT_EQ(text_of("WareUses_" + card), "已有 2 次");
  press("Buy");
  EXPECT_EQ(MainTestAccess::campaign(*main).silver, 20);
  EXPECT_EQ(MainTestAccess::campaign(*main).charges.charges(card), 4);
  EXPECT_EQ(button("Buy")->text(), "金银不够，差 20");
  EXPECT_FALSE(button("Buy")->press());
  EXPECT_EQ(MainTestAccess::campaign(*main).silver, 20);
}

TEST_F(WaresTest, ABuyThatTheStateNoLongerAllowsChangesNothing) {
  open_map(100);
  MainTestAccess::show_wares(*main);
  press("Ware_niurou");
  // The sheet showed an allowed purchase; the purse emptied behind it.
  MainTestAccess::campaign(*main).silver = 10;
  const std::string before = dump();
  ASSERT_TRUE(button("Buy")->press());
  frame();
  EXPECT_EQ(dump(), before);
  EXPECT_FALSE(save_exists() && saved().contains("charges") && saved()["charges"].contains("niurou"));
}

TEST_F(WaresTest, APressHeldAcrossARebuildNeverFiresTheNewButton) {
  open_map(100);
  MainTestAccess::show_wares(*main);
  press("Ware_niurou");
  const Vec2 point = rect_of("Buy").center();
  tree->dispatch(InputEvent::mouse_motion(point));
  tree->dispatch(InputEvent::mouse_button(point, MouseButton::left, true));
  MainTestAccess::show_wares(*main);
  frame();
  tree->dispatch(InputEvent::mouse_button(point, MouseButton::left, false));
  frame();
  EXPECT_EQ(MainTestAccess::campaign(*main).silver, 100);
  // A whole click on the new button buys.
  click(point);
  frame();
  EXPECT_EQ(MainTestAccess::campaign(*main).silver, 60);
}

TEST_F(WaresTest, APackWithoutSpoilsSaysSoAndFitsItsRows) {
  open_map(0);
  MainTestAccess::show_pack(*main);
  EXPECT_NE(text_of("PackPool").find("还没有战利品牌"), std::string::npos);
  EXPECT_NE(text_of("PackNone").find("暂无稀有道具"), std::string::npos);
  const float empty_tall = rect_of("Paper").h;
  EXPECT_TRUE(rect_of("Paper").encloses(rect_of("Close")));
  MainTestAccess::campaign(*main).pool = {"huogong"};
  MainTestAccess::campaign(*main).items = {"hupi", "jinguo", "hujingjing", "jixing", "hupi"};
  MainTestAccess::show_pack(*main);
  frame();
  EXPECT_NE(text_of("PackPool").find("卡牌池：火攻。"), std::string::npos);
  const Rect2 paper = rect_of("Paper");
  EXPECT_GT(paper.h, empty_tall);
  EXPECT_LE(paper.h, 360);
  // Four items listed, a face per party hero on each, all on the paper.
  for (size_t i = 0; i < 5; ++i) {
    for (const std::string& hero : MainTestAccess::campaign(*main).party) {
      Control* use = at<Control>("Use_" + std::to_string(i) + "_" + hero);
      EXPECT_EQ(use != nullptr, i < main_layout::PACK_ITEMS) << i << hero;
      if (use) {
        EXPECT_TRUE(paper.encloses(use->global_rect()));
      }
    }
  }
  EXPECT_TRUE(paper.encloses(rect_of("Close")));
}

TEST_F(WaresTest, APackOfLongItemsListsWhatFitsTheWindow) {
  // A copy of the shipped data with a rare item whose words take four lines.
  edit_data(package.kit.package / "data", "loot.json", [](Json& loot) {
    loot["rare"]["longwinded"] = {{"name", "百宝囊"},
                                  {"text", std::string(60, 'x') + "。" + std::string(60, 'y') + "。"},
                                  {"gives", {{"hp", 1}}}};
  });
  open_map(0);
  MainTestAccess::campaign(*main).items = {"longwinded", "longwinded", "longwinded", "longwinded"};
  MainTestAccess::show_pack(*main);
  const Rect2 paper = rect_of("Paper");
  EXPECT_GE(paper.y, 0);
  EXPECT_LE(paper.bottom(), 360);
  EXPECT_TRUE(paper.encloses(rect_of("Close")));
  const std::string hero = MainTestAccess::campaign(*main).party[0];
  EXPECT_NE(at("Use_0_" + hero), nullptr);
  EXPECT_EQ(at("Use_3_" + hero), nullptr);
}

TEST_F(WaresTest, ADoubleClickOnUseGivesOneItem) {
  // Five items: four rows before the use and after it, so the rebuilt pack keeps its place.
  open_map(0, {"hupi", "jinguo", "hujingjing", "jixing", "hupi"});
  const std::string hero = MainTestAccess::campaign(*main).party[0];
  MainTestAccess::show_pack(*main);
  frame(main_layout::USE_ARM + 0.05);
  const Vec2 point = rect_of("Use_0_" + hero).center();
  click(point);
  frame();
  const std::vector<std::string> left = {"jinguo", "hujingjing", "jixing", "hupi"};
  EXPECT_EQ(MainTestAccess::campaign(*main).items, left);
  EXPECT_EQ(MainTestAccess::campaign(*main).boons.of(hero).hp, 3);
  // Saved by the map before the pack came back.
  EXPECT_EQ(saved()["items"], Json(left));
  // The second click of the double lands on the rebuilt pack, where "jinguo" now stands.
  ASSERT_EQ(tree->control_at(point), at<Control>("Use_0_" + hero));
  frame(0.1);
  click(point);
  frame();
  EXPECT_EQ(MainTestAccess::campaign(*main).items, left);
  EXPECT_EQ(MainTestAccess::campaign(*main).boons.of(hero).atk, 0);
  // Once the double-click time is over, the pack takes presses again.
  frame(main_layout::USE_ARM);
  click(point);
  frame();
  EXPECT_EQ(MainTestAccess::campaign(*main).items, (std::vector<std::string>{"hujingjing", "jixing", "hupi"}));
  EXPECT_EQ(MainTestAccess::campaign(*main).boons.of(hero).atk, 1);
}

TEST_F(WaresTest, ASecondPressOnAUsedItemsFaceGivesNothing) {
  open_map(0, {"hupi", "jinguo"});
  const std::string hero = MainTestAccess::campaign(*main).party[1];
  MainTestAccess::show_pack(*main);
  frame(main_layout::USE_ARM + 0.05);
  Button* first = button("Use_0_" + hero);
  ASSERT_TRUE(first->press());
  // The old face is still alive until the frame ends; it was drawn for "hupi".
  const std::string after = dump();
  EXPECT_TRUE(first->press());
  EXPECT_EQ(dump(), after);
  frame();
  EXPECT_EQ(MainTestAccess::campaign(*main).items, (std::vector<std::string>{"jinguo"}));
  EXPECT_EQ(MainTestAccess::campaign(*main).boons.of(hero).hp, 3);
}

}  // namespace
