// The small battle data under tests/fixtures/battle/data, and helpers to drive an engine.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/battle/battle.h"
#include "core/battle/battle_test_access.h"
#include "core/content/content.h"
#include "i18n/game_text.h"
#include "platform/base/files.h"
#include "platform/base/process.h"
#include "platform/base/rng.h"
#include "test_paths.h"

class BattleFixture : public ::testing::Test {
 protected:
  void SetUp() override { Content::set_data_dir(test_paths::fixtures() / "battle" / "data"); }
  void TearDown() override {
    process::set_features_override(std::nullopt);
    files::set_package_root({});
    GameText::reset();
    Content::set_data_dir({});
  }

  // English, from the project's catalogue.
  static void english() {
    process::set_features_override(std::vector<std::string>{"intl_demo"});
    files::set_package_root(test_paths::source_root());
    GameText::reset();
    ASSERT_TRUE(GameText::is_english());
  }

  static std::vector<std::string> party() { return {"lin", "hua", "lu"}; }

  // A started engine; fails the test when the start is refused.
  static Battle started(const std::string& encounter, int64_t seed = 7, const Json& levels = Json::object(),
                        const Json& pack = Json::object()) {
    Battle battle;
    EXPECT_TRUE(battle.start(encounter, party(), seed, levels, pack)) << encounter;
    return battle;
  }

  // Applies a command that must be accepted.
  static ApplyResult must(Battle& battle, const Json& command) {
    ApplyResult result = battle.apply(command);
    EXPECT_TRUE(result.ok) << json::dump(command) << ": " << result.error;
    return result;
  }

  // Skips the mulligan with no change and both parley calls, when a parley opens.
  static void to_main(Battle& battle) {
    must(battle, Json{{"kind", "mulligan"}, {"cards", Json::array()}});
    while (battle.state().phase == "parley") must(battle, Json{{"kind", "pass"}});
  }

  // Gives `count` commands, each picked from the legal list by `rng`; stops when it is over.
  static void play_randomly(Battle& battle, Rng& rng, int count) {
    for (int k = 0; k < count; ++k) {
      const auto options = battle.legal_commands();
      if (options.empty()) return;
      must(battle, options[static_cast<size_t>(rng.range(0, static_cast<int64_t>(options.size()) - 1))]);
    }
  }

  static std::vector<std::string> kinds(const std::vector<BattleEvent>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(json::str(e, "e"));
    return out;
  }

  // An engine over `state`, as a what-if copy would be.
  static Battle over(const BattleState& state) {
    Battle battle;
    battle.restore(state);
    return battle;
  }
};
