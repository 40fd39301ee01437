/*
 * Reduces an element matchup to a sign, and the sign to a row of factors in the element table.
 * `relation` produces the sign that `scaled_damage` and `scaled_posture` accept; both pick their
 * row with `_row` and round in `_scaled`. Every lookup goes through `table()`, so no copy is held
 * here.
 */
#include "core/elements.h"

#include <algorithm>

#include "core/content/content.h"
#include "platform/base/num.h"

namespace Elements {

namespace {

const Multiplier& _row(int rel) {
  const ElementTable& t = table();
  return rel > 0 ? t.advantage : (rel < 0 ? t.disadvantage : t.neutral);
}

// Floor of a positive amount times a factor, at least 1; nothing stays nothing.
int _scaled(int amount, double factor) {
  // Leaves before the minimum of 1 can turn nothing into a hit. At factor 0.5, amount 5 gives 2
  // and amount 1 gives 1.
  if (amount <= 0) return 0;
  return static_cast<int>(std::max<int64_t>(1, num::floor_real(amount * factor)));
}

}  // namespace

const ElementTable& table() { return Content::elements(); }

std::vector<std::string> all() { return table().order; }

std::string name_of(std::string_view element) {
  const std::string* name = table().names.find(element);
  return name ? *name : "";
}

std::string color(std::string_view element) {
  const std::string* colour = table().colors.find(element);
  return colour ? *colour : "9a8a62";
}

std::string beats(std::string_view element) {
  const std::string* beaten = table().counters.find(element);
  return beaten ? *beaten : "";
}

std::string beaten_by(std::string_view element) {
  const auto& counters = table().counters;
  for (size_t i = 0; i < counters.size(); ++i)
    if (counters[i] == element) return counters.ids()[i];
  return "";
}

// Weakness comes first, so a listed element gives +1 even against a guard that beats it. An empty
// guard must leave before the cycle tests, because `beats` also answers "" and two blanks would
// match.
int relation(std::string_view element, std::string_view guard, const std::vector<std::string>& weak) {
  if (element.empty()) return 0;
  if (std::find(weak.begin(), weak.end(), element) != weak.end()) return 1;
  if (guard.empty()) return 0;
  if (beats(element) == guard) return 1;
  if (beats(guard) == element) return -1;
  return 0;
}

int scaled_damage(int amount, int rel) { return _scaled(amount, _row(rel).damage); }

int scaled_posture(int base, int rel) { return _scaled(base, _row(rel).posture); }

int broken_damage(int amount) { return static_cast<int>(num::floor_real(amount * table().break_damage_taken)); }

// Walks the table's order, so a repeated id in `list` adds nothing and an id outside that order is
// dropped.
std::string words(const std::vector<std::string>& list) {
  std::string out;
  for (const auto& id : all())
    if (std::find(list.begin(), list.end(), id) != list.end()) out += name_of(id);
  return out;
}

// Read from the status table itself: the ailments module builds on this one.
std::string of_status(std::string_view name) { return Content::statuses().ailments.get(name).element; }

}  // namespace Elements
