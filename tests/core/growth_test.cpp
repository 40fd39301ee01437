/*
 * Tests how experience becomes levels and how levels and boons change a hero. The growth data
 * supplies the thresholds, the steps for each role and the pay shares. Growth reads them through
 * Content and works on copies: grown returns a new HeroDef, and award returns a list of changes
 * without touching the experience table it was given. The later tests go to the limits of the
 * number types and to data without growth rules.
 */
#include "core/growth.h"

#include <gtest/gtest.h>

#include "content/content_fixture.h"

namespace {

class GrowthTest : public ContentFixture {
 protected:
  // The base class is set up first and the folder chosen afterwards; a test may still switch to
  // another folder, as the last one does.
  void SetUp() override {
    ContentFixture::SetUp();
    use("growth");
  }
  const HeroDef& hero(const char* id) { return Content::heroes().get(id); }
};

TEST_F(GrowthTest, LevelsThresholdsAndProgress) {
  EXPECT_EQ(Growth::max_level(), 3);
  // A level starts exactly at its threshold: 99 is still level 1, 100 is level 2. Experience below
  // zero counts as level 1, and more than 250 stays at the top level, 3.
  const std::pair<int64_t, int> levels[] = {{-5, 1}, {0, 1}, {99, 1}, {100, 2}, {249, 2}, {250, 3}, {500, 3}};
  for (auto [xp, level] : levels) {
    SCOPED_TRACE(xp);
    EXPECT_EQ(Growth::level_for(xp), level);
  }
  // Gives the total experience at which the next level starts, not the amount still to earn. The
  // top level and numbers outside the range, such as 0 and 9, give -1.
  const std::pair<int, int64_t> next[] = {{0, -1}, {1, 100}, {2, 250}, {3, -1}, {9, -1}};
  for (auto [level, at] : next) {
    SCOPED_TRACE(level);
    EXPECT_EQ(Growth::next_at(level), at);
  }
  // Measured within the current level: from 100 to 250, 175 is 75 of 150, so 0.5. At the top level
  // the bar stays full.
  EXPECT_DOUBLE_EQ(Growth::progress(175), 0.5);
  EXPECT_DOUBLE_EQ(Growth::progress(300), 1.0);
  EXPECT_DOUBLE_EQ(Growth::progress(0), 0.0);
  EXPECT_DOUBLE_EQ(Growth::progress(-50), 0.0);
}

TEST_F(GrowthTest, GrownSumsStepsUpToTheTopAndLeavesItsInputAlone) {
  const HeroDef& blade = hero("blade");
  const Json raw_before = blade.raw;
  struct Case {
    int level;
    int hp, ac, atk, bonus, reached;
  };
  // Steps add up from level 2 to the level reached. Level 2 brings 3 hp, 1 atk and 1 damage bonus,
  // level 3 another 4 hp and 1 ac, so hp goes from 30 to 33 to 37. Asking for 7 stops at 3.
  const Case cases[] = {
      {0, 30, 12, 0, 0, 1},  // below 1: nothing added, not even the unread "1" step
      {1, 30, 12, 0, 0, 1},
      {2, 33, 12, 1, 1, 2},
      {7, 37, 13, 1, 1, 3},  // the "4" step lies beyond the top and is never summed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    HeroDef copy = Growth::grown(blade, c.level);
    EXPECT_EQ(copy.hp, c.hp);
    EXPECT_EQ(copy.ac, c.ac);
    EXPECT_EQ(copy.atk, c.atk);
    EXPECT_EQ(copy.dmg, (DiceSpec{1, 8, c.bonus}));
    EXPECT_EQ(copy.level, c.reached);
    // The raw JSON has to follow the typed fields, or code reading the copy through raw would see
    // the numbers from before the growth.
    EXPECT_EQ(copy.raw["hp"], c.hp);
    EXPECT_EQ(copy.raw["dmg"], Json::array({1, 8, c.bonus}));
    EXPECT_EQ(copy.raw["level"], c.reached);
    EXPECT_EQ(copy.keywords, blade.keywords);
  }
  EXPECT_EQ(blade.raw, raw_before);
  EXPECT_EQ(blade.hp, 30);
  EXPECT_EQ(blade.dmg, (DiceSpec{1, 8, 0}));
  EXPECT_FALSE(blade.level.has_value());
  EXPECT_EQ(&blade, &hero("blade")) << "the shared record is the one handed out";
}

TEST_F(GrowthTest, BoonsAddNumbersAndFateOnlyWhenNotZero) {
  const HeroDef& blade = hero("blade");
  // Level 1 adds no steps, so every difference here comes from the boon: 30 + 5 hp and 12 + 1 ac.
  HeroDef plain = Growth::grown(blade, 1, Json::parse(R"({"hp": 5, "ac": 1, "atk": 2, "fate": 0})"));
  EXPECT_EQ(plain.hp, 35);
  EXPECT_EQ(plain.ac, 13);
  EXPECT_EQ(plain.atk, 2);
  EXPECT_EQ(plain.dmg.bonus, 0) << "a boon never changes the damage dice";
  // A zero must not create the key, since a fate entry in the raw record would then appear for
  // heroes that have none.
  EXPECT_FALSE(plain.raw.contains("fate"));

  HeroDef lucky = Growth::grown(blade, 1, StatMods{.fate = 1});
  EXPECT_EQ(lucky.fate, 1);
  EXPECT_EQ(lucky.raw["fate"], 1);
  // The boon is added to the fate that sage already has, 2 + 1, and does not replace it.
  EXPECT_EQ(Growth::grown(hero("sage"), 1, StatMods{.fate = 1}).fate, 3);
}

TEST_F(GrowthTest, HealersAreFoundByTheirSkillOnly) {
  EXPECT_TRUE(Growth::heals(hero("medic")));
  EXPECT_FALSE(Growth::heals(hero("sage"))) << "an ultimate that heals does not count";
  EXPECT_FALSE(Growth::heals(hero("blade")));
  EXPECT_EQ(Growth::heal_percent(hero("medic"), 3), 125);
  EXPECT_EQ(Growth::heal_percent(hero("medic"), 1), 100);
}

TEST_F(GrowthTest, ChangesListTheNumbersThatDiffer) {
  using Rows = std::vector<Growth::StatChangeRow>;
  // Rows hold a label and the two values as display text, with a sign for the attack. Armour is
  // the same at both levels and gets no row.
  EXPECT_EQ(Growth::changes(hero("blade"), 1, 2),
            (Rows{{"体力", "30", "33"}, {"攻击", "+0", "+1"}, {"伤害", "1d8+0", "1d8+1"}}));
  EXPECT_EQ(Growth::changes(hero("blade"), 2, 3), (Rows{{"体力", "33", "37"}, {"防", "12", "13"}}));
  EXPECT_EQ(Growth::changes(hero("medic"), 1, 3), (Rows{{"体力", "20", "25"}, {"治疗量", "100%", "125%"}}));
  EXPECT_TRUE(Growth::changes(hero("blade"), 2, 2).empty());
  // Both levels are capped at 3 before they are compared, so nothing differs.
  EXPECT_TRUE(Growth::changes(hero("blade"), 3, 9).empty());
  EXPECT_TRUE(Growth::changes(hero("sage"), 1, 3).empty()) << "a role without steps grows nothing";
}

TEST_F(GrowthTest, AwardPaysThePartyAndLeavesTheTableAlone) {
  const Growth::XpTable xp = {{"blade", 90}, {"medic", 240}};
  const std::vector<std::string> party = {"blade", "medic", "sage"};

  // Without a list of fielded heroes everybody counts as fielded and gets the full 45. blade
  // passes 100 with 135 and medic passes 250 with 285. sage has no entry in the table and starts
  // from 0.
  auto all = Growth::award(xp, party, 45);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], (Growth::GrowthChange{"blade", true, 45, 90, 135, 1, 2}));
  EXPECT_EQ(all[1], (Growth::GrowthChange{"medic", true, 45, 240, 285, 2, 3}));
  EXPECT_EQ(all[2], (Growth::GrowthChange{"sage", true, 45, 0, 45, 1, 1}));

  // With a list, the others get the bench share: half of 45 is 22.5, rounded down to 22.
  auto benched = Growth::award(xp, party, 45, std::vector<std::string>{"medic"});
  EXPECT_EQ(benched[0].gained, 22);
  EXPECT_FALSE(benched[0].fielded);
  EXPECT_EQ(benched[1].gained, 45);
  EXPECT_TRUE(benched[1].fielded);

  // A negative award pays nothing; it does not take experience away.
  for (const auto& change : Growth::award(xp, party, -10)) {
    EXPECT_EQ(change.gained, 0);
    EXPECT_EQ(change.xp_after, change.xp_before);
  }
  // The table is unchanged and sage has not been added, so a caller that wants to keep the award
  // must store xp_after itself.
  EXPECT_EQ(xp.at("blade"), 90);
  EXPECT_EQ(xp.size(), 2u);

  EXPECT_EQ(Growth::levels(xp, party), (Growth::HeroLevels{{"blade", 1}, {"medic", 2}, {"sage", 1}}));
  EXPECT_DOUBLE_EQ(Growth::bench_share(), 0.5);
  EXPECT_DOUBLE_EQ(Growth::home_share(), 1.0) << "shares are kept within 0 and 1";
}

TEST_F(GrowthTest, HugeNumbersStayInRange) {
  HeroDef giant;
  giant.role = "damage";
  giant.hp = INT32_MAX;
  giant.atk = INT32_MIN;
  HeroDef grown = Growth::grown(giant, 3, StatMods{.hp = 5, .atk = -5});
  // Adding 5 to the largest int, or taking 5 from the smallest, would overflow, so the sums stop
  // at the limits.
  EXPECT_EQ(grown.hp, INT32_MAX);
  EXPECT_EQ(grown.atk, INT32_MIN);
  auto paid = Growth::award({{"blade", INT64_MAX - 3}, {"medic", INT64_MIN}}, {"blade", "medic"}, 45);
  // Only 3 below the limit, the pay of 45 does not fit, so the total stops at the largest value
  // instead of wrapping to a negative one that would read as level 1.
  EXPECT_EQ(paid[0].xp_after, INT64_MAX);
  EXPECT_EQ(paid[0].level_after, 3);
  EXPECT_EQ(paid[1].level_before, 1);
  EXPECT_DOUBLE_EQ(Growth::progress(INT64_MIN), 0.0);
}

TEST_F(GrowthTest, MissingGrowthDataGivesLevelOneAtTheTop) {
  // Without thresholds level 1 is also the top level, which explains the rest: no next level, full
  // progress and a requested level 5 cut to 1.
  use("broken");
  EXPECT_EQ(Growth::max_level(), 1);
  EXPECT_EQ(Growth::level_for(1000), 1);
  EXPECT_EQ(Growth::next_at(1), -1);
  EXPECT_DOUBLE_EQ(Growth::progress(10), 1.0);
  HeroDef copy = Growth::grown(HeroDef{}, 5);
  EXPECT_EQ(copy.level, 1);
  EXPECT_EQ(copy.hp, 0);
  // With no share written, benched heroes are paid in full.
  EXPECT_DOUBLE_EQ(Growth::bench_share(), 1.0);
}

}  // namespace
