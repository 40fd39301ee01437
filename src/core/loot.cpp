/*
 * Rolls the spoils of a battle, settles the choice of a card and adds boons to per-hero tables.
 * `luck` sums the fates that `rare_chance` turns into odds; `roll` then yields either one rare
 * boon or the cards picked by `common_options`. `taken` settles a card drop, and `used` adds a
 * boon's gifts to a hero. The gift loops pair GIFTS with `_gift_slot`, so a new key has to be
 * added to both.
 */
#include "core/loot.h"

#include <algorithm>

#include "core/content/content.h"
#include "i18n/text_entry.h"
#include "platform/base/num.h"

namespace Loot {

namespace {

// One mapping from key to field serves both reading and writing. An unknown key gives null; the
// callers that dereference without a test pass keys from GIFTS only.
int* _gift_slot(StatMods& mods, std::string_view key) {
  if (key == "hp") return &mods.hp;
  if (key == "atk") return &mods.atk;
  if (key == "ac") return &mods.ac;
  if (key == "fate") return &mods.fate;
  return nullptr;
}

}  // namespace

// Works on a copy because `_gift_slot` needs a struct it may change.
int gift_amount(const StatMods& gives, std::string_view key) {
  StatMods copy = gives;
  int* slot = _gift_slot(copy, key);
  return slot ? *slot : 0;
}

StatMods BoonTable::of(std::string_view hero_id) const {
  auto it = heroes.find(hero_id);
  return it == heroes.end() ? StatMods{} : it->second;
}

Json BoonTable::to_json() const {
  Json out = Json::object();
  for (const auto& [hero, mods] : heroes) {
    Json entry = Json::object();
    for (const Gift& gift : GIFTS) {
      if (int amount = gift_amount(mods, gift.key); amount != 0) entry[std::string(gift.key)] = amount;
    }
    if (!entry.empty()) out[hero] = entry;
  }
  return out;
}

BoonTable BoonTable::from_json(const Json& saved) {
  BoonTable out;
  if (!saved.is_object()) return out;
  for (auto it = saved.begin(); it != saved.end(); ++it) {
    if (!it.value().is_object()) continue;
    StatMods mods;
    for (const Gift& gift : GIFTS) {
      int64_t v = json::integer(it.value(), gift.key, 0);
      *_gift_slot(mods, gift.key) = int(num::clamp(v, -9999, 9999));
    }
    // A hero whose gifts are all 0 gets no entry. `to_json` and `used` drop such heroes too, so
    // tables with the same gifts compare equal.
    if (mods != StatMods{}) out.heroes[it.key()] = mods;
  }
  return out;
}

Json LootDrop::to_json() const {
  Json out = {{"rare", rare}, {"kind", kind}, {"id", id}, {"name", name}, {"chance", chance}, {"options", options}};
  // Written only once a choice is made: a missing key means the offer is not settled, while false
  // means a card was taken.
  if (declined) out["declined"] = *declined;
  return out;
}

LootDrop LootDrop::from_json(const Json& value) {
  LootDrop d;
  d.rare = json::boolean(value, "rare");
  d.kind = json::str(value, "kind", "none");
  d.id = json::str(value, "id");
  d.name = json::str(value, "name");
  d.chance = json::num(value, "chance");
  for (const auto& o : json::arr(value, "options"))
    if (o.is_string()) d.options.push_back(o.get<std::string>());
  if (const Json* dec = json::find(value, "declined"); dec && dec->is_boolean()) d.declined = dec->get<bool>();
  return d;
}

const LootRules& rules() { return Content::loot(); }

// A hero entry wins over a leader with the same id. An id found in neither still counts the fate
// its boons gave.
int fate_of(std::string_view id, const BoonTable& boons) {
  int fate = 0;
  if (const HeroDef* hero = Content::heroes().find(id))
    fate = hero->fate;
  else if (const LeaderDef* leader = Content::leaders().find(id))
    fate = leader->fate;
  return fate + boons.of(id).fate;
}

int luck(std::string_view leader_id, const std::vector<std::string>& party, const BoonTable& boons) {
  int total = fate_of(leader_id, boons);
  for (const auto& id : party) total += fate_of(id, boons);
  return total;
}

// Negative luck counts as 0, so it cannot pull the chance under the base. With base 0.1, 0.02 per
// fate and luck 5 the chance is 0.2, unless the cap is lower; a negative cap acts as 0.
double rare_chance(int company_luck) {
  const LootRules& r = rules();
  double chance = r.rare_base + r.rare_per_fate * std::max(0, company_luck);
  return num::clamp_real(chance, 0.0, std::max(0.0, r.rare_cap));
}

// Chapters count from 1 in road order. An encounter on no stage list falls back to chapter 1.
int chapter_for(std::string_view encounter_id) {
  const auto& road = Content::road();
  for (size_t i = 0; i < road.size(); ++i) {
    const auto& stages = road[i].stages;
    if (std::find(stages.begin(), stages.end(), encounter_id) != stages.end()) return int(i) + 1;
  }
  return 1;
}

std::string treasure_for(std::string_view encounter_id) {
  const EncounterDef* enc = Content::encounters().find(encounter_id);
  if (!enc || enc->reward_treasure.empty()) return "";
  const CardDef* card = Content::cards().find(enc->reward_treasure);
  return card && card->type == "treasure" ? card->id : "";
}

// Copies in the starting setup use up the cap as well as those in `pool`. With a cap of 3, a card
// held twice at the start and once in the pool is no longer offered.
std::vector<std::string> candidates(const std::vector<std::string>& pool, int chapter) {
  std::vector<std::string> held = Content::player_setup().general;
  held.insert(held.end(), pool.begin(), pool.end());
  std::vector<std::string> out;
  for (const auto& id : rules().common) {
    const CardDef* card = Content::cards().find(id);
    if (!card || card->unlock > chapter) continue;
    if (std::count(held.begin(), held.end(), id) < rules().copies_cap) out.push_back(id);
  }
  return out;
}

// Draws without replacement: each pick leaves `left`, so the next draw covers a shorter range. The
// picks depend on the order of the candidates, and fewer candidates than choices simply gives a
// shorter list.
std::vector<std::string> common_options(Rng& rng, const std::vector<std::string>& pool, int chapter) {
  std::vector<std::string> left = candidates(pool, chapter);
  std::vector<std::string> chosen;
  int choices = rules().choices;
  while (int(chosen.size()) < choices && !left.empty()) {
    auto at = size_t(rng.range(0, int64_t(left.size()) - 1));
    chosen.push_back(left[at]);
    left.erase(left.begin() + std::ptrdiff_t(at));
  }
  return chosen;
}

LootDrop roll(int64_t seed_value, int company_luck, const std::vector<std::string>& pool, int chapter) {
  // The "loot" tag goes into the hash so that this stream differs from others built on the same
  // seed, such as the "recruit" one in `Market::pull`.
  Rng rng(seed_hash(Json::array({seed_value, "loot"})));
  LootDrop drop;
  drop.chance = rare_chance(company_luck);
  const auto& rare_ids = rules().rare.ids();
  double draw = rng.real();  // always drawn, so the card options do not depend on the chance
  // With no rare boons listed, a winning draw falls through to the card options.
  if (draw < drop.chance && !rare_ids.empty()) {
    const std::string& id = rare_ids[size_t(rng.range(0, int64_t(rare_ids.size()) - 1))];
    drop.rare = true;
    drop.kind = "boon";
    drop.id = id;
    drop.name = rules().rare.get(id).name;
    return drop;
  }
  drop.options = common_options(rng, pool, chapter);
  drop.kind = drop.options.empty() ? "none" : "card";
  return drop;
}

// A drop that is not a card comes back unchanged, with `declined` as it was. An option whose id
// has no card in the content counts as declined, just like an index out of range.
LootDrop taken(const LootDrop& drop, int index) {
  LootDrop out = drop;
  if (out.kind != "card") return out;
  const CardDef* card =
      index >= 0 && size_t(index) < out.options.size() ? Content::cards().find(out.options[size_t(index)]) : nullptr;
  if (card) {
    out.id = card->id;
    out.name = card->name;
    out.declined = false;
  } else {
    out.id.clear();
    out.name.clear();
    out.declined = true;
  }
  return out;
}

BoonTable used(const BoonTable& boons, std::string_view hero_id, std::string_view boon_id) {
  BoonTable out = boons;
  const BoonDef* boon = rules().rare.find(boon_id);
  if (!boon) return out;
  // The lookup creates the hero's entry when it is missing, so the entry has to be removed again
  // below if the gifts leave every number at 0.
  StatMods& mods = out.heroes[std::string(hero_id)];
  for (const Gift& gift : GIFTS) {
    if (int amount = gift_amount(boon->gives, gift.key)) *_gift_slot(mods, gift.key) += amount;
  }
  if (mods == StatMods{}) out.heroes.erase(std::string(hero_id));
  return out;
}

Json gift_entry(std::string_view boon_id) {
  Json parts = Json::array();
  if (const BoonDef* boon = rules().rare.find(boon_id)) {
    for (const Gift& gift : GIFTS) {
      if (int amount = gift_amount(boon->gives, gift.key))
        parts.push_back(TextEntry::message("G:src/core/loot:121:0:fmt", Json::array({gift.label, amount})));
    }
  }
  return TextEntry::join(parts, " ");
}

std::string gift_words(std::string_view boon_id) { return TextEntry::render(gift_entry(boon_id)); }

}  // namespace Loot
