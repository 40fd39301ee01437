/*
 * Star levels are read from a table, held between the market's base and cap, and turned into what
 * they open for a hero. `opened` describes one star's unlock from the hero's raw record, while
 * `raised` applies the unlocks to a copy of the hero. Nothing is stored here.
 */
#include "core/stars.h"

#include <algorithm>

#include "core/content/content.h"
#include "platform/base/num.h"

namespace Stars {

namespace {

// A record without posture counts this when a passive changes it.
constexpr int UNWRITTEN_POSTURE = 4;

Json _keyword_list(const std::vector<std::string>& words) {
  Json out = Json::array();
  for (const std::string& w : words) out.push_back(w);
  return out;
}

}  // namespace

Json StarOpening::to_json() const { return Json{{"star", star}, {"kind", kind}, {"name", name}, {"text", text}}; }

int base() { return Content::market().recruit.base_stars; }

// Never below the base, so the clamp in `of` always has a valid range.
int cap() { return std::max(base(), Content::market().recruit.max_stars); }

int of(const StarTable& stars, std::string_view hero_id) {
  auto it = stars.find(std::string(hero_id));
  int star = it == stars.end() ? base() : it->second;
  return int(num::clamp(star, base(), cap()));
}

const Json& unlocks(std::string_view hero_id) {
  const HeroDef* hero = Content::heroes().find(hero_id);
  if (!hero) return json::empty_object();
  return json::obj(hero->raw, "stars");
}

StarOpening opened(std::string_view hero_id, int star) {
  StarOpening out;
  out.star = star;
  const Json& all = unlocks(hero_id);
  auto it = all.find(std::to_string(star));
  // A star that opens nothing returns with its number alone, the other fields left at their
  // defaults.
  if (it == all.end() || !it->is_object()) return out;
  out.kind = star == PASSIVE_STAR ? "passive" : "active";
  out.name = json::str(*it, "name");
  out.text = json::str(*it, "text");
  return out;
}

// The typed fields and `raw` are changed together, so both views of the copy agree. A hero at the
// active star keeps the passive as well if that star is the higher one.
HeroDef raised(const HeroDef& hero, int star) {
  HeroDef copy = hero;
  if (star >= PASSIVE_STAR && hero.passive) {
    const StarPassive& passive = *hero.passive;
    const StatMods& mods = passive.mods;
    copy.hp = clamped_sum(copy.hp, mods.hp);
    copy.ac = clamped_sum(copy.ac, mods.ac);
    copy.atk = clamped_sum(copy.atk, mods.atk);
    copy.dmg.bonus = clamped_sum(copy.dmg.bonus, mods.dmg);
    copy.raw["hp"] = copy.hp;
    copy.raw["ac"] = copy.ac;
    copy.raw["atk"] = copy.atk;
    copy.raw["dmg"] = copy.dmg.to_json();
    // A zero change leaves an unwritten posture unwritten; otherwise counting starts from 4.
    if (mods.posture != 0) {
      copy.posture = clamped_sum(copy.posture.value_or(UNWRITTEN_POSTURE), mods.posture);
      copy.raw["posture"] = *copy.posture;
    }
    if (mods.fate != 0) {
      copy.fate = clamped_sum(copy.fate, mods.fate);
      copy.raw["fate"] = copy.fate;
    }
    bool added = false;
    for (const std::string& word : passive.keywords) {
      if (!copy.has_keyword(word)) {
        copy.keywords.push_back(word);
        added = true;
      }
    }
    if (added) copy.raw["keywords"] = _keyword_list(copy.keywords);
    // Replaces the starting momentum instead of adding to it.
    if (passive.momentum > 0) {
      copy.momentum_start = passive.momentum;
      copy.raw["momentum_start"] = passive.momentum;
    }
  }
  // Needs both skill and active order; otherwise the existing orders stay.
  if (star >= ACTIVE_STAR && hero.active && hero.skill) {
    copy.orders = {*hero.skill, *hero.active};
    copy.raw["orders"] = Json::array({hero.skill->raw, hero.active->raw});
  }
  return copy;
}

std::string marks(int count) {
  std::string out;
  // A negative count gives an empty string, and one above the cap draws only the cap's marks.
  for (int64_t i = 0, n = num::clamp(count, 0, cap()); i < n; ++i) out += "★";
  return out;
}

}  // namespace Stars
