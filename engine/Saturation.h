#pragma once

#include <cmath>

// The Drive stage's curve is the cubic soft clipper f(v) = v - v³/3, held at ±2/3 from |v| = 1
// on. The stage works with its residue r(v) = f(v) - v and the residue's antiderivative, whose
// difference quotient over two samples stands in for r and so attenuates aliasing.
namespace orvane::saturation {

inline double residue(double v) {
    if (std::fabs(v) < 1) {
        return v * v * v * (-1.0 / 3);
    }
    return std::copysign(2.0 / 3.0, v) - v;
}

// Even in v; both pieces give -1/12 at |v| = 1.
inline double residueIntegral(double v) {
    const double a = std::fabs(v);
    if (a < 1) {
        const double v2 = v * v;
        return v2 * v2 * (-1.0 / 12);
    }
    return a * (2.0 / 3) - v * v * 0.5 - 0.25;
}

} // namespace orvane::saturation
