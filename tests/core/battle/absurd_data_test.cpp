// Data with numbers far past any real value: every record reads them within the data bound,
// and a battle fought on them runs its blows, heals, auras and command sums without overflow
// (the tests run under UBSan, which stops at the first signed overflow).
#include <gtest/gtest.h>

#include <filesystem>

#include "core/battle/battle.h"
#include "core/content/content.h"
#include "platform/base/files.h"
#include "platform/base/rng.h"
#include "test_paths.h"

namespace {

namespace fs = std::filesystem;

// Too large for a 32-bit int. A reader that narrowed the number before bounding it would get
// 705,032,704 instead of DATA_BOUND, so the order of those two steps shows in the results.
constexpr int64_t HUGE_NUMBER = 5'000'000'000;

class AbsurdData : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test: ctest runs the tests of this file side by side.
    const fs::path data =
        test_paths::output() / "absurd" / ::testing::UnitTest::GetInstance()->current_test_info()->name() / "data";
    // Clears what an earlier run left behind, so the patches are merged into fresh copies of the
    // fixture files.
    fs::remove_all(data);
    fs::create_directories(data);
    const fs::path source = test_paths::fixtures() / "effects" / "data";
    for (const auto& entry : fs::directory_iterator(source))
      fs::copy_file(entry.path(), data / entry.path().filename(), fs::copy_options::overwrite_existing);
    const Json big = HUGE_NUMBER;
    const Json dice = Json::array({HUGE_NUMBER, HUGE_NUMBER, HUGE_NUMBER});
    const Json hero{{"hp", big}, {"ac", -HUGE_NUMBER}, {"atk", big}, {"dmg", dice}, {"fate", big}};
    Json heroes{{"heroes", Json::object()}, {"leaders", Json::object()}};
    for (const char* id : {"lin", "hua", "lu", "foe", "foe2", "boss"}) heroes["heroes"][id] = hero;
    for (const char* id : {"song", "zeng"}) heroes["leaders"][id] = hero;
    // Each stat appears twice because a single amount is already bounded when read. Only adding
    // two bounded amounts puts the sums themselves under strain; the command gains below are
    // doubled for the same reason.
    const Json aura = Json::array({Json{{"stat", "dmg"}, {"amount", big}}, Json{{"stat", "dmg"}, {"amount", big}},
                                   Json{{"stat", "ac"}, {"amount", big}}, Json{{"stat", "ac"}, {"amount", big}}});
    const Json gain = Json::array({Json{{"op", "command"}, {"amount", big}}, Json{{"op", "command"}, {"amount", big}}});
    const Json cards{
        {"grunt", {{"unit", {{"hp", big}, {"atk", big}, {"dmg", dice}}}}},
        {"tiger", {{"relic", {{"aura", aura}, {"ward", {{"hp", big}}}, {"start", gain}, {"turn_start", gain}}}}},
        {"spur", {{"cost", -HUGE_NUMBER}}},
    };
    patch(data, "heroes.json", heroes);
    patch(data, "cards.json", cards);
    // Comes after the files are patched, so that Content reads the changed numbers and not the
    // plain copies.
    Content::set_data_dir(data);
  }
  void TearDown() override { Content::set_data_dir({}); }

  // Merges `change` into one data file. A merge patch goes into objects member by member, so a
  // hero keeps the fields not named here, but it replaces arrays whole, as with `dmg`. A file that
  // is missing or does not parse counts as an empty object.
  static void patch(const fs::path& data, const char* file, const Json& change) {
    Json whole = json::parse(files::read(data / file).value_or("{}")).value_or(Json::object());
    whole.merge_patch(change);
    // A failed write leaves only this function, but gtest skips the test body after a fatal
    // failure during SetUp.
    ASSERT_TRUE(files::write(data / file, json::dump_pretty(whole)));
  }
};

}  // namespace

TEST_F(AbsurdData, RecordsReadNumbersWithinTheBound) {
  const HeroDef& lin = Content::heroes().get("lin");
  EXPECT_EQ(lin.hp, DATA_BOUND);
  EXPECT_EQ(lin.ac, -DATA_BOUND);
  EXPECT_EQ(lin.atk, DATA_BOUND);
  EXPECT_EQ(lin.dmg, (DiceSpec{DATA_BOUND, DATA_BOUND, DATA_BOUND}));
  EXPECT_EQ(Content::cards().get("spur").cost, -DATA_BOUND);
  // Must be an ASSERT: the next line reads through the optional.
  ASSERT_TRUE(Content::cards().get("grunt").unit.has_value());
  EXPECT_EQ(Content::cards().get("grunt").unit->hp, DATA_BOUND);
}

TEST_F(AbsurdData, ABattleOnThemRunsWithoutOverflow) {
  for (int64_t seed : {1, 2, 3}) {
    SCOPED_TRACE(seed);
    Battle battle;
    // The tiger treasure brings the doubled auras, the ward and the command gains into the battle.
    ASSERT_TRUE(battle.start("field", {"lin", "hua", "lu"}, seed, Json::object(), Json{{"treasure", "tiger"}}));
    Rng pick(static_cast<uint64_t>(seed));
    int given = 0;
    // A battle may end before 300 commands, which shows as an empty option list. The count is kept
    // outside the loop for the check below.
    for (; given < 300; ++given) {
      const auto options = battle.legal_commands();
      if (options.empty()) break;
      const ApplyResult result =
          battle.apply(options[static_cast<size_t>(pick.range(0, static_cast<int64_t>(options.size()) - 1))]);
      ASSERT_TRUE(result.ok) << result.error;
    }
    // Guards against a battle that ends almost at once and so proves nothing about the sums.
    EXPECT_GT(given, 10);
  }
}
