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

// How the controls drive the three equaliser sections: One's Tone tilts all three together,
// Two has Bass and Treble shelves (its bell stays at 0 dB), Three adds the swept bell.
enum class Equaliser { tilt, shelves, shelvesAndBell };

} // namespace orvane
