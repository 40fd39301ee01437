// The effects data under tests/fixtures/effects/data and helpers that shape a battle's state
// before a command: cards put into a hand, statuses laid, units cloned onto squares.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/battle/battle.h"
#include "core/battle/battle_test_access.h"
#include "core/content/content.h"
#include "core/patched_data.h"
#include "test_paths.h"

class EffectsFixture : public ::testing::Test {
 public:
  void SetUp() override { Content::set_data_dir(test_paths::fixtures() / "effects" / "data"); }
  void TearDown() override { Content::set_data_dir({}); }

  // The effects data with some keys changed (see patched_data.h).
  static void patch_data(const Json& patch) {
    Content::set_data_dir(patched_data(test_paths::fixtures() / "effects" / "data", patch, "effects"));
  }

  // The player's first turn of an encounter, past the mulligan and any parley.
  static Battle main_phase(const std::string& encounter = "field", const Json& pack = Json::object(),
                           std::vector<std::string> party = {"lin", "hua", "lu"}) {
    Battle battle;
    EXPECT_TRUE(battle.start(encounter, party, 5, Json::object(), pack)) << encounter;
    must(battle, Json{{"kind", "mulligan"}, {"cards", Json::array()}});
    while (battle.state().phase == "parley") must(battle, Json{{"kind", "pass"}});
    return battle;
  }

  static ApplyResult must(Battle& battle, const Json& command) {
    ApplyResult result = battle.apply(command);
    EXPECT_TRUE(result.ok) << json::dump(command) << ": " << result.error;
    return result;
  }

  // Changes the state as a saved game could hold it; the generator state is kept.
  static void edit(Battle& battle, const std::function<void(BattleState&)>& change) {
    BattleState state = battle.snapshot();
    change(state);
    battle.restore(state);
  }

  // Puts a card into a side's hand and answers its uid.
  static int give(Battle& battle, int side, const std::string& card_id, bool limited = false) {
    int uid = 0;
    edit(battle, [&](BattleState& st) {
      uid = ++st.uid;
      st.sides[static_cast<size_t>(side)].hand.push_back(CardInstance{uid, card_id, limited});
    });
    return uid;
  }

  // Copies a unit onto an empty square of its side under a new uid; answers that uid.
  static int clone(Battle& battle, int uid, const std::string& row, int col) {
    int made = 0;
    edit(battle, [&](BattleState& st) {
      UnitRecord copy = st.units.at(uid);
      copy.uid = made = ++st.uid;
      copy.row = row;
      copy.col = col;
      st.sides[static_cast<size_t>(copy.side)].board[static_cast<size_t>(row_index(row))][static_cast<size_t>(col)] =
          made;
      st.units.emplace(made, copy);
    });
    return made;
  }

  static ApplyResult play(Battle& battle, int card_uid, const Json& aim = Json::object()) {
    Json command{{"kind", "play"}, {"card", card_uid}};
    for (const auto& [key, value] : aim.items()) command[key] = value;
    return must(battle, command);
  }

  static int uid_at(const Battle& battle, int side, const std::string& row, int col) {
    const UnitRecord* unit = battle.unit_at(side, row, col);
    return unit ? unit->uid : 0;
  }

  static std::vector<std::string> kinds(const std::vector<BattleEvent>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(json::str(e, "e"));
    return out;
  }

  static std::vector<BattleEvent> only(const std::vector<BattleEvent>& events, const std::string& kind) {
    std::vector<BattleEvent> out;
    for (const auto& e : events) {
      if (json::str(e, "e") == kind) out.push_back(e);
    }
    return out;
  }

  // An engine over `state`, as a what-if copy would be.
  static Battle over(const BattleState& state) {
    Battle battle;
    battle.restore(state);
    return battle;
  }

  static bool offered(const Battle& battle, const Json& command) {
    const std::string key = Battle::command_key(command);
    for (const auto& option : battle.legal_commands()) {
      if (Battle::command_key(option) == key) return true;
    }
    return false;
  }
};
