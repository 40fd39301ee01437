// A started battle in the main phase with an empty field, on the small combat data under
// tests/fixtures/combat (folder "depth" or "column", one per reach model). A test edits the
// copied state (`put` units, change fields), loads it into the engine with `load`, then asks
// queries or applies commands with forced d20s. Units are made plain: 20 hit points, armour
// 10, no attack bonus, fixed damage [0, 0, 5], element "metal", not fresh. A test that needs
// other rule numbers sets `patch` (file name to the keys merged over it) before `begin`.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/battle/battle.h"
#include "core/battle/battle_test_access.h"
#include "core/content/content.h"
#include "core/patched_data.h"
#include "test_paths.h"

class CombatFixture : public ::testing::Test {
 protected:
  void TearDown() override { Content::set_data_dir({}); }

  // Starts the encounter on the chosen model; the field rows of both sides are emptied and
  // the turn is set (5: both camps past the grace of two rounds).
  void begin(const std::string& model = "depth", int turn = 5, const std::string& encounter = "field") {
    const std::filesystem::path data = test_paths::fixtures() / "combat" / model;
    Content::set_data_dir(patch.empty() ? data : patched_data(data, patch, model));
    battle = Battle();
    ASSERT_TRUE(battle.start(encounter, {"lin", "hua", "lu"}, 11));
    must({{"kind", "mulligan"}, {"cards", Json::array()}});
    ASSERT_EQ(battle.state().phase, "main");
    state = battle.snapshot();
    for (int s = 0; s < 2; ++s)
      for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
          if (int uid = state.sides[s].board[r][c]) {
            state.units.erase(uid);
            state.sides[s].board[r][c] = 0;
          }
    state.turn = turn;
    state.active = 0;
    state.sides[0].command = 8;
    state.sides[1].command = 8;
  }

  static UnitRecord plain(const std::string& name, const std::string& kind = "troop") {
    UnitRecord unit;
    unit.kind = kind;
    unit.id = name;
    unit.name = name;
    unit.hp = unit.max_hp = 20;
    unit.ac = 10;
    unit.dmg = DiceSpec{0, 0, 5};
    unit.posture = unit.max_posture = 5;
    unit.fresh = false;
    if (kind == "hero") unit.level = 1;
    return unit;
  }

  // Puts `unit` on a square of the copied state and answers its new uid.
  int put(int side, const std::string& row, int col, UnitRecord unit) {
    unit.uid = ++state.uid;
    unit.side = side;
    unit.row = row;
    unit.col = col;
    const int r = row_index(row);
    if (int old = state.sides[side].board[r][col]) state.units.erase(old);
    state.sides[side].board[r][col] = unit.uid;
    state.units[unit.uid] = unit;
    return unit.uid;
  }
  int put(int side, const std::string& row, int col, const std::string& name = "兵",
          const std::string& kind = "troop") {
    return put(side, row, col, plain(name, kind));
  }
  // Empties a square of the copied state.
  void clear(int side, const std::string& row, int col) {
    const int r = row_index(row);
    if (int old = state.sides[side].board[r][col]) state.units.erase(old);
    state.sides[side].board[r][col] = 0;
  }
  // Moves a unit of the copied state to another square of its side.
  void shift(int uid, const std::string& row, int col) {
    UnitRecord& moved = state.units.at(uid);
    auto& board = state.sides[moved.side].board;
    board[row_index(moved.row)][moved.col] = 0;
    moved.row = row;
    moved.col = col;
    board[row_index(row)][col] = uid;
  }
  int at(int side, const std::string& row, int col) const { return state.sides[side].board[row_index(row)][col]; }
  UnitRecord& unit(int uid) { return state.units.at(uid); }

  void load() { battle.restore(state); }
  const UnitRecord& live(int uid) const {
    const UnitRecord* found = battle.find_unit(uid);
    EXPECT_NE(found, nullptr) << uid;
    static const UnitRecord none;
    return found ? *found : none;
  }

  ApplyResult must(const Json& command) {
    ApplyResult result = battle.apply(command);
    EXPECT_TRUE(result.ok) << json::dump(command) << ": " << result.error;
    return result;
  }
  ApplyResult attack(int unit_uid, int target_uid, const Json& rolls = Json::array()) {
    battle.force_rolls(rolls);
    return must({{"kind", "attack"}, {"unit", unit_uid}, {"target", target_uid}});
  }

  static std::vector<std::string> kinds(const std::vector<BattleEvent>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(json::str(e, "e"));
    return out;
  }
  // The first event of `kind`, or null.
  static Json first(const std::vector<BattleEvent>& events, const std::string& kind) {
    for (const auto& e : events)
      if (json::str(e, "e") == kind) return e;
    return nullptr;
  }

  Battle battle;
  BattleState state;
  Json patch = Json::object();
};
