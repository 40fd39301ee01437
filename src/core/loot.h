// Loot: the spoils of a won battle and the boons a hero has been given, as plain functions
// over the loot data. A roll is drawn from a fresh generator seeded from the battle seed, so
// the same battle always offers the same spoils. Tables come back as changed copies.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/content/records.h"
#include "platform/base/json.h"
#include "platform/base/rng.h"

namespace Loot {

// The boon keys in their fixed order, with their Chinese labels and the labels' text ids.
struct Gift {
  std::string_view key;
  std::string_view label_id;
  std::string_view label;
};
inline constexpr std::array<Gift, 4> GIFTS = {{{"hp", "G:src/core/loot:30:0", "体力上限"},
                                               {"atk", "G:src/core/loot:30:1", "攻击"},
                                               {"ac", "G:src/core/loot:30:2", "防"},
                                               {"fate", "G:src/core/loot:30:3", "天命"}}};

// What each hero has received: hero id to summed gift amounts (hp, atk, ac, fate).
struct BoonTable {
  std::map<std::string, StatMods, std::less<>> heroes;
  StatMods of(std::string_view hero_id) const;
  bool operator==(const BoonTable&) const = default;
  // {"wusong": {"hp": 2}}, keys with 0 left out.
  Json to_json() const;
  static BoonTable from_json(const Json& saved);
};

// The spoils offered after a won battle.
struct LootDrop {
  bool rare = false;
  std::string kind = "none";  // "boon", "card" or "none"
  std::string id;
  std::string name;
  double chance = 0.0;
  std::vector<std::string> options;
  std::optional<bool> declined;  // set by `taken` on a card drop
  bool operator==(const LootDrop&) const = default;
  Json to_json() const;
  static LootDrop from_json(const Json& value);
};

const LootRules& rules();
// A gift amount of a boon by GIFTS key.
int gift_amount(const StatMods& gives, std::string_view key);
int fate_of(std::string_view id, const BoonTable& boons = {});
int luck(std::string_view leader_id, const std::vector<std::string>& party, const BoonTable& boons = {});
double rare_chance(int company_luck);
int chapter_for(std::string_view encounter_id);
std::string treasure_for(std::string_view encounter_id);
std::vector<std::string> candidates(const std::vector<std::string>& pool, int chapter = 1);
LootDrop roll(int64_t seed_value, int company_luck, const std::vector<std::string>& pool, int chapter = 1);
std::vector<std::string> common_options(Rng& rng, const std::vector<std::string>& pool, int chapter);
// The drop with the option at `index` taken (-1 or any index outside the options declines).
LootDrop taken(const LootDrop& drop, int index);
BoonTable used(const BoonTable& boons, std::string_view hero_id, std::string_view boon_id);
// What the boon gives, as a deferred text ("体力上限 +2 天命 +1").
Json gift_entry(std::string_view boon_id);
std::string gift_words(std::string_view boon_id);

}  // namespace Loot
