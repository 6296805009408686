#pragma once

#include "core/Parameters.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// A parameter's value between the plain numbers of the parameter table and the normalised 0 to 1
// VST 3 hosts automate: linear over the range, or equal ratios for equal steps where hosts show
// the parameter on a logarithmic scale, as its knob turns; a switch is its one step.
namespace orvane::vst3plugin {

// Outside the nine identifiers, so theirs stay the parameters' own.
inline constexpr std::uint32_t bypassId = 1000;

// The bypass as the parameters are defined: a switch, written On or Off.
inline constexpr Definition bypass{
    "Bypass", "", Unit::none, 0, 1, 0, true, false, false, Taper::linear, ValueText::onOff};

inline double plainOf(const Definition& d, double normalised) {
    const double n = std::clamp(normalised, 0.0, 1.0);
    if (d.isSwitch) {
        return n >= 0.5 ? d.maximum : d.minimum;
    }
    if (d.logarithmic) {
        return double(d.minimum) * std::pow(double(d.maximum) / double(d.minimum), n);
    }
    return double(d.minimum) + n * (double(d.maximum) - double(d.minimum));
}

inline double normalisedOf(const Definition& d, double plain) {
    const double v = std::clamp(plain, double(d.minimum), double(d.maximum));
    if (d.logarithmic) {
        return std::log(v / double(d.minimum)) / std::log(double(d.maximum) / double(d.minimum));
    }
    const double n = (v - double(d.minimum)) / (double(d.maximum) - double(d.minimum));
    return d.isSwitch ? std::round(n) : n;
}

} // namespace orvane::vst3plugin
