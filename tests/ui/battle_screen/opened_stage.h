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
