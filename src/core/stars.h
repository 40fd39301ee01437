// Stars: a hero's star rank, from the base star it joins at to the top star, and what the
// stars open: the fourth a passive (better numbers, keywords, a starting momentum), the fifth
// a second order. Limits come from the market data and unlocks from the hero records, read
// through Content at each call; nothing here keeps state, and `raised` returns a changed copy.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "core/content/records.h"
#include "platform/base/json.h"

namespace Stars {

// Keys of the unlocks in a hero's "stars"; compared with a star by their integer value.
inline constexpr std::string_view PASSIVE = "4";
inline constexpr std::string_view ACTIVE = "5";
inline constexpr int PASSIVE_STAR = 4;
inline constexpr int ACTIVE_STAR = 5;

inline constexpr std::array<std::pair<std::string_view, std::string_view>, 6> MOD_WORDS = {
    {{"hp", "体力"}, {"ac", "防"}, {"atk", "攻击"}, {"dmg", "伤害"}, {"posture", "架势"}, {"fate", "天命"}}};

// Hero id to star; a hero absent from it is at the base star.
using StarTable = std::map<std::string, int>;

// What one star of a hero opens: kind "" when nothing, "passive" for the fourth star,
// "active" for any other.
struct StarOpening {
  int star = 0;
  std::string kind;
  std::string name;
  std::string text;
  bool operator==(const StarOpening&) const = default;
  Json to_json() const;
};

int base();
// Never below `base`.
int cap();
// The hero's star, kept within `base` and `cap`.
int of(const StarTable& stars, std::string_view hero_id);
// The hero record's "stars" object; empty for none and for an unknown hero.
const Json& unlocks(std::string_view hero_id);
StarOpening opened(std::string_view hero_id, int star);
// A copy of the hero with the unlocks of the stars reached applied.
HeroDef raised(const HeroDef& hero, int star);
// A row of "★", one per star, the count kept within 0 and `cap`.
std::string marks(int count);

}  // namespace Stars
