// Pointer input: hit zones, grabs, drags and drops, and the filters that say which of the
// engine's options the current selection allows.
#include <algorithm>

#include "ui/battle_screen/battle_screen.h"

std::vector<Command> BattleScreen::_candidates() const { return {}; }

std::optional<CardInstance> BattleScreen::_hand_card(int uid) const {
  for (const CardInstance& card : battle.side(0).hand)
    if (card.uid == uid) return card;
  return std::nullopt;
}

bool BattleScreen::_moves_together(const Command& option) const {
  if (json::str(option, "kind") != "move") return false;
  const UnitRecord* mover = battle.find_unit(static_cast<int>(json::integer(option, "unit")));
  if (!mover || mover->kind != "leader") return false;
  return !battle.formation_guards(*mover).empty() ||
         (battle.seated(*mover) && battle.side(mover->side).all_out == "ready");
}

void BattleScreen::_end_drag() {
  drag = {};
  if (_ghost.exists()) _ghost->queue_free();
  if (_arrow.exists()) _arrow->queue_free();
  _ghost.reset();
  _arrow.reset();
}
