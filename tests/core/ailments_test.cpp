/*
 * Checks the Ailments lookups, the cure cycle, the damage dose and the fracture numbers against a
 * small set of rule files. The fixture points Content at that folder before each test and clears
 * the path afterwards, so the static Ailments calls answer from the fixture's records. The
 * expected numbers therefore hold for that data alone, and a change to the rule files must be
 * matched here.
 */
#include "core/ailments.h"

#include <gtest/gtest.h>

#include "core/content/content.h"
#include "test_paths.h"

namespace {

class AilmentsTest : public ::testing::Test {
 protected:
  void SetUp() override { Content::set_data_dir(test_paths::fixtures() / "combat" / "rules"); }
  void TearDown() override { Content::set_data_dir({}); }
};

TEST_F(AilmentsTest, RecordLookups) {
  EXPECT_TRUE(Ailments::is_ailment("burning"));
  EXPECT_FALSE(Ailments::is_ailment("feint"));
  EXPECT_EQ(Ailments::name_of("poisoned"), "中毒");
  EXPECT_EQ(Ailments::element_of("frozen"), "water");
  EXPECT_EQ(Ailments::tick_kind("burning"), "turn_end");
  // An ailment without a tick and a name that is no ailment both answer with empty text, so only
  // is_ailment tells the two apart.
  EXPECT_EQ(Ailments::tick_kind("frozen"), "");
  EXPECT_EQ(Ailments::element_of("nothing"), "");
  EXPECT_EQ(Ailments::max_turns(), 3);
  EXPECT_EQ(Ailments::all().front(), "poisoned");
}

TEST_F(AilmentsTest, CuresFollowTheCycle) {
  struct Case {
    const char* element;
    const char* cures;
  };
  // An element cures the ailment of the element it beats.
  for (const auto& c : {Case{"water", "burning"}, Case{"thunder", "frozen"}, Case{"fire", "bleeding"},
                        Case{"earth", "bleeding"}, Case{"poison", ""}, Case{"", ""}}) {
    SCOPED_TRACE(c.element);
    EXPECT_EQ(Ailments::cured_by(c.element), c.cures);
  }
  EXPECT_EQ(Ailments::cure_of("burning"), "water");
  EXPECT_EQ(Ailments::cure_of("bleeding"), "fire");  // first of the two that beat metal
  EXPECT_EQ(Ailments::cure_of("fractured"), "");     // nothing beats earth
  EXPECT_EQ(Ailments::cure_of("dazed"), "");         // no element at all
}

TEST_F(AilmentsTest, DoseRoundsHalvesAwayAndIsAtLeastOne) {
  struct Case {
    const char* name;
    double power;
    int defence;
    int dose;
  };
  // The poisoned rows fit power times 6 divided by defence: 4.5 * 6 / 12 is 2.25, so 2. A tiny 0.1
  // * 6 / 30 is 0.02 and is lifted to 1. The burning row pins the rounding, since half-to-even
  // would turn 4.5 into 4.
  const Case cases[] = {
      {"poisoned", 4.5, 12, 2},                             // 2.25
      {"burning", 5.0, 8, 5},                               // 4.5 rounds up
      {"poisoned", -1.0, 12, 2},                            // no source: base power 4
      {"poisoned", 1.0, 0, 6},                              // armour 0 counts as 1
      {"poisoned", 1.0, -4, 6},  {"poisoned", 0.1, 30, 1},  // tiny but positive
      {"frozen", 9.0, 10, 0},                               // deals no damage
      {"feint", 9.0, 10, 0},                                // not an ailment
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Ailments::dose(c.name, c.power, c.defence), c.dose);
  }
}

TEST_F(AilmentsTest, Fracture) {
  EXPECT_EQ(Ailments::defence_cut(0), 1);
  EXPECT_EQ(Ailments::defence_cut(14), 2);
  EXPECT_EQ(Ailments::defence_cut(20), 3);
  EXPECT_EQ(Ailments::fractured_posture(0), 0);
  EXPECT_EQ(Ailments::fractured_posture(-2), 0);
  // Both positive rows fit one and a half times the input with halves rounded up: 3 gives 4.5, so
  // 5, and 2 gives exactly 3.
  EXPECT_EQ(Ailments::fractured_posture(3), 5);
  EXPECT_EQ(Ailments::fractured_posture(2), 3);
}

}  // namespace
