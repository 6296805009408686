#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <span>

// How the strip's magnitude response is measured, the one way for `orvane plot` and for the
// curve CLAP hosts show in a device's header: a low-level impulse, where Drive and Level barely
// act, rendered from a reset for long enough that the 75 Hz low cut and the 120 Hz shelf ring out,
// and one bin of its transform taken at each frequency.
namespace orvane::response {

inline constexpr double impulseLevel = 0.01; // −40 dBFS
inline constexpr double renderSeconds = 1;
inline constexpr double lowestHz = 20, highestHz = 20000;

// A gain in dB, floored at −200 dB.
inline double decibels(double gain) {
    return 20 * std::log10(std::max(gain, 1e-10));
}

// Frequency `k` of `count`, spaced evenly on a log scale from `lowest` to `highest`; one alone
// is the lowest.
inline double frequency(std::size_t k, std::size_t count, double lowest = lowestHz,
                        double highest = highestHz) {
    return count < 2 ? lowest : lowest * std::pow(highest / lowest, double(k) / double(count - 1));
}

// The gain in dB at `hz` of what an impulse of impulseLevel rendered into at `rate`.
inline double gainAt(std::span<const float> rendered, double hz, double rate) {
    const double w = 2 * std::numbers::pi * hz / rate;
    // One bin of the transform, stepped by a rotating phasor.
    std::complex<double> sum = 0, phasor = 1;
    const std::complex<double> step = std::polar(1.0, -w);
    for (const float y : rendered) {
        sum += double(y) * phasor;
        phasor *= step;
    }
    return decibels(std::abs(sum) / impulseLevel);
}

} // namespace orvane::response
