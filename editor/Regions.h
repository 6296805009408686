#pragma once

#include "editor/KnobFrame.h"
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

// Where each moving part of the panel leaves ink, its shadow and edges included: a change of the
// part is drawn again there, and a redraw of other pixels skips the parts whose ink is elsewhere.

// The LOW CUT switch: its bezel and the bezel's shadow, its lever and ball, and the light below.
inline constexpr gfx::Rect lowCutSwitchArea{lowCutX - 28, 136, 56, 70};

// Knob i of the variant's knobs, the picture of its cap.
constexpr gfx::Rect knobCapArea(const Variant& v, std::size_t i) {
    return {knobCentre(v, i).x - knobImageSize.width / 2, knobCentreY - knobImageSize.height / 2,
            knobImageSize.width, knobImageSize.height};
}

// The readout of knob i, centred under it.
inline constexpr double readoutY = 238;
constexpr gfx::Rect readoutArea(const Variant& v, std::size_t i) {
    return {knobCentre(v, i).x - 44, readoutY - 4, 88, 22};
}

// Knob i and its readout.
constexpr gfx::Rect knobArea(const Variant& v, std::size_t i) {
    const gfx::Rect cap = knobCapArea(v, i), text = readoutArea(v, i);
    return {text.x, cap.y, text.width, text.maxY() - cap.y};
}

// The gain-reduction lamp above the knob centred at x, and its glow.
inline constexpr double lampY = 94;
constexpr gfx::Rect lampArea(double x) {
    return {x - 24, lampY - 24, 48, 48};
}

} // namespace orvane::editor
