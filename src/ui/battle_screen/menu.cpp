// The action menu of a selected piece, and the player's leader's waiting order and march out.
#include "ui/battle_screen/battle_screen.h"

void BattleScreen::_draw_action_menu() {}

bool BattleScreen::order_waiting() const {
  if (!_my_turn() || _drill_on()) return false;
  const UnitRecord* leader = battle.leader_unit(0);
  if (!leader || !battle.can_act(*leader) || !leader->orders || leader->orders->empty()) return false;
  for (const Command& option : battle.legal_commands())
    if (json::str(option, "kind") == "skill" && json::integer(option, "unit") == leader->uid) return true;
  return false;
}

bool BattleScreen::_can_all_out() const {
  const UnitRecord* leader = battle.leader_unit(0);
  if (!leader) return false;
  for (const Command& option : battle.legal_commands()) {
    if (json::integer(option, "unit") != leader->uid) continue;
    const std::string kind = json::str(option, "kind");
    if (kind == "skill")
      if (const SkillRecord* skill = battle.skill_of(*leader, option); skill && skill->target() == "all_out")
        return true;
    if (kind == "move" && json::str(option, "row") == "front" && _moves_together(option)) return true;
  }
  return false;
}
