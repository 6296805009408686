#pragma once

#include "engine/Controls.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace orvane {

// What a value counts, as hosts are told it.
enum class Unit { none, percent, decibels, hertz };

// The unit as written after a value: "%", "dB", "Hz", or nothing.
constexpr const char* unitSymbol(Unit unit) {
    switch (unit) {
    case Unit::percent:
        return "%";
    case Unit::decibels:
        return "dB";
    case Unit::hertz:
        return "Hz";
    case Unit::none:
        break;
    }
    return "";
}

// How a knob's travel maps to the value.
enum class Taper {
    linear,
    logarithmic,  // equal ratios for equal turns; the range stays above 0
    zeroAtCentre, // each half linear, 0 at the top, mid-travel; the range spans 0
};

// How a value is written, and so which texts read back as one (core/ValueText.h).
enum class ValueText {
    percent,   // "37%"
    tilt,      // "FLAT" near 0, else signed whole: "+12", "-40"
    frequency, // "447 Hz", "1.00 kHz"
    decibels,  // "-3.5 dB", "+0.0 dB"
    onOff,     // "On", "Off"
};

// One parameter as hosts, the panel, the state validator and the command line all see it.
struct Definition {
    const char* name;  // full name shown by hosts
    const char* label; // engraved on the panel
    Unit unit;
    float minimum;
    float maximum;
    float defaultValue; // at construction and the editor's reset value
    bool isSwitch;      // rounded to 0 or 1, a Boolean to hosts, never ramped
    bool wholeNumber;   // a restored state must hold a whole number
    bool logarithmic;   // hosts show and sweep it on a logarithmic scale
    Taper taper;        // the panel's knob
    ValueText text;     // the panel's readouts and the texts hosts show
};

// The single source of every parameter's name, range, default and kind, indexed by identifier.
inline constexpr std::array<Definition, parameterCount> definitions{{
    {"Drive", "DRIVE", Unit::percent, 0, 100, 0, false, false, false, Taper::linear,
     ValueText::percent},
    {"Tone", "TONE", Unit::percent, -100, 100, 0, false, false, false, Taper::linear,
     ValueText::tilt},
    {"Bass", "BASS", Unit::decibels, -5, 5, 0, false, false, false, Taper::linear,
     ValueText::decibels},
    {"Treble", "TREBLE", Unit::decibels, -5, 5, 0, false, false, false, Taper::linear,
     ValueText::decibels},
    {"Mid Frequency", "MID FREQ", Unit::hertz, 200, 5000, 1000, false, false, true,
     Taper::logarithmic, ValueText::frequency},
    {"Mid Gain", "MID GAIN", Unit::decibels, -4, 4, 0, false, false, false, Taper::linear,
     ValueText::decibels},
    {"Level", "LEVEL", Unit::percent, 0, 100, 0, false, false, false, Taper::linear,
     ValueText::percent},
    {"Output", "OUT", Unit::decibels, -18, 12, 0, false, false, false, Taper::zeroAtCentre,
     ValueText::decibels},
    {"Low Cut", "LOW CUT", Unit::none, 0, 1, 0, true, false, false, Taper::linear,
     ValueText::onOff},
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

static_assert(
    [] {
        for (const Definition& d : definitions) {
            if (d.isSwitch != (d.unit == Unit::none) || (d.logarithmic && d.minimum <= 0)) {
                return false;
            }
        }
        return true;
    }(),
    "a switch, and only a switch, counts nothing; a logarithmic range stays above 0");

static_assert(
    [] {
        for (const Definition& d : definitions) {
            const bool fits = d.taper == Taper::logarithmic    ? d.minimum > 0
                              : d.taper == Taper::zeroAtCentre ? d.minimum < 0 && 0 < d.maximum
                                                               : true;
            const bool written = d.isSwitch == (d.text == ValueText::onOff) &&
                                 (d.text != ValueText::percent || d.unit == Unit::percent) &&
                                 (d.text != ValueText::frequency || d.unit == Unit::hertz) &&
                                 (d.text != ValueText::decibels || d.unit == Unit::decibels);
            if (!fits || !written || d.logarithmic != (d.taper == Taper::logarithmic)) {
                return false;
            }
        }
        return true;
    }(),
    "each taper fits its range, hosts see the knob's scale, and each text writes the unit");

// The vector a fresh unit starts from.
inline constexpr ParameterVector defaultValues = [] {
    ParameterVector values{};
    for (std::size_t i = 0; i < parameterCount; ++i) {
        values[i] = definitions[i].defaultValue;
    }
    return values;
}();

// The value held to the identifier's range, a switch rounded to 0 or 1 (halves away from zero).
// A NaN passes through: callers refuse non-finite values first. id must be 0 to 8.
inline float clampToRange(std::uint32_t id, float value) {
    const Definition& d = definitions[id];
    if (value < d.minimum) {
        value = d.minimum;
    } else if (d.maximum < value) {
        value = d.maximum;
    }
    return d.isSwitch ? std::roundf(value) : value;
}

// The fraction 0 to 1 of its range that a value stands for, by the parameter's taper: what a
// knob's travel shows and what hosts that automate 0 to 1 send. Values outside the range are
// held to it; a switch is its one step.
inline double fractionOf(const Definition& d, double value) {
    const double v = std::clamp(value, double(d.minimum), double(d.maximum));
    switch (d.taper) {
    case Taper::zeroAtCentre:
        return v < 0 ? (1 - v / double(d.minimum)) * 0.5 : (v / double(d.maximum) + 1) * 0.5;
    case Taper::logarithmic:
        return std::log(v / double(d.minimum)) / std::log(double(d.maximum) / double(d.minimum));
    case Taper::linear:
        break;
    }
    const double n = (v - double(d.minimum)) / (double(d.maximum) - double(d.minimum));
    return d.isSwitch ? std::round(n) : n;
}

// The value at a fraction of the range, the inverse of fractionOf; a fraction outside 0 to 1 is
// held to it, and a switch is on from one half.
inline double valueAt(const Definition& d, double fraction) {
    const double n = std::clamp(fraction, 0.0, 1.0);
    if (d.isSwitch) {
        return n >= 0.5 ? d.maximum : d.minimum;
    }
    switch (d.taper) {
    case Taper::zeroAtCentre:
        return n < 0.5 ? (1 - 2 * n) * double(d.minimum) : (2 * n - 1) * double(d.maximum);
    case Taper::logarithmic:
        return double(d.minimum) * std::pow(double(d.maximum) / double(d.minimum), n);
    case Taper::linear:
        break;
    }
    return double(d.minimum) + n * (double(d.maximum) - double(d.minimum));
}

} // namespace orvane
