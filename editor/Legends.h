#pragma once

#include "editor/Layout.h"
#include "editor/Meter.h"
#include "platform/gfx/Geometry.h"
#include "variants/Variant.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

// The static panel's lettering and its screws, as data: the panel draws from these tables, and
// the tests hold every legend's ink against every screw head.
namespace orvane::editor {

enum class LegendStyle { serif, sans, engraved };

// One line of text on the static panel, drawn by `caption` (serif or sans, in `colour`) or by
// `engraved` (its own three colours).
struct Legend {
    std::string_view text;
    gfx::Point at; // top-left of the line box, or its middle when centred
    double size;
    double kern;
    LegendStyle style;
    unsigned colour;
    bool centred;
};

struct Screw {
    gfx::Point centre;
    double radius;
};

inline constexpr std::array<Screw, 4> cornerScrews{
    {{{22, 22}, 9}, {{1078, 22}, 9}, {{22, 284}, 9}, {{1078, 284}, 9}}};
inline constexpr std::array<Screw, 2> plateScrews{{{{65, 44}, 5.9}, {{253, 44}, 5.9}}};

// The maker's name on its plate: a dark shadow a point below, then the face; small enough to
// leave bare plate between it and each screw at any pixel scale.
inline constexpr std::array<Legend, 2> makerName{{
    {"VELMOR AUDIO LAB", {159, 41.2}, 14.5, 1, LegendStyle::serif, 0x1E170E, true},
    {"VELMOR AUDIO LAB", {159, 40.2}, 14.5, 1, LegendStyle::serif, 0xD5BE96, true},
}};

inline constexpr std::array<Legend, 2> lowCutLegends{{
    {"LOW CUT", {lowCutX, 104}, 11, 1.3, LegendStyle::engraved, 0, true},
    {"75 Hz", {lowCutX, 216}, 12, 0.8, LegendStyle::engraved, 0, true},
}};

// The variant's title, engraved beside the nameplate.
constexpr Legend titleLegend(const Variant& v) {
    return {v.title, {305, 31}, 24, 2.45, LegendStyle::engraved, 0, false};
}

// Under the meter: a middle dot (U+00B7) between the two parts, a true minus sign (U+2212).
inline constexpr Legend meterLegend{"OUTPUT   \u00B7   0 VU = \u221218 dBFS RMS",
                                    {meterFace.x + 0.5 * meterFace.width, 261},
                                    9,
                                    0.72,
                                    LegendStyle::engraved,
                                    0,
                                    true};

// The label of the variant's knob i, with the scale of a Mid Frequency knob or the lamp's legend
// over Level.
std::vector<Legend> knobLegends(const Variant& variant, std::size_t i);
// Every legend of the variant's static panel, in drawing order.
std::vector<Legend> staticLegends(const Variant& variant);

void drawLegend(const Legend& legend);

} // namespace orvane::editor
