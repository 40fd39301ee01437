/*
 * Checks how a loot drop is worked out and used, against the economy fixture data. Luck sets the
 * chance of a boon, a seed settles the drop, and a card drop offers options drawn from the
 * candidates; a card is then taken from it, or a boon is added to a hero's totals in a table. The
 * calls take their state as arguments and hand back new values, so the tests feed one result into
 * the next.
 */
#include "core/loot.h"

#include <gtest/gtest.h>

#include "core/content/content.h"
#include "test_paths.h"

namespace {

// The data folder is global state in Content, so the empty path in TearDown keeps this fixture's
// rules from reaching whichever test runs next.
class LootTest : public ::testing::Test {
 protected:
  void SetUp() override { Content::set_data_dir(test_paths::fixtures() / "economy"); }
  void TearDown() override { Content::set_data_dir({}); }
};

TEST_F(LootTest, LuckAndRareChance) {
  EXPECT_EQ(Loot::luck("chao", {"dmg2", "tank1"}), 9);
  Loot::BoonTable boons;
  boons.heroes["dmg2"].fate = 1;
  EXPECT_EQ(Loot::luck("chao", {"dmg2", "tank1"}, boons), 10);
  EXPECT_EQ(Loot::fate_of("nobody"), 0);
  // A luck of 10 gives 0.25 and 11 gives 0.27, so the slope is 0.02 a point; at 100 that would be
  // 2.05, and the cap holds it at 0.6. The floor of 0.05 does the same for negative luck.
  EXPECT_DOUBLE_EQ(Loot::rare_chance(-5), 0.05);
  EXPECT_DOUBLE_EQ(Loot::rare_chance(10), 0.25);
  EXPECT_DOUBLE_EQ(Loot::rare_chance(100), 0.6);
}

TEST_F(LootTest, RoadChapterAndTreasure) {
  EXPECT_EQ(Loot::chapter_for("s1"), 1);
  EXPECT_EQ(Loot::chapter_for("s3"), 2);
  EXPECT_EQ(Loot::chapter_for("elsewhere"), 1);
  EXPECT_EQ(Loot::treasure_for("s1"), "relic");
  EXPECT_EQ(Loot::treasure_for("s2"), "");  // names a card that is no treasure
  EXPECT_EQ(Loot::treasure_for("s3"), "");  // names no card at all
}

TEST_F(LootTest, CandidatesRespectCopiesUnlockAndData) {
  // The general deck holds c1 twice (the cap) and c2 once.
  EXPECT_EQ(Loot::candidates({}, 1), (std::vector<std::string>{"c2", "c4"}));
  EXPECT_EQ(Loot::candidates({}, 2), (std::vector<std::string>{"c2", "c3", "c4"}));
  // One c2 in the deck and one already won make two, the cap, so c2 drops out. On the next line
  // two won copies of c4 reach the cap with none in the deck.
  EXPECT_EQ(Loot::candidates({"c2"}, 2), (std::vector<std::string>{"c3", "c4"}));
  EXPECT_TRUE(Loot::candidates({"c2", "c4", "c4"}, 1).empty());
}

TEST_F(LootTest, RollIsDeterministicAndItsCardsDoNotDependOnTheChance) {
  int boons = 0;
  for (int seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE(seed);
    Loot::LootDrop lucky = Loot::roll(seed, 100, {}, 2);
    EXPECT_EQ(lucky, Loot::roll(seed, 100, {}, 2));
    // The first real is drawn whatever the luck, so the picks after it start from the same
    // generator state and the options agree.
    Loot::LootDrop plain = Loot::roll(seed, 0, {}, 2);
    if (lucky.kind == "boon") {
      ++boons;
      EXPECT_TRUE(lucky.rare);
      EXPECT_TRUE(lucky.id == "jade" || lucky.id == "bow");
      EXPECT_EQ(lucky.name, Content::loot().rare.get(lucky.id).name);
      continue;
    }
    ASSERT_EQ(lucky.kind, "card");
    EXPECT_EQ(lucky.options.size(), 3u);
    if (plain.kind == "card") {
      EXPECT_EQ(plain.options, lucky.options);
    }
  }
  EXPECT_GT(boons, 80);  // chance 0.6 over 200 seeds
  EXPECT_LT(boons, 160);
}

TEST_F(LootTest, ExactDropsOfFixedSeeds) {
  // The generator seeded with the hash of [seed, "loot"]: its first real decides the boon
  // against the chance (0.25 for a luck of 10, 0.27 for 11); then either the boon index among
  // jade, bow, or the picks among the chapter-2 candidates c2, c3, c4 (from 0..2, then 0..1).
  struct Case {
    int64_t seed;
    int luck;
    const char* boon;
    // Picks remove what they choose: for seed 43, 2 takes c4 from c2, c3, c4, then 0 takes c2 from
    // the rest, and c3 comes last.
    std::vector<std::string> options;
  };
  const Case cases[] = {
      {7, 10, "bow", {}},                // real 0.193, index 1
      {10, 10, "jade", {}},              // real 0.112, index 0
      {43, 10, "", {"c4", "c2", "c3"}},  // real 0.260 misses 0.25; picks 2, 0
      {43, 11, "jade", {}},              // the same real is below 0.27; index 0
      {16, 10, "", {"c4", "c3", "c2"}},  // real 0.926; picks 2, 1
      {14, 10, "", {"c2", "c3", "c4"}},  // real 0.972; picks 0, 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.seed) + " " + std::to_string(c.luck));
    const Loot::LootDrop drop = Loot::roll(c.seed, c.luck, {}, 2);
    if (*c.boon) {
      EXPECT_EQ(drop.kind, "boon");
      EXPECT_EQ(drop.id, c.boon);
      EXPECT_TRUE(drop.options.empty());
    } else {
      EXPECT_EQ(drop.kind, "card");
      EXPECT_EQ(drop.options, c.options);
    }
  }
}

TEST_F(LootTest, FewOrNoCandidates) {
  for (int seed = 1; seed <= 30; ++seed) {
    Loot::LootDrop two = Loot::roll(seed, -100, {"c2"}, 2);  // candidates c3, c4
    if (two.kind == "boon") continue;
    EXPECT_EQ(two.options.size(), 2u);
    Loot::LootDrop none = Loot::roll(seed, -100, {"c2", "c4", "c4"}, 1);
    if (none.kind == "boon") continue;
    EXPECT_EQ(none.kind, "none");
    EXPECT_TRUE(none.options.empty());
  }
}

TEST_F(LootTest, TakingACard) {
  Loot::LootDrop drop;
  drop.kind = "card";
  drop.options = {"c2", "c4"};
  Loot::LootDrop took = Loot::taken(drop, 1);
  EXPECT_EQ(took.id, "c4");
  EXPECT_EQ(took.name, "干粮");
  EXPECT_EQ(took.declined, false);
  for (int index : {-1, 2, 99}) {
    SCOPED_TRACE(index);
    // The input already carries c4 from the call above, so an index outside 0..1 has to clear the
    // id as well as mark the drop declined.
    Loot::LootDrop none = Loot::taken(took, index);
    EXPECT_EQ(none.id, "");
    EXPECT_EQ(none.declined, true);
  }
  Loot::LootDrop boon;
  boon.kind = "boon";
  boon.id = "jade";
  EXPECT_EQ(Loot::taken(boon, 0), boon);
  EXPECT_FALSE(Loot::taken(boon, 0).to_json().contains("declined"));
}

TEST_F(LootTest, GivingBoonsAddsUpAndRoundTrips) {
  // Jade gives 2 hp and 1 fate, so two of them make 4 and 2. Gifts a hero lacks are left out of
  // the JSON, not written as 0.
  Loot::BoonTable table = Loot::used(Loot::used({}, "dmg1", "jade"), "dmg1", "jade");
  table = Loot::used(table, "tank1", "bow");
  EXPECT_EQ(table.to_json(), Json::parse(R"({"dmg1": {"hp": 4, "fate": 2}, "tank1": {"atk": 1}})"));
  EXPECT_EQ(Loot::used(table, "dmg1", "no_such_boon"), table);
  EXPECT_EQ(Loot::BoonTable::from_json(table.to_json()), table);
  EXPECT_TRUE(Loot::BoonTable::from_json(Json::parse("[1]")).heroes.empty());
  // An entry whose values can't be read leaves no hero behind, not one with zero gifts.
  EXPECT_EQ(Loot::BoonTable::from_json(Json::parse(R"({"x": {"hp": "big"}, "y": 3})")).heroes.size(), 0u);
}

}  // namespace

namespace {

TEST_F(LootTest, GiftWordsNameEachGiftInOrder) {
  EXPECT_EQ(Loot::gift_words("jade"), "体力上限 +2 天命 +1");
  EXPECT_EQ(Loot::gift_words("bow"), "攻击 +1");
  EXPECT_EQ(Loot::gift_words("nothing"), "");
  Json entry = Loot::gift_entry("jade");
  EXPECT_EQ(json::str(entry, "parts.0.id"), "G:src/core/loot:121:0:fmt");
}

}  // namespace
