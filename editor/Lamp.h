#pragma once

#include <algorithm>
#include <cmath>

namespace orvane {

// The gain-reduction lamp beside Level: a lens shaded from top to bottom, glowing over it as far
// as the reduction goes toward the reduction that lights it fully. The panel draws it, and the
// LV2 plug-ins' picture in Ardour's mixer strip shows it in the same colours.
inline constexpr unsigned lampLensTop = 0x975222;
inline constexpr unsigned lampLensBottom = 0x4F3220;
inline constexpr unsigned lampGlow = 0xFFB53F;
// The glow's opacity on the lens when the lamp is fully lit.
inline constexpr double lampGlowOpacity = 0.94;
inline constexpr float lampFullReduction = 7;

// How far a reduction in dB lights the lamp, 0 … 1.
constexpr float lampLit(float reduction) {
    return std::clamp(reduction / lampFullReduction, 0.0f, 1.0f);
}

// How far the panel draws the lamp lit, in 32 steps: each step's picture is kept, so that a
// lamp following the compressor costs a copy rather than fifteen discs at every poll, and the
// end of a release, fading by ever smaller amounts, is not drawn again and again.
inline constexpr int lampSteps = 32;
inline float lampShown(float reduction) {
    return std::round(lampLit(reduction) * (lampSteps - 1)) / (lampSteps - 1);
}

} // namespace orvane
