/*
 * Looks each ailment up afresh in the shared status table and derives cures and damage from its
 * record. Cures follow the element cycle both ways: from an element to the ailment it beats, and
 * from an ailment to the element beating it.
 */
#include "core/ailments.h"

#include <algorithm>

#include "core/content/content.h"
#include "core/elements.h"
#include "platform/base/num.h"

namespace Ailments {

const StatusTable& table() { return Content::statuses(); }

std::vector<std::string> all() { return table().order; }

bool is_ailment(std::string_view name) { return table().ailments.contains(name); }

const AilmentDef& spec(std::string_view name) { return table().ailments.get(name); }

std::string name_of(std::string_view name) { return spec(name).name; }
std::string element_of(std::string_view name) { return spec(name).element; }
std::string tick_kind(std::string_view name) { return spec(name).tick; }

int max_turns() { return table().max_turns; }

std::string cured_by(std::string_view element) {
  if (element.empty()) return "";
  const std::string beaten = Elements::beats(element);
  if (beaten.empty()) return "";
  // The first match in table order wins when several ailments share the beaten element.
  for (const auto& name : all())
    if (element_of(name) == beaten) return name;
  return "";
}

std::string cure_of(std::string_view name) {
  const std::string element = element_of(name);
  return element.empty() ? std::string() : Elements::beaten_by(element);
}

int dose(std::string_view name, double power, int defence) {
  const double rate = spec(name).rate;
  // Returns before the minimum of 1 below, which would make a harmless ailment hurt.
  if (rate <= 0.0) return 0;
  const double strength = power >= 0.0 ? power : table().power_base;
  // Doubling the armour halves the dose; armour below 1 counts as 1, avoiding division by zero.
  const double raw = rate * strength * table().power_defence_ref / std::max(1, defence);
  return static_cast<int>(std::max<int64_t>(1, num::round_half_away(raw)));
}

int defence_cut(int defence) {
  // Defence 0 still gives 1, so the cut can exceed the armour.
  return static_cast<int>(std::max<int64_t>(1, num::floor_real(defence * spec("fractured").defence_cut)));
}

int fractured_posture(int takes) {
  if (takes <= 0) return 0;
  return static_cast<int>(num::ceil_real(takes * spec("fractured").posture_taken));
}

}  // namespace Ailments
