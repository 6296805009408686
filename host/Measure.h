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

// Output level against input level of a 1 kHz sine, both in dBFS of the sine's peak, from −48 to
// +6 dBFS in 1.5 dB steps: what Drive and Level do to a steady tone. Each level is measured
// from a reset, after the compressor has settled.
std::vector<CurvePoint> levelCurve(Plugin& plugin, double sampleRate, unsigned channels);

} // namespace orvane::host
