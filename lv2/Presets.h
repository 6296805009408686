#pragma once

#include "core/FactoryPreset.h"
#include "core/Parameters.h"
#include "engine/Controls.h"
#include "variants/ThisVariant.h"

#include <array>
#include <cstdint>
#include <string_view>

// The LV2 plug-ins' presets: the unit's factory preset first, then starting points for common
// jobs. Values by parameter identifier (Drive, Tone, Bass, Treble, Mid Frequency, Mid Gain,
// Level, Output, Low Cut); a variant takes those of the parameters it exposes and leaves the
// others at their defaults, as its own state does.
namespace orvane::lv2 {

struct Preset {
    std::string_view name;
    ParameterVector values;
};

inline constexpr std::array<Preset, 5> presets{{
    {factoryPresetName, defaultValues},
    // Rumble off; a little harmonic colour; presence at 3 kHz and air; about 3:1 on the peaks.
    {"Vocal", {20, 25, -1, 2, 3000, 1.5f, 40, 0, 1}},
    // Saturation for glue, weight and snap, the boxiness around 400 Hz eased; gentle compression.
    {"Drum Bus", {35, 0, 2, 1.5f, 400, -1.5f, 30, 0, 0}},
    // Warmth and growl: more drive, low end up, definition at 800 Hz, firmer compression.
    {"Bass", {30, -25, 2, -1, 800, 1.5f, 50, 0, 0}},
    // Barely coloured: a touch of drive, a tilt towards air, compression on the loudest peaks.
    {"Gentle Master", {10, 0, 0.5f, 1, 1000, 0, 15, 0, 0}},
}};

static_assert(
    [] {
        for (const Preset& p : presets) {
            for (std::uint32_t id = 0; id < parameterCount; ++id) {
                const Definition& d = definitions[id];
                const float v = p.values[id];
                if (v < d.minimum || d.maximum < v || (d.isSwitch && v != 0 && v != 1)) {
                    return false;
                }
            }
        }
        return true;
    }(),
    "every preset value lies inside its parameter's range");

// A preset's values for this variant.
constexpr ParameterVector presetValues(const Preset& p) {
    ParameterVector values = defaultValues;
    for (const std::uint32_t id : variant.exposed) {
        values[id] = p.values[id];
    }
    return values;
}

} // namespace orvane::lv2
