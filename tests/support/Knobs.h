#pragma once

#include "tests/VariantUnderTest.h"

#include <cstdint>
#include <optional>

namespace orvane::test {

// Where a parameter's knob stands on the panel, left to right; none for the switch and for
// parameters the variant does not expose.
inline std::optional<std::size_t> knobIndex(std::uint32_t id) {
    for (std::size_t i = 0; i < knobs.size(); ++i) {
        if (knobs[i] == id) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace orvane::test
