// Drills: the scripted steps of a lesson, the panel that talks the player through them, the end.
#include "core/drill.h"
#include "ui/battle_screen/battle_screen.h"

bool BattleScreen::_drill_on() const { return drill_step >= 0 && drill_step < static_cast<int>(drill.size()); }

Command BattleScreen::_drill_expected() const {
  if (!_drill_on()) return Json::object();
  const Json& step = drill[static_cast<size_t>(drill_step)];
  if (!step.is_object() || !step.contains("do")) return Json::object();
  return Drill::resolve(battle, step["do"]);
}

bool BattleScreen::_drill_panel_up() const {
  if (!_drill_on()) return false;
  const Json& step = drill[static_cast<size_t>(drill_step)];
  const BattleState& st = battle.state();
  return step.is_object() && step.contains("say") && !busy && st.phase == "main" && st.active == 0;
}

void BattleScreen::_drill_finish() {}
