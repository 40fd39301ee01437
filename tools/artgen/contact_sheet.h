// The contact sheet: every picture of a set laid out on one canvas at a whole-number scale,
// row by row on the kit's backdrop colour, for a person to look over the whole art set at once.
#pragma once

#include <vector>

#include "art_set.h"

namespace artgen {

// Pictures in the given order, left to right in rows no wider than `width` (a picture wider
// than that gets a row of its own), `times` as large, 8 pixels apart.
Canvas contact_sheet(const std::vector<Artwork>& art, int times = 2, int width = 1400);

}  // namespace artgen
