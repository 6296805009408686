#pragma once

#include "unit/Parameters.h"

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

} // namespace orvane::bench
