#pragma once

#include "core/FactoryPreset.h"
#include "core/Parameters.h"
#include "engine/Controls.h"
#include "variants/Variant.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// The presets every edition offers: the unit's factory preset first, then starting points for
// common jobs. Each sets parameters by name and leaves the rest at their defaults; a variant takes
// the values of the parameters it exposes, as its own state does.
namespace orvane {

struct Setting {
    std::string_view name; // a parameter's, as in definitions; empty in the unused slots
    float value;
};

struct Preset {
    std::string_view name;
    std::array<Setting, parameterCount> settings;
};

inline constexpr std::array<Preset, 5> presets{{
    {factoryPresetName, {}},
    // Rumble off; a little harmonic colour; presence at 3 kHz and air; about 3:1 on the peaks.
    {"Vocal",
     {{{"Drive", 20},
       {"Tone", 25},
       {"Bass", -1},
       {"Treble", 2},
       {"Mid Frequency", 3000},
       {"Mid Gain", 1.5f},
       {"Level", 40},
       {"Low Cut", 1}}}},
    // Saturation for glue, weight and snap, the boxiness around 400 Hz eased; gentle compression.
    {"Drum Bus",
     {{{"Drive", 35},
       {"Bass", 2},
       {"Treble", 1.5f},
       {"Mid Frequency", 400},
       {"Mid Gain", -1.5f},
       {"Level", 30}}}},
    // Warmth and growl: more drive, low end up, definition at 800 Hz, firmer compression.
    {"Bass",
     {{{"Drive", 30},
       {"Tone", -25},
       {"Bass", 2},
       {"Treble", -1},
       {"Mid Frequency", 800},
       {"Mid Gain", 1.5f},
       {"Level", 50}}}},
    // Barely coloured: a touch of drive, a tilt towards air, compression on the loudest peaks.
    {"Gentle Master", {{{"Drive", 10}, {"Bass", 0.5f}, {"Treble", 1}, {"Level", 15}}}},
}};

// The identifier of the parameter of that name, or nothing.
constexpr std::optional<std::uint32_t> parameterNamed(std::string_view name) {
    for (std::uint32_t id = 0; id < parameterCount; ++id) {
        if (definitions[id].name == name) {
            return id;
        }
    }
    return std::nullopt;
}

static_assert(
    [] {
        for (const Preset& p : presets) {
            std::array<bool, parameterCount> set{};
            for (const Setting& s : p.settings) {
                if (s.name.empty()) {
                    continue;
                }
                const std::optional<std::uint32_t> id = parameterNamed(s.name);
                if (!id || set[*id]) {
                    return false;
                }
                set[*id] = true;
                // What a restore admits: within range, and whole for a switch or a whole-number
                // parameter.
                const Definition& d = definitions[*id];
                if (s.value < d.minimum || d.maximum < s.value) {
                    return false;
                }
                if ((d.isSwitch || d.wholeNumber) &&
                    s.value != static_cast<float>(static_cast<long>(s.value))) {
                    return false;
                }
            }
        }
        return true;
    }(),
    "each preset names parameters that exist, each once, at values a restore admits");

static_assert(
    [] {
        for (const Preset& p : presets) {
            if (p.name.empty()) {
                return false;
            }
            for (const Preset& q : presets) {
                if (&p != &q && p.name == q.name) {
                    return false;
                }
            }
        }
        for (const Setting& s : presets.front().settings) {
            if (!s.name.empty()) {
                return false;
            }
        }
        return true;
    }(),
    "presets have distinct names, and the factory preset, first, leaves every default");

// The preset named so, or null.
constexpr const Preset* presetNamed(std::string_view name) {
    for (const Preset& p : presets) {
        if (p.name == name) {
            return &p;
        }
    }
    return nullptr;
}

// All nine values of a preset in a variant: those it sets of the parameters the variant exposes,
// the others' defaults.
constexpr ParameterVector presetValues(const Preset& p, const Variant& v) {
    ParameterVector values = defaultValues;
    for (const Setting& s : p.settings) {
        if (const std::optional<std::uint32_t> id = parameterNamed(s.name); id && v.exposes(*id)) {
            values[*id] = s.value;
        }
    }
    return values;
}

} // namespace orvane
