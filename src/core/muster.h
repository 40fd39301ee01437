// Muster: the heroes a stage binds to the party, which of them are guests of that stage, how
// a party of three makes room for them, and the experience at which a guest fights. Reads the
// encounters, heroes and growth data through Content; keeps no state and changes nothing it
// is given.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/json.h"

namespace Muster {

// The party after the bound heroes were seated, and one [came, stood] pair per hero seated,
// in bound order; "stood" is "" for a free seat.
struct Seating {
  std::vector<std::string> party;
  std::vector<std::pair<std::string, std::string>> swaps;
  bool operator==(const Seating&) const = default;
  Json to_json() const;
};

// The known hero ids the stage's "bound" list names, each once, in order.
std::vector<std::string> bound(std::string_view encounter_id);
// The bound heroes not in the company, in bound order.
std::vector<std::string> guests(std::string_view encounter_id, const std::vector<std::string>& company);
// Seats the bound heroes: a free seat first, else the last seat not held by a bound hero.
Seating seated(const std::vector<std::string>& party, std::string_view encounter_id);
// The experience at which the stage's level begins.
int64_t guest_xp(std::string_view encounter_id);
// True when exactly three ids are given and every bound hero is among them.
bool allowed(const std::vector<std::string>& party, std::string_view encounter_id);
// Every party of three holding the stage's first three bound heroes, the free seats filled by
// each combination of the roster's other heroes in roster order.
std::vector<std::vector<std::string>> parties(const std::vector<std::string>& roster, std::string_view encounter_id);

}  // namespace Muster
