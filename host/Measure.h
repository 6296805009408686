#pragma once

#include "Plugin.h"

#include <vector>

namespace orvane::host {

struct CurvePoint {
    double x;
    double y;
};

// The plug-in's magnitude response in dB at frequencies spaced evenly on a log scale from 20 Hz
// to 20 kHz, measured from its response to a low-level impulse (−40 dBFS), where Drive and
// Level barely act. The plug-in must be initialised, mono or stereo; it is reset first.
std::vector<CurvePoint> magnitudeResponse(Plugin& plugin, double sampleRate, unsigned channels);

// What Drive and Level do to a steady 1 kHz sine, at input levels from −48 to +12 dBFS of its
// peak in 1.5 dB steps: the output level (dBFS of the peak) and, where the plug-in reports it,
// the gain reduction (dB, positive). Each level is measured from a reset, once the compressor
// has settled.
struct LevelCurve {
    std::vector<CurvePoint> output;
    std::vector<CurvePoint> reduction; // empty when the plug-in has no meter to read
};
inline constexpr double lowestInput = -48, highestInput = 12;
LevelCurve levelCurve(Plugin& plugin, double sampleRate, unsigned channels);

} // namespace orvane::host
