// Drill matching: a drill is an encounter played to a script of steps (the command the player
// must give, the command the enemy gives, the d20 results to force, the adviser's words). This
// module reads the scripts and finds, for a step's pattern, the legal command it means in the
// current battle: the first match in the engine's list order. Plain functions with no state;
// nothing here changes a battle except `play_through`, which applies the steps.
#pragma once

#include <string_view>
#include <vector>

#include "core/battle/battle.h"
#include "platform/base/json.h"

namespace Drill {

// The encounter's script from the drill data, {} when it has none.
const Json& script_for(std::string_view encounter_id);
// The script's steps, [] when none.
const Json& steps(std::string_view encounter_id);

// The unit a reference names: "at:<side>:<row>:<col>" (that square, which must hold a unit) or a
// hero id (its unit on the player's board, else on the enemy's). Null when it names none.
const UnitRecord* unit_ref(const Battle& battle, const Json& ref);

// Whether a listed command is the one a pattern (a partial command) means.
bool _matches(const Battle& battle, const Command& option, const Json& pattern);

// The first legal command matching the pattern, {} when none does.
Command resolve(const Battle& battle, const Json& pattern);

// Plays the drill's steps on a started battle: each step's command (the player's `do`, else the
// enemy's) is resolved, its rolls forced and the command applied; a step that matches nothing
// ends the run. One record {step, ok, events} per step tried.
std::vector<Json> play_through(Battle& battle, std::string_view encounter_id);

}  // namespace Drill
