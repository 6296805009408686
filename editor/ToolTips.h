#pragma once

#include "engine/Controls.h"

#include <array>
#include <string_view>

namespace orvane::editor {

// By parameter identifier, the same in every variant.
inline constexpr std::array<std::string_view, parameterCount> toolTips{{
    "Drive adds harmonics and soft saturation. 0% is clean.",
    "Tone balances warmth and clarity. The center is flat.",
    "Broad 120 Hz low shelf.",
    "Broad 5.5 kHz high shelf.",
    "Sweep the mid bell continuously from 200 Hz to 5 kHz.",
    "Boost or cut around the selected mid frequency.",
    "Turn up for linked optical-style compression. 0% is off.",
    "Final output trim.",
    "75 Hz low cut before Drive. Click to switch.",
}};

} // namespace orvane::editor
