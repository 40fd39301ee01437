/*
 * Checks who sits in the campaign's three party seats as the road moves on or steps back for a
 * replay. The tests write party and node_index straight into the fixture's campaign, call
 * _seat_the_bound() and compare party and lent afterwards. lent is the memory between two such
 * calls: a pair names a bound hero and the one who stood aside for him, so that a later call can
 * hand the seat back. Two further tests cover the carried treasure and the muster's pages.
 */
#include <gtest/gtest.h>

#include "campaign_fixture.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

class CampaignSeats : public CampaignTest {
 protected:
  // The road moves on to the next stage, as a won battle moves it.
  void move_on() {
    // The index goes up first, because seating goes by the stage the campaign stands at. The one
    // call then ends the loans that are over and seats whoever the new stage binds.
    ++campaign.node_index;
    campaign._seat_the_bound();
  }
};

TEST_F(CampaignSeats, ANewGameSeatsTheBoundGuestFirst) {
  campaign._seat_the_bound();
  EXPECT_EQ(campaign.party, (Ids{"luzhishen"}));
  // The empty second name means the seat was free, so nobody is owed it.
  EXPECT_EQ(campaign.lent, (Pairs{{"luzhishen", ""}}));
  EXPECT_EQ(campaign.lent_for, "s_peach");
  EXPECT_EQ(campaign.muster_heroes(), (Ids{"luzhishen", "wusong", "chaijin", "andaoquan", "taozongwang"}));
  EXPECT_EQ(campaign.xp_shown("luzhishen"), 100);
  EXPECT_EQ(campaign.xp_shown("wusong"), 0);
  EXPECT_EQ(campaign._toggle_hero("luzhishen"), Toggle::held);
  EXPECT_EQ(campaign.party, (Ids{"luzhishen"}));
  for (const char* hero : {"wusong", "chaijin"}) EXPECT_EQ(campaign._toggle_hero(hero), Toggle::in);
  // Refused because three are seated. Yangzhi below is refused although a seat is free by then: he
  // is not among the muster's heroes.
  EXPECT_EQ(campaign._toggle_hero("taozongwang"), Toggle::refused);
  EXPECT_EQ(campaign.party, (Ids{"luzhishen", "wusong", "chaijin"}));
  EXPECT_EQ(campaign._toggle_hero("wusong"), Toggle::out);
  EXPECT_EQ(campaign._stood_down, "wusong");
  EXPECT_EQ(campaign._toggle_hero("yangzhi"), Toggle::refused);
  EXPECT_EQ(campaign.party, (Ids{"luzhishen", "chaijin"}));
}

TEST_F(CampaignSeats, ABoundCompanyHeroTakesTheLastFreeSeatAndGivesItBack) {
  campaign.node_index = 4;
  campaign.party = {"chaijin", "andaoquan", "taozongwang"};
  campaign._seat_the_bound();
  EXPECT_EQ(campaign.party, (Ids{"chaijin", "andaoquan", "wusong"}));
  EXPECT_EQ(campaign.lent, (Pairs{{"wusong", "taozongwang"}}));
  move_on();
  EXPECT_EQ(campaign.party, (Ids{"chaijin", "andaoquan", "taozongwang"}));
  EXPECT_TRUE(campaign.lent.empty());

  // The hero who stood aside is seated already: the bound hero keeps his seat.
  campaign.node_index = 4;
  campaign.lent_for = "s_beach";
  campaign.party = {"taozongwang", "andaoquan", "wusong"};
  campaign.lent = {{"wusong", "taozongwang"}};
  move_on();
  EXPECT_EQ(campaign.party, (Ids{"taozongwang", "andaoquan", "wusong"}));
  EXPECT_TRUE(campaign.lent.empty());
}

TEST_F(CampaignSeats, TheHeroTakenOutLastIsTheOneWhoReturns) {
  campaign.node_index = 4;
  campaign.party = {"chaijin", "andaoquan", "taozongwang"};
  campaign._seat_the_bound();
  EXPECT_EQ(campaign._toggle_hero("andaoquan"), Toggle::out);
  EXPECT_EQ(campaign._toggle_hero("taozongwang"), Toggle::in);
  // The loan named taozongwang until he was put back by hand. It now names andaoquan, the last one
  // taken out, so the middle seat that wusong holds goes to him on the next move.
  EXPECT_EQ(campaign.lent, (Pairs{{"wusong", "andaoquan"}}));
  EXPECT_EQ(campaign.party, (Ids{"chaijin", "wusong", "taozongwang"}));
  move_on();
  EXPECT_EQ(campaign.party, (Ids{"chaijin", "andaoquan", "taozongwang"}));
}

TEST_F(CampaignSeats, AGuestLeavesWhenHisStagesAreOver) {
  const std::pair<Ids, Ids> cases[] = {
      // his seat goes back to the hero he displaced
      {{"wusong", "chaijin", "andaoquan"}, {"wusong", "chaijin", "andaoquan"}},
      // or, when that one is seated by then, to the first free hero of the company
      {{"wusong", "chaijin", "andaoquan"}, {"wusong", "andaoquan", "chaijin"}},
  };
  for (size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    campaign.reset();
    campaign.node_index = 1;
    campaign.party = cases[k].first;
    campaign._seat_the_bound();
    EXPECT_EQ(campaign.party, (Ids{"wusong", "chaijin", "shijin"}));
    EXPECT_EQ(campaign.lent, (Pairs{{"shijin", "andaoquan"}}));
    EXPECT_EQ(campaign.bound_until("shijin"), "s_stone");
    // Shijin is bound at index 1 and index 2, so this move leaves him and his loan alone. The
    // second move, to index 3, ends both.
    move_on();
    EXPECT_EQ(campaign.party, (Ids{"wusong", "chaijin", "shijin"}));
    EXPECT_EQ(campaign.bound_until("shijin"), "s_stone");
    // With andaoquan seated already, shijin's seat falls to the first of the company not in the
    // party: wusong sits, so it is chaijin.
    if (k == 1) campaign.party = {"wusong", "andaoquan", "shijin"};
    move_on();
    EXPECT_EQ(campaign.party, cases[k].second);
    EXPECT_TRUE(campaign.lent.empty());
  }
}

TEST_F(CampaignSeats, AReplayGivesTheGuestBackUntilTheStageIsAheadAgain) {
  campaign.node_index = 2;
  campaign.party = {"wusong", "chaijin", "andaoquan"};
  campaign._seat_the_bound();
  EXPECT_EQ(campaign.party, (Ids{"wusong", "chaijin", "shijin"}));
  campaign.pick_stage(0);
  EXPECT_EQ(campaign.bound_until("shijin"), "s_peach");
  campaign._seat_the_bound();
  // One call does two steps here: shijin's seat goes back to andaoquan, then luzhishen takes it
  // from him. That is why the new loan names andaoquan and not shijin.
  EXPECT_EQ(campaign.party, (Ids{"wusong", "chaijin", "luzhishen"}));
  EXPECT_EQ(campaign.lent, (Pairs{{"luzhishen", "andaoquan"}}));
  campaign.pick_stage(2);
  campaign._seat_the_bound();
  EXPECT_EQ(campaign.party, (Ids{"wusong", "chaijin", "shijin"}));
}

TEST_F(CampaignSeats, NoHeroSitsTwiceAndStrangersLeave) {
  campaign.node_index = 3;
  campaign.party = {"wusong", "yangzhi", "wusong", "chaijin"};
  campaign._seat_the_bound();
  // Yangzhi has not joined, so his seat goes to andaoquan, the first hero not seated elsewhere in
  // the list. The second wusong is dropped, which brings four names down to three.
  EXPECT_EQ(campaign.party, (Ids{"wusong", "andaoquan", "chaijin"}));
  campaign.party = {"yangzhi", "shijin", "nobody"};
  campaign.recruited = {"leiheng"};
  campaign._seat_the_bound();
  EXPECT_EQ(campaign.party, (Ids{"wusong", "chaijin", "andaoquan"}));
}

TEST_F(CampaignSeats, TheCarriedTreasureIsOneWonOrNone) {
  campaign.treasures = {"f_xingqi"};
  EXPECT_FALSE(campaign._carry_treasure("f_gouqiang"));
  EXPECT_EQ(campaign.carried_treasure, "");
  EXPECT_TRUE(campaign._carry_treasure("f_xingqi"));
  EXPECT_EQ(campaign.carried_treasure, "f_xingqi");
  // An empty name is accepted without being among the treasures won: it puts the carried one away.
  EXPECT_TRUE(campaign._carry_treasure(""));
  EXPECT_EQ(campaign.carried_treasure, "");
}

TEST_F(CampaignSeats, PagesHoldEightCardsInChineseAndFourInEnglish) {
  campaign.recruited = {"leiheng"};
  campaign.node_index = 2;
  EXPECT_EQ(campaign.muster_heroes().size(), 6u);
  campaign.node_index = 3;
  // The guest of index 2 is gone, which leaves the company of four and leiheng. Five cards fit one
  // page of eight but need two pages of four.
  EXPECT_EQ(campaign.muster_heroes().size(), 5u);
  EXPECT_EQ(campaign.muster_pages(), 1);
  english();
  EXPECT_EQ(Campaign::muster_page_size(), 4);
  EXPECT_EQ(campaign.muster_pages(), 2);
}

}  // namespace
