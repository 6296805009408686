/*
 * Reads an automation script one line at a time through readLine, which caps a line's length, then
 * trims each line and skips a leading byte-order mark, blank lines and '#' lines. It splits the
 * rest on commas and turns the fields into an AutomationPoint through time, number and
 * parameterValue. Each point goes to `take` before the next line is read, so nothing is kept
 * between lines. The first bad line throws a Failure that begins with "source:line:".
 */
#include "AutomationScript.h"

#include "Failure.h"
#include "ParameterValue.h"
#include "Words.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace orvane::host {

namespace {

// The whole text must be one finite number: from_chars must use up every character, so "1.5x" is
// refused. It also takes no leading '+' or space, so callers trim first. NaN and infinity are
// refused as well.
std::optional<double> number(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// A trailing 'f' marks frames and a trailing 's' marks seconds; a bare number is seconds. The text
// is trimmed after the suffix comes off, so "2 s" works. "72000f" gives 72000 frames, while "1.5f"
// and "-1" are refused.
std::optional<ScriptTime> time(std::string_view text) {
    ScriptTime t;
    if (!text.empty() && (text.back() == 'f' || text.back() == 's')) {
        t.inFrames = text.back() == 'f';
        text.remove_suffix(1);
    }
    const auto value = number(trim(text));
    if (!value || *value < 0 || (t.inFrames && *value != std::floor(*value))) {
        return std::nullopt;
    }
    t.amount = *value;
    return t;
}

// Reads one line into `text`; false at the end. A line longer than any change needs is refused
// before it is held whole: a file that never ends (a device) must not fill the memory.
bool readLine(std::istream& in, std::string& text, std::uint64_t line, const std::string& source) {
    // The length check comes before each append, so a line of exactly 1000 characters passes and
    // the 1001st throws; the newline is not counted. `any` makes a file that ends in '\n' stop
    // without an extra empty line, while a last line with no newline is still returned.
    constexpr std::size_t longest = 1000;
    text.clear();
    bool any = false;
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        any = true;
        if (c == '\n') {
            return true;
        }
        if (text.size() == longest) {
            throw Failure(source + ":" + std::to_string(line) + ": the line is longer than " +
                          std::to_string(longest) + " characters.");
        }
        text += char(c);
    }
    // A stream that hit end-of-file returns normally; only a real read error is turned into a
    // Failure.
    if (in.bad()) {
        throw Failure(source + " cannot be read.");
    }
    return any;
}

} // namespace

// Seconds are scaled and rounded, and frames pass through unchanged: 1.5 s at 48000 Hz gives
// 72000, and 0.00001 s gives 0.
double ScriptTime::frames(double sampleRate) const {
    return inFrames ? amount : std::round(amount * sampleRate);
}

void parseAutomation(std::istream& in, const std::string& source,
                     const std::function<void(const AutomationPoint&)>& take) {
    std::string text;
    // Skipped lines still advance `line`, so error messages give the file's own line numbers.
    for (std::uint64_t line = 1; readLine(in, text, line, source); ++line) {
        std::string_view content = trim(text);
        // A byte-order mark is only looked for on the first line.
        if (line == 1 && content.starts_with("\xEF\xBB\xBF")) {
            content = trim(content.substr(3));
        }
        if (content.empty() || content.front() == '#') {
            continue;
        }
        const auto fail = [&](const std::string& why) {
            return Failure(source + ":" + std::to_string(line) + ": " + why + ".");
        };
        std::vector<std::string_view> fields;
        // With no comma left, comma - start wraps around and substr keeps the rest of the text.
        // Empty fields are kept, so "1,,5" gives three fields with an empty name, which is refused
        // below.
        for (std::size_t start = 0;;) {
            const std::size_t comma = content.find(',', start);
            fields.push_back(trim(content.substr(start, comma - start)));
            if (comma == std::string_view::npos) {
                break;
            }
            start = comma + 1;
        }
        if (fields.size() < 3 || fields.size() > 4) {
            throw fail("expected 'time, parameter, value' and an optional ramp length");
        }
        AutomationPoint point;
        point.line = line;
        const auto at = time(fields[0]);
        if (!at) {
            throw fail("'" + std::string(fields[0]) +
                       "' is not a time: write seconds (1.5) or whole frames (72000f)");
        }
        point.at = *at;
        if (fields[1].empty()) {
            throw fail("the parameter name is missing");
        }
        point.parameter = fields[1];
        // parameterValue reports a bad value through a non-empty refusal text, which becomes the
        // line's error.
        const ParameterValue value = parameterValue(fields[2]);
        if (!value.refusal.empty()) {
            throw fail(value.refusal);
        }
        point.value = value.value;
        // The value is also kept as written, alongside the parsed float.
        point.valueText = fields[2];
        if (fields.size() == 4) {
            point.ramp = time(fields[3]);
            if (!point.ramp) {
                throw fail("'" + std::string(fields[3]) +
                           "' is not a ramp length: write seconds (0.5) or whole frames (480f)");
            }
        }
        take(point);
    }
}

} // namespace orvane::host
