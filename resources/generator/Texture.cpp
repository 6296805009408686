#include "Texture.h"

#include <algorithm>
#include <cmath>

namespace artwork {

double hash(std::int64_t x, std::int64_t y, std::uint32_t seed) {
    std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull ^
                      static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4Full ^
                      (static_cast<std::uint64_t>(seed) << 32);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return static_cast<double>(h >> 11) / static_cast<double>(1ull << 53);
}

double noise(double x, double y, std::uint32_t seed) {
    const double fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<std::int64_t>(fx), iy = static_cast<std::int64_t>(fy);
    const auto smooth = [](double t) {
        return t * t * (3 - 2 * t);
    };
    const double tx = smooth(x - fx), ty = smooth(y - fy);
    const double top = hash(ix, iy, seed) + (hash(ix + 1, iy, seed) - hash(ix, iy, seed)) * tx;
    const double bottom =
        hash(ix, iy + 1, seed) + (hash(ix + 1, iy + 1, seed) - hash(ix, iy + 1, seed)) * tx;
    return top + (bottom - top) * ty;
}

double fractal(double x, double y, int octaves, std::uint32_t seed) {
    double sum = 0, weight = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += noise(x, y, seed + i) * weight;
        total += weight;
        // Turning and shifting each octave keeps the lattices from lining up into a grid.
        const double turnedX = 0.825 * x - 0.565 * y, turnedY = 0.565 * x + 0.825 * y;
        x = 2 * turnedX + 17.3;
        y = 2 * turnedY + 9.1;
        weight /= 2;
    }
    return sum / total;
}

void shade(gfx::Bitmap::Rgba& p, double gain) {
    const auto scaled = [gain](std::uint8_t v) {
        return static_cast<std::uint8_t>(std::clamp(std::lround(v * gain), 0l, 255l));
    };
    p.red = scaled(p.red);
    p.green = scaled(p.green);
    p.blue = scaled(p.blue);
}

} // namespace artwork
