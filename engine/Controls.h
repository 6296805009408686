#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace orvane {

// Identifiers of the nine controls. They are the same in every variant, whatever it exposes.
namespace parameter {
enum : std::uint32_t {
    drive,
    tone,
    bass,
    treble,
    midFrequency,
    midGain,
    level,
    output,
    lowCut,
};
} // namespace parameter

inline constexpr std::size_t parameterCount = 9;

// One value per identifier, for all nine: the currency between unit, queue and engine.
using ParameterVector = std::array<float, parameterCount>;

} // namespace orvane
