#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "resources/FinishParts.h"

// The finish artwork: two pictures laid out in a 1983 x 793 reference frame, y down, drawn in
// reference units at the densities the panel needs (resources/FinishParts.h).
namespace artwork {

inline constexpr gfx::Size frame = orvane::finish::frame;

// 0xRRGGBB with an alpha.
constexpr gfx::Color rgb(unsigned packed, double alpha = 1) {
    return {((packed >> 16) & 0xFF) / 255.0, ((packed >> 8) & 0xFF) / 255.0,
            (packed & 0xFF) / 255.0, alpha};
}

// "Torvik-Blank-Panel": the bare chassis front, a dark cast plate with bevelled edges.
void drawChassis(gfx::Bitmap& bitmap);

// "Torvik76-Clean": the unit's front with its parts: screw, knob in its well, nameplate, meter.
// Only the parts the editor draws are kept; the rest is left transparent.
void drawHardware(gfx::Bitmap& bitmap);

// The VU meter with its bezel, printed scale and pivot cover; part of the hardware picture.
void drawMeter();

} // namespace artwork
