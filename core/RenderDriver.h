#pragma once

#include "core/Parameters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

// What every plug-in format's render call does with the queue and the engine, kept in one
// place so that the effect unit and the LV2 plug-in render the same bits.
namespace orvane {

inline constexpr float meterRest = -100; // the level shown before anything has been rendered

// The sample rates the engine is made for.
inline bool supportsRate(double rate) {
    return std::isfinite(rate) && rate >= 8000 && rate <= 384000;
}

// How long the output goes on after the input stops, as hosts are told.
inline constexpr double tailSeconds = 0.12;

// Render thread. One block: the queue applies its due events and steps its ramps (handing each
// applied value to set as well as to snapshot) and splits the block where they fall; the engine
// follows the snapshot. in and out hold one pointer per channel (1 or 2).
//
// The engine reads its target only when its control grid steps, so frames are processed lazily:
// when a sub-block holds a grid step, with the snapshot of that sub-block as the target, up to
// the grid step after its last one (or the end of the block), and frames holding no grid step
// wait for a later call. The result is the same as processing every sub-block as it comes (the
// engine gives the same bits however a signal is split) without frame-by-frame calls while a
// ramp runs, and with whole grid runs: a block that starts on a grid step and holds no event
// takes one engine call of one run per grid step.
//
// Always inlined into the instance's render: called once a block, it holds the loop that runs
// frame by frame while a ramp runs, which costs some 2 % more as a call of its own.
template <class SignalEngine, class Queue, class Set>
[[gnu::always_inline]] inline void renderBlock(SignalEngine& engine, Queue& automation,
                                               ParameterVector& snapshot, const float* const* in,
                                               float* const* out, std::uint32_t frames,
                                               std::uint32_t channels, Set&& set) {
    std::uint32_t done = 0;
    const auto processUpTo = [&](std::uint32_t end) {
        std::array<const float*, 2> from{};
        std::array<float*, 2> to{};
        for (std::uint32_t c = 0; c < channels; ++c) {
            from[c] = in[c] + done;
            to[c] = out[c] + done;
        }
        engine.process(from.data(), to.data(), end - done, channels);
        done = end;
    };
    automation.render(frames, snapshot, clampToRange, set, [&](std::uint32_t, std::uint32_t end) {
        constexpr auto grid = std::uint32_t(SignalEngine::gridSize);
        const std::uint32_t step = done + engine.framesToControlStep();
        if (step < end) {
            engine.setTarget(snapshot);
            processUpTo(std::min(step + ((end - 1 - step) / grid + 1) * grid, frames));
        }
    });
    // Every grid step of the block fell in a sub-block above, so what is left reads no target.
    if (done < frames) {
        processUpTo(frames);
    }
}

// A block's channels as a host hands them over, one pointer a channel of its input and output
// bus: taken into in and out, or false, with nothing rendered, when one of the first `channels`
// is missing.
inline bool takeChannels(const float* const* from, float* const* to, std::uint32_t channels,
                         std::array<const float*, 2>& in, std::array<float*, 2>& out) {
    for (std::uint32_t c = 0; c < channels; ++c) {
        in[c] = from[c];
        out[c] = to[c];
        if (in[c] == nullptr || out[c] == nullptr) {
            return false;
        }
    }
    return true;
}

// The two meter readings after a block: the VU level (0 VU = -18 dBFS RMS) and the gain
// reduction in dB, 0 while the compressor is off.
struct MeterReading {
    float level;
    float reduction;
};

// What the meters read before anything has been rendered, as hosts are told their ports start.
inline constexpr MeterReading metersAtRest{meterRest, 0};

// The VU level of the engine's output meter power.
inline double meterLevel(double power) {
    return std::fma(std::log10(std::max(power, 1e-12)), 10.0, 18.0);
}

template <class SignalEngine>
MeterReading readMeters(const SignalEngine& engine) {
    return {static_cast<float>(meterLevel(engine.meterPower())),
            static_cast<float>(engine.reductionDb())};
}

} // namespace orvane
