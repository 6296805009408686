#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace orvane::host {

// A point in time, or a length, as written in a script: seconds, or whole frames.
struct ScriptTime {
    double amount = 0;
    bool inFrames = false;

    std::uint64_t frames(double sampleRate) const;
};

// One line of an automation script: at `at`, set `parameter` to `value`, or glide to it over
// `ramp` from the value it holds then.
struct AutomationPoint {
    ScriptTime at;
    std::string parameter; // as written; matched against the plug-in's names later
    float value = 0;
    std::optional<ScriptTime> ramp;
    int line = 0;
};

// Reads the automation text format, one change per line:
//
//     # time, parameter, value[, ramp]
//     0.5, Drive, 40
//     2s, Level, 60, 1.5
//     96000f, Mid Frequency, 2400, 4800f
//
// Times and ramp lengths are seconds (optionally with an "s") or frames (with an "f").
// Blank lines and lines starting with '#' are skipped. Throws Failure naming the source and
// the line of the first malformed line.
std::vector<AutomationPoint> parseAutomation(std::istream& in, const std::string& source);

} // namespace orvane::host
