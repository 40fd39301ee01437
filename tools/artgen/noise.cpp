/*
 * Repeatable noise from pure functions: hash01 scrambles a cell and a seed, value_noise blends the
 * hashes of four corners, and fractal_noise averages octaves of that, while bayer4 stands apart as
 * an ordered dither threshold.
 */
#include "noise.h"

#include <cmath>

namespace artgen {

double hash01(int x, int y, uint32_t seed) {
  uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  h *= 0x297a2d39u;
  h ^= h >> 15;
  // Keeping 24 bits gives 0 up to, but not including, 1.
  return (h >> 8) / double(1u << 24);
}

double value_noise(double x, double y, uint32_t seed) {
  // Floor keeps the fractions right below zero: -0.25 gives cell -1 and fraction 0.75.
  int ix = int(std::floor(x)), iy = int(std::floor(y));
  double fx = x - ix, fy = y - iy;
  double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  double a = hash01(ix, iy, seed), b = hash01(ix + 1, iy, seed);
  double c = hash01(ix, iy + 1, seed), d = hash01(ix + 1, iy + 1, seed);
  double top = a + (b - a) * sx, bottom = c + (d - c) * sx;
  return top + (bottom - top) * sy;
}

double fractal_noise(double x, double y, uint32_t seed, int octaves) {
  double sum = 0, weight = 0.5, total = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += weight * value_noise(x, y, seed + uint32_t(i) * 977u);
    total += weight;
    x *= 2.0;
    y *= 2.0;
    weight *= 0.5;
  }
  return total > 0 ? sum / total : 0.0;
}

double bayer4(int x, int y) {
  static const int M[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return (M[y & 3][x & 3] + 0.5) / 16.0;
}

}  // namespace artgen
