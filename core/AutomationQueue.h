#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace velmorstrip {

// One scheduled parameter change, as it travels through the ring.
struct Event {
    // A continuation is a ramp whose line began the frame before its offset at the value then in
    // force: startValue is unused, and it reaches endValue `duration` frames after its offset.
    enum Kind : std::uint32_t { immediate = 2, ramp = 3, continuation = 4 };

    Kind kind = immediate;
    std::uint32_t offset = 0; // frame of the block being rendered at which it takes effect
    std::uint32_t parameter = 0;
    std::uint32_t duration = 0; // ramp length in frames; 0 for an immediate event
    std::uint32_t generation = 0;
    float startValue = 0; // the value itself for an immediate event
    float endValue = 0;
    std::uint64_t sequence = 0; // ring position at push: unique, growing, breaks ties
};

// Sample-accurate parameter automation without locks or allocation: any thread pushes events
// into a bounded multi-producer ring; the render thread drains it, keeps one linear ramp per
// parameter and splits each block where events fall (frame by frame while a ramp runs). A
// generation counter lets any thread drop everything queued so far. Knows no plug-in API:
// Automation adds the platform's scheduling call, the LV2 plug-in pushes its timed events.
template <std::size_t parameterCount>
class AutomationQueue {
public:
    static constexpr std::uint32_t capacity = 512;

    AutomationQueue() {
        for (std::uint32_t k = 0; k < capacity; ++k) {
            ring[k].counter.store(k, std::memory_order_release);
        }
    }

    AutomationQueue(const AutomationQueue&) = delete;
    AutomationQueue& operator=(const AutomationQueue&) = delete;

    // Any thread. Fills in generation and sequence. On failure (ring full, or too much
    // contention) everything queued so far is dropped, so automation is never lost in part.
    bool push(Event event) {
        event.generation = generation.load(std::memory_order_acquire);
        std::uint64_t p = enqueuePosition.load(std::memory_order_relaxed);
        for (int attempt = 0; attempt < maxAttempts; ++attempt) {
            Slot& slot = ring[p % capacity];
            const std::uint64_t c = slot.counter.load(std::memory_order_acquire);
            if (static_cast<std::int64_t>(c) < static_cast<std::int64_t>(p)) {
                break; // a full lap behind: the ring is full
            }
            if (c == p &&
                enqueuePosition.compare_exchange_strong(p, p + 1, std::memory_order_relaxed)) {
                event.sequence = p;
                slot.event = event;
                slot.counter.store(p + 1, std::memory_order_release);
                return true;
            }
            p = enqueuePosition.load(std::memory_order_relaxed);
        }
        bump();
        return false;
    }

    // Any thread: everything pushed before is dropped at the next render call, which also
    // clears the pending events and ramps.
    void bump() { generation.fetch_add(1, std::memory_order_seq_cst); }

    // Render thread, with no other thread pushing: how many more events the queue holds before
    // a push or the next render call refuses one (what it holds is pushed and not yet drained,
    // and drained but not yet fallen due).
    std::uint32_t room() const {
        const std::uint64_t held =
            enqueuePosition.load(std::memory_order_relaxed) - dequeuePosition + pendingCount;
        return held >= capacity ? 0 : capacity - std::uint32_t(held);
    }

    // Render thread only. values holds every parameter's current value and is updated in
    // place; normalise(id, v) clamps a stepped ramp value; set(id, v) writes one value to the
    // parameter store; process(first, end) renders frames [first, end).
    template <class Normalise, class Set, class Process>
    void render(std::uint32_t frames, std::array<float, parameterCount>& values,
                Normalise&& normalise, Set&& set, Process&& process) {
        takePushed();
        // A direct write to the store since a ramp's last step ends that ramp.
        for (std::size_t i = 0; i < parameterCount && runningRamps > 0; ++i) {
            if (ramps[i].active && values[i] != ramps[i].current) {
                stopRamp(ramps[i]);
            }
        }
        std::uint32_t next = 0;
        for (std::uint32_t position = 0; position < frames;) {
            for (; next < pendingCount && pending[next].offset <= position; ++next) {
                apply(pending[next], values, set);
            }
            const bool stepped = stepRamps(values, normalise, set);
            std::uint32_t end = stepped ? position + 1 : frames;
            if (next < pendingCount) {
                end = std::min(end, pending[next].offset);
            }
            end = std::max(end, position + 1);
            process(position, end);
            position = end;
        }
        keepFrom(next, frames);
    }

    // Render thread only: applies the events due at the first frame render would render next,
    // as it would before that frame, without rendering it; what falls due later waits.
    template <class Set>
    void applyDue(std::array<float, parameterCount>& values, Set&& set) {
        takePushed();
        std::uint32_t next = 0;
        for (; next < pendingCount && pending[next].offset == 0; ++next) {
            apply(pending[next], values, set);
        }
        keepFrom(next, 0);
    }

private:
    static constexpr int maxAttempts = 16;

    struct Slot {
        std::atomic<std::uint64_t> counter{0};
        Event event;
    };

    struct Ramp {
        bool active = false;
        float start = 0;
        float end = 0;
        float current = 0;
        std::uint32_t elapsed = 0;
        std::uint32_t duration = 0;
    };

    // Drops what an earlier generation left, takes what was pushed, and sorts it by time.
    void takePushed() {
        const std::uint32_t now = generation.load(std::memory_order_acquire);
        if (now != seenGeneration) {
            clearRenderState();
            seenGeneration = now;
        }
        drain();
        std::sort(pending.begin(), pending.begin() + pendingCount,
                  [](const Event& a, const Event& b) {
                      return a.offset != b.offset ? a.offset < b.offset : a.sequence < b.sequence;
                  });
    }

    // What has not fallen due, from `next` on, moves to the front, counted from `frames` on.
    void keepFrom(std::uint32_t next, std::uint32_t frames) {
        std::uint32_t kept = 0;
        for (std::uint32_t k = next; k < pendingCount; ++k) {
            pending[kept] = pending[k];
            pending[kept].offset -= frames;
            ++kept;
        }
        pendingCount = kept;
    }

    void clearRenderState() {
        pendingCount = 0;
        ramps = {};
        runningRamps = 0;
    }

    void stopRamp(Ramp& r) {
        r.active = false;
        --runningRamps;
    }

    void drain() {
        for (std::uint32_t taken = 0; taken < capacity; ++taken) {
            Slot& slot = ring[dequeuePosition % capacity];
            if (slot.counter.load(std::memory_order_acquire) != dequeuePosition + 1) {
                return; // empty
            }
            const Event event = slot.event;
            slot.counter.store(dequeuePosition + capacity, std::memory_order_release);
            ++dequeuePosition;
            if (event.generation != seenGeneration) {
                continue;
            }
            if (pendingCount == capacity) {
                // Keep nothing rather than a subset: this event and all before it go.
                clearRenderState();
                bump();
                return;
            }
            pending[pendingCount++] = event;
        }
    }

    template <class Set>
    void apply(const Event& e, std::array<float, parameterCount>& values, Set& set) {
        const bool isRamp = e.kind == Event::ramp;
        const bool continues = e.kind == Event::continuation;
        Ramp& r = ramps[e.parameter];
        if (r.active) {
            stopRamp(r);
        }
        // A continuation's line stands a frame into its length already.
        const float start = continues ? values[e.parameter] : e.startValue;
        r = continues ? Ramp{true, start, e.endValue, start, 1, e.duration + 1}
                      : Ramp{isRamp && e.duration > 0, start, e.endValue, start, 0, e.duration};
        if (r.active) {
            ++runningRamps;
        }
        const float v = isRamp && e.duration == 0 ? e.endValue : start;
        values[e.parameter] = v;
        set(e.parameter, v);
    }

    template <class Normalise, class Set>
    bool stepRamps(std::array<float, parameterCount>& values, Normalise& normalise, Set& set) {
        if (runningRamps == 0) {
            return false;
        }
        for (std::uint32_t i = 0; i < parameterCount; ++i) {
            Ramp& r = ramps[i];
            if (!r.active) {
                continue;
            }
            const float span = r.end - r.start;
            const auto v =
                normalise(i, static_cast<float>(double(r.start) + double(span) * double(r.elapsed) /
                                                                      double(r.duration)));
            values[i] = v;
            r.current = v;
            set(i, v);
            if (r.elapsed >= r.duration) {
                stopRamp(r);
            }
            ++r.elapsed;
        }
        return true;
    }

    std::array<Slot, capacity> ring;
    std::atomic<std::uint64_t> enqueuePosition{0};
    std::atomic<std::uint32_t> generation{1};
    // A cache line's worth of distance between what producers write and what only the render
    // thread touches. Padding rather than alignment: the unit lives in a malloc'd block.
    std::array<std::byte, 64> separation{};
    // Render thread only from here on.
    std::uint64_t dequeuePosition = 0;
    std::uint32_t seenGeneration = 1;
    std::uint32_t pendingCount = 0;
    std::array<Event, capacity> pending{};
    std::array<Ramp, parameterCount> ramps{};
    std::uint32_t runningRamps = 0; // how many of ramps are active
};

} // namespace velmorstrip
