#pragma once

#include "platform/gfx/Bitmap.h"

#include <cstdint>

// Deterministic noise for metal and paper surfaces, so every build draws the same pictures.
namespace artwork {

// White noise in 0 … 1 for an integer lattice point.
double hash(std::int64_t x, std::int64_t y, std::uint32_t seed);
// Smooth value noise in 0 … 1 with features about one unit across.
double noise(double x, double y, std::uint32_t seed);
// Value noise summed over octaves, each half the size and weight of the one before; 0 … 1.
double fractal(double x, double y, int octaves, std::uint32_t seed);

// Multiplies a pixel's colour by `gain` (1 leaves it alone), keeping it in range.
void shade(gfx::Bitmap::Rgba& pixel, double gain);

} // namespace artwork
