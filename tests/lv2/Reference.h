#pragma once

#include "core/Parameters.h"
#include "core/RenderDriver.h"
#include "lv2/Ports.h"
#include "tests/VariantUnderTest.h"
#include "tests/lv2/ThisBundle.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace orvane::test {

// A change of one parameter from a frame of a block on.
struct Change {
    std::uint32_t frame;
    std::uint32_t id;
    float value;
};

// The engine alone, prepared at `start`, rendering block after block with each change from its
// frame on: what the plug-in must give for the same input (the same on every channel).
struct Reference {
    EngineUnderTest engine;
    ParameterVector values;

    explicit Reference(const ParameterVector& start, double rate = 48000) : values(start) {
        engine.prepare(rate, start);
    }

    std::vector<float> render(const std::vector<float>& input, std::uint32_t channels,
                              const std::vector<Change>& changes = {}) {
        std::vector<float> left(input.size());
        std::vector<float> right(input.size());
        std::uint32_t position = 0;
        const auto upTo = [&](std::uint32_t end) {
            const float* in[] = {input.data() + position, input.data() + position};
            float* out[] = {left.data() + position, right.data() + position};
            engine.setTarget(values);
            engine.process(in, out, end - position, channels);
            position = end;
        };
        for (const Change& c : changes) {
            upTo(c.frame);
            values[c.id] = c.value;
        }
        upTo(std::uint32_t(input.size()));
        return left; // channel 0
    }
};

// A signal that every section acts on: a low and a high sine over a little noise.
inline std::vector<float> testSignal(std::size_t frames, float gain = 0.4f) {
    std::vector<float> s(frames);
    std::uint32_t noise = 12345;
    for (std::size_t n = 0; n < frames; ++n) {
        noise = noise * 1664525u + 1013904223u;
        const double t = double(n) / 48000;
        s[n] =
            gain * float(0.6 * std::sin(2 * M_PI * 110 * t) + 0.3 * std::sin(2 * M_PI * 3100 * t) +
                         0.1 * (double(noise >> 8) / double(1 << 24) - 0.5));
    }
    return s;
}

// `count` changes spread evenly over a block of `frames` (several to a frame once there are more
// changes than frames), turn by turn to each exposed parameter, each value within the range and
// unlike the last few of its parameter: what per-sample modulation from a host sends.
inline std::vector<Change> denseChanges(std::uint32_t count, std::uint32_t frames) {
    std::vector<Change> changes;
    const auto exposed = std::uint32_t(variant.exposed.size());
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint32_t id = variant.exposed[k % exposed];
        const Definition& d = definitions[id];
        const float step = float((k * 7919u) % 1000u) / 999.0f;
        const float value =
            d.isSwitch ? float((k / exposed) % 2) : d.minimum + (d.maximum - d.minimum) * step;
        changes.push_back({std::uint32_t(std::uint64_t(k) * frames / count), id, value});
    }
    return changes;
}

// The changes of `changes` that no later change of the same parameter at the same frame
// overrides, in their order: the fewest that render the same.
inline std::vector<Change> lastPerFrame(const std::vector<Change>& changes) {
    std::vector<Change> kept;
    for (std::size_t k = 0; k < changes.size(); ++k) {
        bool overridden = false;
        for (std::size_t later = k + 1;
             later < changes.size() && changes[later].frame == changes[k].frame; ++later) {
            overridden = overridden || changes[later].id == changes[k].id;
        }
        if (!overridden) {
            kept.push_back(changes[k]);
        }
    }
    return kept;
}

// Each exposed knob 30 % up its range and the switch on: settings every variant differs by.
inline ParameterVector settings() {
    ParameterVector v = defaultValues;
    for (const std::uint32_t id : variant.exposed) {
        const Definition& d = definitions[id];
        v[id] = d.isSwitch ? 1.0f : d.minimum + 0.3f * (d.maximum - d.minimum);
    }
    return v;
}

} // namespace orvane::test
