/*
 * Checks the star rules on two small content sets, "stars" for most tests and "stars_inverted" for
 * limits that come out equal. Stars::of turns a stored star into one within the limits, and
 * Stars::raised takes such a number and returns a changed copy of a hero definition. The tests
 * read both the copy's typed fields and its raw JSON, since the two must agree. The expected
 * numbers come from the content sets, so editing that data moves them.
 */
#include "core/stars.h"

#include <gtest/gtest.h>

#include "content/content_fixture.h"

namespace {

class StarsTest : public ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    use("stars");
  }
  const HeroDef& hero(const char* id) { return Content::heroes().get(id); }
};

TEST_F(StarsTest, LimitsAndTheStarOfAHero) {
  EXPECT_EQ(Stars::base(), 3);
  EXPECT_EQ(Stars::cap(), 5);
  // One entry above the cap, one below the base and one between: 9 is cut to 5, 1 is lifted to 3,
  // 4 stays.
  const Stars::StarTable table = {{"huarong", 9}, {"steady", 1}, {"plain", 4}};
  EXPECT_EQ(Stars::of({}, "huarong"), 3);
  EXPECT_EQ(Stars::of(table, "huarong"), 5);
  EXPECT_EQ(Stars::of(table, "steady"), 3);
  EXPECT_EQ(Stars::of(table, "plain"), 4);
  EXPECT_EQ(Stars::marks(9), "★★★★★");
  EXPECT_EQ(Stars::marks(-1), "");
}

TEST_F(StarsTest, InvertedLimitsCollapseOnTheBase) {
  use("stars_inverted");
  EXPECT_EQ(Stars::base(), 4);
  EXPECT_EQ(Stars::cap(), 4);
  EXPECT_EQ(Stars::of({}, "huarong"), 4);
  EXPECT_EQ(Stars::of({{"huarong", 5}}, "huarong"), 4);
  HeroDef up = Stars::raised(hero("huarong"), Stars::of({}, "huarong"));
  EXPECT_EQ(up.atk, 6) << "every hero stands at four stars, so the passive applies";
}

TEST_F(StarsTest, PassiveRaisesNumbersKeywordsAndMomentum) {
  const HeroDef& huarong = hero("huarong");
  HeroDef up = Stars::raised(huarong, 4);
  EXPECT_EQ(up.hp, 24);
  EXPECT_EQ(up.atk, 6);
  // Only the bonus grows: the loaded {1, 8, 1} becomes {1, 8, 3}.
  EXPECT_EQ(up.dmg, (DiceSpec{1, 8, 3}));
  EXPECT_EQ(up.posture, 5) << "an unwritten posture counts 4";
  EXPECT_EQ(up.fate, 1);
  EXPECT_EQ(up.keywords, (std::vector<std::string>{"ranged", "scout", "crossbow", "reach"}));
  EXPECT_EQ(up.momentum_start, 2) << "the passive's momentum replaces, not adds";
  EXPECT_TRUE(up.orders.empty());
  EXPECT_EQ(up.raw["keywords"], Json::parse(R"(["ranged", "scout", "crossbow", "reach"])"));
  EXPECT_EQ(up.raw["posture"], 5);
  EXPECT_FALSE(up.raw.contains("orders"));

  HeroDef steady = Stars::raised(hero("steady"), 4);
  EXPECT_EQ(steady.hp, 35);
  EXPECT_EQ(steady.posture, 6) << "no posture mod keeps the written posture";
  EXPECT_EQ(steady.momentum_start, 1) << "a momentum of 0 keeps the written one";
  // The default of 4 is used only where a posture mod needs a number to add to; plain has no
  // passive, so its posture stays unset.
  EXPECT_FALSE(Stars::raised(hero("plain"), 4).posture.has_value());
}

TEST_F(StarsTest, FifthStarAddsTheSecondOrderOnlyBesideASkill) {
  HeroDef up = Stars::raised(hero("huarong"), 5);
  // An assert, because the lines below index into the list.
  ASSERT_EQ(up.orders.size(), 2u);
  EXPECT_EQ(up.orders[0].name, up.skill->name);
  EXPECT_EQ(up.orders[1].name, "射雁");
  EXPECT_EQ(up.orders[1].cost, 2);
  ASSERT_EQ(up.raw["orders"].size(), 2u);
  EXPECT_EQ(up.raw["orders"][0], up.raw["skill"]);
  EXPECT_EQ(up.atk, 6) << "the fourth star's passive holds at five";

  EXPECT_TRUE(Stars::raised(hero("steady"), 5).orders.empty()) << "no skill, no orders";
}

TEST_F(StarsTest, BelowFourNothingChangesAndTheInputIsNeverTouched) {
  const HeroDef& huarong = hero("huarong");
  // A copy, since huarong refers to the loaded record and would otherwise be compared with itself.
  const Json raw_before = huarong.raw;
  HeroDef same = Stars::raised(huarong, 3);
  EXPECT_EQ(same.raw, raw_before);
  EXPECT_EQ(same.atk, huarong.atk);
  (void)Stars::raised(huarong, 5);
  EXPECT_EQ(huarong.raw, raw_before);
  EXPECT_EQ(huarong.keywords, (std::vector<std::string>{"ranged", "scout"}));
  EXPECT_EQ(huarong.dmg, (DiceSpec{1, 8, 1}));
  EXPECT_TRUE(huarong.orders.empty());
}

TEST_F(StarsTest, WhatAStarOpens) {
  using O = Stars::StarOpening;
  EXPECT_EQ(Stars::opened("huarong", 4), (O{4, "passive", "神射", "百步穿杨"}));
  EXPECT_EQ(Stars::opened("huarong", 5), (O{5, "active", "射雁", "一箭双雕"}));
  EXPECT_EQ(Stars::opened("huarong", 3), (O{3, "", "", ""}));
  EXPECT_EQ(Stars::opened("plain", 4), (O{4, "", "", ""}));
  // An unknown hero gives the asked star with empty fields, the same answer as a hero whose star
  // opens nothing.
  EXPECT_EQ(Stars::opened("nobody", 5), (O{5, "", "", ""}));
  EXPECT_TRUE(Stars::unlocks("plain").empty());
  EXPECT_TRUE(Stars::unlocks("nobody").empty());
  EXPECT_EQ(Stars::unlocks("huarong").size(), 2u);
}

}  // namespace
