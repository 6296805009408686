#pragma once

#include "core/Parameters.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace orvane {

// The nine values of an instance whose format keeps none of its own: one atomic a parameter,
// read and written by any thread, at the defaults when made.
class ParameterStore {
public:
    ParameterStore() {
        for (std::uint32_t id = 0; id < parameterCount; ++id) {
            values[id].store(defaultValues[id], std::memory_order_relaxed);
        }
    }

    float get(std::uint32_t id) const { return values[id].load(std::memory_order_relaxed); }
    void set(std::uint32_t id, float value) { values[id].store(value, std::memory_order_relaxed); }

private:
    std::array<std::atomic<float>, parameterCount> values;
};

} // namespace orvane
