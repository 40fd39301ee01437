// Cel shading for the drawn pictures: a part is first drawn as a mask (any opaque pixel
// belongs to it), then laid over the picture in the shades of one ramp, lit from the upper
// left; where the part crosses what is already there, its edge is drawn in its own dark.
#pragma once

#include "canvas.h"
#include "people.h"

namespace artgen {

void lay(Canvas& out, const Canvas& mask, const Ramp& ramp, bool edged = true);
// A round-ended stroke of the given radius into a mask.
void capsule(Canvas& mask, Point a, Point b, double radius);

}  // namespace artgen
