#include "core/elements.h"

#include <gtest/gtest.h>

#include "core/content/content.h"
#include "test_paths.h"

namespace {

class ElementsTest : public ::testing::Test {
 protected:
  void SetUp() override { use("rules"); }
  void TearDown() override { Content::set_data_dir({}); }
  void use(const char* folder) { Content::set_data_dir(test_paths::fixtures() / "combat" / folder); }
};

TEST_F(ElementsTest, RelationRules) {
  struct Case {
    const char* element;
    const char* guard;
    std::vector<std::string> weak;
    int rel;
  };
  const Case cases[] = {
      {"", "fire", {"fire"}, 0},         // a blow without element
      {"water", "fire", {}, 1},          // water beats the fire guard
      {"fire", "water", {}, -1},         // the water guard beats fire
      {"fire", "water", {"fire"}, 1},    // weakness wins over a guard that beats the blow
      {"metal", "", {}, 0},              // no guard, not weak
      {"metal", "", {"metal"}, 1},       // no guard, weak
      {"earth", "wind", {}, 0},          // unrelated kinds
      {"poison", "earth", {"wind"}, 0},  // a kind outside the cycle
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.element) + " vs " + c.guard);
    EXPECT_EQ(Elements::relation(c.element, c.guard, c.weak), c.rel);
  }
}

TEST_F(ElementsTest, CycleLookups) {
  EXPECT_EQ(Elements::beats("water"), "fire");
  EXPECT_EQ(Elements::beats("poison"), "");
  // Two kinds beat metal: the first in file order answers.
  EXPECT_EQ(Elements::beaten_by("metal"), "fire");
  EXPECT_EQ(Elements::beaten_by("earth"), "");
  EXPECT_EQ(Elements::name_of("thunder"), "雷");
  EXPECT_EQ(Elements::name_of("poison"), "");
  EXPECT_EQ(Elements::color("fire"), "d04a2a");
  EXPECT_EQ(Elements::color("wind"), "9a8a62");
  EXPECT_EQ(Elements::words({"wind", "metal", "fire", "poison"}), "金火风");
  EXPECT_EQ(Elements::of_status("burning"), "fire");
  EXPECT_EQ(Elements::all().size(), 7u);
}

TEST_F(ElementsTest, ScalingFloorsWithAtLeastOne) {
  struct Case {
    int amount, rel, damage, posture;
  };
  const Case cases[] = {
      {0, 1, 0, 0},                                      // nothing stays nothing
      {-3, 0, 0, 0},  {10, 1, 15, 15},  {7, 1, 10, 10},  // 10.5 floors
      {1, -1, 1, 1},                                     // 0.7 and 0.5 floor to 0, raised to 1
      {10, -1, 7, 5}, {90, -1, 63, 45},                  // 90 x 0.7 is 62.999... in floating point
      {6, 0, 6, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.amount) + " rel " + std::to_string(c.rel));
    EXPECT_EQ(Elements::scaled_damage(c.amount, c.rel), c.damage);
    EXPECT_EQ(Elements::scaled_posture(c.amount, c.rel), c.posture);
  }
}

TEST_F(ElementsTest, BrokenDamageHasNoFloorOfOne) {
  EXPECT_EQ(Elements::broken_damage(7), 10);
  use("soft");
  EXPECT_EQ(Elements::broken_damage(1), 0);
  EXPECT_EQ(Elements::broken_damage(5), 2);
  // A missing neutral row counts 1.0; a factor of 0.3 still leaves at least 1.
  EXPECT_EQ(Elements::scaled_damage(4, 0), 4);
  EXPECT_EQ(Elements::scaled_damage(2, -1), 1);
}

}  // namespace
