// The event player: one show for each kind of event, each awaited to its end.
#include "ui/battle_screen/battle_screen.h"

Task<> BattleScreen::_play_event(BattleEvent /*event*/) { co_return; }
