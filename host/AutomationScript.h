#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <string>

namespace orvane::host {

// A point in time, or a length, as written in a script: seconds, or whole frames.
struct ScriptTime {
    double amount = 0;
    bool inFrames = false;

    // Whole frames, however many: the caller checks them against what it renders before it
    // converts them to an integer.
    double frames(double sampleRate) const;
};

// One line of an automation script: at `at`, set `parameter` to `value`, or glide to it over
// `ramp` from the value it holds then.
struct AutomationPoint {
    ScriptTime at;
    std::string parameter; // as written; matched against the plug-in's names later
    float value = 0;       // within a float's range: a larger one is refused
    std::string valueText;
    std::optional<ScriptTime> ramp;
    std::uint64_t line = 0;
};

// Reads the automation text format, one change per line:
//
//     # time, parameter, value[, ramp]
//     0.5, Drive, 40
//     2s, Level, 60, 1.5
//     96000f, Mid Frequency, 2400, 4800f
//
// Times and ramp lengths are seconds (optionally with an "s") or frames (with an "f").
// Blank lines and lines starting with '#' are skipped, as is a UTF-8 byte-order mark. Each change
// goes to `take` as it is read, so a script of any length is read in bounded memory. Throws
// Failure naming the source and the line of the first malformed line.
void parseAutomation(std::istream& in, const std::string& source,
                     const std::function<void(const AutomationPoint&)>& take);

} // namespace orvane::host
