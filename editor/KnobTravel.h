#pragma once

#include "core/Parameters.h"
#include "engine/Controls.h"

#include <cmath>
#include <cstdint>

namespace orvane {

// The fraction 0 … 1 of a knob's travel that a value stands for; not clamped. Output puts 0 dB
// at the top of its travel, each side linear in dB; Mid Frequency is logarithmic.
inline float knobPosition(std::uint32_t id, float value) {
    const Definition& d = definitions[id];
    switch (id) {
    case parameter::output:
        return value < 0 ? (1 - value / d.minimum) * 0.5f : (value / d.maximum + 1) * 0.5f;
    case parameter::midFrequency:
        return std::log(value / d.minimum) / std::log(d.maximum / d.minimum);
    default:
        return (value - d.minimum) / (d.maximum - d.minimum);
    }
}

// The value at a fraction of the knob's travel: the inverse of knobPosition.
inline float knobValue(std::uint32_t id, float position) {
    const Definition& d = definitions[id];
    switch (id) {
    case parameter::output:
        return position < 0.5f ? (1 - 2 * position) * d.minimum : (2 * position - 1) * d.maximum;
    case parameter::midFrequency:
        return d.minimum * std::pow(d.maximum / d.minimum, position);
    default:
        return d.minimum + (d.maximum - d.minimum) * position;
    }
}

} // namespace orvane
