/*
 * Pins down how Dice turns a seed into rolls, forced results and shuffles, and how DiceSpec reads
 * and writes its triples. Most tests run a bare Rng with the same seed beside the Dice and repeat
 * the draws by hand, so both the values and the number of draws are fixed. Generator state is
 * compared as well, because one extra draw would shift every later result of a seeded run. Forced
 * results come from a queue that is used before the generator.
 */
#include "core/dice.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Dice, RollDrawsCountTimesTimesDiceAndAddsTheBonusOnce) {
  struct Case {
    DiceSpec dice;
    int times;
    int draws;
  };
  const Case cases[] = {
      {{2, 6, 3}, 2, 4},  {{0, 0, 4}, 1, 0}, {{1, 8, 0}, 1, 1},
      {{3, 4, -2}, 0, 0}, {{2, 0, 5}, 1, 0},  // a die without faces adds nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dice.text() + " x" + std::to_string(c.times));
    Dice dice(42);
    Rng mirror(42);
    int total = dice.roll(c.dice, c.times);
    // The bonus goes in once, whatever the times: {3, 4, -2} rolled zero times still gives -2.
    int expected = c.dice.bonus;
    for (int i = 0; i < c.draws; ++i) expected += int(mirror.range(1, c.dice.sides));
    EXPECT_EQ(total, expected);
    // The total alone would not reveal a die that was drawn and thrown away; the state does.
    EXPECT_EQ(dice.state(), mirror.state()) << "draws exactly " << c.draws << " dice";
  }
  Dice dice(7);
  for (int i = 0; i < 200; ++i) {
    int r = dice.roll({2, 6, 3}, 2);
    // Twice 2d6 is four dice, 4 to 24, and the single bonus of 3 makes that 7 to 27. Adding the
    // bonus per time could reach 30.
    ASSERT_GE(r, 7);
    ASSERT_LE(r, 27);
  }
}

TEST(Dice, BrokenDiceNeverHangOrOverflow) {
  Dice dice(1);
  // The product of count and times is far beyond an int and too large to loop over. The accepted
  // range, 1000 to 6000, is that of 1000 six-sided dice.
  int total = dice.roll({2000000000, 6, 0}, 2000000000);
  EXPECT_GE(total, 1000);
  EXPECT_LE(total, 6000);
  EXPECT_EQ(dice.roll({1, 6, INT32_MAX}), DATA_BOUND) << "a roll stays within the data bound";
  EXPECT_EQ(dice.roll({1000, 1000000, 1000000}), DATA_BOUND);
  EXPECT_EQ(dice.roll({1, 6, -2000000}), -DATA_BOUND);
  // A negative count draws nothing and leaves just the bonus.
  EXPECT_EQ(dice.roll({-3, 6, 2}), 2);
  // A single die without faces gives 1, unlike in roll(), where it adds nothing.
  EXPECT_EQ(dice.d(0), 1);
}

TEST(Dice, ForcedResultsTakeThePlaceOfDrawsInOrder) {
  Dice dice(5);
  // Each d20 call uses up one whole entry, be it a number or a list. The plain call that meets [7,
  // 2] takes the 7 and drops the 2, so the next call gets 11.
  dice.force_rolls(Json::parse(R"([15, [3, 18], [9, 4], [7, 2], 11, [13]])"));
  const uint64_t before = dice.state();
  struct Case {
    int mode;
    std::vector<int> rolls;
    int value;
  };
  const Case cases[] = {
      {0, {15}, 15},  {1, {3, 18}, 18}, {-1, {9, 4}, 4}, {0, {7}, 7},  // a pair asked plainly gives its first die
      {1, {11}, 11},   // a forced integer asked with advantage stays alone
      {-1, {13}, 13},  // and so does a single die in a list
  };
  for (const auto& c : cases) {
    D20Roll roll = dice.d20(c.mode);
    EXPECT_EQ(roll.rolls, c.rolls);
    EXPECT_EQ(roll.value, c.value);
    EXPECT_EQ(roll.mode, c.mode);
  }
  EXPECT_EQ(dice.state(), before);
  EXPECT_TRUE(dice.queue().empty());
  // With the queue empty the generator answers again.
  dice.d20();
  EXPECT_NE(dice.state(), before);
}

TEST(Dice, D20WithAModeDrawsTwoAndKeepsTheBetterOrWorse) {
  // The 3 shows that the sign of the mode decides, not its size.
  for (int mode : {1, -1, 3}) {
    SCOPED_TRACE(mode);
    Dice dice(99);
    Rng mirror(99);
    for (int i = 0; i < 50; ++i) {
      D20Roll roll = dice.d20(mode);
      int a = int(mirror.range(1, 20));
      int b = int(mirror.range(1, 20));
      ASSERT_EQ(roll.rolls, (std::vector<int>{a, b}));
      ASSERT_EQ(roll.value, mode > 0 ? std::max(a, b) : std::min(a, b));
    }
  }
  Dice plain(99);
  Rng mirror(99);
  D20Roll roll = plain.d20();
  EXPECT_EQ(roll.rolls, (std::vector<int>{int(mirror.range(1, 20))}));
  EXPECT_EQ(plain.state(), mirror.state());
}

TEST(Dice, ShuffleIsFisherYatesFromTheEnd) {
  Dice one(3);
  std::vector<int> single = {1};
  one.shuffle(single);
  std::vector<int> none;
  one.shuffle(none);
  EXPECT_EQ(one.state(), Dice(3).state()) << "zero or one element draws nothing";

  Dice dice(11);
  Rng mirror(11);
  std::vector<int> values = {1, 2, 3, 4, 5, 6};
  std::vector<int> expected = values;
  // The partner comes from 0 to i inclusive, so an element may stay where it is. Six values take
  // five draws. The unsigned start index would wrap around on an empty list, but this list has six
  // entries.
  for (size_t i = expected.size() - 1; i >= 1; --i)
    std::swap(expected[i], expected[size_t(mirror.range(0, int64_t(i)))]);
  dice.shuffle(values);
  EXPECT_EQ(values, expected);

  Dice json_dice(11);
  Json list = Json::array({1, 2, 3, 4, 5, 6});
  json_dice.shuffle(list);
  EXPECT_EQ(list, Json(expected));
}

TEST(Dice, SameSeedSameSequenceAndStateRestores) {
  Dice a(2024), b(2024);
  // The expression i % 3 - 1 runs through -1, 0 and 1, so all three modes take part.
  for (int i = 0; i < 20; ++i) ASSERT_EQ(a.d20(i % 3 - 1), b.d20(i % 3 - 1));
  uint64_t saved = a.state();
  int next = a.d(100);
  Dice c;
  c.seed_with(1);
  // Replaces the state left by the seed 1; the saved number is all that is needed to continue the
  // sequence.
  c.set_state(saved);
  EXPECT_EQ(c.d(100), next);
}

TEST(DiceSpec, ReadsTriplesSafelyAndWritesThem) {
  EXPECT_EQ(DiceSpec::from_json(Json::parse("[2, 6, 3]")), (DiceSpec{2, 6, 3}));
  EXPECT_EQ(DiceSpec::from_json(Json::parse("[2]")), (DiceSpec{2, 0, 0}));
  EXPECT_EQ(DiceSpec::from_json(Json::parse("[2, 6]")), (DiceSpec{2, 6, 0}));
  // Each slot is read on its own: text and null give 0, and 6.9 is cut to 6 without spoiling its
  // neighbours.
  EXPECT_EQ(DiceSpec::from_json(Json::parse(R"(["x", 6.9, null])")), (DiceSpec{0, 6, 0}));
  EXPECT_EQ(DiceSpec::from_json(Json::parse("{}")), (DiceSpec{}));
  EXPECT_EQ((DiceSpec{2, 6, 0}).text(), "2d6+0");
  EXPECT_EQ((DiceSpec{1, 8, -1}).text(), "1d8-1");
  EXPECT_EQ((DiceSpec{1, 8, 2}).to_json(), Json::parse("[1, 8, 2]"));
}

}  // namespace
