#pragma once

#include "core/Parameters.h"

#include <cmath>
#include <cstdint>

namespace orvane {

// The fraction 0 … 1 of a knob's travel that a value stands for, by its parameter's taper; not
// clamped.
inline float knobPosition(std::uint32_t id, float value) {
    const Definition& d = definitions[id];
    switch (d.taper) {
    case Taper::zeroAtCentre:
        return value < 0 ? (1 - value / d.minimum) * 0.5f : (value / d.maximum + 1) * 0.5f;
    case Taper::logarithmic:
        return std::log(value / d.minimum) / std::log(d.maximum / d.minimum);
    case Taper::linear:
        break;
    }
    return (value - d.minimum) / (d.maximum - d.minimum);
}

// The value at a fraction of the knob's travel: the inverse of knobPosition.
inline float knobValue(std::uint32_t id, float position) {
    const Definition& d = definitions[id];
    switch (d.taper) {
    case Taper::zeroAtCentre:
        return position < 0.5f ? (1 - 2 * position) * d.minimum : (2 * position - 1) * d.maximum;
    case Taper::logarithmic:
        return d.minimum * std::pow(d.maximum / d.minimum, position);
    case Taper::linear:
        break;
    }
    return d.minimum + (d.maximum - d.minimum) * position;
}

} // namespace orvane
