#pragma once

#include "core/Parameters.h"

#include <cstdint>

namespace orvane {

// The fraction 0 … 1 of a knob's travel that a value stands for: the parameter's taper, the same
// fraction hosts that automate 0 to 1 see. A value outside the range is held to it.
inline float knobPosition(std::uint32_t id, float value) {
    return static_cast<float>(fractionOf(definitions[id], value));
}

// The value at a fraction of the knob's travel: the inverse of knobPosition.
inline float knobValue(std::uint32_t id, float position) {
    return static_cast<float>(valueAt(definitions[id], position));
}

} // namespace orvane
