// The card pictures, by card id: every card that is not a troop (a troop card shows its troop's
// portrait).
#pragma once

#include <vector>

#include "art_set.h"

namespace artgen {

std::vector<Artwork> card_art();

}  // namespace artgen
