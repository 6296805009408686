#pragma once

#include "clap/abi/Clap.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace orvane::clap {

// What the editor did to a parameter: a gesture's begin or end, or a value it set.
struct Edit {
    std::uint16_t type; // clapEventParamGestureBegin, clapEventParamValue or ...GestureEnd
    clap_id id;
    double value;
};

// The editor's edits on their way to the host, from the main thread to whichever thread runs
// process or flush (one at a time). Fixed storage, no lock: a full queue refuses an edit.
class EditQueue {
public:
    // Main thread.
    bool push(const Edit& edit) {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail - head_.load(std::memory_order_acquire) == slots_.size()) {
            return false;
        }
        slots_[tail % slots_.size()] = edit;
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }
    // The thread of process or flush.
    std::optional<Edit> pop() {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire)) {
            return std::nullopt;
        }
        const Edit edit = slots_[head % slots_.size()];
        head_.store(head + 1, std::memory_order_release);
        return edit;
    }

private:
    // Seconds of fast dragging between two blocks, at the most.
    std::array<Edit, 512> slots_{};
    std::atomic<std::size_t> head_{0}, tail_{0};
};

} // namespace orvane::clap
