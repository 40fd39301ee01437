// The result panel after a battle, with the level-up and spoils panels.
#include "ui/battle_screen/battle_screen.h"

void BattleScreen::_show_result() {}
