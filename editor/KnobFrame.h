#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Image.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace orvane::editor {

// Knob images are square, the knob centred; frames are 1.5 degrees apart over 270 degrees.
inline constexpr gfx::Size knobImageSize{64, 64};
inline constexpr std::uint32_t knobFrames = 181;

// The frame for a knob position: clamped to 0 … 1, scaled to 0 … 180 in single precision and
// rounded half away from zero.
std::uint32_t knobFrameIndex(float position);
// Frame k's rotation in radians, clockwise from straight up: −135° for frame 0, +135° for 180.
double knobFrameRotation(std::uint32_t frame);

// The colour of a facet lit at level L (22 … 78): warm grey, (L + 5, L + 1, L − 5) / 255.
constexpr unsigned facetColour(int level) {
    return level * 0x010101u + 0x0500FBu;
}

// Draws the knob turned by `rotation` into the current context, a 64 x 64 y-down space.
void drawKnob(double rotation);

// The image of the frame for a position, made on first use and kept for the process.
std::shared_ptr<gfx::Image> knobFrame(float position);
// How many frames have been made so far in this process.
std::size_t knobFramesMade();
// The bytes of pixels the frames made so far hold, over every scale they were drawn at, with
// the layers they share.
std::size_t knobFrameBytes();

} // namespace orvane::editor
