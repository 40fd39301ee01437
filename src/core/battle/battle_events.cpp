/*
 * Builds the JSON records that report battle events and looks kinds up in the catalogue; building
 * an event does not check its kind, so that test is a separate call.
 */
#include "core/battle/battle_events.h"

#include <algorithm>

bool is_event_kind(std::string_view kind) {
  return std::find(EVENT_KINDS.begin(), EVENT_KINDS.end(), kind) != EVENT_KINDS.end();
}

BattleEvent make_event(std::string_view kind, Json keys) {
  BattleEvent event = Json::object();
  event["e"] = std::string(kind);
  if (keys.is_object()) {
    // Keys are copied after the kind is set, so an "e" among them would replace it.
    for (auto& [key, value] : keys.items()) event[key] = std::move(value);
  }
  return event;
}

Json roll_json(const D20Roll& roll) {
  Json rolls = Json::array();
  for (int r : roll.rolls) rolls.push_back(r);
  return Json{{"rolls", std::move(rolls)}, {"value", roll.value}, {"mode", roll.mode}};
}
