#pragma once

#include "core/AutomationQueue.h"
#include "core/BlockChanges.h"
#include "core/Handoff.h"
#include "core/Parameters.h"
#include "core/RenderDriver.h"
#include "core/StateValue.h"
#include "core/VariantEngine.h"
#include "variants/Variant.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <utility>

namespace orvane {

// What every plug-in format means by an instance of one variant: the engine, the automation
// queue, the parameter store, bypass, the hand-off of a loaded state, the meters. A format's
// plug-in translates its host's calls into these.
//
// Threads: the render thread calls process; any thread may read values and meters, schedule
// events and reset; set, load and restored are host-thread calls that may run beside process.
// Nothing on the render thread allocates or locks.
//
// How changes meet: process starts each block from the store (a state loaded since the last
// block first replaces it whole); the format sets values in force from the block's first frame,
// and timed changes land at their frame through the queue. A value set between blocks acts from
// the next block, and so do the changes of a block of no frames (a host's flush), which the store
// holds at once. After a reset or a restore the engine is prepared afresh at the next block
// that renders, from the values then in force: no glide from what came before. Bypassed, the
// input passes unchanged and the engine does not run, so the meters keep their readings, and
// every change still reaches the store, to act when the instance is enabled again.
//
// Store holds the nine values: get(id) and set(id, value) from any thread (ParameterStore, or
// the component kit's parameter element).
template <class Store>
class Instance {
public:
    template <class... StoreArguments>
    explicit Instance(const Variant& variant, StoreArguments&&... storeArguments)
        : variant_(variant), engine(variant.equaliser),
          store_(std::forward<StoreArguments>(storeArguments)...) {}

    const Variant& variant() const { return variant_; }
    Store& store() { return store_; }
    const Store& store() const { return store_; }

    // Any thread. Whether hosts may list, set and schedule the identifier.
    bool exposes(std::uint32_t id) const { return id < parameterCount && variant_.exposes(id); }

    // Any thread. The nine values the store holds.
    ParameterVector values() const {
        ParameterVector v;
        for (std::uint32_t id = 0; id < parameterCount; ++id) {
            v[id] = store_.get(id);
        }
        return v;
    }

    // Any thread, between blocks: a value normalised into the store, in force from the next
    // block. id must be 0 to 8 and value finite.
    void set(std::uint32_t id, float value) { store_.set(id, normalize(id, value)); }

    // Any thread. A change for the render thread, its offset counted from the next block: false
    // when the queue is full.
    bool schedule(const velmorstrip::Event& event) { return automation.push(event); }
    static constexpr std::uint32_t scheduleCapacity = velmorstrip::AutomationQueue<0>::capacity;

    // Host thread, while nothing renders: the rate the engine is prepared for, at the next block.
    void activate(double rate) {
        sampleRate = rate;
        reset();
    }

    // Host thread, while nothing renders: the engine prepared now from `values`, at the rate
    // given to activate.
    void prepare(const ParameterVector& v) {
        engine.visit([&](auto& e) { e.prepare(sampleRate, v); });
        preparePending.store(false, std::memory_order_release);
    }

    // Any thread: queued changes dropped, the engine prepared afresh at the next block from the
    // values then in force, the meters at rest.
    void reset() {
        automation.bump();
        preparePending.store(true, std::memory_order_release);
        meterPower.store(noMeterPower, std::memory_order_release);
        reductionMeter.store(metersAtRest.reduction, std::memory_order_release);
    }

    // Host thread: the store was written whole by a restore of the format's own; queued changes
    // are dropped and the engine jumps to it at the next block.
    void restored() {
        automation.bump();
        preparePending.store(true, std::memory_order_release);
    }

    // Host thread. A saved state's nine values, each checked as a restore must (finite, within
    // range, whole for the switch): false, with nothing changed, unless all pass. Otherwise the
    // render thread takes them whole at its next block, as after restored(), and the store holds
    // them at once, so that a read or a save before that block gives them.
    bool load(const std::array<double, parameterCount>& saved) {
        ParameterVector v;
        for (std::uint32_t id = 0; id < parameterCount; ++id) {
            if (!velmorstate::admits(definitions[id], saved[id])) {
                return false;
            }
            v[id] = static_cast<float>(saved[id]);
        }
        loaded.publish(v);
        for (std::uint32_t id = 0; id < parameterCount; ++id) {
            store_.set(id, v[id]);
        }
        return true;
    }

    // Host thread. A saved state with its bypass, as load; the bypass is set as setBypassed sets
    // it, so that it too reads back at once.
    bool load(const std::array<double, parameterCount>& saved, bool bypass) {
        if (!load(saved)) {
            return false;
        }
        setBypassed(bypass);
        return true;
    }

    // Any thread.
    bool bypassed() const { return bypassed_.load(std::memory_order_relaxed); }
    // Host thread, between blocks.
    void setBypassed(bool on) { bypassed_.store(on, std::memory_order_relaxed); }

    // Any thread: the readings after the last block rendered; metersAtRest before any.
    MeterReading meters() const {
        const double power = meterPower.load(std::memory_order_relaxed);
        return {power == noMeterPower ? metersAtRest.level : static_cast<float>(meterLevel(power)),
                reductionMeter.load(std::memory_order_relaxed)};
    }

    // Render thread. What a format gives of one block, in time order, before it renders.
    template <class Changes>
    class Block {
    public:
        // A value in force from the block's first frame; before any change or bypass.
        void set(std::uint32_t id, float value) {
            snapshot[id] = value;
            self.store_.set(id, value);
        }
        // A normalised value landing at its frame. A block of no frames (a host's flush of its
        // changes) renders nothing, so its values go to the store at once rather than waiting
        // in the queue for the next block.
        void change(std::uint32_t frame, std::uint32_t id, float value) {
            if (self.bypassed() || flush) {
                set(id, value);
            } else {
                changes.add(frame, id, value);
            }
        }
        // Bypass on or off from a frame.
        void bypass(std::uint32_t frame, bool on) {
            if (on != self.bypassed()) {
                changes.renderTo(frame);
                self.bypassed_.store(on, std::memory_order_relaxed);
            }
        }

    private:
        friend class Instance;
        Block(Instance& instance, ParameterVector& values, Changes& blockChanges, bool empty)
            : self(instance), snapshot(values), changes(blockChanges), flush(empty) {}
        Instance& self;
        ParameterVector& snapshot;
        Changes& changes;
        bool flush;
    };

    // Render thread. Renders one block of `frames` from in to out (one pointer a channel, 1 or
    // 2; the same buffers, or apart), after give(block) has handed over the block's changes.
    template <class Give>
    void process(const float* const* in, float* const* out, std::uint32_t frames,
                 std::uint32_t channels, Give&& give) {
        engine.visit([&](auto& e) { render(e, in, out, frames, channels, give); });
    }

private:
    template <class Engine, class Give>
    void render(Engine& e, const float* const* in, float* const* out, std::uint32_t frames,
                std::uint32_t channels, Give& give) {
        ParameterVector snapshot = values();
        if (loaded.take(snapshot)) {
            for (std::uint32_t id = 0; id < parameterCount; ++id) {
                store_.set(id, snapshot[id]);
            }
            restored();
        }
        // An empty block still prepares a pending engine and publishes its meters; an empty part
        // of a block does nothing.
        auto renderPart = [&](std::uint32_t begin, std::uint32_t end) {
            if (end <= begin && frames > 0) {
                return;
            }
            if (bypassed()) {
                for (std::uint32_t c = 0; c < channels; ++c) {
                    if (in[c] != nullptr && out[c] != nullptr && in[c] != out[c]) {
                        std::copy(in[c] + begin, in[c] + end, out[c] + begin);
                    }
                }
                return;
            }
            // A plain load first: the exchange is a locked instruction, wanted only after a reset.
            if (preparePending.load(std::memory_order_relaxed) &&
                preparePending.exchange(false, std::memory_order_seq_cst)) {
                e.prepare(sampleRate, snapshot);
            }
            std::array<const float*, 2> from{};
            std::array<float*, 2> to{};
            for (std::uint32_t c = 0; c < channels; ++c) {
                from[c] = in[c] + begin;
                to[c] = out[c] + begin;
            }
            renderBlock(e, automation, snapshot, from.data(), to.data(), end - begin, channels,
                        [this](std::uint32_t id, float value) { store_.set(id, value); });
            meterPower.store(e.meterPower(), std::memory_order_relaxed);
            reductionMeter.store(static_cast<float>(e.reductionDb()), std::memory_order_relaxed);
        };
        BlockChanges changes(automation, renderPart);
        Block<decltype(changes)> block(*this, snapshot, changes, frames == 0);
        give(block);
        changes.renderTo(frames);
    }

    const Variant& variant_;
    VariantEngine engine;
    velmorstrip::AutomationQueue<parameterCount> automation;
    Store store_;
    Handoff loaded;
    double sampleRate = 48000;
    std::atomic<bool> preparePending{true};
    std::atomic<bool> bypassed_{false};
    // The output meter's power after the last block: the level is worked out by whoever reads
    // it, off the render thread.
    static constexpr double noMeterPower = -1; // nothing rendered since the last reset
    std::atomic<double> meterPower{noMeterPower};
    static_assert(std::atomic<double>::is_always_lock_free);
    std::atomic<float> reductionMeter{metersAtRest.reduction};
};

} // namespace orvane
