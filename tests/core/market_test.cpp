/*
 * Checks the two halves of the market against the economy fixture data: recruiting heroes and
 * buying card charges. Renown earns recruiting rights at growing milestones, and a right with
 * silver pays for a seeded, weighted pull or goes towards naming a star. Bought charges pile up
 * per card to a limit and are spent card by card. The block functions return the reason for a
 * refusal, or an empty text when the action may go ahead. Some tests swap in a patched copy of the
 * data halfway, so the order of their checks matters.
 */
#include "core/market.h"

#include <gtest/gtest.h>

#include <map>

#include "core/content/content.h"
#include "core/patched_data.h"
#include "platform/base/rng.h"
#include "test_paths.h"

namespace {

// TearDown also drops any patched folder a test has switched to, so a test may change the data and
// leave it so.
class MarketTest : public ::testing::Test {
 protected:
  void SetUp() override { Content::set_data_dir(test_paths::fixtures() / "economy"); }
  void TearDown() override { Content::set_data_dir({}); }
};

TEST_F(MarketTest, PoolKeepsHeroesFitToJoinOnceInOrder) {
  EXPECT_EQ(Market::pool(), (std::vector<std::string>{"dmg1", "tank1", "ctl1", "heal1", "dmg2"}));
  // Heroes already in the company are taken out and the rest keep their pool order, which the
  // cumulative weights of a pull depend on.
  EXPECT_EQ(Market::recruit_pool({"tank1", "dmg2"}), (std::vector<std::string>{"dmg1", "ctl1", "heal1"}));
  EXPECT_FALSE(Market::fit_to_join("nocards"));
  EXPECT_FALSE(Market::fit_to_join("noult"));
  EXPECT_FALSE(Market::fit_to_join("ghost"));
}

TEST_F(MarketTest, MilestonesAndRights) {
  EXPECT_EQ(Market::milestone(1), 10);
  EXPECT_EQ(Market::milestone(4), 100);
  struct Case {
    int64_t renown, earned, next;
  };
  // A milestone here is 5n(n + 1), which gives 10, 30, 60, 100. A renown of 59 has passed 30 but
  // not 60, so it has earned 2 and waits for 60; a negative renown has earned none.
  for (auto c :
       {Case{-5, 0, 10}, Case{9, 0, 10}, Case{10, 1, 30}, Case{59, 2, 60}, Case{60, 3, 100},
        // The largest n with 5n(n + 1) <= renown, worked out in exact integers; the
        // milestone after the last one that fits is kept at the int64 limit.
        Case{int64_t{1} << 50, 15005997, 1125899954910010}, Case{9223372028305538279, 1358187911, 9223372028305538280},
        Case{9223372028305538280, 1358187912, INT64_MAX}, Case{INT64_MAX, 1358187912, INT64_MAX}}) {
    SCOPED_TRACE(c.renown);
    EXPECT_EQ(Market::rights_earned(c.renown), c.earned);
    EXPECT_EQ(Market::next_milestone(c.renown), c.next);
  }
  EXPECT_LE(Market::milestone(Market::rights_earned(int64_t(1) << 50)), int64_t(1) << 50);
  EXPECT_GT(Market::milestone(Market::rights_earned(int64_t(1) << 50) + 1), int64_t(1) << 50);
  // Spending more than was earned leaves 0 rights, not a negative count, and a negative number of
  // used rights is read as 0, so it can't add any to the 2 earned.
  EXPECT_EQ(Market::rights_left(59, 5), 0);
  EXPECT_EQ(Market::rights_left(59, -3), 2);

  // With a step of 3 the floating guess can come out one too high just below a milestone; the
  // exact count brings it back: milestone(2406097146) is one above this renown.
  Content::set_data_dir(patched_data(test_paths::fixtures() / "economy",
                                     Json{{"market.json", {{"recruit", {{"milestone_step", 3}}}}}}, "economy"));
  const int64_t below = 8683955217593163692;
  // With this step a milestone is 3n(n + 1)/2. The assert pins the example first: were the
  // milestone elsewhere, the two checks after it would no longer test the edge.
  ASSERT_EQ(Market::milestone(2406097146), below + 1);
  EXPECT_EQ(Market::rights_earned(below), 2406097145);
  EXPECT_EQ(Market::next_milestone(below), below + 1);
}

TEST_F(MarketTest, RecruitBlockReasonsInOrder) {
  EXPECT_EQ(Market::recruit_block(0, 0, 100), "声望到 10 得下一道招贤令");
  // A renown of 30 earns 2 rights and 1 is used, so the rights pass and the silver is what stops
  // it: the price is 20, 5 is held, 15 are missing. Exactly 20 is enough.
  EXPECT_EQ(Market::recruit_block(30, 1, 5), "金银不够，差 15");
  EXPECT_EQ(Market::recruit_block(30, 1, 20), "");
  EXPECT_TRUE(Market::can_recruit(30, 1, 20));
  // A shut door says so first, whatever the rights and the silver.
  Content::set_data_dir(patched_data(test_paths::fixtures() / "economy",
                                     Json{{"market.json", {{"recruit", {{"open", false}}}}}}, "economy"));
  EXPECT_EQ(Market::recruit_block(30, 1, 20), "还没有人可招");
}

TEST_F(MarketTest, WeightsLeanTowardMissingRoles) {
  const Market::Company company = {"dmg1", "dmg3", "tank2"};  // two damage, one tank
  // The weights fit 12 * 3 / (heroes of that role + 1): 36 with no control or healer, 18 with one
  // tank, 12 with two damage heroes. The division has to come out whole, since a pull draws whole
  // numbers.
  EXPECT_EQ(Market::draw_weight("ctl1", company), 36);
  EXPECT_EQ(Market::draw_weight("heal1", company), 36);
  EXPECT_EQ(Market::draw_weight("tank1", company), 18);
  EXPECT_EQ(Market::draw_weight("dmg2", company), 12);
  EXPECT_EQ(Market::draw_weight("dmg1", company), Market::WEIGHT_UNIT);
  // Roles come with the most wanted first, and damage is left out because it has no more than the
  // base weight.
  EXPECT_EQ(Market::roles_leaned_to(company), (std::vector<std::string>{"control", "healer", "tank"}));
  EXPECT_EQ(Market::role_counts({"dmg1", "ghost", "tank2"}),
            (Market::RoleCounts{{"control", 0}, {"damage", 1}, {"healer", 0}, {"tank", 1}}))
      << "an unknown hero counts for no role";
  auto odds = Market::draw_odds(company);
  double sum = 0;
  for (auto& [k, v] : odds) sum += v;
  EXPECT_NEAR(sum, 1.0, 1e-9);
  EXPECT_NEAR(odds[0].second, 12.0 / 114.0, 1e-9);  // dmg1 is the only company hero in the pool
}

TEST_F(MarketTest, PullFollowsTheWeightsAndIsDeterministic) {
  const Market::Company company = {"dmg1", "dmg3", "tank2"};
  std::map<std::string, int> seen;
  const int n = 4000;
  for (int seed = 0; seed < n; ++seed) {
    auto draw = Market::pull(seed, company, {});
    ASSERT_EQ(draw, Market::pull(seed, company, {}));
    seen[draw.hero]++;
    if (draw.hero == "dmg1") {
      // No stars are passed in, so a company hero without an entry counts as having 3 and the pull
      // raises him to 4. A newcomer joins at 3.
      EXPECT_EQ(draw.outcome, "star");
      EXPECT_EQ(draw.star, 4);
    } else {
      EXPECT_EQ(draw.outcome, "joined");
      EXPECT_EQ(draw.star, 3);
    }
  }
  // Weights 12 (dmg1, company), 18, 36, 36, 12 of 114.
  const std::map<std::string, int> weights = {{"dmg1", 12}, {"tank1", 18}, {"ctl1", 36}, {"heal1", 36}, {"dmg2", 12}};
  for (auto& [hero, w] : weights) {
    SCOPED_TRACE(hero);
    // For a share of 36/114 over 4000 draws the standard deviation is about 0.007, so 0.03 leaves
    // room for about four of them. The seeds are fixed, so the counts repeat from run to run.
    EXPECT_NEAR(seen[hero] / double(n), w / 114.0, 0.03);
  }
}

TEST_F(MarketTest, PullAtEachEdgeOfTheCumulativeWeights) {
  // Pool order dmg1 12 (in the company), tank1 18, ctl1 36, heal1 36, dmg2 12: the running sums
  // 12, 30, 66, 102, 114. Each seed's roll, a draw from 1 to 114 of the generator seeded with
  // the hash of [seed, "recruit"], sits on one edge of them.
  const Market::Company company = {"dmg1", "dmg3", "tank2"};
  struct Case {
    int64_t seed;
    int roll;
    const char* hero;
  };
  const Case cases[] = {
      {8, 1, "dmg1"},   {2, 12, "dmg1"},    {5, 13, "tank1"},   {182, 30, "tank1"}, {82, 31, "ctl1"},
      {53, 66, "ctl1"}, {284, 67, "heal1"}, {19, 102, "heal1"}, {436, 103, "dmg2"}, {178, 114, "dmg2"},
  };
  // The hero is the first whose running sum reaches the roll: 12 still falls to dmg1, while 13
  // passes that sum and falls to tank1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seed);
    // The draw is repeated here with the same hash and range that pull uses. A change to the
    // generator or the hash then fails at this assert, apart from a change in how a roll picks its
    // hero.
    Rng rng(seed_hash(Json::array({c.seed, "recruit"})));
    ASSERT_EQ(rng.range(1, 114), c.roll);
    const Market::RecruitDraw draw = Market::pull(c.seed, company, {});
    EXPECT_EQ(draw.hero, c.hero);
    EXPECT_EQ(draw.outcome, std::string(c.hero) == "dmg1" ? "star" : "joined");
  }
}

TEST_F(MarketTest, TopStarRefundsAndStarsAboveTheTopCountAsTop) {
  const Market::Company all = {"dmg1", "tank1", "ctl1", "heal1", "dmg2"};
  // The 9 held by tank1 is above the top star and must act as 5: his pull is refunded and reports
  // star 5, not 9 or 10.
  Market::StarMap stars = {{"dmg1", 5}, {"tank1", 9}, {"ctl1", 5}, {"heal1", 5}, {"dmg2", 5}};
  for (int seed = 0; seed < 20; ++seed) {
    auto draw = Market::pull(seed, all, stars);
    EXPECT_EQ(draw.outcome, "refund");
    EXPECT_EQ(draw.star, 5);
    EXPECT_EQ(draw.refund, 15);
  }
  EXPECT_EQ(Market::name_block("tank1", 1000, 0, 100, all, stars), "他已是五星");
}

TEST_F(MarketTest, NamingAStar) {
  const Market::Company company = {"dmg1", "tank1"};
  struct Case {
    const char* hero;
    int64_t renown, used, silver;
    int star;
    const char* reason;
  };
  // The rows follow the order of the checks. The hero dmg3 is outside the company too, yet the
  // answer is about the list, so that check comes first. A fourth star costs 2 rights, so at
  // renown 0 the text points to 30, where the second right is earned, not to the next milestone of
  // 10.
  const Case cases[] = {
      {"dmg3", 100, 0, 100, 3, "他不在招贤的名单上"},
      {"ctl1", 100, 0, 100, 3, "他还没入伙，只能随机招到"},
      {"dmg1", 0, 0, 100, 3, "升四星要 2 道招贤令，还差 2 道（声望到 30 再得一道）"},
      {"dmg1", 10, 0, 100, 3, "升四星要 2 道招贤令，还差 1 道（声望到 30 再得一道）"},
      {"dmg1", 30, 0, 5, 3, "金银不够，差 15"},
      {"dmg1", 30, 0, 20, 3, ""},
      {"dmg1", 1000, 0, 100, 4, "这一星不能指名"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    Market::StarMap stars = {{c.hero, c.star}};
    EXPECT_EQ(Market::name_block(c.hero, c.renown, c.used, c.silver, company, stars), c.reason);
  }
  // Naming takes no renown or silver, so it doesn't check them; name_block is the call that does.
  // With no star entry the hero counts as 3 and is named to 4.
  auto named = Market::name_star("dmg1", company, {});
  ASSERT_TRUE(named.has_value());
  EXPECT_EQ(named->star, 4);
  EXPECT_TRUE(named->named);
  EXPECT_EQ(named->rights, 2);
  EXPECT_FALSE(Market::name_star("dmg1", company, {{"dmg1", 4}}).has_value());
  EXPECT_FALSE(Market::name_star("ctl1", company, {}).has_value());
  // A hero at the top star is never named higher, even where the data prices a star above it.
  Content::set_data_dir(patched_data(test_paths::fixtures() / "economy",
                                     Json{{"market.json", {{"recruit", {{"name_rights", {{"6", 1}}}}}}}}, "economy"));
  EXPECT_FALSE(Market::name_star("dmg1", company, {{"dmg1", 5}}).has_value());
}

TEST_F(MarketTest, WaresStockAndBuying) {
  EXPECT_EQ(Market::stock(), (std::vector<std::string>{"c2", "c3"}));
  // A price of 0 still means the card is for sale: c3 is in the stock, while c4 is refused below
  // as not sold.
  EXPECT_EQ(Market::price_of("c3"), 0);
  EXPECT_EQ(Market::uses_of("zzz"), 0);
  Market::ChargeTable held{{{"c2", 96}}};
  // A purchase of c2 adds 3 charges, so 96 ends exactly on the limit of 99 and is allowed, while
  // 97 would make 100 and is refused whole, not topped up.
  EXPECT_EQ(Market::buy_block(100, "c2", held), "");
  held.entries[0].second = 97;
  EXPECT_EQ(Market::buy_block(100, "c2", held), "已经攒满 99 次");
  EXPECT_EQ(Market::buy_block(10, "c2"), "金银不够，差 20");
  EXPECT_EQ(Market::buy_block(100, "c4"), "不卖");
  EXPECT_EQ(Market::buy_block(100, "gone"), "不卖");
  auto after = Market::bought(Market::bought({}, "c2"), "c3");
  EXPECT_EQ(after.to_json(), Json::parse(R"({"c2": 3, "c3": 2})"));
  EXPECT_EQ(Market::bought(after, "c2").charges("c2"), 6);
  EXPECT_EQ(Market::bought(after, "c4"), after);
}

TEST_F(MarketTest, SpendingAndRebuildingCharges) {
  Market::ChargeTable held{{{"c2", 3}, {"c3", 2}}};
  // Two uses of c3 take it from 2 to 0 and its entry disappears; c2 goes from 3 to 2, and a card
  // that isn't held is skipped.
  auto left = Market::spent(held, {"c3", "nothing", "c3", "c2"});
  EXPECT_EQ(left.to_json(), Json::parse(R"({"c2": 2})"));
  EXPECT_EQ(Market::deck_cards(held), (std::vector<std::string>{"c2", "c3"}));
  // Charges don't multiply a card in the deck: 40 of c2 still give one c2. Unknown cards and those
  // at 0 are left out.
  EXPECT_EQ(Market::deck_cards({{{"c2", 40}, {"ghost", 3}, {"c3", 0}}}), (std::vector<std::string>{"c2"}));
  for (const char* bad : {"[1, 2]", "5", "null", "\"c2\""}) {
    SCOPED_TRACE(bad);
    EXPECT_TRUE(Market::charges_from(Json::parse(bad)).entries.empty());
  }
  // Fractions are cut down, so 2.7 becomes 2. Unknown cards, zero, negative numbers and text are
  // dropped one by one without losing the valid entry.
  auto rebuilt = Market::charges_from(Json::parse(R"({"c2": 2.7, "gone": 3, "c3": 0, "c1": -1, "c4": "x"})"));
  EXPECT_EQ(rebuilt.to_json(), Json::parse(R"({"c2": 2})"));
}

TEST_F(MarketTest, ChargesNeverPassTheLimit) {
  // A saved 2147483647 was read whole; the next purchase overflowed and the charges vanished.
  const Market::ChargeTable read = Market::charges_from(Json::parse(R"({"c2": 2147483647, "c3": 1e30, "c1": 99})"));
  EXPECT_EQ(read.to_json(), Json::parse(R"({"c2": 99, "c3": 99, "c1": 99})"));
  EXPECT_EQ(Market::buy_block(1000, "c2", read), "已经攒满 99 次");
  // A purchase past the limit changes nothing, whoever calls it.
  const Market::ChargeTable held{{{"c2", 97}, {"c3", INT32_MAX}}};
  EXPECT_EQ(Market::bought(held, "c2"), held);
  EXPECT_EQ(Market::bought(held, "c3"), held);
  EXPECT_EQ(Market::buy_block(1000, "c3", held), "已经攒满 99 次");
  EXPECT_EQ(Market::bought({{{"c2", 96}}}, "c2").charges("c2"), 99);
}

}  // namespace
