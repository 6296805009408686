#pragma once

#include "core/Parameters.h"

#include <cmath>
#include <random>
#include <vector>

// What every benchmark runs: the strip with each stage at work, on noise at -18 dBFS RMS.
namespace orvane::bench {

inline ParameterVector strip(float driveValue = 50, float levelValue = 60) {
    using namespace parameter;
    ParameterVector values = defaultValues;
    values[drive] = driveValue;
    values[level] = levelValue;
    values[bass] = 3;
    values[treble] = -2;
    values[midFrequency] = 2400;
    values[midGain] = 2;
    values[output] = -1;
    values[lowCut] = 1;
    return values;
}

inline std::vector<float> noise(std::size_t frames, unsigned seed) {
    // Uniform noise of peak 0.217 has an RMS of 0.125, -18 dBFS.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-0.217f, 0.217f);
    std::vector<float> s(frames);
    for (float& x : s) {
        x = uniform(random);
    }
    return s;
}

// Noise falling at about 3 dB per octave (a sum of three one-pole low-passes of white noise and
// a little of the white itself), scaled to exactly -18 dBFS RMS.
inline std::vector<float> pinkNoise(std::size_t frames, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> uniform(-1, 1);
    std::vector<double> pink(frames);
    double slow = 0;
    double middle = 0;
    double fast = 0;
    double power = 0;
    for (double& x : pink) {
        const double white = uniform(random);
        slow = 0.99765 * slow + white * 0.0990460;
        middle = 0.96300 * middle + white * 0.2965164;
        fast = 0.57000 * fast + white * 1.0526913;
        x = slow + middle + fast + white * 0.1848;
        power += x * x;
    }
    const double scale = 0.125 / std::sqrt(power / double(frames));
    std::vector<float> s(frames);
    for (std::size_t n = 0; n < frames; ++n) {
        s[n] = float(pink[n] * scale);
    }
    return s;
}

} // namespace orvane::bench
