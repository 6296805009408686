#pragma once

#include "platform/gfx/Geometry.h"

#include <array>

// What the editor draws from the two finish pictures, in their 1983 x 793 reference frame, and
// how densely each picture is drawn for it. The generator draws to these densities and leaves
// the hardware picture blank outside its parts; the editor keeps only the parts in memory.
namespace orvane::finish {

inline constexpr gfx::Size frame{1983, 793};

// At 2x the panel samples the chassis at 1.1 pixels per unit (1.5 upright in the face, which
// two blends at half strength soften), and the parts at 1.1 to 1.3 (the nameplate is magnified
// whatever the density). The parts are drawn turned and read closely (the meter's scale), so
// they keep more; each density was set by the 2x panel's likeness to the one drawn from twice as
// dense artwork (above 40 dB PSNR).
inline constexpr double chassisPixelsPerUnit = 1.125;
inline constexpr double hardwarePixelsPerUnit = 1.5;

inline constexpr gfx::Rect knobCap{207, 415, 86, 86};
inline constexpr gfx::Rect screwHead{85, 177, 34, 34};
inline constexpr gfx::Rect nameplate{1310, 175, 46, 54};
// The knob's well; the LOW CUT switch's bezel is drawn from it too.
inline constexpr gfx::Rect knobWell{146, 350, 209, 221};
// The meter's face with its scale; the needle's pivot cover lies inside it.
inline constexpr gfx::Rect meterFace{1174, 292, 525, 350};

// Inside the meter's face: the window the needle swings in, the needle's pivot, and the cover
// over the pivot, whose flat base lies on the window's lower edge.
inline constexpr gfx::Rect meterWindow{1198, 322, 474, 280};
inline constexpr gfx::Point needlePivot{1434.5, 592};
inline constexpr gfx::Rect pivotCover{1393, 559, 83, 44};

inline constexpr std::array<gfx::Rect, 5> hardwareParts{knobCap, screwHead, nameplate, knobWell,
                                                        meterFace};

// Each part is kept with this many units around it, which a filter shrinking it may read.
inline constexpr double partMargin = 8;

inline constexpr gfx::Rect withMargin(gfx::Rect r) {
    return {r.x - partMargin, r.y - partMargin, r.width + 2 * partMargin,
            r.height + 2 * partMargin};
}

} // namespace orvane::finish
