// Small readers the campaign's bodies share: list membership, safe reads of saved or handed-over
// records, and the check that a party is three distinct known heroes.
#pragma once

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "core/stars.h"
#include "platform/base/json.h"
#include "platform/base/num.h"

namespace campaign_read {

inline bool has(const std::vector<std::string>& list, std::string_view id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

// A whole number of a record within int: a wrong type reads as `def`, 1e30 as INT_MAX.
inline int int_of(const Json& record, std::string_view key, int def = 0) {
  return int(num::clamp(json::integer(record, key, def), INT_MIN, INT_MAX));
}

// The texts of a list; other items are left out.
inline std::vector<std::string> strings_of(const Json& record, std::string_view key) {
  std::vector<std::string> out;
  for (const Json& item : json::arr(record, key))
    if (item.is_string()) out.push_back(item.get<std::string>());
  return out;
}

inline Json stars_json(const Stars::StarTable& stars) {
  Json out = Json::object();
  for (const auto& [hero, star] : stars) out[hero] = star;
  return out;
}

// Exactly three heroes, each known and none twice.
bool three_known(const std::vector<std::string>& heroes);

}  // namespace campaign_read
