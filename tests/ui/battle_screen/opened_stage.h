// Shipped stages for the screenshot and text checks.
// A shipped stage opened on a tree and played to the player's first free turn, every show over:
// the state the screenshot and text checks draw the board in.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/scene_tree.h"
#include "ui/battle_screen/battle_screen.h"

inline BattleScreen& opened_stage(SceneTree& tree, const std::string& encounter,
                                  const std::vector<std::string>& party) {
  auto made = std::make_unique<BattleScreen>();
  BattleScreen& screen = *made;
  EXPECT_TRUE(screen.setup(encounter, party, 16));
  screen.driven = true;
  tree.root().add_child(std::move(made));
  screen.end_turn();
  for (int step = 0; step < 20; ++step) {
    const BattleState& st = screen.engine().state();
    if (st.phase == "main" && st.active == 0) break;
    if (st.active == 1)
      screen.enemy_step();
    else if (st.phase == "parley")
      screen.issue(Json{{"kind", st.parley && st.parley->step == "answer" ? "decline" : "pass"}});
  }
  tree.advance(0.5);
  return screen;
}

// The enemy leader's challenge to ours and its first round, won by the challenger (16 to 11,
// 3 points): the duel the screenshot and text checks put on the stage.
inline std::vector<BattleEvent> leaders_duel_opening(const Battle& battle) {
  const UnitRecord ours = *battle.leader_unit(0), theirs = *battle.leader_unit(1);
  const Json start{{"e", "duel_start"},
                   {"challenger", theirs.uid},
                   {"defender", ours.uid},
                   {"leader", true},
                   {"names", {theirs.name, ours.name}},
                   {"faces", {theirs.face.value_or(theirs.id), ours.face.value_or(ours.id)}},
                   {"hp", {theirs.hp, ours.hp}},
                   {"max_hp", {theirs.max_hp, ours.max_hp}},
                   {"bonus", {battle.attack_bonus(theirs), battle.attack_bonus(ours)}},
                   {"sides", {1, 0}}};
  const Json round{{"e", "duel_round"},
                   {"round", 1},
                   {"rolls", {{{"rolls", {14}}, {"value", 14}}, {{"rolls", {9}}, {"value", 9}}}},
                   {"totals", {16, 11}},
                   {"winner", 0},
                   {"amount", 3}};
  return {start, round};
}
