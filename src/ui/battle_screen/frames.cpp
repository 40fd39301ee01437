// Reach frames: the areas an option, a hovered piece or a menu row reaches.
#include "ui/battle_screen/battle_screen.h"

void BattleScreen::_hover_area(const HitZone& zone) { _area_focus = zone; }

void BattleScreen::_show_reach() {}
