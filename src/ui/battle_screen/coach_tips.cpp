// The adviser's tips: which one shows, its panel, and learning it.
#include "ui/battle_screen/battle_screen.h"

void BattleScreen::_tip_pick(const std::vector<Command>& /*legal*/) {}
void BattleScreen::_tip_draw(const std::vector<Command>& /*legal*/) {}
void BattleScreen::_tip_finish() {}
void BattleScreen::_tip_event(const BattleEvent& /*event*/) {}
