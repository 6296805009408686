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

// The centre of knob i of `knobs`.
constexpr gfx::Point knobCentre(std::size_t i) {
    return {variant.knobRow.centre(i), knobCentreY};
}

} // namespace orvane
