#pragma once

#include "Lanes.h"

// The Drive stage's curve is the cubic soft clipper f(v) = v - v³/3, held at ±2/3 from |v| = 1
// on. The stage works with its residue r(v) = f(v) - v and the residue's antiderivative, whose
// difference quotient over two samples stands in for r and so attenuates aliasing.
namespace orvane::saturation {

template <class V>
V residue(V v) {
    return lanes::select(lanes::absolute(v) < 1.0, v * v * v * (-1.0 / 3),
                         lanes::withSignOf(2.0 / 3.0, v) - v);
}

// Even in v; both pieces give -1/12 at |v| = 1.
template <class V>
V residueIntegral(V v) {
    const V a = lanes::absolute(v);
    const V square = v * v;
    return lanes::select(a < 1.0, square * square * (-1.0 / 12),
                         a * (2.0 / 3) - square * 0.5 - 0.25);
}

} // namespace orvane::saturation
