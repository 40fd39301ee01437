// Growth: experience to levels, levels to numbers. A level reached adds its role's step of
// hit points, armour, attack and damage bonus from the growth data; a boon adds on top. Every
// call reads the growth rules through Content; nothing here keeps state or changes what it is
// given: `grown` returns a changed copy and `award` only says what should change.
// Bad data answers safely: an empty experience table makes every hero level 1 at the top.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/content/records.h"
#include "platform/base/json.h"

namespace Growth {

// The growing numbers, in order: hit points, armour, attack bonus, damage bonus.
inline constexpr std::array<std::string_view, 4> STATS = {"hp", "ac", "atk", "dmg"};

// Hero id to experience total; an absent hero counts 0.
using XpTable = std::map<std::string, int64_t>;
// Hero id to level.
using HeroLevels = std::map<std::string, int>;
// [label, before, after]: one number a level changes, written out.
using StatChangeRow = std::array<std::string, 3>;

// One party hero's pay of a battle's experience.
struct GrowthChange {
  std::string hero;
  bool fielded = true;
  int64_t gained = 0;
  int64_t xp_before = 0;
  int64_t xp_after = 0;
  int level_before = 1;
  int level_after = 1;
  bool operator==(const GrowthChange&) const = default;
  Json to_json() const;
};

const std::vector<int64_t>& thresholds();
// The number of thresholds; at least 1, so that levels stay within 1 and the top.
int max_level();
int level_for(int64_t xp);
// The experience at which the level after `level` begins; -1 at the top and below level 1.
int64_t next_at(int level);
// How far through its level the experience is, 0.0 to 1.0; 1.0 at the top.
double progress(int64_t xp);
GrowthStep step(std::string_view role, int level);
// The steps of levels 2 to `level` summed, never beyond the top level.
GrowthStep gained(std::string_view role, int level);
// A copy of the hero raised to the level (kept within 1 and the top), with the boon's hp, ac,
// atk and fate added; "level" is set on the copy.
HeroDef grown(const HeroDef& hero, int level, const StatMods& boon = {});
HeroDef grown(const HeroDef& hero, int level, const Json& boon);
// True when the hero's skill holds a "heal" operation.
bool heals(const HeroDef& hero);
// Grown hit points as a whole percentage of the written ones.
int heal_percent(const HeroDef& hero, int level);
double bench_share();
double home_share();
// The rows of the numbers that differ between the two levels.
std::vector<StatChangeRow> changes(const HeroDef& hero, int from_level, int to_level);
HeroLevels levels(const XpTable& xp, const std::vector<std::string>& party);
// One change per party hero, in party order. Without a fielded list every hero fought; a
// benched hero is paid the amount times the bench share, rounded down. The table is untouched.
[[nodiscard]] std::vector<GrowthChange> award(const XpTable& xp, const std::vector<std::string>& party, int64_t amount,
                                              const std::optional<std::vector<std::string>>& fielded = std::nullopt);

}  // namespace Growth
