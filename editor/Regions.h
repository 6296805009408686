#pragma once

#include "editor/Layout.h"
#include "platform/gfx/Geometry.h"

#include <cstddef>

namespace orvane::editor {

// The LOW CUT switch: where it is clicked and where its tool tip shows.
inline constexpr gfx::Rect lowCutRegion{lowCutX - 30, 102, 60, 130};

// Where a click turns knob i of the variant's knobs: the knob and its readout. Narrower than the
// knob spacing, so a click between two knobs hits nothing.
constexpr gfx::Rect knobHitRegion(const Variant& v, std::size_t i) {
    return {knobCentre(v, i).x - 44, 118, 88, 132};
}

// Where knob i's tool tip shows.
constexpr gfx::Rect knobToolTipRegion(const Variant& v, std::size_t i) {
    return {knobCentre(v, i).x - 42, 110, 84, 144};
}

} // namespace orvane::editor
