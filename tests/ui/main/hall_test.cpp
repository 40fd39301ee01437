// The hall of heroes and the recruiting sheet on the shipped data: seats and pages, the picked
// hero's rows, the doors, the sheet's pages and heads, and the spends saved before they show.
#include <gtest/gtest.h>

#include "core/campaign/campaign_reads.h"
#include "i18n/text_entry.h"
#include "main_fixture.h"
#include "main_test_access.h"
#include "platform/base/log.h"
#include "ui/hero_sheet.h"
#include "ui/main/main_layout.h"
#include "ui/text_layout.h"
#include "ui/ui_kit.h"

namespace {

namespace fs = std::filesystem;

class HallTest : public MainTest {
 protected:
  void SetUp() override {
    MainTest::SetUp();
    Log::set_capture([this](Log::Channel channel, std::string_view line) {
      if (channel == Log::Channel::error) errors.emplace_back(line);
    });
  }
  void TearDown() override {
    Log::set_capture({});
    MainTest::TearDown();
  }
  // The shipped data with the recruit pool cut to its first `size` heroes.
  void pool_of(size_t size) {
    edit_data(package.kit.package / "pool_data", "market.json", [size](Json& market) {
      Json& list = market["recruit"]["pool"];
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(size), list.end());
    });
  }
  // The roster's first three in the party, with recruits beyond the roster.
  Main& with_company(const std::vector<std::string>& recruits) {
    Main& m = start();
    const auto& roster = Content::player_setup().roster;
    MainTestAccess::campaign(m).party = {roster[0], roster[1], roster[2]};
    MainTestAccess::campaign(m).recruited = recruits;
    return m;
  }
  Json saved() const {
    return json::parse(files::read(package.kit.user / "save.json").value_or("{}")).value_or(Json::object());
  }
  Control* layer(std::string_view name) const { return screen().find_as<Control>(name, false); }
  Control* in(std::string_view layer_name, std::string_view name) const {
    Control* l = layer(layer_name);
    return l ? l->find_as<Control>(name) : nullptr;
  }
  std::vector<std::string> errors;
};

TEST_F(HallTest, TenHeroesTakeTwoPagesAndAGivenHeroShowsHisPage) {
  Main& m = with_company({"linchong", "shijin"});
  ASSERT_EQ(MainTestAccess::campaign(m).company().size(), 10u);
  MainTestAccess::show_hall(m);
  frame();
  EXPECT_EQ(screen().name(), "Hall");
  EXPECT_EQ(text_of("HallPage"), "1 / 2 页");
  EXPECT_TRUE(button("HallPrev")->disabled());
  EXPECT_FALSE(button("HallNext")->disabled());
  EXPECT_EQ(MainTestAccess::_hall_pick(m), "wusong");
  EXPECT_NE(at("Picked"), nullptr);
  press("HallNext");
  EXPECT_EQ(text_of("HallPage"), "2 / 2 页");
  EXPECT_NE(at("Seat_shijin"), nullptr);
  for (int seat = 1; seat < main_layout::HALL_SEATS; ++seat) {
    SCOPED_TRACE(seat);
    ASSERT_NE(at("OpenSeat_" + std::to_string(seat)), nullptr);
  }
  EXPECT_EQ(at("OpenSeat_0"), nullptr);
  // The pick stays on page one's hero while the page turns.
  EXPECT_EQ(text_of("HallName"), "武松");

  MainTestAccess::show_hall(m, false, "shijin");
  frame();
  EXPECT_EQ(text_of("HallPage"), "2 / 2 页");
  EXPECT_EQ(text_of("HallName"), "史进");
  // A hero outside the company is not picked; one page has no page boxes.
  MainTestAccess::campaign(m).recruited.clear();
  MainTestAccess::show_hall(m, false, "shijin");
  frame();
  EXPECT_EQ(MainTestAccess::_hall_pick(m), "wusong");
  EXPECT_EQ(at("HallPage"), nullptr);
  EXPECT_EQ(at("HallNext"), nullptr);
}

TEST_F(HallTest, AThreeStarHerosLockedRowsAndTheRowsOfAnotherSeat) {
  Main& m = with_company({});
  MainTestAccess::show_hall(m, false, "wusong");
  frame();
  // Skill, ultimate, the two star openings and his own cards.
  for (int i = 0; i < 5; ++i) ASSERT_NE(button("Word_" + std::to_string(i)), nullptr) << i;
  EXPECT_EQ(button("Word_5"), nullptr);
  press("Word_2");
  EXPECT_EQ(MainTestAccess::_hall_word(m), 2);
  auto* words = at<Label>("HallWords");
  ASSERT_NE(words, nullptr);
  EXPECT_TRUE(words->text().starts_with("四星解锁：")) << words->text();
  EXPECT_EQ(words->font_color(), UiKit::INK_SOFT);
  press("Word_3");
  words = at<Label>("HallWords");
  ASSERT_NE(words, nullptr);
  EXPECT_TRUE(words->text().starts_with("五星解锁：")) << words->text();
  EXPECT_EQ(words->font_color(), UiKit::INK_SOFT);
  // At four stars the passive is his: no lock, ink.
  MainTestAccess::campaign(m).stars["wusong"] = 4;
  press("Word_2");
  words = at<Label>("HallWords");
  EXPECT_FALSE(words->text().starts_with("四星解锁：")) << words->text();
  EXPECT_EQ(words->font_color(), UiKit::INK);
  // Another seat starts on his first row.
  press("Seat_chaijin");
  EXPECT_EQ(MainTestAccess::_hall_pick(m), "chaijin");
  EXPECT_EQ(MainTestAccess::_hall_word(m), 0);
  EXPECT_EQ(text_of("HallName"), "柴进");
  // The paper's pressable name opens his sheet on this screen.
  press("HallSheet");
  EXPECT_NE(layer("HeroSheet"), nullptr);
}

TEST_F(HallTest, TheRecruitDoorCountsRightsAndOpensTheSheetOverTheMap) {
  Main& m = with_company({});
  MainTestAccess::campaign(m).renown = 90;  // two rights
  MainTestAccess::show_hall(m);
  frame();
  EXPECT_EQ(button("HallRecruit")->text(), "招贤 ×2");
  EXPECT_TRUE(text_of("HallCount").starts_with("已入伙好汉 8 位，还有 ")) << text_of("HallCount");
  press("HallRecruit");
  EXPECT_EQ(screen().name(), "Map");
  EXPECT_NE(layer("Recruit"), nullptr);
  // Without rights the door reads plainly.
  MainTestAccess::campaign(m).renown = 0;
  MainTestAccess::show_hall(m);
  frame();
  EXPECT_EQ(button("HallRecruit")->text(), "招贤");
  press("HallBack");
  EXPECT_EQ(screen().name(), "Map");
}

TEST_F(HallTest, FromTheTitleTheHallLoadsTheSaveAndAnUnreadableOneRebuildsTheTitle) {
  write_save(save_of({{"recruited", {"linchong"}}}));
  start();
  press("Menu_2");
  EXPECT_EQ(screen().name(), "Hall");
  EXPECT_TRUE(MainTestAccess::_hall_from_title(*main));
  EXPECT_EQ(MainTestAccess::campaign(*main).company().size(), 9u);
  EXPECT_EQ(button("HallBack")->text(), "回主菜单");
  press("HallBack");
  EXPECT_EQ(screen().name(), "Title");
  EXPECT_TRUE(MainTestAccess::campaign(*main).recruited.empty());

  // The save goes bad after the title read it.
  write_save_text("{not json");
  press("Menu_2");
  EXPECT_EQ(screen().name(), "Title");
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.back().find("hall"), std::string::npos) << errors.back();
  EXPECT_TRUE(button("Menu_2")->disabled());
}

TEST_F(HallTest, RecruitingBelowTheFirstMilestone) {
  Main& m = with_company({});
  MainTestAccess::campaign(m).silver = 500;
  MainTestAccess::show_recruit(m);
  frame();
  EXPECT_TRUE(static_cast<Button*>(in("Recruit", "Draw"))->disabled());
  EXPECT_EQ(static_cast<Label*>(in("Recruit", "Said"))->text(),
            UiKit::wrap("声望到 30 得下一道招贤令。点一位已入伙的好汉，看能不能指名升星。", 512));
  EXPECT_TRUE(static_cast<Button*>(in("Recruit", "NameStar"))->disabled());
}

TEST_F(HallTest, SeventeenHeroesTakeTwoPagesOfOneHeight) {
  pool_of(17);
  Main& m = with_company({});
  MainTestAccess::show_recruit(m);
  frame();
  const float tall = in("Recruit", "Paper")->size().y;
  EXPECT_EQ(static_cast<Label*>(in("Recruit", "RecruitPage"))->text(), "1 / 2 页");
  EXPECT_TRUE(static_cast<Button*>(in("Recruit", "RecruitPrev"))->disabled());
  ASSERT_TRUE(static_cast<Button*>(in("Recruit", "RecruitNext"))->press());
  frame();
  EXPECT_EQ(static_cast<Label*>(in("Recruit", "RecruitPage"))->text(), "2 / 2 页");
  EXPECT_EQ(in("Recruit", "Paper")->size().y, tall);
  const std::string last = Market::pool().back();
  EXPECT_NE(in("Recruit", "Pool_" + last), nullptr);
  EXPECT_EQ(in("Recruit", "Pool_" + Market::pool().front()), nullptr);
  EXPECT_LE(in("Recruit", "Paper")->rect().bottom(), 356.0f);
}

TEST_F(HallTest, AHeadOpensTheSheetOfAnOutsiderAtOnceAndOfAPickOnTheSecondPress) {
  Main& m = with_company({"linchong"});
  MainTestAccess::campaign(m).renown = 90;
  MainTestAccess::campaign(m).silver = 200;
  MainTestAccess::show_recruit(m);
  frame();
  auto head = [&](const std::string& id) { return static_cast<Button*>(in("Recruit", "Pool_" + id)); };
  ASSERT_TRUE(head("zhangshun")->press());
  frame();
  EXPECT_NE(layer("HeroSheet"), nullptr);
  EXPECT_EQ(MainTestAccess::_recruit_pick(m), "");
  layer("HeroSheet")->queue_free();
  frame();

  ASSERT_TRUE(head("linchong")->press());
  frame();
  EXPECT_EQ(MainTestAccess::_recruit_pick(m), "linchong");
  EXPECT_EQ(layer("HeroSheet"), nullptr);
  EXPECT_NE(in("Recruit", "Picked"), nullptr);
  auto* name = static_cast<Button*>(in("Recruit", "NameStar"));
  EXPECT_EQ(name->text(), "升四星 · 2 道令");
  EXPECT_FALSE(name->disabled());
  // Hovering another head says his words; leaving puts the pick's back.
  const std::string resting = static_cast<Label*>(in("Recruit", "Said"))->text();
  head("zhangshun")->notify_mouse_enter();
  EXPECT_NE(static_cast<Label*>(in("Recruit", "Said"))->text(), resting);
  head("zhangshun")->notify_mouse_exit();
  EXPECT_EQ(static_cast<Label*>(in("Recruit", "Said"))->text(), resting);
  ASSERT_TRUE(head("linchong")->press());
  frame();
  EXPECT_NE(layer("HeroSheet"), nullptr);
}

TEST_F(HallTest, ASpendIsSavedBeforeItsShowAndASecondPressFindsNoRight) {
  Main& m = with_company({});
  MainTestAccess::campaign(m).renown = 30;  // one right
  MainTestAccess::campaign(m).silver = 100;
  MainTestAccess::show_recruit(m);
  frame();
  auto* draw = static_cast<Button*>(in("Recruit", "Draw"));
  ASSERT_FALSE(draw->disabled());
  EXPECT_TRUE(draw->press());
  // The old sheet's button is still there until the frame ends: a second press is refused.
  const std::string after_one = json::canonical_dump(MainTestAccess::campaign(m)._save_record());
  EXPECT_TRUE(draw->press());
  EXPECT_EQ(json::canonical_dump(MainTestAccess::campaign(m)._save_record()), after_one);
  EXPECT_EQ(screen().name(), "Map");
  EXPECT_NE(layer("DrawShow"), nullptr);
  EXPECT_EQ(MainTestAccess::campaign(m).rights_used, 1);
  EXPECT_EQ(saved().value("rights_used", 0), 1);
  EXPECT_EQ(saved().value("silver", -1), MainTestAccess::campaign(m).silver);
  ASSERT_EQ(MainTestAccess::campaign(m).recruited.size(), 1u);
  const std::string hero = MainTestAccess::campaign(m).recruited.front();
  frame();

  // The show's first click reveals, its last brings the sheet back: the drawn hero's page, his
  // head outlined, the outcome said.
  for (int click = 0; click < 2; ++click) {
    auto* catcher = static_cast<Button*>(in("DrawShow", "DrawCatcher"));
    ASSERT_NE(catcher, nullptr) << click;
    ASSERT_TRUE(catcher->press());
    frame();
  }
  EXPECT_EQ(layer("DrawShow"), nullptr);
  auto* head = in("Recruit", "Pool_" + hero);
  ASSERT_NE(head, nullptr);
  auto* mark = in("Recruit", "DrawnMark");
  ASSERT_NE(mark, nullptr);
  EXPECT_TRUE(mark->rect().encloses(head->rect())) << hero;
  EXPECT_TRUE(static_cast<Label*>(in("Recruit", "Said"))->text().find("入伙！三星") != std::string::npos);
  EXPECT_TRUE(static_cast<Button*>(in("Recruit", "Draw"))->disabled());
}

TEST_F(HallTest, NamingAStarIsSavedAndARefusedNamingChangesNothing) {
  Main& m = with_company({"linchong"});
  MainTestAccess::campaign(m).renown = 90;  // two rights: the fourth star
  MainTestAccess::campaign(m).silver = 100;
  MainTestAccess::show_recruit(m);
  frame();
  ASSERT_TRUE(static_cast<Button*>(in("Recruit", "Pool_linchong"))->press());
  frame();
  const std::string before = json::canonical_dump(MainTestAccess::campaign(m)._save_record());
  // A pick that cannot be named now (the rule asked again, not the button).
  MainTestAccess::_recruit_pick(m) = "zhangshun";
  MainTestAccess::_name_star(m);
  EXPECT_EQ(json::canonical_dump(MainTestAccess::campaign(m)._save_record()), before);
  MainTestAccess::_recruit_pick(m) = "linchong";
  auto* name = static_cast<Button*>(in("Recruit", "NameStar"));
  EXPECT_TRUE(name->press());
  EXPECT_EQ(Stars::of(MainTestAccess::campaign(m).stars, "linchong"), 4);
  EXPECT_EQ(saved()["stars"].value("linchong", 0), 4);
  EXPECT_EQ(saved().value("rights_used", 0), 2);
  EXPECT_NE(layer("DrawShow"), nullptr);
  EXPECT_TRUE(name->press());
  EXPECT_EQ(saved().value("rights_used", 0), 2);
}

TEST_F(HallTest, AHeroWithoutFigureOrSceneStandsAsHisPortrait) {
  // A recruit of our own whose element has no scene picture and who has no figure art.
  edit_data(package.kit.package / "odd_data", "heroes.json", [](Json& heroes) {
    Json odd = heroes["heroes"]["wusong"];
    odd["name"] = "无图";
    odd["attack_element"] = "mud";
    odd.erase("words");
    heroes["heroes"]["wutu"] = odd;
  });
  Main& m = with_company({"wutu"});
  MainTestAccess::show_hall(m, false, "wutu");
  frame();
  EXPECT_EQ(text_of("HallName"), "无图");
  EXPECT_EQ(at("FigureScene"), nullptr);
  auto* figure = at<Control>("Figure");
  ASSERT_NE(figure, nullptr);
  EXPECT_EQ(figure->size(), Vec2(main_layout::HALL_PORTRAIT, main_layout::HALL_PORTRAIT));
  EXPECT_NE(at("FigureGround"), nullptr);
  // Wu Song's own stand has his scene and his figure.
  MainTestAccess::show_hall(m, false, "wusong");
  frame();
  EXPECT_NE(at("FigureScene"), nullptr);
  EXPECT_EQ(at<Control>("Figure")->size(), UiKit::FIGURE_SIZE);
}

}  // namespace
