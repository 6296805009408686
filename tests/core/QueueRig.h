#pragma once

#include "core/AutomationQueue.h"
#include "core/Parameters.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace velmorstrip {

// A queue with a parameter store behind it that records, frame by frame, what the processor
// would have rendered with, and every write the queue made to the store.
struct QueueRig {
    std::unique_ptr<AutomationQueue<9>> queue = std::make_unique<AutomationQueue<9>>();
    std::array<float, 9> store = orvane::defaultValues;
    std::vector<std::array<float, 9>> frames;                    // values in force at each frame
    std::vector<std::pair<std::uint32_t, std::uint32_t>> blocks; // sub-blocks of the last call
    std::vector<std::pair<std::uint32_t, float>> writes;

    void render(std::uint32_t count) {
        std::array<float, 9> snapshot = store;
        blocks.clear();
        queue->render(
            count, snapshot, orvane::clampToRange,
            [&](std::uint32_t id, float v) {
                store[id] = v;
                writes.emplace_back(id, v);
            },
            [&](std::uint32_t first, std::uint32_t end) {
                blocks.emplace_back(first, end);
                for (std::uint32_t n = first; n < end; ++n) {
                    frames.push_back(snapshot);
                }
            });
    }

    std::vector<float> track(std::uint32_t id) const {
        std::vector<float> values;
        for (const auto& f : frames) {
            values.push_back(f[id]);
        }
        return values;
    }
};

} // namespace velmorstrip
