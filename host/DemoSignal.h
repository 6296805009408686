#pragma once

#include <vector>

namespace orvane::host {

struct StereoSignal {
    double sampleRate = 0;
    std::vector<float> left;
    std::vector<float> right;
};

// Eight seconds of music-like material made in code, the same on every run: a drum pattern
// (kick, snare, hats), a bass line and a slow sine sweep, stereo at 48 kHz, peaks below full
// scale. Enough to hear what Drive, EQ and Level do.
StereoSignal demoSignal();

} // namespace orvane::host
