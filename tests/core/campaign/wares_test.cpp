// Buying wares, using the pack's items and the draw show's words, on the fixture campaign.
#include <gtest/gtest.h>

#include "campaign_fixture.h"

namespace {

// The fixture campaign with a small market of two wares. The null entries keep jiu and dujiu out
// of the stock, which the first test confirms before it buys anything.
class CampaignWares : public CampaignTest {
 protected:
  void SetUp() override {
    CampaignTest::SetUp();
    // The heroes' words as the catalogue has them (data texts are worded from it).
    patch({{"market.json", json::parse(R"({"wares": {"max_uses": 3, "cards": {"jiu": null, "dujiu": null,
                 "f_jiu": {"price": 20, "uses": 2}, "f_dujiu": {"price": 30, "uses": 1}}}})")
                               .value()},
           {"heroes.json", json::parse(R"({"heroes": {
              "chaijin": {"words": {"text": "小可久闻教头大名，不期今日来踏贱地，足称平生渴仰之愿。", "chapter": 9}},
              "leiheng": {"stars": {"4": {"name": "都头", "text": "生命 +4，护甲 +1。"},
                                    "5": {"name": "挡驾", "text": "护住一名友军并替其挡刀，其护甲 +2。"}}}}})")
                               .value()}});
    // Taozongwang stays out, so that the item test has a hero who belongs to the company but not
    // to the party.
    campaign.party = {"wusong", "chaijin", "andaoquan"};
  }

  // The state as the save would hold it.
  std::string dump() const { return json::canonical_dump(campaign._save_record()); }
  // Calling back() on an empty vector is undefined, so a campaign without notes answers with an
  // empty string.
  std::string last_note() const { return campaign.notes.empty() ? "" : campaign.notes.back(); }
};

TEST_F(CampaignWares, EachPurchaseChecksThePurseAndChargesAsTheyAreNow) {
  campaign.silver = 50;
  ASSERT_EQ(Market::stock(), (Ids{"f_jiu", "f_dujiu"}));
  EXPECT_EQ(campaign.buy_ware("f_jiu"), "");
  EXPECT_EQ(campaign.silver, 30);
  EXPECT_EQ(campaign.charges.charges("f_jiu"), 2);
  EXPECT_EQ(last_note(), "集市买下「村酒」，现可打 2 次。");
  // A purse that equals the price is enough: 50 - 20 leaves 30, and 30 - 30 leaves 0.
  EXPECT_EQ(campaign.buy_ware("f_dujiu"), "");
  EXPECT_EQ(campaign.silver, 0);
  EXPECT_EQ(campaign.charges.charges("f_dujiu"), 1);

  struct Refusal {
    const char* card;
    int silver;
    const char* reason;
  };
  // Each row isolates one reason. 29 silver against a price of 30 is short by 1, while 999 rules
  // out the purse as the cause in the other rows.
  const Refusal refusals[] = {
      {"f_dujiu", 29, "金银不够，差 1"},
      {"f_jiu", 999, "已经攒满 3 次"},  // 2 held + 2 more passes the cap
      {"f_fire", 999, "不卖"},
      {"", 999, "不卖"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.card);
    campaign.silver = refusal.silver;
    // Taken after the silver is set, so that a difference can only come from buy_ware itself. A
    // refused purchase must leave the whole save record as it was.
    const std::string before = dump();
    const size_t notes = campaign.notes.size();
    EXPECT_EQ(campaign.buy_ware(refusal.card), refusal.reason);
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(campaign.notes.size(), notes);
  }
}

TEST_F(CampaignWares, AnItemIsUsedOnlyWhileItStillStandsAtItsPlace) {
  campaign.items = {"hugu", "hugu", "hugu"};
  campaign.boons = {};
  // The call names both the place and the item expected there, and both must agree. Using one of
  // three moves the rest up, so index 2, valid before this call, is past the end afterwards.
  ASSERT_TRUE(campaign.use_item(1, "hugu", "chaijin"));
  EXPECT_EQ(campaign.items, (Ids{"hugu", "hugu"}));
  EXPECT_EQ(campaign.boons.of("chaijin").hp, 2);
  EXPECT_EQ(last_note(), "柴进用了虎骨酒：体力上限 +2。");

  struct Refused {
    size_t index;
    const char* item;
    const char* hero;
  };
  const Refused refused[] = {
      {2, "hugu", "chaijin"},      // past the end now
      {0, "hupi", "chaijin"},      // another item stands there
      {0, "hugu", "taozongwang"},  // a company hero out of the party
      {0, "hugu", "nobody"},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(std::to_string(r.index) + " " + r.item + " " + r.hero);
    const std::string before = dump();
    EXPECT_FALSE(campaign.use_item(r.index, r.item, r.hero));
    EXPECT_EQ(dump(), before);
  }
  // Boons of the same kind add up, 2 + 2 = 4, and the refusals in between have cost nothing.
  ASSERT_TRUE(campaign.use_item(0, "hugu", "chaijin"));
  EXPECT_EQ(campaign.boons.of("chaijin").hp, 4);
}

TEST_F(CampaignWares, TheDrawShowsWordsByOutcome) {
  using Draw = Market::RecruitDraw;
  struct Case {
    Draw drawn;
    std::vector<std::string> lines;
  };
  // The outcome picks the wording, and for "star" the star number picks the entry: 4 reads the
  // passive, 5 the skill. A hero who joins speaks his own words if he has them, with a second line
  // for the chapter if that is known. An empty draw still gives one line, an empty one.
  const Case cases[] = {
      {{"chaijin", "joined", 3, 0, false, 1},
       {"「小可久闻教头大名，不期今日来踏贱地，足称平生渴仰之愿。」", "原著第 9 回"}},
      {{"wusong", "joined", 3, 0, false, 1}, {"「便真个有虎，老爷也不怕！」"}},  // words without a chapter
      {{"andaoquan", "joined", 3, 0, false, 1}, {"安道全入伙。"}},               // no words
      {{"leiheng", "star", 4, 0, true, 2}, {"四星被动「都头」：生命 +4，护甲 +1。"}},
      {{"leiheng", "star", 5, 0, false, 1}, {"五星技能「挡驾」：护住一名友军并替其挡刀，其护甲 +2。"}},
      {{"leiheng", "refund", 5, 40, false, 1}, {"雷横已是五星，这一次折成 40 金银。"}},
      {{}, {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawn.hero + " " + c.drawn.outcome);
    std::vector<std::string> lines;
    for (const Json& line : Campaign::draw_words(c.drawn)) lines.push_back(words(line));
    EXPECT_EQ(lines, c.lines);
  }
  english();
  const std::vector<Json> refund = Campaign::draw_words({"leiheng", "refund", 5, 40, false, 1});
  ASSERT_EQ(refund.size(), 1u);
  // Just the amount is matched, so the rest of the English sentence can be reworded without
  // breaking this test.
  EXPECT_NE(words(refund[0]).find("40 silver"), std::string::npos) << words(refund[0]);
}

}  // namespace
