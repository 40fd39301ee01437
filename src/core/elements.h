// Elements: the element kinds that every blow, guard, weakness, star, mark and joint attack is
// written in, the counter cycle between them, and the factors an element advantage puts on
// damage and posture. Plain functions over the element table of the data; they keep no state
// of their own and never change the table. Scaling floors real products with the one tolerance
// of platform/base/num.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/content/records.h"

namespace Elements {

// The whole element table as the data gives it.
const ElementTable& table();
// The element kinds in their canonical order.
std::vector<std::string> all();
// Display name (Chinese source text), "" when the table has none.
std::string name_of(std::string_view element);
// Six-digit hex colour, the neutral "9a8a62" when the element has none.
std::string color(std::string_view element);
// The element that `element` beats, "" when none.
std::string beats(std::string_view element);
// The first element, in the table's order of counters, that beats `element`; "" when none.
std::string beaten_by(std::string_view element);
// +1, 0 or -1: a blow of `element` against a unit guarded by `guard` and weak to `weak`.
int relation(std::string_view element, std::string_view guard, const std::vector<std::string>& weak = {});
// Damage after the relation's factor: 0 for nothing, else at least 1.
int scaled_damage(int amount, int rel);
// Posture loss after the relation's factor: 0 for nothing, else at least 1.
int scaled_posture(int base, int rel);
// Damage dealt to a broken unit; may fall to 0.
int broken_damage(int amount);
// The names of the listed elements in canonical order, joined without separator.
std::string words(const std::vector<std::string>& list);
// The element of an ailment, "" when none.
std::string of_status(std::string_view name);

}  // namespace Elements
