// Full figures, 128 x 224, and what the idle animation needs to know about each: where the
// eyes are, the skin round them, a path along the blade for the glint, and the rows where the
// head, chest and hips are.
#pragma once

#include <vector>

#include "canvas.h"
#include "people.h"

namespace artgen {

struct FigureArt {
  Canvas picture;
  Rgba skin;
  std::vector<std::vector<int>> cells;  // the open eyes, [x, y, w, h]
  std::vector<std::vector<int>> glint;  // points along the blade, [x, y]
  int top = 0, chest = 0, hip = 0;
};

FigureArt figure(const Look& look);
// The player's leader in the seven-star show: charging in with the banner, then roaring with
// it raised; drawn to the show's stances for them.
Canvas leader_charge(const Look& look);
Canvas leader_roar(const Look& look);

}  // namespace artgen
