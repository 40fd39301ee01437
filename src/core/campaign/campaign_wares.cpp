// Buying wares and using the pack's items. Each spend checks its rule on the state as it is when
// it runs, never what a button showed when it was drawn, so a second press cannot spend twice
// what the purse or the pack no longer holds.
#include <algorithm>
#include <cstddef>
#include <string>

#include "core/campaign/campaign.h"
#include "core/campaign/campaign_reads.h"
#include "core/campaign/campaign_texts.h"
#include "core/content/content.h"

using namespace campaign_text;

std::string Campaign::buy_block(std::string_view card_id) const { return Market::buy_block(silver, card_id, charges); }

std::string Campaign::buy_ware(std::string_view card_id) {
  std::string refused = buy_block(card_id);
  if (!refused.empty()) return refused;
  silver = std::max(0, silver - Market::price_of(card_id));
  charges = Market::bought(charges, card_id);
  _append_note(note(BOUGHT, Json::array({card_name(card_id), charges.charges(card_id)})));
  return {};
}

bool Campaign::use_item(size_t index, std::string_view item_id, std::string_view hero_id) {
  if (index >= items.size() || items[index] != item_id || !campaign_read::has(party, hero_id)) return false;
  if (!Content::loot().rare.find(item_id)) return false;
  boons = Loot::used(boons, hero_id, item_id);
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
  _append_note(note(ITEM_USED, Json::array({hero_name(hero_id), boon_name(item_id), Loot::gift_entry(item_id)})));
  return true;
}
