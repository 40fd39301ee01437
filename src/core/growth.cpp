/*
 * Turns experience into a level by the threshold table, and a level into hero numbers by the
 * role's steps. `level_for` underlies `progress`, `levels` and `award`; `grown` adds what `gained`
 * sums, and `heal_percent` and `changes` read the grown copies. Entry i of the thresholds belongs
 * to level i + 1, an offset that `level_for`, `next_at` and `progress` must share.
 */
#include "core/growth.h"

#include <algorithm>
#include <cmath>

#include "core/content/content.h"
#include "core/words.h"
#include "i18n/game_text.h"
#include "platform/base/num.h"

namespace Growth {

namespace {

int64_t _xp_of(const XpTable& xp, const std::string& hero) {
  auto it = xp.find(hero);
  return it == xp.end() ? 0 : it->second;
}

// The grown numbers also go into the copy's JSON, so that readers of either agree.
void _write_numbers(HeroDef& hero) {
  hero.raw["hp"] = hero.hp;
  hero.raw["ac"] = hero.ac;
  hero.raw["atk"] = hero.atk;
  hero.raw["dmg"] = hero.dmg.to_json();
}

}  // namespace

Json GrowthChange::to_json() const {
  return Json{
      {"hero", hero},         {"fielded", fielded},           {"gained", gained},          {"xp_before", xp_before},
      {"xp_after", xp_after}, {"level_before", level_before}, {"level_after", level_after}};
}

const std::vector<int64_t>& thresholds() { return Content::growth().xp_to_reach; }

int max_level() { return std::max<int>(1, int(thresholds().size())); }

// Scans the whole table and keeps the last threshold at or below `xp`, so the table has to ascend.
// With 0, 100, 300, an experience of 150 gives level 2; experience below every threshold stays at
// level 1.
int level_for(int64_t xp) {
  int level = 1;
  const auto& table = thresholds();
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i] <= xp) level = int(i) + 1;
  }
  return level;
}

// The table counts from 0, so index `level` holds the threshold of the level after it. With three
// entries, level 2 reads the third and level 3 gives -1.
int64_t next_at(int level) {
  const auto& table = thresholds();
  if (level < 1 || size_t(level) >= table.size()) return -1;
  return table[size_t(level)];
}

double progress(int64_t xp) {
  int level = level_for(xp);
  int64_t target = next_at(level);
  // This must precede the lookup below: with an empty table `next_at(1)` is -1, and reading the
  // first threshold would run out of range.
  if (target == -1) return 1.0;
  int64_t floor = thresholds()[size_t(level - 1)];
  // The lower bound of 1 keeps the division defined. With thresholds 0, 100, 300, an experience of
  // 150 is 50 of 200, so 0.25.
  double span = std::max(1.0, double(target) - double(floor));
  return num::clamp_real((double(xp) - double(floor)) / span, 0.0, 1.0);
}

GrowthStep step(std::string_view role, int level) {
  const auto& by_role = Content::growth().by_role;
  auto steps = by_role.find(std::string(role));
  if (steps == by_role.end()) return {};
  auto found = steps->second.find(level);
  return found == steps->second.end() ? GrowthStep{} : found->second;
}

// Level 1 is the hero as written, so summing starts at 2 and a level of 1 or less gains nothing.
GrowthStep gained(std::string_view role, int level) {
  GrowthStep sum;
  int top = std::min(level, max_level());
  for (int l = 2; l <= top; ++l) sum += step(role, l);
  return sum;
}

// Expects the hero as written: the full sum of steps goes on top of the numbers passed in, so
// growing a grown copy would count the steps twice. The damage bonus takes the role's steps alone,
// without the boon.
HeroDef grown(const HeroDef& hero, int level, const StatMods& boon) {
  HeroDef copy = hero;
  int reached = int(num::clamp(level, 1, max_level()));
  GrowthStep gain = gained(hero.role, reached);
  copy.hp = clamped_sum(hero.hp, gain.hp, boon.hp);
  copy.ac = clamped_sum(hero.ac, gain.ac, boon.ac);
  copy.atk = clamped_sum(hero.atk, gain.atk, boon.atk);
  copy.dmg.bonus = clamped_sum(hero.dmg.bonus, gain.dmg);
  _write_numbers(copy);
  // Raw JSON gets a fate value only when the boon carries one, so a plain level change adds no
  // such key.
  if (boon.fate != 0) {
    copy.fate = clamped_sum(hero.fate, boon.fate);
    copy.raw["fate"] = copy.fate;
  }
  copy.level = reached;
  copy.raw["level"] = reached;
  return copy;
}

HeroDef grown(const HeroDef& hero, int level, const Json& boon) {
  return grown(hero, level, StatMods::from_json(boon));
}

bool heals(const HeroDef& hero) {
  if (!hero.skill) return false;
  for (const Json& op : hero.skill->ops) {
    if (json::str(op, "op") == "heal") return true;
  }
  return false;
}

// The divisor is at least 1, so written hit points of 0 do not divide by zero. Written 40 and
// grown 50 give 125.
int heal_percent(const HeroDef& hero, int level) {
  double written = double(std::max(1, hero.hp));
  return int(num::round_half_away(100.0 * grown(hero, level).hp / written));
}

double bench_share() { return num::clamp_real(Content::growth().bench_share, 0.0, 1.0); }

double home_share() { return num::clamp_real(Content::growth().home_share, 0.0, 1.0); }

std::vector<StatChangeRow> changes(const HeroDef& hero, int from_level, int to_level) {
  // A label stays Chinese source, worded by the screen that shows it.
  auto label = [](std::string_view key) { return std::string(Words::find(Words::GROWTH_LABELS, key)->word); };
  std::vector<StatChangeRow> rows;
  HeroDef before = grown(hero, from_level);
  HeroDef after = grown(hero, to_level);
  if (before.hp != after.hp) rows.push_back({label("hp"), std::to_string(before.hp), std::to_string(after.hp)});
  if (before.ac != after.ac) rows.push_back({label("ac"), std::to_string(before.ac), std::to_string(after.ac)});
  if (before.atk != after.atk) {
    rows.push_back({label("atk"), GameText::format_id("G:src/core/growth:125:0:fmt", "%+d", {int64_t(before.atk)}),
                    GameText::format_id("G:src/core/growth:125:1:fmt", "%+d", {int64_t(after.atk)})});
  }
  if (before.dmg.bonus != after.dmg.bonus) {
    auto dice_args = [](const DiceSpec& d) { return FmtArgs{int64_t(d.count), int64_t(d.sides), int64_t(d.bonus)}; };
    rows.push_back({label("dmg"), GameText::format_id("G:src/core/growth:127:0:fmt", "%dd%d%+d", dice_args(before.dmg)),
                    GameText::format_id("G:src/core/growth:127:1:fmt", "%dd%d%+d", dice_args(after.dmg))});
  }
  if (heals(hero)) {
    int heal_before = heal_percent(hero, from_level);
    int heal_after = heal_percent(hero, to_level);
    // Different hit points can round to the same percentage: written 1000, grown 1001 and 1002
    // both show 100, and then no row is added.
    if (heal_before != heal_after) {
      rows.push_back({label("heal"), GameText::format_id("G:src/core/growth:129:0:fmt", "%d%%", {int64_t(heal_before)}),
                      GameText::format_id("G:src/core/growth:129:1:fmt", "%d%%", {int64_t(heal_after)})});
    }
  }
  return rows;
}

HeroLevels levels(const XpTable& xp, const std::vector<std::string>& party) {
  HeroLevels out;
  for (const std::string& hero : party) out[hero] = level_for(_xp_of(xp, hero));
  return out;
}

// Each change is worked out from `xp` as given, so a hero listed twice gets two changes starting
// from the same total. A negative amount pays 0.
std::vector<GrowthChange> award(const XpTable& xp, const std::vector<std::string>& party, int64_t amount,
                                const std::optional<std::vector<std::string>>& fielded) {
  std::vector<GrowthChange> out;
  int64_t paid = std::max<int64_t>(0, amount);
  for (const std::string& hero : party) {
    GrowthChange change;
    change.hero = hero;
    change.fielded = !fielded || std::find(fielded->begin(), fielded->end(), hero) != fielded->end();
    change.gained = change.fielded ? paid : num::floor_real(double(paid) * bench_share());
    change.xp_before = _xp_of(xp, hero);
    // Compares by subtraction because the sum itself could overflow. The gain is never negative,
    // so the subtraction stays in range, and a total too large stops at INT64_MAX.
    change.xp_after = change.xp_before > INT64_MAX - change.gained ? INT64_MAX : change.xp_before + change.gained;
    change.level_before = level_for(change.xp_before);
    change.level_after = level_for(change.xp_after);
    out.push_back(change);
  }
  return out;
}

}  // namespace Growth
