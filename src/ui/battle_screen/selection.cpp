// Selection by clicks: pieces, posts, hand cards and seats, the choice panels, refusals and the
// command-shortage dialog.
#include <algorithm>

#include "ui/battle_screen/battle_screen.h"
#include "ui/sound.h"

void BattleScreen::_pick_unit(int /*uid*/) {}
void BattleScreen::_pick_slot(int /*side*/, const std::string& /*row*/, int /*col*/) {}
void BattleScreen::_pick_card(int /*uid*/) {}
void BattleScreen::_pick_reserve(const std::string& /*hero*/) {}
void BattleScreen::_pick_wounded(const std::string& /*hero*/) {}

void BattleScreen::_refuse(const Json& reason, int cost) {
  _journal_refusal(reason);
  pending = {};
  set_hint(reason);
  Sound::play("error");
  _refresh();
  const int left = battle.side(0).command;
  if (cost > left && _my_turn() && !tutorial && drill_step < 0) _show_order_dialog(cost, left);
}

void BattleScreen::_show_order_dialog(int cost, int left) {
  _dialog_cost = cost;
  _dialog_balance = left;
}

void BattleScreen::_close_order_dialog() {
  if (_order_dialog.exists()) _order_dialog->queue_free();
  _order_dialog.reset();
}

void BattleScreen::_ask_panel() {
  ask_title.reset();
  ask_veil.reset();
  ask_buttons.clear();
}

std::vector<int> BattleScreen::unite_mates() const {
  std::vector<int> mates;
  if (pending.kind != "unit") return mates;
  for (const Command& option : battle.legal_commands()) {
    if (json::str(option, "kind") != "unite" || json::integer(option, "unit") != pending.unit) continue;
    for (const Json& partner : json::arr(option, "with"))
      if (partner.is_number()) mates.push_back(static_cast<int>(json::as_int(partner)));
  }
  std::sort(mates.begin(), mates.end());
  mates.erase(std::unique(mates.begin(), mates.end()), mates.end());
  return mates;
}

std::string BattleScreen::_option_caption(const Command& /*option*/) const { return ""; }
