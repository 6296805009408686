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

    // Render thread. Whether a vector published since the last take was read whole into v;
    // when it was, then(v) runs before the vector counts as taken.
    template <class Then>
    bool take(ParameterVector& v, Then&& then) {
        const std::uint32_t s = sequence.load(std::memory_order_acquire);
        if (s == taken.load(std::memory_order_relaxed) || (s & 1) != 0) {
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
        v = read;
        then(v);
        taken.store(s, std::memory_order_release);
        return true;
    }

    // Render thread. As take, and what it took becomes the parameter store's values too.
    bool take(ParameterVector& v, std::array<std::atomic<float>, parameterCount>& store) {
        return take(v, [&store](const ParameterVector& took) {
            for (std::size_t i = 0; i < took.size(); ++i) {
                store[i].store(took[i], std::memory_order_relaxed);
            }
        });
    }

    // Any thread. Whether a vector is being published or waits to be taken; once this reads
    // false, what then did at the take is seen too.
    bool waiting() const {
        return sequence.load(std::memory_order_acquire) != taken.load(std::memory_order_acquire);
    }

private:
    std::array<std::atomic<float>, parameterCount> values{};
    std::atomic<std::uint32_t> sequence{0};
    std::atomic<std::uint32_t> taken{0}; // written by the render thread only
};

} // namespace orvane
