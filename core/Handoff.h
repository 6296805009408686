#pragma once

#include "engine/Controls.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace orvane {

// A parameter vector handed from a host thread to the render thread without a lock: the writer
// marks the sequence odd while it writes, and the reader takes the values only when the
// sequence was even and unchanged around its read, or else tries again at its next block.
class Handoff {
public:
    // One host thread at a time.
    void publish(const ParameterVector& v) {
        const std::uint32_t s = sequence.load(std::memory_order_relaxed);
        sequence.store(s + 1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
        for (std::size_t i = 0; i < v.size(); ++i) {
            values[i].store(v[i], std::memory_order_relaxed);
        }
        sequence.store(s + 2, std::memory_order_release);
    }

    // Render thread. Whether a vector published since the last take was read whole into v.
    bool take(ParameterVector& v) {
        const std::uint32_t s = sequence.load(std::memory_order_acquire);
        if (s == taken || (s & 1) != 0) {
            return false;
        }
        ParameterVector read;
        for (std::size_t i = 0; i < read.size(); ++i) {
            read[i] = values[i].load(std::memory_order_relaxed);
        }
        std::atomic_thread_fence(std::memory_order_acquire);
        if (sequence.load(std::memory_order_relaxed) != s) {
            return false;
        }
        taken = s;
        v = read;
        return true;
    }

private:
    std::array<std::atomic<float>, parameterCount> values{};
    std::atomic<std::uint32_t> sequence{0};
    std::uint32_t taken = 0; // render thread only
};

} // namespace orvane
