// The stage backgrounds, by background name, and the road map's thumbnails, by stage id.
#pragma once

#include <vector>

#include "art_set.h"

namespace artgen {

// A thumbnail shows the 512 x 256 of its background from (128, 20), where the landmarks stand,
// at a quarter of the size.
inline constexpr int THUMB_W = 128, THUMB_H = 64, THUMB_LEFT = 128, THUMB_TOP = 20;

// The backgrounds, their middles darkened for the board; `open`, when given, gets each one as
// it is before that, for the thumbnails.
std::vector<Artwork> stage_backgrounds(std::vector<Artwork>* open = nullptr);
Canvas thumbnail(const Canvas& background);
// The thumbnails of the road's stages, thumb_bg_<stage id>, each of its stage's background.
std::vector<Artwork> road_thumbnails(const std::vector<Artwork>& backgrounds);

}  // namespace artgen
