// Shows of the event player: dice, banners, the seven-star notice, strikes, cards and effects.
#include "ui/battle_screen/battle_screen.h"

void BattleScreen::_maybe_show_seven_notice() {}

void BattleScreen::_hide_seven_notice() {
  if (_seven_notice.exists()) _seven_notice->queue_free();
  _seven_notice.reset();
}
