// The seven-star strip under the player's camp and the stars a hand card would light.
#include <algorithm>

#include "core/content/content.h"
#include "ui/battle_screen/battle_screen.h"

void BattleScreen::_seven_strip() {}

std::vector<std::string> BattleScreen::card_stars(const CardInstance& card) const {
  const SideRecord& ours = battle.side(0);
  const CardDef* def = Content::cards().find(card.id);
  if (!def || def->type == "troop" || ours.seven_used || battle.seven_rule(0).empty()) return {};
  const CardSignature signed_by = battle.signature(0, def->raw, nullptr);
  const UnitRecord* owner = signed_by.owner ? battle.find_unit(signed_by.owner) : nullptr;
  const std::vector<std::string> lit = battle.kinds_lit(0);
  std::vector<std::string> dark;
  for (const std::string& kind : Battle::kinds_named(def->raw, owner ? owner->element : "metal", signed_by.boosted))
    if (std::find(lit.begin(), lit.end(), kind) == lit.end()) dark.push_back(kind);
  return dark;
}

void BattleScreen::_star_lit(const BattleEvent& /*event*/) {}

Task<> BattleScreen::_seven_falls(BattleEvent /*event*/) { co_return; }

// Plain stand-ins until the star choice is written: the stars as a two-column choice panel.
void BattleScreen::_ask_star(const std::vector<Command>& options, Vec2 at) {
  _ask_choose(options, pending.unit, at);
  ask.star = true;
  ask.columns = 2;
  _refresh();
}
std::string BattleScreen::star_rarity(const std::string& /*kind*/) const { return ""; }
InfoRecord BattleScreen::_star_info(const std::string& /*kind*/) const { return {}; }
