// The parley dialog before the fight, and the duel stage.
#include "ui/battle_screen/battle_screen.h"

void BattleScreen::_draw_parley() {}
