// The drawing routines behind `interface_art`, one per family of pictures; each appends its
// pictures with their packaged paths.
#pragma once

#include <vector>

#include "art_set.h"

namespace artgen {

void add_frames(std::vector<Artwork>& out);
void add_plates(std::vector<Artwork>& out);
void add_scenes(std::vector<Artwork>& out);

}  // namespace artgen
