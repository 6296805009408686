#pragma once

#include "core/Parameters.h"
#include "tests/VariantUnderTest.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <numbers>
#include <utility>
#include <vector>

namespace orvane {

// Reads the engine's state, as only its own methods otherwise do.
struct EngineProbe {
    static const ParameterVector& current(const EngineUnderTest& e) { return e.current; }
    static double gainReduction(const EngineUnderTest& e) { return e.gainReduction; }
    // The whole state as bytes, up to its last member: what follows is padding.
    static std::vector<unsigned char> bytes(const EngineUnderTest& e) {
        const std::size_t size = offsetof(EngineUnderTest, countdown) + sizeof e.countdown;
        std::vector<unsigned char> bytes(size);
        std::memcpy(bytes.data(), &e, size);
        return bytes;
    }
};

} // namespace orvane

namespace orvane::test {

using Signal = std::vector<float>;

// Bit i set: the case applies to variant i + 1.
inline constexpr unsigned thisVariant = 1u << (ORVANE_VARIANT - 1);

// The defaults with some controls moved.
inline ParameterVector settings(std::initializer_list<std::pair<std::uint32_t, float>> moved) {
    ParameterVector values = defaultValues;
    for (auto [id, value] : moved) {
        values[id] = value;
    }
    return values;
}

// A prepared engine and the plumbing to push whole signals through it.
struct Rig {
    EngineUnderTest engine;

    explicit Rig(const ParameterVector& values = defaultValues, double rate = 48000) {
        engine.prepare(rate, values);
    }

    Signal run(const Signal& input) {
        Signal output(input.size());
        const float* in[] = {input.data()};
        float* out[] = {output.data()};
        engine.process(in, out, static_cast<std::uint32_t>(input.size()), 1);
        return output;
    }

    std::pair<Signal, Signal> run(const Signal& left, const Signal& right) {
        Signal outLeft(left.size());
        Signal outRight(right.size());
        const float* in[] = {left.data(), right.data()};
        float* out[] = {outLeft.data(), outRight.data()};
        engine.process(in, out, static_cast<std::uint32_t>(left.size()), 2);
        return {outLeft, outRight};
    }
};

inline Signal sine(double hz, double peak, std::size_t frames, double rate = 48000) {
    Signal s(frames);
    for (std::size_t n = 0; n < frames; ++n) {
        s[n] = static_cast<float>(peak * std::sin(2 * std::numbers::pi * hz * double(n) / rate));
    }
    return s;
}

inline Signal constant(float value, std::size_t frames) {
    return Signal(frames, value);
}

inline Signal concat(Signal a, const Signal& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline double dB(double ratio) {
    return 20 * std::log10(ratio);
}

// Amplitude of the component at hz over a window of whole periods at the end of the signal.
inline double amplitudeAt(const Signal& x, double hz, double rate, double windowSeconds) {
    const double periods = std::ceil(windowSeconds * hz);
    const auto count = static_cast<std::size_t>(std::lround(periods * rate / hz));
    const std::size_t begin = x.size() - count;
    double re = 0;
    double im = 0;
    for (std::size_t n = begin; n < x.size(); ++n) {
        const double phase = 2 * std::numbers::pi * hz * double(n) / rate;
        re += x[n] * std::cos(phase);
        im += x[n] * std::sin(phase);
    }
    return 2 * std::hypot(re, im) / double(count);
}

// Steady-state gain in dB of the engine at one frequency: half a second to settle, then half
// a second of whole periods measured on input and output alike.
inline double responseDb(const ParameterVector& values, double hz, double rate = 48000) {
    const double window = 0.5;
    const auto frames = static_cast<std::size_t>(rate * 0.5) +
                        static_cast<std::size_t>(std::ceil(window * hz) * rate / hz) + 1;
    const Signal input = sine(hz, 0.25, frames, rate);
    Rig rig(values, rate);
    const Signal output = rig.run(input);
    return dB(amplitudeAt(output, hz, rate, window) / amplitudeAt(input, hz, rate, window));
}

} // namespace orvane::test
