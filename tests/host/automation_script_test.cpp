/*
 * Tests parseAutomation on CSV text: times given in seconds, with an s suffix or as frames with f,
 * converted to frames at 48000 Hz, with an optional ramp length. Malformed lines must be refused
 * with a message that starts with the source name and line number, and lines over 1000 characters
 * are refused too.
 */
#include "ExpectFailure.h"
#include "host/AutomationScript.h"

#include <gtest/gtest.h>

#include <sstream>

namespace orvane::host {
namespace {

// The source name passed here is what every error message starts with, so the expected texts below
// begin with it.
std::vector<AutomationPoint> parse(const std::string& text) {
    std::istringstream in(text);
    std::vector<AutomationPoint> points;
    parseAutomation(in, "moves.csv", [&](const AutomationPoint& p) { points.push_back(p); });
    return points;
}

TEST(AutomationScript, ReadsTimesParametersValuesAndRamps) {
    const auto points = parse("\xEF\xBB\xBF# time, parameter, value[, ramp]\n"
                              "\n"
                              "0.5, Drive, 40\n"
                              "  2s ,Level,60, 1.5\n"
                              "96000f, Mid Frequency, 2400, 4800f\r\n"
                              "0, low cut, 1, 0\n");
    ASSERT_EQ(points.size(), 4u);
    const struct {
        std::uint64_t frame;
        const char* parameter;
        float value;
        std::optional<std::uint64_t> rampFrames;
        std::uint64_t line;
    } expected[] = {
        {24000, "Drive", 40, std::nullopt, 3},
        {96000, "Level", 60, 72000, 4},
        {96000, "Mid Frequency", 2400, 4800, 5},
        {0, "low cut", 1, 0, 6},
    };
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        // At 48000 Hz, 0.5 is 24000 frames and 2s is 96000; 96000f is taken as frames as given,
        // and a ramp of 1.5 is 72000 frames.
        EXPECT_EQ(points[i].at.frames(48000), double(expected[i].frame));
        EXPECT_EQ(points[i].parameter, expected[i].parameter);
        EXPECT_EQ(points[i].value, expected[i].value);
        // The parameter names keep their case and inner spaces, with surrounding spaces and the CR
        // of a CRLF ending dropped.
        EXPECT_EQ(points[i].line, expected[i].line);
        ASSERT_EQ(points[i].ramp.has_value(), expected[i].rampFrames.has_value());
        if (points[i].ramp) {
            EXPECT_EQ(points[i].ramp->frames(48000), double(*expected[i].rampFrames));
        }
    }
}

TEST(AutomationScript, MalformedLinesNameTheirLine) {
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"1, Drive\n", "moves.csv:1: expected 'time, parameter, value'"},
        {"# fine\n1, Drive, 2, 3, 4\n", "moves.csv:2: expected"},
        {"soon, Drive, 40\n", "moves.csv:1: 'soon' is not a time"},
        {"-1, Drive, 40\n", "'-1' is not a time"},
        {"10.5f, Drive, 40\n", "'10.5f' is not a time"},
        {"1, , 40\n", "the parameter name is missing"},
        {"1, Drive, loud\n", "'loud' is not a number"},
        {"1, Drive, nan\n", "'nan' is not a number"},
        {"1, Drive, 1e39\n", "moves.csv:1: '1e39' is beyond the largest value"},
        {"0, Drive, 1\n1, Drive, -1e400\n", "moves.csv:2: '-1e400' is beyond the largest value"},
        {"\n\n1, Drive, 40, later\n", "moves.csv:3: 'later' is not a ramp length"},
    };
    // Each text is refused with a message naming the line where parsing stopped.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        test::expectFailure([&] { parse(c.text); }, c.says);
    }
}

TEST(AutomationScript, ByteOrderMarkAndTinyValues) {
    // A BOM before the first change, and a value too near zero for a float, which is zero.
    const auto points = parse("\xEF\xBB\xBF"
                              "0, Drive, 1e-50\n1e300f, Drive, 3.4e38\n");
    ASSERT_EQ(points.size(), 2u);
    // 1e-50 underflows to zero as a float, while valueText keeps the text as written, so messages
    // can quote it.
    EXPECT_EQ(points[0].value, 0.0f);
    EXPECT_EQ(points[0].valueText, "1e-50");
    EXPECT_EQ(points[1].at.frames(48000), 1e300); // the render refuses it against its length
}

} // namespace
TEST(AutomationScript, LinesAreReadUpToAThousandCharacters) {
    EXPECT_EQ(parse("# " + std::string(998, 'x') + "\n0, Drive, 1").size(), 1u);
    test::expectFailure([&] { parse("0, Drive, 1\n#" + std::string(1000, 'x')); },
                        "moves.csv:2: the line is longer than 1000 characters");
}

} // namespace orvane::host
