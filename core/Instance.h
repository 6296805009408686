#pragma once

#include "core/AutomationQueue.h"
#include "core/EngineChoice.h"
#include "core/Handoff.h"
#include "core/HostParameters.h"
#include "core/Parameters.h"
#include "core/QueuedChanges.h"
#include "core/RenderDriver.h"
#include "core/StateValue.h"
#include "variants/Variant.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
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
// block first replaces it whole); the format decodes its host's events into the block's
// ChangeStream: values in force from the block's first frame, then steps, glides and bypass
// switches in time order, which land at their frames through the queue however many there are
// (the one road every format's value takes to the engine). A value set between blocks acts from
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
    void set(std::uint32_t id, float value) { store_.set(id, clampToRange(id, value)); }

    // Any thread. The value of an identifier hosts list, the bypass's 0 or 1 included, or nothing
    // for one they are not given.
    std::optional<float> listedValue(std::uint32_t id) const {
        if (id == bypassId) {
            return bypassed() ? 1.0f : 0.0f;
        }
        if (!exposes(id)) {
            return std::nullopt;
        }
        return store_.get(id);
    }

    // Host thread, between blocks: a listed identifier set to a value incomingValue gave, the
    // bypass included, in force from the next block.
    void setListed(std::uint32_t id, float value) {
        if (id == bypassId) {
            setBypassed(value > 0);
        } else if (exposes(id)) {
            set(id, value);
        }
    }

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

    // Host thread. Nine values held as floats (a preset's), checked and taken as a state's.
    bool load(const ParameterVector& values) {
        std::array<double, parameterCount> saved{};
        std::copy(values.begin(), values.end(), saved.begin());
        return load(saved);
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

    // Render thread. One block's changes, as a format decodes them from its host's events, given
    // in time order: values in force from the block's first frame, then steps, glides and bypass
    // switches at their frames. Values are plain and held to their ranges (HostParameters.h);
    // frames lie inside the block. However many come, each lands where it falls.
    template <class Queued>
    class ChangeStream {
    public:
        // A value in force from the block's first frame; before any timed change.
        void set(std::uint32_t id, float value) {
            snapshot[id] = value;
            instance.store_.set(id, value);
        }

        // The value jumps to `value` at `frame`.
        void step(std::uint32_t frame, std::uint32_t id, float value) {
            velmorstrip::Event event;
            event.parameter = id;
            event.startValue = value;
            take(frame, event, value);
        }

        // The value follows a line from `from` at `frame` to `to` `length` frames later, and stays
        // there unless a later change moves it.
        void glide(std::uint32_t frame, std::uint32_t id, std::uint32_t length, float from,
                   float to) {
            velmorstrip::Event event;
            event.kind = velmorstrip::Event::ramp;
            event.parameter = id;
            event.duration = length;
            event.startValue = from;
            event.endValue = to;
            take(frame, event, to);
        }

        // The line goes on from the value in force the frame before `frame` to `to` `length`
        // frames after `frame`: a glide whose start lies before the frame it is given at, as when
        // a host leaves a block's first corner out.
        void glideOn(std::uint32_t frame, std::uint32_t id, std::uint32_t length, float to) {
            velmorstrip::Event event;
            event.kind = velmorstrip::Event::continuation;
            event.parameter = id;
            event.duration = length;
            event.endValue = to;
            take(frame, event, to);
        }

        // Bypass on or off from a frame. The changes of that frame come first: turning bypass
        // on, they are applied before the engine stops, so that they are what the store holds
        // while bypassed rather than waiting to overwrite later ones when it comes back.
        void bypass(std::uint32_t frame, bool on) {
            if (on == instance.bypassed()) {
                return;
            }
            if (!flush) {
                queued.renderTo(frame);
                if (on) {
                    instance.automation.applyDue(snapshot, [this](std::uint32_t id, float v) {
                        instance.store_.set(id, v);
                    });
                }
            }
            instance.bypassed_.store(on, std::memory_order_relaxed);
        }

    private:
        friend class Instance;
        ChangeStream(Instance& owner, ParameterVector& values, Queued& changes, bool empty)
            : instance(owner), snapshot(values), queued(changes), flush(empty) {}
        // A block of no frames (a host's flush of its changes) renders nothing, and a bypassed
        // instance renders nothing of its own: there a change goes to the store at once, where it
        // ends, rather than waiting in the queue.
        void take(std::uint32_t frame, const velmorstrip::Event& event, float lands) {
            if (flush || instance.bypassed()) {
                set(event.parameter, lands);
            } else {
                queued.add(frame, event);
            }
        }
        Instance& instance;
        ParameterVector& snapshot;
        Queued& queued;
        bool flush;
    };

    // Render thread. Renders one block of `frames` from in to out (one pointer a channel, 1 or
    // 2; the same buffers, or apart), after decode(changes) has given the block's changes to
    // its ChangeStream.
    template <class Decode>
    void process(const float* const* in, float* const* out, std::uint32_t frames,
                 std::uint32_t channels, Decode&& decode) {
        engine.visit([&](auto& e) { render(e, in, out, frames, channels, decode); });
    }

private:
    template <class SignalEngine, class Decode>
    void render(SignalEngine& e, const float* const* in, float* const* out, std::uint32_t frames,
                std::uint32_t channels, Decode& decode) {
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
        QueuedChanges queued(automation, renderPart);
        ChangeStream<decltype(queued)> changes(*this, snapshot, queued, frames == 0);
        decode(changes);
        queued.renderTo(frames);
    }

    const Variant& variant_;
    EngineChoice engine;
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
