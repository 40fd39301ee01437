// Ailments: the harmful timed statuses of the status table, each of one element: how much
// one tick of each deals, which heal or cure removes it through the counter cycle, and the
// numbers of fracture and the frost ward. Plain functions over the status table of the data;
// they keep no state of their own and never change the table. Doses round halves away from
// zero; fracture floors and ceils with the one tolerance of platform/base/num.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/content/records.h"

namespace Ailments {

// The whole status table as the data gives it.
const StatusTable& table();
// The ailments in the order they are searched for a cure and ticked.
std::vector<std::string> all();
bool is_ailment(std::string_view name);
// The ailment's record, an empty record when none.
const AilmentDef& spec(std::string_view name);
std::string name_of(std::string_view name);
std::string element_of(std::string_view name);
std::string tick_kind(std::string_view name);
// The most turns with which an ailment can be laid.
int max_turns();
// The ailment a heal or cure of `element` removes, "" when none.
std::string cured_by(std::string_view element);
// The element that cures the ailment `name`, "" when none.
std::string cure_of(std::string_view name);
// Damage of one tick of `name` laid with `power` (below 0: the table's base power) on a unit
// of armour `defence`; 0 for an ailment that deals none.
int dose(std::string_view name, double power, int defence);
// The armour fracture takes from `defence`; at least 1.
int defence_cut(int defence);
// The posture loss `takes` raised by fracture.
int fractured_posture(int takes);

}  // namespace Ailments
