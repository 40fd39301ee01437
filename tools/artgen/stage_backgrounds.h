// The stage backgrounds, by background name, and the road map's thumbnails, by stage id.
#pragma once

#include <vector>

#include "art_set.h"

namespace artgen {

// A thumbnail shows the upper 640 x 320 of its background at a fifth of the size.
inline constexpr int THUMB_W = 128, THUMB_H = 64;

std::vector<Artwork> stage_backgrounds();
Canvas thumbnail(const Canvas& background);
// The thumbnails of the road's stages, thumb_bg_<stage id>, each of its stage's background.
std::vector<Artwork> road_thumbnails(const std::vector<Artwork>& backgrounds);

}  // namespace artgen
