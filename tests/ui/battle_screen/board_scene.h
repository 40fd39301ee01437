// A busy mid-battle board for screenshots and benchmarks: a shipped stage played for a while
// through the screen at a fixed seed (the AI on both sides), then its state dressed up to show a
// full hand, every kind of seat, statuses, glows, badges, morale, a hint and the hard setting.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle_screen_test_access.h"
#include "core/content/content.h"
#include "platform/base/json.h"
#include "platform/gfx/scene_tree.h"
#include "ui/battle_screen/battle_screen.h"

namespace board_scene {

// Adds the screen to the tree's root and answers it; false in `ok` when the stage would not start
// or ended before the board was dressed.
inline BattleScreen& make(SceneTree& tree, bool* ok = nullptr) {
  auto made = std::make_unique<BattleScreen>();
  BattleScreen& screen = *made;
  bool fine = screen.setup("wagunsi", {"wusong", "liutang", "ruanxiaoqi"}, 3, Json::object(), Json{{"hard", true}});
  tree.root().add_child(std::move(made));
  screen.end_turn();
  for (int step = 0; step < 60 && screen.engine().state().turn < 6; ++step) {
    if (screen.engine().state().phase == "over") break;
    if (screen.engine().state().active == 0) {
      BattleScreenTestAccess::busy(screen) = false;
      screen.issue(screen.ai_choice(0));
    } else {
      screen.enemy_step();
    }
    tree.advance(1.0 / 60);
  }
  fine = fine && screen.engine().state().phase != "over";
  // The play above forces `busy` off, so its batches overlap and their shows are still running:
  // leaving the tree and coming back releases them, with no enemy turn armed meanwhile.
  const bool driven = screen.driven;
  screen.driven = true;
  auto kept = tree.root().remove_child(screen);
  tree.root().add_child(std::move(kept));
  tree.advance(1.0 / 60);
  BattleScreenTestAccess::_stop_timer(screen);
  screen.driven = driven;
  BattleState st = screen.engine().snapshot();
  st.phase = "main";
  st.active = 0;
  auto& ours = st.sides[0];
  auto& theirs = st.sides[1];
  // Seats: one waiting (revived once), one wounded, one held by the enemy.
  for (const std::string hero : {"wusong", "liutang", "ruanxiaoqi"}) {
    for (auto& [uid, unit] : st.units)
      if (unit.side == 0 && unit.id == hero) {
        for (auto& row : ours.board)
          for (int& square : row)
            if (square == uid) square = 0;
      }
    std::erase_if(st.units, [&](const auto& entry) { return entry.second.side == 0 && entry.second.id == hero; });
  }
  ours.reserve = {"wusong"};
  ours.mended = {"wusong"};
  ours.wounded = {"liutang"};
  theirs.captured = {"ruanxiaoqi"};
  ours.captured.clear();
  // A full hand.
  const std::vector<std::string> cards = {"louluo", "qiangbing", "huogong", "jinchuangyao",
                                          "zifu",   "leigu",     "pijia",   "maifu"};
  ours.hand.clear();
  for (const std::string& id : cards) ours.hand.push_back(CardInstance{++st.uid, id, false});
  ours.command = 3;
  ours.command_max = 6;
  ours.morale = 1;
  theirs.morale = -1;
  ours.relic = RelicState{"tianshu", false, 0, 0};
  theirs.relic = RelicState{"xingqi", true, 0, 0};
  // Five stars lit: the hand shows which cards would light the other two.
  const std::vector<std::string>& kinds = Content::elements().order;
  for (size_t i = 0; i < kinds.size(); ++i) ours.kinds[kinds[i]] = i + 2 < kinds.size();
  // Statuses, a broken posture, a nearly fallen piece and a ready ultimate.
  int marked = 0;
  for (auto& [uid, unit] : st.units) {
    if (unit.side == 1 && unit.kind == "hero") {
      if (marked == 0) {
        unit.status = {{"poisoned", 2}, {"burning", 1}};
        st.win_on_defeat = unit.id;
        if (unit.ultimate) unit.momentum = Content::elements().momentum_full;
      } else if (marked == 1) {
        unit.status = {{"asleep", 1}};
        unit.broken = 1;
        unit.hp = 1;
      } else {
        unit.status = {{"frozen", 1}};
      }
      ++marked;
    }
    if (unit.side == 0 && unit.kind == "troop") {
      unit.hp = unit.max_hp + 2;
      unit.status = {{"shielded", 1}};
    }
  }
  // Two troops like the enemy's fight for us, one raised above its maximum.
  int lent = 0;
  for (int round = 0; round < 2 && lent < 2; ++round)
    for (auto [uid, unit] : std::map<int, UnitRecord>(st.units)) {
      if (unit.side != 1 || unit.kind != "troop" || lent == 2) continue;
      unit.uid = ++st.uid;
      unit.side = 0;
      unit.row = lent == 0 ? "front" : "back";
      unit.col = lent == 0 ? 1 : 2;
      unit.hp = unit.max_hp + (lent == 0 ? 2 : -3);
      unit.status =
          lent == 0 ? std::map<std::string, int>{{"shielded", 1}} : std::map<std::string, int>{{"bleeding", 2}};
      unit.broken = 0;
      ours.board[lent == 0 ? 0 : 1][lent == 0 ? 1 : 2] = unit.uid;
      st.units[unit.uid] = unit;
      ++lent;
    }
  BattleScreenTestAccess::battle(screen).restore(st);
  BattleScreenTestAccess::busy(screen) = false;
  BattleScreenTestAccess::set_hint(screen, Json("没有合适的目标"));
  BattleScreenTestAccess::_refresh(screen);
  tree.advance(0.5);
  if (ok) *ok = fine;
  return screen;
}

// Wu Song sent into the front row of the dressed board, fresh to act, with `command` points left
// (negative: what the sending left); answers his uid, 0 when he could not be sent.
inline int field_wusong(SceneTree& tree, BattleScreen& screen, int command = -1) {
  BattleState st = screen.engine().snapshot();
  st.sides[0].command = 8;
  BattleScreenTestAccess::battle(screen).restore(st);
  for (const Command& option : screen.engine().legal_commands())
    if (json::str(option, "kind") == "deploy" && json::str(option, "hero") == "wusong" &&
        json::str(option, "row") == "front") {
      if (!BattleScreenTestAccess::battle(screen).apply(option).ok) return 0;
      break;
    }
  st = screen.engine().snapshot();
  if (command >= 0) st.sides[0].command = command;
  int wusong = 0;
  for (auto& [uid, unit] : st.units)
    if (unit.side == 0 && unit.id == "wusong") {
      wusong = uid;
      unit.acted = false;
      unit.fresh = false;
    }
  BattleScreenTestAccess::battle(screen).restore(st);
  BattleScreenTestAccess::_refresh(screen);
  tree.advance(0.1);
  return wusong;
}

}  // namespace board_scene
