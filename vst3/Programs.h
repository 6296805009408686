#pragma once

#include "core/Presets.h"
#include "vst3/abi/Units.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

// The presets as VST 3 hosts find them: one program list, the presets of core/Presets.h in their
// order, held by the root unit, and chosen through the root unit's program-change parameter.
namespace orvane::vst3plugin {

// Outside the nine and the bypass, so that theirs stay the parameters' own.
inline constexpr std::uint32_t programId = 1001;
inline constexpr vst3::ProgramListID programListId = 1;
inline constexpr std::int32_t programCount = std::int32_t(presets.size());

// The fraction of the program-change parameter that chooses a program: hosts space the programs
// evenly from 0 to 1.
inline double programFraction(std::size_t index) {
    return double(index) / double(programCount - 1);
}

// The program a fraction chooses, the nearest; nothing for a fraction outside 0 to 1 or no
// number.
inline std::optional<std::size_t> programAt(double fraction) {
    if (!(fraction >= 0 && fraction <= 1)) {
        return std::nullopt;
    }
    return std::size_t(std::lround(fraction * (programCount - 1)));
}

} // namespace orvane::vst3plugin
