#pragma once

#include "platform/gfx/Geometry.h"
#include "resources/FinishParts.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace orvane {

// Where the VU meter artwork sits in the hardware finish's reference frame, and where the panel
// shows it. The face's height is a literal of its own, not derived from the source's aspect.
inline constexpr gfx::Rect meterSource = finish::meterFace;
inline constexpr gfx::Rect meterFace{810, 74, 254, 169.33};

// The face's colours: its paper, light at the top to dark at the bottom, and the scale printed
// on it, black up to 0 VU and red above. The LV2 plug-ins' picture in Ardour's mixer strip shows
// the meter in them too.
inline constexpr std::array<unsigned, 3> meterPaper{0xF3E6C1, 0xE7D5A6, 0xB59F6E};
inline constexpr unsigned meterInk = 0x16130F;
inline constexpr unsigned meterRed = 0xB3261C;

// A reading in dB and the point of the meter artwork, in the finish's reference frame, where the
// needle tip stands for it.
struct MeterMark {
    float dB;
    double x;
    double y;
};

// The needle table; the artwork prints its scale marks on these points.
inline constexpr std::array<MeterMark, 11> meterScale{{
    {-32, 1242, 497},
    {-20, 1265, 476},
    {-10, 1301, 421},
    {-7, 1343, 392},
    {-5, 1403, 381},
    {-3, 1457, 381},
    {-1, 1517, 388},
    {0, 1556, 401},
    {1, 1588, 422},
    {2, 1612, 451},
    {3, 1633, 480},
}};

static_assert(
    [] {
        for (std::size_t i = 1; i < meterScale.size(); ++i) {
            if (!(meterScale[i - 1].dB < meterScale[i].dB)) {
                return false;
            }
        }
        return true;
    }(),
    "the marks ascend strictly");

// From the finish's reference frame to the panel, one scale for both axes.
constexpr gfx::Point meterPoint(gfx::Point reference) {
    const double s = meterFace.width / meterSource.width;
    return {meterFace.x + (reference.x - meterSource.x) * s,
            meterFace.y + (reference.y - meterSource.y) * s};
}

// The needle tip for a reading, in the reference frame: the reading is held to the end stops
// −32 … +3 and interpolated between the two marks around it.
constexpr gfx::Point needleTipInArtwork(float reading) {
    reading = reading > meterScale.back().dB    ? meterScale.back().dB
              : reading < meterScale.front().dB ? meterScale.front().dB
                                                : reading;
    const auto above = std::upper_bound(meterScale.begin(), meterScale.end(), reading,
                                        [](float v, const MeterMark& m) { return v < m.dB; });
    const std::size_t k = std::min<std::size_t>(above - meterScale.begin(), meterScale.size() - 1);
    const MeterMark& a = meterScale[k - 1];
    const MeterMark& b = meterScale[k];
    const float t = (reading - a.dB) / (b.dB - a.dB);
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

// The needle tip for a reading, on the panel.
constexpr gfx::Point needleTip(float reading) {
    return meterPoint(needleTipInArtwork(reading));
}

} // namespace orvane
