#pragma once

#include "engine/Controls.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace orvane {

// One parameter as hosts, the panel, the state validator and the command line all see it.
struct Definition {
    const char* name;  // full name shown by hosts
    const char* label; // engraved on the panel
    const char* unit;  // "%", "dB", "Hz" or empty; the host-facing unit type goes by identifier
    float minimum;
    float maximum;
    float defaultValue; // at construction and the editor's reset value
    bool isSwitch;      // rounded to 0 or 1, a Boolean to hosts, never ramped
    bool wholeNumber;   // a restored state must hold a whole number
};

// The single source of every parameter's name, range, default and kind, indexed by identifier.
inline constexpr std::array<Definition, parameterCount> definitions{{
    {"Drive", "DRIVE", "%", 0, 100, 0, false, false},
    {"Tone", "TONE", "%", -100, 100, 0, false, false},
    {"Bass", "BASS", "dB", -5, 5, 0, false, false},
    {"Treble", "TREBLE", "dB", -5, 5, 0, false, false},
    {"Mid Frequency", "MID FREQ", "Hz", 200, 5000, 1000, false, false},
    {"Mid Gain", "MID GAIN", "dB", -4, 4, 0, false, false},
    {"Level", "LEVEL", "%", 0, 100, 0, false, false},
    {"Output", "OUT", "dB", -18, 12, 0, false, false},
    {"Low Cut", "LOW CUT", "", 0, 1, 0, true, false},
}};

static_assert(
    [] {
        for (const Definition& d : definitions) {
            if (!(d.minimum < d.maximum) || d.defaultValue < d.minimum ||
                d.maximum < d.defaultValue) {
                return false;
            }
        }
        return true;
    }(),
    "every default lies inside its range");

// The vector a fresh unit starts from.
inline constexpr ParameterVector defaultValues = [] {
    ParameterVector values{};
    for (std::size_t i = 0; i < parameterCount; ++i) {
        values[i] = definitions[i].defaultValue;
    }
    return values;
}();

// Clamps to the identifier's range and rounds a switch to 0 or 1 (halves away from zero).
// A NaN passes through: callers refuse non-finite values first. id must be 0 to 8.
inline float normalize(std::uint32_t id, float value) {
    const Definition& d = definitions[id];
    if (value < d.minimum) {
        value = d.minimum;
    } else if (d.maximum < value) {
        value = d.maximum;
    }
    return d.isSwitch ? std::roundf(value) : value;
}

} // namespace orvane
