// The seven-star strip under the player's camp and the stars a hand card would light.
#include <algorithm>

#include "core/content/content.h"
#include "i18n/game_text.h"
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

std::string BattleScreen::source_words(const StarSource& source) {
  const bool waits = source.where == "seat";
  const std::string place = source.where == "hand" ? GameText::lookup("G:src/ui/battle_screen:4990:0", "手牌")
                                                   : GameText::lookup("G:src/ui/battle_screen:4990:1", "牌堆里的");
  if (source.what == "blow")
    return waits ? GameText::format_id("G:src/ui/battle_screen:4991:0", "%s上阵后交锋", {source.who})
                 : GameText::format_id("G:src/ui/battle_screen:4991:1", "%s交锋", {source.who});
  if (source.what == "answer") return GameText::lookup("G:src/ui/battle_screen:4992:0", "亲卫还手");
  if (source.what == "skill")
    return waits ? GameText::format_id("G:src/ui/battle_screen:4993:0", "%s上阵后的「%s」", {source.who, source.name})
                 : GameText::format_id("G:src/ui/battle_screen:4993:1", "%s的「%s」", {source.who, source.name});
  if (source.what == "order") return GameText::format_id("G:src/ui/battle_screen:4994:0", "将令「%s」", {source.name});
  if (source.what == "great")
    return GameText::format_id("G:src/ui/battle_screen:4995:0", "%s的绝技「%s」", {source.who, source.name});
  if (source.what == "troop")
    return GameText::format_id("G:src/ui/battle_screen:4996:0", "%s「%s」上阵交锋", {place, source.name});
  return GameText::format_id("G:src/ui/battle_screen:4997:0:fmt", "%s「%s」", {place, source.name});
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
