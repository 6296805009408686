#pragma once

#include "editor/Meter.h"
#include "platform/gfx/Geometry.h"
#include "variants/Variant.h"

#include <cstddef>

namespace orvane {

// The panel in points, y down, the same in every variant.
inline constexpr gfx::Size panelSize{1100, 306};
// Every knob, its well and its tick ring share this centre line.
inline constexpr double knobCentreY = 166;

// Tick rings reach this far from their knob's centre.
inline constexpr double tickRingRadius = 43;

// The LOW CUT switch's centre line, and the divider between it and the knobs.
inline constexpr double lowCutX = 69;
inline constexpr double lowCutDividerX = 108;

static_assert(
    [] {
        for (const Variant& v : variants) {
            const std::size_t count = v.exposed.size() - 1;
            // Clear of the LOW CUT divider and of the meter, and of each other.
            if (v.knobRow.centre(0) - tickRingRadius <= lowCutDividerX ||
                v.knobRow.centre(count - 1) + tickRingRadius >= meterFace.x) {
                return false;
            }
            for (std::size_t i = 1; i < count; ++i) {
                if (v.knobRow.centre(i) - v.knobRow.centre(i - 1) <= 2 * tickRingRadius) {
                    return false;
                }
            }
        }
        return true;
    }(),
    "every variant's tick rings fit between the LOW CUT divider and the meter without touching");

// The centre of knob i of the variant's knobs.
constexpr gfx::Point knobCentre(const Variant& v, std::size_t i) {
    return {v.knobRow.centre(i), knobCentreY};
}

} // namespace orvane
