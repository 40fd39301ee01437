// Deterministic noise for the art: a sine-free integer hash, smooth value noise and an ordered
// 4 x 4 dither. The same coordinates and seed give the same value on every machine, so the
// generated pictures never change between runs.
#pragma once

#include <cstdint>

namespace artgen {

// A value in [0, 1) from whole coordinates and a seed.
double hash01(int x, int y, uint32_t seed);
// Smooth value noise in [0, 1) at a real point, cells one unit wide.
double value_noise(double x, double y, uint32_t seed);
// Octaves of value noise, each half the weight and twice the frequency of the last; [0, 1).
double fractal_noise(double x, double y, uint32_t seed, int octaves);
// The ordered-dither threshold of a pixel, in (0, 1).
double bayer4(int x, int y);

}  // namespace artgen
