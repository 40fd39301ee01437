// The muster on the shipped data: bound heroes sealed in their seats, guests first, the top line
// and the muster line, pages, the treasure choice, and widget handles that outlive a rebuild.
#include <gtest/gtest.h>

#include "i18n/text_entry.h"
#include "main_fixture.h"
#include "main_test_access.h"
#include "platform/base/files.h"
#include "ui/ui_kit.h"

namespace {

using Ids = std::vector<std::string>;

class MusterTest : public MainTest {
 protected:
  Control* card(const std::string& id) const { return at<Control>("Hero_" + id); }
  Node* on_card(const std::string& id, std::string_view name) const {
    Control* c = card(id);
    return c ? c->find(name) : nullptr;
  }
};

TEST_F(MusterTest, ANewGameSeatsTheBoundGuestSealedAndNamed) {
  start();
  press("Menu_0");
  ASSERT_EQ(screen().name(), "NewParty");
  Campaign& c = MainTestAccess::campaign(*main);
  EXPECT_EQ(c.party, (Ids{"luzhishen"}));
  // The guest stands first, sealed, marked as a guest, and counted in the top line.
  Control* first = card("luzhishen");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->position(), Vec2(8, 64));
  EXPECT_NE(on_card("luzhishen", "Held"), nullptr);
  EXPECT_NE(on_card("luzhishen", "Guest"), nullptr);
  EXPECT_EQ(on_card("luzhishen", "Level"), nullptr);
  EXPECT_EQ(on_card("wusong", "Held"), nullptr);
  EXPECT_EQ(on_card("wusong", "Level"), nullptr);
  const std::string top = text_of("TopLine");
  const int offered = int(c.company().size()) + 1;
  EXPECT_NE(top.find("从 " + std::to_string(offered) + " 位好汉"), std::string::npos) << top;
  EXPECT_NE(top.find("头一阵桃花村，鲁智深必须出阵。"), std::string::npos) << top;
  EXPECT_TRUE(button("Depart")->disabled());

  // The bound guest cannot be taken out: the line says why in gold, the screen stays.
  Control* before = &screen();
  ASSERT_TRUE(static_cast<Button*>(first)->press());
  frame();
  EXPECT_EQ(&screen(), before);
  EXPECT_EQ(c.party, (Ids{"luzhishen"}));
  EXPECT_EQ(text_of("MusterLine"), "桃花村这一回鲁智深必须出阵，换不下来。");
  EXPECT_EQ(at<Label>("MusterLine")->font_color(), UiKit::GOLD);

  for (const char* id : {"wusong", "chaijin"}) {
    press(std::string("Hero_") + id);
    EXPECT_NE(on_card(id, "Chosen"), nullptr) << id;
  }
  EXPECT_FALSE(button("Depart")->disabled());
  // A fourth is refused.
  press("Hero_andaoquan");
  EXPECT_EQ(c.party, (Ids{"luzhishen", "wusong", "chaijin"}));
  EXPECT_EQ(on_card("andaoquan", "Chosen"), nullptr);
  EXPECT_EQ(text_of("MusterLine").rfind("已选 3 / 3　牌组 ", 0), 0u) << text_of("MusterLine");
}

TEST_F(MusterTest, HoveringTheChangeShowsEachHerosMatchAhead) {
  start();
  second_stage({"wusong", "chaijin", "andaoquan"});
  MainTestAccess::show_party(*main, true);
  frame();
  ASSERT_EQ(screen().name(), "PartyChange");
  // Shi Jin takes the last free seat and wears both marks; company heroes show their level.
  EXPECT_EQ(MainTestAccess::campaign(*main).party, (Ids{"wusong", "chaijin", "shijin"}));
  EXPECT_NE(on_card("shijin", "Held"), nullptr);
  EXPECT_NE(on_card("shijin", "Guest"), nullptr);
  ASSERT_NE(on_card("wusong", "Level"), nullptr);
  EXPECT_EQ(static_cast<Label*>(on_card("wusong", "Level"))->text(), "1级");
  EXPECT_EQ(text_of("TopLine").rfind("前路火烧瓦罐寺：", 0), 0u) << text_of("TopLine");

  const std::pair<const char*, const char*> cases[] = {
      // his blow beats no guard ahead, and a foe's blow beats his guard
      {"wusong", "武松：交锋金，前路没有被它克的；护势土，怕丘小乙的毒。"},
      // his blow beats the leader's guard, and nothing ahead beats his
      {"liutang", "刘唐：交锋火，克崔道成的护势；护势火，前路没有克它的。"},
  };
  for (const auto& [id, line] : cases) {
    SCOPED_TRACE(id);
    if (!card(id)) press("PageNext");
    ASSERT_NE(card(id), nullptr);
    card(id)->notify_mouse_enter();
    EXPECT_EQ(text_of("MusterLine"), line);
    card(id)->notify_mouse_exit();
    EXPECT_EQ(text_of("MusterLine"), line);
  }
}

TEST_F(MusterTest, TheWayOnNeedsThreeAndTheBackActionWaitsForThem) {
  start();
  second_stage({"wusong", "chaijin", "andaoquan"});
  MainTestAccess::show_party(*main, true);
  frame();
  press("Hero_wusong");
  EXPECT_EQ(MainTestAccess::campaign(*main)._stood_down, "wusong");
  EXPECT_TRUE(button("BackToMap")->disabled());
  MainTestAccess::mobile_back(*main);
  frame();
  EXPECT_EQ(screen().name(), "PartyChange");
  press("Hero_andaoquan");
  EXPECT_FALSE(button("BackToMap")->disabled());
  // Andaoquan stood aside for the guest; now Wu Song did.
  EXPECT_EQ(MainTestAccess::campaign(*main).lent,
            (std::vector<std::pair<std::string, std::string>>{{"shijin", "wusong"}}));
}

TEST_F(MusterTest, EnglishShowsFourCardsAPage) {
  package.kit.english();
  start();
  Campaign& c = MainTestAccess::campaign(*main);
  c.reset();
  c.node_index = 4;
  ASSERT_EQ(c.muster_heroes().size(), 8u);
  MainTestAccess::show_party(*main, false);
  frame();
  EXPECT_EQ(text_of("PageOf"), "1 / 2");
  EXPECT_TRUE(button("PagePrev")->disabled());
  int cards = 0;
  for (const auto& id : c.muster_heroes()) cards += card(id) ? 1 : 0;
  EXPECT_EQ(cards, 4);
  EXPECT_EQ(card(c.muster_heroes()[0])->size(), Vec2(304, 110));
  press("PageNext");
  EXPECT_EQ(text_of("PageOf"), "2 / 2");
  EXPECT_TRUE(button("PageNext")->disabled());
  EXPECT_NE(card(c.muster_heroes()[4]), nullptr);
  EXPECT_EQ(card(c.muster_heroes()[0]), nullptr);
  // The page is kept in range when the list shrinks.
  MainTestAccess::_muster_page(*main) = 9;
  MainTestAccess::show_party(*main, false);
  frame();
  EXPECT_EQ(MainTestAccess::_muster_page(*main), 1);
}

TEST_F(MusterTest, TheCarriedTreasureIsChosenOnItsSheetAndSaved) {
  start();
  second_stage({"wusong", "chaijin", "andaoquan"});
  MainTestAccess::show_party(*main, true);
  frame();
  EXPECT_TRUE(button("CarriedTreasure")->disabled());
  MainTestAccess::campaign(*main).treasures = {"xingqi"};
  MainTestAccess::show_party(*main, true);
  frame();
  const std::string name = Content::cards().get("xingqi").name;
  EXPECT_EQ(button("CarriedTreasure")->text(), "随身宝物 · 未携带");
  press("CarriedTreasure");
  ASSERT_NE(at("ChooseTreasure"), nullptr);
  EXPECT_EQ(button("Treasure_none")->tooltip(), "空出本阵的宝物位。");
  press("Treasure_xingqi");
  EXPECT_EQ(MainTestAccess::campaign(*main).carried_treasure, "xingqi");
  EXPECT_EQ(at("ChooseTreasure"), nullptr);
  EXPECT_EQ(button("CarriedTreasure")->text(), "随身宝物 · " + name);
  const Json saved = json::parse(files::read(package.kit.user / "save.json").value_or("")).value_or(Json());
  EXPECT_EQ(saved.value("carried_treasure", ""), "xingqi");
  // A treasure not won is ignored.
  MainTestAccess::_carry_treasure(*main, "nothing");
  EXPECT_EQ(MainTestAccess::campaign(*main).carried_treasure, "xingqi");
}

TEST_F(MusterTest, TheMusterLineHandleEmptiesWhenTheScreenGoes) {
  start();
  press("Menu_0");
  ASSERT_NE(MainTestAccess::_muster_label(*main).get(), nullptr);
  MainTestAccess::show_settings(*main);
  frame();
  EXPECT_EQ(MainTestAccess::_muster_label(*main).get(), nullptr);
  // Late calls on the gone line are harmless.
  MainTestAccess::_muster_line(*main, "wusong");
  MainTestAccess::campaign(*main).party = {"luzhishen"};
  MainTestAccess::_toggle_hero(*main, "luzhishen");
  EXPECT_EQ(screen().name(), "Settings");
}

}  // namespace
