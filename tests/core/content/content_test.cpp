/*
 * Checks how Content reads its data files and what it answers when they are broken or cut down for
 * the demo. Tests choose a fixture folder with use(), then read through Content's static
 * accessors, which keep what they have read until reset(). The fixture's error list shows when a
 * file was really tried.
 */
#include <gtest/gtest.h>

#include "content_fixture.h"

namespace {

TEST(ContentModifier, FloorsHalfTheDistanceFromTen) {
  // The half is rounded down, not toward zero: 7 gives -1.5 and so -2, where integer division
  // would give -1. Scores 0 and 1 both end at -5.
  const std::pair<double, int> cases[] = {{1, -5}, {7, -2}, {8, -1}, {9, -1}, {10, 0},
                                          {11, 0}, {12, 1}, {15, 2}, {20, 5}, {0, -5}};
  for (auto [score, expected] : cases) {
    SCOPED_TRACE(score);
    EXPECT_EQ(Content::modifier(score), expected);
  }
}

using ContentFiles = ContentFixture;

TEST_F(ContentFiles, BrokenOrMissingFileIsLoggedOnceAndReadAsEmpty) {
  use("broken");
  for (const char* name : {"heroes", "cards", "growth"}) {
    SCOPED_TRACE(name);
    errors.clear();
    EXPECT_TRUE(Content::file(name).is_object());
    EXPECT_TRUE(Content::file(name).empty());
    // The repeated read must add no second error, so the count of one below covers both calls.
    EXPECT_TRUE(Content::file(name).empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], std::string("data/") + name + ".json is missing or not valid JSON");
  }
  errors.clear();
  EXPECT_TRUE(Content::heroes().empty());
  EXPECT_TRUE(Content::leaders().empty());
  EXPECT_TRUE(Content::cards().empty());
  EXPECT_TRUE(errors.empty()) << "a file already reported is not reported again";
}

TEST_F(ContentFiles, ResetReadsAgain) {
  use("broken");
  (void)Content::file("heroes");
  Content::reset();
  (void)Content::file("heroes");
  // One error for each read: reset() forgets the content as well as the fact that the file was
  // reported.
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(ContentFiles, NamesThatAreNotPlainAreNeverOpened) {
  use("roster/../roster");
  // The path would lead to the very heroes file that the last check reads, so the empty answer
  // comes from the refused name and not from an absent file.
  EXPECT_TRUE(Content::file("../roster/heroes").empty());
  EXPECT_TRUE(Content::file("").empty());
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_FALSE(Content::file("heroes").empty());
}

TEST_F(ContentFiles, AccessorsWithDefaultsAnswerNormallyOnEmptyData) {
  use("broken");
  EXPECT_TRUE(Content::road().empty());
  EXPECT_TRUE(Content::later_stage_names().empty());
  EXPECT_FALSE(Content::hard_rules().present);
  EXPECT_EQ(Content::hard_rules().name, "恶战");
  EXPECT_EQ(Content::reward_rules().fled, 0.5);
  EXPECT_EQ(Content::market().recruit.base_stars, 3);
  EXPECT_EQ(Content::market().recruit.max_stars, 5);
  EXPECT_EQ(Content::loot().choices, 3);
  EXPECT_EQ(Content::growth().bench_share, 1.0);
  EXPECT_TRUE(Content::growth().xp_to_reach.empty());
  EXPECT_TRUE(Content::drill().empty());
  EXPECT_EQ(Content::heroes().find("wusong"), nullptr);
  // find() tells an unknown hero by a null pointer, while get() answers with a blank record.
  EXPECT_EQ(Content::heroes().get("wusong").hp, 0);
}

using ContentDemo = ContentFixture;

TEST_F(ContentDemo, DemoCutsTheRoadAndListsTheLaterStageNames) {
  use("demo_road");
  Content::set_demo_override(true);
  const auto& road = Content::road();
  ASSERT_EQ(road.size(), 2u);
  EXPECT_EQ(road[0].title, "第一回");
  EXPECT_EQ(road[0].intro, "第一回");
  EXPECT_EQ(road[1].intro, "开篇");
  EXPECT_EQ(Content::full_road().size(), 5u);
  // The third chapter's unknown stage "ghost" has no name to list.
  const std::vector<std::string> later = {"第三回", "三", "第四回", "四甲", "四乙", "第五回", "五"};
  EXPECT_EQ(Content::later_stage_names(), later);
}

TEST_F(ContentDemo, FullGameKeepsTheWholeRoad) {
  use("demo_road");
  Content::set_demo_override(false);
  EXPECT_EQ(Content::road().size(), 5u);
  EXPECT_EQ(Content::road()[4].index, 4);
  EXPECT_TRUE(Content::later_stage_names().empty());
  EXPECT_TRUE(Content::hard_rules().present);
  // The name equals the built-in default, so only the present flag tells that the data has hard
  // rules.
  EXPECT_EQ(Content::hard_rules().name, "恶战");
}

}  // namespace
