// The game's sound effects, one recipe per effect name, built from the synth voices: drums,
// gongs, cymbals, wood, plucked and bowed strings and shaped noise. Each recipe draws from its
// own generator seeded by its name, so an effect never changes when others are added or
// reordered. A made effect is finished: no DC, silent first and last samples, and the same
// loudness as every other effect.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sfxgen/synth.h"

namespace effects {

// Loudness every effect is brought to (dB of the loudest 100 ms, ear-weighted) and its peak cap.
constexpr double TARGET_DB = -15.0;
constexpr double CEILING = 0.89;

// The names that have a recipe, sorted.
std::vector<std::string> names();

// The finished effect, or nullopt for a name with no recipe.
std::optional<synth::Samples> make(std::string_view name);

}  // namespace effects
