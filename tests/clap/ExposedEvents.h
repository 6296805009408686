#pragma once

#include "../VariantUnderTest.h"
#include "ClapHost.h"

#include <vector>

namespace orvane::test {

// The variant's exposed values as value events at the block's first frame.
inline std::vector<ParamEvent> eventsOf(const ParameterVector& values) {
    std::vector<ParamEvent> events;
    for (const std::uint32_t id : variant.exposed) {
        events.push_back({0, id, values[id]});
    }
    return events;
}

} // namespace orvane::test
